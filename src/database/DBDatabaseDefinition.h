// The tables that a report reads, and the links between them. The report definition owns it.
//
// So far it never has a table: a file that lists one cannot be opened.
#pragma once

#include "support/Status.h"

#include <cstddef>

namespace zentyr {

class CSRecordStream;
class FieldDatabase;
class RDReportDefinition;

class DBDatabaseDefinition
{
public:
    explicit DBDatabaseDefinition(RDReportDefinition& report) : m_report(report) {}

    RDReportDefinition& getReportDefinition() const { return m_report; }
    std::size_t getTableCount() const { return 0; }
    /// The columns of the tables, as fields see them; null without a table.
    FieldDatabase* getFieldDatabase() { return nullptr; }

    Status storeDatabaseInformation(CSRecordStream& stream) const;
    Status loadFromStorage(CSRecordStream& stream);

private:
    RDReportDefinition& m_report;
};

} // namespace zentyr
