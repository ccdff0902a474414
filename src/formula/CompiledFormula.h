// Everything that a successful compile yields. The compiler hands it to the formula's definition, which keeps it.
#pragma once

#include "fields/FieldUse.h"
#include "fields/ValueType.h"
#include "formula/FLCustomFunctionSignature.h"
#include "formula/FormulaTraits.h"
#include "formula/runtime/FLCode.h"
#include "formula/text/FormulaExpertCall.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class FLFormulaVariable;
class RDReportAlert;

/// The bytes that a formula's result of this type may take, before the size of a string has been worked out.
constexpr std::int32_t resultSizeOf(ValueType type)
{
    return fixedValueSize(type) != 0 ? static_cast<std::int32_t>(fixedValueSize(type)) : maxStringBytes;
}

struct CompiledFormula
{
    std::unique_ptr<FLCode> code;             ///< null for a text without statements
    ValueType resultType = ValueType::string; ///< `unknown` for a custom function
    std::int32_t resultSize = maxStringBytes; ///< in bytes
    FormulaTraits traits;

    // Each once, in the order in which the text names them.
    std::vector<FieldUse> referencedFields;    ///< custom functions too
    std::vector<FLFormulaVariable*> variables; ///< held for as long as the compiler lives
    std::vector<RDReportAlert*> referencedAlerts;
    std::vector<std::uint16_t> usedUserFunctions;

    std::unique_ptr<FLCustomFunctionSignature> signature; ///< of a custom function
    std::unique_ptr<FormulaExpertCall> expertCall;        ///< of a formula that the formula expert can edit
};

} // namespace zentyr
