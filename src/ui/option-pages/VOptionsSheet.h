// The designer's "Options" sheet: seven pages in a fixed order, Layout, Database, Editors, Data Source Defaults,
// Reporting, Fields and Fonts. Each page is filled from its option group before the sheet shows and writes back after
// OK; Cancel leaves every group as it was. A page that is still to come (Fonts) stands in
// the sheet with its title, and choosing it says "Not implemented.".
//
//     VOptionsSheet sheet(owner);
//     if (sheet.run() == IDOK) ...       // the groups hold the pages' settings
//
// The designer's `fileOptions` opens it through the dialog registry (installOptionsSheet).
#pragma once

#include "ui/dialogs/CSPropertySheet.h"
#include "ui/option-pages/VDataSourceDefaultsPage.h"
#include "ui/option-pages/VDatabaseOptionsPage.h"
#include "ui/option-pages/VFileOptEditorPage.h"
#include "ui/option-pages/VFieldsOptionsPage.h"
#include "ui/option-pages/VLayoutOptionsPage.h"
#include "ui/option-pages/VReportingOptionsPage.h"

#include <array>
#include <memory>
#include <string_view>

namespace zentyr::ui {

/// A page of the sheet that a later piece of work brings: its tab is there, and it tells that it is not built when
/// it is chosen.
class LaterOptionsPage final : public CSPropertyPage
{
public:
    LaterOptionsPage(std::wstring title, std::string_view what);

protected:
    bool onSetActive() override;

private:
    std::string_view m_what;
};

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
    std::array<std::unique_ptr<LaterOptionsPage>, 1> m_later;
};

/// Installs (or removes) the sheet as the dialog that the designer's `fileOptions` opens.
void installOptionsSheet(bool on);

} // namespace zentyr::ui
