// The records of a cross-tab in report files (docs/report-files.md has the layouts). The grid bases that these nest
// have their own records in model/grid.
#pragma once

#include "model/objects/ObjectRecordTags.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr::CrossTabRecord {

inline constexpr std::uint16_t version = 0x0700;

inline constexpr RecordType object{ObjectRecordTag::crossTab, version, LengthWidth::word};
inline constexpr RecordType objectEnd{186, version, LengthWidth::none};
inline constexpr RecordType column{206, version, LengthWidth::byte};
inline constexpr RecordType columnEnd{207, version, LengthWidth::none};
inline constexpr RecordType row{210, version, LengthWidth::byte};
inline constexpr RecordType rowEnd{211, version, LengthWidth::none};
inline constexpr RecordType cell{215, version, LengthWidth::byte};
inline constexpr RecordType cellEnd{216, version, LengthWidth::none};
inline constexpr RecordType fieldGrid{219, version, LengthWidth::byte};
inline constexpr RecordType fieldGridEnd{220, version, LengthWidth::none};
inline constexpr RecordType groupCondition{223, version, LengthWidth::none};
inline constexpr RecordType groupConditionEnd{224, version, LengthWidth::none};

} // namespace zentyr::CrossTabRecord
