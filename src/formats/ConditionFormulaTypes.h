// The numbers and names by which automation reaches the condition formulas of objects' and fields' formats. Those of
// sections are the section options' own.
#pragma once

#include "fields/FieldUse.h"
#include "formula/FormatPropertyId.h"
#include "formula/FormulaKind.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace zentyr {

class RDFieldFormat;
class RDFieldManager;
class RDFormatOptionsBase;
class RDFormulaFieldDefinition;
class RDReportDocument;

/// A value of one of the type library's enumerations of condition formulas.
enum class ConditionFormulaType : std::int32_t {};

/// Letter case does not count. E_INVALIDARG for a name that no type has.
HRESULT conditionFormulaTypeFromName(std::wstring_view name, ConditionFormulaType& type);

/// FormatPropertyId::none for a type that has no formula.
FormatPropertyId propertyOfConditionFormulaType(ConditionFormulaType type);

/// Does nothing for a type that is not one of this format's. `fields` is the manager of the format's report.
void setConditionFormulaByType(RDFormatOptionsBase& format, ConditionFormulaType type, std::wstring text,
                               FormulaSyntax syntax, RDFieldManager& fields);

/// The same for an owner of formulas that is no format, such as a subreport: gives the formula that is to take the
/// place of `existing`, which may be null, and may be the result. Null for a type that has no formula.
RDFormulaFieldDefinition* makeConditionFormula(RDFormulaFieldDefinition* existing, ConditionFormulaType type,
                                               std::wstring text, FormulaSyntax syntax, RDFieldManager& fields);

/// Holds an RDFormulaFieldDefinition, or nothing. That of a font is a copy, which goes with the hold.
FieldHold getConditionFormulaByType(const RDFormatOptionsBase& format, ConditionFormulaType type);

/// Enters a change of a field's format in the document's history. A customised format no longer follows the regional
/// settings.
HRESULT noteCustomisedFieldFormat(RDReportDocument& document, RDFieldFormat& format, const RDFieldDefinition& field,
                                  bool customised, REFIID interfaceId);

} // namespace zentyr
