// The records of charts and of the analysis objects and definitions that charts and maps share, in report files
// (docs/report-files.md has the layouts). A chart is
//
//     180 { 179 { the picture object's 174 } extent }  part records  296 { } 284 { level kind id }
//     the value grid's records  285 { }  289 { the style }  297 { }  181 { }
#pragma once

#include "model/objects/ObjectRecordTags.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr::ChartRecord {

inline constexpr std::uint16_t version = 0x0700;
/// Searches for the records of an object give up at the end of the document.
inline constexpr std::uint16_t documentEnd = 101;

inline constexpr RecordType analysisObject{179, version, LengthWidth::byte, documentEnd};
inline constexpr RecordType chart{ObjectRecordTag::chart, version, LengthWidth::word, documentEnd};
inline constexpr RecordType chartEnd{181, version, LengthWidth::none, documentEnd};
inline constexpr RecordType analysisDefinition{284, version, LengthWidth::dword, documentEnd};
inline constexpr RecordType analysisDefinitionEnd{285, version, LengthWidth::none, documentEnd};
inline constexpr RecordType chartStyle{289, version, LengthWidth::dword, chartEnd.tag};
inline constexpr RecordType crossTabValueGrid{290, version, LengthWidth::dword, documentEnd};
inline constexpr RecordType crossTabValueGridEnd{291, version, LengthWidth::dword, analysisDefinitionEnd.tag};
inline constexpr RecordType chartDefinition{296, version, LengthWidth::dword, chartEnd.tag};
inline constexpr RecordType chartDefinitionEnd{297, version, LengthWidth::none, chartEnd.tag};

/// The first records of the value grids of each kind, by which a reader tells the kind.
namespace ValueGridTag {
inline constexpr std::uint16_t group = 287;
inline constexpr std::uint16_t crossTab = crossTabValueGrid.tag;
inline constexpr std::uint16_t olap = 292;
inline constexpr std::uint16_t detail = 294;
} // namespace ValueGridTag

} // namespace zentyr::ChartRecord
