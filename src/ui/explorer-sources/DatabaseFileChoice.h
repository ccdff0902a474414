// "Find Database File" of the data explorer: the user picks one or more files of the kind that the node's driver
// reads, and each becomes a file node (in the "Dictionary / Query" and "Metadata / Query" sections), a query file of
// the report (".qry"), or a database file connection of the driver. The data explorer's tree does the adding through
// DatabaseFileActions; the choice of files and of the filter is here.
//
//     const int added = findDatabaseFile(node, fileTypes, tree); // 0 when cancelled or a query file failed
#pragma once

#include "database/engine/QEPropertyBagRef.h"
#include "ui/explorer/DbItem.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {
class DBDatabaseDefinition;
}

namespace zentyr::ui {

struct FileFilterPair
{
    std::wstring description;
    std::wstring pattern;
};

/// Appends the pairs as a file dialog's filter: "|" before each pair but at the start, the description, "|" and the
/// pattern; after the last, "||" and a line break.
void buildFileFilter(std::span<const FileFilterPair> pairs, std::wstring& text);

/// The string table's text of an id; empty when it has none.
using FilterStrings = std::function<std::wstring(unsigned id)>;
std::wstring tableString(unsigned id);

/// For a driver that reads files of its own kind (its module's name, in any case), the filter of those files and then
/// of all files; nothing for any other driver.
std::optional<std::wstring> driverFileFilter(std::wstring_view driverModule,
                                             const FilterStrings& strings = tableString);

/// What the data explorer's tree does with the files chosen.
class DatabaseFileActions
{
public:
    virtual ~DatabaseFileActions() = default;

    /// The open report's database; null when no report is open.
    virtual DBDatabaseDefinition* database() = 0;
    /// Tells the user that the action needs an open report.
    virtual void tellNoReport() = 0;
    virtual void addFileItem(DbItem& node, const std::wstring& path, const std::wstring& name) = 0;
    /// The connection of a query file that the report has opened, below the node; whether it was added.
    virtual bool addConnection(DbItem& node, const QEPropertyBagRef& connection) = 0;
    /// Opens the file as a new connection of the node's driver, reporting its own failures; whether it was added.
    virtual bool openDatabaseFile(DbItem& node, const std::wstring& path) = 0;
    /// The report changed.
    virtual void notifyOwner() = 0;
    /// The files that the user picks with this filter, each with its folder; none when the dialog was cancelled.
    virtual std::vector<std::wstring> chooseFiles(const std::wstring& filter) = 0;
};

/// The sections whose file nodes only list the files.
inline constexpr wchar_t metadataQuerySection[] = L"Metadata / Query";
inline constexpr wchar_t dictionaryQuerySection[] = L"Dictionary / Query";
/// The picture of a file node.
inline constexpr std::int32_t fileNodeImage = 22746;

/// Runs the action for the node. 0 when the user cancelled, when a query file could not be opened (which stops the
/// files after it) or when no report is open for one; else the result of the last file opened as a connection, 0 when
/// only file nodes were added. `allTypes` are the file types offered for a driver that has none of its own.
int findDatabaseFile(DbItem& node, std::span<const FileFilterPair> allTypes, DatabaseFileActions& actions);

/// Picks files in the file dialog of database files (several at once), starting in the session's data directory,
/// which then becomes the chosen file's folder.
std::vector<std::wstring> chooseDatabaseFiles(const std::wstring& filter);

} // namespace zentyr::ui
