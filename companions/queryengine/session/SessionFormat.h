// The saved session. Every number is 32 bits, little-endian; a list is a count and its elements; a text is a list of
// UTF-16 units.
//
//     session      "ZTQE", version, size in bytes of the rest, list of connection, list of table, list of link
//     connection   driver, list of property
//     property     name, localized name, description, type, options, value, list of property
//     table        connection's id, kind, schema, name, description, alias, overridden name, is a data object,
//                  list of parameter, command text, list of field; from version 2 then the older report's second
//                  table text, its location, and its description (a list of bytes, a number each); from version 3
//                  then its list of index and the name of the index in use
//     index        name, number of key fields, three words (a number each)
//     parameter    column, direction, allows null, allows multiple values, default value; from version 4 then its
//                  way of asking: allows discrete values, allows ranges, placed in a group, group number, group is
//                  exclusive, mode, minimum (a value), maximum (a value), edit mask, allows editing, sort method,
//                  sort on, display
//     field        column, is listed
//     column       name, type, length, description, server compares
//     link         "from" field's id, "to" field's id, join, comparison
//     value        VARTYPE, then a text for VT_BSTR, or the VARIANT's eight bytes of data for any other
//
// Ids are not written. They count from 1 over the connections, each table followed by its fields, and the links.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <cstdint>

namespace zentyr::qe {

inline constexpr std::uint32_t sessionSignature = 0x4551545A;
inline constexpr std::uint32_t sessionVersion = 4;
/// The first version, whose tables end with their fields.
inline constexpr std::uint32_t firstSessionVersion = 1;
/// The first whose tables keep what an older report handed on: its texts and description, then its indexes.
inline constexpr std::uint32_t legacyTextsVersion = 2;
inline constexpr std::uint32_t legacyIndexesVersion = 3;
/// The first whose parameters keep how a report is to ask for their values.
inline constexpr std::uint32_t parameterPromptingVersion = 4;

/// Whether eight bytes are the whole of such a value. Values of other types are saved as empty.
constexpr bool isPlainData(std::uint32_t type)
{
    return type <= VT_DATE || type == VT_BOOL || (type >= VT_I1 && type <= VT_UINT);
}

} // namespace zentyr::qe
