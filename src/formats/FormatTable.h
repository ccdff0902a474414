// The constant table that describes one kind of format: its options, its condition formulas and its records.
//
// Comparing, merging, evaluating and the record, archive and legacy forms all follow from the table, so a new option is
// a member and a row. RDFormatOptionsBase.h tells how a kind is put together; field/RDStringFieldFormat.cpp is a
// short example.
#pragma once

#include "formats/OptionAccess.h"
#include "formula/FormatPropertyId.h"
#include "support/streams/CSRecordStream.h"

#include <cstdint>
#include <limits>
#include <span>

namespace zentyr {

class RDFormulaFieldDefinition;

/// One bit of a format's option mask, or several; 0 for what the mask does not cover.
using OptionBits = std::uint32_t;

/// The oldest stored form that holds an option or a formula. Archive copies hold all but `never`.
enum class Stored {
    always,
    sinceSecondLegacy, ///< from version 0x0501 of the legacy archive
    sinceRecords,
    ifMore, ///< appended to the record later: read only while the record has bytes left
    never,
};

struct OptionRow
{
    OptionAccess access;
    OptionBits bit = 0; ///< Options that are edited together share one.
    Stored stored = Stored::always;
};

/// The numbers that a formula may yield.
struct ResultRange
{
    std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    bool wholeOnly = true;
};

inline constexpr ResultRange anyWholeNumber;
inline constexpr ResultRange anyColour{0, std::numeric_limits<std::uint32_t>::max()};
inline constexpr ResultRange anyNumber{.wholeOnly = false};

/// From 0 to the last value of an enumeration.
template <class Choice>
constexpr ResultRange upTo(Choice last)
{
    return {0, static_cast<std::int64_t>(last)};
}

enum class ConditionUse {
    open,       ///< setConditionFormula and getConditionFormula reach it
    storedOnly, ///< evaluated like any other, but not offered to the user
    dropped,    ///< has its place in the stored forms, and is never kept
};

struct ConditionRow
{
    FormatPropertyId property; ///< Identifies the row. One row of a table may have `none`.
    OptionBits bit = 0;
    /// Gives the formula its default attribute, and takes its result. Empty if the class evaluates the formula itself.
    OptionAccess access = {};
    ResultRange range = {}; ///< Means nothing for flags and texts.
    Stored stored = Stored::always;
    ConditionUse use = ConditionUse::open;
};

inline constexpr std::uint16_t formatRecordVersion = 0x0700;
inline constexpr std::uint16_t formatExportVersion = 0x0550;
inline constexpr std::uint16_t formatLegacyVersion = 0x0500;

/// A record of a report file.
constexpr RecordType formatRecord(std::uint16_t tag, LengthWidth width)
{
    return {.tag = tag, .version = formatRecordVersion, .width = width};
}

/// A record of an encapsulated page.
constexpr RecordType formatExportRecord(std::uint16_t tag, LengthWidth width = LengthWidth::word)
{
    return {.tag = tag, .version = formatExportVersion, .width = width};
}

struct FormatTable
{
    std::span<const OptionRow> options;       ///< In the order of the record.
    std::span<const ConditionRow> conditions; ///< In the order of evaluation.
    RecordType instanceRecord;
    RecordType conditionRecord; ///< Holds the instance record, and then the formulas.

    // Each of these may be left empty, and is then the order before it.
    std::span<const OptionAccess> archiveOptions = {};
    std::span<const FormatPropertyId> recordFormulas = {};
    std::span<const FormatPropertyId> archiveFormulas = {};

    /// Whether the legacy form opens with a version word of RDFormatOptionsBase, before the class's own.
    bool hasLegacyBaseVersion = true;
    /// Drops a formula read from a record if it does not suit its row. Without this, all are kept.
    bool (*acceptsStoredFormula)(FormatPropertyId property, const RDFormulaFieldDefinition& formula) = nullptr;
};

/// The flag byte of an export record; the first flag is its lowest bit.
constexpr std::uint8_t packFlags(std::initializer_list<bool> flags)
{
    unsigned packed = 0;
    unsigned position = 0;
    for (const bool flag : flags)
        packed |= unsigned{flag} << position++;
    return static_cast<std::uint8_t>(packed);
}

} // namespace zentyr
