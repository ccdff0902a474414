#include "companions/export/common/RecordFormatJob.h"

#include "companions/export/common/OutputRefusal.h"
#include "companions/export/common/PlainDigits.h"
#include "companions/export/common/StrictUtf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace zentyr {
namespace {

constexpr std::uint16_t outputFile = 0;
constexpr std::uint32_t writeFromStart = 0;
constexpr auto ok = static_cast<std::int32_t>(ExportCallbackResult::ok);

/// Day 2451544 is 1 January 2000; the calendar is Gregorian from 15 October 1582 (day 2299160) on, Julian before.
constexpr std::int64_t julianDayOffset = 1;
constexpr std::int64_t firstGregorianJulianDay = 2299161;

} // namespace

namespace plainDigits {

/// A number that is not of whole hundredths, by its significant digits. Kept apart from putNumber, whose road of whole
/// hundredths then needs no room of its own.
template <class Char>
[[gnu::noinline]] Char* putNumberInFull(double magnitude, bool negative, Char* out)
{
    // "d.dddddddddddddde+x": the first digit, the point, the other digits, then the exponent.
    char digits[scientificRoom];
    const auto [end, error] =
        std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::scientific, significantDigits - 1);
    if (error != std::errc())
        return out;
    char* const mark = std::find(digits, end, 'e');
    int exponent = 0;
    std::from_chars(mark + 1 + (mark[1] == '+'), end, exponent);
    std::memmove(digits + 1, digits + 2, static_cast<std::size_t>(mark - digits - 2));
    char* last = mark - 1;
    while (last > digits + 1 && last[-1] == '0')
        --last;
    // The digits are of hundredths: the value's point stands two places to the left of the hundredths' own.
    const int integerDigits = exponent - 1;
    const auto count = static_cast<int>(last - digits);
    if (negative)
        *out++ = '-';
    if (integerDigits <= 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -integerDigits, Char{'0'});
        return std::copy(digits, last, out);
    }
    for (int index = 0; index < std::max(count, integerDigits); ++index) {
        if (index == integerDigits)
            *out++ = '.';
        *out++ = index < count ? static_cast<Char>(digits[index]) : Char{'0'};
    }
    return out;
}

template char* putNumberInFull<char>(double magnitude, bool negative, char* out);
template wchar_t* putNumberInFull<wchar_t>(double magnitude, bool negative, wchar_t* out);

} // namespace plainDigits

namespace {

using namespace plainDigits;

/// Room for a year-month-day or an hours:minutes:seconds.
constexpr std::size_t datePartsRoom = 32;
constexpr std::int64_t lastFourDigitYear = 9999;
constexpr std::int32_t lastTwoDigitHour = 99;

/// Copies the ASCII text that the C library wrote at `out`.
template <class Char>
Char* putAscii(const wchar_t* text, Char* out)
{
    for (; *text; ++text)
        *out++ = static_cast<Char>(*text);
    return out;
}

/// Writes the day as year-month-day at `out`; nothing for a day before the first.
template <class Char>
Char* putDate(std::int32_t dayNumber, Char* out)
{
    if (dayNumber < 0)
        return out;
    // The Julian day number of the date, turned into a calendar date (Gregorian or Julian as the day falls).
    const std::int64_t julianDay = dayNumber + julianDayOffset;
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    if (julianDay >= firstGregorianJulianDay) {
        // Every step of the Gregorian calendar's road is of numbers that are not negative: divided as unsigned
        // numbers, which need no correction of the sign.
        const auto a = static_cast<std::uint64_t>(julianDay + 32044);
        const std::uint64_t b = (4 * a + 3) / 146097;
        const std::uint64_t centuryDay = a - 146097 * b / 4;
        const std::uint64_t d = (4 * centuryDay + 3) / 1461;
        const std::uint64_t e = centuryDay - 1461 * d / 4;
        const std::uint64_t m = (5 * e + 2) / 153;
        day = static_cast<std::int64_t>(e - (153 * m + 2) / 5 + 1);
        month = static_cast<std::int64_t>(m + 3 - 12 * (m / 10));
        year = static_cast<std::int64_t>(100 * b + d + m / 10) - 4800;
    } else {
        const std::int64_t cj = julianDay + 32082;
        const std::int64_t d = (4 * cj + 3) / 1461;
        const std::int64_t e = cj - 1461 * d / 4;
        const std::int64_t m = (5 * e + 2) / 153;
        day = e - (153 * m + 2) / 5 + 1;
        month = m + 3 - 12 * (m / 10);
        year = d - 4800 + m / 10;
    }
    // The years of four digits are written here, as the C library would; the others by the C library.
    if (year >= 0 && year <= lastFourDigitYear) {
        const auto fourDigits = static_cast<unsigned>(year);
        out = putTwoDigits(fourDigits / hundred, out);
        out = putTwoDigits(fourDigits % hundred, out);
        *out++ = '-';
        out = putTwoDigits(static_cast<unsigned>(month), out);
        *out++ = '-';
        return putTwoDigits(static_cast<unsigned>(day), out);
    }
    wchar_t parts[datePartsRoom];
    std::swprintf(parts, std::size(parts), L"%04lld-%02lld-%02lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return putAscii(parts, out);
}

/// Writes the seconds since midnight as hours:minutes:seconds at `out`; nothing for a negative count.
template <class Char>
Char* putTime(std::int32_t seconds, Char* out)
{
    if (seconds < 0)
        return out;
    if (seconds / 3600 <= lastTwoDigitHour) {
        out = putTwoDigits(static_cast<unsigned>(seconds / 3600), out);
        *out++ = ':';
        out = putTwoDigits(static_cast<unsigned>(seconds / 60 % 60), out);
        *out++ = ':';
        return putTwoDigits(static_cast<unsigned>(seconds % 60), out);
    }
    wchar_t parts[datePartsRoom];
    std::swprintf(parts, std::size(parts), L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return putAscii(parts, out);
}

/// Writes a value that is not a text at `out`, in the plain form, and gives the place after it. Inlined where it is
/// called, so that a writer of one type holds that type's case alone.
template <class Char>
[[gnu::always_inline]] inline Char* putPlain(ExportValueType type, const void* value, Char* out)
{
    double number = 0;
    std::int32_t whole = 0;
    switch (type) {
    case ExportValueType::int8: return putInteger<std::int8_t>(value, out);
    case ExportValueType::uint8: return putInteger<std::uint8_t>(value, out);
    case ExportValueType::int16: return putInteger<std::int16_t>(value, out);
    case ExportValueType::uint16: return putInteger<std::uint16_t>(value, out);
    case ExportValueType::int32: return putInteger<std::int32_t>(value, out);
    case ExportValueType::uint32: return putInteger<std::uint32_t>(value, out);
    case ExportValueType::number:
    case ExportValueType::currency: std::memcpy(&number, value, sizeof number); return putNumber(number, out);
    case ExportValueType::boolean: {
        std::uint16_t flag = 0;
        std::memcpy(&flag, value, sizeof flag);
        return putAscii(flag ? L"True" : L"False", out);
    }
    case ExportValueType::date: std::memcpy(&whole, value, sizeof whole); return putDate(whole, out);
    case ExportValueType::time: std::memcpy(&whole, value, sizeof whole); return putTime(whole, out);
    case ExportValueType::dateTime: {
        std::int32_t parts[2] = {};
        std::memcpy(parts, value, sizeof parts);
        Char* const start = out;
        out = putDate(parts[0], out);
        if (out != start) {
            *out++ = ' ';
            out = putTime(parts[1], out);
        }
        return out;
    }
    case ExportValueType::string:
    case ExportValueType::memo: break;
    }
    return out;
}

} // namespace

std::wstring dateText(std::int32_t dayNumber)
{
    wchar_t shown[datePartsRoom];
    return {shown, putDate(dayNumber, shown)};
}

std::wstring timeText(std::int32_t seconds)
{
    wchar_t shown[datePartsRoom];
    return {shown, putTime(seconds, shown)};
}

bool isNumberField(const FieldRecord& field)
{
    return field.valueType <= static_cast<std::uint16_t>(ExportValueType::currency);
}

bool isDateOrTimeField(const FieldRecord& field)
{
    const auto type = static_cast<ExportValueType>(field.valueType);
    return type == ExportValueType::date || type == ExportValueType::time || type == ExportValueType::dateTime;
}

bool canStartRecordJob(std::uint32_t formatIndex, std::uint32_t formatCount, const void* reportRecord,
                       std::wstring& error)
{
    if (formatIndex >= formatCount)
        error = L"This module writes no such format.";
    else if (!reportRecord)
        error = L"The report is not described.";
    return error.empty();
}

RecordFormatJob::RecordFormatJob(const ReportRecord* report, const wchar_t* extension) : m_report(report)
{
    m_file.extension = extension;
    m_information.count = extension ? 1 : 0;
    m_information.entries = m_files;
}

ExportResult RecordFormatJob::start(const ExportEngineCallbacks& callbacks)
{
    if (!m_report || !callbacks.openOutput || !callbacks.writeOutput || !callbacks.getFieldValue ||
        !callbacks.getFieldText || !callbacks.beginSections || !callbacks.endSection || !callbacks.getPosition)
        return fail(L"The server's callbacks are not all there.");
    m_callbacks = &callbacks;
    // A subreport's job writes into the file of the job that exports it.
    if (m_parent || m_information.count == 0)
        return ExportResult::ok;
    std::uint32_t granted = 0;
    if (const std::int32_t answer = callbacks.openOutput(callbacks.context, outputFile, writeFromStart, &granted))
        return fail(outputRefusalText(answer, L"The output file cannot be opened."));
    return ExportResult::ok;
}

ExportResult RecordFormatJob::end()
{
    return flush();
}

std::vector<const AreaPairRecord*> RecordFormatJob::areasOfKind(ExportBandKind kind) const
{
    std::vector<const AreaPairRecord*> areas;
    for (std::uint16_t index = 0; m_report && m_report->areaPairs && index < m_report->areaPairCount; ++index)
        if (const AreaPairRecord* area = m_report->areaPairs[index];
            area && area->bandKind == static_cast<std::uint16_t>(kind))
            areas.push_back(area);
    return areas;
}

std::vector<const AreaPairRecord*> RecordFormatJob::areasAtRecord(const ExportRecordPosition& position, bool atRecord,
                                                                  bool firstRecord) const
{
    std::vector<const AreaPairRecord*> areas;
    const std::uint16_t levels = m_report ? m_report->groupLevels : 0;
    const auto add = [&](ExportBandKind kind, std::uint16_t firstGroup, std::uint16_t lastGroup, bool reverse) {
        std::vector<const AreaPairRecord*> ofKind = areasOfKind(kind);
        if (kind == ExportBandKind::groupHeader || kind == ExportBandKind::groupFooter)
            std::erase_if(ofKind, [&](const AreaPairRecord* area) {
                const auto* group = static_cast<const GroupRecord*>(area->groupOrDetail);
                return !group || group->groupNumber < firstGroup || group->groupNumber > lastGroup;
            });
        if (reverse)
            std::reverse(ofKind.begin(), ofKind.end());
        areas.insert(areas.end(), ofKind.begin(), ofKind.end());
    };
    if (firstRecord)
        add(ExportBandKind::reportHeader, 0, 0, false);
    if (atRecord) {
        // The levels that begin are the innermost ones: a change at level g opens groups g to the innermost.
        if (const std::uint16_t beginning = std::min(position.levelsBeginning, levels); beginning > 0)
            add(ExportBandKind::groupHeader, static_cast<std::uint16_t>(levels - beginning + 1), levels, false);
        add(ExportBandKind::details, 0, 0, false);
        if (const std::uint16_t ending = std::min(position.levelsEnding, levels); ending > 0)
            add(ExportBandKind::groupFooter, static_cast<std::uint16_t>(levels - ending + 1), levels, true);
    }
    if (position.lastRecord) {
        add(ExportBandKind::reportFooter, 0, 0, false);
        add(ExportBandKind::firstReportFooter, 0, 0, false);
    }
    return areas;
}

void RecordFormatJob::appendColumns(const SectionRecord& section, std::vector<RecordColumn>& columns)
{
    if (isAlwaysSuppressed(section.sectionFormat))
        return;
    const std::size_t first = columns.size();
    for (std::uint16_t each = 0; section.objects && each < section.objectCount; ++each)
        if (const ObjectRecord* object = section.objects[each];
            object && object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::field) && object->kindRecord &&
            !isAlwaysSuppressed(*object))
            columns.push_back({static_cast<const FieldObjectRecord*>(object->kindRecord), object, &section});
    std::stable_sort(columns.begin() + static_cast<std::ptrdiff_t>(first), columns.end(),
                     [](const RecordColumn& a, const RecordColumn& b) { return a.object->left < b.object->left; });
}

std::vector<RecordColumn> RecordFormatJob::columnsOf(const AreaPairRecord& area)
{
    std::vector<RecordColumn> columns;
    if (isAlwaysSuppressed(area.areaFormat))
        return columns;
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index)
        if (const SectionRecord* section = area.sections[index])
            appendColumns(*section, columns);
    return columns;
}

ExportResult
RecordFormatJob::forEachShownGrid(const SectionRecord& section,
                                  const std::function<bool(const FieldRecord&)>& formatted,
                                  const std::function<ExportResult(const ObjectRecord&, const GridLines&)>& each)
{
    for (const ObjectRecord* object : gridsOf(section)) {
        if (!isObjectShown(*object))
            continue;
        if (const ExportResult result =
                gridLines(*static_cast<const GridObjectRecord*>(object->kindRecord), formatted, m_gridLines);
            result != ExportResult::ok)
            return result;
        if (const ExportResult result = each(*object, m_gridLines); result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

bool RecordFormatJob::holdsGrids(const AreaPairRecord& area)
{
    if (isAlwaysSuppressed(area.areaFormat))
        return false;
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index)
        if (area.sections[index] && !gridsOf(*area.sections[index]).empty())
            return true;
    return false;
}

std::vector<const ObjectRecord*> RecordFormatJob::gridsOf(const SectionRecord& section)
{
    std::vector<const ObjectRecord*> grids;
    if (isAlwaysSuppressed(section.sectionFormat))
        return grids;
    for (std::uint16_t each = 0; section.objects && each < section.objectCount; ++each)
        if (const ObjectRecord* object = section.objects[each];
            object && object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::grid) && object->kindRecord &&
            !isAlwaysSuppressed(*object))
            grids.push_back(object);
    std::stable_sort(grids.begin(), grids.end(),
                     [](const ObjectRecord* a, const ObjectRecord* b) { return a->left < b->left; });
    return grids;
}

namespace {

/// The shape of a cell table, from the grid's record: which rows are headings and which slots of a row are its
/// row headings, its summary labels and its data.
struct GridShapeOfTable
{
    std::uint16_t headingRows = 1;
    std::uint16_t headingColumns = 1;
    std::uint16_t stride = 1;
    bool labelRow = false;
    bool labelColumn = false;

    explicit GridShapeOfTable(const GridObjectRecord& grid)
    {
        headingRows = std::max<std::uint16_t>(grid.columnHeadingCount > 0 ? grid.columnHeadingCount - 1 : 0, 1);
        headingColumns = std::max<std::uint16_t>(grid.rowHeadingCount > 0 ? grid.rowHeadingCount - 1 : 0, 1);
        stride = std::max<std::uint16_t>(grid.summaryCount, 1);
        const bool labels = grid.showsSummaryLabels != 0 && grid.summaryCount > 0;
        labelRow = labels && grid.summaryLayout == static_cast<std::uint16_t>(ExportSummaryLayout::horizontal);
        labelColumn = labels && grid.summaryLayout == static_cast<std::uint16_t>(ExportSummaryLayout::vertical);
    }
    std::uint16_t firstDataRow() const { return static_cast<std::uint16_t>(headingRows + (labelRow ? 1 : 0)); }
    std::uint16_t firstDataColumn() const { return static_cast<std::uint16_t>(headingColumns + (labelColumn ? 1 : 0)); }
};

const GridCellRecord* slotOf(const GridRowRecord* row, std::size_t slot)
{
    return row && row->cells && slot < row->slotCount ? row->cells[slot] : nullptr;
}

} // namespace

ExportResult RecordFormatJob::gridLines(const GridObjectRecord& grid,
                                        const std::function<bool(const FieldRecord&)>& formatted, GridLines& lines)
{
    lines.clear();
    const GridTableRecord* table = nullptr;
    const auto ask = m_callbacks->getLabelledGridTable ? m_callbacks->getLabelledGridTable : m_callbacks->getGridTable;
    if (!ask || ask(m_callbacks->context, &grid, &table) != ok)
        return fail(L"The server could not give the cells of a cross-tab.");
    if (!table || !table->rows)
        return ExportResult::ok;
    const GridShapeOfTable shape(grid);
    const std::uint16_t rows = table->rowCount;
    const std::uint16_t columns = table->columnCount;
    if (rows < shape.firstDataRow() || columns < shape.firstDataColumn())
        return ExportResult::ok;

    // The line of each data row and the field of each table column's summaries: a heading column has one field,
    // a label or data column one a summarized field.
    const auto width = [&](std::uint16_t column) -> std::uint16_t {
        return column < shape.headingColumns ? 1 : shape.stride;
    };
    // Every data row, shown or not, and the line of each shown one: a group's name may stand on a row that the grid
    // leaves out (its suppressed total), and goes to the first shown row of its group instead.
    std::vector<const GridRowRecord*> dataRows;
    for (std::uint16_t row = shape.firstDataRow(); row < rows; ++row)
        if (table->rows[row])
            dataRows.push_back(table->rows[row]);
    constexpr std::size_t noLine = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> lineOfRow(dataRows.size(), noLine);
    std::size_t shownRows = 0;
    for (std::size_t index = 0; index < dataRows.size(); ++index)
        if (!dataRows[index]->suppressed)
            lineOfRow[index] = shownRows++;
    // A data column goes when the grid suppresses every data cell of it.
    std::vector<bool> columnKept(columns, true);
    for (std::uint16_t column = shape.firstDataColumn(); column < columns; ++column) {
        bool any = false;
        bool allSuppressed = true;
        for (std::uint16_t row = shape.firstDataRow(); row < rows; ++row)
            for (std::uint16_t summary = 0; summary < shape.stride; ++summary)
                if (const GridCellRecord* cell = slotOf(table->rows[row], column * shape.stride + summary)) {
                    any = true;
                    allSuppressed = allSuppressed && cell->suppressed;
                }
        columnKept[column] = !any || !allSuppressed;
    }
    std::vector<std::size_t> firstField(columns + 1, 0);
    for (std::uint16_t column = 0; column < columns; ++column)
        firstField[column + 1] = firstField[column] + (columnKept[column] ? width(column) : 0);
    const std::size_t fieldCount = firstField[columns];

    // A heading that spans stands in the table on the last column (row) of its run, or on the first when totals come
    // first; a line shows it on the first column (row) of the run that is shown. The run is the heading's column
    // (row) and its neighbours of deeper levels, before it or, with totals first, after it.
    const GridRowRecord* sample = dataRows.empty() ? nullptr : dataRows.front();
    const auto columnLevel = [&](std::uint16_t column) -> int {
        const GridCellRecord* data = slotOf(sample, column * shape.stride);
        return data ? data->level : -1;
    };
    const auto firstShownColumnOfSpan = [&](std::uint16_t column, int level) -> std::optional<std::uint16_t> {
        std::uint16_t first = column;
        std::uint16_t last = column;
        if (grid.rowTotalsOnLeft)
            while (last + 1 < columns && columnLevel(last + 1) > level)
                ++last;
        else
            while (first > shape.firstDataColumn() && columnLevel(first - 1) > level)
                --first;
        for (std::uint16_t each = first; each <= last; ++each)
            if (columnKept[each])
                return each;
        return std::nullopt;
    };
    const auto firstShownRowOfSpan = [&](std::size_t index, int level) -> std::size_t {
        std::size_t first = index;
        std::size_t last = index;
        if (grid.columnTotalsOnTop) {
            while (last + 1 < dataRows.size() && dataRows[last + 1]->level > level)
                ++last;
        } else {
            while (first > 0 && dataRows[first - 1]->level > level)
                --first;
        }
        for (std::size_t each = first; each <= last; ++each)
            if (lineOfRow[each] != noLine)
                return lineOfRow[each];
        return noLine;
    };

    const auto textOf = [&](const GridCellRecord& cell, bool isData, std::wstring& text) -> ExportResult {
        text.clear();
        if (cell.suppressed || !cell.value)
            return ExportResult::ok;
        if (!isData) {
            text = static_cast<const wchar_t*>(cell.value);
            return ExportResult::ok;
        }
        const ObjectRecord* object = cell.object;
        const auto* field = object && object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::field)
                                ? static_cast<const FieldObjectRecord*>(object->kindRecord)
                                : nullptr;
        if (!field || !field->field)
            return ExportResult::ok;
        if (!formatted(*field->field)) {
            plainValueText(*field->field, cell.value, text);
            return ExportResult::ok;
        }
        const ValueTextRecord* shown = nullptr;
        if (m_callbacks->formatFieldValue(m_callbacks->context, field, 0, 0, cell.value, &shown) != ok)
            return fail(L"The server could not give the text of a cross-tab's cell.");
        if (shown && shown->text)
            text = shown->text;
        return ExportResult::ok;
    };

    std::wstring text;
    // The column headings, each over the first column that it spans.
    for (std::uint16_t heading = 0; heading < shape.firstDataRow(); ++heading) {
        const GridRowRecord* row = table->rows[heading];
        if (!row || row->suppressed)
            continue;
        std::vector<std::wstring>& line = lines.emplace_back(fieldCount);
        const bool isLabelRow = heading == shape.headingRows;
        for (std::uint16_t column = shape.firstDataColumn(); column < columns; ++column)
            for (std::uint16_t summary = 0; summary < (isLabelRow ? shape.stride : 1); ++summary) {
                const GridCellRecord* cell = slotOf(row, isLabelRow ? column * shape.stride + summary : column);
                if (!cell)
                    continue;
                // A group's value is shown though the total column that holds it is not; a label goes with its
                // column.
                const bool spans = !isLabelRow && columnLevel(column) > heading;
                const std::optional<std::uint16_t> first =
                    spans ? firstShownColumnOfSpan(column, heading + 1)
                          : (columnKept[column] ? std::optional<std::uint16_t>(column) : std::nullopt);
                if (!first)
                    continue;
                GridCellRecord shown = *cell;
                if (spans)
                    shown.suppressed = 0;
                if (const ExportResult result = textOf(shown, false, text); result != ExportResult::ok)
                    return result;
                if (std::wstring& field = line[firstField[*first] + summary]; field.empty())
                    field = text;
            }
    }
    // One line a shown data row, its row headings in the first shown row that they span; of a row left out, only
    // the names of its groups are shown, elsewhere.
    const std::size_t headingLines = lines.size();
    for (std::size_t index = 0; index < shownRows; ++index)
        lines.emplace_back(fieldCount);
    for (std::size_t index = 0; index < dataRows.size(); ++index) {
        const GridRowRecord* row = dataRows[index];
        const bool shown = lineOfRow[index] != noLine;
        for (std::uint16_t column = 0; column < (shown ? columns : shape.headingColumns); ++column) {
            if (!columnKept[column])
                continue;
            const bool isHeading = column < shape.headingColumns;
            const bool isData = column >= shape.firstDataColumn();
            // A total's label stands in the column of its level; a group's value spans the rows of its run.
            const bool spans = isHeading && row->level > column;
            if (!shown && !spans)
                continue;
            const std::size_t line = spans ? firstShownRowOfSpan(index, column + 1) : lineOfRow[index];
            if (line == noLine)
                continue;
            for (std::uint16_t summary = 0; summary < width(column); ++summary) {
                const GridCellRecord* cell = slotOf(row, column * shape.stride + summary);
                if (!cell)
                    continue;
                if (const ExportResult result = textOf(*cell, isData, text); result != ExportResult::ok)
                    return result;
                if (std::wstring& field = lines[headingLines + line][firstField[column] + summary];
                    !spans || field.empty())
                    field = text;
            }
        }
    }
    return ExportResult::ok;
}

std::vector<const ObjectRecord*> RecordFormatJob::objectsOf(const AreaPairRecord& area)
{
    std::vector<const ObjectRecord*> objects;
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index)
        for (std::uint16_t each = 0;
             area.sections[index] && area.sections[index]->objects && each < area.sections[index]->objectCount; ++each)
            if (const ObjectRecord* object = area.sections[index]->objects[each])
                objects.push_back(object);
    return objects;
}

bool RecordFormatJob::isAtRecord(const ExportRecordPosition& record)
{
    if (!record.lastRecord)
        return true;
    // The one call of a report without records comes as its last record, while the engine stands past the end.
    ExportPositionRecord position;
    return m_callbacks->getPosition(m_callbacks->context, &position) == ok && position.lastRecord != 0;
}

ExportResult RecordFormatJob::sectionsNotEntered(std::int32_t result)
{
    return fail(L"The server could not enter a section of the report (" + std::to_wstring(result) + L").");
}

ExportResult RecordFormatJob::enterSection(const SectionRecord& section)
{
    if (const std::int32_t result = m_callbacks->beginSection(m_callbacks->context, &section, 1); result != ok)
        return fail(L"The server could not enter a section of the report (" + std::to_wstring(result) + L").");
    return ExportResult::ok;
}

bool RecordFormatJob::holdsSubreports(const AreaPairRecord& area) const
{
    if (!m_callbacks || !m_callbacks->beginSection || !m_callbacks->exportSubreport)
        return false;
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index)
        for (std::uint16_t each = 0;
             area.sections[index] && area.sections[index]->objects && each < area.sections[index]->objectCount; ++each)
            if (const ObjectRecord* object = area.sections[index]->objects[each];
                object && object->objectKind == static_cast<std::uint16_t>(ExportObjectKind::subreport) &&
                object->kindRecord && static_cast<const SubreportRecord*>(object->kindRecord)->report)
                return true;
    return false;
}

ExportResult RecordFormatJob::forEachShownSection(const AreaPairRecord& area,
                                                  const std::function<ExportResult(const SectionRecord&)>& shown)
{
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index) {
        const SectionRecord* section = area.sections[index];
        if (!section)
            continue;
        if (const ExportResult entered = enterSection(*section); entered != ExportResult::ok)
            return entered;
        ExportResult result = ExportResult::ok;
        if (isAreaFormatShown(area) && isSectionShown(*section))
            result = shown(*section);
        leaveArea();
        if (result != ExportResult::ok)
            return result;
    }
    return ExportResult::ok;
}

ExportResult RecordFormatJob::exportSubreports(const SectionRecord& section)
{
    // The server exports no subreport of a subreport, and says so with a result of its own.
    constexpr auto notHere = static_cast<std::int32_t>(ExportCallbackResult::notHere);
    for (std::uint16_t index = 0; section.objects && index < section.objectCount; ++index) {
        const ObjectRecord* object = section.objects[index];
        if (!object || object->objectKind != static_cast<std::uint16_t>(ExportObjectKind::subreport) ||
            !object->kindRecord)
            continue;
        const auto& subreport = *static_cast<const SubreportRecord*>(object->kindRecord);
        // An on-demand subreport has no records to give, and one that the report suppresses here gives none.
        if (!subreport.report || !isObjectShown(*object))
            continue;
        std::unique_ptr<RecordFormatJob> job = subreportJob(subreport, *object);
        job->setParent(this);
        FormatJob* handle = job.get();
        const std::int32_t result = m_callbacks->exportSubreport(m_callbacks->context, &subreport, handle);
        if (result == notHere)
            continue;
        if (result != ok) {
            std::wstring text = L"The server could not export a subreport (" + std::to_wstring(result) + L").";
            if (!job->errorText().empty())
                text += L" " + job->errorText();
            return fail(std::move(text));
        }
    }
    return ExportResult::ok;
}

namespace {
/// The condition formula of the shown-without-drill-down mark, in the order of the format's values.
constexpr std::size_t shownWithoutDrillDownFormula = 7;
} // namespace

bool RecordFormatJob::isAreaShownWithoutDrillDown(const AreaPairRecord& area)
{
    if (const SectionFormatRecord* evaluated = evaluatedFormat(area.areaFormat))
        return evaluated->shownWithoutDrillDown != 0;
    // Without the server's answer, only a mark that no formula decides counts.
    const SectionFormatRecord* format = area.areaFormat;
    return !format || format->shownWithoutDrillDown != 0 || format->formulas[shownWithoutDrillDownFormula];
}

bool RecordFormatJob::isAreaShown(const AreaPairRecord& area)
{
    if (!isAreaFormatShown(area))
        return false;
    bool anyShown = area.sectionCount == 0;
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index)
        if (const SectionRecord* section = area.sections[index]; section && isSectionShown(*section))
            anyShown = true;
    return anyShown;
}

ExportResult RecordFormatJob::reportText(const FieldObjectRecord& field, std::wstring& text, bool* duplicate,
                                         bool* noClipping)
{
    text.clear();
    const ValueTextRecord* formatted = nullptr;
    std::int32_t repeated = 0;
    if (m_callbacks->getFieldText(m_callbacks->context, &field, &formatted, &repeated) != ok)
        return fail(L"The server could not give the text of a field.");
    if (formatted && formatted->text)
        text = formatted->text;
    if (duplicate)
        *duplicate = repeated != 0;
    if (noClipping)
        *noClipping = formatted && !formatted->option52;
    return ExportResult::ok;
}

std::optional<bool> showsPageCount(const FieldObjectRecord& object)
{
    const FieldRecord* field = object.field;
    if (!field || field->fieldKind != static_cast<std::uint16_t>(ExportFieldKind::special) || !field->kindRecord)
        return std::nullopt;
    const auto type =
        static_cast<ExportSpecialField>(static_cast<const SpecialFieldInfoRecord*>(field->kindRecord)->type);
    if (type == ExportSpecialField::pageNofM || type == ExportSpecialField::totalPageCount)
        return type == ExportSpecialField::pageNofM;
    return std::nullopt;
}

ExportResult RecordFormatJob::pageCountText(const FieldObjectRecord& field, bool pageNofM, std::uint32_t page,
                                            std::uint32_t pages, bool formatted, std::wstring& text)
{
    if (pageNofM) {
        text = L"Page " + std::to_wstring(page) + L" of " + std::to_wstring(pages);
        return ExportResult::ok;
    }
    if (!formatted) {
        text = std::to_wstring(pages);
        return ExportResult::ok;
    }
    const ValueTextRecord* shown = nullptr;
    if (!m_callbacks->formatFieldValue ||
        m_callbacks->formatFieldValue(m_callbacks->context, &field, 0, 0, &pages, &shown) != ok || !shown ||
        !shown->text)
        return fail(L"The server could not give the text of the page count.");
    text = shown->text;
    return ExportResult::ok;
}

ExportResult RecordFormatJob::plainText(const FieldObjectRecord& field, std::wstring& text)
{
    text.clear();
    return appendPlainText(field, text);
}

ExportResult RecordFormatJob::appendPlainText(const FieldObjectRecord& field, std::wstring& text)
{
    const void* value = nullptr;
    // A plain value is written whether or not it repeats the record before, so the server is not asked.
    if (m_callbacks->getFieldValue(m_callbacks->context, &field, &value, nullptr) != ok)
        return fail(L"The server could not give the value of a field.");
    if (value && field.field)
        appendPlainValueText(*field.field, value, text);
    return ExportResult::ok;
}

void RecordFormatJob::plainValueText(const FieldRecord& field, const void* value, std::wstring& text)
{
    text.clear();
    appendPlainValueText(field, value, text);
}

void RecordFormatJob::appendPlainValueText(const FieldRecord& field, const void* value, std::wstring& text)
{
    if (!value)
        return;
    if (const auto type = static_cast<ExportValueType>(field.valueType);
        type == ExportValueType::string || type == ExportValueType::memo) {
        text += static_cast<const wchar_t*>(value);
        return;
    }
    // Put together in place and appended at once, so that a walk over the records keeps one text's room.
    wchar_t shown[plainValueRoom];
    text.append(shown, putPlain(static_cast<ExportValueType>(field.valueType), value, shown));
}

namespace {

/// A value of one type in the plain form: putPlain with its type's case alone.
template <ExportValueType type>
char* putPlainOfType(const void* value, char* out)
{
    return putPlain(type, value, out);
}

} // namespace

RecordFormatJob::PlainValuePut RecordFormatJob::plainValuePut(const FieldRecord& field)
{
    switch (static_cast<ExportValueType>(field.valueType)) {
    case ExportValueType::int8: return putPlainOfType<ExportValueType::int8>;
    case ExportValueType::uint8: return putPlainOfType<ExportValueType::uint8>;
    case ExportValueType::int16: return putPlainOfType<ExportValueType::int16>;
    case ExportValueType::uint16: return putPlainOfType<ExportValueType::uint16>;
    case ExportValueType::int32: return putPlainOfType<ExportValueType::int32>;
    case ExportValueType::uint32: return putPlainOfType<ExportValueType::uint32>;
    case ExportValueType::number: return putPlainOfType<ExportValueType::number>;
    case ExportValueType::currency: return putPlainOfType<ExportValueType::currency>;
    case ExportValueType::boolean: return putPlainOfType<ExportValueType::boolean>;
    case ExportValueType::date: return putPlainOfType<ExportValueType::date>;
    case ExportValueType::time: return putPlainOfType<ExportValueType::time>;
    case ExportValueType::dateTime: return putPlainOfType<ExportValueType::dateTime>;
    case ExportValueType::string:
    case ExportValueType::memo: return nullptr;
    }
    // A type that no value has writes nothing, as the wide form writes nothing for it.
    return [](const void*, char* out) { return out; };
}

char* RecordFormatJob::growOutput(std::size_t count)
{
    RecordFormatJob& output = *m_output;
    output.m_buffer.resize(std::max({output.m_used + count, 2 * output.m_buffer.size(), 2 * flushSize}));
    return output.m_buffer.data() + output.m_used;
}

void RecordFormatJob::cutOutput(std::size_t length)
{
    m_output->m_used = std::min(length, m_output->m_used);
}

ExportResult RecordFormatJob::write(std::wstring_view text)
{
    // Converted a piece at a time, so that a long text needs no room beyond its own bytes but for one piece's; a
    // piece ends before a high surrogate, which stays with its pair.
    while (!text.empty()) {
        std::size_t piece = std::min(text.size(), flushSize);
        if (piece < text.size() && piece > 1 && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF)
            --piece;
        keepOutput(putUtf8FromWide(text.substr(0, piece), outputRoom(3 * piece)));
        text.remove_prefix(piece);
    }
    return flushWhenFull();
}

ExportResult RecordFormatJob::writeBytes(std::string_view bytes)
{
    char* const at = outputRoom(bytes.size());
    keepOutput(std::copy(bytes.begin(), bytes.end(), at));
    return flushWhenFull();
}

ExportResult RecordFormatJob::flush()
{
    if (m_used == 0 || !m_callbacks)
        return ExportResult::ok;
    if (const std::int32_t answer = m_callbacks->writeOutput(m_callbacks->context, outputFile, m_buffer.data(),
                                                             static_cast<std::uint32_t>(m_used)))
        return fail(outputRefusalText(answer, L"The output file cannot be written."));
    m_used = 0;
    return ExportResult::ok;
}

} // namespace zentyr
