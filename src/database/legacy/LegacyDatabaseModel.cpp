/*
 * Holds the in-memory form of an older report's database block and turns its parts into values
 * that later steps can use. Connections are pooled in a map, so equal logons share one key, which
 * is also how a connection is referred to. Tables and their indexes are flattened into one text of
 * parts ended by semicolons, in which position alone gives a part its meaning. Stored parameter
 * bytes are decoded by their SQL type code, with numbers scaled to hundredths. A failure is
 * reported through the return value: a Status, an empty optional or the key -1.
 */
#include "database/legacy/LegacyDatabaseModel.h"

#include "fields/ValueType.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/NumberText.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace zentyr {
namespace {

/// The words that every edition of the options record holds, and where its 32-bit value and its text lie.
constexpr std::size_t optionWordOffsets[] = {0, 6, 8, 12, 24, 26, 60, 88, 102, 108, 110};
// The value fills bytes 92 to 95. The text fills bytes 28 to 59, so it ends exactly where the word
// at 60 begins.
constexpr std::size_t optionValueOffset = 92;
constexpr std::size_t optionTextOffset = 28;
constexpr std::size_t optionTextBytes = 32;

bool sameConnectText(const LegacyConnectInfo& first, const LegacyConnectInfo& second)
{
    return first.text == second.text;
}

/// The parts of a descriptor text, each ended by ";".
class Descriptor
{
public:
    // Each number is cut to its low 16 bits before it is written, so 65537 comes out as "1;".
    // Counts pass through here too.
    Descriptor& number(std::uint32_t value) { return text(std::to_wstring(static_cast<std::uint16_t>(value))); }
    Descriptor& text(std::wstring_view part)
    {
        m_text.append(part).push_back(L';');
        return *this;
    }
    Descriptor& zeros(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            number(0);
        return *this;
    }
    std::wstring take() { return std::move(m_text); }

private:
    std::wstring m_text;
};

/// The parts of zeros that close a table's, a field's and the indexes' descriptors.
constexpr std::size_t closingZeros = 4;
constexpr std::size_t indexesClosingZeros = 257;

} // namespace

// Fills the record from the current database options, so that words which a shorter record lacks
// keep these settings after read().
LegacyDatabaseOptions::LegacyDatabaseOptions()
{
    const DatabaseOptions& options = getDatabaseOptions();
    setWord(0, options.useIndexesForSpeed ? 1 : 0);
    setWord(6, static_cast<std::uint16_t>(options.convertDateTimeOption));
    setWord(8, options.convertDatabaseNullToDefault ? 1 : 0);
    setWord(12, 0);
    setWord(24, options.caseSensitiveSqlData ? 1 : 0);
    setWord(88, 1);
    setWord(102, options.doAsyncQuery ? 1 : 0);
    setWord(110, options.browseDistinct ? 1 : 0);
}

// A record longer than `size` is taken whole, up to `size` bytes. One of `size` bytes or fewer is
// copied field by field, and a field it doesn't hold keeps its earlier content. A record of 100
// bytes thus supplies the words up to 88, the value and the text, but not the words at 102, 108
// and 110.
void LegacyDatabaseOptions::read(std::span<const std::uint8_t> record)
{
    if (record.size() > size) {
        std::copy_n(record.begin(), size, m_bytes.begin());
        return;
    }
    const auto take = [&](std::size_t offset, std::size_t count) {
        // A field is copied entirely or not at all. With 103 bytes, the word at 102 would need 104
        // and is skipped, so old and new bytes never mix within one word.
        if (offset + count <= record.size())
            std::copy_n(record.begin() + static_cast<std::ptrdiff_t>(offset), count, m_bytes.begin() + offset);
    };
    for (const std::size_t offset : optionWordOffsets)
        take(offset, sizeof(std::uint16_t));
    take(optionValueOffset, sizeof(std::uint32_t));
    take(optionTextOffset, optionTextBytes);
}

// Words are stored low byte first whatever the machine's byte order: the bytes 34 12 (hex) read as
// 0x1234. An offset whose second byte would lie outside the record reads as 0.
std::uint16_t LegacyDatabaseOptions::word(std::size_t offset) const
{
    return offset + 1 < size ? static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8)) : 0;
}

// Mirrors word(): low byte first, and an offset without room for both bytes is ignored silently.
void LegacyDatabaseOptions::setWord(std::size_t offset, std::uint16_t value)
{
    if (offset + 1 >= size)
        return;
    m_bytes[offset] = static_cast<std::uint8_t>(value);
    m_bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The third group has no word of its own; trailingTextsRead takes that place.
std::array<LegacyQueryGroup, 3> LegacyHeaderExtension::queryGroups() const
{
    return {LegacyQueryGroup{wordA, text1, text2}, LegacyQueryGroup{wordB, text3, text4},
            LegacyQueryGroup{trailingTextsRead, text5, text6}};
}

const LegacyIndex* LegacyTable::findIndex(std::uint16_t number) const
{
    const auto found = indexes.find(number);
    return found == indexes.end() ? nullptr : &found->second;
}

// Returns the key of a matching connection, or adds one and returns its key; -1 means that nothing
// was found or added. The logon is consumed either way. On a match the held entry stays as it is,
// and the new connection info and module name are not stored.
std::int32_t findOrAddLegacyConnection(LegacyConnectionMap& connections, std::unique_ptr<LegacyLogonInfo> logon,
                                       const LegacyConnectInfo* connectInfo, std::wstring_view moduleName)
{
    if (!logon)
        return -1;
    for (const auto& [key, entry] : connections) {
        const LegacyLogonInfo* held = entry ? entry->getLogonInfo() : nullptr;
        // An entry without a logon ends the whole search with -1, even if a later entry would have
        // matched.
        if (!held)
            return -1;
        if (!held->matches(*logon, true, true))
            continue;
        // Equal logons with different connection texts are two connections when the new text asks for it.
        const LegacyConnectInfo* heldInfo = entry->getConnectInfo();
        // The texts count only when both sides have connection info and the new one sets
        // matchesByText. If either is absent or the flag is off, equal logons are enough for a
        // match.
        if (connectInfo && heldInfo && connectInfo->matchesByText && !sameConnectText(*connectInfo, *heldInfo))
            continue;
        return key;
    }
    // The next key is the present count, which must fit the signed 32-bit key.
    if (connections.size() >= static_cast<std::size_t>(INT32_MAX))
        return -1;
    // The count is a free key only while the keys run from 0 without gaps: with 0, 1 and 2 held,
    // the new one is 3. Code that removes entries from the map would break this.
    const auto key = static_cast<std::int32_t>(connections.size());
    auto entry = std::make_unique<LegacyConnection>();
    entry->setLogonInfo(std::move(logon));
    entry->copyConnectInfo(connectInfo);
    entry->moduleName = moduleName;
    connections[key] = std::move(entry);
    return key;
}

// Writes the table's four leading parts, then 14 parts for each field, then the closing zeros. The
// text is assigned only at the end, so a null table leaves the caller's string untouched.
Status describeLegacyTable(const LegacyTable* table, std::wstring& text)
{
    if (!table)
        return Status::notSupported;
    Descriptor parts;
    parts.number(table->tableWord)
        .text(table->name)
        .number(table->tableWord2)
        .number(static_cast<std::uint32_t>(table->fields.size()));
    for (const LegacyField& field : table->fields) {
        // The empty part after the length writes a lone ";". It holds a position, so dropping it
        // would shift every part after it.
        parts.text(field.name).number(field.valueType).number(field.length).text({});
        parts.number(field.fieldWord3).number(field.fieldWord4).number(field.nativeType).number(field.fieldWord6);
        parts.number(field.fieldWord7).number(field.fieldWord8).zeros(closingZeros);
    }
    text = parts.zeros(closingZeros).take();
    return Status::ok;
}

// Writes the index count, then the indexes in the map's order. A table without indexes still gives
// "0;" followed by the 257 closing zeros.
Status describeLegacyIndexes(const LegacyTable* table, std::wstring& text)
{
    if (!table)
        return Status::notSupported;
    Descriptor parts;
    parts.number(static_cast<std::uint32_t>(table->indexes.size()));
    for (const auto& [number, index] : table->indexes) {
        // The key field count comes first because the list of ids after it varies in length. Ids 3
        // and 5 give "2;3;5;".
        parts.number(index.indexWord0).number(static_cast<std::uint32_t>(index.keyFieldIds.size()));
        for (const std::uint16_t id : index.keyFieldIds)
            parts.number(id);
        // The expression is written only for an index without key fields. Otherwise an empty part
        // stands here, so the parts that follow keep their places.
        parts.text(index.keyFieldIds.empty() ? std::wstring_view(index.expression) : std::wstring_view());
        parts.number(index.expressionWord).number(index.indexWord4).number(index.hasDefaultName);
        // A name or file is spelled out only when its default flag is 0; otherwise the part is
        // empty and the flag alone tells the reader.
        parts.number(index.hasDefaultFile).text(index.hasDefaultName == 0 ? index.name : std::wstring());
        parts.text(index.hasDefaultFile == 0 ? index.file : std::wstring()).number(index.indexWord5);
        parts.number(index.indexWord6);
    }
    text = parts.zeros(indexesClosingZeros).take();
    return Status::ok;
}

// Joins the table's text and the indexes' text, in that order. The table's part must be written
// first, since it replaces `text` while the indexes are appended.
Status makeLegacyTableDescription(const LegacyTable* table, std::wstring& text)
{
    std::wstring indexes;
    RETURN_IF_ERROR(describeLegacyTable(table, text));
    RETURN_IF_ERROR(describeLegacyIndexes(table, indexes));
    text += indexes;
    return Status::ok;
}

namespace {

/// The SQL types of the values that older reports kept.
enum SqlType : std::int16_t {
    sqlBit = -7,
    sqlTinyInt = -6,
    sqlBigInt = -5,
    sqlLongVarChar = -1,
    sqlChar = 1,
    sqlNumeric = 2,
    sqlDecimal = 3,
    sqlInteger = 4,
    sqlSmallInt = 5,
    sqlFloat = 6,
    sqlReal = 7,
    sqlDouble = 8,
    // Codes 9 to 11 are the ODBC 2 ones for date, time and timestamp. The ODBC 3 codes 91 to 93
    // are not recognised and fall to the default cases below.
    sqlDate = 9,
    sqlTime = 10,
    sqlTimestamp = 11,
    sqlVarChar = 12,
};

// Numeric values are kept as hundredths, so 12.5 becomes 1250.
constexpr double hundredths = 100.0;

// Copies the leading bytes into a T, which avoids any demand on the alignment of the source. Too
// few bytes give an empty result; surplus bytes are ignored. The bytes are taken in the machine's
// own order.
template <class T>
std::optional<T> storedAs(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < sizeof(T))
        return std::nullopt;
    T value{};
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

/// The 16-bit words of a date or a time, as many as asked for.
template <std::size_t count>
std::optional<std::array<std::uint16_t, count>> wordsOf(std::span<const std::uint8_t> bytes)
{
    return storedAs<std::array<std::uint16_t, count>>(bytes);
}

/// The bytes up to the first zero, as an ANSI text.
std::wstring ansiText(std::span<const std::uint8_t> bytes)
{
    const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    return toWide(std::string(bytes.begin(), end));
}

} // namespace

// Decodes one stored value by its SQL type. The result is empty when the bytes are too few, when a
// decimal text doesn't parse, or when the type is not listed.
std::optional<LegacyValue> convertLegacyValue(std::span<const std::uint8_t> bytes, std::int16_t sqlType)
{
    const auto number = [](auto stored) -> std::optional<LegacyValue> {
        if (!stored)
            return std::nullopt;
        return static_cast<double>(*stored) * hundredths;
    };
    switch (sqlType) {
    case sqlBit:
    // One byte is read as unsigned, so 255 gives 25500 rather than a negative number. A set bit
    // gives 100, being scaled like the other numbers.
    case sqlTinyInt: return number(storedAs<std::uint8_t>(bytes));
    case sqlInteger: return number(storedAs<std::int32_t>(bytes));
    case sqlSmallInt: return number(storedAs<std::int16_t>(bytes));
    case sqlFloat:
    case sqlDouble: return number(storedAs<double>(bytes));
    case sqlReal: return number(storedAs<float>(bytes));
    case sqlNumeric:
    // Numeric and decimal values are stored as text, unlike the binary numbers above, and must be
    // parsed before scaling.
    case sqlDecimal: {
        bool ok = false;
        const double value = parseNumber(ansiText(bytes), ok);
        return ok ? std::optional<LegacyValue>(value * hundredths) : std::nullopt;
    }
    case sqlChar:
    case sqlVarChar:
    case sqlLongVarChar:
    // Big integers are kept as text, so they are not scaled; deriveValueType() likewise counts
    // them as strings.
    case sqlBigInt: return ansiText(bytes);
    case sqlDate:
        if (const auto words = wordsOf<3>(bytes))
            return LegacyDate{dateToDayNumber((*words)[0], (*words)[1], (*words)[2])};
        return std::nullopt;
    case sqlTime:
        if (const auto words = wordsOf<3>(bytes))
            return LegacyTime{timeToSecondOfDay((*words)[0], (*words)[1], (*words)[2])};
        return std::nullopt;
    case sqlTimestamp:
        // Six words, 12 bytes, are needed: three for the date, then three for the time. Bytes
        // after them, such as a fraction of a second, are ignored.
        if (const auto words = wordsOf<6>(bytes))
            return LegacyTimestamp{dateToDayNumber((*words)[0], (*words)[1], (*words)[2]),
                                   timeToSecondOfDay((*words)[3], (*words)[4], (*words)[5])};
        return std::nullopt;
    default: return std::nullopt;
    }
}

PhysDbParam::PhysDbParam(std::int16_t sqlType, std::uint32_t paramWord1, std::uint16_t paramWord2, std::wstring name,
                         std::uint16_t valueType, std::uint32_t defaultIsNull, std::uint32_t hasDefault)
    : PhysDbParam(sqlType, paramWord1, paramWord2, std::move(name), valueType, defaultIsNull, hasDefault,
                  defaultOptions, 0)
{}

// The value type is taken as given, not worked out from the SQL type; that happens only in
// deriveValueType().
PhysDbParam::PhysDbParam(std::int16_t sqlType, std::uint32_t paramWord1, std::uint16_t paramWord2, std::wstring name,
                         std::uint16_t valueType, std::uint32_t defaultIsNull, std::uint32_t hasDefault,
                         const Options& options, std::uint32_t driverHasOwnPrompt)
    : sqlType(sqlType),
      name(std::move(name)),
      paramWord1(paramWord1),
      paramWord2(paramWord2),
      valueType(valueType),
      defaultIsNull(defaultIsNull),
      hasDefault(hasDefault),
      options(options),
      driverHasOwnPrompt(driverHasOwnPrompt)
{}

// Replaces valueType by the one that follows from sqlType. A bit becomes a boolean here, although
// convertLegacyValue() returns its value as a scaled number.
void PhysDbParam::deriveValueType()
{
    const auto type = [](ValueType each) { return static_cast<std::uint16_t>(each); };
    constexpr std::uint16_t otherType = 250;
    switch (sqlType) {
    case sqlChar:
    case sqlVarChar:
    case sqlLongVarChar:
    case sqlBigInt: valueType = type(ValueType::string); break;
    case sqlNumeric:
    case sqlDecimal:
    case sqlInteger:
    case sqlSmallInt:
    case sqlFloat:
    case sqlReal:
    case sqlDouble:
    case sqlTinyInt: valueType = type(ValueType::number); break;
    case sqlBit: valueType = type(ValueType::boolean); break;
    case sqlDate: valueType = type(ValueType::date); break;
    case sqlTime: valueType = type(ValueType::time); break;
    case sqlTimestamp: valueType = type(ValueType::dateTime); break;
    default: valueType = otherType; break;
    }
}

// The fifth option is compared as a signed word: 0 and 0xFFFF (-1) pass, while 1 does not.
bool PhysDbParam::hasDefaultOptions() const
{
    // Counted from 1: the first, third, fourth, seventh and eighth are 0, the second and sixth are not, and the fifth
    // is not above 0.
    return options[0] == 0 && options[2] == 0 && options[3] == 0 && options[6] == 0 && options[7] == 0 &&
           options[1] != 0 && options[5] != 0 && static_cast<std::int16_t>(options[4]) <= 0;
}

// Passing false doesn't take a null default back. If defaultIsNull is already set, the call still
// clears the values and sets hasDefault, whatever the flag.
void PhysDbParam::setNullDefault(bool flag)
{
    if (flag)
        defaultIsNull = 1;
    if (defaultIsNull != 0) {
        values.clear();
        hasDefault = 1;
    }
}

void PhysDbParam::addValue(std::span<const std::uint8_t> data1, std::span<const std::uint8_t> data2,
                           std::uint16_t rangeKind, std::uint8_t rangeFlags)
{
    values.push_back({{data1.begin(), data1.end()}, {data2.begin(), data2.end()}, rangeKind, rangeFlags});
}

// Copies the parameter's description but not its default value, which convertDefaultValue()
// supplies. The flags are reduced to 0 or 1 by comparison, because a plain cast to 16 bits would
// turn 65536 into 0.
LegacyTableExtra LegacyTableExtra::of(const PhysDbParam& parameter)
{
    return {.sqlType = parameter.sqlType,
            .name = parameter.name,
            .paramWord1 = parameter.paramWord1,
            .paramWord2 = parameter.paramWord2,
            .valueType = parameter.valueType,
            .defaultIsNull = static_cast<std::uint16_t>(parameter.defaultIsNull != 0),
            .nullDefault = static_cast<std::uint16_t>(parameter.isNullDefault()),
            .options = parameter.options,
            .driverHasOwnPrompt = parameter.driverHasOwnPrompt};
}

// Acts only on exactly one value and a nonzero oldParameterRecords; otherwise defaultValue stays
// as it was. Only data1 is read, never the second half of a range.
void LegacyTableExtra::convertDefaultValue(std::span<const PhysDbParamValue> values, std::int16_t sqlType,
                                           const LegacyDatabaseHeader& header)
{
    if (values.size() == 1 && header.oldParameterRecords != 0)
        defaultValue = convertLegacyValue(values.front().data1, sqlType);
}

// The marker is exactly eight bytes: seven letters, compared without regard to case, and a closing
// zero. A zero among the first seven shortens the text, so the comparison fails.
bool isLegacyNullMarker(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t markerBytes = 8;
    return bytes.size() == markerBytes && bytes.back() == 0 &&
           equalsNoCase(ansiText(bytes.first(markerBytes - 1)), L"ZTWNull");
}

// Builds the logon from its four texts and leaves the search to findOrAddLegacyConnection(), so a
// repeated call can return an existing key, and -1 has the same meaning.
std::int32_t addLegacyConnection(LegacyConnectionMap& connections, std::wstring_view serverType,
                                 std::wstring_view serverName, std::wstring_view databaseName, std::wstring_view userId,
                                 const LegacyConnectInfo* connectInfo, std::wstring_view moduleName)
{
    return findOrAddLegacyConnection(
        connections,
        std::make_unique<LegacyLogonInfo>(std::wstring(serverType), std::wstring(serverName),
                                          std::wstring(databaseName), std::wstring(userId)),
        connectInfo, moduleName);
}

} // namespace zentyr
