// DataEnvironmentFileReader reads the cache file (".DCA") that a data environment of a development environment keeps
// beside its designer file: a header that names the data environment, then its connection records and its command
// records. addCommandTable finds the command that a data report reads and the connection that it names, and adds the
// command's table to the report (DataEnvironmentTables.h).
//
//     DataEnvironmentFileReader reader;
//     RETURN_IF_ERROR(reader.openFile(path, OpenFlags::read | OpenFlags::shareDenyWrite));
//     std::wstring alias, tableName;
//     bool added = reader.addCommandTable(database, L"Shop", L"Sales", alias, tableName);
//
// Numbers are little-endian. A counted text is a 32-bit length n in bytes and n bytes of UTF-16; a short counted text
// one byte n and n bytes of 8-bit text in the ANSI code page, or the byte FF, a 16-bit n and n bytes.
//
//     offset 24   FF CC
//     122         short counted text: the data environment's name
//     then        1 byte skipped; short counted text "DEDesigner.DataEnvironment"; a tag T and 1 (T 0), 18 (T 2) or
//                 4 (T 7 to 10) bytes skipped; 4C 42; 22 bytes skipped; 21 56 34 12; 56 bytes skipped; 04 00 00 00
//     then        connection count (4) and the connection records; command count (4) and the command records
//
//     connection  34 bytes (A, 16-bit, at 18; B, 16-bit, at 20); counted texts: name, connection string, two more;
//                 two more when A is 1, two more when B is 1
//     command     56 bytes; counted texts: name, command text, connection name, two more; field records (count 4);
//                 records of kind A (count 4); a counted text; records of kind B (count 4); records of kind C (count
//                 4); a counted text; records of kind D (count 4); a value m (4) and, when m is not 0, a count k (4)
//                 and k x 41 bytes
//     field       counted text, counted text, 26 bytes, 16 bytes (a stored VARIANT), counted text
//     kind A, B   32 bytes, three counted texts
//     kind C      three counted texts, 8 bytes, one record of kind A
//     kind D      2 bytes, a counted text, 2 bytes, a counted text
//
// A read that gives fewer bytes than asked fails the reading, and no length is believed beyond the bytes that the file
// has left, so a damaged file can neither make the reader run on nor allocate without bound.
#pragma once

#include "support/files/CSFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

class DBDatabaseDefinition;

struct DesignCacheConnection
{
    std::wstring name;
    std::wstring connectionString;
};

struct DesignCacheField
{
    std::wstring name;
    std::wstring caption;
    std::wstring lastText;
};

struct DesignCacheCommand
{
    std::wstring name;
    std::wstring commandText;
    std::wstring connectionName;
    /// Kept, not used further.
    std::vector<DesignCacheField> fields;
};

class DataEnvironmentFileReader : public CSFile
{
public:
    /// True when the header names the data environment, every record was read, the command and its connection were
    /// found and the table was added. The alias is the data environment's name, "_" and the command's name.
    bool addCommandTable(DBDatabaseDefinition& database, std::wstring_view environmentName,
                         std::wstring_view commandName, std::wstring& alias, std::wstring& tableName);

    /// Checks the header and reads every record; false at the first failure.
    bool readRecords(std::wstring_view environmentName);
    const std::vector<DesignCacheConnection>& connections() const { return m_connections; }
    const std::vector<DesignCacheCommand>& commands() const { return m_commands; }

private:
    bool readBytes(void* bytes, std::uint32_t count);
    bool skip(std::uint64_t count);
    bool expect(std::initializer_list<std::uint8_t> bytes);
    bool readValue(std::uint32_t& value);
    bool readWord(std::uint16_t& value);
    bool readShortText(std::string& text);
    bool readText(std::wstring& text);
    bool skipTexts(int count);
    bool readHeader(std::wstring_view environmentName);
    bool readConnection();
    bool readCommand();
    bool readField(DesignCacheField& field);
    bool skipRecordsOfKindA();
    bool skipRecordOfKindA();
    bool skipRecordsOfKindC();
    bool skipRecordsOfKindD();

    std::vector<DesignCacheConnection> m_connections;
    std::vector<DesignCacheCommand> m_commands;
};

} // namespace zentyr
