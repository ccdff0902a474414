/*
 * Lists the data sources the machine's ODBC manager knows by walking its enumeration once on a
 * short-lived environment handle. Environment owns that handle for the length of the call; when it
 * cannot be had, the list comes back empty.
 */
#include "ui/explorer/OdbcDataSources.h"

#include <windows.h>

#include <sql.h>
#include <sqlext.h>

namespace zentyr::ui {

namespace {

/// The manager's environment, freed on every path.
class Environment
{
public:
    Environment()
    {
        // After a failed allocation the handle is put back to null, the one value that the
        // destructor and the caller test for.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_handle)))
            m_handle = SQL_NULL_HENV;
        else
            SQLSetEnvAttr(m_handle, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    }
    // A copy would free the same handle twice.
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;
    ~Environment()
    {
        if (m_handle != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, m_handle);
    }

    SQLHENV get() const { return m_handle; }

private:
    SQLHENV m_handle = SQL_NULL_HENV;
};

} // namespace

std::vector<OdbcDataSource> listOdbcDataSources()
{
    std::vector<OdbcDataSource> sources;
    const Environment environment;
    if (environment.get() == SQL_NULL_HENV)
        return sources;
    // A data source's name has at most SQL_MAX_DSN_LENGTH characters; a longer description is cut.
    SQLWCHAR name[SQL_MAX_DSN_LENGTH + 1];
    SQLWCHAR driver[512];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT driverLength = 0;
    // The first call starts the walk and each later one moves it on. The end of the list and an
    // error both stop it, so a failure midway keeps the sources already read.
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;; direction = SQL_FETCH_NEXT) {
        const SQLRETURN result =
            SQLDataSourcesW(environment.get(), direction, name, SQL_MAX_DSN_LENGTH + 1, &nameLength, driver,
                            static_cast<SQLSMALLINT>(std::size(driver)), &driverLength);
        if (!SQL_SUCCEEDED(result))
            break;
        sources.push_back({reinterpret_cast<const wchar_t*>(name), reinterpret_cast<const wchar_t*>(driver)});
    }
    return sources;
}

} // namespace zentyr::ui
