#include "companions/queryengine/sql/SortRunFile.h"

#include "companions/queryengine/EngineError.h"
#include "companions/queryengine/HandOver.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace zentyr::qe {
namespace {

/// The files let go and not yet closed, and the pool's work that closes them. Nothing here needs undoing when the
/// module goes: the work holds the module until it has closed the last file, and the process's end closes the rest.
struct Closing
{
    struct File
    {
        HANDLE handle;
        File* next;
    };

    HandOverLock lock;
    HandOverSignal closed;
    /// Under the lock: the files waiting, the latest first; how many are let go and not yet closed; whether the
    /// pool's work is on its way.
    File* waiting = nullptr;
    std::size_t open = 0;
    bool working = false;
};

constinit Closing closing;

/// Closes the files in the order in which they were let go.
std::size_t closeAll(Closing::File* latest)
{
    Closing::File* earliest = nullptr;
    while (latest)
        earliest = std::exchange(latest, std::exchange(latest->next, earliest));
    std::size_t count = 0;
    while (earliest) {
        CloseHandle(earliest->handle);
        delete std::exchange(earliest, earliest->next);
        ++count;
    }
    return count;
}

void finishClosing(std::size_t count)
{
    const std::scoped_lock lock(closing.lock);
    closing.open -= count;
    closing.closed.notify();
}

void CALLBACK closeWaiting(PTP_CALLBACK_INSTANCE instance, void* module) noexcept
{
    std::unique_lock lock(closing.lock);
    while (Closing::File* const files = std::exchange(closing.waiting, nullptr)) {
        lock.unlock();
        const std::size_t count = closeAll(files);
        lock.lock();
        closing.open -= count;
        closing.closed.notify();
    }
    closing.working = false;
    lock.unlock();
    // The module is let go once this returns, outside its code.
    FreeLibraryWhenCallbackReturns(instance, static_cast<HMODULE>(module));
}

/// Closes the file on the pool's thread, or here where the pool takes no work.
void closeLater(HANDLE handle) noexcept
{
    Closing::File* const file = new (std::nothrow) Closing::File{handle, nullptr};
    if (!file) {
        CloseHandle(handle);
        return;
    }
    {
        const std::scoped_lock lock(closing.lock);
        file->next = closing.waiting;
        closing.waiting = file;
        ++closing.open;
        if (std::exchange(closing.working, true))
            return;
    }
    HMODULE module = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<const wchar_t*>(&closeWaiting),
                           &module) &&
        TrySubmitThreadpoolCallback(closeWaiting, module, nullptr))
        return;
    if (module)
        FreeLibrary(module);
    std::unique_lock lock(closing.lock);
    Closing::File* const files = std::exchange(closing.waiting, nullptr);
    closing.working = false;
    lock.unlock();
    finishClosing(closeAll(files));
}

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
    if (m_file)
        closeLater(m_file.detach());
}

void SortRunFile::awaitClosed()
{
    std::unique_lock lock(closing.lock);
    closing.closed.wait(lock, [] { return closing.open == 0; });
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
