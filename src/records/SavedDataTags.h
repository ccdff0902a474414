// The tags of the records that close the parts of a data source's saved form in its record stream
// (docs/saved-data.md). A reader that looks for a record within a part gives up at the part's end, and leaves that
// record for the part's own reader.
#pragma once

#include <cstdint>

namespace zentyr::SavedDataTag {

/// Ends the description of saved records: their sizes and streams, sort keys and bursting indexes.
inline constexpr std::uint16_t endOfSavedRecords = 46;
/// Ends a data source's records, its saved records and data view among them.
inline constexpr std::uint16_t endOfDataSource = 47;

} // namespace zentyr::SavedDataTag
