#include "companions/repository/RepositoryStore.h"

#include "interfaces/RepositorySession.h"
#include "support/system/Utf8.h"

#include <objbase.h>

#include <iterator>
#include <utility>

namespace zentyr::repository {

namespace {

/// How long a call waits for another process's transaction of the file to end.
constexpr int lockWaitMilliseconds = 30000;

constexpr wchar_t topFolderLabel[] = L"Repository";

constexpr char schema[] = "CREATE TABLE IF NOT EXISTS objects ("
                          " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                          " id TEXT NOT NULL UNIQUE,"
                          " parent TEXT REFERENCES objects (id),"
                          " kind TEXT NOT NULL,"
                          " name TEXT NOT NULL,"
                          " content TEXT NOT NULL,"
                          " version INTEGER NOT NULL)";

/// What tells one file from another: its volume and its number on that volume.
struct FileIdentity
{
    DWORD volume = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;

    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identityOf(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (file == nullptr || file == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file, &information))
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
}

/// The identity of the file that the path names now; none when there is no such file.
std::optional<FileIdentity> identityOfPath(const std::wstring& path)
{
    // Only its attributes are read, and every kind of sharing is allowed, so the look disturbs no other user.
    const KernelHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    return file ? identityOf(file.get()) : std::nullopt;
}

std::wstring wholePath(const std::wstring& path)
{
    const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring whole(length, L'\0');
    const DWORD written = length ? GetFullPathNameW(path.c_str(), length, whole.data(), nullptr) : 0;
    if (written == 0 || written >= length)
        return path;
    whole.resize(written);
    return whole;
}

std::wstring newObjectId()
{
    GUID guid{};
    wchar_t text[39]{};
    if (FAILED(CoCreateGuid(&guid)) || StringFromGUID2(guid, text, static_cast<int>(std::size(text))) == 0)
        throw StoreFailure{RepositoryResult::storeFailed, L"No id could be made for a new object."};
    return text;
}

} // namespace

/// A statement with its texts bound in order, stepped row by row.
class RepositoryStore::Query
{
public:
    Query(RepositoryStore& store, const char* sql) : m_store(store)
    {
        if (sqlite3_prepare_v2(store.m_connection.get(), sql, -1, m_statement.put(), nullptr) != SQLITE_OK)
            store.fail(RepositoryResult::storeFailed, L"The repository file cannot be read");
    }

    Query& bind(std::wstring_view text)
    {
        sqlite3_bind_text16(m_statement.get(), ++m_bound, text.data(), static_cast<int>(text.size() * sizeof(wchar_t)),
                            SQLITE_TRANSIENT);
        return *this;
    }

    /// False when there are no more rows.
    bool step()
    {
        const int result = sqlite3_step(m_statement.get());
        if (result == SQLITE_ROW)
            return true;
        if (result != SQLITE_DONE)
            m_store.fail(RepositoryResult::storeFailed, L"The repository file cannot be read or written");
        return false;
    }

    std::wstring text(int column) const
    {
        const auto* text = static_cast<const wchar_t*>(sqlite3_column_text16(m_statement.get(), column));
        const int bytes = sqlite3_column_bytes16(m_statement.get(), column);
        return text ? std::wstring(text, static_cast<std::size_t>(bytes) / sizeof(wchar_t)) : std::wstring();
    }

    std::int64_t integer(int column) const { return sqlite3_column_int64(m_statement.get(), column); }

    /// The columns of `objectColumns`.
    StoredObject object() const
    {
        return {text(0), text(1), text(2), text(3), text(4), static_cast<std::int32_t>(integer(5))};
    }

private:
    RepositoryStore& m_store;
    UniqueHandle<sqlite3_stmt*, sqlite3_finalize> m_statement;
    int m_bound = 0;
};

#define OBJECT_COLUMNS "id, ifnull(parent, ''), kind, name, content, version"

/// Takes the file's write lock at once, so that a change never reads what another process is changing. Rolls back
/// unless committed.
class RepositoryStore::Transaction
{
public:
    explicit Transaction(RepositoryStore& store) : m_store(store) { run("BEGIN IMMEDIATE"); }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!m_committed)
            sqlite3_exec(m_store.m_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    void commit()
    {
        m_store.requireSameFile();
        run("COMMIT");
        m_committed = true;
    }

private:
    void run(const char* sql)
    {
        if (sqlite3_exec(m_store.m_connection.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            m_store.fail(RepositoryResult::storeFailed, L"The repository file is locked or cannot be written");
    }

    RepositoryStore& m_store;
    bool m_committed = false;
};

RepositoryStore::RepositoryStore(const std::wstring& path)
{
    if (path.empty())
        throw StoreFailure{RepositoryResult::storeFailed, L"No repository file is named."};
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(toUtf8(path).c_str(), m_connection.put(), flags, nullptr) != SQLITE_OK)
        fail(RepositoryResult::storeFailed, L"The repository file '" + path + L"' cannot be opened");
    m_path = wholePath(path);
    sqlite3_busy_timeout(m_connection.get(), lockWaitMilliseconds);

    Transaction transaction(*this);
    if (sqlite3_exec(m_connection.get(), schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(RepositoryResult::storeFailed, L"The file '" + path + L"' is no repository");
    Query top(*this, "SELECT count(*) FROM objects WHERE parent IS NULL");
    top.step();
    if (top.integer(0) == 0) {
        Query insert(*this, "INSERT INTO objects (id, parent, kind, name, content, version)"
                            " VALUES (?, NULL, ?, ?, ?, 1)");
        insert.bind(newObjectId()).bind(repositoryFolderKind).bind(topFolderLabel).bind(topFolderLabel).step();
    }
    transaction.commit();
}

void RepositoryStore::fail(HRESULT result, std::wstring_view what)
{
    std::wstring description(what);
    if (m_connection)
        description += L": " + fromUtf8(sqlite3_errmsg(m_connection.get()));
    throw StoreFailure{result, description + L'.'};
}

void RepositoryStore::requireSameFile()
{
    HANDLE open = nullptr;
    if (sqlite3_file_control(m_connection.get(), "main", SQLITE_FCNTL_WIN32_GET_HANDLE, &open) != SQLITE_OK)
        fail(RepositoryResult::storeFailed, L"The repository file cannot be read");
    const std::optional<FileIdentity> held = identityOf(open);
    if (!held || identityOfPath(m_path) != held)
        throw StoreFailure{RepositoryResult::storeFailed, L"The repository file '" + m_path + L"' cannot be found."};
}

std::optional<StoredObject> RepositoryStore::find(std::wstring_view id)
{
    Query query(*this, "SELECT " OBJECT_COLUMNS " FROM objects WHERE id = ?");
    query.bind(id);
    if (!query.step())
        return std::nullopt;
    return query.object();
}

void RepositoryStore::requireFolder(std::wstring_view id)
{
    const std::optional<StoredObject> folder = find(id);
    if (!folder)
        throw StoreFailure{RepositoryResult::noSuchObject, L"No folder has the id '" + std::wstring(id) + L"'."};
    if (folder->kind != repositoryFolderKind)
        throw StoreFailure{RepositoryResult::notAFolder, L"The object '" + folder->name + L"' is no folder."};
}

std::wstring RepositoryStore::topFolderId()
{
    Query query(*this, "SELECT id FROM objects WHERE parent IS NULL ORDER BY seq");
    if (!query.step())
        fail(RepositoryResult::storeFailed, L"The repository has no top folder");
    return query.text(0);
}

std::vector<StoredObject> RepositoryStore::children(std::wstring_view folderId, std::wstring_view kind)
{
    Transaction transaction(*this);
    requireFolder(folderId);
    Query query(*this, "SELECT " OBJECT_COLUMNS " FROM objects WHERE parent = ? AND (? = '' OR kind = ?) ORDER BY seq");
    query.bind(folderId).bind(kind).bind(kind);
    std::vector<StoredObject> found;
    while (query.step())
        found.push_back(query.object());
    transaction.commit();
    return found;
}

std::wstring RepositoryStore::add(std::wstring_view folderId, std::wstring_view kind, std::wstring_view name,
                                  std::wstring_view content)
{
    Transaction transaction(*this);
    requireFolder(folderId);
    std::wstring id = newObjectId();
    Query insert(*this, "INSERT INTO objects (id, parent, kind, name, content, version) VALUES (?, ?, ?, ?, ?, 1)");
    insert.bind(id).bind(folderId).bind(kind).bind(name).bind(content).step();
    transaction.commit();
    return id;
}

StoredObject RepositoryStore::get(std::wstring_view id)
{
    std::optional<StoredObject> object = find(id);
    if (!object)
        throw StoreFailure{RepositoryResult::noSuchObject, L"No object has the id '" + std::wstring(id) + L"'."};
    return std::move(*object);
}

std::int32_t RepositoryStore::update(std::wstring_view id, std::wstring_view content)
{
    Transaction transaction(*this);
    const std::int32_t version = get(id).version + 1;
    Query change(*this, "UPDATE objects SET content = ?, version = version + 1 WHERE id = ?");
    change.bind(content).bind(id).step();
    transaction.commit();
    return version;
}

void RepositoryStore::rename(std::wstring_view id, std::wstring_view name)
{
    Transaction transaction(*this);
    if (get(id).parent.empty())
        throw StoreFailure{RepositoryResult::topFolder, L"The top folder cannot be renamed."};
    Query change(*this, "UPDATE objects SET name = ? WHERE id = ?");
    change.bind(name).bind(id).step();
    transaction.commit();
}

void RepositoryStore::remove(std::wstring_view id)
{
    Transaction transaction(*this);
    if (get(id).parent.empty())
        throw StoreFailure{RepositoryResult::topFolder, L"The top folder cannot be deleted."};
    Query removal(*this, "WITH RECURSIVE held(id) AS (SELECT ? UNION ALL"
                         " SELECT objects.id FROM objects JOIN held ON objects.parent = held.id)"
                         " DELETE FROM objects WHERE id IN (SELECT id FROM held)");
    removal.bind(id).step();
    transaction.commit();
}

std::vector<StoredObject> RepositoryStore::ancestry(std::wstring_view id)
{
    Transaction transaction(*this);
    std::vector<StoredObject> chain;
    std::wstring next(id);
    while (!next.empty()) {
        std::optional<StoredObject> object = find(next);
        // A chain that comes round again is damage; it ends there.
        if (!object || chain.size() > 10000)
            return {};
        next = object->parent;
        chain.push_back(std::move(*object));
    }
    transaction.commit();
    return chain;
}

} // namespace zentyr::repository
