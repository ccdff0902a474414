/*
 * Makes, deletes and renames named formulas as steps that can be undone. Making and deleting share
 * one class whose two steps, create and remove, swap roles between do and undo; remove records the
 * formula's place, and a later create puts it back there. Renaming runs one routine with the two
 * names in either order, and derived classes supply the lookup and the renaming itself. A step
 * that does not find its field by name returns notSupported and changes nothing.
 */
#include "designer/commands/formulas/FormulaCommands.h"

#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "support/commands/CSCommandGroup.h"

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
    RDFieldManager& fields = *getReport().getFieldManager();
    RDFormulaFieldDefinition& formula = fields.addFormulaField(m_name);
    // A formula made again takes its place back: a report file names its formulas by their places.
    if (m_position)
        fields.moveFieldInKind(formula, *m_position);
    formula.setText(m_text, m_syntax);
    // A text that does not compile is kept, as the formula editor keeps it.
    (void)formula.compile();
    // The hint follows the kind of command and not the step, so the undo of a deletion sends the
    // same hint as the deletion did.
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint());
    document.setModified();
    return Status::ok;
}

Status RDNamedFormulaCommand::remove()
{
    RDFieldManager& fields = *getReport().getFieldManager();
    RDFormulaFieldDefinition* formula = fields.findFormulaField(m_name);
    if (!formula)
        return Status::notSupported;
    // The place has to be read while the formula is still in the list. It stays empty until a
    // first removal, so a new formula keeps the place that addFormulaField gave it.
    m_position = fields.getFieldIndexInKind(*formula);
    // Its dependents are told of the removal as it goes.
    fields.removeField(*formula);
    RDReportDocument& document = getReportDocument();
    document.updateViews(hint());
    document.setModified();
    return Status::ok;
}

std::unique_ptr<RDNamedFormulaCommand> makeDeleteFormulaCommand(RDReportDocument& document,
                                                                const RDFormulaFieldDefinition& formula)
{
    return std::make_unique<RDNamedFormulaCommand>(document, RDNamedFormulaCommand::Kind::remove,
                                                   formula.getStoredName(), formula.getText(), formula.getSyntax());
}

std::unique_ptr<CSReverseUndoGroup> makeDeleteFieldsCommand(RDReportDocument& document,
                                                            std::span<RDFieldDefinition* const> fields)
{
    auto group = std::make_unique<CSReverseUndoGroup>(&document, FormulaCommandText::deleteFields);
    for (const RDFieldDefinition* field : fields) {
        // Both the class and the kind must match: an object of the formula class that reports
        // another kind falls through to the next test. Two formulas and a database field give a
        // group of two deletions; a null entry fails both casts and adds nothing.
        if (const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(field);
            formula && field->getFieldKind() == FieldKind::formula)
            group->add(makeDeleteFormulaCommand(document, *formula));
        else if (const auto* expression = dynamic_cast<const RDSQLExpressionFieldDefinition*>(field))
            group->add(makeDeleteSQLExpressionCommand(document, *expression));
    }
    return group->children().empty() ? nullptr : std::move(group);
}

Status RDRenameFieldCommand::rename(const std::wstring& from, const std::wstring& to)
{
    RDFieldDefinition* field = find(from);
    if (!field)
        return Status::notSupported;
    // After A was renamed to B, undo comes here with from as B and to as A.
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
