/*
 * Exercises SQL commands whose text holds {?Name} markers, from the parsing of the markers to the
 * rows that come back from SQLite. In most tests a command is created or added, its parameters
 * become fields of the report, their values come from a scripted prompt or from the test itself,
 * and the rows are then read and compared. The fixture shares one table of orders, one scripted
 * user and one report among the steps of a test. An answer must be queued before the call that
 * prompts for it, and a command is set up before it is added to the database. Two further groups
 * of tests cover what happens to fields, links and descriptions when one table replaces another.
 */
#include "database/DatabaseMessages.h"
#include "database/commands/CommandParameter.h"
#include "database/commands/CommandTables.h"
#include "database/query/FieldValueQuery.h"
#include "database/query/QueryBuilder.h"
#include "document/ReportSavedData.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/ParameterValuesPrompt.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/RandomSeed.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"
#include "support/com/VariantArguments.h"

#include <random>
#include <tuple>

namespace zentyr::test {
namespace {

// Only the name is set; the other members keep their defaults. The order of the names is kept, so
// a test can compare flags by position.
CommandParameterList makeParameters(std::initializer_list<const wchar_t*> names)
{
    CommandParameterList parameters;
    for (const wchar_t* name : names)
        parameters.push_back(std::make_unique<CommandParameter>(CommandParameter{.name = name}));
    return parameters;
}

// Collects the flags in the order of the list, so that a whole list can be compared in one
// expectation.
std::vector<bool> usedFlags(const CommandParameterList& parameters)
{
    std::vector<bool> flags;
    for (const auto& parameter : parameters)
        flags.push_back(parameter->isUsed);
    return flags;
}

TEST(CommandParameters, MarkersNameParametersWhateverTheirCase)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<bool> used; // of Region, Year and the parameter without a name
    };
    // Matching ignores case and repetition, so three markers for Year set one flag. Quotes around
    // a marker do not hide it. The last text has no marker at all, because the brace and the
    // question mark must stand together.
    const Case cases[] = {
        {L"SELECT * FROM t WHERE region = {?region}", {true, false, false}},
        {L"{?Year} AND {?Year} AND {?YEAR}", {false, true, false}},
        {L"x = '{?Year}%' AND y = {?Region}", {true, true, false}},
        {L"a = {?Region", {false, false, true}}, // a marker without its brace names the empty parameter
        {L"{Region} ?Year", {false, false, false}},
    };
    for (const Case& test : cases) {
        // The flags are set in the list itself, so each case starts from a new one.
        CommandParameterList parameters = makeParameters({L"Region", L"Year", L""});
        markUsedParameters(test.text, parameters);
        EXPECT_EQ(usedFlags(parameters), test.used) << toMultiByte(test.text);
    }

    EXPECT_EQ(extractParameterName(L"{?Region} = 1"), L"Region");
    // A name without its closing brace comes out empty, which is why the unclosed marker in the
    // cases above marks the parameter without a name.
    EXPECT_EQ(extractParameterName(L"{?Region"), L"");
    // The two names differ only in case, which shows that a search stops at the first match and
    // does not look for a better one. The result is an index, or -1 when nothing matches.
    CommandParameterList parameters = makeParameters({L"region", L"Region"});
    EXPECT_EQ(findCommandParameter(L"Region", parameters), 0); // the first that matches either way
    EXPECT_EQ(findCommandParameter(L"REGION", parameters), 0);
    EXPECT_EQ(findCommandParameter(L"Year", parameters), -1);
    // Removal hands the entry back to the caller. Only one of the two matching names goes, and a
    // name that is not in the list gives null and leaves the list as it was.
    EXPECT_EQ(removeCommandParameter(L"region", parameters)->name, L"region");
    EXPECT_EQ(parameters.size(), 1u);
    EXPECT_FALSE(removeCommandParameter(L"Year", parameters));
}

// Gives each test its own data, user and report. The members are built in the order of their
// declaration and destroyed in reverse, so those that use the report or the data must stay below
// them.
class Commands : public testing::Test
{
protected:
    /// The ids that the command gives, sorted.
    std::vector<double> readIds(DBDatabaseDefinition& database, const RDFieldDefinition& id)
    {
        FieldValueQuery query(database);
        std::vector<double> ids;
        // The field has to be added before the query is opened. The checks here do not use ASSERT,
        // which returns without a value and so cannot stand in a function that returns one.
        EXPECT_OK(query.addField(id));
        // A failed open is recorded as a test failure and gives an empty list, so the caller's
        // comparison still runs.
        if (const Status status = query.open(); failed(status)) {
            ADD_FAILURE() << "open failed with " << static_cast<int>(status);
            return ids;
        }
        // The flag is read only after next has succeeded, because the left side of the condition
        // is evaluated first; it needs no initial value.
        for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
            ids.push_back(valueToNumber(id.getValueType(), query.getValue(0)) / numberScale);
        // The commands have no ORDER BY, so SQL promises no order of rows. Sorting lets the tests
        // compare with a fixed list.
        std::ranges::sort(ids);
        return ids;
    }

    // Queues the answer to one prompt. A later prompt without an answer of its own counts as
    // cancelled. The value is captured by copy because the callback runs after this method has
    // returned.
    void answerRegion(std::wstring value)
    {
        user.willAnswer<ParameterValuesPrompt>([value](ParameterValuesPrompt& prompt) {
            // The answer suits only a prompt for exactly one parameter; with another number the
            // callback fails, and the command that asked sees that.
            if (prompt.values.size() != 1)
                return Status::notSupported;
            prompt.values[0]->setDiscreteValue(value.c_str());
            return Status::ok;
        });
    }

    /// The parameters as the engine gives them back once they are described to a command that lacks them.
    CommandParameterList describedAgain(const CommandParameterList& parameters)
    {
        QEObjectRef again;
        CommandParameterList back;
        // The text has no marker, so the parameters read back can come only from the description
        // that is added next, not from the text.
        EXPECT_OK(createCommandTable(orders.getPropertyBag(), L"Again", L"SELECT id FROM orders", again));
        EXPECT_OK(addParametersToCommand(*again.get(), parameters));
        EXPECT_OK(buildParametersFromEngine(again.getParameters(true), back));
        return back;
    }

    // Compares the creation name exactly, with case, unlike the search in a command's parameter
    // list. Gives null when no field has the name, so callers check the result before they use it.
    RDPromptingVarFieldDefinition* findParameter(const RDFieldManager& fields, std::wstring_view name) const
    {
        for (auto* parameter : fields.fields<RDPromptingVarFieldDefinition>()) {
            if (parameter->getCreationName() == name)
                return parameter;
        }
        return nullptr;
    }

    // The doubled quote is one quote in the stored text, so row 2 holds the region No'rth; DROP
    // TABLE orders. South stands in two rows, so a query for it must give more than one id.
    SqliteFixture data{R"(
        CREATE TABLE orders(id INTEGER, region TEXT);
        INSERT INTO orders VALUES (1, 'North'), (2, 'No''rth; DROP TABLE orders'), (3, 'South'), (4, 'South'))"};
    ScriptedUser user;
    TestReport report;
    // Both this reference and the table below depend on the report, and the table also on the
    // data, so they are initialized after them.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEObjectRef orders = addSqliteTable(report.definition(), data, L"orders");
    // The marker stands without quotes, as the value is bound and not pasted into the text.
    static constexpr wchar_t byRegion[] = L"SELECT id FROM orders WHERE region = {?Region}";
};

TEST_F(Commands, AskForTheirParametersBindTheValuesAndRememberThem)
{
    // This is the value of row 2. Were it pasted into the SQL, its quote would end the literal
    // early and the rest would be read as SQL.
    answerRegion(L"No'rth; DROP TABLE orders");
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    // Adding the table does not ask again: the single prompt expected below is the one that came
    // up while the command was set up.
    ASSERT_OK(database.addTable(command));
    EXPECT_EQ(user.prompts, std::vector<std::string>{"parameter values"});

    // The field manager has taken the parameter field.
    EXPECT_EQ(database.getCommandParameterCount(), 0u);
    RDPromptingVarFieldDefinition* region = findParameter(report.fields(), L"Region");
    // The pointer is used on the next line, so a missing field must end the test here.
    ASSERT_TRUE(region);
    EXPECT_EQ(region->getParameterType(), ParameterType::command);
    ASSERT_TRUE(database.findRememberedValues(L"ByRegion"));

    const RDFieldDefinition& id = report.column(L"ByRegion.id");
    EXPECT_EQ(readIds(database, id), std::vector<double>({2})); // the quote and the semicolon were only data

    // The given name is in lower case while the marker says Region, so given values are matched
    // without regard to case. They replace the earlier answer without a prompt, and the same
    // command now reads rows 3 and 4.
    const GivenParameterValue south{.name = L"region", .values = {{Variant(L"South")}}};
    ASSERT_OK(database.collectTableParameterValues(command, false, {&south, 1}));
    EXPECT_EQ(readIds(database, id), std::vector<double>({3, 4}));

    // A name that no parameter of the command has is refused. South stays remembered, as the saved
    // copy read back below still gives rows 3 and 4.
    const GivenParameterValue unknown{.name = L"Year", .values = {{Variant(L"1")}}};
    EXPECT_EQ(database.collectTableParameterValues(command, false, {&unknown, 1}), DatabaseError::parameterNotFound);

    // The values are saved with the report, and the reopened command reads with them.
    report.placeField(report.detail(), report.column(L"ByRegion.id"));
    const std::wstring path = data.path() + L".rpt";
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    // The second document has its own fields and database, so the column must be looked up there.
    // No answer is queued for it, and rows 3 and 4 depend on the value that came with the file.
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    RDDatabaseFieldDefinition* reopenedId = nullptr;
    ASSERT_OK(reopened->getFieldManager()->findDatabaseField(L"ByRegion.id", reopenedId));
    EXPECT_EQ(readIds(*reopened->getDatabaseDefinition(), *reopenedId), std::vector<double>({3, 4}));
}

TEST_F(Commands, GiveAListToAParameterThatTakesSeveralValues)
{
    // Setting the command up asks for one value before the field can be told to take several, so a
    // single answer is queued first.
    answerRegion(L"North");
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"InRegions",
                              L"SELECT id FROM orders WHERE region IN ({?Regions})", command));
    ASSERT_OK(database.addTable(command));
    // The field must allow several values before two are given for it below.
    findParameter(report.fields(), L"Regions")->setEnableMultipleValues(true);
    // Both entries belong to one parameter and fill the list inside IN. North gives row 1 and
    // South rows 3 and 4; row 2 only begins like North and is not equal to it.
    const GivenParameterValue both{.name = L"Regions", .values = {{Variant(L"North")}, {Variant(L"South")}}};
    ASSERT_OK(database.collectTableParameterValues(command, false, {&both, 1}));
    EXPECT_EQ(readIds(database, report.column(L"InRegions.id")), std::vector<double>({1, 3, 4}));
}

TEST_F(Commands, KeepNoValueThatWasTypedBehindAPasswordMask)
{
    answerRegion(L"South");
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    // Values that rest on the old options go with them, and the new ones are typed behind the mask.
    ASSERT_TRUE(findParameter(report.fields(), L"Region")->setEditMask(std::wstring(invariantPasswordMask)));
    // The change of mask dropped the answer given at first, so the value is given once more for
    // the query to have something to bind.
    const GivenParameterValue secret{.name = L"Region", .values = {{Variant(L"South")}}};
    ASSERT_OK(database.collectTableParameterValues(command, false, {&secret, 1}));
    // While the report is open the value is still remembered, and the rows can be read with it. It
    // is the saved file that must not hold it.
    ASSERT_EQ(database.findRememberedValues(L"ByRegion")->size(), 1u);
    report.placeField(report.detail(), report.column(L"ByRegion.id"));
    EXPECT_EQ(readIds(database, report.column(L"ByRegion.id")), std::vector<double>({3, 4}));

    // Nor is it shown with the query's text.
    DBQueryInfo query(database);
    std::wstring text;
    // The text is built from the same column that was just read, at a time when the value South is
    // known to the database.
    ASSERT_OK(buildDatabaseQuery({.resultFields = {&report.column(L"ByRegion.id")}}, query));
    ASSERT_OK(getQueryText(query, text));
    // Finding the condition first shows that there is a text to search. Without this check an
    // empty text would satisfy the next one.
    EXPECT_NE(text.find(L"region"), std::wstring::npos) << toUtf8(text);
    EXPECT_EQ(text.find(L"South"), std::wstring::npos) << toUtf8(text);

    const std::wstring path = data.path() + L".rpt";
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(path));
    // Either outcome will do after reopening: no group for the table, or a group without values.
    // The null check must come first.
    const auto* kept = reopened->getDatabaseDefinition()->findRememberedValues(L"ByRegion");
    EXPECT_TRUE(!kept || kept->empty());
}

TEST_F(Commands, ThatFailLeaveNoParametersOrValues)
{
    GuardPages guard;
    // The broken command uses up this one answer. None is left for the declined command further
    // down, and that is what makes its prompt a cancellation.
    answerRegion(L"North");
    QEObjectRef command;
    // The table nowhere does not exist, so the command fails although its parameter has an answer.
    // What was prepared for it must be undone, both the pending field and the remembered value.
    EXPECT_NE(addCommandTable(database, orders.getPropertyBag(), L"Broken",
                              L"SELECT id FROM nowhere WHERE region = {?Region}", command),
              Status::ok);
    EXPECT_EQ(database.getCommandParameterCount(), 0u);
    EXPECT_FALSE(database.findRememberedValues(L"Broken"));
    EXPECT_EQ(user.messages.size(), 1u); // the failure was shown

    // Declining the prompt is a cancellation, and leaves nothing either.
    EXPECT_EQ(addCommandTable(database, orders.getPropertyBag(), L"Declined", byRegion, command),
              Status::userCancelled);
    EXPECT_EQ(database.getCommandParameterCount(), 0u);
    EXPECT_FALSE(database.findRememberedValues(L"Declined"));

    // A command needs both a name and a text. The first call has a marker and no answer waiting,
    // yet gives notSupported and not userCancelled, so the name is checked before the user would
    // be asked.
    EXPECT_EQ(addCommandTable(database, orders.getPropertyBag(), L"", byRegion, command), Status::notSupported);
    EXPECT_EQ(addCommandTable(database, orders.getPropertyBag(), L"Empty", L"", command), Status::notSupported);
}

TEST_F(Commands, TakeTheValuesKeptForTheTableThatTheyReplace)
{
    // The field exists before any command does, as it would when a report already has the
    // parameter. Its creation name ties it to the marker.
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {.type = ParameterType::command}, region));
    region->setCreationName(L"Region");
    std::vector<std::unique_ptr<DSPromptingVarValue>> kept;
    // A kept value belongs to a field, so it is made from the field added above. The whole list is
    // then handed over to the database under the old table's name.
    kept.push_back(std::make_unique<DSPromptingVarValue>(region, L"South"));
    database.rememberParameterValues(L"Kept", std::move(kept));

    QEObjectRef command;
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"ByRegion", byRegion, command));
    // The name must be set before the table is added, because addTable looks there for the values
    // to take over. They move from Kept to ByRegion, so the old name finds nothing afterwards.
    database.setPendingAssociationName(L"Kept");
    ASSERT_OK(database.addTable(command, {.promptForParameters = true, .fromAssociation = true}));
    // The kept value South made a prompt needless, even though prompting was allowed.
    EXPECT_TRUE(user.prompts.empty());
    EXPECT_FALSE(database.findRememberedValues(L"Kept"));
    ASSERT_TRUE(database.findRememberedValues(L"ByRegion"));
    EXPECT_EQ(readIds(database, report.column(L"ByRegion.id")), std::vector<double>({3, 4}));

    // Without kept values the user is asked.
    answerRegion(L"North");
    // No association name is set for this command and the values under Kept are gone, so the same
    // options now lead to a prompt. Its answer, North, gives row 1.
    QEObjectRef second;
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"Again", byRegion, second));
    ASSERT_OK(database.addTable(second, {.promptForParameters = true, .fromAssociation = true}));
    EXPECT_EQ(user.prompts.size(), 1u);
    EXPECT_EQ(readIds(database, report.column(L"Again.id")), std::vector<double>({1}));
}

TEST_F(Commands, DescribeTheirParametersToTheReportsFields)
{
    QEObjectRef command;
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"ByRegion", byRegion, command));
    // Passed by address below, so it must be alive during that call.
    const Variant north(L"North");
    // The text already has a marker for Region. Defining the parameter adds the prompt and the
    // default to that one and makes no second parameter, as the count below shows.
    ASSERT_EQ(command->defineParameter({.name = L"Region", .prompt = L"Which region?", .defaultValue = &north}), S_OK);
    CommandParameterList parameters;
    ASSERT_OK(buildParametersFromEngine(command.getParameters(true), parameters));
    ASSERT_EQ(parameters.size(), 1u);
    const CommandParameter& region = *parameters[0];
    // Set because the command's text holds the marker {?Region}.
    EXPECT_TRUE(region.isUsed);
    EXPECT_EQ(region.prompt, L"Which region?");
    EXPECT_EQ(region.defaultText, L"North");

    CommandParameterList copies;
    // Given to the source before copying, to show that the copy drops the description of the
    // default while it keeps the default's text.
    parameters[0]->defaultDescription = L"the usual";
    copyCommandParameters(parameters, copies);
    EXPECT_EQ(copies[0]->defaultDescription, L"");
    EXPECT_EQ(copies[0]->defaultText, L"North");

    // A prompt that only repeats the field's name does not replace one that the field has.
    struct Case
    {
        const wchar_t* fieldPrompt;
        const wchar_t* parameterPrompt;
        const wchar_t* result;
    };
    // The field is named Region. With the field's prompt "Mine", the parameter's "REGION" equals
    // the name apart from case, so "Mine" stays, whereas "Which?" replaces it. A field without a
    // prompt takes even "region", and an empty prompt changes nothing.
    for (const Case& test : {Case{L"", L"region", L"region"}, Case{L"Mine", L"REGION", L"Mine"},
                             Case{L"Mine", L"Which?", L"Which?"}, Case{L"Mine", L"", L"Mine"}}) {
        RDPromptingVarFieldDefinition field(&report.fields(), L"Region", {.prompt = test.fieldPrompt});
        // A copy, so that each case changes only the prompt and the default North stays the same
        // for all.
        CommandParameter parameter = region;
        parameter.prompt = test.parameterPrompt;
        updateParameterField(&field, &parameter);
        EXPECT_EQ(field.getPrompt(), test.result)
            << toMultiByte(test.fieldPrompt) << '/' << toMultiByte(test.parameterPrompt);
        // The parameter's default becomes the single default value of the field, whichever prompt
        // wins.
        ASSERT_EQ(field.getNumberOfDefaultValues(), 1u);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(field.getNthDefaultValue(0))), L"North");
    }
    updateParameterField(nullptr, &region); // nothing to do
}

// What the engine says of how a parameter's values are asked for reaches the parameter field that the report makes
// for it: the engine's numbers in plain units, its date sort methods as the report's date orders, and both limits
// or none enabled.
TEST_F(Commands, TakeTheWayOfAskingThatTheEngineDescribes)
{
    const Variant least(12.5);
    const Variant most(99.0);
    const Variant firstDay = variantFromDate(dateToDayNumber(2024, 2, 29));
    struct Case
    {
        const wchar_t* name;
        QEValueType type;
        QEParameterPrompting engine;
        ParameterOptions expected; // of what the engine gives a say in
        // What getCommandOption gives for the field that is made. An engine mode of 7 is expected
        // to leave 0 here.
        std::int32_t mode;
    };
    ParameterLimits numberLimits{.isEnabled = true, .minimum = 12.5, .maximum = 99};
    // Only the minimum is set; isEnabled keeps its default, as a single limit does not switch the
    // check on.
    ParameterLimits fromFebruary{.minimumDate = dateToDayNumber(2024, 2, 29)};
    // The same sort method is read by the type of the parameter: 2 means alphabetical descending
    // for a number or a text, but date descending for a date. An options member left out of a case
    // must keep its default in the field.
    const Case cases[] = {
        {L"Least",
         QEValueType::number,
         {.allowsRanges = true,
          .isPlacedInGroup = true,
          .groupNumber = 3,
          .isGroupExclusive = false,
          .mode = 2,
          .minimum = least,
          .maximum = most,
          .allowsEditing = false,
          .sortMethod = 2,
          .sortOn = 1,
          .display = 0},
         {.kind = DiscreteOrRangeKind::discreteAndRange,
          .limits = numberLimits,
          .disallowsEditing = true,
          .showsDescriptionOnly = true,
          .sortOrder = PickListOrder::alphabeticalDescending,
          .sortsOnDescription = true,
          .isPlacedInGroup = true,
          .groupNumber = 3,
          .isGroupExclusive = false},
         2},
        // One limit is kept but not enabled; a mode that the report does not know leaves its own.
        {L"Since",
         QEValueType::date,
         {.allowsDiscreteValues = false, .allowsRanges = true, .mode = 7, .minimum = firstDay, .sortMethod = 2},
         {.kind = DiscreteOrRangeKind::range, .limits = fromFebruary, .sortOrder = PickListOrder::dateTimeDescending},
         0},
        {L"Placed", QEValueType::date, {.sortMethod = 1}, {.sortOrder = PickListOrder::dateTimeAscending}, 0},
        // A text has no limits of values, keeps its sort method, and takes its mask.
        {L"Region",
         QEValueType::string,
         {.mode = 1, .minimum = least, .maximum = most, .editMask = L">LL", .sortMethod = 2},
         {.editMask = L">LL", .sortOrder = PickListOrder::alphabeticalDescending},
         1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(toMultiByte(test.name));
        QEObjectRef command;
        const std::wstring text = L"SELECT id FROM orders WHERE {?" + std::wstring(test.name) + L"} IS NOT NULL";
        ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"Asked", text, command));
        ASSERT_EQ(command->defineParameter({.name = test.name, .type = test.type, .prompting = &test.engine}), S_OK);
        CommandParameterList parameters;
        ASSERT_OK(buildParametersFromEngine(command.getParameters(true), parameters));
        // Makes fields that wait in the database until they are taken. Taking the single one out
        // below gives the test a field to inspect that has not gone to the field manager.
        database.makeCommandParameterFields(parameters, false);
        const auto made = objectCast<RDPromptingVarFieldDefinition>(database.takePendingParameter());
        ASSERT_TRUE(made);
        const ParameterOptions& options = made->options();
        EXPECT_EQ(options.kind, test.expected.kind);
        EXPECT_EQ(options.limits, test.expected.limits);
        EXPECT_EQ(options.editMask, test.expected.editMask);
        // Compared as tuples, so that one expectation covers several members and a failure prints
        // them together.
        EXPECT_EQ(std::tuple(options.disallowsEditing, options.showsDescriptionOnly, options.sortOrder,
                             options.sortsOnDescription),
                  std::tuple(test.expected.disallowsEditing, test.expected.showsDescriptionOnly,
                             test.expected.sortOrder, test.expected.sortsOnDescription));
        EXPECT_EQ(std::tuple(options.isPlacedInGroup, options.groupNumber, options.isGroupExclusive),
                  std::tuple(test.expected.isPlacedInGroup, test.expected.groupNumber, test.expected.isGroupExclusive));
        EXPECT_EQ(made->getCommandOption(), test.mode);

        // Described to a command that lacks it, the parameter has the same way of asking.
        const CommandParameterList back = describedAgain(parameters);
        ASSERT_EQ(back.size(), 1u);
        // A copy in which only the mode may change. For Since, the engine's 7 was taken as no mode
        // at all; it goes out as 0 and is read back as 0, so the copy must say 0 too.
        DatabasePrompting expected = parameters[0]->prompting;
        expected.mode = expected.mode.value_or(0); // a mode that the report does not know goes back as the first
        EXPECT_EQ(back[0]->prompting, expected);
    }
}

// Random ways of asking, of parameters of every type: what the report takes from the engine, described to a command
// again, is taken back the same.
TEST_F(Commands, AWayOfAskingGoesToTheEngineAndBackUnchanged)
{
    // The seed is put into the trace of each failure, so that a failing run can be repeated with
    // the same one.
    const std::uint32_t seed = printedSeed(L"ZENTYR_PARAMETER_PROMPTING_SEED", "parameter prompting");
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Both ends are included, which is why the index of a type below is drawn up to the size less
    // one.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    constexpr QEValueType types[] = {QEValueType::number,  QEValueType::currency, QEValueType::date,
                                     QEValueType::time,    QEValueType::dateTime, QEValueType::string,
                                     QEValueType::boolean, QEValueType::int32};
    // Draws a limit that fits the type. Days stop at 28, so that each month and year drawn gives a
    // real date, and 86399 is the last second of a day. The default branch gives values from -1000
    // to 1000 in steps of a hundredth.
    const auto limit = [&](QEValueType type) {
        switch (type) {
        case QEValueType::date: return variantFromDate(dateToDayNumber(pick(1900, 2100), pick(1, 12), pick(1, 28)));
        case QEValueType::time: return variantFromTime(pick(0, 86399));
        case QEValueType::dateTime:
            return variantFromDateTime(dateToDayNumber(pick(1900, 2100), pick(1, 12), pick(1, 28)), pick(0, 86399));
        default: return Variant(pick(-100000, 100000) / 100.0);
        }
    };
    for (int round = 0; round < 200; ++round) {
        const QEValueType type = types[pick(0, std::size(types) - 1)];
        SCOPED_TRACE("round " + std::to_string(round) + ", type " + std::to_string(static_cast<int>(type)));
        // Each end is present in two of three draws, so rounds with both, with one and with
        // neither all come up. An absent end is passed as an empty Variant.
        const bool hasMinimum = pick(0, 2) > 0;
        const bool hasMaximum = pick(0, 2) > 0;
        const Variant minimum = hasMinimum ? limit(type) : Variant();
        const Variant maximum = hasMaximum ? limit(type) : Variant();
        // Only a text is given a mask, and only in about half of the rounds.
        const std::wstring mask = type == QEValueType::string && pick(0, 1) ? L">LL-000" : L"";
        const QEParameterPrompting engine{.allowsDiscreteValues = pick(0, 3) > 0,
                                          .allowsRanges = pick(0, 1) == 1,
                                          .isPlacedInGroup = pick(0, 1) == 1,
                                          .groupNumber = static_cast<std::uint16_t>(pick(0, 65535)),
                                          .isGroupExclusive = pick(0, 1) == 1,
                                          .mode = pick(0, 2),
                                          .minimum = minimum,
                                          .maximum = maximum,
                                          .editMask = mask,
                                          .allowsEditing = pick(0, 1) == 1,
                                          .sortMethod = pick(0, 4),
                                          .sortOn = pick(0, 1),
                                          .display = pick(0, 1)};
        QEObjectRef first;
        // The parameter P has no marker in the text; the engine knows it only from the definition
        // that follows.
        ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"First", L"SELECT id FROM orders", first));
        ASSERT_EQ(first->defineParameter({.name = L"P", .type = type, .prompting = &engine}), S_OK);
        CommandParameterList taken;
        ASSERT_OK(buildParametersFromEngine(first.getParameters(true), taken));
        const CommandParameterList back = describedAgain(taken);
        ASSERT_EQ(back.size(), 1u);
        // Compared with what the report took and not with what the engine was given, because
        // taking may leave things out, such as the limits of a text. From then on nothing may be
        // lost.
        EXPECT_EQ(back[0]->prompting, taken[0]->prompting);
        // Both ends given are enabled limits, of the types that have them.
        const bool hasLimits = type != QEValueType::string && type != QEValueType::boolean;
        EXPECT_EQ(taken[0]->prompting.limits.isEnabled, hasLimits && hasMinimum && hasMaximum);
    }
}

// A command whose parameter the engine describes with limits and ranges: the report's field takes them, the user's
// answer within them is bound, and the rows are those that SQL gives for it.
TEST_F(Commands, WhoseParameterTheEngineLimitsReadTheRowsOfTheValueGivenWithinTheLimits)
{
    const Variant least(2.0);
    const Variant most(3.0);
    // Limits are in plain units. Sort method 4 is expected as numerical descending on the report's
    // field.
    const QEParameterPrompting asked{.allowsRanges = true, .minimum = least, .maximum = most, .sortMethod = 4};
    QEObjectRef command;
    ASSERT_OK(
        createCommandTable(orders.getPropertyBag(), L"Since", L"SELECT id FROM orders WHERE id >= {?Least}", command));
    ASSERT_EQ(command->defineParameter({.name = L"Least", .type = QEValueType::number, .prompting = &asked}), S_OK);
    CommandParameterList parameters;
    ASSERT_OK(buildParametersFromEngine(command.getParameters(true), parameters));
    // Filled by the callback with the limits that the prompt's field has at that moment, so it
    // must outlive the call that asks. They can then be compared after the prompt has closed.
    ParameterLimits asking;
    user.willAnswer<ParameterValuesPrompt>([&asking](ParameterValuesPrompt& prompt) {
        if (prompt.values.size() != 1)
            return Status::notSupported;
        asking = prompt.values[0]->getPromptingVarField()->options().limits;
        // A number is handed over scaled, so the answer 3 is 3 times numberScale, while the limits
        // it must lie within are the plain 2 and 3.
        const double value = 3 * numberScale;
        prompt.values[0]->setDiscreteValue(&value);
        return Status::ok;
    });
    // Setting up asks the user and has to come before addTable, which then finds the value already
    // given.
    ASSERT_OK(database.setUpCommandTable(command, &parameters, true));
    EXPECT_EQ(asking, (ParameterLimits{.isEnabled = true, .minimum = 2, .maximum = 3}));
    ASSERT_OK(database.addTable(command));
    const RDPromptingVarFieldDefinition* field = findParameter(report.fields(), L"Least");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->getDiscreteOrRangeKind(), DiscreteOrRangeKind::discreteAndRange);
    EXPECT_EQ(field->options().sortOrder, PickListOrder::numericalDescending);
    // SQLite itself runs the same condition with the value written out, and gives rows 3 and 4 as
    // the expected result.
    EXPECT_EQ(readIds(database, report.column(L"Since.id")), data.numbers("SELECT id FROM orders WHERE id >= 3"));

    // The engine binds single values: a range of several is refused, one from a value to itself is that value.
    const auto given = [](double start, double end) {
        return GivenParameterValue{
            L"Least",
            {{.start = Variant(start), .end = Variant(end), .isRange = true, .flags = RangeFlag::includesBothBounds}}};
    };
    // The field allows ranges, but 2 to 3 holds more than one value and the command has only one
    // place to bind it, so it is refused.
    const GivenParameterValue span = given(2, 3);
    EXPECT_EQ(database.collectTableParameterValues(command, false, std::span(&span, 1)), Status::notSupported);
    const GivenParameterValue one = given(2, 2);
    EXPECT_OK(database.collectTableParameterValues(command, false, std::span(&one, 1)));
}

// Only the parameters that the engine gives the mode 0 are asked for when a command is set up; one of another mode
// keeps the value that the engine has for it, and the rows are those that SQL gives for both.
TEST_F(Commands, AskOnlyForTheParametersWhoseValueTheEngineLeavesToTheUser)
{
    QEObjectRef command;
    // Region is known to the engine from its marker alone. Only Least gets a description of its
    // own below.
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"Both",
                                 L"SELECT id FROM orders WHERE region = {?Region} AND id >= {?Least}", command));
    const Variant two(2.0);
    // Mode 1 marks the value as not left to the user, so the default of 2 given with it is what
    // the command must be run with.
    const QEParameterPrompting elsewhere{.mode = 1};
    ASSERT_EQ(command->defineParameter(
                  {.name = L"Least", .type = QEValueType::number, .defaultValue = &two, .prompting = &elsewhere}),
              S_OK);
    CommandParameterList parameters;
    ASSERT_OK(buildParametersFromEngine(command.getParameters(true), parameters));
    // Records the name of each parameter in the prompt, so the test can tell that Least was left
    // out and not merely answered.
    std::vector<std::wstring> asked;
    user.willAnswer<ParameterValuesPrompt>([&asked](ParameterValuesPrompt& prompt) {
        for (DSPromptingVarValue* value : prompt.values) {
            asked.push_back(value->getPromptingVarField()->getCreationName());
            value->setDiscreteValue(L"South");
        }
        return Status::ok;
    });
    ASSERT_OK(database.setUpCommandTable(command, &parameters, true));
    EXPECT_EQ(asked, std::vector<std::wstring>{L"Region"});
    ASSERT_OK(database.addTable(command));
    // Rows 3 and 4 are in South, and both ids are at least the engine's value 2.
    EXPECT_EQ(readIds(database, report.column(L"Both.id")),
              data.numbers("SELECT id FROM orders WHERE region = 'South' AND id >= 2"));
}

TEST_F(Commands, OfAVendorApartAreNotAskedAboutWhenAdded)
{
    QEObjectRef command;
    ASSERT_OK(createCommandTable(orders.getPropertyBag(), L"ByRegion", byRegion, command));
    EXPECT_FALSE(database.hasVendorParameters(command));
    // Set on the connection's properties after the command was made from them, and the command is
    // still seen as the vendor's. The check before this line shows that its parameter alone is not
    // enough.
    ASSERT_OK(orders.getPropertyBag().setStringProperty(L"VendorType", L"peoplesoft odbc"));
    EXPECT_TRUE(database.hasVendorParameters(command));
    EXPECT_FALSE(database.hasVendorParameters(orders)); // it has no parameters
    // Prompting is asked for, but the vendor's parameters take precedence and no prompt comes up.
    // No answer is queued either.
    ASSERT_OK(database.addTable(command, {.promptForParameters = true}));
    EXPECT_TRUE(user.prompts.empty());
}

TEST_F(Commands, MadeAgainKeepThePickListThatTheUserBuilt)
{
    RDPromptingVarFieldDefinition* existing = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {.type = ParameterType::command}, existing));
    existing->setCreationName(L"Region");
    // East comes first and has a description, North second without one. The order and the
    // description are what a field made anew must take over.
    existing->addDefaultValue(L"East", L"the east");
    existing->addDefaultValue(L"North");
    existing->setDisallowEditing(true);

    CommandParameterList parameters = makeParameters({L"Region"});
    // The default of the command repeats an entry of the pick list, so that adding it a second
    // time would show in the count.
    parameters[0]->defaultValue = ValueBytes(ValueType::string, L"North");
    database.makeCommandParameterFields(parameters, false);
    EXPECT_EQ(database.getCommandParameterCount(), 0u); // the report's own field serves

    // With true a new field is made although the report has one of that name. It waits in the
    // database until it is taken below.
    database.makeCommandParameterFields(parameters, true);
    ASSERT_EQ(database.getCommandParameterCount(), 1u);
    const auto made = objectCast<RDPromptingVarFieldDefinition>(database.takePendingParameter());
    ASSERT_TRUE(made);
    // The user's entries come first in their old order, so East is at index 0. North is in the
    // list already, and the command's default adds nothing.
    ASSERT_EQ(made->getNumberOfDefaultValues(), 2u); // North only once
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(made->getNthDefaultValue(0))), L"East");
    std::wstring description;
    EXPECT_TRUE(made->getNthDescription(0, description));
    EXPECT_EQ(description, L"the east");
    EXPECT_TRUE(made->options().disallowsEditing);
    EXPECT_EQ(made->getParameterType(), ParameterType::command);
}

TEST_F(Commands, RememberedValuesAreGroupedByTable)
{
    RDPromptingVarFieldDefinition* field = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {.type = ParameterType::command}, field));
    // Makes a list of one value that belongs to the shared field. The caller owns the list and
    // hands it on.
    const auto values = [&](const wchar_t* value) {
        std::vector<std::unique_ptr<DSPromptingVarValue>> made;
        made.push_back(std::make_unique<DSPromptingVarValue>(field, value));
        return made;
    };
    // Reads the first value of a group, or a fixed text when the name has none. It relies on a
    // group not being empty, which holds here because remembering an empty list is ignored.
    const auto firstValue = [&](std::wstring_view name) -> std::wstring {
        const auto* group = database.findRememberedValues(name);
        return group ? static_cast<const wchar_t*>((*group)[0]->getDiscreteValue(0)) : L"(none)";
    };

    database.rememberParameterValues(L"T", values(L"a"));
    database.rememberParameterValues(L"U", values(L"b"));
    // Storing matches names without case, while the search uses the exact spelling. After this
    // call the groups are U and t, and the old spelling T finds nothing.
    database.rememberParameterValues(L"t", values(L"c")); // takes the place of "T"
    EXPECT_EQ(firstValue(L"T"), L"(none)");
    EXPECT_EQ(firstValue(L"t"), L"c");
    database.rememberParameterValues(L"t", {}); // changes nothing
    EXPECT_EQ(firstValue(L"t"), L"c");

    const DSPromptingVarValue given(field, L"d");
    // The new value reaches each group that has one for this field: one under U and one under t,
    // so the count is 2.
    EXPECT_EQ(database.setRememberedFieldValue(*field, given), 2u);
    EXPECT_EQ(firstValue(L"U"), L"d");
    // Both groups hold a value of this field, and the search by number gives the one under U.
    EXPECT_EQ(database.findRememberedValueByFieldId(field->getNumber()),
              (*database.findRememberedValues(L"U"))[0].get());

    // The values go along with the new name, so V now gives what was set under U.
    database.renameRememberedValues(L"U", L"V");
    EXPECT_EQ(firstValue(L"V"), L"d");
    database.forgetAllParameterValues();
    EXPECT_EQ(firstValue(L"V"), L"(none)");
    EXPECT_EQ(firstValue(L"t"), L"(none)");
}

TEST(ReplacedTables, KeepTheFieldsWhosePositionAndTypeAgree)
{
    SqliteFixture data{R"(
        CREATE TABLE old(a INTEGER, b MEMO, c TEXT, d NUMERIC, e INTEGER);
        CREATE TABLE new(x NUMERIC, y TEXT, z MEMO);
        CREATE TABLE other(id INTEGER))"};
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    const QEObjectRef oldTable = addSqliteTable(report.definition(), data, L"old");
    const QEObjectRef newTable = addSqliteTable(report.definition(), data, L"new");
    const QEObjectRef other = addSqliteTable(report.definition(), data, L"other");
    // The fields are placed in the report, so that it uses them and their fate after the
    // replacement can be seen.
    for (const wchar_t* name : {L"old.a", L"old.b", L"old.c", L"old.d", L"old.e"})
        report.placeField(report.detail(), report.column(name));
    // One link starts at a, which has a counterpart in the new table, and the other at e, which
    // has none.
    ASSERT_OK(database.createLink(*oldTable->findField(L"a"), *other->findField(L"id")));
    ASSERT_OK(database.createLink(*oldTable->findField(L"e"), *other->findField(L"id")));

    // Pairs the columns by position: a with x, b with y, c with z. The new table has three
    // columns, so d and e have no partner. Names play no part.
    ASSERT_OK(database.mapFieldsByPosition(oldTable, newTable));

    const RDFieldManager& fields = report.fields();
    EXPECT_TRUE(fields.findDatabaseFieldByName(L"new.x"));  // an integer is read as a number
    EXPECT_TRUE(fields.findDatabaseFieldByName(L"new.y"));  // a memo as a text
    EXPECT_FALSE(fields.findDatabaseFieldByName(L"new.z")); // but not a text as a memo
    for (const wchar_t* gone : {L"old.a", L"old.b", L"old.c", L"old.d", L"old.e"})
        EXPECT_FALSE(fields.findDatabaseFieldByName(gone)) << toMultiByte(gone);
    // The link from a now starts at x. The one from e is gone, as no column took its place.
    ASSERT_EQ(database.getLinks().size(), 1u);
    EXPECT_EQ(database.getLinks()[0].getFirstField(), newTable->findField(L"x"));
}

TEST(ReplacedTables, CarryTheOldFieldsDescriptionsOver)
{
    SqliteFixture data{"CREATE TABLE old(a INTEGER, b VARCHAR(8), c MEMO); CREATE TABLE new(c TEXT, z INTEGER)"};
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    const QEObjectRef oldTable = addSqliteTable(report.definition(), data, L"old");
    const QEObjectRef newTable = addSqliteTable(report.definition(), data, L"new");
    ComPtr<IQETable> bare;
    // Makes a table that has a name but no fields yet, on the same connection as the old one.
    ASSERT_EQ(oldTable->connection()->createTable(QETableKind::table, L"old", bare.put()), S_OK);
    const QEObjectRef empty(bare);

    // A table without fields takes all; one with fields only the description of those that it has.
    ASSERT_OK(database.carryFieldsOver(oldTable, empty));
    ASSERT_EQ(empty->fieldCount(), 3u);
    // All three fields must arrive in the old order with their names and types.
    for (std::size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(std::wstring(empty->fieldAt(index)->name()), oldTable->fieldAt(index)->name());
        EXPECT_EQ(empty->fieldAt(index)->valueType(), oldTable->fieldAt(index)->valueType());
    }
    // Read before the call, so that it can be compared with the type afterwards.
    const QEValueType ownType = newTable->findField(L"z")->valueType();
    ASSERT_OK(database.carryFieldsOver(oldTable, newTable));
    ASSERT_EQ(newTable->fieldCount(), 2u);
    // Fields are paired by name here, not by position: c is first in the new table and third in
    // the old. It takes the old type memo, while z has no namesake and keeps its own. The old a
    // and b are not added.
    EXPECT_EQ(newTable->findField(L"c")->valueType(), QEValueType::memo);
    EXPECT_EQ(newTable->findField(L"z")->valueType(), ownType);
    // An empty reference in place of the old table is accepted as nothing to carry over.
    EXPECT_OK(database.carryFieldsOver({}, newTable));
}

TEST_F(Commands, AreBrowsedWithTheReportsCurrentParameterValues)
{
    answerRegion(L"North");
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    const RDFieldDefinition& id = report.column(L"ByRegion.id");
    // Row 1 shows that the remembered answer North is used as long as the report has no current
    // parameter values.
    EXPECT_EQ(readIds(database, id), std::vector<double>({1}));

    RDPromptingVarFieldDefinition* region = findParameter(report.fields(), L"Region");
    ASSERT_TRUE(region);
    auto current = std::make_unique<DSReportParameters>(report.document.get());
    // The value goes into the report's current set for the same field. The command's remembered
    // values are not touched by the test, and no prompt is involved.
    current->replaceSet(DSDataSourceParameters(report.document.get())).valuesOf(*region).setDiscreteValue(L"South");
    report.document->getReportParametersRegistry().findOrCreate(std::move(current));
    // The same field is read again with nothing collected in between, so rows 3 and 4 come from
    // the current set.
    EXPECT_EQ(readIds(database, id), std::vector<double>({3, 4}));
}

TEST_F(Commands, ReadWithTheValuesOfTheRunInPlaceOfThoseThatTheyWereGiven)
{
    answerRegion(L"North");
    QEObjectRef command;
    ASSERT_OK(addCommandTable(database, orders.getPropertyBag(), L"ByRegion", byRegion, command));
    ASSERT_OK(database.addTable(command));
    RDFieldDefinition& id = report.column(L"ByRegion.id");
    report.placeField(report.detail(), id);
    RDPromptingVarFieldDefinition* region = findParameter(report.fields(), L"Region");
    ASSERT_TRUE(region);

    // As a print would, after the user answered "South"; then the same behind a password mask.
    for (const bool masked : {false, true}) {
        SCOPED_TRACE(masked ? "masked" : "plain");
        if (masked)
            ASSERT_TRUE(region->setEditMask(std::wstring(invariantPasswordMask)));
        // Made anew in each round and after the mask is set, since values that rest on a field's
        // old options are dropped when these change.
        DSDataSourceParameters parameters(report.document.get());
        parameters.valuesOf(*region).setDiscreteValue(L"South");
        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(parameters, dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        // The reading has to be started before the window below is moved to the first record.
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        ASSERT_OK(window->moveToRecord(start, nullptr, false, 0, true));
        std::vector<double> ids;
        // The limit of 100 records keeps the test from running on if the end is not reported; the
        // table has only four rows.
        for (int records = 0; !window->isEndOfData() && records < 100; ++records) {
            FieldValueRef value;
            ASSERT_OK(window->getCurrentValue(id, value));
            const void* bytes = nullptr;
            ASSERT_OK(value->getValue(bytes));
            // Numbers arrive scaled here as well, so they are divided before the comparison. The
            // rows are not sorted, so the ids must come in the table's order.
            ids.push_back(valueToNumber(value->getValueType(), bytes) / numberScale);
            ASSERT_OK(window->moveNext(nullptr, false, 0));
        }
        EXPECT_EQ(ids, std::vector<double>({3, 4}));

        // The query text is asked of the derived class, so the source must be of that type for the
        // rest of the check.
        auto* source = dynamic_cast<DSDataSource*>(dataSource);
        ASSERT_TRUE(source);
        std::wstring text;
        ASSERT_OK(source->getSqlQueryText(text));
        EXPECT_NE(text.find(L"region"), std::wstring::npos) << toUtf8(text);
        // One expectation serves both rounds: South must be in the text in the plain round and
        // absent from it in the masked one. The rows are the same in both.
        EXPECT_EQ(text.find(L"South") == std::wstring::npos, masked) << toUtf8(text);
    }
}

} // namespace
} // namespace zentyr::test
