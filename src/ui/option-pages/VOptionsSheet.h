// The designer's "Options" sheet: seven pages in a fixed order, Layout, Database, Editors, Data Source Defaults,
// Reporting, Fields and Fonts. Each page is filled from its option group before the sheet shows and writes back after
// OK; Cancel leaves every group as it was.
//
//     VOptionsSheet sheet(owner);
//     if (sheet.run() == IDOK) ...       // the groups hold the pages' settings
//
// The designer's `fileOptions` opens it through the dialog registry (installOptionsSheet).
#pragma once

#include "ui/dialogs/CSPropertySheet.h"
#include "ui/option-pages/VDataSourceDefaultsPage.h"
#include "ui/option-pages/VDatabaseOptionsPage.h"
#include "ui/option-pages/VDefaultFontsPage.h"
#include "ui/option-pages/VFileOptEditorPage.h"
#include "ui/option-pages/VFieldsOptionsPage.h"
#include "ui/option-pages/VLayoutOptionsPage.h"
#include "ui/option-pages/VReportingOptionsPage.h"

namespace zentyr::ui {

class VOptionsSheet
{
public:
    explicit VOptionsSheet(HWND owner, HostMode hostMode = HostMode::other);

    /// Loads the pages, runs the sheet and, after OK, stores them. IDOK, IDCANCEL, or -1 when it could not be made.
    INT_PTR run();

    CSPropertySheet& sheet() { return m_sheet; }

private:
    CSPropertySheet m_sheet;
    VLayoutOptionsPage m_layout;
    VDatabaseOptionsPage m_database;
    VFileOptEditorPage m_editors;
    VDataSourceDefaultsPage m_dataSourceDefaults;
    VReportingOptionsPage m_reporting;
    VFieldsOptionsPage m_fields;
    VDefaultFontsPage m_fonts;
};

/// Installs (or removes) the sheet as the dialog that the designer's `fileOptions` opens.
void installOptionsSheet(bool on);

} // namespace zentyr::ui
