/*
 * Draws the lines and boxes that span sections, piece by piece, and writes each piece as a page
 * record. A piece holds its own two corners and takes its border and format from the report object
 * it belongs to. prepareForEpf registers that object, its border and its format with the writer,
 * and writeEnds later refers to them by index, so registering has to come first. Hidden pieces are
 * neither drawn nor written, and both calls then succeed.
 */
#include "pages/formatted/PFSpanningPiece.h"

#include "pages/pagefile/EpfPageWriter.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDReportObject.h"

namespace zentyr {
namespace {

// The record's length is kept in one byte, so fields added to a piece must leave it short enough
// for that.
constexpr RecordType pieceRecord(EpfTag tag)
{
    return {static_cast<std::uint16_t>(tag), EpfPageWriter::recordVersion, LengthWidth::byte};
}

// Keeps the 16 bits and changes only the sign: index 40000 is written as -25536, and a reader has
// to take it as unsigned again.
std::int16_t asIndex(std::uint16_t index)
{
    return static_cast<std::int16_t>(index);
}

/// A box cut by a page break keeps its edges there only when its border closes at page breaks.
bool closesAtPageBreak(const RDReportObject& object)
{
    // An object that is not a drawing object counts as closing.
    const auto* drawing = objectCast<RDDrawingObject>(&object);
    return !drawing || !drawing->isOpenAtPageBreak();
}

} // namespace

bool PFSpanningPiece::isVisible() const
{
    return m_object->getObjectFormat().visible;
}

bool PFSpanningPiece::repeatsOnHorizontalPages() const
{
    return m_object->getObjectFormat().repeatOnHorizontalPages;
}

Status PFSpanningPiece::prepareForEpf(EpfPageWriter& writer) const
{
    writer.addDefinitionObject(const_cast<RDReportObject*>(m_object));
    writer.addBorder(&m_object->getAdornment());
    writer.addObjectFormat(&m_object->getObjectFormat());
    return Status::ok;
}

// Writes the fields that line and box records have in common, in the order in which they are
// stored. It neither begins nor ends the record, so a caller can add fields of its own behind
// them, as the box does with its flags.
Status PFSpanningPiece::writeEnds(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.writeCompactLongPair(x1 + dx, y1 + dy));
    RETURN_IF_ERROR(stream.writeCompactLongPair(x2 + dx, y2 + dy));
    RETURN_IF_ERROR(stream.writeCompactShort(asIndex(writer.definitionObjectIndex(*m_object))));
    RETURN_IF_ERROR(stream.writeCompactShort(asIndex(writer.objectFormatIndex(m_object->getObjectFormat()))));
    return stream.writeCompactShort(asIndex(writer.borderIndex(m_object->getAdornment())));
}

Status PFSpanningLinePiece::draw(CSDrawContext& context, Twips dx, Twips dy) const
{
    if (!isVisible())
        return Status::ok;
    getReportObject().getAdornment().draw({x1 + dx, y1 + dy, x2 + dx, y2 + dy}, context);
    return Status::ok;
}

Status PFSpanningLinePiece::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    if (!isVisible())
        return Status::ok;
    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.beginRecord(pieceRecord(EpfTag::pageLines)));
    RETURN_IF_ERROR(writeEnds(writer, dx, dy));
    return stream.endRecord();
}

Status PFSpanningBoxPiece::draw(CSDrawContext& context, Twips dx, Twips dy) const
{
    if (!isVisible())
        return Status::ok;
    // A copy of the object's border, because the edges switched off below belong to this piece
    // alone; the other pieces of the object still need the full border.
    RDAdornmentTypeInstance border(getReportObject().getAdornment());
    if (!closesAtPageBreak(getReportObject())) {
        if (!m_topVisible)
            border.topLineStyle = LineStyle::noLine;
        if (!m_bottomVisible || m_bottomShared)
            border.bottomLineStyle = LineStyle::noLine;
    }
    border.draw({x1 + dx, y1 + dy, x2 + dx, y2 + dy}, context);
    return Status::ok;
}

Status PFSpanningBoxPiece::writeToEpf(EpfPageWriter& writer, Twips dx, Twips dy) const
{
    if (!isVisible())
        return Status::ok;
    const bool closes = closesAtPageBreak(getReportObject());
    std::uint8_t flags = 0;
    // An open box whose top is visible and whose bottom lies on another page sets only the top
    // flag; a box that closes at page breaks sets both on every piece.
    if (m_topVisible || closes)
        flags |= static_cast<std::uint8_t>(EpfBoxFlag::topEdge);
    if (m_bottomVisible || closes)
        flags |= static_cast<std::uint8_t>(EpfBoxFlag::bottomEdge);
    CSRecordStream& stream = writer.stream();
    RETURN_IF_ERROR(stream.beginRecord(pieceRecord(EpfTag::pageBoxes)));
    RETURN_IF_ERROR(writeEnds(writer, dx, dy));
    RETURN_IF_ERROR(stream.write(flags));
    return stream.endRecord();
}

} // namespace zentyr
