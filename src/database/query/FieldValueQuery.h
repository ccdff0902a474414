// Reads the values of a few fields without running the report, for browsing and for sample pictures.
//
//     FieldValueQuery query(database);
//     query.addField(region);
//     query.open();
//     for (bool hasRow; succeeded(query.next(hasRow)) && hasRow;)
//         show(query.getValue(0));
#pragma once

#include "database/query/DSRowsetReader.h"
#include "database/query/QueryBuilder.h"

namespace zentyr {

class FieldValueQuery
{
public:
    explicit FieldValueQuery(DBDatabaseDefinition& database, bool selectDistinct = false)
        : m_database(database), m_selectDistinct(selectDistinct)
    {}

    /// A database field or an SQL expression.
    Status addField(const RDFieldDefinition& field);
    /// Parameters have the values last given to their tables.
    Status open();
    /// Moves to the first row, or to the next.
    Status next(bool& hasRow);

    // Of the current row, by the order of addField.

    bool isNull(std::size_t index) const;
    /// Null for the null value. Memos and BLOBs are read with the two calls below.
    const void* getValue(std::size_t index) const
    {
        return isNull(index) ? nullptr : &m_record[m_fields[index].offset];
    }
    std::optional<std::wstring> getText(std::size_t index) const { return m_reader->readTextColumn(m_fields[index]); }
    Status getHandleValue(std::size_t index, GlobalMemory& memory) const
    {
        return m_reader->readBlobColumn(m_fields[index], memory);
    }

private:
    void layOutRecord();

    DBDatabaseDefinition& m_database;
    bool m_selectDistinct;
    std::vector<RecordFieldEntry> m_fields;
    std::unique_ptr<DSRowsetReader> m_reader;
    std::vector<std::byte> m_record;
    bool m_hasReadRow = false;
};

} // namespace zentyr
