// The table of summary operations: what each takes, what it gives, and what it is called.
#pragma once

#include "fields/SummaryOperation.h"
#include "support/Status.h"

#include <string_view>

namespace zentyr {

/// What an operation takes beside the summarised field.
enum class SummaryArgument { none, secondField, parameter };

enum class SummaryResult {
    number,     ///< always a number
    amount,     ///< currency for a currency field, otherwise a number
    fieldValue, ///< one of the field's own values; of a numeric field, an amount
    count,
};

struct SummaryOperationTraits
{
    std::wstring_view functionName; ///< in formulas
    StringId nameTemplate;
    SummaryResult result;
    SummaryArgument argument = SummaryArgument::none;
    bool hasPercentageForm = false;

    bool needsNumbers() const { return result == SummaryResult::number || result == SummaryResult::amount; }
};

/// Null for a code that is no operation.
const SummaryOperationTraits* findSummaryOperation(SummaryOperation operation);

} // namespace zentyr
