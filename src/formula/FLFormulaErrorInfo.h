// An error of the formula language: a link of the error chain that also names the formula and the text at fault.
#pragma once

#include "formula/SourceSpan.h"
#include "support/errors/CSErrorInfo.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class RDFormulaFieldDefinitionBase;

/// One value as it stood when an evaluation failed.
struct FLErrorDetail
{
    enum class Kind { field = 0, variable = 1, expression = 3 };

    std::wstring name; ///< of the field or the variable, or the text of the expression
    std::wstring valueText;
    Kind detailKind = Kind::field;
};

/// The place of an error. The formula is not owned, and may be null.
struct FormulaLocation
{
    RDFormulaFieldDefinitionBase* formula = nullptr;
    SourceSpan span = {};
};

class FLFormulaErrorInfo final : public CSErrorInfo
{
public:
    FLFormulaErrorInfo(Status code, FormulaLocation location, CSErrorRef cause, std::wstring insertText,
                       std::vector<FLErrorDetail> details) noexcept;

    /// The error does not keep its formula alive: look at it before the report is changed again.
    RDFormulaFieldDefinitionBase* formula() const { return m_location.formula; }
    SourceSpan span() const { return m_location.span; }
    const std::vector<FLErrorDetail>& details() const { return m_details; }

private:
    FormulaLocation m_location;
    std::vector<FLErrorDetail> m_details;
};

using FormulaErrorRef = std::shared_ptr<const FLFormulaErrorInfo>;

/// Makes a formula error the current error, on top of `cause`; a cause of Status::ok starts a new chain. A `code` of
/// Status::ok only clears the chain. Gives `code`.
Status reportFormulaError(Status code, FormulaLocation location, Status cause = Status::ok,
                          std::wstring_view insertText = {}, std::vector<FLErrorDetail> details = {}) noexcept;

/// The newest error of `formula` in the chain, or without a formula the deepest formula error; null when there is none.
FormulaErrorRef findFormulaError(const CSErrorRef& chain, const RDFormulaFieldDefinitionBase* formula = nullptr);

/// Whether the error lies in the text of a custom function.
bool isCustomFunctionError(const CSErrorInfo& error);

/// Shows each error of `formula` in the chain, followed by the errors of the custom functions that caused it, and
/// clears the current error.
void showFormulaErrors(CSErrorRef chain, HWND parent, const RDFormulaFieldDefinitionBase* formula);

} // namespace zentyr
