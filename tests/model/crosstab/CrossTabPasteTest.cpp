// A copied cross-tab pastes into the report that it came from, and only there: another file, or another report of the
// same file, refuses it with a message, and is left as it was.
#include "model/crosstab/RDCrossTabObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/model/objects/SubreportFixture.h"

namespace zentyr::test {
namespace {

class CrossTabPasteTest : public SubreportFixture
{
protected:
    /// Customers down, dates across, the sum of the amounts in each cell, in the main report's details.
    RDCrossTabObject& placeCrossTab()
    {
        RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addColumn(report.column(L"Orders.Date")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }

    /// Pastes the copy into a section of another report: refused with the message, leaving the report's objects, its
    /// cross-tabs and, when `image` gives it, its stored form as they were.
    static void expectRefused(DataObject& copy, RDSection& section,
                              const std::function<std::vector<std::byte>()>& image)
    {
        RDReportDefinition& target = *section.getReportDefinition();
        const std::size_t objects = section.objects().size();
        const std::size_t crossTabs = target.gridObjects().crossTabs().size();
        const std::vector<std::byte> before = image ? image() : std::vector<std::byte>{};
        ScriptedUser user;
        std::unique_ptr<RDReportObject> refused;
        EXPECT_EQ(createFromClipboardData(copy, section, refused), Status::userCancelled);
        EXPECT_EQ(refused, nullptr);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, L"The report object(s) selected cannot be pasted across reports.");
        EXPECT_EQ(section.objects().size(), objects);
        EXPECT_EQ(target.gridObjects().crossTabs().size(), crossTabs) << "the refused cross-tab is still registered";
        if (image)
            EXPECT_TRUE(image() == before) << "the refused paste changed the report";
    }
};

TEST_F(CrossTabPasteTest, AnotherReportRefusesTheCopyAndItsOwnTakesItWithANewGridId)
{
    report.document->setPathName(L"C:\\Reports\\Sales.rpt");
    const RDCrossTabObject& crossTab = placeCrossTab();
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(crossTab, *data));

    {
        SCOPED_TRACE("another file");
        TestReport other;
        other.document->setPathName(L"C:\\Reports\\Other.rpt");
        RDSection& otherDetail = other.detail();
        other.place(std::make_unique<RDCrossTabObject>(otherDetail), otherDetail);
        expectRefused(*data, otherDetail, [&] { return other.records(); });
    }
    {
        // The subreport shares the file's path, and only its name tells the two reports apart.
        SCOPED_TRACE("a subreport of the same file");
        EXPECT_EQ(sub.getPathName(), report.document->getPathName());
        RDSection& subDetail = *subreport.getSection(AreaPairKind::detail, 0, 0, true);
        expectRefused(*data, subDetail, {});
    }

    std::unique_ptr<RDReportObject> pasted;
    ASSERT_OK(createFromClipboardData(*data, detail, pasted));
    const auto* copy = objectCast<RDCrossTabObject>(pasted.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getGridId(), crossTab.getGridId());
    EXPECT_EQ(copy->getSummaryCount(), 1u);
}

} // namespace
} // namespace zentyr::test
