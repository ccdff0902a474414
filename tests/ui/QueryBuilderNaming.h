// Names the project's query builder (companions/querybuilder) for a provider that only a test's connections have, in
// the user's registry, for as long as it lives; and its class and its window's controls.
#pragma once

#include "companions/querybuilder/QueryBuilder.h"
#include "companions/querybuilder/QueryBuilderIds.h"
#include "support/system/Profile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace zentyr::test {

struct QueryBuilderNaming
{
    /// Read as SQLite by the engine's ADO driver; no other program's connections name it.
    static constexpr wchar_t provider[] = L"SQLite.QueryBuilderTest";
    static constexpr wchar_t builderName[] = L"ZentyrQueryBuilder.QueryBuilder";
    static constexpr wchar_t builderFunction[] = L"BuildCommand";
    static constexpr CLSID builderClass = querybuilder::queryBuilderClass;
    static constexpr int providerText = queryBuilderProviderText;
    static constexpr int connectionText = queryBuilderConnectionText;
    static constexpr int sqlEdit = queryBuilderSqlEdit;

    QueryBuilderNaming()
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
        name(builderName, builderFunction);
    }
    ~QueryBuilderNaming() { RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str()); }
    QueryBuilderNaming(const QueryBuilderNaming&) = delete;
    QueryBuilderNaming& operator=(const QueryBuilderNaming&) = delete;

    void name(const std::wstring& builder, const std::wstring& function) const
    {
        for (const auto& [value, text] :
             {std::pair{L"QueryBuilderProgID", builder}, std::pair{L"QueryBuilderFunctionName", function}}) {
            EXPECT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), value, REG_SZ, text.c_str(),
                                      static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
        }
    }

    /// A connection of the provider to the SQLite file.
    static std::wstring connectionTextOf(const std::wstring& path)
    {
        return L"Provider=" + std::wstring(provider) + L";Data Source=\"" + path + L"\"";
    }

    const std::wstring key = std::wstring(installationKey) + L"\\DatabaseOptions\\" + provider;
};

} // namespace zentyr::test
