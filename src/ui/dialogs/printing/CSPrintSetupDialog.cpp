#include "ui/dialogs/printing/CSPrintSetupDialog.h"

#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/printing/CSNoPrinterSetupDialog.h"
#include "ui/dialogs/printing/PaperSizeList.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/dialogs/printing/SystemDialogTemplate.h"
#include "ui/resources/UiResourceIds.h"

#include <winspool.h>

#include <cstring>

namespace zentyr::ui {

using namespace print_ids;

namespace {

// What the paper-only dialog writes into a DEVMODE that it makes: a whole DEVMODEW, zeroed but for paper and
// orientation.
constexpr SIZE_T newDevModeBytes = sizeof(DEVMODEW);

/// The DEVMODE's paper and orientation, or Letter portrait without one.
struct PaperChoice
{
    short paperSize = DMPAPER_LETTER;
    short orientation = DMORIENT_PORTRAIT;
};

PaperChoice readPaperChoice(HGLOBAL devMode)
{
    PaperChoice choice;
    if (!devMode)
        return choice;
    if (const auto* mode = static_cast<const DEVMODEW*>(GlobalLock(devMode))) {
        choice = {mode->dmPaperSize, mode->dmOrientation};
        GlobalUnlock(devMode);
    }
    return choice;
}

} // namespace

bool anyPrinterInstalled()
{
    DWORD needed = 0, count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

CSPrintSetupDialog::CSPrintSetupDialog(HWND parent, GlobalMemory devNames, GlobalMemory devMode, bool noPrinter)
    : m_noPrinter(noPrinter)
{
    m_print.lStructSize = sizeof m_print;
    m_print.hwndOwner = parent;
    m_print.hDevNames = devNames.detach();
    m_print.hDevMode = devMode.detach();
    m_print.Flags = PD_PRINTSETUP | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    m_print.lpfnPrintHook = &CommonDialogWindow::hookProcedure<PRINTDLGW>;
    m_print.lpfnSetupHook = &CommonDialogWindow::hookProcedure<PRINTDLGW>;
    m_print.lCustData = reinterpret_cast<LPARAM>(static_cast<CommonDialogWindow*>(this));
}

CSPrintSetupDialog::~CSPrintSetupDialog()
{
    GlobalMemory(m_print.hDevNames).reset();
    GlobalMemory(m_print.hDevMode).reset();
}

bool CSPrintSetupDialog::isDefaultPrinter() const
{
    if (!m_print.hDevNames)
        return true;
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(m_print.hDevNames));
    const bool isDefault = !names || (names->wDefault & DN_DEFAULTPRN);
    GlobalUnlock(m_print.hDevNames);
    return isDefault;
}

INT_PTR CSPrintSetupDialog::doModal()
{
    m_print.Flags |= PD_ENABLESETUPTEMPLATEHANDLE | PD_NOWARNING;
    const SystemDialogTemplate setupTemplate(printSetupTemplate);
    m_print.hSetupTemplate = setupTemplate.handle();
    m_resetRequested = false;

    // Some systems show an empty dialog where there is no printer to set up, rather than refusing to: both ways, the
    // paper-only dialog takes its place.
    if (!anyPrinterInstalled()) {
        m_noPrinter = true;
        return runNoPrinterDialog(setupTemplate.get());
    }
    INT_PTR result = answerOf(PrintDlgW(&m_print));
    if (result == IDCANCEL && m_resetRequested)
        result = resetToDefault;
    else if (result == -1 && CommDlgExtendedError() != 0) {
        // The system has no dialog to show, most often because there is no printer: lay out for paper alone.
        m_noPrinter = true;
        result = runNoPrinterDialog(setupTemplate.get());
    }
    m_print.hSetupTemplate = nullptr;
    return result;
}

INT_PTR CSPrintSetupDialog::runNoPrinterDialog(const DLGTEMPLATE* setupTemplate)
{
    if (!setupTemplate)
        return -1;
    CSNoPrinterSetupDialog paper(setupTemplate, m_print.hwndOwner);
    if (m_print.hDevMode) {
        const PaperChoice current = readPaperChoice(m_print.hDevMode);
        paper.setPaperAndOrientation(current.paperSize, current.orientation);
    }
    const INT_PTR result = paper.doModal();
    if (result != IDOK)
        return result;
    if (!m_print.hDevMode)
        m_print.hDevMode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, newDevModeBytes);
    auto* mode = m_print.hDevMode ? static_cast<DEVMODEW*>(GlobalLock(m_print.hDevMode)) : nullptr;
    if (!mode)
        return IDCANCEL;
    if (mode->dmSize == 0) {
        mode->dmSize = sizeof(DEVMODEW);
        mode->dmSpecVersion = DM_SPECVERSION;
    }
    mode->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
    mode->dmOrientation = paper.orientation();
    mode->dmPaperSize = paper.paperSize();
    GlobalUnlock(m_print.hDevMode);
    return IDOK;
}

BOOL CSPrintSetupDialog::onInitDialog()
{
    HWND dialog = handle();
    check(dialog, noPrinterBox, m_noPrinter);
    if (!m_noPrinter)
        return TRUE;
    enablePrinterControls(false);
    const PaperChoice current = readPaperChoice(m_print.hDevMode);
    fillPaperSizes(GetDlgItem(dialog, paperSizeList), current.paperSize);
    const int checked = current.orientation == DMORIENT_LANDSCAPE ? landscape : portrait;
    CheckRadioButton(dialog, portrait, landscape, checked);
    // The system draws its picture of the orientation when it hears of the click.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(checked, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, checked)));
    return TRUE;
}

void CSPrintSetupDialog::enablePrinterControls(bool enable)
{
    HWND dialog = handle();
    for (int id : {printerList, properties, paperSourceList})
        EnableWindow(GetDlgItem(dialog, id), enable);
    for (int id : {paperSizeList, portrait, landscape})
        EnableWindow(GetDlgItem(dialog, id), TRUE);
}

void CSPrintSetupDialog::onNoPrinterClicked()
{
    HWND dialog = handle();
    m_noPrinter = isChecked(dialog, noPrinterBox);
    enablePrinterControls(!m_noPrinter);
    if (m_noPrinter) {
        HWND sizes = GetDlgItem(dialog, paperSizeList);
        fillPaperSizes(sizes, selectedPaperSize(sizes).value_or(DMPAPER_LETTER));
        return;
    }
    // The system fills the sizes and sources of the chosen printer again when its list tells it of a choice.
    HWND printers = GetDlgItem(dialog, printerList);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(printerList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(printers));
}

bool CSPrintSetupDialog::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    case noPrinterBox: onNoPrinterClicked(); break;
    case resetButton:
        m_resetRequested = true;
        // Ends the system's dialog without accepting what it shows.
        PostMessageW(handle(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(handle(), IDCANCEL)));
        break;
    default: return false;
    }
    result = 0;
    return true;
}

} // namespace zentyr::ui
