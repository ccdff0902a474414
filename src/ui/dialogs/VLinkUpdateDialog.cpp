/*
 * Shows the progress of a link update and collects the user's wish to stop it. The update gets its
 * window through the dialog registry, then sets the text and position and asks `isCancelled`
 * between links. Stop only sets a flag in the dialog; `isCancelled` lets the click arrive and
 * reports the flag, and destroying the window object closes the dialog.
 */
#include "ui/dialogs/VLinkUpdateDialog.h"

#include "support/pictures/CSLinkUpdate.h"
#include "support/user/DialogRegistry.h"
#include "ui/dialogs/ModelessProgressWindow.h"
#include "ui/resources/UiResourceIds.h"
#include "ui/window/MessageLoop.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace zentyr::ui {
namespace {

class LinkUpdateWindow final : public ModelessProgressWindow<ProgressWindow, VLinkUpdateDialog>
{
public:
    using ModelessProgressWindow::ModelessProgressWindow;

    void setText(std::wstring_view text) override { m_dialog.setText(text); }
    void setPosition(std::int64_t done, std::int64_t total) override { m_dialog.setPosition(done, total); }
    /// A Stop clicked since the last look is serviced here, between links.
    bool isCancelled() override
    {
        // The pump must run before the flag is read, because a click waiting in the queue has not
        // set it yet.
        pumpWaitingMessages();
        return m_dialog.stopPressed();
    }
};

} // namespace

VLinkUpdateDialog::VLinkUpdateDialog(HWND parent)
    : ModelessBehaviour<CSDialog>(linkUpdateTemplate, parent, ModelessOptions{})
{}

void VLinkUpdateDialog::setText(std::wstring_view text)
{
    if (handle())
        SetDlgItemTextW(handle(), link_update_ids::textLine, std::wstring(text).c_str());
}

void VLinkUpdateDialog::setPosition(std::int64_t done, std::int64_t total)
{
    if (!handle())
        return;
    // The meter counts in whole links; an unknown total leaves it empty.
    const std::int64_t top = std::clamp<std::int64_t>(total, 0, INT_MAX);
    // Held to the top, so 7 of 5 shows a full meter.
    const std::int64_t at = std::clamp<std::int64_t>(done, 0, top);
    // The range goes first because the control holds a position to its current range: 150 of 200
    // sent before it would stop at a default top of 100.
    SendDlgItemMessageW(handle(), link_update_ids::meter, PBM_SETRANGE32, 0, static_cast<LPARAM>(top));
    SendDlgItemMessageW(handle(), link_update_ids::meter, PBM_SETPOS, static_cast<WPARAM>(at), 0);
}

// The flag is never cleared, so every later `isCancelled` answers true as well.
void VLinkUpdateDialog::onCancel()
{
    // The window stays; the update closes it when it has stopped.
    m_stopPressed = true;
}

std::unique_ptr<ProgressWindow> openLinkUpdateWindow(HWND parent)
{
    return openDesktopProgressWindow<LinkUpdateWindow>(parent);
}

void installLinkUpdateWindow(bool on)
{
    dialogRegistry().installOrRemove<ProgressRequest>(on, DialogId::linkUpdateProgress, [](ProgressRequest& request) {
        // The window may be null although the answer is ok, so the asker has to look at
        // `request.window`.
        request.window = openLinkUpdateWindow(request.owner);
        return Status::ok;
    });
}

} // namespace zentyr::ui
