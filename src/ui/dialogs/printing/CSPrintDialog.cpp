/*
 * Runs the system's print dialog and turns its answer into a PrintRange. The constructor moves the
 * caller's blocks and range into the PRINTDLGW, and doModal shows the dialog, reads the choice
 * back after IDOK and frees the blocks whatever the answer, so an object serves for one run. While
 * the dialog is open, handleMessage records the collate box at each click and can hold back OK.
 */
#include "ui/dialogs/printing/CSPrintDialog.h"

#include "support/user/MessageBoxes.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/dialogs/printing/CSPrintSetupDialog.h"
#include "ui/dialogs/printing/PrintDialogIds.h"
#include "ui/dialogs/printing/SystemDialogTemplate.h"
#include "ui/resources/UiResourceIds.h"

#include "framework/ResourceStrings.h"

namespace zentyr::ui {

using namespace print_ids;

namespace {

constexpr DWORD printDialogFlags = PD_HIDEPRINTTOFILE | PD_NOSELECTION;
constexpr DWORD hookFlags = PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
// Page numbers are 16-bit: the first that is too large.
constexpr unsigned firstPageOutOfRange = 0x10000;

} // namespace

CSPrintDialog::CSPrintDialog(HWND parent, GlobalMemory devMode, GlobalMemory devNames, const PrintRange& range,
                             std::uint16_t minimumPage, std::uint16_t maximumPage)
    : m_range(range)
{
    m_print.lStructSize = sizeof m_print;
    m_print.hwndOwner = parent;
    m_print.Flags = printDialogFlags;
    if (!(m_print.Flags & hookFlags)) {
        m_print.Flags |= hookFlags;
        m_print.lpfnPrintHook = &CommonDialogWindow::hookProcedure<PRINTDLGW>;
        m_print.lpfnSetupHook = &CommonDialogWindow::hookProcedure<PRINTDLGW>;
    }
    // The cast to the base comes before the one to LPARAM, because the number carries no type: it
    // must be turned back into exactly a CommonDialogWindow pointer.
    m_print.lCustData = reinterpret_cast<LPARAM>(static_cast<CommonDialogWindow*>(this));
    m_print.Flags &= ~static_cast<DWORD>(PD_RETURNDC);
    m_print.nMinPage = minimumPage;
    m_print.nMaxPage = maximumPage;
    m_print.nFromPage = range.fromPage;
    // Only the full span counts as all pages: 1 to 65535 leaves the flag clear, while 1 to 10 or 2
    // to 65535 sets it and opens the dialog with the page range chosen.
    if (range.fromPage != PrinterDialogs::firstPage || range.toPage < PrinterDialogs::lastPage)
        m_print.Flags |= PD_PAGENUMS;
    m_print.nToPage = range.toPage;
    m_print.nCopies = range.copies;
    // From here the handles are plain fields that the system may replace, and freeBlocks has to
    // release whichever are there.
    m_print.hDevMode = devMode.detach();
    m_print.hDevNames = devNames.detach();
}

CSPrintDialog::~CSPrintDialog()
{
    freeBlocks();
}

void CSPrintDialog::freeBlocks()
{
    // Each field is cleared as its handle is taken, so the destructor finds nothing left to free
    // after doModal.
    GlobalMemory(std::exchange(m_print.hDevMode, nullptr)).reset();
    GlobalMemory(std::exchange(m_print.hDevNames, nullptr)).reset();
}

INT_PTR CSPrintDialog::doModal()
{
    // Some systems make a dialog and tell of the missing printer themselves: the caller tells the user instead.
    if (!anyPrinterInstalled()) {
        m_noPrinter = true;
        freeBlocks();
        return -1;
    }
    m_print.Flags |= PD_ENABLEPRINTTEMPLATEHANDLE;
    const SystemDialogTemplate printDialogTemplate(printTemplate);
    m_print.hPrintTemplate = printDialogTemplate.handle();
    const BOOL accepted = PrintDlgW(&m_print);
    // Asked for straight after PrintDlgW, before another common dialog call can change it; a plain
    // cancel gives 0.
    const DWORD error = accepted == TRUE ? 0 : CommDlgExtendedError();
    m_noPrinter = error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES;
    const INT_PTR result = answerOf(accepted);
    // The handle came from the local template object, which ends with this function.
    m_print.hPrintTemplate = nullptr;
    if (result == IDOK) {
        if (m_print.Flags & PD_PAGENUMS) {
            m_range.fromPage = m_print.nFromPage;
            m_range.toPage = m_print.nToPage;
        } else {
            m_range.fromPage = PrinterDialogs::firstPage;
            m_range.toPage = PrinterDialogs::lastPage;
        }
        // Must run before freeBlocks, since the count may have to be read from the DEVMODE.
        m_range.copies = chosenCopies();
    }
    freeBlocks();
    return result;
}

std::uint16_t CSPrintDialog::chosenCopies() const
{
    // With nCopies 1 and a DEVMODE whose dmCopies is a valid 3, the result is 3. With nCopies 2 it
    // stays 2, unless PD_USEDEVMODECOPIES makes the DEVMODE's number count.
    const auto* mode = m_print.hDevMode ? static_cast<const DEVMODEW*>(GlobalLock(m_print.hDevMode)) : nullptr;
    std::uint16_t copies = m_print.nCopies;
    if (m_print.Flags & PD_USEDEVMODECOPIES && mode)
        copies = static_cast<std::uint16_t>(mode->dmCopies);
    // A driver that makes the copies itself keeps their number in the DEVMODE and answers one.
    if (mode && copies == 1 && (mode->dmFields & DM_COPIES) && mode->dmCopies != 0)
        copies = static_cast<std::uint16_t>(mode->dmCopies);
    if (mode)
        GlobalUnlock(m_print.hDevMode);
    return copies;
}

BOOL CSPrintDialog::onInitDialog()
{
    HWND dialog = handle();
    for (int id : {landscape, qualityLabel, printerList, printToFile, systemCollate, setupButton, helpButton})
        ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
    check(dialog, collate, m_range.collate);
    return TRUE;
}

bool CSPrintDialog::checkPageNumbers()
{
    DataExchange exchange(*this, true);
    unsigned from = 0, to = 0;
    if (failed(exchangeUnsigned(exchange, fromPage, from)) || failed(exchangeUnsigned(exchange, toPage, to)))
        return false;
    // The first page is tested before the last, so when both are too large the focus goes to the
    // first. 65535 passes and 65536 is refused.
    for (const auto& [id, value] : {std::pair{fromPage, from}, std::pair{toPage, to}}) {
        if (value < firstPageOutOfRange)
            continue;
        SetFocus(GetDlgItem(handle(), id));
        showMessageBox(handle(), loadString(pageOutOfRange), windowText(handle()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

bool CSPrintDialog::handleMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result)
{
    if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED)
        return false;
    switch (LOWORD(wParam)) {
    // Answering false lets the click take its normal course after the state is noted.
    case collate: m_range.collate = isChecked(handle(), collate); return false;
    case IDOK:
        // With pages chosen, numbers past 16 bits are ours to refuse; the system checks the rest of the range.
        if (IsDlgButtonChecked(handle(), pages) != BST_CHECKED || checkPageNumbers())
            return false;
        break;
    default: return false;
    }
    // Claiming the click keeps OK from the system, so the dialog stays open for a correction.
    result = 0;
    return true;
}

} // namespace zentyr::ui
