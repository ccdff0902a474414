// A host reaches a report's field definitions through their lists and proxies, as a C++ host does, and builds
// parameter values of its own.

#include "tests/automation/ErrorText.h"
#include "automation/fields/FieldValues.h"
#include "automation/fields/ParameterValueObjects.h"
#include "automation/report/CMReport.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formula/FormulaKind.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/groups/RDGroupAreaPair.h"
#include "support/com/ComErrors.h"
#include "support/commands/CSCommand.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <cstring>
#include <functional>

namespace zentyr::test {
namespace {

/// The description that the last failing call left for the host.
/// Stays in the history, so that a change that empties it shows.
class UndoableCommand final : public CSCommand
{
public:
    explicit UndoableCommand(CSDoc* document) : CSCommand(document) {}
    bool canUndo() const override { return true; }
    Status execute() override { return Status::ok; }
    Status undo() override { return Status::ok; }
};

// Pairs a test report with the automation object attached to its document: tests change the report
// through one side and check it through the other. The order of the members matters. The
// automation reference is bound from report.document, so report has to be declared above it, and
// the proxies are in place before the report is built and outlive it.
class FieldDefinitions : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    // Asks the report for its list at each call instead of keeping one. The check is an EXPECT
    // because gtest's ASSERT macros return without a value and so do not compile in a helper that
    // returns one.
    ComPtr<IFormulaFieldDefinitions> formulas()
    {
        ComPtr<IFormulaFieldDefinitions> list;
        EXPECT_EQ(automation.get_FormulaFields(list.put()), S_OK);
        return list;
    }

    ComPtr<ISQLExpressionFieldDefinitions> expressions()
    {
        ComPtr<ISQLExpressionFieldDefinitions> list;
        EXPECT_EQ(automation.get_SQLExpressionFields(list.put()), S_OK);
        return list;
    }

    // Adds a formula through the host's list and hands back its proxy, where report.addFormula
    // hands back the definition itself. The streamed error text is evaluated only if the check
    // fails, so a successful call does not touch the thread's error information.
    ComPtr<IFormulaFieldDefinition> addFormula(const wchar_t* name, const wchar_t* text)
    {
        ComPtr<IFormulaFieldDefinition> formula;
        EXPECT_EQ(formulas()->Add(Bstr(name).get(), Bstr(text).get(), formula.put()), S_OK) << errorText();
        return formula;
    }

    // The count starts at -1, so a getter that reports success without writing cannot pass for an
    // empty list.
    LONG countOf(const auto& list)
    {
        LONG count = -1;
        EXPECT_EQ(list->get_Count(&count), S_OK);
        return count;
    }

    // Puts one undoable command on the history, then clears the modified flag and the hints, so
    // that what a test sees afterwards stems from its own calls. The clearing has to come last, or
    // traces of the command would be counted too. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void startHistory()
    {
        ASSERT_EQ(report.document->doCommand(std::make_unique<UndoableCommand>(report.document.get())), Status::ok);
        report.document->setModified(false);
        report.hints.clear();
    }
};

TEST_F(FieldDefinitions, FormulasAreAddedCheckedFoundAndDeleted)
{
    // Takes position 1, which makes Total item 2 and Broken item 3 in the calls below. If the
    // selection formula added next were listed, the count would be 4 and not 3.
    report.addFormula(L"Kept", L"1");
    // Formulas that the report keeps for itself are not listed.
    report.fields().addFormulaField(L"", FormulaRole{.kind = FormulaKind::recordSelection});
    startHistory();

    const ComPtr<IFormulaFieldDefinition> total = addFormula(L"Total", L"{Orders.Amount} * 2");
    const ComPtr<IFormulaFieldDefinition> broken = addFormula(L"Broken", L"1 +");
    EXPECT_EQ(countOf(formulas()), 3);
    EXPECT_TRUE(report.document->isModified());
    EXPECT_TRUE(report.document->history().canUndo()) << "the lists keep the designer's history";
    EXPECT_THAT(report.hints, testing::ElementsAre(ViewHint::formulaAdded, ViewHint::formulaAdded));

    Bstr text;
    ASSERT_EQ(total->get_Name(text.put()), S_OK);
    // The name comes back in the form in which a formula text refers to it, while the list is
    // asked for the bare name.
    EXPECT_EQ(text.view(), L"{@Total}");
    VARIANT_BOOL ok = VARIANT_TRUE;
    Bstr message;
    ASSERT_EQ(total->Check(&ok, message.put()), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    EXPECT_FALSE(message.get());
    ASSERT_EQ(broken->Check(&ok, message.put()), S_OK) << "a text that does not compile is kept, and told";
    EXPECT_EQ(ok, VARIANT_FALSE);
    EXPECT_FALSE(message.view().empty());

    // A new text in the syntax for automation; reading it tells the document which syntax the host got.
    report.document->setAutomationFormulaSyntax(FormulaSyntax::dedudOvovoz);
    ASSERT_EQ(broken->put_Text(Bstr(L"formula = 2").get()), S_OK);
    ASSERT_EQ(broken->Check(&ok, message.put()), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE) << std::wstring(message.view());
    // Total was added before the switch of syntax and keeps the one it was written in. Each read
    // of a text sets the document's last read syntax anew: first zentyrScript for Total, then the
    // other one for Broken.
    ASSERT_EQ(total->get_Text(text.put()), S_OK);
    EXPECT_EQ(report.document->getLastReadFormulaSyntax(), FormulaSyntax::zentyrScript);
    ASSERT_EQ(broken->get_Text(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"formula = 2");
    EXPECT_EQ(report.document->getLastReadFormulaSyntax(), FormulaSyntax::dedudOvovoz);

    ComPtr<IFormulaFieldDefinition> found;
    // Formula names are matched without regard to case.
    ASSERT_EQ(formulas()->GetItemByName(Bstr(L"tOTAL").get(), found.put()), S_OK);
    EXPECT_EQ(found.get(), total.get()) << "one proxy a field";
    ComPtr<IFormulaFieldDefinition> item;
    ASSERT_EQ(formulas()->get_Item(2, item.put()), S_OK);
    EXPECT_EQ(item.get(), total.get());

    // Placing Total on a section puts it in use, and that is what makes the Delete below fail; the
    // refused call must leave the count at 3.
    report.placeField(report.detail(), *report.fields().findFormulaField(L"Total"));
    EXPECT_EQ(formulas()->Delete(Variant(L"Total")), automationErrorCode(30493));
    // A refusal names no file: it reads as itself, not as a file error without a name.
    EXPECT_EQ(errorText(), L"Field is in use.");
    EXPECT_EQ(countOf(formulas()), 3);

    // Positions count from 1, so 3 is Broken, which nothing in the report uses.
    ASSERT_EQ(formulas()->Delete(Variant(3)), S_OK);
    EXPECT_EQ(countOf(formulas()), 2);
    // The proxy of a deleted field stays, and answers E_POINTER.
    EXPECT_EQ(broken->get_Text(text.put()), E_POINTER);
    ZTFieldKind kind = ztDatabaseField;
    EXPECT_EQ(broken->get_Kind(&kind), E_POINTER);
    // A proxy without a field still answers QueryInterface; it is the member call afterwards that
    // fails.
    const auto base = queryInterface<IFieldDefinition>(broken.get());
    ASSERT_TRUE(base);
    LONG uses = 0;
    EXPECT_EQ(base->get_UseCount(&uses), E_POINTER);
}

TEST_F(FieldDefinitions, FormulaListRefusals)
{
    // With a single formula, 1 is the only valid position, so 0 and 2 below are the nearest misses
    // on either side.
    addFormula(L"Total", L"1");
    ComPtr<IFormulaFieldDefinition> none;
    const struct
    {
        const wchar_t* name;
        const wchar_t* text;
        HRESULT result;
        // An empty string here means that the error text is not compared for that row.
        const wchar_t* description;
    } adds[] = {
        {L"", L"1", E_INVALIDARG, L""},
        {L"Other", L"", E_INVALIDARG, L""},
        {L"total", L"2", automationErrorCode(31410), L"Invalid Name."},
    };
    // The last row differs from the existing Total in case only and still counts as taken. The
    // error text has to be fetched straight after its Add, before another call can replace it.
    for (const auto& each : adds) {
        EXPECT_EQ(formulas()->Add(Bstr(each.name).get(), Bstr(each.text).get(), none.put()), each.result) << each.name;
        if (*each.description)
            EXPECT_EQ(errorText(), each.description);
    }
    // One pointer went through all the refused calls and is still empty, so a refusal hands out no
    // object.
    EXPECT_FALSE(none);

    // An integer Variant is taken as a position, so a wrong one is an index error, negative
    // numbers included.
    for (const Variant& wrong : {Variant(0), Variant(2), Variant(-1)})
        EXPECT_EQ(formulas()->Delete(wrong), DISP_E_BADINDEX);
    // The double 1.0 is not turned into position 1, although that position exists. It is answered
    // like a name that is not found, and so is an empty Variant.
    for (const Variant& wrong : {Variant(1.0), Variant(L"Missing"), Variant()})
        EXPECT_EQ(formulas()->Delete(wrong), automationErrorCode(31410));
    EXPECT_EQ(formulas()->get_Item(0, none.put()), DISP_E_BADINDEX);
    EXPECT_EQ(formulas()->get_Item(2, none.put()), DISP_E_BADINDEX);
    EXPECT_EQ(formulas()->GetItemByName(Bstr(L"Missing").get(), none.put()), automationErrorCode(31410));
    // A null BSTR is by convention an empty string. Here it is a name that is not found, not an
    // invalid argument.
    EXPECT_EQ(formulas()->GetItemByName(nullptr, none.put()), automationErrorCode(31410));

    // While a job reads the report, nothing changes.
    report.document->setBusy(true);
    // Name and text would be accepted at any other time, so the refusal comes from the busy state
    // alone. The same holds for position 1 in the Delete that follows.
    EXPECT_EQ(formulas()->Add(Bstr(L"New").get(), Bstr(L"1").get(), none.put()), E_ACCESSDENIED);
    EXPECT_EQ(formulas()->Delete(Variant(1)), E_ACCESSDENIED);
    ComPtr<IFormulaFieldDefinition> total;
    // Reading goes on while the document is busy: the list still hands out its item, and only the
    // change to its text is refused.
    ASSERT_EQ(formulas()->get_Item(1, total.put()), S_OK);
    EXPECT_EQ(total->put_Text(Bstr(L"3").get()), E_ACCESSDENIED);
    report.document->setBusy(false);
    EXPECT_EQ(countOf(formulas()), 1);
}

TEST_F(FieldDefinitions, NamesLongerThanAFormulaCanReferToAreRefused)
{
    // The limit lies between these two lengths: 254 characters are accepted and 255 are refused.
    const std::wstring longest(254, L'n');
    const std::wstring tooLong(255, L'x');
    ComPtr<IRunningTotalFieldDefinitions> totals;
    ASSERT_EQ(automation.get_RunningTotalFields(totals.put()), S_OK);
    ComPtr<IParameterFieldDefinitions> parameters;
    ASSERT_EQ(automation.get_ParameterFields(parameters.put()), S_OK);
    // Wraps the Add of each list in one common signature, so that the loop can put the same two
    // names to all of them. The longest name is added to each list in turn and accepted, so
    // formulas, SQL expressions, running totals and parameters do not compete for names.
    const std::function<HRESULT(const std::wstring&)> adds[] = {
        [&](const std::wstring& name) {
            ComPtr<IFormulaFieldDefinition> field;
            return formulas()->Add(Bstr(name).get(), Bstr(L"1").get(), field.put());
        },
        [&](const std::wstring& name) {
            ComPtr<ISQLExpressionFieldDefinition> field;
            return expressions()->Add(Bstr(name).get(), Bstr(L"1").get(), field.put());
        },
        [&](const std::wstring& name) {
            ComPtr<IRunningTotalFieldDefinition> field;
            return totals->Add(Bstr(name).get(), field.put());
        },
        [&](const std::wstring& name) {
            ComPtr<IParameterFieldDefinition> field;
            return parameters->Add(Bstr(name).get(), ztNumberField, field.put());
        },
    };
    for (const auto& add : adds) {
        EXPECT_EQ(add(tooLong), automationErrorCode(31410));
        // This must directly follow the failing call: GetErrorInfo hands over the thread's error
        // object and clears it, so a second read would find nothing.
        EXPECT_EQ(errorText(), L"Invalid Name.");
        EXPECT_EQ(add(longest), S_OK) << errorText();
    }

    // Objects and sections are named through the same rule.
    RDFieldObject& placed = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    ComPtr<IFieldObject> object;
    ASSERT_EQ(placed.queryProxyInterface(__uuidof(IFieldObject), object.putVoid()), S_OK);
    EXPECT_EQ(object->put_Name(Bstr(tooLong).get()), automationErrorCode(31410));
    EXPECT_EQ(object->put_Name(Bstr(longest).get()), S_OK) << errorText();
    ComPtr<ISection> section;
    ASSERT_EQ(object->get_Parent(section.put()), S_OK);
    EXPECT_EQ(section->put_Name(Bstr(tooLong).get()), automationErrorCode(31410));
    // A name that the object above does not hold, so that its length alone decides the result.
    EXPECT_EQ(section->put_Name(Bstr(std::wstring(254, L's')).get()), S_OK) << errorText();
}

TEST_F(FieldDefinitions, SqlExpressionsAreAddedFoundAndDeleted)
{
    startHistory();
    ComPtr<ISQLExpressionFieldDefinition> expression;
    ASSERT_EQ(expressions()->Add(Bstr(L"Doubled").get(), Bstr(L"\"Amount\" * 2").get(), expression.put()), S_OK);
    ComPtr<ISQLExpressionFieldDefinition> none;
    // SQL expressions, like formulas, treat names that differ only in case as the same name.
    EXPECT_EQ(expressions()->Add(Bstr(L"DOUBLED").get(), Bstr(L"1").get(), none.put()), automationErrorCode(31410));
    // A null text is refused as an argument before anything is added, just as an empty formula
    // text is.
    EXPECT_EQ(expressions()->Add(Bstr(L"Other").get(), nullptr, none.put()), E_INVALIDARG);

    Bstr text;
    ASSERT_EQ(expression->get_Text(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"\"Amount\" * 2");
    // Set to a known syntax first, so that a write of another one would show: reading an
    // expression's name must leave the document's last read syntax alone.
    report.document->setLastReadFormulaSyntax(FormulaSyntax::dedudOvovoz);
    ASSERT_EQ(expression->get_SQLExpressionFieldName(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"Doubled");
    EXPECT_EQ(report.document->getLastReadFormulaSyntax(), FormulaSyntax::dedudOvovoz);
    ZTFieldKind kind{};
    ASSERT_EQ(expression->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztSQLExpressionField);

    ComPtr<ISQLExpressionFieldDefinition> found;
    ASSERT_EQ(expressions()->GetItemByName(Bstr(L"doubled").get(), found.put()), S_OK);
    EXPECT_EQ(found.get(), expression.get());
    ASSERT_EQ(expressions()->Delete(Variant(L"Doubled")), S_OK);
    EXPECT_EQ(countOf(expressions()), 0);
    // Exactly two hints, one for the accepted Add and one for the Delete. The two refused Adds in
    // between sent none.
    EXPECT_THAT(report.hints, testing::ElementsAre(ViewHint::sqlExpressionAdded, ViewHint::sqlExpressionRemoved));
    EXPECT_TRUE(report.document->isModified());
    EXPECT_EQ(expression->get_Text(text.put()), E_POINTER);
}

TEST_F(FieldDefinitions, RunningTotalsSummariseOnTheirConditions)
{
    ComPtr<IRunningTotalFieldDefinitions> totals;
    ASSERT_EQ(automation.get_RunningTotalFields(totals.put()), S_OK);
    ComPtr<IRunningTotalFieldDefinition> lower;
    ComPtr<IRunningTotalFieldDefinition> total;
    ASSERT_EQ(totals->Add(Bstr(L"total").get(), lower.put()), S_OK);
    ASSERT_EQ(totals->Add(Bstr(L"Total").get(), total.put()), S_OK) << "a running total's name counts its case";
    ComPtr<IRunningTotalFieldDefinition> none;
    EXPECT_EQ(totals->Add(Bstr(L"Total").get(), none.put()), automationErrorCode(31410));
    EXPECT_EQ(totals->Add(nullptr, none.put()), E_INVALIDARG);
    EXPECT_EQ(countOf(totals), 2);

    // Without a field an operation changes nothing.
    EXPECT_EQ(total->put_SummaryType(ztSTAverage), S_OK);
    ZTSummaryType type{};
    ASSERT_EQ(total->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTSum);
    ASSERT_EQ(total->SetSummarizedField(Variant(L"{Orders.Customer}")), S_OK);
    ComPtr<IDispatch> summarized;
    ASSERT_EQ(total->get_SummarizedField(summarized.put()), S_OK);
    EXPECT_EQ(summarized.get(), report.column(L"Orders.Customer").getProxyDispatch().get());
    // The customer column holds text, which cannot be averaged but can be put in order, so the
    // maximum below is accepted. The value 20 is turned down with a different code, before it
    // comes to a question of conversion.
    EXPECT_EQ(total->put_SummaryType(ztSTAverage), automationErrorCode(31442));
    EXPECT_EQ(errorText(), L"Cannot convert summary type.");
    EXPECT_EQ(total->put_SummaryType(ztSTDPercentage), automationErrorCode(31442));
    EXPECT_EQ(total->put_SummaryType(static_cast<ZTSummaryType>(20)), automationErrorCode(30506));
    ASSERT_EQ(total->put_SummaryType(ztSTMaximum), S_OK);
    ASSERT_EQ(total->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTMaximum);
    RDSummaryFieldDefinition& sum = report.addSum(report.column(L"Orders.Amount"));
    // A summary's proxy does denote a field, yet a running total does not take it; the code is the
    // same as for a name that is not found.
    EXPECT_EQ(total->SetSummarizedField(Variant(sum.getProxyDispatch().get())), E_INVALIDARG);
    EXPECT_EQ(total->SetSummarizedField(Variant(L"{Orders.Missing}")), E_INVALIDARG);

    // A condition is read only as the kind that it has.
    ASSERT_EQ(total->SetEvaluateConditionField(Variant(L"{Orders.Date}")), S_OK);
    ZTRunningTotalCondition condition{};
    ASSERT_EQ(total->get_EvaluateCondition(&condition), S_OK);
    EXPECT_EQ(condition, ztRTEvalOnChangeOfField);
    short group = 0;
    EXPECT_EQ(total->get_EvaluateGroupNumber(&group), automationErrorCode(31430));
    EXPECT_EQ(total->put_EvaluateGroupNumber(1), E_INVALIDARG) << "the report has no groups";
    // With one group in the report the valid range is exactly 1 to 1, so both 0 and 2 are refused.
    // The same number 1 was refused just above, when there was no group yet.
    report.addGroup(report.column(L"Orders.Customer"));
    EXPECT_EQ(total->put_EvaluateGroupNumber(0), E_INVALIDARG);
    EXPECT_EQ(total->put_EvaluateGroupNumber(2), E_INVALIDARG);
    // Replaces the field condition instead of adding to it, so it is now the field that cannot be
    // read.
    ASSERT_EQ(total->put_EvaluateGroupNumber(1), S_OK);
    ASSERT_EQ(total->get_EvaluateGroupNumber(&group), S_OK);
    EXPECT_EQ(group, 1);
    ComPtr<IDispatch> conditionField;
    EXPECT_EQ(total->get_EvaluateConditionField(conditionField.put()), automationErrorCode(31430));

    Bstr text;
    // The reset condition is separate from the evaluate condition set above. None has been set so
    // far, so there is no formula to read.
    EXPECT_EQ(total->get_ResetConditionFormula(text.put()), automationErrorCode(31430));
    ASSERT_EQ(total->put_ResetConditionFormula(Bstr(L"{Orders.Amount} > 10").get()), S_OK);
    // A second text replaces the first one while the condition remains a formula.
    ASSERT_EQ(total->put_ResetConditionFormula(Bstr(L"{Orders.Amount} > 20").get()), S_OK);
    ASSERT_EQ(total->get_ResetConditionFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"{Orders.Amount} > 20");
    ASSERT_EQ(total->SetNoResetCondition(), S_OK);
    ASSERT_EQ(total->get_ResetCondition(&condition), S_OK);
    EXPECT_EQ(condition, ztRTEvalNoCondition);

    report.hints.clear();
    // Only the low 16 bits are kept: 70000 is 65536 + 4464, so 4464 is read back. The setter
    // reports success all the same.
    ASSERT_EQ(total->put_SummaryOperationParameter(70000), S_OK);
    LONG parameter = 0;
    ASSERT_EQ(total->get_SummaryOperationParameter(&parameter), S_OK);
    EXPECT_EQ(parameter, 70000 & 0xFFFF);
    ASSERT_EQ(total->put_HierarchicalSummaryType(ztSummaryAcrossHierarchy), S_OK);
    // One hint for each of the two setters; the getter between them sends none.
    EXPECT_THAT(report.hints, testing::ElementsAre(ViewHint::runningTotal, ViewHint::runningTotal));

    report.document->setBusy(true);
    EXPECT_EQ(total->SetNoEvaluateCondition(), E_ACCESSDENIED);
    report.document->setBusy(false);
    // Deleting by name counts case as adding does, so this removes lower and leaves total in the
    // list.
    ASSERT_EQ(totals->Delete(Variant(L"total")), S_OK);
    EXPECT_EQ(countOf(totals), 1);
    EXPECT_EQ(lower->get_SummaryType(&type), E_POINTER);
}

TEST_F(FieldDefinitions, RunningTotalsAreAddedAndDeletedBesideTheHistoryWhichStaysAsItWas)
{
    ComPtr<IRunningTotalFieldDefinitions> totals;
    ASSERT_EQ(automation.get_RunningTotalFields(totals.put()), S_OK);
    CommandHistory& history = report.document->history();
    // Two commands followed by one undo leave one entry to undo and one to redo, so a loss on
    // either side of the history would show.
    startHistory();
    startHistory();
    ASSERT_OK(history.undo());
    // The helper cleared these before the undo ran, so they are cleared again to leave only the
    // marks of the calls below.
    report.document->setModified(false);
    report.hints.clear();
    // Copies of both lists of names, taken before the first change, to compare with the history
    // after the Add and again after the Delete.
    const std::vector<std::wstring> undoNames = history.getUndoNames();
    const std::vector<std::wstring> redoNames = history.getRedoNames();
    ASSERT_EQ(undoNames.size(), 1U);
    ASSERT_EQ(redoNames.size(), 1U);

    ComPtr<IRunningTotalFieldDefinition> first;
    ASSERT_EQ(totals->Add(Bstr(L"First").get(), first.put()), S_OK);
    EXPECT_EQ(history.getUndoNames(), undoNames);
    EXPECT_EQ(history.getRedoNames(), redoNames) << "an addition keeps what can be redone";
    EXPECT_TRUE(report.document->isModified());
    ASSERT_EQ(totals->Delete(Variant(L"First")), S_OK);
    EXPECT_EQ(history.getUndoNames(), undoNames);
    EXPECT_EQ(history.getRedoNames(), redoNames);
    EXPECT_THAT(report.hints, testing::ElementsAre(ViewHint::runningTotalAdded, ViewHint::runningTotalRemoved));
    EXPECT_EQ(first->get_SummaryType(nullptr), E_POINTER) << "the deleted total's proxy lets go of it";
    EXPECT_EQ(countOf(totals), 0);
}

TEST_F(FieldDefinitions, SummariesAreFoundOrMadeAndBecomePercentages)
{
    // Gives level 1 in the Add calls below a group to belong to; the header area read later is
    // that group's.
    report.addGroup(report.column(L"Orders.Customer"));
    ComPtr<ISummaryFieldDefinitions> summaries;
    ASSERT_EQ(automation.get_SummaryFields(summaries.put()), S_OK);
    startHistory();

    ComPtr<ISummaryFieldDefinition> sum;
    ASSERT_EQ(summaries->Add(1, Variant(L"{Orders.Amount}"), ztSTSum, Variant(), sum.put()), S_OK) << errorText();
    ComPtr<ISummaryFieldDefinition> again;
    ASSERT_EQ(summaries->Add(1, Variant(L"{Orders.Amount}"), ztSTSum, Variant(), again.put()), S_OK);
    EXPECT_EQ(again.get(), sum.get()) << "the same summary is found";
    EXPECT_EQ(countOf(summaries), 1);
    EXPECT_TRUE(report.document->isModified());
    // The opposite of formulas and running totals, whose additions keep the history. The command
    // from startHistory is there so that its loss can be seen.
    EXPECT_FALSE(report.document->history().canUndo()) << "a new summary ends the undo history";

    ComPtr<ISummaryFieldDefinition> none;
    // The rows try, in turn, a sum of text, a percentage at level 0 with factor 0, a factor given
    // as text instead of a number, the type value 20, a column that does not exist, and twice a
    // summary where a plain field is due.
    const struct
    {
        long level;
        Variant field;
        ZTSummaryType type;
        Variant factor;
        HRESULT result;
    } refused[] = {
        {0, Variant(L"{Orders.Customer}"), ztSTSum, Variant(), automationErrorCode(30506)},
        {0, Variant(L"{Orders.Amount}"), ztSTDPercentage, Variant(0), automationErrorCode(30506)},
        {0, Variant(L"{Orders.Amount}"), ztSTDNthLargest, Variant(L"3"), E_INVALIDARG},
        {0, Variant(L"{Orders.Amount}"), static_cast<ZTSummaryType>(20), Variant(), automationErrorCode(30506)},
        {0, Variant(L"{Orders.Missing}"), ztSTCount, Variant(), E_INVALIDARG},
        {1, Variant(sum.get()), ztSTDPercentage, Variant(1), E_INVALIDARG},
        {0, Variant(sum.get()), ztSTSum, Variant(), E_INVALIDARG},
    };
    for (const auto& each : refused)
        EXPECT_EQ(summaries->Add(each.level, each.field, each.type, each.factor, none.put()), each.result)
            << static_cast<int>(each.type);
    EXPECT_EQ(countOf(summaries), 1) << "a refused Add makes nothing";

    ComPtr<ISummaryFieldDefinition> nth;
    // The factor becomes the operation parameter and is cut to 16 bits as for a running total, so
    // 70000 is read back as 4464. Finding the nth largest needs only an order, so a text column
    // will do.
    ASSERT_EQ(summaries->Add(0, Variant(L"{Orders.Customer}"), ztSTDNthLargest, Variant(70000), nth.put()), S_OK);
    LONG parameter = 0;
    ASSERT_EQ(nth->get_SummaryOperationParameter(&parameter), S_OK);
    EXPECT_EQ(parameter, 70000 & 0xFFFF);
    VARIANT_BOOL forCrossTab = VARIANT_TRUE;
    ASSERT_EQ(nth->get_ForCrossTab(&forCrossTab), S_OK);
    EXPECT_EQ(forCrossTab, VARIANT_FALSE);
    EXPECT_EQ(nth->put_SummaryType(ztSTDPercentage), automationErrorCode(31442)) << "a text is no number";

    // A sum becomes a percentage of the grand total: its field is then the group's sum.
    ASSERT_EQ(sum->put_SummaryType(ztSTDPercentage), S_OK) << errorText();
    ZTSummaryType type{};
    ASSERT_EQ(sum->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTDPercentage);
    ComPtr<IDispatch> numerator;
    // While the type is a percentage, the summarized field is itself a summary, not the column.
    // The proxy therefore differs from that of the column and answers the summary interface.
    ASSERT_EQ(sum->get_SummarizedField(numerator.put()), S_OK);
    ASSERT_TRUE(numerator);
    EXPECT_NE(numerator.get(), report.column(L"Orders.Amount").getProxyDispatch().get());
    EXPECT_TRUE(queryInterface<ISummaryFieldDefinition>(numerator.get()));
    // Asking for the percentage a second time does not stack another summary on top: the change to
    // an average below leads straight back to the column.
    EXPECT_EQ(sum->put_SummaryType(ztSTDPercentage), S_OK);
    ASSERT_EQ(sum->put_SummaryType(ztSTAverage), S_OK);
    ASSERT_EQ(sum->get_SummaryType(&type), S_OK);
    EXPECT_EQ(type, ztSTAverage);
    ComPtr<IDispatch> summarized;
    ASSERT_EQ(sum->get_SummarizedField(summarized.put()), S_OK);
    EXPECT_EQ(summarized.get(), report.column(L"Orders.Amount").getProxyDispatch().get());
    ASSERT_EQ(sum->SetSecondarySummarizedField(Variant::null()), S_OK);

    ComPtr<IArea> header;
    ASSERT_EQ(sum->get_HeaderArea(header.put()), S_OK);
    ASSERT_TRUE(header);
    ZTAreaKind kind{};
    ASSERT_EQ(header->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztGroupHeader);

    // The summaries added above ended the earlier history, so a new entry is needed to show that
    // refused deletions keep it and a successful one ends it.
    startHistory();
    // The field manager counts from 0 and the host's list from 1, so summary 1 here is the one
    // that the host deletes as 2. It is now in use, which is why that deletion is refused.
    report.placeField(report.detail(), *report.fields().getNthNonCrossTabSummary(1));
    EXPECT_EQ(summaries->Delete(Variant(2)), automationErrorCode(30493));
    EXPECT_EQ(summaries->Delete(Variant(L"{@Missing}")), automationErrorCode(31410));
    // Being a bad index, 3 shows that the list has just two entries: the sum that served the
    // percentage is no longer among them.
    EXPECT_EQ(summaries->Delete(Variant(3)), DISP_E_BADINDEX);
    EXPECT_TRUE(report.document->history().canUndo());
    const LONG before = countOf(summaries);
    // The first summary is placed nowhere, so nothing holds it back.
    ASSERT_EQ(summaries->Delete(Variant(1)), S_OK) << errorText();
    EXPECT_EQ(countOf(summaries), before - 1);
    EXPECT_TRUE(report.document->isModified()) << "a deleted summary marks the report";
    EXPECT_FALSE(report.document->history().canUndo());

    // One summary is left, so position 1 is valid and the busy state is the only reason for the
    // refusals.
    report.document->setBusy(true);
    EXPECT_EQ(summaries->Add(0, Variant(L"{Orders.Amount}"), ztSTCount, Variant(), none.put()), E_ACCESSDENIED);
    EXPECT_EQ(summaries->Delete(Variant(1)), E_ACCESSDENIED);
    EXPECT_EQ(countOf(summaries), before - 1) << "the list still answers";
    report.document->setBusy(false);
}

TEST_F(FieldDefinitions, ASummaryOfAnotherReportsFieldIsRefused)
{
    // A second report with a column of the same name, so that only the owner of the field tells
    // the two apart.
    TestReport other;
    const ComPtr<IDispatch> foreign = other.column(L"Orders.Amount").getProxyInterface<IDispatch>();
    ComPtr<ISummaryFieldDefinitions> summaries;
    ASSERT_EQ(automation.get_SummaryFields(summaries.put()), S_OK);
    ComPtr<ISummaryFieldDefinition> none;
    EXPECT_EQ(summaries->Add(0, Variant(foreign.get()), ztSTSum, Variant(), none.put()), E_INVALIDARG);
    // Here the summarized field belongs to this report and the foreign one comes in as the factor,
    // which for a covariance is the second field. Both arguments have to be checked for their
    // owner.
    EXPECT_EQ(summaries->Add(0, Variant(L"{Orders.Amount}"), ztSTDCovariance, Variant(foreign.get()), none.put()),
              E_INVALIDARG);
    EXPECT_EQ(countOf(summaries), 0);
}

TEST_F(FieldDefinitions, GroupNamesFollowTheGroups)
{
    ComPtr<IGroupNameFieldDefinitions> names;
    ASSERT_EQ(automation.get_GroupNameFields(names.put()), S_OK);
    EXPECT_EQ(countOf(names), 0);
    ComPtr<IGroupNameFieldDefinition> name;
    EXPECT_EQ(names->get_Item(1, name.put()), DISP_E_BADINDEX);

    report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    EXPECT_EQ(countOf(names), 2) << "the list reads the report again";
    ASSERT_EQ(names->get_Item(2, name.put()), S_OK);
    short number = 0;
    ASSERT_EQ(name->get_GroupNumber(&number), S_OK);
    EXPECT_EQ(number, 2);

    Bstr text;
    // A group without a name formula gives success and an empty text, unlike the condition formula
    // of a running total, which is an error to read when there is none.
    ASSERT_EQ(name->get_GroupNameConditionFormula(text.put()), S_OK);
    EXPECT_TRUE(text.view().empty());
    // The first text creates the formula, stored under the name checked below; later texts go into
    // that same formula.
    ASSERT_EQ(name->put_GroupNameConditionFormula(Bstr(L"\"Day \" + ToText({Orders.Date})").get()), S_OK);
    // The host's group 2 is pair 1 here, because area pairs count from 0.
    const RDFormulaFieldDefinition* formula =
        report->getGroupAreaPair(1)->getGroupOptions().getGroupNameField()->getGroupNameFormula();
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->getStoredName(), L"Group Name Formula");
    ASSERT_EQ(name->put_GroupNameConditionFormula(Bstr(L"\"Other\"").get()), S_OK);
    EXPECT_EQ(report->getGroupAreaPair(1)->getGroupOptions().getGroupNameField()->getGroupNameFormula(), formula)
        << "a second text changes the same formula";
    ASSERT_EQ(name->get_GroupNameConditionFormula(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"\"Other\"");
    EXPECT_TRUE(report.document->isModified());
}

TEST_F(FieldDefinitions, ProxiesAnswerTheCommonMembers)
{
    RDDatabaseFieldDefinition& amount = report.column(L"Orders.Amount");
    // The column is placed twice so that the use count of 2 can be told from a mere flag for being
    // used.
    report.placeField(report.detail(), amount);
    report.placeField(report.detail(), amount);
    const auto column = amount.getProxyInterface<IDatabaseFieldDefinition>();
    ASSERT_TRUE(column);
    Bstr text;
    // The dotted name is answered in its two parts: the column without its table here, and the
    // table's alias from the next getter.
    ASSERT_EQ(column->get_DatabaseFieldName(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"Amount");
    ASSERT_EQ(column->get_TableAliasName(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"Orders");
    ZTFieldValueType type{};
    ASSERT_EQ(column->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, ztNumberField);
    const auto common = queryInterface<IFieldDefinition>(column.get());
    ASSERT_TRUE(common);
    LONG uses = 0;
    ASSERT_EQ(common->get_UseCount(&uses), S_OK);
    EXPECT_EQ(uses, 2);
    ZTFieldKind kind{};
    ASSERT_EQ(common->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztDatabaseField);
    // Outside a formatting event a value is empty.
    Variant value(5);
    ASSERT_EQ(column->get_Value(value.put()), S_OK);
    EXPECT_EQ(value.vt, VT_EMPTY);
    ComPtr<IReport> parent;
    ASSERT_EQ(column->get_Parent(parent.put()), S_OK);
    EXPECT_EQ(parent.get(), static_cast<IReport*>(&automation));

    const auto support = queryInterface<ISupportErrorInfo>(column.get());
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(__uuidof(IDatabaseFieldDefinition)), S_OK);
}

TEST_F(FieldDefinitions, AFieldOfAnotherKindAnswersThroughTheBase)
{
    RDCustomFunctionFieldDefinition& function = report.fields().addCustomFunction(L"twice");
    const auto common = function.getProxyInterface<IFieldDefinition>();
    ASSERT_TRUE(common);
    // A plain integer preset to 77, so that an untouched value can be recognised. The call still
    // returns S_OK, so a host that does not preset its variable cannot tell that no kind was
    // written.
    std::int32_t kind = 77;
    ASSERT_EQ(common->get_Kind(reinterpret_cast<ZTFieldKind*>(&kind)), S_OK);
    EXPECT_EQ(kind, 77) << "a kind that the type library does not name leaves the variable";
    // The proxy answers the common interface, but not that of a kind which the field is not.
    EXPECT_FALSE(queryInterface<IFormulaFieldDefinition>(common.get()));
}

/// The bytes of one stored value.
template <class Stored>
Variant converted(ValueType type, Stored stored)
{
    // Nothing ties Stored to the value type, so each caller must pass the width in which that type
    // is stored. The pointer is to a parameter that ends with this call, so the Variant has to
    // hold the value itself.
    return storedValueToVariant(type, &stored, automationValueForm);
}

TEST(FieldValues, StoredValuesBecomeTheVariantsThatAHostExpects)
{
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, so it widens to a
    // double, which holds it exactly. For the same reason 65535, above 32767, becomes a 32-bit
    // integer.
    const Variant largeUnsigned = converted(ValueType::uint32, std::uint32_t{4000000000u});
    EXPECT_EQ(largeUnsigned.vt, VT_R8);
    EXPECT_EQ(largeUnsigned.dblVal, 4000000000.0) << "unsigned values keep their sign";
    const Variant unsigned16 = converted(ValueType::uint16, std::uint16_t{65535});
    EXPECT_EQ(unsigned16.vt, VT_I4);
    EXPECT_EQ(unsigned16.lVal, 65535);
    const Variant signed8 = converted(ValueType::int8, std::int8_t{-3});
    EXPECT_EQ(signed8.vt, VT_I2);
    EXPECT_EQ(signed8.iVal, -3);
    const Variant byte = converted(ValueType::uint8, std::uint8_t{200});
    EXPECT_EQ(byte.vt, VT_UI1);
    EXPECT_EQ(byte.bVal, 200);

    // A number is stored in hundredths, so 12345 is shown as 123.45.
    const Variant amount = converted(ValueType::number, 12345.0);
    EXPECT_EQ(amount.vt, VT_R8);
    EXPECT_DOUBLE_EQ(amount.dblVal, 123.45);

    // 23:59:59 stays 23:59:59.
    const Variant lateTime = converted(ValueType::time, std::int32_t{86399});
    ASSERT_EQ(lateTime.vt, VT_DATE);
    SYSTEMTIME parts{};
    ASSERT_TRUE(VariantTimeToSystemTime(lateTime.date, &parts));
    EXPECT_EQ(parts.wHour * 3600 + parts.wMinute * 60 + parts.wSecond, 86399);
    // A stored -1 means that there is no value, which becomes an empty Variant and not a date
    // before the epoch. A date with a time has -1 in both of its halves.
    EXPECT_EQ(converted(ValueType::time, std::int32_t{-1}).vt, VT_EMPTY);
    EXPECT_EQ(converted(ValueType::date, std::int32_t{-1}).vt, VT_EMPTY);
    const std::int32_t noDateTime[2] = {-1, -1};
    EXPECT_EQ(storedValueToVariant(ValueType::dateTime, noDateTime, automationValueForm).vt, VT_EMPTY);
    EXPECT_EQ(converted(ValueType::persistentMemo, L'x').vt, VT_EMPTY);
    EXPECT_EQ(storedValueToVariant(ValueType::number, nullptr, automationValueForm).vt, VT_EMPTY);

    const Variant text = storedValueToVariant(ValueType::string, L"Rain", automationValueForm);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_STREQ(text.bstrVal, L"Rain");

    // Every code whose type the host can see must come back as itself. Two types shown as the same
    // automation type would fail here, since the way back can return only one of them. Codes shown
    // as unknown are skipped.
    for (std::int32_t code = 0; code < 30; ++code) {
        const auto type = static_cast<ValueType>(code);
        const ZTFieldValueType shown = toAutomationValueType(type);
        if (shown != ztUnknownField)
            EXPECT_EQ(fromAutomationValueType(shown), type) << code;
    }
    EXPECT_EQ(toAutomationValueType(ValueType::dateTime), ztDateTimeField);
    EXPECT_EQ(toAutomationValueType(ValueType::bitmap), ztBitmapField);
    EXPECT_EQ(toAutomationValueType(ValueType::unknown), ztUnknownField);
    EXPECT_EQ(fromAutomationValueType(ztUnknownField), ValueType::unknown);
}

TEST(ParameterValueObjects, HoldWhatTheHostPutsIn)
{
    const auto value = makeComObject<CMParameterValue>();
    VARIANT_BOOL isRange = VARIANT_TRUE;
    ASSERT_EQ(value->get_RangeValue(&isRange), S_OK);
    EXPECT_EQ(isRange, VARIANT_FALSE);
    // 5 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE. The object keeps only whether the
    // value was true and answers with VARIANT_TRUE.
    ASSERT_EQ(value->put_RangeValue(5), S_OK);
    ASSERT_EQ(value->get_RangeValue(&isRange), S_OK);
    EXPECT_EQ(isRange, VARIANT_TRUE);
    // Unlike the flag above, this number is kept as given, without a check against the
    // enumeration.
    ASSERT_EQ(value->put_rangeInfo(static_cast<ZTRangeInfo>(99)), S_OK);
    // A host's variable takes any number; read it as one.
    std::int32_t info = 0;
    ASSERT_EQ(value->get_rangeInfo(reinterpret_cast<ZTRangeInfo*>(&info)), S_OK);
    EXPECT_EQ(info, 99);
    // A script's variable comes by reference; the value is copied, not the reference.
    Variant held(7);
    VARIANT byReference{};
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = &held;
    ASSERT_EQ(value->put_StartValue(byReference), S_OK);
    // The host's variable moves on to 8 after the call, while the object still answers 7, as a
    // plain integer and not as a reference.
    held = Variant(8);
    Variant start;
    ASSERT_EQ(value->get_StartValue(start.put()), S_OK);
    EXPECT_EQ(start.vt, VT_I4);
    EXPECT_EQ(start.lVal, 7);

    const auto values = makeComObject<CMParameterValues>();
    EXPECT_EQ(values->Add(nullptr), E_POINTER);
    ASSERT_EQ(values->Add(value.get()), S_OK);
    // The same object may be in the list more than once, and each entry counts.
    ASSERT_EQ(values->Add(value.get()), S_OK);
    LONG count = 0;
    ASSERT_EQ(values->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    ComPtr<IParameterValue> item;
    EXPECT_EQ(values->get_Item(0, item.put()), DISP_E_BADINDEX);
    EXPECT_EQ(values->Delete(3), DISP_E_BADINDEX);

    // An enumeration walks what was there when it began.
    ComPtr<IUnknown> enumerator;
    ASSERT_EQ(values->get__NewEnum(enumerator.put()), S_OK);
    ASSERT_EQ(values->Add(makeComObject<CMParameterValue>().get()), S_OK);
    const auto walk = queryInterface<IEnumVARIANT>(enumerator.get());
    VARIANT fetched[4]{};
    ULONG got = 0;
    // Four are asked for and two are there, so by the rule of IEnumVARIANT the call returns
    // S_FALSE and reports how many it filled. The value added after the enumeration began is not
    // among them.
    EXPECT_EQ(walk->Next(4, fetched, &got), S_FALSE);
    EXPECT_EQ(got, 2u);
    // The caller owns what Next filled in and has to clear it, or the references would leak. The
    // two unused entries were zeroed, which is VT_EMPTY, so clearing them does nothing.
    for (VARIANT& each : fetched)
        VariantClear(&each);

    // The list holds value, value and the newer object. Removing the first entry moves the others
    // down, so item 1 is value again and two entries remain, which is the count read at the end.
    ASSERT_EQ(values->Delete(1), S_OK);
    ASSERT_EQ(values->get_Item(1, item.put()), S_OK);
    EXPECT_EQ(item.get(), static_cast<IParameterValue*>(value.get()));

    const auto named = makeComObject<CMParameterValueInfo>();
    // A null name is accepted and reads back as an empty one.
    ASSERT_EQ(named->put_parameterName(nullptr), S_OK);
    Bstr name;
    ASSERT_EQ(named->get_parameterName(name.put()), S_OK);
    EXPECT_TRUE(name.view().empty());
    ASSERT_EQ(named->putref_ParameterValues(values.get()), S_OK);
    ComPtr<IParameterValues> same;
    ASSERT_EQ(named->get_ParameterValues(same.put()), S_OK);
    ASSERT_EQ(named->putref_ParameterValues(same.get()), S_OK) << "given back to its holder, the list stays";
    // The pointer is dropped and fetched anew, so that the count comes from what the holder has
    // now.
    same = nullptr;
    ASSERT_EQ(named->get_ParameterValues(same.put()), S_OK);
    ASSERT_TRUE(same);
    ASSERT_EQ(same->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);
    // Null takes the list away. The getter then still succeeds but gives a null pointer, so a host
    // has to test the pointer and not only the result.
    ASSERT_EQ(named->putref_ParameterValues(nullptr), S_OK);
    ASSERT_EQ(named->get_ParameterValues(same.put()), S_OK);
    EXPECT_FALSE(same);
}

} // namespace
} // namespace zentyr::test
