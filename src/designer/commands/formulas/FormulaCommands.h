// The commands of the formula workshop for named formulas: "New Formula", "Delete Formula" and "Rename Formula", and
// the "Delete" of a selection of fields. Each finds its formula by name every time it runs, and keeps its text and
// syntax.
#pragma once

#include "designer/ReportCommand.h"
#include "model/ViewHint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentyr {

class CSReverseUndoGroup;
class RDFieldDefinition;
class RDFormulaFieldDefinition;
enum class FormulaSyntax : std::int32_t;

namespace FormulaCommandText {

DEFINE_STRING(renameFormula, 16870, "Rename Formula");
DEFINE_STRING(newFormula, 16872, "New Formula");
DEFINE_STRING(deleteFormula, 16899, "Delete Formula");
/// The group of the deletions of several fields at once.
DEFINE_STRING(deleteFields, 17600, "Delete");

} // namespace FormulaCommandText

/// "New Formula" makes the formula and takes it away on undo; "Delete Formula" is its mirror image.
class RDNamedFormulaCommand final : public ReportCommand
{
    DECLARE_CLASS(RDNamedFormulaCommand, ReportCommand)

public:
    enum class Kind { create, remove };

    /// For "Delete Formula" the text and syntax are those of the formula as it is.
    RDNamedFormulaCommand(RDReportDocument& document, Kind kind, std::wstring name, std::wstring text,
                          FormulaSyntax syntax);

    bool canUndo() const override { return true; }
    Status execute() override { return m_kind == Kind::create ? create() : remove(); }
    Status undo() override { return m_kind == Kind::create ? remove() : create(); }

private:
    Status create();
    Status remove();
    ViewHint hint() const { return m_kind == Kind::create ? ViewHint::formulaAdded : ViewHint::formulaRemoved; }

    Kind m_kind;
    std::wstring m_name;
    std::wstring m_text;
    FormulaSyntax m_syntax;
    /// Among the formulas, where the latest removal took it from.
    std::optional<std::uint16_t> m_position;
};

/// Makes a "Delete Formula" of a formula of the report: its name, text and syntax are kept.
std::unique_ptr<RDNamedFormulaCommand> makeDeleteFormulaCommand(RDReportDocument& document,
                                                                const RDFormulaFieldDefinition& formula);

/// The workshop's deletion of a selection of formulas and SQL expressions, as one "Delete" that undoes last first;
/// fields of other kinds are passed over. Null when there is nothing to delete.
std::unique_ptr<CSReverseUndoGroup> makeDeleteFieldsCommand(RDReportDocument& document,
                                                            std::span<RDFieldDefinition* const> fields);

/// Gives a field that is found by name another name, and back on undo.
class RDRenameFieldCommand : public ReportCommand
{
    DECLARE_CLASS(RDRenameFieldCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }
    Status execute() override { return rename(m_oldName, m_newName); }
    Status undo() override { return rename(m_newName, m_oldName); }

protected:
    RDRenameFieldCommand(RDReportDocument& document, StringId nameId, std::wstring oldName, std::wstring newName)
        : ReportCommand(document, nameId), m_oldName(std::move(oldName)), m_newName(std::move(newName))
    {}

    /// Null when the report has none of that name.
    virtual RDFieldDefinition* find(std::wstring_view name) const = 0;
    /// Through the report, which rewrites the formulas that name the field and tells the views.
    virtual void renameField(RDFieldDefinition& field, std::wstring name) = 0;

private:
    Status rename(const std::wstring& from, const std::wstring& to);

    std::wstring m_oldName;
    std::wstring m_newName;
};

class RDRenameFormulaCommand final : public RDRenameFieldCommand
{
    DECLARE_CLASS(RDRenameFormulaCommand, RDRenameFieldCommand)

public:
    RDRenameFormulaCommand(RDReportDocument& document, std::wstring oldName, std::wstring newName)
        : RDRenameFieldCommand(document, FormulaCommandText::renameFormula, std::move(oldName), std::move(newName))
    {}

private:
    RDFieldDefinition* find(std::wstring_view name) const override;
    void renameField(RDFieldDefinition& field, std::wstring name) override;
};

} // namespace zentyr
