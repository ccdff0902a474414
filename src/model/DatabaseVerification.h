// The arguments of RDReportDefinition's operations on its database.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zentyr {

class RDReportParametersEntry;

struct VerifyOptions
{
    bool quiet = false; ///< No message says that all is up to date.
    bool keepParameterValues = false;
    bool forceProcedureCheck = false;
    /// Checks stored procedures if the report's option says so, or the report is a converted one.
    bool checkProcedures = false;
    /// Passed on to the check of the connections.
    bool mayLogOn = true;
    /// The values to verify with; null asks for a set of their own.
    RDReportParametersEntry* reportParameters = nullptr;
};

struct TableLocation
{
    std::wstring name;
    std::wstring subLocation;
    std::wstring location;
    std::vector<std::pair<std::wstring, std::wstring>> connectionProperties;
};

} // namespace zentyr
