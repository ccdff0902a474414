// The subreport dialogs as the designer asks for them. The module installs them at start-up. They are shown while the
// desktop user is the user interface; another (a test's scripted user) declines them, as a user who cancels.
#pragma once

#include "designer/links/SubreportDialogs.h"

namespace zentyr::ui {

class DesktopSubreportDialogs final : public SubreportDialogs
{
public:
    Status runLinksDialog(HWND parent, RDReportDefinition& mainReport, RDReportObject* chosen,
                          std::unique_ptr<CSCommandGroup>& links) override;
    Status runInsertDialog(HWND parent, RDReportDocument& main, InsertSubreportChoice& choice) override;
    Status runFormatDialog(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command) override;
};

/// Installs the subreport dialogs, or with `on` false takes them away.
void installSubreportDialogs(bool on);

} // namespace zentyr::ui
