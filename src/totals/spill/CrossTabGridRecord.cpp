/*
 * Turns a value grid into a flat little-endian record and back. Writing and reading are mirror
 * images that work at the file's current position, so an item added or moved on one side must be
 * matched on the other, and older records told apart by their format. The walk over headings, rows
 * and trailing parts is shared by the kinds of grid; GridRecordCells supplies the cells and says
 * whether the OLAP parts are there, and CrossTabCells does so for cross-tabs. Steps inside may
 * report an error of their own, which the outer functions wrap in a grid error.
 */
#include "totals/spill/CrossTabGridRecord.h"

#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "support/streams/LittleEndian.h"
#include "totals/spill/SpillStoreMessages.h"

#include <string>
#include <vector>

namespace zentyr {

using littleEndian::get16;
using littleEndian::get32;
using littleEndian::put16;
using littleEndian::put32;

namespace {

Status writeWord(CSFileBase& file, std::uint16_t word)
{
    std::byte bytes[2];
    put16(bytes, word);
    return file.write(bytes, sizeof bytes);
}

Status readWord(CSFileBase& file, std::uint16_t& word)
{
    std::byte bytes[2];
    RETURN_IF_ERROR(file.readExactly(bytes, sizeof bytes));
    word = get16(bytes);
    return Status::ok;
}

/// A value's length, bytes and, when it has bytes, the reference of its field.
Status writeValue(CSFileBase& file, const ValueBytes& value, RDFieldDefinition* field)
{
    // The length has to fit in one word: 65,535 bytes pass, and 65,536 are refused before anything
    // is written.
    if (value.size() > 0xFFFF)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(value.size())));
    // A null value ends with its length of 0. The reader stops there too and expects no field
    // reference.
    if (value.isNull())
        return Status::ok;
    RETURN_IF_ERROR(file.write(value.get(), value.size()));
    // The field's owner writes the reference, so a field without one is recorded like no field at
    // all, by the single word 1.
    if (field == nullptr || field->getOwner() == nullptr)
        return writeWord(file, 1); // the reference of no field
    return field->getOwner()->writeFieldRefToFile(field, file);
}

/// The reference is read past and its field taken from the definition; a reference that no longer resolves costs
/// nothing. 8-bit texts are widened.
Status readValue(CSFileBase& file, RDFieldDefinition* field, bool wideStrings, ValueBytes& value)
{
    // Cleared first, so that a length of 0 leaves a null value and not what the caller's object
    // held before.
    value.setNull();
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readWord(file, length));
    if (length == 0)
        return Status::ok;
    std::vector<std::byte> bytes(length);
    RETURN_IF_ERROR(file.readExactly(bytes.data(), bytes.size()));
    // A 0 here means that a field reference of two more words follows; they are read only to move
    // the file past them. After any other word, such as the 1 that writeValue puts for no field,
    // the next item of the record starts at once.
    std::uint16_t none = 0;
    RETURN_IF_ERROR(readWord(file, none));
    if (none == 0) {
        std::uint16_t kindAndIndex[2] = {};
        RETURN_IF_ERROR(readWord(file, kindAndIndex[0]));
        RETURN_IF_ERROR(readWord(file, kindAndIndex[1]));
    }
    // The bytes carry no type of their own, so the field passed in decides. Without a field they
    // are kept raw, even if they came from a text.
    if (field && field->getValueType() == ValueType::string) {
        std::wstring text;
        if (wideStrings) {
            // A text ends at its first zero character or with the bytes: 41 00 42 00 00 00 gives
            // "AB". Testing i + 1 keeps get16 inside the buffer when the length is odd; the last
            // byte is then dropped.
            for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const auto character = static_cast<wchar_t>(get16(&bytes[i]));
                if (character == 0)
                    break;
                text.push_back(character);
            }
        } else {
            for (const std::byte each : bytes) {
                if (each == std::byte{0})
                    break;
                // Widened through unsigned char, so that bytes from 0x80 up become 128 to 255 and
                // not negative values.
                text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(each)));
            }
        }
        value.setText(text);
        return Status::ok;
    }
    value.assign(bytes.data(), bytes.size());
    return Status::ok;
}

// The flags as plain words, to be combined into and tested against a heading's flag word; writer
// and reader share them.
constexpr auto othersFlag = static_cast<std::uint16_t>(GridHeadingFlag::others);
constexpr auto hiddenFlag = static_cast<std::uint16_t>(GridHeadingFlag::hidden);
constexpr auto outerFlag = static_cast<std::uint16_t>(GridHeadingFlag::outer);

// The level goes first because the reader needs it to look up the fields of the values that
// follow. Value 2, the name, is not written here but by writeGridBody after all rows, since
// records of earlier formats do not have it.
Status writeHeading(CSFileBase& file, const DSGridHeading& heading, const CrossTabGridFields& fields, bool isOlap)
{
    const bool isRow = heading.isRow();
    RETURN_IF_ERROR(writeWord(file, heading.getLevel()));
    RETURN_IF_ERROR(writeValue(file, heading.getValue(0), fields.getHeadingField(isRow, heading.getLevel(), 0)));
    RETURN_IF_ERROR(writeValue(file, heading.getValue(1), fields.getHeadingField(isRow, heading.getLevel(), 1)));
    const std::uint16_t flags = (heading.isOthers() ? othersFlag : 0) | (heading.isHidden() ? hiddenFlag : 0) |
                                (isOlap && heading.isOuter() ? outerFlag : 0);
    RETURN_IF_ERROR(writeWord(file, flags));
    if (!isOlap)
        return Status::ok;
    // The member's unique name, filter text and sort text, each with its terminator.
    for (std::size_t which = 0; which < 3; ++which) {
        const std::wstring& text = heading.getText(which);
        // The length counts two bytes a character and two for the terminator, so "abc" is stored
        // as 8 and four words. The longest text that fits has 32,766 characters, which gives
        // 65,534.
        if (text.size() * 2 + 2 > 0xFFFF)
            return reportError(Status::notSupported);
        RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(text.size() * 2 + 2)));
        for (const wchar_t character : text)
            RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(character)));
        RETURN_IF_ERROR(writeWord(file, 0));
    }
    return Status::ok;
}

// The level and flags are handed back beside the content because the callers use them separately:
// the level places the heading in the grid, and readRows takes the mark of an "others" group from
// the flags.
Status readHeading(CSFileBase& file, bool isRow, bool wideStrings, const CrossTabGridFields& fields, bool isOlap,
                   std::uint16_t& level, GridHeadingContent& content, std::uint16_t& flags)
{
    RETURN_IF_ERROR(readWord(file, level));
    // Looked up by getValueField where the writer uses getHeadingField: the writer needs the field
    // to refer to, the reader the type that the bytes have.
    for (std::size_t which = 0; which < 2; ++which)
        RETURN_IF_ERROR(readValue(file, fields.getValueField(isRow, level, which), wideStrings, content.values[which]));
    RETURN_IF_ERROR(readWord(file, flags));
    content.isHidden = (flags & hiddenFlag) != 0;
    content.isOuter = isOlap && (flags & outerFlag) != 0;
    if (!isOlap)
        return Status::ok;
    for (std::wstring& text : content.texts) {
        std::uint16_t length = 0;
        RETURN_IF_ERROR(readWord(file, length));
        // The terminator is counted, so a length is even and at least 2, which is an empty text.
        // Any other length means that the record is not what it should be here.
        if (length < 2 || length % 2 != 0)
            return reportError(Status::notSupported);
        text.clear();
        // Stops one word short, to leave the terminator for the check below: a length of 8 reads
        // at 0, 2 and 4, a length of 2 reads nothing.
        for (std::uint16_t at = 0; at + 2 < length; at += 2) {
            std::uint16_t character = 0;
            RETURN_IF_ERROR(readWord(file, character));
            text.push_back(static_cast<wchar_t>(character));
        }
        std::uint16_t terminator = 0;
        RETURN_IF_ERROR(readWord(file, terminator));
        if (terminator != 0)
            return reportError(Status::notSupported);
    }
    return Status::ok;
}

// The parts that later formats added stand behind the rows, in the order in which they were
// numbered, so the reader can skip them for an older record by its format alone. An OLAP grid's
// word stays last, behind them all.
Status writeGridBody(const DSValueGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                     GridRecordCells& cells, CSFileBase& file)
{
    const bool isOlap = cells.isOlap();
    RETURN_IF_ERROR(writeWord(file, key));
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(grid.getRowCount())));
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(grid.getColumnCount())));
    for (std::uint32_t column = 0; column < grid.getColumnCount(); ++column)
        if (const Status status = writeHeading(file, grid.getColumn(column), fields, isOlap); failed(status))
            return reportError(SpillStoreError::headingWrite, status);
    for (std::uint32_t row = 0; row < grid.getRowCount(); ++row) {
        const DSGridRowHeading& heading = grid.getRow(row);
        if (const Status status = writeHeading(file, heading, fields, isOlap); failed(status))
            return reportError(SpillStoreError::headingWrite, status);
        // Null slots are not stored, so the cells are counted before they are written. A row with
        // cells at columns 0 and 3 only gives a count of 2, then 0 with its values and 3 with its
        // values.
        std::uint16_t count = 0;
        for (const std::unique_ptr<DSGridCell>& cell : heading.getCells())
            count += cell != nullptr;
        RETURN_IF_ERROR(writeWord(file, count));
        for (const std::unique_ptr<DSGridCell>& cell : heading.getCells()) {
            if (!cell)
                continue;
            RETURN_IF_ERROR(writeWord(file, cell->getColumnIndex()));
            RETURN_IF_ERROR(cells.writeCell(file, *cell));
        }
    }
    // One word a heading: 2 rows and 3 columns give five. The reader skips the same number, so the
    // two loops must agree.
    for (std::uint32_t i = 0; i < grid.getRowCount() + grid.getColumnCount(); ++i)
        RETURN_IF_ERROR(writeWord(file, 0));
    // Columns before rows, as the reader's single loop over both expects.
    for (std::uint32_t column = 0; column < grid.getColumnCount(); ++column) {
        const DSGridHeading& heading = grid.getColumn(column);
        RETURN_IF_ERROR(writeValue(file, heading.getValue(2), fields.getHeadingField(false, heading.getLevel(), 2)));
    }
    for (std::uint32_t row = 0; row < grid.getRowCount(); ++row) {
        const DSGridHeading& heading = grid.getRow(row);
        RETURN_IF_ERROR(writeValue(file, heading.getValue(2), fields.getHeadingField(true, heading.getLevel(), 2)));
    }
    return isOlap ? writeWord(file, cells.gridWord(grid)) : Status::ok;
}

/// The cells of a cross-tab grid: the summary-values record of each.
class CrossTabCells final : public GridRecordCells
{
public:
    // Both arguments are held by reference, so an object is made for one grid and used within the
    // call that makes it. Writing needs only the scratch; reading also attaches the summaries.
    CrossTabCells(SummaryScratch& scratch, const RefPtr<DSSummaryInfoList>& summaries)
        : m_scratch(scratch), m_summaries(summaries)
    {}

    Status writeCell(CSFileBase& file, const DSGridCell& cell) override
    {
        // The cast is there to call getValues on a const cell; the result is held as const and
        // only read. A cell without values has no form in the record, so it fails the write.
        const DSSummaryValues* values = const_cast<DSGridCell&>(cell).getValues();
        if (values == nullptr)
            return reportError(SpillStoreError::cellWrite, Status::notSupported);
        if (const Status status = writeSummaryValues(*values, m_scratch, file); failed(status))
            return reportError(SpillStoreError::cellWrite, status);
        return Status::ok;
    }

    Status readCell(CSFileBase& file, DSGridRowHeading& heading, std::uint16_t column, bool wideStrings,
                    std::unique_ptr<DSGridCell>& cell) override
    {
        // The cell is made with a pointer to its row heading, which is why readRows places the
        // heading in the grid first and passes the one that lies there.
        auto made = std::make_unique<DSCrossTabGridCell>(&heading, column);
        DSSummaryValues& values = *made->getValues();
        // Attached before the read, so that the values are tied to the grid's summaries when
        // readSummaryValues fills them.
        values.attach(m_summaries);
        if (const Status status = readSummaryValues(values, m_scratch, file, nullptr, wideStrings); failed(status))
            return reportError(SpillStoreError::cellRead, status);
        // Handed over only after a full read; on failure the caller's pointer stays as it was.
        cell = std::move(made);
        return Status::ok;
    }

private:
    SummaryScratch& m_scratch;
    const RefPtr<DSSummaryInfoList>& m_summaries;
};

} // namespace

// Wraps whatever failed inside: a heading that cannot be written gives its cause, headingWrite
// around it and gridWrite around both.
Status writeGridRecord(const DSValueGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                       GridRecordCells& cells, CSFileBase& file)
{
    const Status status = writeGridBody(grid, key, fields, cells, file);
    return failed(status) ? reportError(SpillStoreError::gridWrite, status) : Status::ok;
}

Status writeCrossTabGrid(const DSCrossTabGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                         CSFileBase& file, SummaryScratch& scratch)
{
    CrossTabCells cells(scratch, grid.getSummaryList());
    return writeGridRecord(grid, key, fields, cells, file);
}

namespace {

Status readRows(CSFileBase& file, std::uint16_t rowCount, bool wideStrings, const CrossTabGridFields& fields,
                GridRecordCells& cells, DSValueGrid& grid)
{
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        std::uint16_t level = 0;
        std::uint16_t flags = 0;
        GridHeadingContent content;
        if (const Status status = readHeading(file, true, wideStrings, fields, cells.isOlap(), level, content, flags);
            failed(status))
            return reportError(SpillStoreError::headingRead, status);
        RETURN_IF_ERROR(grid.setRowHeadingAt(level, std::move(content), row));
        DSGridRowHeading& heading = grid.getRow(row);
        // The mark is not part of the content, so it is set on the heading once that is in the
        // grid.
        if ((flags & othersFlag) != 0)
            heading.makeOthers();
        std::uint16_t cellCount = 0;
        RETURN_IF_ERROR(readWord(file, cellCount));
        // A column has at most one cell in a row, so a larger count cannot be right; it is refused
        // before room is reserved for it.
        if (cellCount > grid.getColumnCount())
            return reportError(Status::notSupported);
        // The cells were written in column order, each column once.
        std::vector<std::unique_ptr<DSGridCell>> read;
        read.reserve(cellCount);
        for (std::uint16_t i = 0; i < cellCount; ++i) {
            std::uint16_t column = 0;
            RETURN_IF_ERROR(readWord(file, column));
            // Each column must lie in the grid and come after the one before. With four columns,
            // 0, 2, 2 fails at the third cell as a duplicate, and 0, 2, 4 fails there as out of
            // range.
            if (column >= grid.getColumnCount() || (!read.empty() && column <= read.back()->getColumnIndex()))
                return reportError(Status::notSupported);
            std::unique_ptr<DSGridCell> cell;
            RETURN_IF_ERROR(cells.readCell(file, heading, column, wideStrings, cell));
            read.push_back(std::move(cell));
        }
        heading.setCells(std::move(read));
    }
    return Status::ok;
}

Status readGridBody(CSFileBase& file, std::uint16_t format, bool wideStrings, const CrossTabGridFields& fields,
                    GridRecordCells& cells, DSValueGrid& grid, std::uint16_t& gridWord)
{
    const bool isOlap = cells.isOlap();
    std::uint16_t key = 0;
    std::uint16_t rowCount = 0;
    std::uint16_t columnCount = 0;
    RETURN_IF_ERROR(readWord(file, key));
    RETURN_IF_ERROR(readWord(file, rowCount));
    RETURN_IF_ERROR(readWord(file, columnCount));
    // Set before any heading is read, because headings are then placed by position and readRows
    // checks the cells against the grid's column count.
    RETURN_IF_ERROR(grid.setHeadingCounts(rowCount, columnCount));
    for (std::uint32_t column = 0; column < columnCount; ++column) {
        std::uint16_t level = 0;
        std::uint16_t flags = 0;
        GridHeadingContent content;
        if (const Status status = readHeading(file, false, wideStrings, fields, isOlap, level, content, flags);
            failed(status))
            return reportError(SpillStoreError::headingRead, status);
        RETURN_IF_ERROR(grid.setColumnHeadingAt(level, std::move(content), column));
    }
    RETURN_IF_ERROR(readRows(file, rowCount, wideStrings, fields, cells, grid));
    // A record of format 0x0600 has neither of the next two parts, one of 0x0700 has the reserved
    // words only, and from 0x0800 both are there. Reading a part that is absent would shift
    // everything behind it.
    if (format >= static_cast<std::uint16_t>(GridRecordFormat::reservedWords))
        for (std::uint32_t i = 0; i < std::uint32_t{rowCount} + columnCount; ++i) {
            std::uint16_t reserved = 0;
            RETURN_IF_ERROR(readWord(file, reserved));
        }
    if (format >= static_cast<std::uint16_t>(GridRecordFormat::extraValues)) {
        // One index runs over the columns and then the rows: with 3 columns and 2 rows, 0 to 2 are
        // the columns, and 3 and 4 are rows 0 and 1. The sum is taken in 32 bits, as two 16-bit
        // counts together can pass 65,535.
        for (std::uint32_t i = 0; i < std::uint32_t{columnCount} + rowCount; ++i) {
            const bool isRow = i >= columnCount;
            DSGridHeading& heading =
                isRow ? static_cast<DSGridHeading&>(grid.getRow(i - columnCount)) : grid.getColumn(i);
            ValueBytes value;
            RETURN_IF_ERROR(readValue(file, fields.getHeadingField(isRow, heading.getLevel(), 2), wideStrings, value));
            heading.setValue(2, std::move(value));
        }
    }
    if (isOlap)
        RETURN_IF_ERROR(readWord(file, gridWord));
    // Linked last, when every heading is in place; a failure here fails the whole record.
    return grid.linkHeadings();
}

} // namespace

Status readGridRecord(CSFileBase& file, std::uint16_t format, bool wideStrings, const CrossTabGridFields& fields,
                      GridRecordCells& cells, DSValueGrid& grid, std::uint16_t& gridWord)
{
    // Zeroed first, since readGridBody sets it for an OLAP grid only.
    gridWord = 0;
    const Status status = readGridBody(file, format, wideStrings, fields, cells, grid, gridWord);
    return failed(status) ? reportError(SpillStoreError::gridRead, status) : Status::ok;
}

Status readCrossTabGrid(CSFileBase& file, std::uint16_t format, bool wideStrings, const GridShape& shape,
                        const RefPtr<DSSummaryInfoList>& summaries, const CrossTabGridFields& fields,
                        SummaryScratch& scratch, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    // Read into a grid of its own, so that a failure halfway leaves the caller with null and not
    // with a partly filled grid.
    RefPtr<DSCrossTabGrid> read = DSCrossTabGrid::create(shape, summaries);
    CrossTabCells cells(scratch, summaries);
    std::uint16_t gridWord = 0;
    RETURN_IF_ERROR(readGridRecord(file, format, wideStrings, fields, cells, *read, gridWord));
    grid = std::move(read);
    return Status::ok;
}

} // namespace zentyr
