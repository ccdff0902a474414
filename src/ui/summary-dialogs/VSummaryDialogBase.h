// What Insert Summary and Edit Summary share: the field to summarize, the operation with its N, P or second field, the
// percentage option with the total that it is a share of, and the hierarchy option, with the rules that tie them.
// The dialogs never change the report: their runners make a command of the choices, which the caller performs.
//
// The location is a group's number counted from 1, or 0 for the grand total; the percentage-of index is the level
// whose total is 100 (0 the grand total), -1 without a percentage.
#pragma once

#include "fields/FieldList.h"
#include "fields/SummaryOperation.h"
#include "fields/ValueType.h"
#include "ui/controls/lists/VReportFieldsComboBox.h"
#include "ui/dialogs/CSDialog.h"

#include <span>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
class RDGroupAreaPair;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

struct SummaryOperationRow;

/// The choices of a summary dialog.
struct SummaryChoices
{
    RDFieldDefinition* summarized = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    RDFieldDefinition* secondField = nullptr;
    int parameter = 0;
    int location = 0;
    int percentageOf = -1;
    bool percentage = false;
    bool acrossHierarchy = false;
};

class VSummaryDialogBase : public CSDialog
{
public:
    VSummaryDialogBase(HWND parent, RDReportDefinition& report, RDFieldDefinition* preset, unsigned templateId);

    const SummaryChoices& choices() const { return m_choices; }
    void setChoices(const SummaryChoices& choices) { m_choices = choices; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    virtual bool canShowAsPercentage();
    /// The entries of the groups, after the total's place; `summaryText` is "Sum of Orders.Amount".
    virtual void addGroupPercentageEntries(const std::wstring& summaryText);
    virtual void addTotalPercentageEntry(const std::wstring& summaryText);
    virtual void onControlChanged(int id, int code);
    /// Whether the field may be summarized here; all may, unless a variant says otherwise.
    virtual bool offersField(const RDFieldDefinition&) const { return true; }
    /// The operations offered for a field of the type, the one chosen when the current one is not offered first.
    virtual std::span<const SummaryOperationRow> offeredOperations(ValueType type) const;

    void updatePercentageControls();
    void clearPercentage();
    /// The groups that the report lists as places of totals, the outermost first, and whether the report lists its
    /// grand total.
    const std::vector<RDGroupAreaPair*>& listedGroups() const { return m_groups; }
    bool listsGrandTotal() const { return m_listsGrandTotal; }
    bool reportHasHierarchicalGroup() const;
    /// Whether the group of that number (from 1) groups a hierarchy.
    bool isHierarchicalGroup(int number) const;
    RDReportDefinition& report() const { return m_report; }
    SummaryChoices& editableChoices() { return m_choices; }

private:
    void collectChoices();
    void onFieldChanged();
    void onOperationChanged();
    void fillOperations();
    void applyParameterRule();
    void fillPercentageOfList();
    void onPercentageClicked();

    RDReportDefinition& m_report;
    RDFieldDefinition* m_preset;
    SummaryChoices m_choices;
    std::vector<RDGroupAreaPair*> m_groups;
    bool m_listsGrandTotal = true;
    FieldList m_fields;
    VReportFieldsComboBox m_fieldCombo;
    VReportFieldsComboBox m_secondCombo;
};

/// "Sum of Orders.Amount": a summary's text in the list of totals that it may be a share of.
std::wstring summaryText(SummaryOperation operation, const RDFieldDefinition& field);

} // namespace zentyr::ui
