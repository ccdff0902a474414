/*
 * Takes connections of the query engine from their text to rows: connection texts are parsed and
 * rebuilt, a driver is chosen, failures leave error records, the logon page is listed, queries are
 * counted and a recordset of the host is read. Most tests get a connection from describe(), or
 * from open() on a SQLite file, and compare what comes out as plain text. Two local helpers do the
 * flattening: valueOf() for a single property and logonPageOf() for the whole logon page. Tables
 * have to stay referenced while rows are selected from them, which m_tables does for the
 * recordset's table.
 */
#include "tests/harness/HostRecordset.h"
#include "tests/queryengine/EngineTest.h"

namespace zentyr::test {
namespace {

using ConnectionTest = EngineTest;

// Gives "(none)" for a missing property and also for one whose getValue() fails, so a test can't
// tell the two apart. A value without a text form comes back as an empty string.
std::wstring valueOf(IQEConnection& connection, std::wstring_view name)
{
    Variant value;
    IQEProperty* property = connection.properties()->find(name);
    return property && SUCCEEDED(property->getValue(value)) ? variantToString(value).value_or(L"") : L"(none)";
}

TEST_F(ConnectionTest, AnyValueSurvivesAConnectionText)
{
    // Each value but the first holds something that a connection text could take for syntax: a
    // separator, a quote, a brace, an equals sign or outer blanks.
    for (const wchar_t* value : {L"plain", L"a;UserId=admin", L"\"", L"it's", L" padded ", L"{x}}", L"a=\"b\";"}) {
        std::wstring text;
        appendConnectionItem(text, L"Server", value);
        // The text is parsed, written out and parsed again, so the quoting of
        // appendConnectionItem() and that of connectionText() must both be undone by the parser.
        // The count of 1 below shows that "a;UserId=admin" did not split into a second property,
        // and the lookup of "server" that names are found whatever their case.
        const auto connection = describe(L"odbc", describe(L"odbc", text)->connectionText());
        EXPECT_EQ(valueOf(*connection, L"server"), value);
        EXPECT_EQ(connection->properties()->count(), 1u);
    }

    // Blanks around names and values are dropped, and the empty item and the bare "junk" don't
    // stop the parser. In braces "}}" stands for "}", so "{A;}}B}" reads as "A;}B"; in single
    // quotes a doubled quote stands for one, so the second value reads as "it's".
    const auto connection = describe(L"", L" Driver = {A;}}B} ;;junk; x='it''s'");
    EXPECT_EQ(valueOf(*connection, L"Driver") + valueOf(*connection, L"x"), L"A;}Bit's");
    // The quote is never closed, so the text is refused. The message must not repeat the text,
    // because a password may be in it.
    EXPECT_EQ(connection->setConnectionText(L"Password=\"open sesame"), E_INVALIDARG);
    EXPECT_THAT(lastError(), Not(HasSubstr("sesame")));
}

TEST_F(ConnectionTest, ChoosesTheDriverByNameOrByProperties)
{
    SqliteFixture file(salesSql);
    // A driver is found by its file name in either case or by the short form "ado"; with no name,
    // the "Data File" property decides. An unknown provider counts as a driver that isn't loaded
    // even though the file it points to exists.
    const std::tuple<const wchar_t*, std::wstring, HRESULT> cases[] = {
        {L"ZTDB_SQLITE.DLL", L"PreQEServerName=" + file.path(), S_OK},
        {L"", L"Data File=data.db", S_OK},
        {L"ado", L"Data Source=" + file.path(), S_OK},
        {L"ztdb_ado.dll", L"Provider=SQLite;Data Source=data.db", S_OK},
        {L"ztdb_ado.dll", L"Provider=Other;Data Source=" + file.path(), QEResult::driverNotLoaded},
        {L"ztdb_query.dll", L"Data File=" + file.path(), QEResult::failed}, // no query definition
        {L"ztdb_sqlite.dll", L"", QEResult::dataNotAccessible},
    };
    for (const auto& [driver, text, expected] : cases) {
        const auto connection = describe(driver, text);
        // Two cases name data.db without a folder, so the report folder has to be set before
        // connect() for them to be found.
        ASSERT_DONE(connection->setReportFolder(file.folder().path()));
        EXPECT_EQ(connection->connect(), expected) << toUtf8(text);
    }
}

TEST_F(ConnectionTest, AFailureLeavesItsRecords)
{
    ASSERT_EQ(describe(L"ztdb_other.dll", L"")->connect(), QEResult::driverNotLoaded);
    ComPtr<IErrorInfo> information;
    // GetErrorInfo() hands over the thread's error object and clears it, so it can be fetched only
    // once; the records are then read from that same object through its second interface.
    ASSERT_EQ(GetErrorInfo(0, information.put()), S_OK);
    const auto errors = information.as<IQEErrors>();
    ASSERT_EQ(errors->count(), 1u);
    EXPECT_EQ(errors->resultAt(0), QEResult::driverNotLoaded);
    EXPECT_STREQ(errors->descriptionAt(0), L"The database driver 'ztdb_other.dll' is not loaded.");
}

TEST_F(ConnectionTest, PointingItElsewhereClosesIt)
{
    SqliteFixture first("CREATE TABLE t(n INT); INSERT INTO t VALUES (1)");
    SqliteFixture second("CREATE TABLE t(n INT); INSERT INTO t VALUES (2)");
    const auto connection = open(first);
    add(*connection, L"t");

    // Changing the data file closes the open connection and doesn't reopen it: select() fails
    // until connect() is called again. The table added before the change is then used as it is and
    // reads 2 from the second file.
    ASSERT_DONE(connection->properties()->find(QEPropertyName::dataFile)->setValue(Variant(second.path())));
    EXPECT_EQ(failureOf(select({L"t.n"})), QEResult::logonFailed);
    ASSERT_DONE(connection->connect());
    EXPECT_THAT(rowsOf(select({L"t.n"})), ElementsAre("2"));

    // With the tables released the engine still counts a single connection, so connecting again
    // did not register another one beside it.
    m_tables.clear();
    EXPECT_EQ(m_engine->connectionCount(), 1u);
}

TEST_F(ConnectionTest, CopiedPropertiesKeepTheirSecretsAndAreNotShared)
{
    const auto source = describe(L"odbc", L"DSN=one;Password=hush");
    const auto target = describe(L"odbc", L"dsn=two");
    for (std::size_t index = 0; index < source->properties()->count(); ++index)
        ASSERT_DONE(target->properties()->add(source->properties()->at(index)));
    // The comparison is what speaks for the password here, since valueOf() gives "(none)" both for
    // one that was not copied and for one that can't be read.
    EXPECT_TRUE(target->matches(source.get(), true));
    EXPECT_EQ(valueOf(*target, L"Password"), L"(none)");

    // add() must have taken a copy: had the two connections shared the property object, the source
    // would now read "three" as well.
    ASSERT_DONE(target->properties()->find(L"DSN")->setValue(Variant(L"three")));
    EXPECT_EQ(valueOf(*source, L"DSN"), L"one");
}

/// The records of the logon page as "name=caption" with "*" after a password's, in their order.
std::wstring logonPageOf(IQEConnection& connection)
{
    ComPtr<IQELogonSource> source;
    ComPtr<IQEProperties> records;
    // The || stops at the first failure, so source is used only after getLogonSource() has filled
    // it.
    if (FAILED(connection.getLogonSource(source.put())) || FAILED(source->getEditableProperties(records.put())))
        return L"(none)";
    // The fields lie two levels down: the "Connection" record holds "PropInfo_TabProperties",
    // whose children are the fields. If either is missing the result is "(no page)", distinct from
    // "(none)" for a connection without a logon source.
    IQEProperty* page = records->find(L"Connection");
    IQEProperty* contents = page ? page->children()->find(L"PropInfo_TabProperties") : nullptr;
    if (!contents)
        return L"(no page)";
    std::wstring shown;
    for (std::size_t index = 0; index < contents->children()->count(); ++index) {
        IQEProperty* record = contents->children()->at(index);
        shown.append(record->name()).append(L"=").append(record->localizedName());
        shown.append(record->options() & 0x08 ? L"*;" : L";");
    }
    return shown;
}

TEST_F(ConnectionTest, TheLogonPageAsksForWhatAnOdbcLogonLacks)
{
    // Only what is lacking is added. A DSN alone gains a user and a password, a text with a user
    // gains just the password, and one that already has UID and PWD gains nothing, with PWD still
    // marked as a password. SQLite asks for neither.
    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*> cases[] = {
        // A report saved with its logon and opened again: the password is never kept.
        {L"ztdb_odbc.dll", L"PreQEServerName=ZentyrTests;UserId=reporter",
         L"PreQEServerName=Server Name;UserId=User ID;Password=Password*;"},
        {L"ztdb_odbc.dll", L"DSN=ZentyrTests", L"DSN=DSN;UserId=User ID;Password=Password*;"},
        {L"ztdb_odbc.dll", L"DSN=ZentyrTests;UID=reporter;PWD=hush", L"DSN=DSN;UID=UID;PWD=PWD*;"},
        {L"ztdb_sqlite.dll", L"PreQEServerName=sales.db", L"PreQEServerName=Server Name;"},
    };
    for (const auto& [driver, text, expected] : cases)
        EXPECT_EQ(logonPageOf(*describe(driver, text)), expected) << toUtf8(text);
}

TEST_F(ConnectionTest, CountsTheQueriesThatTablesNeed)
{
    SqliteFixture here(salesSql);
    SqliteFixture there(salesSql);
    IQETable* const tables[] = {add(*open(here), L"customers"), add(*open(here), L"orders"),
                                add(*open(there), L"lines")};
    // The links array holds bare pointers, so owned has to keep the link objects alive until the
    // last count.
    const ComPtr<IQELink> owned[] = {link(L"customers.id", L"orders.customer"), link(L"orders.id", L"lines.orderid")};
    IQELink* const links[] = {owned[0].get(), owned[1].get()};

    const auto count = [&](std::size_t tableCount, std::size_t linkCount) {
        std::size_t queries = 0;
        EXPECT_DONE(
            m_engine->countQueries(std::span(tables).first(tableCount), std::span(links).first(linkCount), queries));
        return queries;
    };
    // Two linked tables of the same file fit in one query, and without the link they need two. The
    // third table lies in another file, so it takes a query of its own even though it is linked: 1
    // + 1 = 2.
    EXPECT_EQ(count(2, 2), 1u);
    EXPECT_EQ(count(2, 0), 2u);
    EXPECT_EQ(count(3, 2), 2u);
}

TEST_F(ConnectionTest, ReadsTheHostsRecordset)
{
    const auto connection = describe(L"", L"");
    // emplace_back() adds an empty pointer that the call fills, so m_tables owns the new table.
    // The connection becomes connected through this call, without connect().
    ASSERT_DONE(connection->createTableFromObject(makeRecordset().pdispVal, m_tables.emplace_back().put()));
    EXPECT_EQ(connection->state(), QEConnectionState::connected);
    EXPECT_THAT(rowsOf(select({L"ado.nick", L"ado.id"})), ElementsAre("Ada|2", "Bo|1"));

    SqliteFixture file(salesSql);
    add(*open(file), L"customers");
    // The join spans two connections. Sorting by ado.id puts Bo (1) before Ada (2), the reverse of
    // the recordset's own order seen above.
    EXPECT_THAT(rowsOf(select({L"ado.nick", L"customers.name"}, {L"ado.id"}, {link(L"ado.id", L"customers.id")})),
                ElementsAre("Bo|Brown", "Ada|adams"));
}

} // namespace
} // namespace zentyr::test
