// The records of the grid bases in report files and page files (docs/report-files.md has the layouts).
#pragma once

#include "interfaces/EpfRecords.h"
#include "model/objects/ObjectRecords.h"

namespace zentyr::GridRecord {

inline constexpr std::uint16_t version = ObjectFileRecord::version;
/// What closes the report's contents, where every search for a record gives up.
inline constexpr std::uint16_t endOfContents = 101;

inline constexpr RecordType gridObject{184, version, LengthWidth::word};
inline constexpr RecordType group{203, version, LengthWidth::byte};
inline constexpr RecordType column{204, version, LengthWidth::byte};
inline constexpr RecordType row{205, version, LengthWidth::byte};
inline constexpr RecordType cell{214, version, LengthWidth::byte};
inline constexpr RecordType lineSet{323, version, LengthWidth::byte};
inline constexpr RecordType lineSetEnd{324, version, LengthWidth::none};
inline constexpr RecordType lineFormat{325, version, LengthWidth::byte};

/// The first column record of each kind, where the search for a grid's line set stops.
inline constexpr std::uint16_t crossTabColumnTag = 206;
inline constexpr std::uint16_t olapGridColumnTag = 208;

inline constexpr RecordType gridPage = ObjectFileRecord::inPages(EpfTag::gridDefinitionObject);
inline constexpr RecordType lineStylePage = ObjectFileRecord::inPages(EpfTag::gridLineStyle, LengthWidth::byte);

/// The older files' archived form of the grid bases.
inline constexpr std::uint16_t legacyVersion = ObjectFileRecord::legacyVersion;

} // namespace zentyr::GridRecord
