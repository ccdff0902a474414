// What the wizard's random rounds compare: a report's objects, section by section, and the rows that it reads; and a
// round itself, a report made once through the wizard's pages and once by a host from the same choices.
#pragma once

#include "designer/wizard/WizardApplication.h"
#include "designer/wizard/WizardInfo.h"
#include "support/user/DialogRegistry.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"

#include "document/ReportSavedData.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/values/TypedValue.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSource.h"
#include "records/window/DSRecordWindow.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/harness/TestReport.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/WizardIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zentyr::test {

/// What a report holds, object by object: each section's objects, with their kind, field and place.
inline std::vector<std::string> objectsOf(const RDReportDefinition& report)
{
    std::vector<std::string> lines;
    int at = 0;
    for (const RDSection* section : report.sectionOrder()) {
        ++at;
        for (const auto& object : section->objects()) {
            std::ostringstream line;
            const TwipsRect place = object->getRect();
            const RDFieldDefinition* field = object->getFieldDefinition();
            std::string name;
            if (field)
                for (const wchar_t c : field->getName())
                    name += static_cast<char>(c);
            line << at << " " << object->kind().className << " " << name << " " << place.left << "," << place.top << ","
                 << place.right << "," << place.bottom;
            lines.push_back(line.str());
        }
    }
    return lines;
}

/// The rows that the report reads, and the sum of their amounts when it shows them (it reads no other column).
inline std::pair<int, double> readRows(TestReport& report, bool showsAmount)
{
    DataSourceManager& manager = report.document->savedData().manager();
    DSDataSourceBase* source = nullptr;
    EXPECT_EQ(manager.getDataSource(DSDataSourceParameters(report.document.get()), source), Status::ok);
    if (!source)
        return {-1, 0};
    EXPECT_EQ(manager.checkForDataSourceChanges(source, {}), Status::ok);
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(source);
    DSRecordPosition start;
    EXPECT_EQ(window->moveToRecord(start, nullptr, false, 0, true), Status::ok);
    RDDatabaseFieldDefinition& amount = report.column(L"orders.amount");
    int rows = 0;
    double total = 0;
    for (; !window->isEndOfData() && rows < 100; ++rows) {
        FieldValueRef value;
        const void* bytes = nullptr;
        if (showsAmount && succeeded(window->getCurrentValue(amount, value)) && value &&
            succeeded(value->getValue(bytes)) && bytes)
            total += valueToNumber(value->getValueType(), bytes) / numberScale;
        EXPECT_EQ(window->moveNext(nullptr, false, 0), Status::ok);
    }
    return {rows, total};
}

/// On the record filter page: the records whose field is equal to the value alone.
inline void filterOnValue(HWND page, const std::wstring& field, const std::wstring& value)
{
    ASSERT_TRUE(selectTreeItem(page, recordFilterAvailableTree, field)) << std::string(field.begin(), field.end());
    press(page, recordFilterAddButton);
    HWND combo = GetDlgItem(page, ui::criteriaOperator);
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"is equal to"));
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(ui::criteriaOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SetDlgItemTextW(page, ui::criteriaFirstValue, value.c_str());
}

/// The number of rounds that the setting asks for, else `defaultRounds`.
inline int wizardRounds(const wchar_t* setting, int defaultRounds)
{
    const wchar_t* given = _wgetenv(setting);
    return given && *given ? std::max(1, static_cast<int>(std::wcstol(given, nullptr, 10))) : defaultRounds;
}

/// On the fields page: the columns of the positions, shown in their order.
inline void showColumns(HWND page, std::span<const wchar_t* const> columns, const std::vector<int>& shown)
{
    for (const int column : shown) {
        ASSERT_TRUE(selectTreeItem(page, fieldsPageAvailableTree, columns[static_cast<std::size_t>(column)]));
        press(page, fieldsPageAddButton);
    }
}

/// A round over the table "orders" of `data` (its columns id, amount and region): the wizard of the kind through its
/// pages, whose steps `drive` gives the driver and counts, and the same choices made by a host in `choose`, with the
/// record filter of the round's region, if any, as the report's record selection. The two reports hold the same
/// objects at the same places, are of the same kind, select the same records, and read the rows that SQL selects,
/// with SQL's sum of the amounts when they show them.
inline void compareWizardRound(const SqliteFixture& data, WizardKind kind, const std::wstring& region, bool showsAmount,
                               const std::function<std::size_t(DialogDriver&)>& drive,
                               const std::function<void(TestReport&, WizardInfo&)>& choose)
{
    TestReport paged;
    addSqliteTable(paged.definition(), data, L"orders");
    DialogDriver driver;
    const std::size_t steps = drive(driver);
    ReportWizardRequest request(nullptr, static_cast<std::int32_t>(kind), paged.document.get());
    driver.startOnNextDialog();
    ASSERT_EQ(dialogRegistry().run(DialogId::reportWizard, request), Status::ok) << errorChainText();
    ASSERT_EQ(driver.stepsRun(), steps);

    TestReport hosted;
    addSqliteTable(hosted.definition(), data, L"orders");
    WizardInfo choices(kind);
    choices.document = hosted.document.get();
    choose(hosted, choices);
    if (!region.empty())
        hosted->setFormulaText(*hosted->getRecordSelection(), L"{orders.region} = \"" + region + L"\"",
                               FormulaSyntax::zentyrScript);
    ASSERT_EQ(applyWizardInfo(*hosted.document, choices), Status::ok);

    EXPECT_EQ(objectsOf(paged.definition()), objectsOf(hosted.definition()));
    EXPECT_EQ(paged->getRecordSelection()->getText(), hosted->getRecordSelection()->getText());
    EXPECT_EQ(paged->settings().reportKind, hosted->settings().reportKind);
    const std::string where =
        region.empty() ? "" : " WHERE region = '" + std::string(region.begin(), region.end()) + "'";
    const auto [rows, total] = readRows(paged, showsAmount);
    EXPECT_EQ(rows, static_cast<int>(data.number("SELECT count(*) FROM orders" + where)));
    if (showsAmount)
        EXPECT_DOUBLE_EQ(total, data.number("SELECT coalesce(sum(amount), 0) FROM orders" + where));
    EXPECT_EQ(readRows(hosted, showsAmount), std::make_pair(rows, total));
}

} // namespace zentyr::test
