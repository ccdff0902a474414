// Sets, changes or takes away one link of a subreport object as an undoable command named "Change Subreport Link".
//
// A link ties a parameter of the subreport (the link field) to a field of the main report and, optionally, to a field
// of the subreport that is selected on. Other commands may delete those fields and make them again, so the command
// keeps all three as their archive forms in global memory and rebuilds them each time it runs: the link field, the
// link's fields before the command and its fields after it. The subreport object is found by its document, which may
// be placed after the command is built.
//
// The links page has already prepared and done the edits of the subreport's selection formulas that go with a link
// (at most two) when it makes the command, which owns them from then on and only undoes and redoes them: undo puts
// the link back before it undoes them, redo redoes them before it links. A command that fails before it is done, or
// that is destroyed without ever being done, undoes them, so that the report is as it was; an undo or a redo that
// fails part-way (an edit whose text no longer compiles, say) takes back the steps that it did.
//
//     auto command = std::make_unique<RDSubreportLinkCommand>(main, parameter, &column, nullptr, sub, nullptr,
//     nullptr); main.doCommand(std::move(command)); // undo gives the parameter its earlier link, or none
#pragma once

#include "designer/RDEditFormulaCommand.h"
#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/FieldRef.h"
#include "fields/FieldUse.h"
#include "support/Status.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zentyr {

class RDDeleteParameterCommand;
class RDPromptingVarFieldDefinition;
class RDSubreportObject;
class SubreportRole;

namespace SubreportLinkCommandText {

DEFINE_STRING(changeSubreportLink, 16880, "Change Subreport Link");
DEFINE_STRING(changeSubreportLinks, 16881, "Change Subreport Links");

} // namespace SubreportLinkCommandText

class RDSubreportLinkCommand : public ReportCommand
{
    DECLARE_CLASS(RDSubreportLinkCommand, ReportCommand)

public:
    /// Links `linkField` of `subreport` to `mainField` of the containing report, selecting on `subField`. A null
    /// `mainField` takes the link away, and `subField` may be null. The command holds a use of each field given until
    /// it is done. The edits (either may be null) have been prepared and done by the caller.
    RDSubreportLinkCommand(RDReportDocument& document, RDPromptingVarFieldDefinition& linkField,
                           RDFieldDefinition* mainField, RDFieldDefinition* subField, RDReportDocument& subreport,
                           std::unique_ptr<RDEditFormulaCommand> edit1, std::unique_ptr<RDEditFormulaCommand> edit2);
    ~RDSubreportLinkCommand() override;

    /// The parameter was made for this link as the command was built: undo takes it away again, and redo makes it
    /// again before it links.
    void ownsParameter() { m_ownsParameter = true; }

    bool canUndo() const override { return true; }
    /// Keeps the link field and the link's fields before and after; changes nothing. Status::notSupported when the
    /// subreport object, the link field or a field given has gone.
    Status prepare() override;
    /// Gives the link field the new link (or none), and lets go of the uses of the new fields.
    Status execute() override;
    Status undo() override;
    Status redo() override;

    /// Rebuilds the link field and the link's fields from the snapshots given; an empty one gives no field.
    Status restore(GlobalSnapshot& mainSnapshot, GlobalSnapshot& subSnapshot);
    /// Gives back the uses held on the main-report field and the subreport field, and forgets both.
    void releaseFields();

protected:
    RDSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                           RDPromptingVarFieldDefinition& linkField);

    SubreportRole* findObject() const;
    RDPromptingVarFieldDefinition* getLinkField() const;
    RDReportDocument* getSubreportDocument() const { return m_subreport; }

private:
    Status keepStates();
    bool hasSubreportDocument() const;
    void undoEdits();
    /// Runs `step` of each edit in order up to the first that fails, whose status it gives; returns the count of
    /// places before that one, all when none failed.
    std::size_t stepEdits(Status (RDEditFormulaCommand::*step)(), Status& status);
    /// Runs `step`, the inverse of the one that ran, of the first `count` edits from the last to the first.
    void takeBackEdits(Status (RDEditFormulaCommand::*step)(), std::size_t count);
    /// Gives the link field the link of the snapshots given (none when they are empty), at `place`.
    Status relink(GlobalSnapshot& mainSnapshot, GlobalSnapshot& subSnapshot, std::ptrdiff_t place);

    RDReportDocument* m_subreport;
    FieldWatch m_linkField;
    FieldRef<> m_mainField;
    FieldRef<> m_subField;
    // Whether the command was given the fields: one that has gone by the time it runs is not taken for no link.
    bool m_givenMain;
    bool m_givenSub;

    GlobalSnapshot m_linkFieldState;
    GlobalSnapshot m_mainBefore;
    GlobalSnapshot m_mainAfter;
    GlobalSnapshot m_subBefore;
    GlobalSnapshot m_subAfter;
    /// The link's place among the object's links before the command, which a link given back takes again; -1 for
    /// the last.
    std::ptrdiff_t m_placeBefore = -1;
    /// Where the next link that is made goes.
    std::ptrdiff_t m_place = -1;

    std::unique_ptr<RDEditFormulaCommand> m_edits[2];
    /// Done by the caller, and not yet part of a done command.
    bool m_editsPending;

    bool m_ownsParameter = false;
    /// After undo, the removal of the parameter that the link made, whose undo gives it back.
    std::unique_ptr<RDDeleteParameterCommand> m_parameterRemoval;
};

/// Takes away the object's link of a parameter. Undo gives the link back to its place with the fields it had; a link
/// that has gone by the time the command runs is taken for removed, and the views still hear of it.
class RDRemoveSubreportLinkCommand final : public RDSubreportLinkCommand
{
    DECLARE_CLASS(RDRemoveSubreportLinkCommand, RDSubreportLinkCommand)

public:
    RDRemoveSubreportLinkCommand(RDReportDocument& document, RDSubreportObject& object,
                                 RDPromptingVarFieldDefinition& linkField);

    Status prepare() override;
    /// Removes the link after prepare and redo, puts it back after undo; Status::notSupported before prepare.
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    /// Which operation ran last, which tells execute what to do.
    enum class Phase : std::int32_t { none = 0, prepared = 1, undoing = 2, redoing = 3 };

    Status removeLink();

    Phase m_phase = Phase::none;
};

} // namespace zentyr
