#include "ui/dialogs/VLinkUpdateDialog.h"

#include "support/pictures/CSLinkUpdate.h"
#include "support/user/DesktopUser.h"
#include "ui/resources/UiResourceIds.h"
#include "ui/window/MessageLoop.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace zentyr::ui {
namespace {

class LinkUpdateWindow final : public ProgressWindow
{
public:
    explicit LinkUpdateWindow(HWND parent) : m_dialog(parent) {}
    ~LinkUpdateWindow() override
    {
        if (m_dialog.handle())
            m_dialog.destroy();
    }

    bool open()
    {
        if (!m_dialog.create())
            return false;
        ShowWindow(m_dialog.handle(), SW_SHOWNORMAL);
        return true;
    }

    void setText(std::wstring_view text) override { m_dialog.setText(text); }
    void setPosition(std::int64_t done, std::int64_t total) override { m_dialog.setPosition(done, total); }
    /// A Stop clicked since the last look is serviced here, between links.
    bool isCancelled() override
    {
        pumpWaitingMessages();
        return m_dialog.stopPressed();
    }

private:
    VLinkUpdateDialog m_dialog;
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
    const std::int64_t at = std::clamp<std::int64_t>(done, 0, top);
    SendDlgItemMessageW(handle(), link_update_ids::meter, PBM_SETRANGE32, 0, static_cast<LPARAM>(top));
    SendDlgItemMessageW(handle(), link_update_ids::meter, PBM_SETPOS, static_cast<WPARAM>(at), 0);
}

void VLinkUpdateDialog::onCancel()
{
    // The window stays; the update closes it when it has stopped.
    m_stopPressed = true;
}

std::unique_ptr<ProgressWindow> openLinkUpdateWindow(HWND parent)
{
    if (!dynamic_cast<DesktopUser*>(&userInterface()))
        return nullptr;
    auto window = std::make_unique<LinkUpdateWindow>(parent);
    if (!window->open())
        return nullptr;
    return window;
}

void installLinkUpdateWindow(bool on)
{
    installLinkUpdateWindowOpener(on ? &openLinkUpdateWindow : nullptr);
}

} // namespace zentyr::ui
