// The grid record: one cross-tab grid with its headings and cells, as the spill store of value grids writes it into
// its file, little-endian, at the file's position.
//
//     grid key            16   the store's key for the grid; ignored on reading
//     row count           16
//     column count        16
//     column headings          a heading record each
//     rows                     each: its heading record, a 16-bit cell count, and for each cell its 16-bit column
//                              and the summary-values record of its values (SummaryValuesRecord.h)
//     reserved words      16   a 0 per row, then per column (from format 0x0700)
//     extra values             the name value of each column, then of each row (from format 0x0800)
//     grid word           16   an OLAP grid's only
//
//     heading record      level (16); the value's length (16, 0 for none), its bytes and, when there are bytes, the
//                         reference of its field (RDFieldManager::writeFieldRefToFile); the same for the second
//                         value; the flags (16); an OLAP grid's heading then has its three texts
//     extra value         a length (16, 0 for none), the bytes, and the field reference when there are bytes
//
// A value's field is the cross-tab's group field of the heading's level, which the reader takes from the definition
// rather than from the reference. The reader reads a value as the field that it is a value of: a group in a
// specified order holds the number of its named group, whatever the type of the field that it groups on.
//
//     RETURN_IF_ERROR(writeCrossTabGrid(grid, key, fields, file));
//     RETURN_IF_ERROR(readCrossTabGrid(file, format, shape, summaries, fields, grid));
#pragma once

#include "grids/DSCrossTabGrid.h"
#include "totals/spill/SummaryValuesRecord.h"

#include <cstdint>

namespace zentyr {

class CSFileBase;
class RDFieldDefinition;

/// The fields that a cross-tab's headings hold values of.
class CrossTabGridFields
{
public:
    /// `which`: 0 the group's condition field, 1 its second condition field, 2 its name; null where there is none.
    virtual RDFieldDefinition* getHeadingField(bool isRow, std::uint16_t level, std::size_t which) const = 0;
    /// The field whose type the value has, which the reader reads it as; the heading field unless the two differ.
    virtual RDFieldDefinition* getValueField(bool isRow, std::uint16_t level, std::size_t which) const
    {
        return getHeadingField(isRow, level, which);
    }

protected:
    ~CrossTabGridFields() = default;
};

/// The grid record formats that readers tell apart.
enum class GridRecordFormat : std::uint16_t {
    first = 0x0600,
    reservedWords = 0x0700,
    extraValues = 0x0800,
    current = 0x0B00,
};

/// The cells of a grid record, which differ by the kind of grid, and what the record of an OLAP grid adds: its
/// headings' three texts (a length of characters times 2 plus 2, the wide characters and a terminator each) and
/// outer flag, and a final grid word.
class GridRecordCells
{
public:
    virtual Status writeCell(CSFileBase& file, const DSGridCell& cell) = 0;
    /// Makes the cell of the row's heading at the column and reads it.
    virtual Status readCell(CSFileBase& file, DSGridRowHeading& heading, std::uint16_t column, bool wideStrings,
                            std::unique_ptr<DSGridCell>& cell) = 0;
    virtual bool isOlap() const { return false; }
    /// The word that ends an OLAP grid's record.
    virtual std::uint16_t gridWord(const DSValueGrid& /*grid*/) const { return 0; }

protected:
    ~GridRecordCells() = default;
};

/// Writes the record of a grid of any kind; on failure SpillStoreError::gridWrite around the cause.
Status writeGridRecord(const DSValueGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                       GridRecordCells& cells, CSFileBase& file);
/// Reads a record into an empty grid of its kind, which is complete only when the whole record could be read; on
/// failure SpillStoreError::gridRead around the cause.
Status readGridRecord(CSFileBase& file, std::uint16_t format, bool wideStrings, const CrossTabGridFields& fields,
                      GridRecordCells& cells, DSValueGrid& grid, std::uint16_t& gridWord);

/// The grid's cells must be finished. On failure SpillStoreError::gridWrite around the cause.
Status writeCrossTabGrid(const DSCrossTabGrid& grid, std::uint16_t key, const CrossTabGridFields& fields,
                         CSFileBase& file, SummaryScratch& scratch);

/// Reads a grid record of the format given; `wideStrings` is false for 8-bit texts. A grid is handed out only when
/// the whole record could be read; on failure SpillStoreError::gridRead around the cause.
Status readCrossTabGrid(CSFileBase& file, std::uint16_t format, bool wideStrings, const GridShape& shape,
                        const RefPtr<DSSummaryInfoList>& summaries, const CrossTabGridFields& fields,
                        SummaryScratch& scratch, RefPtr<DSCrossTabGrid>& grid);

} // namespace zentyr
