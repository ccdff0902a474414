/*
 * Runs the Select Expert over a report's record and group selection formulas and turns the outcome
 * into a command. `runSelectExpert` keeps both formulas as they are, analyses them into trees,
 * opens the dialog on them, copies what it left and then restores the kept state, so that the
 * change reaches the report through the command. Inside the dialog a field belongs to one of the
 * two sets, and its formula and tree are picked by the same test. With no tab selected,
 * `m_recordSetChosen` decides which set is current.
 */
#include "ui/select-expert/VRecordGroupSelectExpertDialog.h"

#include "designer/DesignerMessages.h"
#include "designer/RDEditFormulaCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportObject.h"
#include "support/commands/CSCommandGroup.h"
#include "support/errors/ErrorChain.h"
#include "ui/select-expert/ControlGroupExchange.h"
#include "ui/select-expert/SelectExpertIds.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <string>
#include <vector>

namespace zentyr::ui {
namespace {

constexpr int operatorGroup[] = {selectExpertOperator, selectExpertWildcards, selectExpertAdd, selectExpertRemove};
constexpr int valueGroup[] = {selectExpertFieldText, selectExpertFirstValue, selectExpertSecondValue,
                              selectExpertValueList, selectExpertAnd,        selectExpertComposite,
                              selectExpertPeriod};

/// A formula's text and syntax as they were before the expert opened.
struct KeptFormula
{
    explicit KeptFormula(const RDFormulaFieldDefinitionBase& formula)
        : text(formula.getText()), syntax(formula.getSyntax())
    {}

    std::wstring text;
    FormulaSyntax syntax;
};

bool isBlank(const std::wstring& text)
{
    return text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
}

void setSyntax(RDFormulaFieldDefinitionBase& formula, FormulaSyntax syntax)
{
    formula.setText(formula.getText(), syntax);
}

/// Empty formulas are put on one syntax, so that the two sets do not differ in it for nothing.
void alignEmptySyntaxes(RDFormulaFieldDefinitionBase& record, RDFormulaFieldDefinitionBase& group)
{
    constexpr FormulaSyntax statements = FormulaSyntax::dedudOvovoz;
    constexpr FormulaSyntax expressions = FormulaSyntax::zentyrScript;
    const bool groupEmpty = isBlank(group.getText());
    // The order of the two steps matters. When both formulas are blank in `statements`, the record
    // formula changes first and the group formula then follows because the record is already in
    // `expressions`. A group formula with text in `statements` stops both steps, so nothing
    // changes.
    if (record.getSyntax() == statements && isBlank(record.getText()) &&
        ((group.getSyntax() == statements && groupEmpty) || group.getSyntax() == expressions))
        setSyntax(record, expressions);
    if (group.getSyntax() == statements && groupEmpty && record.getSyntax() == expressions)
        setSyntax(group, expressions);
}

bool analyse(RDFormulaFieldDefinitionBase& formula, NodePtr& tree)
{
    SelectionFormulaEdit edit{.formula = &formula};
    const bool analysed = analyseSelectionFormula(edit);
    tree = std::move(edit.tree);
    return analysed;
}

/// Analyses the formula; one that does not parse opens in the formula workshop, so that the user can mend it. False
/// when the mended formula still does not parse; true without a tree when the user left it as it was.
bool analyseOrMend(HWND parent, RDFieldManager& fields, RDFormulaFieldDefinitionBase& formula, NodePtr& tree,
                   KeptFormula& kept)
{
    if (analyse(formula, tree))
        return true;
    VFormulaEditorRequest request(&formula, &fields, parent, true);
    editFormulaInWorkshop(request);
    // The untouched formula is accepted without a tree; `ensureTrees` in the dialog tries the
    // analysis again for a missing tree.
    if (formula.getText() == kept.text && formula.getSyntax() == kept.syntax) {
        tree.reset();
        return true;
    }
    if (!analyse(formula, tree))
        return false;
    // From here the mended text is the state that a later restore returns to and that changes are
    // measured against. On the failing path above, `kept` still holds the text from before the
    // mending.
    kept = KeptFormula(formula);
    return true;
}

void restore(RDFormulaFieldDefinitionBase& formula, const KeptFormula& kept, HWND parent)
{
    // A failure is shown to the user and goes no further, so the caller can still restore the
    // other formula.
    if (const Status compiled = setFormulaTextAndCompile(formula, kept.text, kept.syntax); failed(compiled))
        ignoreStatus(showError(compiled, parent));
}

/// A changed text is a change; so is a changed syntax, unless the formula says nothing in either.
bool changed(const KeptFormula& before, const KeptFormula& after)
{
    return after.text != before.text || (after.syntax != before.syntax && !isBlank(after.text));
}

} // namespace

VRecordGroupSelectExpertDialog::VRecordGroupSelectExpertDialog(HWND parent, RDReportDefinition& report,
                                                               bool* fieldAdded, Sets sets,
                                                               RDFieldDefinition* firstField,
                                                               bool recordSelectionAllowed)
    : VTabbedSelectExpertDialog(parent, report, selectExpertTemplate, fieldAdded, firstField),
      m_sets(std::move(sets)),
      m_recordSelectionAllowed(recordSelectionAllowed),
      m_recordSetChosen(recordSelectionAllowed)
{}

bool VRecordGroupSelectExpertDialog::belongsToRecordSet(const RDFieldDefinition& field) const
{
    // A field that fails one of these tests falls to the group set, as memo and blob fields do.
    return m_recordSelectionAllowed && field.isSortableField() && !field.isMemoType() && !field.isBlobType();
}

bool VRecordGroupSelectExpertDialog::isRecordSetChosen() const
{
    return IsDlgButtonChecked(handle(), selectExpertRecordSet) == BST_CHECKED;
}

bool VRecordGroupSelectExpertDialog::currentSetIsRecordSet() const
{
    const int current = currentTab();
    if (current < 0)
        return m_recordSetChosen;
    // Tabs below the number of fields follow their field, and a tab past them follows the
    // permission alone: with three fields, index 3 gives the record set if it is allowed.
    if (current < static_cast<int>(tabFields().size()))
        return belongsToRecordSet(*tabFields()[static_cast<std::size_t>(current)]);
    return m_recordSelectionAllowed;
}

RDFormulaFieldDefinitionBase& VRecordGroupSelectExpertDialog::formulaOfCurrentSet()
{
    return currentSetIsRecordSet() ? m_sets.recordFormula : m_sets.groupFormula;
}

NodePtr& VRecordGroupSelectExpertDialog::treeOfCurrentSet()
{
    return currentSetIsRecordSet() ? m_sets.recordTree : m_sets.groupTree;
}

RDFormulaFieldDefinitionBase& VRecordGroupSelectExpertDialog::formulaForField(const RDFieldDefinition& field)
{
    return belongsToRecordSet(field) ? m_sets.recordFormula : m_sets.groupFormula;
}

NodePtr& VRecordGroupSelectExpertDialog::treeForField(const RDFieldDefinition& field)
{
    return belongsToRecordSet(field) ? m_sets.recordTree : m_sets.groupTree;
}

void VRecordGroupSelectExpertDialog::prepareTrees()
{
    // Both trees are dropped first so that none outlives its formula's text. A failed analysis is
    // passed over here and shows up in `ensureTrees`, which tries again.
    m_sets.recordTree.reset();
    m_sets.groupTree.reset();
    static_cast<void>(analyse(m_sets.recordFormula, m_sets.recordTree));
    static_cast<void>(analyse(m_sets.groupFormula, m_sets.groupTree));
}

bool VRecordGroupSelectExpertDialog::addFieldCondition(RDFieldDefinition& field, bool takeAnyway)
{
    const bool recordSet = belongsToRecordSet(field);
    NodePtr& tree = treeForField(field);
    SelectionFormulaEdit edit = beginEdit(formulaForField(field), tree, recordSet);
    const bool added = getFieldCondition(edit, field, takeAnyway, tabFieldList());
    finishEdit(edit, tree);
    return added;
}

bool VRecordGroupSelectExpertDialog::ensureTrees()
{
    // A tree already there is kept as it is. If the record formula fails, the group formula is not
    // analysed at all.
    if (!m_sets.recordTree && !analyse(m_sets.recordFormula, m_sets.recordTree))
        return false;
    return m_sets.groupTree || analyse(m_sets.groupFormula, m_sets.groupTree);
}

void VRecordGroupSelectExpertDialog::showSetChoice(bool recordSet)
{
    CheckRadioButton(handle(), selectExpertRecordSet, selectExpertGroupSet,
                     recordSet ? selectExpertRecordSet : selectExpertGroupSet);
}

void VRecordGroupSelectExpertDialog::initialise()
{
    exchangeControlGroups(handle(), operatorGroup, valueGroup, true);
    VTabbedSelectExpertDialog::initialise();
    showSetChoice(currentSetIsRecordSet());
    EnableWindow(GetDlgItem(handle(), selectExpertRecordSet), m_recordSelectionAllowed);
    // A selection without conditions starts by asking for a field; if there is still no tab
    // afterwards, the dialog has nothing to edit and ends as cancelled.
    if (tabFields().empty())
        newField();
    if (tabFields().empty())
        endDialog(IDCANCEL);
}

void VRecordGroupSelectExpertDialog::showCurrentTab()
{
    // Without a selected tab the choice is left alone, because it is then the user's own and not
    // derived from a field.
    if (m_recordSelectionAllowed && handle() && currentTab() >= 0) {
        m_recordSetChosen = currentSetIsRecordSet();
        showSetChoice(m_recordSetChosen);
    }
    VTabbedSelectExpertDialog::showCurrentTab();
}

void VRecordGroupSelectExpertDialog::switchSet(bool recordSet)
{
    // The click may already have moved the mark, so a refused tab puts the buttons back on the set
    // still being edited.
    if (!acceptCurrentTab()) {
        showSetChoice(currentSetIsRecordSet());
        return;
    }
    // This must be set before the tab selection is cleared: with no tab, `currentSetIsRecordSet`
    // answers from it.
    m_recordSetChosen = recordSet;
    showSetChoice(recordSet);
    if (currentTab() >= 0)
        clearTabSelection();
    showCurrentTab();
    moveFocus();
}

bool VRecordGroupSelectExpertDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const int id = LOWORD(wParam);
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED &&
        (id == selectExpertRecordSet || id == selectExpertGroupSet)) {
        const bool recordSet = id == selectExpertRecordSet;
        // Clicking the button of the set already chosen still counts while a tab is selected,
        // since it leaves that tab for the set as a whole. The window is disabled so that mouse
        // and keyboard cannot reach it during the switch.
        if (recordSet != m_recordSetChosen || currentTab() >= 0) {
            EnableWindow(handle(), FALSE);
            switchSet(recordSet);
            EnableWindow(handle(), TRUE);
        }
        result = 0;
        return true;
    }
    return VTabbedSelectExpertDialog::handleMessage(message, wParam, lParam, result);
}

// Returns false without a command when a selection formula is missing, cannot be mended or the
// dialog is not accepted. True with a null command means that the user accepted without changing
// anything.
bool runSelectExpert(HWND parent, RDReportDocument& document, bool recordSelectionAllowed,
                     RDFieldDefinition* firstField, std::unique_ptr<CSCommand>& command)
{
    command.reset();
    RDReportDefinition* report = document.getReportDefinition();
    RDFormulaFieldDefinitionBase* record = report ? report->getRecordSelection() : nullptr;
    RDFormulaFieldDefinitionBase* group = report ? report->getGroupSelection() : nullptr;
    if (!record || !group)
        return false;
    // Taken before the syntaxes are aligned, so that restoring this state undoes the alignment as
    // well.
    KeptFormula keptRecord(*record);
    KeptFormula keptGroup(*group);
    alignEmptySyntaxes(*record, *group);
    NodePtr recordTree;
    NodePtr groupTree;
    RDFieldManager& fields = *report->getFieldManager();
    if (!analyseOrMend(parent, fields, *record, recordTree, keptRecord) ||
        !analyseOrMend(parent, fields, *group, groupTree, keptGroup)) {
        restore(*record, keptRecord, parent);
        restore(*group, keptGroup, parent);
        return false;
    }
    // Mending may have emptied a formula or changed its syntax, so the alignment is done once
    // more.
    alignEmptySyntaxes(*record, *group);

    bool fieldAdded = false;
    VRecordGroupSelectExpertDialog dialog(parent, *report, &fieldAdded,
                                          {*record, std::move(recordTree), *group, std::move(groupTree)}, firstField,
                                          recordSelectionAllowed);
    const INT_PTR answer = dialog.doModal();
    const KeptFormula chosenRecord(*record);
    const KeptFormula chosenGroup(*group);
    // Restoring comes before the answer is looked at, so accepting and cancelling both put the
    // formulas back to the kept state; accepted texts live on in the two copies.
    restore(*record, keptRecord, parent);
    restore(*group, keptGroup, parent);
    if (failed(modalAnswer(answer)))
        return false;

    // Both selections changed are one step of the history, named as each of its edits.
    std::vector<std::unique_ptr<CSCommand>> edits;
    const auto addEdit = [&](RDFormulaFieldDefinitionBase& formula, const KeptFormula& before,
                             const KeptFormula& after) {
        if (changed(before, after))
            edits.push_back(std::make_unique<RDEditFormulaCommand>(document, formula, after.text, after.syntax));
    };
    addEdit(*record, keptRecord, chosenRecord);
    addEdit(*group, keptGroup, chosenGroup);
    if (edits.size() == 1) {
        command = std::move(edits.front());
    } else if (!edits.empty()) {
        auto both = std::make_unique<CSCommandGroup>(&document, DesignerText::editFormula);
        for (std::unique_ptr<CSCommand>& edit : edits)
            both->add(std::move(edit));
        command = std::move(both);
    }
    return true;
}

Status runSelectExpertDialog(DesignerDialogRequest& request)
{
    RDFieldDefinition* field = request.object ? request.object->getFieldDefinition() : nullptr;
    std::unique_ptr<CSCommand> command;
    // Here a missing formula or a failed mending also ends as a cancelled dialog. Success may
    // carry a null command.
    if (!runSelectExpert(request.owner, request.document, true, field, command))
        return Status::userCancelled;
    request.command = std::move(command);
    return Status::ok;
}

} // namespace zentyr::ui
