// CSFileBase is the one interface through which bytes are read and written, be they on disk (CSFile), in a structured
// storage (CSOleStreamFile), in memory (CSMemFile, CSSharedFile) or behind a buffer (CSFileBuffer).
//
// Positions and lengths are 32-bit, as in the stored formats. A failure is recorded on the error chain. No operation
// locks: threads that share a file hold a std::scoped_lock on it around each sequence of operations.
#pragma once

#include "support/Status.h"
#include "support/files/FileMessages.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zentyr {

/// One access value, one share value and any of the further bits.
enum class OpenFlags : std::uint32_t {
    read = 0x0000,
    write = 0x0001,
    readWrite = 0x0002,
    accessMask = 0x0003,

    shareExclusive = 0x0010,
    shareDenyWrite = 0x0020,
    shareDenyRead = 0x0030,
    shareDenyNone = 0x0040,
    shareMask = 0x0070,

    noInherit = 0x0080,
    create = 0x1000,     ///< Makes the file, emptying an existing one.
    noTruncate = 0x2000, ///< With `create`: keeps what an existing file holds.
};

constexpr OpenFlags operator|(OpenFlags left, OpenFlags right)
{
    return static_cast<OpenFlags>(static_cast<std::uint32_t>(left) | static_cast<std::uint32_t>(right));
}

constexpr OpenFlags operator&(OpenFlags left, OpenFlags right)
{
    return static_cast<OpenFlags>(static_cast<std::uint32_t>(left) & static_cast<std::uint32_t>(right));
}

enum class SeekOrigin : std::uint32_t { begin = 0, current = 1, end = 2 };

class CSFileBase
{
public:
    /// What getPosition and getLength give when they cannot tell.
    static constexpr std::uint32_t unknown = 0xFFFFFFFF;
    static constexpr std::uint32_t maximumLength = unknown - 1;
    /// A copy between files goes through memory in pieces of this size.
    static constexpr std::uint32_t copyPiece = 64512;

    CSFileBase(const CSFileBase&) = delete;
    CSFileBase& operator=(const CSFileBase&) = delete;
    virtual ~CSFileBase() = default;

    /// Reads up to `count` bytes; fewer means that the end was reached. When there is nothing at all left, an
    /// unbuffered file gives FileError::endOfFile and a buffered one succeeds with 0.
    virtual Status read(void* buffer, std::uint32_t count, std::uint32_t& actual) = 0;

    /// Reads exactly `count` bytes, or fails with FileError::endOfFile.
    Status readExactly(void* buffer, std::size_t count);

    virtual Status write(const void* bytes, std::size_t count) = 0;

    /// Copies `count` bytes from this file's position to the other's, or fails with FileError::endOfFile.
    virtual Status copyTo(CSFileBase& other, std::uint32_t count);

    virtual Status close() = 0;

    /// Closes without reporting anything.
    virtual void abort() = 0;

    /// Moving past the end is allowed; moving before the beginning is FileError::badSeek.
    virtual Status seek(std::int64_t offset, SeekOrigin origin, std::uint32_t& newPosition) = 0;
    Status seekTo(std::uint32_t position);
    Status seekToBegin() { return seekTo(0); }
    Status seekToEnd(std::uint32_t& newPosition) { return seek(0, SeekOrigin::end, newPosition); }
    Status seekToEnd();

    virtual std::uint32_t getPosition() const = 0;
    virtual std::uint32_t getLength() const = 0;

    /// Cuts or extends the file. Seek afterwards: the position may have moved.
    virtual Status setLength(std::uint32_t length) = 0;

    /// Makes a second, independent file object on the same data, where the kind of file allows it.
    virtual Status duplicate(std::unique_ptr<CSFileBase>& copy, OpenFlags flags = {});

    /// These nest on one thread. They give false if the file has no lock.
    virtual bool lock() = 0;
    virtual bool unlock() = 0;

protected:
    CSFileBase() = default;

    /// The position that a seek asks for.
    Status resolveSeek(std::int64_t offset, SeekOrigin origin, std::uint32_t& position) const;
};

} // namespace zentyr
