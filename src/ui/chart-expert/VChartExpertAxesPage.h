// The Axes page of the chart expert: it holds both axis settings dialogs on the place of its frame and shows the one
// of the chart's kind, the three-dimensional one for 3D risers and surfaces and the flat one for the others (none for
// pies). Both load from the sheet's working style; the one of the kind stores back into it.
#pragma once

#include "ui/chart-expert/VChartAxesDialog.h"
#include "ui/dialogs/CSPropertySheet.h"

namespace zentyr {
class RDChartStyle;
}

namespace zentyr::ui {

class VChartExpertAxesPage : public CSPropertyPage
{
public:
    VChartExpertAxesPage();

    /// Keeps the style and lets both dialogs load from it.
    void setStyle(RDChartStyle* style);
    /// The dialog of the style's kind into the style.
    void store();
    /// Each dialog that has its window reads its controls.
    void readControls();
    void setNumberFormatNames(std::span<const std::wstring> names);

    VChartAxesDialog& flatAxes() { return m_flat; }
    VChartAxes3DDialog& threeDAxes() { return m_threeD; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;

private:
    bool isThreeD() const;

    VChartAxesDialog m_flat;
    VChartAxes3DDialog m_threeD;
    RDChartStyle* m_style = nullptr;
    bool m_initialised = false;
};

} // namespace zentyr::ui
