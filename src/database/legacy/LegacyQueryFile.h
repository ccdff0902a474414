// The query files of an older SQL query designer (".qry", its working copies ".tmp"): tagged records that describe
// the tables that a query reads, with their fields, indexes and logon, and then the query itself, as query blocks
// (its tables) and select blocks (its result items, links, sorts and conditions), or as a stored SQL text, followed
// by the query's result columns and its parameters. LegacyQueryReader reads one into the model here; nothing writes
// such files.
//
//     LegacyQueryReader reader;
//     RETURN_IF_ERROR(reader.open(path));
//     if (!reader.read())
//         return reportError(Status::notSupported);
//
// Everything the reader makes belongs to it and lives until it goes; the model's references between its objects are
// plain pointers into what the reader keeps.
#pragma once

#include "database/commands/CommandParameter.h"
#include "support/Status.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class CSTLVFile;
class LegacyLogonHolder;
struct IQEDefinitionObject;
struct IQEDefinitions;

/// The record that opens a select block; a file that holds one is a query file, whatever its name.
inline constexpr std::uint16_t legacyQuerySelectBlockTag = 0x502D;

struct LegacyQueryField
{
    std::uint32_t id = 0;
    std::uint32_t valueType = 0;
    std::uint16_t length = 0;
    /// Field words 1 to 6, kept as they stand.
    std::uint16_t words[6] = {};
    /// The column's type as the old database module reported it.
    std::uint16_t nativeType = 0;
    std::wstring name;
    /// May be empty.
    std::wstring tableName;
    std::wstring description;
    /// The alias of its table when the field was read.
    std::wstring aliasCopy;
};

struct LegacyQueryIndex
{
    std::uint32_t id = 0;
    /// As stored, 32 bits wide. Files name a key field by the low 16 bits of the slot (the high half may hold
    /// anything), but a field's own id is 32 bits: the whole slot names the field when a field bears it.
    std::vector<std::uint32_t> fieldIds;
    std::uint16_t words[7] = {};
    std::wstring texts[3];
};

struct LegacyQueryTableExtra
{
    std::uint32_t key = 0;
    std::uint16_t word = 0;
    std::int32_t number = 0;
};

struct LegacyQueryTable
{
    std::uint32_t id = 0;
    std::uint16_t tableWord = 0;
    std::wstring moduleName;
    /// The table's name when the file gives none.
    std::wstring alias;
    std::wstring name;
    std::wstring thirdText;
    std::wstring fourthText;
    std::map<std::int32_t, LegacyQueryField*> fields;
    std::map<std::int32_t, LegacyQueryIndex*> indexes;
    std::vector<LegacyQueryTableExtra> extras;
};

using LegacyQueryTables = std::map<std::int32_t, LegacyQueryTable*>;

struct LegacyTableGroup;

/// An item of a table group: a field of a table, with its summary.
struct LegacyFieldItem
{
    virtual ~LegacyFieldItem() = default;
    virtual bool isExpression() const { return false; }
    virtual std::wstring getText() const { return {}; }

    std::wstring name;
    std::wstring heading;
    const LegacyTableGroup* group = nullptr;
    /// Null when the file names a field that it does not hold.
    const LegacyQueryField* field = nullptr;
    std::uint16_t summaryParameter = 0;
    /// 0 for none; 1 sum, 2 average, 3 maximum, 4 minimum, 5 count (distinct when summaryParameter is not 0).
    std::uint16_t summaryOperation = 0;
};

struct LegacyExpressionItem final : LegacyFieldItem
{
    bool isExpression() const override { return true; }
    std::wstring getText() const override { return expressionText; }

    std::wstring expressionText;
};

struct LegacyTableGroup
{
    std::wstring firstText;
    std::wstring secondText;
    std::map<std::int32_t, LegacyFieldItem*> items;
    std::uint16_t itemCount = 0;
    /// Null when the table map lacks the group's table.
    const LegacyQueryTable* table = nullptr;
};

struct LegacyLink
{
    /// Both null, and no fields, when the file names a table that it does not hold.
    const LegacyQueryTable* sourceTable = nullptr;
    const LegacyQueryTable* destinationTable = nullptr;
    std::vector<const LegacyQueryField*> sourceFields;
    std::uint16_t sourceCount = 0;
    /// Paired with the source fields by position: the destination field is the first key field of the index.
    std::vector<const LegacyQueryIndex*> destinationIndexes;
    std::uint16_t destinationCount = 0;
    std::uint16_t linkWord1 = 0;
    std::uint16_t linkWord2 = 0;
    std::uint16_t joinType = 3;
    std::wstring firstText;
    std::wstring text;
};

struct LegacySortItem
{
    const LegacyFieldItem* item = nullptr;
    /// 0 ascending, 1 descending, 2 not sorted.
    std::uint32_t direction = 0;
    std::uint16_t sortWord = 0;
};

struct LegacyCondition
{
    const LegacyFieldItem* item = nullptr;
    std::uint16_t conditionOperator = 0;
    std::uint16_t conditionWord1 = 0;
    std::uint16_t conditionWord2 = 0;
    /// In file order; a value may be a parameter's marker, "{?Region}".
    std::vector<std::wstring> values;
};

struct LegacyQuery
{
    std::map<std::int32_t, LegacyTableGroup*> resultGroups;
    std::map<std::int32_t, LegacyTableGroup*> tableGroups;
    std::map<std::int32_t, LegacyLink*> links;
    std::map<std::int32_t, LegacySortItem*> sorts;
    /// By position, in file order.
    std::map<std::int32_t, LegacyCondition*> conditions;

    /// The item of the first table group, then of the first result group (each in ascending key order) that holds
    /// the key; null when none does.
    const LegacyFieldItem* findItem(std::int32_t key) const;
};

struct LegacyColumnDescriptor
{
    std::wstring name;
    std::uint16_t valueType = 11;
    std::uint16_t descriptorWord1 = 0;
    std::uint16_t descriptorWord2 = 0;
    std::uint16_t length = 0;
    std::uint16_t descriptorWord3 = 0;
    std::uint16_t descriptorWord4 = 0;
};

/// A parameter of a query file, with the flags that the file gives it beside its values.
struct LegacyQueryParameter
{
    CommandParameter parameter;
    bool hasDefault = false;
    bool hasCurrent = false;
};

class LegacyQueryReader
{
public:
    LegacyQueryReader();
    LegacyQueryReader(const LegacyQueryReader&) = delete;
    LegacyQueryReader& operator=(const LegacyQueryReader&) = delete;
    ~LegacyQueryReader();

    /// Status::notImplemented unless the name ends in ".qry" or ".tmp"; otherwise the status of opening it.
    Status open(const std::wstring& path);
    /// Reads the whole file; false when it cannot (the caller's answer is then Status::notSupported). What was read
    /// stays.
    bool read();
    /// Fills the empty query definition from what was read (LegacyQueryConversion.cpp). `typedExpressions` says
    /// whether expressions that no column describes keep the type that the engine finds; `hasParameters` is set when
    /// parameters were handed on. A failure leaves what was set.
    HRESULT convertToQueryDefinition(IQEDefinitions& definitions, IQEDefinitionObject& definition,
                                     bool typedExpressions, bool& hasParameters);

    // What was read.
    bool versionFlag = false;
    bool hasMarkerRecords = false;
    std::wstring sqlText;
    bool hasSqlText = false;
    std::wstring path;
    std::wstring queryName;
    std::uint16_t selectOption = 0;
    bool dictionaryFlag = false;
    LegacyQueryTables tables;
    LegacyQuery* query = nullptr;
    LegacyQuery* secondQuery = nullptr;
    /// Made by the first table, with its module name, or by a select block, with none.
    std::unique_ptr<LegacyLogonHolder> logon;
    std::vector<LegacyQueryParameter> parameters;
    std::vector<LegacyColumnDescriptor> columns;
    std::uint16_t columnListWord = 0;
    std::wstring columnNames;

private:
    class Records;

    template <class Object>
    Object& make();

    bool readTables(Records& records);
    bool readTable(Records& records, std::uint16_t tag);
    bool readLogonTexts(Records& records, std::vector<std::wstring>& texts);
    bool readQueryBlock(Records& records, LegacyQuery& into);
    bool readSelectBlock(Records& records);
    bool readTableGroup(Records& records, LegacyTableGroup& group, std::int32_t& key);
    bool readFieldItem(Records& records, LegacyTableGroup& group, LegacyFieldItem*& item, std::int32_t& key);
    bool readExpressionItem(Records& records, LegacyTableGroup& group, LegacyFieldItem*& item, std::int32_t& key);
    bool readLinkRecord(Records& records, LegacyLink& link, std::int32_t& key);
    bool readSortRecord(Records& records, LegacySortItem& sort, std::int32_t& key);
    bool readConditionRecord(Records& records, LegacyCondition& condition);
    bool readColumnDescriptors(Records& records);
    bool readParameters(Records& records);
    const LegacyFieldItem* findItem(std::int32_t key) const;
    const LegacyQueryField* findField(std::uint32_t id) const;
    const LegacyQueryIndex* findIndex(std::uint32_t id) const;

    std::unique_ptr<CSTLVFile> m_file;
    /// What the model's pointers lead to.
    std::vector<std::shared_ptr<void>> m_owned;
};

} // namespace zentyr
