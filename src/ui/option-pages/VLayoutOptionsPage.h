// The "Layout" page of the designer's Options sheet: how the designer shows fields, the grid, rulers, hidden sections
// and page breaks, and what a new designer in a development environment gets. It holds one value per control, bound
// to its option by the page's tables; the sheet fills them from the option groups (`loadFromOptions`) before the page
// shows and writes them back (`saveToOptions`) after OK.
//
//     VLayoutOptionsPage layout(HostMode::other);
//     layout.loadFromOptions(getReportViewOptions(), getOptionGroup<NewObjectOptions>());
//     ... the sheet runs, OK ...
//     layout.saveToOptions(getReportViewOptions(), getOptionGroup<NewObjectOptions>());
//
// The grid size is kept in twips, shown in the unit of the default field formats with three decimals, and must lie
// between 15 and 1440 twips.
#pragma once

#include "framework/HostMode.h"
#include "model/NewObjectOptions.h"
#include "support/options/ReportViewOptions.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/dialogs/MeasurementExchange.h"

#include <cstdint>

namespace zentyr::ui {

using zentyr::HostMode;

/// How fields are shown in the designer.
enum class FieldDisplay : std::int32_t { fieldNames = 0, objectNames = 1, formatSymbols = 2 };

class VLayoutOptionsPage : public CSPropertyPage
{
public:
    explicit VLayoutOptionsPage(HostMode hostMode);

    void loadFromOptions(const ReportViewOptions& view, const NewObjectOptions& newObjects);
    void saveToOptions(ReportViewOptions& view, NewObjectOptions& newObjects) const;

    /// Twips as the page shows them in a unit, with three decimals.
    static float toUnit(std::int32_t twips, MeasurementUnit unit) { return twipsToUnit(twips, unit); }
    static std::int32_t toTwips(float value, MeasurementUnit unit) { return unitToTwips(value, unit); }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void enableStartupChoice();

    HostMode m_hostMode;
    BoundControls<ReportViewOptions> m_view;
    BoundControls<NewObjectOptions> m_newObjects;
};

} // namespace zentyr::ui
