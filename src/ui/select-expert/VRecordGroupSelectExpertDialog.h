// The designer's Select Expert over a whole report: its record selection and its group selection at once, each its
// own set of conditions. A field that can be sorted belongs to the record selection, any other (a summary, a memo) to
// the group selection; the radio pair chooses which set the formula display and a new field work on.
//
// The dialog changes the two formulas while it runs; `runSelectExpert` puts their texts back afterwards and makes the
// changes of OK one "Edit Formula" step of the report's history, so that a selection made here is the one that a
// script's formula text makes, and undoes as one.
//
//     std::unique_ptr<CSCommand> command;
//     if (runSelectExpert(owner, document, true, field, command) && command) document.history().doCommand(...);
#pragma once

#include "ui/select-expert/VTabbedSelectExpertDialog.h"

#include <memory>

namespace zentyr {
class CSCommand;
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

class VRecordGroupSelectExpertDialog final : public VTabbedSelectExpertDialog
{
public:
    struct Sets
    {
        RDFormulaFieldDefinitionBase& recordFormula;
        NodePtr recordTree;
        RDFormulaFieldDefinitionBase& groupFormula;
        NodePtr groupTree;
    };

    VRecordGroupSelectExpertDialog(HWND parent, RDReportDefinition& report, bool* fieldAdded, Sets sets,
                                   RDFieldDefinition* firstField, bool recordSelectionAllowed);

    /// Whether the field's tests go to the record selection.
    bool belongsToRecordSet(const RDFieldDefinition& field) const;

protected:
    RDFormulaFieldDefinitionBase& formulaOfCurrentSet() override;
    NodePtr& treeOfCurrentSet() override;
    RDFormulaFieldDefinitionBase& formulaForField(const RDFieldDefinition& field) override;
    NodePtr& treeForField(const RDFieldDefinition& field) override;
    void prepareTrees() override;
    bool addFieldCondition(RDFieldDefinition& field, bool takeAnyway) override;
    bool ensureTrees() override;
    bool isRecordLevel() const override { return currentSetIsRecordSet(); }
    void initialise() override;
    void showCurrentTab() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool isRecordSetChosen() const;
    bool currentSetIsRecordSet() const;
    void switchSet(bool recordSet);
    void showSetChoice(bool recordSet);

    Sets m_sets;
    bool m_recordSelectionAllowed;
    /// The set that the formula display shows while no tab is: changed only once the display's text is taken.
    bool m_recordSetChosen;
};

/// Shows the expert over the report's two selections and gives the command of what OK changed: null when nothing
/// changed. False when the user cancelled, or when a selection has no formula or one that could not be mended.
bool runSelectExpert(HWND parent, RDReportDocument& document, bool recordSelectionAllowed,
                     RDFieldDefinition* firstField, std::unique_ptr<CSCommand>& command);

/// The runner of the designer's Select Expert: the field of the request's object opens the first tab.
Status runSelectExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
