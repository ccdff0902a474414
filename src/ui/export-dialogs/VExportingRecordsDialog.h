// The Exporting Records dialog: a modeless window that shows how far an export has come, and whose Cancel tells the
// export's sink that the user cancelled. The export goes on until it next tests the flag; the window stays open.
//
// openExportProgress makes one for an export as the engine asks for it; with a user who is not at the desktop (a
// test's scripted one) it makes none, and the engine asks the user interface instead.
#pragma once

#include "export/engine/DSExportEngineSink.h"
#include "support/user/UserInterface.h"
#include "ui/dialogs/CSModelessDialog.h"

#include <memory>
#include <string_view>

namespace zentyr::ui {

class VExportingRecordsDialog final : public ModelessBehaviour<CSDialog>
{
public:
    VExportingRecordsDialog(HWND parent, DSExportEngineSink& owner);

    void setCurrent(std::wstring_view text) { setItem(currentId(), text); }
    void setTotal(std::wstring_view text) { setItem(totalId(), text); }
    void setPercent(std::wstring_view text) { setItem(percentId(), text); }
    void setMessage(std::wstring_view text) { setItem(messageId(), text); }

    /// Mouse input goes to Cancel and the working-in-background cursor shows.
    void beginBusy();
    /// The arrow again, and the mouse released.
    void endBusy();
    bool cancelPressed() const { return m_cancelPressed; }

protected:
    void onCancel() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static int currentId();
    static int totalId();
    static int percentId();
    static int messageId();
    void setItem(int id, std::wstring_view text);

    DSExportEngineSink& m_owner;
    HCURSOR m_cursor;
    bool m_cancelPressed = false;
};

/// The progress window of an export over `parent`; null when the user is not at the desktop or it cannot be made.
std::unique_ptr<ProgressWindow> openExportProgress(HWND parent, std::wstring_view title, DSExportEngineSink& owner);

} // namespace zentyr::ui
