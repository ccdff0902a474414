#include "database/environment/DataEnvironmentFileReader.h"

#include "database/environment/DataEnvironmentTables.h"
#include "support/strings/Strings.h"

namespace zentyr {

namespace {

constexpr std::uint32_t headerOffset = 24;
constexpr std::uint8_t longShortText = 0xFF;
constexpr char environmentClass[] = "DEDesigner.DataEnvironment";
constexpr std::uint32_t connectionFixedBytes = 34;
constexpr std::uint32_t connectionWordA = 18;
constexpr std::uint32_t connectionWordB = 20;
constexpr std::uint32_t commandFixedBytes = 56;
constexpr std::uint32_t fieldFixedBytes = 26;
constexpr std::uint32_t storedVariantBytes = 16;
constexpr std::uint32_t kindAFixedBytes = 32;
constexpr std::uint32_t kindCValueBytes = 8;
constexpr std::uint32_t trailingEntryBytes = 41;

/// The bytes that follow the tag of the header, by tag.
std::uint32_t tagSkip(std::uint8_t tag)
{
    switch (tag) {
    case 0: return 1;
    case 2: return 18;
    case 7:
    case 8:
    case 9:
    case 10: return 4;
    default: return 0;
    }
}

std::uint16_t wordAt(const std::uint8_t* bytes, std::uint32_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

} // namespace

bool DataEnvironmentFileReader::readBytes(void* bytes, std::uint32_t count)
{
    if (count == 0)
        return true;
    std::uint32_t actual = 0;
    return !failed(read(bytes, count, actual)) && actual == count;
}

bool DataEnvironmentFileReader::skip(std::uint64_t count)
{
    if (count > getLength() - getPosition())
        return false;
    std::uint32_t position = 0;
    return !failed(seek(static_cast<std::int64_t>(count), SeekOrigin::current, position));
}

bool DataEnvironmentFileReader::expect(std::initializer_list<std::uint8_t> bytes)
{
    for (const std::uint8_t wanted : bytes) {
        std::uint8_t byte = 0;
        if (!readBytes(&byte, 1) || byte != wanted)
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::readValue(std::uint32_t& value)
{
    std::uint8_t bytes[4] = {};
    if (!readBytes(bytes, 4))
        return false;
    value = static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | std::uint32_t{bytes[3]} << 24;
    return true;
}

bool DataEnvironmentFileReader::readWord(std::uint16_t& value)
{
    std::uint8_t bytes[2] = {};
    if (!readBytes(bytes, 2))
        return false;
    value = wordAt(bytes, 0);
    return true;
}

bool DataEnvironmentFileReader::readShortText(std::string& text)
{
    std::uint8_t first = 0;
    if (!readBytes(&first, 1))
        return false;
    std::uint32_t length = first;
    if (first == longShortText) {
        std::uint16_t word = 0;
        if (!readWord(word))
            return false;
        length = word;
    }
    if (length > getLength() - getPosition())
        return false;
    text.resize(length);
    return readBytes(text.data(), length);
}

bool DataEnvironmentFileReader::readText(std::wstring& text)
{
    std::uint32_t length = 0;
    if (!readValue(length) || length > getLength() - getPosition())
        return false;
    std::vector<std::uint8_t> bytes(length);
    if (!readBytes(bytes.data(), length))
        return false;
    text.resize(length / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<wchar_t>(wordAt(bytes.data(), static_cast<std::uint32_t>(i * 2)));
    return true;
}

bool DataEnvironmentFileReader::skipTexts(int count)
{
    std::wstring dropped;
    for (int i = 0; i < count; ++i) {
        if (!readText(dropped))
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::readHeader(std::wstring_view environmentName)
{
    std::uint32_t position = 0;
    if (failed(seek(headerOffset, SeekOrigin::begin, position)) || !expect({0xFF, 0xCC}) || !skip(96))
        return false;
    std::string text;
    if (!readShortText(text) || toWide(text) != environmentName || !skip(1))
        return false;
    if (!readShortText(text) || text != environmentClass)
        return false;
    std::uint8_t tag = 0;
    return readBytes(&tag, 1) && skip(tagSkip(tag)) && expect({0x4C, 0x42}) && skip(22) &&
           expect({0x21, 0x56, 0x34, 0x12}) && skip(56) && expect({0x04, 0x00, 0x00, 0x00});
}

bool DataEnvironmentFileReader::readConnection()
{
    std::uint8_t fixed[connectionFixedBytes] = {};
    DesignCacheConnection connection;
    if (!readBytes(fixed, connectionFixedBytes) || !readText(connection.name) ||
        !readText(connection.connectionString) || !skipTexts(2))
        return false;
    if (wordAt(fixed, connectionWordA) == 1 && !skipTexts(2))
        return false;
    if (wordAt(fixed, connectionWordB) == 1 && !skipTexts(2))
        return false;
    m_connections.push_back(std::move(connection));
    return true;
}

bool DataEnvironmentFileReader::readField(DesignCacheField& field)
{
    return readText(field.name) && readText(field.caption) && skip(fieldFixedBytes) && skip(storedVariantBytes) &&
           readText(field.lastText);
}

bool DataEnvironmentFileReader::skipRecordOfKindA()
{
    return skip(kindAFixedBytes) && skipTexts(3);
}

bool DataEnvironmentFileReader::skipRecordsOfKindA()
{
    std::uint32_t count = 0;
    if (!readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!skipRecordOfKindA())
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::skipRecordsOfKindC()
{
    std::uint32_t count = 0;
    if (!readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!skipTexts(3) || !skip(kindCValueBytes) || !skipRecordOfKindA())
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::skipRecordsOfKindD()
{
    std::uint32_t count = 0;
    if (!readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!skip(2) || !skipTexts(1) || !skip(2) || !skipTexts(1))
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::readCommand()
{
    DesignCacheCommand command;
    std::uint32_t count = 0;
    if (!skip(commandFixedBytes) || !readText(command.name) || !readText(command.commandText) ||
        !readText(command.connectionName) || !skipTexts(2) || !readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        DesignCacheField field;
        if (!readField(field))
            return false;
        command.fields.push_back(std::move(field));
    }
    // Kind B has the layout of kind A.
    if (!skipRecordsOfKindA() || !skipTexts(1) || !skipRecordsOfKindA() || !skipRecordsOfKindC() || !skipTexts(1) ||
        !skipRecordsOfKindD())
        return false;
    std::uint32_t more = 0;
    if (!readValue(more))
        return false;
    if (more != 0 && (!readValue(count) || !skip(std::uint64_t{count} * trailingEntryBytes)))
        return false;
    m_commands.push_back(std::move(command));
    return true;
}

bool DataEnvironmentFileReader::readRecords(std::wstring_view environmentName)
{
    m_connections.clear();
    m_commands.clear();
    if (!isOpen() || !readHeader(environmentName))
        return false;
    std::uint32_t count = 0;
    if (!readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!readConnection())
            return false;
    }
    if (!readValue(count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!readCommand())
            return false;
    }
    return true;
}

bool DataEnvironmentFileReader::addCommandTable(DBDatabaseDefinition& database, std::wstring_view environmentName,
                                                std::wstring_view commandName, std::wstring& alias,
                                                std::wstring& tableName)
{
    if (!readRecords(environmentName))
        return false;
    const auto command = std::find_if(m_commands.begin(), m_commands.end(),
                                      [&](const DesignCacheCommand& each) { return each.name == commandName; });
    if (command == m_commands.end())
        return false;
    alias = std::wstring(environmentName).append(L"_").append(commandName);
    const std::wstring commandText(trimLeft(command->commandText));
    const auto connection =
        std::find_if(m_connections.begin(), m_connections.end(),
                     [&](const DesignCacheConnection& each) { return each.name == command->connectionName; });
    if (connection == m_connections.end())
        return false;
    return SUCCEEDED(addDataEnvironmentTable(database, connection->connectionString, commandText, alias, tableName));
}

} // namespace zentyr
