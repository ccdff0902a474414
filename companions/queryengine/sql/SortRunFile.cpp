#include "companions/queryengine/sql/SortRunFile.h"

#include "companions/queryengine/EngineError.h"

#include <algorithm>
#include <cstring>

namespace zentyr::qe {
namespace {

[[noreturn]] void throwFileFailure()
{
    throw EngineError{QEResult::rowsetFailed,
                      L"The rows cannot be sorted: a temporary file cannot be written or read (error " +
                          std::to_wstring(GetLastError()) + L")."};
}

} // namespace

SortRunFile::SortRunFile(std::size_t readPieceBytes, ReadMemory& memory)
    : m_readPieceBytes(readPieceBytes), m_readMemory(memory)
{
    wchar_t folder[MAX_PATH + 1];
    wchar_t path[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || !GetTempFileNameW(folder, L"zts", 0, path))
        throwFileFailure();
    // The system removes the file when its handle closes. The file that GetTempFileNameW made is opened as it is,
    // empty: truncating it, although it holds nothing, makes the file system write the file's delayed blocks out when
    // it is closed, where a file that is deleted unwritten costs nothing more. An existing file takes the temporary
    // attribute, which keeps its pages from being written out early, only when it is set on the file itself; it is a
    // hint, so a file that refuses it is written all the same.
    SetFileAttributesW(path, FILE_ATTRIBUTE_TEMPORARY);
    m_file.reset(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!m_file) {
        const DWORD error = GetLastError();
        DeleteFileW(path);
        SetLastError(error);
        throwFileFailure();
    }
    m_writing = std::make_unique_for_overwrite<std::byte[]>(writeBufferBytes);
}

SortRunFile::~SortRunFile()
{
    releaseBuffer();
}

void SortRunFile::releaseBuffer()
{
    m_readMemory.remove(m_buffer.size());
    std::vector<std::byte>().swap(m_buffer);
    m_start = m_end = 0;
}

void SortRunFile::append(std::uint64_t code, const std::byte* record, std::size_t size)
{
    if (m_end + frameBytes + size > writeBufferBytes)
        flush();
    std::byte frame[frameBytes] = {};
    const auto recordSize = static_cast<std::uint32_t>(size);
    std::memcpy(frame, &recordSize, sizeof recordSize);
    std::memcpy(frame + sizeof recordSize, &code, sizeof code);
    if (frameBytes + size > writeBufferBytes) {
        // A record larger than the buffer goes out on its own.
        writeOut(frame, frameBytes);
        writeOut(record, size);
        return;
    }
    std::memcpy(m_writing.get() + m_end, frame, frameBytes);
    std::memcpy(m_writing.get() + m_end + frameBytes, record, size);
    m_end += frameBytes + size;
}

void SortRunFile::flush()
{
    writeOut(m_writing.get(), m_end);
    m_end = 0;
}

void SortRunFile::writeOut(const std::byte* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        DWORD written = 0;
        const auto piece = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
        if (!WriteFile(m_file.get(), bytes + done, piece, &written, nullptr) || written == 0)
            throwFileFailure();
        done += written;
    }
}

void SortRunFile::rewind()
{
    flush();
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(m_file.get(), start, nullptr, FILE_BEGIN))
        throwFileFailure();
    m_writing.reset();
    m_start = m_end = 0;
}

bool SortRunFile::ensure(std::size_t bytes)
{
    if (m_end - m_start >= bytes)
        return true;
    std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
    m_end -= m_start;
    m_start = 0;
    if (const std::size_t size = std::max(bytes, m_readPieceBytes); m_buffer.size() < size) {
        const std::size_t before = m_buffer.size();
        m_buffer.resize(size);
        m_readMemory.add(size - before);
    }
    while (m_end < bytes) {
        DWORD read = 0;
        const auto room = static_cast<DWORD>(std::min<std::size_t>(m_buffer.size() - m_end, 1u << 30));
        if (!ReadFile(m_file.get(), m_buffer.data() + m_end, room, &read, nullptr))
            throwFileFailure();
        if (read == 0) {
            releaseBuffer();
            return false;
        }
        m_end += read;
    }
    return true;
}

bool SortRunFile::next(std::uint64_t& code, const std::byte*& record, std::size_t& size)
{
    if (!ensure(frameBytes))
        return false;
    std::uint32_t recordSize = 0;
    std::memcpy(&recordSize, m_buffer.data() + m_start, sizeof recordSize);
    if (!ensure(frameBytes + recordSize))
        throw EngineError{QEResult::rowsetFailed, L"The rows cannot be sorted: a temporary file ends early."};
    std::memcpy(&code, m_buffer.data() + m_start + sizeof recordSize, sizeof code);
    record = m_buffer.data() + m_start + frameBytes;
    size = recordSize;
    m_start += frameBytes + recordSize;
    return true;
}

} // namespace zentyr::qe
