/*
 * Writes a report as plain, tab-separated or paginated text. processRecord picks the areas,
 * writeArea turns each into lines, and writeLine writes them, holds them, or passes them to the
 * job of the enclosing report when this one exports a subreport. For paginated text, writeLine
 * also opens and closes pages, which sends the page header and footer areas through writeArea
 * again. If the report shows its number of pages, the output is held in memory until end() knows
 * that number and completes the lines that need it.
 */
#include "companions/export/text/TextJob.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>

namespace zentyr {
namespace {

constexpr std::uint32_t twipsPerInch = 1440;
// The engine's callbacks answer with a plain integer, so the enumerator is cast once here for
// comparison.
constexpr auto ok = static_cast<std::int32_t>(ExportCallbackResult::ok);

/// Whether a field object, or a field of a text object, shows the number of pages.
bool showsPageCount(const ObjectRecord& object)
{
    if (!object.kindRecord)
        return false;
    // has_value() is what counts: the bool inside only tells the two forms of page count apart,
    // and false still means that the field shows one.
    if (object.objectKind == static_cast<std::uint16_t>(ExportObjectKind::field))
        return showsPageCount(*static_cast<const FieldObjectRecord*>(object.kindRecord)).has_value();
    if (object.objectKind != static_cast<std::uint16_t>(ExportObjectKind::text))
        return false;
    const auto& text = *static_cast<const TextRecord*>(object.kindRecord);
    for (const ParagraphRecord* paragraph : std::span(text.paragraphs, text.paragraphs ? text.paragraphCount : 0))
        for (const TextElementRecord* element :
             std::span(paragraph->elements, paragraph && paragraph->elements ? paragraph->elementCount : 0))
            if (element && element->isField && element->element &&
                showsPageCount(*static_cast<const FieldObjectRecord*>(element->element)))
                return true;
    return false;
}

/// Subreports within subreports are looked into this many levels down at most, as deep as the engine exports them.
constexpr int deepestSubreportNesting = 16;

/// Whether an object of the report, or of a subreport in it, shows the number of pages.
bool showsPageCount(const ReportRecord& report, int depth = 0)
{
    // Descends into subreports with a depth that starts at 0 for the report itself; the limit also
    // ends the search if subreport records should refer back to each other.
    const auto shows = [depth](const ObjectRecord* object) {
        if (!object || !object->kindRecord)
            return false;
        if (object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::subreport))
            return showsPageCount(*object);
        const ReportRecord* inner = static_cast<const SubreportRecord*>(object->kindRecord)->report;
        return inner && depth < deepestSubreportNesting && showsPageCount(*inner, depth + 1);
    };
    // Suppression is not looked at: a suppressed page count still answers true, which costs only
    // the holding of lines that could have been written at once.
    for (std::uint16_t index = 0; report.areaPairs && index < report.areaPairCount; ++index)
        for (std::uint16_t each = 0; report.areaPairs[index] && report.areaPairs[index]->sections &&
                                     each < report.areaPairs[index]->sectionCount;
             ++each)
            if (const SectionRecord* section = report.areaPairs[index]->sections[each];
                section &&
                std::ranges::any_of(std::span(section->objects, section->objects ? section->objectCount : 0), shows))
                return true;
    return false;
}

/// Where an object's text lies in its columns: by its alignment, where the default puts numbers to the right.
CellAlignment alignmentOf(std::uint16_t alignment, bool numeric)
{
    // Any value without a case of its own, such as the 0 that objectCell passes when there is no
    // format, falls to the left through `default`.
    switch (static_cast<ExportAlignment>(alignment)) {
    case ExportAlignment::centred: return CellAlignment::centred;
    case ExportAlignment::right: return CellAlignment::right;
    case ExportAlignment::byValueType: return numeric ? CellAlignment::right : CellAlignment::left;
    default: return CellAlignment::left;
    }
}

} // namespace

TextJob::TextJob(TextFormat format, const ExportOptionBlock* options, const ReportRecord* report)
    : RecordFormatJob(report, L"txt"), m_format(format)
{
    // Only a block of exactly the expected size is copied. With none, or one of another size,
    // m_options keeps its initial values.
    if (format == TextFormat::paginated && options && options->size == sizeof(ExportPaginatedTextOptions))
        std::memcpy(&m_options, options, sizeof m_options);
    // A chosen density of 0 counts as the default, which also keeps the division below from
    // dividing by zero.
    const std::uint32_t perInch = m_options.useDefaultCharactersPerInch || m_options.userDefinedCharactersPerInch == 0
                                      ? defaultCharactersPerInch
                                      : m_options.userDefinedCharactersPerInch;
    // Integer division gives the width of a column: 10 characters per inch make 1440 / 10 = 144
    // twips, 13 make 110. Above 1440 it would give 0, and since object positions are divided by
    // this value, it is held at 1 or more.
    m_twipsPerCharacter = std::max<std::uint32_t>(twipsPerInch / perInch, 1);
}

// The block is a copy in raw memory, so the deleter returned with it is the matching ::operator
// delete; the caller may keep it after the job is gone.
std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> TextJob::encodeOptions() const
{
    auto* block = static_cast<ExportPaginatedTextOptions*>(::operator new(sizeof(ExportPaginatedTextOptions)));
    std::memcpy(block, &m_options, sizeof m_options);
    return {reinterpret_cast<ExportOptionBlock*>(block), [](ExportOptionBlock* b) { ::operator delete(b); }};
}

// A stored 0 means the default, so a page has room for at least a line as long as that default is
// not 0. Page header and footer lines are not counted against this number.
std::uint32_t TextJob::bodyLines() const
{
    return m_options.linesPerPage ? m_options.linesPerPage : defaultLinesPerPage;
}

// Fills one cell of a line. Text that is known now goes into cell.text; if a page count is
// involved, the pieces go into `parts` instead and cell.text stays empty until completeLine joins
// them. An empty `parts` on return therefore means that the cell is finished.
ExportResult TextJob::objectCell(const ObjectRecord& object, TextCell& cell, std::vector<TextPart>& parts)
{
    cell = cellAt(object.left, object.width, m_twipsPerCharacter);
    parts.clear();
    // An object that the report suppresses at this record leaves its place blank.
    const ObjectFormatRecord* format = evaluatedFormat(object);
    // The format evaluated for this record decides when there is one; the fixed suppression of the
    // object is only the fallback. The cell has its position already, so a hidden object still
    // takes up its columns.
    if (!object.kindRecord || (format ? !format->visible : isAlwaysSuppressed(object)))
        return ExportResult::ok;
    const std::uint16_t alignment = format                ? format->alignment
                                    : object.objectFormat ? object.objectFormat->alignment
                                                          : 0;
    if (object.objectKind == static_cast<std::uint16_t>(ExportObjectKind::field)) {
        // A value that the report suppresses as a duplicate of the record before is left blank, as on the page.
        const auto& field = *static_cast<const FieldObjectRecord*>(object.kindRecord);
        // Relies on the numeric value types standing at or below `currency` in the enumeration. A
        // field object without a field record counts as not numeric.
        const bool numeric =
            field.field && field.field->valueType <= static_cast<std::uint16_t>(ExportValueType::currency);
        cell.alignment = alignmentOf(alignment, numeric);
        // Caught before reportText is asked, because the number of pages may not be known until
        // end().
        if (const std::optional<bool> pageNofM = showsPageCount(field)) {
            parts.push_back({{}, &field, *pageNofM});
            return ExportResult::ok;
        }
        bool duplicate = false;
        const ExportResult result = reportText(field, cell.text, &duplicate, &cell.marksWhenTooWide);
        // Only numbers keep the mark for a value too wide for its columns.
        cell.marksWhenTooWide = cell.marksWhenTooWide && numeric;
        if (duplicate)
            cell.text.clear();
        return result;
    }
    if (object.objectKind != static_cast<std::uint16_t>(ExportObjectKind::text))
        return ExportResult::ok;
    // A text object is never numeric here, so alignment by value type puts it to the left.
    cell.alignment = alignmentOf(alignment, false);
    if (const ExportResult result = textObjectParts(*static_cast<const TextRecord*>(object.kindRecord), parts);
        result != ExportResult::ok)
        return result;
    // Without a field that shows the number of pages the text is whole now.
    if (std::ranges::none_of(parts, [](const TextPart& part) { return part.pageCount != nullptr; })) {
        for (const TextPart& part : parts)
            cell.text += part.text;
        // Emptied so that the caller does not register this finished cell for a later page count.
        parts.clear();
    }
    return ExportResult::ok;
}

// Splits a text object into parts in reading order: finished text, and page counts that wait for
// their number. A part with a page count keeps a pointer to its field record, so the report's
// records must outlive the lines held until end().
ExportResult TextJob::textObjectParts(const TextRecord& record, std::vector<TextPart>& parts)
{
    // Its runs as they are and its fields as the report formats them; line breaks and tabs become blanks.
    const auto add = [&parts](std::wstring text) {
        // Each character is replaced by itself, so a "\r\n" becomes two blanks. A break left in
        // would split the line, and a tab would add a field to tab-separated text.
        std::replace_if(
            text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }, L' ');
        parts.push_back({std::move(text), nullptr, false});
    };
    return walkText(record, add, [&](const FieldObjectRecord& field) {
        if (const std::optional<bool> pageNofM = showsPageCount(field)) {
            parts.push_back({{}, &field, *pageNofM});
            return ExportResult::ok;
        }
        std::wstring value;
        if (const ExportResult result = reportText(field, value); result != ExportResult::ok)
            return result;
        add(std::move(value));
        return ExportResult::ok;
    });
}

// Makes the job for a subreport. It shares the options and column width of the outer job, so both
// lay out on the same grid, and keeps a pointer to that job, which must outlive it.
TextJob::TextJob(TextJob& outer, const ReportRecord* subreport, std::size_t indent)
    : RecordFormatJob(subreport, L"txt"),
      // The subreport's lines go into the pages of the report: its job cuts no pages of its own.
      m_format(outer.m_format == TextFormat::paginated ? TextFormat::plain : outer.m_format),
      m_options(outer.m_options),
      m_twipsPerCharacter(outer.m_twipsPerCharacter),
      m_outer(&outer),
      m_indent(indent, L' ')
{}

// With columns of 144 twips, a subreport at 2880 twips is indented by 20 blanks. Tab-separated
// text has no columns to match, and blanks there would become part of the first field.
std::unique_ptr<RecordFormatJob> TextJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord& object)
{
    // In columns, the subreport's lines start at the column where it stands.
    const std::size_t indent = m_format == TextFormat::tabSeparated ? 0 : object.left / m_twipsPerCharacter;
    return std::unique_ptr<RecordFormatJob>(new TextJob(*this, subreport.report, indent));
}

// The outermost job alone counts pages, so a subreport's job asks upwards, through as many levels
// as there are.
std::uint16_t TextJob::currentPage() const
{
    return m_outer ? m_outer->currentPage() : static_cast<std::uint16_t>(m_page);
}

// Asked upwards as well: a line of a subreport has to keep its page counts open if the report at
// the top holds its lines.
bool TextJob::holdsPages() const
{
    return m_outer ? m_outer->holdsPages() : m_holdsPages;
}

// Lays out one section at the current record, so it has to run while its area or section is
// entered. A section hidden at this record returns ok with `shown` false, no lines and no page
// breaks.
ExportResult TextJob::sectionLines(const SectionRecord& section, SectionLines& out)
{
    out.shown = false;
    // Without a format or without the callback, the section counts as shown and asks for no page
    // break.
    if (section.sectionFormat && engine().getSectionFormatRecord) {
        const SectionFormatRecord* evaluated = nullptr;
        if (engine().getSectionFormatRecord(engine().context, section.sectionFormat, &evaluated) == ok && evaluated) {
            if (!evaluated->visible)
                return ExportResult::ok;
            out.newPageBefore = out.newPageBefore || evaluated->newPageBefore;
            out.newPageAfter = out.newPageAfter || evaluated->newPageAfter;
        }
    }
    out.shown = true;
    // The two vectors run in parallel: textLinesOf answers with indexes into `boxes`, and the same
    // index finds the object.
    std::vector<const ObjectRecord*> objects;
    std::vector<TextBox> boxes;
    for (std::uint16_t index = 0; section.objects && index < section.objectCount; ++index)
        if (const ObjectRecord* object = section.objects[index];
            object && !isAlwaysSuppressed(*object) &&
            (object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::field) ||
             object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::text))) {
            objects.push_back(object);
            boxes.push_back({object->top, object->height, object->left});
        }
    // Objects side by side share a line, and those that stand lower have lines of their own, as on the page.
    for (const TextLine& members : textLinesOf(boxes)) {
        LaidOutLine& line = out.lines.emplace_back();
        for (const std::size_t member : members) {
            std::vector<TextPart> parts;
            if (const ExportResult result = objectCell(*objects[member], line.cells.emplace_back(), parts);
                result != ExportResult::ok)
                return result;
            // The cell is remembered by its index, since `cells` may still grow and move its
            // elements.
            if (!parts.empty())
                line.pageCounts.push_back({line.cells.size() - 1, std::move(parts)});
        }
        // Text without pages is one page; paginated text knows its pages at its end, a subreport's those of its
        // report.
        if (!holdsPages())
            if (const ExportResult result = completeLine(line, 1, 1); result != ExportResult::ok)
                return result;
        // Where pages are held, cells with a page count are still blank in this text; completeLine
        // lays the line out again at the end.
        line.text = joined(line.cells);
    }
    // Grids come below all fields and texts of the section, whatever their position on the page.
    for (const ObjectRecord* grid : gridsOf(section))
        if (isObjectShown(*grid))
            if (const ExportResult result = gridTextLines(*grid, out.lines); result != ExportResult::ok)
                return result;
    return ExportResult::ok;
}

// Appends the grid's rows to `lines` as finished text. They have no cells and no page counts, so
// completeLine has nothing to do for them.
ExportResult TextJob::gridTextLines(const ObjectRecord& object, std::vector<LaidOutLine>& lines)
{
    GridLines grid;
    if (const ExportResult result = gridLines(
            *static_cast<const GridObjectRecord*>(object.kindRecord), [](const FieldRecord&) { return true; }, grid);
        result != ExportResult::ok)
        return result;
    // Each column as wide as its widest text, two blanks apart, from the column where the grid stands; the
    // headings of the rows to the left, the rest to the right, as figures stand.
    const std::size_t headings = static_cast<const GridObjectRecord*>(object.kindRecord)->rowHeadingCount > 1
                                     ? static_cast<const GridObjectRecord*>(object.kindRecord)->rowHeadingCount - 1u
                                     : 1u;
    // Rows may differ in length: the vector grows to the longest, and a column missing from a row
    // simply adds nothing to its width.
    std::vector<std::size_t> widths;
    for (const std::vector<std::wstring>& line : grid) {
        widths.resize(std::max(widths.size(), line.size()), 0);
        for (std::size_t field = 0; field < line.size(); ++field)
            widths[field] = std::max(widths[field], line[field].size());
    }
    const std::wstring indent(m_twipsPerCharacter ? object.left / m_twipsPerCharacter : 0, L' ');
    for (const std::vector<std::wstring>& fields : grid) {
        LaidOutLine& line = lines.emplace_back();
        std::wstring& text = line.text;
        for (std::size_t field = 0; field < fields.size(); ++field) {
            if (m_format == TextFormat::tabSeparated) {
                text += (field == 0 ? L"" : L"\t") + fields[field];
                continue;
            }
            // A column that is empty in every row takes neither width nor gap.
            if (widths[field] == 0)
                continue;
            const std::wstring pad(widths[field] - fields[field].size(), L' ');
            text += field == 0 ? L"" : L"  ";
            // In a column 5 wide, "42" becomes "42   " as a heading and "   42" as a figure.
            text += field < headings ? fields[field] + pad : pad + fields[field];
        }
        // Trimmed before the indent goes in, so that a row without text stays empty rather than
        // turning into a line of blanks.
        while (!text.empty() && text.back() == L' ')
            text.pop_back();
        if (m_format != TextFormat::tabSeparated && !text.empty())
            text.insert(0, indent);
    }
    return ExportResult::ok;
}

// Tab-separated text ignores positions and alignment: every cell gives one field, blank ones too,
// so the fields keep their places from record to record.
std::wstring TextJob::joined(const std::vector<TextCell>& cells) const
{
    if (m_format != TextFormat::tabSeparated)
        return layOutLine(cells);
    std::wstring line;
    // The address tells the first cell, which gets no tab before it, even when its text is empty.
    for (const TextCell& cell : cells)
        line += (&cell == &cells.front() ? L"" : L"\t") + cell.text;
    return line;
}

// Joins the parts in order, with the page counts written for `page` of `pages`: "Page " and a
// count of 7 become "Page 7".
ExportResult TextJob::partsText(const std::vector<TextPart>& parts, std::uint32_t page, std::uint32_t pages,
                                std::wstring& text)
{
    text.clear();
    std::wstring count;
    for (const TextPart& part : parts) {
        if (!part.pageCount) {
            text += part.text;
            continue;
        }
        if (const ExportResult result = pageCountText(*part.pageCount, part.pageNofM, page, pages, true, count);
            result != ExportResult::ok)
            return result;
        text += count;
    }
    return ExportResult::ok;
}

// Gives the waiting cells their text and lays the whole line out again, since a count changes what
// stands in its columns.
ExportResult TextJob::completeLine(LaidOutLine& line, std::uint32_t page, std::uint32_t pages)
{
    for (const PageCountCell& counted : line.pageCounts)
        if (const ExportResult result = partsText(counted.parts, page, pages, line.cells[counted.cell].text);
            result != ExportResult::ok)
            return result;
    line.pageCounts.clear();
    const std::wstring text = joined(line.cells);
    // The new layout starts from the cells, which know nothing of the subreport's indent, so it is
    // put in front again. A blank line gets none.
    line.text = text.empty() ? text : line.indent + text;
    return ExportResult::ok;
}

// Works in two passes: first all sections become lines while the engine is in the area, then the
// lines and page breaks go out. Whatever was entered is left on each path, also after a failure;
// otherwise the next area would start inside this one.
ExportResult TextJob::writeArea(const AreaPairRecord& area)
{
    // The lines are made while the area is entered and written after it is left: a page break between them enters
    // the page areas. An area that holds a subreport is entered one section at a time, the subreport exported
    // while its section is, so that the sections below it see what it assigned.
    const bool bySection = holdsSubreports(area);
    if (!bySection)
        if (const ExportResult entered = enterArea(area); entered != ExportResult::ok)
            return entered;
    std::vector<SectionLines> sections;
    bool areaBefore = false, areaAfter = false, areaShown = true;
    ExportResult result = ExportResult::ok;
    for (std::uint16_t index = 0; result == ExportResult::ok && area.sections && index < area.sectionCount; ++index) {
        const SectionRecord* section = area.sections[index];
        if (!section)
            continue;
        if (bySection)
            if (result = enterSection(*section); result != ExportResult::ok)
                break;
        // True only at the first section that exists. The area's own format is asked for here
        // because by now the area, or its first section, has been entered.
        if (sections.empty()) {
            // An area that the report suppresses at this record, or hides for drill-down, gives no line, whatever its
            // sections say.
            areaShown = isAreaPrinted(area);
            if (const SectionFormatRecord* format = areaShown ? evaluatedFormat(area.areaFormat) : nullptr) {
                areaBefore = format->newPageBefore != 0;
                areaAfter = format->newPageAfter != 0;
            }
        }
        // The area entered as a whole is left after the loop; one entered by section has to be
        // left here, before the break.
        if (!areaShown) {
            if (bySection)
                leaveArea();
            break;
        }
        SectionLines& lines = sections.emplace_back();
        result = sectionLines(*section, lines);
        if (bySection) {
            // The subreport's job puts its lines into m_subreportLines through writeLine. They are
            // moved below the section's own lines, and the vector is emptied so that the next
            // section does not repeat them.
            if (result == ExportResult::ok && lines.shown) {
                result = exportSubreports(*section);
                for (LaidOutLine& line : m_subreportLines)
                    lines.lines.push_back(std::move(line));
                m_subreportLines.clear();
            }
            leaveArea();
        }
    }
    if (!bySection)
        leaveArea();
    // The area's page breaks become those of its first and last sections, so the loop below needs
    // to know only sections.
    if (!sections.empty()) {
        sections.front().newPageBefore = sections.front().newPageBefore || areaBefore;
        sections.back().newPageAfter = sections.back().newPageAfter || areaAfter;
    }
    for (const SectionLines& section : sections) {
        if (result != ExportResult::ok)
            break;
        if (section.shown && section.newPageBefore)
            result = breakPage();
        for (const LaidOutLine& line : section.lines)
            if (result == ExportResult::ok)
                result = writeLine(line);
        if (result == ExportResult::ok && section.shown && section.newPageAfter)
            result = breakPage();
    }
    return result;
}

ExportResult TextJob::writeAreas(ExportBandKind kind)
{
    for (const AreaPairRecord* area : areasOfKind(kind))
        if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
            return result;
    return ExportResult::ok;
}

// Thanks to the line count, two breaks in a row, such as one after a section and one before the
// next, give one new page and no empty one.
ExportResult TextJob::breakPage()
{
    // Only the body of a paginated page breaks, and a page that has no line of it yet stays.
    if (m_format != TextFormat::paginated || m_inPageArea || !m_pageOpen || m_linesOnPage == 0)
        return ExportResult::ok;
    return finishPage();
}

// Opens page m_page and writes its header areas. For the other formats it only sets the state,
// which processRecord uses to recognise the first record.
ExportResult TextJob::startPage()
{
    m_pageOpen = true;
    m_linesOnPage = 0;
    if (m_format != TextFormat::paginated)
        return ExportResult::ok;
    // The form feed stands between pages: none comes before page 1. When lines are held it has to
    // be held too, or it would reach the file ahead of them.
    if (m_page > 1) {
        if (m_holdsPages)
            m_held.push_back({m_page, true, {}});
        else if (const ExportResult result = write(L"\f"); result != ExportResult::ok)
            return result;
    }
    // While this is set, writeLine neither counts lines nor opens pages; without it, the header's
    // first line could start the page again.
    m_inPageArea = true;
    const ExportResult result = writeAreas(ExportBandKind::pageHeader);
    m_inPageArea = false;
    return result;
}

ExportResult TextJob::finishPage()
{
    if (!m_pageOpen)
        return ExportResult::ok;
    // Cleared first, so a second call for the same page does nothing and its footer is written
    // once.
    m_pageOpen = false;
    if (m_format != TextFormat::paginated)
        return ExportResult::ok;
    m_inPageArea = true;
    const ExportResult result = writeAreas(ExportBandKind::pageFooter);
    m_inPageArea = false;
    // Raised after the footer, whose lines still belong to the page being closed. Once the last
    // page is closed, m_page is one more than the number of pages.
    ++m_page;
    return result;
}

// Takes the line by value because it may be changed and moved on, while writeArea keeps its own.
ExportResult TextJob::writeLine(LaidOutLine line)
{
    if (m_outer) {
        // Both are indented: the text for lines that are complete, `indent` for those that
        // completeLine lays out again. Through nested subreports they add up: 4 inside 10 gives 14
        // blanks.
        if (!line.text.empty())
            line.text.insert(0, m_indent);
        line.indent.insert(0, m_indent);
        m_outer->m_subreportLines.push_back(std::move(line));
        return ExportResult::ok;
    }
    if (m_format == TextFormat::paginated && !m_inPageArea) {
        // A full page is closed only when another body line arrives. With 60 lines to a page, 60
        // lines make one page, and the 61st closes it and opens page 2; a report that ends with a
        // full page gets no empty one after it.
        if (m_pageOpen && m_linesOnPage >= bodyLines())
            if (const ExportResult result = finishPage(); result != ExportResult::ok)
                return result;
        if (!m_pageOpen)
            if (const ExportResult result = startPage(); result != ExportResult::ok)
                return result;
        ++m_linesOnPage;
    }
    if (m_holdsPages) {
        // Only a line that shows the number of pages is laid out again: the others keep their text alone.
        if (line.pageCounts.empty())
            line.cells = {};
        // The page number is kept with the line, since m_page will have moved on when end() fills
        // in the counts.
        m_held.push_back({m_page, false, std::move(line)});
        return ExportResult::ok;
    }
    return write(line.text + L"\r\n");
}

ExportResult TextJob::processRecord(const ExportRecordPosition& position)
{
    const bool atRecord = isAtRecord(position);
    // True only before the first page is opened: closing a paginated page raises m_page, and the
    // other formats keep theirs open until end(). Page 1 thus opens, with its header, before any
    // area of the record is written.
    const bool first = !m_pageOpen && m_page == 1;
    if (first)
        if (const ExportResult result = startPage(); result != ExportResult::ok)
            return result;
    for (const AreaPairRecord* area : areasAtRecord(position, atRecord, first))
        if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
            return result;
    return ExportResult::ok;
}

// Looks for one object that could give text, judging by fixed suppression alone: what is hidden
// only at certain records counts as shown. A subreport counts as soon as it has a report, whose
// content is not searched.
bool TextJob::showsAnything() const
{
    const auto shows = [](const ObjectRecord* object) -> bool {
        if (!object || !object->kindRecord || isAlwaysSuppressed(*object))
            return false;
        switch (static_cast<ExportObjectKind>(object->objectKind)) {
        case ExportObjectKind::field:
        case ExportObjectKind::text:
        case ExportObjectKind::grid: return true;
        case ExportObjectKind::subreport:
            return static_cast<const SubreportRecord*>(object->kindRecord)->report != nullptr;
        default: return false;
        }
    };
    const ReportRecord& record = *report();
    for (const AreaPairRecord* area : std::span(record.areaPairs, record.areaPairs ? record.areaPairCount : 0))
        for (const SectionRecord* section :
             std::span(area->sections,
                       area && !isAlwaysSuppressed(area->areaFormat) && area->sections ? area->sectionCount : 0))
            if (section && !isAlwaysSuppressed(section->sectionFormat) &&
                std::ranges::any_of(std::span(section->objects, section->objects ? section->objectCount : 0), shows))
                return true;
    return false;
}

ExportResult TextJob::start(const ExportEngineCallbacks& callbacks)
{
    if (const ExportResult result = RecordFormatJob::start(callbacks); result != ExportResult::ok)
        return result;
    // A report with nothing to show would give an empty file: the export says why instead.
    if (!m_outer && !showsAnything())
        return fail(L"The report shows no field or text that is not suppressed: there is nothing to write as text.");
    // Decided once, before any line is made. In a subreport's job it stays false, and holdsPages()
    // asks the outer job instead.
    m_holdsPages = m_format == TextFormat::paginated && !m_outer && showsPageCount(*report());
    return ExportResult::ok;
}

// Closes the last page, whose footer may still add held lines, so this has to come before the
// number of pages is taken.
ExportResult TextJob::end()
{
    if (const ExportResult result = finishPage(); result != ExportResult::ok)
        return result;
    // The last page is known: the held lines get the number of pages and go out.
    const std::uint32_t pages = m_page > 1 ? m_page - 1 : 1;
    for (HeldLine& held : m_held) {
        if (!held.line.pageCounts.empty())
            if (const ExportResult result = completeLine(held.line, held.page, pages); result != ExportResult::ok)
                return result;
        // Held form feeds go out in their place between the lines, without a line end.
        if (const ExportResult result = write(held.formFeed ? std::wstring(L"\f") : held.line.text + L"\r\n");
            result != ExportResult::ok)
            return result;
    }
    m_held.clear();
    // Comes last, when no more text is to be written.
    return RecordFormatJob::end();
}

} // namespace zentyr
