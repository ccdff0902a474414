// The records of OLAP grids and of what they share (member selections, level ranges, slice conditions, field entries)
// in report files. Every one has version 0x0700; the width of its length field is its row's.
#pragma once

#include "support/streams/CSRecordStream.h"

namespace zentyr::OlapRecord {

inline constexpr std::uint16_t version = 0x0700;
/// The version word of the archived forms of older report files.
inline constexpr std::uint16_t legacyVersion = 0x0500;
/// The later archived form of a selection and a slice condition, which holds one member list.
inline constexpr std::uint16_t legacyVersionWithList = 0x0501;

inline constexpr RecordType selection{225, version, LengthWidth::word};
inline constexpr RecordType selectionEnd{226, version, LengthWidth::none};
inline constexpr RecordType memberList{227, version, LengthWidth::dword};
inline constexpr RecordType sliceCondition{228, version, LengthWidth::word};
inline constexpr RecordType levelRange{355, version, LengthWidth::word};
inline constexpr RecordType levelRangeEnd{356, version, LengthWidth::none};
inline constexpr RecordType fieldEntry{364, version, LengthWidth::dword};
inline constexpr RecordType column{208, version, LengthWidth::byte};
inline constexpr RecordType columnEnd{209, version, LengthWidth::none};
inline constexpr RecordType row{212, version, LengthWidth::byte};
inline constexpr RecordType rowEnd{213, version, LengthWidth::none};
inline constexpr RecordType cell{217, version, LengthWidth::byte};
inline constexpr RecordType cellEnd{218, version, LengthWidth::none};
inline constexpr RecordType groupCondition{221, version, LengthWidth::byte};
inline constexpr RecordType groupConditionEnd{222, version, LengthWidth::none};

} // namespace zentyr::OlapRecord

namespace zentyr {

class CSArchive;

/// Begins an archived form that is only loaded and has both versions: Status::notSupported when storing, and
/// StreamError::badVersion for any other version.
Status readOlapLegacyVersion(CSArchive& archive, std::uint16_t& version);

} // namespace zentyr
