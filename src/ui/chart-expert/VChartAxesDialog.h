// The axis settings of a chart, as a child dialog of the chart expert's Axes page: which axes show major and minor
// gridlines, and for each data axis whether it ranges itself or keeps a fixed minimum and maximum, whether it scales
// itself, its number format and its number of divisions. `VChartAxesDialog` serves flat charts (a group axis, a data
// axis and a second data axis), `VChartAxes3DDialog` three-dimensional ones (group, series and data axis). Neither
// has OK or Cancel of its own: the page loads it from the working style, and stores it back when it leaves.
//
//     VChartAxesDialog axes(page);
//     axes.setNumberFormatNames(sheetNames);
//     axes.loadFromStyle(style);
//     RETURN_IF_ERROR(axes.create(page));
//     ... axes.readControls(); axes.storeToStyle();
#pragma once

#include "model/chart/ChartLook.h"
#include "ui/chart-expert/ChartNumberFormats.h"
#include "ui/controls/edits/FilteringEdits.h"
#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/ControlBindings.h"

#include <array>
#include <span>

namespace zentyr {
class RDChartStyle;
}

namespace zentyr::ui {

/// What the axis dialogs show, as the controls hold it: three rows of gridlines (group, data and second data axis, or
/// group, series and data axis) and up to two data axes.
struct ChartAxesFields
{
    bool firstMajor = false, firstMinor = false;
    bool secondMajor = false, secondMinor = false;
    bool thirdMajor = false, thirdMinor = false;

    bool dataAutoRange = true, dataAutoScale = false;
    int dataFormat = -1;   ///< a position of the number-format list, -1 for none
    int dataDivisions = 0; ///< 0 automatic, 1 manual
    double dataMinimum = 0, dataMaximum = 0;
    int dataCount = 1;

    bool data2AutoRange = true, data2AutoScale = false;
    int data2Format = -1;
    int data2Divisions = 0;
    double data2Minimum = 0, data2Maximum = 0;
    int data2Count = 1;
};

/// The controls of one data axis, and which of the fields it shows.
struct DataAxisControls
{
    int autoScale, autoRange, minimum, maximum, format, automatic, manual, count;
    bool second; ///< the fields' second data axis
};

/// What makes the flat dialog and the three-dimensional one differ: their template, which style values their rows of
/// gridlines show, and the controls of their data axes.
struct ChartAxesLayout
{
    unsigned templateId;
    std::array<std::int32_t ChartLook::*, 3> gridlines;
    std::span<const DataAxisControls> dataAxes;
    /// The style's axis that each entry of `dataAxes` shows.
    std::span<const ValueAxis> styleAxes;
};

class VChartAxesSettingsDialog : public CSDialog
{
public:
    /// Division counts above this are held to it.
    static constexpr int mostDivisions = 100;

    VChartAxesSettingsDialog(const ChartAxesLayout& layout, HWND parent);

    /// The names of the number-format list, in its order: the chart expert's, or the defaults.
    void setNumberFormatNames(std::span<const std::wstring> names);

    /// Keeps the style and shows its values.
    void loadFromStyle(RDChartStyle* style);
    /// The edits' values, then the other controls' into the fields.
    void readControls();
    /// The fields into the style.
    void storeToStyle() const;

    const ChartAxesFields& fields() const { return m_fields; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onControl(int id, int code);
    void enableAxis(const DataAxisControls& axis);
    void showNumber(int id, double value) const;
    double readNumber(int id) const;
    double& minimumOf(const DataAxisControls& axis);
    double& maximumOf(const DataAxisControls& axis);
    int& countOf(const DataAxisControls& axis);

    const ChartAxesLayout& m_layout;
    RDChartStyle* m_style = nullptr;
    ChartAxesFields m_fields;
    BoundControls<ChartAxesFields> m_controls;
    NumberFormatNames m_formatNames = defaultNumberFormatNames();
    /// The minimum and the maximum of each data axis take a signed number with a decimal point.
    std::array<CSDecimalEdit, 4> m_rangeEdits{{{true, false}, {true, false}, {true, false}, {true, false}}};
};

/// The flat charts' dialog, whose second data axis shows or hides as a whole.
class VChartAxesDialog : public VChartAxesSettingsDialog
{
public:
    explicit VChartAxesDialog(HWND parent);

    /// Every control of the second data axis' rows, labels included, with SW_SHOW or SW_HIDE.
    void showSecondDataAxis(int showCommand) const;
};

class VChartAxes3DDialog : public VChartAxesSettingsDialog
{
public:
    explicit VChartAxes3DDialog(HWND parent);
};

} // namespace zentyr::ui
