// OdbcStatement owns one ODBC statement handle and the values bound to it.
#pragma once

#include "companions/queryengine/drivers/OdbcDatabase.h"

namespace zentyr::qe {

/// The type and length for a column that ODBC describes so.
Column columnOfOdbcType(const Dialect& dialect, int sqlType, std::wstring_view typeName, std::uint64_t size,
                        bool isUnsigned);

class OdbcStatement
{
public:
    explicit OdbcStatement(std::shared_ptr<OdbcDatabase> database);

    SQLHSTMT handle() const { return m_handle.get(); }

    /// Throws the handle's error for a failure; false for "no data".
    bool check(SQLRETURN result) const;

    /// Runs the statement, and moves to its first result that has columns.
    void execute(const Statement& statement);

    std::vector<Column> describeResult() const;

    bool fetch() const;

    /// Reads a whole text or binary value of the current row, whatever its size, onto the end of `bytes`; false for a
    /// null, which adds nothing. Columns count from 1.
    bool readWhole(SQLUSMALLINT column, SQLSMALLINT cType, std::vector<std::byte>& bytes) const;

    /// Reads the first columns of the whole result as texts, and closes it.
    std::vector<std::vector<std::wstring>> readTexts(std::size_t columnCount) const;

private:
    /// A value in the form in which ODBC takes it.
    struct Parameter
    {
        SQLSMALLINT cType = 0;
        SQLSMALLINT sqlType = 0;
        SQLULEN size = 0;
        SQLSMALLINT scale = 0;
        std::vector<std::byte> bytes = {};
        SQLLEN indicator = 0;
    };

    static Parameter parameterOf(const Value& value);
    SQLSMALLINT columnCount() const;

    std::shared_ptr<OdbcDatabase> m_database;
    std::shared_ptr<void> m_token;
    std::vector<Parameter> m_parameters;
    OdbcHandle<SQL_HANDLE_STMT> m_handle;
};

} // namespace zentyr::qe
