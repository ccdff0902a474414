// The commands of the alert dialogs: "Add Alert", "Modify Alert" and "Delete Alert". Each finds its alert by name every
// time it runs, and keeps formula texts, never formula fields. An alert's formulas are named after it: the name with
// "_ac" for the condition and "_mf" for the message.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "fields/FieldRef.h"
#include "support/changes/CSChangeData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

class RDFormulaFieldDefinition;
class RDReportAlert;
enum class FormulaSyntax : std::int32_t;

namespace AlertCommandText {

DEFINE_STRING(modifyAlert, 17140, "Modify Alert");
DEFINE_STRING(deleteAlert, 17141, "Delete Alert");
DEFINE_STRING(addAlert, 17142, "Add Alert");

} // namespace AlertCommandText

/// Told to the views when an alert is removed or changed.
class RDAlertChangeData final : public CSChangeData
{
public:
    explicit RDAlertChangeData(RDReportAlert& alert) : CSChangeData(false), alert(alert) {}

    RDReportAlert& alert;
    const std::uint16_t reserved = 0;
};

/// The part of the alert commands that takes an alert out of its report.
class RDAlertCommand : public ReportCommand
{
    DECLARE_CLASS(RDAlertCommand, ReportCommand)

protected:
    using ReportCommand::ReportCommand;

    /// "User cancelled." while formulas or other objects still refer to the alert, and nothing changes.
    Status removeAlert(const std::wstring& name);
    /// A formula of the alert's, named after it, compiled. Null where the status is not ok.
    Status makeFormula(const std::wstring& name, bool condition, RDFormulaFieldDefinition*& formula);
};

class RDAddAlertCommand final : public RDAlertCommand
{
    DECLARE_CLASS(RDAddAlertCommand, RDAlertCommand)

public:
    RDAddAlertCommand(RDReportDocument& document, std::wstring name, std::wstring defaultMessage, bool enabled,
                      const RDFormulaFieldDefinition* condition, const RDFormulaFieldDefinition* message);

    bool canUndo() const override { return true; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override { return removeAlert(m_name); }

private:
    Status m_status = Status::ok;
    std::wstring m_name;
    std::wstring m_defaultMessage;
    bool m_enabled;
    std::wstring m_conditionText;
    std::wstring m_messageText;
    FormulaSyntax m_conditionSyntax;
    FormulaSyntax m_messageSyntax;
};

class RDModifyAlertCommand final : public RDAlertCommand
{
    DECLARE_CLASS(RDModifyAlertCommand, RDAlertCommand)

public:
    /// A formula counts as changed when the one given is not the one that the alert holds now.
    RDModifyAlertCommand(RDReportDocument& document, const RDReportAlert& alert, std::wstring newName,
                         std::wstring newDefaultMessage, bool newEnabled, const RDFormulaFieldDefinition* condition,
                         const RDFormulaFieldDefinition* message);

    bool canUndo() const override { return true; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;

private:
    struct Values
    {
        std::wstring name;
        std::wstring defaultMessage;
        bool enabled = false;
        std::wstring conditionText;
        std::wstring messageText;
        FormulaSyntax conditionSyntax{};
        FormulaSyntax messageSyntax{};
        /// Whether the alert has the formula: one that a rename made is there with an empty text.
        bool hasCondition = false;
        bool hasMessage = false;
    };

    Status apply(const Values& from, const Values& to, bool forward);

    Status m_status = Status::ok;
    Values m_old;
    Values m_new;
    bool m_conditionChanged = false;
    bool m_messageChanged = false;
    /// Of the condition and the message: made empty by a rename, and taken away again by undo.
    bool m_madeFormula[2] = {false, false};
    /// Where among the report's formulas each formula that the change emptied stood.
    std::optional<std::uint16_t> m_droppedAt[2];
    std::vector<std::wstring> m_orderBefore;
    std::vector<std::wstring> m_orderAfter;
    /// The level at which the alert was checked, which undo gives back as it was: a level that the group structure
    /// has left behind is not worked out anew.
    std::uint16_t m_levelBefore = 0;
};

class RDDeleteAlertCommand final : public RDAlertCommand
{
    DECLARE_CLASS(RDDeleteAlertCommand, RDAlertCommand)

public:
    RDDeleteAlertCommand(RDReportDocument& document, const RDReportAlert& alert);

    bool canUndo() const override { return true; }
    bool cannotBeUndone() const override { return true; }
    Status prepare() override { return m_status; }
    Status execute() override;
    Status undo() override;

private:
    Status m_status = Status::ok;
    std::wstring m_name;
    HeapSnapshot m_snapshot;
    /// The alerts by name before the removal: undo puts this one back in its place.
    std::vector<std::wstring> m_order;
    /// The alert's formulas stay in their places among the report's formulas while the removal can be undone; the
    /// alert, made again, takes them in place of the ones that its stored form makes, after all the others.
    FieldRef<RDFormulaFieldDefinition> m_condition{nullptr, FieldCount::hold};
    FieldRef<RDFormulaFieldDefinition> m_message{nullptr, FieldCount::hold};
    /// As for Modify Alert.
    std::uint16_t m_level = 0;
};

} // namespace zentyr
