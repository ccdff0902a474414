/*
 * Shows an export's progress in a modeless dialog and carries the user's Cancel back to the
 * export. Calls on the ProgressWindow interface reach ExportProgressWindow, which turns the counts
 * into text and hands it to the dialog's controls. Cancel leaves two marks, one in the dialog that
 * isCancelled reads and one in the sink, and closes nothing. The busy calls and the cursor message
 * share m_cursor, so the shape chosen last is the one shown.
 */
#include "ui/export-dialogs/VExportingRecordsDialog.h"

#include "ui/dialogs/ModelessProgressWindow.h"
#include "ui/export-dialogs/ExportDialogIds.h"
#include "ui/resources/UiResourceIds.h"

#include <string>

namespace zentyr::ui {

using namespace export_ids;

VExportingRecordsDialog::VExportingRecordsDialog(HWND parent, DSExportEngineSink& owner)
    : ModelessBehaviour<CSDialog>(exportingRecordsTemplate, parent, ModelessOptions{}),
      m_owner(owner),
      m_cursor(LoadCursorW(nullptr, IDC_ARROW))
{}

int VExportingRecordsDialog::currentId()
{
    return currentRecord;
}
int VExportingRecordsDialog::totalId()
{
    return totalRecords;
}
int VExportingRecordsDialog::percentId()
{
    return percentComplete;
}
int VExportingRecordsDialog::messageId()
{
    return progressMessage;
}

void VExportingRecordsDialog::setItem(int id, std::wstring_view text)
{
    // Text that comes while there is no window is dropped, not kept for later.
    if (handle())
        SetDlgItemTextW(handle(), id, std::wstring(text).c_str());
}

void VExportingRecordsDialog::beginBusy()
{
    SetCapture(GetDlgItem(handle(), IDCANCEL));
    m_cursor = LoadCursorW(nullptr, IDC_APPSTARTING);
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the new shape has to be shown
    // here at once.
    SetCursor(m_cursor);
}

void VExportingRecordsDialog::endBusy()
{
    m_cursor = LoadCursorW(nullptr, IDC_ARROW);
    SetCursor(m_cursor);
    ReleaseCapture();
}

void VExportingRecordsDialog::onCancel()
{
    // The dialog stays open; the export ends at its next cancellation test.
    m_cancelPressed = true;
    m_owner.setCancelled(true);
}

bool VExportingRecordsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Default handling would bring back the window class's cursor at the next mouse move.
    if (message == WM_SETCURSOR) {
        SetCursor(m_cursor);
        result = TRUE;
        return true;
    }
    return ModelessBehaviour<CSDialog>::handleMessage(message, wParam, lParam, result);
}

namespace {

/// The template's own caption stands; the engine's title is not shown.
class ExportProgressWindow final : public ModelessProgressWindow<ProgressWindow, VExportingRecordsDialog>
{
public:
    using ModelessProgressWindow::ModelessProgressWindow;

    void setText(std::wstring_view text) override { m_dialog.setMessage(text); }
    void setPosition(std::int64_t done, std::int64_t total) override
    {
        m_dialog.setCurrent(std::to_wstring(done));
        m_dialog.setTotal(total > 0 ? std::to_wstring(total) : std::wstring());
        // Whole-number division rounds down: 2 of 3 shows 66%. A total of zero or less shows 0%
        // beside a blank total, and never divides.
        const std::int64_t percent = total > 0 ? done * 100 / total : 0;
        m_dialog.setPercent(std::to_wstring(percent) + L"%");
    }
    bool isCancelled() override { return m_dialog.cancelPressed(); }
};

} // namespace

std::unique_ptr<ProgressWindow> openExportProgress(HWND parent, std::wstring_view, DSExportEngineSink& owner)
{
    return openDesktopProgressWindow<ExportProgressWindow>(parent, owner);
}

} // namespace zentyr::ui
