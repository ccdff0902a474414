/*
 * Builds the query engine's connections, tables, fields and links from the values of an older
 * report and puts them into a database definition. Version and options are set first; then a
 * stored query file or dictionary is opened, or else connections, tables and links are converted
 * in this order, as each step uses the engine objects that the one before left in the model. The
 * model changes on the way: tables gain connection keys and engine objects, and their query texts
 * are used up. Many refusals only leave out the item concerned, so success does not mean that all
 * of it was converted.
 */
#include "database/legacy/LegacyDatabaseConversion.h"

#include "database/DBDatabaseDefinition.h"
#include "database/DatabaseMessages.h"
#include "database/legacy/LegacyDatabaseSection.h"
#include "database/query/LinkOrder.h"
#include "framework/ComPtr.h"
#include "framework/ResourceStrings.h"
#include "framework/Variant.h"
#include "model/RDReportDefinition.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "support/strings/PathText.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace zentyr {
namespace {

constexpr wchar_t odbcDriver[] = L"odbc";

/// Direct-access file drivers, named by the server type of their connection.
constexpr std::wstring_view directAccessTypes[] = {L"p2b", L"pdb", L"p2ir", L"pdir"};
/// SQL server drivers, named by the old module of their connection.
constexpr std::wstring_view sqlServerModules[] = {
    L"p2sdb2",   L"p2sifmx",  L"p2ssql",  L"p2ssyb10", L"p2sora7",  L"p2sodbc", L"p2soledb", L"p2sbaan",
    L"p2sbnirt", L"p2smscrm", L"p2srfc",  L"pdsdb2",   L"pdsifmx",  L"pdssql",  L"pdssyb10", L"pdsora7",
    L"pdsodbc",  L"pdsoledb", L"pdsbaan", L"pdsbnirt", L"pdsmscrm", L"pdsrfc"};
/// Extensions that a file's name keeps.
constexpr std::wstring_view fileExtensions[] = {L"csv", L"txt", L"xls", L"dbf", L"db"};
/// Server types whose locations are names as they stand, dots and all.
constexpr std::wstring_view wholeNameTypes[] = {L"Local File System", L"Exchange Folders/Address Book", L"Outlook"};

// The lists hold beginnings, not whole names: "P2SORA7.DLL" matches "p2sora7". An empty text
// matches nothing in them.
bool beginsWithAny(std::wstring_view text, std::span<const std::wstring_view> prefixes)
{
    return std::ranges::any_of(prefixes,
                               [text](std::wstring_view prefix) { return startsWith(text, prefix, Case::ignore); });
}

/// A table of the Btrieve driver that names its dictionary; the tables of one dictionary share a connection.
bool isBtrieveTable(const LegacyTable& table)
{
    return table.hasDictionary != 0 && equalsNoCase(table.moduleName, L"PDBBTRV.DLL");
}

/// The conversion of one block into one definition.
class Conversion
{
public:
    Conversion(DBDatabaseDefinition& database, LegacyDatabaseModel& model) : m_database(database), m_block(model) {}

    /// The model as read, or the failure of reading it.
    Status run(Status read);

private:
    void copyReportOptions() const;
    Status convertConnection(LegacyConnection& entry) const;
    Status convertTable(LegacyTable& table);
    Status createTable(LegacyTable& table, LegacyConnection& entry);
    Status groupBtrieveTables();
    Status convertLink(const LegacyReportLink& link);
    Status addFieldPair(const LegacyReportLink& link, std::size_t pair, const LegacyTable& to, JoinFlags flags);
    bool setSiblingLookupKinds(const LegacyReportLink& link);
    Status applyIndexInUse(const LegacyReportLink& link) const;
    Status orderLinks();

    const LegacyTable* findTable(std::wstring_view alias) const;
    LegacyConnection* findConnection(std::wstring_view alias) const;
    bool isDirectAccessTable(std::wstring_view alias) const;
    bool isSqlServerTable(std::wstring_view alias) const;
    bool linksAcrossConnections(const LegacyReportLink& link) const;

    DBDatabaseDefinition& m_database;
    LegacyDatabaseModel& m_block;
};

/// The lookup join of an older lookup kind; none for another value.
std::optional<QEJoin> lookupJoin(std::uint16_t lookupKind)
{
    switch (lookupKind) {
    case 0: return QEJoin::lookUpParallel;
    case 1: return QEJoin::lookUpProduct;
    case 2: return QEJoin::lookUpSeries;
    default: return std::nullopt;
    }
}

// One older code holds both the join and the comparison: 5 is a right outer join on equality, 9 an
// inner join on greater-or-equal. Codes 4 and 6 give the same result, and a code outside 4 to 11
// becomes an inner join on equality.
JoinFlags joinOfCode(std::uint16_t code)
{
    switch (code) {
    case 4:
    case 6: return {QEJoin::leftOuter, QELinkComparison::equal};
    case 5: return {QEJoin::rightOuter, QELinkComparison::equal};
    case 7: return {QEJoin::inner, QELinkComparison::greater};
    case 8: return {QEJoin::inner, QELinkComparison::less};
    case 9: return {QEJoin::inner, QELinkComparison::greaterOrEqual};
    case 10: return {QEJoin::inner, QELinkComparison::lessOrEqual};
    case 11: return {QEJoin::inner, QELinkComparison::notEqual};
    default: return {QEJoin::inner, QELinkComparison::equal};
    }
}

} // namespace

// Takes the last part of a location. Without a closing backtick the parts are split at dots, so
// "db.dbo.Orders" gives "Orders"; with one, the text after the backtick before it is taken, so
// "`db`.`Orders`" gives "Orders" too.
std::wstring legacyTableName(std::wstring_view location, std::wstring_view serverType)
{
    if (location.empty())
        return {};
    const bool quoted = location.back() == L'`';
    const wchar_t separator = quoted ? L'`' : L'.';
    const std::size_t end = quoted ? location.size() - 1 : location.size();
    const std::size_t found = location.substr(0, end).rfind(separator);
    if (found == std::wstring_view::npos)
        return std::wstring(location.substr(0, end));
    const std::wstring_view after = location.substr(found + 1, end - found - 1);
    // Without this, "sales.dbf" would be cut down to "dbf". The extension is compared without
    // regard to case, the server type exactly.
    const bool keepsWhole =
        std::ranges::any_of(fileExtensions, [after](std::wstring_view each) { return equalsNoCase(after, each); }) ||
        std::ranges::find(wholeNameTypes, serverType) != std::end(wholeNameTypes);
    return std::wstring(keepsWhole ? location.substr(0, end) : after);
}

// Strips what older reports wrote around a location. The call form goes first: "db.Proc(Sales;1)"
// loses "Proc(" and its last closing parenthesis and becomes "db.Sales;1".
std::wstring legacyEngineLocation(std::wstring_view location, std::wstring_view driver)
{
    std::wstring copy(location);
    if (const std::size_t call = copy.find(L"Proc("); call != std::wstring::npos) {
        copy.erase(call, 5);
        // A parenthesis before the place of the call does not belong to it and stays.
        if (const std::size_t close = copy.rfind(L')'); close != std::wstring::npos && close >= call)
            copy.erase(close, 1);
    }
    const auto isQuote = [](wchar_t character) { return character == L'"' || character == L'\'' || character == L'`'; };
    // A closing quote is removed only when an opening one was, and the two need not be of the same
    // kind. Locations of the OLAP driver keep their quotes.
    if (!copy.empty() && isQuote(copy.front()) && !equalsNoCase(driver, L"ztdb_olap.dll")) {
        copy.erase(0, 1);
        if (!copy.empty() && isQuote(copy.back()))
            copy.pop_back();
    }
    return copy;
}

Status Conversion::run(Status read)
{
    // The version goes into the definition before the result of reading is looked at, so it is set
    // even when reading failed.
    const LegacyVersionStamp& stamp = m_block.version;
    m_database.setSourceVersion({stamp.major, stamp.minor, static_cast<std::uint8_t>(stamp.letter)});
    RETURN_IF_ERROR(read);
    copyReportOptions();

    if (!m_block.fileSection.empty()) {
        // The report read a query file or a dictionary: the block's connections, tables and links are not its own.
        if (!m_block.isQueryFile) {
            m_database.setConverted(true);
            return m_database.openDictionary(Variant(std::wstring_view(m_block.path)));
        }
        m_database.setSingleTableFieldLookup(true);
        QEPropertyBagRef connection;
        return m_database.openQueryFile(m_block.path, m_block.extractedPath(), false, connection, true);
    }

    for (const auto& [number, entry] : m_block.connections) {
        if (!entry)
            return reportError(Status::notSupported);
        // A failure here is not final: convertTable tries again for a table whose connection still
        // has no engine object.
        ignoreStatus(convertConnection(*entry));
    }
    // Must come before the tables are converted, since convertTable makes a separate connection
    // for a table whose key is still negative. Connections added from here on get their engine
    // object in convertTable.
    RETURN_IF_ERROR(groupBtrieveTables());

    Status last = Status::ok;
    for (const auto& [number, table] : m_block.tables) {
        if (!table)
            return reportError(Status::notSupported);
        // Overwritten by each table, in ascending order of their numbers, so after the loop it
        // holds the result of the highest one.
        last = convertTable(*table);
        if (succeeded(last) && table->converted)
            m_database.appendReadTable(QEObjectRef(table->converted));
    }
    // Only the last table's failure fails the conversion; earlier tables that failed are left out.
    if (failed(last))
        return last;
    // Errors that earlier, left-out tables recorded must not remain current once the conversion
    // goes on.
    clearCurrentError();

    // A link that cannot be converted is left out; the error of a field that was not found stays the current one.
    for (const auto& link : m_block.links) {
        if (!link)
            return reportError(Status::notSupported);
        ignoreStatus(convertLink(*link));
        if (isDirectAccessTable(link->fromTable))
            RETURN_IF_ERROR(applyIndexInUse(*link));
    }
    // Waits until all links are made, because the order of one link depends on the tables that the
    // others join.
    RETURN_IF_ERROR(orderLinks());

    QueryOptions& query = m_database.queryOptions();
    const std::array<LegacyQueryGroup, 3> groups = m_block.header.extension.queryGroups();
    // The stored groups and the engine's clauses are in the same order, so one index serves both.
    for (std::size_t clause = 0; clause < QueryOptions::clauseCount; ++clause)
        query.clauses[clause] = {groups[clause].flag != 0, groups[clause].generatedText, groups[clause].editedText};
    return Status::ok;
}

void Conversion::copyReportOptions() const
{
    m_database.setConverted(true);
    const LegacyDatabaseOptions& legacy = m_block.header.options;
    const auto word = [&legacy](LegacyDatabaseOption option) { return legacy.word(static_cast<std::size_t>(option)); };
    const auto on = [&word](LegacyDatabaseOption option) { return word(option) != 0; };
    RDReportOptions& options = m_database.getReportDefinition().options();
    options.useIndexForSpeed = on(LegacyDatabaseOption::useIndexForSpeed);
    // A word above the last known conversion is not cast; the option then keeps the value it had.
    if (const auto type = word(LegacyDatabaseOption::convertDateTimeType);
        type <= static_cast<std::uint16_t>(DateTimeConversion::keep))
        options.convertDateTimeType = static_cast<DateTimeConversion>(type);
    options.convertNullFieldToDefault = on(LegacyDatabaseOption::convertNullFieldToDefault);
    // The word is the user's "CaseSensitiveSQLData": 1 compares with regard to case.
    options.caseSensitiveSQLData = on(LegacyDatabaseOption::caseSensitiveSQLData);
    options.performQueriesAsynchronously = on(LegacyDatabaseOption::performQueriesAsynchronously);
    options.selectDistinctRecords = on(LegacyDatabaseOption::selectDistinctRecords);
    options.verifyOnFirstRefresh = on(LegacyDatabaseOption::verifyOnEveryPrint);
    // The four options that have no automation name: three words that the report only carries, and the distinct
    // values of browsing.
    options.optionsWord7 = word(LegacyDatabaseOption::optionA);
    options.optionsWord9 = word(LegacyDatabaseOption::optionB);
    options.optionsWord16 = word(LegacyDatabaseOption::optionC);
    options.selectDistinctDataForBrowsing = on(LegacyDatabaseOption::optionD);

    // No stored word is read for this option, so without a forced value it stays as the report's
    // options have it.
    const std::int32_t otherNulls = getDatabaseOptions().overrideConvertOtherNullsToDefault;
    if (otherNulls == DatabaseOptions::forcedOn)
        options.convertOtherNullsToDefault = true;
    else if (otherNulls == DatabaseOptions::forcedOff)
        options.convertOtherNullsToDefault = false;
}

Status Conversion::convertConnection(LegacyConnection& entry) const
{
    ComPtr<IQueryEngine> engine;
    if (failed(DBDatabaseDefinition::getQueryEngineSession(engine)))
        return reportError(Status::notSupported);
    const std::wstring driver = entry.getDriverKind();
    std::vector<LegacyConnectionProperty> logon;
    // Decides between two ways. With a connection text, the text is handed over whole, and the
    // listed properties that the bag then holds only get their descriptions. Without one, each
    // listed property is made by hand as a string.
    const std::wstring text = entry.buildPreQEConnectionInfo(logon);

    ComPtr<IQEConnection> connection;
    if (FAILED(engine->createConnection(connection.put())) || !connection)
        return reportError(Status::notSupported);
    // Refusals from here on leave a connection that lacks what was refused.
    (void)connection->setDriverName(driver);
    IQEProperties* bag = nullptr;
    if (!text.empty()) {
        (void)connection->setConnectionText(text);
        bag = connection->properties();
    } else if ((bag = connection->properties())) {
        for (const LegacyConnectionProperty& each : logon) {
            ComPtr<IQEProperty> property;
            // A property that the engine cannot make is skipped, and the rest are still added.
            if (FAILED(engine->createProperty(property.put())) || !property)
                continue;
            (void)property->setName(each.name);
            (void)property->setLocalizedName(each.description);
            property->setValueType(QEValueType::string);
            (void)property->setValue(Variant(std::wstring_view(each.value)));
            (void)bag->add(property.get());
        }
    }
    if (bag) {
        // Found anywhere in the driver's name and without regard to case, so a name such as
        // "ztdb_odbc.dll" counts as well.
        if (findNoCase(driver, odbcDriver) != std::wstring::npos) {
            ComPtr<IQEProperty> property;
            if (SUCCEEDED(engine->createProperty(property.put())) && property) {
                (void)property->setName(L"UseDSNProperties");
                property->setValueType(QEValueType::boolean);
                VARIANT yes{};
                yes.vt = VT_BOOL;
                // Automation's true is -1, not 1.
                yes.boolVal = VARIANT_TRUE;
                (void)property->setValue(yes);
                (void)property->setLocalizedName(loadString(DatabaseText::useDsnPropertiesProperty));
                (void)bag->add(property.get());
            }
        }
        if (!text.empty()) {
            for (const LegacyConnectionProperty& each : logon) {
                if (IQEProperty* found = bag->find(each.name))
                    (void)found->setLocalizedName(each.description);
            }
        }
    }
    // Stored last, so a null connection tells convertTable that this conversion has not succeeded
    // yet.
    entry.connection = std::move(connection);
    return Status::ok;
}

Status Conversion::convertTable(LegacyTable& table)
{
    ComPtr<IQueryEngine> engine;
    if (failed(DBDatabaseDefinition::getQueryEngineSession(engine)))
        return reportError(Status::notSupported);
    // A negative key means that the report gave the table no connection, so one is found or made
    // from the table's own texts. Tables with the same logon then share an entry.
    if (table.connectionKey < 0) {
        std::wstring server = table.hasDictionary != 0 ? table.dictionary : table.server;
        if (table.hasDictionary == 0 && server.empty()) {
            // The two texts are joined as they stand, with no separator added: "C:\data\" and
            // "sales.dbf" give "C:\data\sales.dbf".
            server = table.directory + table.location;
            table.isFileMade = true;
        }
        table.connectionKey = addLegacyConnection(m_block.connections, table.moduleName, server, {}, table.user,
                                                  nullptr, table.moduleName);
    }
    // Also catches the case where no connection could be added: a key that is not in the map is an
    // error here.
    const auto found = m_block.connections.find(table.connectionKey);
    if (found == m_block.connections.end() || !found->second)
        return reportError(Status::notSupported);
    LegacyConnection& entry = *found->second;
    // Reached for entries that were added after the first pass over the connections, and for those
    // whose conversion failed then.
    if (!entry.connection)
        RETURN_IF_ERROR(convertConnection(entry));
    if (!entry.connection)
        return reportError(Status::notSupported);

    // The driver belongs to the connection, so the change also holds for the other tables that
    // share it.
    if (table.name == L"rdo" && equalsNoCase(entry.connection->driverName(), L"ztdb_ado.dll"))
        (void)entry.connection->setDriverName(odbcDriver);
    // Must be set before createTable, which chooses the table's name and location by this flag.
    if (entry.getServerType() == L"Active Data (Field Definitions Only)")
        table.isFileMade = true;
    return createTable(table, entry);
}

Status Conversion::createTable(LegacyTable& table, LegacyConnection& entry)
{
    const bool isBtrieve = isBtrieveTable(table);
    QETableKind kind = table.isStoredProcedure() ? QETableKind::storedProcedure : QETableKind::table;
    std::wstring command;
    if (table.queryText && !table.queryText->empty()) {
        const std::wstring& query = *table.queryText;
        // The stored text is either a command or a table's location, told apart by its beginning.
        // "(C)exec list" gives the command "exec list", and a text that starts with "select " is a
        // command too. "(O)dbo.Orders" gives the location "dbo.Orders", and other text is a
        // location as it stands. Either branch replaces the kind chosen above.
        if (query.starts_with(L"(C)") || startsWith(query, L"select ", Case::ignore)) {
            kind = QETableKind::command;
            const std::size_t marker = query.find(L"(C)");
            command = marker == std::wstring::npos ? query : query.substr(marker + 3);
        } else {
            kind = QETableKind::table;
            table.location = query.starts_with(L"(O)") ? query.substr(3) : query;
            table.name = table.location;
        }
        // Dropped only now, because the reference used above points into this text.
        table.queryText.reset();
    }

    // Three sources for the name, of which the last that applies wins: the last part of the
    // location, then the file's name for a table made from a file, then the table's own name for
    // Btrieve.
    std::wstring name = legacyTableName(table.location, entry.getServerType());
    if (table.isFileMade)
        name = splitPath(table.location).name;
    if (isBtrieve)
        name = table.name;
    IQEConnection& connection = *entry.connection;
    // Tables from files and from Btrieve are located by their name alone; for the others the
    // stored location is cleaned of call form and quotes.
    const std::wstring location =
        table.isFileMade || isBtrieve ? name : legacyEngineLocation(table.location, connection.driverName());
    const std::wstring& alias = table.alias.empty() ? table.name : table.alias;

    ComPtr<IQETable> made;
    const auto refused = [](HRESULT result) { return FAILED(result); };
    // The name goes apart from the location: it may hold dots that are no schema's, as a file's or a folder's name.
    if (refused(connection.createNamedTable(kind, name, location, made.put())) || !made)
        return reportError(Status::notSupported);
    if (!alias.empty() && refused(made->setAlias(alias)))
        return reportError(Status::notSupported);
    if (!table.secondText.empty() && refused(made->setLegacySecondText(table.secondText)))
        return reportError(Status::notSupported);
    if (kind == QETableKind::command && refused(made->setCommandText(command)))
        return reportError(Status::notSupported);
    // Set before the remaining steps, so a refusal below leaves a table that has an engine object
    // and a failed status. The caller therefore tests the status as well before it adds the table.
    table.converted = made;
    // The location as the report wrote it, and the description of the table and its indexes in ANSI with its zero.
    if (!table.location.empty() && refused(made->setLegacyLocation(table.location)))
        return reportError(Status::notSupported);
    std::wstring description;
    RETURN_IF_ERROR(makeLegacyTableDescription(&table, description));
    if (!description.empty()) {
        const std::string ansi = toMultiByte(description);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(ansi.c_str());
        // The length counts the zero that c_str() ends with: a description of 3 bytes is passed as
        // 4.
        if (refused(made->setLegacyDescription({bytes, ansi.size() + 1})))
            return reportError(Status::notSupported);
    }
    // The engine's field is kept beside the stored one, at the same position. addFieldPair later
    // picks the destination of a link by that position.
    for (LegacyField& field : table.fields) {
        if (refused(made->defineField(field.name, field.description, static_cast<QEValueType>(field.valueType),
                                      field.length, field.converted.put())))
            return reportError(Status::notSupported);
    }
    for (const auto& [number, index] : table.indexes) {
        const QEIndex described{index.name,
                                static_cast<std::uint32_t>(index.keyFieldIds.size()),
                                {index.indexWord4, index.indexWord5, index.indexWord6}};
        if (refused(made->addIndex(described)))
            return reportError(Status::notSupported);
    }
    return Status::ok;
}

// Compares the alias exactly, with regard to case. If two tables share an alias, the one with the
// lower number is found.
const LegacyTable* Conversion::findTable(std::wstring_view alias) const
{
    for (const auto& [number, table] : m_block.tables) {
        if (table && table->alias == alias)
            return table.get();
    }
    return nullptr;
}

// Null when the alias is unknown or when the table's key leads to no connection. The key may be
// assigned only in convertTable, so the answer is complete only after the tables were converted.
LegacyConnection* Conversion::findConnection(std::wstring_view alias) const
{
    const LegacyTable* table = findTable(alias);
    if (!table)
        return nullptr;
    const auto found = m_block.connections.find(table->connectionKey);
    return found == m_block.connections.end() ? nullptr : found->second.get();
}

// Goes by the server type of the connection, whereas isSqlServerTable goes by its module name.
// Both answer false for an alias without a connection.
bool Conversion::isDirectAccessTable(std::wstring_view alias) const
{
    const LegacyConnection* entry = findConnection(alias);
    return entry && beginsWithAny(entry->getServerType(), directAccessTypes);
}

bool Conversion::isSqlServerTable(std::wstring_view alias) const
{
    const LegacyConnection* entry = findConnection(alias);
    return entry && beginsWithAny(entry->moduleName, sqlServerModules);
}

// Compares server type and server name, not the keys, so two entries that agree in both count as
// one connection. A link with an unknown end does not count as crossing.
bool Conversion::linksAcrossConnections(const LegacyReportLink& link) const
{
    const LegacyConnection* from = findConnection(link.fromTable);
    const LegacyConnection* to = findConnection(link.toTable);
    return from && to && (from->getServerType() != to->getServerType() || from->getServerName() != to->getServerName());
}

Status Conversion::convertLink(const LegacyReportLink& link)
{
    JoinFlags flags = joinOfCode(link.joinType);
    // Unless the user's option forbids it, the stored join becomes a left outer one. It is kept
    // only for a link from an SQL server table that is not also a direct-access one and whose two
    // ends agree in server type and name. The comparison is not touched: code 9 from a
    // direct-access table becomes left outer on greater-or-equal.
    if (!getDatabaseOptions().dontChangeJoinType &&
        (isDirectAccessTable(link.fromTable) || linksAcrossConnections(link) || !isSqlServerTable(link.fromTable)))
        flags.join = QEJoin::leftOuter;
    // Comes after the rule above so that the lookup kind wins. Say that A has links to B and then
    // to C, the second of kind 1. The first finds no sibling and keeps its join; the second
    // remakes A to B as a product lookup and takes that join itself.
    if (setSiblingLookupKinds(link)) {
        if (const auto lookup = lookupJoin(link.linkWord2))
            flags.join = *lookup;
    }
    const LegacyTable* to = findTable(link.toTable);
    if (!to)
        return reportError(Status::notSupported);
    // The first pair that fails ends the link, but links already made for earlier pairs stay in
    // the definition.
    for (std::size_t pair = 0; pair < link.fromFields.size(); ++pair)
        RETURN_IF_ERROR(addFieldPair(link, pair, *to, flags));
    return Status::ok;
}

Status Conversion::addFieldPair(const LegacyReportLink& link, std::size_t pair, const LegacyTable& to, JoinFlags flags)
{
    IQEField* fromField = nullptr;
    RETURN_IF_ERROR(m_database.findFieldInTable(link.fromFields[pair], link.fromTable, fromField));

    // Each pair may name its own index in the destination table. The last number serves the pairs
    // beyond the list: with numbers 2 and 5, pair 0 uses 2 and pairs 1, 2 and 3 use 5. Without a
    // list the link's single number serves them all.
    std::uint16_t number = link.linkWord1;
    if (!link.toIndexFieldIds.empty())
        number = link.toIndexFieldIds[std::min(pair, link.toIndexFieldIds.size() - 1)];
    const LegacyIndex* index = to.findIndex(number);
    if (!index)
        return reportError(Status::notSupported);
    // The destination field is the key field of the index at the pair's place, or the first key
    // when the pair lies beyond them: with keys 4 and 1, pairs 0, 1 and 2 give fields 4, 1 and 4.
    // An index without keys has its own number taken as the position.
    std::size_t position = number;
    if (!index->keyFieldIds.empty())
        position = index->keyFieldIds[pair < index->keyFieldIds.size() ? pair : 0];
    // Positions come from the report and count from 0, so they are checked against the fields. A
    // field also lacks its engine object when the conversion of its table stopped early.
    if (position >= to.fields.size() || !to.fields[position].converted)
        return reportError(Status::notSupported);
    return m_database.createLink(*fromField, *to.fields[position].converted, flags);
}

// True only when at least one other link from the same table was given the kind of this one. On
// false, the caller leaves the join of its link as it was.
bool Conversion::setSiblingLookupKinds(const LegacyReportLink& link)
{
    if (!isDirectAccessTable(link.fromTable))
        return false;
    const auto lookup = lookupJoin(link.linkWord2);
    if (!lookup)
        return false;
    // The engine's links keep their join for life, so the links are made again, those of the other lookups with the
    // link's kind. The new ones are all made before the old ones go: a failure part-way leaves every link as it was.
    ComPtr<IQueryEngine> engine;
    if (failed(DBDatabaseDefinition::getQueryEngineSession(engine)))
        return false;
    std::vector<QELinkRef> links;
    bool changed = false;
    for (const QELinkRef& each : m_database.getLinks()) {
        if (!each.get() || !each.getFirstField() || !each.getSecondField())
            return false;
        QEJoin join = each.getJoinKind();
        // Only links from the same table to other destinations change; the rest are copied with
        // the join they have.
        if (each.getFirstTable().getName() == link.fromTable && each.getSecondTable().getName() != link.toTable) {
            join = *lookup;
            changed = true;
        }
        ComPtr<IQELink> made;
        if (FAILED(engine->createLink(each.getFirstField(), each.getSecondField(), join, each.getComparison(),
                                      made.put())))
            return false;
        links.emplace_back(std::move(made));
    }
    // The copies made so far are simply dropped, and the definition keeps its links.
    if (!changed)
        return false;
    // The new links go in at the places of the old ones, so the order of the links does not
    // change.
    m_database.deleteAllLinks();
    for (QELinkRef& each : links)
        m_database.addLink(std::move(each));
    return true;
}

Status Conversion::applyIndexInUse(const LegacyReportLink& link) const
{
    // The destination's index that the link names, when it has a name of its own.
    for (const auto& [number, table] : m_block.tables) {
        if (!table)
            return reportError(Status::notSupported);
        // The loop goes on after a match, so each converted table with the alias gets the index.
        if (table->alias != link.toTable || !table->converted)
            continue;
        // Uses the link's single index number, not the numbers of its pairs. A refusal by the
        // engine is ignored.
        if (const LegacyIndex* index = table->findIndex(link.linkWord1); index && index->hasDefaultName == 0)
            (void)table->converted->setIndexInUse(index->name);
    }
    return Status::ok;
}

Status Conversion::orderLinks()
{
    // Works on a copy, and the definition's links are deleted only after the sort succeeded. A
    // failed sort thus leaves them as they were.
    std::vector<QELinkRef> links = m_database.getLinks();
    if (std::ranges::any_of(links, [](const QELinkRef& link) { return !link.get(); }))
        return reportError(Status::notSupported);
    // Each link starts from a table that the links before it have joined.
    RETURN_IF_ERROR(sortLinks(links, {}));
    m_database.deleteAllLinks();
    for (QELinkRef& link : links)
        m_database.addLink(std::move(link));
    return Status::ok;
}

Status Conversion::groupBtrieveTables()
{
    // The data files of the tables of each dictionary, each once, in ordinal order.
    std::map<std::wstring, std::set<std::wstring>> groups;
    for (const auto& [number, table] : m_block.tables) {
        if (!table)
            return reportError(Status::notSupported);
        if (isBtrieveTable(*table))
            groups[table->dictionary].insert(table->location);
    }
    for (const auto& [dictionary, files] : groups) {
        std::wstring list;
        // Each name is followed by a semicolon, the last one too: the files "b.dat" and "a.dat"
        // give "a.dat;b.dat;".
        for (const std::wstring& file : files)
            list.append(file).append(L";");
        for (const auto& [number, table] : m_block.tables) {
            if (!table)
                return reportError(Status::notSupported);
            // Replaces the connection number that the table came with. The dictionary is given as
            // the server and the file list as the database, the same texts for the whole group, so
            // its tables come to share one entry.
            if (isBtrieveTable(*table) && equalsNoCase(table->dictionary, dictionary))
                table->connectionKey = addLegacyConnection(m_block.connections, table->moduleName, dictionary, list, {},
                                                           nullptr, table->moduleName);
        }
    }
    return Status::ok;
}

Status createDatabaseDefinitionFromLegacy(RDReportDefinition& owner, CSTLVFile& file,
                                          std::unique_ptr<DBDatabaseDefinition>& made)
{
    ComPtr<IQueryEngine> engine;
    // Asked for first, so that without an engine session the function fails before it reads from
    // the file.
    RETURN_IF_ERROR(DBDatabaseDefinition::getQueryEngineSession(engine));
    auto database = std::make_unique<DBDatabaseDefinition>(owner);
    // The cause is passed on together with the general loading error. The caller's pointer is set
    // only on success, and the unfinished definition is destroyed here.
    if (const Status status = convertLegacyDatabase(*database, file); failed(status))
        return reportError(DatabaseError::loadingInformation, status);
    made = std::move(database);
    return Status::ok;
}

Status convertLegacyDatabase(DBDatabaseDefinition& database, CSTLVFile& file)
{
    // What was read lives only while it is converted.
    LegacyDatabaseModel model;
    // Not tested here: the status goes to run(), which still sets the version before it returns a
    // failure.
    const Status read = readLegacyDatabaseSection(file, model);
    // The user's options may force the conversion of database nulls either way.
    const std::int32_t nulls = getDatabaseOptions().overrideConvertDatabaseNullsToDefault;
    // The word must be changed before the conversion runs, because copyReportOptions takes the
    // option from it. A setting that forces neither way leaves the stored word.
    constexpr auto nullsOffset = static_cast<std::size_t>(LegacyDatabaseOption::convertNullFieldToDefault);
    if (nulls == DatabaseOptions::forcedOn)
        model.header.options.setWord(nullsOffset, 1);
    else if (nulls == DatabaseOptions::forcedOff)
        model.header.options.setWord(nullsOffset, 0);
    return Conversion(database, model).run(read);
}

// For a model that is already filled. The user's override for database nulls is not applied on
// this path, and the caller's model is changed by the conversion.
Status convertLegacyDatabaseModel(DBDatabaseDefinition& database, LegacyDatabaseModel& model)
{
    return Conversion(database, model).run(Status::ok);
}

} // namespace zentyr
