// The Group Sort Expert over a report's groups: for each group that has summaries, one tab on which the groups are
// left unsorted, sorted by summaries (All), or cut to the top or bottom N or percentage by one summary, with the rest
// gathered under "Others" or discarded, and ties kept or not. It works on entries made from the report
// (`collectGroupSortEntries`); OK leaves them changed, and `runGroupSortExpert` makes them one "Change Group Options"
// step of the report's history.
//
// The summaries of an entry are in the order of their priority; a summary's group sort direction is ascending (0),
// descending (1) or not used (SummaryWizardInfo::noGroupSort).
#pragma once

#include "designer/wizard/WizardInfo.h"
#include "ui/dialogs/CSDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {
class CSCommand;
class RDReportDocument;
class RDSummaryFieldDefinition;
class VCrossTabDescription;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

using GroupSortEntries = std::vector<std::unique_ptr<GroupWizardInfo>>;

/// Asks the open expert to read and check its controls and keep the current tab's choices: 1 when they were kept.
inline constexpr UINT saveGroupSortMessage = 0x61A;

/// The kinds of group sort, by their codes (the positions of the list).
enum class GroupSortKind : int { none = 0, all = 1, topN = 2, bottomN = 3, topPercentage = 4, bottomPercentage = 5 };

class VGroupSortExpertDialog final : public CSDialog
{
public:
    /// `crossTab`: the entries are a cross-tab's row groups, and the caption and the description say so.
    VGroupSortExpertDialog(HWND parent, GroupSortEntries& entries, int initialTab, bool crossTab = false);

    GroupSortKind kind() const { return m_kind; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    unsigned getTabControlId() const override;
    const unsigned* getTabStaticIds() const override;
    const unsigned* getTabButtonIds() const override;

private:
    GroupWizardInfo& current() const { return *m_entries[static_cast<std::size_t>(m_currentTab)]; }
    void loadTab(int tab);
    void saveCurrentTab();
    /// Reads N and the percentage; false, with the message shown and the focus on the value, when one is refused.
    bool readValues();
    GroupSortKind computeKind();
    void fillSortKinds();
    void fillBasedOn();
    void updateControls();
    void onSortKindChanged();
    void onBasedOnChosen();
    void onRemove();
    void onDirection(std::int32_t direction);
    void onSortListSelection();
    void onTabChange();
    /// The summary of a position of the based-on list, or of the sort list; null for none.
    SummaryWizardInfo* basedOnAt(int position) const;
    SummaryWizardInfo* sortListAt(int position) const;
    void markAllUnused();
    bool allowsPercentage(const SummaryWizardInfo& summary) const;
    std::wstring summaryName(const SummaryWizardInfo& summary) const;

    GroupSortEntries& m_entries;
    int m_initialTab;
    bool m_crossTab;
    int m_currentTab = 0;
    int m_n = 0;
    double m_percentage = 0;
    bool m_percentageKinds = false;
    /// The summary of each position of the based-on list, and of the sort list.
    std::vector<SummaryWizardInfo*> m_basedOn;
    std::vector<SummaryWizardInfo*> m_sortList;
    GroupSortKind m_kind = GroupSortKind::none;
    /// The kind that the current tab showed when it was entered.
    GroupSortKind m_loadedKind = GroupSortKind::none;
};

/// An entry for each group of the report that has summaries: first the summaries that the report's group sorting
/// names, with their directions, then the others, unused. The summary, when given, chooses the first tab and, when
/// unused, becomes descending.
void collectGroupSortEntries(RDReportDefinition& report, const RDSummaryFieldDefinition* summary, int& initialTab,
                             GroupSortEntries& entries);

/// Shows the expert over entries that its caller made, starting on the tab; true on OK, and the entries then hold the
/// choices, which the caller applies. False without an entry.
bool runGroupSortExpertForEntries(HWND parent, int initialTab, GroupSortEntries& entries, bool crossTab = false);

/// The expert over a cross-tab's row groups, ranked by its summarized fields; on OK the description holds the
/// choices and the result is true.
bool runCrossTabGroupSortExpert(HWND parent, VCrossTabDescription& description);
/// The runner of a cross-tab's own group sort dialog: OK's "Format Cross-Tab" command of the request's cross-tab.
Status runCrossTabGroupSortExpertDialog(DesignerDialogRequest& request);

/// Shows the expert over the report's groups and gives the command of OK; false when no group has summaries or the
/// user cancelled.
bool runGroupSortExpert(HWND parent, RDReportDocument& document, const RDSummaryFieldDefinition* summary,
                        std::unique_ptr<CSCommand>& command);

/// The runner of the designer's Group Sort Expert: a report whose groups have no summaries shows nothing.
Status runGroupSortExpertDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
