// One repository file: its objects in one table, each call of a session one transaction of the file, so that several
// processes that share the file see each other's changes and lose none.
//
//     objects(seq, id, parent, kind, name, content, version)
//
// `seq` orders a folder's children as they were added; the top folder is the one row without a parent.
//
// A file removed or replaced while a session holds it open may go on taking the session's changes where the system lets
// an open file be unlinked, and those changes would then be lost with it. So before each transaction commits, the file
// that the path names must still be the one that the connection has open.
#pragma once

#include "framework/Handles.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::repository {

struct StoredObject
{
    std::wstring id;
    std::wstring parent;
    std::wstring kind;
    std::wstring name;
    std::wstring content;
    std::int32_t version = 0;
};

/// What a failed call answers: its result and the text of its error information.
struct StoreFailure
{
    HRESULT result;
    std::wstring description;
};

class RepositoryStore
{
public:
    /// Makes the file and its top folder when they are new. Throws StoreFailure.
    explicit RepositoryStore(const std::wstring& path);

    // Each throws StoreFailure; an id that no object has gives RepositoryResult::noSuchObject.

    std::wstring topFolderId();
    /// In the order in which they were added; `kind` empty for all.
    std::vector<StoredObject> children(std::wstring_view folderId, std::wstring_view kind);
    std::wstring add(std::wstring_view folderId, std::wstring_view kind, std::wstring_view name,
                     std::wstring_view content);
    StoredObject get(std::wstring_view id);
    std::int32_t update(std::wstring_view id, std::wstring_view content);
    void rename(std::wstring_view id, std::wstring_view name);
    void remove(std::wstring_view id);
    /// The object and the folders above it, the top folder last; empty for an id that no object has.
    std::vector<StoredObject> ancestry(std::wstring_view id);

private:
    class Transaction;
    class Query;

    void requireFolder(std::wstring_view id);
    /// Throws StoreFailure unless the path still names the file that the connection has open.
    void requireSameFile();
    std::optional<StoredObject> find(std::wstring_view id);
    [[noreturn]] void fail(HRESULT result, std::wstring_view what);

    UniqueHandle<sqlite3*, sqlite3_close_v2> m_connection;
    /// The whole path of the file, as it was when the file was opened.
    std::wstring m_path;
};

} // namespace zentyr::repository
