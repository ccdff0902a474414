// HtmlPageFiles writes the pages of an export with separated pages after the first one: each page its own file,
// beside the file that the HTML file name gives, which holds the first page ("report.html", then "report-2.html",
// "report-3.html", ...). The export owns it.
//
// A page's navigator leads to the last page before the last page is known, so each page's file is written with a
// mark in that place; finish() puts the last page's name there once the report has ended. The files are written
// whole or not at all: until finish() has run, destroying the object removes every file that it wrote, so that a
// failed export leaves no part of itself behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

/// Where the navigator's link to the last page goes, in a page written before the last one is known; no text of a
/// report reaches the page with it, since escaped text holds no controls.
inline constexpr char htmlLastPageMark = '\x02';

/// Why separated pages cannot be written without an HTML file name.
inline constexpr wchar_t separatedPagesNeedAName[] =
    L"Separated pages need an HTML file name, beside which the pages after the first are written.";

class HtmlPageFiles
{
public:
    /// `firstPage` is the full name of the first page's file, checked by checkedName().
    explicit HtmlPageFiles(std::wstring firstPage) : m_firstPage(std::move(firstPage)) {}
    ~HtmlPageFiles();
    HtmlPageFiles(const HtmlPageFiles&) = delete;
    HtmlPageFiles& operator=(const HtmlPageFiles&) = delete;

    /// The full form of a file name that the pages may be written beside, or, with the reason in `error`, none.
    static bool checkedName(const std::wstring& given, std::wstring& full, std::wstring& error);

    /// The address of page `number` (from 1) as a link of another page names it: the file's name alone.
    std::string addressOf(std::uint32_t number) const;
    /// Writes page `number` (2 or more); false with the reason in `error`.
    bool write(std::uint32_t number, const std::string& html, std::wstring& error);
    /// Puts the address of page `last` where each page's mark stands; false with the reason in `error`.
    bool finish(std::uint32_t last, std::wstring& error);

private:
    std::wstring fileOf(std::uint32_t number) const;
    void removeAll();

    std::wstring m_firstPage;
    std::vector<std::wstring> m_written;
    bool m_finished = false;
};

/// `html` with each mark of the last page replaced by `address`.
std::string withLastPage(const std::string& html, const std::string& address);

} // namespace zentyr
