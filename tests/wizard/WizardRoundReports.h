// What the wizard's random rounds compare: a report's objects, section by section, and the rows that it reads.
#pragma once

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

/// On the record filter page: the records of the region alone.
inline void filterOnRegion(HWND page, const std::wstring& region)
{
    ASSERT_TRUE(selectTreeItem(page, recordFilterAvailableTree, L"region"));
    press(page, recordFilterAddButton);
    HWND combo = GetDlgItem(page, ui::criteriaOperator);
    SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"is equal to"));
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(ui::criteriaOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    SetDlgItemTextW(page, ui::criteriaFirstValue, region.c_str());
}

} // namespace zentyr::test
