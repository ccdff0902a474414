// The batches of saved records, each compressed and enciphered on its own, that a report saved with its data keeps in
// its saved-data streams (docs/saved-data.md).
//
// A batch's vector is its four state words (capacity, count, record size, number), of which the file keeps only some:
// the description (record 109) gives the count, and the data source's record 45 the sizes. The others are found by
// trying each candidate against the zlib header that the batch must begin with, and kept if the whole batch expands.
#pragma once

#include "support/streams/CipherSettings.h"
#include "tests/stress/ReportImage.h"

#include <vector>

namespace zentyr::stress {

struct Seed;

struct SavedBlock
{
    std::size_t streamEntry = 0;        ///< Of the image: the stream that holds the batch.
    std::size_t descriptionsStream = 0; ///< Of the seed's record streams: the one that describes the batch.
    std::size_t description = 0;        ///< Of that stream's records: record 109.
    CipherIV iv{};
    Bytes expanded;
};

/// The batches of a seed that could be found and expanded.
std::vector<SavedBlock> findSavedBlocks(const Seed& seed);

/// The batch compressed and enciphered again.
Bytes packBlock(const Bytes& expanded, const CipherIV& iv);

} // namespace zentyr::stress
