// The wizard's two chart pages: the standard wizard's, which charts a summary of the first group (or of the first two
// groups), and the cross-tab wizard's, which charts a summarized field of the cross-tab on change of its first row or
// column field, perhaps subdivided by the other. Both offer no chart, a bar, a line or a pie chart, each beside the
// chart library's sample of it, and a title that follows the choices until the user types one of their own.
//
// Leaving the page writes the chart choice: with a chart, a style of the chosen kind and a value grid definition of
// the groups or of the cross-tab, which the wizard's application binds to the report that it makes.
#pragma once

#include "framework/Handles.h"
#include "ui/wizard/VWizardChoicePage.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zentyr::ui {

class VWizardChartPageBase : public VWizardChoicePage
{
public:
    /// The chart types of the radio buttons, in their order.
    enum ChartType : std::int32_t { noChart = 0, barChart = 1, lineChart = 2, pieChart = 3 };

    /// The kind and subtype of the chart style for a type; a pie of one series is a single pie.
    static void kindOfType(std::int32_t type, bool severalSeries, std::int32_t& kind, std::int32_t& subtype);

protected:
    VWizardChartPageBase(VWizardSheet& sheet, unsigned templateId);

    BOOL onInitDialog() override;
    bool onSetActive() override;
    void storeChoices() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// The page's combos, first to last.
    virtual std::span<const int> combos() const = 0;
    /// The combos filled anew from the choices.
    virtual void fillCombos() = 0;
    /// The selections that the page keeps, shown again in the combos.
    virtual void selectCombos() = 0;
    /// A selection change of one of the combos.
    virtual void comboChanged(int combo) = 0;
    /// The title that the current choices make.
    virtual std::wstring makeDefaultTitle() const = 0;
    /// Whether the chart shows more than one series: two groups, or a subdivision.
    virtual bool chartsSeveralSeries() const = 0;
    /// Before the style is made: the page's selections into the choice.
    virtual void storeSelections() {}
    /// Makes the value grid definition of the choice; false when it cannot be made.
    virtual bool makeDefinition() = 0;
    /// After the definition exists: what the page's selections say of it.
    virtual void setUpDefinition() {}

    /// Selects the entry, or none for -1.
    void selectEntry(int combo, int entry) const;
    int selectedEntry(int combo) const;
    int entryCount(int combo) const;
    /// The item data of the combo's entry, or -1.
    int dataOfEntry(int combo, int entry) const;
    void addEntry(int combo, const std::wstring& text, int data) const;
    void emptyCombo(int combo) const;
    /// The default title again; the title follows it while the user has not typed another.
    void updateDefaultTitle();
    const std::wstring& defaultTitle() const { return m_defaultTitle; }

    std::int32_t m_chartType = noChart;

private:
    /// The radio buttons read, and the controls shown and enabled for the type.
    void applyChartType();
    void drawSamples();

    std::wstring m_title;
    std::wstring m_defaultTitle;
    /// The samples beside the bar, line and pie buttons, kept while they are shown.
    std::array<BitmapHandle, 3> m_samples;
    /// Set while the page writes the title edit itself.
    bool m_settingTitle = false;
};

class VWizardChartPage final : public VWizardChartPageBase
{
public:
    explicit VWizardChartPage(VWizardSheet& sheet);

protected:
    std::span<const int> combos() const override;
    void fillCombos() override;
    void selectCombos() override;
    void comboChanged(int combo) override;
    std::wstring makeDefaultTitle() const override;
    bool chartsSeveralSeries() const override;
    void storeSelections() override;
    bool makeDefinition() override;

private:
    void fillGroupCombo();
    void fillSummaryCombo();
    /// The group of the group entry kept: 0 the first, 1 the first two; -1 without one.
    int chosenGroups() const;

    int m_groupSelection = 0;
    int m_summarySelection = 0;
};

class VWizardCrossTabChartPage final : public VWizardChartPageBase
{
public:
    explicit VWizardCrossTabChartPage(VWizardSheet& sheet);

    /// What the chart is drawn on change of: the first row or column field, alone or subdivided by the other.
    enum Mode : std::int32_t { byRow = 0, byColumn = 1, byRowThenColumn = 2, byColumnThenRow = 3 };

protected:
    std::span<const int> combos() const override;
    void fillCombos() override;
    void selectCombos() override;
    void comboChanged(int combo) override;
    std::wstring makeDefaultTitle() const override;
    bool chartsSeveralSeries() const override { return m_subdivided; }
    bool makeDefinition() override;
    void setUpDefinition() override;

private:
    void fillChangeCombo();
    void fillSummaryCombo();
    void fillSubdivisionCombo();
    bool hasRows() const;
    bool hasColumns() const;
    /// The field of the first or second row or column group, or an empty name.
    std::wstring groupName(bool row, std::size_t index) const;
    /// Whether the chart is drawn on change of the row field.
    bool onRowField() const { return m_mode == byRow || m_mode == byRowThenColumn; }

    int m_groupSelection = 0;
    int m_summarySelection = 0;
    int m_subdivisionSelection = 0;
    std::int32_t m_mode = byColumn;
    bool m_subdivided = false;
};

} // namespace zentyr::ui
