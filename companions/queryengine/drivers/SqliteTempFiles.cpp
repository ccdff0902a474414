#include "companions/queryengine/drivers/SqliteTempFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>

namespace zentyr::qe {
namespace {

constexpr const char* fileSystemName = "report-temp-files";

/// The consecutive writes kept before they go to the file in one call.
constexpr int writeBufferBytes = 1 << 20;
/// A merge reads from up to 16 runs at once, each a page at a time: a piece for each, and one more.
constexpr int pieceCount = 17;
constexpr int pieceBytes = 1 << 16;

struct Piece
{
    unsigned char* bytes = nullptr;
    sqlite3_int64 start = 0;
    /// The bytes read into it; none while it holds nothing.
    int length = 0;
    unsigned lastUse = 0;
};

/// A temporary file: SQLite's file object, with the platform's file behind it in the same allocation.
struct TempFile
{
    sqlite3_file base;
    sqlite3_file* real;
    /// Where the file ends, counting the buffered writes.
    sqlite3_int64 end;
    unsigned char* writeBuffer;
    sqlite3_int64 writeStart;
    int writeLength;
    unsigned uses;
    Piece pieces[pieceCount];
};

/// The platform's own file system, which opens every file.
sqlite3_vfs* platform = nullptr;
sqlite3_vfs fileSystem{};

constexpr int realOffset = static_cast<int>((sizeof(TempFile) + alignof(std::max_align_t) - 1) /
                                            alignof(std::max_align_t) * alignof(std::max_align_t));

TempFile& temp(sqlite3_file* file)
{
    return *reinterpret_cast<TempFile*>(file);
}

bool overlaps(sqlite3_int64 start, sqlite3_int64 length, sqlite3_int64 otherStart, sqlite3_int64 otherLength)
{
    return start < otherStart + otherLength && otherStart < start + length;
}

int flushWrites(TempFile& file)
{
    if (file.writeLength == 0)
        return SQLITE_OK;
    const int length = file.writeLength;
    file.writeLength = 0;
    return file.real->pMethods->xWrite(file.real, file.writeBuffer, length, file.writeStart);
}

/// Writes out the buffered bytes if any of them lie in the range, so that the file holds them before it is read.
int flushWritesWithin(TempFile& file, sqlite3_int64 start, sqlite3_int64 length)
{
    return overlaps(start, length, file.writeStart, file.writeLength) ? flushWrites(file) : SQLITE_OK;
}

void forgetPieces(TempFile& file, sqlite3_int64 start, sqlite3_int64 length)
{
    for (Piece& piece : file.pieces) {
        if (piece.length != 0 && overlaps(start, length, piece.start, piece.length))
            piece.length = 0;
    }
}

/// The piece that holds the whole range, read in if it can be; null where the range is read straight from the file.
Piece* pieceFor(TempFile& file, sqlite3_int64 offset, int amount, int& status)
{
    status = SQLITE_OK;
    for (Piece& piece : file.pieces) {
        if (piece.length != 0 && offset >= piece.start && offset + amount <= piece.start + piece.length)
            return &piece;
    }
    const sqlite3_int64 start = offset / pieceBytes * pieceBytes;
    const sqlite3_int64 length = std::min<sqlite3_int64>(pieceBytes, file.end - start);
    if (offset + amount > start + length)
        return nullptr;

    Piece* piece = std::min_element(std::begin(file.pieces), std::end(file.pieces),
                                    [](const Piece& a, const Piece& b) { return a.lastUse < b.lastUse; });
    if (!piece->bytes && !(piece->bytes = static_cast<unsigned char*>(sqlite3_malloc(pieceBytes))))
        return nullptr;
    piece->length = 0;
    if ((status = flushWritesWithin(file, start, length)) != SQLITE_OK)
        return nullptr;
    // A read that comes short leaves the piece empty: the range is then read straight, as SQLite expects of it.
    if (file.real->pMethods->xRead(file.real, piece->bytes, static_cast<int>(length), start) != SQLITE_OK)
        return nullptr;
    piece->start = start;
    piece->length = static_cast<int>(length);
    return piece;
}

int tempClose(sqlite3_file* handle)
{
    TempFile& file = temp(handle);
    flushWrites(file);
    const int status = file.real->pMethods ? file.real->pMethods->xClose(file.real) : SQLITE_OK;
    sqlite3_free(file.writeBuffer);
    for (Piece& piece : file.pieces)
        sqlite3_free(piece.bytes);
    return status;
}

int tempRead(sqlite3_file* handle, void* into, int amount, sqlite3_int64 offset)
{
    TempFile& file = temp(handle);
    int status = SQLITE_OK;
    if (Piece* piece = pieceFor(file, offset, amount, status)) {
        std::memcpy(into, piece->bytes + (offset - piece->start), static_cast<std::size_t>(amount));
        piece->lastUse = ++file.uses;
        return SQLITE_OK;
    }
    if (status != SQLITE_OK || (status = flushWritesWithin(file, offset, amount)) != SQLITE_OK)
        return status;
    return file.real->pMethods->xRead(file.real, into, amount, offset);
}

int tempWrite(sqlite3_file* handle, const void* from, int amount, sqlite3_int64 offset)
{
    TempFile& file = temp(handle);
    forgetPieces(file, offset, amount);
    file.end = std::max(file.end, offset + amount);
    if (file.writeLength != 0 && offset == file.writeStart + file.writeLength &&
        amount <= writeBufferBytes - file.writeLength) {
        std::memcpy(file.writeBuffer + file.writeLength, from, static_cast<std::size_t>(amount));
        file.writeLength += amount;
        return SQLITE_OK;
    }
    if (const int status = flushWrites(file); status != SQLITE_OK)
        return status;
    if (amount < writeBufferBytes &&
        (file.writeBuffer || (file.writeBuffer = static_cast<unsigned char*>(sqlite3_malloc(writeBufferBytes))))) {
        std::memcpy(file.writeBuffer, from, static_cast<std::size_t>(amount));
        file.writeStart = offset;
        file.writeLength = amount;
        return SQLITE_OK;
    }
    return file.real->pMethods->xWrite(file.real, from, amount, offset);
}

int tempTruncate(sqlite3_file* handle, sqlite3_int64 size)
{
    TempFile& file = temp(handle);
    if (const int status = flushWrites(file); status != SQLITE_OK)
        return status;
    for (Piece& piece : file.pieces)
        piece.length = 0;
    const int status = file.real->pMethods->xTruncate(file.real, size);
    if (status == SQLITE_OK)
        file.end = size;
    return status;
}

int tempSync(sqlite3_file* handle, int flags)
{
    TempFile& file = temp(handle);
    if (const int status = flushWrites(file); status != SQLITE_OK)
        return status;
    return file.real->pMethods->xSync(file.real, flags);
}

int tempFileSize(sqlite3_file* handle, sqlite3_int64* size)
{
    TempFile& file = temp(handle);
    if (const int status = flushWrites(file); status != SQLITE_OK)
        return status;
    return file.real->pMethods->xFileSize(file.real, size);
}

int tempLock(sqlite3_file* handle, int level)
{
    return temp(handle).real->pMethods->xLock(temp(handle).real, level);
}

int tempUnlock(sqlite3_file* handle, int level)
{
    return temp(handle).real->pMethods->xUnlock(temp(handle).real, level);
}

int tempCheckReservedLock(sqlite3_file* handle, int* reserved)
{
    return temp(handle).real->pMethods->xCheckReservedLock(temp(handle).real, reserved);
}

int tempFileControl(sqlite3_file* handle, int operation, void* argument)
{
    // A control may size or map the file, which must then hold every byte written.
    TempFile& file = temp(handle);
    if (const int status = flushWrites(file); status != SQLITE_OK)
        return status;
    for (Piece& piece : file.pieces)
        piece.length = 0;
    return file.real->pMethods->xFileControl(file.real, operation, argument);
}

int tempSectorSize(sqlite3_file* handle)
{
    return temp(handle).real->pMethods->xSectorSize(temp(handle).real);
}

int tempDeviceCharacteristics(sqlite3_file* handle)
{
    return temp(handle).real->pMethods->xDeviceCharacteristics(temp(handle).real);
}

const sqlite3_io_methods tempMethods = {
    1,
    tempClose,
    tempRead,
    tempWrite,
    tempTruncate,
    tempSync,
    tempFileSize,
    tempLock,
    tempUnlock,
    tempCheckReservedLock,
    tempFileControl,
    tempSectorSize,
    tempDeviceCharacteristics,
};

bool isPrivateTempFile(int flags)
{
    return (flags & SQLITE_OPEN_TEMP_JOURNAL) != 0 && (flags & SQLITE_OPEN_DELETEONCLOSE) != 0;
}

int open(sqlite3_vfs*, const char* name, sqlite3_file* handle, int flags, int* openedFlags)
{
    if (!isPrivateTempFile(flags))
        return platform->xOpen(platform, name, handle, flags, openedFlags);

    TempFile& file = *new (handle) TempFile{};
    file.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(handle) + realOffset);
    file.real->pMethods = nullptr;
    int status = platform->xOpen(platform, name, file.real, flags, openedFlags);
    if (status == SQLITE_OK)
        status = file.real->pMethods->xFileSize(file.real, &file.end);
    if (status != SQLITE_OK) {
        if (file.real->pMethods)
            file.real->pMethods->xClose(file.real);
        handle->pMethods = nullptr;
        return status;
    }
    handle->pMethods = &tempMethods;
    return SQLITE_OK;
}

const char* registerFileSystem()
{
    sqlite3_vfs* found = sqlite3_vfs_find(nullptr);
    if (!found)
        return nullptr;
    platform = found;
    // Every other call is the platform's, with its own data.
    fileSystem = *found;
    fileSystem.pNext = nullptr;
    fileSystem.zName = fileSystemName;
    fileSystem.szOsFile = realOffset + found->szOsFile;
    fileSystem.xOpen = open;
    return sqlite3_vfs_register(&fileSystem, 0) == SQLITE_OK ? fileSystemName : nullptr;
}

} // namespace

const char* sqliteTempFileSystem()
{
    static const char* const name = registerFileSystem();
    return name;
}

} // namespace zentyr::qe
