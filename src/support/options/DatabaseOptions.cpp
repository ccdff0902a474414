#include "support/options/DatabaseOptions.h"

#include <algorithm>
#include <limits>
#include <span>

namespace zentyr {

namespace {

constexpr wchar_t serverSection[] = L"DatabaseServer";
constexpr wchar_t browseTimeoutValue[] = L"BrowseTimeout";
constexpr std::uint32_t millisecondsPerSecond = 1000;
constexpr std::uint32_t maxBrowseSeconds = std::numeric_limits<std::uint32_t>::max() / millisecondsPerSecond;

/// An enumeration that is kept as the name of its value.
template <class Enum>
struct NamedChoice
{
    const wchar_t* valueName;
    std::span<const wchar_t* const> names;
    Enum fallback;

    Enum read(const OptionSection& section) const
    {
        const auto index = section.readChoice(valueName, names);
        return index ? static_cast<Enum>(*index) : fallback;
    }

    void write(const OptionSection& section, Enum value) const
    {
        const auto index = static_cast<std::size_t>(value);
        section.writeText(valueName, names[index < names.size() ? index : static_cast<std::size_t>(fallback)]);
    }
};

constexpr const wchar_t* displayNames[] = {L"Name", L"Description", L"NameAndDescription"};
constexpr NamedChoice<DisplayFieldBy> displayChoice{L"DisplayDBFieldBy", displayNames, DisplayFieldBy::name};

constexpr const wchar_t* linkNames[] = {L"LinkByName", L"LinkByKey", L"LinkByKeyThenName"};
constexpr NamedChoice<LinkMethod> linkChoice{L"LinkMethod", linkNames, LinkMethod::byKeyThenName};

} // namespace

DatabaseOptions::DatabaseOptions() : CSOptionGroup(sectionName)
{
    // clang-format off
    bind({
        {L"CaseSensitiveSQLData", &caseSensitiveSqlData},
        {L"ConvertDatabaseNullToDefault", &convertDatabaseNullToDefault},
        {L"DatabaseSelector", &databaseSelector},
        {L"DataDirectory", &dataDirectory},
        {L"IndexSpeed", &useIndexesForSpeed},
        {L"GroupingOnServer", &groupingOnServer},
        {L"SkipServerTypeDialog", &skipServerTypeDialog},
        {L"SortFieldNames", &sortFieldNames},
        {L"SortTableNames", &sortTableNames},
        {L"DatabaseDLLPath", &databaseModulePath},
        {L"CommandDLLPath", &commandModulePath},
        {L"DoAsyncQuery", &doAsyncQuery},
        {L"BrowseDistinct", &browseDistinct},
        {L"ShowAllHeadersOnDrillDown", &showAllHeadersOnDrillDown},
        {L"AlwaysSortLocally", &alwaysSortLocally},
        {L"VerifyOnFirstRefresh", &verifyOnFirstRefresh},
        {L"VerifyWhenDBDriverUpgraded", &verifyWhenDriverUpgraded},
        {L"ConvertOtherNullsToDefault", &convertOtherNullsToDefault},
        {L"VerifyStoredProceduresOnFirstRefresh", &verifyStoredProceduresOnFirstRefresh},
        {L"AllowMultipleLinkPaths", &allowMultipleLinkPaths},
        {L"AutoExpandCurrentConnection", &autoExpandCurrentConnection},
        {L"DontAutoConvertODBC", &dontAutoConvertOdbc},
        {L"MaxRecordsToRead", &maxRecordsToRead},
        {L"DontChangeJoinType", &dontChangeJoinType},
        {L"CloseConnectionAfterFirstPass", &closeConnectionAfterFirstPass},
        {L"DoAutoSmartLinking", &doAutoSmartLinking},
        {L"VerifyStoredProceduresOnSetLocation", &verifyStoredProceduresOnSetLocation},
        {L"DontVerifyAttachedRecordset", &dontVerifyAttachedRecordset},
        {L"MapFieldsByOrdinalForAttachedRecordset", &mapFieldsByOrdinalForAttachedRecordset},
        {L"PreventDrillDownToSuppressedDetailArea", &preventDrillDownToSuppressedDetailArea},
        {L"OverrideConvertDatabaseNullsToDefault", &overrideConvertDatabaseNullsToDefault},
        {L"OverrideConvertOtherNullsToDefault", &overrideConvertOtherNullsToDefault},
    });
    bind(serverSection, {
        {L"ServerType", &serverType},
        {L"ServerName", &serverName},
        {L"DatabaseName", &databaseName},
        {L"UserID", &userId},
        {L"DataFile", &dataFile},
        {L"ConvertDateTimeOption", &convertDateTimeOption},
        {L"NRecordsThreshold", &recordsThreshold},
        {L"MaxNBrowseValues", &maxBrowseValues},
    });
    bind(L"FetchOptions", {
        {L"IncludeBaseTable", &includeBaseTables},
        {L"IncludeView", &includeViews},
        {L"IncludeSystemTable", &includeSystemTables},
        {L"IncludeSynonym", &includeSynonyms},
        {L"IncludeStoredProcedure", &includeStoredProcedures},
        {L"IncludeAlias", &includeAliases},
        {L"TableNameLike", &tableNameLike},
        {L"OwnerNameLike", &ownerNameLike},
        {L"CountNTablesToReturn", &countTablesToReturn},
        {L"NTablesMax", &maxTables},
    });
    // clang-format on
}

void DatabaseOptions::load()
{
    maxRecordsToRead = 0;
    CSOptionGroup::load();
    groupingOnServer = groupingOnServer && useIndexesForSpeed;
    for (std::wstring* pattern : {&tableNameLike, &ownerNameLike})
        pattern->resize(std::min(pattern->size(), maxNamePatternLength));

    const OptionSection section(sectionName);
    section.read(L"DataExplorerDatabaseOrder", &dataExplorerDatabaseOrder);
    displayFieldBy = displayChoice.read(section);
    linkMethod = linkChoice.read(section);

    if (const auto seconds = OptionSection(serverSection).readInteger(browseTimeoutValue))
        browseTimeoutMilliseconds = std::min(*seconds, maxBrowseSeconds) * millisecondsPerSecond;
}

void DatabaseOptions::save()
{
    groupingOnServer = groupingOnServer && useIndexesForSpeed;
    CSOptionGroup::save();

    const OptionSection section(sectionName);
    displayChoice.write(section, displayFieldBy);
    linkChoice.write(section, linkMethod);
    OptionSection(serverSection).writeInteger(browseTimeoutValue, browseTimeoutMilliseconds / millisecondsPerSecond);
}

} // namespace zentyr
