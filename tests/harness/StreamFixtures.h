// Stored forms in memory, for tests: bytes written out by hand, and round trips through archives and record streams.
//
//     const auto bytes = storedRecords([&](CSRecordStream& stream) { return field.writeRecords(stream); });
//     EXPECT_EQ(toHex(bytes), "40 29 02 00 01");
//     ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return copy.readRecords(stream); }));
#pragma once

#include "support/files/CSMemFile.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamDocument.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

constexpr std::uint16_t defaultRecordVersion = 0x0700;

/// A document that is only its settings and a storage in memory.
class MemoryStreamDocument : public StreamDocument
{
public:
    MemoryStreamDocument() { EXPECT_EQ(createMemoryStorage(storage), Status::ok); }
    virtual ~MemoryStreamDocument() = default;

    StreamSettings& streamSettings() override { return settings; }
    bool hasSlipStream(std::uint16_t id) const override { return slipStreamIds.contains(id); }

    std::unique_ptr<CSOleStreamFile> openStream(std::uint32_t id, DWORD mode, const wchar_t* baseName,
                                                IStorage* within) override
    {
        const std::wstring name =
            std::wstring(baseName ? baseName : L"Binary Data") + L' ' + std::to_wstring(id) + L'l';
        IStorage& parent = within ? *within : *storage;
        auto file = std::make_unique<CSOleStreamFile>();
        const Status status =
            (mode & STGM_CREATE) ? file->createStream(parent, name, mode) : file->openStream(parent, name, mode);
        return succeeded(status) ? std::move(file) : nullptr;
    }

    StreamSettings settings;
    std::set<std::uint16_t> slipStreamIds;
    ComPtr<IStorage> storage;
};

/// The bytes of pairs of hexadecimal digits, with blanks anywhere between them. 'Text' stands for its ASCII bytes.
inline std::vector<std::byte> fromHex(std::string_view text)
{
    std::vector<std::byte> bytes;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\'')
            quoted = !quoted;
        else if (quoted)
            bytes.push_back(static_cast<std::byte>(text[i]));
        else if (text[i] != ' ')
            bytes.push_back(static_cast<std::byte>(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16)));
    }
    return bytes;
}

/// As "00 1F A0".
inline std::string toHex(std::span<const std::byte> bytes)
{
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::byte byte : bytes) {
        const auto value = std::to_integer<unsigned>(byte);
        text += {digits[value >> 4], digits[value & 0xF], ' '};
    }
    return text.substr(0, text.empty() ? 0 : text.size() - 1);
}

/// Compares bytes with the text that fromHex takes: `EXPECT_TRUE(hasBytes(bytes, "0029 'Name' 00"))`.
inline testing::AssertionResult hasBytes(std::span<const std::byte> bytes, std::string_view expected)
{
    const std::string actualHex = toHex(bytes);
    const std::string expectedHex = toHex(fromHex(expected));
    if (actualHex == expectedHex)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\n  actual: " << actualHex << "\nexpected: " << expectedHex;
}

/// The plain records that a function writes, which must succeed.
template <class Write>
std::vector<std::byte> storedRecords(Write write, RecordOptions options = {}, StreamDocument* document = nullptr)
{
    CSMemFile file;
    CSRecordStream stream(file, defaultRecordVersion);
    stream.options() = options;
    stream.setDocument(document);
    EXPECT_EQ(write(stream), Status::ok);
    EXPECT_EQ(stream.flushBuffer(), Status::ok);
    return file.detach();
}

/// What a function gives that reads from these bytes.
template <class Read>
Status loadRecords(std::span<const std::byte> bytes, Read read, StreamDocument* document = nullptr)
{
    CSMemFile file(bytes);
    CSRecordStream stream(file, defaultRecordVersion);
    stream.setDocument(document);
    return read(stream);
}

/// The tags of the records in these bytes, in the order written; each record is skipped whole.
inline std::vector<int> recordTags(std::span<const std::byte> bytes)
{
    std::vector<int> tags;
    EXPECT_EQ(loadRecords(bytes,
                          [&](CSRecordStream& stream) {
                              for (RecordHeader header; stream.tell() < bytes.size();) {
                                  RETURN_IF_ERROR(stream.readRecordHeader(header));
                                  tags.push_back(header.tag);
                                  RETURN_IF_ERROR(stream.closeRecord());
                              }
                              return Status::ok;
                          }),
              Status::ok);
    return tags;
}

/// Writes records as a report file has them, and reads them back.
template <class Write, class Read>
Status roundTripRecords(Write write, Read read, StreamDocument* document = nullptr)
{
    return loadRecords(storedRecords(write, contentsRecordOptions, document), read, document);
}

/// The bytes that a function stores in an archive, which must succeed.
template <class Store>
std::vector<std::byte> storedArchive(Store store, StreamDocument* document = nullptr)
{
    CSMemFile file;
    CSArchive archive(file, ArchiveMode::store);
    archive.setDocument(document);
    EXPECT_EQ(store(archive), Status::ok);
    EXPECT_EQ(archive.close(), Status::ok);
    return file.detach();
}

/// What a function gives that loads from an archive on these bytes.
template <class Load>
Status loadArchive(std::span<const std::byte> bytes, Load load, StreamDocument* document = nullptr)
{
    CSMemFile file(bytes);
    CSArchive archive(file, ArchiveMode::load);
    archive.setDocument(document);
    return load(archive);
}

template <class Store, class Load>
Status roundTripArchive(Store store, Load load, StreamDocument* document = nullptr)
{
    return loadArchive(storedArchive(store, document), load, document);
}

/// Expects `load`, a function of a span of bytes, to fail for every beginning of the bytes that is short of them all.
template <class Load>
void expectTruncationsFail(std::span<const std::byte> bytes, Load load)
{
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_NE(load(bytes.first(length)), Status::ok) << "with " << length << " of " << bytes.size() << " bytes";
}

} // namespace zentyr::test
