// A database of 24 orders of four customers, and a report of them built as a host builds it, for the designer tests
// whose experts and dialogs work on that report.
#pragma once

#include "framework/ComPtr.h"
#include "framework/Variant.h"
#include "interfaces/ZentyrReports.h"
#include "tests/automation/LoadedServer.h"
#include "tests/automation/OrdersTable.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zentyr::test {

/// Chooses the entry of that item data in a combo box, as the user's pick does.
inline void chooseData(HWND dialog, int id, LPARAM data)
{
    HWND combo = GetDlgItem(dialog, id);
    for (int item = 0; item < ComboBox_GetCount(combo); ++item)
        if (ComboBox_GetItemData(combo, item) == data)
            ComboBox_SetCurSel(combo, item);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

inline void chooseAt(HWND dialog, int id, int item)
{
    HWND combo = GetDlgItem(dialog, id);
    ComboBox_SetCurSel(combo, item);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

/// The orders' database, a folder for what the tests print, and the report of the orders.
struct OrdersByCustomer
{
    SqliteFixture data{"CREATE TABLE orders(id INTEGER, customer TEXT, amount DECIMAL(10,2));"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 24) "
                       "INSERT INTO orders SELECT i, CASE i % 4 WHEN 0 THEN 'Ann' WHEN 1 THEN 'Bo' WHEN 2 THEN 'Cy' "
                       "ELSE 'Dee' END, (i * 37) % 50 + 0.25 FROM n;"};
    TempFolder folder;

    /// The orders' ids and amounts in the details, grouped by customer when asked.
    void buildOrders(IReport& report, bool grouped, ComPtr<IFieldObject>* amountObject = nullptr)
    {
        ASSERT_EQ(addFileTable(report, data.path(), L"orders"), S_OK) << takeHostError();
        const ComPtr<ISection> section = sectionOfArea(report, L"D");
        ASSERT_TRUE(section);
        ComPtr<IFieldObject> id, amount;
        ASSERT_EQ(section->AddFieldObject(Variant(L"{orders.id}"), 0, 0, id.put()), S_OK) << takeHostError();
        ASSERT_EQ(section->AddFieldObject(Variant(L"{orders.amount}"), 2000, 0, amount.put()), S_OK) << takeHostError();
        if (amountObject)
            *amountObject = amount;
        if (!grouped)
            return;
        ComPtr<IDatabaseFieldDefinition> customer;
        ASSERT_EQ(findOrdersField(report, L"customer", customer.put()), S_OK);
        ASSERT_EQ(report.AddGroup(0, customer.get(), ztGCAnyValue, ztAscendingOrder), S_OK) << takeHostError();
    }

    /// The figures that SQL gives for the query, sorted.
    std::vector<double> sqlFigures(const std::string& query) const
    {
        std::vector<double> figures = data.numbers(query);
        std::ranges::sort(figures);
        return figures;
    }
};

} // namespace zentyr::test
