// The records in which report files hold the definitions of formula variables, and saved data their values.
#pragma once

#include "support/streams/CSRecordStream.h"

namespace zentyr::VariableRecord {

/// The number of definitions, which follow.
inline constexpr RecordType definitionsBegin{278, 0x0700};
inline constexpr RecordType definitionsEnd{279, 0x0700};
/// Name, type and scope.
inline constexpr RecordType definition{280, 0x0700};

/// The table's kind, the numbers of values and of library states that follow, and `currentValuesForm`.
inline constexpr RecordType valuesBegin{55, 0x0701};
inline constexpr RecordType valuesEnd{56, 0x0701};
/// The variable's index, the size that the value has when packed, the number of its items, and the value.
inline constexpr RecordType value{57, 0x0700};
/// The library's name, and the size and bytes of its state.
inline constexpr RecordType libraryState{58, 0x0701};

/// Says that the indexes of variables leave out the local ones.
inline constexpr std::uint16_t currentValuesForm = 1;

/// The versions of the archives of older files. Only the second has library states.
inline constexpr std::uint16_t legacyVersion = 0x0500;
inline constexpr std::uint16_t legacyVersionWithStates = 0x0501;

} // namespace zentyr::VariableRecord
