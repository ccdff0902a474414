// A cube of the OLAP engine as a table of the field lists: its fields are the level fields of its dimensions, each
// level with its long-text variant after it, named as the report's level fields are ("Customer, Level 0" for the
// first level of the dimension Customer) and described by the level's name. They are the fields of the cube's table
// object of the query engine, which its OLAP driver reads from the engine each time the fields are read, on the text
// that the cube's connection was made with.
//
//     auto table = std::make_shared<OlapCubeTable>(*cube);
//     auto item = std::make_shared<VDBOlapTableItem>(table);
#pragma once

#include "fields/VDBOlapTableItem.h"

namespace zentyr {

class RDOlapCubeInfo;

class OlapCubeTable final : public CubeTable
{
public:
    /// The cube belongs to the report's cube list, which outlives the field lists made of the report.
    explicit OlapCubeTable(RDOlapCubeInfo& cube) : m_cube(cube) {}

    /// Logs on to the cube when it is not yet. "Reading OLAP meta data failed." with the engine's reason; a logon
    /// that the user cancels answers "User cancelled.".
    Status readFields(std::vector<DatabaseColumn>& fields) const override;

private:
    RDOlapCubeInfo& m_cube;
};

} // namespace zentyr
