// The database section of an older report, written by hand from its layout, for the tests of its reader and its
// conversion, the report files of older versions (LegacyReportRecords.h, ArchiveReportFile.h) and the stress
// driver's seeds. The layout, record by record (numbers little-endian, texts 8-bit and ended by a NUL):
//
//     0x2044  version stamp, 5 bytes: major (2), minor (2), letter (1); left out unless asked for
//     0x2000  header, 7 bytes: refers to a file (2), version (4) = 1, letter (1)
//     0x2023  from letter "S": word A, has text 1, has text 2, word B, has text 3, has text 4 (2 each);
//             then a 0x2024 text for each text it has
//     0x2003  table count: before "D" the count (2); from "D" the count (2) and a word (2)
//     per table:
//       0x2006 module name, 0x2004 directory, 0x2005 location, 0x2011 alias
//       0x2012 table record: before "C" the second word (2) alone; "C" to "G" kind word, second word (4 bytes);
//              "H" to "J" + has a dictionary (6); "K" + has a logon (8); "L" + has texts (10); from "M" + has a
//              name (12)
//       0x2018 dictionary, when it has one
//       0x2019 server type, 0x201A server name, 0x201B database, 0x201C user: when it has a logon
//       0x201F server, 0x2020 user, 0x2021 text: when it has texts; from "P" a lone 0x2021 when it has none
//       0x2022 name, when it has one
//       0x2007 field count (2); per field, written last field first (the reader puts each before the others):
//         0x2008 name; 0x2009 nine words: value type, stored length (a text's is half its length), 1, 0, 1, the
//         driver's type code, 0, 0, 0; 0x2029 description, when it has one
//       0x200A index count (2); per index:
//         0x200B index word (0), key count; from "E" + has a default name, has a default file (1); from "G" + a
//         word; from "I" + two words (the three 1 unless given)
//         0x200C the key field ids (2 each); or, with no keys, 0x2014 expression and 0x2015 a word (0)
//         0x2016 name, for an index without a default name
//       of a stored procedure, between its fields and its indexes: 0x202A parameter count (2); per parameter:
//         0x202B name; 0x202C record: SQL type (2), two words (4, 2), the default's length (2), value type (2),
//         default is null (4), has a default (4), eight options (2 each), the driver prompts itself (2), cut to 10,
//         16, 20 or 38 bytes; 0x202D the default's bytes; when values are given, 0x2049 their count (2) and per
//         value 0x204C range kind (2), 0x204D flags (1), 0x204A length (2), 0x204B bytes, and for a range a second
//         0x204A and 0x204B
//     0x200D  from "B": link count (2); per link: 0x200E from-table, 0x2013 field count (2), a 0x200F per field,
//             0x200E to-table, 0x2010: index in use (2), lookup kind (2); from "J" + join (2); from "N" + ten
//             destination index numbers (2 each) and their count (2); from "O" + join (2) again at 28
//     0x2036  options: 112 bytes, when given
//     0x2045  per server property: the table's alias; 0x2046 kind (4); 0x2047 bytes
//     0x2024  the header's texts 5 and 6, when given
//     0x204E  per connection text: key (4), then 0x2011 the table's alias; for a new key 0x204F kind (4),
//             0x2050 the text's bytes, 0x2051 match by them (4)
//     0x2052  per table, the second table text
//
//
// A section that refers to a query or dictionary file instead (ReferredSection):
//
//     0x2000  header, 7 bytes: refers to a file (2) = 1, version (4) = 1, letter (1)
//     0x201D  file information, 684 bytes: text (80), text (80), number (4), path (260), text (260)
//     0x2038  the file's copy, when given, cut into pieces that each stand packed in a record of their own (the
//             packed form of ImplodedBytes.h: every byte a literal)
//     0x2052  a second table text
//
//     legacyDatabase::Section section;
//     section.tables.push_back({.module = "pdsodbc.dll", .location = "dbo.Orders", .alias = "Orders",
//                               .logon = legacyDatabase::Logon{"ODBC - Sales", "Sales"},
//                               .fields = {{"Amount", 6, 8}, {"Region", 11, 20}}});
//     TaggedRecords records = section.records();
#pragma once

#include "tests/harness/ImplodedBytes.h"
#include "tests/harness/TaggedRecords.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zentyr::test::legacyDatabase {

/// Value types of the field record.
inline constexpr std::uint16_t numberType = 6;
inline constexpr std::uint16_t textType = 11;

struct Logon
{
    std::string serverType, serverName, database, user;
};

struct Field
{
    std::string name;
    std::uint16_t valueType = numberType;
    /// The length that the report sees; a text's record holds half of it, its 8-bit length with the NUL, which is
    /// also the width of its value in the saved records.
    std::uint16_t length = 8;
    std::string description = {};
    std::uint16_t nativeType = 0;
};

struct Index
{
    std::vector<std::uint16_t> keys;
    /// Empty for an index of the default name.
    std::string name = {};
    std::string expression = {};
    /// The index record's words 4 (from "G"), 5 and 6 (from "I").
    std::array<std::uint16_t, 3> words = {1, 1, 1};
};

/// A value of a stored procedure's parameter, or a range to `last`.
struct ParameterValue
{
    std::uint16_t rangeKind = 0;
    std::uint8_t rangeFlags = 0;
    Bytes first;
    Bytes last = {};
};

struct Parameter
{
    std::string name;
    /// 38 bytes; the older records 10, 16 or 20.
    std::size_t recordSize = 38;
    std::int16_t sqlType = 4;
    std::uint32_t word1 = 0;
    std::uint16_t word2 = 0;
    std::uint16_t valueType = 6;
    std::uint32_t defaultIsNull = 0;
    std::uint32_t hasDefault = 0;
    std::array<std::uint16_t, 8> options = {0, 1, 0, 0, 0, 1, 0, 0};
    std::uint16_t ownPrompt = 0;
    Bytes defaultValue;
    /// The bytes of the default that count; all unless given.
    std::optional<std::uint16_t> defaultLength = {};
    /// Written with their count when given (the reader looks for them when the options are not the ones above).
    std::optional<std::vector<ParameterValue>> values = {};
};

struct Table
{
    std::string module = "pdsodbc.dll";
    std::string directory, location, alias;
    /// 2 for a stored procedure.
    std::uint16_t kindWord = 1;
    std::optional<std::string> dictionary;
    std::optional<Logon> logon;
    /// The server and the user of a table without a logon.
    std::optional<std::pair<std::string, std::string>> texts;
    std::string name;
    std::vector<Field> fields;
    std::vector<Index> indexes;
    std::string secondText;
    /// Of a stored procedure (kind word 2).
    std::vector<Parameter> parameters = {};
};

/// The orders of a server that is gone, with their region (a text of 20) and amount (a number), as the older reports
/// of the tests read them.
inline Table goneOrdersTable()
{
    return {.module = "pdsodbc.dll",
            .location = "Orders",
            .alias = "Orders",
            .logon = Logon{"ODBC - Sales", "Sales"},
            .fields = {{"Region", 11, 20}, {"Amount", 6, 8}}};
}

struct Link
{
    std::string from, to;
    std::vector<std::string> fromFields;
    std::uint16_t join = 3;
    std::uint16_t lookupKind = 0;
    std::uint16_t indexInUse = 0;
    std::vector<std::uint16_t> indexNumbers = {};
};

struct ServerProperty
{
    std::string alias;
    std::uint32_t kind = 4;
    std::string data;
};

struct ConnectText
{
    std::uint32_t key = 0;
    std::string alias;
    std::uint32_t kind = 0;
    std::string text;
    std::uint32_t matchByText = 0;
};

/// The 112 bytes of the options record: the eleven options at their offsets, in the order of the report's options
/// that they give (use indexes, date-time, nulls, A, case-insensitive, B, C, asynchronous, distinct, D, verify).
inline Bytes options(std::initializer_list<std::uint16_t> eleven)
{
    constexpr std::size_t offsets[] = {0, 6, 8, 12, 24, 26, 60, 102, 108, 110, 88};
    Bytes bytes;
    bytes.zeros(112);
    std::size_t index = 0;
    for (const std::uint16_t value : eleven)
        bytes.putWord(offsets[index++], value);
    return bytes;
}

struct Section
{
    char letter = 'T';
    std::optional<Bytes> versionStamp;
    std::vector<Table> tables;
    std::vector<Link> links;
    std::optional<Bytes> optionsRecord;
    /// Word A, texts 1 and 2, word B, texts 3 and 4 (from "S"), and the trailing texts 5 and 6.
    std::uint16_t wordA = 0, wordB = 0;
    std::vector<std::string> texts = {"", "", "", ""};
    std::vector<std::string> trailingTexts;
    std::vector<ServerProperty> serverProperties;
    std::vector<ConnectText> connectTexts;

    bool from(char first) const { return letter >= first; }

    TaggedRecords records() const
    {
        TaggedRecords file;
        if (versionStamp)
            file.add(0x2044, *versionStamp);
        file.add(0x2000, Bytes().word(0).dword(1).byte(static_cast<std::uint8_t>(letter)));
        if (from('S')) {
            file.add(0x2023, Bytes()
                                 .word(wordA)
                                 .word(!texts[0].empty())
                                 .word(!texts[1].empty())
                                 .word(wordB)
                                 .word(!texts[2].empty())
                                 .word(!texts[3].empty()));
            for (const std::string& text : texts) {
                if (!text.empty())
                    file.add(0x2024, Bytes().text(text));
            }
        }
        const auto count = static_cast<std::uint16_t>(tables.size());
        file.add(0x2003, from('D') ? Bytes().word(count).word(0) : Bytes().word(count));
        for (const Table& table : tables)
            writeTable(file, table);
        if (from('B')) {
            file.add(0x200D, Bytes().word(static_cast<std::uint16_t>(links.size())));
            for (const Link& link : links)
                writeLink(file, link);
        }
        if (optionsRecord)
            file.add(0x2036, *optionsRecord);
        for (const ServerProperty& property : serverProperties) {
            file.add(0x2045, Bytes().text(property.alias)).add(0x2046, Bytes().dword(property.kind));
            file.add(0x2047, Bytes().text(property.data));
        }
        for (const std::string& text : trailingTexts)
            file.add(0x2024, Bytes().text(text));
        std::vector<std::uint32_t> keys;
        for (const ConnectText& each : connectTexts) {
            file.add(0x204E, Bytes().dword(each.key)).add(0x2011, Bytes().text(each.alias));
            if (std::find(keys.begin(), keys.end(), each.key) != keys.end())
                continue;
            keys.push_back(each.key);
            file.add(0x204F, Bytes().dword(each.kind)).add(0x2050, Bytes().text(each.text));
            file.add(0x2051, Bytes().dword(each.matchByText));
        }
        for (const Table& table : tables)
            file.add(0x2052, Bytes().text(table.secondText));
        return file;
    }

private:
    void writeTable(TaggedRecords& file, const Table& table) const
    {
        file.add(0x2006, Bytes().text(table.module)).add(0x2004, Bytes().text(table.directory));
        file.add(0x2005, Bytes().text(table.location)).add(0x2011, Bytes().text(table.alias));
        Bytes record;
        if (from('C'))
            record.word(table.kindWord);
        record.word(0);
        if (from('H'))
            record.word(table.dictionary ? 1 : 0);
        if (from('K'))
            record.word(table.logon ? 1 : 0);
        if (from('L'))
            record.word(table.texts ? 1 : 0);
        if (from('M'))
            record.word(table.name.empty() ? 0 : 1);
        file.add(0x2012, record);
        if (table.dictionary)
            file.add(0x2018, Bytes().text(*table.dictionary));
        if (table.logon) {
            file.add(0x2019, Bytes().text(table.logon->serverType)).add(0x201A, Bytes().text(table.logon->serverName));
            file.add(0x201B, Bytes().text(table.logon->database)).add(0x201C, Bytes().text(table.logon->user));
        }
        if (table.texts) {
            file.add(0x201F, Bytes().text(table.texts->first)).add(0x2020, Bytes().text(table.texts->second));
            file.add(0x2021, Bytes().text(""));
        } else if (from('P')) {
            file.add(0x2021, Bytes().text(""));
        }
        if (!table.name.empty())
            file.add(0x2022, Bytes().text(table.name));

        file.add(0x2007, Bytes().word(static_cast<std::uint16_t>(table.fields.size())));
        for (auto field = table.fields.rbegin(); field != table.fields.rend(); ++field) {
            const bool isText = field->valueType == textType;
            file.add(0x2008, Bytes().text(field->name));
            file.add(0x2009, Bytes()
                                 .word(field->valueType)
                                 .word(isText ? field->length / 2 : field->length)
                                 .word(1)
                                 .word(0)
                                 .word(1)
                                 .word(field->nativeType)
                                 .zeros(6));
            if (!field->description.empty())
                file.add(0x2029, Bytes().text(field->description));
        }
        if (table.kindWord == 2)
            writeParameters(file, table.parameters);
        file.add(0x200A, Bytes().word(static_cast<std::uint16_t>(table.indexes.size())));
        for (const Index& index : table.indexes) {
            Bytes header;
            header.word(0).word(static_cast<std::uint16_t>(index.keys.size()));
            if (from('E'))
                header.word(index.name.empty() ? 1 : 0).word(1);
            if (from('G'))
                header.word(index.words[0]);
            if (from('I'))
                header.word(index.words[1]).word(index.words[2]);
            file.add(0x200B, header);
            if (!index.keys.empty()) {
                Bytes keys;
                for (const std::uint16_t key : index.keys)
                    keys.word(key);
                file.add(0x200C, keys);
            } else {
                file.add(0x2014, Bytes().text(index.expression)).add(0x2015, Bytes().word(0));
            }
            if (from('E') && !index.name.empty())
                file.add(0x2016, Bytes().text(index.name));
        }
    }

    static void writeParameters(TaggedRecords& file, const std::vector<Parameter>& parameters)
    {
        file.add(0x202A, Bytes().word(static_cast<std::uint16_t>(parameters.size())));
        for (const Parameter& parameter : parameters) {
            Bytes record;
            record.word(static_cast<std::uint16_t>(parameter.sqlType)).dword(parameter.word1).word(parameter.word2);
            record.word(parameter.defaultLength.value_or(static_cast<std::uint16_t>(parameter.defaultValue.size())));
            record.word(parameter.valueType).dword(parameter.defaultIsNull).dword(parameter.hasDefault);
            for (const std::uint16_t option : parameter.options)
                record.word(option);
            record.word(parameter.ownPrompt);
            file.add(0x202B, Bytes().text(parameter.name)).add(0x202C, record.resize(parameter.recordSize));
            file.add(0x202D, parameter.defaultValue);
            if (!parameter.values)
                continue;
            file.add(0x2049, Bytes().word(static_cast<std::uint16_t>(parameter.values->size())));
            for (const ParameterValue& value : *parameter.values) {
                file.add(0x204C, Bytes().word(value.rangeKind)).add(0x204D, Bytes().byte(value.rangeFlags));
                file.add(0x204A, Bytes().word(static_cast<std::uint16_t>(value.first.size()))).add(0x204B, value.first);
                if (value.rangeKind != 0) {
                    file.add(0x204A, Bytes().word(static_cast<std::uint16_t>(value.last.size())))
                        .add(0x204B, value.last);
                }
            }
        }
    }

    void writeLink(TaggedRecords& file, const Link& link) const
    {
        file.add(0x200E, Bytes().text(link.from));
        file.add(0x2013, Bytes().word(static_cast<std::uint16_t>(link.fromFields.size())));
        for (const std::string& field : link.fromFields)
            file.add(0x200F, Bytes().text(field));
        file.add(0x200E, Bytes().text(link.to));
        Bytes record;
        record.word(link.indexInUse).word(link.lookupKind);
        if (from('J'))
            record.word(link.join);
        if (from('N')) {
            Bytes ids;
            for (const std::uint16_t number : link.indexNumbers)
                ids.word(number);
            record.raw(ids.resize(20).bytes()).word(static_cast<std::uint16_t>(link.indexNumbers.size()));
        }
        if (from('O'))
            record.word(link.join);
        file.add(0x2010, record);
    }
};

struct ReferredSection
{
    /// Written as it stands: the path of the referred file in its 8-bit form.
    std::string path;
    /// The bytes of the file's copy, packed piece by piece, each piece of at most `pieceSize` bytes.
    std::optional<std::vector<std::uint8_t>> copy = {};
    std::size_t pieceSize = 4096;

    TaggedRecords records() const
    {
        TaggedRecords file;
        file.add(0x2000, Bytes().word(1).dword(1).byte('T'));
        file.add(0x201D,
                 Bytes().fixedText("Sales", 80).fixedText("", 80).dword(0).fixedText(path, 260).fixedText("", 260));
        if (copy) {
            for (std::size_t at = 0; at < copy->size(); at += pieceSize) {
                const auto piece = std::as_bytes(std::span(*copy).subspan(at, std::min(pieceSize, copy->size() - at)));
                const std::vector<std::byte> packed = implodedAsLiterals(piece);
                const auto* first = reinterpret_cast<const std::uint8_t*>(packed.data());
                file.add(0x2038, Bytes().raw(std::span(first, packed.size())));
            }
        }
        file.add(0x2052, Bytes().text(""));
        return file;
    }
};

} // namespace zentyr::test::legacyDatabase
