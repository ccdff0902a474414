/*
 * Runs promptForValues against scripted dialogs and checks which parameter sets it makes, purges,
 * shows and fills. Its first argument allows a dialog, the second narrows it to stored-procedure
 * parameters, and the optional third supplies starting values. A test registers its answer with
 * the ScriptedUser before the call that should open the dialog; where none is registered, the
 * dialog ends as a cancel. A parameter takes part through its entry in the fixture's uses, and the
 * results are read back from the DSReportParameters through valuesOf.
 */
#include "database/DBDatabaseDefinition.h"
#include "framework/ErrorInfo.h"
#include "parameters/DSReportParameters.h"
#include "parameters/ParameterPrompting.h"
#include "parameters/ParameterValuesPrompt.h"
#include "support/com/ComErrors.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

using Parameter = RDPromptingVarFieldDefinition;

/// The name without the prefix of its kind.
std::wstring nameOf(const Parameter& parameter)
{
    // The kind's prefix is one character, so "?Region" becomes "Region". The name must not be
    // empty, or substr throws.
    return parameter.getName().substr(1);
}

// The members are built in the order of their declaration, and region and year call add in their
// initialisers. The report and the uses must therefore stay declared above them.
class ParameterPrompting : public testing::Test
{
protected:
    // Makes a parameter in the main report. With use set to false it exists in the field manager
    // but nothing uses it, which is how the tests get a parameter whose set is stale or unwanted.
    Parameter& add(std::wstring_view name, const ParameterOptions& options = {}, bool use = true)
    {
        Parameter* parameter = nullptr;
        EXPECT_OK(report.fields().addPromptingVarField(name, options, parameter));
        // The entry lasts as long as the fixture, so the parameter counts as used for the whole
        // test.
        if (use)
            uses.emplace_back(parameter);
        return *parameter;
    }

    /// Answers the next prompt by giving each shown set the value that `answer` names for its parameter.
    void willAnswer(std::function<const wchar_t*(const Parameter&)> answer, std::vector<std::wstring>* shown = nullptr)
    {
        // The answer is copied into the handler but shown is kept as a pointer, so the caller's
        // vector must live until the dialog has run. Names are added to it, not replaced: a test
        // that expects a second dialog clears it first.
        user.willAnswer<ParameterValuesPrompt>([answer, shown](ParameterValuesPrompt& prompt) {
            for (DSPromptingVarValue* values : prompt.values) {
                if (shown)
                    shown->push_back(nameOf(*values->getPromptingVarField()));
                // A null answer leaves the set as it came, and the dialog still ends with OK. That
                // is the empty answer, which differs from a cancel in the status returned.
                if (const wchar_t* value = answer(*values->getPromptingVarField()))
                    values->setDiscreteValue(value);
            }
            return Status::ok;
        });
    }

    // Gives null both when the document has no set and when its set holds nothing for this
    // parameter, so a test can check that values were purged.
    DSPromptingVarValue* valuesOf(const DSReportParameters& parameters, const Parameter& parameter)
    {
        const DSDataSourceParameters* set = parameters.findSet(document);
        return set ? set->findPromptingVarValue(parameter.getNumber()) : nullptr;
    }

    // Declared first, so the scripted user is in place before the report is built and goes after
    // it.
    ScriptedUser user;
    TestReport report;
    RDReportDocument* document = report.document.get();
    std::vector<FieldUse> uses;
    Parameter& region = add(L"Region");
    // Without a null value to fall back on, Year stays open until it is given a value.
    Parameter& year = add(L"Year", {.allowsNull = false});
};

TEST_F(ParameterPrompting, AsksOnceForEveryMissingValueAndKeepsTheAnswers)
{
    std::vector<std::wstring> shown;
    // The handler answers one dialog; a second one would go unanswered and end as a cancel,
    // failing the later ASSERT_OK.
    willAnswer([](const Parameter& parameter) { return nameOf(parameter) == L"Region" ? L"CA" : L"2024"; }, &shown);

    DSReportParameters parameters(document);
    ASSERT_OK(parameters.promptForValues(true, false));
    // The sets are shown in the order in which the parameters were added, both in the same dialog.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region", L"Year"}));
    EXPECT_EQ(user.prompts, (std::vector<std::string>{"parameter values"}));
    EXPECT_EQ(valueAsText(valuesOf(parameters, region)->getDiscreteValue(0)), L"CA");
    EXPECT_TRUE(parameters.isComplete(true));

    // Nothing is missing any more: no second dialog.
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(user.prompts.size(), 1u);
}

TEST_F(ParameterPrompting, WithoutPromptingPurgesAndMakesSetsButAsksNothing)
{
    DSReportParameters parameters(document);
    DSDataSourceParameters stale(document);
    Parameter& gone = add(L"Gone", {}, false); // never used: its set is stale
    stale.valuesOf(gone).setDiscreteValue(L"x");
    // The stale set goes in first, so that the call below has something to purge.
    parameters.replaceSet(stale);

    ASSERT_OK(parameters.promptForValues(false, false));
    EXPECT_TRUE(user.prompts.empty());
    EXPECT_EQ(valuesOf(parameters, gone), nullptr);
    // Making the sets is separate from filling them: both exist now but hold no value, which is
    // why isComplete is still false below.
    ASSERT_NE(valuesOf(parameters, region), nullptr);
    ASSERT_NE(valuesOf(parameters, year), nullptr);
    EXPECT_FALSE(parameters.isComplete(true));
}

TEST_F(ParameterPrompting, ACancelledDialogIsNotShownAgainForTheSameSets)
{
    DSReportParameters parameters(document);
    EXPECT_EQ(parameters.promptForValues(true, false), Status::userCancelled);
    // The cancel marks the set as answered although it holds no value. This mark, not a value,
    // keeps the next call from opening the dialog.
    EXPECT_TRUE(valuesOf(parameters, year)->areValuesSet());
    EXPECT_EQ(valuesOf(parameters, year)->getNumberOfDiscreteValues(), 0u);

    // The call succeeds with Year still empty: a caller that needs the values has to ask
    // isComplete as well.
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(user.prompts.size(), 1u);

    // Clearing the values makes the set ask again.
    valuesOf(parameters, year)->clearValues();
    // The mark left by the cancel has to be taken off too, since it is what holds the dialog back.
    valuesOf(parameters, year)->setValuesSet(false);
    EXPECT_EQ(parameters.promptForValues(true, false), Status::userCancelled);
    EXPECT_EQ(user.prompts.size(), 2u);
}

// Discarding a report's saved data asks again what a cancelled or empty answer left open, and only that: a value that
// was given stays, and so does a stored procedure's null value, which is an answer.
TEST_F(ParameterPrompting, ForgettingUnansweredPromptsAsksAgainForThoseAloneAndKeepsTheValuesGiven)
{
    // Null is allowed by default here, so this parameter has a null value to stand as its answer.
    add(L"Since", {.type = ParameterType::storedProcedure});
    std::vector<std::wstring> shown;
    // Region is given a value while Year and Since are left as they came: one set with a value,
    // one without, and one with null.
    willAnswer([](const Parameter& parameter) { return nameOf(parameter) == L"Region" ? L"CA" : nullptr; }, &shown);
    DSReportParameters parameters(document);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region", L"Year", L"Since"}));
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(user.prompts.size(), 1u) << "an answer, even an empty one, is not asked for again";

    // Of the three marked sets Year alone is reopened: Region holds "CA", and the null of Since
    // counts as an answer.
    parameters.forgetUnansweredPrompts();
    shown.clear();
    willAnswer([](const Parameter&) { return L"2024"; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Year"}));
    EXPECT_EQ(valueAsText(valuesOf(parameters, region)->getDiscreteValue(0)), L"CA");
    EXPECT_EQ(valueAsText(valuesOf(parameters, year)->getDiscreteValue(0)), L"2024");

    // A cancel marks every shown set; forgetting makes the next prompt show them all again.
    valuesOf(parameters, region)->clearValues();
    // No answer is scripted for this dialog, so it is cancelled; the call after it succeeds
    // without a dialog.
    EXPECT_EQ(parameters.promptForValues(true, false), Status::userCancelled);
    ASSERT_OK(parameters.promptForValues(true, false));
    // Two answered dialogs and the cancelled one make three; the calls in between added none.
    EXPECT_EQ(user.prompts.size(), 3u);
    parameters.forgetUnansweredPrompts();
    shown.clear();
    willAnswer([](const Parameter&) { return L"x"; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    // Year kept "2024" through the cancel, so it is not shown; Region, emptied above, was the one
    // left open.
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region"}));
}

// The cancel is the whole story of the failure: what a host reads is "User cancelled.", not a routine error that a
// callee recorded and got over before the prompt (the end of a search for files, as the export's module lookup leaves).
TEST_F(ParameterPrompting, ACancelReachesTheHostAsUserCancelledWhateverErrorWasCurrent)
{
    (void)reportError(FileError::noMoreFiles);
    // The error reported above is still the current one when the prompt runs, so the cancel has to
    // replace it.
    DSReportParameters parameters(document);
    const Status status = parameters.promptForValues(true, false);
    ASSERT_EQ(status, Status::userCancelled);
    EXPECT_EQ(getCurrentErrorCode(), Status::userCancelled);
    EXPECT_EQ(comErrorFromStatus(IID_IUnknown, status), static_cast<HRESULT>(0x80043B05));
    // Read after the status has been turned into an HRESULT, as a COM host does: first the failing
    // result, then its description.
    const std::optional<ErrorInfo> error = takeErrorInfo();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->description, L"User cancelled.");
}

// A prompt that could not be shown is no cancel: the run fails with its reason, and the sets, never shown, are asked
// for at the next prompt.
TEST_F(ParameterPrompting, APromptThatCouldNotBeShownFailsWithItsReasonAndAsksAgainNextTime)
{
    // The handler fails without touching the values, and its status has to come back from
    // promptForValues unchanged.
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt&) { return reportError(Status::notSupported); });
    DSReportParameters parameters(document);
    EXPECT_EQ(parameters.promptForValues(true, false), Status::notSupported);
    // This is the difference from a cancel: the set is not marked as answered, so the next call
    // shows it again.
    EXPECT_FALSE(valuesOf(parameters, year)->areValuesSet());

    std::vector<std::wstring> shown;
    willAnswer([](const Parameter&) { return L"1"; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region", L"Year"}));
}

// The handler writes a value and then cancels. The report's own set must still be empty
// afterwards, so what a dialog types may not reach it before OK.
TEST_F(ParameterPrompting, OnlyOKWritesTheAnswersBack)
{
    user.willAnswer<ParameterValuesPrompt>([](ParameterValuesPrompt& prompt) {
        prompt.values[0]->setDiscreteValue(L"typed, then cancelled");
        return Status::userCancelled;
    });
    DSReportParameters parameters(document);
    EXPECT_EQ(parameters.promptForValues(true, false), Status::userCancelled);
    EXPECT_EQ(valuesOf(parameters, region)->getNumberOfDiscreteValues(), 0u);
}

// North has a value and South has none. Both belong to group 3, so the dialog shows North again
// beside South, while Region and Year, which are filled, stay out.
TEST_F(ParameterPrompting, AGroupOfBooleansIsAskedForWhole)
{
    const ParameterOptions grouped{.valueType = ValueType::boolean};
    Parameter& north = add(L"North", grouped);
    Parameter& south = add(L"South", grouped);
    north.setPlaceInGroup(true);
    south.setPlaceInGroup(true);
    // The shared number ties the two together; with different numbers this would not test a group.
    north.setGroupNumber(3);
    south.setGroupNumber(3);

    DSReportParameters parameters(document);
    DSDataSourceParameters given(document);
    given.valuesOf(region).setDiscreteValue(L"CA");
    given.valuesOf(year).setDiscreteValue(L"2024");
    // A boolean's value is passed as a pointer to a 16-bit integer, not to a bool.
    const std::int16_t yes = -1;
    given.valuesOf(north).setDiscreteValue(&yes);
    parameters.replaceSet(given);

    std::vector<std::wstring> shown;
    willAnswer([](const Parameter&) { return nullptr; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"North", L"South"}));
}

TEST_F(ParameterPrompting, SetsOfTheWrongKindAreReplacedAndAskedFor)
{
    DSReportParameters parameters(document);
    DSDataSourceParameters given(document);
    given.valuesOf(region).setDiscreteValue(L"CA");
    given.valuesOf(year).setDiscreteValue(L"2024");
    parameters.replaceSet(given);
    // The kind changes after the values were given, so the stored set no longer fits its
    // parameter. The order matters: changed earlier, the set would have been made as a range from
    // the start.
    region.setDiscreteOrRangeKind(DiscreteOrRangeKind::range);

    std::vector<std::wstring> shown;
    willAnswer([](const Parameter&) { return nullptr; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region"}));
    // The set found now is the replacement, made for the new kind; Year keeps its "2024" and is
    // not asked for.
    EXPECT_TRUE(valuesOf(parameters, region)->isRange());
}

TEST_F(ParameterPrompting, ParametersThatTheEngineAsksForItselfOpenNoDialog)
{
    // Both parameters need this vendor type: one ordinary parameter without a value would open the
    // dialog.
    region.setVendorType(selfPromptingVendor);
    year.setVendorType(selfPromptingVendor);
    DSReportParameters parameters(document);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_TRUE(user.prompts.empty());
}

// Region and Year lack values too, but the second argument limits the dialog to the
// stored-procedure parameter. Its set arrives holding null already, and an OK without a change
// keeps that null.
TEST_F(ParameterPrompting, StoredProcedureParametersAloneAndTheirNullDefault)
{
    Parameter& procedure = add(L"Since", {.type = ParameterType::storedProcedure});
    std::vector<std::wstring> shown;
    std::vector<bool> arrivedNull;
    user.willAnswer<ParameterValuesPrompt>([&](ParameterValuesPrompt& prompt) {
        for (DSPromptingVarValue* values : prompt.values) {
            shown.push_back(nameOf(*values->getPromptingVarField()));
            arrivedNull.push_back(values->isNullValue());
        }
        return Status::ok;
    });
    DSReportParameters parameters(document);
    ASSERT_OK(parameters.promptForValues(true, true));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Since"}));
    EXPECT_EQ(arrivedNull, (std::vector<bool>{true}));
    EXPECT_TRUE(valuesOf(parameters, procedure)->isNullValue());
}

// The values that the database keeps for a stored procedure's parameter stand for it: a new set takes a copy and
// is not asked for, even without a prompt; a set that exists takes the database's values in place of its own.
TEST_F(ParameterPrompting, AStoredProceduresValuesKeptByTheDatabaseStandForItsParameter)
{
    // Null is not allowed, so it cannot stand in for the value that the database keeps.
    Parameter& since = add(L"Since", {.type = ParameterType::storedProcedure, .allowsNull = false});
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // Hands the database a set for Since that holds one value and is marked as answered. Ownership
    // passes with the move, so a new set is built on each call.
    const auto keep = [&](const wchar_t* value) {
        std::vector<std::unique_ptr<DSPromptingVarValue>> kept;
        kept.push_back(std::make_unique<DSPromptingVarValue>(&since, value));
        kept.back()->setValuesSet(true);
        database.rememberParameterValues(L"orders_since", std::move(kept));
    };
    keep(L"2023");

    DSReportParameters parameters(document);
    ASSERT_OK(parameters.promptForValues(false, false));
    ASSERT_NE(valuesOf(parameters, since), nullptr);
    EXPECT_EQ(valueAsText(valuesOf(parameters, since)->getDiscreteValue(0)), L"2023");

    // The report's set already holds "2023", so this tests the replacing of an existing set rather
    // than the filling of a new one.
    keep(L"2024");
    std::vector<std::wstring> shown;
    willAnswer([](const Parameter&) { return L"x"; }, &shown);
    ASSERT_OK(parameters.promptForValues(true, false));
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Region", L"Year"}));
    // One value, not two: the database's "2024" took the place of "2023" instead of joining it.
    ASSERT_EQ(valuesOf(parameters, since)->getNumberOfDiscreteValues(), 1u);
    EXPECT_EQ(valueAsText(valuesOf(parameters, since)->getDiscreteValue(0)), L"2024");
}

TEST_F(ParameterPrompting, ASourceFillsTheDialogBeforeItOpens)
{
    DSReportParameters source(document);
    DSDataSourceParameters given(document);
    given.valuesOf(region).setDiscreteValue(L"WA");
    source.replaceSet(given);

    std::vector<std::wstring> arrived;
    user.willAnswer<ParameterValuesPrompt>([&](ParameterValuesPrompt& prompt) {
        for (DSPromptingVarValue* values : prompt.values)
            arrived.push_back(
                values->getNumberOfDiscreteValues() ? std::wstring(valueAsText(values->getDiscreteValue(0))) : L"");
        return Status::ok;
    });
    DSReportParameters parameters(document);
    // The source gives Region its starting "WA" but does not replace the question: the dialog
    // still opens, and Year, which the source lacks, is shown beside it.
    ASSERT_OK(parameters.promptForValues(true, false, &source));
    EXPECT_EQ(arrived, (std::vector<std::wstring>{L"WA", L""}));
}

TEST_F(ParameterPrompting, CompletenessCountsEveryDocumentAndEveryUse)
{
    DSReportParameters parameters(document);
    // Not even a set exists for the document yet, which already counts as incomplete.
    EXPECT_FALSE(parameters.isComplete(false));
    DSDataSourceParameters given(document);
    given.valuesOf(region).setDiscreteValue(L"CA");
    given.valuesOf(year).setDiscreteValue(L"2024");
    parameters.replaceSet(given);
    EXPECT_TRUE(parameters.isComplete(true));

    // A set for a stored-procedure parameter that the report does not use spoils it.
    Parameter& unused = add(L"Unused", {.type = ParameterType::storedProcedure}, false);
    DSDataSourceParameters more(document);
    // Starting from a copy keeps Region and Year filled, so the unused parameter is the one
    // difference that can make the result false.
    more.copyFrom(*parameters.findSet(document));
    more.valuesOf(unused).setDiscreteValue(L"x");
    parameters.replaceSet(more);
    EXPECT_FALSE(parameters.isComplete(true));
}

} // namespace
} // namespace zentyr::test
