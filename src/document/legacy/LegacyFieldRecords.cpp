/*
 * Reads single tagged records of the file into plain structs. The readers of the fixed layouts
 * fetch a record through readEdition into a zeroed buffer as large as the longest edition, reset
 * their output, and pick 16-bit fields out by byte offset through the view that fieldsOf makes.
 * Since the output starts from its defaults, a short edition cannot leave values of an earlier
 * call in the fields it lacks. The two parse functions do the same with data that the caller has
 * already read.
 */
#include "document/legacy/LegacyFieldRecords.h"
#include "formula/FormulaKind.h"

#include "support/streams/LegacyBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <algorithm>
#include <array>
#include <span>

namespace zentyr {
namespace {

/// Reads a record of the tag up to the size of `bytes`; the answer's data is what the record had of them.
template <std::size_t Size>
Status readEdition(CSTLVFile& file, LegacyFieldTag tag, std::array<std::uint8_t, Size>& bytes, std::uint16_t& length)
{
    // Goes in as the room in `bytes` and comes back as the length that the callers compare with
    // their editions.
    length = Size;
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(tag), bytes.data(), length));
    return Status::ok;
}

// The view stops where the record's data stops, so the zeros behind a short record are not taken
// for stored fields. The minimum keeps first() inside the array, as a larger count would be
// undefined.
template <std::size_t Size>
LegacyBytes fieldsOf(const std::array<std::uint8_t, Size>& bytes, std::uint16_t length)
{
    return LegacyBytes(std::span(bytes).first(std::min<std::size_t>(length, Size)));
}

} // namespace

Status readLegacyReferenceHeader(CSTLVFile& file, LegacyReferenceHeader& header)
{
    constexpr std::uint16_t shortEdition = 2;
    std::array<std::uint8_t, 6> bytes{};
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readEdition(file, LegacyFieldTag::referenceHeader, bytes, length));
    // A length of 2 or of at least 6 passes. One of 4 is refused: it would hold the first column
    // but not the second.
    if (length != shortEdition && length < bytes.size())
        return reportError(FileError::invalidTlvRecord);
    header = {};
    const LegacyBytes fields = fieldsOf(bytes, length);
    fields.read(2, header.firstColumn);
    fields.read(4, header.secondColumn);
    return Status::ok;
}

Status readLegacyFormulaCounts(CSTLVFile& file, LegacyFormulaCounts& counts)
{
    std::array<std::uint8_t, 4> bytes{};
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readEdition(file, LegacyFieldTag::formulaCounts, bytes, length));
    counts = {};
    const LegacyBytes fields = fieldsOf(bytes, length);
    fields.read(0, counts.formulas);
    fields.read(2, counts.parameterFields);
    return Status::ok;
}

// Takes 10, 12 or at least 14 bytes; 11 and 13 are damage. Ten bytes end before the reference
// count and the kind, twelve before the kind, and what is lacking stays 0, which the check of the
// kind lets through.
Status readLegacyFormulaHeader(CSTLVFile& file, LegacyFormulaHeader& header)
{
    constexpr std::array<std::uint16_t, 2> shortEditions = {10, 12};
    std::array<std::uint8_t, 14> bytes{};
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readEdition(file, LegacyFieldTag::formulaHeader, bytes, length));
    if (length < bytes.size() && std::ranges::find(shortEditions, length) == shortEditions.end())
        return reportError(FileError::invalidTlvRecord);
    header = {};
    const LegacyBytes fields = fieldsOf(bytes, length);
    fields.read(0, header.valueType);
    fields.read(2, header.valueLength);
    fields.read(4, header.firstFlag);
    // The flags are not stored in the order of their names: the third lies at 6, before the second
    // at 8.
    fields.read(6, header.thirdFlag);
    fields.read(8, header.secondFlag);
    fields.read(10, header.referenceCount);
    fields.read(12, header.kind);
    // The kind is stored again as it stands when the report is saved: one that no formula has is damage.
    if (header.kind > static_cast<std::uint16_t>(FormulaKind::alertMessage))
        return reportError(FileError::invalidTlvRecord);
    return Status::ok;
}

Status readLegacyGroupOptions(CSTLVFile& file, LegacyGroupOptions& options)
{
    constexpr std::uint16_t shortEdition = 8;
    std::array<std::uint8_t, 16> bytes{};
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readEdition(file, LegacyFieldTag::groupOptions, bytes, length));
    // Reset before the length is tested, so that an unknown length answers with `read` false and
    // not with an earlier group's options.
    options = {};
    // Another length ends the group's record quietly: the group keeps the options it was made with.
    if (length != shortEdition && length != bytes.size())
        return Status::ok;
    options.read = true;
    const LegacyBytes fields = fieldsOf(bytes, length);
    fields.read(4, options.condition);
    fields.read(6, options.sortDirection);
    fields.read(8, options.specifiedGroupCount);
    fields.read(12, options.firstGroupSorting);
    fields.read(14, options.secondGroupSorting);
    return Status::ok;
}

Status readLegacySpecifiedGroup(CSTLVFile& file, LegacySpecifiedGroup& group)
{
    std::vector<std::uint8_t> data;
    RETURN_IF_ERROR(file.readRecordOfTag(tagOf(LegacyFieldTag::specifiedGroup), data));
    const LegacyBytes texts(data);
    group.first = texts.text(0);
    // The second text has no offset of its own; it starts where the first one ends.
    group.second = texts.text(texts.textEnd(0));
    return Status::ok;
}

Status parseLegacySummary(std::span<const std::uint8_t> data, LegacySummaryRecord& summary)
{
    constexpr std::size_t leastSize = 8;
    if (data.size() < leastSize)
        return reportError(FileError::invalidTlvRecord);
    const LegacyBytes fields(data);
    summary = {};
    fields.read(0, summary.operation);
    // The least record, 8 bytes, ends just before the section number. The flag tells such a record
    // from one that names section 0.
    summary.hasSection = fields.read(8, summary.section);
    return Status::ok;
}

LegacyParameterRecord parseLegacyParameter(std::span<const std::uint8_t> data)
{
    constexpr std::size_t textSize = 256;
    constexpr std::size_t nameOffset = 6;
    constexpr std::size_t promptOffset = nameOffset + textSize;
    constexpr std::size_t valueOffset = promptOffset + textSize;
    const LegacyBytes fields(data);
    LegacyParameterRecord parameter;
    fields.read(2, parameter.valueType);
    parameter.name = fields.text(nameOffset, textSize);
    parameter.promptText = fields.text(promptOffset, textSize);
    // The iterator may be moved on by 518 only when the data is longer than that. A record of 522
    // bytes gives a default value of 4 bytes; one of 518 or fewer gives none.
    if (data.size() > valueOffset)
        parameter.defaultValue.assign(data.begin() + valueOffset, data.end());
    return parameter;
}

} // namespace zentyr
