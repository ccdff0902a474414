// Target is what a connection's driver name and properties come to: which database, and with which logon. It is where
// the names of ADO, of ODBC and of reports meet.
#pragma once

#include "companions/queryengine/ConnectionText.h"
#include "companions/queryengine/drivers/Database.h"

namespace zentyr::qe {

struct Target
{
    enum class Kind { unknown, sqlite, odbc, olap };

    Kind kind = Kind::unknown;

    /// A full path, an ODBC connection string without its logon or a cube's connection text; for an unknown kind, the
    /// name of what is missing.
    std::wstring location;

    std::wstring serverName;
    std::wstring user;

    /// The password, and any other secret that the ODBC driver is given.
    ConnectionItems secrets;

    static Target resolve(std::wstring_view driver, const ConnectionItems& properties,
                          const std::wstring& reportFolder);

    /// See IQEConnection::matches.
    bool mayUseLogonOf(const Target& other, bool matchLogon) const;

    std::shared_ptr<Database> open() const;
};

/// The module that a driver's name or kind stands for; for an empty name, the one that the properties suggest.
std::wstring driverModuleOf(std::wstring_view driver, const ConnectionItems& properties);

} // namespace zentyr::qe
