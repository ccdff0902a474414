/*
 * Builds the one item tree that the data explorer's controls share, and fills its items on demand.
 * buildDataExplorerModel makes the top folders once; after that fillItem passes an item to
 * dispatchFill, which chooses the way to fill it by name, driver and kind. A connection item leads
 * through its engine object to a property bag, which is logged on before its contents are listed
 * and sorted into folders. The root, the driver exclusions and the mode of the last filled
 * connection folder are process-wide and last until releaseDataExplorerModel.
 */
#include "ui/explorer/DataExplorerModel.h"

#include "database/DBDatabaseDefinition.h"
#include "database/environment/DataEnvironmentCommands.h"
#include "database/environment/DataEnvironmentEnumeration.h"
#include "designer/interfaces/HostDesignContext.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/QEObjectRef.h"
#include "framework/Variant.h"
#include "framework/WaitCursor.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/Strings.h"
#include "support/system/Profile.h"
#include "support/user/MessageBoxes.h"
#include "ui/explorer/DataSourceInstaller.h"
#include "ui/explorer/DatabaseFileTypes.h"
#include "ui/explorer/ExplorerMessages.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer/HistoryEntry.h"
#include "ui/explorer-sources/DataEnvironmentFolder.h"
#include "ui/explorer-sources/DataSetsFolder.h"
#include "ui/explorer-sources/ExplorerConnectionNodes.h"
#include "ui/explorer-sources/DatabaseFileChoice.h"

#include <algorithm>
#include <msi.h>

#include <array>
#include <memory>
#include <optional>
#include <ranges>

namespace zentyr::ui {

namespace {

// Owns the whole tree. References and pointers to its items end with releaseDataExplorerModel.
std::unique_ptr<DbItem> sharedRoot;
std::vector<std::wstring> excludedDrivers;
// True only once a setting was found. Until then the default list applies, and each build looks in
// the registry again.
bool exclusionsRead = false;
/// No mode at all, so that the first tree of any mode fills the folder.
constexpr std::int32_t noMode = 3;
// The mode of the tree that last filled the "Create New Connection" folder, set at the end of
// expandCreateNewConnection.
std::int32_t newConnectionFolderMode = noMode;

constexpr wchar_t exclusionSetting[] = L"DataExplorerDLLExcludeList";
// Counted in characters; the buffer has one more, which stays zero as a terminator.
constexpr std::size_t exclusionSettingLength = 1023;

/// The folder that a table of each kind goes into, and its bitmap; in the order in which the folders are shown.
struct CategoryRow
{
    QETableKind kind;
    const wchar_t* folder;
    std::int32_t image;
};

constexpr CategoryRow categoryRows[] = {
    {QETableKind::table, L"Tables", ExplorerImage::fileSource},
    {QETableKind::view, L"Views", ExplorerImage::fileSource},
    {QETableKind::systemTable, L"System Tables", ExplorerImage::fileSource},
    {QETableKind::synonym, L"Synonyms", ExplorerImage::fileSource},
    {QETableKind::storedProcedure, L"Stored Procedures", ExplorerImage::storedProcedure},
    {QETableKind::alias, L"Alias", ExplorerImage::fileSource},
    {QETableKind::command, L"Rowset Tables", ExplorerImage::storedProcedure},
};
// One past the table kinds: with seven rows it is 7. It may index the array of members in
// fillMetadataFolders, but not categoryRows.
constexpr std::size_t qualifierCategory = std::size(categoryRows);
constexpr wchar_t qualifiersFolder[] = L"Qualifiers";
// For an object that belongs to no folder. It is no valid index and must be tested before either
// array is used.
constexpr std::size_t noCategory = SIZE_MAX;

// Gives the object's index in folder order: 0 for a table, 1 for a view, 4 for a stored procedure,
// 7 for a qualifier. A failed query and an unknown type or kind both give noCategory.
std::size_t categoryOf(const DbEngineObject& object)
{
    std::int32_t type = 0;
    if (failed(object.getType(type)))
        return noCategory;
    if (type == static_cast<std::int32_t>(DbEngineObjectType::qualifier))
        return qualifierCategory;
    QETableKind kind{};
    if (type != static_cast<std::int32_t>(DbEngineObjectType::table) || failed(object.getTableKind(kind)))
        return noCategory;
    const auto row = std::ranges::find(categoryRows, kind, &CategoryRow::kind);
    return row == std::end(categoryRows) ? noCategory : static_cast<std::size_t>(row - std::begin(categoryRows));
}

/// A driver's item under "Create New Connection".
std::unique_ptr<DbItem> makeDriverItem(DbEngineObjectRef object, const std::wstring& driver)
{
    auto child = std::make_unique<DbItem>(std::move(object));
    child->setKind(DbItemKind::dataSourceType);
    child->setImage(ExplorerImage::folder);
    child->setProperty(ExplorerName::databaseDll, driver);
    return child;
}

// Makes an item with or without an engine object behind it. The object's own name wins; `name` is
// used only when the item has none. The kind is set afterwards because the constructor that takes
// an object is not told it.
std::unique_ptr<DbItem> makeFolder(DbItemKind kind, const wchar_t* name, DbEngineObjectRef object = nullptr)
{
    auto item = object ? std::make_unique<DbItem>(std::move(object)) : std::make_unique<DbItem>(kind);
    item->setKind(kind);
    if (item->getName().empty())
        item->setName(name);
    item->setImage(ExplorerImage::folder);
    return item;
}

/// The setting's names; none when there is no setting, for the user or the machine.
std::optional<std::vector<std::wstring>> readExclusionSetting()
{
    const std::wstring key = std::wstring(installationKey) + L"\\DatabaseOptions";
    // The user's setting comes before the machine's, and the first one that reads ends the search:
    // the two lists are not merged.
    for (const HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        std::array<wchar_t, exclusionSettingLength + 1> text{};
        // RegGetValueW counts in bytes, not characters. A value too long for the buffer fails the
        // call, and the next hive is tried.
        DWORD size = static_cast<DWORD>(exclusionSettingLength * sizeof(wchar_t));
        if (RegGetValueW(hive, key.c_str(), exclusionSetting, RRF_RT_REG_SZ, nullptr, text.data(), &size) ==
            ERROR_SUCCESS)
            return parseDriverExclusions(text.data());
    }
    return std::nullopt;
}

/// Left out while no setting names others.
constexpr std::wstring_view defaultExcludedDrivers[] = {L"ztdb_dataset.dll", L"ztdb_query.dll", L"ztdb_cdo.dll",
                                                        L"ztdb_dictionary.dll"};
/// Left out whatever the setting says.
constexpr wchar_t alwaysExcludedDriver[] = L"ztdb_JavaBeans.dll";
// Its item under "Create New Connection" depends on the explorer's mode; updateOlapDriverNode
// keeps it right after each fill.
constexpr const wchar_t* olapDriver = QEDriver::olap;

/// The order that adding each item sorted (DbItem::addChild) would give: by key ignoring case, and of equal keys the
/// one added last first.
void placeInOrder(std::vector<std::unique_ptr<DbItem>>& items, bool byDescription)
{
    // When ordering by description, an item without one takes its place by name.
    const auto keyOf = [byDescription](const DbItem& item) -> const std::wstring& {
        return byDescription && !item.getDescription().empty() ? item.getDescription() : item.getName();
    };
    // Reversing first lets the stable sort leave the later of two equal keys in front. Orders,
    // Items, ORDERS is reversed to ORDERS, Items, Orders and sorted to Items, ORDERS, Orders.
    std::ranges::reverse(items);
    std::ranges::stable_sort(
        items, [&](const auto& a, const auto& b) { return compareStringsNoCase(keyOf(*a), keyOf(*b)) < 0; });
}

// The drivers that dispatchFill sends to the file dialog, and refuses when there is no report
// definition.
bool isFileDriver(std::wstring_view driver)
{
    return equalsNoCase(driver, QEDriver::query) || equalsNoCase(driver, QEDriver::dictionary);
}

} // namespace

// The model.

DbItem* dataExplorerModel()
{
    return sharedRoot.get();
}

// The first call decides the folders of the tree, including the one for the host's environment.
// Later calls return the same root and change only which items are expanded, apart from putting
// back a missing "Current Connections" folder.
DbItem& buildDataExplorerModel(const DataExplorerContext& context)
{
    if (!exclusionsRead) {
        // A setting that exists but names nothing still counts as read, and so turns the default
        // exclusions off.
        if (auto setting = readExclusionSetting()) {
            excludedDrivers = std::move(*setting);
            exclusionsRead = true;
        }
    }
    if (!sharedRoot) {
        auto root = std::make_unique<DbItem>(DbItemKind::root);
        root->setImage(ExplorerImage::folder);
        DbItem& project = root->addChild(makeFolder(DbItemKind::projectData, ExplorerName::projectData), false, false);
        // A negative environment in the context means that the host's design context is asked.
        const std::int32_t environment =
            context.environment >= 0 ? context.environment : HostDesignContext::current().getWorkingEnvironment();
        if (environment == ztVS7)
            project.addChild(makeFolder(DbItemKind::folder, ExplorerName::dataSets), false, false);
        else if (environment == ztVB)
            project.addChild(makeFolder(DbItemKind::folder, ExplorerName::dataEnvironment), false, false);
        root->addChild(
            makeFolder(DbItemKind::folder, ExplorerName::currentConnections, ExplorerRoot::get().openConnections()),
            false, false);
        root->addChild(makeFolder(DbItemKind::folder, ExplorerName::favorites), false, false);
        root->addChild(makeFolder(DbItemKind::folder, ExplorerName::history), false, false);
        root->addChild(makeFolder(DbItemKind::newConnection, ExplorerName::createNewConnection), false, false);
        // Published only when complete: if building throws, the partial tree goes with the local
        // pointer and the next call starts afresh.
        sharedRoot = std::move(root);
    }
    if (context.mode == ExplorerMode::logOn || getDatabaseOptions().autoExpandCurrentConnection) {
        DbItem* current = sharedRoot->findByName(DbSearch::down, ExplorerName::currentConnections, DbItem::anyDepth);
        // The folder may be gone from a tree that was built earlier; it is then made again as the
        // first child.
        if (!current)
            current = &sharedRoot->insertFirstChild(makeFolder(DbItemKind::folder, ExplorerName::currentConnections,
                                                               ExplorerRoot::get().openConnections()));
        // Every ancestor must be expanded as well, since a tree control inserts the children of
        // expanded items only.
        for (DbItem* item = current; item; item = item->parent())
            item->setExpanded(true);
    }
    sharedRoot->setExpanded(true);
    return *sharedRoot;
}

// Puts all process-wide state back to its start, so that the next build reads the exclusion
// setting again. No tree node may use its item after this.
void releaseDataExplorerModel()
{
    sharedRoot.reset();
    excludedDrivers.clear();
    exclusionsRead = false;
    newConnectionFolderMode = noMode;
}

// Splits at semicolons and drops empty parts; spaces are kept as part of a name. "a.dll;;b.dll"
// gives a.dll and b.dll. expandCreateNewConnection reads the preferred driver order with it too.
std::vector<std::wstring> parseDriverExclusions(std::wstring_view setting)
{
    std::vector<std::wstring> names;
    while (!setting.empty()) {
        // Without a further semicolon find gives npos, which min turns into the end of the text.
        // The same limit below keeps remove_prefix from going past the end after the last name.
        const std::size_t end = std::min(setting.find(L';'), setting.size());
        if (end > 0)
            names.emplace_back(setting.substr(0, end));
        setting.remove_prefix(std::min(end + 1, setting.size()));
    }
    return names;
}

bool isExcludedDriver(std::wstring_view driver)
{
    const auto named = [&](std::wstring_view name) { return equalsNoCase(name, driver); };
    if (named(alwaysExcludedDriver))
        return true;
    // A setting replaces the default list and does not add to it: a default driver that the
    // setting leaves out is offered.
    return exclusionsRead ? std::ranges::any_of(excludedDrivers, named)
                          : std::ranges::any_of(defaultExcludedDrivers, named);
}

// Looks at direct children only, ignoring case, and gives the first match. A null parent gives
// null, so a lookup's result can be passed on untested.
DbItem* findChildByName(DbItem* parent, std::wstring_view name)
{
    for (std::size_t index = 0; parent && index < parent->childCount(); ++index) {
        if (equalsNoCase(parent->childAt(index).getName(), name))
            return &parent->childAt(index);
    }
    return nullptr;
}

// Like findChildByName, but by the driver's module name, which stays the same whatever the item is
// called.
DbItem* findChildByDriver(DbItem* parent, std::wstring_view driver)
{
    for (std::size_t index = 0; parent && index < parent->childCount(); ++index) {
        if (equalsNoCase(parent->childAt(index).getDriverName(), driver))
            return &parent->childAt(index);
    }
    return nullptr;
}

// Copies the user's database options into the explorer root that all connections share.
// expandConnection calls it before each listing, so that a changed option counts from the next
// expansion.
void applyExplorerOptions()
{
    const DatabaseOptions& database = getDatabaseOptions();
    ExplorerOptions& options = ExplorerRoot::get().options();
    options.baseTables = database.includeBaseTables;
    options.views = database.includeViews;
    options.systemTables = database.includeSystemTables;
    // One switch serves both options here, so either of them turns it on.
    options.synonyms = database.includeSynonyms || database.includeAliases;
    options.storedProcedures = database.includeStoredProcedures;
    options.tableLimit = database.maxTables;
    options.tableNameLike = database.tableNameLike;
    options.ownerNameLike = database.ownerNameLike;
}

namespace {

/// The types that the file dialog offers for a driver that reads no files of its own.
std::vector<FileFilterPair> databaseFileTypes()
{
    DatabaseFileTypes types;
    std::vector<FileFilterPair> pairs;
    // When the list of types does not load, the result is empty and the dialog is still opened by
    // the callers.
    if (types.load()) {
        for (std::size_t index = 0; index < types.count(); ++index)
            pairs.push_back({types.description(index), types.pattern(index)});
    }
    return pairs;
}

} // namespace

// The dispatch.

std::int32_t DataExplorerFiller::createNewConnectionMode()
{
    return newConnectionFolderMode;
}

// Fills the item and then brings the OLAP driver's node into line with the mode. The order
// matters, because filling "Create New Connection" rebuilds the very folder that the node sits in.
// A refused request leaves the tree as it was.
bool DataExplorerFiller::fillItem(DbItem& item, std::int32_t request, bool allowPrompt)
{
    bool refused = false;
    const bool filled = dispatchFill(item, request, allowPrompt, refused);
    if (DbItem* root = dataExplorerModel(); root && !refused)
        updateOlapDriverNode(*root);
    return filled;
}

// Names and drivers that need files are handled first, the rest by kind. A request equal to
// DbItemKind::action asks for a new connection or file at once; any other lists what exists and
// prompts only when that is nothing and `allowPrompt` is set.
bool DataExplorerFiller::dispatchFill(DbItem& item, std::int32_t request, bool allowPrompt, bool& refused)
{
    std::wstring driver;
    if (item.getObject() && failed(item.getObject()->getDriverName(driver)))
        driver.clear();
    const std::wstring& name = item.getName();
    const DbItemKind kind = item.getKind();

    // This must come before the switch: file drivers are of the kind dataSourceType as well, and
    // would otherwise be given a logon in place of the file dialog.
    if (name == ExplorerName::databaseFiles ||
        (kind == DbItemKind::dataSourceType &&
         (startsWith(driver, L"ztdb_p2b", Case::ignore) || isFileDriver(driver)))) {
        if (!m_context.definition && isFileDriver(driver)) {
            showResourceMessageBoxForWindow(m_context.window, operationNotAvailableCaption, operationNeedsReport,
                                            MB_OK | MB_ICONEXCLAMATION);
            refused = true;
            return false;
        }
        // Picking the files belongs to the dialog of the database files. An expansion lists the connections that
        // the driver has already, and asks for a file only when there are none.
        if (request == static_cast<std::int32_t>(DbItemKind::action)) {
            if (m_files)
                findDatabaseFile(item, databaseFileTypes(), *m_files);
        } else {
            // The "Database Files" folder is no dataSourceType, so expandDataSourceType adds
            // nothing to it and the dialog follows when prompting is allowed.
            item.deleteChildren();
            expandDataSourceType(item);
            if (!item.hasChildren() && allowPrompt && m_files)
                findDatabaseFile(item, databaseFileTypes(), *m_files);
        }
        if (item.hasChildren())
            item.addActionChild(ExplorerName::findDatabaseFile);
        // The answer tells whether the item has something to show, whatever the dialog returned.
        return item.hasChildren();
    }
    switch (kind) {
    case DbItemKind::newConnection:
        if (name == ExplorerName::createNewConnection) {
            item.deleteChildren();
            return expandCreateNewConnection(item);
        }
        if (name == ExplorerName::moreDataSources) {
            item.deleteChildren();
            return expandMoreDataSources(item);
        }
        return false;
    case DbItemKind::folder:
        // Emptied before the name is looked at, so a folder with an unknown name ends up empty and
        // gives false.
        item.deleteChildren();
        if (name == ExplorerName::currentConnections)
            return expandCurrentConnections(item);
        if (name == ExplorerName::favorites || name == ExplorerName::history) {
            // Read anew at each expansion: another process may have written them since.
            const bool read = name == ExplorerName::favorites ? readFavorites(item) : readHistory(item);
            connectSavedEntries(item);
            return read;
        }
        if (name == ExplorerName::dataSets)
            return expandDataSets(item, HostDesignContext::current().getDataObject(),
                                  HostDesignContext::current().getDataSets());
        if (name == ExplorerName::dataEnvironment) {
            DataEnvironmentLists lists;
            return expandDataEnvironments(item, HostDesignContext::current().getDataObject(), lists);
        }
        return false;
    case DbItemKind::repositoryRoot:
    case DbItemKind::repositoryFolder:
        // The repository refuses every session: the refusal is the thread's current error, and nothing is added.
        ignoreStatus(getComErrorDescription(E_ACCESSDENIED));
        // Only a folder loses its children here; the root keeps those it has.
        if (kind == DbItemKind::repositoryFolder)
            item.deleteChildren();
        return false;
    case DbItemKind::installableSource:
        // Once installed the item stands for its driver, and is filled as one.
        return installDataSource(item) && fillItem(item, request, allowPrompt);
    case DbItemKind::dataSourceType: {
        bool filled = false;
        if (request == static_cast<std::int32_t>(DbItemKind::action)) {
            filled = makeNewConnection(item);
        } else {
            // The old children go first, because expandDataSourceType appends and would list each
            // connection twice.
            item.deleteChildren();
            filled = expandDataSourceType(item);
            if (!item.hasChildren() && allowPrompt)
                filled = makeNewConnection(item);
        }
        if (item.hasChildren())
            item.addActionChild(ExplorerName::makeNewConnection);
        return filled;
    }
    case DbItemKind::connection:
    // A qualifier is filled in the same way as a connection, through the connection that its
    // object reports.
    case DbItemKind::qualifier: item.deleteChildren(); return expandConnection(item);
    default: return false;
    }
}

// Gives an item that was filled without result one child that says so. It does nothing when there
// are children; refreshConnections takes the placeholder out again before it adds connections.
void DataExplorerFiller::addNoItemsPlaceholder(DbItem& item)
{
    if (item.hasChildren())
        return;
    auto placeholder = std::make_unique<DbItem>(DbItemKind::placeholder);
    placeholder->setName(ExplorerName::noItems);
    placeholder->setImage(ExplorerImage::placeholder);
    placeholder->setSelectedImage(ExplorerImage::placeholder);
    placeholder->setExpandable(false);
    item.addChild(std::move(placeholder), false, false);
}

// Connections.

DbItem& DataExplorerFiller::addConnectionItem(DbItem& parent, DbEngineObjectRef object, bool remember)
{
    auto item = std::make_unique<DbItem>(std::move(object));
    item->setImage(ExplorerImage::savedConnection);
    DbItem& added = parent.addChild(std::move(item), false, false);
    // Works on the item in its final place in the tree; with `remember` the connection may also be
    // entered in the history.
    readConnectionAttributes(added, remember);
    return added;
}

// Rebuilds a connection from the properties of a saved entry, without logging on. An empty result
// means that the entry names no driver and is no file, or that the engine did not accept it; no
// error is left behind.
QEPropertyBagRef DataExplorerFiller::openSavedEntry(const DbItem& item)
{
    std::wstring driver;
    std::wstring type;
    item.getProperty(L"Database DLL Name", driver);
    // The driver may stand under either of two keys; the second is read only when the first gives
    // nothing.
    if (driver.empty())
        item.getProperty(ExplorerName::databaseDll, driver);
    item.getProperty(L"Datasource Type", type);
    std::wstring text;
    if (type == L"File") {
        std::wstring directory;
        item.getProperty(L"Directory", directory);
        appendConnectionItem(text, QEPropertyName::dataFile, directory);
        // A file entry is opened by its path alone. Clearing the driver keeps setDatabaseDll from
        // being called below.
        driver.clear();
    } else if (driver.empty()) {
        // An older server's entry, which names no driver, is the report's to convert.
        return {};
    } else {
        // The entry's properties, as the connection had them; a secret was kept empty, and is asked for again.
        std::wstring key;
        std::wstring value;
        // nextProperty gives the position to go on from, and 0 ends the loop.
        for (std::size_t position = 0; (position = item.nextProperty(key, value, position)) != 0;) {
            // The driver is no connection property and is set separately below, so both of its
            // keys are left out. Empty values are left out too, among them the secrets that
            // readConnectionAttributes blanked.
            if (key != ExplorerName::databaseDll && key != L"Database DLL Name" && !value.empty())
                appendConnectionItem(text, key, value);
        }
    }
    QEPropertyBagRef connection;
    if (failed(QEPropertyBagRef::create(text, connection)) ||
        (!driver.empty() && failed(connection.setDatabaseDll(driver)))) {
        clearCurrentError();
        return {};
    }
    return connection;
}

void DataExplorerFiller::connectSavedEntries(const DbItem& folder)
{
    // Each entry's connection is made and dropped at once: what it tells of the entry is not kept.
    for (std::size_t index = 0; index < folder.childCount(); ++index)
        openSavedEntry(folder.childAt(index));
}

// Gives a saved entry its engine object, after which it works like any other connection item. An
// item that already has an object is refused, so the caller tests for that first.
bool DataExplorerFiller::connectSavedConnection(DbItem& item)
{
    if (item.getKind() != DbItemKind::connection || item.getObject())
        return false;
    QEPropertyBagRef connection = openSavedEntry(item);
    if (!connection || !logOnConnection(connection))
        return false;
    // Asked for only after the logon, because logOnConnection may have put a matching open
    // connection in place of this one.
    DbEngineObjectRef object = ExplorerRoot::get().objectFor(connection);
    if (!object)
        return false;
    item.setObject(std::move(object));
    item.setImage(ExplorerImage::savedConnection);
    // A successful reconnection is offered to the history again.
    readConnectionAttributes(item, true);
    return true;
}

// Appends one item for each connection that the engine object lists. An empty list is a success;
// false means that there is no object or that the listing failed. The caller must have emptied the
// item.
bool DataExplorerFiller::addConnectionsOf(DbItem& item)
{
    if (!item.getObject())
        return false;
    std::vector<DbEngineObjectRef> connections;
    if (failed(item.getObject()->getChildren(connections))) {
        clearCurrentError();
        return false;
    }
    // These connections were only listed, not newly made, so they are not entered in the history.
    for (DbEngineObjectRef& connection : connections)
        addConnectionItem(item, std::move(connection), false);
    return true;
}

bool DataExplorerFiller::expandCurrentConnections(DbItem& item)
{
    return item.getName() == ExplorerName::currentConnections && addConnectionsOf(item);
}

bool DataExplorerFiller::expandDataSourceType(DbItem& item)
{
    return item.getKind() == DbItemKind::dataSourceType && addConnectionsOf(item);
}

// Gets from an item to its connection: engine object, its connection as IUnknown, then
// IQEConnection. A step that fails gives an empty reference, which callers must test.
QEPropertyBagRef DataExplorerFiller::connectionOf(const DbItem& item)
{
    ComPtr<IUnknown> object;
    if (!item.getObject() || failed(item.getObject()->getConnection(object)) || !object)
        return {};
    ComPtr<IQEConnection> connection;
    if (FAILED(object->QueryInterface(__uuidof(IQEConnection), reinterpret_cast<void**>(connection.put()))))
        return {};
    return QEPropertyBagRef(std::move(connection));
}

// The kind is tested first, so tables, folders and qualifiers keep their normal image without a
// connection being looked up.
bool DataExplorerFiller::isConnectionOpen(const DbItem& item)
{
    if (item.getKind() != DbItemKind::connection)
        return false;
    const QEPropertyBagRef connection = connectionOf(item);
    return connection && connection.isConnected();
}

// True means that `connection` is open on return, but it may then be another object than the one
// passed in. Callers must go on with the reference as it stands afterwards.
bool DataExplorerFiller::logOnConnection(QEPropertyBagRef& connection)
{
    if (!connection)
        return false;
    if (connection.isConnected(true))
        return true;
    const WaitCursor wait;
    // The user is prompted only when needed, and the report's definition, if there is one, goes
    // along with the logon.
    const Status status = connection.openConnection(
        {.definition = m_context.definition, .promptMode = LogonPromptMode::whenNeeded, .registers = true});
    if (status == Status::ok) {
        // A logon to a database that an open connection reaches already goes through that one: it stands for both.
        QEPropertyBagRef match;
        if (succeeded(connection.findMatchingConnection(match, true)) && match)
            connection = std::move(match);
        else
            clearCurrentError();
        return true;
    }
    // Cancelling is the user's own choice and shows no message; other failures are shown before
    // false is returned.
    if (status == Status::userCancelled)
        clearCurrentError();
    else
        ignoreStatus(showError(status, m_context.window));
    return false;
}

// A connection that is missing or not open is passed over without a message; only a logoff that
// fails is shown.
void DataExplorerFiller::logOffConnection(const DbItem& item)
{
    const QEPropertyBagRef connection = connectionOf(item);
    if (!connection || !connection.isConnected(true))
        return;
    if (const Status status = connection.logOff(true); failed(status))
        ignoreStatus(showError(status, m_context.window));
}

// Fills a connection or a qualifier in fixed steps: get an engine object, log on if needed,
// register with the report, list the contents, place them in folders. It appends to the item, so
// the caller empties it first. Failing before the listing adds nothing.
bool DataExplorerFiller::expandConnection(DbItem& item)
{
    if (item.getKind() != DbItemKind::connection && item.getKind() != DbItemKind::qualifier)
        return false;
    // A saved entry carries no engine object; it is opened from its properties.
    if (!item.getObject() && !connectSavedConnection(item))
        return false;
    QEPropertyBagRef connection = connectionOf(item);
    if (!connection)
        return false;
    if (!connection.isConnected() && !logOnConnection(connection))
        return false;
    // Done for the connection only, not again for each qualifier inside it.
    if (item.getKind() == DbItemKind::connection && m_context.definition) {
        // The report keeps the logon, so that its tables of this connection read without asking again.
        if (failed(connection.registerConnection())) {
            clearCurrentError();
            return false;
        }
    }
    applyExplorerOptions();
    std::vector<DbEngineObjectRef> contents;
    const Status listed = item.getObject()->getChildren(contents);
    if (failed(listed)) {
        // A failed listing is shown, but the command entry below may still be added; the result
        // then is false although the item has a child.
        ignoreStatus(showError(listed, m_context.window));
    } else {
        const WaitCursor wait;
        fillMetadataFolders(contents, item);
    }
    // A connection that runs commands offers one; a database or an owner inside it does not.
    if (canExecuteCommand(item, connection)) {
        auto command = std::make_unique<DbItem>(DbItemKind::addCommand);
        command->setName(ExplorerName::addCommand);
        command->setImage(ExplorerImage::addCommand);
        command->setSelectedImage(ExplorerImage::addCommand);
        command->setExpandable(false);
        // Inserted after the contents, at the front, so that it stands above the tables and
        // folders.
        item.insertFirstChild(std::move(command));
    }
    return succeeded(listed);
}

// Three tables and two views give a "Tables" and a "Views" folder; five tables alone are placed
// directly under `parent`. The folders follow the order of categoryRows, with the qualifiers last,
// whatever order the engine lists the objects in.
void DataExplorerFiller::fillMetadataFolders(const std::vector<DbEngineObjectRef>& contents, DbItem& parent)
{
    // One kind of object alone goes straight under the connection; several kinds each go into their folder.
    std::size_t reference = noCategory;
    bool mixed = false;
    // Stops at the first object that differs from the first one, since one difference is enough to
    // need folders.
    for (std::size_t index = 0; index < contents.size() && !mixed; ++index) {
        if (!contents[index])
            continue;
        const std::size_t category = categoryOf(*contents[index]);
        if (index == 0)
            reference = category;
        else
            mixed = category != reference;
    }
    const DatabaseOptions& options = getDatabaseOptions();
    const bool sorted = options.sortTableNames;
    // Captions that show both name and description begin with the name, so that mode sorts by name
    // too.
    const bool byDescription = options.displayFieldBy == DisplayFieldBy::description;

    // Each category's items, placed all at once: one sorted insertion at a time would compare every table with all
    // that came before it.
    std::array<std::vector<std::unique_ptr<DbItem>>, qualifierCategory + 1> members;
    for (const DbEngineObjectRef& object : contents) {
        if (!object)
            continue;
        const std::size_t category = categoryOf(*object);
        if (category == noCategory)
            continue;
        auto item = std::make_unique<DbItem>(object);
        // Qualifiers have no row in the table, so their index must not reach categoryRows.
        item->setImage(category == qualifierCategory ? ExplorerImage::categoryFolder : categoryRows[category].image);
        members[category].push_back(std::move(item));
    }
    std::vector<std::unique_ptr<DbItem>> folders;
    for (std::size_t category = 0; category < members.size(); ++category) {
        auto& items = members[category];
        if (items.empty())
            continue;
        // Sorting stays within a category; it does not change the order of the folders.
        if (sorted)
            placeInOrder(items, byDescription);
        DbItem* folder = &parent;
        if (mixed) {
            const bool qualifiers = category == qualifierCategory;
            auto& made = folders.emplace_back(
                std::make_unique<DbItem>(qualifiers ? DbItemKind::qualifier : DbItemKind::metadataFolder));
            made->setName(qualifiers ? qualifiersFolder : categoryRows[category].folder);
            made->setImage(ExplorerImage::categoryFolder);
            // Stays valid while the vector grows, because each folder lives on the heap and only
            // its owning pointer moves.
            folder = made.get();
        }
        // The items are in their final order already, so they are appended unsorted.
        for (auto& item : items)
            folder->addChild(std::move(item), false, false);
    }
    for (auto& folder : folders)
        parent.addChild(std::move(folder), false, false);
}

// Lists the drivers that are not excluded, sorted together with the "Database Files" folder, and
// puts "More Data Sources" at the end. The preferred drivers are then moved to the front. If the
// drivers cannot be listed, the two folders are still added.
bool DataExplorerFiller::expandCreateNewConnection(DbItem& item)
{
    std::vector<DbEngineObjectRef> drivers;
    if (succeeded(ExplorerRoot::get().getDrivers(drivers))) {
        for (DbEngineObjectRef& object : drivers) {
            std::wstring driver;
            if (!object || failed(object->getDriverName(driver)) || driver.empty() || isExcludedDriver(driver))
                continue;
            item.addChild(makeDriverItem(std::move(object), driver), true, false);
        }
    }
    item.addChild(makeFolder(DbItemKind::folder, ExplorerName::databaseFiles), true, false);
    item.addChild(makeFolder(DbItemKind::newConnection, ExplorerName::moreDataSources), false, false);

    // The drivers that the user puts first, in the order of the setting.
    std::wstring order = getDatabaseOptions().dataExplorerDatabaseOrder;
    if (order.empty())
        order = loadString(static_cast<unsigned>(databaseOrderDefault));
    const std::vector<std::wstring> preferred = parseDriverExclusions(order);
    // Each match is moved to the very front, so the names are taken from last to first: for "a;b",
    // b moves first and then a, which leaves a on top.
    for (auto name = preferred.rbegin(); name != preferred.rend(); ++name) {
        for (std::size_t index = 0; index < item.childCount(); ++index) {
            if (equalsNoCase(item.childAt(index).getDriverName(), *name)) {
                item.insertFirstChild(item.removeChildAt(index));
                // Leaves the search at once: only the first child of that driver moves, and the
                // removal has shifted the indices.
                break;
            }
        }
    }
    newConnectionFolderMode = static_cast<std::int32_t>(m_context.mode);
    return true;
}

// In the mode chooseTable the OLAP driver's item is added if it is missing and not excluded. In
// other modes nothing is added, and an item already there is taken out only when the driver is
// excluded. A caller that has the driver list at hand can pass it and spare a second query.
void DataExplorerFiller::updateOlapDriverNode(DbItem& root, const std::vector<DbEngineObjectRef>* drivers) const
{
    DbItem* folder = findChildByName(&root, ExplorerName::createNewConnection);
    // A folder that was not filled yet is left empty, since its children would make it look
    // filled.
    if (!folder || !folder->hasChildren())
        return;
    DbItem* existing = findChildByDriver(folder, olapDriver);
    const bool excluded = isExcludedDriver(olapDriver);
    if (m_context.mode != ExplorerMode::chooseTable) {
        if (existing && excluded)
            folder->removeChild(*existing).reset();
        return;
    }
    if (existing || excluded)
        return;
    std::vector<DbEngineObjectRef> listed;
    if (!drivers) {
        if (failed(ExplorerRoot::get().getDrivers(listed))) {
            clearCurrentError();
            return;
        }
        drivers = &listed;
    }
    for (const DbEngineObjectRef& object : *drivers) {
        std::wstring driver;
        if (object && succeeded(object->getDriverName(driver)) && equalsNoCase(driver, olapDriver)) {
            // The list may be the caller's, so the reference is copied here and not moved out of
            // it.
            folder->addChild(makeDriverItem(object, driver), true, false);
            return;
        }
    }
}

bool DataExplorerFiller::expandMoreDataSources(DbItem& item)
{
    if (item.getName() != ExplorerName::moreDataSources)
        return false;
    DataSourceInstaller& installer = dataSourceInstaller();
    std::wstring qualifier;
    std::wstring name;
    // The index counts every enumerated entry, also those passed over. INSTALLMODE_EXISTING only
    // asks whether the component is there and installs nothing; ERROR_FILE_NOT_FOUND is the answer
    // for one that is advertised but absent.
    for (DWORD index = 0; installer.enumerate(index, qualifier, name) == ERROR_SUCCESS; ++index) {
        // Only what is advertised and not installed yet; an installed driver is listed with the others.
        if (installer.provide(qualifier, static_cast<DWORD>(INSTALLMODE_EXISTING)) != ERROR_FILE_NOT_FOUND ||
            isExcludedDriver(qualifier))
            continue;
        auto source = std::make_unique<DbItem>(DbItemKind::installableSource);
        source->setImage(ExplorerImage::folder);
        source->setName(name);
        // Kept as the driver name because installDataSource finds the installed driver by it.
        source->setDriverName(qualifier);
        source->setInstallQualifier(qualifier);
        item.addChild(std::move(source), true, false);
    }
    return true;
}

// Installs the component if needed and then gives the item the engine object of its driver. The
// drivers are listed after the installation, since the new one has to be among them. On false the
// item is unchanged.
bool DataExplorerFiller::installDataSource(DbItem& item)
{
    if (dataSourceInstaller().provide(item.getInstallQualifier(), static_cast<DWORD>(INSTALLMODE_DEFAULT)) !=
        ERROR_SUCCESS)
        return false;
    std::vector<DbEngineObjectRef> drivers;
    if (failed(ExplorerRoot::get().getDrivers(drivers))) {
        clearCurrentError();
        return false;
    }
    for (DbEngineObjectRef& driver : drivers) {
        std::wstring module;
        // The installer's qualifier is the driver's module name, letter for letter.
        if (driver && succeeded(driver->getDriverName(module)) && module == item.getDriverName()) {
            item.setObject(std::move(driver));
            return true;
        }
    }
    return false;
}

// Starts from a connection that holds nothing but the driver of the item; the logon in
// addConnection asks for the rest.
bool DataExplorerFiller::makeNewConnection(DbItem& item)
{
    std::wstring driver;
    if (!item.getObject() || failed(item.getObject()->getDriverName(driver)))
        return false;
    QEPropertyBagRef connection;
    if (failed(QEPropertyBagRef::create({}, connection)) || failed(connection.setDatabaseDll(driver))) {
        clearCurrentError();
        return false;
    }
    return addConnection(item, std::move(connection));
}

// Logs on and adds the connection under `parent`. False means that the logon failed or that
// `parent` already shows this connection. When the explorer root has no object for it, the logon
// still counts as success, though no item is added.
bool DataExplorerFiller::addConnection(DbItem& parent, QEPropertyBagRef connection)
{
    if (!logOnConnection(connection))
        return false;
    DbEngineObjectRef object = ExplorerRoot::get().objectFor(connection);
    if (!object)
        return true;
    // A temporary item, made only to compare connections; it does not enter the tree.
    DbItem probe(object);
    for (std::size_t index = 0; index < parent.childCount(); ++index) {
        if (parent.childAt(index).hasSameConnection(probe))
            return false;
    }
    DbItem& added = addConnectionItem(parent, std::move(object), true);
    // For a mere logon the connection itself is enough; in the other modes its contents are listed
    // and opened right away.
    if (m_context.mode != ExplorerMode::logOn) {
        expandConnection(added);
        added.setExpanded(true);
    }
    return true;
}

// Adds the connections that were opened since the item was filled. Items already shown keep their
// place and children, and connections that have gone are not removed. Only data source types and
// "Current Connections" are brought up to date.
void DataExplorerFiller::refreshConnections(DbItem& item)
{
    // When nothing but a placeholder is there, it is removed first, so that it does not stay next
    // to real connections.
    if (item.hasChildren() &&
        std::ranges::none_of(std::views::iota(std::size_t{0}, item.childCount()), [&](std::size_t index) {
            return item.childAt(index).getKind() != DbItemKind::placeholder;
        }))
        item.removeChildAt(0).reset();
    if (item.getKind() != DbItemKind::dataSourceType && item.getName() != ExplorerName::currentConnections)
        return;
    if (!item.getObject())
        return;
    std::vector<DbEngineObjectRef> objects;
    if (failed(item.getObject()->getChildren(objects))) {
        clearCurrentError();
        return;
    }
    for (DbEngineObjectRef& object : objects) {
        if (!object)
            continue;
        // Compared by connection and not by name, so two connections of the same name are both
        // shown.
        DbItem probe(object);
        bool shown = false;
        for (std::size_t index = 0; index < item.childCount() && !shown; ++index)
            shown = item.childAt(index).hasSameConnection(probe);
        if (shown)
            continue;
        addConnectionItem(item, std::move(object), false);
        if (item.getKind() == DbItemKind::dataSourceType)
            item.addActionChild(ExplorerName::makeNewConnection);
    }
}

// Goes down through expanded items only. Each item is refreshed before its children are counted,
// so newly added ones are visited too.
void DataExplorerFiller::refreshConnectionsBelow(DbItem& item)
{
    if (!item.isExpanded())
        return;
    refreshConnections(item);
    for (std::size_t index = 0; index < item.childCount(); ++index)
        refreshConnectionsBelow(item.childAt(index));
}

// Tables.

Status DataExplorerFiller::addTableToReport(const DbItem& item, bool force)
{
    if (!m_context.definition)
        return Status::notSupported;
    // An item without an engine object can still be a command of the host's data environment;
    // anything else is passed over as success.
    if (!item.getObject())
        return item.getDataEnvironmentFlag() ? addDataEnvironmentCommand(item) : Status::ok;
    std::int32_t type = 0;
    RETURN_IF_ERROR(item.getObject()->getType(type));
    // Folders, qualifiers and other objects that are no table are no error: there is just nothing
    // to add.
    if (type != static_cast<std::int32_t>(DbEngineObjectType::table))
        return Status::ok;
    ComPtr<IQETable> table;
    RETURN_IF_ERROR(item.getObject()->getTable(table));
    if (!table)
        return Status::notSupported;
    // The report names its tables by alias, which starts as the table's own name.
    if (!force && m_context.definition->findTableByAlias(table->alias()))
        return Status::ok;
    const Status added =
        m_context.definition->addTable(QEObjectRef(table), {.openFirst = true, .promptForParameters = true});
    if (added != Status::ok) {
        if (added == Status::userCancelled)
            clearCurrentError();
        else
            ignoreStatus(showError(added, m_context.window));
    }
    // The owner is told after a failed or cancelled attempt as well, so it must not take the call
    // as proof of a new table.
    notifyOwner();
    return added;
}

// Finds the command again in the host's present project, because the item holds no engine object.
// The definition is used without a test, so the caller must have made sure that there is one, as
// addTableToReport does.
Status DataExplorerFiller::addDataEnvironmentCommand(const DbItem& item)
{
    DataEnvironmentLists lists;
    if (FAILED(enumerateDataEnvironment(HostDesignContext::current().getDataObject(), lists)))
        return Status::notSupported;
    Status added = Status::notSupported;
    // The command points into `lists`, which therefore has to live until the table is added.
    if (const DataEnvironmentItem* command = findDataEnvironmentCommand(item, lists.commands)) {
        std::wstring source;
        ComPtr<IDispatch> commandObject;
        ComPtr<IDispatch> connectionObject;
        if (SUCCEEDED(
                getDataEnvironmentCommandSource(*command, lists.connections, source, commandObject, connectionObject)))
            added = addAdoCommandTable(*m_context.definition, commandObject.get(), connectionObject.get(), source);
    } else {
        // The host's project changed since the folder was filled.
        showResourceMessageBoxForWindow(m_context.window, dataEnvironmentErrorCaption, dataEnvironmentCommandGone,
                                        MB_OK | MB_ICONEXCLAMATION, item.getName());
    }
    notifyOwner();
    return added;
}

// Adds every table at or below the item, going down through folders and qualifiers. Items that
// were not filled yet are expanded on the way, which can ask the user to log on.
void DataExplorerFiller::addAllTables(DbItem& item)
{
    if (!m_context.definition)
        return;
    if (!item.hasChildren() &&
        (item.getKind() == DbItemKind::connection || item.getKind() == DbItemKind::metadataFolder ||
         item.getKind() == DbItemKind::qualifier))
        expandConnection(item);
    for (std::size_t index = 0; index < item.childCount(); ++index) {
        DbItem& child = item.childAt(index);
        // One table that fails does not stop the others; addTableToReport has already shown its
        // error.
        if (child.getKind() == DbItemKind::table)
            ignoreStatus(addTableToReport(child, false));
        else
            addAllTables(child);
    }
}

// The callback is optional; an owner that set none is simply not told.
void DataExplorerFiller::notifyOwner() const
{
    if (m_context.tablesChanged)
        m_context.tablesChanged();
}

// Writes the connection's visible properties to the item as one list of name=value pairs, each
// ended by a semicolon, with the driver as the last pair. A server db1 and a secret password give
// "Server=db1;Password=;" before the driver. openSavedEntry reads such pairs back to connect
// again. An item without a connection is left unchanged.
void readConnectionAttributes(DbItem& item, bool remember)
{
    const QEPropertyBagRef connection = DataExplorerFiller::connectionOf(item);
    if (!connection)
        return;
    // Takes the driver from the item, so it may run only after setDriverName below.
    const auto rememberIt = [&] {
        // The files of queries and dictionaries are found again by their own dialogs.
        const std::wstring& driver = item.getDriverName();
        if (remember && !equalsNoCase(driver, QEDriver::query) && !equalsNoCase(driver, QEDriver::dictionary) &&
            !equalsNoCase(driver, L"ztdb_vodezozidido.dll"))
            HistoryEntry::addToHistory(item);
    };
    std::vector<VisibleProperty> properties;
    std::wstring list;
    if (succeeded(connection.getVisibleProperties(properties))) {
        for (const VisibleProperty& property : properties) {
            list += property.name;
            list += L'=';
            // A secret stands with an empty value, so that no password reaches a list that is shown or kept.
            if (!(property.options & QEPropertyOption::secret)) {
                // Converted in a local variant. VARIANT_LOCALBOOL writes a Boolean as a word in
                // the local language, and a value that cannot become text is left empty.
                Variant text(property.value);
                // Quoted where it holds a separator, so that no value can pass for further pairs when the list is
                // read back to connect again.
                if (SUCCEEDED(VariantChangeType(&text, &text, VARIANT_LOCALBOOL, VT_BSTR)) && text.bstrVal)
                    list += DbItem::quotePropertyValue(text.bstrVal);
            }
            list += L';';
        }
    } else {
        // Without the properties the list still gets its driver pair.
        clearCurrentError();
    }
    const std::wstring driver = connection.getDatabaseDll();
    list += ExplorerName::databaseDll;
    list += L'=';
    list += driver;
    list += L';';
    item.setPropertyList(std::move(list));
    item.setDriverName(driver);
    // Comes last, so that the history receives an item whose property list and driver name are
    // already set.
    rememberIt();
}

} // namespace zentyr::ui
