#include "formula/FLFormulaErrorInfo.h"

#include "support/errors/ErrorChain.h"

#include <new>
#include <utility>

namespace zentyr {

FLFormulaErrorInfo::FLFormulaErrorInfo(Status code, FormulaLocation location, CSErrorRef cause, std::wstring insertText,
                                       std::vector<FLErrorDetail> details) noexcept
    : CSErrorInfo(code, std::move(cause), std::move(insertText)), m_location(location), m_details(std::move(details))
{}

Status reportFormulaError(Status code, FormulaLocation location, Status cause, std::wstring_view insertText,
                          std::vector<FLErrorDetail> details) noexcept
{
    if (succeeded(code)) {
        clearCurrentError();
        return code;
    }
    const CSErrorRef causeChain = setCurrentErrorCode(cause);
    try {
        ignoreStatus(setCurrentError(std::make_shared<FLFormulaErrorInfo>(
            code, location, causeChain, std::wstring(insertText), std::move(details))));
    } catch (const std::bad_alloc&) {
        if (!causeChain)
            ignoreStatus(reportError(Status::memoryFull));
    }
    return code;
}

FormulaErrorRef findFormulaError(const CSErrorRef& chain, const RDFormulaFieldDefinitionBase* formula)
{
    FormulaErrorRef deepest;
    for (CSErrorRef link = chain; link; link = link->cause()) {
        FormulaErrorRef error = std::dynamic_pointer_cast<const FLFormulaErrorInfo>(link);
        if (!error)
            continue;
        if (!formula)
            deepest = std::move(error);
        else if (error->formula() == formula)
            return error;
    }
    return deepest;
}

} // namespace zentyr
