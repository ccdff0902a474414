// The Text page of the chart expert: the chart's six titles, each made from the Data page's choice while its Auto-Text
// box is checked (ChartAutoTexts.h), and the fonts of ten text elements, chosen in the font dialog against the
// default printer. It edits the sheet's working style, titles at each keystroke; its sheet gives it the data through
// `ChartTextPageOwner`, and a page without one makes no titles.
#pragma once

#include "model/chart/ChartLook.h"
#include "ui/chart-expert/ChartAutoTexts.h"
#include "ui/dialogs/CSPropertySheet.h"

#include "framework/Handles.h"

#include <array>

namespace zentyr {
class RDChartStyle;
class RDReportDefinition;
} // namespace zentyr

namespace zentyr::ui {

class ChartTextPageOwner
{
public:
    virtual ChartTextData textData() const = 0;

protected:
    ~ChartTextPageOwner() = default;
};

class VChartExpertTextPage : public CSPropertyPage
{
public:
    explicit VChartExpertTextPage(ChartTextPageOwner* owner = nullptr);

    void setStyle(RDChartStyle* style, RDReportDefinition* report);
    /// Loads the page again from its style.
    void reload();
    /// The titles, their Auto-Text flags and the fonts into the style.
    void store();
    /// Makes again every title whose Auto-Text box is checked, and stores.
    void updateTitles();

    /// The font dialog of an element: given its font, it gives the chosen one, or false when cancelled. The page's
    /// own shows the system's font dialog against the default printer.
    using FontChooser = bool (*)(HWND owner, LOGFONTW& font);
    void setFontChooser(FontChooser chooser) { m_chooseFont = chooser; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void showTitles() const;
    void showRows() const;
    void fillElements();
    void showSample();
    void chooseFont();
    void makeTitle(ChartTitle which);
    int chosenElement() const;

    ChartTextPageOwner* m_owner;
    RDChartStyle* m_style = nullptr;
    RDReportDefinition* m_report = nullptr;
    std::array<std::wstring, chartTitleCount> m_titles;
    std::array<bool, chartTitleCount> m_auto{true, true, true, true, true, true};
    std::array<LOGFONTW, chartFontCount> m_fonts{};
    FontHandle m_sampleFont;
    FontChooser m_chooseFont;
    bool m_initialised = false;
    bool m_showing = false;
};

} // namespace zentyr::ui
