// Each way in which a database can fail a report gives its own status, on each kind of database where it can happen.
#include "database/DatabaseMessages.h"
#include "database/query/FieldValueQuery.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

namespace zentyr::test {
namespace {

enum class Backend { sqlite, postgres };

constexpr char tableSql[] = "CREATE TABLE t(i INTEGER, name VARCHAR(20));"
                            "INSERT INTO t SELECT 1, 'one' UNION ALL SELECT 2, 'two' UNION ALL SELECT 3, 'three'";

// After SetUp at most one of m_file and m_server is filled, so the tests ask them which database
// is in use instead of asking GetParam again.
class Failures : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::sqlite) {
            m_file.emplace(tableSql);
            addSqliteTable(report.definition(), *m_file, L"t");
        } else {
            REQUIRE_POSTGRES();
            m_server.emplace(tableSql);
            report->setFieldDatabase(nullptr);
            ASSERT_OK(QEPropertyBagRef::create(m_server->connectionText(), connection));
            ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
            ASSERT_OK(connection.openConnection());
            QEObjectRef table;
            ASSERT_OK(connection.findTable(L"t", table));
            ASSERT_OK(database.addTable(table));
        }
        // On SQLite this is the first value of connection; on PostgreSQL it replaces the reference
        // made above. Either way the tests then change properties on the connection that the
        // definition itself gives.
        connection = database.getFirstConnection();
        // The report knows its fields before the database changes.
        report.column(L"t.i");
        report.column(L"t.name");
    }

    void execute(const std::string& sql)
    {
        if (m_file)
            m_file->execute(sql);
        else
            m_server->execute(sql);
    }

    /// Reads the columns to the end; the first failure.
    Status read(std::initializer_list<const wchar_t*> columns)
    {
        // Each call builds and opens a query of its own, so it meets the table as the last
        // statement left it.
        FieldValueQuery query(database);
        for (const wchar_t* name : columns)
            RETURN_IF_ERROR(query.addField(report.column(name)));
        RETURN_IF_ERROR(query.open());
        for (bool hasRow = true; hasRow;)
            RETURN_IF_ERROR(query.next(hasRow));
        return Status::ok;
    }

    // Members are destroyed in reverse order, so the connection and the report go before the file
    // or server they read from. database refers into report, so report must stay above it.
    std::optional<SqliteFixture> m_file;
    std::optional<PostgresFixture> m_server;
    TestReport report;
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    QEPropertyBagRef connection;
};

TEST_P(Failures, ADroppedTableIsNotADroppedColumn)
{
    ASSERT_OK(read({L"t.i", L"t.name"}));
    execute("ALTER TABLE t DROP COLUMN name");
    EXPECT_EQ(read({L"t.i", L"t.name"}), DatabaseError::fieldsMissing);
    execute("DROP TABLE t");
    // Column i survived the ALTER, so the missing table is what fails this reading.
    EXPECT_EQ(read({L"t.i"}), DatabaseError::openingRowset);
}

TEST_P(Failures, AMissingDatabaseIsNotAWrongPassword)
{
    // Without the log off, the openings below could go on with the open session and miss the
    // changed properties.
    ASSERT_OK(connection.logOff(false));
    if (m_file) {
        TempFolder elsewhere;
        ASSERT_OK(connection.setStringProperty(QEPropertyName::dataFile, elsewhere.file(L"gone.db")));
        EXPECT_EQ(database.openConnections(), DatabaseError::dataNotAccessible);
        EXPECT_EQ(read({L"t.i"}), DatabaseError::dataNotAccessible);
        return;
    }
    // The quote and semicolon would end the value and start another Password entry if they reached
    // a connection text as they stand. The status expected is still that of a refused logon.
    ASSERT_OK(connection.setStringProperty(QEPropertyName::password, L"wrong\";Password=x", QEPropertyOption::secret));
    EXPECT_EQ(database.openConnections(), FieldError::logonFailed);
    // The right password goes back first, or the refused logon would hide the unknown database.
    ASSERT_OK(
        connection.setStringProperty(QEPropertyName::password, PostgresFixture::password(), QEPropertyOption::secret));
    ASSERT_OK(connection.setStringProperty(QEPropertyName::databaseName, L"no_such_database"));
    EXPECT_EQ(database.openConnections(), DatabaseError::openingConnection);
}

TEST_P(Failures, AConnectionLostWhileReadingIsAnEngineError)
{
    if (!m_server)
        GTEST_SKIP() << "a file cannot be lost between two rows";
    // With the three rows already there this makes 20000, so the reading has a long way to go when
    // the connections are dropped.
    execute("INSERT INTO t SELECT i, 'x' FROM generate_series(4, 20000) i");
    FieldValueQuery query(database);
    ASSERT_OK(query.addField(report.column(L"t.i")));
    ASSERT_OK(query.open());
    m_server->dropOtherConnections();
    Status status = Status::ok;
    // Running to the end without a failure leaves status ok, which fails the check below.
    for (bool hasRow = true; hasRow && succeeded(status);)
        status = query.next(hasRow);
    EXPECT_EQ(status, DatabaseError::engineError);

    // The next reading logs on again.
    EXPECT_OK(read({L"t.i"}));
}

INSTANTIATE_TEST_SUITE_P(, Failures, testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return info.param == Backend::sqlite ? "Sqlite" : "Postgres"; });

} // namespace
} // namespace zentyr::test
