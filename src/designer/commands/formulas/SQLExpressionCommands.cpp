#include "designer/commands/formulas/SQLExpressionCommands.h"

#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/RDReportDefinition.h"

#include <algorithm>

namespace zentyr {

Status RDSQLExpressionPresenceCommand::make(const ValueType* type, std::int32_t length)
{
    // A text that would be refused is refused before anything is made, so that a failure leaves the report as it was.
    RETURN_IF_ERROR(RDSQLExpressionFieldDefinition::checkText(m_text));
    RDFieldManager& fields = *getReport().getFieldManager();
    RDSQLExpressionFieldDefinition& expression = fields.addSQLExpressionField(m_name);
    RETURN_IF_ERROR(expression.setExpressionText(m_text));
    // An expression made again takes its place among the others back: the report lists them in that order.
    if (m_position)
        fields.moveFieldInKind(expression, *m_position);
    if (type) {
        expression.setTypeAndLength(*type, length);
        findAgainInFormulas();
    }
    announce();
    return Status::ok;
}

Status RDSQLExpressionPresenceCommand::remove()
{
    RDSQLExpressionFieldDefinition* expression = getReport().getFieldManager()->findSQLExpressionField(m_name);
    if (!expression)
        return Status::notSupported;
    RDFieldManager& fields = *getReport().getFieldManager();
    const auto& expressions = fields.fieldsOfKind(FieldKind::sqlExpression);
    m_position = static_cast<std::uint16_t>(std::ranges::find(expressions, expression) - expressions.begin());
    // Its dependents are told of the removal as it goes.
    fields.removeField(*expression);
    announce();
    return Status::ok;
}

void RDSQLExpressionPresenceCommand::findAgainInFormulas() const
{
    // The formulas in use that named the expression let it go as it went, and wait to be compiled again. Compiled now,
    // they use it again, and so it finds its columns again; a failed check leaves it unverified, which the report's own
    // check finds before it runs.
    getReport().getFieldManager()->forEachField(FieldKind::formula, [](RDFieldDefinition& field) {
        auto& formula = static_cast<RDFormulaFieldDefinition&>(field);
        if (formula.isUsed() && !formula.isCompiled())
            ignoreStatus(formula.compile());
        return true;
    });
}

void RDSQLExpressionPresenceCommand::announce()
{
    RDReportDocument& document = getReportDocument();
    document.updateViews(m_hint);
    document.setModified();
}

RDDeleteSQLExpressionCommand::RDDeleteSQLExpressionCommand(RDReportDocument& document, std::wstring name,
                                                           std::wstring text)
    : RDSQLExpressionPresenceCommand(document, SQLExpressionCommandText::deleteSQLExpression,
                                     ViewHint::sqlExpressionRemoved, std::move(name), std::move(text))
{
    if (const RDSQLExpressionFieldDefinition* expression =
            document.getReportDefinition()->getFieldManager()->findSQLExpressionField(getExpressionName())) {
        m_type = expression->getValueType();
        m_length = expression->getLength();
    }
}

std::unique_ptr<RDDeleteSQLExpressionCommand>
makeDeleteSQLExpressionCommand(RDReportDocument& document, const RDSQLExpressionFieldDefinition& expression)
{
    return std::make_unique<RDDeleteSQLExpressionCommand>(document, expression.getStoredName(),
                                                          expression.getExpressionText());
}

RDEditSQLExpressionCommand::RDEditSQLExpressionCommand(RDReportDocument& document,
                                                       const RDSQLExpressionFieldDefinition& expression,
                                                       std::wstring newText)
    : ReportCommand(document, SQLExpressionCommandText::editSQLExpression),
      m_name(expression.getStoredName()),
      m_oldText(expression.getExpressionText()),
      m_newText(std::move(newText))
{}

Status RDEditSQLExpressionCommand::setText(const std::wstring& text)
{
    RDSQLExpressionFieldDefinition* expression = getReport().getFieldManager()->findSQLExpressionField(m_name);
    if (!expression)
        return Status::notSupported;
    RETURN_IF_ERROR(getReport().setSqlExpressionText(*expression, text));
    // The new text leaves it unchecked; one in use is checked at once, so that undoing the edit gives back the
    // expression as it was.
    if (expression->isUsed())
        ignoreStatus(expression->verify());
    return Status::ok;
}

RDFieldDefinition* RDRenameSQLExpressionCommand::find(std::wstring_view name) const
{
    return getReport().getFieldManager()->findSQLExpressionField(name);
}

void RDRenameSQLExpressionCommand::renameField(RDFieldDefinition& field, std::wstring name)
{
    getReport().renameSqlExpression(field, std::move(name));
}

} // namespace zentyr
