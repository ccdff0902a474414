/*
 * Fits an OLAP grid into the shared grid record code by supplying what that code has to ask for:
 * the field of a heading's value and the bytes of one cell. Writing and reading build the same two
 * adapters, OlapHeadingFields over the object's definition and OlapCells, so both sides must
 * change together. Reading starts from a new grid shaped by the object's present row and column
 * counts, and hands it to the caller after the last step has succeeded.
 */
#include "grids/OlapGridRecord.h"

#include "fields/kinds/RDOlapGenerationFieldDefinition.h"
#include "model/olap/RDOlapGridDefinition.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "model/olap/RDOlapGridObject.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSFileBase.h"
#include "totals/spill/CrossTabGridRecord.h"
#include "totals/spill/SpillStoreMessages.h"

namespace zentyr {

namespace {

/// The level field of the group at a heading's level holds its caption.
class OlapHeadingFields final : public CrossTabGridFields
{
public:
    explicit OlapHeadingFields(RDOlapGridObject& object) : m_definition(object.olapDefinition()) {}

    RDFieldDefinition* getHeadingField(bool isRow, std::uint16_t level, std::size_t which) const override
    {
        const std::size_t count = isRow ? m_definition.getRowCount() : m_definition.getColumnCount();
        // Levels count from 0 here: with 3 row groups, levels 0 to 2 have a field and level 3
        // gives null. A heading has one field, so any `which` but 0 gives null too.
        if (which != 0 || level >= count)
            return nullptr;
        const RDGridGroup& group = isRow ? static_cast<const RDGridGroup&>(*m_definition.getRow(level))
                                         : static_cast<const RDGridGroup&>(*m_definition.getColumn(level));
        return const_cast<RDOlapGenerationFieldDefinition*>(olapConditionOf(group).getLevelField());
    }

private:
    RDOlapGridDefinition& m_definition;
};

/// A cell is its stored value, an 8-byte double.
class OlapCells final : public GridRecordCells
{
public:
    Status writeCell(CSFileBase& file, const DSGridCell& cell) override
    {
        const auto* olap = dynamic_cast<const DSOlapGridCell*>(&cell);
        // A cell of another class has no stored double to write; it is refused before any byte of
        // it reaches the file.
        if (olap == nullptr)
            return reportError(SpillStoreError::cellWrite, Status::notSupported);
        const double value = olap->getStoredValue();
        if (const Status status = file.write(&value, sizeof value); failed(status))
            return reportError(SpillStoreError::cellWrite, status);
        return Status::ok;
    }

    Status readCell(CSFileBase& file, DSGridRowHeading& heading, std::uint16_t column, bool /*wideStrings*/,
                    std::unique_ptr<DSGridCell>& cell) override
    {
        double value = 0;
        if (const Status status = file.readExactly(&value, sizeof value); failed(status))
            return reportError(SpillStoreError::cellRead, status);
        // Made once all the bytes are in, so a failed read leaves `cell` as the caller passed it.
        auto made = std::make_unique<DSOlapGridCell>(&heading, column);
        made->setStoredValue(value);
        cell = std::move(made);
        return Status::ok;
    }

    bool isOlap() const override { return true; }
};

GridShape shapeOf(const RDOlapGridObject& object)
{
    return GridShape{.rowGroupCount = static_cast<std::uint16_t>(object.getRowCount()),
                     .columnGroupCount = static_cast<std::uint16_t>(object.getColumnCount())};
}

} // namespace

Status writeOlapGridRecord(const DSOlapGrid& grid, RDOlapGridObject& object, CSFileBase& file)
{
    OlapCells cells;
    return writeGridRecord(grid, object.getGridId(), OlapHeadingFields(object), cells, file);
}

Status readOlapGridRecord(CSFileBase& file, std::uint16_t format, bool wideStrings, RDOlapGridObject& object,
                          RefPtr<DSOlapGrid>& grid)
{
    // Cleared first, so a failed read leaves the caller with null and not with an earlier grid.
    grid = nullptr;
    RefPtr<DSOlapGrid> read = DSOlapGrid::create(shapeOf(object));
    OlapCells cells;
    std::uint16_t gridWord = 0;
    RETURN_IF_ERROR(readGridRecord(file, format, wideStrings, OlapHeadingFields(object), cells, *read, gridWord));
    grid = std::move(read);
    return Status::ok;
}

} // namespace zentyr
