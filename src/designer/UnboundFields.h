// The unbound fields that a host places: a formula of one of seven value types that computes a constant of its type
// until the host gives it a source. Both the automation surface and the designer's commands make them from this table.
//
//     const UnboundFieldType* unbound = findUnboundFieldType(ztCurrencyField);
//     std::wstring name = makeUnboundFieldName(report, unbound->name); // "UnboundCurrency1"
//     formula.setText(defaultUnboundFormulaText(unbound->type), syntax);
#pragma once

#include "fields/ValueType.h"
#include "interfaces/ZentyrReports.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class RDReportDefinition;

struct UnboundFieldType
{
    ZTFieldValueType automationType;
    ValueType type;
    /// The part of the field's name after "Unbound".
    std::wstring_view name;
    /// The length of the sample that sizes a new field of the type.
    std::int32_t sampleLength;
};

/// Null for a type of which no unbound field is made.
const UnboundFieldType* findUnboundFieldType(std::int32_t automationType);

/// The formula of a new unbound field: a constant of its type, computed while the records are read.
std::wstring defaultUnboundFormulaText(ValueType type);

/// "Unbound" and the type's name, with the first number from 1 that names neither a formula of the report nor an
/// object of the document. Empty when the numbers run out.
std::wstring makeUnboundFieldName(const RDReportDefinition& report, std::wstring_view typeName);

} // namespace zentyr
