// A data source in miniature for the tests of saved records, the data view and the bursting indexes: spill files and
// saved-data streams in memory, a document that enciphers, and records of a small fixed layout.
//
//     0    u16  presence bits: bit 0 the key, bit 1 the name, bit 2 the note
//     4    i32  key
//     8    wchar_t[20]  name
//     48   wchar_t[300] note, 600 bytes: long enough to be kept outside the record
//     648  u32  trailer: the record's ordinal
#pragma once

#include "records/saved/SRSavedRecords.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/files/CSMemFile.h"
#include "support/streams/StreamDocument.h"
#include "tests/harness/MemoryFileBase.h"
#include "tests/harness/StatusChecks.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::test {

/// A file in memory that refuses to grow past a limit, as a full disk does.
class LimitedFile final : public MemoryFileBase
{
public:
    explicit LimitedFile(std::uint32_t limit) : m_limit(limit) {}

    Status write(const void* bytes, std::size_t count) override
    {
        // A write that would pass the limit is refused whole: with a limit of 50,000 and the
        // position at 49,990, ten bytes are written, while eleven give diskFull and store nothing.
        if (getPosition() + count > m_limit)
            return reportError(FileError::diskFull);
        return MemoryFileBase::write(bytes, count);
    }
    // The contents stay for the test to read.
    Status close() override { return Status::ok; }
    void abort() override {}

private:
    std::uint32_t m_limit;
};

struct MemorySpillStreams : SpillStreamSource
{
    CSFileBase* openStream(SpillStreamType, std::uint32_t& length) override
    {
        length = 0;
        // Each stream keeps the limit in force when it was opened, so a test must lower the limit
        // before the store opens its files. The unique_ptr keeps the returned address valid while
        // the vector grows.
        return files.emplace_back(std::make_unique<LimitedFile>(limit)).get();
    }
    // A discarded file stays in the vector, so a test can compare the count of discards with the
    // number of files ever opened.
    void releaseStream(CSFileBase&, bool discard) override { discarded += discard ? 1 : 0; }
    bool keepsClosedStreams() const override { return false; }

    std::uint32_t limit = CSFileBase::maximumLength;
    std::vector<std::unique_ptr<LimitedFile>> files;
    int discarded = 0;
};

struct EncipheringDocument final : StreamDocument
{
    EncipheringDocument() { settings.encryptionOn = true; }
    StreamSettings& streamSettings() override { return settings; }
    bool hasSlipStream(std::uint16_t) const override { return false; }
    std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t, DWORD, const wchar_t*, IStorage*) override { return {}; }
    StreamSettings settings;
};

/// The saved-data streams of one storage in memory, counted as the document's cache counts them.
struct MemorySavedStreams final : SavedDataStreams
{
    struct Entry
    {
        std::wstring name;
        std::unique_ptr<CSMemFile> file = std::make_unique<CSMemFile>();
        int uses = 0;
    };

    CSFileBase* openStream(std::uint32_t id, std::wstring_view name, StreamAccess access) override
    {
        // Opening an existing stream adds no use; only creating one starts the count at 1. A
        // missing stream opened for reading gives null, and so does an id that is held under
        // another name.
        auto found = streams.find(id);
        if (found == streams.end()) {
            if (access == StreamAccess::read)
                return nullptr;
            found = streams.emplace(id, Entry{.name = std::wstring(name), .uses = 1}).first;
        }
        return found->second.name == name ? found->second.file.get() : nullptr;
    }
    Status addUse(std::uint32_t id, std::wstring_view) override
    {
        const auto found = streams.find(id);
        if (found == streams.end())
            return reportError(Status::notSupported);
        ++found->second.uses;
        return Status::ok;
    }
    void releaseStream(std::uint32_t id, std::wstring_view, bool remove) override
    {
        const auto found = streams.find(id);
        // The count goes down for any stream found, whether or not it is to be removed, since the
        // decrement stands before the test of remove. A stream that a test set to 0 uses goes to
        // -1 and is erased as well when remove is given.
        if (found != streams.end() && --found->second.uses <= 0 && remove)
            streams.erase(found);
    }
    Status newStreamId(std::uint32_t& id) override
    {
        // Ids rise from 1, so 0 stays free to stand for no stream. A test that puts in streams
        // under ids of its own should move nextId past them, or a later id may meet one of them.
        id = nextId++;
        return Status::ok;
    }
    bool isWritingOwnStorage() const override { return ownStorage; }
    bool continuesWithWrittenFile() const override { return continues; }
    bool keepsReleasedStreams() const override { return keep; }
    StreamDocument* document() override { return &documentOfStreams; }

    std::map<std::uint32_t, Entry> streams;
    std::uint32_t nextId = 1;
    bool ownStorage = true;
    bool continues = true;
    bool keep = false;
    EncipheringDocument documentOfStreams;
};

/// The layout of the test records.
struct TestRecord
{
    static constexpr std::uint32_t keyOffset = 4;
    static constexpr std::uint32_t nameOffset = 8;
    static constexpr std::uint32_t nameBytes = 40;
    static constexpr std::uint32_t noteOffset = 48;
    static constexpr std::uint32_t noteBytes = 600;
    static constexpr std::uint32_t size = 652;

    std::vector<std::byte> bytes = std::vector<std::byte>(size);

    // Without a key the presence bit stays clear and the slot zero, and an empty name counts as an
    // absent one. The note's bit is not set here; a test that fills the note sets it itself if it
    // needs it.
    TestRecord(std::uint32_t ordinal, std::optional<std::int32_t> key, std::wstring_view name = {})
    {
        if (key) {
            bytes[0] |= std::byte{1};
            std::memcpy(bytes.data() + keyOffset, &*key, sizeof *key);
        }
        if (!name.empty()) {
            bytes[0] |= std::byte{2};
            // At most 19 characters, 38 of the 40 bytes, are copied, so the slot's last two bytes
            // stay zero and the text is always terminated.
            std::memcpy(bytes.data() + nameOffset, name.data(), std::min<std::size_t>(name.size(), 19) * 2);
        }
        std::memcpy(bytes.data() + size - 4, &ordinal, sizeof ordinal);
    }

    static std::int32_t keyOf(std::span<const std::byte> record)
    {
        std::int32_t key = 0;
        std::memcpy(&key, record.data() + keyOffset, sizeof key);
        return key;
    }
    static std::uint32_t ordinalOf(std::span<const std::byte> record)
    {
        std::uint32_t ordinal = 0;
        std::memcpy(&ordinal, record.data() + size - 4, sizeof ordinal);
        // The top bit is masked off, so an ordinal reads the same whether that bit is set or not.
        // This holds for ordinals below 2,147,483,648.
        return ordinal & 0x7FFF'FFFF;
    }
};

inline SRSortKey keyOnKey()
{
    return {.valueType = ValueType::int32, .length = 4, .byteOffset = TestRecord::keyOffset, .slotIndex = 0};
}

inline SRSortKey keyOnName()
{
    return {.valueType = ValueType::string,
            .length = TestRecord::nameBytes,
            .byteOffset = TestRecord::nameOffset,
            .slotIndex = 1};
}

// Answers a store's questions from plain members that a test may change before it makes the store.
// The store is handed a reference to the host, so a test declares the host first and lets it live
// longer.
class SavedDataHost : public SavedRecordsHost
{
public:
    SavedRecordsLayout currentLayout() const override { return layout; }
    std::span<const MemoField> memoFields(MemoList list) const override
    {
        // Only the database strings are reported; any other list gets an empty span. The span
        // points into longStrings, which must not be changed while a span is in use.
        return list == MemoList::databaseStrings ? std::span<const MemoField>(longStrings)
                                                 : std::span<const MemoField>();
    }
    std::span<const ItemField> textFields(RegionKind records) const override
    {
        return records == RegionKind::databaseRecords ? std::span<const ItemField>(texts)
                                                      : std::span<const ItemField>();
    }
    SpillStreamSource& spillStreams() override { return spill; }
    StreamDocument* document() override { return &saved.documentOfStreams; }
    SavedDataStreams* savedDataStreams() override { return &saved; }
    StringComparison stringComparison() const override { return strings; }

    SavedRecordsLayout layout{.databaseRecordSize = TestRecord::size, .unsorted = true};
    std::vector<MemoField> longStrings{{ValueType::string, TestRecord::noteOffset, TestRecord::noteBytes}};
    std::vector<ItemField> texts{{.isText = true, .offset = TestRecord::nameOffset, .size = TestRecord::nameBytes},
                                 {.isText = true, .offset = TestRecord::noteOffset, .size = TestRecord::noteBytes}};
    MemorySpillStreams spill;
    MemorySavedStreams saved;
    StringComparison strings;

    std::shared_ptr<SRSavedRecords> makeStore(bool sorted = false, std::uint32_t byteLimit = 0)
    {
        // The flag is written into the host's own layout, so it stays there after the call. With a
        // byteLimit of 0 the tests see batches of 804 test records: 804 * 652 = 524,208 bytes, and
        // one more would pass 524,288.
        layout.unsorted = !sorted;
        return SRSavedRecords::createForLayout(layout, *this, byteLimit);
    }
};

} // namespace zentyr::test
