/*
 * Reads the fixed-layout records of sections, lines, borders and fonts into plain structs. The
 * four record readers follow one pattern: fetch the record by its tag into a zeroed buffer, reset
 * the result and pick the fields out by offset. They share no state but the position in the file,
 * so they have to be called in the order in which the records are stored. peekLegacyTag looks
 * ahead for an optional record without consuming it.
 */
#include "document/legacy/LegacySectionRecords.h"

#include "support/streams/LegacyBytes.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace zentyr {
namespace {

constexpr std::uint16_t tagOf(LegacySectionTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

// The kinds are sparse numbers, so a record's kind is looked up in this list instead of being
// tested against a range: 3500 lies between two kinds and is refused.
constexpr LegacySectionKind sectionKinds[] = {
    LegacySectionKind::reportHeader, LegacySectionKind::pageHeader,  LegacySectionKind::groupHeader,
    LegacySectionKind::details,      LegacySectionKind::groupFooter, LegacySectionKind::grandTotals,
    LegacySectionKind::pageFooter,   LegacySectionKind::summary,
};

/// The first edition of the section record, which lacks the last three options and the graphic objects.
constexpr std::uint16_t firstSectionEdition = 14;
constexpr std::uint16_t lineEditions[] = {4, 8};
constexpr std::uint16_t borderSize = 22;
constexpr std::uint16_t fontSize = 43;
constexpr std::size_t faceSize = 32;
constexpr std::uint16_t highestSecondAttribute = 2;
constexpr std::int32_t twipsPerPoint = 20;
/// White, which files older than 2.0 stored for no background.
constexpr std::int32_t oldNoBackground = 0xFFFFFF;
constexpr std::int32_t noBackground = -1;
constexpr FileVersion firstVersionWithBackground{2, 0, 0};

LegacyLineStyle lineStyle(const LegacyBytes& fields, std::size_t offset)
{
    std::uint16_t value = 0;
    fields.read(offset, value);
    return static_cast<LegacyLineStyle>(value);
}

} // namespace

Status readLegacySectionRecord(CSTLVFile& file, LegacySectionRecord& section)
{
    std::array<std::uint8_t, 20> bytes{};
    // Goes in as the room in the buffer and comes back as the record's length, which tells the
    // edition further down. The std::min below keeps the span inside the 20 bytes.
    std::uint16_t length = bytes.size();
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(LegacySectionTag::section), bytes.data(), length));
    const LegacyBytes fields(std::span(bytes).first(std::min<std::size_t>(length, bytes.size())));
    section = {};
    std::uint16_t kind = 0;
    fields.read(0, section.lineCount);
    fields.read(2, kind);
    if (std::ranges::find(sectionKinds, static_cast<LegacySectionKind>(kind)) == std::end(sectionKinds))
        return reportError(FileError::invalidTlvRecord);
    section.kind = static_cast<LegacySectionKind>(kind);
    fields.read(4, section.visible);
    fields.read(6, section.newPageBefore);
    fields.read(8, section.newPageAfter);
    fields.read(10, section.keepTogether);
    fields.read(12, section.eachLineASection);
    // The first edition ends after byte 13. The keep-together value just read from offset 10 is
    // replaced: a details section comes out with 0 whatever the record holds, a page header with
    // 1. The page number reset and the graphic object count stay at the 0 of the reset above.
    if (length == firstSectionEdition) {
        // Page areas were always kept together, and the page footer always printed at the bottom.
        const bool isPageArea =
            section.kind == LegacySectionKind::pageHeader || section.kind == LegacySectionKind::pageFooter;
        section.keepTogether = isPageArea ? 1 : 0;
        section.printAtBottomOfPage = section.kind == LegacySectionKind::pageFooter ? 1 : 0;
        return Status::ok;
    }
    fields.read(14, section.resetPageNumberAfter);
    fields.read(16, section.printAtBottomOfPage);
    fields.read(18, section.graphicObjectCount);
    return Status::ok;
}

Status readLegacyLineRecord(CSTLVFile& file, LegacyLineRecord& line)
{
    std::array<std::uint8_t, 8> bytes{};
    std::uint16_t length = bytes.size();
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(LegacySectionTag::line), bytes.data(), length));
    // The length has to match an edition exactly, so 6 is an error. A 4-byte record carries just
    // the two counts, and the span then has no bytes for the height and the baseline offset.
    if (std::ranges::find(lineEditions, length) == std::end(lineEditions))
        return reportError(FileError::invalidTlvRecord);
    const LegacyBytes fields(std::span(bytes).first(length));
    line = {};
    fields.read(0, line.textRunCount);
    fields.read(2, line.fieldObjectCount);
    fields.read(4, line.height);
    fields.read(6, line.baselineOffset);
    return Status::ok;
}

Status readLegacyBorderRecord(CSTLVFile& file, FileVersion version, LegacyBorderRecord& border)
{
    std::array<std::uint8_t, borderSize> bytes{};
    std::uint16_t length = bytes.size();
    RETURN_IF_ERROR(file.readRecordUpTo(tagOf(LegacySectionTag::border), bytes.data(), length));
    if (length != borderSize)
        return reportError(FileError::invalidTlvRecord);
    const LegacyBytes fields(bytes);
    border = {};
    border.left = lineStyle(fields, 0);
    border.right = lineStyle(fields, 2);
    border.top = lineStyle(fields, 4);
    border.bottom = lineStyle(fields, 6);
    fields.read(8, border.tightHorizontal);
    fields.read(12, border.dropShadow);
    fields.read(14, border.borderColour);
    fields.read(18, border.backgroundColour);
    // In a 1.x file 0xFFFFFF becomes -1, no background; from 2.0 on the same value stays a real
    // white. The comparison uses the major and minor numbers alone.
    if (FileVersion{version.major, version.minor, 0} < firstVersionWithBackground &&
        border.backgroundColour == oldNoBackground)
        border.backgroundColour = noBackground;
    return Status::ok;
}

Status readLegacyFontRecord(CSTLVFile& file, LegacyFontRecord& font)
{
    std::array<std::uint8_t, fontSize> bytes{};
    RETURN_IF_ERROR(file.readExpectedRecord(tagOf(LegacySectionTag::font), bytes.data(), fontSize));
    const LegacyBytes fields(bytes);
    font = {};
    font.face = fields.text(0, faceSize);
    fields.read(32, font.firstAttribute);
    fields.read(34, font.secondAttribute);
    if (font.secondAttribute > highestSecondAttribute)
        font.secondAttribute = 0;
    std::int16_t points = 0;
    fields.read(38, points);
    // 10 points become 200 twips. The product is worked out as an int, so no 16-bit value can
    // overflow it.
    font.sizeTwips = points * twipsPerPoint;
    std::uint8_t style = 0;
    fields.read(40, style);
    // The lowest bit goes to the first flag: a style byte of 5 gives true, false, true. Bits 3 to
    // 7 are ignored.
    for (std::size_t bit = 0; bit < font.styleFlags.size(); ++bit)
        font.styleFlags[bit] = ((style >> bit) & 1) != 0;
    fields.read(41, font.lastAttribute);
    return Status::ok;
}

Status peekLegacyTag(CSTLVFile& file, std::optional<std::uint16_t>& tag)
{
    std::uint16_t next = 0;
    std::uint16_t length = 0;
    const Status status = file.peekRecord(next, length);
    // The end of the records is an answer here and not a failure, so the recorded error is cleared
    // to keep it from being taken for that of a later step. Other failures are passed on and leave
    // the tag as it was.
    if (status == FileError::endOfFile) {
        clearCurrentError();
        tag.reset();
        return Status::ok;
    }
    RETURN_IF_ERROR(status);
    tag = next;
    return Status::ok;
}

} // namespace zentyr
