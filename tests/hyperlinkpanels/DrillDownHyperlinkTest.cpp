// A drill-down hyperlink chosen in the Format Editor: the Hyperlink page offers it for a group's field and lists the
// fields of the details, the choice made with the panel's buttons is stored by one command that undoes to the saved
// bytes, is read again from the saved report and reaches the pages that a viewer gets; a field that cannot drill down
// has no such choice, and a drill-down stored on it opens as "No Hyperlink".

#include "companions/export/pagefile/EpfReader.h"
#include "export/job/PrintExportJob.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/ResourceStrings.h"
#include "model/objects/RDReportPartLink.h"
#include "interfaces/EpfRecords.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/hyperlinkpanels/HyperlinkPageDriving.h"
#include "tests/ui/location/TreeNodes.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"
#include "ui/hyperlink-panels/HyperlinkPanelIds.h"
#include "ui/hyperlink-panels/VHyperLinkReportPartDrillDown.h"

#include <commctrl.h>

namespace zentyr::ui::test {
namespace {

using zentyr::test::SqliteFixture;

HWND drillDownOf(HWND sheet)
{
    return panelOfShownPage(sheet, HyperlinkPanel::drillDown);
}

/// The steps that open the section in the panel's tree and then select its field, as the user clicks them.
void selectField(DialogDriver& driver, int treeId, const std::wstring& section, const std::wstring& field)
{
    driver.then([=](HWND sheet) {
        HWND tree = GetDlgItem(drillDownOf(sheet), treeId);
        TreeView_Expand(tree, zentyr::test::childNode(tree, nullptr, section), TVE_EXPAND);
    });
    driver.then([=](HWND sheet) {
        HWND tree = GetDlgItem(drillDownOf(sheet), treeId);
        HTREEITEM item = zentyr::test::childNode(tree, zentyr::test::childNode(tree, nullptr, section), field);
        ASSERT_TRUE(item) << field;
        TreeView_SelectItem(tree, item);
    });
}

std::vector<std::wstring> childTexts(HWND panel, int treeId, const std::wstring& parent)
{
    HWND tree = GetDlgItem(panel, treeId);
    return zentyr::test::childNodeTexts(tree,
                                        parent.empty() ? nullptr : zentyr::test::childNode(tree, nullptr, parent));
}

struct DrillDownHyperlink : FormatSheetTest
{
    /// The table, and a group on its regions.
    bool addGroup()
    {
        zentyr::test::addSqliteTable(report.definition(), data, L"Orders");
        report.addGroup(report.column(L"Orders.Region"));
        return true;
    }
    /// Saved to its file, the report keeps its tables in the file's storage; read again from there.
    RefPtr<RDReportDocument> saveAndReopen() const
    {
        EXPECT_EQ(report.document->saveDocument(file), Status::ok);
        RefPtr<RDReportDocument> reopened = RDReportDocument::create();
        EXPECT_EQ(reopened->openDocument(file), Status::ok);
        return reopened;
    }

    void openHyperlinkPage()
    {
        driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    }

    /// The object names of the hyperlink records of the first page that a viewer gets. They lie at the end of the
    /// records of their objects: each is found where a hyperlink record of exactly three texts begins.
    std::vector<std::wstring> viewerPageLinks() const
    {
        std::wstring pageFile;
        EXPECT_HRESULT_SUCCEEDED(
            PrintExportJob::of(*report.document).writePageEpfFile(nullptr, 1, pageFile, IID_IUnknown));
        const std::vector<std::uint8_t> file = zentyr::test::readFileBytes(pageFile);
        DeleteFileW(pageFile.c_str());
        const std::span<const std::byte> bytes = std::as_bytes(std::span(file));
        std::vector<std::wstring> names;
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            EpfRecordReader records(bytes.subspan(at));
            EpfRecord record;
            if (!records.next(record) || record.tag != static_cast<std::uint16_t>(EpfTag::hyperlink))
                continue;
            EpfFieldReader fields(record);
            const std::wstring texts[] = {fields.string(), fields.string(), fields.string()};
            if (fields.failed() || fields.remaining() != 0)
                continue;
            EXPECT_EQ(texts[0], L"") << "no report";
            EXPECT_EQ(texts[2], L"") << "no data context";
            names.push_back(texts[1]);
        }
        return names;
    }

    zentyr::test::TempFolder folder;
    const std::wstring file = folder.file(L"orders.rpt");
    SqliteFixture data{"CREATE TABLE Orders(Region TEXT, Id INTEGER, Amount INTEGER);"
                       "INSERT INTO Orders VALUES('East', 1, 10), ('East', 2, 20), ('West', 3, 30);"};
    bool grouped = addGroup();
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    RDFieldObject& region = report.placeField(groupHeader, report.column(L"Orders.Region"));
    RDFieldObject& id = report.placeField(report.detail(), report.column(L"Orders.Id"), {120, 0, 1200, 220});
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"), {1400, 0, 2600, 220});
};

TEST_F(DrillDownHyperlink, AGroupsFieldDrillsDownToTheChosenDetailFieldsByOneCommandThatUndoes)
{
    const std::wstring detailName = report.detail().getName();
    const std::wstring chosen = amount.getName() + L";" + id.getName();
    saveAndReopen();
    const std::vector<std::byte> before = saved();
    openHyperlinkPage();
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, hyperlinkDrillDownRadio)));
        setCheck(page, hyperlinkDrillDownRadio, BST_CHECKED);
    });
    driver.then([&](HWND sheet) {
        HWND page = shownPage(sheet);
        HWND panel = drillDownOf(sheet);
        ASSERT_TRUE(IsWindowVisible(panel));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, hyperlinkAddressEdit)));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, hyperlinkHintGroup)));
        EXPECT_EQ(childTexts(panel, drillDownAvailableTree, L""), std::vector<std::wstring>{detailName});
        EXPECT_EQ(childTexts(panel, drillDownAvailableTree, detailName),
                  (std::vector<std::wstring>{id.getName(), amount.getName()}));
    });
    selectField(driver, drillDownAvailableTree, detailName, amount.getName());
    driver.then([](HWND sheet) { DialogDriver::click(drillDownOf(sheet), drillDownAddButton); });
    driver.then([&](HWND sheet) {
        EXPECT_EQ(childTexts(drillDownOf(sheet), drillDownDisplayTree, detailName),
                  std::vector<std::wstring>{amount.getName()});
    });
    selectField(driver, drillDownAvailableTree, detailName, id.getName());
    driver.then([](HWND sheet) { DialogDriver::click(drillDownOf(sheet), drillDownAddButton); });
    driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
    runAndUndo(format({&region}), before);
    EXPECT_EQ(region.getObjectFormat().hyperlinkType, HyperlinkType::drillDown);
    ASSERT_TRUE(region.getReportPartLink());
    EXPECT_EQ(region.getReportPartLink()->getObjectName(), chosen);
    EXPECT_EQ(region.getReportPartLink()->getReportUri(), L"");
    EXPECT_EQ(region.getReportPartLink()->getDataContext(), L"");

    // Saved and read again, the link is the same.
    const RefPtr<RDReportDocument> reopened = saveAndReopen();
    RDReportObject* again =
        reopened->getReportDefinition()->getSection(AreaPairKind::group, 0, 0, true)->getObjectAt(0);
    ASSERT_TRUE(again && again->getReportPartLink());
    EXPECT_EQ(again->getObjectFormat().hyperlinkType, HyperlinkType::drillDown);
    EXPECT_EQ(again->getReportPartLink()->getObjectName(), chosen);

    // Each group's heading on the page carries the fields that its drill-down shows.
    EXPECT_EQ(viewerPageLinks(), (std::vector<std::wstring>{chosen, chosen}));

    // Opened again, the panel shows the choice in its order.
    driver.then([](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, pageNamed(sheet, L"Hyperlink")); });
    driver.then([&](HWND sheet) {
        EXPECT_EQ(IsDlgButtonChecked(shownPage(sheet), hyperlinkDrillDownRadio), BST_CHECKED);
        EXPECT_EQ(childTexts(drillDownOf(sheet), drillDownDisplayTree, detailName),
                  (std::vector<std::wstring>{amount.getName(), id.getName()}));
        DialogDriver::click(sheet, IDCANCEL);
    });
    EXPECT_FALSE(format({&region}));
}

TEST_F(DrillDownHyperlink, AFieldOfTheDetailsCannotDrillDownAndAStoredDrillDownOpensAsNoHyperlink)
{
    ASSERT_EQ(id.setHyperlinkType(HyperlinkType::drillDown), Status::ok);
    id.getReportPartLink()->setText(RDReportPartLink::Item::objectName, amount.getName());
    saveAndReopen();
    openHyperlinkPage();
    driver.then([](HWND sheet) {
        HWND page = shownPage(sheet);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, hyperlinkDrillDownRadio)));
        EXPECT_EQ(IsDlgButtonChecked(page, hyperlinkNoneRadio), BST_CHECKED);
        EXPECT_EQ(DialogDriver::text(page, hyperlinkHint), loadString(FormatPageText::invalidHyperlinkHint));
        EXPECT_FALSE(IsWindowVisible(drillDownOf(sheet)));
        DialogDriver::click(sheet, IDOK);
    });
    const std::vector<std::byte> before = saved();
    runAndUndo(format({&id}), before);
    EXPECT_EQ(id.getObjectFormat().hyperlinkType, HyperlinkType::none);
    EXPECT_FALSE(id.getReportPartLink() && !id.getReportPartLink()->isEmpty());
}

} // namespace
} // namespace zentyr::ui::test

namespace zentyr::ui::test {
namespace {

// What the sheet offers a drill-down, from two groups: a field of the outer group drills into the inner group's
// sections that are shown, each with the names of its objects that are shown; anything else offers nothing.
TEST(DrillDownList, TheNextLowerGroupsShownSectionsWithTheirShownObjectsOrNothing)
{
    zentyr::test::TestReport report;
    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Date"));
    RDSection& outerHeader = report.section(AreaPairKind::group, true, 0);
    RDSection& innerHeader = report.section(AreaPairKind::group, true, 1);
    RDSection& innerFooter = report.section(AreaPairKind::group, false, 1);
    RDFieldObject& customer = report.placeField(outerHeader, report.column(L"Orders.Customer"));
    RDFieldObject& total =
        report.placeField(outerHeader, report.addSum(report.column(L"Orders.Amount"), &outer), {1800, 0, 3000, 220});
    RDTextObject& caption =
        report.place(RDTextObject::createTextObject(outerHeader, L"Customer"), outerHeader, {3200, 0, 4400, 220});
    RDFieldObject& date = report.placeField(innerHeader, report.column(L"Orders.Date"));
    RDTextObject& note =
        report.place(RDTextObject::createTextObject(innerHeader, L"Date"), innerHeader, {1800, 0, 3000, 220});
    RDFieldObject& hidden = report.placeField(innerHeader, report.column(L"Orders.Notes"), {3200, 0, 4400, 220});
    hidden.getObjectFormat().visible = false;
    RDFieldObject& amount = report.placeField(innerFooter, report.column(L"Orders.Amount"));
    RDFieldObject& detail = report.placeField(report.detail(), report.column(L"Orders.Amount"));

    const DrillDownList both{{innerHeader.getName(), {date.getName(), note.getName()}},
                             {innerFooter.getName(), {amount.getName()}}};
    const auto names = [](const DrillDownList& list) {
        std::vector<std::wstring> texts;
        for (const DrillDownCategory& category : list) {
            std::wstring text = category.name + L":";
            for (const std::wstring& field : category.fields)
                text += L" " + field;
            texts.push_back(text);
        }
        return texts;
    };
    EXPECT_EQ(names(buildDrillDownList(std::vector<RDReportObject*>{&customer, &total})), names(both));

    // A suppressed section offers nothing.
    RDSectionOptions options = innerFooter.getSectionOptions();
    options.visible = false;
    innerFooter.setSectionOptions(options);
    EXPECT_EQ(names(buildDrillDownList(std::vector<RDReportObject*>{&customer})), names({both.front()}));

    const struct
    {
        const char* why;
        std::vector<RDReportObject*> objects;
    } none[] = {
        {"a text cannot drill down", {&customer, &caption}},
        {"the objects lie in different groups", {&customer, &date}},
        {"the details have nothing below them", {&detail}},
    };
    for (const auto& each : none)
        EXPECT_TRUE(buildDrillDownList(each.objects).empty()) << each.why;
    // The inner group drills into the details.
    EXPECT_EQ(names(buildDrillDownList(std::vector<RDReportObject*>{&date})),
              std::vector<std::wstring>{report.detail().getName() + L": " + detail.getName()});
}

} // namespace
} // namespace zentyr::ui::test
