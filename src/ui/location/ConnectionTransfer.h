// A connection's description outside the connection: a data explorer item, either one that stands for a live engine
// object or a saved entry that holds only its list of properties (key=value pairs); a connection-information object
// of the query engine (a connection that is never opened: a driver module name and named properties); and a
// connection file on disk, which the history of data sources keeps. These move a description from one form to the
// other.
//
//     ComPtr<IQEConnection> info;
//     if (makeConnectionInfo(item, info)) ...              // "Description" is the item's text
//     writeConnectionFile(item, L"C:\\...\\History\\sales.xml");
//     DbItem read(DbItemKind::connection);
//     if (readConnectionFile(path, read) == 1) ...         // the file held a "Description", which names the item
//
// A live connection's passwords are never written: a secret property is kept by its name with an empty value. The
// copy that the database layer makes of a live connection keeps every value, since it stays in memory with its
// caller. A connection file is UTF-8 XML of one "Connection" element with one "Property" element a property, each
// with its name and VARIANT type in attributes and its value as text; it is written whole beside its place and then
// renamed into it, so that a file is never found half written. One that is not of this form is not read at all.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"
#include "support/Status.h"

#include <cstdint>
#include <string>

namespace zentyr::ui {

class DbItem;

/// Keys with a fixed meaning in a connection-information object.
namespace ConnectionInfoKey {
inline constexpr wchar_t driver[] = L"Database DLL";
inline constexpr wchar_t description[] = L"Description";
inline constexpr wchar_t repositoryUri[] = L"Repository URI";
inline constexpr wchar_t refreshedFromRepository[] = L"Refreshed From Repository";
} // namespace ConnectionInfoKey

/// The bitmap that a connection item read from a file shows.
inline constexpr std::int32_t connectionImage = 22744;

/// What reading a file or an object found.
enum class ConnectionRead : std::uint16_t {
    failed = 0,    ///< no object could be made, the file could not be read, or it held no "Description"
    described = 1, ///< read, with a "Description"
};

/// Reads a connection file into the item: its "Description" names it, every other property goes into its list.
ConnectionRead readConnectionFile(const std::wstring& path, DbItem& item);
/// Writes the item's connection information to the file; false when any step fails.
bool writeConnectionFile(const DbItem& item, const std::wstring& path);
/// Copies the object's properties into the item; "Database DLL", in exactly that case, also names its driver.
ConnectionRead readConnectionInfo(IQEConnection& info, DbItem& item);
/// A new object with the item's connection information: from its live connection's properties (secrets empty), or from
/// its saved list, and "Description" from its text.
bool makeConnectionInfo(const DbItem& item, ComPtr<IQEConnection>& info);
/// The database layer's copy of a live connection: every property as text, and "Database DLL".
bool copyConnectionInfo(IQEConnection& connection, ComPtr<IQEConnection>& info);

/// A saved history or favourite entry that is being connected again: its pairs become the object's text properties,
/// each made where the object lacks it. `applied` stays false for an item with a live connection, which changes
/// nothing. An entry with a "Repository URI" (even an empty one) is marked as refreshed from the repository, for this
/// session only. A failing property call ends it with its status.
Status applySavedProperties(const DbItem& item, IQEConnection& info, bool& applied);

/// Gives the data explorer's history and favourites these files while it is on.
void installConnectionTransfer(bool on);

} // namespace zentyr::ui
