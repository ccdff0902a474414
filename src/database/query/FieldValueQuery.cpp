/*
 * Runs a query over a few chosen fields and hands out its rows through one flat byte record.
 * addField gathers the entries, open builds and executes the query and sizes the record, and next
 * refills that same record row by row. A value pointer from getValue therefore shows the newest
 * row after another call of next. Fields must be added before open, because adding one drops the
 * reader.
 */
#include "database/query/FieldValueQuery.h"

#include "database/DBDatabaseDefinition.h"
#include "database/query/QueryBuilder.h"
#include "parameters/DSDataSourceParameters.h"
#include "support/errors/ErrorChain.h"

#include <climits>

namespace zentyr {

Status FieldValueQuery::addField(const RDFieldDefinition& field)
{
    if (field.getFieldKind() != FieldKind::database && field.getFieldKind() != FieldKind::sqlExpression)
        return reportError(Status::notSupported);
    // The bit number equals the field's index, which is what lets isNull find the bit from the
    // index alone.
    m_fields.push_back({.field = &field, .presenceBit = static_cast<std::uint16_t>(m_fields.size())});
    m_reader.reset();
    return Status::ok;
}

void FieldValueQuery::layOutRecord()
{
    // One presence bit per field comes first, in whole bytes: 9 fields give 9 / 8 + 1 = 2 bytes.
    std::size_t size = m_fields.size() / CHAR_BIT + 1;
    for (RecordFieldEntry& entry : m_fields) {
        // Moves an odd offset to the next even one for two-byte characters: 3 becomes 4, and 4
        // stays.
        size += size % sizeof(wchar_t);
        entry.offset = static_cast<std::uint32_t>(size);
        const bool isInRecord = !isMemoType(entry.type) && !isBlobType(entry.type);
        size += std::max({isInRecord ? entry.length : 0, fixedValueSize(entry.type), sizeof(wchar_t)});
    }
    m_record.assign(size, {});
}

Status FieldValueQuery::open()
{
    m_reader.reset();
    m_hasReadRow = false;
    if (m_fields.empty())
        return reportError(Status::notSupported);

    DBQueryInfo query(m_database);
    RETURN_IF_ERROR(query.create());
    for (const RecordFieldEntry& entry : m_fields)
        RETURN_IF_ERROR(query.addResultField(*entry.field));
    // The engine leaves out the links that the fields do not need; one SQL expression may need some.
    for (const QELinkRef& link : m_database.getLinks())
        RETURN_IF_ERROR(query.addLink(link));
    // The report's current values of its command and stored-procedure parameters, over those the tables were given.
    if (const DSDataSourceParameters* current = m_database.findReportParameterValues()) {
        std::vector<DSPromptingVarValue*> values;
        for (const auto& value : current->valueSets())
            values.push_back(value.get());
        std::vector<QueryParameter> parameters;
        RETURN_IF_ERROR(m_database.makeQueryParameters(values, parameters));
        for (const QueryParameter& parameter : parameters)
            RETURN_IF_ERROR(query.setParameterValues(parameter.name, parameter.value));
    }
    RETURN_IF_ERROR(query.setSelectDistinct(m_selectDistinct));

    auto reader = std::make_unique<DSRowsetReader>(m_database);
    RETURN_IF_ERROR(query.execute(*reader));
    reader->bindFields(m_fields);
    layOutRecord();
    // Stored last, so that a failed open leaves no reader and next reports an error.
    m_reader = std::move(reader);
    return Status::ok;
}

Status FieldValueQuery::next(bool& hasRow)
{
    hasRow = false;
    if (!m_reader)
        return reportError(Status::notSupported);
    // The first call does not move, as the reader already stands on the first row. At the end
    // nothing moves either, so further calls keep giving no row.
    if (std::exchange(m_hasReadRow, true) && !m_reader->isAtEnd())
        RETURN_IF_ERROR(m_reader->moveNext());
    if (m_reader->isAtEnd())
        return Status::ok;
    RETURN_IF_ERROR(m_reader->readRowIntoRecord(m_fields, m_record.data(), nullptr));
    hasRow = true;
    return Status::ok;
}

bool FieldValueQuery::isNull(std::size_t index) const
{
    return (m_record[index / CHAR_BIT] >> index % CHAR_BIT & std::byte{1}) == std::byte{0};
}

} // namespace zentyr
