/*
 * Builds sections, text objects and field objects in the report definition from legacy section
 * records, which it takes from the stream strictly in order. readSection and readGroupSections
 * pick the area and the way to apply the options, then pass the record to readSectionInto, which
 * stacks its lines and splits after a growing one, or to readSingleLineSections, which spreads the
 * lines over sections. Both paths reach readLine, which gathers runs and fields in a LineState and
 * has placeLine set their tops once the whole line is measured. Notes kept between records (the
 * current group, whether grand totals were seen, the summary's section index, the line tables)
 * steer later records and later lookups. finishVisibility belongs after the last record, because
 * it rewrites options set during reading.
 */
#include "document/legacy/LegacySectionConverter.h"

#include "document/legacy/LegacyDrawingRecords.h"
#include "document/legacy/LegacyFieldObjects.h"
#include "document/legacy/LegacyGraphicObjects.h"
#include "document/legacy/LegacyGroupRecords.h"
#include "document/legacy/LegacySectionNumbers.h"
#include "document/legacy/RDLegacyReportReader.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The extra space that a border of the style takes above or below a line, or left of an object.
constexpr Twips borderSpace(LegacyLineStyle style)
{
    constexpr Twips single = 40;
    constexpr Twips doubled = 80;
    switch (style) {
    case LegacyLineStyle::single: return single;
    case LegacyLineStyle::doubled: return doubled;
    case LegacyLineStyle::none: break;
    }
    // Reached for none, and also for a value that matches no enumerator.
    return 0;
}

constexpr std::uint16_t sectionTag(LegacySectionTag tag)
{
    return static_cast<std::uint16_t>(tag);
}

/// A tab run is as wide as the default tab stop.
constexpr Twips tabRunWidth = 360;

/// The line's top or bottom style: the first that an object has, raised to double when a later one is double.
void mergeLineStyle(LegacyLineStyle& line, LegacyLineStyle object)
{
    // Single followed by doubled gives doubled, doubled followed by single stays doubled, and none
    // does not clear a style that is already set.
    if (line == LegacyLineStyle::none || object == LegacyLineStyle::doubled)
        line = object == LegacyLineStyle::none ? line : object;
}

} // namespace

// Reader, definition and header are kept by reference and must outlive the converter. m_crossTabs
// is handed this object while it is still being constructed; as the last member declared it is
// initialised after the others, so it has to stay last.
LegacySectionConverter::LegacySectionConverter(RDLegacyReportReader& reader, RDReportDefinition& definition,
                                               const LegacyReportHeader& header)
    : m_reader(reader), m_definition(definition), m_header(header), m_crossTabs(reader, definition, *this)
{}

// Places

RDArea* LegacySectionConverter::areaOf(const RDReportDefinition& definition, LegacySectionKind kind,
                                       std::optional<std::uint16_t> group)
{
    RDAreaPair* pair = nullptr;
    bool header = true;
    switch (kind) {
    case LegacySectionKind::reportHeader: pair = definition.getReportAreaPair(); break;
    case LegacySectionKind::pageHeader: pair = definition.getPageAreaPair(); break;
    case LegacySectionKind::details: pair = definition.getDetailArea(); break;
    // Both kinds share the report footer area; which section of it belongs to the summary is
    // settled in readSection.
    case LegacySectionKind::grandTotals:
    case LegacySectionKind::summary:
        pair = definition.getReportAreaPair();
        header = false;
        break;
    case LegacySectionKind::pageFooter:
        pair = definition.getPageAreaPair();
        header = false;
        break;
    case LegacySectionKind::groupHeader:
    case LegacySectionKind::groupFooter:
        // With no group number the pair stays null and so does the result, so a group section
        // can't land in another group's area.
        if (group)
            pair = definition.getGroupAreaPair(*group);
        header = kind == LegacySectionKind::groupHeader;
        break;
    }
    return pair ? pair->getArea(header) : nullptr;
}

RDArea* LegacySectionConverter::areaOfNumber(const RDReportDefinition& definition, const LegacyReportHeader& header,
                                             std::uint16_t number)
{
    const LegacySectionPlace place = placeOfLegacySection(header, number);
    if (place.kind == LegacySectionPlace::Kind::none)
        return nullptr;
    // The places run in the order of the kinds of section records, a thousand apart.
    constexpr std::uint16_t kindStep = 1000;
    // The conversion below multiplies instead of using a table, so a place kind that is added or
    // moved must keep its value at a thousandth of the matching record kind. The two assertions
    // pin the ends of that range.
    static_assert(static_cast<std::uint16_t>(LegacySectionPlace::Kind::reportHeader) * kindStep ==
                  static_cast<std::uint16_t>(LegacySectionKind::reportHeader));
    static_assert(static_cast<std::uint16_t>(LegacySectionPlace::Kind::summary) * kindStep ==
                  static_cast<std::uint16_t>(LegacySectionKind::summary));
    // A place kind with the value 2 becomes the record kind 2000, for example. The group of the
    // place goes along for the group kinds.
    const auto kind = static_cast<LegacySectionKind>(static_cast<std::uint16_t>(place.kind) * kindStep);
    return areaOf(definition, kind, place.group);
}

// Group kinds resolve through m_group, which is set while readGroupSections runs; at other times
// they give null.
RDArea* LegacySectionConverter::areaOfKind(LegacySectionKind kind) const
{
    return areaOf(m_definition, kind, m_group);
}

RDSection* LegacySectionConverter::getSectionForLegacySection(std::uint16_t number) const
{
    RDArea* area = areaOfNumber(m_definition, m_header, number);
    if (!area)
        return nullptr;
    // The summary may share the report footer area with the grand totals, so it needs the index
    // noted while reading. That index is 0 until a summary has followed grand totals, which makes
    // the lookup fall back to the first section.
    const bool isSummary = placeOfLegacySection(m_header, number).kind == LegacySectionPlace::Kind::summary;
    return area->getSection(isSummary ? m_reportFooterSectionIndex : 0);
}

// Tables are keyed by the section's address. Adding tables for other sections leaves the returned
// pointer valid, as a std::map does not move its elements, but a later record that begins in the
// same section replaces the contents.
const std::vector<std::int32_t>* LegacySectionConverter::lineTable(const RDSection& section) const
{
    const auto found = m_lineTables.find(&section);
    return found == m_lineTables.end() ? nullptr : &found->second;
}

// Options

void LegacySectionConverter::applyAreaOptions(RDArea& area, const LegacySectionRecord& record) const
{
    RDSectionOptions& options = area.getOptions();
    const AreaPairKind pair = area.getAreaPairKind();
    // Page areas record their visibility in `visible`, which finishVisibility later moves on to
    // their sections; the other pairs use showArea.
    const bool isPage = pair == AreaPairKind::page;
    (isPage ? options.visible : options.showArea) = record.visible != 0;
    const bool isReportFooter = pair == AreaPairKind::report && !area.isHeader();
    const bool isTitleHeader = (pair == AreaPairKind::report || isPage) && area.isHeader();
    // The report footer gets a page break before it whatever the record says, and page areas get
    // none. Details and groups follow the record.
    options.newPageBefore = isReportFooter || (!isPage && record.newPageBefore != 0);
    // The report header and page header get the break after them even if the record holds 0, while
    // the page footer gets none even if it holds 1. The remaining areas follow the record.
    options.newPageAfter = isTitleHeader || (!(isPage && !area.isHeader()) && record.newPageAfter != 0);
    options.keepTogether = record.keepTogether != 0;
    options.suppressIfBlank = record.eachLineASection != 0;
    options.resetPageNumberAfter = record.resetPageNumberAfter != 0;
    options.printAtBottomOfPage = record.printAtBottomOfPage != 0;
    // Of all these options keepTogether alone is also written to the first section, whose other
    // options stay as they were. Sections copied from it later inherit the value.
    if (RDSection* first = area.getSection(0)) {
        RDSectionOptionsInstance sectionOptions = first->getSectionOptions();
        sectionOptions.keepTogether = record.keepTogether != 0;
        first->setSectionOptions(sectionOptions);
    }
}

// Differs from the area way in the page breaks: nothing is forced on here, and breaks are forced
// off for page sections, and before a report footer section. The options are fetched, changed and
// set as a whole, so those not named here survive.
void LegacySectionConverter::applySectionOptions(RDSection& section, const LegacySectionRecord& record) const
{
    RDSectionOptionsInstance options = section.getSectionOptions();
    const AreaPairKind pair = section.getAreaPairKind();
    const bool isPage = pair == AreaPairKind::page;
    const bool isReportFooter = pair == AreaPairKind::report && !section.isHeader();
    options.visible = record.visible != 0;
    options.newPageBefore = !isPage && !isReportFooter && record.newPageBefore != 0;
    options.newPageAfter = !isPage && record.newPageAfter != 0;
    options.keepTogether = record.keepTogether != 0;
    options.suppressIfBlank = record.eachLineASection != 0;
    options.resetPageNumberAfter = record.resetPageNumberAfter != 0;
    options.printAtBottomOfPage = record.printAtBottomOfPage != 0;
    section.setSectionOptions(options);
}

// In the area way `section` serves to find its area: the options go to that area, and keepTogether
// to the area's first section, even when `section` stands further down.
void LegacySectionConverter::applyOptions(OptionWay way, RDSection& section, const LegacySectionRecord& record) const
{
    if (way == OptionWay::area)
        applyAreaOptions(*section.getArea(), record);
    else
        applySectionOptions(section, record);
}

// Sections

RDSection& LegacySectionConverter::addSection(RDArea& area, const RDSection* after)
{
    // In an area of three sections, a new one after the section with index 0 gets index 1, and one
    // with no predecessor gets index 3.
    const std::size_t index = after ? static_cast<std::size_t>(after->getSectionIndex()) + 1 : area.getSectionCount();
    std::unique_ptr<RDSection> made = RDSection::create(area, static_cast<std::uint16_t>(index));
    // This failure leaves as an exception, not as a Status like the read errors around it.
    if (!made)
        throw std::bad_alloc();
    return m_definition.insertSection(std::move(made));
}

RDSection& LegacySectionConverter::addSectionLike(const RDSection& model)
{
    // Takes over the model's options but not its objects or height, and stands directly below it,
    // so a chain of such calls keeps the order of the lines.
    RDSection& made = addSection(*model.getArea(), &model);
    made.setSectionOptions(model.getSectionOptions());
    return made;
}

void LegacySectionConverter::fitHeight(RDSection& section, Twips height)
{
    // A height of 200 in a section whose minimum is 340 becomes 340. Passing a section's own
    // height can therefore enlarge it but not shrink it.
    m_definition.setSectionHeight(section, std::max(height, section.getMinimumHeight(false)), true);
}

Status LegacySectionConverter::readSection(CSTLVFile& file)
{
    std::optional<std::uint16_t> next;
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    // A cross-tab record stands in the place of a section record and is left unread here for
    // m_crossTabs. An empty `next` equals no tag, so that case goes on to the ordinary read and
    // its error handling.
    if (next == static_cast<std::uint16_t>(LegacyDrawingTag::crossTab))
        return m_crossTabs.read(file);
    LegacySectionRecord record;
    RETURN_IF_ERROR(readLegacySectionRecord(file, record));
    // Group sections are accepted through readGroupSections alone, which knows the group they
    // belong to.
    if (record.kind == LegacySectionKind::groupHeader || record.kind == LegacySectionKind::groupFooter)
        return reportError(FileError::invalidTlvRecord);
    RDArea* area = areaOfKind(record.kind);
    if (!area)
        return reportError(FileError::invalidTlvRecord);

    OptionWay way = OptionWay::area;
    // May be null at this point. The test comes further down because a summary can still choose a
    // new section, and readSingleLineSections finds its own.
    RDSection* target = area->getSection(0);
    if (record.kind == LegacySectionKind::summary) {
        // The summary after the page footer follows the grand totals in the same area.
        m_reportFooterSectionIndex = m_grandTotalSeen ? static_cast<std::uint16_t>(area->getSectionCount()) : 0;
        // The index is noted before the section exists: with two sections in the footer area it is
        // 2, the very index that a section appended next receives.
        if (m_grandTotalSeen) {
            constexpr std::uint16_t evenness = 2;
            // After grand totals the parity of the section count decides: 6 sections lead to the
            // section way, 7 to the area way. A summary without grand totals before it keeps the
            // area way.
            way = m_header.sectionCount % evenness == 0 ? OptionWay::section : OptionWay::area;
            // With a section for each line, readSingleLineSections appends the new section itself.
            // Adding one here as well would leave an empty section at the noted index.
            if (record.eachLineASection == 0)
                target = &addSection(*area, nullptr);
        }
    } else if (record.kind == LegacySectionKind::grandTotals) {
        // Has to be set when the grand totals are read, since the summary that comes later in the
        // file depends on it.
        m_grandTotalSeen = true;
        way = OptionWay::section;
    }
    // The details of a grid held in cells keep their lines together in the first details section.
    const bool gridDetails = record.kind == LegacySectionKind::details && m_crossTabs.converting();
    if (gridDetails)
        way = OptionWay::section;
    if (record.eachLineASection != 0 && !gridDetails)
        return readSingleLineSections(file, record, *area, way);
    // Grid details also arrive here with eachLineASection set. They are read with splitting off,
    // so that a growing object does not tear the grid's lines apart.
    if (!target)
        return reportError(FileError::invalidTlvRecord);
    return readSectionInto(file, record, *target, way, !gridDetails);
}

Status LegacySectionConverter::readGroupSections(CSTLVFile& file, std::uint16_t group)
{
    // Must precede the section records, because areaOfKind finds the group's areas through it.
    m_group = group;
    FieldUse first;
    FieldUse second;
    RETURN_IF_ERROR(readLegacyGroupRecord(file, m_reader, m_definition, m_header, group, first, second));
    // The header record has to come first and the footer record second; any other order is an
    // invalid file. Both use the section way, so the options of the group's areas are not touched
    // here.
    for (const LegacySectionKind kind : {LegacySectionKind::groupHeader, LegacySectionKind::groupFooter}) {
        LegacySectionRecord record;
        RETURN_IF_ERROR(readLegacySectionRecord(file, record));
        if (record.kind != kind)
            return reportError(FileError::invalidTlvRecord);
        RDArea& area = *areaOfKind(kind);
        if (record.eachLineASection != 0) {
            RETURN_IF_ERROR(readSingleLineSections(file, record, area, OptionWay::section));
            continue;
        }
        RETURN_IF_ERROR(readSectionInto(file, record, *area.getSection(0), OptionWay::section, true));
    }
    // The extra fields only had to be made; their uses go with the group's sections read.
    m_group.reset();
    return Status::ok;
}

Status LegacySectionConverter::readSectionInto(CSTLVFile& file, const LegacySectionRecord& record, RDSection& target,
                                               OptionWay way, bool splitAllowed)
{
    // The options go on before the lines are read, because readLines copies them to the sections
    // it splits off.
    applyOptions(way, target, record);
    RDSection* last = &target;
    bool split = false;
    RETURN_IF_ERROR(readLines(file, record.lineCount, last, splitAllowed, split));
    if (record.graphicObjectCount == 0)
        return Status::ok;
    // After a split the graphic objects get a section of their own below the last lines; otherwise
    // they share the section of the lines. `last` is by now the section that holds the final line,
    // not necessarily `target`.
    if (split) {
        RDSection& graphics = addSectionLike(*last);
        RDSectionOptionsInstance options = graphics.getSectionOptions();
        options.keepTogether = record.keepTogether != 0;
        graphics.setSectionOptions(options);
        last = &graphics;
    }
    RETURN_IF_ERROR(readGraphicObjects(file, record.graphicObjectCount, *last));
    // Inserting the graphic objects may have raised the minimum height, so the section is fitted
    // again, starting from its present height.
    fitHeight(*last, last->getHeight());
    return Status::ok;
}

Status LegacySectionConverter::readSingleLineSections(CSTLVFile& file, const LegacySectionRecord& record, RDArea& area,
                                                      OptionWay way)
{
    // The first section keeps only the graphic objects when there are any; the summary after the grand totals
    // starts a section of its own.
    const bool newFirst = record.kind == LegacySectionKind::summary && m_grandTotalSeen;
    RDSection* first = newFirst ? &addSection(area, nullptr) : area.getSection(0);
    if (!first)
        return reportError(FileError::invalidTlvRecord);
    // Applied before the loop, as the sections made there copy their options in a chain that
    // starts at this one.
    applyOptions(way, *first, record);
    RDSection* previous = first;
    std::vector<std::int32_t> tops;
    Twips top = 0;
    for (std::uint16_t line = 0; line < record.lineCount; ++line) {
        // Without graphic objects the first line uses the first section, so three lines fill three
        // sections. With graphic objects each line gets a new section, and the same three lines
        // end up in four.
        RDSection* section = previous;
        if (line > 0 || record.graphicObjectCount != 0)
            section = &addSectionLike(*previous);
        // Drawings find these sections by the option (LegacyDrawingConverter::placeLegacyPoint).
        RDSectionOptionsInstance options = section->getSectionOptions();
        options.keepTogether = record.keepTogether != 0;
        options.suppressIfBlank = true;
        section->setSectionOptions(options);
        tops.push_back(top);
        Twips lineTop = 0;
        bool canGrow = false;
        RETURN_IF_ERROR(readLine(file, *section, lineTop, canGrow));
        fitHeight(*section, lineTop);
        top += lineTop;
        previous = section;
    }
    tops.push_back(top);
    // The table belongs to the section of the first line.
    const RDSection* firstLine = first;
    // The first section was set aside for the graphic objects here, so the first line stands in
    // the next one: index 3 if the first section has index 2.
    if (record.graphicObjectCount != 0 && record.lineCount > 0)
        firstLine = first->getArea()->getSection(first->getSectionIndex() + 1u);
    m_lineTables[firstLine] = std::move(tops);
    // These records come after the lines in the file, though their section stands above them. That
    // is why `first` is kept while `previous` moves on.
    if (record.graphicObjectCount != 0)
        RETURN_IF_ERROR(readGraphicObjects(file, record.graphicObjectCount, *first));
    return Status::ok;
}

Status LegacySectionConverter::readGraphicObjects(CSTLVFile& file, std::uint16_t count, RDSection& section)
{
    for (std::uint16_t index = 0; index < count; ++index)
        RETURN_IF_ERROR(readLegacyGraphicObject(file, m_reader, m_definition, section));
    return Status::ok;
}

void LegacySectionConverter::finishVisibility()
{
    // Sections are reached through pointers, so their options can be changed even though the area
    // is const.
    const auto hideSections = [](const RDArea& area) {
        for (const auto& section : area.sections()) {
            RDSectionOptionsInstance options = section->getSectionOptions();
            options.visible = false;
            section->setSectionOptions(options);
        }
    };
    if (!m_header.hasReportHeader()) {
        if (const RDAreaPair* report = m_definition.getReportAreaPair()) {
            // The header's sections are hidden in any case, but the footer's only if its first
            // section is missing or holds no objects. A footer with content there keeps the
            // visibility it was read with.
            hideSections(*report->getHeaderArea());
            const RDSection* firstFooter = report->getFooterArea()->getSection(0);
            if (!firstFooter || firstFooter->getObjectCount() == 0)
                hideSections(*report->getFooterArea());
        }
    }
    if (const RDAreaPair* page = m_definition.getPageAreaPair()) {
        for (RDArea* area : {page->getHeaderArea(), page->getFooterArea()}) {
            if (area->getOptions().visible)
                continue;
            // The hidden state moves from the area to its sections, and the area itself becomes
            // visible. A section record read after this would set the area's option anew, so the
            // step must wait until reading is done.
            hideSections(*area);
            area->getOptions().visible = true;
        }
    }
}

// Lines

Status LegacySectionConverter::readLines(CSTLVFile& file, std::uint16_t count, RDSection*& section, bool splitAllowed,
                                         bool& split)
{
    std::vector<std::int32_t> tops;
    // `section` moves on with each split and ends as the last section used, which the caller
    // relies on. The table is stored under the section where the record began.
    const RDSection* tableSection = section;
    Twips top = 0;
    for (std::uint16_t line = 0; line < count; ++line) {
        tops.push_back(top);
        bool canGrow = false;
        RETURN_IF_ERROR(readLine(file, *section, top, canGrow));
        if (canGrow && splitAllowed && line + 1 < count) {
            // What follows a growing object prints below it: the next lines begin a section of their own.
            fitHeight(*section, top);
            section = &addSectionLike(*section);
            top = 0;
            split = true;
        }
    }
    // Closes the table with the bottom of the last line, so it has one entry more than there are
    // lines, and a record without lines still gets a table holding 0.
    tops.push_back(top);
    m_lineTables[tableSection] = std::move(tops);
    fitHeight(*section, top);
    return Status::ok;
}

Status LegacySectionConverter::readLine(CSTLVFile& file, RDSection& section, Twips& top, bool& canGrow)
{
    LegacyLineRecord record;
    RETURN_IF_ERROR(readLegacyLineRecord(file, record));
    // Starts fresh for each line. Runs come before fields in the file, and placing waits for both
    // because the baseline depends on the largest ascent among them.
    LineState line;
    for (std::uint16_t run = 0; run < record.textRunCount; ++run)
        RETURN_IF_ERROR(readTextRun(file, section, line));
    for (std::uint16_t object = 0; object < record.fieldObjectCount; ++object)
        RETURN_IF_ERROR(readFieldObject(file, section, line));
    placeLine(record, line, top);
    canGrow = line.canGrow;
    return Status::ok;
}

// For example, ascent 200, descent 60, a tallest object of 300, a single border above, a doubled
// one below and a shadow, with no height in the record: the space is 40 above and 140 below, the
// baseline lies at 240, and the line is 300 + 40 + 140 = 480 high.
void LegacySectionConverter::placeLine(const LegacyLineRecord& record, LineState& line, Twips& top) const
{
    const bool explicitHeight = record.height > 0;
    Twips fontsHeight = line.fonts.ascent + line.fonts.descent;
    // Falls back to the overall font height when the fonts report neither ascent nor descent, so
    // that such a line does not collapse.
    if (fontsHeight == 0)
        fontsHeight = line.fonts.height;
    Twips spaceAbove = 0;
    Twips spaceBelow = 0;
    // A height given by the record is used without extra border or shadow space, and its baseline
    // comes from the record too.
    if (!explicitHeight) {
        constexpr Twips shadowSpace = 60;
        spaceAbove = borderSpace(line.topStyle);
        spaceBelow = borderSpace(line.bottomStyle) + (line.dropShadow ? shadowSpace : 0);
    }
    const Twips baseline = explicitHeight ? record.baselineOffset : spaceAbove + line.fonts.ascent;
    Twips tallest = 0;
    for (RDReportObject* object : line.objects) {
        LogicalFont* font = object->getFont();
        // The text object may hold runs in several fonts, so the largest ascent of its runs
        // counts, not that of its own font. An object without a font has ascent 0 and gets its top
        // on the baseline.
        const Twips ascent = object == line.text ? line.textAscent : font ? font->metrics().ascent : 0;
        // With the baseline at 240, an ascent of 150 puts the object 90 below the line's top. An
        // ascent above the baseline is held at the line's top, so the object does not reach into
        // the line before.
        object->setTop(top + std::max<Twips>(0, baseline - ascent));
        tallest = std::max(tallest, object->getSize().height);
    }
    Twips height = explicitHeight ? record.height : std::max(fontsHeight, tallest) + spaceAbove;
    // Matters for a height from the record: 200 with an object 300 high becomes 300, so the next
    // line starts below the object.
    height = std::max(height, tallest) + spaceBelow;
    top += height;
}

Status LegacySectionConverter::readFont(CSTLVFile& file, LogicalFont*& font)
{
    LegacyFontRecord record;
    RETURN_IF_ERROR(readLegacyFontRecord(file, record));
    FontManager* fonts = m_definition.getFontManager();
    if (!fonts)
        return reportError(Status::noSystemResources);
    font = fonts->getFont({record.face, static_cast<std::uint8_t>(record.firstAttribute)},
                          {.size = record.sizeTwips,
                           .weight = record.lastAttribute,
                           .italic = record.styleFlags[0],
                           .underline = record.styleFlags[1],
                           .strikeOut = record.styleFlags[2]});
    // After Status::ok the font is not null, and readTextRun and readFieldObject dereference it on
    // that ground.
    if (!font)
        return reportError(Status::noSystemResources);
    return Status::ok;
}

Status LegacySectionConverter::readColour(CSTLVFile& file, COLORREF& colour)
{
    // The colour record is optional. Black stands when another record follows, and that record
    // stays unread for the next step.
    colour = RGB(0, 0, 0);
    std::optional<std::uint16_t> next;
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    if (next != sectionTag(LegacySectionTag::colour))
        return Status::ok;
    constexpr std::size_t colourSize = 4;
    std::vector<std::uint8_t> bytes;
    RETURN_IF_ERROR(file.readRecordOfTag(sectionTag(LegacySectionTag::colour), bytes));
    if (bytes.size() != colourSize)
        return reportError(FileError::invalidTlvRecord);
    std::uint32_t value = 0;
    LegacyBytes(bytes).read(0, value);
    colour = value;
    return Status::ok;
}

// Keeps the three maxima separately, so the parts may come from different fonts: 200 + 40 and 150
// + 70 together give 200 + 70 = 270, more than either font needs alone. That is the room a shared
// baseline takes.
void LegacySectionConverter::measureFont(LogicalFont& font, LineMeasure& measure)
{
    const FontMetrics& metrics = font.metrics();
    measure.ascent = std::max(measure.ascent, metrics.ascent);
    measure.descent = std::max(measure.descent, metrics.descent);
    measure.height = std::max(measure.height, metrics.height);
}

Status LegacySectionConverter::readTextRun(CSTLVFile& file, RDSection& section, LineState& line)
{
    std::uint16_t tag = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> header;
    RETURN_IF_ERROR(file.readRecord(tag, length, header));
    const bool isText = tag == sectionTag(LegacySectionTag::textRun);
    const bool isTab = tag == sectionTag(LegacySectionTag::tab);
    constexpr std::size_t leastTextRunSize = 2;
    if (isText && header.size() < leastTextRunSize)
        return reportError(FileError::invalidTlvRecord);
    LogicalFont* font = nullptr;
    COLORREF colour = 0;
    RETURN_IF_ERROR(readFont(file, font));
    RETURN_IF_ERROR(readColour(file, colour));
    // A run of another kind adds nothing to the line, but its font and colour had to be read first
    // so that the file stands at the next run.
    if (!isText && !isTab)
        return Status::ok;
    std::wstring text = L"\t";
    if (isText) {
        text.clear();
        std::optional<std::uint16_t> next;
        RETURN_IF_ERROR(peekLegacyTag(file, next));
        // The record after the colour is consumed whatever its tag is. If it is no characters
        // record, is empty or does not exist, the run has empty text but still counts for the
        // line's fonts.
        if (next) {
            std::vector<std::uint8_t> characters;
            RETURN_IF_ERROR(file.readRecord(tag, length, characters));
            if (tag == sectionTag(LegacySectionTag::characters) && !characters.empty())
                text = LegacyBytes(characters).text(0, characters.size());
        }
    }
    Twips width = tabRunWidth;
    if (!isTab)
        RETURN_IF_ERROR(measureLegacyText(m_definition, text, *font, width));
    // The first run creates the line's text object and fixes its left edge, 0 if that run is a
    // tab. Later runs are appended to it, and their own left positions are not used.
    if (!line.text) {
        std::int16_t left = 0;
        if (isText)
            LegacyBytes(header).read(0, left);
        auto made = RDTextObject::createTextObjectWithText(section, text, font, colour);
        // The plain pointer is taken before ownership passes to the definition; the line goes on
        // using it for later runs and for placing.
        line.text = made.get();
        line.textLeft = left;
        m_definition.insertObject(std::move(made), section, TwipsRect{left, 0, left + width, 0},
                                  section.getObjectCount());
        line.objects.push_back(line.text);
    } else {
        RETURN_IF_ERROR(line.text->getContent()->appendTextWithFont(text, font, colour, 0, TrailingBreak::keep));
    }
    // Widths add up over the runs: 500, a tab of 360 and 400 make the object 1260 wide.
    line.textWidth += width;
    measureFont(*font, line.fonts);
    line.text->setWidth(line.textWidth);
    const FontMetrics& metrics = font->metrics();
    line.textAscent = std::max(line.textAscent, metrics.ascent);
    // The height is that of the tallest single run, which can be less than the line's own height
    // from separate ascent and descent maxima.
    line.text->setHeight(std::max(line.text->getSize().height, metrics.ascent + metrics.descent));
    return Status::ok;
}

Status LegacySectionConverter::readFieldObject(CSTLVFile& file, RDSection& section, LineState& line)
{
    LegacyFieldObjectRecords records;
    // The records stand in a fixed order: format, an optional border, font, an optional colour,
    // then the field reference. Reading them in another order would lose the place in the file.
    RETURN_IF_ERROR(readLegacyObjectFormat(file, m_header.version, records.format));
    std::optional<std::uint16_t> next;
    RETURN_IF_ERROR(peekLegacyTag(file, next));
    if (next == sectionTag(LegacySectionTag::border)) {
        LegacyBorderRecord border;
        RETURN_IF_ERROR(readLegacyBorderRecord(file, m_header.version, border));
        records.border = border;
    }
    RETURN_IF_ERROR(readFont(file, records.font));
    RETURN_IF_ERROR(readColour(file, records.colour));
    std::wstring name;
    RETURN_IF_ERROR(m_reader.readFieldReference(file, records.field, name));

    RDReportObject* object = nullptr;
    // A reference that yields no field becomes a text field made from the name.
    if (records.field) {
        RETURN_IF_ERROR(makeLegacyFieldObject(m_definition, section, records, object));
    } else {
        RETURN_IF_ERROR(makeLegacyTextField(m_definition, section, records, name, object));
    }
    // A border on any one field makes room for the whole line, since placeLine spaces all objects
    // by the merged styles.
    if (records.border) {
        mergeLineStyle(line.topStyle, records.border->top);
        mergeLineStyle(line.bottomStyle, records.border->bottom);
        line.dropShadow = line.dropShadow || records.border->dropShadow != 0;
    }
    measureFont(*records.font, line.fonts);
    // A wrapping string ends the section even where its value fits: the value may be longer at print time.
    const bool grows = records.field ? legacyFieldWrapsItsText(records.format, *records.field) : object->canGrow();
    line.canGrow = line.canGrow || grows;
    line.objects.push_back(object);
    return Status::ok;
}

Status LegacySectionConverter::readCellObject(CSTLVFile& file, RDSection& section, bool firstOfRow,
                                              RDReportObject*& object)
{
    // The first cell clears the state of the row before; the cells after it add to the same
    // measures and object list.
    if (firstOfRow)
        m_cellRow = {};
    RETURN_IF_ERROR(readFieldObject(file, section, m_cellRow));
    // readFieldObject appends its object last when it succeeds, so the back of the list is the
    // cell just read.
    object = m_cellRow.objects.back();
    return Status::ok;
}

} // namespace zentyr
