#include "database/DBDatabaseDefinition.h"
#include "database/commands/CommandParameter.h"
#include "database/commands/CommandTables.h"
#include "document/ReportSavedData.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "parameters/DSPromptingVarValue.h"
#include "parameters/DSReportParameters.h"
#include "parameters/DSDataSourceParameters.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/groups/RDSortField.h"
#include "records/manager/DSDataSet.h"
#include "records/state/DSReportState.h"
#include "records/manager/DataSourceManager.h"
#include "records/buffers/DSRecordBuffer.h"
#include "records/window/DSRecordSnapshot.h"
#include "records/selection/FieldCondition.h"
#include "records/source/DSDataSourceBase.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/records/manager/RecordWalk.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

namespace zentyr::test {
namespace {

const std::string ordersSql = "CREATE TABLE orders(id INTEGER, region INTEGER, amount NUMERIC);"
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                              "INSERT INTO orders SELECT i, i % 3, (i * 37) % 50 / 4.0 FROM n;";

/// Gives the report, whose columns are then its tables', a command named "orders" on the SQLite file.
Status addOrdersCommand(TestReport& report, const SqliteFixture& data, std::wstring_view commandText)
{
    report.definition().setFieldDatabase(nullptr);
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, data.path());
    QEPropertyBagRef connection;
    RETURN_IF_ERROR(QEPropertyBagRef::create(text, connection));
    RETURN_IF_ERROR(connection.openConnection());
    QEObjectRef command;
    RETURN_IF_ERROR(addCommandTable(database, connection, L"orders", commandText, command));
    return database.addTable(command);
}

/// A database that cannot group, asked to: the records are read in detail, and every group's total is still right.
TEST(DataSourceChecks, AServerThatCannotGroupHasTheDetailsRead)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    // A command's rows are the server's to give: it groups none of them.
    ASSERT_OK(addOrdersCommand(report, data, L"SELECT id, region, amount FROM orders"));

    RDDatabaseFieldDefinition& region = report.column(L"orders.region");
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    report.placeField(report.detail(), amount);
    for (RDArea* area : {report->getDetailArea()->getHeaderArea(), report->getDetailArea()->getFooterArea()})
        area->getOptions().showArea = false;
    RDGroupAreaPair& byRegion = report.addGroup(region);
    report->setPerformGroupingOnServer(true);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(report.fields().getSummaryField(
        {.areaPair = &byRegion, .field = &amount, .operation = SummaryOperation::sum}, sum));
    report.placeField(report.section(AreaPairKind::group, false, 0), *sum);

    DataSourceManager& manager = report.document->savedData().manager();
    EXPECT_FALSE(manager.canServerGroup());
    DSDataSourceBase* dataSource = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_NE(dataSource, nullptr);
    EXPECT_TRUE(manager.isGroupByOverridden());
    EXPECT_EQ(manager.readingLevels().size(), 1u);
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    EXPECT_EQ(dataSource->getSavedRecordCount(), 300u);

    const int records = walkRecords(*dataSource, [&](DSRecordWindow& window) {
        const int regionValue = static_cast<int>(*currentNumber(window, region) / 100);
        EXPECT_EQ(currentNumber(window, *sum),
                  data.number("SELECT sum(amount) * 100 FROM orders WHERE region = " + std::to_string(regionValue)));
    });
    EXPECT_EQ(records, 300);
}

/// The kept sets of parameter values are brought up to date when one of them lacks a value, or the report no longer
/// has parameters.
TEST(DataSourceChecks, KeptParameterValuesAreRefreshedWhenTheyLackSome)
{
    TestReport report;
    RDReportDocument& document = *report.document;
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {}, region));
    FieldUse use(region);
    DataSourceManager& manager = document.savedData().manager();
    RDReportParametersRegistry& registry = document.getReportParametersRegistry();
    EXPECT_FALSE(manager.checkParameterLinks(true));

    const auto keep = [&](const wchar_t* value) {
        auto parameters = std::make_unique<DSReportParameters>(&document);
        DSPromptingVarValue& values = parameters->replaceSet(DSDataSourceParameters(&document)).valuesOf(*region);
        if (value)
            values.setDiscreteValue(value);
        registry.findOrCreate(std::move(parameters));
    };
    keep(L"East");
    EXPECT_FALSE(manager.checkParameterLinks(true));
    keep(nullptr);
    EXPECT_TRUE(manager.checkParameterLinks(true));

    registry.clear();
    keep(L"East");
    use = FieldUse();
    report.fields().removeField(*region);
    EXPECT_TRUE(manager.checkParameterLinks(true));
    EXPECT_OK(manager.refreshParameterValues());
}

/// A report grouped on the server shows a group's details through a data source of their own, which asks the server
/// for that group's rows: never the grouped rows of the report's data source.
TEST(DataSourceChecks, TheDetailsOfAGroupThatTheServerGroupedHaveADataSourceOfTheirOwn)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    RDDatabaseFieldDefinition& region = report.column(L"orders.region");
    report.placeField(report.detail(), report.column(L"orders.id"));
    report->getDetailArea()->getHeaderArea()->getOptions().showArea = false;
    RDGroupAreaPair& byRegion = report.addGroup(region);
    report->setPerformGroupingOnServer(true);
    report.placeField(*byRegion.getFooterArea()->getSection(0),
                      report.addSum(report.column(L"orders.amount"), &byRegion));

    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* groups = nullptr;
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), groups));
    ASSERT_OK(manager.checkForDataSourceChanges(groups, {}));
    ASSERT_OK(groups->startBackgroundProcessing(nullptr, 0, false));
    ASSERT_EQ(manager.readingLevels().size(), 2u);
    EXPECT_EQ(groups->getSavedRecordCount(), 3u);
    // Held, as the window of a page that shows the groups holds it.
    const RefPtr<DSDataSourceBase> held(groups);

    DSDataSourceParameters parameters(report.document.get());
    const std::int32_t group = 1;
    parameters.setGroupPath(GroupPath(std::span(&group, 1)));
    DSDataSourceBase* details = nullptr;
    ASSERT_OK(manager.getDataSource(parameters, details));
    ASSERT_NE(details, groups);
    EXPECT_EQ(details->getKind(), DSDataSourceKind::reading);
    EXPECT_TRUE(details->hasDrillDownParameters());
    EXPECT_EQ(manager.findDataSource(details->getParameters()), details);
    EXPECT_EQ(manager.findDataSource(groups->getParameters()), groups);

    // The server is asked for the rows of region 1 alone.
    DSDataSet* dataSet = nullptr;
    ASSERT_OK(manager.getDataSet(dataSet, *details));
    std::vector<FieldCondition> conditions;
    ASSERT_OK(dataSet->getDrillDownConditionsFor(details->getParameters(), conditions));
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0].field, &region);
    const double one = 100;
    const FieldBound expected = makeFieldValue(region, &one);
    ASSERT_TRUE(expected);
    for (std::size_t bound = 0; bound < 2; ++bound) {
        const FieldBound value = conditions[0].getBound(bound);
        ASSERT_TRUE(value) << bound;
        EXPECT_TRUE(value->isEqual(*expected)) << bound;
    }
}

/// The report's data source as a print gets it from its manager, with its records read, and its report state.
void runAsPrinted(TestReport& report, DSDataSourceBase*& dataSource, DSReportState*& state)
{
    DataSourceManager& manager = report.document->savedData().manager();
    ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    state = dataSource->getReportState();
    ASSERT_NE(state, nullptr);
}

/// A section's formulas computed while printing are evaluated in their order at each record that it prints: a running
/// count kept in a variable, and a formula that names it.
TEST(DataSourceChecks, ASectionEvaluatesItsPrintTimeFormulasInOrderAtEachRecord)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"));
    RDFormulaFieldDefinition& count = report.addFormula(L"Count", L"WhilePrintingRecords; Global NumberVar n := n + 1");
    RDFormulaFieldDefinition& tens = report.addFormula(L"Tens", L"WhilePrintingRecords; {@Count} * 10");
    report.placeField(report.detail(), tens);
    report.placeField(report.detail(), count);

    DSDataSourceBase* dataSource = nullptr;
    DSReportState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(runAsPrinted(report, dataSource, state));
    ASSERT_EQ(state->getPrintTimeOrder(report.detail()).size(), 2u);
    EXPECT_EQ(state->getPrintTimeOrder(report.detail())[0], &count);

    double printed = 0;
    walkRecords(*dataSource, [&](DSRecordWindow& window) {
        if (printed >= 3)
            return;
        ASSERT_OK(state->evaluatePrintTimeOrder(report.detail(), window));
        ++printed;
        EXPECT_EQ(currentNumber(window, count), printed * 100);
        EXPECT_EQ(currentNumber(window, tens), printed * 1000);
    });
    EXPECT_EQ(printed, 3);
}

/// A walk that starts afresh starts the variables of printing afresh; one that goes on from a kept place keeps them.
TEST(DataSourceChecks, AWindowMovedToTheStartWithoutKeepingVariablesCountsFromOneAgain)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"));
    RDFormulaFieldDefinition& count = report.addFormula(L"Count", L"WhilePrintingRecords; Global NumberVar n := n + 1");
    report.placeField(report.detail(), count);

    DSDataSourceBase* dataSource = nullptr;
    DSReportState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(runAsPrinted(report, dataSource, state));
    const std::size_t rows = data.numbers("SELECT id FROM orders").size();
    ASSERT_GE(rows, 2u);

    const auto walk = [&](bool keepVariables) {
        std::vector<std::optional<double>> counts;
        const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(dataSource);
        DSRecordPosition start;
        EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, keepVariables));
        for (std::size_t guard = 0; !window->isEndOfData() && guard <= rows; ++guard) {
            EXPECT_OK(state->evaluatePrintTimeOrder(report.detail(), *window));
            counts.push_back(currentNumber(*window, count));
            EXPECT_OK(window->moveNext(nullptr, false, 0));
        }
        return counts;
    };
    std::vector<std::optional<double>> fromOne;
    for (std::size_t row = 1; row <= rows; ++row)
        fromOne.push_back(static_cast<double>(row) * 100); // in hundredths
    EXPECT_EQ(walk(false), fromOne);
    EXPECT_EQ(walk(false), fromOne);
    std::vector<std::optional<double>> goingOn;
    for (std::size_t row = rows + 1; row <= 2 * rows; ++row)
        goingOn.push_back(static_cast<double>(row) * 100);
    EXPECT_EQ(walk(true), goingOn);
}

/// Records of groups on a text come grouped, each group's in the order of the record sort, as SQL orders them.
TEST(DataSourceChecks, AGroupOnATextComesBeforeTheRecordSort)
{
    SqliteFixture data("CREATE TABLE orders(id INTEGER, customer TEXT, amount NUMERIC);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                       "INSERT INTO orders SELECT i, 'c' || (i * 7 % 5), (i * 37) % 50 FROM n;");
    for (const bool serverSorts : {true, false}) {
        SCOPED_TRACE(serverSorts ? "sorted by the server" : "sorted here");
        TestReport report;
        addSqliteTable(report.definition(), data, L"orders");
        RDDatabaseFieldDefinition& id = report.column(L"orders.id");
        report.placeField(report.detail(), id);
        report.addGroup(report.column(L"orders.customer"));
        ASSERT_TRUE(report->setRecordSortField(
            0, std::make_unique<RDSortField>(&report.column(L"orders.amount"), SortDirection::descending)));
        report->options().useIndexForSpeed = serverSorts;

        DataSourceManager& manager = report.document->savedData().manager();
        DSDataSourceBase* dataSource = nullptr;
        ASSERT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
        ASSERT_OK(manager.checkForDataSourceChanges(dataSource, {}));
        ASSERT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
        std::vector<int> ids;
        walkRecords(*dataSource, [&](DSRecordWindow& window) {
            ids.push_back(static_cast<int>(currentNumber(window, id).value_or(-100) / 100));
        });
        std::vector<int> expected;
        for (const std::string& row : data.rows("SELECT id FROM orders ORDER BY customer, amount DESC, id"))
            expected.push_back(std::stoi(row));
        ASSERT_EQ(ids.size(), expected.size());
        // Within one customer and amount the order is not the report's to say: compare the pairs.
        const auto keyOf = [&](int each) {
            return data.rows("SELECT customer || ' ' || (1000 - amount) FROM orders WHERE id = " + std::to_string(each))
                .front();
        };
        for (std::size_t at = 0; at < ids.size(); ++at)
            EXPECT_EQ(keyOf(ids[at]), keyOf(expected[at])) << at;
    }
}

/// A report of the orders' ids with the page's special fields of those kinds in its page footer, its records read.
DSDataSourceBase*
readWithPageFields(TestReport& report, const SqliteFixture& data,
                   std::initializer_list<std::pair<SpecialVarType, RDSpecialVarFieldDefinition**>> fields)
{
    addSqliteTable(report.definition(), data, L"orders");
    report.placeField(report.detail(), report.column(L"orders.id"));
    for (const auto& [type, field] : fields) {
        EXPECT_OK(report.fields().getSpecialVarField(type, *field));
        if (*field)
            report.placeField(report.section(AreaPairKind::page, false), **field);
    }
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(report.document.get()), dataSource));
    if (!dataSource)
        return nullptr;
    EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    return dataSource;
}

/// The page's special fields have slots in each record, which the formatter fills as it prints.
TEST(DataSourceChecks, PageNumbersReachTheRecordThatThePagePrints)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    RDSpecialVarFieldDefinition* page = nullptr;
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    DSDataSourceBase* dataSource =
        readWithPageFields(report, data, {{SpecialVarType::pageNumber, &page}, {SpecialVarType::pageNofM, &pageNofM}});
    ASSERT_TRUE(dataSource && page && pageNofM);
    int printed = 0;
    walkRecords(*dataSource, [&](DSRecordWindow& window) {
        if (++printed > 2)
            return;
        ASSERT_OK(window.setPageNumber(static_cast<std::uint32_t>(printed)));
        ASSERT_OK(window.setPageNofM(static_cast<std::uint32_t>(printed), 7));
        EXPECT_EQ(currentNumber(window, *page), printed * 100.0);
        FieldValueRef text;
        ASSERT_OK(window.getCurrentValue(*pageNofM, text));
        const void* bytes = nullptr;
        ASSERT_TRUE(text && succeeded(text->getValue(bytes)) && bytes);
        EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(bytes)), L"Page " + std::to_wstring(printed) + L" of 7");
    });
}

/// The page's numbers are set again for the record and for each of its sections. A record whose computed values
/// changed since they were last set, whatever changed them, takes them again; one whose values did not change keeps
/// them.
TEST(DataSourceChecks, PageNumbersSetAgainReachARecordWhoseComputedValuesChangedSince)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    RDSpecialVarFieldDefinition* page = nullptr;
    RDSpecialVarFieldDefinition* total = nullptr;
    RDSpecialVarFieldDefinition* pageNofM = nullptr;
    DSDataSourceBase* dataSource = readWithPageFields(report, data,
                                                      {{SpecialVarType::pageNumber, &page},
                                                       {SpecialVarType::totalPageCount, &total},
                                                       {SpecialVarType::pageNofM, &pageNofM}});
    ASSERT_TRUE(dataSource && page && total && pageNofM);

    // What the record shows of the page, as one text.
    const auto shown = [&](DSRecordWindow& window) {
        FieldValueRef text;
        EXPECT_OK(window.getCurrentValue(*pageNofM, text));
        const void* bytes = nullptr;
        const bool hasText = text && succeeded(text->getValue(bytes)) && bytes;
        const auto number = [&](RDFieldDefinition& field) {
            return std::to_wstring(std::llround(currentNumber(window, field).value_or(-100) / 100));
        };
        return number(*page) + L"/" + number(*total) + L"/" +
               (hasText ? std::wstring(static_cast<const wchar_t*>(bytes)) : L"none");
    };
    struct Change
    {
        const char* what;
        std::function<void(DSRecordWindow&, DSRecordBuffer&, const DSRecordSnapshot&)> apply;
    };
    const std::uint32_t otherPage = 77;
    const Change changes[] = {
        {"forgotten for the next record", [](auto&, DSRecordBuffer& record, auto&) { record.forgetComputedValues(); }},
        {"released", [](auto&, DSRecordBuffer& record, auto&) { record.releaseComputedValues(); }},
        {"put back from a snapshot taken before the page's numbers were set",
         [](DSRecordWindow& window, auto&, const DSRecordSnapshot& before) {
             EXPECT_OK(window.restoreCurrentRecord(before));
         }},
        {"the page number stored over",
         [&](auto&, DSRecordBuffer& record, auto&) { EXPECT_OK(record.setComputedValue(*page, &otherPage)); }},
        {"the page's text made null",
         [&](auto&, DSRecordBuffer& record, auto&) { EXPECT_OK(record.setComputedValue(*pageNofM, nullptr)); }},
        {"the parts unloaded", [](auto&, DSRecordBuffer& record, auto&) { record.setPartsLoaded(false); }},
        {"taken over from a record without the page's numbers",
         [](auto&, DSRecordBuffer& record, auto&) {
             const RefPtr<DSRecordBuffer> empty = makeRef<DSRecordBuffer>(record.getDataSource());
             EXPECT_OK(empty->allocateComputedValues());
             EXPECT_OK(record.copyComputedValues(*empty, false));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        std::uint32_t printed = 0;
        walkRecords(
            *dataSource,
            [&](DSRecordWindow& window) {
                ++printed;
                RefPtr<DSRecordSnapshot> before;
                ASSERT_OK(window.snapshotCurrentRecord(before));
                ASSERT_OK(window.setPageNofM(printed, 9));
                ASSERT_OK(window.setPageNumber(printed));
                const std::wstring expected =
                    std::to_wstring(printed) + L"/9/Page " + std::to_wstring(printed) + L" of 9";
                ASSERT_EQ(shown(window), expected);
                ASSERT_OK(window.setPageNumber(printed));
                EXPECT_EQ(shown(window), expected) << "set again without a change";
                // Nothing reads the record between the change and the numbers set again: a reading can itself
                // change the computed values' mark.
                change.apply(window, *window.current(), *before);
                ASSERT_OK(window.setPageNumber(printed));
                EXPECT_EQ(shown(window), expected);
            },
            3);
        EXPECT_EQ(printed, 3u);
    }
}

/// A command replaced by another: what the old command read is the report's saved data, and none of it is printed
/// again; the report reads what the new command gives.
TEST(DataSourceChecks, AReplacedCommandsRecordsAreDroppedAndTheNewCommandsAreRead)
{
    SqliteFixture data(ordersSql);
    TestReport report;
    ASSERT_OK(addOrdersCommand(report, data, L"SELECT id, amount FROM orders WHERE region = 0"));
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    RDDatabaseFieldDefinition& id = report.column(L"orders.id");
    report.placeField(report.detail(), id);
    report.placeField(report.detail(), report.column(L"orders.amount"));
    const auto idsBySql = [&](const std::string& condition) {
        return data.numbers("SELECT id FROM orders WHERE " + condition + " ORDER BY id");
    };
    ASSERT_EQ(printedNumbers(*report.document, id), idsBySql("region = 0"));
    report.document->setModified(false);

    // As the command's dialog hands it over: with the parameters of the new text, here none.
    const CommandParameterList noParameters;
    QEObjectRef replaced;
    ASSERT_OK(database.replaceCommandTable(database.getTables()[0], replaced,
                                           L"SELECT id, amount FROM orders WHERE region = 2 AND amount > 5",
                                           &noParameters, false));
    ASSERT_EQ(database.getTables().size(), 1u);
    EXPECT_EQ(database.getTables()[0], replaced);
    EXPECT_TRUE(report.document->isModified());
    EXPECT_EQ(printedNumbers(*report.document, id), idsBySql("region = 2 AND amount > 5"));

    // A command that the server refuses leaves the report's table and its records as they were.
    ScriptedUser user;
    QEObjectRef refused;
    EXPECT_NE(database.replaceCommandTable(database.getTables()[0], refused, L"SELECT id, amount FROM nowhere",
                                           &noParameters, false),
              Status::ok);
    clearCurrentError();
    EXPECT_EQ(database.getTables()[0], replaced);
    EXPECT_EQ(printedNumbers(*report.document, id), idsBySql("region = 2 AND amount > 5"));
}

} // namespace
} // namespace zentyr::test
