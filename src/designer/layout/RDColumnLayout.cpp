/*
 * Works out new places for the report's objects on a list of items, then writes them back to the
 * objects. collectItems picks the anchor row on the way, makeColumns turns that row into columns,
 * and assignItems shares the items out among them. sizeAndPlace scales the columns, stores the new
 * positions in the items and calls applyItems; attachToGuidelines comes last because it needs the
 * final left edges. m_items owns the items, and the columns hold plain pointers to them. Nothing
 * is cleared between runs, so an object of this class serves for one run.
 */
#include "designer/layout/RDColumnLayout.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zentyr {
namespace {

/// A text object is as wide as a hundred twips a character.
constexpr Twips twipsPerTextCharacter = 100;
/// A field is measured for at most this many characters.
constexpr std::int32_t longestMeasuredField = 41;
/// Columns grow to fill this part of the width, and by no more than the cap; below the threshold they are left be.
constexpr float fillShare = 0.8f;
constexpr float stretchThreshold = 1.1f;
constexpr double greatestStretch = 1.5;
/// Wider than this (a foot), the columns always start one gap from the left.
constexpr Twips widestAlignedWidth = 17280;
constexpr Twips smallestMargin = 60;
/// The comparison of the needed width is made with the width's low sixteen bits.
constexpr std::uint32_t lowWord = 0xFFFF;

// An odd width is halved downwards: left 100 and width 25 give 112.
Twips centreOf(Twips left, Twips width)
{
    return left + width / 2;
}

// Doubling comes before the cap: a number of length 15 counts as 30 and one of length 30 as 41,
// not 60, while a string of length 30 stays at 30.
std::int32_t measuredCharacters(const RDFieldDefinition& field)
{
    std::int32_t characters = field.getLength();
    const ValueType type = field.getValueType();
    const bool isDateOrTime = type == ValueType::date || type == ValueType::time || type == ValueType::dateTime;
    if (field.isNumericType() || isDateOrTime)
        characters *= 2;
    return std::min(characters, longestMeasuredField);
}

bool isPageSection(const RDSection& section)
{
    return section.getAreaPairKind() == AreaPairKind::page;
}

} // namespace

RDColumnLayout::RDColumnLayout(RDReportDocument& document) : m_report(*document.getReportDefinition()) {}

RDColumnLayout::~RDColumnLayout() = default;

// With lines and boxes alone it returns false and changes nothing. True does not mean that
// anything moved: when the rows with objects all lie outside group and detail sections there is no
// anchor row, and so no column.
bool RDColumnLayout::run(ColumnAlignment header, ColumnAlignment footer, ColumnAlignment columns)
{
    collectItems();
    if (std::none_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->kind == ItemKind::field; }))
        return false;
    measure();
    sortByCentre();
    makeColumns();
    assignItems();
    sizeAndPlace(header, footer, columns);
    attachToGuidelines();
    return true;
}

// Collecting

void RDColumnLayout::collectItems()
{
    std::size_t anchorCount = 0;
    for (RDSection* section : m_report.sectionOrder()) {
        if (section->getAreaPairKind() == AreaPairKind::report && section->isHeader())
            continue;
        const AreaPairKind kind = section->getAreaPairKind();
        const bool makesColumns = kind == AreaPairKind::group || kind == AreaPairKind::detail;
        for (std::size_t index = 0; index < section->guidelineCount(); ++index) {
            const RDGuideline* row = section->guidelineAt(index);
            const auto& connections = row->connections();
            const std::size_t count = std::count_if(connections.begin(), connections.end(),
                                                    [](const auto& connection) { return connection->getObject(); });
            if (count == 0)
                continue;
            // A lone object of the page header or footer (a date, a page number) is aligned later, not a column.
            if (isPageSection(*section) && count == 1) {
                const auto lone = std::find_if(connections.begin(), connections.end(),
                                               [](const auto& connection) { return connection->getObject(); });
                // Lone text stays in as an item. alignPageSection passes over text and takes the
                // other lone objects, so an object on such a row is moved by one of the two and
                // not by both.
                if (!(*lone)->getObject()->isText())
                    continue;
            }
            // The first of equal maxima wins.
            if (makesColumns && count > anchorCount) {
                m_anchorRow = row;
                anchorCount = count;
            }
            for (const auto& connection : connections) {
                RDReportObject* object = connection->getObject();
                if (!object)
                    continue;
                auto item = std::make_unique<Item>();
                item->object = object;
                item->row = row;
                item->left = object->getPosition().x;
                item->width = object->getWidth();
                item->centre = centreOf(item->left, item->width);
                m_items.push_back(std::move(item));
            }
        }
    }
    // Edges are collected apart from the rows and carry no row, so they can neither make a column
    // nor keep a field out of one.
    for (RDReportObject* line : m_report.collectAllLines())
        addEdges(static_cast<RDDrawingObject&>(*line), ItemKind::lineEnd);
    for (RDReportObject* box : m_report.collectAllBoxes())
        addEdges(static_cast<RDDrawingObject&>(*box), ItemKind::boxEdge);
}

// One line or box gives two items of width 0, with the edge itself as centre. A line from 500 to
// 2500 is compared with the columns at 500 and at 2500, and its ends may join different columns.
void RDColumnLayout::addEdges(RDDrawingObject& object, ItemKind kind)
{
    for (const bool startSide : {true, false}) {
        auto item = std::make_unique<Item>();
        item->kind = kind;
        item->object = &object;
        item->startSide = startSide;
        item->left = startSide ? object.getPosition().x : object.getEndPoint().x;
        item->centre = item->left;
        m_items.push_back(std::move(item));
    }
}

void RDColumnLayout::measure()
{
    for (const auto& item : m_items) {
        if (item->kind != ItemKind::field)
            continue;
        RDReportObject& object = *item->object;
        if (const auto* text = dynamic_cast<const RDTextObject*>(&object)) {
            item->newWidth = twipsPerTextCharacter * static_cast<Twips>(text->getText(false).size());
        } else if (const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr) {
            const LogicalFont* font = object.getFont();
            item->newWidth = font ? measuredCharacters(*field) * font->metrics().averageCharWidth : 0;
        }
    }
}

void RDColumnLayout::sortByCentre()
{
    // Items with equal centres end in the reverse of their order of collection.
    std::reverse(m_items.begin(), m_items.end());
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const auto& a, const auto& b) { return a->centre < b->centre; });
}

// Columns

void RDColumnLayout::makeColumns()
{
    // The items are already sorted, so the columns run from left to right. Each starts with its
    // anchor's present width, which after scaling goes to every field in the column, whatever its
    // own width was. The anchor is not put into column.items here; assignItems adds it like the
    // other items.
    for (const auto& item : m_items) {
        if (item->kind == ItemKind::field && item->row == m_anchorRow)
            m_columns.push_back({.anchor = item.get(), .left = item->left, .width = item->width});
    }
}

bool RDColumnLayout::accepts(const Column& column, const Item& item) const
{
    if (item.kind != ItemKind::field)
        return true;
    // Two objects of one row never share a column.
    return std::none_of(column.items.begin(), column.items.end(),
                        [&](const Item* taken) { return taken->kind == ItemKind::field && taken->row == item.row; });
}

// Items are dealt out in order of their centres, each to the nearest column that has no field of
// the same row yet. A row outside group and detail sections may hold more objects than there are
// columns: with three columns and four texts on one page header row, one text finds no column and
// keeps its place.
void RDColumnLayout::assignItems()
{
    for (const auto& item : m_items) {
        Column* nearest = nullptr;
        Twips nearestDistance = 0;
        for (Column& column : m_columns) {
            if (!accepts(column, *item))
                continue;
            const Twips distance = std::abs(item->centre - column.anchor->centre);
            // The strict comparison gives a tie to the left column: between centres 500 and 1500,
            // an item at 1000 goes to the first.
            if (!nearest || distance < nearestDistance) {
                nearest = &column;
                nearestDistance = distance;
            }
        }
        if (nearest)
            nearest->items.push_back(item.get());
    }
}

void RDColumnLayout::sizeAndPlace(ColumnAlignment header, ColumnAlignment footer, ColumnAlignment alignment)
{
    RDSection* detail = nullptr;
    const auto& sections = m_report.sectionOrder();
    for (RDSection* section : sections) {
        if (section->getAreaPairKind() == AreaPairKind::detail)
            detail = section; // the last of the area
    }
    // After this return or the next one no item is placed, and the columns keep the left edges
    // they had, where attachToGuidelines then puts its guidelines.
    if (!detail)
        return;
    // Example: a detail section of 11520 gives a width of 11400. Three columns of 2000 have a
    // total of 6000, gaps of 360 and a need of 6360.
    const Twips width = detail->getWidth() - columnGap;
    const auto count = static_cast<Twips>(m_columns.size());
    Twips total = 0;
    for (const Column& column : m_columns)
        total += column.width;
    if (count == 0 || total == 0)
        return;

    const Twips gaps = columnGap * count;
    const Twips need = total + gaps;
    const bool overflow = need > width;
    double factor = static_cast<double>(static_cast<std::uint32_t>(width - gaps)) / total;
    bool grow = false;
    if (static_cast<std::uint32_t>(need) < (static_cast<std::uint32_t>(width) & lowWord)) {
        // In the example 11400 * 0.8 / 6360 is about 1.434, so the columns grow to 2867. With a
        // need of 10000 the factor is 0.912; no flag is set, and the widths stay.
        factor = width * static_cast<double>(fillShare) / need;
        grow = factor > 1.0;
    }
    const bool stretch = factor > static_cast<double>(stretchThreshold);
    factor = std::min(factor, greatestStretch);
    const float scale = static_cast<float>(factor);
    if (overflow || grow || stretch) {
        // Summed again from the truncated widths, because the margin is made from what the columns
        // really take: 3 * 2867 = 8601.
        total = 0;
        for (Column& column : m_columns) {
            column.width = static_cast<Twips>(std::trunc(static_cast<double>(column.width) * scale));
            total += column.width;
        }
    }

    // In the example 2439 twips are left over, so centred columns start at 1219 and right-aligned
    // ones at 2439.
    Twips margin = (width - gaps - total) / 2;
    if (alignment == ColumnAlignment::left)
        margin = 0;
    else if (alignment == ColumnAlignment::right)
        margin = width - gaps - total;
    if (width > widestAlignedWidth)
        margin = columnGap;
    margin = std::max(margin, smallestMargin);

    Twips x = margin;
    for (Column& column : m_columns) {
        column.left = x;
        for (Item* item : column.items) {
            item->placed = true;
            if (item->kind == ItemKind::field) {
                item->newLeft = x;
                item->newWidth = column.width;
            } else {
                // An edge is put outside the column, on the side of the anchor's centre where it
                // stood: for a column at 1219 that is 2867 wide, at 1159 or at 4146.
                const bool rightOfAnchor = item->centre >= column.anchor->centre;
                item->newLeft = rightOfAnchor ? x + column.width + edgeOffset : x - edgeOffset;
            }
        }
        x += column.width + columnGap;
    }

    // x has run one gap past the last column, so x - columnGap is the right edge of the block. The
    // sections aligned to it are the last page header and the first page footer.
    if (m_report.getPageAreaPair()) {
        RDSection* lastHeader = nullptr;
        RDSection* firstFooter = nullptr;
        for (RDSection* section : sections) {
            if (!isPageSection(*section))
                continue;
            if (section->isHeader())
                lastHeader = section;
            else if (!firstFooter)
                firstFooter = section;
        }
        alignPageSection(lastHeader, header, margin, x - columnGap);
        alignPageSection(firstFooter, footer, margin, x - columnGap);
    }
    applyItems();
}

void RDColumnLayout::alignPageSection(RDSection* section, ColumnAlignment alignment, Twips from, Twips to)
{
    if (!section || alignment == ColumnAlignment::none)
        return;
    const Twips room = to - from;
    for (std::size_t index = 0; index < section->guidelineCount(); ++index) {
        // Only a guideline with exactly one object is aligned; connections that a file left without one do not count.
        RDReportObject* lone = nullptr;
        std::size_t count = 0;
        for (const auto& connection : section->guidelineAt(index)->connections()) {
            if (RDReportObject* attached = connection->getObject()) {
                lone = attached;
                ++count;
            }
        }
        if (count != 1)
            continue;
        RDReportObject& object = *lone;
        if (object.isText())
            continue;
        // An object as wide as the block or wider starts at the block's left edge under any
        // alignment handled here. In a block from 1219 to 10060, one 1000 wide goes to 5139 when
        // centred and to 9060 when right-aligned.
        const Twips objectWidth = object.getWidth();
        Twips left = from;
        if (alignment == ColumnAlignment::centred && objectWidth < room)
            left = from + (room - objectWidth) / 2;
        else if (alignment == ColumnAlignment::right && objectWidth < room)
            left = to - objectWidth;
        const TwipsRect rect = object.getRect();
        (void)m_report.setObjectRect(object, {left, rect.top, left + objectWidth, rect.bottom}, false);
    }
}

// Applying

void RDColumnLayout::applyItems()
{
    for (const auto& item : m_items) {
        // An object that joined no column stays where it was.
        if (!item->placed)
            continue;
        if (item->kind != ItemKind::field) {
            applyEdge(*item);
            continue;
        }
        const TwipsRect rect = item->object->getRect();
        (void)m_report.setObjectRect(*item->object,
                                     {item->newLeft, rect.top, item->newLeft + item->newWidth, rect.bottom}, false);
    }
}

void RDColumnLayout::applyEdge(const Item& item)
{
    // Called once for each placed end, so the points are read afresh from the object and the
    // second call keeps what the first one moved.
    auto& drawing = static_cast<RDDrawingObject&>(*item.object);
    TwipsPoint start = drawing.getPosition();
    TwipsPoint end = drawing.getEndPoint();
    // Both ends of a vertical line share one centre and so join the same column, which makes their
    // newLeft equal.
    if (item.kind == ItemKind::lineEnd && start.x == end.x) {
        start.x = end.x = item.newLeft; // a vertical line stays vertical
    } else if (item.startSide) {
        start.x = item.newLeft;
    } else {
        end.x = item.newLeft;
    }
    drawing.setPosition(start);
    drawing.setEndPoint(end);
    // The width is set and the section told here, since edges do not go through setObjectRect.
    drawing.setWidth(end.x - start.x);
    if (RDSection* section = drawing.getSection())
        section->objectMoved(drawing);
}

void RDColumnLayout::attachToGuidelines()
{
    for (const Column& column : m_columns) {
        RDGuideline& guideline = m_report.addVerticalGuideline(column.left);
        // A line or box whose ends joined different columns is attached to the guidelines of both.
        for (Item* item : column.items)
            (void)item->object->attachToGuideline(guideline);
    }
}

} // namespace zentyr
