// The commands for running totals: "New Running Total", "Delete Running Total", "Edit Running Total" and "Rename
// Running Total". None keeps a pointer to the total: each finds it again by name every time it runs, since a deletion
// and its undo put another object in the place of the one it was made for. A deleted total lives on as its archive
// form in global memory, and its parts before and after an edit the same way.
//
//     history.doCommand(std::make_unique<RDDeleteRunningTotalCommand>(document, L"Total1"));
#pragma once

#include "designer/commands/objects/FieldObjectClears.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/format/KeptFieldFormats.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/SummaryOperation.h"
#include "model/ViewHint.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zentyr {

class RDFieldObject;
class RDRunningTotalCondition;
class RDRunningTotalFieldDefinition;

namespace RunningTotalCommandText {

DEFINE_STRING(deleteRunningTotal, 18034, "Delete Running Total");
DEFINE_STRING(newRunningTotal, 17340, "New Running Total");
DEFINE_STRING(editRunningTotal, 17344, "Edit Running Total");
DEFINE_STRING(renameRunningTotal, 17345, "Rename Running Total");

} // namespace RunningTotalCommandText

/// What a running total adds up, and when: the settings that "New" and "Edit" give it.
struct RunningTotalSettings
{
    RDFieldDefinition* summarizedField = nullptr;
    SummaryOperation summaryType = SummaryOperation::sum;
    /// Of a correlation, a covariance or a weighted average; null for the others.
    RDFieldDefinition* secondField = nullptr;
    std::uint16_t parameter = 0;
    /// Null stands for "for each record" and "never".
    RDRunningTotalCondition* evaluateCondition = nullptr;
    RDRunningTotalCondition* resetCondition = nullptr;
    bool isPercentage = false;
};

/// Takes a running total out of the report, keeping its archive form, and makes it again from that form, in the place
/// that it had among the running totals.
class RDRunningTotalPresenceCommand : public ReportCommand
{
    DECLARE_CLASS(RDRunningTotalPresenceCommand, ReportCommand)

public:
    bool canUndo() const override { return true; }

protected:
    RDRunningTotalPresenceCommand(RDReportDocument& document, StringId nameId, std::wstring totalName)
        : ReportCommand(document, nameId), m_totalName(std::move(totalName))
    {}

    RDRunningTotalFieldDefinition* find() const;
    Status remove(ViewHint hint);
    Status restore(ViewHint hint);
    void finish(ViewHint hint);

private:
    std::wstring m_totalName;
    GlobalSnapshot m_savedTotal;
    std::uint16_t m_indexInKind = 0;
};

class RDDeleteRunningTotalCommand final : public RDRunningTotalPresenceCommand
{
    DECLARE_CLASS(RDDeleteRunningTotalCommand, RDRunningTotalPresenceCommand)

public:
    RDDeleteRunningTotalCommand(RDReportDocument& document, std::wstring totalName)
        : RDRunningTotalPresenceCommand(document, RunningTotalCommandText::deleteRunningTotal, std::move(totalName))
    {}

    /// The field objects that show the total go first, each by its own "Clear", and come back after it.
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    FieldObjectClears m_clears;
};

/// Makes the total as it is constructed; a name that a running total has already gives back that one.
class RDNewRunningTotalCommand final : public RDRunningTotalPresenceCommand
{
    DECLARE_CLASS(RDNewRunningTotalCommand, RDRunningTotalPresenceCommand)

public:
    RDNewRunningTotalCommand(RDReportDocument& document, std::wstring totalName, const RunningTotalSettings& settings);

    /// The history never keeps a command whose total could not be made.
    Status prepare() override { return m_createStatus; }
    Status execute() override;
    /// A total that had the name before the command stays: the command made nothing to take away.
    Status undo() override { return m_madeTotal ? remove(ViewHint::runningTotalRemoved) : Status::ok; }
    Status redo() override { return m_madeTotal ? restore(ViewHint::runningTotalAdded) : Status::ok; }

private:
    Status m_createStatus;
    bool m_madeTotal = false;
};

/// Gives a running total new settings as it is constructed. Its field object follows a change of the percentage
/// setting with percent formats, or the default formats again.
class RDEditRunningTotalCommand final : public ReportCommand
{
    DECLARE_CLASS(RDEditRunningTotalCommand, ReportCommand)

public:
    RDEditRunningTotalCommand(RDReportDocument& document, std::wstring totalName,
                              const RunningTotalSettings& newSettings);

    bool canUndo() const override { return true; }
    /// The history never keeps a command whose old parts could not be kept.
    Status prepare() override { return m_captureStatus; }
    Status execute() override;
    Status undo() override;
    Status redo() override;

private:
    struct Values
    {
        SummaryOperation summaryType;
        std::uint16_t parameter;
        bool isPercentage;
    };

    RDRunningTotalFieldDefinition* find() const;
    /// The fields and conditions: summarized field, evaluate condition, reset condition, second field.
    Status saveParts(const RDRunningTotalFieldDefinition& total, GlobalSnapshot& parts);
    Status applyParts(RDRunningTotalFieldDefinition& total, GlobalSnapshot& parts, const Values& values);
    /// The field object that shows the total, when it has a field format.
    RDFieldObject* shownBy(const RDRunningTotalFieldDefinition& total) const;
    /// Forward, gives the object percent formats, or the default ones, when the edit changes the percentage setting;
    /// backward, the format that it had before, which the default ones would not give back.
    Status adjustPercentFormat(const RDRunningTotalFieldDefinition& total, bool forward);
    /// The state before the edit, or after it, read back from its parts.
    Status reapply(bool after);
    void finish();

    std::wstring m_totalName;
    Values m_old{};
    Values m_new{};
    GlobalSnapshot m_oldParts;
    GlobalSnapshot m_newParts;
    KeptFieldFormats m_oldFormat;
    Status m_captureStatus = Status::ok;
};

class RDRenameRunningTotalCommand final : public RDRenameFieldCommand
{
    DECLARE_CLASS(RDRenameRunningTotalCommand, RDRenameFieldCommand)

public:
    RDRenameRunningTotalCommand(RDReportDocument& document, std::wstring oldName, std::wstring newName)
        : RDRenameFieldCommand(document, RunningTotalCommandText::renameRunningTotal, std::move(oldName),
                               std::move(newName))
    {}

private:
    RDFieldDefinition* find(std::wstring_view name) const override;
    void renameField(RDFieldDefinition& field, std::wstring name) override;
};

} // namespace zentyr
