// The records in which highlighting items and their values are stored in report files.
//
//   191  an item's body: operator, border style, font colour, background colour, font style, and its two values,
//        either as formula texts (the oldest form, a current-value item alone) or as value records
//   340  a current-value item: a body 191
//   341  a grid-value item: a body 191, then the grid value's name
//   342  a field-value item: a body 191, then the compared field's reference
//   343  the empty part that every value record begins with
//   344 to 350  the values, one tag a kind (HighlightingValueKind)
#pragma once

#include "formats/highlighting/HighlightingValue.h"
#include "support/streams/CSRecordStream.h"

#include <functional>

namespace zentyr {

inline constexpr std::uint16_t highlightingRecordVersion = 0x0700;

inline constexpr RecordType highlightingBodyRecord{.tag = 191, .version = highlightingRecordVersion};
inline constexpr RecordType currentValueItemRecord{.tag = 340, .version = highlightingRecordVersion};
inline constexpr RecordType gridValueItemRecord{.tag = 341, .version = highlightingRecordVersion};
inline constexpr RecordType fieldValueItemRecord{.tag = 342, .version = highlightingRecordVersion};
inline constexpr RecordType highlightingValueBaseRecord{.tag = 343, .version = highlightingRecordVersion};

inline constexpr std::uint16_t firstHighlightingValueTag = 344;
inline constexpr std::uint16_t lastHighlightingValueTag = 350;

constexpr RecordType highlightingValueRecord(HighlightingValueKind kind)
{
    return {.tag = static_cast<std::uint16_t>(kind), .version = highlightingRecordVersion};
}

/// Passes over records until one whose tag is wanted, and opens it. At the end of the document (tag 101) it gives
/// StreamError::recordNotFound; for a version above 0x0700 StreamError::badVersion.
Status findHighlightingRecord(CSRecordStream& stream, const std::function<bool(std::uint16_t)>& isWanted,
                              RecordHeader& header);

inline Status findHighlightingRecord(CSRecordStream& stream, std::uint16_t firstTag, std::uint16_t lastTag,
                                     RecordHeader& header)
{
    return findHighlightingRecord(stream, [=](std::uint16_t tag) { return tag >= firstTag && tag <= lastTag; }, header);
}

} // namespace zentyr
