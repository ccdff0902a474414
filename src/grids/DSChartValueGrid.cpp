/*
 * Collects numbers in a table for charts and maps, labels its rows and columns, and stores it in
 * records. A chart keeps its headings in the table's row 0 and column 0, so its data is shifted by
 * one; a map keeps its labels in two lists and its numbers from position 0, with rows and columns
 * turned. Numbers set at the same place add up. Reading picks the class from the first record's
 * tag, then follows the order in which writeRecords wrote. Afterwards relabelForLocale can make
 * the headings anew from stored values where the locale differs.
 */
#include "grids/DSChartValueGrid.h"

#include "fields/RDFieldDefinition.h"
#include "fields/values/DSCachedDataValue.h"
#include "fields/values/TypedValue.h"
#include "formats/valuetext/PlainValueText.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/groups/RDGroupOptions.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/groups/RDValueRangeList.h"
#include "model/chart/RDValueGridDefinitionBase.h"
#include "records/source/DSDataSource.h"
#include "support/dates/Dates.h"
#include "support/streams/CSRecordStream.h"
#include "support/streams/StreamMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <limits>

namespace zentyr {

namespace {

constexpr std::uint16_t gridVersion = 0x701;
constexpr std::uint16_t endTag = 101;

// readValueGrid peeks at this tag and at that of chartOpeningRecord to choose which class to make,
// so the two must stay distinct.
constexpr RecordType mapOpeningRecord{
    .tag = 102, .version = gridVersion, .width = LengthWidth::dword, .stopTag = endTag};
constexpr RecordType mapSecondRecord{.tag = 103, .version = gridVersion, .width = LengthWidth::none, .stopTag = endTag};
constexpr RecordType chartOpeningRecord{
    .tag = 104, .version = gridVersion, .width = LengthWidth::dword, .stopTag = endTag};
constexpr RecordType chartSecondRecord{
    .tag = 105, .version = gridVersion, .width = LengthWidth::none, .stopTag = endTag};
constexpr RecordType shapeRecord{.tag = 100, .version = gridVersion, .width = LengthWidth::byte, .stopTag = endTag};
constexpr RecordType cellsRecord{.tag = 108, .version = gridVersion, .width = LengthWidth::dword, .stopTag = endTag};
constexpr RecordType keyRecord{.tag = 99, .version = gridVersion, .width = LengthWidth::dword, .stopTag = 99};
constexpr RecordType gridEndRecord{
    .tag = endTag, .version = gridVersion, .width = LengthWidth::none, .stopTag = endTag};

// Headings of a chart are stored and looked up in this form, so "May " and "May" are one heading.
// Leading spaces count, and a text of nothing but spaces becomes empty.
std::wstring trimmedRight(const std::wstring& text)
{
    std::size_t end = text.size();
    while (end > 0 && std::iswspace(text[end - 1]))
        --end;
    return text.substr(0, end);
}

// Copies the bytes out instead of casting the pointer, so the data need not be aligned for the
// type. The caller must supply at least as many bytes as the type has.
template <typename Number>
double readAs(const void* data)
{
    Number number;
    std::memcpy(&number, data, sizeof number);
    return static_cast<double>(number);
}

/// The number that a value of the system's type gives a grid; dates and times only on a chart.
double numberOfData(const void* data, std::int32_t type, bool withDates)
{
    // These types give a number on charts and maps alike. Types 6 and 7 hold a double that counts
    // hundredths, so a stored 1250.0 gives 12.5.
    switch (type) {
    case 0: return readAs<std::int8_t>(data);
    case 1: return readAs<std::uint8_t>(data);
    case 2: return readAs<std::int16_t>(data);
    case 3: return readAs<std::uint16_t>(data);
    case 4: return readAs<std::int32_t>(data);
    case 5: return readAs<std::uint32_t>(data);
    case 6:
    case 7: return readAs<double>(data) / 100.0;
    default: break;
    }
    // A map asks without dates: a date or time then counts as 0, and the cell it is added to still
    // comes into being.
    if (!withDates)
        return 0.0;
    switch (type) {
    case 9: return dayNumberToSerial(static_cast<DayNumber>(readAs<std::int32_t>(data)));
    case 10: return secondsToDayFraction(static_cast<SecondOfDay>(readAs<std::int32_t>(data)));
    // This type takes eight bytes, two 32-bit halves side by side, which are handed on in the
    // order in which they are stored.
    case 15: {
        std::int32_t halves[2];
        std::memcpy(halves, data, sizeof halves);
        return dateTimeToSerial(halves[0], halves[1]);
    }
    default: return 0.0;
    }
}

// A currency variant holds a whole number of ten-thousandths, so 123400 gives 12.34. A type not
// listed counts as 0 instead of failing, and the caller still adds that 0 to the cell.
double numberOfVariant(const VARIANT& variant)
{
    switch (variant.vt) {
    case VT_I4: return variant.lVal;
    case VT_R8: return variant.dblVal;
    case VT_CY: return static_cast<double>(variant.cyVal.int64) / 10000.0;
    default: return 0.0;
    }
}

/// Takes the zeros after the first point off the end, and the point when nothing is left behind it.
void trimFraction(std::wstring& text)
{
    // Text without a point is left as it is, so "100" keeps its zeros. With one, "12.500000"
    // becomes "12.5" and "100.000000" becomes "100".
    const std::size_t point = text.find(L'.');
    if (point == std::wstring::npos)
        return;
    std::size_t end = text.size();
    while (end > point + 1 && text[end - 1] == L'0')
        --end;
    if (text[end - 1] == L'.')
        --end;
    text.resize(end);
}

} // namespace

// GridValue

GridValue::GridValue(const void* data, std::int32_t type, std::uint32_t length) : m_type(type)
{
    // For text the length counts characters, for other types bytes. A character fills one 16-bit
    // word, so both kinds end up in the same list of words.
    if (type == stringType) {
        m_count = static_cast<std::uint16_t>(length);
        m_words.resize(length);
        if (length > 0)
            std::memcpy(m_words.data(), data, length * sizeof(wchar_t));
        return;
    }
    // An odd last byte is dropped, because the value is kept in whole words: 5 bytes give 2 words.
    const std::uint32_t even = length & ~1u;
    m_count = static_cast<std::uint16_t>(even / 2);
    m_words.resize(m_count);
    if (even > 0)
        std::memcpy(m_words.data(), data, even);
}

// A value of another type gives an empty text, so a caller that must tell an empty heading from a
// number asks isString first.
std::wstring GridValue::getText() const
{
    if (!isString())
        return {};
    return std::wstring(reinterpret_cast<const wchar_t*>(m_words.data()), m_count);
}

const double* GridValue::getNumberPointer() const
{
    return const_cast<GridValue*>(this)->getNumberPointer();
}

// A double takes four words, so a number value read with a shorter payload gives null instead of a
// pointer past its end. The pointer leads into the value's own words and lasts only until they are
// resized or the value is replaced.
double* GridValue::getNumberPointer()
{
    if (m_type != numberType || m_words.size() < 4)
        return nullptr;
    return reinterpret_cast<double*>(m_words.data());
}

// Writes the wide form: the count is in words, and readRecords must be called without
// narrowPayload to read it back.
Status GridValue::writeRecords(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.writeCompactInt(m_type));
    RETURN_IF_ERROR(stream.writeWord(m_count));
    for (std::uint16_t word : m_words)
        RETURN_IF_ERROR(stream.writeWord(word));
    return Status::ok;
}

// Reads either form of payload. In the narrow one the count is in bytes and text is in the
// system's ANSI code page; in the wide one it is in words. A failure part of the way leaves the
// value half changed, so callers drop it.
Status GridValue::readRecords(CSRecordStream& stream, bool narrowPayload)
{
    int type = 0;
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readCompactInt(type));
    RETURN_IF_ERROR(stream.readWord(count));
    m_type = type;
    m_words.clear();
    if (narrowPayload) {
        std::vector<char> bytes(count);
        if (count > 0)
            RETURN_IF_ERROR(stream.readBytes(bytes.data(), count));
        if (type == stringType) {
            // The first call only measures. The number of characters can be lower than the number
            // of bytes, as in a code page with double-byte characters, so m_count is taken from
            // the converted text and not from the record.
            const int wide = count == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, bytes.data(), count, nullptr, 0);
            m_words.resize(static_cast<std::size_t>(wide));
            if (wide > 0)
                MultiByteToWideChar(CP_ACP, 0, bytes.data(), count, reinterpret_cast<wchar_t*>(m_words.data()), wide);
            m_count = static_cast<std::uint16_t>(wide);
        } else {
            // All the bytes have been read from the stream by now, so an odd last one is dropped
            // without moving the place of what follows.
            m_count = static_cast<std::uint16_t>(count / 2);
            m_words.resize(m_count);
            if (m_count > 0)
                std::memcpy(m_words.data(), bytes.data(), m_count * 2u);
        }
        return Status::ok;
    }
    m_count = count;
    m_words.resize(count);
    for (std::uint16_t& word : m_words)
        RETURN_IF_ERROR(stream.readWord(word));
    return Status::ok;
}

// DSGridKey

bool DSGridKey::equals(const DSGridKey& a, const DSGridKey& b)
{
    // Two data sources count as one only when they are the same object.
    return a.groupNumber == b.groupNumber && a.groupLevel == b.groupLevel && a.object == b.object &&
           a.dataSource == b.dataSource;
}

// DSGridValueBase

DSGridValueBase::DSGridValueBase(const RDAnalysisObject* object)
    : DSValueGrid(GridShape{.rowGroupCount = 1, .columnGroupCount = 1}),
      m_object(object),
      m_locale(GetUserDefaultLCID())
{
    // The table starts with the single corner position where a chart's heading row and heading
    // column meet. It counts as neither a data row nor a data column.
    m_table.resize(1);
    m_table[0].resize(1);
}

std::unique_ptr<DSGridCell> DSGridValueBase::makeCell(DSGridRowHeading* row, std::uint16_t column) const
{
    return std::make_unique<DSGridCell>(row, column);
}

// Takes off the heading row, so a chart whose table has 5 rows has 4 data rows, numbered 0 to 3.
std::int32_t DSGridValueBase::getRowCount() const
{
    return getTableRowCount() - 1;
}

std::int32_t DSGridValueBase::getColumnCount() const
{
    return getTableColumnCount() - 1;
}

// The new row gets an empty position for each column, which keeps the table rectangular; cellAt
// checks columns against m_tableColumns alone and relies on that. A place outside the table is
// brought to its nearest end.
void DSGridValueBase::insertTableRow(std::int32_t at)
{
    at = std::clamp(at, 0, getTableRowCount());
    std::vector<std::unique_ptr<Cell>> row(static_cast<std::size_t>(m_tableColumns));
    m_table.insert(m_table.begin() + at, std::move(row));
}

// Each row gets the new position before m_tableColumns is raised, so the count again matches the
// length of the rows.
void DSGridValueBase::insertTableColumn(std::int32_t at)
{
    at = std::clamp(at, 0, m_tableColumns);
    for (auto& row : m_table)
        row.insert(row.begin() + at, nullptr);
    ++m_tableColumns;
}

// Takes ownership of the value and replaces what the position held. The indexes must be 0 or more,
// as only the upper end is looked after here.
void DSGridValueBase::setCell(std::unique_ptr<GridValue> value, std::int32_t tableRow, std::int32_t tableColumn,
                              std::int32_t valueIndex)
{
    // A position past the end grows the table up to it.
    while (tableRow >= getTableRowCount())
        insertTableRow(getTableRowCount());
    while (tableColumn >= m_tableColumns)
        insertTableColumn(m_tableColumns);
    std::unique_ptr<Cell>& cell = m_table[static_cast<std::size_t>(tableRow)][static_cast<std::size_t>(tableColumn)];
    if (!cell)
        cell = std::make_unique<Cell>();
    // A cell is a list by value index, and skipped places stay null: setting value 2 in a new cell
    // makes three places, of which 0 and 1 are empty.
    if (cell->size() <= static_cast<std::size_t>(valueIndex))
        cell->resize(static_cast<std::size_t>(valueIndex) + 1);
    (*cell)[static_cast<std::size_t>(valueIndex)] = std::move(value);
    // m_valueCount is one more than the highest value index set in any cell, and writeCells uses
    // it for the whole table, so it only grows here.
    if (valueIndex + 1 > m_valueCount)
        m_valueCount = static_cast<std::uint16_t>(valueIndex + 1);
}

// The one bounds check behind all reading of cells. Null stands for a position outside the table,
// an empty cell and a value index not filled alike. The grid keeps ownership of what it returns.
GridValue* DSGridValueBase::cellAt(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value) const
{
    if (tableRow < 0 || tableColumn < 0 || value < 0 || tableRow >= getTableRowCount() || tableColumn >= m_tableColumns)
        return nullptr;
    const std::unique_ptr<Cell>& cell =
        m_table[static_cast<std::size_t>(tableRow)][static_cast<std::size_t>(tableColumn)];
    if (!cell || cell->size() <= static_cast<std::size_t>(value))
        return nullptr;
    return (*cell)[static_cast<std::size_t>(value)].get();
}

const GridValue* DSGridValueBase::getCell(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value) const
{
    return cellAt(tableRow, tableColumn, value);
}

// Numbers that meet in one place add up: 3 and then 4 leave 7. Where the place is empty or holds
// something that is not a number, the new number takes it over.
void DSGridValueBase::addNumberAt(std::int32_t tableRow, std::int32_t tableColumn, std::int32_t value, double number)
{
    if (GridValue* held = cellAt(tableRow, tableColumn, value))
        if (double* sum = held->getNumberPointer()) {
            *sum += number;
            return;
        }
    setCell(GridValue::ofNumber(number), tableRow, tableColumn, value);
}

// A place without a number gives 0.0, the same as a stored zero; getNumberPointer tells the two
// apart.
double DSGridValueBase::getNumber(std::int32_t row, std::int32_t column, std::int32_t value) const
{
    const double* number = getNumberPointer(row, column, value);
    return number ? *number : 0.0;
}

// Takes data positions and steps over the heading row and column. Row or column -1 therefore
// reaches a heading, which is text and gives null.
const double* DSGridValueBase::getNumberPointer(std::int32_t row, std::int32_t column, std::int32_t value) const
{
    GridValue* held = cellAt(row + 1, column + 1, value);
    return held ? held->getNumberPointer() : nullptr;
}

Status DSGridValueBase::setValueFromVariant(std::int32_t row, std::int32_t column, std::int32_t value,
                                            const VARIANT& variant)
{
    // A null adds nothing and creates no cell, so the chart can still tell a missing value from a
    // zero. A map's override stores 0 instead.
    if (variant.vt == VT_NULL)
        return Status::ok;
    return setNumber(row, column, value, numberOfVariant(variant));
}

Status DSGridValueBase::setValueFromData(std::int32_t row, std::int32_t column, std::int32_t value, const void* data,
                                         std::int32_t type)
{
    // Missing data leaves the place as it was, as a null variant does. Dates and times count here,
    // as serial numbers.
    if (!data)
        return Status::ok;
    return setNumber(row, column, value, numberOfData(data, type, true));
}

std::wstring DSGridValueBase::getRowLabel(std::int32_t row) const
{
    const GridValue* heading = cellAt(row + 1, 0, 0);
    return heading ? heading->getText() : std::wstring();
}

// Writes the text into table column 0 and notes its row for findRow. As setCell grows the table, a
// label for row getRowCount() adds that row. When two rows get the same label, the later one is
// the one found.
Status DSGridValueBase::setRowLabel(std::int32_t row, const std::wstring& text)
{
    const std::wstring label = trimmedRight(text);
    setCell(GridValue::ofText(label), row + 1, 0, 0);
    m_rowIndexByLabel[label] = row;
    return Status::ok;
}

// Where nothing is found, row comes back as the row count, which is the index for a new row. With
// append the lookup is skipped, so a label already present can be given a row of its own. With 3
// rows, both cases give 3.
bool DSGridValueBase::findRow(const std::wstring& text, std::int32_t& row, bool append) const
{
    row = getRowCount();
    if (append)
        return false;
    const auto found = m_rowIndexByLabel.find(trimmedRight(text));
    if (found == m_rowIndexByLabel.end())
        return false;
    row = found->second;
    return true;
}

std::wstring DSGridValueBase::getColumnLabel(std::int32_t column) const
{
    const GridValue* heading = cellAt(0, column + 1, 0);
    return heading ? heading->getText() : std::wstring();
}

// The counterpart of setRowLabel in table row 0, with the same trimming and the same rule for
// equal labels.
Status DSGridValueBase::setColumnLabel(std::int32_t column, const std::wstring& text)
{
    const std::wstring label = trimmedRight(text);
    setCell(GridValue::ofText(label), 0, column + 1, 0);
    m_columnIndexByLabel[label] = column;
    return Status::ok;
}

// The flag works the other way round from findRow's: true turns the lookup on, and false goes
// straight to the index of a new column.
bool DSGridValueBase::findColumn(const std::wstring& text, std::int32_t& column, bool search) const
{
    column = getColumnCount();
    if (!search)
        return false;
    const auto found = m_columnIndexByLabel.find(trimmedRight(text));
    if (found == m_columnIndexByLabel.end())
        return false;
    column = found->second;
    return true;
}

// Call this once the grid has been filled from its source; isStale compares against the count
// noted here. Without a key or a data source nothing is noted, and the grid is never stale.
void DSGridValueBase::refreshDataGeneration()
{
    if (m_key && m_key->dataSource)
        m_dataGeneration = m_key->dataSource->getDataGeneration();
}

bool DSGridValueBase::isStale() const
{
    // The generation only grows, but a 16-bit count comes round again: any other is an older one.
    return m_key && m_key->dataSource && m_dataGeneration != m_key->dataSource->getDataGeneration();
}

bool DSGridValueBase::isOlapGrid() const
{
    const RDValueGridDefinitionBase* definition = m_object ? m_object->getValueGridDefinition() : nullptr;
    return definition && definition->getKind() == ValueGridKind::olap;
}

// Decides whether the values behind the headings are worth keeping beside their texts:
// writeHeadingValues stores only those, and relabelForLocale formats only those again. A field of
// any type not listed is refused, as are a null field and every field of an OLAP grid.
bool DSGridValueBase::isStorableField(const RDFieldDefinition* field) const
{
    RDValueGridDefinitionBase* definition = m_object ? m_object->getValueGridDefinition() : nullptr;
    if (definition && definition->getKind() == ValueGridKind::olap)
        return false;
    if (!field)
        return false;
    // The headings of a group in specified order are the names of its groups, not values.
    if (auto* groups = dynamic_cast<RDGroupValueGridDefinition*>(definition))
        for (std::size_t i = 0; i < groups->getConditionCount(); ++i) {
            const RDGroupOptions& condition = std::as_const(*groups).getCondition(i);
            if (condition.getConditionField() == field && condition.getSortDirection() == SortDirection::specified)
                return false;
        }
    switch (field->getValueType()) {
    case ValueType::int8:
    case ValueType::uint8:
    case ValueType::int16:
    case ValueType::uint16:
    case ValueType::int32:
    case ValueType::uint32:
    case ValueType::number:
    case ValueType::currency:
    case ValueType::date:
    case ValueType::time:
    case ValueType::dateTime: return true;
    default: return false;
    }
}

void DSGridValueBase::relabelForLocale()
{
    // Only readCells raises this flag here, when the stored locale is not the user's. It is
    // lowered at the end, so a second call does nothing.
    if (!m_localeDiffers)
        return;
    m_relabelled = false;
    const auto relabel = [&](const std::vector<RefPtr<DSFieldDataValue>>& values, bool rows) {
        // The first value speaks for the whole list, since the values of one list belong to one
        // field.
        if (values.empty() || !values.front() || !isStorableField(values.front()->getField()))
            return;
        for (std::size_t i = 0; i < values.size(); ++i) {
            const void* bytes = nullptr;
            // A heading whose value is missing or cannot be formatted keeps its old text. The
            // others are not affected, because place i in the list is heading i.
            if (!values[i] || !succeeded(values[i]->getValue(bytes)) || !bytes)
                continue;
            std::wstring text;
            if (!formatValueAsText(values[i]->getValueType(), bytes, text))
                continue;
            ignoreStatus(relabelHeading(rows, static_cast<std::int32_t>(i), text));
        }
        // Set once a list qualified, even if none of its values could be formatted.
        m_relabelled = true;
    };
    relabel(m_rowValues, true);
    relabel(m_columnValues, false);
    m_localeDiffers = false;
    m_locale = GetUserDefaultLCID();
}

// Works for a chart because setting a label there replaces the one before; a map has its own
// override.
Status DSGridValueBase::relabelHeading(bool row, std::int32_t index, const std::wstring& text)
{
    return row ? setRowLabel(index, text) : setColumnLabel(index, text);
}

// Appends without looking for an equal value, so the result is always true. The index is the
// heading count before the new heading is added; call this before the label is set, or the list
// and the headings fall out of step.
bool DSGridValueBase::addColumnValue(const RefPtr<DSFieldDataValue>& value, std::int32_t& index)
{
    // On a map the column headings run down the table's rows, and the row headings along its
    // columns, so the counts change places.
    index = isMapGrid() ? getRowCount() : getColumnCount();
    m_columnValues.push_back(value);
    return true;
}

// An equal value already in the list gives its index and false, and nothing is added: with values
// 10 and 20 held, another 20 gives index 1. A null value matches nothing and is appended each
// time.
bool DSGridValueBase::addRowValue(const RefPtr<DSFieldDataValue>& value, std::int32_t& index)
{
    index = isMapGrid() ? getColumnCount() : getRowCount();
    if (value)
        for (std::size_t i = 0; i < m_rowValues.size(); ++i)
            if (m_rowValues[i] && m_rowValues[i]->valueEquals(*value)) {
                index = static_cast<std::int32_t>(i);
                return false;
            }
    m_rowValues.push_back(value);
    return true;
}

DSFieldDataValue* DSGridValueBase::getColumnValue(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_columnValues.size()
               ? m_columnValues[static_cast<std::size_t>(index)].get()
               : nullptr;
}

DSFieldDataValue* DSGridValueBase::getRowValue(std::int32_t index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_rowValues.size()
               ? m_rowValues[static_cast<std::size_t>(index)].get()
               : nullptr;
}

void DSGridValueBase::clearHeadingValues()
{
    m_columnValues.clear();
    m_rowValues.clear();
}

void DSGridValueBase::setColour(std::uint16_t index, bool isColumn, std::uint32_t colour)
{
    (isColumn ? m_columnColours : m_rowColours)[index] = colour;
}

// A heading that was never given a colour has no entry and gives defaultColour; the records carry
// only the entries.
std::uint32_t DSGridValueBase::getColour(std::uint16_t index, bool isColumn) const
{
    const auto& colours = isColumn ? m_columnColours : m_rowColours;
    const auto found = colours.find(index);
    return found == colours.end() ? defaultColour : found->second;
}

void DSGridValueBase::clearColours()
{
    m_rowColours.clear();
    m_columnColours.clear();
}

// For column "Sales", row "May" and the number 12.5 this gives "Sales: May : 12.5". Only value 0
// of the cell is shown, and an empty cell reads as 0.
std::wstring DSGridValueBase::getTipText(std::int32_t row, std::int32_t column, bool headingOnly) const
{
    std::wstring columnText;
    if (column >= 0)
        columnText = getColumnLabel(column);
    if (headingOnly || row < 0)
        return columnText;
    const std::wstring heading = columnText + L": " + getRowLabel(row);
    // This call has no buffer and serves to learn the length; a result of 0 or less leads to the
    // fallback below.
    const int size = std::swprintf(nullptr, 0, L"%ls : %f", heading.c_str(), getNumber(row, column, 0));
    std::wstring text;
    if (size > 0) {
        // The extra character is room for the terminating zero that swprintf writes; the second
        // resize takes it off again.
        text.resize(static_cast<std::size_t>(size) + 1);
        std::swprintf(text.data(), text.size(), L"%ls : %f", heading.c_str(), getNumber(row, column, 0));
        text.resize(static_cast<std::size_t>(size));
    } else {
        // A platform whose swprintf cannot measure: a buffer large enough for any double.
        std::vector<wchar_t> buffer(heading.size() + 400);
        // The longest double takes 309 digits, a point, 6 decimals and a sign, 317 in all; with "
        // : " and the terminating zero that is 321, within the 400 added.
        std::swprintf(buffer.data(), buffer.size(), L"%ls : %f", heading.c_str(), getNumber(row, column, 0));
        text = buffer.data();
    }
    trimFraction(text);
    return text;
}

// Records

Status DSGridValueBase::writeCells(CSRecordStream& stream, const GridKeyPlaces& places) const
{
    // Runs value by value, then by row and column, and readCells must loop in the same order,
    // because no position is written with a cell. Each place has a word telling whether a value
    // follows: a table of 2 rows and 3 columns with one value writes six such words and one value.
    for (std::int32_t v = 0; v < m_valueCount; ++v)
        for (std::int32_t r = 0; r < getTableRowCount(); ++r)
            for (std::int32_t c = 0; c < m_tableColumns; ++c) {
                const GridValue* value = cellAt(r, c, v);
                RETURN_IF_ERROR(stream.writeWord(value ? 1 : 0));
                if (value)
                    RETURN_IF_ERROR(value->writeRecords(stream));
            }
    // The locale is that under which the headings were made. It stands after the cells so that a
    // reader can tell from the rest of the record whether it is there.
    RETURN_IF_ERROR(stream.writeLong(m_locale));
    RETURN_IF_ERROR(writeHeadingValues(stream, places, m_columnValues));
    return writeHeadingValues(stream, places, m_rowValues);
}

Status DSGridValueBase::writeHeadingValues(CSRecordStream& stream, const GridKeyPlaces& places,
                                           const HeadingValues& values) const
{
    // The field of the first value stands for the list, and its type decides how all of them are
    // written. A list that is empty, or whose first value is null, is stored as a count of 0 with
    // no field reference.
    RDFieldDefinition* field = values.empty() || !values.front() ? nullptr : values.front()->getField();
    // A grid has no more headings than a word counts, so a longer list is no list of headings.
    if (!field || !isStorableField(field) || values.size() > std::numeric_limits<std::uint16_t>::max())
        return stream.writeWord(0);
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(values.size())));
    RETURN_IF_ERROR(places.writeFieldReference(*field, stream));
    const ValueType type = field->getValueType();
    for (const RefPtr<DSFieldDataValue>& value : values) {
        // A missing value is written with null bytes instead of being skipped: the reader takes
        // exactly as many values as were counted and matches them to the headings by place.
        const void* bytes = nullptr;
        if (value)
            RETURN_IF_ERROR(value->getValue(bytes));
        RETURN_IF_ERROR(writeTypedValueToStream(type, bytes, stream));
    }
    return Status::ok;
}

// A count of 0 means that no values were kept, and the list stays empty. The headings argument is
// the number of headings that the grid has, which the count must not exceed.
Status DSGridValueBase::readHeadingValues(CSRecordStream& stream, const GridKeyPlaces& places, std::int32_t headings,
                                          HeadingValues& values)
{
    values.clear();
    std::uint16_t count = 0;
    RETURN_IF_ERROR(stream.readWord(count));
    if (count == 0)
        return Status::ok;
    RDFieldDefinition* field = nullptr;
    RETURN_IF_ERROR(places.readFieldReference(stream, field));
    // Without its field no value can be read, and a value for no heading is no part of a grid.
    if (!field || count > headings)
        return StreamError::badVersion;
    for (std::uint16_t i = 0; i < count; ++i) {
        // The value type is taken from the field and not from the stream, so the reference must
        // lead to a field of the type that was written, or the bytes that follow are read at the
        // wrong lengths.
        ValueBytes bytes;
        RETURN_IF_ERROR(readTypedValueFromStream(field->getValueType(), bytes, stream, ValueSizeWidth::bits32));
        values.push_back(makeRef<DSCachedDataValue>(field, std::move(bytes)));
    }
    return Status::ok;
}

// Writes the opening of the class, then the shape, the cells, the key and the end record;
// readValueGrid and readBody follow the same order. The shape counts include a chart's heading row
// and column.
Status DSGridValueBase::writeRecords(CSRecordStream& stream, const GridKeyPlaces& places) const
{
    RETURN_IF_ERROR(writeOpening(stream));
    RETURN_IF_ERROR(stream.beginRecord(shapeRecord));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(getTableRowCount())));
    RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(m_tableColumns)));
    RETURN_IF_ERROR(stream.writeWord(m_valueCount));
    // Column colours come before row colours, here and in readBody; nothing in the record tells
    // the two lists apart.
    for (const auto* colours : {&m_columnColours, &m_rowColours}) {
        RETURN_IF_ERROR(stream.writeWord(static_cast<std::uint16_t>(colours->size())));
        for (const auto& [index, colour] : *colours) {
            RETURN_IF_ERROR(stream.writeWord(index));
            RETURN_IF_ERROR(stream.writeLong(colour));
        }
    }
    // The record declares a length of one byte, but its colour lists have no set size. Five
    // counting words take 10 bytes and each colour 6, so 41 colours make 256 bytes.
    RETURN_IF_ERROR(stream.endGrowingRecord());

    RETURN_IF_ERROR(stream.beginRecord(cellsRecord));
    RETURN_IF_ERROR(writeCells(stream, places));
    RETURN_IF_ERROR(stream.endRecord());

    // Six words of 0xFFFF stand for no object. A grid without a key is written with a default one,
    // so it has a key after it is read back.
    std::uint16_t locator[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    std::uint16_t sourceIndex = 0;
    DSGridKey key;
    if (m_key)
        key = *m_key;
    if (key.object)
        RETURN_IF_ERROR(places.locate(*key.object, locator));
    // Both lookups come before the key record is begun, so that one that fails leaves no record
    // half written.
    RETURN_IF_ERROR(places.indexOf(key.dataSource, sourceIndex));
    RETURN_IF_ERROR(stream.beginRecord(keyRecord));
    for (std::uint16_t word : locator)
        RETURN_IF_ERROR(stream.writeWord(word));
    RETURN_IF_ERROR(stream.writeWord(sourceIndex));
    RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(key.groupNumber)));
    RETURN_IF_ERROR(stream.writeWord(key.groupLevel));
    RETURN_IF_ERROR(stream.endRecord());

    RETURN_IF_ERROR(stream.beginRecord(gridEndRecord));
    return stream.endRecord();
}

// Mirrors the loops of writeCells. The counts come from the shape record, since the table itself
// still has to grow as cells are set.
Status DSGridValueBase::readCells(CSRecordStream& stream, const GridKeyPlaces& places, std::int32_t rows,
                                  std::int32_t columns, std::int32_t values, bool narrowPayload)
{
    RETURN_IF_ERROR(stream.openRecord(cellsRecord));
    for (std::int32_t v = 0; v < values; ++v)
        for (std::int32_t r = 0; r < rows; ++r)
            for (std::int32_t c = 0; c < columns; ++c) {
                std::uint16_t present = 0;
                RETURN_IF_ERROR(stream.readWord(present));
                // An empty place is left alone; readBody later adds the rows and columns that got
                // no cell at all.
                if (present == 0)
                    continue;
                auto value = std::make_unique<GridValue>();
                RETURN_IF_ERROR(value->readRecords(stream, narrowPayload));
                setCell(std::move(value), r, c, v);
            }
    // A record that ends with its cells has neither locale nor values. m_localeDiffers then keeps
    // its state, and no list of heading values is filled.
    if (stream.moreInRecord() > 0) {
        std::uint32_t locale = 0;
        RETURN_IF_ERROR(stream.readLong(locale));
        m_locale = locale;
        // Only noted here: the headings keep their stored texts until relabelForLocale is called.
        m_localeDiffers = locale != GetUserDefaultLCID();
        // A chart's headings are its table's first row and column; a map's are its two lists, read before.
        const std::int32_t columnHeadings = isMapGrid() ? getRowCount() : columns - 1;
        // A chart uses the stored counts because its table may still be smaller, as trailing empty
        // rows and columns are added only after this. With 5 stored rows it accepts at most 4 row
        // values.
        const std::int32_t rowHeadings = isMapGrid() ? getColumnCount() : rows - 1;
        RETURN_IF_ERROR(readHeadingValues(stream, places, columnHeadings, m_columnValues));
        RETURN_IF_ERROR(readHeadingValues(stream, places, rowHeadings, m_rowValues));
    }
    return stream.closeRecord();
}

// Expects the opening to have been read, and a new grid: cells, colours and labels are added to
// what is there, and nothing is cleared first.
Status DSGridValueBase::readBody(CSRecordStream& stream, const GridKeyPlaces& places, bool narrowPayload)
{
    RETURN_IF_ERROR(stream.openRecord(shapeRecord));
    std::uint16_t rows = 0;
    std::uint16_t columns = 0;
    // A shape record that ends after its rows and columns describes a grid with one value in each
    // cell and no colours.
    std::uint16_t values = 1;
    RETURN_IF_ERROR(stream.readWord(rows));
    RETURN_IF_ERROR(stream.readWord(columns));
    if (stream.moreInRecord() > 0)
        RETURN_IF_ERROR(stream.readWord(values));
    if (stream.moreInRecord() > 0)
        for (auto* colours : {&m_columnColours, &m_rowColours}) {
            std::uint16_t count = 0;
            RETURN_IF_ERROR(stream.readWord(count));
            for (std::uint16_t i = 0; i < count; ++i) {
                std::uint16_t index = 0;
                std::uint32_t colour = 0;
                RETURN_IF_ERROR(stream.readWord(index));
                RETURN_IF_ERROR(stream.readLong(colour));
                (*colours)[index] = colour;
            }
        }
    RETURN_IF_ERROR(stream.closeRecord());
    RETURN_IF_ERROR(readCells(stream, places, rows, columns, values, narrowPayload));
    // The table keeps the size that was stored, also where its last rows or columns held nothing.
    while (getTableRowCount() < rows)
        insertTableRow(getTableRowCount());
    while (m_tableColumns < columns)
        insertTableColumn(m_tableColumns);
    // The headings' index maps follow the texts read back.
    for (std::int32_t r = 1; r < getTableRowCount(); ++r)
        if (const GridValue* heading = cellAt(r, 0, 0); heading && heading->isString())
            m_rowIndexByLabel[heading->getText()] = r - 1;
    // Both loops start at 1 to pass the corner, and store the data index, one less than the
    // table's. On a map the table holds numbers, so no text is found and the maps stay empty.
    for (std::int32_t c = 1; c < m_tableColumns; ++c)
        if (const GridValue* heading = cellAt(0, c, 0); heading && heading->isString())
            m_columnIndexByLabel[heading->getText()] = c - 1;

    RETURN_IF_ERROR(stream.openRecord(keyRecord));
    std::uint16_t locator[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    for (std::uint16_t& word : locator)
        RETURN_IF_ERROR(stream.readWord(word));
    std::uint16_t sourceIndex = 0;
    std::int32_t groupNumber = 0;
    std::uint16_t groupLevel = 0;
    RETURN_IF_ERROR(stream.readWord(sourceIndex));
    RETURN_IF_ERROR(stream.readLong(groupNumber));
    RETURN_IF_ERROR(stream.readWord(groupLevel));
    RETURN_IF_ERROR(stream.closeRecord());
    auto key = std::make_unique<DSGridKey>();
    key->groupNumber = groupNumber;
    key->groupLevel = groupLevel;
    // The stored index and locator are turned into pointers only through places, which must
    // therefore know the same sources and objects as when the grid was written.
    RETURN_IF_ERROR(places.dataSourceAt(sourceIndex, key->dataSource));
    RETURN_IF_ERROR(places.findObject(locator, key->object));
    // readValueGrid makes the grid without an object. What asks for its definition, such as
    // isStorableField and hasLevels, gives its real answer only from here on.
    setAnalysisObject(key->object);
    setKey(std::move(key));
    return stream.readRecord(gridEndRecord);
}

// Peeking leaves the header in the stream, so that readOpening can read the whole record. Another
// tag gives notSupported with nothing consumed, and grid is assigned only once everything has been
// read; on failure it keeps what it held.
Status DSGridValueBase::readValueGrid(CSRecordStream& stream, const GridKeyPlaces& places,
                                      RefPtr<DSGridValueBase>& grid, bool narrowPayload)
{
    RecordHeader header;
    RETURN_IF_ERROR(stream.peekRecordHeader(header));
    RefPtr<DSGridValueBase> made;
    if (header.tag == mapOpeningRecord.tag)
        made = DSMapValueGrid::create(nullptr);
    else if (header.tag == chartOpeningRecord.tag)
        made = DSChartValueGrid::create(nullptr);
    else
        return Status::notSupported;
    RETURN_IF_ERROR(made->readOpening(stream));
    RETURN_IF_ERROR(made->readBody(stream, places, narrowPayload));
    grid = std::move(made);
    return Status::ok;
}

// The interface

HRESULT DSGridValueBase::Interface::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_INVALIDARG;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDSGridValues)) {
        *out = static_cast<IDSGridValues*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Like the other calls of this interface, it passes on to the grid, so a chart and a map each
// answer in their own way where they override the method.
HRESULT DSGridValueBase::Interface::GetRowCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = m_grid.getRowCount();
    return S_OK;
}

HRESULT DSGridValueBase::Interface::GetColumnCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = m_grid.getColumnCount();
    return S_OK;
}

// The caller frees the string with SysFreeString. A row without a label gives an empty string, not
// a failure; a null result means that memory ran out.
HRESULT DSGridValueBase::Interface::GetRowLabel(long row, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = SysAllocString(m_grid.getRowLabel(row).c_str());
    return *label ? S_OK : E_OUTOFMEMORY;
}

HRESULT DSGridValueBase::Interface::SetRowLabel(long row, BSTR label)
{
    // A null BSTR is a valid empty string and is taken as one. The length comes from SysStringLen,
    // so zeros within the text do not cut it short.
    return succeeded(m_grid.setRowLabel(row, label ? std::wstring(label, SysStringLen(label)) : std::wstring()))
               ? S_OK
               : E_FAIL;
}

HRESULT DSGridValueBase::Interface::GetColumnLabel(long column, BSTR* label)
{
    if (!label)
        return E_POINTER;
    *label = SysAllocString(m_grid.getColumnLabel(column).c_str());
    return *label ? S_OK : E_OUTOFMEMORY;
}

HRESULT DSGridValueBase::Interface::GetValue(long row, long column, VARIANT* value)
{
    if (!value)
        return E_POINTER;
    VariantInit(value);
    // A place without a number comes back as VT_NULL, where GetNumber gives 0. Both look at value
    // 0 of the cell alone.
    if (const double* number = m_grid.getNumberPointer(row, column, 0)) {
        value->vt = VT_R8;
        value->dblVal = *number;
    } else {
        value->vt = VT_NULL;
    }
    return S_OK;
}

HRESULT DSGridValueBase::Interface::GetNumber(long row, long column, double* number)
{
    if (!number)
        return E_POINTER;
    *number = m_grid.getNumber(row, column, 0);
    return S_OK;
}

HRESULT DSGridValueBase::Interface::GetColour(long index, long isColumn, DWORD* colour)
{
    if (!colour)
        return E_POINTER;
    *colour = m_grid.getColour(static_cast<std::uint16_t>(index), isColumn != 0);
    return S_OK;
}

HRESULT DSGridValueBase::Interface::GetTipText(long row, long column, long headingOnly, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = SysAllocString(m_grid.getTipText(row, column, headingOnly != 0).c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
}

// Gives back the one reference that handOutInterface took. A further call finds the flag down and
// does nothing, so the reference is not released twice.
HRESULT DSGridValueBase::Interface::DeleteOwner()
{
    if (!m_grid.m_handedOut)
        return S_OK;
    // The flag must go down before the release: this interface is a member of the grid, which the
    // release may destroy, and nothing of either may be touched after it.
    m_grid.m_handedOut = false;
    m_grid.release();
    return S_OK;
}

// Gives null for a null pointer and for an implementation of the interface that is not a grid of
// this kind.
DSGridValueBase* DSGridValueBase::ofInterface(IDSGridValues* values)
{
    auto* handedOut = dynamic_cast<Interface*>(values);
    return handedOut ? &handedOut->grid() : nullptr;
}

// Takes one reference however often it is called: two calls and one DeleteOwner leave the count
// where it was. The first call after a DeleteOwner takes a reference again.
IDSGridValues* DSGridValueBase::handOutInterface()
{
    if (!m_handedOut) {
        m_handedOut = true;
        addRef();
    }
    return &m_interface;
}

// The chart grid

Status DSChartValueGrid::insertRow(std::int32_t row)
{
    // Data row 0 lies in table row 1, under the column headings. Without the step a new first row
    // would push the headings down.
    insertTableRow(row + 1);
    return Status::ok;
}

Status DSChartValueGrid::insertColumn(std::int32_t column)
{
    insertTableColumn(column + 1);
    return Status::ok;
}

// Adds to a number already there, despite its name, so records that fall into the same row and
// column give their total.
Status DSChartValueGrid::setNumber(std::int32_t row, std::int32_t column, std::int32_t value, double number)
{
    addNumberAt(row + 1, column + 1, value, number);
    return Status::ok;
}

Status DSChartValueGrid::writeOpening(CSRecordStream& stream) const
{
    // Neither record carries anything more: a chart's labels are cells of its table and are
    // written with them.
    RETURN_IF_ERROR(stream.writeRecord(chartOpeningRecord));
    return stream.writeRecord(chartSecondRecord);
}

Status DSChartValueGrid::readOpening(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.readRecord(chartOpeningRecord));
    return stream.readRecord(chartSecondRecord);
}

// The map grid

Status DSMapValueGrid::setNumber(std::int32_t row, std::int32_t column, std::int32_t value, double number)
{
    // The positions are those of the table itself, with no step over headings, since a map's
    // labels are not in its table.
    addNumberAt(row, column, value, number);
    return Status::ok;
}

Status DSMapValueGrid::setValueFromVariant(std::int32_t row, std::int32_t column, std::int32_t value,
                                           const VARIANT& variant)
{
    // The two positions change places: row 2, column 5 goes to table row 5, table column 2. A null
    // counts as 0 and still makes a cell, where a chart would leave the place empty.
    return setNumber(column, row, value, variant.vt == VT_NULL ? 0.0 : numberOfVariant(variant));
}

Status DSMapValueGrid::setValueFromData(std::int32_t row, std::int32_t column, std::int32_t value, const void* data,
                                        std::int32_t type)
{
    // Turned in the same way as the variant. Missing data counts as 0, and so do dates and times,
    // for which the last argument turns the conversion off.
    return setNumber(column, row, value, data ? numberOfData(data, type, false) : 0.0);
}

namespace {

// Labels from that place on move up by one. A negative place means the front and one past the end
// means the end: place 9 among 3 labels gives the new one index 3.
void insertBefore(std::vector<std::wstring>& labels, std::int32_t at, const std::wstring& text)
{
    const auto place = at < 0 ? 0 : std::min(static_cast<std::size_t>(at), labels.size());
    labels.insert(labels.begin() + static_cast<std::ptrdiff_t>(place), text);
}

// The first equal label wins, and texts are compared as they are, without the trimming that a
// chart does. When nothing is found, or with append, index is upTo, the place for a new label.
bool findIn(const std::vector<std::wstring>& labels, std::int32_t upTo, const std::wstring& text, std::int32_t& index,
            bool append)
{
    index = upTo;
    if (append)
        return false;
    // Labels beyond upTo are not looked at: with upTo 3 and 5 labels, only the first 3 count. A
    // negative upTo searches none.
    const auto end = std::min(static_cast<std::size_t>(std::max(upTo, 0)), labels.size());
    for (std::size_t i = 0; i < end; ++i)
        if (labels[i] == text) {
            index = static_cast<std::int32_t>(i);
            return true;
        }
    return false;
}

} // namespace

std::wstring DSMapValueGrid::getRowLabel(std::int32_t row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_rowLabels.size() ? m_rowLabels[static_cast<std::size_t>(row)]
                                                                          : std::wstring();
}

Status DSMapValueGrid::relabelHeading(bool row, std::int32_t index, const std::wstring& text)
{
    // Setting a map's label inserts one; a heading written again keeps its place.
    std::vector<std::wstring>& labels = row ? m_rowLabels : m_columnLabels;
    // An index without a label is ignored, so writing the headings again never lengthens a list.
    if (index >= 0 && static_cast<std::size_t>(index) < labels.size())
        labels[static_cast<std::size_t>(index)] = text;
    return Status::ok;
}

Status DSMapValueGrid::setRowLabel(std::int32_t row, const std::wstring& text)
{
    insertBefore(m_rowLabels, row, text);
    return Status::ok;
}

// A map's row labels belong to the columns of its table, so the column count limits the search and
// is the index for a new label.
bool DSMapValueGrid::findRow(const std::wstring& text, std::int32_t& row, bool append) const
{
    return findIn(m_rowLabels, getColumnCount(), text, row, append);
}

std::wstring DSMapValueGrid::getColumnLabel(std::int32_t column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < m_columnLabels.size()
               ? m_columnLabels[static_cast<std::size_t>(column)]
               : std::wstring();
}

Status DSMapValueGrid::setColumnLabel(std::int32_t column, const std::wstring& text)
{
    insertBefore(m_columnLabels, column, text);
    return Status::ok;
}

// Limited by the table's row count, as the column labels run down its rows.
bool DSMapValueGrid::findColumn(const std::wstring& text, std::int32_t& column, bool append) const
{
    return findIn(m_columnLabels, getRowCount(), text, column, append);
}

Status DSMapValueGrid::writeOpening(CSRecordStream& stream) const
{
    RETURN_IF_ERROR(stream.beginRecord(mapOpeningRecord));
    // The labels go into the opening because the cells of a map hold no headings. Column labels
    // come first, and readOpening relies on that.
    for (const auto* labels : {&m_columnLabels, &m_rowLabels}) {
        RETURN_IF_ERROR(stream.writeLong(static_cast<std::uint32_t>(labels->size())));
        for (const std::wstring& label : *labels)
            RETURN_IF_ERROR(stream.writeString(std::wstring_view(label)));
    }
    RETURN_IF_ERROR(stream.endRecord());
    return stream.writeRecord(mapSecondRecord);
}

Status DSMapValueGrid::readOpening(CSRecordStream& stream)
{
    RETURN_IF_ERROR(stream.openRecord(mapOpeningRecord));
    for (auto* labels : {&m_columnLabels, &m_rowLabels}) {
        std::uint32_t count = 0;
        RETURN_IF_ERROR(stream.readLong(count));
        labels->clear();
        for (std::uint32_t i = 0; i < count; ++i) {
            std::wstring label;
            RETURN_IF_ERROR(stream.readString(label));
            labels->push_back(std::move(label));
        }
    }
    RETURN_IF_ERROR(stream.closeRecord());
    return stream.readRecord(mapSecondRecord);
}

// True from two group conditions on. Without an object, or with a definition of another kind, the
// cast gives null and the answer is false.
bool DSMapValueGrid::hasLevels() const
{
    const auto* definition = dynamic_cast<const RDGroupValueGridDefinition*>(
        getAnalysisObject() ? getAnalysisObject()->getValueGridDefinition() : nullptr);
    return definition && definition->getConditionCount() >= 2;
}

// Folds the columns of each region into one and keeps the names of those that had a number. A
// region with 3 under "A" and 4 under "B" gets 7 and the names A and B. The new grid's single row
// label is the first one of this grid.
RefPtr<DSMapValueGrid> DSMapValueGrid::deriveGrid() const
{
    RefPtr<DSMapValueGrid> derived = create(getAnalysisObject());
    derived->m_rowLabels.push_back(getRowLabel(0));
    for (std::int32_t region = 0; region < getRowCount(); ++region) {
        derived->m_columnLabels.push_back(getColumnLabel(region));
        std::vector<std::wstring> names;
        double sum = 0;
        for (std::int32_t column = 0; column < getColumnCount(); ++column)
            if (hasCellNumber(region, column)) {
                names.push_back(getRowLabel(column));
                sum += getCellNumber(region, column);
            }
        // A region without any number gets no cell, so that it stays different from one whose sum
        // is 0.
        if (!names.empty())
            derived->addNumberAt(region, 0, 0, sum);
        // Added for every region, also when empty, so that place i in this list stays region i.
        derived->m_namesToCombine.push_back(std::move(names));
    }
    return derived;
}

const std::vector<std::wstring>& DSMapValueGrid::getNamesToCombine(std::int32_t row) const
{
    // Returned for a row outside the list, and so for every row of a grid that deriveGrid did not
    // make. It is static because the caller gets a reference.
    static const std::vector<std::wstring> none;
    return row >= 0 && static_cast<std::size_t>(row) < m_namesToCombine.size()
               ? m_namesToCombine[static_cast<std::size_t>(row)]
               : none;
}

bool DSMapValueGrid::hasOnlyInGroups() const
{
    const auto* definition = dynamic_cast<const RDGroupValueGridDefinition*>(
        getAnalysisObject() ? getAnalysisObject()->getValueGridDefinition() : nullptr);
    if (!definition || definition->getConditionCount() == 0)
        return false;
    // Only the first condition is looked at, and only its specified order can give true.
    const RDGroupOptions& first = definition->getCondition(0);
    if (first.getSortDirection() != SortDirection::specified)
        return false;
    const RDValueRangeList* groups = first.getSpecifiedGroups();
    // No list of groups counts as true, and an empty list does too, as all_of finds nothing
    // against it.
    if (!groups)
        return true;
    return std::ranges::all_of(groups->ranges, [](const RDValueRange& group) {
        const std::wstring& text = group.conditionText;
        const std::size_t brace = text.find(L'}');
        // The test starts behind the first closing brace, or at the start of a text without one.
        // In "{Sales.Region} in ..." it passes the brace and the space and finds "in". Only the
        // two lower-case letters are compared, whatever follows them, and a text that ends first
        // gives false.
        std::size_t at = brace == std::wstring::npos ? 0 : brace + 1;
        while (at < text.size() && std::iswspace(text[at]))
            ++at;
        return text.compare(at, 2, L"in") == 0;
    });
}

} // namespace zentyr
