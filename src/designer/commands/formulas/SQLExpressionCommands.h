// The commands of the formula workshop for SQL expressions: "New SQL Expression", "Edit SQL Expression", "Delete SQL
// Expression" and "Rename SQL Expression". Each keeps names and texts only, and finds its expression again by name
// every time it runs, since an undo may have put another object in the place of the one it was made for.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "fields/ValueType.h"
#include "model/ViewHint.h"

#include <cstdint>
#include <optional>
#include <memory>
#include <string>

namespace zentyr {

class RDSQLExpressionFieldDefinition;

namespace SQLExpressionCommandText {

DEFINE_STRING(newSQLExpression, 17420, "New SQL Expression");
DEFINE_STRING(editSQLExpression, 17421, "Edit SQL Expression");
DEFINE_STRING(deleteSQLExpression, 17422, "Delete SQL Expression");
DEFINE_STRING(renameSQLExpression, 17423, "Rename SQL Expression");

} // namespace SQLExpressionCommandText

/// Makes an expression of a name and text, or takes it away. The views hear of both with the command's own hint.
class RDSQLExpressionPresenceCommand : public ReportCommand
{
    DECLARE_CLASS(RDSQLExpressionPresenceCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }

protected:
    RDSQLExpressionPresenceCommand(RDReportDocument& document, StringId nameId, ViewHint hint, std::wstring name,
                                   std::wstring text)
        : ReportCommand(document, nameId), m_hint(hint), m_name(std::move(name)), m_text(std::move(text))
    {}

    const std::wstring& getExpressionName() const { return m_name; }

    /// Gives back the expression of that name when there is one.
    Status create() { return make(nullptr); }
    /// The same for an expression that was there: it takes the type and length that it had, the formulas that name it
    /// find it again, and it the columns that its text names.
    Status createAgain(ValueType type, std::int32_t length) { return make(&type, length); }
    /// An expression that is no longer there is not supported.
    Status remove();

private:
    Status make(const ValueType* type, std::int32_t length = 0);
    void findAgainInFormulas() const;
    void announce();

    ViewHint m_hint;
    std::wstring m_name;
    std::wstring m_text;
    /// Where among the report's expressions the one removed stood.
    std::optional<std::uint16_t> m_position;
};

class RDNewSQLExpressionCommand final : public RDSQLExpressionPresenceCommand
{
    DECLARE_CLASS(RDNewSQLExpressionCommand, RDSQLExpressionPresenceCommand)

public:
    RDNewSQLExpressionCommand(RDReportDocument& document, std::wstring name, std::wstring text)
        : RDSQLExpressionPresenceCommand(document, SQLExpressionCommandText::newSQLExpression,
                                         ViewHint::sqlExpressionAdded, std::move(name), std::move(text))
    {}

    Status execute() override { return create(); }
    Status undo() override { return remove(); }
};

/// The callers give the expression's name and its text as it is.
class RDDeleteSQLExpressionCommand final : public RDSQLExpressionPresenceCommand
{
    DECLARE_CLASS(RDDeleteSQLExpressionCommand, RDSQLExpressionPresenceCommand)

public:
    RDDeleteSQLExpressionCommand(RDReportDocument& document, std::wstring name, std::wstring text);

    Status execute() override { return remove(); }
    Status undo() override { return createAgain(m_type, m_length); }

private:
    // What the expression had when the command was made.
    ValueType m_type = ValueType::unknown;
    std::int32_t m_length = 0;
};

/// Makes a "Delete SQL Expression" of an expression of the report: its name and text are kept.
std::unique_ptr<RDDeleteSQLExpressionCommand>
makeDeleteSQLExpressionCommand(RDReportDocument& document, const RDSQLExpressionFieldDefinition& expression);

/// Gives an expression a new text, and its old one back on undo.
class RDEditSQLExpressionCommand final : public ReportCommand
{
    DECLARE_CLASS(RDEditSQLExpressionCommand, ReportCommand)

public:
    /// The name and the old text are those of the expression as it is.
    RDEditSQLExpressionCommand(RDReportDocument& document, const RDSQLExpressionFieldDefinition& expression,
                               std::wstring newText);

    bool canUndo() const override { return true; }
    Status execute() override { return setText(m_newText); }
    Status undo() override { return setText(m_oldText); }

private:
    Status setText(const std::wstring& text);

    std::wstring m_name;
    std::wstring m_oldText;
    std::wstring m_newText;
};

/// Gives an expression another name; the formulas that name it follow, both ways.
class RDRenameSQLExpressionCommand final : public RDRenameFieldCommand
{
    DECLARE_CLASS(RDRenameSQLExpressionCommand, RDRenameFieldCommand)

public:
    RDRenameSQLExpressionCommand(RDReportDocument& document, std::wstring oldName, std::wstring newName)
        : RDRenameFieldCommand(document, SQLExpressionCommandText::renameSQLExpression, std::move(oldName),
                               std::move(newName))
    {}

private:
    RDFieldDefinition* find(std::wstring_view name) const override;
    void renameField(RDFieldDefinition& field, std::wstring name) override;
};

} // namespace zentyr
