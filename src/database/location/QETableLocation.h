// Where a table that is to be added comes from: a request that the automation interface fills and the database
// definition reads. A plain value; it holds a reference to its data object.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineSchema.h"

#include <string>

namespace zentyr {

struct QETableLocation
{
    /// 1 to 7; storedProcedure is a stored procedure, command a command or an object supplied by the caller.
    QETableKind kind{};
    /// The name that the table takes in the report.
    std::wstring name;
    /// Kept for the caller.
    std::wstring secondText;
    /// The table's name in its database.
    std::wstring location;
    /// For a command: its SQL.
    std::wstring commandText;
    /// For a command without text: what its data comes from.
    ComPtr<IUnknown> object;
    /// For the other kinds: the table comes from the caller's object rather than from its location.
    bool usesObject = false;

    /// Says where to look: a location or the object, or for a command its text or its object.
    bool isValid() const;
};

} // namespace zentyr
