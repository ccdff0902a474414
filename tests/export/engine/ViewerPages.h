// The pages that a web viewer gets of a report, as the page translator writes them from the page file of each page,
// read back as PdfPages.h reads a PDF: each object's text, in the box that it stands in, in points.
#pragma once

#include "export/html/DSHtmlPageTranslator.h"
#include "export/job/PrintExportJob.h"
#include "tests/export/engine/PdfPages.h"
#include "tests/harness/PrivateRegistry.h"
#include "tests/harness/TempFolder.h"

#include <regex>
#include <string>
#include <vector>

namespace zentyr::test {

/// The first `count` pages of `document` as a web viewer gets them.
inline std::vector<Page> htmlPagesOf(RDReportDocument& document, std::size_t count)
{
    const PrivateRegistry machine(HKEY_LOCAL_MACHINE);
    DSHtmlPageTranslator translator;
    EXPECT_HRESULT_SUCCEEDED(translator.load());
    TempFolder folder;
    std::vector<Page> pages;
    const std::regex object(R"re(<div class="zt-object" style="left:([0-9.]+)pt;top:([0-9.]+)pt;width:([0-9.]+)pt;)re"
                            R"re(height:([0-9.]+)pt;">(.*?)</div>\n)re");
    const std::regex tag("<[^>]*>");
    for (std::size_t number = 1; number <= count; ++number) {
        std::wstring pageFile;
        EXPECT_HRESULT_SUCCEEDED(PrintExportJob::of(document).writePageEpfFile(
            nullptr, static_cast<std::uint32_t>(number), pageFile, IID_IUnknown));
        const std::wstring pageHtml = folder.file(L"page" + std::to_wstring(number) + L".html");
        EXPECT_HRESULT_SUCCEEDED(
            translator.renderPage(pageFile, pageHtml, {}, static_cast<int>(HtmlPageStyle::plain), 0, false, L""));
        DeleteFileW(pageFile.c_str());
        const std::vector<std::uint8_t> bytes = readFileBytes(pageHtml);
        const std::string html(bytes.begin(), bytes.end());
        Page& page = pages.emplace_back();
        for (auto found = std::sregex_iterator(html.begin(), html.end(), object); found != std::sregex_iterator();
             ++found) {
            const double left = std::stod((*found)[1].str());
            const double top = std::stod((*found)[2].str());
            const std::string text = std::regex_replace((*found)[5].str(), tag, "");
            page.push_back({text, left, top, left + std::stod((*found)[3].str()), top + std::stod((*found)[4].str())});
        }
    }
    return pages;
}

} // namespace zentyr::test
