// The print-setup dialog: the system's, on our template, with a no-printer mode (a report laid out for a paper size
// and orientation without any printer) and a button that asks for the system's default printer. When the system
// cannot show its dialog at all (no printer is installed), the paper-only dialog takes its place and the user goes on
// without a printer.
//
// The dialog owns the DEVNAMES and DEVMODE blocks given to it; the system may replace them while it runs, and the
// caller takes the ones that are there afterwards.
//
//     CSPrintSetupDialog setup(parent, std::move(names), std::move(mode), !printer.isRealPrinter());
//     switch (setup.doModal()) {
//     case IDOK: ... setup.noPrinter(), setup.takeDevMode(), setup.takeDevNames() ...
//     case CSPrintSetupDialog::resetToDefault: ... the default printer ...
//     }
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/CommonDialogWindow.h"

#include <commdlg.h>

namespace zentyr::ui {

/// Whether the machine has a printer, local or connected: without one the system has no print dialogs to show.
bool anyPrinterInstalled();

class CSPrintSetupDialog : public CommonDialogWindow
{
public:
    /// What `doModal` gives after the reset button.
    static constexpr INT_PTR resetToDefault = 4146;

    CSPrintSetupDialog(HWND parent, GlobalMemory devNames, GlobalMemory devMode, bool noPrinter);
    ~CSPrintSetupDialog() override;

    /// IDOK, IDCANCEL or `resetToDefault`; -1 when neither the system's dialog nor the paper-only one could be shown.
    INT_PTR doModal();

    /// True without DEVNAMES, or when the DEVNAMES marks the default printer.
    bool isDefaultPrinter() const;
    bool noPrinter() const { return m_noPrinter; }
    GlobalMemory takeDevNames() { return GlobalMemory(std::exchange(m_print.hDevNames, nullptr)); }
    GlobalMemory takeDevMode() { return GlobalMemory(std::exchange(m_print.hDevMode, nullptr)); }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    INT_PTR runNoPrinterDialog(const DLGTEMPLATE* setupTemplate);
    void onNoPrinterClicked();
    void enablePrinterControls(bool enable);

    // Packed in the system's headers on 32 bits: aligned here, so that it does not start in the padding at the end of
    // the base class, where its handles could not be read as they lie.
    alignas(void*) PRINTDLGW m_print{};
    bool m_noPrinter;
    bool m_resetRequested = false;
};

} // namespace zentyr::ui
