// Walks a data source's records as a print does, through a record window from the first record.
#pragma once

#include "fields/values/TypedValue.h"
#include "records/source/DSDataSourceBase.h"
#include "records/window/DSRecordWindow.h"
#include "tests/harness/StatusChecks.h"

#include <functional>
#include <optional>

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

} // namespace zentyr::test
