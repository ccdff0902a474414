// What an item of the data explorer stands for in the database layer: a connection, a folder of connections, a
// driver, a qualifier or a table. The item keeps a counted reference and reads its name, description, type, driver and
// connection; each read may fail, and a failed read leaves the item's field as it was. The tree's fillers also ask for
// the objects below it and, of a table, for the table itself; an object that has none answers Status::notSupported.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngine.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr::ui {

/// The type that an engine object gives; the item's kind follows from it (DbItem::setObject).
enum class DbEngineObjectType : std::int32_t {
    object = 0,
    folder = 1,
    dataSourceType = 2,
    connection = 3,
    qualifier = 4,
    table = 5,
};

class DbEngineObject
{
public:
    virtual ~DbEngineObject() = default;

    virtual Status getName(std::wstring& name) const = 0;
    virtual Status getDescription(std::wstring& description) const = 0;
    /// As a plain number, since a type that this system does not know leaves the item's kind alone.
    virtual Status getType(std::int32_t& type) const = 0;
    /// The file name of the driver module, as "ztdb_odbc.dll"; empty where none is known.
    virtual Status getDriverName(std::wstring& driver) const = 0;
    /// The connection that the object belongs to, as a COM object whose identity two objects may compare.
    virtual Status getConnection(ComPtr<IUnknown>& connection) const = 0;

    /// The objects below it, in the engine's order: a driver's connections, a connection's tables, the open
    /// connections. A connection lists its tables only while it is open.
    virtual Status getChildren(std::vector<std::shared_ptr<DbEngineObject>>& children) const;
    /// Of a table: its kind in the engine, which sorts it into its folder.
    virtual Status getTableKind(QETableKind& kind) const;
    /// Of a table: the engine's object, which the report's definition takes.
    virtual Status getTable(ComPtr<IQETable>& table) const;
};

using DbEngineObjectRef = std::shared_ptr<DbEngineObject>;

} // namespace zentyr::ui
