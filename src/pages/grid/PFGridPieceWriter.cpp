#include "pages/grid/PFGridPieceWriter.h"

#include "model/grid/RDGridObject.h"
#include "pages/grid/PFFormattedGridObject.h"
#include "pages/grid/PFGridPageRecords.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSRecordStream.h"

#include <algorithm>

namespace zentyr {

Status PFGridPieceWriter::prepare() const
{
    // The objects of the cells are written as the objects of a section are: a text's record names its design
    // object, whose lines the page file carries once among its definition objects.
    const auto prepare = [this](const PFFormattedReportObject& object) {
        m_writer.addDefinitionObject(const_cast<RDReportObject*>(&object.getReportObject()));
        return object.prepareForEpf(m_writer);
    };
    for (const auto& cell : m_grid.valueCells())
        for (const auto& object : cell->objects())
            if (object && object->isVisible())
                RETURN_IF_ERROR(prepare(*object));
    Status status = Status::ok;
    m_grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
        if (PFFormattedReportObject* object = cell.getObject(); object && object->isVisible() && succeeded(status))
            status = prepare(*object);
    });
    RETURN_IF_ERROR(status);
    registerGridLineStyles(m_writer, m_grid.getGridObject());
    return Status::ok;
}

Status PFGridPieceWriter::write(Twips dx, Twips dy) const
{
    const TwipsPoint corner{m_grid.getX() + dx, m_grid.getY() + dy};
    // A piece with pieces after it reaches over their pages; its own record covers only its own cells.
    const Twips ownWidth = m_grid.getContinuation() ? m_grid.getPieceWidth() : m_grid.getWidth();
    RETURN_IF_ERROR(writeGridBegin(m_writer, m_grid, {corner.x, corner.y, ownWidth, m_grid.getHeight()}));
    RETURN_IF_ERROR(writeStrips(corner));
    RETURN_IF_ERROR(writeHeadingCells(corner));
    RETURN_IF_ERROR(writeValueCells(corner));
    RETURN_IF_ERROR(writeLines(corner));
    return writeGridEnd(m_writer.stream());
}

Status PFGridPieceWriter::writeStrips(TwipsPoint corner) const
{
    const auto writeAxis = [&](const std::vector<std::unique_ptr<PFGridStrip>>& strips, PFGridAxis axis,
                               std::uint16_t first) -> Status {
        for (std::size_t index = 0; index < strips.size(); ++index) {
            const PFGridStrip& strip = *strips[index];
            const RDGridGroup* group = strip.getGroup();
            // The grand total's group keeps a condition that names no field.
            const RDGridGroupCondition* condition = group ? group->getCondition() : nullptr;
            PFGridStripRecord record{.box = {strip.x + corner.x, strip.y + corner.y, strip.width, strip.height},
                                     .gridIndex = static_cast<std::uint16_t>(index + first),
                                     .totalsOnly = group && !(condition && condition->getConditionField())};
            if (group && group->getBackgroundColour() != noGroupColour)
                record.background = static_cast<std::int32_t>(group->getBackgroundColour());
            RETURN_IF_ERROR(writeGridStrip(m_writer.stream(), axis, record));
        }
        return Status::ok;
    };
    RETURN_IF_ERROR(writeAxis(m_grid.rows(), PFGridAxis::row, m_grid.firstValueRow()));
    return writeAxis(m_grid.columns(), PFGridAxis::column, m_grid.firstValueColumn());
}

Status PFGridPieceWriter::writeHeadingCells(TwipsPoint corner) const
{
    CSRecordStream& stream = m_writer.stream();
    const PFEmptyHeadings empty = m_grid.framesEmptyHeadings() ? PFEmptyHeadings::framed : PFEmptyHeadings::unframed;
    Status status = Status::ok;
    m_grid.forEachHeadingCell([&](const PFGridHeadingCell& cell) {
        if (failed(status))
            return;
        PFFormattedReportObject* object = cell.getObject();
        const bool shown = object && object->isVisible();
        const PFGridPlace place{cell.firstRow, cell.firstColumn};
        // An indented label overlaps the cells beside it: it is written as its objects alone, and the empty cell
        // beneath it carries the frame.
        if (m_grid.isIndentedLabel(cell)) {
            if (shown)
                status = object->writeToEpfInGrid(m_writer, place, corner.x, corner.y);
            return;
        }
        PFGridHeadingRecord record = cell.record();
        record.box.x += corner.x;
        record.box.y += corner.y;
        status = writeGridHeadingBegin(stream, record, empty);
        if (shown && succeeded(status))
            status = object->writeToEpfInGrid(m_writer, place, corner.x, corner.y);
        if (succeeded(status))
            status = writeGridHeadingEnd(stream);
    });
    return status;
}

Status PFGridPieceWriter::writeValueCells(TwipsPoint corner) const
{
    // Row by row, each row's cells from left to right, as a reader of the page meets them; the layout itself places
    // them column by column.
    const auto& rows = m_grid.rows();
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (const PFGridValueCell* cell : rows[row]->cells()) {
            // The grid's row and column, as the strips' records number them.
            const PFGridPlace place{static_cast<std::uint16_t>(row + m_grid.firstValueRow()),
                                    static_cast<std::uint16_t>(cell->column + m_grid.firstValueColumn())};
            for (const auto& object : cell->objects())
                if (object && object->isVisible())
                    RETURN_IF_ERROR(object->writeToEpfInGrid(m_writer, place, corner.x, corner.y));
        }
    return Status::ok;
}

Status PFGridPieceWriter::writeLines(TwipsPoint corner) const
{
    const RDGridLines& lines = m_grid.getGridObject().lines();
    for (const PFGridLineSegment& segment : m_grid.drawForExport()) {
        const RDGridLineFormat& line = lines.getLine(gridLineKindAt(segment.kind));
        const PFGridLineSegment placed{segment.x1 + corner.x, segment.y1 + corner.y, segment.x2 + corner.x,
                                       segment.y2 + corner.y, segment.kind};
        RETURN_IF_ERROR(writeGridLine(m_writer, placed, line));
    }
    return Status::ok;
}

} // namespace zentyr
