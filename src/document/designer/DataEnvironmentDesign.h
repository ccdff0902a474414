// DataEnvironmentDesign is what the designer file of a data environment says: its name, its connections and its
// commands (the file calls a command a recordset) with their fields and grouping fields. DataEnvironmentDesign::parse
// fills it from an open DesignerFileReader; the import of a data report finds its table and its groups here.
//
// Indexes in this file count from 1: "BeginProperty Recordset1" is the first command's block, "BeginProperty Field1"
// a command's first field's. A block whose index lies outside its array is read and dropped.
#pragma once

#include "document/designer/DesignRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr {

struct DesignConnection
{
    std::wstring name;
    std::int32_t dispatchId = 0;
    std::int32_t connectionTimeout = 0;
    std::int32_t commandTimeout = 0;
    std::int16_t sourceOfData = 0;
    std::wstring connectionSource;
    bool expanded = false;
    bool prepared = false;
    std::int32_t state = 0;
    std::int16_t quoteCharacter = 0;
    std::int16_t separatorCharacter = 0;
    std::wstring provider;
    std::wstring defaultDatabase;

    void parse(DesignerFileReader& reader);
};

/// A field or a grouping field of a command.
struct DesignField
{
    std::int16_t precision = 0;
    std::int16_t size = 0;
    std::int16_t scale = 0;
    std::int32_t type = 0;
    std::wstring name;
    std::wstring caption;

    void parse(DesignerFileReader& reader);
};

struct DesignParameter
{
    std::int32_t attributes = 0;
    std::int32_t direction = 0;
    std::wstring name;
    std::int16_t scale = 0;
    std::int16_t precision = 0;
    std::int32_t size = 0;
    std::int32_t type = 0;

    void parse(DesignerFileReader& reader);
};

struct DesignRelation
{
    std::wstring parentField;
    std::wstring childField;
    std::int16_t parentType = 0;
    std::int16_t childType = 0;

    void parse(DesignerFileReader& reader);
};

struct DesignAggregate
{
    std::wstring name;
    std::wstring aggregateOn;
    std::wstring aggregateField;
    std::int32_t aggregateType = 0;
    std::int32_t aggregateFunction = 1;
    std::int16_t precision = 0;
    std::int16_t size = 0;
    std::int16_t scale = 0;
    std::int32_t type = 0;
    std::wstring caption;
    std::wstring control;
    GUID controlClassId{};

    void parse(DesignerFileReader& reader);
};

struct DesignCommand
{
    std::wstring name;
    std::int32_t commandDispatchId = 0;
    std::int32_t recordsetDispatchId = 0;
    std::wstring commandText;
    std::wstring activeCommandName;
    std::int32_t commandType = 8;
    std::int32_t objectType = 0;
    bool relateToParent = false;
    std::wstring parentCommandName;
    bool grouping = false;
    std::wstring groupingName;
    bool expanded = false;
    bool summaryExpanded = false;
    bool detailExpanded = false;
    bool returnsRecords = false;
    // Each array is empty when its count made none.
    std::int32_t fieldCount = 0;
    std::vector<DesignField> fields;
    std::int32_t groupingFieldCount = 0;
    std::vector<DesignField> groupingFields;
    std::int32_t parameterCount = 0;
    std::vector<DesignParameter> parameters;
    std::int32_t relationCount = 0;
    std::vector<DesignRelation> relations;
    std::int32_t aggregateCount = 0;
    std::vector<DesignAggregate> aggregates;

    void parse(DesignerFileReader& reader);
};

/// A level of the groups that a data report's group headers make, counted from 0 in the order of the commands.
struct DesignGroupLevel
{
    const DesignCommand* command = nullptr;
    /// A grouping level groups by each of the command's grouping fields; a command level by its first field.
    bool grouping = false;
};

struct DataEnvironmentDesign
{
    GUID classId{};
    std::wstring name;
    std::int32_t clientHeight = 0;
    std::int32_t clientLeft = 0;
    std::int32_t clientTop = 0;
    std::int32_t clientWidth = 0;
    std::int32_t extentX = 0;
    std::int32_t extentY = 0;
    std::int32_t folderFlags = 0;
    GUID typeLibraryId{};
    GUID typeInformationId{};
    std::int32_t typeInformationCookie = 0;
    std::int32_t version = 0;
    std::int32_t connectionCount = 0;
    std::vector<DesignConnection> connections;
    std::int32_t commandCount = 0;
    std::vector<DesignCommand> commands;
    DesignModuleAttributes attributes;

    /// Fills the record from the reader (open, before its first line), to the line "End" or the end of the file.
    void parse(DesignerFileReader& reader);

    /// The command of a group level. A grouped command (one with grouping fields) gives first one level for each of
    /// its grouping fields, then its command level; any other command a command level. None past the last.
    DesignGroupLevel getGroupLevel(std::int32_t level) const;

    /// The command that a control's data member names, by its name or its grouping name; null when none does.
    const DesignCommand* findDataMember(std::wstring_view dataMember) const;

    /// The table name of a control's data member (this environment's name, "_" and the command's name); false when
    /// the data member names no command.
    bool resolveDataBinding(std::wstring_view dataMember, std::wstring& tableName) const;
};

} // namespace zentyr
