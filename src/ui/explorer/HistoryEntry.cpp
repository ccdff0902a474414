/*
 * Keeps data sources as files on disk, in two sets: a history of recent connections and the user's
 * favourites. The history is an ordered list of paths in the user profile, newest first, of fixed
 * length; favourites have no list and are found by searching their folder. Both are saved through
 * HistoryEntry::write, which picks the path, writes the file whole and, for history, stores the
 * new list last. Reading accepts the current XML form and an older text form, told apart by the
 * file's ending. Entries that cannot be read are dropped from the history list but merely skipped
 * among the favourites.
 */
#include "ui/explorer/HistoryEntry.h"

#include "framework/Handles.h"
#include "support/errors/ErrorChain.h"
#include "support/files/FileSystem.h"
#include "support/strings/Strings.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"
#include "support/user/MessageBoxes.h"
#include "ui/explorer/ConnectionFiles.h"
#include "ui/explorer/DataExplorerModel.h"
#include "ui/explorer/ExplorerMessages.h"
#include "ui/location/HistoryFileFinder.h"

#include <shlobj.h>

#include <fstream>
#include <iterator>

namespace zentyr::ui {

namespace {

constexpr wchar_t fallbackFolder[] = L"c:\\temp\\";
constexpr wchar_t historyFolderName[] = L"History";
constexpr wchar_t historyFilePrefix[] = L"DataSource";
constexpr wchar_t currentEnding[] = L".xml";
constexpr wchar_t legacyEnding[] = L".sds";
constexpr wchar_t legacyFirstLine[] = L"[TolvaneSoftwareDataSource]";
constexpr wchar_t tableTypeKey[] = L"Table Type";
constexpr wchar_t databaseDllNameKey[] = L"Database DLL Name";
constexpr wchar_t datasourceTypeKey[] = L"Datasource Type";
constexpr wchar_t fileSourceType[] = L"Metadata / Query";
/// What a file name cannot hold, each made "_" in a favourite's file name.
constexpr std::wstring_view unsafeNameCharacters = L"\\/:*?\"<>|";

/// The installation's folder service, which gives the folder of the favourites.
constexpr CLSID installationFolderClass = {
    0x267D8DC8, 0xC050, 0x4ABA, {0xB0, 0x76, 0x39, 0xC5, 0xF6, 0xB0, 0x16, 0x11}};

// Null means that no override is in force and getFolder uses the default folders.
// ScopedHistoryFolders swaps the value in and out.
std::unique_ptr<HistoryFolders>& overriddenFolders()
{
    static std::unique_ptr<HistoryFolders> folders;
    return folders;
}

// An empty folder stays empty, so that it does not turn into "\", the root of the current drive.
std::wstring withBackslash(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

// Cuts at the last dot, so "Sales.2.xml" with ".sds" becomes "Sales.2.sds". A path without a dot
// just gets the ending added.
std::wstring replaceEnding(const std::wstring& path, const wchar_t* ending)
{
    const std::size_t dot = path.rfind(L'.');
    return (dot == std::wstring::npos ? path : path.substr(0, dot)) + ending;
}

// Keys in the profile count from one: index 0 is "file1".
std::wstring entryName(std::size_t index)
{
    return L"file" + std::to_wstring(index + 1);
}

/// Writes the file beside its place and renames it in, so that the place holds the old file or the new one whole.
Status writeWhole(const DbItem& item, const std::wstring& path)
{
    const std::wstring written = path + L".new";
    // Clears what an interrupted earlier write may have left under the temporary name.
    DeleteFileW(written.c_str());
    if (const Status saved = saveConnectionFile(item, written); failed(saved)) {
        DeleteFileW(written.c_str());
        return saved;
    }
    if (!MoveFileExW(written.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(written.c_str());
        return reportError(Status::notSupported, path);
    }
    // Adds the hidden flag to the attributes the file already has. This is a nicety: a failure
    // does not change the result, as the file is already in place.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(path.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
    return Status::ok;
}

/// The lines of the older text form; false when the file is not one.
bool readSdsFile(const std::wstring& path, DbItem& item)
{
    // Opened as binary, so the carriage return of each line ending is kept and has to be removed
    // by hand below. Eight lines at most are read, which covers the last one used, index 6.
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file)
        return false;
    std::vector<std::wstring> lines;
    for (std::string line; lines.size() < 8 && std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(toWide(line));
    }
    // The name, the description and the property list, after the mark and a line that is not used.
    constexpr std::size_t nameLine = 2, descriptionLine = 3, propertiesLine = 4, extraLine = 6;
    // All checks come before the first change to the item, so a file that is refused leaves it
    // untouched. At least five lines are needed; the description may be empty, but the name and
    // the property list may not.
    if (lines.size() <= propertiesLine || lines[0] != legacyFirstLine || lines[nameLine].empty() ||
        lines[propertiesLine].empty())
        return false;
    item.setName(lines[nameLine]);
    item.setDescription(lines[descriptionLine]);
    item.setPropertyList(lines[propertiesLine]);
    std::wstring type;
    if (item.getProperty(datasourceTypeKey, type) && type == fileSourceType) {
        item.setKind(DbItemKind::fileDataSource);
        item.setImage(ExplorerImage::fileSource);
        item.setExpandable(false);
    } else {
        item.setImage(ExplorerImage::savedConnection);
    }
    // The extra text is optional: a file of five or six lines is still accepted.
    if (lines.size() > extraLine)
        item.setExtraText(lines[extraLine]);
    return true;
}

} // namespace

HistoryFolders defaultHistoryFolders()
{
    HistoryFolders folders;
    std::wstring documents;
    folders.history = (getMyDocumentsFolder(documents) && !documents.empty() ? withBackslash(documents)
                                                                             : std::wstring(fallbackFolder)) +
                      historyFolderName;
    // The installation's folder service, where there is one; otherwise the folder that has always been the fallback.
    folders.favorites = fallbackFolder;
    ComPtr<IUnknown> service;
    if (SUCCEEDED(CoCreateInstance(installationFolderClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(service.put())))) {
        // No service of this system answers yet; the fallback stands.
    }
    return folders;
}

// Puts the given folders in force and keeps the former ones for the destructor. Nested scopes must
// end in reverse order, or an outer one would restore its folders too early.
ScopedHistoryFolders::ScopedHistoryFolders(HistoryFolders folders)
    : m_previous(std::exchange(overriddenFolders(), std::make_unique<HistoryFolders>(std::move(folders))))
{}

ScopedHistoryFolders::~ScopedHistoryFolders()
{
    overriddenFolders() = std::move(m_previous);
}

// Worked out on each call, so a ScopedHistoryFolders takes effect at once.
std::wstring HistoryEntry::getFolder(bool history)
{
    const HistoryFolders folders = overriddenFolders() ? *overriddenFolders() : defaultHistoryFolders();
    return history ? folders.history : folders.favorites;
}

// Returns exactly listLength entries, with empty texts for unused places, so that positions match
// the keys.
std::vector<std::wstring> readHistoryList()
{
    std::vector<std::wstring> list;
    for (std::size_t index = 0; index < HistoryEntry::listLength; ++index)
        list.push_back(getUserProfileString(HistoryEntry::listSection, entryName(index)));
    return list;
}

void writeHistoryList(const std::vector<std::wstring>& list)
{
    // Writes all listLength keys, blanking those past the end of a shorter list. Without this,
    // entries removed from the list would return at the next read.
    for (std::size_t index = 0; index < HistoryEntry::listLength; ++index)
        writeUserProfileString(HistoryEntry::listSection, entryName(index), index < list.size() ? list[index] : L"");
}

// Looks for "OLAP" anywhere in the driver's DLL name, ignoring case. A null item, or one for which
// no DLL name is found, does not count as OLAP.
bool HistoryEntry::isOlap(const DbItem* item)
{
    std::wstring driver;
    return item && item->findPropertyUp(true, databaseDllNameKey, driver) &&
           findNoCase(driver, L"OLAP") != std::wstring::npos;
}

// Replaces an earlier entry of the same name without asking. OLAP items are turned away silently
// here, while addToFavorites tells the user.
bool HistoryEntry::addToHistory(DbItem& item)
{
    if (isOlap(&item))
        return false;
    HistoryEntry entry(&item);
    return entry.write(true, item, true);
}

bool HistoryEntry::addToFavorites(DbItem& item, HWND owner)
{
    if (isOlap(&item)) {
        showResourceMessageBoxForWindow(owner, olapCaption, olapNotFavorite, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    HistoryEntry entry(&item);
    return entry.write(false, item, false, owner);
}

// Different names can give the same path: "a/b" and "a:b" both become "a_b.xml". The second
// favourite is then refused by write as already existing.
std::wstring HistoryEntry::makeFavoritePath(const DbItem& item)
{
    std::wstring name = item.getName();
    for (wchar_t& character : name) {
        if (unsafeNameCharacters.find(character) != std::wstring_view::npos)
            character = L'_';
    }
    return withBackslash(getFolder(false)) + name + currentEnding;
}

// Chooses the file for the item and leaves the reordered list in m_list without storing it; write
// stores it once the file exists. The path is the one already used for this name, else a free
// numbered one, else that of the oldest entry. In each case it moves to the front of the list.
std::wstring HistoryEntry::makeHistoryPath(const DbItem& item)
{
    const std::wstring prefix = withBackslash(getFolder(true)) + historyFilePrefix;
    DbItem current(DbItemKind::folder);
    // Must run before the list is read: it removes unreadable entries from the stored list, so
    // that the children of current and the non-empty places read next correspond.
    readHistory(current);
    std::vector<std::wstring> list = readHistoryList();
    std::wstring path;
    // The entries that readHistory kept are the list's non-empty ones, in order.
    std::vector<std::size_t> kept;
    // Maps a child's position to its place in the list, as empty places have no child. For the
    // list A, empty, B this gives 0 and 2, so child 1 is B at place 2.
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (!list[index].empty())
            kept.push_back(index);
    }
    // The same name takes over its old file and moves up: saving B again turns A, B, C into B, A,
    // C.
    if (const auto same = current.findChildByName(item.getName()); same && *same < kept.size()) {
        path = list[kept[*same]];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept[*same]));
    } else if (std::ranges::find(list, std::wstring()) != list.end()) {
        // A free number is certain to exist: with one place empty, at most listLength - 1 paths
        // are in use against listLength candidates.
        for (std::size_t number = 0; number < listLength; ++number) {
            const std::wstring candidate = prefix + std::to_wstring(number) + currentEnding;
            if (std::ranges::find(list, candidate) == list.end()) {
                path = candidate;
                break;
            }
        }
        // Removes one empty place to make room for the path inserted below, so the list keeps its
        // length.
        list.erase(std::ranges::find(list, std::wstring()));
    } else {
        // The list is full, so the last and oldest entry gives up its file, which write then
        // overwrites. This keeps the number of history files bounded.
        path = list.back();
        list.pop_back();
    }
    list.insert(list.begin(), path);
    m_list = std::move(list);
    return path;
}

bool HistoryEntry::write(bool replace, DbItem& item, bool history, HWND owner)
{
    std::wstring tableType;
    // An item with a table type is a table and not a data source; it is reported as success
    // although nothing is written.
    if (item.getProperty(tableTypeKey, tableType))
        return true;
    // For history this call also fills m_list, which is needed at the end.
    m_path = history ? makeHistoryPath(item) : makeFavoritePath(item);
    const std::wstring folder = getFolder(history);
    // The result is not looked at, because the call also fails when the folder already exists. A
    // folder that could not be made shows up as a failed write below.
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring legacy = replaceEnding(m_path, legacyEnding);
    if (fileExists(m_path) || fileExists(legacy)) {
        if (!replace) {
            showResourceMessageBoxForWindow(owner, fileWarningCaption, favoriteExists, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        // A history entry takes the place of its file; the older form would be read before it.
        DeleteFileW(legacy.c_str());
    }
    const Status written = writeWhole(item, m_path);
    if (failed(written)) {
        // A history entry that could not be written is no concern of the connection just made; a favourite is the
        // user's own request.
        if (history)
            clearCurrentError();
        else
            ignoreStatus(showError(written, owner));
        return false;
    }
    // The list names the file only once the file is whole.
    if (history)
        writeHistoryList(m_list);
    return true;
}

// Works on favourites only, and on the entry's own item when none is passed. The path is rebuilt
// from the item's name, so an item renamed since it was saved no longer leads to its file. The
// older form is deleted only if the XML file could not be.
bool HistoryEntry::deleteFile(DbItem* item)
{
    DbItem* whose = item ? item : m_item;
    if (!whose)
        return false;
    const std::wstring path = makeFavoritePath(*whose);
    if (DeleteFileW(path.c_str()))
        return true;
    return DeleteFileW(replaceEnding(path, legacyEnding).c_str()) != 0;
}

bool HistoryEntry::read(DbItem& item) const
{
    if (m_path.empty())
        return false;
    // The ending alone decides which reader is used, ignoring case; a path with another ending is
    // refused without being opened.
    if (endsWith(m_path, legacyEnding, Case::ignore))
        return readSdsFile(m_path, item);
    if (!endsWith(m_path, currentEnding, Case::ignore))
        return false;
    if (failed(loadConnectionFile(m_path, item))) {
        clearCurrentError();
        return false;
    }
    item.setImage(ExplorerImage::savedConnection);
    return true;
}

bool HistoryEntry::exists() const
{
    return !m_path.empty() && fileExists(m_path);
}

// Loads the history into the folder and also tidies the stored list, so that even a plain read
// writes to the profile. Paths that cannot be read are forgotten, but their files are not deleted.
bool readHistory(DbItem& folder)
{
    std::vector<std::wstring> list = readHistoryList();
    std::vector<std::unique_ptr<DbItem>> kept;
    // Goes from the end to the start, so that erasing an entry does not shift those still to be
    // visited. Each item is put at the front of kept to restore the list's order.
    for (std::size_t index = list.size(); index-- > 0;) {
        if (list[index].empty())
            continue;
        auto item = std::make_unique<DbItem>(DbItemKind::connection);
        if (HistoryEntry(list[index]).read(*item))
            kept.insert(kept.begin(), std::move(item));
        else
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    writeHistoryList(list);
    for (auto& item : kept)
        folder.addChild(std::move(item), false, false);
    return true;
}

// A file that cannot be read is left out without a message, and the search goes on.
bool readFavorites(DbItem& folder)
{
    HistoryEntryFinder finder(HistoryEntry::getFolder(false));
    while (std::unique_ptr<HistoryEntry> entry = finder.next()) {
        auto item = std::make_unique<DbItem>(DbItemKind::connection);
        if (entry->read(*item))
            folder.addChild(std::move(item), true, false);
    }
    return true;
}

// The first call collects all paths, and later calls hand them out one by one, so files added in
// between are not seen. Null marks the end and is returned again by further calls.
std::unique_ptr<HistoryEntry> HistoryEntryFinder::next()
{
    if (!m_listed) {
        m_listed = true;
        // The older form first, so that a favourite kept in both forms is listed twice, the older first.
        HistoryFileFinder files(false);
        files.folder = m_folder;
        for (const wchar_t* ending : {legacyEnding, currentEnding}) {
            files.pattern = std::wstring(L"*") + ending;
            for (std::wstring name; files.next(name);) {
                if (endsWith(name, ending, Case::ignore))
                    m_paths.push_back(withBackslash(m_folder) + name);
            }
        }
    }
    return m_next < m_paths.size() ? std::make_unique<HistoryEntry>(m_paths[m_next++]) : nullptr;
}

} // namespace zentyr::ui
