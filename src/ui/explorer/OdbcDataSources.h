// The data sources that the machine's ODBC manager knows, for the user and for the system, as its list gives them.
#pragma once

#include <string>
#include <vector>

namespace zentyr::ui {

struct OdbcDataSource
{
    std::wstring name;
    std::wstring driver; ///< the driver's description
};

/// Empty when the manager cannot be reached.
std::vector<OdbcDataSource> listOdbcDataSources();

} // namespace zentyr::ui
