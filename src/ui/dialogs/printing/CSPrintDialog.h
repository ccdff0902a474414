// The print dialog: the system's, on our template, choosing all pages or a range, the number of copies and whether
// they are collated, into the caller's `PrintRange`. Selection, quality, print to file, set-up and help stay hidden;
// the collate box is ours, so that the choice is kept whatever the printer's driver does with copies.
//
//     CSPrintDialog print(parent, std::move(mode), std::move(names), range, 1, 65535);
//     if (print.doModal() == IDOK) range = print.range();
//
// The dialog frees the DEVMODE and DEVNAMES blocks given to it when it has run.
#pragma once

#include "framework/Handles.h"
#include "pages/printers/PrinterDialogs.h"
#include "ui/dialogs/CommonDialogWindow.h"

#include <cderr.h>
#include <commdlg.h>

#include <cstdint>

namespace zentyr::ui {

/// From page 1 to page 65535 means all pages.
using PrintRange = PrintRequest;

class CSPrintDialog : public CommonDialogWindow
{
public:
    CSPrintDialog(HWND parent, GlobalMemory devMode, GlobalMemory devNames, const PrintRange& range,
                  std::uint16_t minimumPage, std::uint16_t maximumPage);
    ~CSPrintDialog() override;

    /// IDOK, IDCANCEL, or -1 when the system could not show its dialog (on a machine without a printer, say); after
    /// IDOK `range` holds the choice.
    INT_PTR doModal();
    const PrintRange& range() const { return m_range; }
    /// After -1: true when the machine has no printer to print on, rather than no window for the dialog.
    bool foundNoPrinter() const { return m_noPrinter; }

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    /// False when a page number is not one, or not below 65536; the dialog then stays open on it.
    bool checkPageNumbers();
    std::uint16_t chosenCopies() const;
    void freeBlocks();

    // Packed in the system's headers on 32 bits: aligned here, so that it does not start in the padding at the end of
    // the base class, where its handles could not be read as they lie.
    alignas(void*) PRINTDLGW m_print{};
    PrintRange m_range;
    bool m_noPrinter = false;
};

} // namespace zentyr::ui
