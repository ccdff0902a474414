// The question that a command working through several custom functions asks about each: Yes, Yes to All, No or
// Cancel. About a single function it offers only Yes and No, in the places of No and Cancel; Escape still cancels.
//
//     VYesYesToAllNoDialog ask(parent, caption, message, functions.size() > 1);
//     switch (ask.doModal()) { case IDYES: ...; case yesToAll: ...; case IDNO: ...; default: stop(); }
#pragma once

#include "ui/dialogs/CSDialog.h"
#include "ui/workshop/YesYesToAllNoIds.h"

#include <string>

namespace zentyr::ui {

class VYesYesToAllNoDialog final : public CSDialog
{
public:
    /// The result of Yes to All; Yes, No and Cancel give IDYES, IDNO and IDCANCEL.
    static constexpr INT_PTR yesToAll = 5;

    // The controls of the dialog.
    static constexpr int messageId = yesNoMessage;
    static constexpr int yesId = yesNoYesButton;
    static constexpr int yesToAllId = yesNoYesToAllButton;
    static constexpr int noId = yesNoNoButton;
    static constexpr int cancelId = yesNoCancelButton;
    static constexpr int iconId = yesNoIcon;

    VYesYesToAllNoDialog(HWND parent, std::wstring caption, std::wstring message, bool multiple);

protected:
    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::wstring m_caption;
    std::wstring m_message;
    bool m_multiple;
};

} // namespace zentyr::ui
