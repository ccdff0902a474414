// The database section of an older report, as its reader (LegacyDatabaseSection.h) fills it and the conversion
// (LegacyDatabaseConversion.h) turns it into the query engine's connections, tables and links. It lives only while
// one report is converted.
//
// The section's own records and their layouts are written down beside its reader. What the conversion makes of the
// texts and words that the records hold unnamed:
//
//     table  text 0x2005 the location, text 0x2004 the directory, 0x2018 the dictionary, whose presence word (the
//            third of the table record) marks a table of a dictionary; 0x201F the server and 0x2020 the user of a
//            table that names no logon; 0x2052 the second table text; the first word of the table record its kind
//            (2 a stored procedure)
//     index  the key field ids are positions among the table's fields; an index with a name of its own (its
//            default-name word 0) can be the one in use
//     link   its first word is the index of the destination table in use, its second the lookup kind of a
//            direct-access table; the destination ids, when given, are the index numbers of its field pairs
//     header the three query option groups are the extension's: word A with texts 1 and 2, word B with texts 3
//            and 4, and the trailing texts 5 and 6 with their read flag
#pragma once

#include "database/connections/LegacyLogonHolder.h"
#include "interfaces/QueryEngineSchema.h"
#include "support/Status.h"
#include "support/files/CSTempFile.h"
#include "support/dates/Dates.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace zentyr {

/// The database options block, kept as read: 112 bytes whose defaults come from the user's "DatabaseOptions".
class LegacyDatabaseOptions
{
public:
    static constexpr std::size_t size = 112;

    /// The defaults that a section without the block keeps.
    LegacyDatabaseOptions();

    /// Lays a record over the block: one longer than the block gives its first 112 bytes whole, a shorter one only
    /// the values that every edition holds.
    void read(std::span<const std::uint8_t> record);

    std::uint16_t word(std::size_t offset) const;
    void setWord(std::size_t offset, std::uint16_t value);

    const std::array<std::uint8_t, size>& bytes() const { return m_bytes; }

private:
    std::array<std::uint8_t, size> m_bytes{};
};

/// The eleven database options that a converted report takes, by their offsets in the block.
enum class LegacyDatabaseOption : std::uint8_t {
    useIndexForSpeed = 0,
    convertDateTimeType = 6,
    convertNullFieldToDefault = 8,
    optionA = 12,
    caseSensitiveSQLData = 24,
    optionB = 26,
    optionC = 60,
    performQueriesAsynchronously = 102,
    selectDistinctRecords = 108,
    optionD = 110,
    verifyOnEveryPrint = 88,
};

struct LegacyQueryGroup
{
    std::uint16_t flag = 0;
    std::wstring generatedText;
    std::wstring editedText;
};

/// Records 0x2023 and the texts 0x2024 after it and at the end of the section.
struct LegacyHeaderExtension
{
    std::uint16_t wordA = 0;
    std::wstring text1;
    std::wstring text2;
    std::uint16_t wordB = 0;
    std::wstring text3;
    std::wstring text4;
    std::uint16_t trailingTextsRead = 0;
    std::wstring text5;
    std::wstring text6;

    /// The query option groups of FROM, WHERE and ORDER BY.
    std::array<LegacyQueryGroup, 3> queryGroups() const;
};

struct LegacyDatabaseHeader
{
    /// Not 0: the section names an older query or dictionary file in place of tables.
    std::uint16_t refersToFile = 0;
    std::uint32_t version = 0;
    char versionLetter = 0;
    LegacyDatabaseOptions options;
    LegacyHeaderExtension extension;
    std::uint16_t tableCountWord = 0;
    std::uint16_t oldParameterRecords = 0;
};

struct LegacyField
{
    std::wstring name;
    std::uint32_t valueType = 11;
    std::uint16_t length = 0;
    std::uint16_t fieldWord2 = 1;
    std::uint16_t fieldWord3 = 0;
    std::uint16_t fieldWord4 = 1;
    std::uint16_t nativeType = 0;
    std::uint16_t fieldWord6 = 0;
    std::uint16_t fieldWord7 = 0;
    std::uint16_t fieldWord8 = 0;
    std::wstring description;
    /// Once converted.
    ComPtr<IQEField> converted;
};

struct LegacyIndex
{
    std::uint16_t indexWord0 = 0;
    std::vector<std::uint16_t> keyFieldIds;
    std::wstring expression;
    std::uint16_t expressionWord = 0;
    std::uint16_t indexWord4 = 1;
    std::uint16_t hasDefaultName = 1;
    std::uint16_t hasDefaultFile = 1;
    std::wstring name;
    std::wstring file;
    std::uint16_t indexWord5 = 1;
    std::uint16_t indexWord6 = 1;
};

/// A value that an older report kept for a stored procedure's parameter: a number in hundredths, a text, a date, a
/// time, or both of a timestamp.
struct LegacyDate
{
    DayNumber day = 0;
    bool operator==(const LegacyDate&) const = default;
};
struct LegacyTime
{
    SecondOfDay second = 0;
    bool operator==(const LegacyTime&) const = default;
};
struct LegacyTimestamp
{
    DayNumber day = 0;
    SecondOfDay second = 0;
    bool operator==(const LegacyTimestamp&) const = default;
};
using LegacyValue = std::variant<double, std::wstring, LegacyDate, LegacyTime, LegacyTimestamp>;

/// One value of a stored procedure's parameter, or a range from the first bytes to the second.
struct PhysDbParamValue
{
    std::vector<std::uint8_t> data1;
    std::vector<std::uint8_t> data2;
    /// 0 for a single value.
    std::uint16_t rangeKind = 0;
    std::uint8_t rangeFlags = 0;

    bool operator==(const PhysDbParamValue&) const = default;
};

/// A parameter of a stored procedure while its records are read.
struct PhysDbParam
{
    using Options = std::array<std::uint16_t, 8>;
    static constexpr Options defaultOptions = {0, 1, 0, 0, 0, 1, 0, 0};
    /// The program's value type when the SQL type gives none yet.
    static constexpr std::uint16_t unknownValueType = 255;

    /// The short form, of the oldest records: the default options, and no prompt of the driver's own.
    PhysDbParam(std::int16_t sqlType, std::uint32_t paramWord1, std::uint16_t paramWord2, std::wstring name,
                std::uint16_t valueType, std::uint32_t defaultIsNull, std::uint32_t hasDefault);
    PhysDbParam(std::int16_t sqlType, std::uint32_t paramWord1, std::uint16_t paramWord2, std::wstring name,
                std::uint16_t valueType, std::uint32_t defaultIsNull, std::uint32_t hasDefault, const Options& options,
                std::uint32_t driverHasOwnPrompt);

    /// The program's value type of the SQL type: text, number, boolean, date, time, date-time, or 250 for another.
    void deriveValueType();
    /// Whether the options are those of a parameter that the older report gave no values of its own.
    bool hasDefaultOptions() const;
    /// With `flag` the default becomes the null value; whenever it is, the parameter has no other values.
    void setNullDefault(bool flag);
    bool isNullDefault() const { return defaultIsNull != 0 && hasDefault != 0; }
    /// Copies of both; bytes of neither kind are kept when there are none.
    void addValue(std::span<const std::uint8_t> data1, std::span<const std::uint8_t> data2, std::uint16_t rangeKind,
                  std::uint8_t rangeFlags);

    std::int16_t sqlType = 0;
    std::wstring name;
    std::uint32_t paramWord1 = 0;
    std::uint16_t paramWord2 = 0;
    std::uint16_t valueType = unknownValueType;
    std::uint32_t defaultIsNull = 0;
    std::uint32_t hasDefault = 0;
    Options options = defaultOptions;
    std::vector<PhysDbParamValue> values;
    std::uint32_t driverHasOwnPrompt = 0;
};

/// What a table keeps of one parameter of its stored procedure.
struct LegacyTableExtra
{
    static LegacyTableExtra of(const PhysDbParam& parameter);

    /// The one value of a parameter of the oldest records, as the program's value of its SQL type.
    void convertDefaultValue(std::span<const PhysDbParamValue> values, std::int16_t sqlType,
                             const LegacyDatabaseHeader& header);

    std::int16_t sqlType = 0;
    std::wstring name;
    std::uint32_t paramWord1 = 0;
    std::uint16_t paramWord2 = 0;
    std::uint16_t valueType = PhysDbParam::unknownValueType;
    std::uint16_t defaultIsNull = 0;
    /// The default is the null value.
    std::uint16_t nullDefault = 0;
    PhysDbParam::Options options = PhysDbParam::defaultOptions;
    std::optional<LegacyValue> defaultValue;
    std::uint32_t driverHasOwnPrompt = 0;

    bool operator==(const LegacyTableExtra&) const = default;
};

/// A server property that names a table: its kind and its bytes.
struct LegacyServerData
{
    std::uint32_t propertyKind = 0;
    std::vector<std::uint8_t> data;
};

struct LegacyTable
{
    std::int32_t connectionKey = -1;
    std::wstring moduleName;
    std::wstring alias;
    std::wstring location;  ///< 0x2005
    std::wstring directory; ///< 0x2004
    std::uint16_t tableWord = 1;
    std::uint16_t tableWord2 = 0;
    std::wstring dictionary; ///< 0x2018
    std::uint16_t hasDictionary = 0;
    std::wstring server; ///< 0x201F
    std::wstring user;   ///< 0x2020
    std::wstring text0x2021;
    std::wstring name;       ///< 0x2022
    std::wstring secondText; ///< 0x2052
    /// In the order that the conversion takes them, the reverse of the file's.
    std::vector<LegacyField> fields;
    /// By their number, from 0 in the file's order.
    std::map<std::uint16_t, LegacyIndex> indexes;
    /// A stored procedure's parameters, in the file's order.
    std::vector<LegacyTableExtra> extras;
    std::optional<LegacyServerData> serverData;
    /// The SQL or command of a query object; only query files give one.
    std::optional<std::wstring> queryText;

    /// Set by the conversion: the table is one file, whose connection was made from its directory and location.
    bool isFileMade = false;
    /// Once converted.
    ComPtr<IQETable> converted;

    bool isStoredProcedure() const { return tableWord == storedProcedureWord; }
    const LegacyIndex* findIndex(std::uint16_t number) const;

    static constexpr std::uint16_t storedProcedureWord = 2;
};

struct LegacyReportLink
{
    std::wstring fromTable;
    std::vector<std::wstring> fromFields;
    std::wstring toTable;
    std::uint16_t linkWord1 = 0; ///< the destination's index in use
    std::uint16_t linkWord2 = 0; ///< the lookup kind
    std::vector<std::uint16_t> toIndexFieldIds;
    std::uint16_t joinType = 3;
    std::uint16_t linkWord3 = 0;
};

/// One connection of the section: its logon, its connection text and, once converted, the engine's connection.
using LegacyConnection = LegacyLogonHolder;
using LegacyConnectionMap = std::map<std::int32_t, std::unique_ptr<LegacyConnection>>;
using LegacyTableMap = std::map<std::int32_t, std::unique_ptr<LegacyTable>>;

/// The version that the section was saved with; 5.0 without a letter when it gives none.
struct LegacyVersionStamp
{
    std::uint16_t major = 5;
    std::uint16_t minor = 0;
    char letter = 0;
};

struct LegacyDatabaseModel
{
    LegacyDatabaseHeader header;
    LegacyConnectionMap connections;
    LegacyTableMap tables;
    std::vector<std::unique_ptr<LegacyReportLink>> links;
    /// The older query or dictionary file that the section names.
    std::wstring path;
    /// The section's own copy of that file, expanded into a temporary file of a name of its own when the file is
    /// missing; the file goes with the model, if its reader has not removed it first.
    std::unique_ptr<CSTempFile> extractedCopy;
    /// The section's bytes from the file information on: not empty when the report read such a file.
    std::vector<std::uint8_t> fileSection;
    bool isQueryFile = false;
    LegacyVersionStamp version;

    /// The path of the expanded copy; empty when none was written.
    std::wstring extractedPath() const { return extractedCopy ? extractedCopy->getPath() : std::wstring(); }
};

/// The key of the connection whose logon matches (and, when either asks for it, whose connection text is the same),
/// or of a new one that takes the logon, the connection text and the module; -1 without a logon or when a
/// connection has none.
std::int32_t findOrAddLegacyConnection(LegacyConnectionMap& connections, std::unique_ptr<LegacyLogonInfo> logon,
                                       const LegacyConnectInfo* connectInfo, std::wstring_view moduleName);
/// The same for a logon of four texts, made on the calling thread.
std::int32_t addLegacyConnection(LegacyConnectionMap& connections, std::wstring_view serverType,
                                 std::wstring_view serverName, std::wstring_view databaseName, std::wstring_view userId,
                                 const LegacyConnectInfo* connectInfo, std::wstring_view moduleName);

/// The descriptor texts that the query engine is handed with an older table: of the table and its fields, and of its
/// indexes. Each part ends in ";", numbers as unsigned 16-bit decimals. Status::notSupported without a table.
Status describeLegacyTable(const LegacyTable* table, std::wstring& text);
Status describeLegacyIndexes(const LegacyTable* table, std::wstring& text);
/// Both, the table's first: the description that the query engine is handed with the table.
Status makeLegacyTableDescription(const LegacyTable* table, std::wstring& text);

/// The value of the stored bytes of a parameter of that SQL type; none for another type, or for bytes too few for
/// the type. A text, and a number written as one, ends at the bytes' end or at a zero.
std::optional<LegacyValue> convertLegacyValue(std::span<const std::uint8_t> bytes, std::int16_t sqlType);

/// Whether the stored bytes are the mark of a null value: "ZTWNull" in any case, with its zero, and nothing else.
bool isLegacyNullMarker(std::span<const std::uint8_t> bytes);

} // namespace zentyr
