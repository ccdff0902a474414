// The field records of a report of version 4 and earlier, read into plain values by their editions: the header of a
// field reference, the counts of formulas and parameters, the formula header and the group options. What they
// describe becomes the report's fields, sorts and groups in the reader (RDLegacyReportReader.h).
//
//     4103 reference header   0 (not used)  2 first column  4 second column           editions: 2, 6 or more
//     4107 formula counts     0 formulas    2 parameter fields                         editions: 2, 4 or more
//     4108 formula header     0 value type  2 value length  4 first flag  6 third flag  8 second flag
//                             10 field references that follow  12 formula kind        editions: 10, 12, 14 or more
//     4114 group options      0 (2 words not used)  4 condition  6 sort direction  8 specified groups
//                             10 (not used)  12 first group-sorting setting  14 second  editions: 8 or 16
//     4112 summary            0 operation  4 (not used)  8 legacy section number of the group   at least 8 bytes
//     4157 specified group    two 8-bit texts, one after the other
//     4161 parameter field    2 value type  6 name (256 bytes)  262 prompting text (256 bytes)  518 default value
#pragma once

#include "support/Status.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class CSTLVFile;

enum class LegacyFieldTag : std::uint16_t {
    referenceHeader = 0x1007,
    databaseField = 0x1008,
    formulaCounts = 0x100B,
    formulaHeader = 0x100C,
    formulaName = 0x100D,
    formulaText = 0x100E,
    summary = 0x1010,
    sortField = 0x1011,
    groupOptions = 0x1012,
    specialField = 0x1014,
    nameOnly = 0x1018,
    prefixedDatabaseField = 0x102C,
    specifiedGroup = 0x103D,
    firstOthersName = 0x103E,
    secondOthersName = 0x103F,
    groupNameField = 0x1040,
    parameterField = 0x1041,
};

constexpr std::uint16_t tagOf(LegacyFieldTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

struct LegacyReferenceHeader
{
    std::uint16_t firstColumn = 0;
    std::uint16_t secondColumn = 0;
};

struct LegacyFormulaCounts
{
    std::uint16_t formulas = 0;
    std::uint16_t parameterFields = 0;
};

struct LegacyFormulaHeader
{
    std::uint16_t valueType = 0;
    std::uint16_t valueLength = 0;
    /// The formula reads database fields.
    std::uint16_t firstFlag = 0;
    /// The formula uses summaries.
    std::uint16_t secondFlag = 0;
    /// The formula uses running totals.
    std::uint16_t thirdFlag = 0;
    std::uint16_t referenceCount = 0;
    std::uint16_t kind = 0;
};

/// A group's options; a record of another length than the two editions leaves `read` false.
struct LegacyGroupOptions
{
    bool read = false;
    std::uint16_t condition = 0;
    /// 0 ascending, 1 descending, 2 original order, 3 specified order.
    std::uint16_t sortDirection = 0;
    std::uint16_t specifiedGroupCount = 0;
    std::uint16_t firstGroupSorting = 0;
    std::uint16_t secondGroupSorting = 0;
};

struct LegacySummaryRecord
{
    std::uint16_t operation = 0;
    bool hasSection = false;
    std::uint16_t section = 0;
};

struct LegacyParameterRecord
{
    std::uint16_t valueType = 0;
    std::wstring name;
    std::wstring promptText;
    /// In the raw form of the value type.
    std::vector<std::uint8_t> defaultValue;
};

/// The two names of a specified group: its own, and that of the range it stands for.
struct LegacySpecifiedGroup
{
    std::wstring first;
    std::wstring second;
};

Status readLegacyReferenceHeader(CSTLVFile& file, LegacyReferenceHeader& header);
Status readLegacyFormulaCounts(CSTLVFile& file, LegacyFormulaCounts& counts);
Status readLegacyFormulaHeader(CSTLVFile& file, LegacyFormulaHeader& header);
Status readLegacyGroupOptions(CSTLVFile& file, LegacyGroupOptions& options);
Status readLegacySpecifiedGroup(CSTLVFile& file, LegacySpecifiedGroup& group);

/// The data of a second record of a field reference, which the caller has read.
Status parseLegacySummary(std::span<const std::uint8_t> data, LegacySummaryRecord& summary);
LegacyParameterRecord parseLegacyParameter(std::span<const std::uint8_t> data);

/// A special field's kind as the field manager numbers it: the kinds above 3 moved up by two.
constexpr std::uint16_t convertLegacySpecialFieldKind(std::uint16_t kind)
{
    constexpr std::uint16_t lastUnmovedKind = 3;
    constexpr std::uint16_t kindsInserted = 2;
    return kind > lastUnmovedKind ? static_cast<std::uint16_t>(kind + kindsInserted) : kind;
}

} // namespace zentyr
