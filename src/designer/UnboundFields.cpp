/*
 * Looks up the value types an unbound field can have, writes the constant formula that such a
 * field starts with, and finds a free name for it. The table supplies the type and the name part,
 * which the caller passes on to the other two functions. Nothing here changes the report.
 */
#include "designer/UnboundFields.h"

#include "document/CSDoc.h"
#include "fields/RDFieldManager.h"
#include "model/RDReportDefinition.h"

#include <algorithm>
#include <iterator>

namespace zentyr {
namespace {

// Rows are found by their automation type, so their order is free. A new value type needs a row
// here and a case in defaultUnboundFormulaText, or its formula ends after the first line.
constexpr UnboundFieldType unboundFieldTypes[] = {
    {ztNumberField, ValueType::number, L"Number", 8},
    {ztCurrencyField, ValueType::currency, L"Currency", 8},
    {ztBooleanField, ValueType::boolean, L"Boolean", 2},
    {ztDateField, ValueType::date, L"Date", 4},
    {ztTimeField, ValueType::time, L"Time", 4},
    {ztStringField, ValueType::string, L"String", 11},
    {ztDateTimeField, ValueType::dateTime, L"DateTime", 8},
};

/// The last number that an unbound field's name may take.
constexpr int lastUnboundNumber = 16000;

} // namespace

const UnboundFieldType* findUnboundFieldType(std::int32_t automationType)
{
    const auto found = std::ranges::find(unboundFieldTypes, automationType,
                                         [](const UnboundFieldType& row) { return std::int32_t(row.automationType); });
    // The pointer leads into the constant table, so it stays valid and the caller must not delete
    // it.
    return found == std::end(unboundFieldTypes) ? nullptr : &*found;
}

std::wstring defaultUnboundFormulaText(ValueType type)
{
    std::wstring_view constant;
    switch (type) {
    case ValueType::number: constant = L"0.0"; break;
    case ValueType::currency: constant = L"$0.0"; break;
    case ValueType::boolean: constant = L"True"; break;
    case ValueType::date: constant = L"Date(0, 0, 0)"; break;
    case ValueType::time: constant = L"Time(0, 0, 0)"; break;
    case ValueType::string: constant = L"Space(10)"; break;
    case ValueType::dateTime: constant = L"DateTime(0, 0, 0, 0, 0, 0)"; break;
    default: break;
    }
    // For currency the text is "WhileReadingRecords; ", a line break and "$0.0".
    return L"WhileReadingRecords; \n" + std::wstring(constant);
}

std::wstring makeUnboundFieldName(const RDReportDefinition& report, std::wstring_view typeName)
{
    // Without a CSDoc behind the report, only the formula names are checked.
    CSDoc* document = dynamic_cast<CSDoc*>(report.getDocument());
    // If UnboundDate1 is a formula and UnboundDate2 an object, the third pass returns
    // UnboundDate3.
    for (int number = 1;; ++number) {
        const std::wstring candidate = L"Unbound" + std::wstring(typeName) + std::to_wstring(number);
        const bool namesObject = document && document->getNameRegistry().lookup(candidate);
        const bool namesFormula =
            number <= lastUnboundNumber && report.getFieldManager()->isFieldNameUsed(candidate, FieldKind::formula);
        if (namesObject || namesFormula)
            continue;
        return number >= lastUnboundNumber ? std::wstring() : candidate;
    }
}

} // namespace zentyr
