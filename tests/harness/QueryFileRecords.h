// Writes query files of the older SQL query designer (".qry") by hand, for their reader and the stress driver's seeds.
// No such file exists here: these bytes, written from the layouts below, are the judge. Records are those of
// TaggedRecords.h; texts are 8-bit with their NUL; all numbers little-endian.
//
// The file, in order:
//     5042 rejection word (2), optional: not 0 refuses the file
//     5000 header: major (2), minor (2), revision (1), 4 unused bytes, the number of blocks after the first (2)
//     5001, 5002 texts
//     501E, 501F, 5029, 502A texts, a group of four, repeated
//     tables: 5006 (below) or 5003/5004 (header as 5006; then 500C 5007 5009 500A 500B 5008, then the fields and
//         indexes) or 5005 (the same with 500C 5007 5009 500A 500B 5008 5039 5011 500A 500B)
//     5020 query block: unused (4), table groups (2) at 4, unused (6), links (2) at 12; texts 5021, 5022; the groups
//         and the links (read, not kept); 4021 count (2) with twice that many records to skip, from minor 1 on
//     further blocks: 502D select blocks or 5020 query blocks
//     401E count (2), then twice that many records; 402A count (2), then that many; 402C refuses the file
//     601E column list: count (2), word (2); each 601F: type (2), words 1, 2 (2 each), length (2), words 3, 4 (2
//         each), then its name 6020
//     1042 parameters (below), each one record
//
//     5006 table: id (4), table word (2), unused (2), fields (2), indexes (2), extra records (2); then the texts 500C
//          module, 5007 alias, 5009 name, 500A, 500B third, 5008 fourth text; optional 500D logon (server type,
//          server name, database, user: four NUL-ended texts in one record); fields, indexes, extras
//     5012 field: id (4), type (2), length (2), words 1-3 (2 each), native type (2), words 4-6 (2 each); texts 5013
//          name, 5014 table name, 5015 description
//     5016 index: id (4), 16 field ids (4 each), words 1-5 (2 each) at 68, field id count (2) at 78, words 6, 7 (2
//          each); texts 501B, 501A, 5019
//     501C extra: key (4), word (2), unused (6), number (2, signed) at 12, two values (4 each) at 14
//     502D select block: unused (4), result groups (2) at 4, unused (6), links (2) at 12, sorts (2), conditions (2),
//          dropped expression items (2), option word (2) at 20; texts 5021 name, 5022, 503B data-source kind; then
//          groups, links, sorts, conditions, expression items; then optional 5033/5035/5034 markers, 5036 SQL text,
//          500D logon, 503A, 503C, 503D; 5041 result-column names
//     5023 table group: key (4), table id (4), items (2); texts 5024, 5025; the items, each 5026, 5037, 5027 or
//          5040, each followed from minor 1 on by an optional 4028 count (2) of records to skip, the last by 4026
//     5026 field item: key (4), field id (4), summary operation (2), summary parameter (2); texts 5029 name, 502A
//          heading
//     5037 expression item: key (4); texts 5029, 502A, 5038 expression
//     502B link (102): key (4), source table (4), destination table (4), 10 source field ids (4 each) at 12, 10
//          destination index ids (4 each) at 52, their counts (2 each) at 92 and 94, words 1, 2 (2 each), join type
//          (2) at 100; text 502C
//     502F sort: key (4), item key (4), direction (4: 0 up, 1 down, 2 none), word (2)
//     5031 condition: key (4), item key (4), operator (2), words 1, 2 (2 each), value count (2); that many 5032 texts
//     1042 parameter (1030): has default (2), has current (2), type (2), name (256, NUL-padded) at 6, prompt (256)
//          at 262, default (256) at 518: a text for type 11, the value's bytes otherwise; 256 unused
#pragma once

#include "tests/harness/TaggedRecords.h"

#include <string>

namespace zentyr::test {

class QueryFileRecords : public TaggedRecords
{
public:
    QueryFileRecords& record(std::uint16_t tag, const Bytes& data = {})
    {
        add(tag, data);
        return *this;
    }

    QueryFileRecords& text(std::uint16_t tag, std::string_view value)
    {
        add(tag, Bytes().text(value));
        return *this;
    }

    QueryFileRecords& header(std::uint16_t major, std::uint16_t minor, std::uint8_t revision, std::uint16_t blocks)
    {
        add(0x5000, Bytes().word(major).word(minor).byte(revision).zeros(4).word(blocks));
        return text(0x5001, "SQL Designer").text(0x5002, "");
    }

    struct Table
    {
        std::uint32_t id;
        std::string module;
        std::string alias;
        std::string name;
        std::uint16_t fields = 0;
        std::uint16_t indexes = 0;
        std::uint16_t extras = 0;
        std::uint16_t word = 0;
    };
    QueryFileRecords& table(const Table& table)
    {
        add(0x5006,
            Bytes().dword(table.id).word(table.word).word(0).word(table.fields).word(table.indexes).word(table.extras));
        text(0x500C, table.module);
        if (!table.alias.empty())
            text(0x5007, table.alias);
        return text(0x5009, table.name).text(0x500A, "").text(0x500B, "third").text(0x5008, table.name + " text");
    }

    QueryFileRecords& logon(std::string_view type, std::string_view server, std::string_view database,
                            std::string_view user)
    {
        add(0x500D, Bytes().text(type).text(server).text(database).text(user));
        return *this;
    }

    QueryFileRecords& field(std::uint32_t id, std::uint16_t type, std::uint16_t length, std::string_view name,
                            std::uint16_t nativeType = 0, std::string_view description = "")
    {
        add(0x5012,
            Bytes().dword(id).word(type).word(length).word(1).word(2).word(3).word(nativeType).word(4).word(5).word(6));
        return text(0x5013, name).text(0x5014, "").text(0x5015, description);
    }

    QueryFileRecords& index(std::uint32_t id, std::initializer_list<std::uint32_t> fieldIds)
    {
        Bytes data;
        data.dword(id);
        for (const std::uint32_t fieldId : fieldIds)
            data.dword(fieldId);
        data.zeros(4 * (16 - fieldIds.size())).word(11).word(12).word(13).word(14).word(15);
        data.word(static_cast<std::uint16_t>(fieldIds.size())).word(16).word(17);
        add(0x5016, data);
        return text(0x501B, "index").text(0x501A, "").text(0x5019, "key");
    }

    QueryFileRecords& extra(std::uint32_t key, std::uint16_t word, std::int16_t number)
    {
        add(0x501C, Bytes().dword(key).word(word).zeros(6).word(static_cast<std::uint16_t>(number)).dword(0).dword(0));
        return *this;
    }

    QueryFileRecords& queryBlock(std::uint16_t groups, std::uint16_t links)
    {
        add(0x5020, Bytes().zeros(4).word(groups).zeros(6).word(links));
        return text(0x5021, "").text(0x5022, "");
    }

    struct Select
    {
        std::uint16_t groups = 0;
        std::uint16_t links = 0;
        std::uint16_t sorts = 0;
        std::uint16_t conditions = 0;
        std::uint16_t droppedExpressions = 0;
        std::uint16_t option = 0;
        std::string name = "Sales";
        std::string kind = "SQL Table";
    };
    QueryFileRecords& selectBlock(const Select& select)
    {
        add(0x502D, Bytes()
                        .zeros(4)
                        .word(select.groups)
                        .zeros(6)
                        .word(select.links)
                        .word(select.sorts)
                        .word(select.conditions)
                        .word(select.droppedExpressions)
                        .word(select.option));
        return text(0x5021, select.name).text(0x5022, "").text(0x503B, select.kind);
    }

    QueryFileRecords& group(std::int32_t key, std::uint32_t tableId, std::uint16_t items)
    {
        add(0x5023, Bytes().dword(static_cast<std::uint32_t>(key)).dword(tableId).word(items));
        return text(0x5024, "group").text(0x5025, "");
    }

    QueryFileRecords& fieldItem(std::int32_t key, std::uint32_t fieldId, std::string_view name,
                                std::uint16_t operation = 0, std::uint16_t parameter = 0)
    {
        add(0x5026, Bytes().dword(static_cast<std::uint32_t>(key)).dword(fieldId).word(operation).word(parameter));
        return text(0x5029, name).text(0x502A, std::string(name) + " heading");
    }

    QueryFileRecords& expressionItem(std::int32_t key, std::string_view name, std::string_view expression)
    {
        add(0x5037, Bytes().dword(static_cast<std::uint32_t>(key)));
        return text(0x5029, name).text(0x502A, "").text(0x5038, expression);
    }

    QueryFileRecords& link(std::int32_t key, std::uint32_t source, std::uint32_t destination,
                           std::initializer_list<std::uint32_t> sourceFields,
                           std::initializer_list<std::uint32_t> destinationIndexes, std::uint16_t joinType)
    {
        Bytes data;
        data.dword(static_cast<std::uint32_t>(key)).dword(source).dword(destination);
        for (const std::uint32_t id : sourceFields)
            data.dword(id);
        data.zeros(4 * (10 - sourceFields.size()));
        for (const std::uint32_t id : destinationIndexes)
            data.dword(id);
        data.zeros(4 * (10 - destinationIndexes.size()));
        data.word(static_cast<std::uint16_t>(sourceFields.size()))
            .word(static_cast<std::uint16_t>(destinationIndexes.size()))
            .word(21)
            .word(22)
            .word(joinType);
        add(0x502B, data);
        return text(0x502C, "link");
    }

    QueryFileRecords& sort(std::int32_t key, std::int32_t itemKey, std::uint32_t direction)
    {
        add(0x502F, Bytes()
                        .dword(static_cast<std::uint32_t>(key))
                        .dword(static_cast<std::uint32_t>(itemKey))
                        .dword(direction)
                        .word(31));
        return *this;
    }

    QueryFileRecords& condition(std::int32_t key, std::int32_t itemKey, std::uint16_t operation,
                                std::initializer_list<std::string_view> values)
    {
        add(0x5031, Bytes()
                        .dword(static_cast<std::uint32_t>(key))
                        .dword(static_cast<std::uint32_t>(itemKey))
                        .word(operation)
                        .word(41)
                        .word(42)
                        .word(static_cast<std::uint16_t>(values.size())));
        for (const std::string_view value : values)
            text(0x5032, value);
        return *this;
    }

    QueryFileRecords& count(std::uint16_t tag, std::uint16_t count)
    {
        add(tag, Bytes().word(count));
        return *this;
    }

    QueryFileRecords& columnList(std::uint16_t count)
    {
        add(0x601E, Bytes().word(count).word(7));
        return *this;
    }

    QueryFileRecords& column(std::uint16_t type, std::uint16_t length, std::string_view name)
    {
        add(0x601F, Bytes().word(type).word(1).word(2).word(length).word(3).word(4));
        return text(0x6020, name);
    }

    QueryFileRecords& parameter(std::uint16_t type, std::string_view name, std::string_view prompt,
                                std::span<const std::uint8_t> defaultBytes, bool hasCurrent = false)
    {
        add(0x1042, Bytes()
                        .word(defaultBytes.empty() ? 0 : 1)
                        .word(hasCurrent ? 1 : 0)
                        .word(type)
                        .fixedText(name, 256)
                        .fixedText(prompt, 256)
                        .raw(defaultBytes)
                        .zeros(512 - defaultBytes.size()));
        return *this;
    }
};

} // namespace zentyr::test
