// The tables that a report reads, the links between them, and their connections. The report definition owns it.
//
//     QEPropertyBagRef::create(L"Data File=C:\\data\\sales.db", connection);
//     connection.openConnection();
//     connection.findTable(L"Orders", table);
//     report.getDatabaseDefinition()->addTable(table);
//
// query/QueryBuilder.h reads records from it. Each concern has its file in definition/.
#pragma once

#include "database/engine/QELinkRef.h"
#include "database/query/QEPollCallback.h"
#include "fields/FieldDatabase.h"

#include <array>
#include <map>
#include <memory>

namespace zentyr {

class DSPromptingVarValue;
class RDPromptingVarFieldDefinition;
class RDReportDefinition;
struct CommandParameter;
using CommandParameterList = std::vector<std::unique_ptr<CommandParameter>>;
class RDSQLExpressionFieldDefinition;

enum class Capability {
    pushDownSorting = 1,
    pushDownGrouping,
    pushDownSelection,
    pushDownOrSelections,
    pushDownSelectIsNull,
    selectDistinct,
    expressions,
    executeAsynchronously,
    applyInnerJoinsFirst,
    linksAreReadOnly,
    tablesAreTableJoined,
    leftOuterJoins,
    rightOuterJoins,
    fullOuterJoins,
    unionJoins,
    crossJoins,
    verifyInexpensively,
    parameterizedCommand,
};

struct AddTableOptions
{
    bool copy = false;           ///< adds a clone, and leaves the given table alone
    bool askOnDuplicate = false; ///< before a table is added under a second alias
    bool openFirst = false;
    bool promptForParameters = false;
    std::size_t index = SIZE_MAX;
};

/// How a report's connections are opened.
struct ConnectionOpening
{
    /// A connection that is open in part counts as open.
    bool partialOk = false;
    /// Never shows the logon sheet, whatever the definition's prompt mode.
    bool suppressPrompt = true;
    /// Logs on again even where a connection is open.
    bool force = false;
};

/// What removing a table does about its fields in the report.
enum class FieldsInUse { refuse, ask, remove };

/// A clause of the query's SQL text that the user may have edited.
struct EditedClause
{
    bool isEdited = false;
    std::wstring generatedText;
    std::wstring editedText;
};

/// A value for a parameter of a table, given by a caller rather than by the user.
struct GivenParameterValue
{
    struct Range
    {
        ValueBytes start;
        ValueBytes end;
        std::uint8_t flags; ///< bits of RangeFlag
    };

    std::wstring name;
    std::vector<ValueBytes> discreteValues = {};
    std::vector<Range> ranges = {};

    bool hasValues() const { return !discreteValues.empty() || !ranges.empty(); }
};

/// Stored with the report.
struct QueryOptions
{
    enum Clause { from, where, orderBy, clauseCount };

    std::array<EditedClause, clauseCount> clauses;
    std::wstring text;
    bool keepsLinkOrder = false;
};

class DBDatabaseDefinition final : public FieldDatabase
{
public:
    explicit DBDatabaseDefinition(RDReportDefinition& report);
    DBDatabaseDefinition(const DBDatabaseDefinition&) = delete;
    DBDatabaseDefinition& operator=(const DBDatabaseDefinition&) = delete;
    ~DBDatabaseDefinition();

    RDReportDefinition& getReportDefinition() const { return m_report; }
    static Status getQueryEngineSession(ComPtr<IQueryEngine>& engine);
    QueryOptions& queryOptions() { return m_queryOptions; }

    // Tables. Aliases are unique, and are found whatever their case and the blanks around them.

    const std::vector<QEObjectRef>& getTables() const { return m_tables; }
    /// By alias, when the user's options say so.
    std::vector<QEObjectRef> getSortedTables() const;
    std::size_t getTableCount() const { return m_tables.size(); }
    /// Finds the hidden table too. Empty when there is none.
    QEObjectRef findTableByAlias(std::wstring_view alias) const;
    /// The first that is free of "base_1", "base_2" ...
    std::wstring makeUniqueAlias(std::wstring_view base) const;

    /// Adding and removing cannot be undone, and so empty the undo history.
    Status addTable(QEObjectRef table, const AddTableOptions& options = {});
    Status removeTable(std::wstring_view alias, FieldsInUse fieldsInUse = FieldsInUse::refuse);
    /// Formulas follow.
    Status renameTableAlias(std::wstring_view oldAlias, std::wstring_view newAlias);
    /// A table that is named and saved like the others, but not read. Empty for none.
    void setHiddenTable(QEObjectRef table) { m_hiddenTable = std::move(table); }

    bool tableFieldsInUse(std::wstring_view alias) const;
    bool hasDatabaseFieldsInUse() const;

    // Links

    const std::vector<QELinkRef>& getLinks() const { return m_links; }
    Status createLink(IQEField& from, IQEField& to, JoinFlags flags = {});
    void deleteAllLinks() { m_links.clear(); }
    void removeLinksOfTable(const QEObjectRef& table) { removeLinksBetween(table, table); }
    void removeLinksBetween(const QEObjectRef& a, const QEObjectRef& b);
    std::vector<QELinkGroup> collectLinkGroups() const;
    /// The table's fields that links use, each once.
    std::vector<IQEField*> collectLinkFields(const QEObjectRef& table) const;

    /// Whether one statement cannot read the tables whose fields are in use.
    Status needsSeveralQueries(bool& several) const { return countQueries(true, several); }
    /// The same of all tables.
    Status tablesNeedSeveralQueries(bool& several) const { return countQueries(false, several); }

    // Connections

    /// Each once, in the order of the tables.
    std::vector<QEPropertyBagRef> collectConnections() const;
    /// Empty without a table.
    QEPropertyBagRef getFirstConnection() const;
    std::wstring getQuotePrefix() const;
    /// Data files with relative paths are looked for beside the report.
    void setReportFolder(std::wstring_view reportPath);
    const std::wstring& getReportFolder() const { return m_reportFolder; }

    // Opening and closing connections (connections/DefinitionConnections.cpp)

    /// Opens the connection of every table in order; the first failure ends it. `changed` tells whether the last
    /// logon changed what the connection holds (the user confirmed the logon sheet).
    Status openConnections(const ConnectionOpening& how = {}, bool* changed = nullptr) const;
    /// `tolerate` accepts the failures of dictionary and query drivers that leave the connection usable.
    Status openTableConnection(const QEObjectRef& table, const ConnectionOpening& how, bool tolerate,
                               bool* changed) const;
    /// With `keepShared`, a connection that a reader still uses stays open. The first failure ends it.
    Status closeConnections(bool keepShared) const;
    /// Hands each connection to the session, which lends it the logon of an open connection that it matches. A
    /// query-file connection from a repository is skipped with `skipRepositoryQueries`.
    Status registerConnections(bool skipRepositoryQueries) const;
    /// True when the report has no table or its first table's connection is closed.
    bool isFirstConnectionClosed() const;
    /// The mode in which a caller that allows prompting logs on; at first `whenNeeded`.
    LogonPromptMode getLogonPromptMode() const { return m_logonPromptMode; }
    void setLogonPromptMode(LogonPromptMode mode) { m_logonPromptMode = mode; }
    /// Between the two, a logon that failed fails every later capability request without prompting, so that a
    /// refused logon is asked for only once.
    void beginQuietLogon();
    void endQuietLogon();
    /// The designer's "UpdateRepositoryObjects" when the definition was made.
    bool updatesRepositoryObjects() const { return m_updatesRepositoryObjects; }

    /// What the driver says, but false when the report's tables cannot take part in one statement. Needs no logon.
    bool getCapability(Capability capability) const;
    bool usesSeveralConnections() const { return collectConnections().size() > 1; }
    bool usesSeveralDrivers() const;
    bool allTablesQueryable() const;
    bool hasSpecialLink() const;

    // The engine's objects for fields

    /// By "alias.name".
    Status findField(std::wstring_view qualifiedName, IQEField*& field) const;
    /// For a database field, an SQL expression or a summary of either.
    Status resolveField(const RDFieldDefinition& field, ComPtr<IQEField>& object) const;
    /// The inputs of that name, of all commands and stored procedures.
    std::vector<IQEParameter*> findParametersByName(std::wstring_view name) const;
    /// The functions for the editor of SQL expressions.
    Status getSqlExpressionItems(std::span<const QEFunction>& functions) const;

    // Commands, parameters and replaced tables (commands/)

    /// Opens the table's connection, gives the command its parameters, makes the report's parameter fields for them
    /// and hands it their values, asking the user with `prompt`; then has the command run, so that it knows its
    /// fields. Values remembered under `name` are forgotten first. A failure is shown, and leaves no parameter fields
    /// and no remembered values of the table.
    Status setUpCommandTable(const QEObjectRef& table, const CommandParameterList* parameters, bool prompt,
                             std::wstring_view name = {});
    /// The parameter fields of a command, made again from the list: with `keepSettings` a field that the report has
    /// already keeps its pick list and how it is shown. They wait for the field manager (takePendingParameter).
    void makeCommandParameterFields(const CommandParameterList& parameters, bool keepSettings);
    /// Deletes the fields that wait; those that the field manager took are its own.
    void clearCommandParameters();
    std::size_t getCommandParameterCount() const { return m_commandParameters.size(); }
    /// Lets each stored procedure tell whether the database changed it, and brings the report's fields in line.
    Status checkChangedProcedures(bool check, bool& changed);
    /// After a report is read.
    Status refreshParametersAfterLoad();
    Status openAndRefreshParameters(bool& connectionsChanged, bool& parametersChanged);
    /// Whether the table has an input parameter of a server vendor whose parameters the report treats apart.
    bool hasVendorParameters(const QEObjectRef& table) const;

    /// Gives the table's parameters the values, for verifying and for the queries that give none. A parameter that no
    /// value names keeps the one it has.
    Status passParameterValues(std::span<DSPromptingVarValue* const> values, const QEObjectRef& table) const;
    Status passParameterValues(const std::vector<std::unique_ptr<DSPromptingVarValue>>& values,
                               const QEObjectRef& table) const;
    /// Gathers the values of the table's parameters from the user (`prompt`) or from `given`, hands them over and
    /// remembers them under the table's name. Without either the table's parameters are given no value.
    Status collectTableParameterValues(const QEObjectRef& table, bool prompt,
                                       std::span<const GivenParameterValue> given = {});
    /// The same for a command whose parameters the list describes: an entry's current value, else a command's
    /// default.
    Status collectCommandParameterValues(const QEObjectRef& table, const CommandParameterList& given, bool prompt);
    /// Hands every table the values remembered for it.
    Status passRememberedValues() const;

    /// Replaces the values remembered under the name. An empty list changes nothing.
    void rememberParameterValues(std::wstring_view name, std::vector<std::unique_ptr<DSPromptingVarValue>> values);
    /// Whatever the case; the last group of that name, or every group when the name is empty.
    void forgetParameterValues(std::wstring_view name);
    void forgetAllParameterValues() { forgetParameterValues({}); }
    /// Exactly that name; null for none.
    const std::vector<std::unique_ptr<DSPromptingVarValue>>* findRememberedValues(std::wstring_view name) const;
    void renameRememberedValues(std::wstring_view oldName, std::wstring_view newName);
    /// Gives every remembered value of the field `value`'s values. The number of values changed.
    std::size_t setRememberedFieldValue(const RDPromptingVarFieldDefinition& field, const DSPromptingVarValue& value);
    DSPromptingVarValue* findRememberedValueByFieldId(std::uint16_t fieldNumber) const;

    /// The values of stored procedures' parameters that older reports keep with their database, by parameter name.
    void recordSavedLegacyValue(std::wstring name, ValueBytes value);
    bool lookupSavedLegacyValue(std::wstring_view name, ValueBytes& value) const;

    /// Before `table` takes the place of an old one: a command is set up afresh, with these parameters or its own.
    Status refreshReplacedCommand(const QEObjectRef& table, std::wstring_view name, bool prompt,
                                  const CommandParameterList* parameters);
    /// Describes the old table's fields to the new one: those that it has anew, or all when it has none.
    Status carryFieldsOver(const QEObjectRef& oldTable, const QEObjectRef& newTable);
    /// Binds the report's fields of the old table to the new table's fields at the same positions, where the types
    /// agree; the others go, with their links.
    Status mapFieldsByPosition(const QEObjectRef& oldTable, const QEObjectRef& newTable);
    /// Moves the links on the field to the other, or removes them when there is none.
    void replaceLinkField(IQEField& field, IQEField* replacement);

    /// A qualified name whose table is not found is looked for in the report's only table. Older reports need it.
    void setSingleTableFieldLookup(bool lookup) { m_singleTableFieldLookup = lookup; }

    // Logons and tables for automation, by the tables' positions. A position beyond the last table is
    // DatabaseError::tableNotFound, and the one just after it Status::notSupported.

    Status getTableSessionUserId(std::size_t position, std::wstring& userId) const;
    Status setTableSessionLogon(std::size_t position, std::wstring_view userId, std::wstring_view password) const;
    /// The driver's module, and the logon as the connection has it.
    Status getTableLogonInfo(std::size_t position, std::wstring& driver, LogonInfo& logon) const;
    Status setTableLogonInfo(std::size_t position, const LogonInfo& logon, std::wstring_view password,
                             bool forcePassword) const;
    /// Opens the connection unless the table needs none, as a recordset's does.
    Status testTableConnection(std::size_t position) const;
    /// Has every connection use the driver that the engine has for the name (ServerLogon.h).
    Status convertDatabaseDriver(std::wstring_view driver) const;

    // Waiting for queries

    QEPollCallback& getPollCallback() { return m_pollCallback; }
    /// Cancels the query that is being waited for.
    void requestStop() { m_pollCallback.requestStop(); }

    // Storing. The tables and links go into the document's storage, and the records name them by ids, which hold from
    // each of these two calls until its end. A report without tables needs no storage.

    Status storeDatabaseInformation(CSRecordStream& stream);
    void endSessionSave();
    Status loadFromStorage(CSRecordStream& stream);
    /// Once the report's fields have been read.
    Status endSessionLoad();
    /// Older reports keep their database in the report storage's stream "Database (TLV)" in place of the session.
    Status readLegacyDatabaseStream();

    // FieldDatabase

    Status findColumn(std::wstring_view qualifiedName, DatabaseColumn& column) override;
    void refreshColumn(DatabaseColumn& column) override;
    Status listTables(std::vector<DatabaseTable>& tables) override;
    Status writeColumnReference(CSRecordStream& stream, const DatabaseColumn& column) override;
    Status readColumnReference(CSRecordStream& stream, DatabaseColumn& column) override;
    Status readColumnReference(CSArchive& archive, DatabaseColumn& column) override;
    Status getSQLExpressionType(std::wstring_view text, std::span<RDFieldDefinition* const> fields, ValueType& type,
                                std::int32_t& length) override;
    Status listProcedureParameters(std::vector<DatabaseParameter>& parameters) override;
    Status listCommandParameters(std::vector<DatabaseParameter>& parameters) override;
    /// The parameter fields of commands, in the order of their making.
    std::unique_ptr<RDFieldDefinition> takePendingParameter() override;
    /// Remembered values of the pending field turn to the existing one.
    void replacePendingParameter(const RDPromptingVarFieldDefinition& pending,
                                 RDPromptingVarFieldDefinition& existing) override;

private:
    /// The values last given to the parameters of the table with this alias.
    struct RememberedValues
    {
        std::wstring name;
        std::vector<std::unique_ptr<DSPromptingVarValue>> values;
    };

    Status settleAlias(const QEObjectRef& table, bool ask) const;
    Status getConnectionAt(std::size_t position, QEPropertyBagRef& connection) const;
    std::vector<std::unique_ptr<DSPromptingVarValue>> makeValuesForTable(const QEObjectRef& table) const;
    Status askForValues(std::vector<std::unique_ptr<DSPromptingVarValue>>& values) const;
    void addTableToList(const QEObjectRef& table, std::size_t index);
    void followRenamedValues(std::wstring_view oldAlias, std::wstring_view newAlias);
    std::vector<DatabaseColumn> getReportColumnsOf(std::wstring_view alias) const;
    Status finishTableChange();
    Status countQueries(bool usedTablesOnly, bool& several) const;

    DatabaseColumn describe(IQEField& field) const;
    Status listParameters(QETableKind kind, std::vector<DatabaseParameter>& parameters) const;
    Status createExpression(std::wstring_view text, std::span<RDFieldDefinition* const> dependencies,
                            const RDFieldDefinition* field, ComPtr<IQEExpression>& expression) const;

    IStorage* getStorage() const;
    std::vector<IUnknown*> getObjectsToSave() const;
    Status storeQESession();
    Status writeDatabaseInformation(CSRecordStream& stream) const;
    Status writeObjectId(CSRecordStream& stream, IUnknown* object) const;
    Status loadQESession();
    Status readDatabaseInformation(CSRecordStream& stream);
    template <typename Interface>
    Status readObject(CSRecordStream& stream, ComPtr<Interface>& object) const;
    template <typename Stream>
    Status readFieldReference(Stream& stream, DatabaseColumn& column);

    RDReportDefinition& m_report;
    std::vector<QEObjectRef> m_tables;
    QEObjectRef m_hiddenTable;
    std::vector<QELinkRef> m_links;
    QueryOptions m_queryOptions;
    std::vector<RememberedValues> m_rememberedValues;
    std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>> m_commandParameters;
    std::map<std::wstring, ValueBytes, std::less<>> m_savedLegacyValues;
    bool m_singleTableFieldLookup = false;
    std::wstring m_reportFolder;
    QEPollCallback m_pollCallback;
    LogonPromptMode m_logonPromptMode = LogonPromptMode::whenNeeded;
    bool m_quietLogon = false;
    bool m_quietLogonFailed = false;
    bool m_updatesRepositoryObjects = false;
    ComPtr<IQESessionWriter> m_sessionWriter;
    ComPtr<IQESessionReader> m_sessionReader;
};

} // namespace zentyr
