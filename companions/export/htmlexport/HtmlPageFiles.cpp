/*
 * Keeps pages on disk between hold() and forEachPage(). hold() writes each page to a new temporary
 * file and adds its number and path to m_held; forEachPage() reads them back in that order, puts
 * the last page's address where the mark stands and hands each to the callback. The destructor
 * deletes what m_held lists. File names and link addresses both come from nameOf(), so that links
 * match the files they lead to.
 */
#include "companions/export/htmlexport/HtmlPageFiles.h"

#include "companions/export/common/FormatFileName.h"
#include "companions/export/common/StrictUtf8.h"
#include "companions/export/common/SystemErrorText.h"
#include "companions/export/html/HtmlText.h"
#include "framework/Handles.h"
#include "support/files/PlainFileName.h"

#include <windows.h>

#include <algorithm>

namespace zentyr {
namespace {

// A page file is never near this size; a larger one is refused before it is read back.
constexpr LONGLONG largestPage = 1LL << 30;

std::wstring couldNotHold(DWORD error)
{
    return L"A page of the HTML export could not be kept until the export ends: " + systemErrorText(error) + L".";
}

/// Writes `bytes` as the whole of the file `name`.
bool writeFile(const std::wstring& name, std::string_view bytes, std::wstring& error)
{
    const KernelHandle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (!file)
        return error = couldNotHold(GetLastError()), false;
    // WriteFile may take less than it is offered, so the view shrinks by what was written. One
    // pass offers at most 16 MiB, so a page of 40 MiB needs at least three; a pass that writes
    // nothing is a failure, or the loop would not end.
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0)
            return error = couldNotHold(GetLastError()), false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool readFile(const std::wstring& name, std::string& bytes, std::wstring& error)
{
    const KernelHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // The size limit of 1 GiB also lets the size fit the DWORD of the single ReadFile below.
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.QuadPart > largestPage)
        return error = L"A page of the HTML export could not be read back: " + systemErrorText(GetLastError()) + L".",
               false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return error = L"A page of the HTML export could not be read back.", false;
    return true;
}

} // namespace

std::string withLastPage(const std::string& html, const std::string& address)
{
    std::string out;
    // Room for one mark, which is what one navigator puts into a page; with more of them the
    // string just grows.
    out.reserve(html.size() + address.size());
    for (const char character : html)
        if (character == htmlLastPageMark)
            out += address;
        else
            out += character;
    return out;
}

HtmlPageFiles::HtmlPageFiles(const std::wstring& firstPage) : m_firstName(fileNamePart(firstPage)) {}

HtmlPageFiles::~HtmlPageFiles()
{
    for (const auto& [number, file] : m_held)
        DeleteFileW(file.c_str());
}

bool HtmlPageFiles::checkedName(const std::wstring& given, std::wstring& full, std::wstring& error)
{
    // The name is checked as given, because GetFullPathNameW can alter it, for example by dropping
    // trailing dots.
    const bool allowed = isPlainFileName(fileNamePart(given));
    const DWORD needed = allowed ? GetFullPathNameW(given.c_str(), 0, nullptr, nullptr) : 0;
    if (needed > 0) {
        full.assign(needed, L'\0');
        // The first call answers the size with the terminator, this one the length without it: for
        // "C:\out\report.html", 19 and then 18. An answer that is not smaller means the path no
        // longer fits, and the emptied string is refused below.
        const DWORD written = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
        full.resize(written < needed ? written : 0);
    }
    if (!allowed || needed == 0 || full.empty()) {
        error = L"The HTML file name \"" + given + L"\" is not allowed.";
        return false;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a file that does not exist yet would pass for a folder.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = L"The HTML file name \"" + given + L"\" names a folder.";
        return false;
    }
    return true;
}

std::wstring HtmlPageFiles::nameOf(std::uint32_t number) const
{
    if (number <= 1)
        return m_firstName;
    // The number goes before the last dot: page 2 of "a.b.html" is "a.b-2.html". With no dot, or
    // only a leading one, it goes at the end: "report-2", ".html-2".
    const std::size_t dot = m_firstName.find_last_of(L'.');
    const std::size_t stemEnd = dot != std::wstring::npos && dot > 0 ? dot : m_firstName.size();
    return m_firstName.substr(0, stemEnd) + L"-" + std::to_wstring(number) + m_firstName.substr(stemEnd);
}

std::string HtmlPageFiles::addressOf(std::uint32_t number) const
{
    // A relative address, every character of the name that an address would read otherwise written as %XX.
    return html::percentEncoded(utf8FromWide(nameOf(number)), "-._~");
}

bool HtmlPageFiles::hold(std::uint32_t number, const std::string& html, std::wstring& error)
{
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"htm", 0, name))
        return error = couldNotHold(GetLastError()), false;
    // GetTempFileNameW has created the file by now, so it is listed before the write; the
    // destructor then deletes it even when the write fails.
    m_held.emplace_back(number, name);
    return writeFile(name, html, error);
}

bool HtmlPageFiles::forEachPage(std::uint32_t last,
                                const std::function<bool(std::uint32_t number, const std::string& html)>& page,
                                std::wstring& error)
{
    const std::string address = addressOf(last);
    std::string held;
    // One buffer serves every page, so the callback may use its `html` only during the call.
    for (const auto& [number, file] : m_held) {
        if (!readFile(file, held, error))
            return false;
        if (!page(number, held.find(htmlLastPageMark) != std::string::npos ? withLastPage(held, address) : held))
            return false;
    }
    return true;
}

} // namespace zentyr
