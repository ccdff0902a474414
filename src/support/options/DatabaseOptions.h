// How databases are browsed, linked, verified and read; many are the defaults of a new report. The option store owns
// it.
#pragma once

#include "support/options/CSOptionStore.h"

#include <cstdint>
#include <string>

namespace zentyr {

enum class DisplayFieldBy : std::int16_t { name, description, nameAndDescription };

enum class LinkMethod : std::int16_t { byName, byKey, byKeyThenName };

class DatabaseOptions final : public CSOptionGroup
{
public:
    static constexpr std::wstring_view sectionName = L"DatabaseOptions";

    DatabaseOptions();
    void load() override;
    void save() override;

    static constexpr std::size_t maxNamePatternLength = 128;

    /// Values of the two overrides below; any other leaves the report's own setting in force.
    static constexpr std::int32_t forcedOn = 1;
    static constexpr std::int32_t forcedOff = -1;

    // Files and drivers.
    std::wstring databaseSelector = L"*.mdb;*.xls;*.xlw;*.xml;*.xsd;*.ttx;*.db;*.dbf;*.ddf;*.qry;*.udl";
    std::wstring dataDirectory;
    std::wstring databaseModulePath;
    std::wstring commandModulePath;
    std::wstring dataExplorerDatabaseOrder; ///< Read, never written.
    bool dontAutoConvertOdbc = false;

    // The default server.
    std::wstring serverType;
    std::wstring serverName;
    std::wstring databaseName;
    std::wstring userId;
    std::wstring dataFile;
    bool skipServerTypeDialog = false;

    // Listing tables, fields and values.
    bool includeBaseTables = true;
    bool includeViews = true;
    bool includeSystemTables = false;
    bool includeSynonyms = false;
    bool includeStoredProcedures = true;
    bool includeAliases = false;
    std::wstring tableNameLike;
    std::wstring ownerNameLike;
    bool countTablesToReturn = false;
    std::int32_t maxTables = 8000;
    DisplayFieldBy displayFieldBy = DisplayFieldBy::name;
    bool sortFieldNames = false;
    bool sortTableNames = true;
    bool autoExpandCurrentConnection = false;
    bool browseDistinct = true;
    std::int32_t maxBrowseValues = 500;
    std::uint32_t browseTimeoutMilliseconds = 5000; ///< Kept in whole seconds.

    // Linking.
    LinkMethod linkMethod = LinkMethod::byKeyThenName;
    bool allowMultipleLinkPaths = false;
    bool doAutoSmartLinking = true;
    bool dontChangeJoinType = false;

    // Verifying.
    bool verifyOnFirstRefresh = true;
    bool verifyWhenDriverUpgraded = true;
    bool verifyStoredProceduresOnFirstRefresh = false;
    bool verifyStoredProceduresOnSetLocation = false;
    bool dontVerifyAttachedRecordset = false;
    bool mapFieldsByOrdinalForAttachedRecordset = false;

    // Reading records.
    bool caseSensitiveSqlData = false;
    bool convertDatabaseNullToDefault = false;
    bool convertOtherNullsToDefault = false;
    std::int32_t overrideConvertDatabaseNullsToDefault = 0;
    std::int32_t overrideConvertOtherNullsToDefault = 0;
    std::int16_t convertDateTimeOption = 2; ///< 0 to string, 1 to date, 2 kept as date-time.
    bool useIndexesForSpeed = true;
    bool groupingOnServer = false; ///< Loaded and saved as off unless indexes are used.
    bool doAsyncQuery = false;
    bool alwaysSortLocally = false;
    std::int16_t recordsThreshold = 500;
    std::int32_t maxRecordsToRead = 0; ///< 0: no limit.
    bool closeConnectionAfterFirstPass = false;
    bool showAllHeadersOnDrillDown = false;
    bool preventDrillDownToSuppressedDetailArea = false;

    // Not kept in the registry.
    std::wstring defaultDictionary;
    bool saveDataWithReport = true;
    bool saveSummariesWithReport = true;
    bool suppressPrintingIfNoRecords = false;
    bool fieldNameSortingChanged = false;
    bool tableNameSortingChanged = false;
    std::int32_t changeCount = 0; ///< Raised each time the options page stores its settings.
};

inline DatabaseOptions& getDatabaseOptions()
{
    return getOptionGroup<DatabaseOptions>();
}

} // namespace zentyr
