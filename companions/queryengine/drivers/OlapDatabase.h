// The OLAP driver: a cube of the OLAP engine as a database of one table, the cube, whose fields are the level fields
// of its dimensions ("Customer, Level 0" for the top level of Customer, and "Customer, Level 0 (long)" after it). The
// engine is asked each time the table is described, through a viewpoint of the driver's own that is let go afterwards.
// A cube's cells are the OLAP grid's to read: the table answers no statements.
//
//     OlapDatabase cube(L"olap:sqlite:CUBEFILE=\"sales.cube\";DATASOURCE=\"sales.db\";CUBE=\"Sales\"");
//     cube.describeTable(cube.listTables().front()); // Customer, Level 0; Customer, Level 0 (long); ...
#pragma once

#include "companions/queryengine/drivers/Database.h"

namespace zentyr::qe {

class OlapDatabase final : public Database
{
public:
    /// Connects to the cube, which checks that its cube file and database are there.
    explicit OlapDatabase(std::wstring connectionText);

    std::vector<TableName> listTables() override;
    std::vector<Column> describeTable(const TableName& table) override;
    std::vector<Column> describe(const Statement& statement) override;
    std::unique_ptr<Cursor> open(const Request& request) override;

private:
    std::wstring m_connectionText;
    std::wstring m_cubeName;
};

} // namespace zentyr::qe
