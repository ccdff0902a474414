// The commands of the parameter dialogs: "New Parameter", "Edit Parameter ", "Rename Parameter" and "Delete
// Parameter". Each finds its parameter by name every time it runs, and keeps the parameter's options by value.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/FieldObjectClears.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/kinds/ParameterOptions.h"
#include "model/ViewHint.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zentyr {

class RDClearObjectCommand;
class RDSubreportLinkCommand;
class RDPromptingVarFieldDefinition;

namespace ParameterCommandText {

DEFINE_STRING(editParameter, 16896, "Edit Parameter ");
DEFINE_STRING(renameParameter, 16897, "Rename Parameter");
DEFINE_STRING(newParameter, 16898, "New Parameter");
DEFINE_STRING(deleteParameter, 16900, "Delete Parameter");

} // namespace ParameterCommandText

/// The steps that add a parameter from its options and take one away.
class RDParameterCommand : public ReportCommand
{
    DECLARE_CLASS(RDParameterCommand, ReportCommand)

protected:
    RDParameterCommand(RDReportDocument& document, StringId nameId, std::wstring name)
        : ReportCommand(document, nameId), m_name(std::move(name))
    {}

    RDPromptingVarFieldDefinition* find() const;
    /// Updates the parameter of that name, or makes it when there is none.
    Status add(const ParameterOptions& options, ViewHint hint);
    /// Keeps the parameter's archive form and its number first: the values entered for a parameter are kept under its
    /// number, so that one made again must have the same.
    Status remove(ViewHint hint);
    /// Makes the parameter again from what `remove` kept.
    Status restore(ViewHint hint);

    HeapSnapshot m_removed;
    std::uint16_t m_removedNumber = 0;
    std::uint16_t m_removedPlace = 0; ///< Among the report's parameters.

    std::wstring m_name;
};

class RDNewParameterCommand final : public RDParameterCommand
{
    DECLARE_CLASS(RDNewParameterCommand, RDParameterCommand)

public:
    RDNewParameterCommand(RDReportDocument& document, std::wstring name, ParameterOptions options);

    bool canUndo() const override { return true; }
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    ParameterOptions m_options;
    /// Of a parameter of that name that was there before: undo gives it back its options rather than removing it.
    std::optional<ParameterOptions> m_previous;
};

class RDDeleteParameterCommand final : public RDParameterCommand
{
    DECLARE_CLASS(RDDeleteParameterCommand, RDParameterCommand)

public:
    RDDeleteParameterCommand(RDReportDocument& document, std::wstring name);

    ~RDDeleteParameterCommand() override;

    bool canUndo() const override { return true; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// A subreport's parameter that a link of its object passes a value through takes the link with it: the link goes
    /// first, by its own command, whose undo gives it back once the parameter is there again.
    Status removeLink();

    Status m_status = Status::ok;
    /// The field objects that show the parameter go first, so that undo puts them back.
    FieldObjectClears m_clears;
    std::unique_ptr<RDSubreportLinkCommand> m_linkRemoval;
};

class RDRenameParameterCommand final : public RDRenameFieldCommand
{
    DECLARE_CLASS(RDRenameParameterCommand, RDRenameFieldCommand)

public:
    RDRenameParameterCommand(RDReportDocument& document, std::wstring oldName, std::wstring newName)
        : RDRenameFieldCommand(document, ParameterCommandText::renameParameter, std::move(oldName), std::move(newName))
    {}

private:
    RDFieldDefinition* find(std::wstring_view name) const override;
    void renameField(RDFieldDefinition& field, std::wstring name) override;
};

class RDEditParameterCommand final : public RDParameterCommand
{
    DECLARE_CLASS(RDEditParameterCommand, RDParameterCommand)

public:
    /// `inUse`: the report shows the parameter, so that a change of its type or of how values are given is told to
    /// the views as one of its pick list.
    RDEditParameterCommand(RDReportDocument& document, std::wstring name, ParameterOptions options, bool inUse);

    bool canUndo() const override { return true; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;

private:
    Status apply(const ParameterOptions& options);
    bool changesHowValuesAreGiven() const;

    Status m_status = Status::ok;
    ParameterOptions m_oldOptions;
    ParameterOptions m_newOptions;
    bool m_inUse;
    /// The other parameters of the group whose exclusive flag followed this one's, with the flag they had.
    std::vector<std::pair<std::wstring, bool>> m_followers;
};

} // namespace zentyr
