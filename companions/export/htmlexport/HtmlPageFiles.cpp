#include "companions/export/htmlexport/HtmlPageFiles.h"

#include "companions/export/common/StrictUtf8.h"
#include "companions/export/common/SystemErrorText.h"
#include "companions/export/html/HtmlText.h"
#include "framework/Handles.h"

#include <windows.h>

#include <algorithm>

namespace zentyr {
namespace {

// The characters that a file name on Windows may not hold, besides controls.
constexpr std::wstring_view forbiddenInName = L"<>:\"/\\|?*";
// A page file is never near this size; a larger one is refused before it is read back.
constexpr LONGLONG largestPage = 1LL << 30;

std::wstring couldNotWrite(const std::wstring& name, DWORD error)
{
    return L"The HTML file " + name + L" could not be written: " + systemErrorText(error) + L".";
}

/// Writes `bytes` as the whole of the file `name`.
bool writeFile(const std::wstring& name, std::string_view bytes, std::wstring& error)
{
    const KernelHandle file(
        CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return error = couldNotWrite(name, GetLastError()), false;
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 24));
        DWORD written = 0;
        if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr) || written == 0)
            return error = couldNotWrite(name, GetLastError()), false;
        bytes.remove_prefix(written);
    }
    return true;
}

bool readFile(const std::wstring& name, std::string& bytes, std::wstring& error)
{
    const KernelHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size) || size.QuadPart < 0 || size.QuadPart > largestPage)
        return error = L"The HTML file " + name + L" could not be read back: " + systemErrorText(GetLastError()) + L".",
               false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return error = L"The HTML file " + name + L" could not be read back.", false;
    return true;
}

std::wstring nameOf(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string withLastPage(const std::string& html, const std::string& address)
{
    std::string out;
    out.reserve(html.size() + address.size());
    for (const char character : html)
        if (character == htmlLastPageMark)
            out += address;
        else
            out += character;
    return out;
}

bool HtmlPageFiles::checkedName(const std::wstring& given, std::wstring& full, std::wstring& error)
{
    const std::wstring name = nameOf(given);
    bool allowed = !name.empty() && name.back() != L'.' && name.back() != L' ';
    for (const wchar_t character : name)
        allowed = allowed && character >= 0x20 && forbiddenInName.find(character) == std::wstring_view::npos;
    const DWORD needed = allowed ? GetFullPathNameW(given.c_str(), 0, nullptr, nullptr) : 0;
    if (needed > 0) {
        full.assign(needed, L'\0');
        const DWORD written = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
        full.resize(written < needed ? written : 0);
    }
    if (!allowed || needed == 0 || full.empty()) {
        error = L"The HTML file name \"" + given + L"\" is not allowed.";
        return false;
    }
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = L"The HTML file name \"" + given + L"\" names a folder.";
        return false;
    }
    return true;
}

std::wstring HtmlPageFiles::fileOf(std::uint32_t number) const
{
    if (number <= 1)
        return m_firstPage;
    const std::size_t slash = m_firstPage.find_last_of(L"\\/");
    const std::size_t dot = m_firstPage.find_last_of(L'.');
    const std::size_t stemEnd =
        dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash + 1) ? dot : m_firstPage.size();
    return m_firstPage.substr(0, stemEnd) + L"-" + std::to_wstring(number) + m_firstPage.substr(stemEnd);
}

std::string HtmlPageFiles::addressOf(std::uint32_t number) const
{
    // A relative address, every character of the name that an address would read otherwise written as %XX.
    return html::percentEncoded(utf8FromWide(nameOf(fileOf(number))), "-._~");
}

bool HtmlPageFiles::write(std::uint32_t number, const std::string& html, std::wstring& error)
{
    const std::wstring name = fileOf(number);
    m_written.push_back(name);
    return writeFile(name, html, error);
}

bool HtmlPageFiles::finish(std::uint32_t last, std::wstring& error)
{
    const std::string address = addressOf(last);
    std::string page;
    for (const std::wstring& name : m_written) {
        if (!readFile(name, page, error))
            return false;
        if (page.find(htmlLastPageMark) != std::string::npos && !writeFile(name, withLastPage(page, address), error))
            return false;
    }
    m_finished = true;
    return true;
}

void HtmlPageFiles::removeAll()
{
    for (const std::wstring& name : m_written)
        DeleteFileW(name.c_str());
    m_written.clear();
}

HtmlPageFiles::~HtmlPageFiles()
{
    if (!m_finished)
        removeAll();
}

} // namespace zentyr
