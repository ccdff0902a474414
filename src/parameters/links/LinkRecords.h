// The records of the link list of a subreport object (docs/report-files.md has the layout).
#pragma once

#include "support/streams/CSRecordStream.h"

namespace zentyr::LinkRecord {

inline constexpr std::uint16_t version = 0x0700;
inline constexpr std::uint16_t legacyVersion = 0x0500;
/// Adds the select field.
inline constexpr std::uint16_t legacySelectFieldVersion = 0x0501;

inline constexpr RecordType count{259, version, LengthWidth::byte};
inline constexpr RecordType list{260, version, LengthWidth::byte};
inline constexpr RecordType listEnd{261, version, LengthWidth::none};
inline constexpr RecordType item{262, version, LengthWidth::byte};

} // namespace zentyr::LinkRecord
