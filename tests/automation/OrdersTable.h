// The table of orders of the fixtures, added to a report as a host adds it.
#pragma once

#include "framework/Bstr.h"
#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/harness/TempFolder.h"

namespace zentyr::test {

inline HRESULT addOrdersTable(IReport& report)
{
    ComPtr<IDatabase> database;
    RETURN_IF_FAILED(report.get_Database(database.put()));
    ComPtr<IDatabaseTables> tables;
    RETURN_IF_FAILED(database->get_Tables(tables.put()));
    const Variant none = Variant::missing();
    return tables->Add(Bstr(fixturePath(L"data\\orders.db")).get(), Variant(L"Orders"), none, none, none, none, none,
                       none, none, none);
}

/// Finds a field of the orders table by its name, where that table is the report's first.
inline HRESULT findOrdersField(IReport& report, const wchar_t* name, IDatabaseFieldDefinition** field)
{
    ComPtr<IDatabase> database;
    RETURN_IF_FAILED(report.get_Database(database.put()));
    ComPtr<IDatabaseTables> tables;
    RETURN_IF_FAILED(database->get_Tables(tables.put()));
    ComPtr<IDatabaseTable> orders;
    RETURN_IF_FAILED(tables->get_Item(1, orders.put()));
    ComPtr<IDatabaseFieldDefinitions> fields;
    RETURN_IF_FAILED(orders->get_Fields(fields.put()));
    return fields->GetItemByName(Bstr(name).get(), field);
}

} // namespace zentyr::test
