// The "Layout" page of the designer's Options sheet: how the designer shows fields, the grid, rulers, hidden sections
// and page breaks, and what a new designer in a development environment gets. It holds one value per control; the
// sheet fills them from the option groups (`loadFromOptions`) before the page shows and writes them back
// (`saveToOptions`) after OK.
//
//     VLayoutOptionsPage layout(HostMode::other);
//     layout.loadFromOptions(getReportViewOptions(), getOptionGroup<NewObjectOptions>());
//     ... the sheet runs, OK ...
//     layout.saveToOptions(getReportViewOptions(), getOptionGroup<NewObjectOptions>());
//
// The grid size is kept in the unit of the default field formats, with three decimals, and must lie between 15
// and 1440 twips.
#pragma once

#include "framework/HostMode.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/MeasurementExchange.h"

#include <cstdint>

namespace zentyr {
class NewObjectOptions;
class ReportViewOptions;
} // namespace zentyr

namespace zentyr::ui {

using zentyr::HostMode;

/// How fields are shown in the designer.
enum class FieldDisplay : std::int32_t { fieldNames = 0, objectNames = 1, formatSymbols = 2 };

class VLayoutOptionsPage : public CSPropertyPage
{
public:
    explicit VLayoutOptionsPage(HostMode hostMode);

    FieldDisplay fieldDisplay = FieldDisplay::fieldNames;
    bool insertDetailTitles = true;
    bool insertGroupName = true;
    bool showRulers = true;
    bool showFieldView = true;
    bool snapToGrid = true;
    bool showGrid = false;
    bool addViewer = true;
    bool viewerStartup = true;
    bool promptToAddViewer = true;
    bool showHiddenSections = true;
    bool showPageBreaks = true;
    MeasurementUnit unit = MeasurementUnit::inches;
    float gridSize = 0.083f; ///< in the unit

    void loadFromOptions(const ReportViewOptions& view, const NewObjectOptions& newObjects);
    void saveToOptions(ReportViewOptions& view, NewObjectOptions& newObjects) const;

    /// Twips as the page shows them in a unit, with three decimals.
    static float toUnit(std::int32_t twips, MeasurementUnit unit);
    static std::int32_t toTwips(float value, MeasurementUnit unit);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void enableStartupChoice();

    HostMode m_hostMode;
};

} // namespace zentyr::ui
