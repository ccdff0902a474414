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
#include "document/FileVersion.h"
#include "fields/FieldDatabase.h"
#include "framework/Variant.h"
#include "support/com/CSObjectWithProxy.h"

#include <array>
#include <map>
#include <memory>
#include <span>

namespace zentyr {

struct IQEDefinitionObject;

class DSDataSourceParameters;
class DSPromptingVarValue;
struct QETableLocation;
struct QueryParameter;
class RDPromptingVarFieldDefinition;
class RDReportDefinition;
struct CommandParameter;
struct RepositoryCommandDraft;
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

/// The values of a parameter of a table, given by a caller rather than by the user, as automation gives them: each is
/// typed as the parameter is when it is handed over.
struct GivenParameterValue
{
    /// One value, or a range from `start` to `end` whose bounds the flags tell.
    struct Entry
    {
        Variant start;
        Variant end = {};
        bool isRange = false;
        std::uint8_t flags = 0; ///< bits of RangeFlag
    };

    std::wstring name;
    std::vector<Entry> values = {};

    bool hasValues() const { return !values.empty(); }
};

struct AddTableOptions
{
    bool copy = false;           ///< adds a clone, and leaves the given table alone
    bool askOnDuplicate = false; ///< before a table is added under a second alias
    bool openFirst = false;
    bool promptForParameters = false;
    /// The values remembered under the pending name (setPendingAssociationName) go to the table in place of asking.
    bool fromAssociation = false;
    /// Handed to the table's parameters in place of asking. They must outlive the call.
    std::span<const GivenParameterValue> parameterValues = {};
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

/// How `replaceTable` puts one table in the place of another.
struct TableReplacement
{
    bool alsoSubreports = false;
    /// The new table is copied, and the given one left alone.
    bool useCopy = false;
    /// The new table was found in its database rather than made.
    bool lookedUp = false;
    /// For the refresh of a command from the repository. May be null.
    const CommandParameterList* commandParameters = nullptr;
    /// The old table's field definitions are carried over to the new one first.
    bool carriesFieldsOver = false;
    /// The report's fields follow the new table's fields by position rather than by name.
    bool mapsByPosition = false;
    /// The new table's connection is opened before it is added.
    bool opensFirst = false;
};

/// What `replaceConnection` managed. Each table that could not be moved stays where it was.
struct ConnectionMove
{
    bool allMoved = true;
    bool anyMoved = false;
};

/// How report fields are matched to database fields that changed.
enum class FieldMappingType : std::int16_t { automatic = 0, prompt = 1, byEvent = 2 };

/// Bits of what a verification found.
namespace VerifyFinding {
inline constexpr std::uint32_t tableFailed = 0x1; ///< or the table is gone
inline constexpr std::uint32_t openingFailed = 0x2;
inline constexpr std::uint32_t logonFailed = 0x4;
inline constexpr std::uint32_t tableMoved = 0x8; ///< or its alias was mended
inline constexpr std::uint32_t tableChanged = 0x10;
inline constexpr std::uint32_t fieldsAddedOrRemoved = 0x10000;
inline constexpr std::uint32_t fieldsChanged = 0x20000;
} // namespace VerifyFinding

struct VerifyConnectionsRequest
{
    /// "The database is up to date." is not shown.
    bool quiet = false;
    /// The values of the report's parameters, for the tables that take parameters.
    std::span<DSPromptingVarValue* const> parameters = {};
    /// SIZE_MAX for every table.
    std::size_t tableIndex = SIZE_MAX;
    /// Changes are found and told, but nothing is mended, shown or removed.
    bool reportOnly = false;
    /// Only the tables that the report's verification options name.
    bool refreshMode = false;
    /// Mending counts as a change of the report, and tables that are gone may be removed.
    bool appliesChanges = true;
    /// The logon sheet may be shown for a connection that needs it.
    bool mayPrompt = true;
};

struct VerifyConnectionsResult
{
    std::uint32_t findings = 0; ///< bits of VerifyFinding
    bool connectionsChanged = false;
    bool updated = false;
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

/// Stored with the report.
struct QueryOptions
{
    enum Clause { from, where, orderBy, clauseCount };

    std::array<EditedClause, clauseCount> clauses;
    std::wstring text;
    bool keepsLinkOrder = false;
};

class DBDatabaseDefinition final : public FieldDatabase, public CSObjectWithProxy
{
public:
    explicit DBDatabaseDefinition(RDReportDefinition& report);
    DBDatabaseDefinition(const DBDatabaseDefinition&) = delete;
    DBDatabaseDefinition& operator=(const DBDatabaseDefinition&) = delete;
    ~DBDatabaseDefinition() override;

    /// The report's. A host that holds the definition's automation object keeps it alive.
    ObjectDocument* getDocument() const override;

    RDReportDefinition& getReportDefinition() const { return m_report; }
    static Status getQueryEngineSession(ComPtr<IQueryEngine>& engine);
    QueryOptions& queryOptions() { return m_queryOptions; }
    /// The user's text `newText` of the query in place of `oldText`, the text that the query engine wrote: its FROM,
    /// WHERE and ORDER BY clauses that differ from the old text's replace the engine's own in every later query, and
    /// are stored with the report.
    void overrideQuery(std::wstring_view newText, std::wstring_view oldText);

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
    /// While the definition is read, before the report has fields: the table joins the list as it stands.
    void appendReadTable(QEObjectRef table) { m_tables.push_back(std::move(table)); }
    /// A table that is named and saved like the others, but not read. Empty for none.
    void setHiddenTable(QEObjectRef table) { m_hiddenTable = std::move(table); }

    bool tableFieldsInUse(std::wstring_view alias) const;
    bool hasDatabaseFieldsInUse() const;

    // Links

    const std::vector<QELinkRef>& getLinks() const { return m_links; }
    Status createLink(IQEField& from, IQEField& to, JoinFlags flags = {});
    /// After the others: a link of the engine's that the definition did not have yet.
    void addLink(QELinkRef link) { m_links.push_back(std::move(link)); }
    void deleteAllLinks() { m_links.clear(); }
    void removeLinksOfTable(const QEObjectRef& table) { removeLinksBetween(table, table); }
    void removeLinksBetween(const QEObjectRef& a, const QEObjectRef& b);
    std::vector<QELinkGroup> collectLinkGroups() const;
    /// The table's fields that links use, each once.
    std::vector<IQEField*> collectLinkFields(const QEObjectRef& table) const;
    /// The link diagram's layout text and view setting, as the table-linking control gives them: the link page keeps
    /// them here between its showings. Empty and 0 at first.
    const std::wstring& getLinkLayout() const { return m_linkLayout; }
    void setLinkLayout(std::wstring layout) { m_linkLayout = std::move(layout); }
    std::int16_t getLinkViewSetting() const { return m_linkViewSetting; }
    void setLinkViewSetting(std::int16_t setting) { m_linkViewSetting = setting; }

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
    /// Whether some table is on another database than the first. Tables that a host added one by one to one
    /// database each have a connection of their own, which borrows the logon of the first: they count as one.
    bool usesSeveralConnections() const;
    bool usesSeveralDrivers() const;
    bool allTablesQueryable() const;
    bool hasSpecialLink() const;

    // Moving tables to other places and connections (location/)

    /// Keeps the old table's alias, and brings the report's fields and links to the new table. When the new table
    /// cannot be added, the old one stays.
    Status replaceTable(const QEObjectRef& oldTable, QEObjectRef newTable, const TableReplacement& how);
    /// Of the tables of subreports, those on the old table's connection with its name and alias.
    Status replaceTableInSubreports(const QEObjectRef& oldTable, const QEObjectRef& newTable,
                                    const TableReplacement& how);
    /// Finds the table in the connection, or makes the command anew there.
    Status moveTableToConnection(const QEObjectRef& oldTable, const QEPropertyBagRef& connection, bool alsoSubreports,
                                 bool useCopy);
    Status moveTableInSubreportsToConnection(const QEObjectRef& oldTable, const QEPropertyBagRef& connection,
                                             bool useCopy, bool lookedUp);
    /// Every table on `oldConnection`. With `moveOnly` each is moved as it is, without a look in the new database.
    Status replaceConnection(const QEPropertyBagRef& oldConnection, const QEPropertyBagRef& newConnection,
                             bool alsoSubreports, bool moveOnly, ConnectionMove& moved);
    /// The same in each subreport too.
    Status replaceConnectionEverywhere(const QEPropertyBagRef& oldConnection, const QEPropertyBagRef& newConnection,
                                       bool alsoSubreports, bool moveOnly, ConnectionMove& moved);
    /// The table of `connection` that stands for the old one, by its preferred name or its own. Empty when none.
    Status findCorrespondingTable(const QEObjectRef& oldTable, const QEPropertyBagRef& connection,
                                  QEObjectRef& found) const;
    /// A command made anew on `connection` from the old one's text. Empty for a table that is not a command.
    Status recreateCommand(const QEObjectRef& oldTable, const QEPropertyBagRef& connection, QEObjectRef& made);
    /// The command of `oldTable` on `target`, with its parameters, under `name` or the old one's name.
    Status recreateCommandTable(const QEObjectRef& oldTable, std::wstring_view commandText, std::wstring_view name,
                                const QEPropertyBagRef& target, const CommandParameterList* parameters,
                                QEObjectRef& made);
    /// Gives each parameter that has no value yet the current value of the report's parameter of its name.
    void fillCommandParameterValues(CommandParameterList& parameters) const;
    /// Of a command; of a query connection's table, the SQL text of its query definition, which `definition` takes
    /// when given. DatabaseError::invalidArgument for another table.
    Status getCommandText(const QEObjectRef& table, std::wstring& text,
                          ComPtr<IQEDefinitionObject>* definition = nullptr) const;
    /// Hands the values of the report's parameters to the tables that take parameters.
    Status passStoredProcedureParameters(std::span<DSPromptingVarValue* const> values) const;

    /// Moves the table with this alias to `location` (another name, file or database) and, when a connection text
    /// is given, to the connection that it describes, with `driver` or else the table's own driver.
    Status setTableLocation(std::wstring_view alias, std::wstring_view location, std::wstring_view connectionText,
                            std::wstring_view driver);
    /// An empty alias and location move every table that `target` has.
    Status setTableLocationOnConnection(std::wstring_view alias, std::wstring_view location,
                                        const QEPropertyBagRef& target,
                                        const CommandParameterList* parameters = nullptr);
    /// Carries the properties of the table's connection that `target` lacks over to it, where the drivers agree
    /// (those of a query connection's root). A query connection takes them into its query definition's logon.
    Status mergeConnectionProperties(std::wstring_view alias, const QEPropertyBagRef& target) const;
    /// The root connection of a query connection: of the definition that it holds as an object, else of its saved
    /// one (buildRootConnection). Status::notSupported for another connection.
    Status getRootConnection(const QEPropertyBagRef& queryConnection, QEPropertyBagRef& root) const;

    // Verifying the tables against their databases (location/Verification.cpp)

    Status verifyConnections(const VerifyConnectionsRequest& request, VerifyConnectionsResult& result);
    FieldMappingType getFieldMappingType() const { return m_fieldMappingType; }
    void setFieldMappingType(FieldMappingType type) { m_fieldMappingType = type; }
    /// Brings the report's fields of `table` to the fields of `target`: the table as the database has it now, or the
    /// table that takes its place.
    Status mapChangedFields(const QEObjectRef& table, const QEObjectRef& target);

    // For the designer's logon commands

    /// Whether any connection of the process is open.
    static bool canEnableLogOffServer();
    /// The data explorer, in which the user logs on to servers and off them. Status::userCancelled unless confirmed.
    static Status showDataExplorer();
    /// Whether a table whose fields are in use is on a driver that can show its SQL.
    bool canShowSQLQuery() const;
    DateTimeConversion getConvertDateTimeType() const;

    // The engine's objects for fields

    /// By "alias.name".
    Status findField(std::wstring_view qualifiedName, IQEField*& field) const;
    /// By its name in the table of the alias (or in the only table, where lookups are by field alone); "The field
    /// '%1s' could not be found." with the field's name when there is none.
    Status findFieldInTable(std::wstring_view name, std::wstring_view alias, IQEField*& field) const;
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
    /// Makes the parameter fields that the parameters of the report's query connections lack, and remaps the report's
    /// database fields; `changed` is set when a connection has parameters. Without `check` it does nothing.
    Status refreshConnectionParameters(bool check, bool& changed);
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
    /// The values of one run for the parameters of the report's commands and stored procedures, which a query takes
    /// in place of those that the tables were given. Sets without values are left out. The parameters of a field
    /// typed behind a password mask keep their values out of the query's text.
    Status makeQueryParameters(std::span<DSPromptingVarValue* const> values,
                               std::vector<QueryParameter>& parameters) const;
    /// The current values of the report's parameters, as its document keeps them; null when it keeps none.
    const DSDataSourceParameters* findReportParameterValues() const;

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

    /// A command table with the new text takes the place of `table`, and the saved data goes.
    Status replaceCommandTable(const QEObjectRef& table, QEObjectRef& newTable, std::wstring_view commandText,
                               const CommandParameterList* parameters, bool lookedUp);
    /// Asks the query builder named for the connection's provider (QueryBuilderCall.h), or else the user
    /// (AddCommandPrompt.h), for the command's new text, and replaces the table until that succeeds.
    /// Status::userCancelled when the user gives up; a builder that is named but cannot be made leaves the table,
    /// answering as a review.
    Status editCommandTable(const QEObjectRef& table, HWND parent, bool reviewOnly, bool lookedUp);
    /// Lets each table of the repository be brought up to date as its connection opens.
    void refreshRepositoryObjects(bool refresh);
    /// A table of the repository becomes one of the report's own: a new query connection with the old one's visible
    /// properties but "Repository URI", and its query, takes its place, and the saved data goes. Nothing changes when
    /// the new connection offers no table.
    Status disconnectFromRepository(const QEObjectRef& table);
    /// The table as a command object of the repository's registered class: its command text, its source (for a query
    /// connection the source of its query definition, else the repository's description of its connection) and, when
    /// the text has a parameter marker, its parameters. OleError::callFailed when the object cannot be made or given
    /// these; Status::notSupported for a query connection whose query definition cannot be read. A query connection is
    /// handed the command as its "Query Definition" and must then still give its saved query.
    Status makeRepositoryCommand(const QEObjectRef& table, RepositoryCommandDraft& draft) const;
    /// Publishes the table as a command object of the repository, in the folder and under the name that the user
    /// picks in the repository's dialog. A cancelled publication changes nothing and gives Status::ok; neither does a
    /// failed one.
    Status addTableToRepository(const QEObjectRef& table);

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
    /// The remembered values that the next table added from them takes (AddTableOptions::fromAssociation).
    void setPendingAssociationName(std::wstring name) { m_pendingAssociationName = std::move(name); }

    // What the conversion of an older report notes.

    bool isConverted() const { return m_isConverted; }
    void setConverted(bool converted) { m_isConverted = converted; }
    /// The version of the file whose database was converted.
    const FileVersion& getSourceVersion() const { return m_sourceVersion; }
    void setSourceVersion(const FileVersion& version) { m_sourceVersion = version; }

    // Query files of the older SQL query designer and dictionaries, as connections (definition/QueryFiles.cpp).

    /// Reads the query file at `path`, or else the copy at `copyPath` (which is then deleted), into a connection of
    /// the query driver: the one given, or a new one. With `addTables` its table joins the report's; with `remap` the
    /// report's fields follow a query that had to change.
    Status openQueryFile(const std::wstring& path, const std::wstring& copyPath, bool remap,
                         QEPropertyBagRef& connection, bool addTables);
    /// A connection of the dictionary driver that keeps `dictionary` (the value naming its file), and its tables.
    Status openDictionary(const VARIANT& dictionary);
    /// Adds each table of the connection, logged on first (the logon sheet as often as the logon needs it), under an
    /// alias of its own, each linked to the one before.
    Status addConnectionTables(const QEPropertyBagRef& connection);
    /// Once its tables are loaded: logs on the dictionary connections that are closed, and reads each query
    /// connection's query file again where it is found (the saved query goes on where it is not, or where the
    /// connection says to use it), storing its query settings again.
    Status refreshQueryConnections();
    /// The connection through which a query connection's saved query reaches its data: a new connection with the
    /// logon properties of the query definition (the names of the old logon renamed to the engine's) and, hidden, the
    /// property "RootConnection" holding the query connection. Left empty for any other connection, and for a query
    /// connection made from a query file or from the repository.
    Status buildRootConnection(const QEPropertyBagRef& queryConnection, QEPropertyBagRef& root) const;
    /// A new connection of the session in `connection`, holding copies of the definition's logon properties.
    Status copyLogonProperties(IQEDefinitionObject* definition, QEPropertyBagRef& connection) const;

    // Logons and tables for automation, by the tables' positions. A position beyond the last table is
    // DatabaseError::tableNotFound, and the one just after it Status::notSupported.

    Status getTableSessionUserId(std::size_t position, std::wstring& userId) const;
    Status setTableSessionLogon(std::size_t position, std::wstring_view userId, std::wstring_view password) const;
    /// The driver's module, and the logon as the connection has it.
    Status getTableLogonInfo(std::size_t position, std::wstring& driver, LogonInfo& logon) const;
    Status setTableLogonInfo(std::size_t position, const LogonInfo& logon, std::wstring_view password,
                             bool forcePassword) const;
    /// The command, or the recordset, and then the table that the location names, on a new connection; with a
    /// recordset and no location, every table that it has.
    Status addTableWithLogon(std::wstring_view driver, std::wstring_view connectionText,
                             const QETableLocation& location, QEObjectRef& table, bool promptForParameters,
                             std::span<const GivenParameterValue> parameterValues = {});
    Status addCommandTableFromLocation(const QEPropertyBagRef& connection, const QETableLocation& location,
                                       QEObjectRef& table);
    Status addObjectTableFromLocation(const QEPropertyBagRef& connection, const QETableLocation& location,
                                      QEObjectRef& table);
    /// The host's recordset takes the place of the table. DatabaseError::invalidArgument for a value that is no object,
    /// or for a data tag other than that of a recordset.
    Status attachDataObject(std::size_t position, std::int32_t dataTag, const VARIANT& data);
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

    /// While the database is deferred the record engine asks nothing of it, and reads only saved records. A new or
    /// loaded definition is not deferred, and the flag is not stored: otherwise a report would print made-up records.
    bool isDatabaseDeferred() const { return m_isDatabaseDeferred; }
    void setDatabaseDeferred(bool deferred) { m_isDatabaseDeferred = deferred; }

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
    // Merging connection properties (location/MergedProperties.cpp)

    /// A new connection's properties: the first's, then the second's, which win.
    Status makeMergedProperties(const QEPropertyBagRef& first, const QEPropertyBagRef& second,
                                ComPtr<IQEConnection>& merged) const;
    /// Those of the connection, or of its root for a query connection.
    Status copyConnectionProperties(const QEPropertyBagRef& connection, IQEProperties* target) const;
    Status mergeIntoConnection(const QEPropertyBagRef& source, const QEPropertyBagRef& target) const;
    Status mergeIntoQueryDefinition(const QEPropertyBagRef& source, const QEPropertyBagRef& target) const;

    /// The repository's dialog, then the new query connection whose table takes the old one's place; `isReplaced`
    /// says whether it did.
    Status publishRepositoryCommand(const QEObjectRef& table, RepositoryCommandDraft& draft, bool& isReplaced);

    /// The values last given to the parameters of the table with this alias.
    struct RememberedValues
    {
        std::wstring name;
        std::vector<std::unique_ptr<DSPromptingVarValue>> values;
    };

    Status settleAlias(const QEObjectRef& table, bool ask) const;
    Status getConnectionAt(std::size_t position, QEPropertyBagRef& connection) const;
    /// With `askedForOnly`, a command's parameter that the engine gives another mode than 0 gets none: the engine
    /// has its value in another way.
    std::vector<std::unique_ptr<DSPromptingVarValue>> makeValuesForTable(const QEObjectRef& table,
                                                                         bool askedForOnly = false) const;
    Status askForValues(std::vector<std::unique_ptr<DSPromptingVarValue>>& values) const;
    void addTableToList(const QEObjectRef& table, std::size_t index);
    void followRenamedValues(std::wstring_view oldAlias, std::wstring_view newAlias);
    Status giveParameterValues(const QEObjectRef& table, const AddTableOptions& options);
    std::vector<DatabaseColumn> getReportColumnsOf(std::wstring_view alias) const;
    Status finishTableChange();
    Status countQueries(bool usedTablesOnly, bool& several) const;
    Status settleReplacementAlias(const QEObjectRef& oldTable, const QEObjectRef& newTable);
    Status prepareReplacement(const QEObjectRef& oldTable, const QEObjectRef& newTable, const TableReplacement& how);
    bool isVerificationWanted(const QEObjectRef& table) const;
    Status verifyTable(const QEObjectRef& table, const VerifyConnectionsRequest& request,
                       VerifyConnectionsResult& result, bool& changed, bool& shown);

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
    std::wstring m_linkLayout;
    std::int16_t m_linkViewSetting = 0;
    QueryOptions m_queryOptions;
    std::vector<RememberedValues> m_rememberedValues;
    std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>> m_commandParameters;
    std::map<std::wstring, ValueBytes, std::less<>> m_savedLegacyValues;
    bool m_singleTableFieldLookup = false;
    std::wstring m_pendingAssociationName;
    bool m_isConverted = false;
    FileVersion m_sourceVersion;
    std::wstring m_reportFolder;
    QEPollCallback m_pollCallback;
    LogonPromptMode m_logonPromptMode = LogonPromptMode::whenNeeded;
    FieldMappingType m_fieldMappingType = FieldMappingType::prompt;
    bool m_quietLogon = false;
    bool m_quietLogonFailed = false;
    bool m_updatesRepositoryObjects = false;
    ComPtr<IQESessionWriter> m_sessionWriter;
    ComPtr<IQESessionReader> m_sessionReader;
    bool m_isDatabaseDeferred = false;
};

} // namespace zentyr
