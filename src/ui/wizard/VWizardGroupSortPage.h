// The wizard's group sorting page: for each group that has summaries, whether the report keeps only its top or bottom
// five groups, and the summary that decides which. The page shows one group at a time, chosen in the upper list; the
// group being left is stored as another is chosen, and as the page is left. Next goes past the chart page when neither
// the first nor the second group has a summary to chart.
#pragma once

#include "ui/wizard/VWizardChoicePage.h"

#include <vector>

namespace zentyr::ui {

class VWizardGroupSortPage final : public VWizardChoicePage
{
public:
    explicit VWizardGroupSortPage(VWizardSheet& sheet);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    LRESULT nextPage() override;
    void storeChoices() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// The order of the radio buttons: none, the top five, the bottom five.
    enum class Order : int { none = 0, top = 1, bottom = 2 };

    /// The group of the group list's entry, or -1.
    int groupOfEntry(int entry) const;
    Order orderOf(int group) const;
    void fillGroupCombo();
    void fillSummaryCombo();
    void showOrder(Order order);
    Order shownOrder() const;
    void storeGroup();

    /// The groups of the group list's entries, in their order.
    std::vector<int> m_entryGroups;
    /// For each group, the position of its chosen summary.
    std::vector<int> m_chosenSummaries;
    int m_currentEntry = 0;
};

} // namespace zentyr::ui
