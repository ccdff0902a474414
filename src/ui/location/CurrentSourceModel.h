// The flat model behind the current data source tree of Set Datasource Location: every table that the main report and
// its subreports read, each under an item of the connection that it uses, and the location properties of both. The
// tree is never changed node by node: after every change the model is filled again from the report's database
// definitions and the tree built again from it.
//
//     CurrentSourceModel model(mainReport);
//     RETURN_IF_ERROR(model.fill());
//     for (DbItem* item : model.items()) ...             // each connection item, followed by its table items
//     LocationSource source = model.sourceOfItem(*item, inMainReport);
//
// Items come in display order: first the main report's connections, each followed by its tables in the order of the
// table list (sorted by alias when the user's options say so), then those of the subreports, whose connections are
// shared among all subreports and never with the main report. Connections are told apart by the engine object, never
// by name. A subreport connection that an earlier one also uses is marked. Entries hold, for each connection and table
// item, the item followed by its property lines; a line is a DbPropertyItem, written back through the dialog.
//
// The model owns its items and lines; the tables and connections are the definitions'. A table whose connection cannot
// be had is left out. After a failed fill the model holds what was added before the failure; clear it first.
#pragma once

#include "ui/explorer/DbItem.h"
#include "ui/location/DbPropertyItem.h"
#include "ui/location/LocationSource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zentyr {
class RDReportDefinition;
}

namespace zentyr::ui {

class CurrentSourceModel
{
public:
    /// The item table index of a connection item.
    static constexpr std::uint16_t noTable = 65535;

    explicit CurrentSourceModel(RDReportDefinition& mainReport) : m_mainReport(mainReport) {}
    CurrentSourceModel(const CurrentSourceModel&) = delete;
    CurrentSourceModel& operator=(const CurrentSourceModel&) = delete;

    /// Adds the main report's connections, tables and lines, then those of every subreport. The first failure ends it.
    Status fill();
    /// Deletes every item and line.
    void clear();

    std::span<DbItem* const> items() const { return m_items; }
    /// For each item, noTable for a connection, else the table's index among the source tables.
    std::span<const std::uint16_t> itemTableIndexes() const { return m_itemTableIndexes; }
    std::span<DbItemBase* const> entries() const { return m_entries; }
    std::span<const QEObjectRef> sourceTables() const { return m_sourceTables; }
    std::size_t mainItemCount() const { return m_mainItemCount; }
    std::size_t mainTableCount() const { return m_mainTableCount; }

    /// The item of the table at that index, or null.
    DbItem* itemForTable(std::size_t tableIndex) const;
    /// A table item's table, or a connection item's connection (that of its first table); empty for an item that is
    /// not in the model. `inMainReport` tells whether the item is the main report's.
    LocationSource sourceOfItem(const DbItem& item, bool& inMainReport) const;
    /// The item's position among the items; items().size() when it is not there.
    std::size_t positionOf(const DbItem& item) const;
    /// The lines that follow the item's entry up to the next item.
    std::vector<DbPropertyItem*> linesOf(const DbItem& item) const;

private:
    Status fillFrom(RDReportDefinition& report);
    Status addTable(const QEObjectRef& table);
    void markSubreportConnection(std::size_t tableIndex);
    DbItem* tableItemFrom(std::size_t tableIndex, std::size_t firstItem) const;
    /// Hands the table item to the connection item of an earlier table on the same connection, and gives where it
    /// goes among the items; false, keeping the item, when no earlier table uses the connection.
    bool attachToConnection(std::unique_ptr<DbItem>& tableItem, const QEPropertyBagRef& connection,
                            std::size_t& insertAt);
    Status makeConnectionItem(const QEObjectRef& table, std::unique_ptr<DbItem>& made,
                              std::vector<std::unique_ptr<DbPropertyItem>>& lines);
    Status addConnectionProperties(const QEPropertyBagRef& connection, DbItem& item,
                                   std::vector<std::unique_ptr<DbPropertyItem>>& lines);
    std::size_t scopeStart() const { return m_subreportPhase ? m_mainTableCount : 0; }
    std::size_t itemScopeStart() const { return m_subreportPhase ? m_mainItemCount : 0; }

    RDReportDefinition& m_mainReport;
    /// The connection items, which own their table items.
    std::vector<std::unique_ptr<DbItem>> m_connections;
    std::vector<std::unique_ptr<DbPropertyItem>> m_lines;
    std::vector<DbItem*> m_items;
    std::vector<std::uint16_t> m_itemTableIndexes;
    std::vector<DbItemBase*> m_entries;
    std::vector<QEObjectRef> m_sourceTables;
    bool m_subreportPhase = false;
    std::size_t m_mainItemCount = 0;
    std::size_t m_mainTableCount = 0;
    std::size_t m_subreportFirstItem = 0;
    std::size_t m_subreportFirstTable = 0;
};

/// The texts of the model's lines, as the dialog names them.
namespace LocationProperty {
inline constexpr wchar_t tableName[] = L"Table Name";
inline constexpr wchar_t tableType[] = L"Table Type";
inline constexpr wchar_t fileName[] = L"File Name";
inline constexpr wchar_t overriddenName[] = L"Overridden Qualified Table Name";
inline constexpr wchar_t databaseType[] = L"Database Type";
} // namespace LocationProperty

/// A table item's text: the display name, with `withSecondaryName` followed by its name in the database in
/// parentheses.
std::wstring tableItemText(const QEObjectRef& table, bool withSecondaryName);

} // namespace zentyr::ui
