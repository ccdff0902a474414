/*
 * Builds the list of connections and tables that a report and its subreports use, with a property
 * line for each detail shown. fill() walks the main report's tables and then each subreport's;
 * addTable drops repeats, finds or makes the connection item, and files the results. m_items and
 * m_itemTableIndexes run in parallel and keep each table behind its connection, while m_entries
 * holds items and lines so that an item's lines directly follow it. Connection items own their
 * table items, and the other lists hold plain pointers. After subreports have been read the
 * subreport phase stays on, so clear() has to come before another fill().
 */
#include "ui/location/CurrentSourceModel.h"

#include "ui/location/VariantText.h"

#include "database/DBDatabaseDefinition.h"
#include "framework/ErrorInfo.h"
#include "support/errors/ErrorChain.h"
#include "model/RDReportDefinition.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <array>
#include <string>

namespace zentyr::ui {
namespace {

/// A connection's properties whose names hold one of these, in any case, are not shown: they carry logons.
constexpr std::wstring_view unlistedPropertyParts[] = {L"password", L"qeconnect", L"RootConnection"};

// Any kind without a case of its own is shown as an ordinary table.
std::wstring tableTypeText(QETableKind kind)
{
    switch (kind) {
    case QETableKind::view: return L"Views";
    case QETableKind::systemTable: return L"System Tables";
    case QETableKind::synonym: return L"Synonyms";
    case QETableKind::storedProcedure: return L"Stored Procedures";
    case QETableKind::alias: return L"Alias";
    case QETableKind::command: return L"Rowset Tables";
    default: return L"Tables";
    }
}

bool isListed(std::wstring_view name, std::uint32_t options)
{
    // A value that the engine keeps secret or hidden is never shown, whatever the property is called.
    if ((options & (QEPropertyOption::secret | QEPropertyOption::hidden)) != 0)
        return false;
    // The parts match anywhere in the name, so "Database Password" is left out as well as
    // "Password".
    return std::ranges::none_of(unlistedPropertyParts,
                                [&](std::wstring_view part) { return findNoCase(name, part) != std::wstring::npos; });
}

/// The engine gives a table no file of its own: a file database's table lies in its connection's file.
std::wstring tableFileName(const QEObjectRef& table)
{
    return table.getPropertyBag().getStringProperty(QEPropertyName::dataFile);
}

} // namespace

std::wstring tableItemText(const QEObjectRef& table, bool withSecondaryName)
{
    // The base name follows without a space: display name "Orders" and base name "dbo.Orders" give
    // "Orders(dbo.Orders)".
    std::wstring text = table.getDisplayName();
    if (withSecondaryName)
        text += L"(" + table.getBaseName() + L")";
    return text;
}

Status CurrentSourceModel::fill()
{
    return fillFrom(m_mainReport);
}

Status CurrentSourceModel::fillFrom(RDReportDefinition& report)
{
    DBDatabaseDefinition* database = report.getDatabaseDefinition();
    if (database) {
        for (const QEObjectRef& table : database->getSortedTables())
            RETURN_IF_ERROR(addTable(table));
    }
    // A subreport's call ends here. Only the main report's call records the counts and goes on to
    // subreports, so the recursion is one level deep.
    if (m_subreportPhase)
        return Status::ok;
    // Taken between the main report's tables and the first subreport's, as the boundary that
    // sourceOfItem uses to tell which report an item belongs to.
    m_mainItemCount = m_items.size();
    m_mainTableCount = m_sourceTables.size();
    const std::vector<RDReportDefinition*> subreports = report.getSubreportDefinitions();
    if (subreports.empty())
        return Status::ok;
    // Must be set before the loop, because the nested fillFrom calls test it.
    m_subreportPhase = true;
    for (RDReportDefinition* subreport : subreports) {
        // Moved forward for each subreport. Anything before these two positions came from the main
        // report or an earlier subreport, which is how a shared connection is recognised and
        // marked.
        m_subreportFirstItem = m_items.size();
        m_subreportFirstTable = m_sourceTables.size();
        RETURN_IF_ERROR(fillFrom(*subreport));
    }
    return Status::ok;
}

Status CurrentSourceModel::addTable(const QEObjectRef& table)
{
    const QEPropertyBagRef connection = table.getPropertyBag();
    // A table without a connection is left out without an error, so the rest of the report is
    // still listed.
    if (!connection)
        return Status::ok;
    const std::wstring name = table.getName();
    const std::wstring secondaryName = table.getBaseName();
    bool withSecondaryName = false;
    for (std::size_t known = scopeStart(); known < m_sourceTables.size(); ++known) {
        const QEObjectRef& earlier = m_sourceTables[known];
        // Names are compared only between tables of the same connection object; equal names on
        // different connections are told apart by their parent items.
        if (!earlier.getPropertyBag() || !earlier.getPropertyBag().isSameObject(connection))
            continue;
        // The earlier table belongs to a report read before this subreport, so its connection is
        // shared. It is marked even when the table itself turns out to be a repeat.
        if (m_subreportPhase && known < m_subreportFirstTable)
            markSubreportConnection(known);
        // Both names equal means the same table again. One equal name means two tables that could
        // be confused, so both show their base name: with "Orders" (dbo.Orders) already listed, a
        // new "Orders" (sales.Orders) changes the earlier text too.
        const bool sameName = earlier.getName() == name;
        const bool sameSecondary = earlier.getBaseName() == secondaryName;
        if (sameName && sameSecondary)
            return Status::ok; // listed already
        if (sameName || sameSecondary) {
            withSecondaryName = true;
            if (DbItem* item = tableItemFrom(known, itemScopeStart()))
                item->setName(tableItemText(earlier, true));
        }
    }

    // Added before the connection is looked up, because attachToConnection takes the last source
    // table to be the new one. The failure path below has to remove it again.
    m_sourceTables.push_back(table);
    const auto tableIndex = static_cast<std::uint16_t>(m_sourceTables.size() - 1);
    auto tableItem = std::make_unique<DbItem>(DbItemKind::table);
    tableItem->setName(tableItemText(table, withSecondaryName));

    std::vector<std::unique_ptr<DbPropertyItem>> lines;
    // `alsoInList` puts the detail into the item's own property list besides its line. That has to
    // happen first, since the strings are moved into the line afterwards.
    const auto addLine = [&](std::wstring lineName, std::wstring value, bool readOnly, bool alsoInList) {
        if (alsoInList)
            tableItem->setProperty(lineName, value);
        lines.push_back(std::make_unique<DbPropertyItem>(std::move(lineName), std::move(value), readOnly));
    };
    addLine(LocationProperty::tableName, secondaryName, true, true);
    addLine(LocationProperty::tableType, tableTypeText(table->kind()), true, true);
    const std::size_t qualifiers = table->qualifierCount();
    for (std::size_t part = 0; part < qualifiers; ++part) {
        // One qualifier is "Owner", two are "Catalog" and "Owner", and three become "Qualifier 1"
        // to "Qualifier 3".
        std::wstring lineName = qualifiers > 2    ? L"Qualifier " + std::to_wstring(part + 1)
                                : qualifiers == 2 ? std::wstring(part == 0 ? L"Catalog" : L"Owner")
                                                  : std::wstring(L"Owner");
        const wchar_t* value = table->qualifierAt(part);
        addLine(std::move(lineName), value ? value : L"", true, false);
    }
    addLine(LocationProperty::fileName, tableFileName(table), false, false);
    const wchar_t* overridden = table->overriddenName();
    // The line is read-only when the base name contains a dot: "dbo.Orders" locks it, "Orders"
    // leaves it editable.
    addLine(LocationProperty::overriddenName, overridden ? overridden : L"",
            secondaryName.find(L'.') != std::wstring::npos, true);

    // Kept because ownership of the item moves to its connection item below, while the lists still
    // need its address.
    DbItem* tableItemPointer = tableItem.get();
    std::size_t insertAt = m_items.size();
    std::unique_ptr<DbItem> connectionItem;
    std::vector<std::unique_ptr<DbPropertyItem>> connectionLines;
    if (!attachToConnection(tableItem, connection, insertAt)) {
        if (const Status made = makeConnectionItem(table, connectionItem, connectionLines); failed(made)) {
            // Nothing else has been filed for this table yet, so removing it here restores the
            // lists to their earlier state.
            m_sourceTables.pop_back();
            return made;
        }
        // The connection item and its lines go before the table's, and the item before its table.
        m_entries.push_back(connectionItem.get());
        for (auto& line : connectionLines) {
            m_entries.push_back(line.get());
            m_lines.push_back(std::move(line));
        }
        m_items.push_back(connectionItem.get());
        m_itemTableIndexes.push_back(noTable);
        // Moving the unique_ptr afterwards does not move the item itself, so the pointers already
        // in m_entries and m_items stay valid.
        connectionItem->addChild(std::move(tableItem), false, false);
        m_connections.push_back(std::move(connectionItem));
        insertAt = m_items.size();
    }

    // Entries are appended even when the table goes into the middle of m_items. The two lists may
    // differ in order; what linesOf needs is that an item's lines come straight after it.
    m_entries.push_back(tableItemPointer);
    for (auto& line : lines) {
        m_entries.push_back(line.get());
        m_lines.push_back(std::move(line));
    }
    // Both lists take the insertion at the same place, or every later item would be paired with
    // the wrong table. The index stored is the position in m_sourceTables, which keeps the order
    // of adding.
    m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(insertAt), tableItemPointer);
    m_itemTableIndexes.insert(m_itemTableIndexes.begin() + static_cast<std::ptrdiff_t>(insertAt), tableIndex);
    return Status::ok;
}

void CurrentSourceModel::markSubreportConnection(std::size_t tableIndex)
{
    // Does nothing when the table has no item within the present scope.
    if (DbItem* item = tableItemFrom(tableIndex, itemScopeStart()); item && item->parent())
        item->parent()->setMark(true);
}

DbItem* CurrentSourceModel::tableItemFrom(std::size_t tableIndex, std::size_t firstItem) const
{
    for (std::size_t at = firstItem; at < m_items.size(); ++at)
        if (m_itemTableIndexes[at] == tableIndex)
            return m_items[at];
    return nullptr;
}

// Takes the table item over only when it returns true; after false the caller still owns it and
// makes a new connection item. `insertAt` is set in either case.
bool CurrentSourceModel::attachToConnection(std::unique_ptr<DbItem>& tableItem, const QEPropertyBagRef& connection,
                                            std::size_t& insertAt)
{
    insertAt = m_items.size();
    // The last source table is the one being added.
    for (std::size_t known = scopeStart(); known + 1 < m_sourceTables.size(); ++known) {
        const QEPropertyBagRef earlier = m_sourceTables[known].getPropertyBag();
        if (!earlier || !earlier.isSameObject(connection))
            continue;
        for (std::size_t at = itemScopeStart(); at < m_items.size(); ++at) {
            if (m_itemTableIndexes[at] != known)
                continue;
            DbItem* owner = m_items[at]->parent();
            if (!owner)
                return false;
            if (m_subreportPhase && at < m_subreportFirstItem)
                owner->setMark(true);
            owner->addChild(std::move(tableItem), false, false);
            // The new table goes at the end of its connection's group, just before the next
            // connection. With items C1, T0, C2, T1, a table on C1's connection gets position 2.
            // If no connection follows, the end of the list set at the start stands.
            for (std::size_t next = at + 1; next < m_items.size(); ++next) {
                if (m_itemTableIndexes[next] == noTable) {
                    insertAt = next;
                    break;
                }
            }
            return true;
        }
        // The first table with this connection settles the matter: if it has no item in scope,
        // later ones are not tried.
        return false;
    }
    return false;
}

Status CurrentSourceModel::makeConnectionItem(const QEObjectRef& table, std::unique_ptr<DbItem>& made,
                                              std::vector<std::unique_ptr<DbPropertyItem>>& lines)
{
    const QEPropertyBagRef connection = table.getPropertyBag();
    made = std::make_unique<DbItem>(DbItemKind::connection);
    // The name comes from the table's own connection, while the type and properties below come
    // from the root connection if there is one.
    made->setName(connection.getServerName());
    // A query connection shows the properties of the connection that it reads through.
    QEPropertyBagRef shown = connection;
    if (DBDatabaseDefinition* database = m_mainReport.getDatabaseDefinition()) {
        QEPropertyBagRef root;
        // A failed lookup is no reason to stop: the connection's own properties are shown, and the
        // error is cleared so that it is not taken for a later one.
        if (succeeded(database->getRootConnection(connection, root)) && root)
            shown = root;
        else
            clearCurrentError();
    }
    std::wstring databaseType = shown.getServerType();
    made->setProperty(LocationProperty::databaseType, databaseType);
    lines.push_back(std::make_unique<DbPropertyItem>(LocationProperty::databaseType, std::move(databaseType), true));
    return addConnectionProperties(shown, *made, lines);
}

Status CurrentSourceModel::addConnectionProperties(const QEPropertyBagRef& connection, DbItem& item,
                                                   std::vector<std::unique_ptr<DbPropertyItem>>& lines)
{
    IQEProperties* properties = connection.get()->properties();
    if (!properties)
        return reportError(Status::notSupported);
    // The walk ends at the first null property, not at a count.
    for (std::size_t index = 0; IQEProperty* property = properties->at(index); ++index) {
        // The localized name stands in for a missing one before the filter runs, so isListed
        // judges the name that would be shown.
        std::wstring name = property->name() ? property->name() : L"";
        if (name.empty() && property->localizedName())
            name = property->localizedName();
        if (!isListed(name, property->options()))
            continue;
        Variant value;
        // A property that cannot be read gets neither a line nor a list entry, and the rest are
        // still shown.
        if (FAILED(property->getValue(*value.put()))) {
            clearErrorInfo();
            continue;
        }
        std::wstring text = variantText(value, true);
        item.setProperty(name, text);
        // The engine has no read-only properties: each line of a connection may be edited.
        lines.push_back(std::make_unique<DbPropertyItem>(std::move(name), std::move(text), false));
    }
    return Status::ok;
}

void CurrentSourceModel::clear()
{
    // The plain pointers go before the objects they point to. Lines and connections are then
    // released from the last to the first, and each connection takes its table items with it.
    m_entries.clear();
    while (!m_lines.empty())
        m_lines.pop_back();
    m_items.clear();
    while (!m_connections.empty())
        m_connections.pop_back();
    m_itemTableIndexes.clear();
    m_sourceTables.clear();
    // Left on, this would make the next fill treat the main report as a subreport and return
    // before recording its counts or reading any subreports.
    m_subreportPhase = false;
}

DbItem* CurrentSourceModel::itemForTable(std::size_t tableIndex) const
{
    // Searches from the first item, whatever report the table came from, unlike the scoped
    // searches made while filling.
    return tableItemFrom(tableIndex, 0);
}

std::size_t CurrentSourceModel::positionOf(const DbItem& item) const
{
    // Compares addresses, not contents. An item that is not in the list gives m_items.size(),
    // which callers have to test for.
    const auto found = std::ranges::find(m_items, &item);
    return static_cast<std::size_t>(found - m_items.begin());
}

LocationSource CurrentSourceModel::sourceOfItem(const DbItem& item, bool& inMainReport) const
{
    std::size_t at = positionOf(item);
    if (at >= m_items.size())
        return {};
    // A connection has no table index of its own, so the table right behind it supplies the
    // connection object.
    if (m_itemTableIndexes[at] == noTable)
        ++at; // a connection's first table
    if (at >= m_items.size() || m_itemTableIndexes[at] == noTable || m_itemTableIndexes[at] >= m_sourceTables.size())
        return {};
    // Written only when a source is found; on the empty returns above the caller's value stays as
    // it was.
    inMainReport = at < m_mainItemCount;
    const QEObjectRef& table = m_sourceTables[m_itemTableIndexes[at]];
    return item.getKind() == DbItemKind::table ? LocationSource::ofTable(table)
                                               : LocationSource::ofConnection(table.getPropertyBag());
}

std::vector<DbPropertyItem*> CurrentSourceModel::linesOf(const DbItem& item) const
{
    std::vector<DbPropertyItem*> lines;
    // The cast gives the search the element type of m_entries, so that addresses of the common
    // base are compared.
    const auto found = std::ranges::find(m_entries, static_cast<const DbItemBase*>(&item));
    if (found == m_entries.end())
        return lines;
    // Stops at the next item of either kind, so a connection gets its own lines and not those of
    // its tables. An entry that is not an item is a DbPropertyItem, which makes the downcast
    // valid.
    for (auto entry = found + 1; entry != m_entries.end() && !(*entry)->isItem(); ++entry)
        lines.push_back(static_cast<DbPropertyItem*>(*entry));
    return lines;
}

} // namespace zentyr::ui
