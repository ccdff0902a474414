// The records of maps in report files (docs/report-files.md has the layouts). A map is
//
//     182 { 179 { the picture object's 174 } size pair }  part records  281 { geographic field }
//     284 { } the value grid's records 285 { }  283 { the style } and its kind's record  282 { }  183 { }
#pragma once

#include "model/objects/ObjectRecordTags.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr::MapRecord {

inline constexpr std::uint16_t version = 0x0700;
inline constexpr std::uint16_t documentEnd = 101;

inline constexpr RecordType map{ObjectRecordTag::map, version, LengthWidth::dword, documentEnd};
inline constexpr RecordType mapEnd{183, version, LengthWidth::none, documentEnd};
inline constexpr RecordType definition{281, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType definitionEnd{282, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType style{283, version, LengthWidth::dword, mapEnd.tag};

/// The records of each kind of theme, by the kind's number.
inline constexpr RecordType ranged{298, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType dotDensity{299, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType graduatedSymbols{300, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType pieCharts{301, version, LengthWidth::dword, mapEnd.tag};
inline constexpr RecordType barCharts{302, version, LengthWidth::dword, mapEnd.tag};

/// A map instance's geoset (DSGeoset.h): its own records, met among those of the instances, where a search gives up at
/// record 2.
inline constexpr std::uint16_t geosetVersion = 0x0701;
inline constexpr std::uint16_t instancesEnd = 2;
inline constexpr RecordType geoset{72, geosetVersion, LengthWidth::dword, instancesEnd};
inline constexpr RecordType geosetEnd{73, geosetVersion, LengthWidth::dword, instancesEnd};
inline constexpr RecordType geosetLayer{74, geosetVersion, LengthWidth::dword, instancesEnd};
inline constexpr RecordType geosetView{75, geosetVersion, LengthWidth::dword, instancesEnd};

} // namespace zentyr::MapRecord
