// The page translator's binding, and what the translator makes of the pages and group trees that the job writes for a
// web viewer: well-formed HTML in which every text of the report is escaped and links lead nowhere harmful.
#include "export/html/DSHtmlPageTranslator.h"
#include "export/job/PrintExportJob.h"
#include "framework/ResourceStrings.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "support/system/Profile.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

const IID& errTarget = IID_IUnknown;

// The bytes are taken over unchanged, so searches in the result see the line ends and the encoding
// exactly as the translator wrote them.
std::string readText(const std::wstring& path)
{
    const std::vector<std::uint8_t> bytes = readFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

/// Orders of three customers, one of whose names is markup; amounts over 100 in red and bold, grouped by customer.
struct OrdersReport
{
    // Failures are thrown because the ASSERT macros return from the function they stand in, which
    // a constructor does not allow; GoogleTest reports the exception as a failure of the test.
    OrdersReport()
        : data(
              "CREATE TABLE shop(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
              "INSERT INTO shop VALUES (1, 'Tom & Jerry <b>\"Ltd\"</b>', 50.5), (2, 'Tom & Jerry <b>\"Ltd\"</b>', 150),"
              "(3, 'Ann''s', 20), (4, 'Zed', 250);")
    {
        addSqliteTable(report.definition(), data, L"shop");
        // A picture in the page header, which the page carries as a bitmap.
        auto item = std::make_unique<RDOleItem>(*report.document);
        if (failed(item->createFromPictureFile(fixturePath(L"pictures\\colour.png"))))
            throw std::runtime_error("The picture does not load.");
        RDSection& pageHeader = report.section(AreaPairKind::page, true);
        // The picture object takes over the item. The item was made for this report's document, so
        // it must not go into another one.
        report.place(std::make_unique<RDOleObject>(&pageHeader, std::move(item)), pageHeader, {6000, 0, 7000, 600});
        // The reference is kept because the highlighting is set on this field at the end.
        RDFieldObject& amount = report.placeField(report.detail(), report.column(L"shop.amount"), {2000, 0, 3500, 300});
        report.place(RDTextObject::createTextObject(report.detail(), L"Order <i>&"), report.detail(),
                     {0, 0, 1500, 300});
        // The group has to exist before its header section is asked for. Its values come out
        // sorted: Ann's, Tom & Jerry, Zed, which is the order that the group numbers in the tree's
        // links follow.
        report.addGroup(report.column(L"shop.customer"));
        RDSection& header = report.section(AreaPairKind::group, true, 0);
        report.placeField(header, report.column(L"shop.customer"), {0, 0, 6000, 300});

        HighlightingItems items;
        auto over = std::make_unique<CurrentValueHighlightingItem>();
        over->setOperator(HighlightOperator::greater);
        // The number is held in hundredths: 10000 stands for 100.00, so 150 and 250 are
        // highlighted, and 50.5 and 20 are not.
        over->setLowerValue(std::make_unique<HighlightingNumberValue>(10000));
        // The upper value plays no part with the operator "greater": 150 lies above 0 as well and
        // is still highlighted.
        over->setUpperValue(std::make_unique<HighlightingNumberValue>(0));
        over->setFontColour(RGB(255, 0, 0));
        over->setBackgroundColour(defaultColourFlag);
        over->setFontStyle(HighlightFontStyle::bold);
        items.push_back(std::move(over));
        if (failed(amount.setHighlightingItems(items)))
            throw std::runtime_error("The highlighting does not compile.");
    }

    PrintExportJob& job() const { return PrintExportJob::of(*report.document); }

    // The fixture is declared before the report because members are initialised in this order and
    // destroyed in reverse: the table exists before the report is built over it, and outlives it.
    SqliteFixture data;
    TestReport report;
};

// Runs the filling of the options over a table of cases, then checks a style number outside the
// table, the group tree's options and the small text helpers. No module is loaded for this.
TEST(HtmlPageTranslator, FillsTheModulesOptionsFromThePageStyleAndTheToolbar)
{
    // The record is packed: its fields are read by value.
    const auto valueOf = [](auto field) { return field; };
    constexpr std::int32_t refresh = 1, search = 2;
    const struct
    {
        HtmlPageStyle style;
        std::int32_t flags;
        bool links;
        HtmlPageLayout layout;
        // What the toolbar columns expect follows from style and flags together: the refresh
        // button needs both its flag and a toolbar, so the first row, with the flag but the plain
        // style, expects 0, and the toolbar row expects 1.
        std::uint32_t top, bottom, refreshButton;
        // Set where links are asked for and the page is not a frame page: the frame row has links
        // too, yet expects 0.
        std::uint16_t linksInPage;
    } cases[] = {
        {HtmlPageStyle::plain, refresh, false, HtmlPageLayout::plain, 0, 0, 0, 0},
        {HtmlPageStyle::plain, refresh, true, HtmlPageLayout::withLinks, 0, 0, 0, 1},
        {HtmlPageStyle::toolbar, refresh, true, HtmlPageLayout::withLinks, 1, 1, 1, 1},
        {HtmlPageStyle::frame, refresh | search, true, HtmlPageLayout::framePage, 0, 0, 0, 0},
        {HtmlPageStyle::toolbarAtTop, refresh, false, HtmlPageLayout::plain, 1, 0, 1, 0},
        {HtmlPageStyle::toolbarAtBottom, search, true, HtmlPageLayout::withLinks, 0, 1, 0, 1},
    };
    const char folder[] = "C:\\images";
    for (const auto& expected : cases) {
        HtmlTranslationOptions options;
        // The style is passed as a bare number, so a caller can hand in one that has no meaning;
        // the result says whether the options could be filled.
        ASSERT_TRUE(DSHtmlPageTranslator::fillPageOptions(options, static_cast<std::int32_t>(expected.style),
                                                          expected.flags, expected.links, folder));
        // The record states the toolbar parts twice, as a number and as shown or hidden. Deriving
        // the second from the first makes the test fail if the two ever disagree.
        const auto shown = [](std::uint32_t on) { return on ? HtmlToolbarPart::shown : HtmlToolbarPart::hidden; };
        const int style = static_cast<int>(expected.style);
        EXPECT_EQ(valueOf(options.size), sizeof options);
        EXPECT_EQ(valueOf(options.isPage), 1);
        EXPECT_EQ(valueOf(options.layout), expected.layout) << style;
        EXPECT_EQ(valueOf(options.toolbarAtTop), expected.top) << style;
        EXPECT_EQ(valueOf(options.toolbarAtBottom), expected.bottom) << style;
        EXPECT_EQ(valueOf(options.refreshButton), expected.refreshButton) << style;
        EXPECT_EQ(valueOf(options.searchBox), expected.refreshButton) << style;
        EXPECT_EQ(valueOf(options.topToolbarShown), shown(expected.top)) << style;
        EXPECT_EQ(valueOf(options.refreshShown), shown(expected.refreshButton)) << style;
        EXPECT_EQ(valueOf(options.linksInPage), expected.linksInPage) << style;
        // On character pointers EXPECT_EQ compares addresses, not texts: the options hold the
        // caller's pointer and no copy, so the folder's text must live as long as the options are
        // in use.
        EXPECT_EQ(valueOf(options.imageFolder), folder);
        EXPECT_EQ(valueOf(options.outputKind), 2);
        EXPECT_EQ(valueOf(options.linkMode), 2);
        EXPECT_EQ(valueOf(options.pageNumbers), 1u);
        EXPECT_EQ(valueOf(options.treeGroupPath), nullptr);
    }
    HtmlTranslationOptions options;
    // The style matters for the layout once there are links, and 7 has none to offer, so the call
    // fails; without links it succeeds with the same number.
    EXPECT_FALSE(DSHtmlPageTranslator::fillPageOptions(options, 7, refresh, true, folder)) << "with links";
    EXPECT_TRUE(DSHtmlPageTranslator::fillPageOptions(options, 7, refresh, false, folder)) << "without links";

    // The record still holds what the page filling put there, so this also shows that the tree
    // filling resets fields such as isPage.
    DSHtmlPageTranslator::fillGroupTreeOptions(options, true, "1-2");
    EXPECT_EQ(valueOf(options.isPage), 0);
    EXPECT_STREQ(valueOf(options.treeImageFolder), "images/");
    EXPECT_STREQ(valueOf(options.linkTarget), "_parent");
    EXPECT_STREQ(valueOf(options.frameName), "ZentyrViewerPageFrame");
    EXPECT_STREQ(valueOf(options.treeGroupPath), "1-2");
    EXPECT_EQ(valueOf(options.layout), HtmlPageLayout::treeWithLinks);
    EXPECT_EQ(valueOf(options.linkMode), 1);
    EXPECT_EQ(valueOf(options.outputKind), 3);
    // Filled again on the same record without links: the target and the frame name set a moment
    // ago must go back to null and not linger.
    DSHtmlPageTranslator::fillGroupTreeOptions(options, false, "");
    EXPECT_EQ(valueOf(options.linkTarget), nullptr);
    EXPECT_EQ(valueOf(options.frameName), nullptr);
    EXPECT_EQ(valueOf(options.layout), HtmlPageLayout::plain);
    EXPECT_EQ(valueOf(options.linkMode), 0);

    EXPECT_EQ(DSHtmlPageTranslator::groupPathText({}), "");
    EXPECT_EQ(DSHtmlPageTranslator::groupPathText({1, 4, 2}), "1-4-2");
    // An empty folder still gets the separator, which makes a path at the root of the current
    // drive. A separator that is already there is not doubled, as the next check shows.
    EXPECT_EQ(DSHtmlPageTranslator::modulePathIn(L""), L"\\zovedi32.dll");
    EXPECT_EQ(DSHtmlPageTranslator::modulePathIn(L"C:\\Shared\\"), L"C:\\Shared\\zovedi32.dll");
}

TEST(HtmlPageTranslator, TakesItsModuleFromTheSharedFolderOrItsOwnAndRefusesOneThatDoesNotStart)
{
    const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    // An ASSERT inside the lambda leaves just the lambda, so after a failed write the test itself
    // goes on.
    const auto useFolder = [](const std::wstring& folder) {
        ASSERT_TRUE(SettingsKey::create(HKEY_LOCAL_MACHINE, installationKey).writeText(commonFilesValue, folder));
    };
    TempFolder shared;
    // The folder's path ends in a separator: file names are appended to it directly below.
    const std::wstring own = moduleFolder();

    // Without the setting, the module beside the server; never one at the root of the drive.
    {
        DSHtmlPageTranslator translator;
        EXPECT_HRESULT_SUCCEEDED(translator.load());
        // Loading a second time succeeds as well, so callers need not remember whether they have
        // loaded the module.
        EXPECT_HRESULT_SUCCEEDED(translator.load());
    }
    // A folder without the module: every attempt fails.
    useFolder(shared.path());
    {
        // A new translator for this case, because one keeps the outcome of its first attempt, as
        // the end of this test shows.
        DSHtmlPageTranslator translator;
        EXPECT_EQ(translator.load(), E_FAIL);
        EXPECT_EQ(translator.renderPage(L"in", L"out", {}, 0, 0, false, L""), E_FAIL);
    }
    // A module of that name that is no translator does not start, and is not tried again.
    ASSERT_TRUE(CopyFileW((own + L"ztxf_text.dll").c_str(), shared.file(L"zovedi32.dll").c_str(), FALSE));
    DSHtmlPageTranslator refused;
    EXPECT_EQ(refused.load(), E_FAIL);
    // Windows does not let a loaded DLL be overwritten, so this copy succeeds only if the refused
    // module was unloaded again.
    ASSERT_TRUE(CopyFileW((own + L"zovedi32.dll").c_str(), shared.file(L"zovedi32.dll").c_str(), FALSE));
    // The right module is in place now, yet this translator stays refused, while a new one loads
    // it: the refusal belongs to the object and not to the path.
    EXPECT_EQ(refused.load(), E_FAIL);
    DSHtmlPageTranslator accepted;
    EXPECT_HRESULT_SUCCEEDED(accepted.load());
}

// Writes page 1 and the group tree of one report to files, renders both to HTML and searches the
// results; a damaged page file comes last.
TEST(HtmlPageTranslator, TurnsAPageAndTheGroupTreeIntoWellFormedHtmlWithTheReportsTextEscaped)
{
    const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    OrdersReport orders;
    DSHtmlPageTranslator translator;
    ASSERT_HRESULT_SUCCEEDED(translator.load());
    TempFolder folder;

    std::wstring pageFile;
    // The job chooses the file and returns its path, so it does not lie in the temporary folder
    // and the test deletes it itself, once the rendering has read it.
    ASSERT_HRESULT_SUCCEEDED(orders.job().writePageEpfFile(nullptr, 1, pageFile, errTarget));
    const std::wstring pageHtml = folder.file(L"page.html");
    // Links are switched on and the address for them is a script, so the missing href below comes
    // from the address and not from the setting.
    ASSERT_HRESULT_SUCCEEDED(translator.renderPage(pageFile, pageHtml, {}, static_cast<int>(HtmlPageStyle::toolbar), 1,
                                                   true, L"javascript:alert(1)"));
    const std::string page = readText(pageHtml);
    EXPECT_EQ(judgeHtml(page), "well-formed") << page;
    // The judge gets a faulty text as well, or one that approves everything would go unnoticed.
    // The position counts from 0: the doctype fills 0 to 14, the tag 15 to 17, and the ampersand
    // stands at 20.
    EXPECT_EQ(judgeHtml("<!DOCTYPE html><p>a & b"), "a bare ampersand at 20\n<p> is never closed")
        << "the judge judges";
    EXPECT_NE(page.find("Tom &amp; Jerry &lt;b&gt;&quot;Ltd&quot;&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("Ann&#39;s"), std::string::npos);
    EXPECT_NE(page.find("Order &lt;i&gt;&amp;"), std::string::npos);
    EXPECT_EQ(page.find("href"), std::string::npos) << "no link to a script";
    EXPECT_NE(page.find("id=\"toolbar-top\""), std::string::npos);
    EXPECT_NE(page.find("\" src=\"data:image/bmp;base64,Qk"), std::string::npos) << "the picture as a bitmap file";
    // The two amounts over 100 are red and bold, the two others black.
    const std::regex red(R"(font-weight:700;color:#ff0000;[^>]*>(150|250)\.00<)");
    // A default-constructed iterator marks the end, so the distance is the number of matches. In
    // the pattern, [^>]* cannot leave the opening tag, which ties the colour to the very element
    // that holds the amount.
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), red), std::sregex_iterator()), 2) << page;
    const std::regex black(R"(font-weight:400;color:#000000;[^>]*>(20\.00|50\.50)<)");
    EXPECT_EQ(std::distance(std::sregex_iterator(page.begin(), page.end(), black), std::sregex_iterator()), 2);
    DeleteFileW(pageFile.c_str());

    std::wstring treeFile;
    const VARIANT all{};
    ASSERT_HRESULT_SUCCEEDED(orders.job().writeTotallerEtfFile(nullptr, {}, 0, 0, all, treeFile, errTarget));
    const std::wstring treeHtml = folder.file(L"tree.html");
    ASSERT_HRESULT_SUCCEEDED(translator.renderGroupTree(treeFile, treeHtml, {}, true, L"https://viewer.example/r"));
    const std::string tree = readText(treeHtml);
    EXPECT_EQ(judgeHtml(tree), "well-formed") << tree;
    // Groups are numbered from 0 in sorted order, so Ann's is 0 although her row was inserted
    // after Tom & Jerry's. The target is the one that the tree options set when there are links.
    EXPECT_NE(tree.find("<a href=\"https://viewer.example/r?group=0\" target=\"_parent\">Ann&#39;s</a>"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("?group=1\" target=\"_parent\">Tom &amp; Jerry &lt;b&gt;"), std::string::npos) << tree;
    // The same tree is rendered over the earlier result, this time with a script address: the href
    // found above must be gone.
    ASSERT_HRESULT_SUCCEEDED(translator.renderGroupTree(treeFile, treeHtml, {}, true, L"vbscript:msgbox"));
    EXPECT_EQ(readText(treeHtml).find("href"), std::string::npos);
    DeleteFileW(treeFile.c_str());

    // A damaged page fails the rendering, and leaves no half of a page.
    const std::wstring damaged = folder.file(L"damaged.epf");
    const HANDLE file = CreateFileW(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // The count is 3 because the literal carries a closing zero that does not belong in the file.
    // WriteFile needs the variable for the written count, as no OVERLAPPED is given.
    WriteFile(file, "\x80\x09\xff", 3, &written, nullptr);
    // The file was opened without sharing, so it must be closed before the translator can open it.
    CloseHandle(file);
    const std::wstring damagedHtml = folder.file(L"damaged.html");
    EXPECT_EQ(translator.renderPage(damaged, damagedHtml, {}, 0, 0, false, L""), E_FAIL);
    // The attributes of a file that does not exist cannot be read: the invalid value shows that no
    // output was left behind.
    EXPECT_EQ(GetFileAttributesW(damagedHtml.c_str()), INVALID_FILE_ATTRIBUTES);
}

} // namespace
} // namespace zentyr::test
