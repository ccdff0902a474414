// Writes the cache file (".DCA") of a data environment by hand, for its reader's tests and the stress driver's seeds.
// No such file exists here: these bytes, written from the layout below, are the judge. Numbers are little-endian; a
// counted text is a 32-bit length in bytes and UTF-16; a short counted text one byte n (or FF and a 16-bit n) and n
// bytes of 8-bit text.
//
//     0     24 bytes, not read
//     24    FF CC
//     26    96 bytes, not read
//     122   short counted text: the data environment's name
//           1 byte; short counted text "DEDesigner.DataEnvironment"; a tag (here 2) and its 18 bytes
//           4C 42, 22 bytes, 21 56 34 12, 56 bytes, 04 00 00 00
//           connection count (4), connection records; command count (4), command records
//
//     connection: 3 values (4 each), a word, a value, word A at 18, word B at 20, a word, 2 bytes, 2 words, a value
//                 (34 bytes); counted texts name, connection string, two more; two more when A is 1, two more
//                 when B is 1
//     command:    5 values, a word, 3 values, 7 words, 2 values (56 bytes); counted texts name, command text,
//                 connection name, two more; field count and fields; count of kind A and records; a counted text;
//                 count of kind B and records; count of kind C and records; a counted text; count of kind D and
//                 records; m (4) and, when m is not 0, k (4) and k x 41 bytes
//     field:      counted text, counted text, 6 values, a word, 16 bytes, counted text
//     kind A, B:  32 bytes, three counted texts
//     kind C:     three counted texts, 2 values, one record of kind A
//     kind D:     a word, a counted text, a word, a counted text
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::test {

struct CacheConnection
{
    std::wstring name;
    std::wstring connectionString;
    /// Each adds two more texts to the record.
    bool wordA = false;
    bool wordB = false;
};

struct CacheCommand
{
    std::wstring name;
    std::wstring commandText;
    std::wstring connectionName;
    std::vector<std::wstring> fields;
    /// Records of each kind that the reader passes over, and the trailing 41-byte entries.
    std::uint32_t recordsOfEachKind = 0;
    std::uint32_t trailingEntries = 0;
};

class DesignCacheFile
{
public:
    using Bytes = std::vector<std::uint8_t>;

    std::wstring environmentName = L"DataEnvironment1";
    std::string className = "DEDesigner.DataEnvironment";
    std::uint8_t tag = 2;
    std::vector<CacheConnection> connections;
    std::vector<CacheCommand> commands;

    Bytes bytes() const
    {
        Bytes out(24, 0x11);
        out.insert(out.end(), {0xFF, 0xCC});
        out.insert(out.end(), 96, 0x22);
        shortText(out, narrow(environmentName));
        out.push_back(0x00);
        shortText(out, className);
        out.push_back(tag);
        const std::size_t tagBytes = tag == 0 ? 1 : tag == 2 ? 18 : tag >= 7 && tag <= 10 ? 4 : 0;
        out.insert(out.end(), tagBytes, 0x33);
        out.insert(out.end(), {0x4C, 0x42});
        out.insert(out.end(), 22, 0x44);
        out.insert(out.end(), {0x21, 0x56, 0x34, 0x12});
        out.insert(out.end(), 56, 0x55);
        out.insert(out.end(), {0x04, 0x00, 0x00, 0x00});
        value(out, static_cast<std::uint32_t>(connections.size()));
        for (const CacheConnection& connection : connections) {
            Bytes fixed(34, 0x00);
            fixed[18] = connection.wordA ? 1 : 2;
            fixed[20] = connection.wordB ? 1 : 0;
            out.insert(out.end(), fixed.begin(), fixed.end());
            text(out, connection.name);
            text(out, connection.connectionString);
            text(out, L"unused");
            text(out, L"");
            for (int more = (connection.wordA ? 2 : 0) + (connection.wordB ? 2 : 0); more > 0; --more)
                text(out, L"more");
        }
        value(out, static_cast<std::uint32_t>(commands.size()));
        for (const CacheCommand& command : commands)
            commandRecord(out, command);
        return out;
    }

    static void value(Bytes& out, std::uint32_t number)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(number >> shift));
    }

    static void text(Bytes& out, const std::wstring& text)
    {
        value(out, static_cast<std::uint32_t>(text.size() * 2));
        for (const wchar_t character : text) {
            out.push_back(static_cast<std::uint8_t>(character));
            out.push_back(static_cast<std::uint8_t>(character >> 8));
        }
    }

    static void shortText(Bytes& out, const std::string& text)
    {
        if (text.size() < 0xFF) {
            out.push_back(static_cast<std::uint8_t>(text.size()));
        } else {
            out.push_back(0xFF);
            out.push_back(static_cast<std::uint8_t>(text.size()));
            out.push_back(static_cast<std::uint8_t>(text.size() >> 8));
        }
        out.insert(out.end(), text.begin(), text.end());
    }

private:
    static std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    static void kindA(Bytes& out)
    {
        out.insert(out.end(), 32, 0x66);
        text(out, L"a");
        text(out, L"b");
        text(out, L"c");
    }

    static void commandRecord(Bytes& out, const CacheCommand& command)
    {
        out.insert(out.end(), 56, 0x77);
        text(out, command.name);
        text(out, command.commandText);
        text(out, command.connectionName);
        text(out, L"");
        text(out, L"unused");
        value(out, static_cast<std::uint32_t>(command.fields.size()));
        for (const std::wstring& field : command.fields) {
            text(out, field);
            text(out, field);
            out.insert(out.end(), 26, 0x01);
            out.insert(out.end(), 16, 0x02);
            text(out, L"");
        }
        const std::uint32_t each = command.recordsOfEachKind;
        value(out, each); // kind A
        for (std::uint32_t i = 0; i < each; ++i)
            kindA(out);
        text(out, L"between");
        value(out, each); // kind B
        for (std::uint32_t i = 0; i < each; ++i)
            kindA(out);
        value(out, each); // kind C
        for (std::uint32_t i = 0; i < each; ++i) {
            text(out, L"c1");
            text(out, L"c2");
            text(out, L"c3");
            out.insert(out.end(), 8, 0x03);
            kindA(out);
        }
        text(out, L"after");
        value(out, each); // kind D
        for (std::uint32_t i = 0; i < each; ++i) {
            out.insert(out.end(), {0x01, 0x00});
            text(out, L"d1");
            out.insert(out.end(), {0x02, 0x00});
            text(out, L"d2");
        }
        value(out, command.trailingEntries != 0 ? 1 : 0);
        if (command.trailingEntries != 0) {
            value(out, command.trailingEntries);
            out.insert(out.end(), std::size_t{command.trailingEntries} * 41, 0x04);
        }
    }
};

} // namespace zentyr::test
