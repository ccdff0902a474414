/*
 * Restyles a columnar report to the format style kept in its settings: fonts, borders, colours,
 * titles, totals, group rows, ruled lines and column positions. applyReportFormatStyle drives the
 * work and hands one StyleContext from step to step. Old lines and boxes go first, then come fresh
 * guidelines, titles, table grids and group sections, and last the column layout, the style's
 * rules and the layout again. The steps find their rows through guidelines (the first, the second,
 * the one with the most text or with a summary), so guidelines must exist before a step runs. The
 * placing and font functions at the end put an object on a row's baseline, or change its look and
 * then resize it through a command so that its section can grow.
 */
#include "designer/layout/ReportFormatStyle.h"

#include "designer/commands/sections/GuidelineCommands.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/layout/LayoutMessages.h"
#include "designer/layout/ReportArrangement.h"
#include "designer/layout/SelectionFonts.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/OleClientItem.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/grid/RDGridObject.h"
#include "model/groups/RDGroupOptions.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "framework/ResourceStrings.h"
#include "support/drawing/CSDrawContext.h"
#include "support/strings/CSCharFormat.h"

#include <algorithm>

namespace zentyr {
namespace {

using Style = ReportFormatStyle;

// A COLORREF holds its bytes as 0x00BBGGRR, so the blue byte is the high one: 0x800000 is half
// blue, while 0x0000FF is full red.
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF silver = 0xC0C0C0;
constexpr COLORREF navy = 0x800000;
constexpr COLORREF teal = 0x808000;
constexpr COLORREF maroon = 0x000080;
constexpr COLORREF red = 0x0000FF;
constexpr COLORREF darkBlue = 0x080000;
// Space left between one group name field and the start of the next; at 1440 twips to the inch,
// 240 is a sixth of an inch.
constexpr Twips columnGap = 240;

bool isOneOf(Style style, std::initializer_list<Style> styles)
{
    return std::find(styles.begin(), styles.end(), style) != styles.end();
}

/// What a style works through: the document, its definition and the style it lays out.
struct StyleContext
{
    // The references are borrowed: document, definition and removal callback must outlive the
    // context, which lives for one run of applyReportFormatStyle.
    RDReportDocument& document;
    RDReportDefinition& report;
    Style style;
    bool olap;
    // May be empty; removeObject tests it before calling.
    const ObjectRemoval& removing;

    // Both grid styles centre their objects and get no group name fields, so the steps ask this
    // and not for one of the two styles.
    bool isTable() const { return style == Style::table || style == Style::dropTable; }
};

// The callback runs before the deletion, while the object can still be looked at. Callers must not
// use the object afterwards; styleTitlesAndTotals clears its title pointer for that reason.
void removeObject(StyleContext& context, RDReportObject& object)
{
    if (context.removing)
        context.removing(object);
    ignoreStatus(context.report.deleteObject(object, true));
}

// Sections and their guidelines

RDSection* firstSection(const RDArea* area)
{
    // A null area passes through as null, so the lookups can be nested, as in
    // firstSection(pageArea(report, false)), with one null test at the end.
    return area ? area->getSection(0) : nullptr;
}

RDSection* lastSection(const RDArea* area)
{
    // The count is tested first because it may be unsigned and zero, and then count - 1 would not
    // be a usable index.
    return area && area->getSectionCount() > 0 ? area->getSection(area->getSectionCount() - 1) : nullptr;
}

RDArea* pageArea(const RDReportDefinition& report, bool header)
{
    const RDAreaPair* pair = report.getPageAreaPair();
    return pair ? pair->getArea(header) : nullptr;
}

RDArea* detailArea(const RDReportDefinition& report)
{
    const RDAreaPair* pair = report.getDetailArea();
    return pair ? pair->getHeaderArea() : nullptr;
}

RDArea* reportArea(const RDReportDefinition& report, bool header)
{
    const RDAreaPair* pair = report.getReportAreaPair();
    return pair ? pair->getArea(header) : nullptr;
}

// Returns a copy of the pointers, so a caller can insert or move guidelines while it loops over
// the result. The guidelines stay owned by the section.
std::vector<RDGuideline*> guidelinesOf(const RDSection& section)
{
    std::vector<RDGuideline*> guidelines;
    for (std::size_t index = 0; index < section.guidelineCount(); ++index)
        guidelines.push_back(section.guidelineAt(index));
    return guidelines;
}

RDGuideline* firstGuideline(const RDSection& section)
{
    return section.getRuler() ? section.getRuler()->getFirstGuideline() : nullptr;
}

RDGuideline* lastGuideline(const RDSection& section)
{
    return section.getRuler() ? section.getRuler()->getLastGuideline() : nullptr;
}

RDGuideline* guidelineByOrder(const RDSection& section, std::size_t order)
{
    return section.getRuler() ? section.getRuler()->getGuidelineByOrder(order) : nullptr;
}

// The copy lets callers attach, detach or resize objects while they loop, although that changes
// the connections of the guideline. Connections without an object are left out.
std::vector<RDReportObject*> attachedObjects(const RDGuideline& guideline)
{
    std::vector<RDReportObject*> objects;
    for (const auto& connection : guideline.connections()) {
        if (RDReportObject* object = connection->getObject())
            objects.push_back(object);
    }
    return objects;
}

bool showsSummary(const RDReportObject& object)
{
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    return field && field->isSummaryField();
}

bool showsSpecialField(const RDReportObject& object, SpecialVarType type)
{
    // The dynamic_cast covers two cases at once: a field that is not a special one, and a field
    // object without a definition, both of which give null.
    const auto* field =
        object.isField() ? dynamic_cast<const RDSpecialVarFieldDefinition*>(object.getFieldDefinition()) : nullptr;
    return field && field->getType() == type;
}

/// The guideline with the most text on it, the lowest of equals; null when none holds text.
RDGuideline* guidelineWithMostText(const RDSection& section)
{
    RDGuideline* most = nullptr;
    std::size_t mostCount = 0;
    for (RDGuideline* guideline : guidelinesOf(section)) {
        const std::vector<RDReportObject*> objects = attachedObjects(*guideline);
        const auto count = static_cast<std::size_t>(std::count_if(
            objects.begin(), objects.end(), [](const RDReportObject* object) { return object->isText(); }));
        // More text wins outright and a tie goes to the lower row. With 2, 3 and 3 texts at 200,
        // 500 and 800, the second row wins on count and the third on position. Rows without text
        // are skipped, which is what leaves the result null.
        if (count > 0 && count >= mostCount &&
            (!most || count > mostCount || guideline->getPosition() >= most->getPosition())) {
            most = guideline;
            mostCount = count;
        }
    }
    return most;
}

// First in the order in which the section lists its guidelines; a summary that hangs on no
// guideline is not found here, though sectionHasSummary counts it.
RDGuideline* firstGuidelineWithSummary(const RDSection& section)
{
    for (RDGuideline* guideline : guidelinesOf(section)) {
        const std::vector<RDReportObject*> objects = attachedObjects(*guideline);
        if (std::any_of(objects.begin(), objects.end(),
                        [](const RDReportObject* object) { return showsSummary(*object); }))
            return guideline;
    }
    return nullptr;
}

bool sectionHasSummary(const RDSection& section)
{
    return std::any_of(section.objects().begin(), section.objects().end(),
                       [](const auto& object) { return showsSummary(*object); });
}

// Looks at every guideline and not just the next one, so the order of the list does not matter. A
// guideline at the same position does not count as below, and the lowest one gives null.
RDGuideline* guidelineBelow(const RDSection& section, const RDGuideline& above)
{
    RDGuideline* nearest = nullptr;
    for (RDGuideline* guideline : guidelinesOf(section)) {
        if (guideline->getPosition() > above.getPosition() &&
            (!nearest || guideline->getPosition() < nearest->getPosition()))
            nearest = guideline;
    }
    return nearest;
}

/// The bordered bottom of the lowest picture of the section, 0 without one.
Twips lowestPictureBottom(const RDSection& section)
{
    Twips lowest = 0;
    for (const auto& object : section.objects()) {
        const auto* ole = dynamic_cast<const RDOleObject*>(object.get());
        // Other kinds of embedded item are passed over, so they make no room for themselves in
        // makeRoomForPictures.
        if (ole && ole->getItem() && ole->getItem()->getType() == OleItemType::staticPicture)
            lowest = std::max(lowest, ole->getOuterRect().bottom);
    }
    return lowest;
}

// How far the row reaches above its guideline, top borders included; an object without a baseline
// counts with its whole height. The guideline's position less this value is the top of the row,
// and an empty row gives 0.
Twips tallestAboveBaseline(const RDGuideline& guideline)
{
    Twips tallest = 0;
    for (const RDReportObject* object : attachedObjects(guideline))
        tallest = std::max(tallest, object->getTopBorderExtent() + object->getBaselineOrHeight());
    return tallest;
}

// Lines and boxes

/// The lowest bordered bottom of the objects on the rows above `row`, -1 when they hold none.
Twips bottomOfRowsAbove(const RDSection& section, const RDGuideline& row)
{
    Twips bottom = -1;
    for (const RDGuideline* guideline : guidelinesOf(section)) {
        // Stopping here relies on the section listing its guidelines from top to bottom; whatever
        // comes before the row in the list is taken to lie above it.
        if (guideline == &row)
            break;
        for (const RDReportObject* object : attachedObjects(*guideline))
            bottom = std::max(bottom, object->getOuterRect().bottom);
    }
    return bottom;
}

/// A style's rule or grid top goes half a default spacing above the row of headings. Realigned, the rows touch, and
/// there the rule would cross the row above: the row of headings moves down, the rows below with it, until a default
/// spacing lies between the two, and the rule runs midway.
void makeRoomAboveRow(const RDSection& section, RDGuideline& row)
{
    const Twips above = bottomOfRowsAbove(section, row);
    // Nothing lies above, so a rule over the row has nothing to cross and the row may stay.
    if (above < 0)
        return;
    const Twips top = row.getPosition() - tallestAboveBaseline(row);
    // Moves by just what is missing. If the rows above end at 600, the spacing is 200 and the
    // row's top is at 650, the distance is 600 + 200 - 650 = 150. A gap that is already wide
    // enough gives zero or less and the row stays. moveTo takes a relative position, hence the sum
    // with the present one.
    if (const Twips distance = above + row.getDefaultSpacing() - top; distance > 0)
        row.moveTo(row.getRelativePosition() + distance);
}

// Both ends share y, so the line is horizontal and its rectangle has no height. Colour and width
// come from the caller because rules differ by style, unlike the drawings of a grid.
void insertLine(StyleContext& context, RDSection& section, Twips y, Twips left, Twips right, Twips width,
                COLORREF colour, bool toBottom)
{
    auto line = std::make_unique<RDLineObject>(DrawingLayout{.section = &section,
                                                             .start = {left, y},
                                                             .endSection = &section,
                                                             .end = {right, y},
                                                             .lineStyle = LineStyle::singleLine,
                                                             .lineWidth = width,
                                                             .lineColour = colour,
                                                             .extendToBottomOfSection = toBottom});
    const TwipsRect rect{left, y, right, y};
    context.report.insertObject(std::move(line), section, rect);
}

// Draws a box or a line in fixed black that may start in one section and end in another. Each
// point is measured in its own section: from in start, to in end.
void insertDrawing(StyleContext& context, bool box, RDSection& start, TwipsPoint from, RDSection& end, TwipsPoint to,
                   bool toBottom)
{
    const DrawingLayout layout{.section = &start,
                               .start = from,
                               .endSection = &end,
                               .end = to,
                               .lineStyle = LineStyle::singleLine,
                               .lineWidth = 20,
                               .lineColour = black,
                               .extendToBottomOfSection = toBottom};
    std::unique_ptr<RDReportObject> object;
    if (box)
        object = std::make_unique<RDBoxObject>(layout, false, std::nullopt, 1);
    else
        object = std::make_unique<RDLineObject>(layout);
    // When the drawing ends in another section, to.y is measured there and says nothing about the
    // height in the first. The rectangle then starts with no height, and setExtentFromSections
    // works out the real extent after insertion.
    const TwipsRect rect{from.x, from.y, to.x, &start == &end ? to.y : from.y};
    // The cast holds because both branches above make a drawing object and insertObject hands back
    // the one it was given.
    auto& inserted = static_cast<RDDrawingObject&>(context.report.insertObject(std::move(object), start, rect));
    if (&start != &end)
        inserted.setExtentFromSections(start, from);
}

void removeLinesAndBoxes(StyleContext& context)
{
    // A subreport keeps the lines and boxes it has.
    if (context.report.isSubreport())
        return;
    for (const bool lines : {true, false}) {
        const std::vector<RDReportObject*> found =
            lines ? context.report.collectAllLines() : context.report.collectAllBoxes();
        // The list was collected beforehand, so deleting does not disturb the walk; it runs from
        // the last object to the first.
        for (auto object = found.rbegin(); object != found.rend(); ++object)
            removeObject(context, **object);
    }
}

// The left and right side of a table's grid; both stay 0 when no grid could be drawn, and
// drawTable then uses them as they are.
struct GridEdges
{
    Twips left = 0;
    Twips right = 0;
};

// Takes the columns from the detail row with the most objects and draws a vertical line before
// each column but the first, then one box around them all. The sections of y1 and y2 may differ,
// as for a table running from page header to page footer, or be the same, as for a drop table.
GridEdges drawTableGrid(StyleContext& context, RDSection& detail, RDSection& start, Twips y1, RDSection& end, Twips y2)
{
    GridEdges edges;
    RDGuideline* guideline = detail.guidelineWithMostAttachments();
    if (!guideline)
        return edges;
    const std::vector<RDReportObject*> objects = attachedObjects(*guideline);
    if (objects.empty())
        return edges;
    const RDReportObject* leftmost = objects.front();
    const RDReportObject* rightmost = objects.front();
    for (const RDReportObject* object : objects) {
        if (object->getPosition().x <= leftmost->getPosition().x)
            leftmost = object;
        if (object->getPosition().x >= rightmost->getPosition().x)
            rightmost = object;
    }
    const bool toBottom = context.style == Style::dropTable;
    for (const RDReportObject* object : objects) {
        const Twips x = object->getPosition().x;
        if (object == leftmost)
            edges.left = x <= 120 ? 0 : x - 120;
        // With objects at 120, 1500 and 3000, the last 1000 wide, the left edge is 0, the
        // verticals stand at 1440 and 2940, and the right edge is 3000 + 1000 + 120 = 4120. The
        // left edge is held at 0 so that the box cannot start outside the section.
        if (object == rightmost)
            edges.right = x + object->getWidth() + 120;
        if (object != leftmost)
            insertDrawing(context, false, start, {x - 60, y1}, end, {x - 60, y2}, toBottom);
    }
    insertDrawing(context, true, start, {edges.left, y1}, end, {edges.right, y2}, toBottom);
    return edges;
}

// Boxes each summary of the section's fullest row. A summary at 1500 that is 1000 wide gets a box
// from 1440 to 2620, its left side level with the verticals that drawTableGrid puts 60 before a
// column.
void boxSummaries(StyleContext& context, RDSection& section, Twips y1, Twips y2)
{
    RDGuideline* guideline = section.guidelineWithMostAttachments();
    if (!guideline)
        return;
    for (const RDReportObject* object : attachedObjects(*guideline)) {
        if (!showsSummary(*object))
            continue;
        const Twips x = object->getPosition().x;
        insertDrawing(context, true, section, {x - 60, y1}, section, {x + object->getWidth() + 120, y2}, true);
    }
}

// Fonts and borders

CSCharFormat boldFormatOf(const LogicalFont& font)
{
    CSCharFormat format = font.getCharFormat();
    // The mask is completed so that it covers the cleared underline as well as the new weight.
    format.mask = CSCharFormat::completeMask;
    format.weight = FW_BOLD;
    format.effects &= ~CSCharFormat::underlineBit;
    return format;
}

CSCharFormat boldFormatOf(const RDReportObject& object)
{
    // A text object is asked for its own character format first. The object's font is the
    // fallback, and an object with neither gives a default format.
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object)) {
        if (std::optional<CSCharFormat> format = text->getCharFormat()) {
            format->mask = CSCharFormat::completeMask;
            format->weight = FW_BOLD;
            format->effects &= ~CSCharFormat::underlineBit;
            return *format;
        }
    }
    const LogicalFont* font = object.getFont();
    return font ? boldFormatOf(*font) : CSCharFormat{};
}

// Styles start from a reset border and not from the one the object has, so lines, shadow or
// background of an earlier style do not carry over.
RDAdornmentType defaultBorder()
{
    RDAdornmentType border;
    border.resetToDefaults();
    return border;
}

// Sets the drop shadow along with the four sides; passing noLine would still leave a shadow.
void setBox(RDAdornmentType& border, LineStyle style)
{
    border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = style;
    border.dropShadow = true;
}

void setObjectAlignment(StyleContext& context, RDReportObject& object)
{
    // Works on a copy and changes the horizontal alignment alone, so the object's other format
    // settings are kept.
    RDReportObjectFormat format(object.getObjectFormat());
    format.horizontalAlignment = context.isTable() ? HorizontalAlignment::centred : HorizontalAlignment::byValueType;
    ignoreStatus(context.report.setObjectFormat(object, format));
}

void setTextColour(RDReportObject& object, COLORREF colour)
{
    // Objects that are neither fields nor text are left as they are.
    if (auto* field = dynamic_cast<RDFieldObject*>(&object))
        ignoreStatus(field->setTextColour(colour));
    else if (auto* text = dynamic_cast<RDTextObject*>(&object))
        text->setTextColour(colour);
}

// The titles and totals

/// What the report title and the grand total label share: a shaded look, navy text, or navy text in a box of `box`
/// lines and of `boxColour`.
void styleLabel(Style style, LineStyle box, COLORREF boxColour, RDAdornmentType& border, COLORREF& colour)
{
    // Changes border and colour only for the styles listed; otherwise the caller's values stand,
    // such as the box that styleTitle sets for the executive styles. For maroonTealBox the title
    // gets single teal lines and the grand total double maroon ones, both with navy text.
    switch (style) {
    case Style::shading:
        border.backColour = silver;
        border.dropShadow = true;
        break;
    case Style::redBlueBorder: colour = navy; break;
    case Style::maroonTealBox:
        border.borderColour = boxColour;
        setBox(border, box);
        colour = navy;
        break;
    default: break;
    }
}

void styleTitle(StyleContext& context, RDReportObject& title)
{
    CSCharFormat format = boldFormatOf(title);
    format.size = 320;
    RDAdornmentType border = defaultBorder();
    COLORREF colour = black;
    if (context.style == Style::executiveLeadingBreak || context.style == Style::executiveTrailingBreak)
        setBox(border, LineStyle::singleLine);
    styleLabel(context.style, LineStyle::singleLine, teal, border, colour);
    // Font and border come before the measuring below, since both may resize the object and would
    // otherwise undo the fitted size.
    applyCharFormat(context.document, title, format, colour);
    applyBorder(context.document, title, border);
    setObjectAlignment(context, title);

    FontManager* fonts = context.report.getFontManager();
    LogicalFont* font = fonts ? fonts->getFontForCharFormat(format) : nullptr;
    Printer* printer = context.report.getPrinter();
    // Without a font, a printer or a device context there is nothing to measure with, and the
    // title keeps the size that the font and border steps gave it.
    if (!font || !printer || !printer->ensureDC())
        return;
    CSDrawContext& measure = printer->getDC();
    if (!measure.setFont(font))
        return;
    // The title field prints the title of the document's summary information, so that text is
    // measured and the rectangle fits it on one line.
    const TwipsSize size = measure.getTextExtent(context.document.getSummaryInfo().getTitle());
    ignoreStatus(context.report.setObjectRect(title, TwipsRect::at(title.getPosition(), size), false));
}

// Null when there is no field manager or the lookup fails. createFieldObject accepts a null field
// and returns null in turn, so callers pass the result straight on.
RDSpecialVarFieldDefinition* specialField(StyleContext& context, SpecialVarType type)
{
    RDSpecialVarFieldDefinition* field = nullptr;
    RDFieldManager* fields = context.report.getFieldManager();
    if (!fields || failed(fields->getSpecialVarField(type, field)))
        return nullptr;
    return field;
}

void placeAtLeft(RDReportObject& object, RDGuideline& guideline)
{
    // Attaching comes first because it sets the height at which the object sits; the y read below
    // is then that of its new row, and only x is forced to 0.
    attachToGuideline(object, guideline);
    RDReportDefinition& report = *object.getSection()->getReportDefinition();
    ignoreStatus(report.setObjectRect(object, TwipsRect::at({0, object.getPosition().y}, object.getSize())));
}

void styleTitlesAndTotals(StyleContext& context)
{
    RDReportDefinition& report = context.report;
    if (RDSection* header = lastSection(pageArea(report, true))) {
        // The title goes on the first row and the print date on the second, so these must exist.
        // Missing rows are inserted at the top, which keeps the present rows, headings among them,
        // below.
        if (header->guidelineCount() < 4)
            ensureGuidelines(*header, false, 4);
        RDReportObject* date = nullptr;
        RDReportObject* title = nullptr;
        for (RDGuideline* guideline : guidelinesOf(*header)) {
            for (RDReportObject* object : attachedObjects(*guideline)) {
                // Leaves the inner loop alone; the remaining guidelines are visited but nothing
                // more is taken. Until both are found, a later match replaces an earlier one.
                if (date && title)
                    break;
                if (showsSpecialField(*object, SpecialVarType::printDate))
                    date = object;
                else if (showsSpecialField(*object, SpecialVarType::reportTitle))
                    title = object;
            }
        }
        RDGuideline* top = firstGuideline(*header);
        // An empty title text means that no title object is wanted: one that exists is removed.
        // With a text, an existing object is moved to the first row and a missing one is created
        // there.
        const bool hasTitle = !context.document.getSummaryInfo().getTitle().empty();
        if (!title && hasTitle && top) {
            title = createFieldObject(context.document, specialField(context, SpecialVarType::reportTitle), *header,
                                      *top, 0);
        } else if (title && hasTitle && top) {
            placeAtLeft(*title, *top);
        } else if (title && !hasTitle) {
            removeObject(context, *title);
            // The object is gone, and the styling below must not touch it.
            title = nullptr;
        }
        // Orders count from 0, so this is the second row.
        if (RDGuideline* second = guidelineByOrder(*header, 1)) {
            if (!date)
                date = createFieldObject(context.document, specialField(context, SpecialVarType::printDate), *header,
                                         *second, 0);
            else
                placeAtLeft(*date, *second);
        }
        if (title) {
            styleTitle(context, *title);
            // A title that its larger font would have pushed out of the top of the section kept its top and left its
            // row. The row takes it back and moves down to make room, the rows below with it: left where it is, the
            // title lies so near the print date that the rows made again for the columns would put both in one, and
            // the columns would cut the title to a column's width.
            RDGuideline* row = firstGuideline(*header);
            if (row && !title->getBaselineGuideline())
                row->snapByBaseline(*title, true);
        }
        if (date) {
            setTextColour(*date, context.style == Style::redBlueBorder   ? navy
                                 : context.style == Style::maroonTealBox ? maroon
                                                                         : black);
            setObjectAlignment(context, *date);
        }
    }

    // A subreport gets no page number.
    if (!report.isSubreport()) {
        if (RDSection* footer = firstSection(pageArea(report, false))) {
            RDReportObject* page = nullptr;
            // Goes through all objects of the section and not just those on guidelines, so a page
            // number placed freely is found and moved instead of being added a second time.
            for (const auto& object : footer->objects()) {
                if (showsSpecialField(*object, SpecialVarType::pageNumber)) {
                    page = object.get();
                    break;
                }
            }
            if (RDGuideline* last = lastGuideline(*footer)) {
                if (!page)
                    page = createFieldObject(context.document, specialField(context, SpecialVarType::pageNumber),
                                             *footer, *last, 0);
                else
                    placeAtLeft(*page, *last);
            }
            if (page)
                setTextColour(*page,
                              isOneOf(context.style, {Style::redBlueBorder, Style::maroonTealBox}) ? navy : black);
        }
    }

    RDSection* footer = firstSection(reportArea(report, false));
    if (!footer)
        return;
    // The label is known by its text alone, compared with the loaded string. A label that has been
    // reworded is not recognised, stays where it is, and a new one is created beside it.
    const std::wstring label = loadString(LayoutText::grandTotal);
    RDReportObject* total = nullptr;
    for (RDGuideline* guideline : guidelinesOf(*footer)) {
        for (RDReportObject* object : attachedObjects(*guideline)) {
            const auto* text = dynamic_cast<const RDTextObject*>(object);
            if (!total && text && text->getText() == label)
                total = object;
        }
    }
    // Styles with a trailing break and the two tables have no grand total label, and without a
    // summary in the footer there is nothing to label. A label left by another style is removed
    // here.
    if (isOneOf(context.style, {Style::trailingBreak, Style::table, Style::dropTable, Style::executiveTrailingBreak}) ||
        !sectionHasSummary(*footer)) {
        if (total)
            removeObject(context, *total);
        return;
    }
    RDGuideline* place = firstGuidelineWithSummary(*footer);
    // Reached when the footer's summaries hang on no guideline: sectionHasSummary has found one,
    // yet no row holds it.
    if (!place)
        place = firstGuideline(*footer);
    if (!place)
        return;
    if (!total)
        total = createTextObject(context.document, label, *footer, *place, 0);
    else
        placeAtLeft(*total, *place);
    if (!total)
        return;
    CSCharFormat format = boldFormatOf(*total);
    RDAdornmentType border = defaultBorder();
    COLORREF colour = black;
    if (context.style == Style::standard)
        border.bottomLineStyle = LineStyle::doubleLine;
    else if (context.style == Style::executiveLeadingBreak)
        setBox(border, LineStyle::doubleLine);
    // Runs after the borders for standard and executiveLeadingBreak, which it leaves alone, so the
    // order of the two cases does not clash.
    styleLabel(context.style, LineStyle::doubleLine, maroon, border, colour);
    applyCharFormat(context.document, *total, format, colour);
    applyBorder(context.document, *total, border);
}

// The sections of groups and of the report footer

void formatObjectForStyle(StyleContext& context, RDReportObject& object, bool outermost, bool header, bool reportFooter)
{
    // Decides font, border and colour for one object of a group section or of the report footer.
    // The lines depend on whether it shows a summary, belongs to the outermost group, and stands
    // in a header or a footer; reportFooter is tested ahead of the other two.
    bool summary = false;
    // Fields and text are styled and other objects keep their look. Text in the report footer is
    // skipped as well, because styleTitlesAndTotals has already styled the grand total label there
    // and this would overwrite it.
    if (object.isField())
        summary = showsSummary(object);
    else if (!object.isText() || reportFooter)
        return;
    CSCharFormat format = boldFormatOf(object);
    RDAdornmentType border = defaultBorder();
    COLORREF colour = black;
    // In the standard style an OLAP report does without the line under group headers and under the
    // outermost group's totals.
    const LineStyle notInOlap = context.olap ? LineStyle::noLine : LineStyle::singleLine;

    // Shared by leadingBreak and redBlueBorder. A summary in an inner group's header gets a line
    // above and below, other objects there one below, and in an inner footer summaries alone get
    // one above. The outermost group gets less because addStyleRules draws page-wide rules in its
    // sections.
    const auto leadingBreak = [&] {
        if (reportFooter) {
            if (summary) {
                border.topLineStyle = LineStyle::singleLine;
                border.bottomLineStyle = LineStyle::doubleLine;
            }
        } else if (outermost) {
            if (summary)
                border.bottomLineStyle = LineStyle::singleLine;
        } else if (header) {
            border.bottomLineStyle = LineStyle::singleLine;
            if (summary)
                border.topLineStyle = LineStyle::singleLine;
        } else if (summary) {
            border.topLineStyle = LineStyle::singleLine;
        }
    };

    switch (context.style) {
    case Style::standard:
        if (reportFooter) {
            if (summary)
                border.bottomLineStyle = LineStyle::doubleLine;
        } else if (header) {
            border.bottomLineStyle = notInOlap;
        } else if (summary) {
            // An inner group's total has a line above it; the outermost group's total has one
            // below too, unless the report is OLAP.
            border.topLineStyle = LineStyle::singleLine;
            if (outermost)
                border.bottomLineStyle = notInOlap;
        }
        break;
    case Style::leadingBreak: leadingBreak(); break;
    case Style::trailingBreak:
        if (reportFooter) {
            if (summary)
                border.bottomLineStyle = LineStyle::doubleLine;
        } else if (outermost) {
            if (summary)
                border.bottomLineStyle = LineStyle::singleLine;
        } else {
            // Applies to every styled object of an inner group, text included, and not to the
            // summaries alone.
            border.topLineStyle = LineStyle::singleLine;
        }
        break;
    // The table styles take their lines from the drawn grid; objects just turn bold and black with
    // a default border.
    case Style::table:
    case Style::dropTable: break;
    case Style::executiveLeadingBreak:
        // In the report footer each field is boxed, summary or not; in a group footer the
        // summaries are, and in a group header everything that is styled.
        if (reportFooter)
            setBox(border, LineStyle::doubleLine);
        else if (header || summary)
            setBox(border, LineStyle::singleLine);
        break;
    case Style::executiveTrailingBreak:
        setBox(border, reportFooter ? LineStyle::doubleLine : LineStyle::singleLine);
        break;
    case Style::shading:
        border.backColour = silver;
        border.dropShadow = true;
        break;
    case Style::redBlueBorder:
        // The lines are those of a leading break. Navy is then added for the outermost group,
        // while inner groups and the report footer stay black.
        leadingBreak();
        if (outermost && !reportFooter) {
            colour = navy;
            border.borderColour = navy;
        }
        break;
    case Style::maroonTealBox:
        if (reportFooter) {
            setBox(border, LineStyle::doubleLine);
            colour = navy;
            border.borderColour = maroon;
            // Leaves the switch, so the group colours below do not replace the navy and maroon of
            // the report footer.
            break;
        }
        // Text and border colours swap between levels: navy text with a teal border outside, teal
        // text with a navy border inside. Plain text in a group footer takes the colours but gets
        // no box.
        colour = outermost ? navy : teal;
        border.borderColour = outermost ? teal : navy;
        if (header || summary)
            setBox(border, LineStyle::singleLine);
        break;
    }
    applyCharFormat(context.document, object, format, colour);
    applyBorder(context.document, object, border);
}

// Reaches objects through the guidelines, so one that hangs on no guideline of the section keeps
// its look.
void formatSectionForStyle(StyleContext& context, RDSection& section, bool outermost, bool header, bool reportFooter)
{
    for (RDGuideline* guideline : guidelinesOf(section)) {
        const std::vector<RDReportObject*> objects = attachedObjects(*guideline);
        // Walks a copy, because a larger font may detach an object from this very guideline.
        for (auto object = objects.rbegin(); object != objects.rend(); ++object)
            formatObjectForStyle(context, **object, outermost, header, reportFooter);
    }
}

// Compares the field by identity, so another definition of the same kind or name does not match. A
// null field finds nothing, which lets callers pass a condition field or summarised field that may
// not be set.
RDReportObject* fieldObjectShowing(const RDSection& section, const RDFieldDefinition* field)
{
    if (!field)
        return nullptr;
    for (const auto& object : section.objects()) {
        if (object->isField() && object->getFieldDefinition() == field)
            return object.get();
    }
    return nullptr;
}

// Puts the group's name, or the field it goes by, on the second row at x, beside the summaries. x
// goes in and out: it ends past the group's column for the next call, and stays unchanged on each
// early return.
void placeGroupNameField(StyleContext& context, RDSection& section, Twips& x)
{
    if (section.getAreaPairKind() != AreaPairKind::group || context.isTable())
        return;
    const auto* pair = dynamic_cast<const RDGroupAreaPair*>(section.getAreaPair());
    RDGuideline* second = guidelineByOrder(section, 1);
    if (!pair || !second)
        return;
    // Summaries on another row are brought to the second one, so that name and totals read as a
    // single line.
    if (RDGuideline* summaries = firstGuidelineWithSummary(section); summaries && summaries != second) {
        const std::vector<RDReportObject*> objects = attachedObjects(*summaries);
        for (auto object = objects.rbegin(); object != objects.rend(); ++object) {
            if (showsSummary(**object))
                attachToGuideline(**object, *second);
        }
        // Both rows have changed: the first has lost objects and the second has gained them,
        // possibly taller ones.
        summaries->realign();
        second->realign();
    }
    const RDGroupOptions& options = pair->getGroupOptions();
    RDFieldDefinition* condition = options.getConditionField();
    RDFieldDefinition* names = options.getGroupNameField();
    // The field that the group goes by, else the group's name: a group header that shows its name already keeps it.
    RDReportObject* object = context.olap ? nullptr : fieldObjectShowing(section, condition);
    if (!object)
        object = fieldObjectShowing(section, names);
    if (!object) {
        // Without a default font for fields no object could be created, so the group is left as it
        // is.
        FontManager* fonts = context.report.getFontManager();
        if (!fonts || !getNewObjectDefaultFont(*fonts, NewObjectFontKind::field))
            return;
        // The group name is preferred for a new object; the condition field stands in when there
        // is no name field.
        object = createFieldObject(context.document, names ? names : condition, section, *second, x);
        if (!object)
            return;
    } else {
        attachToGuideline(*object, *second);
        ignoreStatus(
            context.report.setObjectRect(*object, TwipsRect::at({x, object->getPosition().y}, object->getSize())));
    }
    second->realign();
    // The next x starts from the object placed here unless the detail section shows the condition
    // field. Then its column counts: a column at 0 that is 1400 wide gives 0 + 1400 + 240 = 1640,
    // whatever the width of the name.
    Twips left = x;
    Twips width = object->getWidth();
    if (const RDSection* detail = lastSection(detailArea(context.report))) {
        if (const RDReportObject* column = fieldObjectShowing(*detail, condition)) {
            left = column->getPosition().x;
            width = column->getWidth();
        }
    }
    x = left + width + columnGap;
}

// The rules of a style

void addStyleRules(StyleContext& context)
{
    // The standard style and the two tables stop here: they have no page-wide rules.
    if (!isOneOf(context.style,
                 {Style::leadingBreak, Style::trailingBreak, Style::executiveLeadingBreak,
                  Style::executiveTrailingBreak, Style::shading, Style::redBlueBorder, Style::maroonTealBox}))
        return;
    RDReportDefinition& report = context.report;
    // Rules run the full width of the logical page and not just the width of the columns.
    const Twips width = report.getLogicalPageSize().width;
    const bool redBlue = context.style == Style::redBlueBorder;
    const bool maroonTeal = context.style == Style::maroonTealBox;
    const COLORREF heavy = redBlue ? red : maroonTeal ? maroon : black;

    if (RDSection* header = lastSection(pageArea(report, true))) {
        if (RDGuideline* most = guidelineWithMostText(*header)) {
            if (const Twips tallest = tallestAboveBaseline(*most); tallest > 0) {
                // This may move the row, so its position is read again below. The value in tallest
                // still holds because it is a distance from the guideline.
                makeRoomAboveRow(*header, *most);
                // The thick rule goes half a spacing above the tallest heading. A row at 1000 with
                // spacing 200 and headings reaching up 180 gives 1000 - 100 - 180 = 720; a row too
                // near the top is held at 0.
                const Twips y = std::max<Twips>(0, most->getPosition() - most->getDefaultSpacing() / 2 - tallest);
                insertLine(context, *header, y, 0, width, 40, heavy, false);
                insertLine(context, *header, most->getPosition(), 0, width, 20,
                           redBlue      ? darkBlue
                           : maroonTeal ? maroon
                                        : black,
                           true);
            }
        }
    }
    if (RDSection* footer = firstSection(reportArea(report, false))) {
        if (RDGuideline* summaries = firstGuidelineWithSummary(*footer)) {
            RDGuideline* below = guidelineBelow(*footer, *summaries);
            if (!below && footer->getRuler()) {
                // The rule needs a guideline below the totals. -1 adds one at the end, and so the
                // last guideline is then the new one.
                footer->getRuler()->insertGuidelineAt(-1);
                below = lastGuideline(*footer);
            }
            if (below)
                insertLine(context, *footer, below->getPosition(), 0, width, 20, maroonTeal ? maroon : black, false);
        }
    }
    if (RDSection* footer = firstSection(pageArea(report, false))) {
        // An empty page footer may have no guideline, and the rule is placed by the first one.
        if (footer->guidelineCount() == 0)
            footer->createGuidelines(true, true);
        if (RDGuideline* first = firstGuideline(*footer))
            insertLine(context, *footer, first->getPosition(), 0, width, 40, heavy, false);
    }
    const std::vector<RDGroupAreaPair*> groups = report.getGroupAreaPairs();
    if (groups.empty())
        return;
    // Only the outermost group gets page-wide rules; the lines of inner groups are borders of
    // their objects, set in formatObjectForStyle. Both its header and its footer must have a
    // section.
    RDSection* header = lastSection(groups.front()->getHeaderArea());
    RDSection* footer = firstSection(groups.front()->getFooterArea());
    if (!header || !footer)
        return;
    // A section without objects can still carry a rule, but it needs a guideline to measure from.
    for (RDSection* section : {header, footer}) {
        if (section->guidelineCount() == 0)
            section->createGuidelines(true, true);
    }
    // These three styles frame the outermost group with a rule under its header and one at the top
    // of its footer. The remaining styles get a single rule at the last row of the footer.
    if (isOneOf(context.style, {Style::leadingBreak, Style::trailingBreak, Style::redBlueBorder})) {
        if (RDGuideline* last = lastGuideline(*header))
            insertLine(context, *header, last->getPosition(), 0, width, 20, black, true);
        // Takes the first row's relative distance off its position, which puts the rule at the top
        // of the footer and not on the row. A first row at 200, measured from the top, gives 0.
        if (RDGuideline* first = firstGuideline(*footer))
            insertLine(context, *footer, first->getPosition() - first->getRelativePosition(), 0, width, 20, black,
                       false);
    } else if (RDGuideline* last = lastGuideline(*footer)) {
        insertLine(context, *footer, last->getPosition(), 0, width, 20, maroonTeal ? maroon : black, true);
    }
}

// Hides the single section of a report header or footer that holds nothing and shows one that
// holds something. It must run after the steps that create and remove titles and labels, since the
// object count decides.
void showReportAreaSections(RDReportDefinition& report)
{
    for (const bool header : {true, false}) {
        const RDArea* area = reportArea(report, header);
        // With several sections in the area, their visibility is left as it is.
        if (!area || area->getSectionCount() != 1)
            continue;
        RDSection& section = *area->getSection(0);
        RDSectionOptions options(section.getSectionOptions());
        if (section.getObjectCount() == 0 && options.visible) {
            options.visible = false;
            section.setSectionOptions(options);
        } else if (section.getObjectCount() > 0 && !options.visible) {
            options.visible = true;
            section.setSectionOptions(options);
        }
    }
}

// Runs before the styling and again after the arrangement, so the sections end up with the option
// set whatever the layout did to it. Sections that have it already are not written to.
void setFreeFormPlacement(RDReportDefinition& report)
{
    for (RDSection* section : report.sectionOrder()) {
        if (!section->getSectionOptions().freeFormPlacement) {
            RDSectionOptions options(section->getSectionOptions());
            options.freeFormPlacement = true;
            section->setSectionOptions(options);
        }
    }
}

// The steps of a style

void drawTable(StyleContext& context, RDSection& detail)
{
    RDReportDefinition& report = context.report;
    RDSection* header = lastSection(pageArea(report, true));
    RDSection* footer = firstSection(pageArea(report, false));
    GridEdges edges;
    // The grid spans the page from header to footer, so both sections are needed; without them the
    // edges stay 0.
    if (header && footer) {
        RDGuideline* top = nullptr;
        if (RDGuideline* most = guidelineWithMostText(*header)) {
            // May move the heading row, so this comes before the guideline above it is looked up
            // and measured.
            makeRoomAboveRow(*header, *most);
            top = most->getPreviousGuideline();
            if (!top) {
                // The headings stand on the first row, which then has to serve as the top itself.
                top = most;
            } else if (const Twips above = most->getPosition() - most->getUpperExtent();
                       above - top->getPosition() > most->getDefaultSpacing()) {
                // The guideline above is too far away to mark the top of the grid, so one is added
                // at the top of the headings. With the row at 1500 reaching up 200, the guideline
                // above at 400 and a spacing of 240, the gap is 1300 - 400 = 900 and the new one
                // goes to 1300.
                top = &header->addGuidelineAt(above);
            }
        } else {
            top = lastGuideline(*header);
        }
        // Half the distance back to what comes before: a top guideline at 600 that lies 200 below
        // the previous one gives 500, so the grid's top runs between two rows. The footer's y2 is
        // found the same way.
        const Twips y1 = top ? top->getPosition() - top->getRelativePosition() / 2 : 0;
        const RDGuideline* bottom = firstGuideline(*footer);
        const Twips y2 = bottom ? bottom->getPosition() - bottom->getRelativePosition() / 2 : 0;
        edges = drawTableGrid(context, detail, *header, y1, *footer, y2);
    }
    // These two lines close each detail row above and below, between the edges that the grid
    // returned.
    insertLine(context, detail, 0, edges.left, edges.right, 20, black, false);
    insertLine(context, detail, detail.getHeight(), edges.left, edges.right, 20, black, true);
    if (context.olap)
        return;
    for (RDGroupAreaPair* group : report.getGroupAreaPairs()) {
        // The call toggles, so the test for showArea matters: an area that is already hidden would
        // otherwise be turned the other way.
        if (RDArea* area = group->getHeaderArea(); area && area->getOptions().showArea)
            report.toggleHideForDrillDown(*area);
    }
}

// The grid stays inside the detail section, from its top to its last guideline. The first section
// of each group header and footer then gets boxes around its summaries, not a grid.
void drawDropTable(StyleContext& context, RDSection& detail)
{
    if (RDGuideline* last = lastGuideline(detail))
        drawTableGrid(context, detail, detail, 0, detail, last->getPosition());
    for (RDSection* section : context.report.sectionOrder()) {
        if (section->getAreaPairKind() != AreaPairKind::group || section->getSectionIndex() != 0)
            continue;
        if (RDGuideline* last = lastGuideline(*section))
            boxSummaries(context, *section, 0, last->getPosition());
    }
}

// Pushes the headings of each page header section below the lowest picture, so that pictures and
// headings do not overlap. It runs after the table grid is drawn and before the groups are styled.
void makeRoomForPictures(StyleContext& context)
{
    const RDArea* area = pageArea(context.report, true);
    if (!area)
        return;
    for (const std::unique_ptr<RDSection>& section : area->sections()) {
        RDGuideline* most = guidelineWithMostText(*section);
        const Twips bottom = lowestPictureBottom(*section);
        if (!most || bottom <= 0)
            continue;
        most->realign();
        // A picture ending at 1200, a relative position of 250 and a spacing of 200 ask for 1650.
        // Styles that draw a rule or a grid top over the headings need one spacing more, so 1850.
        Twips need = bottom + most->getRelativePosition() + most->getDefaultSpacing();
        if (context.style != Style::standard && context.style != Style::dropTable)
            need += most->getDefaultSpacing();
        // Rows are only moved down; one that is already low enough stays.
        if (most->getPosition() >= need)
            continue;
        RDMoveGuidelineCommand move(context.document, *section, *most, need, GuidelineMoveMode::withObjects, false);
        // A move that cannot be prepared is dropped, and the loop goes on with the next section.
        if (succeeded(move.prepare()))
            ignoreStatus(move.execute());
    }
}

void styleGroups(StyleContext& context)
{
    // Carried through all groups, so each group's name starts to the right of the one before.
    Twips x = 0;
    const std::vector<RDGroupAreaPair*> groups = context.report.getGroupAreaPairs();
    for (std::size_t index = 0; index < groups.size(); ++index) {
        // The groups come outermost first: index 0 is passed on as the outermost. An OLAP report
        // styles the first section of a header, others the last one.
        RDSection* header =
            context.olap ? firstSection(groups[index]->getHeaderArea()) : lastSection(groups[index]->getHeaderArea());
        RDSection* footer = firstSection(groups[index]->getFooterArea());
        if (!header || !footer)
            continue;
        // A footer that holds a chart and nothing else gets no group name beside it.
        const bool chartOnly = footer->getObjectCount() == 1 && footer->getObjectAt(0)->isChart();
        if (!context.isTable()) {
            // placeGroupNameField works on the second row and does nothing without one, so two
            // rows are made first.
            ensureGuidelines(*header, false, 2);
            ensureGuidelines(*footer, false, 2);
        }
        if (context.olap) {
            const bool shown = footer->getSectionOptions().visible;
            // Toggles just when visibility and content disagree: a visible footer without objects,
            // or a hidden one with some. When they agree, a toggle would make them differ.
            if (shown == (footer->getObjectCount() == 0))
                context.report.toggleSectionSuppress(*footer);
        } else if (isOneOf(context.style, {Style::standard, Style::leadingBreak, Style::executiveLeadingBreak,
                                           Style::shading, Style::redBlueBorder, Style::maroonTealBox})) {
            // Styles with a trailing break do not come here, so they get no group name fields from
            // this step. The header call moves x on, and the footer call starts from there.
            placeGroupNameField(context, *header, x);
            if (!chartOnly)
                placeGroupNameField(context, *footer, x);
        }
        formatSectionForStyle(context, *header, index == 0, true, false);
        formatSectionForStyle(context, *footer, index == 0, false, false);
    }
}

bool isFieldKindFor(const RDFieldDefinition& field, FieldKind kind)
{
    return field.getFieldKind() == kind;
}

/// Gives the object the rectangle in its own section, which grows when the object needs room; false when the resize
/// cannot be prepared.
bool resizeInPlace(RDReportDocument& document, RDReportObject& object, const TwipsRect& rect)
{
    RDResizeObjectCommand resize(document, object,
                                 ResizeRequest{.rect = rect, .endSection = object.getSection(), .placeFlag = true});
    if (failed(resize.prepare()))
        return false;
    // The result speaks of the preparation alone; a failure while executing still returns true.
    ignoreStatus(resize.execute());
    return true;
}

/// Gives the summaries and group name fields of the group sections and of the report footer the left edge and the
/// width of the detail object that shows the field they go by: the rows of the column layout may have given them
/// another column.
void lineUpWithDetails(RDReportDefinition& report)
{
    const RDSection* detail = firstSection(detailArea(report));
    if (!detail)
        return;
    for (RDSection* section : report.sectionOrder()) {
        const bool groupSection = section->getAreaPairKind() == AreaPairKind::group;
        const bool reportFooter = section->getAreaPairKind() == AreaPairKind::report && !section->isHeader();
        if (!groupSection && !reportFooter)
            continue;
        // Counts down with an unsigned index: for 3 objects it visits 2, 1 and 0, and the test
        // before the decrement ends the loop without wrapping round.
        for (std::size_t index = section->getObjectCount(); index-- > 0;) {
            RDReportObject& object = *section->getObjectAt(index);
            const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
            const RDFieldDefinition* goesBy = nullptr;
            if (!field)
                continue;
            if (const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field))
                goesBy = summary->getSummarizedField();
            else if (field->getFieldKind() == FieldKind::groupName && section->getAreaPairKind() == AreaPairKind::group)
                goesBy =
                    static_cast<const RDGroupAreaPair*>(section->getAreaPair())->getGroupOptions().getConditionField();
            // Fields that are neither summaries nor group names leave goesBy null, find no column
            // and are skipped. So is a field whose detail column does not exist.
            const RDReportObject* column = fieldObjectShowing(*detail, goesBy);
            if (!column)
                continue;
            // Left edge and width come from the column; top and height stay the object's own.
            const TwipsRect rect{column->getPosition().x, object.getPosition().y,
                                 column->getPosition().x + column->getWidth(),
                                 object.getPosition().y + object.getHeight()};
            ignoreStatus(report.setObjectRect(object, rect));
            // Moved under its column, the object no longer hangs on the vertical guidelines it has left.
            std::vector<const RDGuideline*> left;
            // The guidelines are gathered first and detached afterwards, since detaching changes
            // the connections this loop walks over.
            for (const RDConnection* connection : object.connections()) {
                const RDGuideline* guideline = connection->getGuideline();
                if (guideline && guideline->isVertical() && !guideline->findXEdge(object))
                    left.push_back(guideline);
            }
            for (const RDGuideline* guideline : left)
                object.detachFromGuideline(*guideline);
        }
    }
}

} // namespace

// Placing objects

void attachToGuideline(RDReportObject& object, RDGuideline& guideline)
{
    // An object that already hangs on the guideline is left alone, without being snapped again.
    if (object.findConnection(guideline))
        return;
    // Only connections of the same direction go: moving an object to another row does not cost it
    // its column.
    if (guideline.isHorizontal())
        object.detachHorizontalGuidelines();
    else
        object.detachVerticalGuidelines();
    guideline.snapByBaseline(object, false);
}

// Takes ownership of the object and returns a reference to it once the report owns it. The
// document must have a report definition.
RDReportObject& placeObjectOnGuideline(RDReportDocument& document, std::unique_ptr<RDReportObject> object,
                                       RDSection& section, RDGuideline& guideline, Twips x)
{
    RDReportDefinition& report = *document.getReportDefinition();
    const TwipsSize natural = object->getNaturalSize().value_or(object->getSize());
    // The top is set so that the baseline meets the guideline: a guideline at 500 and a baseline
    // 180 down give 320. The size is the natural one, or the present size when the object has
    // none.
    TwipsRect rect = TwipsRect::at({x, guideline.getPosition() - object->getBaselineOrHeight()}, natural);
    const TwipsRect bordered = object->getAdornment().getOuterRect(rect);
    // The section grows before the insertion so that the object fits with its border; it is never
    // made smaller here.
    if (section.getHeight() < bordered.bottom)
        report.setSectionHeight(section, bordered.bottom, false);
    RDReportObject& placed = report.insertObject(std::move(object), section, rect);
    guideline.snapByBaseline(placed, true);
    return placed;
}

// Builds the object from the defaults for new objects and puts it on the row. Returns null, with
// nothing inserted, when the field, the font manager or one of the defaults is missing.
RDFieldObject* createFieldObject(RDReportDocument& document, RDFieldDefinition* field, RDSection& section,
                                 RDGuideline& guideline, Twips x)
{
    RDReportDefinition& report = *document.getReportDefinition();
    FontManager* fonts = report.getFontManager();
    if (!field || !fonts)
        return nullptr;
    // The kind chooses font and colour, while the value type chooses the object format, border and
    // field format.
    const NewObjectFontKind fontKind = isFieldKindFor(*field, FieldKind::summary) ? NewObjectFontKind::summaryField
                                       : isFieldKindFor(*field, FieldKind::groupName)
                                           ? NewObjectFontKind::groupNameField
                                           : NewObjectFontKind::field;
    NewObjectOptions& defaults = getNewObjectOptions();
    const ValueType type = field->getValueType();
    const FieldObjectStyle style{getNewObjectDefaultFont(*fonts, fontKind), defaults.getFontColour(fontKind),
                                 defaults.getCommonFormat(type), defaults.getBorderFormat(type),
                                 getDefaultFieldFormats().getFormatForValueType(type)};
    if (!style.font || !style.objectFormat || !style.border || !style.fieldFormat)
        return nullptr;
    auto object = std::make_unique<RDFieldObject>(&section, *field, style);
    return static_cast<RDFieldObject*>(&placeObjectOnGuideline(document, std::move(object), section, guideline, x));
}

// Returns null when there is no default text font or the text object cannot be made; the report is
// then unchanged.
RDTextObject* createTextObject(RDReportDocument& document, std::wstring_view text, RDSection& section,
                               RDGuideline& guideline, Twips x)
{
    FontManager* fonts = document.getReportDefinition()->getFontManager();
    LogicalFont* font = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    if (!font)
        return nullptr;
    auto object = RDTextObject::createTextObjectWithText(section, text, font,
                                                         getNewObjectOptions().getFontColour(NewObjectFontKind::text));
    if (!object)
        return nullptr;
    return static_cast<RDTextObject*>(&placeObjectOnGuideline(document, std::move(object), section, guideline, x));
}

// Takes no font here, unlike the two functions above; the heading is created from the field name,
// section and text.
RDFieldHeadingObject* createHeadingObject(RDReportDocument& document, std::wstring_view fieldName,
                                          std::wstring_view text, RDSection& section, RDGuideline& guideline, Twips x)
{
    auto heading = RDFieldHeadingObject::createFieldHeading(std::wstring(fieldName), section, text);
    if (!heading)
        return nullptr;
    return static_cast<RDFieldHeadingObject*>(
        &placeObjectOnGuideline(document, std::move(heading), section, guideline, x));
}

// Makes sure that the section has at least the minimum number of rows. New ones go in at the top
// or the bottom as asked, and existing ones are never removed.
void ensureGuidelines(RDSection& section, bool atBottom, std::size_t minimum)
{
    if (section.guidelineCount() == 0)
        section.createGuidelines(true, true);
    // Counts again on each turn: a section with 1 row and a minimum of 4 gets three more. Creating
    // guidelines for an empty section may already have given enough.
    while (section.guidelineCount() < minimum) {
        if (section.getRuler())
            section.getRuler()->insertGuidelineAt(atBottom ? -1 : 0);
        else
            section.addGuideline(0);
    }
}

// Fonts and borders

bool applyCharFormat(RDReportDocument& document, RDReportObject& object, const CSCharFormat& format,
                     std::uint32_t colour)
{
    // The colour is set on its own and first, so it changes even when the font cannot be merged
    // and the function returns false.
    if (colour != noColourChange)
        setTextColour(object, colour);
    FontManager* fonts = document.getReportDefinition()->getFontManager();
    const LogicalFont* current = object.getFont();
    // The format is laid over the object's present font, so an object without a font gets none
    // here.
    LogicalFont* font = fonts && current ? fonts->mergeCharFormat(format, *current) : nullptr;
    if (!font || !applyFontToObject(document, object, *font))
        return false;
    notifyFontChanged(object);
    return true;
}

// Sets the font, then works out a rectangle that suits it, with the baseline kept on its
// guideline. Returning true without a resize means that the rectangle already suits the new font.
bool applyFontToObject(RDReportDocument& document, RDReportObject& object, LogicalFont& font)
{
    const LogicalFont* old = object.getFont();
    if (!old)
        return false;
    // Taken before the font is set, because afterwards the object no longer answers with the old
    // one.
    const FontMetrics before = old->metrics();
    const FontMetrics after = font.metrics();
    if (auto* text = dynamic_cast<RDTextObject*>(&object)) {
        if (failed(text->setFont(font)))
            return false;
    } else if (auto* field = dynamic_cast<RDFieldObject*>(&object)) {
        // A field keeps font and colour together, so the pair is copied and only its font
        // exchanged.
        RDFontColour fontColour(*field->getFontColour());
        fontColour.setFont(&font);
        if (failed(field->setFontColour(fontColour)))
            return false;
    } else {
        return false;
    }

    const auto lineOf = [](const FontMetrics& metrics) {
        return metrics.ascent + metrics.descent + metrics.externalLeading;
    };
    // Held at 1 or more because it is a divisor below, like the old average width.
    const Twips oldLine = std::max<Twips>(1, lineOf(before));
    const Twips newLine = lineOf(after);
    const Twips oldAverage = std::max<Twips>(1, before.averageCharWidth);
    const Twips oldWidth = object.getWidth();
    const Twips oldHeight = object.getHeight();
    // The width follows the average character: from 100 to 120 twips, a width of 1500 becomes
    // 1800. The product is taken in 64 bits so that it cannot overflow before the division.
    Twips width = static_cast<Twips>(std::int64_t{after.averageCharWidth} * oldWidth / oldAverage);
    Twips height = oldHeight;
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    if (!object.canGrow()) {
        const ValueType type =
            field && field->getFieldDefinition() ? field->getFieldDefinition()->getValueType() : ValueType::string;
        // Text objects and fields with text values that cannot grow keep their rectangle, however
        // large the font. Other values, such as numbers, are a single line and get the new line
        // height.
        if (!field || type == ValueType::string || type == ValueType::persistentMemo)
            return true;
        height = newLine;
        // In a rotated field the text runs along the height, so the line height gives the width
        // and the average character scales the height.
        if (object.getObjectFormat().rotation != 0) {
            width = newLine;
            height = static_cast<Twips>(std::int64_t{after.averageCharWidth} * oldHeight / oldAverage);
        }
    } else if (object.isText()) {
        // Text that can grow keeps its width, so that it still fits its column.
        width = oldWidth;
    } else {
        // Keeps the number of whole lines: a height of 500 with old lines of 240 is 2 lines, and
        // with new lines of 300 becomes 600. A field lower than one line counts as one.
        height = std::max<Twips>(1, oldHeight / oldLine) * newLine;
    }
    // Replaces what was worked out above: in a cross-tab the width is kept, and the height changes
    // only if the new line does not fit or a smaller font can give some back.
    if (object.isFieldInCrossTab()) {
        width = oldWidth;
        if (newLine >= oldLine) {
            if (newLine <= oldHeight)
                return true;
            height = newLine;
        } else {
            // A smaller font gives back height only down to what the grid needs of the object.
            std::int32_t minimum = 0;
            if (const RDReportObject* holder = object.getContainingObject();
                const RDGridObject* grid = holder ? holder->asGrid() : nullptr)
                grid->getObjectSizeLimit(object, minimum);
            // The grid needs at least the height there is, so nothing can be given back. Without a
            // grid the minimum stays 0 and the new line height decides.
            if (oldHeight <= minimum)
                return true;
            height = std::max<Twips>(newLine, minimum);
        }
    }

    TwipsPoint position = object.getPosition();
    if (object.getBaselineGuideline()) {
        // Moves the top by the difference in ascent so that the text stays on its line: at y 300,
        // going from an ascent of 200 to 280 gives 220.
        const Twips top = position.y + before.ascent - after.ascent;
        if (top - object.getTopBorderExtent() < 0) {
            // With its border the object would reach out of the top of the section, so it gives up
            // its row and keeps its old top. styleTitlesAndTotals puts the title back on its row
            // after this.
            object.detachFromGuideline(*object.getBaselineGuideline());
        } else {
            position.y = top;
        }
    }
    const TwipsRect rect = TwipsRect::at(position, {width, height});
    // Same rectangle, so no resize command is run.
    if (rect == object.getRect())
        return true;
    return resizeInPlace(document, object, rect);
}

// Sets the border and moves the object back into the section where the border would stick out at
// the left or top. An outer left of -40 moves the object 40 to the right with its size unchanged.
bool applyBorder(RDReportDocument& document, RDReportObject& object, const RDAdornmentType& border)
{
    if (failed(object.setAdornment(border)))
        return false;
    TwipsRect rect = object.getRect();
    const TwipsRect outer = object.getOuterRect();
    const Twips right = outer.left < 0 ? -outer.left : 0;
    const Twips down = outer.top < 0 ? -outer.top : 0;
    rect = TwipsRect::at({rect.left + right, rect.top + down}, rect.size());
    // Runs even when nothing moved, since a wider border may need more room in the section.
    return resizeInPlace(document, object, rect);
}

// The style

void applyReportFormatStyle(RDReportDocument& document, const ObjectRemoval& removing)
{
    RDReportDefinition& report = *document.getReportDefinition();
    const ReportSettings& settings = report.settings();
    const auto otherExpert = static_cast<std::int32_t>(settings.dataSourceKind);
    // Reports that are not columnar, and those with source kind 12 or 13, are not styled: their
    // guidelines are made afresh and the views are told, and that is all.
    if (settings.reportKind != ReportKind::columnar || otherExpert == 12 || otherExpert == 13) {
        for (RDSection* section : report.sectionOrder())
            section->createGuidelines(true, true);
        report.updateViews(ViewHint::sectionsLaidOut);
        return;
    }
    StyleContext context{document, report, settings.reportFormatStyle, settings.dataSourceKind == DataSourceKind::olap,
                         removing};
    setFreeFormPlacement(report);
    // Must stay ahead of the drawing steps, because it removes all lines and boxes and would take
    // the new grid and rules with it.
    removeLinesAndBoxes(context);
    for (RDSection* section : report.sectionOrder())
        section->createGuidelines(true, true);
    styleTitlesAndTotals(context);

    // The grids are drawn before the groups are styled and the columns laid out; the other styles
    // get their lines from addStyleRules after the first layout.
    if (RDSection* detail = lastSection(detailArea(report))) {
        if (context.style == Style::table)
            drawTable(context, *detail);
        else if (context.style == Style::dropTable)
            drawDropTable(context, *detail);
    }
    makeRoomForPictures(context);
    styleGroups(context);
    // Both outermost and header are false here; reportFooter alone decides the look.
    if (RDSection* footer = firstSection(reportArea(report, false)))
        formatSectionForStyle(context, *footer, false, false, true);

    const auto header = context.isTable() ? ColumnAlignment::centred : ColumnAlignment::left;
    const auto widthRule = report.isSubreport() ? ColumnAlignment::left : ColumnAlignment::none;
    // This first layout settles the rows and columns, so that the rules which follow are measured
    // from their final guidelines and not from those of the old arrangement.
    runColumnLayout(document, header, ColumnAlignment::right, widthRule);
    addStyleRules(context);
    // Lays the report out a second time, now with the rules in it, and drops the guidelines that
    // are left empty.
    arrangeColumns(document, header, ColumnAlignment::right, widthRule);
    showReportAreaSections(report);
    report.updateViews(ViewHint::sectionsLaidOut);
    setFreeFormPlacement(report);
    // Must follow the last layout, which would otherwise give the totals and group names another
    // column again.
    lineUpWithDetails(report);
}

} // namespace zentyr
