// The data explorer's model: one tree of DbItem for the whole process, shared by every data explorer tree, and the
// fillers that make an item's children when it is expanded or activated. The model is built by the first tree that is
// populated and lives until it is refreshed or the module shuts down; expanded flags live in it, so a tree opened
// later shows the same branches open.
//
//     DataExplorerContext context{.mode = ExplorerMode::logOn};
//     DbItem& root = buildDataExplorerModel(context);          // the fixed folders
//     DataExplorerFiller filler(context);
//     filler.fillItem(*root.findByName(DbSearch::down, L"Create New Connection", DbItem::anyDepth), 0, true);
//
// The top of the model:
//
//     (root)
//       Project Data              the host's data sets or data environments
//       Current Connections       the engine's open connections
//       Favorites, History        the saved connections
//       Create New Connection     one item a driver, "Database Files", "More Data Sources"
//
// Below a connection: its tables, sorted into "Tables", "Views", "Stored Procedures" ... when they are of more than one
// kind, and "Add Command" where the connection runs commands.
#pragma once

#include "ui/explorer/DbItem.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zentyr {
class DBDatabaseDefinition;
class QEPropertyBagRef;
} // namespace zentyr

namespace zentyr::ui {

class DatabaseFileActions;

/// What activating a table or a connection does, by the host of the tree.
enum class ExplorerMode : std::int32_t {
    addToReport = 0, ///< the report creation wizard's data page: adds tables and commands to the report
    chooseTable = 1, ///< Set Datasource Location: chooses a table
    logOn = 2,       ///< the Data Explorer dialog: logs servers on and off
};

/// The bitmaps of the items.
namespace ExplorerImage {
inline constexpr std::int32_t folder = 22748;
inline constexpr std::int32_t savedConnection = 22744; ///< 22745 when marked
inline constexpr std::int32_t fileSource = 22746;      ///< 22747 when marked; also a table
inline constexpr std::int32_t categoryFolder = 22750;
inline constexpr std::int32_t storedProcedure = 16775;
inline constexpr std::int32_t addCommand = 16906;
inline constexpr std::int32_t placeholder = 16583;
} // namespace ExplorerImage

/// The fixed names of the model, which are also its keys.
namespace ExplorerName {
inline constexpr wchar_t projectData[] = L"Project Data";
inline constexpr wchar_t dataSets[] = L"ADO.NET DataSets";
inline constexpr wchar_t dataEnvironment[] = L"Data Environment";
inline constexpr wchar_t currentConnections[] = L"Current Connections";
inline constexpr wchar_t favorites[] = L"Favorites";
inline constexpr wchar_t history[] = L"History";
inline constexpr wchar_t createNewConnection[] = L"Create New Connection";
inline constexpr wchar_t moreDataSources[] = L"More Data Sources";
inline constexpr wchar_t databaseFiles[] = L"Database Files";
inline constexpr wchar_t makeNewConnection[] = L"Make New Connection";
inline constexpr wchar_t findDatabaseFile[] = L"Find Database File";
inline constexpr wchar_t addCommand[] = L"Add Command";
inline constexpr wchar_t noItems[] = L"...no items found...";
inline constexpr wchar_t databaseDll[] = L"Database DLL";
} // namespace ExplorerName

/// What a tree gives its fillers.
struct DataExplorerContext
{
    ExplorerMode mode = ExplorerMode::logOn;
    /// The report's database; null when no report is open.
    DBDatabaseDefinition* definition = nullptr;
    /// Owns the message boxes of the fillers.
    HWND window = nullptr;
    /// Told after the report's tables changed.
    std::function<void()> tablesChanged;
    /// The working environment of the host: 0 the Visual Basic one, 1 the Visual Studio 7 one; the one that the host
    /// told the automation (HostDesignContext) when not given.
    std::int32_t environment = -1;
};

/// The model's root, built on first use; the tree's top items are made with it.
DbItem& buildDataExplorerModel(const DataExplorerContext& context);
/// Null before the first build and after a release.
DbItem* dataExplorerModel();
/// Deletes the shared model; the next tree builds it again.
void releaseDataExplorerModel();

/// Copies what the database options say a connection lists (kinds, limit, name patterns) to the explorer's options.
void applyExplorerOptions();

/// The driver modules that the data explorer leaves out: the setting's names between semicolons, the empty ones
/// dropped. The setting is read once a model.
std::vector<std::wstring> parseDriverExclusions(std::wstring_view setting);
bool isExcludedDriver(std::wstring_view driver);

/// The first child whose name is `name`, ignoring letter case; null for a null parent.
DbItem* findChildByName(DbItem* parent, std::wstring_view name);
/// The first child whose driver module is `driver`, ignoring letter case; null for a null parent.
DbItem* findChildByDriver(DbItem* parent, std::wstring_view driver);

/// The fillers of the model's items, and the operations that make, log on and add connections and tables.
class DataExplorerFiller
{
public:
    /// `files` does what "Find Database File" picks; without it the action is not offered.
    explicit DataExplorerFiller(const DataExplorerContext& context, DatabaseFileActions* files = nullptr)
        : m_context(context), m_files(files)
    {}

    /// Builds the item's children by its kind and name; `request` is 0 for an expansion or the kind of the action
    /// entry that was activated. True when the handler that ran succeeded.
    bool fillItem(DbItem& item, std::int32_t request, bool allowPrompt);
    /// The placeholder "...no items found..." under an item without children.
    static void addNoItemsPlaceholder(DbItem& item);

    bool expandCurrentConnections(DbItem& item);
    bool expandDataSourceType(DbItem& item);
    bool expandConnection(DbItem& item);
    bool expandCreateNewConnection(DbItem& item);
    /// Keeps the OLAP driver's item under the root's "Create New Connection", once that is filled, after every fill and
    /// whenever a tree is populated: Set Datasource
    /// Location adds it from the driver list when it is missing and the driver is not left out; the other modes
    /// remove it when the driver is left out. Without `drivers` the list is the engine's, and nothing is added when
    /// it cannot be read.
    void updateOlapDriverNode(DbItem& root, const std::vector<DbEngineObjectRef>* drivers = nullptr) const;
    /// The data sources that the installer advertises and has not installed yet.
    bool expandMoreDataSources(DbItem& item);
    /// Installs the item's data source; the item then stands for its driver.
    bool installDataSource(DbItem& item);
    bool makeNewConnection(DbItem& item);
    /// Logs the connection on and adds its item under `parent`, unless a child there holds it already.
    bool addConnection(DbItem& parent, QEPropertyBagRef connection);
    /// Asks for the logon as the database layer decides; false when it did not succeed. A failure other than a
    /// cancel is shown. A connection that logs on through an open one to the same database becomes that one.
    bool logOnConnection(QEPropertyBagRef& connection);
    /// Closes the item's connection.
    void logOffConnection(const DbItem& item);
    /// A connection, not yet logged on, made from a favourite's or a history entry's properties; null when they name
    /// none that can be made here.
    static QEPropertyBagRef openSavedEntry(const DbItem& item);
    /// Makes, and drops again, the connection of each saved entry below the folder.
    static void connectSavedEntries(const DbItem& folder);
    /// Gives a saved connection item a live connection, logged on.
    bool connectSavedConnection(DbItem& item);

    /// Sorts a connection's tables into their folders below `parent`.
    static void fillMetadataFolders(const std::vector<DbEngineObjectRef>& contents, DbItem& parent);

    /// Adds a table item to the report's definition: Status::notSupported without a report; with `force` off a table
    /// that the report has already is left alone.
    Status addTableToReport(const DbItem& item, bool force);
    /// Every table below the item.
    void addAllTables(DbItem& item);

    /// Adds the open connections that the item does not show yet.
    void refreshConnections(DbItem& item);
    /// The same for the item and every expanded item below it.
    void refreshConnectionsBelow(DbItem& item);

    /// A connection item whose connection is open.
    static bool isConnectionOpen(const DbItem& item);
    static QEPropertyBagRef connectionOf(const DbItem& item);
    /// The kind that the last "Create New Connection" was filled for; none of the modes at first.
    static std::int32_t createNewConnectionMode();

private:
    /// The filler of the item's kind and name; `refused` tells a refusal that changed nothing.
    bool dispatchFill(DbItem& item, std::int32_t request, bool allowPrompt, bool& refused);
    void notifyOwner() const;
    /// Adds the host's data-environment command that the item stands for; a command that the host no longer has is
    /// told to the user, and gives Status::notSupported.
    Status addDataEnvironmentCommand(const DbItem& item);
    /// The connections that the item's engine object lists, each a new child.
    bool addConnectionsOf(DbItem& item);
    /// With `remember` the connection enters the history.
    DbItem& addConnectionItem(DbItem& parent, DbEngineObjectRef object, bool remember);

    const DataExplorerContext& m_context;
    DatabaseFileActions* m_files;
};

/// Copies the connection's visible properties into the item's property list, a secret with an empty value; with
/// `remember` the connection enters the history.
void readConnectionAttributes(DbItem& item, bool remember = false);

} // namespace zentyr::ui
