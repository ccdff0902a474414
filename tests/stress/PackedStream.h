// A record stream that opens with a header record: the header's bytes as they are, and the records after it expanded
// and deciphered, so that they can be changed and packed again with the same key and vector.
#pragma once

#include "support/streams/CipherSettings.h"
#include "tests/stress/ReportImage.h"

#include <optional>

namespace zentyr::stress {

struct PackedStream
{
    Bytes header;
    Bytes records;
    Encipherment cipher;

    /// std::nullopt if the bytes do not open with a header record whose body can be expanded.
    static std::optional<PackedStream> unpack(const Bytes& stored);

    /// The header, then the records compressed and enciphered as a writer of the stream would.
    Bytes pack() const;
};

} // namespace zentyr::stress
