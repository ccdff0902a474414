/*
 * Checks how logon values and data file paths are turned into a connection text and a table
 * location, and when such a location counts as valid. The builders write into a text and a
 * location that the tests reuse from call to call, and some of the texts are parsed again by a
 * connection to show that values survive the round trip.
 */
#include "database/location/ConnectTexts.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(LocationTexts, PlainLogonValuesMakeItemsInTheirOrder)
{
    std::wstring text;
    QETableLocation location;
    buildLogonConnectText({.serverName = L"Sales", .databaseName = L"db", .userId = L"ann", .password = L"pw"},
                          L"Orders", 0, nullptr, L"", text, location);
    EXPECT_EQ(text, L"PreQEServerName=Sales;PreQEDatabaseName=db;UserId=ann;Password=pw;");
    EXPECT_EQ(location.kind, QETableKind::table);
    EXPECT_EQ(location.location, L"Orders");
    EXPECT_TRUE(location.isValid());

    // An existing connection text comes first and gets the semicolon it lacks; values left empty
    // make no item.
    buildLogonConnectText({.userId = L"ann"}, L"p", storedProcedureTableType, nullptr, L"DSN=x", text, location);
    EXPECT_EQ(text, L"DSN=x;UserId=ann;");
    EXPECT_EQ(location.kind, QETableKind::storedProcedure);

    // The text still holds the previous result, so an empty one shows that the call replaces it
    // and does not append.
    buildLogonConnectText({}, L"", 0, nullptr, L"", text, location);
    EXPECT_EQ(text, L"");
}

TEST(LocationTexts, QuotesAndSemicolonsInValuesStayData)
{
    // Holds a separator, a complete item, both kinds of quotes and braces. If it were not quoted,
    // parsing would end the password at the first semicolon and create a Database property.
    const std::wstring password = L"a;Database=other;\"'{x}";
    std::wstring text;
    QETableLocation location;
    buildLogonConnectText({.serverName = L"S=1", .userId = L"o'neil", .password = password}, L"t", 0, nullptr, L"",
                          text, location);
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_EQ(connection.getStringProperty(QEPropertyName::serverName), L"S=1");
    EXPECT_EQ(connection.getStringProperty(QEPropertyName::userId), L"o'neil");
    EXPECT_EQ(connection.getStringProperty(L"Database"), L"");
    EXPECT_EQ(connection.getConnectionName().find(L"Database=other"), std::wstring::npos);

    buildDataFileConnectText(L"C:\\data\\a;b.db", L"", text, location);
    ASSERT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_EQ(connection.getStringProperty(QEPropertyName::dataFile), L"C:\\data\\a;b.db");
}

TEST(LocationTexts, ADataFileNamesItsTableBySubLocationOrPlainName)
{
    std::wstring text;
    QETableLocation location;
    buildDataFileConnectText(L"C:\\data\\sales.db", L"", text, location);
    EXPECT_EQ(text, L"Data File=C:\\data\\sales.db;");
    EXPECT_EQ(location.name, L"");
    // Without a sub-location, a plain name is taken as the table's name, whereas the path before
    // it left the name empty.
    buildDataFileConnectText(L"Orders", L"", text, location);
    EXPECT_EQ(location.name, L"Orders");
    EXPECT_EQ(location.location, L"Orders");
    buildDataFileConnectText(L"C:\\data\\sales.db", L"Items", text, location);
    EXPECT_EQ(location.name, L"Items");
    EXPECT_TRUE(location.usesObject);
}

TEST(LocationTexts, ALocationIsValidWhenItSaysWhereToLook)
{
    const auto make = [](QETableKind kind, std::wstring where, std::wstring command, bool usesObject) {
        QETableLocation location;
        location.kind = kind;
        location.location = std::move(where);
        location.commandText = std::move(command);
        location.usesObject = usesObject;
        return location;
    };
    // A system table needs a location or an object, while a command needs its text: a location and
    // an object do not make up for it.
    EXPECT_FALSE(make(QETableKind::systemTable, L"", L"", false).isValid());
    EXPECT_TRUE(make(QETableKind::systemTable, L"", L"", true).isValid());
    EXPECT_FALSE(make(QETableKind::command, L"t", L"", true).isValid());
    EXPECT_TRUE(make(QETableKind::command, L"", L"SELECT 1", false).isValid());
    // Kinds outside the known ones, 8 and the zero value, are invalid even with every other part
    // filled in.
    EXPECT_FALSE(make(static_cast<QETableKind>(8), L"t", L"x", true).isValid());
    EXPECT_FALSE(make(QETableKind{}, L"t", L"x", true).isValid());

    QueryOptionGroups groups;
    EXPECT_FALSE(groups.isSet());
    // Edited text in a single group is enough for the whole set to count as set.
    groups.groups[QueryOptions::where].editedText = L"x";
    EXPECT_TRUE(groups.isSet());
}

} // namespace
} // namespace zentyr::test
