// Separated HTML pages go where the destination puts the export's files: on disk beside the first page, whatever
// folder the HTML file name names; through mail as attachments of one mail, each under its page's name.
#include "tests/exportformats/MailedExport.h"

#include <regex>
#include <set>

namespace zentyr::test {
namespace {

// Exports the four-page region report as separated HTML pages, once to disk and once by mail, and
// checks where the pages end up and under which names. The disk test compares whole folder
// contents and follows the links between the pages. The mail test reads the recorded mail for the
// attachments' names and order, then opens two of the copies.
constexpr std::int32_t html40 = 32;

std::set<std::wstring> filesIn(const TempFolder& folder)
{
    const std::vector<std::wstring> names = folder.contents();
    return {names.begin(), names.end()};
}

/// The report's four pages: a region a page, then the grand total.
const std::set<std::wstring> pageFiles = {L"sales.html", L"sales-2.html", L"sales-3.html", L"sales-4.html"};

TEST(HtmlSeparatedPages, EveryPageGoesToTheDiskFilesFolderAndTheNavigatorsLinksLeadToFilesThere)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder target, named;
    ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, html40, target.file(L"sales.html"),
                                        [&](DSExportOptions& options) {
                                            // Both paths end in sales.html, so only the folder
                                            // tells which of the two options the pages followed.
                                            options.htmlFileName = named.file(L"sales.html");
                                            options.htmlEnableSeparatedPages = true;
                                            options.htmlHasPageNavigator = true;
                                        }))
        << errorChainText();
    EXPECT_EQ(filesIn(target), pageFiles);
    EXPECT_TRUE(filesIn(named).empty()) << "nothing beside the HTML file name's folder";
    const std::regex link("<a href=\"([^\"]+)\">");
    for (const std::wstring& page : pageFiles) {
        // The regex iterators and their matches point into this string, so it must be a named
        // local that outlives the loop.
        const std::string html = fileText(target.file(page));
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(pageFiles.contains(std::wstring((*it)[1].first, (*it)[1].second))) << (*it)[1];
    }
    // The regions come in the order East, North, West, one a page, so the third page is West's.
    EXPECT_NE(fileText(target.file(L"sales-3.html")).find("West"), std::string::npos);
}

TEST(HtmlSeparatedPages, MailedEveryPageIsAnAttachmentUnderItsPagesName)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder folder;
    const std::wstring record = mailedExport(*regions.report.document, html40, folder, [](DSExportOptions& options) {
        // The record is expected to list the bare file names, without this folder.
        options.htmlFileName = L"C:\\reports\\sales.html";
        options.htmlEnableSeparatedPages = true;
        options.htmlHasPageNavigator = true;
    });
    const std::wstring mail = recordedMail(record);
    EXPECT_NE(mail.find(L"attachment: sales.html\nattachment: sales-2.html\nattachment: sales-3.html\n"
                        L"attachment: sales-4.html\n"),
              std::wstring::npos)
        << mail;
    // The copies are numbered from 1: ".1" is the first page, with the report's title, and ".3" is
    // West's.
    EXPECT_NE(fileText(record + L".1").find("Sales by region"), std::string::npos);
    EXPECT_NE(fileText(record + L".3").find("West"), std::string::npos);
}

} // namespace
} // namespace zentyr::test
