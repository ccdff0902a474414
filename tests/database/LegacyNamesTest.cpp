#include "database/connections/LegacyLogonHolder.h"
#include "database/engine/QEPropertyBagRef.h"
#include "support/strings/LogonText.h"
#include "support/system/SettingsKey.h"
#include "support/system/Utf8.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(LegacyNames, OldModulesAndServerTypesBecomeDriverKinds)
{
    const std::pair<const wchar_t*, const wchar_t*> modules[] = {
        {L"PDSODBC.DLL", L"odbc"},
        {L"pdsrfcfa.dll", L"infoset"},
        {L"pdsrfc.dll", L"opensql"},
        {L"p2sevt.dll", L""},
        {L"pdbxbse.dll", L"ztdb_p2bxbse.dll"},
        {L"PDIRXYZ", L"ztdb_p2bXYZ"},
        {L"p2irxyz", L"ztdb_p2bxyz"},
        {L"xydb_odbc.dll", L""},
        {L"pdsora7.dll", L"oracle"},
    };
    for (const auto& [name, kind] : modules)
        EXPECT_EQ(mapLegacyDllName(name), kind) << toUtf8(name);

    const std::pair<const wchar_t*, const wchar_t*> types[] = {
        {L"ODBC - Sales", L"odbc"},  {L"OLE DB for OLAP", L"OLAP"},        {L"OLE DB (ADO)", L"ado"},
        {L"pdsora7.dll", L"oracle"}, {L"Oracle Server", L"Oracle Server"}, {L"NT Current Event Log", L"p2sevtc"},
    };
    for (const auto& [text, kind] : types)
        EXPECT_EQ(mapServerType(text), kind) << toUtf8(text);
}

TEST(LegacyNames, TheModuleNamesTheKindOfAnUnknownServerType)
{
    LegacyLogonHolder holder;
    EXPECT_EQ(holder.getDriverKind(), L"");
    EXPECT_TRUE(holder.isSqlDatabaseKind());

    const std::tuple<const wchar_t*, const wchar_t*, const wchar_t*, bool> cases[] = {
        {L"Oracle Server", L"pdsora7.dll", L"oracle", true},
        {L"ODBC - Sales", L"pdsora7.dll", L"odbc", true},
        {L"Something", L"", L"Something", true},
        {L"Something", L"pdssql.dll", L"odbc", true},
        {L"Something", L"pdsfs.dll", L"filesystem", false},
        {L"Something", L"p2ssqlx.dll", L"odbc", true},
        {L"Something", L"p2sxyz.dll", L"ztdb_p2sxyz.dll", false},
        {L"Something", L"p2ssybase.dll", L"ztdb_p2ssybase.dll", true},
    };
    for (const auto& [type, module, kind, isSql] : cases) {
        holder.setLogonTexts(type, L"s", L"", L"");
        holder.moduleName = module;
        EXPECT_EQ(holder.getDriverKind(), kind) << toUtf8(module);
        EXPECT_EQ(holder.isSqlDatabaseKind(), isSql) << toUtf8(module);
    }
}

TEST(LegacyNames, TheEnginesConnectionTextQuotesWhatItHolds)
{
    LegacyLogonHolder holder;
    holder.setLogonTexts(L"Active Data (ADO)", L"Provider=X;Data Source=y", L"db", L"ann");
    holder.setPassword(L"p;w\"d");
    std::vector<LegacyConnectionProperty> properties;
    const std::wstring text = holder.buildPreQEConnectionInfo(properties);
    EXPECT_EQ(text, L"Provider=X;Data Source=y;PreQEServerType=Active Data (ADO);"
                    L"PreQEServerName=\"Provider=X;Data Source=y\";PreQEDatabaseName=db;UserId=ann;"
                    L"Password=\"p;w\"\"d\";");
    ASSERT_EQ(properties.size(), 5u);
    EXPECT_EQ(properties[4].description, L"Password");
    EXPECT_EQ(properties[4].value, L"p;w\"d");

    // Without a connection text there is none to name, but the properties are told all the same.
    properties.clear();
    holder.setLogonTexts(L"ODBC - Sales", L"Sales", L"", L"");
    EXPECT_EQ(holder.buildPreQEConnectionInfo(properties), L"");
    EXPECT_EQ(properties.size(), 2u);

    holder.setConnectInfo(L"DSN=Sales;", true);
    EXPECT_EQ(holder.buildPreQEConnectionInfo(properties),
              L"DSN=Sales;PreQEServerType=ODBC - Sales;PreQEServerName=Sales;");
    holder.setLogonTexts(L"FDSN - Sales", L"Sales", L"", L"");
    EXPECT_EQ(holder.buildPreQEConnectionInfo(properties), L"");
}

TEST(LegacyNames, ACubesMaskedTextGainsItsDatabase)
{
    LegacyLogonHolder holder;
    holder.moduleName = L"pdsolap.dll";
    // Old reports masked 8-bit texts; the text given to the engine is masked anew with its database.
    holder.setLogonTexts(encodeLogonText(L"cube"), L"srv", L"Sales", L"");
    std::vector<LegacyConnectionProperty> properties;
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(holder.buildPreQEConnectionInfo(properties), connection));
    EXPECT_TRUE(decodeLogonText(connection.getStringProperty(L"PreQEConnectionString")).ends_with(L"#Sales"));
    EXPECT_EQ(connection.getStringProperty(QEPropertyName::serverName), L"srv");
    EXPECT_EQ(properties.at(0).value, L"");

    // A Unicode connection text of a cube is taken as it stands.
    holder.setConnectInfo(L"Cube=1", true);
    EXPECT_EQ(holder.buildPreQEConnectionInfo(properties).substr(0, 7), L"Cube=1;");
}

TEST(LegacyNames, SomeOdbcDriversAskForTheirLogonThemselves)
{
    const auto setDriver = [](const wchar_t* dataSource, const wchar_t* driver) {
        const SettingsKey key =
            SettingsKey::create(HKEY_CURRENT_USER, std::wstring(L"Software\\ODBC\\ODBC.INI\\") + dataSource);
        ASSERT_EQ(RegSetValueExW(key.get(), L"Driver", 0, REG_SZ, reinterpret_cast<const BYTE*>(driver),
                                 static_cast<DWORD>((wcslen(driver) + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    };
    setDriver(L"Pervasive", L"C:\\drivers\\PSQODB32.DLL");
    setDriver(L"Part", L"C:\\drivers\\odb.dll");
    setDriver(L"Plain", L"C:\\drivers\\psqlodbc.dll");
    EXPECT_TRUE(driverHasOwnPrompt(L"Pervasive"));
    EXPECT_TRUE(driverHasOwnPrompt(L"Part"));
    EXPECT_FALSE(driverHasOwnPrompt(L"Plain"));
    EXPECT_FALSE(driverHasOwnPrompt(L""));
    EXPECT_FALSE(driverHasOwnPrompt(L"Missing"));
    EXPECT_FALSE(driverHasOwnPrompt(L"..\\ODBC.INI\\Pervasive"));
}

} // namespace
} // namespace zentyr::test
