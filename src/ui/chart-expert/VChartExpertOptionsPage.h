// The Options page of the chart expert: colour or black and white with the colour highlighting that "Format" opens,
// the data points' labels and values with their number format, the markers, the pie or bar size or a 3D chart's
// viewing angle, a detached pie slice, a transparent background and the legend. It loads from the sheet's working
// style and stores back when it is left and at OK; the sheet answers for the colour highlighting through
// `ChartOptionsPageOwner`, and a page without one offers none.
#pragma once

#include "ui/chart-expert/ChartNumberFormats.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <cstdint>

namespace zentyr {
class RDChartStyle;
}

namespace zentyr::ui {

class ChartOptionsPageOwner
{
public:
    /// Whether the chart's data can be coloured by rules now.
    virtual bool canFormatColours() const = 0;
    /// Lets the style drop the rules that no longer fit the data.
    virtual void checkColourHighlighting() = 0;
    /// Runs the Chart Color Format Expert on the style.
    virtual void formatColours() = 0;

protected:
    ~ChartOptionsPageOwner() = default;
};

/// The page's values, as its controls hold them.
struct ChartOptionsFields
{
    int colourMode = 0;   ///< 0 colour, 1 black and white
    int dataPoints = 0;   ///< 0 none, 1 label, 2 value, 4 label and value
    int numberFormat = 0; ///< a position of the number-format list
    bool transparent = false;
    int markerSize = 0;  ///< 0-4
    int markerShape = 0; ///< 0-3, and 4 for the custom shape
    int pieSize = 0;     ///< 0-4, the largest first
    int viewingAngle = 0;
    int barSize = 0;
    bool detach = false;
    int slice = 0; ///< 0 the smallest, 1 the largest
    bool legendShown = true;
    int placement = 0; ///< 0 right, 1 left, 2 bottom, 3 custom
    int layout = 0;
};

class VChartExpertOptionsPage : public CSPropertyPage
{
public:
    explicit VChartExpertOptionsPage(ChartOptionsPageOwner* owner = nullptr);

    void setStyle(RDChartStyle* style);
    void setNumberFormatNames(std::span<const std::wstring> names);
    void store();
    /// Reads what the controls show, then stores.
    void saveControls();

    const ChartOptionsFields& fields() const { return m_fields; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void readControls();
    void fillLists();
    void showKindControls();
    void showChoices();
    void updateDataPoints();
    void updateFormatButton();
    void enableLegend();
    void enableNumberFormat();
    std::int32_t kind() const;
    bool allowsLabels() const;
    bool allowsValues() const;

    ChartOptionsPageOwner* m_owner;
    RDChartStyle* m_style = nullptr;
    ChartOptionsFields m_fields;
    NumberFormatNames m_formatNames = defaultNumberFormatNames();
    bool m_initialised = false;
};

} // namespace zentyr::ui
