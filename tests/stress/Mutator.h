// Makes a damaged report file from a sound one: raw bytes of the compound file or of one stream, a batch of saved
// records, or the records of a record stream, each after it is expanded and deciphered and before it is packed again.
#pragma once

#include "tests/stress/PackedStream.h"
#include "tests/stress/RecordLayout.h"
#include "tests/stress/ReportImage.h"
#include "tests/stress/SavedBlocks.h"

#include <random>
#include <string>

namespace zentyr::stress {

using Random = std::mt19937_64;

/// A sound report file, read and laid out once.
struct Seed
{
    std::wstring name;
    Bytes file;
    ReportImage image;

    struct StreamLayout
    {
        std::size_t entry = 0;
        std::optional<PackedStream> packed; ///< Else the stream is plain records.
        RecordLayout layout;
    };
    std::vector<StreamLayout> recordStreams;
    std::vector<SavedBlock> savedBlocks;

    bool load(const std::wstring& path);
};

class Mutator
{
public:
    /// Writes the damaged file; `description` says what was done to it.
    static bool writeMutant(const Seed& seed, Random& random, const std::wstring& path, std::string& description);

    /// Damages a flat file of tagged records, such as a query file: its raw bytes, or its records as they are laid
    /// out. Says what was done.
    static std::string damageRecordFile(Bytes& file, Random& random);

    /// Damages a file of a layout of its own, such as a data environment's cache file, as raw bytes.
    static std::string damageBinaryFile(Bytes& file, Random& random);

    /// Damages a text file of lines, such as a designer file: its raw bytes, or its lines (one dropped, doubled or
    /// moved, a blank line put in, a value made a telling number, a line made longer than a reader's buffer).
    static std::string damageTextFile(Bytes& file, Random& random);
};

} // namespace zentyr::stress
