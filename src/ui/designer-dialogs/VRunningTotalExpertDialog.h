// The Running Total Expert: a running total's name, the field it summarizes and how (with the second field, or the N
// or P, that some summaries take), when a record is taken in and when the total starts again. It changes nothing in
// the report but the condition formulas it makes; its caller builds the command from its choices after OK.
//
//     VRunningTotalExpertDialog expert(manager, owner, false, false, nullptr);
//     if (expert.doModal() == IDOK) ... expert.getName(), expert.makeResetCondition(), ...
#pragma once

#include "fields/SummaryOperation.h"
#include "fields/kinds/RDRunningTotalCondition.h"
#include "support/objects/RefPtr.h"
#include "ui/controls/buttons/FormulaButtonFace.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"
#include "ui/dialogs/CSDialog.h"

#include <cstdint>
#include <string>

namespace zentyr {
struct DesignerDialogRequest;
class RDFieldManager;
class RDAreaPair;
} // namespace zentyr

namespace zentyr::ui {

/// A condition as the dialog holds it: the kind chosen and what each kind would use.
struct ConditionChoice
{
    RunningTotalConditionKind kind = RunningTotalConditionKind::none;
    RDFieldDefinition* field = nullptr;
    RDAreaPair* group = nullptr;
    RDFormulaFieldDefinition* formula = nullptr;

    bool isComplete() const;
};

class VRunningTotalExpertDialog final : public CSDialog
{
public:
    VRunningTotalExpertDialog(RDFieldManager& manager, HWND parent, bool editing, bool fieldFixed,
                              RDFieldDefinition* summarizedField);

    // Before the dialog shows, for a total being edited.
    void setName(std::wstring name) { m_name = std::move(name); }
    void setSummarizedField(RDFieldDefinition* field) { m_summarized = field; }
    void setOperation(SummaryOperation operation) { m_operation = operation; }
    void setResetCondition(const ConditionChoice& condition) { m_reset = condition; }
    void setEvaluateCondition(const ConditionChoice& condition) { m_evaluate = condition; }
    void setSecondField(RDFieldDefinition* field);
    void setParameter(std::int32_t parameter);
    void setPercentageFlag(bool on) { m_percentage = on; }

    // After OK.
    const std::wstring& getName() const { return m_name; }
    RDFieldDefinition* getSummarizedField() const { return m_summarized; }
    SummaryOperation getOperation() const { return m_operation; }
    /// A new condition of what the chosen kind uses; none when it cannot be made.
    RefPtr<RDRunningTotalCondition> makeResetCondition() const { return makeCondition(m_reset); }
    RefPtr<RDRunningTotalCondition> makeEvaluateCondition() const { return makeCondition(m_evaluate); }
    /// None unless the summary takes a second field.
    RDFieldDefinition* getSecondField() const;
    /// 0 unless the summary takes an N or a P.
    std::int32_t getParameter() const;
    bool getPercentageFlag() const { return m_percentage; }

    /// The first of "RTotal0", "RTotal1", ... that no running total of the manager has.
    static std::wstring proposeName(const RDFieldManager& manager);

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static RefPtr<RDRunningTotalCondition> makeCondition(const ConditionChoice& choice);

    RDFieldDefinition* selectedField() const;
    void fillTypes();
    void showParameterControls(bool userChange);
    void applyConditionRules();
    void applyArrowRule();
    void applyOkRule();
    void fillGroups(int listId, ConditionChoice& condition);
    void onArrow(int buttonId);
    void onFormulaButton(ConditionChoice& condition, int formulaRadio);
    void onTypeChanged();
    void onGroupChosen(int listId, ConditionChoice& condition);
    /// Paints a read-only box on the window's colour while it can be chosen, on the menu's otherwise. False for a
    /// control that is not one of the boxes.
    bool colourBox(HWND box, HDC dc, LRESULT& result) const;

    RDFieldManager& m_manager;
    std::wstring m_name;
    RDFieldDefinition* m_summarized = nullptr;
    RDFieldDefinition* m_second = nullptr;
    SummaryOperation m_operation = SummaryOperation::sum;
    ConditionChoice m_reset;
    ConditionChoice m_evaluate;
    int m_resetKind = 0;
    int m_evaluateKind = 0;
    std::int32_t m_parameter = 0;
    VFieldTreeBuilder m_fields;
    VLazyTreeCtrl m_tree;
    bool m_editing;
    bool m_fieldFixed;
    bool m_percentage = false;
    FormulaButtonFace m_formulaFace;
};

/// The runner of the designer's Running Total Expert for a new running total: OK's "New Running Total" command.
Status runRunningTotalExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
