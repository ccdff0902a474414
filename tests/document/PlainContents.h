// The records of a report's "Contents", or of another record stream, deciphered and expanded.
#pragma once

#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/CSZFileBufferCompressor.h"
#include "tests/harness/StatusChecks.h"

#include <vector>

namespace zentyr::test {

/// The records after a record stream's header, deciphered where the header says that they are enciphered, and
/// expanded; from the file's position on.
inline std::vector<std::uint8_t> plainRecords(CSFileBase& file)
{
    std::uint16_t enciphered = 0;
    CipherIV vector{};
    std::uint32_t bodyStart = 0;
    {
        CSRecordStream stream(file, 0x700);
        RecordHeader header;
        EXPECT_OK(stream.readRecordHeader(header));
        EXPECT_OK(stream.read(enciphered, unused<std::uint16_t>(), unused<std::uint16_t>()));
        if (enciphered)
            EXPECT_OK(stream.read(vector));
        EXPECT_OK(stream.closeRecord());
        bodyStart = stream.tell();
    }

    CSZFileBufferCompressor body(file, bodyStart);
    if (enciphered)
        body.setKeyAndIV(installationStreamKey(), vector);
    body.beginRead();
    std::vector<std::uint8_t> records;
    std::uint8_t chunk[4096];
    for (std::uint32_t count = 0; succeeded(body.read(chunk, sizeof chunk, count)) && count > 0;)
        records.insert(records.end(), chunk, chunk + count);
    return records;
}

inline std::vector<std::uint8_t> plainContents(IStorage& storage)
{
    CSOleStreamFile file;
    EXPECT_OK(file.openStream(storage, L"Contents"));
    return plainRecords(file);
}

} // namespace zentyr::test
