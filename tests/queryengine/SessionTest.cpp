/*
 * Saves queryengine objects to an in-memory stream, loads the bytes into a fresh reader and checks
 * that tables, fields, links and parameters come back as they were. The helpers share state: save
 * replaces m_writer, load replaces m_reader, and loaded asks the writer for an object's id and the
 * reader for the object with that id. So a test must save, then load, then call loaded, and use
 * loaded before it saves again. Several tests edit the saved bytes by hand, to imitate earlier
 * versions of the format or damage, and so depend on its exact layout. Others check what the XML
 * dumps contain.
 */
#include "tests/queryengine/EngineTest.h"

#include <algorithm>
#include <cstring>
#include <tuple>

namespace zentyr::test {
namespace {

class SessionTest : public EngineTest
{
protected:
    std::string save(std::initializer_list<IUnknown*> objects)
    {
        const ComPtr<IStream> stream = streamOf({});
        EXPECT_DONE(m_engine->createSessionWriter(m_writer.put()));
        EXPECT_DONE(m_writer->save(stream.get(), objects));

        ULARGE_INTEGER size{};
        // A move by zero reports the current position, which after saving is the number of bytes
        // written. The stream must then go back to its start, or the read would begin at the end
        // and find nothing.
        stream->Seek({}, STREAM_SEEK_CUR, &size);
        stream->Seek({}, STREAM_SEEK_SET, nullptr);
        std::string bytes(size.LowPart, '\0');
        stream->Read(bytes.data(), size.LowPart, nullptr);
        return bytes;
    }

    HRESULT load(std::string_view bytes)
    {
        // A new reader for each call keeps the ids of one session apart from those of the one
        // before. The result of load is returned rather than checked, since some tests expect it
        // to fail.
        EXPECT_DONE(m_engine->createSessionReader(m_reader.put()));
        return m_reader->load(streamOf(bytes).get());
    }

    /// What the saved `original` has become.
    template <class Interface>
    ComPtr<Interface> loaded(Interface* original)
    {
        std::uint32_t id = 0;
        ComPtr<Interface> object;
        // The id exists for objects that the last save reached, which includes those it found
        // through others, such as a table's fields.
        EXPECT_DONE(m_writer->getId(original, id));
        EXPECT_DONE(m_reader->getObject(id, __uuidof(Interface), object.putVoid()));
        return object;
    }

    static ComPtr<IStream> streamOf(std::string_view bytes)
    {
        ComPtr<IStream> stream;
        // TRUE makes the stream free its memory when it is released, so callers need no cleanup
        // beyond the ComPtr.
        CreateStreamOnHGlobal(nullptr, TRUE, stream.put());
        stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
        stream->Seek({}, STREAM_SEEK_SET, nullptr);
        return stream;
    }

    static std::string contentOf(const std::wstring& path)
    {
        const auto bytes = readFileBytes(path);
        return {bytes.begin(), bytes.end()};
    }

    /// A table and a command with a parameter, linked.
    ComPtr<IQELink> addLinkedTables(IQEConnection& connection)
    {
        const Variant since = moment(L"2024-02-29");
        // The alias is set first because the link below looks the field up as Buyer.id.
        EXPECT_DONE(add(connection, L"customers")->setAlias(L"Buyer"));
        addCommand(connection, L"SELECT id, customer FROM orders WHERE placed >= {?Since}",
                   {{.name = L"Since", .prompt = L"From when?", .type = QEValueType::date, .defaultValue = &since}});
        return link(L"Buyer.id", L"Command.customer", QEJoin::leftOuter);
    }

    void TearDown() override
    {
        // The base class owns m_tables and would release it after m_file is gone, so the tables
        // are let go here, along with the writer and reader that worked on them.
        m_tables.clear();
        m_writer.reset();
        m_reader.reset();
    }

    SqliteFixture m_file{salesSql};
    ComPtr<IQESessionWriter> m_writer;
    ComPtr<IQESessionReader> m_reader;
};

TEST_F(SessionTest, ReloadsWithNoDatabaseInReachAndRunsWhenItIsBack)
{
    // The test works on a copy so that the database can vanish and later be restored from m_file.
    const std::wstring path = m_file.folder().file(L"copy.db");
    ASSERT_TRUE(CopyFileW(m_file.path().c_str(), path.c_str(), TRUE));
    const auto connection = open(L"", L"Data File=" + path);
    const auto joined = addLinkedTables(*connection);
    const std::string bytes = save({m_tables[0].get(), joined.get(), m_tables[1].get()});
    // Windows does not delete a file that SQLite still holds open, so the connection has to let go
    // of it first.
    connection->disconnect();
    ASSERT_TRUE(DeleteFileW(path.c_str()));

    ASSERT_DONE(load(bytes));
    // The name is looked up in the original tables, so this must come before m_tables is replaced.
    // The field was not passed to save itself; it was stored with its table.
    const auto name = loaded(field(L"Buyer.name"));
    EXPECT_STREQ(name->longName(), L"Buyer.name");
    EXPECT_EQ(std::pair(name->valueType(), name->length()), std::pair(QEValueType::string, 62));
    // Both calls finish before the assignment, so each still sees an original table.
    m_tables = {loaded(m_tables[0].get()), loaded(m_tables[1].get())};
    EXPECT_EQ(name->table(), m_tables[0].get());
    EXPECT_STREQ(m_tables[1]->parameterAt(0)->description(), L"From when?");
    // The two tables shared a connection when saved and must share one again, so that a single
    // connect below serves both.
    EXPECT_EQ(m_tables[0]->connection(), m_tables[1]->connection());

    const auto query = select({L"Buyer.id", L"Command.id"}, {L"Buyer.id"}, {loaded(joined.get())});
    // Saving what was loaded gives the same bytes, even though the link is now named last and not
    // between the tables. The inner call to loaded runs before save replaces the writer it depends
    // on.
    EXPECT_EQ(save({m_tables[0].get(), m_tables[1].get(), loaded(joined.get()).get()}), bytes);
    ASSERT_TRUE(CopyFileW(m_file.path().c_str(), path.c_str(), TRUE));
    ASSERT_DONE(m_tables[0]->connection()->connect());
    // Orders 10 and 11 were placed before 29 February, so customer 1 is left without an order,
    // like customer 5; the outer join keeps both. The query itself was put together before the
    // connection was back.
    EXPECT_THAT(rowsOf(query), ElementsAre("1|NULL", "2|12", "3|13", "4|15", "5|NULL"));
}

TEST_F(SessionTest, SavesAFieldThatTheDatabaseDroppedWhileSomebodyStillHoldsIt)
{
    IQETable* table = add(*open(m_file), L"lines");
    // This reference keeps the field alive after verify has taken it out of the table.
    const ComPtr<IQEField> item = field(L"lines.item");
    m_file.execute("ALTER TABLE lines DROP COLUMN item");
    QETableChanges changes;
    ASSERT_DONE(table->verify(QEVerify::update, changes));

    ASSERT_DONE(load(save({table})));
    // Just the table was passed to save, yet the removed field was stored too and can be loaded,
    // without counting among the table's two remaining fields.
    EXPECT_STREQ(loaded(item.get())->name(), L"item");
    EXPECT_EQ(loaded(table)->fieldCount(), 2u);
}

// What an older report's conversion hands on with a table is saved with it and copied with it. Sessions of the
// first version, whose tables end with their fields, and of the second, whose tables end with the older texts and
// description, still load, with none of what they lack.
TEST_F(SessionTest, KeepsWhatAnOlderReportHandedOnWithATableAndReadsTheEarlierVersions)
{
    IQETable* table = add(*open(m_file), L"lines");
    // The zero at the end belongs to the data, so the length has to be kept with the bytes and
    // cannot be found by looking for a terminator.
    const std::uint8_t description[] = {'1', ';', 'L', ';', 0};
    ASSERT_DONE(table->setLegacySecondText(L"second"));
    ASSERT_DONE(table->setLegacyLocation(L"\"dbo\".lines"));
    ASSERT_DONE(table->setLegacyDescription(description));
    const QEIndex indexes[] = {{L"ByItem", 2, {1, 1, 1}}, {L"", 0, {2, 0xFFFF, 7}}};
    for (const QEIndex& index : indexes)
        ASSERT_DONE(table->addIndex(index));
    ASSERT_DONE(table->setIndexInUse(L"ByItem"));
    ComPtr<IQETable> copy;
    ASSERT_DONE(table->clone(copy.put()));
    ASSERT_DONE(load(save({table})));
    for (IQETable* each : {loaded(table).get(), copy.get()}) {
        EXPECT_STREQ(each->legacySecondText(), L"second");
        EXPECT_STREQ(each->legacyLocation(), L"\"dbo\".lines");
        EXPECT_TRUE(std::ranges::equal(each->legacyDescription(), description));
        ASSERT_EQ(each->indexCount(), 2u);
        EXPECT_EQ(each->indexAt(0), indexes[0]);
        EXPECT_EQ(each->indexAt(1), indexes[1]);
        // An index beyond the last gives an empty QEIndex and not an error.
        EXPECT_EQ(each->indexAt(2), QEIndex{});
        EXPECT_STREQ(each->indexInUse(), L"ByItem");
    }

    // A table with none of it ends with six empty lists before the count of links: the second text, the location,
    // the description, the indexes, the index in use, and the links. An earlier version lacks the last lists of the
    // table: the header's version and the size of the rest change with them.
    ComPtr<IQETable> plain;
    ASSERT_DONE(table->connection()->createTable(QETableKind::table, L"lines", plain.put()));
    const std::string current = save({plain.get()});
    constexpr std::size_t word = sizeof(std::uint32_t);
    // This must hold before the bytes are cut below. As the 24 bytes are all zero, it does not
    // matter which of the words are removed, as long as one is left for the count of links.
    ASSERT_EQ(current.substr(current.size() - 6 * word), std::string(6 * word, '\0'));
    // {version, the table's lists that it lacks}
    for (const auto& [version, lacking] : {std::pair<std::uint32_t, std::size_t>{1, 5}, {2, 2}}) {
        std::string bytes = current;
        // For version 1 this starts 24 bytes before the end and removes 20, for version 2 it
        // starts 12 before and removes 8; the last four bytes stay in both.
        bytes.erase(bytes.size() - (lacking + 1) * word, lacking * word);
        // The header takes three words, with the version in the second and the size of what
        // follows in the third. Both have to match the shortened bytes.
        const auto size = static_cast<std::uint32_t>(bytes.size() - 3 * word);
        std::memcpy(bytes.data() + word, &version, word);
        std::memcpy(bytes.data() + 2 * word, &size, word);
        ASSERT_DONE(load(bytes)) << version;
        EXPECT_STREQ(loaded(plain.get())->legacySecondText(), L"") << version;
        EXPECT_TRUE(loaded(plain.get())->legacyDescription().empty()) << version;
        EXPECT_EQ(loaded(plain.get())->indexCount(), 0u) << version;
        // The same bytes as the current version are too short.
        const std::uint32_t newest = 3;
        std::memcpy(bytes.data() + word, &newest, word);
        EXPECT_EQ(load(bytes), QEResult::failed) << version;
    }
}

// How a report is to ask for a parameter's values is saved after its default value, a copy keeps it, and a session
// of the third version, which ends its parameters there, reads with the way of asking that a parameter has at first.
TEST_F(SessionTest, KeepsHowAParametersValuesAreAskedForAndReadsSessionsWithoutIt)
{
    const Variant least(12.5);
    const Variant most(99.0);
    // Apart from allowsDiscreteValues, the switches and modes here differ from what a new
    // parameter has, as the end of the test shows, so a setting lost on the way cannot pass
    // unnoticed.
    const QEParameterPrompting asked{.allowsRanges = true,
                                     .isPlacedInGroup = true,
                                     .groupNumber = 7,
                                     .isGroupExclusive = false,
                                     .mode = 2,
                                     .minimum = least,
                                     .maximum = most,
                                     .editMask = L"999",
                                     .allowsEditing = false,
                                     .sortMethod = 2,
                                     .sortOn = 1,
                                     .display = 0};
    IQETable* command = addCommand(*open(m_file), L"SELECT id FROM orders WHERE amount >= {?Least}",
                                   {{.name = L"Least", .type = QEValueType::number, .prompting = &asked}});
    ComPtr<IQETable> copy;
    ASSERT_DONE(command->clone(copy.put()));
    const std::string bytes = save({command});
    ASSERT_DONE(load(bytes));
    for (IQETable* each : {loaded(command).get(), copy.get()}) {
        const QEParameterPrompting& kept = each->parameterAt(0)->prompting();
        EXPECT_EQ(std::tuple(kept.allowsDiscreteValues, kept.allowsRanges, kept.isPlacedInGroup, kept.groupNumber,
                             kept.isGroupExclusive, kept.mode, std::wstring(kept.editMask), kept.allowsEditing,
                             kept.sortMethod, kept.sortOn, kept.display),
                  std::tuple(true, true, true, std::uint16_t{7}, false, 2, std::wstring(L"999"), false, 2, 1, 0));
        EXPECT_EQ(std::pair(kept.minimum.vt, kept.minimum.dblVal), std::pair(VARTYPE{VT_R8}, 12.5));
        EXPECT_EQ(std::pair(kept.maximum.vt, kept.maximum.dblVal), std::pair(VARTYPE{VT_R8}, 99.0));
    }

    // The parameter's last words, as 32-bit numbers: its default value (VT_EMPTY and eight bytes), then allows
    // discrete values, allows ranges, placed in a group, group 7, not exclusive, mode 2, the minimum and the maximum
    // (VT_R8 and the double), the mask's count and its three UTF-16 units, editing refused, sort method 2, on
    // the description, the descriptions alone.
    std::string layout;
    const auto word = [&](std::uint32_t value) { layout.append(reinterpret_cast<const char*>(&value), 4); };
    const auto real = [&](double value) {
        word(VT_R8);
        layout.append(reinterpret_cast<const char*>(&value), 8);
    };
    word(VT_EMPTY);
    layout.append(8, '\0');
    // The default value takes 4 + 8 = 12 bytes. An earlier session keeps these and lacks what
    // follows.
    const std::size_t promptingStart = layout.size();
    for (const std::uint32_t each : {1, 1, 1, 7, 0, 2})
        word(each);
    real(12.5);
    real(99.0);
    word(3);
    // The length is given because a string made from the literal alone would end at its first zero
    // byte.
    layout.append(std::string("9\0"
                              "9\0"
                              "9\0",
                              6));
    for (const std::uint32_t each : {0, 2, 1, 0})
        word(each);
    // Finding the whole run also proves that the fields are written in this order and with these
    // widths.
    const std::size_t at = bytes.find(layout);
    ASSERT_NE(at, std::string::npos);

    std::string older = bytes;
    // This cuts 74 bytes: six words, two numbers of 12, the mask's 10 and four more words.
    // Whatever follows the parameter moves up unchanged.
    older.erase(at + promptingStart, layout.size() - promptingStart);
    const std::uint32_t version = 3;
    const auto size = static_cast<std::uint32_t>(older.size() - 12);
    std::memcpy(older.data() + 4, &version, 4);
    std::memcpy(older.data() + 8, &size, 4);
    ASSERT_DONE(load(older));
    const QEParameterPrompting& first = loaded(command)->parameterAt(0)->prompting();
    EXPECT_EQ(std::tuple(first.allowsDiscreteValues, first.allowsRanges, first.isPlacedInGroup, first.isGroupExclusive,
                         first.mode, first.minimum.vt, first.allowsEditing, first.sortMethod, first.display),
              std::tuple(true, false, false, true, 0, VARTYPE{VT_EMPTY}, true, 0, 1));
}

TEST_F(SessionTest, NoPasswordIsSavedDumpedOrShown)
{
    // The secrets share one beginning, so a single search finds a leak of whichever one. They sit
    // under different names, in nested connection strings, and in braces that hold a semicolon or
    // are never closed.
    const auto connection = describe(
        L"ado", L"Password=hush1;pwd=hush2;Session Password=hush3;Key=hush4;UserId=kept;"
                L"Extended Properties=\"DSN=d;PWD={hush;5}\";PreQEServerName='Provider=MSDASQL;Password=hush6';"
                L"Connection String=\"PWD={hush7\";SecretKey=hush8;AccountKey=hush9;Passphrase=hush10;"
                L"Client Secret=hush11;Access Token=hush12;Credentials=hush13;DbPasswd=hush14");
    // Key is hidden because it is marked as secret, while pwd has its marks removed and must be
    // hidden for its name alone.
    connection->properties()->find(L"Key")->setOptions(QEPropertyOption::secret);
    connection->properties()->find(L"pwd")->setOptions(0);
    ComPtr<IQETable> table;
    ASSERT_DONE(connection->createTable(QETableKind::table, L"t", table.put()));

    std::string saved = save({table.get()});
    // Texts are saved as UTF-16, where a zero byte follows each ASCII letter. Without the zeros
    // they can be searched like the other two outputs.
    std::erase(saved, '\0');
    IUnknown* const objects[] = {table.get()};
    ASSERT_DONE(m_writer->saveXml(m_file.folder().file(L"session.xml"), objects));
    for (const std::string& text :
         {saved, contentOf(m_file.folder().file(L"session.xml")), toUtf8(connection->connectionText())})
        EXPECT_THAT(text, testing::AllOf(HasSubstr("kept"), HasSubstr("DSN=d"), Not(HasSubstr("hush"))));
}

TEST_F(SessionTest, RefusesOrSurvivesAnyDamage)
{
    // Saving the link alone is enough to bring in both tables, the parameter and the connection,
    // so the damage below strikes each of them.
    const auto joined = addLinkedTables(*open(m_file));
    const std::string bytes = save({joined.get()});
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // The lengths run from nothing to one byte short, and each of these must be refused.
        EXPECT_EQ(load(std::string_view(bytes).substr(0, index)), QEResult::failed) << index;
        std::string damaged = bytes;
        // Inverting all eight bits ensures that the byte really changes. The result may still
        // load, for instance when the byte lies within a text; what matters is that load returns
        // one of the known results.
        damaged[index] = static_cast<char>(~damaged[index]);
        EXPECT_THAT(load(damaged), testing::AnyOf(S_OK, QEResult::failed, E_INVALIDARG)) << index;
    }
}

TEST_F(SessionTest, DumpsAQueryAndItsRowsWithoutUsingThemUp)
{
    add(*open(m_file), L"customers");
    const auto query = select({L"customers.name"}, {}, {}, condition(L"customers.id", QEOperator::less, Variant(3)));
    const std::wstring path = m_file.folder().file(L"dump.xml");
    // The query is dumped before it has run, so the statement has to be put together for the dump.
    // Its quotes and the less-than sign must be escaped to remain valid XML.
    ASSERT_DONE(query->saveXml(path));
    EXPECT_THAT(contentOf(path), HasSubstr("&#34;id&#34; &#60; 3)</Statement>"));

    const auto rowset = execute(query);
    // The folder does not exist, so writing fails, and the rowset must remain usable afterwards.
    EXPECT_EQ(rowset->saveXml(m_file.folder().file(L"no\\folder.xml")), QEResult::failed);
    ASSERT_DONE(rowset->saveXml(path));
    EXPECT_THAT(contentOf(path), HasSubstr("<Value field=\"customers.name\">adams</Value>"));
    // Both rows are still there, so neither the failed dump nor the good one moved the rowset
    // forward.
    EXPECT_THAT(readAll(*rowset), ElementsAre("Brown", "adams"));
}

} // namespace
} // namespace zentyr::test
