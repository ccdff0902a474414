/*
 * Reads an older report's database records one after another until the file reports its end, and
 * hands each to a reader that picks the handler for its tag. Handlers take their fields in stored
 * order through a cursor that notes a shortfall instead of stopping, and its status decides
 * whether the record is accepted. Order between records matters: logon texts go to the connection
 * read last, and queries, fields and indexes to the table read last. A separate function finds or
 * adds a connection for a given logon.
 */
#include "database/legacy/LegacyDatabaseBlock.h"

#include "support/errors/ErrorChain.h"
#include "support/errors/ErrorMessages.h"
#include "support/options/DatabaseOptions.h"
#include "support/streams/CSTLVFile.h"
#include "support/streams/LegacyBytes.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <climits>

namespace zentyr {
namespace {

/// Reads the fields of one record in their order; a field beyond the data marks the record as too short.
class FieldCursor
{
public:
    explicit FieldCursor(std::span<const std::uint8_t> data) : m_bytes(data) {}

    template <typename Value>
    Value number()
    {
        Value value{};
        // The read stands first so that it runs whatever came before, and the flag can only fall
        // from true to false. One check after the last field therefore covers all of them.
        m_complete = m_bytes.read(m_offset, value) && m_complete;
        m_offset += sizeof(Value);
        return value;
    }

    std::wstring text()
    {
        // Only the start of the text is tested: in a record of 10 bytes a text may start at offset
        // 9 but not at 10.
        m_complete = m_offset < m_bytes.size() && m_complete;
        std::wstring value = m_bytes.text(m_offset);
        m_offset = m_bytes.textEnd(m_offset);
        return value;
    }

    std::vector<std::uint16_t> words(std::size_t count)
    {
        std::vector<std::uint16_t> values;
        // A shortfall ends the loop, so a large count in a short record costs little. With a count
        // of 65535 and bytes for two words, the third read fails, its value is still appended, and
        // the loop stops at three.
        for (std::size_t index = 0; index < count && m_complete; ++index)
            values.push_back(number<std::uint16_t>());
        return values;
    }

    bool complete() const { return m_complete; }
    Status status() const { return m_complete ? Status::ok : reportError(FileError::invalidTlvRecord); }

private:
    LegacyBytes m_bytes;
    std::size_t m_offset = 0;
    bool m_complete = true;
};

/// Readers of the records of one block, which remember the connection and the table that later records belong to.
class BlockReader
{
public:
    explicit BlockReader(LegacyDatabaseBlock& block) : m_block(block) {}

    Status read(std::uint16_t tag, std::span<const std::uint8_t> data);

private:
    Status readVersion(FieldCursor& fields);
    Status readOptions(FieldCursor& fields);
    Status readQueryGroup(FieldCursor& fields);
    Status readDataFile(FieldCursor& fields);
    Status readConnection(FieldCursor& fields);
    Status readLogonText(std::uint16_t tag, FieldCursor& fields);
    Status readTable(FieldCursor& fields);
    Status readField(FieldCursor& fields);
    Status readIndex(FieldCursor& fields);
    Status readLink(FieldCursor& fields);

    LegacyDatabaseBlock& m_block;
    // Both pointers are null until the first record of their kind. They point at objects that the
    // block's maps own through unique_ptr, so adding further entries does not move them.
    LegacyConnection* m_connection = nullptr;
    LegacyTable* m_table = nullptr;
    // How many query groups are stored so far, which is also the place of the next one.
    std::size_t m_queryGroups = 0;
};

Status BlockReader::read(std::uint16_t tag, std::span<const std::uint8_t> data)
{
    FieldCursor fields(data);
    switch (tag) {
    case legacyDatabaseTag::version: return readVersion(fields);
    case legacyDatabaseTag::options: return readOptions(fields);
    case legacyDatabaseTag::queryText: return readQueryGroup(fields);
    case legacyDatabaseTag::dataFile: return readDataFile(fields);
    case legacyDatabaseTag::connection: return readConnection(fields);
    case legacyDatabaseTag::serverType:
    case legacyDatabaseTag::serverName:
    case legacyDatabaseTag::databaseName:
    case legacyDatabaseTag::userId: return readLogonText(tag, fields);
    case legacyDatabaseTag::table: return readTable(fields);
    case legacyDatabaseTag::tableQuery:
        if (!m_table)
            return reportError(FileError::invalidTlvRecord);
        m_table->queryText = fields.text();
        return fields.status();
    case legacyDatabaseTag::field: return readField(fields);
    case legacyDatabaseTag::index: return readIndex(fields);
    case legacyDatabaseTag::link: return readLink(fields);
    default: return Status::ok;
    }
}

Status BlockReader::readVersion(FieldCursor& fields)
{
    const auto major = fields.number<std::uint16_t>();
    const auto minor = fields.number<std::uint16_t>();
    const auto letter = fields.number<std::uint8_t>();
    RETURN_IF_ERROR(fields.status());
    // A letter outside "A" to "T" counts as none: 'C' is kept, while 0 or 'U' becomes 0.
    m_block.version = {.major = major, .minor = minor, .letter = letter >= 'A' && letter <= 'T' ? char(letter) : '\0'};
    return Status::ok;
}

Status BlockReader::readOptions(FieldCursor& fields)
{
    LegacyOptions& options = m_block.options;
    for (std::uint16_t& value : options.values)
        value = fields.number<std::uint16_t>();
    options.recordIndexNames = fields.number<std::uint16_t>();
    RETURN_IF_ERROR(fields.status());
    // Set only after the whole record was read, so that stored zeros can be told from the zeros of
    // a block without this record.
    options.hasValues = true;
    // The user's options may force the conversion of database nulls either way.
    const std::int32_t override = getDatabaseOptions().overrideConvertDatabaseNullsToDefault;
    auto& nulls = options.values[static_cast<std::size_t>(LegacyDatabaseOption::convertNullFieldToDefault)];
    if (override == 1)
        nulls = 1;
    else if (override == -1)
        nulls = 0;
    return Status::ok;
}

Status BlockReader::readQueryGroup(FieldCursor& fields)
{
    LegacyQueryGroup group;
    group.flag = fields.number<std::uint16_t>();
    group.generatedText = fields.text();
    group.editedText = fields.text();
    RETURN_IF_ERROR(fields.status());
    // A fourth group is still read and checked for length, but then dropped, as the array has
    // three places.
    if (m_queryGroups < m_block.options.queryGroups.size())
        m_block.options.queryGroups[m_queryGroups++] = std::move(group);
    return Status::ok;
}

Status BlockReader::readDataFile(FieldCursor& fields)
{
    std::wstring name = fields.text();
    std::wstring second = fields.text();
    RETURN_IF_ERROR(fields.status());
    // The test looks at the name through a reference, so it must run before the name is moved into
    // the block.
    const auto endsIn = [&name](std::wstring_view extension) { return endsWith(name, extension, Case::ignore); };
    m_block.isQueryFile = endsIn(L".qry");
    m_block.hasDataFile = m_block.isQueryFile || endsIn(L".dct") || endsIn(L".dc5") || endsIn(L".civ");
    m_block.dataFileName = std::move(name);
    m_block.secondFileName = std::move(second);
    return Status::ok;
}

Status BlockReader::readConnection(FieldCursor& fields)
{
    // Stored unsigned and then taken as signed, so 0xFFFFFFFF becomes -1.
    const auto number = static_cast<std::int32_t>(fields.number<std::uint32_t>());
    std::wstring module = fields.text();
    RETURN_IF_ERROR(fields.status());
    // A repeated number replaces the earlier connection and destroys it; m_connection is pointed
    // at the new one below.
    auto& entry = m_block.connections[number];
    entry = std::make_unique<LegacyConnection>();
    entry->moduleName = std::move(module);
    // The logon info must exist from the start, since readLogonText dereferences it without a
    // test.
    entry->setLogonTexts({}, {}, {}, {});
    m_connection = entry.get();
    return Status::ok;
}

Status BlockReader::readLogonText(std::uint16_t tag, FieldCursor& fields)
{
    std::wstring text = fields.text();
    RETURN_IF_ERROR(fields.status());
    if (!m_connection)
        return reportError(FileError::invalidTlvRecord);
    // Works on a copy of the current logon, in which only the text that the tag names is replaced,
    // so the texts of earlier records survive.
    LegacyLogonInfo logon = *m_connection->getLogonInfo();
    const auto set = [&](std::uint16_t wanted, LegacyLogonInfo::Text& value) {
        if (tag == wanted)
            value = std::move(text);
    };
    set(legacyDatabaseTag::serverType, logon.serverType);
    set(legacyDatabaseTag::serverName, logon.serverName);
    set(legacyDatabaseTag::databaseName, logon.databaseName);
    set(legacyDatabaseTag::userId, logon.userId);
    m_connection->setLogonInfo(std::make_unique<LegacyLogonInfo>(std::move(logon)));
    return Status::ok;
}

Status BlockReader::readTable(FieldCursor& fields)
{
    auto table = std::make_unique<LegacyTable>();
    const auto number = static_cast<std::int32_t>(fields.number<std::uint32_t>());
    table->connectionNumber = static_cast<std::int32_t>(fields.number<std::uint32_t>());
    table->kindCode = fields.number<std::uint16_t>();
    table->dictionaryMark = fields.number<std::uint16_t>();
    // The list is in the stored order, because each call moves the cursor on. A changed order
    // would put texts in the wrong members without an error.
    for (std::wstring* text :
         {&table->moduleName, &table->alias, &table->directory, &table->location, &table->dictionaryServer,
          &table->server, &table->user, &table->tableName, &table->secondText})
        *text = fields.text();
    RETURN_IF_ERROR(fields.status());
    // Taken before the move empties the local pointer. A table number that comes twice replaces
    // the earlier table together with its fields and indexes.
    m_table = table.get();
    m_block.tables[number] = std::move(table);
    return Status::ok;
}

Status BlockReader::readField(FieldCursor& fields)
{
    LegacyField field;
    field.typeCode = fields.number<std::uint32_t>();
    field.length = fields.number<std::uint16_t>();
    field.name = fields.text();
    field.heading = fields.text();
    RETURN_IF_ERROR(fields.status());
    if (!m_table)
        return reportError(FileError::invalidTlvRecord);
    m_table->fields.push_back(std::move(field));
    return Status::ok;
}

Status BlockReader::readIndex(FieldCursor& fields)
{
    LegacyIndex index;
    index.number = fields.number<std::uint16_t>();
    index.value = fields.number<std::uint32_t>();
    for (std::uint16_t& value : index.values)
        value = fields.number<std::uint16_t>();
    index.mark = fields.number<std::uint16_t>();
    // The inner call reads the key count before the positions are read. A count of 2 thus takes
    // six bytes: two for itself and four for the positions.
    index.keyPositions = fields.words(fields.number<std::uint16_t>());
    index.name = fields.text();
    RETURN_IF_ERROR(fields.status());
    if (!m_table)
        return reportError(FileError::invalidTlvRecord);
    m_table->indexes.push_back(std::move(index));
    return Status::ok;
}

Status BlockReader::readLink(FieldCursor& fields)
{
    auto link = std::make_unique<LegacyLink>();
    link->joinCode = fields.number<std::uint16_t>();
    link->lookupKind = fields.number<std::uint16_t>();
    link->indexNumber = fields.number<std::uint16_t>();
    // The pair count stands before the index numbers, but the field names it counts come last in
    // the record, so it is kept until then.
    const auto pairs = fields.number<std::uint16_t>();
    link->indexNumbers = fields.words(fields.number<std::uint16_t>());
    link->fromTable = fields.text();
    link->toTable = fields.text();
    for (std::uint16_t pair = 0; pair < pairs && fields.complete(); ++pair)
        link->fromFields.push_back(fields.text());
    RETURN_IF_ERROR(fields.status());
    m_block.links.push_back(std::move(link));
    return Status::ok;
}

} // namespace

// Gives the first index with the number when several share it, or null. The pointer goes into the
// vector, so adding an index can make it invalid.
const LegacyIndex* LegacyTable::findIndex(std::uint16_t number) const
{
    const auto found = std::ranges::find(indexes, number, &LegacyIndex::number);
    return found == indexes.end() ? nullptr : &*found;
}

Status readLegacyDatabaseBlock(CSTLVFile& file, LegacyDatabaseBlock& block)
{
    BlockReader reader(block);
    for (;;) {
        std::uint16_t tag = 0;
        std::uint16_t length = 0;
        std::vector<std::uint8_t> data;
        // The end of the file is the normal way out, so the error it recorded is cleared. After
        // another failure the block keeps what the earlier records put in it.
        if (const Status status = file.readRecord(tag, length, data); failed(status)) {
            if (status != FileError::endOfFile)
                return status;
            clearCurrentError();
            return Status::ok;
        }
        RETURN_IF_ERROR(reader.read(tag, data));
    }
}

// Searches in ascending order of keys, so the lowest matching one is returned. The module name
// takes no part in the match and is stored only with a new entry. The result is -1 when an entry
// without logon info is met before a match, or when no higher key is left.
std::int32_t addLegacyConnection(std::map<std::int32_t, std::unique_ptr<LegacyConnection>>& connections,
                                 std::wstring_view serverType, std::wstring_view serverName,
                                 std::wstring_view databaseName, std::wstring_view userId, std::wstring_view moduleName)
{
    const LegacyLogonInfo wanted{std::wstring(serverType), std::wstring(serverName), std::wstring(databaseName),
                                 std::wstring(userId)};
    for (const auto& [number, entry] : connections) {
        const LegacyLogonInfo* logon = entry ? entry->getLogonInfo() : nullptr;
        if (!logon)
            return -1;
        if (logon->matches(wanted, true, true))
            return number;
    }
    // Tested before the addition below, which would overflow at INT32_MAX.
    if (!connections.empty() && connections.rbegin()->first == INT32_MAX)
        return -1;
    // One above the highest key, so gaps are not filled: keys 0 and 3 give 4, and an empty map
    // gives 0.
    const std::int32_t number = connections.empty() ? 0 : connections.rbegin()->first + 1;
    auto entry = std::make_unique<LegacyConnection>();
    entry->setLogonInfo(std::make_unique<LegacyLogonInfo>(wanted));
    entry->moduleName = moduleName;
    connections[number] = std::move(entry);
    return number;
}

} // namespace zentyr
