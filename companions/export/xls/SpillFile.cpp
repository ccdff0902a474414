/*
 * Keeps the bytes in two parts, the first m_written of them in the file and the rest in m_buffer,
 * so that an offset tells where a byte stands. The file's position must be at m_written when flush
 * runs, since flush writes wherever it stands; overwrite and readBack move it and then put it
 * back. open must succeed before anything else is called. A refused range, or a reader that stops,
 * gives false without a new message in m_error.
 */
#include "companions/export/xls/SpillFile.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace zentyr {
namespace {

// The system allocates the text, so LocalFree must release it. A code without a text gives its
// number instead, as in "Error 112."
std::wstring systemMessage(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length ? std::wstring(text, length) : L"Error " + std::to_wstring(code) + L".";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return message;
}

} // namespace

// Must run before another system call replaces the thread's last error.
bool SpillFile::failed(const wchar_t* what)
{
    m_error = std::wstring(what) + L" " + systemMessage(GetLastError());
    return false;
}

bool SpillFile::open(const std::wstring& folder, std::wstring& error)
{
    std::wstring place = folder;
    if (place.empty()) {
        wchar_t system[MAX_PATH + 1];
        // A length above MAX_PATH would mean that the buffer was too small and holds no path.
        if (const DWORD length = GetTempPathW(MAX_PATH + 1, system); length > 0 && length <= MAX_PATH)
            place = system;
    }
    wchar_t path[MAX_PATH];
    // Besides choosing a name, the call creates an empty file to claim it, which the opening below
    // replaces.
    if (place.empty() || !GetTempFileNameW(place.c_str(), L"xls", 0, path)) {
        failed(L"The workbook's temporary file cannot be made.");
        error = m_error;
        return false;
    }
    // The system removes the file when its last handle closes, so that nothing of the job outlives it.
    m_file.reset(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!m_file) {
        // The reason is taken before DeleteFileW can change the last error. Without the deletion
        // the empty file would stay behind.
        failed(L"The workbook's temporary file cannot be opened.");
        DeleteFileW(path);
        error = m_error;
        return false;
    }
    m_buffer.reserve(bufferSize);
    return true;
}

// size() is the same before and after: the bytes pass from one count to the other only once all
// are written.
bool SpillFile::flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(m_buffer.size() - done, 1u << 30));
        if (!WriteFile(m_file.get(), m_buffer.data() + done, piece, &written, nullptr) || written == 0)
            return failed(L"The workbook's temporary file cannot be written.");
        done += written;
    }
    m_written += m_buffer.size();
    m_buffer.clear();
    return true;
}

bool SpillFile::seek(std::uint64_t offset)
{
    LARGE_INTEGER place;
    place.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(m_file.get(), place, nullptr, FILE_BEGIN) != 0 ||
           failed(L"The workbook's temporary file cannot be read.");
}

bool SpillFile::overwrite(std::uint64_t offset, std::string_view bytes)
{
    if (offset + bytes.size() > size())
        return false;
    // What is still in the buffer is mended there; the rest in the file.
    if (offset >= m_written) {
        m_buffer.replace(static_cast<std::size_t>(offset - m_written), bytes.size(), bytes);
        return true;
    }
    // A range that starts in the file may end in the buffer, so the buffer is written out first.
    if (!flush() || !seek(offset))
        return false;
    DWORD written = 0;
    if (!WriteFile(m_file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written != bytes.size())
        return failed(L"The workbook's temporary file cannot be written.");
    return seek(m_written);
}

bool SpillFile::readBack(std::uint64_t offset, std::uint64_t length, const std::function<bool(std::string_view)>& take)
{
    if (offset + length > size())
        return false;
    if (!flush() || !seek(offset))
        return false;
    std::vector<char> piece(static_cast<std::size_t>(std::min<std::uint64_t>(length, bufferSize)));
    // Appending goes on at the end, whether the reading ends there or stops short.
    bool taken = true;
    // 600000 bytes come as two pieces of 262144 and one of 75712. The view is good only during the
    // call, as the next read reuses its memory. A length of 0 makes no call.
    for (std::uint64_t left = length; left > 0 && taken;) {
        DWORD read = 0;
        const auto wanted = static_cast<DWORD>(std::min<std::uint64_t>(left, piece.size()));
        if (!ReadFile(m_file.get(), piece.data(), wanted, &read, nullptr) || read == 0) {
            failed(L"The workbook's temporary file cannot be read.");
            seek(m_written);
            return false;
        }
        taken = take(std::string_view(piece.data(), read));
        left -= read;
    }
    return seek(m_written) && taken;
}

} // namespace zentyr
