// The table that a data environment's command gives a report, from a connection string and a command text, and from
// the data environment's cache file (written by tests/harness/DesignCacheFiles.h). Its rows are judged by SQL.
#include "database/environment/DataEnvironmentFileReader.h"
#include "database/environment/DataEnvironmentTables.h"
#include "tests/database/ColumnNumbers.h"
#include "tests/database/LogOffWhenDone.h"
#include "tests/harness/DesignCacheFiles.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TempFolder.h"
#include "tests/harness/TestReport.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zentyr::test {
namespace {

// A key counts only at the very start of the text, after a semicolon or after the opening quote,
// and only when an equals sign follows, with or without blanks before it. Letter case is ignored.
// The value runs to the next semicolon with its own blanks kept, and the position is the index of
// the key's first character: "Data Provider=X;" is 16 characters long, so the Provider behind it
// is found at 16.
TEST(DataEnvironmentConnections, KeysAreFoundOnlyWhereTheyStandAsKeys)
{
    struct Case
    {
        const wchar_t* key;
        const wchar_t* text;
        bool found;
        const wchar_t* value;
        // Zero both for a key at the start and for one that is not found, so only the boolean
        // result tells the two apart.
        std::int32_t position;
    };
    const Case cases[] = {
        {L"provider", L"Provider=X;Data Source=d", true, L"X", 0},
        {L"provider", L"Data Source=d;PROVIDER=X", true, L"X", 14},
        {L"provider", L"Data Source=d; Provider=X", false, L"", 0}, // after a blank it is no key
        {L"provider", L"Data Provider=X;Provider=Y", true, L"Y", 16},
        {L"provider", L"Data Provider=X", false, L"", 0},
        {L"provider", L"\"Provider=X\"", true, L"X", 1}, // the closing quote at the very end is dropped
        {L"provider", L"Provider;Data Source=d", false, L"", 0},
        {L"provider", L"provider = MSDASQL ;x=1", true, L" MSDASQL ", 0},
        {L"Initial Catalog", L"Provider=X;initial catalog=shop", true, L"shop", 11},
        {L"provider", L"", false, L"", 0},
    };
    for (const Case& test : cases) {
        // Both outputs start with values that no case expects, which shows that a miss empties the
        // text and sets the position to 0 instead of leaving what the caller had.
        std::wstring value = L"stale";
        std::int32_t position = -1;
        EXPECT_EQ(findConnectionStringValue(test.key, test.text, value, position), test.found)
            << toMultiByte(test.text);
        EXPECT_EQ(value, test.value) << toMultiByte(test.text);
        EXPECT_EQ(position, test.position) << toMultiByte(test.text);
    }
}

// For a shape command the Provider key is renamed to Data Provider where it stands, and
// MSDataShape is put in front as the new provider. In "Data Source=d;Provider=X" the key is at 14,
// so "Data " goes in there and the rest keeps its order. Without a proper Provider key only the
// prefix is added, and a string that names MSDataShape already, in whatever case and with a
// version suffix, stays as it is.
TEST(DataEnvironmentConnections, AShapeCommandWrapsTheProviderInTheDataShapeProvider)
{
    struct Case
    {
        const wchar_t* connection;
        const wchar_t* command;
        const wchar_t* name;
    };
    const Case cases[] = {
        {L"Provider=X;Data Source=d", L"SHAPE {select * from a}",
         L"Provider=MSDataShape;Data Provider=X;Data Source=d"},
        {L"Data Source=d;Provider=X", L"shape {select * from a}",
         L"Provider=MSDataShape;Data Source=d;Data Provider=X"},
        {L"Data Source=d; Provider=X", L"shape", L"Provider=MSDataShape;Data Source=d; Provider=X"},
        {L"Data Provider=Y;Provider=X", L"Shape x", L"Provider=MSDataShape;Data Provider=Y;Data Provider=X"},
        {L"DSN=shop", L"shape x", L"Provider=MSDataShape;DSN=shop"},
        {L"Provider=msDataShape.1;Data Provider=X", L"shape x", L"Provider=msDataShape.1;Data Provider=X"},
        {L"Provider=X;Data Source=d", L"select * from a", L"Provider=X;Data Source=d"},
        {L"Provider=X", L" shape x", L"Provider=X"}, // the text is taken as it stands
    };
    for (const Case& test : cases)
        EXPECT_EQ(dataEnvironmentConnectionName(test.connection, test.command), test.name) << toMultiByte(test.command);
}

// The catalog is put before the table name with a dot. This rests on the same key search as above,
// so letter case does not matter and a key without an equals sign gives no catalog.
TEST(DataEnvironmentConnections, APlainTableIsNamedWithTheCatalogOfItsConnection)
{
    EXPECT_EQ(dataEnvironmentTableName(L"Provider=X;Initial Catalog=shop;User ID=u", L"sales"), L"shop.sales");
    EXPECT_EQ(dataEnvironmentTableName(L"Provider=X;initial catalog=shop", L"sales"), L"shop.sales");
    EXPECT_EQ(dataEnvironmentTableName(L"Initial Catalog=shop;Provider=X", L"sales"), L"sales"); // at the start: none
    EXPECT_EQ(dataEnvironmentTableName(L"Provider=X;Initial Catalog", L"sales"), L"sales");
    EXPECT_EQ(dataEnvironmentTableName(L"Provider=X", L"sales"), L"sales");

    // The first word decides, not the first letters: "selection" and "shapes" begin like the two
    // command words and are still table names.
    EXPECT_TRUE(isPlainTableCommand(L"sales"));
    EXPECT_TRUE(isPlainTableCommand(L"selection"));
    EXPECT_TRUE(isPlainTableCommand(L"shapes"));
    EXPECT_FALSE(isPlainTableCommand(L"SELECT amount FROM sales"));
    EXPECT_FALSE(isPlainTableCommand(L"shape {select * from a}"));
}

// A report without tables beside a small SQLite database. Members are destroyed in reverse order,
// so the report goes first, then the log-off, and the database that both may still need goes last.
class DataEnvironmentTable : public testing::Test
{
protected:
    DataEnvironmentTable() { report->setFieldDatabase(nullptr); }

    // Reads the column by way of the report's own database definition, so that the numbers can be
    // held against those that plain SQL gives from the same data.
    std::vector<double> readNumbers(std::wstring_view column)
    {
        return columnNumbers(database, report.fields(), column);
    }

    std::wstring sqliteConnection() const { return L"Provider=SQLite;Data Source=" + data.path(); }

    // Three of the four amounts are above 10 (12.5, 30 and 10.75), so the command and the whole
    // table give different results and cannot be mistaken for each other.
    SqliteFixture data{R"(
        CREATE TABLE sales(id INTEGER, region TEXT, amount DECIMAL(10,2));
        INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75))"};
    const LogOffWhenDone logOff;
    TestReport report;
    // Taken from the report, so it must be declared after it.
    DBDatabaseDefinition& database = *report->getDatabaseDefinition();
    // Begins with SELECT, so it is handled as a command text and not as the name of a table.
    static constexpr char overTen[] = "SELECT amount FROM sales WHERE amount > 10";
};

TEST_F(DataEnvironmentTable, ASelectCommandBecomesACommandTableUnderItsAliasAndAPlainNameATable)
{
    std::wstring tableName;
    ASSERT_EQ(addDataEnvironmentTable(database, sqliteConnection(), toWide(overTen), L"Shop_Big", tableName), S_OK);
    EXPECT_EQ(tableName, L""); // only a plain table names the table it used
    ASSERT_EQ(database.getTableCount(), 1u);
    const QEObjectRef command = database.findTableByAlias(L"Shop_Big");
    ASSERT_TRUE(command);
    // The provider in the string is SQLite, yet the table is reached through the ADO driver, as
    // the server type below confirms.
    EXPECT_EQ(command.getPropertyBag().getDatabaseDll(), L"ztdb_ado.dll");
    EXPECT_EQ(command.getPropertyBag().getStringProperty(QEPropertyName::serverType), L"ADO");
    EXPECT_EQ(readNumbers(L"Shop_Big.amount"), sqlNumbers(data.rows(overTen)));

    // The same output variable is passed again and now receives a name. It is the bare "sales",
    // because this connection string has no Initial Catalog to put before it.
    ASSERT_EQ(addDataEnvironmentTable(database, sqliteConnection(), L"sales", L"Shop_All", tableName), S_OK);
    EXPECT_EQ(tableName, L"sales");
    // The second table stands beside the first under its own alias, although both use the same
    // connection string.
    EXPECT_EQ(database.getTableCount(), 2u);
    EXPECT_EQ(readNumbers(L"Shop_All.amount"), sqlNumbers(data.rows("SELECT amount FROM sales")));
}

// The connection string is the connection's name, and it may hold a password: the connection keeps it as a secret,
// which neither the saved report nor what the connection shows holds.
TEST_F(DataEnvironmentTable, APasswordInTheConnectionStringIsNeitherSavedNorShown)
{
    const std::wstring password = L"Hunter2Secret";
    std::wstring tableName;
    ASSERT_EQ(addDataEnvironmentTable(database, sqliteConnection() + L";User ID=clerk;Password=" + password,
                                      toWide(overTen), L"Shop_Big", tableName),
              S_OK)
        << errorChainText();
    // With the column in the details, the saved report really uses the connection whose password
    // is looked for below.
    report.placeField(report.detail(), report.column(L"Shop_Big.amount"));
    const QEPropertyBagRef connection = database.findTableByAlias(L"Shop_Big").getPropertyBag();
    EXPECT_EQ(connection.getConnectionName().find(password), std::wstring::npos);
    // The name is not the only way out: each property that the connection offers for display is
    // turned into text and searched too. One that has no text form counts as empty.
    std::vector<VisibleProperty> shown;
    ASSERT_OK(connection.getVisibleProperties(shown));
    for (const auto& property : shown)
        EXPECT_EQ(variantToString(property.value).value_or(L"").find(password), std::wstring::npos) << property.name;

    TempFolder folder;
    const std::wstring path = folder.file(L"report.rpt");
    ASSERT_OK(report.document->saveDocument(path, SaveKind::copy));
    std::string bytes;
    {
        // Binary mode keeps the bytes exactly as saved, without any translation of line ends. The
        // block closes the file before the search.
        std::ifstream file(path.c_str(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    // The password as its wide characters lie in memory, two bytes each on Windows, so 26 bytes
    // for these 13 characters. A search for the UTF-8 form alone would miss a text stored this
    // way.
    const std::string wide(reinterpret_cast<const char*>(password.data()), password.size() * sizeof(wchar_t));
    // An empty buffer would let both searches below succeed without having looked at anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(toUtf8(password)), std::string::npos);
    EXPECT_EQ(bytes.find(wide), std::string::npos);
    EXPECT_EQ(readNumbers(L"Shop_Big.amount"), sqlNumbers(data.rows(overTen))) << "the connection still reads";
}

// Two failures at different stages: a provider that cannot be opened, and a good connection that
// has no table of the name asked for. Both use the alias A_B, so a table left by the first would
// still be there for the count at the end.
TEST_F(DataEnvironmentTable, AConnectionOrTableThatFailsLeavesTheReportsTablesAlone)
{
    std::wstring tableName;
    EXPECT_EQ(addDataEnvironmentTable(database, L"Provider=Unknown;Data Source=x", L"select 1 ", L"A_B", tableName),
              E_FAIL);
    // The engine's own answer for a name that it does not know is handed on, not a bare failure.
    EXPECT_EQ(addDataEnvironmentTable(database, sqliteConnection(), L"missing", L"A_B", tableName), DISP_E_BADINDEX);
    EXPECT_EQ(database.getTableCount(), 0u);
}

// A plain table's name begins with the connection's catalogue, which the server knows as its database.
TEST_F(DataEnvironmentTable, ACommandAndAPlainTableOnPostgresqlReadWhatTheServerHolds)
{
    // Stands before the fixture, which needs a running server as soon as it is constructed.
    REQUIRE_POSTGRES();
    const PostgresFixture server(R"(
        CREATE TABLE sales(id INTEGER, region TEXT, amount NUMERIC(10,2));
        INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75))");
    // Provider comes first on purpose of the key search: an Initial Catalog at position 0 would
    // count as none, and the plain table below would then lose its database name.
    std::wstring connection = L"Provider=MSDASQL.1;";
    appendConnectionItem(connection, L"DSN", PostgresFixture::dataSource());
    appendConnectionItem(connection, L"Initial Catalog", server.database());
    appendConnectionItem(connection, L"User ID", PostgresFixture::user());
    appendConnectionItem(connection, L"Password", PostgresFixture::password());
    std::wstring tableName;
    ASSERT_EQ(addDataEnvironmentTable(database, connection, toWide(overTen), L"Shop_Big", tableName), S_OK)
        << errorChainText();
    EXPECT_EQ(readNumbers(L"Shop_Big.amount"), sqlNumbers(server.rows(overTen)));
    // Here the plain name is extended by the catalog, so the table asked for is the fixture's
    // database name, a dot and "sales".
    ASSERT_EQ(addDataEnvironmentTable(database, connection, L"sales", L"Shop_All", tableName), S_OK)
        << errorChainText();
    EXPECT_EQ(readNumbers(L"Shop_All.amount"), sqlNumbers(server.rows("SELECT amount FROM sales")));
}

// Adds a cache file for an environment "Shop" to the tables fixture. The records are chosen so
// that a lookup that takes the wrong one is noticed.
class DataEnvironmentCache : public DataEnvironmentTable
{
protected:
    // The base class is complete by the time this body runs, so the path of the SQLite data is
    // known and can go into the connection string.
    DataEnvironmentCache()
    {
        cache.environmentName = L"Shop";
        // The unusable connection comes first: a reader that took the first record instead of the
        // one that the command names could not open anything.
        cache.connections = {
            {.name = L"Other", .connectionString = L"Provider=Unknown;Data Source=x", .wordA = true},
            {.name = L"Connection1", .connectionString = sqliteConnection(), .wordB = true},
        };
        // The first "Big" carries leading blanks and extra records and entries, which the reader
        // must step over correctly to reach the commands after it. The second "Big" has another
        // text, so it shows which of the two was taken. "Lost" names a connection that does not
        // exist.
        cache.commands = {
            {.name = L"All", .commandText = L"sales", .connectionName = L"Connection1", .fields = {L"id", L"amount"}},
            {.name = L"Big",
             .commandText = L"  \t" + toWide(overTen),
             .connectionName = L"Connection1",
             .fields = {L"amount"},
             .recordsOfEachKind = 2,
             .trailingEntries = 3},
            {.name = L"Big", .commandText = L"select id from sales", .connectionName = L"Connection1"},
            {.name = L"Lost", .commandText = L"sales", .connectionName = L"Nowhere"},
        };
    }

    // Writes the bytes to a file beside the SQLite data, opens it with a new reader and asks for
    // one command. The file stays there after the call, and each later call overwrites it. A false
    // result means that no table was added, while the alias may be set all the same.
    bool addFrom(const DesignCacheFile::Bytes& bytes, std::wstring_view environment, std::wstring_view command)
    {
        const std::wstring path = data.path() + L".DCA";
        writeFileBytes(path, bytes);
        DataEnvironmentFileReader reader;
        EXPECT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
        // Emptied so that an alias from an earlier call cannot pass for the result of this one.
        alias.clear();
        std::wstring tableName;
        return reader.addCommandTable(database, environment, command, alias, tableName);
    }

    // Each test gets its own, and those that need a variant change a copy.
    DesignCacheFile cache;
    std::wstring alias;
};

TEST_F(DataEnvironmentCache, TheCommandAndItsConnectionAreFoundAndItsTableAdded)
{
    // The alias is made of the environment's name, an underscore and the command's name.
    ASSERT_TRUE(addFrom(cache.bytes(), L"Shop", L"Big"));
    EXPECT_EQ(alias, L"Shop_Big");
    // The first of two commands of one name, its text without its leading blanks.
    EXPECT_EQ(readNumbers(L"Shop_Big.amount"), sqlNumbers(data.rows(overTen)));

    ASSERT_TRUE(addFrom(cache.bytes(), L"Shop", L"All"));
    EXPECT_EQ(readNumbers(L"Shop_All.amount"), sqlNumbers(data.rows("SELECT amount FROM sales")));

    // The file that the last call above wrote is read again, this time for its records and not for
    // a table.
    const std::wstring path = data.path() + L".DCA";
    DataEnvironmentFileReader reader;
    ASSERT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
    ASSERT_TRUE(reader.readRecords(L"Shop"));
    ASSERT_EQ(reader.connections().size(), 2u);
    EXPECT_EQ(reader.connections()[1].name, L"Connection1");
    // Reading keeps all four commands, the second "Big" and the one without a connection included.
    // Which one is used, and whether it can be, is decided only when a table is asked for.
    ASSERT_EQ(reader.commands().size(), 4u);
    EXPECT_EQ(reader.commands()[0].fields.size(), 2u);
    EXPECT_EQ(reader.commands()[0].fields[1].name, L"amount");
    EXPECT_EQ(reader.commands()[3].connectionName, L"Nowhere");
}

TEST_F(DataEnvironmentCache, AnotherEnvironmentAMissingCommandOrConnectionGiveNoTable)
{
    EXPECT_FALSE(addFrom(cache.bytes(), L"shop", L"Big")); // the name is compared with regard to case
    EXPECT_FALSE(addFrom(cache.bytes(), L"Shop", L"None"));
    EXPECT_FALSE(addFrom(cache.bytes(), L"Shop", L"Lost"));
    // The command itself was found, so the alias had been formed before the search for its
    // connection failed.
    EXPECT_EQ(alias, L"Shop_Lost");
    // Only the case of the last letter is changed. The class name keeps its 26 characters, so the
    // layout of the file stays the same and the comparison of the name alone can refuse it.
    DesignCacheFile otherClass = cache;
    otherClass.className = "DEDesigner.DataEnvironmenT";
    EXPECT_FALSE(addFrom(otherClass.bytes(), L"Shop", L"Big"));
    EXPECT_EQ(database.getTableCount(), 0u);
}

TEST_F(DataEnvironmentCache, EveryTagAndALongNameAreReadAndATruncatedFileFailsAtEveryLength)
{
    // Whatever the tag, the reader must find its way to the records behind it, which the full
    // count of commands shows.
    for (const std::uint8_t tag : {0, 1, 2, 7, 8, 9, 10, 200}) {
        DesignCacheFile tagged = cache;
        tagged.tag = tag;
        tagged.environmentName = std::wstring(300, L'E'); // FF, 2C 01 and 300 bytes
        const DesignCacheFile::Bytes bytes = tagged.bytes();
        // One byte cannot hold a length of 300, so FF announces a two-byte length, low byte first:
        // 0x2C + 0x01 * 256 = 44 + 256 = 300. It stands at 122, right after the header of 24 + 2 +
        // 96 bytes.
        EXPECT_EQ(bytes[122], 0xFF);
        EXPECT_EQ(bytes[123], 0x2C);
        EXPECT_EQ(bytes[124], 0x01);
        const std::wstring path = data.path() + L".DCA";
        writeFileBytes(path, bytes);
        DataEnvironmentFileReader reader;
        ASSERT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
        EXPECT_TRUE(reader.readRecords(tagged.environmentName)) << int{tag};
        EXPECT_EQ(reader.commands().size(), 4u) << int{tag};
    }

    const DesignCacheFile::Bytes whole = cache.bytes();
    const std::wstring path = data.path() + L".cut.DCA";
    // The whole file is never among the lengths, as the loop stops below its size. The last cut
    // lacks between one and five bytes, and the first leaves an empty file.
    for (std::size_t length = 0; length < whole.size(); length += 5) {
        writeFileBytes(path, std::span(whole.data(), length));
        DataEnvironmentFileReader reader;
        // Opening succeeds at each length, even 0. It is reading the records that must notice the
        // missing end.
        ASSERT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
        EXPECT_FALSE(reader.readRecords(L"Shop")) << length;
    }
    // A text length far beyond the file is not believed: the first connection's name, after the header (24 + 2 + 96,
    // the name 1 + 4, 1, the class 1 + 26, the tag 1 + 18, 2 + 22 + 4 + 56 + 4), the count (4) and 34 bytes.
    DesignCacheFile::Bytes huge = whole;
    constexpr std::size_t nameLength = 122 + 5 + 1 + 27 + 19 + 88 + 4 + 34;
    // The sum above comes to 300, where the length of "Other" is stored in bytes: 5 characters of
    // two bytes, so 10. If the layout written by the harness moves, the test stops here instead of
    // damaging some other byte.
    ASSERT_EQ(huge[nameLength], 2 * std::wstring_view(L"Other").size());
    // This is the top byte of the little-endian length, which turns 10 into 0x7F00000A, over two
    // billion. It is still positive as a signed number, so a check for negative lengths alone
    // would not catch it.
    huge[nameLength + 3] = 0x7F;
    writeFileBytes(path, huge);
    DataEnvironmentFileReader reader;
    ASSERT_OK(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
    EXPECT_FALSE(reader.readRecords(L"Shop"));
}

} // namespace
} // namespace zentyr::test
