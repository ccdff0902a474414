// What Set Datasource Location asks of the database layer: the replacements of its Update, and the connection that a
// changed connection property makes. Every replacement runs on the main report's database definition, also for a
// subreport's tables, which it finds by their connection and names.
//
//     ConnectionMove moved;
//     RETURN_IF_ERROR(replaceMainConnection(mainReport, oldConnection, newConnection, moved));
//     if (!moved.allMoved) ... // some table found no counterpart and stays where it was
#pragma once

#include "database/DBDatabaseDefinition.h"
#include "ui/location/LocationSource.h"

#include <string>
#include <string_view>

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

/// The main report's tables on `oldConnection` go to their counterparts on `newConnection`. In a report with cubes
/// the cubes would then be offered the new location, which is not built yet.
Status replaceMainConnection(RDReportDefinition& mainReport, const QEPropertyBagRef& oldConnection,
                             const QEPropertyBagRef& newConnection, ConnectionMove& moved);
/// The same for every subreport's tables on `oldConnection`, and for none of the main report's.
Status replaceSubreportConnection(RDReportDefinition& mainReport, const QEPropertyBagRef& oldConnection,
                                  const QEPropertyBagRef& newConnection, ConnectionMove& moved);
/// One table in place of another: in the main report a copy of `newTable`, or `newTable` itself where
/// `useGivenTable` says so; under "Subreports" every subreport's table of that connection and names.
Status replaceOneTable(DBDatabaseDefinition& main, bool inMainReport, const QEObjectRef& oldTable,
                       const QEObjectRef& newTable, bool useGivenTable);
/// The table goes to its counterpart on `connection`.
Status moveOneTable(DBDatabaseDefinition& main, bool inMainReport, const QEObjectRef& table,
                    const QEPropertyBagRef& connection);
/// A new connection like `oldConnection` but with the property `name` set to `value`, converted to the type of the
/// property's current value where it has one, and open: the user may be asked to log on.
Status makeChangedConnection(DBDatabaseDefinition& main, const QEPropertyBagRef& oldConnection, std::wstring_view name,
                             std::wstring_view value, QEPropertyBagRef& made);

/// "Same as Report": the value's last path component, relative to the report's folder (".\\" and the file name).
std::wstring sameAsReportValue(std::wstring_view value);

/// What a changed property line did: whether the tree is to be built again, whether the document changed, and whether
/// some table found no counterpart on the new connection.
struct PropertyChange
{
    bool applied = false;
    bool modifiesDocument = false;
    bool noMatch = false;
};

/// Applies a property line's new value to the connection or table that owns it. A connection's property makes a new
/// connection with it, to which the connection's tables move (the main report's, or under "Subreports" every
/// subreport's); a table takes a new overridden qualified name that holds its name in the database (or none), or a
/// file, which moves it to a connection like its own on that file. Any other line, and any failure, changes nothing.
PropertyChange applyLocationProperty(RDReportDefinition& mainReport, const LocationSource& source, bool inMainReport,
                                     const std::wstring& name, const std::wstring& value);

} // namespace zentyr::ui
