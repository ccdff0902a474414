#include "formula/text/FormulaExpertCall.h"

#include "fields/RDFieldDefinition.h"
#include "formula/FormulaMessages.h"
#include "formula/text/FormulaWriting.h"
#include "support/strings/StringTable.h"

namespace zentyr {

std::wstring FormulaExpertArgument::getDisplayText() const
{
    if (!m_value)
        return m_field ? m_field->getDisplayName() : std::wstring();
    const std::wstring text = m_value->getDisplayText();
    return m_kind == Kind::optionalValue ? loadString(FormulaText::useOptionalValue) + text : text;
}

std::wstring FormulaExpertArgument::getFormulaText(FormulaSyntax syntax) const
{
    if (m_value)
        return m_value->getFormulaText(syntax);
    return m_field ? m_field->getFormulaForm() : std::wstring();
}

std::wstring FormulaExpertCall::getFormulaText(FormulaSyntax syntax) const
{
    std::vector<std::wstring> arguments;
    for (const std::optional<FormulaExpertArgument>& argument : m_arguments)
        arguments.push_back(argument ? argument->getFormulaText(syntax) : std::wstring());
    return makeCallFormula(m_customFunction ? m_customFunction->getStoredName() : L"", arguments, syntax) + L"\r\n";
}

} // namespace zentyr
