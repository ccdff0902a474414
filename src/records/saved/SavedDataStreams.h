// The permanent streams of saved data in a report file, as the savers and loaders of saved data see them: opened by id
// and base name, counted while they are in use, released with or without removing them. The document's stream cache
// implements it for a storage.
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <string_view>

namespace zentyr {

class CSFileBase;
class StreamDocument;

enum class StreamAccess { read, create };

/// Where a store's part of one permanent stream lies.
struct SRStreamRef
{
    /// 0: the stream does not exist.
    std::uint32_t id = 0;
    std::wstring_view name;
    std::uint16_t version = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;

    bool exists() const { return id != 0; }
    friend bool operator==(const SRStreamRef&, const SRStreamRef&) = default;
};

class SavedDataStreams
{
public:
    /// Null if the stream cannot be opened or made. A stream is read from the storage that the saved data lives in,
    /// and made in the storage that is being written (the same one unless the report is saved elsewhere). Reading
    /// needs a use counted by `addUse`; making a stream counts its first use. It stays open until its last use is
    /// released.
    virtual CSFileBase* openStream(std::uint32_t id, std::wstring_view name, StreamAccess access) = 0;

    /// The document whose key enciphers the saved batches; null for none.
    virtual StreamDocument* document() = 0;

    /// Counts one more use of a stream that is known to exist, as a reader of saved data does.
    virtual Status addUse(std::uint32_t id, std::wstring_view name) = 0;

    /// Drops one use; at the last, closes the stream and, if asked, removes it from the storage.
    virtual void releaseStream(std::uint32_t id, std::wstring_view name, bool remove) = 0;

    /// A fresh id from the document's counter.
    virtual Status newStreamId(std::uint32_t& id) = 0;

    /// Whether the store's streams are in the storage that is being written, so their ids hold there.
    virtual bool isWritingOwnStorage() const = 0;

    /// Whether the document goes on with the file being written, and so adopts the streams written to it.
    virtual bool continuesWithWrittenFile() const = 0;

    /// While the document is being closed, released streams stay in the storage and keep their ids.
    virtual bool keepsReleasedStreams() const = 0;

protected:
    ~SavedDataStreams() = default;
};

/// A stream that the saved data names and its file cannot give: the file is damaged. Records
/// SavedDataError::savedStreamMissing over the damage, so that a host reads why, and gives it.
Status reportStreamNotInFile() noexcept;

} // namespace zentyr
