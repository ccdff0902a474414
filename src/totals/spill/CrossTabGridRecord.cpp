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
    if (value.size() > 0xFFFF)
        return reportError(Status::notSupported);
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(value.size())));
    if (value.isNull())
        return Status::ok;
    RETURN_IF_ERROR(file.write(value.get(), value.size()));
    if (field == nullptr || field->getOwner() == nullptr)
        return writeWord(file, 1); // the reference of no field
    return field->getOwner()->writeFieldRefToFile(field, file);
}

/// The reference is read past and its field taken from the definition; a reference that no longer resolves costs
/// nothing. 8-bit texts are widened.
Status readValue(CSFileBase& file, RDFieldDefinition* field, bool wideStrings, ValueBytes& value)
{
    value.setNull();
    std::uint16_t length = 0;
    RETURN_IF_ERROR(readWord(file, length));
    if (length == 0)
        return Status::ok;
    std::vector<std::byte> bytes(length);
    RETURN_IF_ERROR(file.readExactly(bytes.data(), bytes.size()));
    std::uint16_t none = 0;
    RETURN_IF_ERROR(readWord(file, none));
    if (none == 0) {
        std::uint16_t kindAndIndex[2] = {};
        RETURN_IF_ERROR(readWord(file, kindAndIndex[0]));
        RETURN_IF_ERROR(readWord(file, kindAndIndex[1]));
    }
    if (field && field->getValueType() == ValueType::string) {
        std::wstring text;
        if (wideStrings) {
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
                text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(each)));
            }
        }
        value.setText(text);
        return Status::ok;
    }
    value.assign(bytes.data(), bytes.size());
    return Status::ok;
}

Status writeHeading(CSFileBase& file, const DSGridHeading& heading, const CrossTabGridFields& fields)
{
    const bool isRow = heading.isRow();
    RETURN_IF_ERROR(writeWord(file, heading.getLevel()));
    RETURN_IF_ERROR(writeValue(file, heading.getValue(0), fields.getHeadingField(isRow, heading.getLevel(), 0)));
    RETURN_IF_ERROR(writeValue(file, heading.getValue(1), fields.getHeadingField(isRow, heading.getLevel(), 1)));
    const std::uint16_t flags = (heading.isOthers() ? static_cast<std::uint16_t>(GridHeadingFlag::others) : 0) |
                                (heading.isHidden() ? static_cast<std::uint16_t>(GridHeadingFlag::hidden) : 0);
    return writeWord(file, flags);
}

Status readHeading(CSFileBase& file, bool isRow, bool wideStrings, const CrossTabGridFields& fields,
                   std::uint16_t& level, GridHeadingContent& content, std::uint16_t& flags)
{
    RETURN_IF_ERROR(readWord(file, level));
    for (std::size_t which = 0; which < 2; ++which)
        RETURN_IF_ERROR(readValue(file, fields.getValueField(isRow, level, which), wideStrings, content.values[which]));
    RETURN_IF_ERROR(readWord(file, flags));
    content.isHidden = (flags & static_cast<std::uint16_t>(GridHeadingFlag::hidden)) != 0;
    return Status::ok;
}

Status writeGridBody(const DSCrossTabGrid& grid, std::uint16_t key, const CrossTabGridFields& fields, CSFileBase& file,
                     SummaryScratch& scratch)
{
    RETURN_IF_ERROR(writeWord(file, key));
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(grid.getRowCount())));
    RETURN_IF_ERROR(writeWord(file, static_cast<std::uint16_t>(grid.getColumnCount())));
    for (std::uint32_t column = 0; column < grid.getColumnCount(); ++column)
        if (const Status status = writeHeading(file, grid.getColumn(column), fields); failed(status))
            return reportError(SpillStoreError::headingWrite, status);
    for (std::uint32_t row = 0; row < grid.getRowCount(); ++row) {
        const DSGridRowHeading& heading = grid.getRow(row);
        if (const Status status = writeHeading(file, heading, fields); failed(status))
            return reportError(SpillStoreError::headingWrite, status);
        std::uint16_t count = 0;
        for (const std::unique_ptr<DSGridCell>& cell : heading.getCells())
            count += cell != nullptr;
        RETURN_IF_ERROR(writeWord(file, count));
        for (const std::unique_ptr<DSGridCell>& cell : heading.getCells()) {
            if (!cell)
                continue;
            RETURN_IF_ERROR(writeWord(file, cell->getColumnIndex()));
            const DSSummaryValues* values = cell->getValues();
            if (values == nullptr)
                return reportError(SpillStoreError::cellWrite, Status::notSupported);
            if (const Status status = writeSummaryValues(*values, scratch, file); failed(status))
                return reportError(SpillStoreError::cellWrite, status);
        }
    }
    for (std::uint32_t i = 0; i < grid.getRowCount() + grid.getColumnCount(); ++i)
        RETURN_IF_ERROR(writeWord(file, 0));
    for (std::uint32_t column = 0; column < grid.getColumnCount(); ++column) {
        const DSGridHeading& heading = grid.getColumn(column);
        RETURN_IF_ERROR(writeValue(file, heading.getValue(2), fields.getHeadingField(false, heading.getLevel(), 2)));
    }
    for (std::uint32_t row = 0; row < grid.getRowCount(); ++row) {
        const DSGridHeading& heading = grid.getRow(row);
        RETURN_IF_ERROR(writeValue(file, heading.getValue(2), fields.getHeadingField(true, heading.getLevel(), 2)));
    }
    return Status::ok;
}

} // namespace

Status writeCrossTabGrid(const DSCrossTabGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                         CSFileBase& file, SummaryScratch& scratch)
{
    const Status status = writeGridBody(grid, key, fields, file, scratch);
    return failed(status) ? reportError(SpillStoreError::gridWrite, status) : Status::ok;
}

namespace {

Status readRows(CSFileBase& file, std::uint16_t rowCount, bool wideStrings, const CrossTabGridFields& fields,
                SummaryScratch& scratch, DSCrossTabGrid& grid)
{
    for (std::uint32_t row = 0; row < rowCount; ++row) {
        std::uint16_t level = 0;
        std::uint16_t flags = 0;
        GridHeadingContent content;
        if (const Status status = readHeading(file, true, wideStrings, fields, level, content, flags); failed(status))
            return reportError(SpillStoreError::headingRead, status);
        RETURN_IF_ERROR(grid.setRowHeadingAt(level, std::move(content), row));
        DSGridRowHeading& heading = grid.getRow(row);
        if ((flags & static_cast<std::uint16_t>(GridHeadingFlag::others)) != 0)
            heading.makeOthers();
        std::uint16_t cellCount = 0;
        RETURN_IF_ERROR(readWord(file, cellCount));
        if (cellCount > grid.getColumnCount())
            return reportError(Status::notSupported);
        // The cells were written in column order, each column once.
        std::vector<std::unique_ptr<DSGridCell>> cells;
        cells.reserve(cellCount);
        for (std::uint16_t i = 0; i < cellCount; ++i) {
            std::uint16_t column = 0;
            RETURN_IF_ERROR(readWord(file, column));
            if (column >= grid.getColumnCount() || (!cells.empty() && column <= cells.back()->getColumnIndex()))
                return reportError(Status::notSupported);
            auto cell = std::make_unique<DSCrossTabGridCell>(&heading, column);
            DSSummaryValues& values = *cell->getValues();
            values.attach(grid.getSummaryList());
            if (const Status status = readSummaryValues(values, scratch, file, nullptr, wideStrings); failed(status))
                return reportError(SpillStoreError::cellRead, status);
            cells.push_back(std::move(cell));
        }
        heading.setCells(std::move(cells));
    }
    return Status::ok;
}

Status readGridBody(CSFileBase& file, std::uint16_t format, bool wideStrings, const GridShape& shape,
                    const RefPtr<DSSummaryInfoList>& summaries, const CrossTabGridFields& fields,
                    SummaryScratch& scratch, RefPtr<DSCrossTabGrid>& grid)
{
    std::uint16_t key = 0;
    std::uint16_t rowCount = 0;
    std::uint16_t columnCount = 0;
    RETURN_IF_ERROR(readWord(file, key));
    RETURN_IF_ERROR(readWord(file, rowCount));
    RETURN_IF_ERROR(readWord(file, columnCount));
    RefPtr<DSCrossTabGrid> read = DSCrossTabGrid::create(shape, summaries);
    RETURN_IF_ERROR(read->setHeadingCounts(rowCount, columnCount));
    for (std::uint32_t column = 0; column < columnCount; ++column) {
        std::uint16_t level = 0;
        std::uint16_t flags = 0;
        GridHeadingContent content;
        if (const Status status = readHeading(file, false, wideStrings, fields, level, content, flags); failed(status))
            return reportError(SpillStoreError::headingRead, status);
        RETURN_IF_ERROR(read->setColumnHeadingAt(level, std::move(content), column));
    }
    RETURN_IF_ERROR(readRows(file, rowCount, wideStrings, fields, scratch, *read));
    if (format >= static_cast<std::uint16_t>(GridRecordFormat::reservedWords))
        for (std::uint32_t i = 0; i < std::uint32_t{rowCount} + columnCount; ++i) {
            std::uint16_t reserved = 0;
            RETURN_IF_ERROR(readWord(file, reserved));
        }
    if (format >= static_cast<std::uint16_t>(GridRecordFormat::extraValues)) {
        for (std::uint32_t i = 0; i < std::uint32_t{columnCount} + rowCount; ++i) {
            const bool isRow = i >= columnCount;
            DSGridHeading& heading =
                isRow ? static_cast<DSGridHeading&>(read->getRow(i - columnCount)) : read->getColumn(i);
            ValueBytes value;
            RETURN_IF_ERROR(readValue(file, fields.getHeadingField(isRow, heading.getLevel(), 2), wideStrings, value));
            heading.setValue(2, std::move(value));
        }
    }
    RETURN_IF_ERROR(read->linkHeadings());
    grid = std::move(read);
    return Status::ok;
}

} // namespace

Status readCrossTabGrid(CSFileBase& file, std::uint16_t format, bool wideStrings, const GridShape& shape,
                        const RefPtr<DSSummaryInfoList>& summaries, const CrossTabGridFields& fields,
                        SummaryScratch& scratch, RefPtr<DSCrossTabGrid>& grid)
{
    grid = nullptr;
    const Status status = readGridBody(file, format, wideStrings, shape, summaries, fields, scratch, grid);
    return failed(status) ? reportError(SpillStoreError::gridRead, status) : Status::ok;
}

} // namespace zentyr
