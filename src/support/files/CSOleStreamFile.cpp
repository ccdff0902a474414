/*
 * Passes the file operations on to an IStream, which keeps the position and the length itself, and
 * turns its results into Status values. Successful writes and changes of length, as well as any
 * attempt to copy into the file, set m_written. On that flag close decides whether to commit;
 * abort drops the stream without a commit.
 */
#include "support/files/CSOleStreamFile.h"

#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"

#include <utility>

namespace zentyr {

Status CSOleStreamFile::createStream(IStorage& storage, const std::wstring& name, DWORD mode)
{
    // An earlier stream is let go without a commit, so call close first if its changes matter.
    abort();
    return zentyr::createStream(storage, name, m_stream, mode);
}

Status CSOleStreamFile::openStream(IStorage& storage, const std::wstring& name, DWORD mode)
{
    abort();
    return zentyr::openStream(storage, name, m_stream, mode);
}

bool CSOleStreamFile::getStreamName(IStream* stream, std::wstring& name)
{
    STATSTG statistics{};
    if (!stream || FAILED(stream->Stat(&statistics, STATFLAG_DEFAULT)) || !statistics.pwcsName)
        return false;
    // Stat allocates the name with the COM task allocator and leaves it to the caller to free,
    // which ownedName does on return.
    const TaskMemory<wchar_t> ownedName(statistics.pwcsName);
    name = ownedName.get();
    return true;
}

Status CSOleStreamFile::copyTo(CSOleStreamFile& target, std::uint64_t count, std::uint64_t& bytesRead,
                               std::uint64_t& bytesWritten)
{
    if (!isOpen() || !target.isOpen())
        return reportError(FileError::invalidFile);
    ULARGE_INTEGER taken{};
    ULARGE_INTEGER given{};
    // Set before the copy, because a CopyTo that fails may already have changed part of the
    // target.
    target.m_written = true;
    const HRESULT result = m_stream->CopyTo(target.getStream(), {.QuadPart = count}, &taken, &given);
    bytesRead = taken.QuadPart;
    bytesWritten = given.QuadPart;
    return checkStorageResult(result);
}

Status CSOleStreamFile::copyAllTo(CSOleStreamFile& target)
{
    std::uint64_t bytesRead = 0;
    std::uint64_t bytesWritten = 0;
    // The whole length is an upper bound, not the exact count: from position 30 of 100 bytes,
    // CopyTo is asked for 100 and stops after 70. Comparing the two counts then shows whether the
    // target took all that was read.
    RETURN_IF_ERROR(copyTo(target, getLength(), bytesRead, bytesWritten));
    return bytesWritten == bytesRead ? Status::ok : reportError(FileError::diskFull);
}

Status CSOleStreamFile::close()
{
    // Taking the stream out first leaves the file closed even when the commit fails.
    const ComPtr<IStream> stream = std::move(m_stream);
    return std::exchange(m_written, false) ? checkStorageResult(stream->Commit(STGC_DEFAULT)) : Status::ok;
}

void CSOleStreamFile::abort()
{
    m_stream.reset();
    m_written = false;
}

Status CSOleStreamFile::duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags /*flags*/)
{
    copy.reset();
    if (!isOpen())
        return reportError(FileError::invalidFile);
    ComPtr<IStream> clone;
    // A clone shares the bytes with the original but has a seek position of its own, which starts
    // where the original's stands.
    RETURN_IF_ERROR(checkStorageResult(m_stream->Clone(clone.put())));
    copy = std::make_unique<CSOleStreamFile>(std::move(clone));
    return Status::ok;
}

Status CSOleStreamFile::readData(void* buffer, std::uint32_t count, std::uint32_t& actual)
{
    ULONG bytesRead = 0;
    RETURN_IF_ERROR(checkStorageResult(m_stream->Read(buffer, count, &bytesRead)));
    actual = bytesRead;
    return Status::ok;
}

Status CSOleStreamFile::writeData(const void* bytes, std::uint32_t count)
{
    ULONG written = 0;
    RETURN_IF_ERROR(checkStorageResult(m_stream->Write(bytes, count, &written)));
    m_written = true;
    return written == count ? Status::ok : reportError(FileError::diskFull);
}

Status CSOleStreamFile::moveTo(std::uint32_t position)
{
    return checkStorageResult(m_stream->Seek({.QuadPart = position}, STREAM_SEEK_SET, nullptr));
}

Status CSOleStreamFile::changeLength(std::uint32_t length)
{
    RETURN_IF_ERROR(checkStorageResult(m_stream->SetSize({.QuadPart = length})));
    m_written = true;
    return Status::ok;
}

std::uint64_t CSOleStreamFile::currentPosition() const
{
    ULARGE_INTEGER position{};
    // A move by 0 from the current place changes nothing and reports the position.
    return SUCCEEDED(m_stream->Seek({}, STREAM_SEEK_CUR, &position)) ? position.QuadPart : unknown;
}

std::uint64_t CSOleStreamFile::currentLength() const
{
    STATSTG statistics{};
    // STATFLAG_NONAME spares the allocation of a name that would have to be freed.
    return SUCCEEDED(m_stream->Stat(&statistics, STATFLAG_NONAME)) ? statistics.cbSize.QuadPart : unknown;
}

Status openStorageStream(IStorage& storage, const std::wstring& name, std::unique_ptr<CSOleStreamFile>& file)
{
    file.reset();
    ComPtr<IStream> stream;
    RETURN_IF_ERROR(openStream(storage, name, stream));
    file = std::make_unique<CSOleStreamFile>(std::move(stream));
    return Status::ok;
}

} // namespace zentyr
