// The Data page's pane of the records under the chart: the chart groups them by fields of its own (on change of, at
// most two), shows one point a record (for each record, named by a field) or one summary of them all (for all
// records), and its values are summaries of its own of the fields chosen, or a record's own value where the field is
// shown unsummarized. The pane edits a detail value grid of its own, which it hands out at commit.
#pragma once

#include "model/chart/RDDetailValueGridDefinition.h"
#include "ui/chart-expert/VAnalysisExpertDataOptionsBase.h"
#include "ui/formula-expert/VChosenFieldsListBox.h"
#include "ui/controls/tree/VFieldTreeBuilder.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class RDFieldDefinition;
class RDSummaryFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// How the chart takes its entries from the records, in the order of the mode list.
enum class AdvancedChartMode { onChangeOf = 0, forEachRecord = 1, forAllRecords = 2 };

class VChartExpertDataDetailOptions : public VAnalysisExpertDataOptionsBase
{
public:
    /// No chart groups its records by more of its own fields.
    static constexpr std::size_t onChangeOfLimit = 2;

    explicit VChartExpertDataDetailOptions(ChartDataPaneOwner* owner = nullptr);

    void initialise(const RDValueGridDefinitionBase* existing, RDReportDefinition* report);

    ValueGridKind getLayoutKind() const override { return ValueGridKind::detail; }
    bool isComplete() const override;
    /// "Not supported." without a value, or without an on-change-of field in that mode.
    Status buildDefinition(std::unique_ptr<RDValueGridDefinitionBase>& definition) override;

    AdvancedChartMode mode() const { return m_mode; }
    /// The mode as the list would choose it: the lists follow, and what the mode cannot show goes. The window need
    /// not exist yet.
    void setMode(AdvancedChartMode mode);
    /// The on-change-of fields; a chart for each record counts its field as one.
    int getOnChangeOfCount() const;
    std::wstring getOnChangeOfName(int index) const;
    int getValueCount() const;
    std::wstring getValueName(int index) const;
    /// The value goes from the chart and from its list, as Remove takes it.
    void removeShownValue(int index);

    /// Whether the pane offers the field in its tree.
    static bool offersField(const RDFieldDefinition& field);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    RDDetailValueGridDefinition& grid() { return *m_grid; }
    RDFieldDefinition* treeField() const;
    RDSummaryFieldDefinition* valueAt(int index) const;
    RDFieldDefinition* sourceOf(int index) const;
    bool isUnsummarized(int index) const;
    std::wstring valueEntry(int index) const;
    std::wstring conditionEntry(int index) const;
    std::vector<int> selectedEntries(int listId) const;

    void fillValues();
    void fillOnChangeOf();
    void updateButtons();
    void contentChanged();
    /// The value's entry again, selected, after its summary or its option changed.
    void rewriteValueEntry(int index);

    /// The tree's selected field, or the fields dropped from the tree.
    void addValue();
    void addValues(const std::vector<RDFieldDefinition*>& fields);
    void addOnChangeOf(const std::vector<RDFieldDefinition*>& fields);
    /// The fields of the tree's items dropped on a list.
    void dropFields(int listId, LPARAM items);
    /// Where a drag of a list's entries may go, by the drag list's answers, and what the drop there does.
    LRESULT answerDrag(const VDragDropListBox::Drag& drag) const;
    void dropEntries(const VDragDropListBox::Drag& drag);
    void removeSelectedValues();
    void removeAllValues();
    void removeValue(int index);
    void addOnChangeOf();
    void removeSelectedOnChangeOf();
    void modeChosen();
    void dontSummarizeClicked();
    void setSummaryOperation();
    void chooseOrder();
    /// The Group Sort Expert over the chart's own groups: their top or bottom N and their orders by the values.
    void chooseTopN();
    void browse();
    void valueSelected();
    void onChangeOfSelected();
    void treeSelected();

    std::unique_ptr<RDDetailValueGridDefinition> m_grid;
    std::unique_ptr<VFieldTreeBuilder> m_builder;
    std::unique_ptr<DragSourceTreeCtrl> m_tree;
    VChosenFieldsListBox m_valuesList;
    VChosenFieldsListBox m_onChangeOfList;
    AdvancedChartMode m_mode = AdvancedChartMode::onChangeOf;
    int m_currentValue = -1;
};

} // namespace zentyr::ui
