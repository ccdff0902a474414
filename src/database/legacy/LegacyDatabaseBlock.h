// The database block of an older report, read into plain values before the conversion (LegacyDatabaseConversion.h)
// turns them into the query engine's objects. The block is a sequence of tag-length-value records (CSTLVFile.h) whose
// numbers and texts are little-endian and 8-bit, each text ended by a NUL:
//
//     0x2000 version     major (2), minor (2), letter (1: 0, or "A" to "T")
//     0x2001 options     eleven database options (2 each), record-index-names flag (2)
//     0x2002 query text  flag (2), generated text, edited text; once for FROM, then WHERE, then ORDER BY
//     0x2003 data file   name, name of its temporary copy
//     0x2010 connection  number (4), old driver module name; then its logon texts:
//     0x2019 server type, 0x201A server name, 0x201B database name, 0x201C user id (a text each)
//     0x2020 table       number (4), connection number (4, signed, negative for none), kind code (2), dictionary mark
//                        (2), then the texts old driver module name, alias, directory, location, dictionary server,
//                        server, user, table name, second table text
//     0x2021 query       the SQL or command text of the table before it
//     0x2022 field       type code (4), length (2), name, heading; of the table before it
//     0x2023 index       number (2), value (4), three values (2 each), mark (2), key count (2), that many key field
//                        positions (2 each), name; of the table before it
//     0x2030 link        join code (2), lookup kind (2), index number (2), pair count (2), count of index numbers (2),
//                        that many index numbers (2 each), from-table alias, to-table alias, one from-field name a pair
//
// Records of other tags are skipped; no password is ever stored. A record too short for its fixed part, or a record
// that belongs to a table or connection when there is none, is "Invalid TLV record.".
#pragma once

#include "database/connections/LegacyLogonHolder.h"
#include "interfaces/QueryEngineSchema.h"
#include "support/Status.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class CSTLVFile;

namespace legacyDatabaseTag {
inline constexpr std::uint16_t version = 0x2000;
inline constexpr std::uint16_t options = 0x2001;
inline constexpr std::uint16_t queryText = 0x2002;
inline constexpr std::uint16_t dataFile = 0x2003;
inline constexpr std::uint16_t connection = 0x2010;
inline constexpr std::uint16_t serverType = 0x2019;
inline constexpr std::uint16_t serverName = 0x201A;
inline constexpr std::uint16_t databaseName = 0x201B;
inline constexpr std::uint16_t userId = 0x201C;
inline constexpr std::uint16_t table = 0x2020;
inline constexpr std::uint16_t tableQuery = 0x2021;
inline constexpr std::uint16_t field = 0x2022;
inline constexpr std::uint16_t index = 0x2023;
inline constexpr std::uint16_t link = 0x2030;
} // namespace legacyDatabaseTag

/// The eleven database options in their stored order.
enum class LegacyDatabaseOption : std::size_t {
    useIndexForSpeed,
    convertDateTimeType,
    convertNullFieldToDefault,
    optionA,
    caseInsensitiveSQLData,
    optionB,
    optionC,
    performQueriesAsynchronously,
    selectDistinctRecords,
    optionD,
    verifyOnEveryPrint,
    count
};

struct LegacyQueryGroup
{
    std::uint16_t flag = 0;
    std::wstring generatedText;
    std::wstring editedText;
};

struct LegacyOptions
{
    std::array<std::uint16_t, static_cast<std::size_t>(LegacyDatabaseOption::count)> values{};
    bool hasValues = false;
    std::array<LegacyQueryGroup, 3> queryGroups;
    std::uint16_t recordIndexNames = 0;

    std::uint16_t value(LegacyDatabaseOption option) const { return values[static_cast<std::size_t>(option)]; }
};

/// The logon texts, the old module name and, once converted, the engine's connection.
using LegacyConnection = LegacyLogonHolder;

struct LegacyField
{
    std::wstring name;
    std::wstring heading;
    std::uint32_t typeCode = 0;
    std::uint16_t length = 0;
    ComPtr<IQEField> converted;
};

struct LegacyIndex
{
    std::uint16_t number = 0;
    std::uint32_t value = 0;
    std::array<std::uint16_t, 3> values{};
    std::uint16_t mark = 0;
    std::vector<std::uint16_t> keyPositions;
    std::wstring name;
};

struct LegacyTable
{
    ComPtr<IQETable> converted;
    std::int32_t connectionNumber = -1;
    std::wstring moduleName;
    std::wstring alias;
    std::wstring directory;
    std::wstring location;
    std::uint16_t kindCode = 0;
    std::wstring dictionaryServer;
    std::wstring server;
    std::wstring user;
    std::wstring tableName;
    std::wstring secondText;
    std::uint16_t dictionaryMark = 0;
    bool isFileMade = false;
    std::vector<LegacyField> fields;
    std::vector<LegacyIndex> indexes;
    std::optional<std::wstring> queryText;

    const LegacyIndex* findIndex(std::uint16_t number) const;
};

struct LegacyLink
{
    std::wstring fromTable;
    std::vector<std::wstring> fromFields;
    std::wstring toTable;
    std::uint16_t indexNumber = 0;
    std::vector<std::uint16_t> indexNumbers;
    std::uint16_t joinCode = 0;
    std::uint16_t lookupKind = 0;
};

/// The file's version, 5.0 without a letter when the block gives none.
struct LegacyVersionStamp
{
    std::uint16_t major = 5;
    std::uint16_t minor = 0;
    char letter = 0;
};

struct LegacyDatabaseBlock
{
    LegacyOptions options;
    std::map<std::int32_t, std::unique_ptr<LegacyConnection>> connections;
    std::map<std::int32_t, std::unique_ptr<LegacyTable>> tables;
    std::vector<std::unique_ptr<LegacyLink>> links;
    std::wstring dataFileName;
    std::wstring secondFileName;
    /// The report's data came from a query file (".qry") or a dictionary (".dct", ".dc5", ".civ").
    bool hasDataFile = false;
    bool isQueryFile = false;
    LegacyVersionStamp version;
};

/// Reads the records up to the end of the block. A failure is recorded as the current error.
Status readLegacyDatabaseBlock(CSTLVFile& file, LegacyDatabaseBlock& block);

/// The key of an entry of the map with the same logon, or of a new one made for it.
std::int32_t addLegacyConnection(std::map<std::int32_t, std::unique_ptr<LegacyConnection>>& connections,
                                 std::wstring_view serverType, std::wstring_view serverName,
                                 std::wstring_view databaseName, std::wstring_view userId,
                                 std::wstring_view moduleName);

} // namespace zentyr
