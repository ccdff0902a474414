// Walks a data source's records as a print does, through a record window from the first record.
#pragma once

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "fields/RDFieldManager.h"
#include "fields/values/TypedValue.h"
#include "model/RDReportDefinition.h"
#include "parameters/DSDataSourceParameters.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/StatusChecks.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace zentyr::test {

/// The value as a number (hundredths for numbers); nothing for null.
inline std::optional<double> valueAsNumber(const FieldValueRef& value)
{
    const void* bytes = nullptr;
    if (!value || failed(value->getValue(bytes)) || !bytes)
        return std::nullopt;
    return valueToNumber(value->getValueType(), bytes);
}

/// Calls `visit` with the window at each record in turn; stops after `most` records.
inline int walkRecords(DSDataSourceBase& dataSource, const std::function<void(DSRecordWindow&)>& visit,
                       int most = 100'000)
{
    const RefPtr<DSRecordWindow> window = makeRef<DSRecordWindow>(&dataSource);
    DSRecordPosition start;
    EXPECT_OK(window->moveToRecord(start, nullptr, false, 0, true));
    int records = 0;
    for (; !window->isEndOfData() && records < most; ++records) {
        visit(*window);
        EXPECT_OK(window->moveNext(nullptr, false, 0));
    }
    return records;
}

/// A field's number at the window's record.
inline std::optional<double> currentNumber(DSRecordWindow& window, RDFieldDefinition& field)
{
    FieldValueRef value;
    EXPECT_OK(window.getCurrentValue(field, value));
    return valueAsNumber(value);
}

/// The numbers of one field, such as "orders.id", in the records that a print of the document shows, read as a print
/// reads them.
inline std::vector<double> printedNumbers(RDReportDocument& document, RDFieldDefinition& field)
{
    std::vector<double> numbers;
    DataSourceManager& manager = document.savedData().manager();
    DSDataSourceBase* dataSource = nullptr;
    EXPECT_OK(manager.getDataSource(DSDataSourceParameters(&document), dataSource));
    if (!dataSource)
        return numbers;
    EXPECT_OK(manager.checkForDataSourceChanges(dataSource, {}));
    EXPECT_OK(dataSource->startBackgroundProcessing(nullptr, 0, false));
    walkRecords(*dataSource,
                [&](DSRecordWindow& window) { numbers.push_back(currentNumber(window, field).value_or(-100) / 100); });
    return numbers;
}

inline std::vector<double> printedNumbers(RDReportDocument& document, std::wstring_view fieldName)
{
    RDFieldDefinition* field = nullptr;
    EXPECT_OK(document.getReportDefinition()->getFieldManager()->findFieldByName(fieldName, field));
    return field ? printedNumbers(document, *field) : std::vector<double>{};
}

} // namespace zentyr::test
