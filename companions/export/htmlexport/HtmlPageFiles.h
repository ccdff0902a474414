// HtmlPageFiles holds the pages of an export with separated pages after the first one until the export ends, each
// page a file of its own named after the HTML file name, which the first page's file carries ("report.html", then
// "report-2.html", "report-3.html", ...). The export owns it, and hands every file to the destination through the
// server's output files, so that the destination places or sends them all as it does the first.
//
// A page's navigator leads to the last page before the last page is known, so each page is held with a mark in that
// place, in a temporary file of its own so that the pages take no memory as they come; forEachPage() gives each page
// with the last page's name in place of the mark once the report has ended. The temporary files go with the object.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zentyr {

/// Where the navigator's link to the last page goes, in a page written before the last one is known; no text of a
/// report reaches the page with it, since escaped text holds no controls.
inline constexpr char htmlLastPageMark = '\x02';

/// Why separated pages cannot be written without an HTML file name.
inline constexpr wchar_t separatedPagesNeedAName[] =
    L"Separated pages need an HTML file name, after which the pages after the first are named.";

class HtmlPageFiles
{
public:
    /// `firstPage` is the HTML file name, checked by checkedName(): its name alone names the pages.
    explicit HtmlPageFiles(const std::wstring& firstPage);
    ~HtmlPageFiles();
    HtmlPageFiles(const HtmlPageFiles&) = delete;
    HtmlPageFiles& operator=(const HtmlPageFiles&) = delete;

    /// The full form of a file name that the pages may be named after, or, with the reason in `error`, none.
    static bool checkedName(const std::wstring& given, std::wstring& full, std::wstring& error);

    /// The file name of page `number` (from 1), without a folder.
    std::wstring nameOf(std::uint32_t number) const;
    /// The address of page `number` as a link of another page names it: the file's name alone.
    std::string addressOf(std::uint32_t number) const;
    /// Holds page `number` (2 or more, in order); false with the reason in `error`.
    bool hold(std::uint32_t number, const std::string& html, std::wstring& error);
    /// Gives `page` each page held, in order, with the address of page `last` where each of its marks stands; false
    /// with the reason in `error`, or when `page` answers false.
    bool forEachPage(std::uint32_t last, const std::function<bool(std::uint32_t number, const std::string& html)>& page,
                     std::wstring& error);

private:
    std::wstring m_firstName;
    std::vector<std::pair<std::uint32_t, std::wstring>> m_held;
};

/// `html` with each mark of the last page replaced by `address`.
std::string withLastPage(const std::string& html, const std::string& address);

} // namespace zentyr
