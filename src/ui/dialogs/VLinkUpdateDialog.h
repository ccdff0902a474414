// The Update Links window: a modeless window that shows how many of a document's links have been brought up to date,
// and whose Stop ends the update before the next link. The update looks at Stop between links, when it also lets the
// click reach the window; the window stays until the update ends.
//
// openLinkUpdateWindow makes one for the update as it asks; with a user who is not at the desktop (a test's scripted
// one) it makes none, and the update asks the user interface instead.
#pragma once

#include "support/user/UserInterface.h"
#include "ui/dialogs/CSModelessDialog.h"
#include "ui/dialogs/LinkUpdateIds.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace zentyr::ui {

class VLinkUpdateDialog final : public ModelessBehaviour<CSDialog>
{
public:
    explicit VLinkUpdateDialog(HWND parent);

    void setText(std::wstring_view text);
    void setPosition(std::int64_t done, std::int64_t total);
    bool stopPressed() const { return m_stopPressed; }

protected:
    void onCancel() override;

private:
    bool m_stopPressed = false;
};

/// The progress window of a link update over `parent`; null when the user is not at the desktop or it cannot be made.
std::unique_ptr<ProgressWindow> openLinkUpdateWindow(HWND parent);

/// Installs the window for the link update, or with `on` false takes it away.
void installLinkUpdateWindow(bool on);

} // namespace zentyr::ui
