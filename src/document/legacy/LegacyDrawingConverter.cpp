/*
 * Turns legacy line and box records into drawing objects. A record gives each end as a section, a
 * text line and an offset; placeEnds resolves these through the section converter's line tables,
 * readLine and readBox adjust the points for the line width, and insertDrawing enters the result
 * in its start section. Fitting is a separate pass over all sections that trims objects to the
 * section heights, so the heights should be settled before it runs.
 */
#include "document/legacy/LegacyDrawingConverter.h"

#include "document/legacy/LegacySectionConverter.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "support/drawing/NoBackColour.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"

#include <algorithm>

namespace zentyr {
namespace {

/// A drawing is kept this far above the bottom of its section at least, so that its line shows.
constexpr Twips leastLineRoom = 20;

/// Legacy line styles are the first codes of ours.
LineStyle lineStyleOf(std::uint16_t style)
{
    // A code beyond the last known style falls back to a single line instead of failing the load.
    return style <= static_cast<std::uint16_t>(LineStyle::blankLine) ? static_cast<LineStyle>(style)
                                                                     : LineStyle::singleLine;
}

bool isPageFooter(const RDSection& section)
{
    return section.getAreaPairKind() == AreaPairKind::page && !section.isHeader();
}

bool isReportFooter(const RDSection& section)
{
    return section.getAreaPairKind() == AreaPairKind::report && !section.isHeader();
}

RDDrawingObject& insertDrawing(RDReportDefinition& definition, std::unique_ptr<RDDrawingObject> made, RDSection& start,
                               TwipsPoint from, const RDSection& end, TwipsPoint to, std::uint16_t suppress)
{
    made->getObjectFormat().visible = suppress == 0;
    // When the ends lie in different sections, to.y is measured in another section and cannot
    // serve as a bottom here. The rectangle then starts with no height, and setExtentFromSections
    // works out the extent after insertion.
    const TwipsRect rect{from.x, from.y, to.x, &start == &end ? to.y : from.y};
    auto& inserted =
        static_cast<RDDrawingObject&>(definition.insertObject(std::move(made), start, rect, start.getObjectCount()));
    if (&start != &end)
        inserted.setExtentFromSections(start, from);
    return inserted;
}

} // namespace

LegacyDrawingConverter::LegacyDrawingConverter(RDReportDefinition& definition, const LegacySectionConverter& sections)
    : m_definition(definition), m_sections(sections)
{}

Status LegacyDrawingConverter::placeLegacyPoint(const LegacyPoint& legacy, RDSection*& section, TwipsPoint& point,
                                                bool& extend) const
{
    extend = false;
    RDSection* named = m_sections.getSectionForLegacySection(legacy.section);
    const std::vector<std::int32_t>* tops = named ? m_sections.lineTable(*named) : nullptr;
    // The table holds the top of each line and the bottom of the last.
    if (!tops || static_cast<std::size_t>(legacy.line) + 1 >= tops->size())
        return reportError(FileError::invalidTlvRecord);
    const std::size_t line = legacy.line;
    const bool isLastLine = line + 2 == tops->size();
    const bool atBottom = legacy.offset == LegacyPoint::lineBottom;
    const RDArea& area = *named->getArea();
    point.x = legacy.x;
    if (named->isSuppressIfBlank()) {
        // Each line became a section of its own.
        section = area.getSection(named->getSectionIndex() + line);
        point.y = atBottom ? (*tops)[line + 1] - (*tops)[line] : legacy.offset;
        extend = atBottom && isLastLine;
    } else {
        // A top no lower than the one before marks a split into the next section.
        std::size_t splits = 0;
        for (std::size_t index = 1; index <= line; ++index)
            splits += (*tops)[index - 1] >= (*tops)[index] ? 1 : 0;
        section = area.getSection(named->getSectionIndex() + splits);
        if (!section)
            return reportError(FileError::invalidTlvRecord);
        if (!atBottom) {
            point.y = (*tops)[line] + legacy.offset;
        } else {
            extend = isLastLine;
            // If the next top is not lower down, the line is the last before a split and its
            // bottom is the section's height. This needs the section, hence the check above.
            point.y = (*tops)[line + 1] > (*tops)[line] ? (*tops)[line + 1] : section->getHeight();
        }
    }
    // The branch for sections that suppress blanks has not yet checked its section for null.
    if (!section || point.y == -1)
        return reportError(FileError::invalidTlvRecord);
    return Status::ok;
}

Status LegacyDrawingConverter::placeEnds(const LegacyPoint& start, const LegacyPoint& end, Ends& ends) const
{
    bool startExtends = false;
    RETURN_IF_ERROR(placeLegacyPoint(start, ends.start, ends.from, startExtends));
    RETURN_IF_ERROR(placeLegacyPoint(end, ends.end, ends.to, ends.extend));
    // The report footer becomes the start and the page footer the end. Only sections and y change
    // places; x stays, so the left side remains the left side.
    if (isPageFooter(*ends.start) && isReportFooter(*ends.end)) {
        std::swap(ends.start, ends.end);
        std::swap(ends.from.y, ends.to.y);
    }
    return Status::ok;
}

Status LegacyDrawingConverter::readLines(CSTLVFile& file, std::uint16_t count)
{
    for (std::uint16_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(readLine(file));
    return Status::ok;
}

Status LegacyDrawingConverter::readBoxes(CSTLVFile& file, std::uint16_t count)
{
    for (std::uint16_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(readBox(file));
    return Status::ok;
}

Status LegacyDrawingConverter::readLine(CSTLVFile& file)
{
    LegacyLineObjectRecord record;
    RETURN_IF_ERROR(readLegacyLine(file, record));
    Ends ends;
    RETURN_IF_ERROR(placeEnds(record.start, record.end, ends));
    // The record gives the middle of the line, and the object is placed by its edge: a horizontal
    // line at y 100 with width 30 goes to 85, never above 0. Any other line is made vertical at
    // the x of its start.
    const Twips half = record.width / 2;
    if (ends.start == ends.end && ends.from.y == ends.to.y)
        ends.from.y = ends.to.y = std::max<Twips>(0, ends.from.y - half);
    else
        ends.from.x = ends.to.x = std::max<Twips>(0, ends.from.x - half);
    const DrawingLayout layout = ends.layout(lineStyleOf(record.style), record.width, record.colour);
    insertDrawing(m_definition, std::make_unique<RDLineObject>(layout), *ends.start, ends.from, *ends.end, ends.to,
                  record.suppress);
    return Status::ok;
}

Status LegacyDrawingConverter::readBox(CSTLVFile& file)
{
    LegacyBoxRecord record;
    RETURN_IF_ERROR(readLegacyBox(file, record));
    Ends ends;
    RETURN_IF_ERROR(placeEnds(record.topLeft, record.bottomRight, ends));
    // The border is drawn inside the rectangle, which grows by half the line on every side.
    const Twips half = record.width / 2;
    ends.from.x = std::max<Twips>(0, ends.from.x - half);
    ends.from.y = std::max<Twips>(0, ends.from.y - half);
    ends.to.x += half;
    // The bottom is kept at least one line width down in its section: with width 20 and a corner
    // at 0 it becomes 20, not 10.
    ends.to.y = std::max<Twips>(ends.to.y + half, record.width);
    const DrawingLayout layout = ends.layout(lineStyleOf(record.style), record.width, record.colour);
    const std::optional<COLORREF> fill = record.filled != 0 ? std::optional<COLORREF>(record.fillColour) : std::nullopt;
    // The box's own word goes over as the file holds it (0 in the older edition, which lacks it).
    insertDrawing(m_definition, std::make_unique<RDBoxObject>(layout, record.dropShadow != 0, fill, record.setting),
                  *ends.start, ends.from, *ends.end, ends.to, record.suppress);
    return Status::ok;
}

void LegacyDrawingConverter::fitDrawingObjectsToSections()
{
    for (RDSection* section : m_definition.sectionOrder())
        fitSection(*section);
}

// Objects that are not drawings are shortened, not moved: in a section of 500, one of height 100
// whose outer bottom is at 540 shrinks to 60.
void LegacyDrawingConverter::fitSection(RDSection& section)
{
    const Twips height = section.getHeight();
    for (const auto& owned : section.objects()) {
        RDReportObject& object = *owned;
        auto* drawing = dynamic_cast<RDDrawingObject*>(&object);
        if (!drawing) {
            const Twips excess = object.getOuterRect().bottom - height;
            if (excess > 0)
                object.setHeight(std::max<Twips>(0, object.getSize().height - excess));
            continue;
        }
        const Twips room = height - std::max(drawing->getAdornment().lineWidth, leastLineRoom);
        const RDSection* end = drawing->getEndSection();
        const bool endsHere = !end || end == &section;
        const Twips endHeight = endsHere ? height : end->getHeight();
        // Read before setTop and written back at the end, so that moving the top does not decide
        // where the drawing ends.
        TwipsPoint endPoint = drawing->getEndPoint();
        const auto* line = dynamic_cast<RDLineObject*>(drawing);
        // Both ends move together to keep the line level: with height 300 and width 10 the room is
        // 280, so a line at 295 goes to 280.
        if (line && line->isHorizontal()) {
            const Twips y = std::min(drawing->getPosition().y, room);
            drawing->setTop(y);
            endPoint.y = y;
        } else {
            // The top is limited only when the drawing runs on into another section; the end is
            // limited by the height of the section it lies in.
            if (!endsHere) {
                const Twips limit = line ? height : room;
                drawing->setTop(std::min(drawing->getPosition().y, limit));
            }
            endPoint.y = std::min(endPoint.y, endHeight);
        }
        drawing->setEndPoint(endPoint);
    }
}

} // namespace zentyr
