// One name and value pair of a connection or a table, kept beside the data explorer's items where a dialog lists the
// location properties of what a report reads (Set Datasource Location). The pair is told from an item by the
// questions of DbItemBase alone: it is no item, it is a property, and it is read-only when its flag says so.
//
//     DbPropertyItem fileName(L"File Name", L"C:\\data\\sales.db", false);
//     if (!entry.isReadOnly()) ... // may be edited
//
// Whoever lists the pair owns it.
#pragma once

#include "ui/explorer/DbItemBase.h"

#include <string>

namespace zentyr::ui {

class DbPropertyItem final : public DbItemBase
{
    DECLARE_CLASS(DbPropertyItem, DbItemBase)

public:
    DbPropertyItem(std::wstring name, std::wstring value, bool readOnly)
        : name(std::move(name)), value(std::move(value)), readOnly(readOnly)
    {}

    bool isItem() const override { return false; }
    bool isPropertyItem() const override { return true; }
    bool isReadOnly() const override { return readOnly; }

    std::wstring name;
    /// The value as text.
    std::wstring value;
    bool readOnly;
};

} // namespace zentyr::ui
