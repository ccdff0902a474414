/*
 * Walks the sections of one page in order and keeps in m_open the pieces whose end is not reached
 * yet. The constructor numbers the report's sections and collects the objects that reach from one
 * section into another. For each section, build carries in what runs through from above, opens the
 * section's own objects, and then closes those that end there. Closing sets a piece's second
 * corner and hands it to the page. What is still open at the bottom of a column or of the page is
 * cut there, with its bottom edge hidden.
 */
#include "pages/formatted/PFSpanningPieceBuilder.h"

#include "formats/object/RDAdornmentType.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDLineObject.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"

#include <algorithm>
#include <new>

namespace zentyr {
namespace {

bool isHorizontalLine(const RDDrawingObject& object)
{
    const auto* line = objectCast<RDLineObject>(&object);
    return line && line->isHorizontal();
}

// An object that starts here has its end looked up at once by attachToEnd, without waiting for the
// walk to reach it.
bool startsInPageOrReportHeader(const RDDrawingObject& object)
{
    const RDSection* start = object.getSection();
    return start && (start->getAreaPairKind() == AreaPairKind::page ||
                     (start->getAreaPairKind() == AreaPairKind::report && start->isHeader()));
}

/// The part of its section that a section instance prints, in the section's own coordinates.
Twips printedTop(const PFFormattedSection& section)
{
    return section.getContinuedOffset();
}

Twips printedBottom(const PFFormattedSection& section)
{
    return section.getContinuedOffset() + section.getHeight();
}

// Both ends count, so a y exactly on a cut belongs to both parts: with a cut at 500, y 500 is held
// by the part from 0 to 500 and by the one from 500 to 900.
bool holdsY(const PFFormattedSection& section, Twips y)
{
    return y >= printedTop(section) && y <= printedBottom(section);
}

} // namespace

PFSpanningPieceBuilder::PFSpanningPieceBuilder(PFFormattedPage& page) : m_page(page)
{
    const RDSection* any = nullptr;
    for (const auto& section : page.sections())
        if ((any = section->getReportSection()))
            break;
    const RDReportDefinition* report = any ? any->getReportDefinition() : nullptr;
    if (!report)
        return;
    // The numbers must be complete before the search below, because spans compares sections by
    // them.
    int index = 0;
    for (const RDSection* section : report->sectionOrder())
        m_order[section] = index++;
    // Objects that end in their own section are left out here; openOwn finds them when the walk
    // comes to that section.
    for (const RDSection* section : report->sectionOrder())
        for (const auto& object : section->objects())
            if (const auto* drawing = objectCast<RDDrawingObject>(object.get()))
                if (drawing->getEndSection() && drawing->getEndSection() != section && spans(*drawing))
                    m_spanning.push_back(drawing);
}

int PFSpanningPieceBuilder::orderOf(const RDSection* section) const
{
    const auto found = m_order.find(section);
    return found == m_order.end() ? -1 : found->second;
}

// Whether the object can be drawn from its start to its end. One without a section at either end,
// or that starts below its own section's height, gets no piece.
bool PFSpanningPieceBuilder::spans(const RDDrawingObject& object) const
{
    const RDSection* start = object.getSection();
    const RDSection* end = object.getEndSection();
    if (!start || !end || object.getPosition().y > start->getHeight())
        return false;
    const TwipsPoint from = object.getPosition();
    const TwipsPoint to = object.getEndPoint();
    if (start == end)
        return to.y >= from.y && to.x >= from.x;
    if (orderOf(end) >= orderOf(start))
        return true;
    // Of the pairs whose end is numbered before their start, this one alone is accepted: from a
    // report header to a page header.
    return start->getAreaPairKind() == AreaPairKind::report && start->isHeader() &&
           end->getAreaPairKind() == AreaPairKind::page && end->isHeader();
}

PFSpanningPiece* PFSpanningPieceBuilder::openPieceOf(const RDDrawingObject& object) const
{
    for (auto each = m_open.rbegin(); each != m_open.rend(); ++each)
        if (&(*each)->getReportObject() == &object)
            return each->get();
    return nullptr;
}

// The second corner stays 0 until close sets it. The reference stays valid while m_open grows,
// since the list holds pointers and the pieces themselves do not move.
PFSpanningPiece& PFSpanningPieceBuilder::open(const RDDrawingObject& object, Twips x, Twips y)
{
    std::unique_ptr<PFSpanningPiece> piece;
    if (object.isBox())
        piece = std::make_unique<PFSpanningBoxPiece>(object, x, y);
    else
        piece = std::make_unique<PFSpanningLinePiece>(object, x, y);
    m_open.push_back(std::move(piece));
    return *m_open.back();
}

// Ends the builder's hold on the piece: once it is inserted the page owns it, so callers do not
// touch the reference afterwards.
void PFSpanningPieceBuilder::close(PFSpanningPiece& piece, Twips x2, Twips y2)
{
    piece.x2 = x2;
    piece.y2 = y2;
    const auto found = std::ranges::find_if(
        m_open, [&](const std::unique_ptr<PFSpanningPiece>& open) { return open.get() == &piece; });
    if (found == m_open.end())
        return;
    std::unique_ptr<PFSpanningPiece> closed = std::move(*found);
    m_open.erase(found);
    m_page.insertPiece(std::move(closed));
}

bool PFSpanningPieceBuilder::build()
{
    try {
        const auto& sections = m_page.sections();
        if (sections.empty())
            return true;
        // What began on an earlier page is opened first, with its top edge hidden. The carryIn
        // calls of the walk then find it open and leave it alone as long as it runs on.
        if (const PFFormattedSection* first = m_page.firstBodySection())
            carryIn(*first, nullptr, true);

        // openOwn and closeEnding use the report section without a null check, so a section
        // without one must not reach them.
        const auto skipped = [](const PFFormattedSection& section) {
            return section.isExtra() || !section.getReportSection();
        };
        const PFFormattedSection* previous = nullptr;
        bool bodySeen = false;
        for (std::size_t index = 0; index < sections.size(); ++index) {
            const PFFormattedSection& section = *sections[index];
            if (skipped(section))
                continue;
            const bool header = section.isPageSection() || (section.isReportSection() && section.isHeader());
            // The first section that is no header takes this branch, so a different x between
            // headers and body is not taken for a new column.
            if (!bodySeen && !header) {
                bodySeen = true;
                carryIn(section, previous, false);
            } else if (previous && previous->getX() != section.getX()) {
                // A new column: what goes on continues at the column's top.
                closeAll(previous->getBottom());
                carryIn(section, previous, true);
            } else if (section.getLevelBitmap() != 0) {
                carryIn(section, previous, false);
            }
            const PFFormattedSection* next = nullptr;
            for (std::size_t after = index + 1; after < sections.size() && !next; ++after)
                if (!skipped(*sections[after]))
                    next = sections[after].get();
            // Opening comes before closing, because an object may start and end in this same
            // section.
            openOwn(section);
            closeEnding(section, next);
            previous = &section;
        }
        closeAll(m_page.finishesAtContent() ? m_page.contentHeight() : m_page.getPrintableSize().height);
        return true;
    } catch (const std::bad_alloc&) {
        // Pieces still in m_open are destroyed with the builder.
        return false;
    }
}

void PFSpanningPieceBuilder::carryIn(const PFFormattedSection& section, const PFFormattedSection* previous,
                                     bool carried)
{
    for (const RDDrawingObject* object : m_spanning) {
        // A horizontal line has no height that could run through later sections; openOwn draws it
        // where it starts.
        if (isHorizontalLine(*object))
            continue;
        const bool startsInPageHeader = object->getSection()->getAreaPairKind() == AreaPairKind::page;
        const bool marked = section.isLevelMarked(*object->getSection());
        // At the top of a page or column, objects that start in the page area are passed over
        // unless the section marks them. Elsewhere the mark is needed for every object.
        if ((!carried || startsInPageHeader) && !marked)
            continue;
        place(*object, section, previous, carried);
    }
}

// Compares section numbers to see whether the object runs through this section. With start 2 and
// end 5, section 3 opens a piece at its top and section 6 closes it at the bottom of the section
// before. Section 2 does neither, since openOwn deals with the start.
void PFSpanningPieceBuilder::place(const RDDrawingObject& object, const PFFormattedSection& section,
                                   const PFFormattedSection* previous, bool carried)
{
    const int start = orderOf(object.getSection());
    const int here = orderOf(section.getReportSection());
    const int end = orderOf(object.getEndSection());
    const Twips endY = object.getEndPoint().y;
    const Twips offset = section.getContinuedOffset();
    PFSpanningPiece* piece = openPieceOf(object);

    // The end section counts only while the end is not above the printed part: with an end at y
    // 300 and an offset of 500, the object finished in an earlier part.
    if (start < here && (here < end || (here == end && endY >= offset))) {
        if (piece)
            return;
        PFSpanningPiece& opened = open(object, section.getX() + object.getPosition().x, section.getY());
        if (carried)
            opened.setTopEdgeVisible(false);
        if (!isHorizontalLine(object) && startsInPageOrReportHeader(object))
            attachToEnd(opened);
        return;
    }
    if (piece && (end < here || here < start || (here == end && endY < offset))) {
        const Twips bottom = previous ? previous->getBottom() : section.getBottom();
        close(*piece, piece->x1 + (object.getEndPoint().x - object.getPosition().x), bottom);
    }
}

void PFSpanningPieceBuilder::openOwn(const PFFormattedSection& section)
{
    if (section.isExtra())
        return;
    const bool cut = section.isContinuedFromPreviousPage() || section.continuesOnNextPage();
    const Twips offset = section.getContinuedOffset();
    for (const auto& each : section.getReportSection()->objects()) {
        const auto* object = objectCast<RDDrawingObject>(each.get());
        if (!object || !spans(*object) || openPieceOf(*object))
            continue;
        const TwipsPoint from = object->getPosition();
        const bool horizontal = isHorizontalLine(*object);
        const bool toBottom = object->isExtendToBottomOfSection();
        if (cut) {
            // What starts below this part starts on a later page. What started above it on an earlier page goes on
            // here from the part's top, its top edge left open, unless it ended there (below).
            if (from.y > printedBottom(section) && !(horizontal && toBottom))
                continue;
            if (object->getEndSection() == section.getReportSection() && object->getEndPoint().y < offset && !toBottom)
                continue;
            // A horizontal line whose y lies above this part is not carried on, unless it keeps to
            // the section's bottom and this is the last part.
            if (horizontal && !((toBottom && !section.continuesOnNextPage()) || from.y >= offset))
                continue;
        }
        // For a part at page y 1000 with an offset of 500, an object at y 700 starts at 1200, and
        // one at y 300 starts at the part's top, 1000.
        Twips y = from.y > offset ? section.getY() + (from.y - offset) : section.getY();
        if (horizontal && toBottom)
            y = section.getY() + section.getHeight();
        PFSpanningPiece& piece = open(*object, section.getX() + from.x, y);
        if (section.isContinuedFromPreviousPage() && from.y < offset)
            piece.setTopEdgeVisible(false);
        // Both ends share one y, so the line is complete at once, whatever its end section is.
        if (horizontal)
            close(piece, section.getX() + object->getEndPoint().x, piece.y1);
        else if (section.isPageSection() || (section.isReportSection() && section.isHeader()))
            attachToEnd(piece);
    }
}

// Searches from the last section back, so the lowest matching instance of the end section is
// taken. Without a match the piece stays open for closeEnding or closeAll.
void PFSpanningPieceBuilder::attachToEnd(PFSpanningPiece& piece)
{
    // Each piece in m_open comes from open, which takes a drawing object, so this cast holds here
    // and in closeAll.
    const auto& object = static_cast<const RDDrawingObject&>(piece.getReportObject());
    const auto& sections = m_page.sections();
    for (auto each = sections.rbegin(); each != sections.rend(); ++each) {
        const PFFormattedSection& section = **each;
        if (section.isExtra() || section.getReportSection() != object.getEndSection() ||
            !holdsY(section, object.getEndPoint().y))
            continue;
        // The object's width is kept wherever the piece stands: for an object from x 200 to 900, a
        // piece that starts at 3200 ends at 3900.
        const Twips x2 = object.getEndPoint().x + (piece.x1 - object.getPosition().x);
        // An end at y 1000, in a part at page y 5000 with an offset of 400, falls at 5600.
        const Twips y2 = object.isExtendToBottomOfSection()
                             ? section.getBottom()
                             : object.getEndPoint().y + (section.getY() - section.getContinuedOffset());
        close(piece, x2, y2);
        return;
    }
}

void PFSpanningPieceBuilder::closeEnding(const PFFormattedSection& section, const PFFormattedSection* next)
{
    for (const RDDrawingObject* object : section.getReportSection()->endingDrawingObjects()) {
        PFSpanningPiece* piece = openPieceOf(*object);
        // An end outside the printed part leaves the piece open, so that it runs on.
        if (!piece || !holdsY(section, object->getEndPoint().y))
            continue;
        const Twips x2 = piece->x1 - object->getPosition().x + object->getEndPoint().x;
        const Twips y2 = object->isExtendToBottomOfSection()
                             ? section.getBottom()
                             : section.getY() - section.getContinuedOffset() + object->getEndPoint().y;
        // Set before close, while the piece is still the builder's.
        if (piece->isBox() && next && isBottomShared(*object, *next))
            static_cast<PFSpanningBoxPiece*>(piece)->setBottomShared(true);
        close(*piece, x2, y2);
    }
}

// A box whose bottom edge lies on the top edge of a line or box right below it, at least as wide and as thick, leaves
// that edge to it, so that the two are not drawn on top of each other.
bool PFSpanningPieceBuilder::isBottomShared(const RDDrawingObject& box, const PFFormattedSection& next) const
{
    const RDAdornmentTypeInstance& border = box.getAdornment();
    const RDSection* end = box.getEndSection();
    if (border.leftLineStyle == LineStyle::noLine || border.hasRoundedCorners() || !end)
        return false;
    // A box that stops short of its end section's bottom, say at 300 of 500, does not touch what
    // the next section starts with.
    if (!box.isExtendToBottomOfSection() && box.getEndPoint().y < end->getHeight())
        return false;
    for (const auto& each : next.getReportSection()->objects()) {
        const auto* below = objectCast<RDDrawingObject>(each.get());
        if (!below || below->getPosition().y != 0)
            continue;
        if (below->getPosition().x <= box.getPosition().x && below->getEndPoint().x >= box.getEndPoint().x &&
            below->getAdornment().lineWidth >= border.lineWidth)
            return true;
    }
    return false;
}

void PFSpanningPieceBuilder::closeAll(Twips y)
{
    // close takes the piece out of the list, so the front is another one each time and the loop
    // ends.
    while (!m_open.empty()) {
        PFSpanningPiece& piece = *m_open.front();
        const auto& object = static_cast<const RDDrawingObject&>(piece.getReportObject());
        // The object goes on past this cut, so the cut must not look like its end.
        piece.setBottomEdgeVisible(false);
        close(piece, object.getEndPoint().x + (piece.x1 - object.getPosition().x), y);
    }
}

} // namespace zentyr
