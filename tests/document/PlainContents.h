// The records of a report's "Contents", deciphered and expanded.
#pragma once

#include "support/files/CSOleStreamFile.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/CSZFileBufferCompressor.h"
#include "tests/harness/StatusChecks.h"

#include <vector>

namespace zentyr::test {

inline std::vector<std::uint8_t> plainContents(IStorage& storage)
{
    CSOleStreamFile file;
    EXPECT_OK(file.openStream(storage, L"Contents"));
    CipherIV vector{};
    std::uint32_t bodyStart = 0;
    {
        CSRecordStream stream(file, 0x700);
        RecordHeader header;
        EXPECT_OK(stream.readRecordHeader(header));
        EXPECT_OK(stream.read(unused<std::uint16_t>(), unused<std::uint16_t>(), unused<std::uint16_t>(), vector));
        EXPECT_OK(stream.closeRecord());
        bodyStart = stream.tell();
    }

    CSZFileBufferCompressor body(file, bodyStart);
    body.setKeyAndIV(installationStreamKey(), vector);
    body.beginRead();
    std::vector<std::uint8_t> records;
    std::uint8_t chunk[4096];
    for (std::uint32_t count = 0; succeeded(body.read(chunk, sizeof chunk, count)) && count > 0;)
        records.insert(records.end(), chunk, chunk + count);
    return records;
}

} // namespace zentyr::test
