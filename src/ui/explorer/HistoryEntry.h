// The connections that the data explorer remembers across processes: the History folder (the five connections made
// most recently) and the Favorites folder (those the user chose to keep). Each is one file: "DataSource0.xml" to
// "DataSource4.xml" in the History folder, whose order the profile's recent-file list keeps, most recent first, and
// the favourite's name with the characters that a file name cannot hold made "_" in the Favorites folder. The older
// text form (".sds") is still read. A file is written whole beside its place and then renamed into it, and the list
// is written after the file, so that a host that stops at any moment leaves every entry readable.
//
//     HistoryEntry::addToHistory(connectionItem);        // after a new connection was made
//     readHistory(historyFolderItem);                    // one item a readable entry, most recent first
//
// The current form of a file is the connection information that connection files hold (ConnectionFiles.h).
#pragma once

#include "ui/explorer/DbItem.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

/// Where the files lie. The defaults are the user's documents folder's "History" and the installation's folder;
/// `ScopedHistoryFolders` puts them elsewhere while it lives.
struct HistoryFolders
{
    std::wstring history;
    std::wstring favorites;
};
HistoryFolders defaultHistoryFolders();

class ScopedHistoryFolders
{
public:
    explicit ScopedHistoryFolders(HistoryFolders folders);
    ScopedHistoryFolders(const ScopedHistoryFolders&) = delete;
    ScopedHistoryFolders& operator=(const ScopedHistoryFolders&) = delete;
    ~ScopedHistoryFolders();

private:
    std::unique_ptr<HistoryFolders> m_previous;
};

class HistoryEntry
{
public:
    /// The profile's section of the recent-file list, and its length.
    static constexpr wchar_t listSection[] = L"Zentyr Data Source History";
    static constexpr std::size_t listLength = 5;

    explicit HistoryEntry(std::wstring path) : m_path(std::move(path)) {}
    explicit HistoryEntry(DbItem* item) : m_item(item) {}

    /// Nothing for an OLAP data source; else written as the most recent history entry.
    static bool addToHistory(DbItem& item);
    /// Refused with a message for an OLAP data source, and where a favourite of the name exists.
    static bool addToFavorites(DbItem& item, HWND owner = nullptr);
    /// True when written, or when there is nothing to write (a table's item).
    bool write(bool replace, DbItem& item, bool history, HWND owner = nullptr);
    /// Deletes the favourite file of the item (or of the entry's own).
    bool deleteFile(DbItem* item = nullptr);
    /// Fills the item from the entry's file.
    bool read(DbItem& item) const;
    static bool isOlap(const DbItem* item);
    bool exists() const;

    const std::wstring& path() const { return m_path; }
    /// The favourite's file of the item's name.
    static std::wstring makeFavoritePath(const DbItem& item);
    /// The history file that the item goes into, which becomes the first entry of the list that `write` keeps.
    std::wstring makeHistoryPath(const DbItem& item);
    static std::wstring getFolder(bool history);

private:
    std::wstring m_path;
    DbItem* m_item = nullptr;
    /// The list that names the history file, written once the file is.
    std::vector<std::wstring> m_list;
};

/// The readable History entries under the folder item, most recent first; those that cannot be read leave the list.
bool readHistory(DbItem& folder);
/// The readable favourites under the folder item, sorted by name; the older form's files first.
bool readFavorites(DbItem& folder);

/// The files of a folder that entries are read from: the ".sds" files, then the ".xml" ones.
class HistoryEntryFinder
{
public:
    explicit HistoryEntryFinder(std::wstring folder) : m_folder(std::move(folder)) {}
    /// The next file as an entry, or null at the end.
    std::unique_ptr<HistoryEntry> next();

private:
    std::wstring m_folder;
    std::vector<std::wstring> m_paths;
    std::size_t m_next = 0;
    bool m_listed = false;
};

/// The recent-file list of the History folder: full paths, most recent first, empty entries where none is kept.
std::vector<std::wstring> readHistoryList();
void writeHistoryList(const std::vector<std::wstring>& list);

} // namespace zentyr::ui
