// What a run asks of the report document: a count for the whole tree, the formula variables that subreports start
// with, and the record of the formatting event that a host handles.
#include "formula/variables/FLFormulaVariableValues.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

TEST(RunServices, TheSerialNumberIsCountedForTheWholeTreeAndWraps)
{
    TestReport report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    EXPECT_EQ(report.document->nextSerialNumber(), 1);
    EXPECT_EQ(sub.nextSerialNumber(), 2) << "a subreport counts on its main document's count";
    EXPECT_EQ(report.document->nextSerialNumber(), 3);
    std::uint16_t last = 3;
    while (last != 65535)
        last = sub.nextSerialNumber();
    EXPECT_EQ(report.document->nextSerialNumber(), 0);
    EXPECT_EQ(sub.nextSerialNumber(), 1);
}

TEST(RunServices, TheDocumentHoldsAReferenceOfWhatItIsGiven)
{
    TestReport report;
    RDReportDocument& document = *report.document;
    const RefPtr<FLFormulaVariableValues> first = makeRef<FLFormulaVariableValues>();
    const RefPtr<FLFormulaVariableValues> second = makeRef<FLFormulaVariableValues>();
    document.setFormulaVariableManager(first.get());
    document.setFormulaVariableManager(first.get());
    EXPECT_EQ(first->getRefCount(), 2u) << "the same set again takes no second reference";
    document.setFormulaVariableManager(second.get());
    EXPECT_EQ(first->getRefCount(), 1u);
    EXPECT_EQ(document.getFormulaVariableManager(), second.get());
    document.setFormulaVariableManager(nullptr);
    EXPECT_EQ(second->getRefCount(), 1u);

    // A window lent for an event outlives its other holders until the event is over.
    RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(nullptr);
    DSRecordWindow* const lent = window.get();
    document.setEventSink(lent);
    window = nullptr;
    ASSERT_EQ(document.getEventSink(), lent);
    EXPECT_EQ(lent->getDataSource(), nullptr) << "the window is still there";
    document.setEventSink(nullptr);
    EXPECT_EQ(document.getEventSink(), nullptr);
}

} // namespace
} // namespace zentyr::test
