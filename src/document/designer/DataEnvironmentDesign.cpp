/*
 * Reads the text of a data environment designer into nested records, then answers lookups on its
 * commands by group level or by data member. Each record type has a table pairing a key with the
 * call that stores its value; the parse methods send assignment lines to that table and indexed
 * BeginProperty blocks to the entry they number. A count key makes the entries that later blocks
 * fill, so it has to come before them in the file. The lookups change nothing, and the command
 * pointers they give lead into the commands array, so they last only while that array is left as
 * it is.
 */
#include "document/designer/DataEnvironmentDesign.h"

namespace zentyr {

namespace {

using Reader = DesignerFileReader;

// A key has to be spelled as the file writes it, and its read call has to fit the width of the
// member: the two character keys go into 16-bit members, the timeouts into 32-bit ones. A key the
// file leaves out keeps the member's default from the header.
constexpr DesignKey<DesignConnection> connectionKeys[] = {
    {L"ConnectionName", [](Reader& r, DesignConnection& c) { r.readStringValue(c.name); }},
    {L"ConnDispId", [](Reader& r, DesignConnection& c) { r.readIntegerValue(c.dispatchId); }},
    {L"ConnectionTimeout", [](Reader& r, DesignConnection& c) { r.readIntegerValue(c.connectionTimeout); }},
    {L"CommandTimeout", [](Reader& r, DesignConnection& c) { r.readIntegerValue(c.commandTimeout); }},
    {L"SourceOfData", [](Reader& r, DesignConnection& c) { r.readShortValue(c.sourceOfData); }},
    {L"ConnectionSource", [](Reader& r, DesignConnection& c) { r.readStringValue(c.connectionSource); }},
    {L"Expanded", [](Reader& r, DesignConnection& c) { r.readBooleanValue(c.expanded); }},
    {L"Prepared", [](Reader& r, DesignConnection& c) { r.readBooleanValue(c.prepared); }},
    {L"State", [](Reader& r, DesignConnection& c) { r.readIntegerValue(c.state); }},
    {L"QuoteChar", [](Reader& r, DesignConnection& c) { r.readShortValue(c.quoteCharacter); }},
    {L"SeparatorChar", [](Reader& r, DesignConnection& c) { r.readShortValue(c.separatorCharacter); }},
    {L"Provider", [](Reader& r, DesignConnection& c) { r.readStringValue(c.provider); }},
    {L"DefaultDatabase", [](Reader& r, DesignConnection& c) { r.readStringValue(c.defaultDatabase); }},
};

// Serves both the Field and the Grouping blocks of a command, since both fill a DesignField. A key
// added here is therefore read for both.
constexpr DesignKey<DesignField> fieldKeys[] = {
    {L"Precision", [](Reader& r, DesignField& f) { r.readShortValue(f.precision); }},
    {L"Size", [](Reader& r, DesignField& f) { r.readShortValue(f.size); }},
    {L"Scale", [](Reader& r, DesignField& f) { r.readShortValue(f.scale); }},
    {L"Type", [](Reader& r, DesignField& f) { r.readIntegerValue(f.type); }},
    {L"Name", [](Reader& r, DesignField& f) { r.readStringValue(f.name); }},
    {L"Caption", [](Reader& r, DesignField& f) { r.readStringValue(f.caption); }},
};

// Size is a 32-bit value here but a 16-bit one in a field or an aggregate, so these entries can't
// be copied from one table to another without changing the read call.
constexpr DesignKey<DesignParameter> parameterKeys[] = {
    {L"Attributes", [](Reader& r, DesignParameter& p) { r.readIntegerValue(p.attributes); }},
    {L"Direction", [](Reader& r, DesignParameter& p) { r.readIntegerValue(p.direction); }},
    {L"Name", [](Reader& r, DesignParameter& p) { r.readStringValue(p.name); }},
    {L"Scale", [](Reader& r, DesignParameter& p) { r.readShortValue(p.scale); }},
    {L"Precision", [](Reader& r, DesignParameter& p) { r.readShortValue(p.precision); }},
    {L"Size", [](Reader& r, DesignParameter& p) { r.readIntegerValue(p.size); }},
    {L"Type", [](Reader& r, DesignParameter& p) { r.readIntegerValue(p.type); }},
};

constexpr DesignKey<DesignRelation> relationKeys[] = {
    {L"ParentField", [](Reader& r, DesignRelation& x) { r.readStringValue(x.parentField); }},
    {L"ChildField", [](Reader& r, DesignRelation& x) { r.readStringValue(x.childField); }},
    {L"ParentType", [](Reader& r, DesignRelation& x) { r.readShortValue(x.parentType); }},
    {L"ChildType", [](Reader& r, DesignRelation& x) { r.readShortValue(x.childType); }},
};

// A file without AggFunction leaves aggregateFunction at 1, not 0, because the member starts
// there.
constexpr DesignKey<DesignAggregate> aggregateKeys[] = {
    {L"Name", [](Reader& r, DesignAggregate& a) { r.readStringValue(a.name); }},
    {L"AggOn", [](Reader& r, DesignAggregate& a) { r.readStringValue(a.aggregateOn); }},
    {L"AggField", [](Reader& r, DesignAggregate& a) { r.readStringValue(a.aggregateField); }},
    {L"AggType", [](Reader& r, DesignAggregate& a) { r.readIntegerValue(a.aggregateType); }},
    {L"AggFunction", [](Reader& r, DesignAggregate& a) { r.readIntegerValue(a.aggregateFunction); }},
    {L"Precision", [](Reader& r, DesignAggregate& a) { r.readShortValue(a.precision); }},
    {L"Size", [](Reader& r, DesignAggregate& a) { r.readShortValue(a.size); }},
    {L"Scale", [](Reader& r, DesignAggregate& a) { r.readShortValue(a.scale); }},
    {L"Type", [](Reader& r, DesignAggregate& a) { r.readIntegerValue(a.type); }},
    {L"Caption", [](Reader& r, DesignAggregate& a) { r.readStringValue(a.caption); }},
    {L"Control", [](Reader& r, DesignAggregate& a) { r.readStringValue(a.control); }},
    {L"ControlGUID", [](Reader& r, DesignAggregate& a) { r.readGuidValue(a.controlClassId); }},
};

// Besides plain values this table holds the five count keys, which make the arrays that the
// indexed blocks of DesignCommand::parse fill. CommandType keeps its starting value 8 when the
// file doesn't give it.
constexpr DesignKey<DesignCommand> commandKeys[] = {
    {L"CommandName", [](Reader& r, DesignCommand& c) { r.readStringValue(c.name); }},
    {L"CommDispId", [](Reader& r, DesignCommand& c) { r.readIntegerValue(c.commandDispatchId); }},
    {L"RsDispId", [](Reader& r, DesignCommand& c) { r.readIntegerValue(c.recordsetDispatchId); }},
    {L"CommandText", [](Reader& r, DesignCommand& c) { r.readStringValue(c.commandText); }},
    {L"ActiveCommandName", [](Reader& r, DesignCommand& c) { r.readStringValue(c.activeCommandName); }},
    {L"CommandType", [](Reader& r, DesignCommand& c) { r.readIntegerValue(c.commandType); }},
    {L"dbObjType", [](Reader& r, DesignCommand& c) { r.readIntegerValue(c.objectType); }},
    {L"RelateToParent", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.relateToParent); }},
    {L"ParentCommandName", [](Reader& r, DesignCommand& c) { r.readStringValue(c.parentCommandName); }},
    {L"Grouping", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.grouping); }},
    {L"GroupingName", [](Reader& r, DesignCommand& c) { r.readStringValue(c.groupingName); }},
    {L"Expanded", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.expanded); }},
    {L"SummaryExpanded", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.summaryExpanded); }},
    {L"DetailExpanded", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.detailExpanded); }},
    {L"IsRSReturning", [](Reader& r, DesignCommand& c) { r.readBooleanValue(c.returnsRecords); }},
    {L"NumFields",
     [](Reader& r, DesignCommand& c) {
         // The array is made only from a count that was really read. With no entries made, a
         // following Field1 block finds no place and is dropped.
         if (r.readIntegerValue(c.fieldCount))
             makeDesignEntries(r, c.fieldCount, c.fields);
     }},
    {L"NumGroups",
     [](Reader& r, DesignCommand& c) {
         // NumGroups sizes the grouping fields of this one command, which getGroupLevel later
         // turns into levels; it doesn't count commands.
         if (r.readIntegerValue(c.groupingFieldCount))
             makeDesignEntries(r, c.groupingFieldCount, c.groupingFields);
     }},
    {L"ParamCount",
     [](Reader& r, DesignCommand& c) {
         if (r.readIntegerValue(c.parameterCount))
             makeDesignEntries(r, c.parameterCount, c.parameters);
     }},
    {L"RelationCount",
     [](Reader& r, DesignCommand& c) {
         if (r.readIntegerValue(c.relationCount))
             makeDesignEntries(r, c.relationCount, c.relations);
     }},
    {L"AggregateCount",
     [](Reader& r, DesignCommand& c) {
         if (r.readIntegerValue(c.aggregateCount))
             makeDesignEntries(r, c.aggregateCount, c.aggregates);
     }},
};

constexpr DesignKey<DataEnvironmentDesign> environmentKeys[] = {
    {L"ClientHeight", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.clientHeight); }},
    {L"ClientLeft", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.clientLeft); }},
    {L"ClientTop", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.clientTop); }},
    {L"ClientWidth", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.clientWidth); }},
    {L"_ExtentX", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.extentX); }},
    {L"_ExtentY", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.extentY); }},
    {L"FolderFlags", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.folderFlags); }},
    {L"TypeLibGuid", [](Reader& r, DataEnvironmentDesign& d) { r.readGuidValue(d.typeLibraryId); }},
    {L"TypeInfoGuid", [](Reader& r, DataEnvironmentDesign& d) { r.readGuidValue(d.typeInformationId); }},
    {L"TypeInfoCookie", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.typeInformationCookie); }},
    {L"_Version", [](Reader& r, DataEnvironmentDesign& d) { r.readIntegerValue(d.version); }},
    {L"NumConnections",
     [](Reader& r, DataEnvironmentDesign& d) {
         // Has to run before the first Connection block, because parseIndexedBlock looks the entry
         // up in the array made here and doesn't grow it.
         if (r.readIntegerValue(d.connectionCount))
             makeDesignEntries(r, d.connectionCount, d.connections);
     }},
    {L"NumRecordsets",
     [](Reader& r, DataEnvironmentDesign& d) {
         // The file's recordsets are the commands of this record, so NumRecordsets sizes the array
         // that the Recordset blocks fill.
         if (r.readIntegerValue(d.commandCount))
             makeDesignEntries(r, d.commandCount, d.commands);
     }},
};

// The data environment's indexes count from 1.
constexpr std::int32_t firstIndex = 1;

/// The block of the entry that the cursor's indexed name picks, or of a dropped one when the index is outside.
template <class Entry>
void parseIndexedBlock(Reader& reader, std::vector<Entry>& entries, std::int16_t index)
{
    // Takes the lines of a block that has no entry. The block still has to be read to its end: if
    // it were skipped here, its own EndProperty would be taken for the end of the block around it.
    Entry dropped;
    // With three entries, index 1 gives the first and index 3 the last, while 0 and 4 give null.
    // The pointer stays good during the parse, since an entry fills only its own members and never
    // resizes the array that holds it.
    Entry* entry = designEntry(entries, index, firstIndex);
    (entry ? *entry : dropped).parse(reader);
}

} // namespace

void DesignConnection::parse(DesignerFileReader& reader)
{
    // A connection has no nested blocks, so the key table is all that parseBlock needs. The same
    // goes for fields, parameters, relations and aggregates; a command needs its own loop.
    parseBlock<DesignConnection>(reader, *this, connectionKeys);
}

void DesignField::parse(DesignerFileReader& reader)
{
    parseBlock<DesignField>(reader, *this, fieldKeys);
}

void DesignParameter::parse(DesignerFileReader& reader)
{
    parseBlock<DesignParameter>(reader, *this, parameterKeys);
}

void DesignRelation::parse(DesignerFileReader& reader)
{
    parseBlock<DesignRelation>(reader, *this, relationKeys);
}

void DesignAggregate::parse(DesignerFileReader& reader)
{
    parseBlock<DesignAggregate>(reader, *this, aggregateKeys);
}

void DesignCommand::parse(DesignerFileReader& reader)
{
    // Holds the first word of the current line: a key, BeginProperty or EndProperty.
    std::wstring first;
    std::int16_t index = 0;
    // Ends at this command's own EndProperty or when no line is left, so a file cut short ends the
    // loop too. Each nested parse uses up the EndProperty of its block, which is why the first one
    // seen here belongs to the command.
    while (reader.readLine(first) && first != L"EndProperty") {
        if (reader.isAssignment()) {
            // This is also where the count keys make the arrays for the blocks below.
            readDesignKey<DesignCommand>(reader, *this, commandKeys, first);
        } else if (first == L"BeginProperty" && reader.advance()) {
            // The word after BeginProperty is now current, and each test compares it with a name
            // followed by a number. For Field2, index becomes 2 and the block goes to fields[1]. A
            // new kind of block needs a branch here and a count key in commandKeys.
            if (reader.matchIndexedName(L"Field", index))
                parseIndexedBlock(reader, fields, index);
            else if (reader.matchIndexedName(L"Grouping", index))
                parseIndexedBlock(reader, groupingFields, index);
            else if (reader.matchIndexedName(L"Parameter", index))
                parseIndexedBlock(reader, parameters, index);
            else if (reader.matchIndexedName(L"Relation", index))
                parseIndexedBlock(reader, relations, index);
            else if (reader.matchIndexedName(L"Aggregate", index))
                parseIndexedBlock(reader, aggregates, index);
        }
    }
}

void DataEnvironmentDesign::parse(DesignerFileReader& reader)
{
    // Set by matchIndexedName and read straight after a match, so one variable can serve both
    // kinds of block.
    std::int16_t index = 0;
    const auto assignment = [&](std::wstring_view key) {
        readDesignKey<DataEnvironmentDesign>(reader, *this, environmentKeys, key);
    };
    // Called with the reader at the block's name. Recordset2 fills commands[1], whose parse then
    // reads the nested blocks of that command.
    const auto block = [&] {
        if (reader.matchIndexedName(L"Connection", index))
            parseIndexedBlock(reader, connections, index);
        else if (reader.matchIndexedName(L"Recordset", index))
            parseIndexedBlock(reader, commands, index);
    };
    // parseDesign walks the lines and calls back for assignments and blocks, while it fills the
    // class id, the name and the module attributes itself. Both lambdas hold references to locals
    // and to this record, so they must not outlive the call.
    parseDesign(reader, classId, name, attributes, assignment, block);
}

DesignGroupLevel DataEnvironmentDesign::getGroupLevel(std::int32_t level) const
{
    // The number of levels passed so far, which is also the number of the next level to give out.
    std::int32_t counted = 0;
    // Take a grouped command A with two grouping fields, then a plain command B. Levels 0 and 1
    // are A's grouping levels, level 2 is A's command level, level 3 is B's, and level 4 gives an
    // empty result.
    for (const DesignCommand& command : commands) {
        // Both conditions are needed: a command marked as grouping but without grouping fields
        // gives just its command level. The size of the array is used, not groupingFieldCount,
        // because the count can be set while no entries were made.
        if (command.grouping && !command.groupingFields.empty()) {
            counted += static_cast<std::int32_t>(command.groupingFields.size());
            if (level < counted)
                return {&command, true};
        }
        // Has to come after the grouping levels were added, as the command level follows them. For
        // A above, counted is 2 here.
        if (level == counted)
            return {&command, false};
        // Steps over the command level, so that the next command starts one higher.
        ++counted;
    }
    // The null command tells the caller that the level lies past the last one.
    return {};
}

const DesignCommand* DataEnvironmentDesign::findDataMember(std::wstring_view dataMember) const
{
    for (const DesignCommand& command : commands) {
        // The first match in file order wins, so an earlier command's grouping name goes before a
        // later command's own name. The empty check keeps an empty data member from matching a
        // command merely because it has no grouping name.
        if (command.name == dataMember || (!command.groupingName.empty() && command.groupingName == dataMember))
            return &command;
    }
    return nullptr;
}

bool DataEnvironmentDesign::resolveDataBinding(std::wstring_view dataMember, std::wstring& tableName) const
{
    const DesignCommand* command = findDataMember(dataMember);
    if (!command)
        return false;
    // Uses the command's own name even when the data member matched its grouping name. In an
    // environment Env, a command Orders with the grouping name ByCity gives Env_Orders for either.
    // When no command matches, tableName is left untouched.
    tableName = name + L"_" + command->name;
    return true;
}

} // namespace zentyr
