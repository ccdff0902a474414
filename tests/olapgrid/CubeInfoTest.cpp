// Where a report's cubes lie: the record of each and of their list, judged by bytes written out by hand, the
// comparison of two locations, and what a save keeps of a connection text.
#include "companions/olap/ConnectionDialog.h"
#include "olap/OlapConnectionPairs.h"
#include "olap/OlapCubeStrings.h"
#include "olap/RDOLAPCubeManager.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/system/Utf8.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/olap/SalesCube.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The connection text is stored scrambled, as a location holds it. The server's name is present
// but empty, while the user's name and the auxiliary text are left missing; the tests rely on that
// difference.
OlapCubeLocation salesLocation(std::wstring_view connectionText)
{
    return {.serverType = L"Zentyr OLAP",
            .driverName = L"ztdb_olap.dll",
            .serverName = L"",
            .cubeName = L"Sales",
            .connectionUri = scrambleCubeString(connectionText)};
}

// The tests that use this text compare and store it without logging on, so the files that it names
// need not exist.
constexpr wchar_t salesText[] = L"olap:sqlite:CUBEFILE=\"s.cube\";DATASOURCE=\"s.db\"";

TEST(CubeInfoTest, TheRecordHoldsTheTextsButNeverTheUsersName)
{
    RDOlapCubeInfo cube;
    OlapCubeLocation location = salesLocation(salesText);
    location.userName = L"ann";
    cube.setLocation(location);
    const std::wstring scrambled = *cube.location().connectionUri;
    // A scrambled text begins with z. The expected bytes are then built from the scrambled text
    // itself, one quoted character after another, so the check covers where it stands in the
    // record and not how it is scrambled.
    ASSERT_EQ(scrambled.front(), L'z');
    std::string scrambledHex;
    for (const wchar_t character : scrambled)
        scrambledHex += '\'' + std::string(1, static_cast<char>(character)) + '\'';

    const auto bytes = storedRecords([&](CSRecordStream& stream) { return cube.writeRecords(stream); });
    // Without prefixed strings a missing text leaves no trace: the auxiliary text and the user's name.
    const std::size_t length = 12 + 14 + 1 + 6 + scrambled.size() + 1;
    // The head is the tag 106, 0x6A, and the length as four hexadecimal digits. Each text counts
    // its closing zero: 11 + 1 for the server type, 13 + 1 for the driver, 1 for the empty server
    // name, 5 + 1 for Sales, and the scrambled text with one more.
    char header[16];
    std::snprintf(header, sizeof header, "806A %04zX", length);
    EXPECT_TRUE(
        hasBytes(bytes, std::string(header) + "'Zentyr OLAP'00 'ztdb_olap.dll'00 00 'Sales'00" + scrambledHex + "00"));
}

TEST(CubeInfoTest, ARecordReadsBackWithItsEngineStateAndWithoutAUser)
{
    RDOlapCubeInfo cube;
    cube.setLocation(salesLocation(salesText));
    // Two records are written one after the other: the cube's own, which has neither user nor
    // engine state, and one put together by hand that has both. They must be read in the same
    // order, since each readRecords takes the next record.
    const auto write = [&](CSRecordStream& stream) {
        RETURN_IF_ERROR(cube.writeRecords(stream));
        // A later record of the same kind, as a save with a live connection writes it.
        return stream.writeRecord({106, 0x0700, LengthWidth::word}, L"T", L"", L"d", L"s", L"c", L"u",
                                  scrambleCubeString(L"x"), L"<state/>");
    };
    RDOlapCubeInfo read;
    RDOlapCubeInfo withState;
    ASSERT_OK(roundTripRecords(write, [&](CSRecordStream& stream) {
        RETURN_IF_ERROR(read.readRecords(stream));
        return withState.readRecords(stream);
    }));
    EXPECT_TRUE(read.isSameCube(cube));
    // The user's name is missing after reading because it was not written, whereas the hand-made
    // record shows that a name that is there is taken. The server name comes back empty and not
    // missing, which matters because the comparison of locations tells the two apart.
    EXPECT_FALSE(read.location().userName.has_value());
    EXPECT_EQ(read.location().auxText, std::nullopt);
    EXPECT_EQ(read.location().serverName, std::wstring());
    EXPECT_FALSE(read.pendingEngineState());
    EXPECT_EQ(withState.pendingEngineState(), std::wstring(L"<state/>"));
    EXPECT_EQ(withState.location().userName, std::wstring(L"u"));
}

TEST(CubeInfoTest, ASavedConnectionTextKeepsNoPassword)
{
    // Either of the names that the connection text gives a password under.
    for (const std::wstring_view password : {L"PWD", L"PASSWD"}) {
        RDOlapCubeInfo cube;
        cube.setLocation(salesLocation(L"olap:odbc:CUBEFILE=\"s.cube\";DATASOURCE=\"sales\";USER=\"ann\";" +
                                       std::wstring(password) + L"=\"secret\""));
        RDOlapCubeInfo read;
        // Writing is not without effect on the cube: it takes the password out of the location in
        // memory as well. The last check of this test relies on that, and so does the next test.
        ASSERT_OK(roundTripRecords([&](CSRecordStream& stream) { return cube.writeRecords(stream); },
                                   [&](CSRecordStream& stream) { return read.readRecords(stream); }));
        const std::wstring text = unscrambleCubeString(*read.location().connectionUri);
        EXPECT_EQ(text.find(L"secret"), std::wstring::npos) << std::string(text.begin(), text.end());
        EXPECT_NE(text.find(L"USER=\"ann\""), std::wstring::npos);
        EXPECT_TRUE(read.isSameCube(cube)) << "the password is no part of where the cube lies";
        EXPECT_EQ(cube.location().connectionUri, read.location().connectionUri) << "the cube in memory loses it too";
    }
}

TEST(CubeInfoTest, AfterASaveTheNextLogonAsksForThePassword)
{
    // PostgreSQL is used because its logon needs a user and a password, so a lost password makes a
    // difference that can be seen.
    const SalesCube sales(SalesDatabase::postgres);
    RDOlapCubeInfo cube;
    cube.setLocation(salesLocation(sales.connectionText()));
    // The bytes are of no interest. The save is made only because it removes the password from the
    // cube in memory.
    static_cast<void>(storedRecords([&](CSRecordStream& stream) { return cube.writeRecords(stream); }));

    // The starting value is neither empty nor a password, so an empty text afterwards proves that
    // the step ran and found the field blank.
    std::wstring shownPassword = L"unread";
    DialogDriver asked;
    asked.then([&](HWND dialog) {
        shownPassword = DialogDriver::text(dialog, olap::passwordEdit);
        DialogDriver::setText(dialog, olap::passwordEdit, PostgresFixture::password().c_str());
        DialogDriver::click(dialog, IDOK);
    });
    // The driver must be waiting before the logon begins, since the logon itself brings up the
    // dialog that the driver has to fill in and close.
    asked.startOnNextDialog();
    ComPtr<IOlapConnection> connection;
    ASSERT_OK(cube.logon(connection)) << errorChainText();
    EXPECT_EQ(asked.stepsRun(), 1u) << "the engine's connection dialog asks";
    EXPECT_EQ(shownPassword, L"");
    EXPECT_TRUE(connection);
}

TEST(CubeInfoTest, LocationsCompareTheirTextsAndTheConnectionTextsProperties)
{
    struct Case
    {
        const wchar_t* a;
        const wchar_t* b;
        bool same;
    };
    const Case cases[] = {
        {L"olap:x:A=\"1\";B=\"Two\"", L"olap:x:A=\"1\";B=\"two\"", true},    // values ignore case
        {L"olap:x:A=\"1\";B=\"2\"", L"OLAP:x:A=\"1\";B=\"2\"", false},       // the head does not
        {L"h;B=\"2\";USER=\"ann\";PWD=\"p\"", L"h;PWD=\"q\";B=\"2\"", true}, // nor do credentials count
        {L"h;B=\"2\";C=\"3\"", L"h;B=\"2\"", false},                         // a property that one lacks
        {L"h;B=\"2\"#Sales", L"h;B=\"2\"#Budget", false},                    // another cube
        {L"h;B=\"2\"#Sales", L"h;B=\"2\"", false},
        {L"h;B=\"say \"\"hi\"\"\"#S", L"h;B=\"SAY \"\"HI\"\"\"#S", true}, // doubled quotes
    };
    for (const Case& each : cases)
        EXPECT_EQ(sameConnectionText(each.a, each.b), each.same) << std::wstring_view(each.a).size();

    RDOlapCubeInfo a;
    RDOlapCubeInfo b;
    a.setLocation(salesLocation(salesText));
    OlapCubeLocation other = salesLocation(salesText);
    // Only the case of the letters differs from the other cube's driver name, so the two are still
    // the same cube.
    other.driverName = L"zTdb_OLAP.DLL";
    b.setLocation(other);
    EXPECT_TRUE(a.isSameCube(b));
    other.auxText = L"";
    b.setLocation(other);
    EXPECT_FALSE(a.isSameCube(b)) << "an empty text differs from a missing one";
    // The older prefix p2s and the newer PDS count as the same driver, and case is ignored here
    // too. A report that names a driver in the older way thus still finds its cube.
    EXPECT_TRUE(sameDriverName(L"p2sodbc.dll", L"PDSODBC.DLL"));
}

TEST(CubeInfoTest, TheListKeepsTheCubesInUseAndCountsThem)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo location;
    location.setLocation(salesLocation(salesText));
    // The returned pointer is the list's own entry. The location is changed and used again below
    // for the second cube, and the entry for Sales does not change with it.
    RDOlapCubeInfo* sales = manager.findOrAdd(location);
    OlapCubeLocation budget = salesLocation(salesText);
    budget.cubeName = L"Budget";
    location.setLocation(budget);
    RDOlapCubeInfo* unused = manager.findOrAdd(location);
    EXPECT_NE(sales, unused);
    // A cube that the list already has is found and not added again. From here on Sales has one
    // use and Budget has none, which decides what the save keeps.
    EXPECT_EQ(manager.findOrAdd(*sales), sales);
    sales->incrementUseCount(); // a grid's use
    EXPECT_EQ(manager.indexOfSameCube(unused), 1u);

    // The save changes the list: the entry for Budget is dropped, so its pointer is not used after
    // this line.
    const auto plain = storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); });
    EXPECT_EQ(manager.size(), 1u) << "a save drops the cube that only the list holds";
    // Tag 104 opens the list, 106 is the one cube left and 105 closes the list. The first bytes
    // hold 0x68, which is 104, a length of 2 and the count 1; the last two hold 0x69, which is
    // 105, with nothing after it.
    EXPECT_EQ(recordTags(plain), (std::vector<int>{104, 106, 105}));
    EXPECT_TRUE(hasBytes(std::span(plain).first(5), "4068 02 0001"));
    EXPECT_TRUE(hasBytes(std::span(plain).last(2), "0069"));

    const auto bytes =
        storedRecords([&](CSRecordStream& stream) { return manager.writeRecords(stream); }, contentsRecordOptions);

    RDOLAPCubeManager read;
    ASSERT_OK(loadRecords(bytes, [&](CSRecordStream& stream) { return read.readRecords(stream); }));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read.cubeAt(0)->isSameCube(*sales));
    EXPECT_EQ(read.cubeAt(0)->getUseCount(), 1);
    // An index past the end gives null and does not throw.
    EXPECT_EQ(read.cubeAt(1), nullptr);
}

TEST(CubeInfoTest, TheListsCubeTakesTheConnectionOfTheSameCubeLoggedOnWithItsUndoManager)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo saved;
    saved.setLocation(salesLocation(salesText));
    RDOlapCubeInfo* entry = manager.findOrAdd(saved); // as a report read back holds it, not logged on
    ComPtr<IOlapConnection> connection;
    ComPtr<IOleUndoManager> undoManager;
    ASSERT_TRUE(SUCCEEDED(connection.createInstance(olapConnectionClassId)));
    ASSERT_TRUE(SUCCEEDED(undoManager.createInstance(olapUndoManagerClassId)));
    RDOlapCubeInfo loggedOn;
    loggedOn.setLocation(salesLocation(salesText), connection.get(), undoManager.get());

    // The location is the same, so no second entry is made. The entry that the report already
    // refers to takes over the live connection instead, and whoever holds a pointer to it is
    // logged on as well.
    EXPECT_EQ(manager.findOrAdd(loggedOn), entry);
    EXPECT_EQ(entry->getConnection(), connection.get());
    ComPtr<IOleUndoManager> taken;
    entry->getUndoManager(taken);
    EXPECT_EQ(taken.get(), undoManager.get()) << "the grids' edits and reads go through the connection's undo";
}

TEST(CubeInfoTest, ACubeOpensAViewOnItsCubeWithTheStoredUserWithoutKeepingTheConnection)
{
    const SalesCube sales(SalesDatabase::sqlite);
    struct Case
    {
        std::wstring more;
        Status expected;
    };
    const Case cases[] = {
        {L"", Status::ok}, // a text without a user is taken as it stands
        {L";USER=\"bob\";PWD=\"secret\"", Status::ok},
        {L";USER=\"bob\";PASSWD=\"secret\"", Status::ok},
        {L";USER=\"bob\"", OlapError::connectionFailed}, // a user without a password to clear
    };
    for (const Case& each : cases) {
        RDOlapCubeInfo cube;
        // The stored user ann stands beside a text that names bob or nobody. The last case gives
        // bob without PWD or PASSWD and is the one that fails. In each case the cube must end as
        // it began, without a connection and with its text unchanged.
        OlapCubeLocation location = salesLocation(sales.connectionText(each.more));
        location.userName = L"ann";
        cube.setLocation(location);
        EXPECT_EQ(cube.openCube(), each.expected) << toUtf8(each.more);
        EXPECT_EQ(cube.getConnection(), nullptr) << "the cube stays logged off";
        EXPECT_EQ(cube.location().connectionUri, location.connectionUri);
    }
    RDOlapCubeInfo lacking;
    lacking.setLocation(salesLocation(L"olap:sqlite:CUBEFILE=\"missing.cube\";DATASOURCE=\"s.db\""));
    EXPECT_EQ(lacking.openCube(), OlapError::connectionFailed);
}

TEST(CubeInfoTest, ASnapshotFindsTheCubeThatTheListHolds)
{
    RDOLAPCubeManager manager;
    RDOlapCubeInfo location;
    location.setLocation(salesLocation(salesText));
    RDOlapCubeInfo* sales = manager.findOrAdd(location);
    RDOlapCubeInfo* found = nullptr;
    // The archive is read through the list and not into a new cube. The loaded location is the
    // same as that of the entry, so the answer is the entry itself and the list does not grow.
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return sales->storeToArchive(archive); },
                               [&](CSArchive& archive) { return manager.loadCubeInfo(archive, found); }));
    EXPECT_EQ(found, sales);
    EXPECT_EQ(manager.size(), 1u);
    EXPECT_EQ(found->location().auxText, std::nullopt);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST(CubeInfoOlderFormTest, AnArchivedCubeTakesTheDriversNameOfNowAndScramblesItsConnectionText)
{
    const auto bytes = storedArchive([](CSArchive& archive) {
        EXPECT_OK(archive.write(std::uint16_t{0x0500}, std::uint16_t{0})); // the version, and no owner
        // The archive is written by hand in the older form, in which each of the seven texts
        // follows a word of 0. The order is fixed: the third is the driver, the sixth the user and
        // the last the connection text, here still plain.
        for (const wchar_t* text : {L"OLAP Server", L"", L"p2sKelmar.dll", L"srv", L"Sales", L"ann", L"cube text"}) {
            EXPECT_OK(archive.write(asWord(0)));
            EXPECT_OK(archive.writeString(text));
        }
        return Status::ok;
    });
    RDOlapCubeInfo cube;
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return cube.serialize(archive); }));
    EXPECT_EQ(cube.location().driverName, std::wstring(L"PDSOLAP.DLL"));
    // Unlike the records that a save writes, this older form carries the user's name, and reading
    // keeps it.
    EXPECT_EQ(cube.location().userName, std::wstring(L"ann"));
    ASSERT_TRUE(cube.location().connectionUri);
    EXPECT_EQ(cube.location().connectionUri->front(), L'z');
    EXPECT_EQ(unscrambleCubeString(*cube.location().connectionUri), L"cube text");

    // The older form can be read but not written. Serializing into a storing archive is refused
    // before a byte is put out, and the function given here still answers ok so that the size can
    // be checked.
    RDOlapCubeInfo refused;
    EXPECT_EQ(storedArchive([&](CSArchive& archive) {
                  EXPECT_EQ(refused.serialize(archive), Status::notSupported);
                  return Status::ok;
              }).size(),
              0u);
}

TEST(CubeInfoOlderFormTest, AFileOfThisVersionKeepsAScrambledTextAndDeciphersAnyOther)
{
    std::wstring kept;
    const std::wstring scrambled = scrambleCubeString(L"olap:sqlite:CUBE=\"S\"");
    ASSERT_OK(convertStoredCubeString(scrambled, 10, L"", kept));
    EXPECT_EQ(kept, scrambled);
    std::wstring older;
    ASSERT_OK(convertStoredCubeString(L"", 9, L"", older));
    EXPECT_EQ(older, L"") << "an older file's empty text stays empty";

    // The text whose first unit is the cipher's first key unit has a zero unit where it starts, enciphered.
    std::wstring keyUnits;
    // Enciphering zeros yields the key units themselves. A text that starts with the first of them
    // becomes zero at that place, as x combined with x by exclusive or gives 0. Code that took the
    // zero for the end of the text would read nothing.
    ASSERT_OK(encipherCubeString(std::wstring(8, L'\0'), keyUnits));
    const std::wstring plain = std::wstring(1, keyUnits[0]) + L"lap:sqlite:CUBE=\"Sales\";DATASOURCE=\"sales.db\"";
    std::wstring enciphered;
    ASSERT_OK(encipherCubeString(plain, enciphered));
    ASSERT_EQ(enciphered.size(), plain.size());
    EXPECT_EQ(enciphered[0], L'\0');
    // The rest of the text must differ from the plain one, or a cipher that changes nothing could
    // pass the later checks.
    EXPECT_NE(enciphered.substr(1), plain.substr(1));
    std::wstring read;
    ASSERT_OK(convertStoredCubeString(enciphered, 10, L"", read));
    EXPECT_EQ(read, scrambleCubeString(plain)) << "deciphered whole, past its zero unit, and scrambled";
    // The tails of the text are tried from the whole down to the empty one, so the cipher must
    // give back texts of each length up to the full one. The last round is allowed because substr
    // at the very end gives an empty text.
    for (std::size_t length = 0; length <= plain.size(); ++length) {
        std::wstring there;
        std::wstring back;
        ASSERT_OK(encipherCubeString(plain.substr(length), there));
        ASSERT_OK(decipherCubeString(there, back));
        EXPECT_EQ(back, plain.substr(length)) << length;
    }
}

} // namespace
} // namespace zentyr::test
