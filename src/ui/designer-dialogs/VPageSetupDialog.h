// Page Setup: the report's four page margins, shown in the user's units, and whether they adjust to the printer by
// themselves. "Use Default Margins" leaves every margin to the printer; typing into any margin clears it.
//
//     VPageSetupDialog dialog(owner, adjusts, report.getStoredMargins(), printerMargins, paperSize);
//     if (dialog.doModal() == IDOK) ... dialog.margins(), dialog.adjustsAutomatically() ...
#pragma once

#include "pages/printers/PageMargins.h"
#include "ui/dialogs/CSDialog.h"

namespace zentyr {
struct DesignerDialogRequest;
}

namespace zentyr::ui {

class VPageSetupDialog final : public CSDialog
{
public:
    /// Each margin that `margins` sets replaces its default; with none set the dialog starts on the defaults, and
    /// then the margins do not adjust.
    VPageSetupDialog(HWND parent, bool adjust, const PageMargins& margins, const PageMargins& defaults,
                     TwipsSize pageSize);

    /// Every margin unset while the defaults are chosen, else the four edited.
    PageMargins margins() const;
    bool adjustsAutomatically() const { return m_adjust != 0; }
    bool usesDefaultMargins() const { return m_useDefaults != 0; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// Writes the held values into the controls, which then does not count as the user's typing.
    void show();
    void onDefaultMarginsClicked();
    void onMarginTyped();

    int m_useDefaults = 0;
    int m_adjust = 0;
    PageMargins m_margins;
    PageMargins m_defaults;
    TwipsSize m_pageSize;
    bool m_showing = false;
};

/// The runner of the designer's Page Setup: the report's margins over the printer's, and OK's "Set Page Margins"
/// command. Nothing is shown when the printer cannot tell its margins.
Status runPageSetupDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
