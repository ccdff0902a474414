// The builder of a report's structure tree: which nodes an area, a section and an object get, and their texts.
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDReportPartLink.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/TestReport.h"
#include "ui/window/Window.h"
#include "ui/workshop-tree/RVReportTreeBuilder.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using Texts = std::vector<std::wstring>;

// Holds a real tree control in a hidden parent window, because the tests read texts, images and
// states back from the control.
struct ReportTree : testing::Test
{
    ReportTree()
    {
        const HWND window =
            CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 300, 400, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(parent.subclass(window), Status::ok);
        tree.setNormalImages();
        EXPECT_EQ(tree.create(WS_CHILD | TVS_HASBUTTONS, {0, 0, 280, 380}, window, 301, false), Status::ok);
    }
    // The tree's window goes before its parent, which would otherwise destroy it as a child.
    ~ReportTree() override
    {
        tree.destroyWindow();
        parent.destroyWindow();
    }
    // Reads the direct children only; what lies deeper needs a call of its own with the child's
    // item.
    Texts texts(HTREEITEM item) const
    {
        Texts all;
        for (HTREEITEM child = tree.getChildItem(item); child; child = tree.getNextSiblingItem(child))
            all.push_back(tree.getItemText(child));
        return all;
    }
    // The whole text has to match, including the name and the colon in front of an object's
    // content. The result is null if no child has it.
    HTREEITEM child(HTREEITEM item, const std::wstring& text) const
    {
        for (HTREEITEM below = tree.getChildItem(item); below; below = tree.getNextSiblingItem(below)) {
            if (tree.getItemText(below) == text)
                return below;
        }
        return nullptr;
    }

    zentyr::test::TestReport report;
    Window parent;
    CSTreeCtrl tree;
};

TEST_F(ReportTree, ShowsTheSectionsInPrintOrderAndEachObjectByItsNameAndWhatItShows)
{
    // The text has blanks in front and a second line. The node shows only "Total": the blanks are
    // dropped, and the text ends at the line break.
    RDTextObject& text = report.place(RDTextObject::createTextObject(report.detail(), L"  Total\r\nAmount"),
                                      report.detail(), {0, 0, 1000, 220});
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"), {2000, 0, 3000, 220});
    amount.getObjectFormat().visible = false;
    amount.getObjectFormat().hyperlinkText = L"https://example.org";
    text.setRepositoryLink({L"part-7", 1});
    RVReportTreeBuilder builder(*report.document, tree);
    ASSERT_EQ(builder.fill(nullptr), Status::ok);

    const HTREEITEM root = tree.getRootItem();
    // The expected texts come from the report itself, so the test does not depend on which
    // sections a new report has.
    Texts sections;
    for (const RDSection* section : report->sectionOrder())
        sections.push_back(section->getDisplayName());
    EXPECT_EQ(texts(root), sections) << "areas of one section show their section alone";
    const HTREEITEM details = child(root, report.detail().getDisplayName());
    ASSERT_NE(details, nullptr);
    const std::wstring amountText = amount.getName() + L": " + report.column(L"Orders.Amount").getDisplayName();
    EXPECT_EQ(texts(details), (Texts{text.getName() + L": Total", amountText}));
    const HTREEITEM amountItem = child(details, amountText);
    // A suppressed item takes the image of its kind moved by a fixed offset, so the images in the
    // list must keep that distance.
    EXPECT_EQ(tree.getImage(amountItem),
              static_cast<int>(ReportTreeImage::field) + RVReportTreeBuilder::suppressedImageOffset);
    EXPECT_TRUE(tree.isBold(amountItem)) << "it carries a hyperlink";
    const auto stateImage = [&](HTREEITEM item) {
        // Windows keeps the number of the state image in bits 12 to 15 of the item's state, so the
        // shift gives the number itself, with 0 for no image.
        return (TreeView_GetItemState(tree.handle(), item, TVIS_STATEIMAGEMASK) >> 12);
    };
    EXPECT_EQ(stateImage(amountItem), static_cast<UINT>(RVReportTreeBuilder::ownObjectState));
    EXPECT_EQ(stateImage(child(details, text.getName() + L": Total")),
              static_cast<UINT>(RVReportTreeBuilder::repositoryObjectState))
        << "it comes from the repository";
    // The record belongs to the tree item and points to the object in the report, so it is of use
    // only while both exist.
    const RVReportTreeItemInfo* info = RVReportTreeBuilder::infoOf(tree, amountItem);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->kind, ReportTreeItemKind::reportObject);
    EXPECT_EQ(info->object, &amount);
}

TEST_F(ReportTree, ALongTextIsCutAndAFilterLeavesObjectsOut)
{
    // With 41 characters the text is cut to 37 and three dots, 40 in all. The object's name and
    // the colon do not count towards this length.
    const std::wstring longText(41, L'x');
    RDTextObject& text =
        report.place(RDTextObject::createTextObject(report.detail(), longText), report.detail(), {0, 0, 1000, 220});
    EXPECT_EQ(RVReportTreeBuilder::objectText(text), text.getName() + L": " + std::wstring(37, L'x') + L"...");

    // The builder receives only a pointer to the filter, so the filter is declared before it and
    // has to live until fill() has returned.
    struct NoTexts final : ReportTreeFilter
    {
        bool acceptObject(const RDReportObject& object) override { return !object.isText(); }
    } filter;
    report.placeField(report.detail(), report.column(L"Orders.Amount"), {2000, 0, 3000, 220});
    RVReportTreeBuilder builder(*report.document, tree);
    builder.setFilter(&filter);
    ASSERT_EQ(builder.fill(nullptr), Status::ok);
    // Of the two objects in the section only the field is left, as the filter turns text objects
    // away.
    EXPECT_EQ(texts(child(tree.getRootItem(), report.detail().getDisplayName())).size(), 1U);
}

TEST_F(ReportTree, ObjectsComeLeftToRightAndASuppressedAreaWinsOverAHiddenSection)
{
    // Placed right first: the tree lists by position, not by the order of placing.
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"), {3000, 0, 4000, 220});
    RDFieldObject& date = report.placeField(report.detail(), report.column(L"Orders.Date"), {0, 0, 1000, 220});
    amount.setReportPartLink(std::make_unique<RDReportPartLink>(&amount));
    // The section is hidden and its area is suppressed, two states that would look different. The
    // image expected below is the suppressed one.
    report.detail().getSectionOptions().showArea = false;
    report.detail().getArea()->getOptions().visible = false;
    RVReportTreeBuilder builder(*report.document, tree);
    ASSERT_EQ(builder.fill(nullptr), Status::ok);

    const HTREEITEM details = child(tree.getRootItem(), report.detail().getDisplayName());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(tree.getImage(details),
              static_cast<int>(ReportTreeImage::section) + RVReportTreeBuilder::suppressedImageOffset);
    const std::wstring amountText = RVReportTreeBuilder::objectText(amount);
    EXPECT_EQ(texts(details), (Texts{RVReportTreeBuilder::objectText(date), amountText}));
    // An item has such a record only if it looks different from the rest: the linked object has
    // one, in green italics, and the date beside it has none.
    const TreeItemAttributes::Record* looks = tree.itemAttributes(child(details, amountText));
    ASSERT_NE(looks, nullptr) << "a report part's link without a hyperlink shows";
    EXPECT_TRUE(looks->italic);
    EXPECT_EQ(looks->colour, RGB(0, 128, 0));
    EXPECT_EQ(tree.itemAttributes(child(details, RVReportTreeBuilder::objectText(date))), nullptr);

    // The second builder fills the same control, so the old items have to go first; otherwise the
    // root item would still be that of the main report.
    tree.deleteAllItems();
    RDReportDocument* sub = report.document->addSubreportDocument();
    ASSERT_NE(sub, nullptr);
    sub->setReportName(L"Returns");
    ASSERT_NE(sub->getReportDefinition(), nullptr);
    RVReportTreeBuilder subTree(*sub, tree);
    ASSERT_EQ(subTree.fill(nullptr), Status::ok);
    EXPECT_EQ(tree.getItemText(tree.getRootItem()), L"Returns") << "a subreport is shown by its name";
}

TEST(ReportTreeItems, SortByNameIgnoringCase)
{
    const RVReportTreeItemInfo beta{L"beta"};
    const RVReportTreeItemInfo alpha{L"Alpha"};
    // Alpha comes before beta even if case counts, as capitals have the lower codes. That case is
    // ignored shows in the equality of ALPHA and Alpha.
    EXPECT_TRUE(alpha.isLessThan(beta));
    EXPECT_FALSE(beta.isLessThan(alpha));
    EXPECT_TRUE(RVReportTreeItemInfo{L"ALPHA"}.isEqual(alpha));
}

} // namespace
} // namespace zentyr::ui
