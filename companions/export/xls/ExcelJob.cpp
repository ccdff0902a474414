/*
 * Turns a report, handed over record by record, into the cells, formulas and pictures of a
 * Workbook. The first processRecord plans layout, styles and SUM columns; each record then either
 * goes through areas, sections and lines in the report form, or fills a table row kept across
 * records. Subreports run as jobs of their own that write into the same book. The page number, the
 * rows on the page and the height used are kept in the root job, which they share. Only the root
 * opens the book in start and finishes it in end.
 */
#include "companions/export/xls/ExcelJob.h"

#include "companions/export/pagefile/EpfBitmap.h"
#include "framework/Handles.h"
#include "support/drawing/PaperSheets.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

namespace zentyr {
namespace {

constexpr auto ok = static_cast<std::int32_t>(ExportCallbackResult::ok);
/// The day number of 30 December 1899, the day before the workbook's day 1 (the engine counts days as a Julian day
/// less one), and the first day after the 29 February 1900 that the workbook's calendar counts though it never was.
constexpr std::int32_t dayBeforeSerialOne = 2415018;
constexpr double firstSerialAfterLeapDay = 61;
constexpr double secondsPerDay = 86400;
/// A SUM formula takes no more areas than this before 8.0's larger limit; the writer keeps to it in every version.
constexpr std::size_t sumRunLimit = 30;
/// Numbers come in hundredths.
constexpr double hundredths = 100;

/// The name of a field as a column heading: its own name without the braces and table of its formula form.
std::wstring headingOf(const ObjectRecord& object)
{
    // The cast needs an object of the field kind. A name such as {Orders.Total} becomes Total: the
    // braces go first, then what stands up to the last dot; a name without a dot is kept whole.
    const auto& field = *static_cast<const FieldObjectRecord*>(object.kindRecord);
    std::wstring name = field.field && field.field->name ? field.field->name : L"";
    std::erase_if(name, [](wchar_t c) { return c == L'{' || c == L'}'; });
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(0, dot + 1);
    return name;
}

template <class Value>
double read(const void* bytes)
{
    // The engine gives an untyped pointer, so the bytes are copied into a value of the right type
    // rather than read through a cast, which would need the address to be aligned for it.
    Value value;
    std::memcpy(&value, bytes, sizeof value);
    return static_cast<double>(value);
}

/// A day as the workbook's date serial; nothing before its first day.
std::optional<double> serialOfDay(std::int32_t dayNumber)
{
    // Day 2415020 gives 2, less one, serial 1; day 2415078 gives 59; day 2415079 stays at 61. So
    // serial 60, the day that never was, is not returned for a real day.
    double serial = static_cast<double>(dayNumber) - dayBeforeSerialOne;
    if (serial < firstSerialAfterLeapDay)
        serial -= 1;
    if (serial < 1)
        return std::nullopt;
    return serial;
}

} // namespace

// The root job's constructor. It alone sets m_ownBook, and start and end test that pointer to tell
// the root from a subreport's job; the other methods reach the book through m_book, which both
// kinds of job have.
ExcelJob::ExcelJob(const ExcelFormatRow& format, const ExportOptionBlock* options, const ReportRecord* report)
    : RecordFormatJob(report, L"xls"),
      m_format(format),
      m_settings(format.takesOptions ? decodeExcelSettings(options) : ExcelSettings{})
{
    m_ownBook = std::make_unique<Workbook>(format.version, Workbook::Options{.gridlines = m_settings.gridlines});
    m_book = m_ownBook.get();
}

// A subreport's job borrows the book and takes over the outer job's root, so that a subreport
// within a subreport still points at the outermost job. The root has to outlive it, as it owns the
// book.
ExcelJob::ExcelJob(ExcelJob& outer, const ReportRecord* subreport)
    : RecordFormatJob(subreport, L"xls"),
      m_format(outer.m_format),
      m_settings(outer.m_settings),
      m_root(outer.m_root),
      m_book(outer.m_book)
{}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> ExcelJob::encodeOptions() const
{
    const ExportExcelOptions options = encodeExcelSettings(m_settings);
    // The block is raw memory of the full size of the spreadsheet options, though it is handed on
    // as the general block type. The deleter therefore gives back the memory with the matching
    // operator delete and runs no destructor.
    auto* block = static_cast<ExportExcelOptions*>(::operator new(sizeof(ExportExcelOptions)));
    std::memcpy(block, &options, sizeof options);
    return {reinterpret_cast<ExportOptionBlock*>(block), [](ExportOptionBlock* b) { ::operator delete(b); }};
}

ExportResult ExcelJob::start(const ExportEngineCallbacks& callbacks)
{
    if (const ExportResult started = RecordFormatJob::start(callbacks); started != ExportResult::ok)
        return started;
    // A subreport writes into the book that the root has opened already; opening it again here
    // would come in the middle of the root's rows.
    if (!m_ownBook)
        return ExportResult::ok;
    std::wstring error;
    const std::wstring folder = report()->temporaryFolder ? report()->temporaryFolder : L"";
    if (!m_book->open(folder, error))
        return fail(error);
    return ExportResult::ok;
}

std::unique_ptr<RecordFormatJob> ExcelJob::subreportJob(const SubreportRecord& subreport, const ObjectRecord&)
{
    return std::unique_ptr<RecordFormatJob>(new ExcelJob(*this, subreport.report));
}

std::uint16_t ExcelJob::currentPage() const
{
    // The root counts pages in 32 bits and the result has 16, so page 70,000 is given as 65,535
    // instead of wrapping round to 4,464.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(m_root->m_page, 0xFFFF));
}

bool ExcelJob::formatted() const
{
    // False only for the data-only form whose options do not ask for formats.
    return m_format.form != SheetForm::dataOnly || m_settings.formatsInDataOnly;
}

bool ExcelJob::pageExported() const
{
    // Both the range and the page come from the root, so that a subreport's rows are kept or left
    // out with the page on which they stand.
    return m_root->m_settings.exportsPage(m_root->m_page);
}

ExportResult ExcelJob::bookFailed()
{
    return fail(m_book->error());
}

// The height in twips that sections may fill on one page. A sheet of 15,840 with margins of 720
// each, a page header of 600 and a page footer of 300 leaves 13,500. The result can be zero or
// less, which fitsOnPage takes as no limit.
std::int64_t ExcelJob::pageBodyHeight() const
{
    const TwipsSize sheet = getPaperSizeOfSettings(report()->devMode);
    std::int64_t height = std::int64_t{sheet.height} - report()->topMargin - report()->bottomMargin;
    // The page header stands on every page, and the page footer's room is kept free of the body.
    for (const ExportBandKind kind : {ExportBandKind::pageHeader, ExportBandKind::pageFooter})
        for (const AreaPairRecord* area : areasOfKind(kind))
            for (std::uint16_t index = 0; !isAlwaysSuppressed(area->areaFormat) && index < area->sectionCount; ++index)
                if (const SectionRecord* section = area->sections[index];
                    section && !isAlwaysSuppressed(section->sectionFormat))
                    height -= section->height;
    return height;
}

// Runs once for each job, from its first processRecord. What later steps look up without a check,
// such as the plan of an object or the slot of a column, has to be set here.
void ExcelJob::plan()
{
    m_planned = true;
    m_layout.emplace(*report(), m_settings, m_format.form);
    // The sheet's columns and the page belong to the root. A subreport's own layout must not
    // change the widths, and fitsOnPage does not look at the body height in a subreport.
    if (!parent()) {
        m_book->setColumnWidths(m_layout->columnWidths(m_settings));
        m_bodyHeight = pageBodyHeight();
    }
    const bool reportFormats = formatted();
    // Every object that gives a cell gets its style once; totals of a detail column are marked for SUM formulas.
    std::vector<std::pair<std::wstring, std::uint16_t>> detailColumns;
    // An entry is made for each object passed in, even one that is no field, before the early
    // returns. Planning an object twice does no harm, as the second pass works out the same plan.
    const auto planObject = [&](const ObjectRecord& object) {
        ObjectPlan& plan = m_plans[&object];
        if (object.objectKind != static_cast<std::uint16_t>(ExportObjectKind::field))
            return;
        const auto& field = *static_cast<const FieldObjectRecord*>(object.kindRecord);
        if (!field.field)
            return;
        plan.kind = cellKindOf(*field.field);
        plan.style = m_book->styleFor(numberFormatCode(field, reportFormats));
        // A date and time with a format record of its own gets a provisional style here;
        // fieldValue picks the style again from the evaluated format when the first value comes.
        plan.styleAtFirstValue = reportFormats && plan.kind == CellKind::dateTime && field.fieldFormat;
        // Asking the engine whether a value repeats costs a call for each value, so fieldValue
        // does it only for fields whose format can suppress duplicates, outright or by a formula.
        plan.checksDuplicates =
            field.fieldFormat && field.fieldFormat->common &&
            (field.fieldFormat->common->suppressIfDuplicated || field.fieldFormat->common->suppressIfDuplicatedFormula);
        const NumberFormatSubRecord* number = field.fieldFormat ? field.fieldFormat->number : nullptr;
        plan.checksZero =
            plan.kind == CellKind::number && number && (number->suppressIfZero || number->suppressIfZeroFormula);
    };
    // The table forms read their values through valueOf too, and fieldValue looks up the plan with
    // at(), which throws for an object that was not planned.
    for (const SheetLayout::TableColumn& column : m_layout->tableColumns())
        planObject(*column.object);
    for (std::uint16_t index = 0; report()->areaPairs && index < report()->areaPairCount; ++index) {
        const AreaPairRecord* area = report()->areaPairs[index];
        const PlannedArea* planned = area ? m_layout->area(*area) : nullptr;
        if (!planned)
            continue;
        for (const PlannedSection& section : planned->sections)
            for (const PlannedLine& line : section.lines)
                for (const PlannedCell& cell : line.cells) {
                    planObject(*cell.object);
                    const auto& plan = m_plans[cell.object];
                    // A number of the details is a field object with a field: its name is that of the field.
                    if (area->bandKind == static_cast<std::uint16_t>(ExportBandKind::details) &&
                        plan.kind == CellKind::number)
                        if (const wchar_t* name =
                                static_cast<const FieldObjectRecord*>(cell.object->kindRecord)->field->name)
                            detailColumns.emplace_back(name, cell.column);
                }
    }
    // Entry 0 stands for the whole report and the entries after it for the group levels, so a
    // report with two groups has three. writeLine picks the entry by the same numbering.
    m_groups.assign(report()->groupLevels + 1u, GroupRows{});
    // -1 marks a column that no total adds up. This is filled before the early return below,
    // because countDetailRow reads it even when no formulas are written.
    m_sumSlots.assign(Workbook::columnLimit, -1);
    // The table forms write rows for details only, so they have no total to turn into a formula.
    if (!m_settings.worksheetFunctions || m_format.form != SheetForm::report || m_settings.tabular)
        return;
    std::int16_t slots = 0;
    for (auto& [object, plan] : m_plans) {
        if (object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::field))
            continue;
        const FieldRecord* field = static_cast<const FieldObjectRecord*>(object->kindRecord)->field;
        if (!field || field->fieldKind != static_cast<std::uint16_t>(ExportFieldKind::summary) || !field->kindRecord)
            continue;
        const auto& summary = *static_cast<const SummaryInfoRecord*>(field->kindRecord);
        constexpr std::uint16_t sumOperation = 0;
        // Only a plain sum of a named field can become SUM; other summaries keep the value that
        // the engine gives.
        if (summary.operation != sumOperation || !summary.summarized || !summary.summarized->name)
            continue;
        const std::wstring_view summed = summary.summarized->name;
        // The total is tied to its column by the name of the summed field. When the details show
        // the field twice, the first column found is taken; a field that they do not show leaves
        // the total a plain number.
        const auto column = std::ranges::find(detailColumns, summed, &std::pair<std::wstring, std::uint16_t>::first);
        if (column == detailColumns.end())
            continue;
        plan.summedColumn = column->second;
        // A column gets one slot however many totals add it up: totals over columns 2, 5 and 2
        // take slots 0, 1 and 0.
        if (m_sumSlots[column->second] < 0)
            m_sumSlots[column->second] = slots++;
    }
    // The sums can be sized only now that the slots are counted. resetGroups later zeroes them but
    // keeps their size.
    for (GroupRows& group : m_groups)
        group.sums.assign(static_cast<std::size_t>(slots), 0.0);
}

// Starts the given level and the levels within it afresh and leaves the outer ones running: a new
// group at level 2 clears levels 2 and up, while level 1 and the whole report go on adding.
void ExcelJob::resetGroups(std::uint16_t firstLevel)
{
    for (std::size_t level = firstLevel; level < m_groups.size(); ++level) {
        GroupRows& group = m_groups[level];
        group.runs.clear();
        std::ranges::fill(group.sums, 0.0);
        group.started = false;
        group.valid = true;
    }
}

// Adds the row just written to each level that can still have a formula. It has to run before the
// next beginRow, since it takes the row and sheet from the book.
void ExcelJob::countDetailRow(const PlannedLine& line, const std::vector<CellValue>& values)
{
    const std::uint16_t row = m_book->row();
    const std::uint32_t sheet = m_book->sheet();
    for (GroupRows& group : m_groups) {
        if (!group.valid)
            continue;
        if (!group.started) {
            group.started = true;
            group.sheet = sheet;
        }
        // A total over rows of two sheets is no formula of one.
        if (group.sheet != sheet) {
            group.valid = false;
            continue;
        }
        // Rows 5, 6 and 7 make one run; if another line takes row 8, row 9 starts a second. The
        // sum is worked out as an int, so a last row of 65,535 does not wrap to 0. A 31st run ends
        // the chance of a formula for the level.
        if (!group.runs.empty() && group.runs.back().last + 1 == row)
            group.runs.back().last = row;
        else if (group.runs.size() < sumRunLimit)
            group.runs.push_back({row, row});
        else
            group.valid = false;
        // The loop follows the line's cells and not the values, because the vector is reused and
        // may hold left-over values of a longer line past them.
        for (std::size_t index = 0; index < line.cells.size(); ++index)
            if (const std::int16_t slot = m_sumSlots[line.cells[index].column];
                slot >= 0 && values[index].kind == CellValue::Kind::number)
                group.sums[static_cast<std::size_t>(slot)] += values[index].number;
    }
}

// A value of kind none and an empty text write nothing and still count as success. A text is
// written without the style of its field.
ExportResult ExcelJob::putCell(std::uint16_t column, const CellValue& value)
{
    bool written = true;
    switch (value.kind) {
    case CellValue::Kind::none: break;
    case CellValue::Kind::number: written = m_book->number(column, value.style, value.number); break;
    case CellValue::Kind::text:
        if (!value.text.empty())
            written = m_book->label(column, value.text);
        break;
    case CellValue::Kind::boolean: written = m_book->boolean(column, value.number != 0); break;
    }
    return written ? ExportResult::ok : bookFailed();
}

// A text object becomes one text cell, even if it holds nothing but a number field: its runs and
// the shown texts of its fields are joined in their order.
ExportResult ExcelJob::textValue(const TextRecord& text, CellValue& value)
{
    value.kind = CellValue::Kind::text;
    const ExportResult walked = walkText(
        text, [&value](const wchar_t* run) { value.text += run; },
        [&](const FieldObjectRecord& field) {
            std::wstring shown;
            const std::optional<bool> pageNofM = showsPageCount(field);
            const ExportResult result =
                pageNofM ? pageCountText(field, *pageNofM, m_root->m_page, m_root->m_page, true, shown)
                         : reportText(field, shown);
            value.text += shown;
            return result;
        });
    if (walked != ExportResult::ok)
        return walked;
    // A paragraph's line feed ends it; the last one's is not kept.
    while (!value.text.empty() && (value.text.back() == L'\n' || value.text.back() == L'\r'))
        value.text.pop_back();
    return ExportResult::ok;
}

// The order of the checks matters: the style is settled first, then a repeated value ends the
// work, then page counts and texts are taken as text, and only what is left is read as a raw
// value. Returning early with kind none leaves the cell empty.
ExportResult ExcelJob::fieldValue(const ObjectRecord& object, const FieldObjectRecord& field, CellValue& value)
{
    if (!field.field)
        return ExportResult::ok;
    ObjectPlan& plan = m_plans.at(&object);
    if (plan.styleAtFirstValue) {
        // Cleared before the engine is asked, so the question is put once for each field. If there
        // is no answer, the style chosen in plan stays.
        plan.styleAtFirstValue = false;
        const FieldFormatRecord* evaluated = nullptr;
        if (engine().getFieldFormatRecord &&
            engine().getFieldFormatRecord(engine().context, field.fieldFormat, 0, &evaluated) == ok && evaluated)
            plan.style = m_book->styleFor(numberFormatCode(*field.field, evaluated));
    }
    value.style = plan.style;
    if (plan.checksDuplicates) {
        // The call is made for its duplicate flag alone. Its text is dropped again, because the
        // steps below start from an empty one.
        bool duplicate = false;
        if (const ExportResult result = reportText(field, value.text, &duplicate); result != ExportResult::ok)
            return result;
        value.text.clear();
        if (duplicate)
            return ExportResult::ok;
    }
    if (const std::optional<bool> pageNofM = showsPageCount(field)) {
        value.kind = CellValue::Kind::text;
        return pageCountText(field, *pageNofM, m_root->m_page, m_root->m_page, formatted(), value.text);
    }
    const bool isDate = plan.kind == CellKind::date || plan.kind == CellKind::time || plan.kind == CellKind::dateTime;
    if (plan.kind == CellKind::text || (isDate && m_settings.datesAsText)) {
        value.kind = CellValue::Kind::text;
        // Only dates written as text follow the report's format here; a text field gives its plain
        // text even when formats are exported.
        return isDate && formatted() ? reportText(field, value.text) : plainText(field, value.text);
    }
    const void* raw = nullptr;
    if (engine().getFieldValue(engine().context, &field, &raw, nullptr) != ok)
        return RecordFormatJob::fail(L"The server could not give the value of a field.");
    // No value, as from a null in the data, gives an empty cell and not a zero.
    if (!raw)
        return ExportResult::ok;
    value.kind = CellValue::Kind::number;
    switch (static_cast<ExportValueType>(field.field->valueType)) {
    case ExportValueType::int8: value.number = read<std::int8_t>(raw); break;
    case ExportValueType::uint8: value.number = read<std::uint8_t>(raw); break;
    case ExportValueType::int16: value.number = read<std::int16_t>(raw); break;
    case ExportValueType::uint16: value.number = read<std::uint16_t>(raw); break;
    case ExportValueType::int32: value.number = read<std::int32_t>(raw); break;
    case ExportValueType::uint32: value.number = read<std::uint32_t>(raw); break;
    case ExportValueType::number:
    // A stored 12345 is written as 123.45.
    case ExportValueType::currency: value.number = read<double>(raw) / hundredths; break;
    case ExportValueType::boolean:
        value.kind = CellValue::Kind::boolean;
        value.number = read<std::uint16_t>(raw) != 0 ? 1 : 0;
        break;
    case ExportValueType::date:
    case ExportValueType::dateTime: {
        std::int32_t parts[2] = {};
        // A plain date has only its day number, so only four bytes are copied; reading eight would
        // run past the value. The second part then keeps its zero, which means midnight.
        std::memcpy(parts, raw, plan.kind == CellKind::date ? sizeof parts[0] : sizeof parts);
        const std::optional<double> serial = serialOfDay(parts[0]);
        if (!serial) {
            // Before the workbook's first day a date can only be a text.
            value.kind = CellValue::Kind::text;
            return plainText(field, value.text);
        }
        // The time is a fraction of the day: 43,200 seconds add 0.5 to the serial.
        value.number = *serial + (parts[1] > 0 ? parts[1] / secondsPerDay : 0);
        break;
    }
    // A time alone has no day part, so 21,600 seconds, six in the morning, give 0.25.
    case ExportValueType::time: value.number = read<std::int32_t>(raw) / secondsPerDay; break;
    case ExportValueType::string:
    case ExportValueType::memo: value.kind = CellValue::Kind::none; break;
    }
    // A workbook number cannot be an infinity or a NaN, so such a value leaves the cell empty.
    if (!std::isfinite(value.number))
        value.kind = CellValue::Kind::none;
    // The report shows nothing of a zero that it suppresses.
    if (plan.checksZero && value.kind == CellValue::Kind::number && value.number == 0) {
        // Whether the zero is suppressed may hang on a formula, so the engine is asked for the
        // shown text. An empty text drops the cell; otherwise the number is kept and the text,
        // which served only for the test, is cleared.
        if (const ExportResult result = reportText(field, value.text); result != ExportResult::ok)
            return result;
        if (value.text.empty())
            value.kind = CellValue::Kind::none;
        value.text.clear();
    }
    return ExportResult::ok;
}

ExportResult ExcelJob::valueOf(const ObjectRecord& object, CellValue& value)
{
    // The caller reuses its values from line to line, so the kind and text of the earlier cell
    // must go first; a hidden object would otherwise show what stood there before. The style and
    // number may still be old when the kind is none.
    value.kind = CellValue::Kind::none;
    value.text.clear();
    if (!isObjectShown(object))
        return ExportResult::ok;
    if (object.objectKind == static_cast<std::uint16_t>(ExportObjectKind::text))
        return textValue(*static_cast<const TextRecord*>(object.kindRecord), value);
    return fieldValue(object, *static_cast<const FieldObjectRecord*>(object.kindRecord), value);
}

// Works in two passes: the values of the whole line are read first, and only if one of them gives
// something is a row begun. Beginning the row sooner would leave blank rows for lines whose
// objects are all hidden.
ExportResult ExcelJob::writeLine(const PlannedArea& area, const PlannedLine& line)
{
    // The vector only grows, which saves allocating the texts anew for each line; its size can
    // exceed the number of cells.
    m_values.resize(std::max(m_values.size(), line.cells.size()));
    bool any = false;
    for (std::size_t index = 0; index < line.cells.size(); ++index) {
        if (const ExportResult result = valueOf(*line.cells[index].object, m_values[index]); result != ExportResult::ok)
            return result;
        any = any || m_values[index].kind != CellValue::Kind::none;
    }
    // A row of nothing but empty cells is no row of the sheet. A row of a page outside the range is on its page all
    // the same, so that the page's break counts.
    if (!any)
        return ExportResult::ok;
    ++m_root->m_rowsOnPage;
    if (!pageExported())
        return ExportResult::ok;
    if (!m_book->beginRow())
        return bookFailed();
    // A level whose detail rows stand on the sheet before must not have its total on this sheet as
    // a formula, since the row numbers would then point at this sheet's rows. countDetailRow would
    // not notice when only the footer falls on the new sheet. Levels without rows so far stay
    // valid.
    if (m_book->atSheetStart() && m_book->sheet() > 0)
        for (GroupRows& group : m_root->m_groups)
            group.valid = group.valid && !group.started;
    const auto kind = static_cast<ExportBandKind>(area.area->bandKind);
    const bool isFooter = kind == ExportBandKind::groupFooter || kind == ExportBandKind::reportFooter ||
                          kind == ExportBandKind::firstReportFooter;
    // Report footers use entry 0, the whole report; a group footer uses the entry of its group's
    // number.
    const std::size_t level = kind == ExportBandKind::groupFooter && area.area->groupOrDetail
                                  ? static_cast<const GroupRecord*>(area.area->groupOrDetail)->groupNumber
                                  : 0;
    for (std::size_t index = 0; index < line.cells.size(); ++index) {
        const PlannedCell& cell = line.cells[index];
        const CellValue& value = m_values[index];
        const ObjectPlan& plan = planOf(*cell.object);
        // A total of a detail column, whose rows add up to it, is their SUM.
        if (isFooter && plan.summedColumn && value.kind == CellValue::Kind::number && level < m_groups.size() &&
            !parent()) {
            const GroupRows& group = m_groups[level];
            const double summed = group.sums[static_cast<std::size_t>(m_sumSlots[*plan.summedColumn])];
            // The formula is used only if the rows counted really give the engine's total, within
            // a billionth of it: a total of 1,000,000 may differ by 0.001, one below 1 by
            // 0.000000001. Where rows were left out or shown otherwise, the plain number stands,
            // so a formula never changes the total.
            if (group.valid && !group.runs.empty() &&
                std::abs(summed - value.number) <= 1e-9 * std::max(1.0, std::abs(value.number))) {
                if (!m_book->sum(cell.column, value.style, value.number, *plan.summedColumn, group.runs))
                    return bookFailed();
                continue;
            }
        }
        if (const ExportResult result = putCell(cell.column, value); result != ExportResult::ok)
            return result;
        // Only texts outside the details are spread over the columns they cover. Detail rows keep
        // separate cells, and numbers stay in their own column.
        if (cell.lastColumn > cell.column && kind != ExportBandKind::details && value.kind == CellValue::Kind::text)
            m_book->merge(cell.column, cell.lastColumn);
    }
    // The rows of a subreport are left out, because the totals handled above are those of the
    // root's own columns.
    if (kind == ExportBandKind::details && !parent())
        countDetailRow(line, m_values);
    return ExportResult::ok;
}

ExportResult ExcelJob::writeGrids(const SectionRecord& section)
{
    const auto plain = [](const FieldRecord&) { return false; };
    return forEachShownGrid(section, plain, [this](const ObjectRecord&, const GridLines& lines) {
        // A sheet has no room for the cells past its last column, which would be lost.
        for (const std::vector<std::wstring>& line : lines)
            if (line.size() > Workbook::columnLimit)
                return RecordFormatJob::fail(L"A cross-tab of the report is " + std::to_wstring(line.size()) +
                                             L" columns wide, more than the " + std::to_wstring(Workbook::columnLimit) +
                                             L" columns that a sheet holds.");
        // The lines count for the page even when it is outside the exported range, so that
        // breakPage still sees a page with content and the numbering stays right.
        m_root->m_rowsOnPage += static_cast<std::uint32_t>(lines.size());
        if (!pageExported())
            return ExportResult::ok;
        for (const std::vector<std::wstring>& line : lines) {
            if (!m_book->beginRow())
                return bookFailed();
            for (std::size_t column = 0; column < line.size(); ++column) {
                // A cell's plain text is a number when the whole of it reads as one.
                const std::wstring& text = line[column];
                wchar_t* stop = nullptr;
                // The number must use up the whole text: 12.5 becomes a number, while "12 pcs"
                // stops at the space and stays a label. A text such as 1e999 or nan also stays a
                // label, because its value is not finite.
                const double number = text.empty() ? 0 : std::wcstod(text.c_str(), &stop);
                const bool isNumber = !text.empty() && stop && *stop == 0 && std::isfinite(number);
                const bool written = isNumber ? m_book->number(static_cast<std::uint16_t>(column), {}, number)
                                              : text.empty() || m_book->label(static_cast<std::uint16_t>(column), text);
                if (!written)
                    return bookFailed();
            }
        }
        return ExportResult::ok;
    });
}

// With a body of 13,500 and 12,000 used, a section of 1,500 still fits and one of 1,501 does not.
// A page with no height used takes a section of any height, since a break would not make more room
// for it.
bool ExcelJob::fitsOnPage(const SectionRecord& section) const
{
    // A subreport's sections stand within the section that holds it, which the page has counted. A section taller
    // than the body fills the pages that it takes, and the one after it starts a page.
    return m_root != this || m_bodyHeight <= 0 || m_usedOnPage == 0 || m_usedOnPage + section.height <= m_bodyHeight;
}

// Ends the current page of the root, also when called from a subreport. A page with no rows and no
// height used is not broken, so that it is not counted.
ExportResult ExcelJob::breakPage()
{
    ExcelJob& root = *m_root;
    if (root.m_rowsOnPage == 0 && root.m_usedOnPage == 0)
        return ExportResult::ok;
    // Only a break made by the root itself writes page areas: in a subreport, areasOfKind would
    // give the areas of the subreport's own report.
    const bool eachPage = root.m_settings.pageAreaPair == PageAreaPairUse::forEachPage && &root == this;
    if (eachPage)
        for (const AreaPairRecord* area : areasOfKind(ExportBandKind::pageFooter))
            if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
                return result;
    // This has to come before the page number goes up, since pageExported must judge the page that
    // ends and not the next one. The footer above belongs to the old page for the same reason.
    if (root.m_settings.pageBreaks && m_format.form != SheetForm::dataOnly && pageExported())
        m_book->pageBreak();
    ++root.m_page;
    // The counts are cleared before the page header is written, so that its rows count for the new
    // page.
    root.m_rowsOnPage = 0;
    root.m_usedOnPage = 0;
    if (eachPage)
        for (const AreaPairRecord* area : areasOfKind(ExportBandKind::pageHeader))
            if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
                return result;
    return ExportResult::ok;
}

// Gives the picture as the bytes of a device-independent bitmap, or nothing when there is no
// usable one; an empty result is no error. The bytes are copied, so they do not depend on the
// engine's handle.
std::vector<std::byte> ExcelJob::pictureOf(const ObjectRecord& object) const
{
    HANDLE handle = nullptr;
    // A picture that the engine cannot make is left out, as the printed page leaves it out.
    if (!engine().getObjectPictureChecked ||
        engine().getObjectPictureChecked(engine().context, &object, &handle) != 0 || !handle)
        return {};
    constexpr double twipsPerInch = 1440;
    if (GetObjectType(handle) == OBJ_ENHMETAFILE) {
        // A chart may come as a metafile, which the workbook keeps as the bitmap that it draws over the object; this
        // server's engine draws charts and maps as bitmaps itself.
        const EnhancedMetafileHandle metafile(static_cast<HENHMETAFILE>(handle));
        // The first call, without a buffer, asks only for the size; the second must fill exactly
        // that many bytes or the picture is left out.
        std::vector<std::byte> bytes(GetEnhMetaFileBits(metafile.get(), 0, nullptr));
        if (bytes.empty() || GetEnhMetaFileBits(metafile.get(), static_cast<UINT>(bytes.size()),
                                                reinterpret_cast<BYTE*>(bytes.data())) != bytes.size())
            return {};
        // Object sizes are in twips, so a width of 2,880 is passed as 2 inches.
        return bitmapOfMetafile(bytes, object.width / twipsPerInch, object.height / twipsPerInch);
    }
    const GlobalMemory memory(static_cast<HGLOBAL>(handle));
    // The size is that of the memory block, which may be a little larger than what was asked for,
    // so the copy can end in bytes that are no part of the bitmap.
    const SIZE_T size = GlobalSize(memory.get());
    const void* locked = size ? GlobalLock(memory.get()) : nullptr;
    if (!locked)
        return {};
    std::vector<std::byte> dib(static_cast<const std::byte*>(locked), static_cast<const std::byte*>(locked) + size);
    GlobalUnlock(memory.get());
    if (!soundBitmapHeader(dib))
        return {};
    return dib;
}

// The pictures are all fetched before a row is begun, so that a section whose pictures are hidden
// or cannot be made does not add a blank row.
ExportResult ExcelJob::writePictures(const PlannedSection& section, std::uint64_t rowsBefore)
{
    std::vector<std::pair<const PlannedCell*, std::vector<std::byte>>> pictures;
    for (const PlannedCell& cell : section.pictures)
        if (isObjectShown(*cell.object))
            if (std::vector<std::byte> dib = pictureOf(*cell.object); !dib.empty())
                pictures.emplace_back(&cell, std::move(dib));
    if (pictures.empty())
        return ExportResult::ok;
    // The pictures stand from the section's first row; a section of nothing else has a row of its own.
    if (m_book->rowsBegun() == rowsBefore) {
        ++m_root->m_rowsOnPage;
        if (!m_book->beginRow())
            return bookFailed();
    }
    const std::uint64_t begun = m_book->rowsBegun() - rowsBefore;
    // Counts back from the current row to the section's first: at row 20 with three rows begun it
    // is row 18. If the section ran on to a new sheet, say row 1 with five begun, its first row is
    // out of reach and the pictures go to row 0 of this sheet.
    const std::uint16_t row = begun - 1 <= m_book->row() ? static_cast<std::uint16_t>(m_book->row() - (begun - 1)) : 0;
    for (const auto& [cell, dib] : pictures)
        if (!m_book->picture(cell->column, row, cell->inset, cell->object->width, cell->object->height, dib))
            return bookFailed();
    return ExportResult::ok;
}

// The count of rows is taken before the lines, so that writePictures can find where the section
// starts. The pictures come before the cross-tabs, whose rows would otherwise count as the
// section's own and keep a section without lines from getting a row for its pictures.
ExportResult ExcelJob::writeSection(const PlannedSection& section, const PlannedArea& area)
{
    const std::uint64_t rowsBefore = m_book->rowsBegun();
    for (const PlannedLine& line : section.lines)
        if (const ExportResult result = writeLine(area, line); result != ExportResult::ok)
            return result;
    if (!section.pictures.empty() && m_book->keepsPictures() && pageExported())
        if (const ExportResult result = writePictures(section, rowsBefore); result != ExportResult::ok)
            return result;
    if (const ExportResult result = writeGrids(*section.section); result != ExportResult::ok)
        return result;
    return exportSubreports(*section.section);
}

ExportResult ExcelJob::writeArea(const AreaPairRecord& area)
{
    const PlannedArea* planned = m_layout->area(area);
    if (!planned)
        return ExportResult::ok;
    const bool pageArea = area.bandKind == static_cast<std::uint16_t>(ExportBandKind::pageHeader) ||
                          area.bandKind == static_cast<std::uint16_t>(ExportBandKind::pageFooter);
    // An area that holds a subreport is entered a section at a time, so that the subreport's assignments reach the
    // sections below it; any other is entered whole, since a header's section entered alone keeps the server from
    // telling the records after it that a value repeats. A page break is made with nothing entered, since the page
    // footer and header that it may write are entered too.
    const bool bySection = holdsSubreports(area);
    bool entered = false;
    // Does nothing while the area is still entered, so it can be called before each section and
    // again after a break. The flag is set only on success, which keeps leave from leaving an area
    // that was never entered.
    const auto enter = [&](const PlannedSection& section) {
        if (entered)
            return ExportResult::ok;
        const ExportResult result = bySection ? enterSection(*section.section) : enterArea(area);
        entered = result == ExportResult::ok;
        return result;
    };
    const auto leave = [&] {
        if (entered)
            leaveArea();
        entered = false;
    };
    for (const PlannedSection& section : planned->sections) {
        if (const ExportResult result = enter(section); result != ExportResult::ok)
            return result;
        // The report form lays the report out as its pages do, which leave out an area hidden for drill-down.
        const bool shown = isAreaPrinted(area) && isSectionShown(*section.section);
        // Page headers and footers get no format here and skip the height test below. They are
        // written by breakPage itself, so a break asked for by one of them would call breakPage
        // from within breakPage.
        const SectionFormatRecord* format =
            shown && !pageArea ? evaluatedFormat(section.section->sectionFormat) : nullptr;
        // Kept apart from the record, so that the format need not be read again after the section
        // is written.
        const bool breakAfter = format && format->newPageAfter;
        if (format && format->newPageBefore) {
            leave();
            if (const ExportResult broken = breakPage(); broken != ExportResult::ok)
                return broken;
            if (const ExportResult result = enter(section); result != ExportResult::ok)
                return result;
        }
        // After a break for newPageBefore the height used is 0, so this test passes and the
        // section does not cause a second break.
        if (shown && !pageArea && !fitsOnPage(*section.section)) {
            leave();
            if (const ExportResult broken = breakPage(); broken != ExportResult::ok)
                return broken;
            if (const ExportResult result = enter(section); result != ExportResult::ok)
                return result;
        }
        // The height counts even if the section gives no row. Page areas are not added, because
        // pageBodyHeight has taken their room off already.
        if (shown && !pageArea && m_root == this)
            m_usedOnPage += section.section->height;
        const ExportResult result = shown ? writeSection(section, *planned) : ExportResult::ok;
        // On an error the area is left too, so that each successful enter has its leave. An area
        // entered whole stays entered for its next section unless a break follows.
        if (bySection || breakAfter || result != ExportResult::ok)
            leave();
        if (result != ExportResult::ok)
            return result;
        if (breakAfter)
            if (const ExportResult broken = breakPage(); broken != ExportResult::ok)
                return broken;
    }
    leave();
    return ExportResult::ok;
}

ExportResult ExcelJob::writeReportForm(const ExportRecordPosition& position, bool atRecord, bool firstRecord)
{
    // The first page's header and the last page's footer are written here; with a pair for each
    // page, breakPage writes those in between. A subreport writes none of its own.
    const bool pageAreas = !parent() && m_settings.pageAreaPair != PageAreaPairUse::none;
    if (firstRecord && pageAreas)
        for (const AreaPairRecord* area : areasOfKind(ExportBandKind::pageHeader))
            if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
                return result;
    for (const AreaPairRecord* area : areasAtRecord(position, atRecord, firstRecord))
        if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
            return result;
    if (position.lastRecord && pageAreas)
        for (const AreaPairRecord* area : areasOfKind(ExportBandKind::pageFooter))
            if (const ExportResult result = writeArea(*area); result != ExportResult::ok)
                return result;
    return ExportResult::ok;
}

// Headings are due whenever the row just begun is the first of a sheet, so they appear again on
// each sheet that the records run on to. They use up that row, and a second one is begun for the
// record. A subreport's rows go without headings.
ExportResult ExcelJob::beginTableRow()
{
    if (!m_book->beginRow())
        return bookFailed();
    if (!m_book->atSheetStart() || !m_settings.columnHeadings || parent())
        return ExportResult::ok;
    const auto& columns = m_layout->tableColumns();
    for (std::size_t column = 0; column < columns.size(); ++column)
        if (!m_book->label(static_cast<std::uint16_t>(column), headingOf(*columns[column].object)))
            return bookFailed();
    return m_book->beginRow() ? ExportResult::ok : bookFailed();
}

// Only group headers and details give columns. The values outlast the call: a group header stores
// its value once, and each detail row until the next header of that group repeats it.
ExportResult ExcelJob::writeTabular(const ExportRecordPosition& position, bool atRecord, bool firstRecord)
{
    const auto& columns = m_layout->tableColumns();
    m_tableValues.resize(columns.size());
    for (const AreaPairRecord* area : areasAtRecord(position, atRecord, firstRecord)) {
        const auto kind = static_cast<ExportBandKind>(area->bandKind);
        if (kind != ExportBandKind::groupHeader && kind != ExportBandKind::details)
            continue;
        if (const ExportResult entered = enterArea(*area); entered != ExportResult::ok)
            return entered;
        const bool shown = isAreaShown(*area);
        ExportResult result = ExportResult::ok;
        // A group's values are kept from its header for the rows of its records.
        for (std::size_t column = 0; column < columns.size() && result == ExportResult::ok; ++column)
            if (columns[column].area == area) {
                // The old value is cleared even if the area turns out to be hidden, since the rows
                // would otherwise go on showing the value of the group before.
                m_tableValues[column] = {};
                const SectionRecord* section = nullptr;
                // The column knows its area but not its section, so the section is found by
                // comparing object pointers. If none holds the object, only the area decides
                // whether it is shown.
                for (std::uint16_t index = 0; index < area->sectionCount && !section; ++index)
                    for (std::uint16_t each = 0; area->sections[index] && each < area->sections[index]->objectCount;
                         ++each)
                        if (area->sections[index]->objects[each] == columns[column].object)
                            section = area->sections[index];
                if (shown && (!section || isSectionShown(*section)))
                    result = valueOf(*columns[column].object, m_tableValues[column]);
            }
        if (result == ExportResult::ok && kind == ExportBandKind::details && shown && pageExported()) {
            result = beginTableRow();
            for (std::size_t column = 0; column < columns.size() && result == ExportResult::ok; ++column)
                result = putCell(static_cast<std::uint16_t>(column), m_tableValues[column]);
        }
        // The area is left before the result is looked at, so that a failure does not leave it
        // entered.
        leaveArea();
        if (result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

ExportResult ExcelJob::processRecord(const ExportRecordPosition& position)
{
    if (!m_planned) {
        // The layout exists only once planned, so its width is tested here, before the first cell
        // is written.
        plan();
        if (m_layout->overflows())
            return RecordFormatJob::fail(L"The report places more objects side by side than the " +
                                         std::to_wstring(Workbook::columnLimit) + L" columns that a sheet holds.");
    }
    const bool atRecord = isAtRecord(position);
    const bool firstRecord = !m_started;
    m_started = true;
    // The first record starts all levels, the whole report among them. Later, with three groups,
    // one level beginning resets from level 3 and three from level 1, so entry 0 runs on to the
    // end. The reset comes before the areas are written, so that a group's first row counts for
    // the new group.
    if (firstRecord)
        resetGroups(0);
    else if (atRecord && position.levelsBeginning > 0)
        resetGroups(static_cast<std::uint16_t>(report()->groupLevels -
                                               std::min(position.levelsBeginning, report()->groupLevels) + 1));
    const bool table = m_format.form != SheetForm::report || m_settings.tabular;
    // A table has rows for records only, so a call that stands at no record adds nothing to it.
    if (table && !atRecord)
        return ExportResult::ok;
    return table ? writeTabular(position, atRecord, firstRecord) : writeReportForm(position, atRecord, firstRecord);
}

ExportResult ExcelJob::end()
{
    // The book must stay open when a subreport ends, as the root goes on writing to it.
    if (!m_ownBook)
        return ExportResult::ok;
    // The number of pages is known only now. A report of 3 pages with a range from page 5 fails
    // here instead of giving an empty workbook; a first page of 0 counts as 1.
    if (!m_settings.allPages && std::max<std::uint32_t>(m_settings.firstPage, 1) > m_page)
        return RecordFormatJob::fail(L"The report has " + std::to_wstring(m_page) +
                                     (m_page == 1 ? L" page" : L" pages") + L", so none of the pages from " +
                                     std::to_wstring(std::max<std::uint16_t>(m_settings.firstPage, 1)) +
                                     L" on that the options name could be exported.");
    const bool written =
        m_book->finish([this](std::string_view bytes) { return writeBytes(bytes) == ExportResult::ok; });
    // If an error text is set already, as when writing the bytes failed, it is kept; only
    // otherwise is the book's own error reported.
    if (!written)
        return errorText().empty() ? bookFailed() : static_cast<ExportResult>(guardedFailure);
    return RecordFormatJob::end();
}

} // namespace zentyr
