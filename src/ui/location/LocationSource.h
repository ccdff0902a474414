// What an entry of the data source location dialog stands for in the query engine: a table of a report, or a
// connection. A table's source also holds the table's own connection. Two sources are the same connection or table
// only when they reach the same engine object.
#pragma once

#include "database/engine/QEObjectRef.h"

namespace zentyr::ui {

struct LocationSource
{
    /// Empty for a connection.
    QEObjectRef table;
    QEPropertyBagRef connection;

    static LocationSource ofTable(const QEObjectRef& table) { return {table, table.getPropertyBag()}; }
    static LocationSource ofConnection(const QEPropertyBagRef& connection) { return {{}, connection}; }

    bool isTable() const { return static_cast<bool>(table); }
    explicit operator bool() const { return static_cast<bool>(connection) || isTable(); }
};

} // namespace zentyr::ui
