// What an item of the data explorer stands for in the database layer: a connection, a folder of connections, a
// driver, a qualifier or a table. The item keeps a counted reference and reads these five things of it; each read may
// fail, and a failed read leaves the item's field as it was.
#pragma once

#include "framework/ComPtr.h"
#include "support/Status.h"

#include <cstdint>
#include <memory>
#include <string>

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
};

using DbEngineObjectRef = std::shared_ptr<DbEngineObject>;

} // namespace zentyr::ui
