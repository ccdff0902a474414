// The "Reporting" page of the designer's Options sheet: how null values are converted and records sorted as data is
// read, whether saved data is discarded and subreports are imported again as reports open, drill-down headers,
// preview pictures, image colour depth, and the formula language of new formulas. The sheet loads it from the option
// groups before it shows (`load`) and writes it back after OK (`store`).
//
// While grouping is done on the server the database's null values cannot be converted: that check box is then clear
// and disabled, and stored clear.
#pragma once

#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlBindings.h"

#include <cstdint>

namespace zentyr::ui {

/// The options that the page shows, one value a control.
struct ReportingOptions
{
    bool convertDatabaseNulls = false;
    bool convertOtherNulls = false;
    bool alwaysSortLocally = false;
    bool showAllHeadersOnDrillDown = false;
    bool discardSavedData = false;
    bool keepImageColourDepth = false;
    bool savePreviewPicture = false;
    bool reimportSubreports = false;
    /// 0 the report syntax, 1 Basic.
    std::int32_t formulaSyntax = 0;
};

class VReportingOptionsPage : public CSPropertyPage
{
public:
    VReportingOptionsPage();

    /// From the option groups, all but the re-import flag, which the page reads as it opens.
    void load();
    void store() const;

    const ReportingOptions& values() const { return m_values; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;

private:
    ReportingOptions m_values;
    bool m_groupingOnServer = false;
    BoundControls<ReportingOptions> m_controls;
};

} // namespace zentyr::ui
