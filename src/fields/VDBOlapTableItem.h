// The entry of an OLAP cube in the designer's field lists and trees: a table item whose field items are the cube's
// level fields, inserted right after it when it is expanded and removed again when it is collapsed. The fields are
// read afresh from the cube table each time, so that collapsing removes what expanding would show now.
//
//     auto cube = std::make_shared<VDBOlapTableItem>(table, options.includeMemoAndBlob);
//     list.push_back({.kind = FieldListItem::Kind::olapTable, .text = name, .olapTable = cube});
//     std::ptrdiff_t added = 0;
//     RETURN_IF_ERROR(cube->expand(list, added, list.size() - 1));
//
// A level field is named by its dimension, ", Level " and its level, and its long-text variant ends in " (long)":
// "Time, Level 2 (long)".
#pragma once

#include "fields/FieldList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

/// A cube as a table: its fields as columns, each with its name, description and value type. Reading may fail, as
/// a database's may.
class CubeTable
{
public:
    virtual ~CubeTable() = default;
    virtual Status readFields(std::vector<DatabaseColumn>& fields) const = 0;
    /// Whether the fields are columns of the report's database, which a chosen entry makes a database field of.
    /// Entries of other fields stand for no field of the report.
    virtual bool hasDatabaseColumns() const { return false; }
};

/// The columns that a table of the database gave the field list.
class DatabaseCubeTable final : public CubeTable
{
public:
    explicit DatabaseCubeTable(std::vector<DatabaseColumn> columns) : m_columns(std::move(columns)) {}
    Status readFields(std::vector<DatabaseColumn>& fields) const override;
    bool hasDatabaseColumns() const override { return true; }

private:
    std::vector<DatabaseColumn> m_columns;
};

/// The parts of a level field's name. A name without "," gives it whole as the dimension, level 0.
struct GenerationName
{
    std::wstring dimension;
    std::int32_t level = 0;
    bool isLong = false;
};

/// A negative level adds no level; `isLong` adds " (long)".
std::wstring buildGenerationName(std::wstring_view base, std::int32_t level, bool isLong);
/// The text before the first "," is the dimension; " (long)" after it marks the long variant and ends what is read;
/// the level is the number that ends the rest.
GenerationName parseGenerationName(std::wstring_view name);

class VDBOlapTableItem
{
public:
    /// `includeAllValueTypes` lists memos, blobs and pictures too; `treeValue` is the tree's, kept for it.
    explicit VDBOlapTableItem(std::shared_ptr<const CubeTable> table, bool includeAllValueTypes = false,
                              std::intptr_t treeValue = 0);

    /// What tells this entry from a plain table's.
    static constexpr bool isOlapTableItem() { return true; }
    bool isExpanded() const { return m_expanded; }
    std::intptr_t treeValue() const { return m_treeValue; }

    /// Inserts an entry for each field that is shown right after `index`; `count` becomes their number. A failure
    /// to read leaves the list as it was; so does running out of memory, which answers "Memory full.".
    Status expand(FieldList& list, std::ptrdiff_t& count, std::size_t index);
    /// Removes the entry after `index` for each field that `expand` would show now; `count` becomes minus their
    /// number.
    Status collapse(FieldList& list, std::ptrdiff_t& count, std::size_t index);

    /// Leaves the long-text variants of the level fields out.
    bool hideLongLevelFields = false;

private:
    bool isShown(const DatabaseColumn& field) const;

    std::shared_ptr<const CubeTable> m_table;
    bool m_includeAllValueTypes;
    bool m_expanded = false;
    std::intptr_t m_treeValue;
};

} // namespace zentyr
