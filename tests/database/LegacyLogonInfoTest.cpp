#include "database/connections/LegacyLogonInfo.h"

#include <gtest/gtest.h>

#include <thread>

namespace zentyr {
namespace {

using Text = LegacyLogonInfo::Text;

LegacyLogonInfo sales(Text database = L"Orders", Text user = L"ann")
{
    return LegacyLogonInfo(L"ODBC - Sales", L"Sales", std::move(database), std::move(user));
}

TEST(LegacyLogonInfo, TextsCompareTrimmedInAnyCaseAndAbsentOnlyEqualsAbsent)
{
    struct Case
    {
        const char* what;
        LegacyLogonInfo other;
        bool matches;
    };
    const Case cases[] = {
        {"the same texts", sales(), true},
        {"blanks around and other letter case", LegacyLogonInfo(L" odbc - SALES\t", L"  sales ", L"ORDERS ", L" Ann"),
         true},
        {"a blank inside the server name", LegacyLogonInfo(L"ODBC - Sales", L"Sa les", L"Orders", L"ann"), false},
        {"another server type", LegacyLogonInfo(L"ODBC - Other", L"Sales", L"Orders", L"ann"), false},
        {"no server name", LegacyLogonInfo(L"ODBC - Sales", std::nullopt, L"Orders", L"ann"), false},
        {"an empty database name", sales(L""), false},
        {"no database name", sales(std::nullopt), false},
        {"another user", sales(L"Orders", L"bob"), false},
    };
    const LegacyLogonInfo first = sales();
    for (const Case& each : cases)
        EXPECT_EQ(first.matches(each.other, true, true), each.matches) << each.what;

    EXPECT_TRUE(sales(std::nullopt).matches(sales(std::nullopt), true, true));
    EXPECT_TRUE(sales(L"").matches(sales(L""), true, true));
}

TEST(LegacyLogonInfo, TheSwitchesLeaveOutTheDatabaseAndTheUser)
{
    const LegacyLogonInfo first = sales(L"Orders", L"ann");
    EXPECT_TRUE(first.matches(sales(L"Other", L"bob"), false, false));
    EXPECT_TRUE(first.matches(sales(L"Orders", L"bob"), false, true));
    EXPECT_FALSE(first.matches(sales(L"Other", L"ann"), false, true));
    EXPECT_FALSE(first.matches(sales(L"Orders", L"bob"), true, true));
    // The password never takes part.
    LegacyLogonInfo withPassword = sales();
    withPassword.password = L"secret";
    EXPECT_TRUE(first.matches(withPassword, true, true));
}

TEST(LegacyLogonInfo, RecordsOfDifferentThreadsNeverMatch)
{
    const LegacyLogonInfo here = sales();
    std::optional<LegacyLogonInfo> there;
    std::thread([&] { there.emplace(sales()); }).join();
    ASSERT_TRUE(there);
    EXPECT_FALSE(here.matches(*there, false, false));
    EXPECT_TRUE(there->matches(*there, true, true));
}

TEST(LegacyLogonInfo, UpdatesFollowTheRulesOfEachText)
{
    // A placeholder takes empty server texts; a record whose texts only look like one keeps its own.
    LegacyLogonInfo placeholder(L"New", L"New", {}, {});
    placeholder.update(L"", L"", {}, {}, {});
    EXPECT_EQ(placeholder.serverType, L"");
    EXPECT_EQ(placeholder.serverName, L"");
    LegacyLogonInfo lookAlike(L"new", L"New", {}, {});
    lookAlike.update(L"", L"", {}, {}, {});
    EXPECT_EQ(lookAlike.serverType, L"new");
    EXPECT_EQ(lookAlike.serverName, L"New");
    lookAlike.update(L"ODBC - Sales", std::nullopt, {}, {}, {});
    EXPECT_EQ(lookAlike.serverType, L"ODBC - Sales");
    EXPECT_EQ(lookAlike.serverName, L"New");

    // An empty database name or user id leaves the stored one; a null marker in any case stores an empty one.
    for (const wchar_t* marker : {L"NULL", L"null", L"ZTWNull", L"ztwNULL"}) {
        LegacyLogonInfo logon = sales();
        logon.update({}, {}, L"", L"", {});
        EXPECT_EQ(logon.databaseName, L"Orders");
        EXPECT_EQ(logon.userId, L"ann");
        logon.update({}, {}, marker, marker, {});
        EXPECT_EQ(logon.databaseName, L"") << marker;
        EXPECT_EQ(logon.userId, L"") << marker;
        EXPECT_FALSE(logon.matches(sales(std::nullopt, L""), true, true));
        EXPECT_TRUE(logon.matches(sales(L"", L""), true, true));
    }

    // A password is kept through an absent one, and replaced by an empty one.
    LegacyLogonInfo logon = sales();
    logon.update({}, {}, {}, {}, L"secret");
    logon.update({}, {}, {}, {}, std::nullopt);
    EXPECT_EQ(logon.password, L"secret");
    logon.update({}, {}, {}, {}, L"");
    EXPECT_EQ(logon.password, L"");
}

} // namespace
} // namespace zentyr
