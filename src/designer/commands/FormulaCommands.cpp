/*
 * Creates, deletes and renames formula fields by name. No command here keeps a field pointer:
 * create, remove and rename each look the field up again in the report's field manager, so a
 * formula that was deleted and made anew is still found. RDNamedFormulaCommand carries the text
 * and syntax along with the name, which is all that create needs to build the formula.
 */
#include "designer/commands/FormulaCommands.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"

#include <memory>

namespace zentyr {

RDNamedFormulaCommand::RDNamedFormulaCommand(RDReportDocument& document, Kind kind, std::wstring name,
                                             std::wstring text, FormulaSyntax syntax)
    : ReportCommand(document,
                    kind == Kind::create ? FormulaCommandText::newFormula : FormulaCommandText::deleteFormula),
      m_kind(kind),
      m_name(std::move(name)),
      m_text(std::move(text)),
      m_syntax(syntax)
{}

Status RDNamedFormulaCommand::create()
{
    // A formula of that name is given back rather than made twice.
    RDFormulaFieldDefinition& formula = getReport().getFieldManager()->addFormulaField(m_name);
    formula.setText(m_text, m_syntax);
    // A text that does not compile is kept, as the formula editor keeps it.
    (void)formula.compile();
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint());
    document.setModified();
    return Status::ok;
}

// A name that is no longer there ends in notSupported before the views or the modified flag are
// touched.
Status RDNamedFormulaCommand::remove()
{
    RDFormulaFieldDefinition* formula = getReport().getFieldManager()->findFormulaField(m_name);
    if (!formula)
        return Status::notSupported;
    // Its dependents are told of the removal as it goes.
    getReport().getFieldManager()->removeField(*formula);
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint());
    document.setModified();
    return Status::ok;
}

// Reads the text and syntax while the formula still exists, since after the removal only the
// command's copy is left. Null when no formula has that name, so the result needs a check before
// use.
std::unique_ptr<RDNamedFormulaCommand> makeDeleteFormulaCommand(RDReportDocument& document, std::wstring_view name)
{
    const RDFormulaFieldDefinition* formula = document.getReportDefinition()->getFieldManager()->findFormulaField(name);
    if (!formula)
        return nullptr;
    return std::make_unique<RDNamedFormulaCommand>(document, RDNamedFormulaCommand::Kind::remove, std::wstring(name),
                                                   formula->getText(), formula->getSyntax());
}

// The derived class supplies find and renameField. Working from two names alone, the same call
// with its arguments swapped turns a rename back.
Status RDRenameFieldCommand::rename(const std::wstring& from, const std::wstring& to)
{
    RDFieldDefinition* field = find(from);
    if (!field)
        return Status::notSupported;
    renameField(*field, to);
    return Status::ok;
}

RDFieldDefinition* RDRenameFormulaCommand::find(std::wstring_view name) const
{
    return getReport().getFieldManager()->findFormulaField(name);
}

void RDRenameFormulaCommand::renameField(RDFieldDefinition& field, std::wstring name)
{
    getReport().renameFormula(field, std::move(name));
}

} // namespace zentyr
