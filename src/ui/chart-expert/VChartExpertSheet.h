// The chart expert: a modal sheet over one chart's working style and its data, with the Type, Data, Axes, Options and
// Text pages. The Axes and Options tabs show only while the options are not set automatically, the Axes tab only for a
// chart with axes. The sheet never changes the report: its opener commits the data (`commitData`) after OK and makes
// the one command of the change.
//
//     VChartExpertSheet sheet(owner);
//     sheet.setChartContext(source, existing, style, report, crossTab);
//     if (sheet.doModal() == IDOK) RETURN_IF_ERROR(sheet.commitData(valueGrid, level, inHeader));
#pragma once

#include "ui/chart-expert/ChartNumberFormats.h"
#include "ui/chart-expert/VChartExpertAxesPage.h"
#include "ui/chart-expert/VChartExpertDataPage.h"
#include "ui/chart-expert/VChartExpertOptionsPage.h"
#include "ui/chart-expert/VChartExpertTextPage.h"
#include "ui/chart-expert/VChartExpertTypePage.h"

namespace zentyr::ui {

class VChartExpertSheet : public CSPropertySheet,
                          public ChartExpertSheetLink,
                          public ChartTypePageOwner,
                          public ChartTextPageOwner,
                          public ChartOptionsPageOwner
{
public:
    explicit VChartExpertSheet(HWND parent);

    void setChartContext(RDReportObject* source, const RDValueGridDefinitionBase* existing, RDChartStyle* style,
                         RDReportDefinition* report, RDCrossTabObject* crossTabOption = nullptr,
                         std::int32_t typeOption = 0);
    /// The chart's new value grid, owned by the caller, the level and the header choice; "Not supported." for a new
    /// chart whose Data tab was never shown.
    Status commitData(std::unique_ptr<RDValueGridDefinitionBase>& definition, int& placementLevel, bool& inHeader);

    /// Whether OK changed the kind, subtype or colour mode.
    bool chartTypeChanged() const { return m_typeChanged; }
    void fillNumberFormatList(HWND combo) const;
    bool isNewChart() const { return m_newChart; }
    void arrangePages() override;
    /// The pages again from the style, then the tabs.
    void refreshPages();

    VChartExpertTypePage& typePage() { return m_type; }
    VChartExpertDataPage& dataPage() { return m_data; }
    VChartExpertAxesPage& axesPage() { return m_axes; }
    VChartExpertOptionsPage& optionsPage() { return m_options; }
    VChartExpertTextPage& textPage() { return m_text; }

    // ChartExpertSheetLink
    void enableOkButton(bool enabled) override;
    bool isOkButtonEnabled() const override;
    void endSheet(INT_PTR result) override;
    void dataPageVisited() override { m_dataVisited = true; }
    // ChartTypePageOwner
    void chartTypeStored() override;
    // ChartTextPageOwner
    ChartTextData textData() const override;
    // ChartOptionsPageOwner
    bool canFormatColours() const override;
    void checkColourHighlighting() override;
    void formatColours() override;

protected:
    void onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// Whether the data fits the kind; asking lets the user go on, go back or have the kind chosen.
    bool checkDataForType(bool ask);
    /// Each page that has its window stores what its controls show.
    void storePages();
    bool onOk();
    void buildNumberFormatNames();
    bool hasAxes() const;

    VChartExpertTypePage m_type;
    VChartExpertDataPage m_data;
    VChartExpertAxesPage m_axes;
    VChartExpertOptionsPage m_options;
    VChartExpertTextPage m_text;
    NumberFormatNames m_formatNames = defaultNumberFormatNames();
    RDChartStyle* m_style = nullptr;
    bool m_dataVisited = false;
    bool m_newChart = true;
    bool m_axesShown = true;
    bool m_optionsShown = true;
    std::int32_t m_openingKind = 0, m_openingSubtype = 0, m_openingColour = 0;
    bool m_typeChanged = false;
    bool m_automaticOptions = false;
};

} // namespace zentyr::ui
