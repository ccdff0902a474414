#include "designer/RDEditFormulaCommand.h"

#include "designer/DesignerMessages.h"
#include "model/RDReportDefinition.h"

namespace zentyr {

RDEditFormulaCommand::RDEditFormulaCommand(RDReportDocument& document, RDFormulaFieldDefinition& formula,
                                           std::wstring text, FormulaSyntax syntax)
    : ReportCommand(document, DesignerText::editFormula), m_text(std::move(text)), m_syntax(syntax)
{
    m_formula.set(&formula);
}

Status RDEditFormulaCommand::prepare()
{
    if (!m_formula)
        return Status::notSupported;
    m_oldText = m_formula->getText();
    m_oldSyntax = m_formula->getSyntax();
    return Status::ok;
}

Status RDEditFormulaCommand::apply(const std::wstring& text, FormulaSyntax syntax)
{
    if (!m_formula)
        return Status::notSupported;
    getReport().setFormulaText(*m_formula, text, syntax);
    return m_formula->compile();
}

} // namespace zentyr
