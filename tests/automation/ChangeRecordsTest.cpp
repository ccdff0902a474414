// What a host's sink reads of the change records that name a whole report, several objects, or a parameter with two
// texts: the report's own IReport, the objects' proxies in order, the texts as given.

#include "automation/report/CMReport.h"
#include "document/DocumentObserver.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/ParameterOptions.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "model/changes/DocumentChanges.h"
#include "model/changes/FieldChanges.h"
#include "records/manager/DataSourceManager.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// Reads change records through the COM interfaces that a host's sink would use. The fixture holds
// a report with its automation object attached. The first test gets its record from a real
// document change, through an observer, while the others build a record directly and ask it for
// its interface. What comes back is compared by COM identity or by the model object behind a
// proxy, so an equal but different object does not pass.
class ChangeRecords : public testing::Test
{
protected:
    /// The identity of the report's automation object.
    ComPtr<IUnknown> reportIdentity()
    {
        ComPtr<IUnknown> identity;
        EXPECT_EQ(static_cast<IReport*>(&automation)
                      ->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(identity.put())),
                  S_OK);
        return identity;
    }
    // COM guarantees equal pointers for one object only when both were queried as IUnknown; other
    // interface pointers of the same object may differ, so they are not compared directly.
    static ComPtr<IUnknown> identityOf(IUnknown* object)
    {
        ComPtr<IUnknown> identity;
        EXPECT_EQ(object->QueryInterface(__uuidof(IUnknown), reinterpret_cast<void**>(identity.put())), S_OK);
        return identity;
    }

    // The order of these members matters: automation is attached to report's document, so report
    // must be built first, and members are destroyed in reverse order.
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
};

/// Reads the report of the data-source record that comes with hint 1038.
class DataSourceSink final : public DocumentObserver
{
public:
    bool onDocumentChanged(ViewHint hint, CSChangeData* change) override
    {
        if (hint != ViewHint::dataSource)
            return false;
        // Counted before the record is examined, so a test can tell a notification that never came
        // from one whose record was missing or failed.
        ++heard;
        // With no change data or no such interface, answer and report keep what they had.
        if (const auto record = change ? change->getInterface<IDataSourceChange>() : nullptr)
            answer = record->getReport(reinterpret_cast<void**>(report.put()));
        return false;
    }

    int heard = 0;
    // Starts as a failure, so S_OK can only come from a record's own answer.
    HRESULT answer = E_FAIL;
    ComPtr<IReport> report;
};

TEST_F(ChangeRecords, ASinkHearingThatTheDataSourcesChangedReadsTheReportOfTheirDocument)
{
    DataSourceSink sink;
    report.document->addObserver(sink);
    ASSERT_OK(report.document->savedData().manager().discardSavedData(false));
    // The sink is a local and dies before the fixture's document, so it is taken off before the
    // checks below, which return early on failure.
    report.document->removeObserver(sink);
    ASSERT_GE(sink.heard, 1);
    ASSERT_EQ(sink.answer, S_OK);
    EXPECT_EQ(identityOf(sink.report.get()), reportIdentity());
}

TEST_F(ChangeRecords, AReportRecordAnswersItsOwnErrorsAndFailsForADocumentWithoutAutomation)
{
    RDReportObjectReportChange record(*report.document);
    const auto change = record.getInterface<IReportObjectReportChange>();
    ASSERT_TRUE(change);
    const auto errors = record.getInterface<ISupportErrorInfo>();
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IReportObjectReportChange)), S_OK);
    // S_FALSE is also a success code, so the exact value is compared.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IDispatch)), S_FALSE);
    ComPtr<IReport> ofReport;
    ASSERT_EQ(change->getReport(reinterpret_cast<void**>(ofReport.put())), S_OK);
    EXPECT_EQ(identityOf(ofReport.get()), reportIdentity());

    // Unlike the fixture's report, this one is never given to CMReport::attachTo, so the record
    // has no automation object to hand out.
    TestReport bare;
    RDDataSourceChange unowned(*bare.document);
    ComPtr<IReport> none;
    EXPECT_EQ(unowned.getInterface<IDataSourceChange>()->getReport(reinterpret_cast<void**>(none.put())),
              E_OUTOFMEMORY);
    EXPECT_FALSE(none);
}

TEST_F(ChangeRecords, SeveralObjectsComeAsAnArrayOfTheirProxiesInOrder)
{
    RDFormulaFieldDefinition& first = report.addFormula(L"First", L"1");
    RDFormulaFieldDefinition& second = report.addFormula(L"Second", L"2");
    // Listed against the order of creation: elements[0] must be Second and elements[1] First, so
    // an array in creation order would fail.
    RDObjectsChange record({&second, &first});
    Variant objects;
    ASSERT_EQ(record.getInterface<IObjectsChange>()->getObjects(objects.put()), S_OK);
    ASSERT_EQ(objects.vt, VT_ARRAY | VT_DISPATCH);
    // Starts at -1, so the 0 expected below must have been written by the call.
    LONG lower = -1;
    ASSERT_EQ(SafeArrayGetLBound(objects.parray, 1, &lower), S_OK);
    EXPECT_EQ(lower, 0);
    const SafeArrayData<IDispatch*> elements(objects.parray);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(getProxiedObject(elements[0]), &second);
    EXPECT_EQ(getProxiedObject(elements[1]), &first);
}

TEST_F(ChangeRecords, AParameterRecordOfADesignerActionGivesTheParameterAndBothTexts)
{
    RDPromptingVarFieldDefinition* parameter = nullptr;
    // Sets parameter through its reference argument; a failure ends the test here, before the null
    // pointer would be dereferenced.
    ASSERT_OK(report.fields().addPromptingVarField(L"Region", {}, parameter));
    RDParameterActionChange record(*parameter, L"first", L"second");
    const auto change = record.getInterface<IParameterActionChange>();
    ComPtr<IParameterFieldDefinition> field;
    ASSERT_EQ(change->getFieldDefinition(reinterpret_cast<void**>(field.put())), S_OK);
    EXPECT_EQ(getProxiedObject(field.get()), parameter);
    // The two texts differ, so getters that were swapped or shared one text would be caught.
    Bstr text, text2;
    ASSERT_EQ(change->getText(text.put()), S_OK);
    ASSERT_EQ(change->getText2(text2.put()), S_OK);
    EXPECT_EQ(text.view(), L"first");
    EXPECT_EQ(text2.view(), L"second");
}

TEST_F(ChangeRecords, AFormulaTextRecordGivesTheOldTextAndTellsTheDocumentItsSyntax)
{
    RDFormulaFieldDefinition& formula = report.addFormula(L"Rate", L"formula = 2", FormulaSyntax::dedudOvovoz);
    // Set to the other syntax after the formula is added, so the last check passes only if making
    // the record or reading its text moves the document to the formula's syntax.
    report.document->setLastReadFormulaSyntax(FormulaSyntax::zentyrScript);
    // The formula itself holds "formula = 2", so a record that read the current text instead of
    // the one it was given would fail.
    RDFormulaTextChange record(formula, L"formula = 1");
    Bstr text;
    ASSERT_EQ(record.getInterface<IFormulaTextChange>()->getText(text.put()), S_OK);
    EXPECT_EQ(text.view(), L"formula = 1");
    EXPECT_EQ(report.document->getLastReadFormulaSyntax(), FormulaSyntax::dedudOvovoz);
}

} // namespace
} // namespace zentyr::test
