// Gives a formula a new text, as an undoable command named "Edit Formula". It holds the formula, which may not go while
// the command can still bring its old text back.
#pragma once

#include "designer/ReportCommand.h"
#include "fields/FieldRef.h"
#include "fields/RDFormulaFieldDefinition.h"

#include <string>

namespace zentyr {

class RDEditFormulaCommand final : public ReportCommand
{
    DECLARE_CLASS(RDEditFormulaCommand, ReportCommand)

public:
    RDEditFormulaCommand(RDReportDocument& document, RDFormulaFieldDefinition& formula, std::wstring text,
                         FormulaSyntax syntax = FormulaSyntax::zentyrScript);

    RDFormulaFieldDefinition* getFormula() const { return m_formula.get(); }
    const std::wstring& getText() const { return m_text; }

    bool canUndo() const override { return true; }
    /// Status::notSupported once the formula has gone.
    Status prepare() override;
    /// A text that does not compile is kept all the same, as the formula editor keeps it; its status is given.
    Status execute() override { return apply(m_text, m_syntax); }
    Status undo() override { return apply(m_oldText, m_oldSyntax); }

private:
    Status apply(const std::wstring& text, FormulaSyntax syntax);

    FieldRef<RDFormulaFieldDefinition> m_formula{nullptr, FieldCount::hold};
    std::wstring m_text;
    FormulaSyntax m_syntax;
    std::wstring m_oldText;
    FormulaSyntax m_oldSyntax = FormulaSyntax::zentyrScript;
};

} // namespace zentyr
