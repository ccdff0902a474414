// Dialogs that stay open beside their owner: the child pages of the experts, find windows, progress windows.
//
// They open with `create` rather than `doModal`. OK (once the data is saved and checked) and Cancel destroy the window;
// the owner is told with `modelessClosingMessage` when the dialog is closed by its close box and when its window is
// destroyed; on request the object deletes itself once its window is gone; it shows and hides itself when the owner
// sends `modelessShowMessage`; and it can keep its parent's top-level window disabled while it exists (then it does
// not obey the show message).
//
//     auto* find = new FindDialog(owner);   // deletes itself when closed
//     if (!find->create()) delete find;
#pragma once

#include "ui/dialogs/CSDialog.h"
#include "ui/dialogs/CSResizeDialog.h"

namespace zentyr::ui {

/// Sent to the owner: wParam the template id, lParam the dialog object.
inline constexpr UINT modelessClosingMessage = 0x0502;
/// Sent to the dialog by its owner: wParam non-zero shows it without activating it, 0 hides it.
inline constexpr UINT modelessShowMessage = 0x0503;

struct ModelessOptions
{
    bool hideOnRequest = false;
    bool deleteOnDestroy = false;
    bool disableFrame = false;
};

/// The behaviour, over either dialog base.
template <class Base>
class ModelessBehaviour : public Base
{
public:
    template <class... BaseArguments>
    ModelessBehaviour(unsigned templateId, HWND parent, ModelessOptions options, BaseArguments&&... arguments)
        : Base(templateId, parent, std::forward<BaseArguments>(arguments)...),
          m_templateId(templateId),
          m_owner(parent),
          m_options(options)
    {
        if (m_options.disableFrame)
            m_options.hideOnRequest = false;
    }
    template <class... BaseArguments>
    ModelessBehaviour(const DLGTEMPLATE* dialogTemplate, unsigned templateId, HWND parent, ModelessOptions options,
                      BaseArguments&&... arguments)
        : Base(dialogTemplate, parent, std::forward<BaseArguments>(arguments)...),
          m_templateId(templateId),
          m_owner(parent),
          m_options(options)
    {
        if (m_options.disableFrame)
            m_options.hideOnRequest = false;
    }

    /// False when the window was not made; the frame is then as it was.
    bool create()
    {
        HWND parent = this->parentWindow();
        if (m_options.disableFrame) {
            HWND frame = topLevelOwner(parent);
            if (frame && IsWindowEnabled(frame)) {
                EnableWindow(frame, FALSE);
                m_disabledFrame = frame;
            }
        }
        if (succeeded(Base::create(parent)))
            return true;
        enableFrame();
        return false;
    }

    /// Enables the frame again, then destroys the window.
    void destroy()
    {
        enableFrame();
        this->destroyWindow();
    }

    const ModelessOptions& options() const { return m_options; }

protected:
    void onOK() override
    {
        if (this->updateData(true))
            destroy();
    }
    void onCancel() override { destroy(); }

    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        switch (message) {
        case WM_CLOSE:
            tellOwner();
            result = this->defaultProcessing();
            return true;
        case WM_DESTROY:
            static_cast<void>(Base::handleMessage(message, wParam, lParam, result));
            enableFrame(); // however the window goes
            tellOwner();
            result = 0;
            return true;
        case modelessShowMessage:
            if (m_options.hideOnRequest)
                ShowWindow(this->handle(), wParam ? SW_SHOWNOACTIVATE : SW_HIDE);
            result = 0;
            return true;
        default: return Base::handleMessage(message, wParam, lParam, result);
        }
    }

    void afterLastMessage() override
    {
        if (m_options.deleteOnDestroy)
            delete this;
    }

private:
    void tellOwner()
    {
        HWND owner = m_owner ? m_owner : GetParent(this->handle());
        if (owner)
            SendMessageW(owner, modelessClosingMessage, m_templateId, reinterpret_cast<LPARAM>(this));
    }

    void enableFrame()
    {
        if (!m_options.disableFrame)
            return;
        HWND frame =
            m_disabledFrame && IsWindow(m_disabledFrame) ? m_disabledFrame : topLevelOwner(this->parentWindow());
        if (frame)
            EnableWindow(frame, TRUE);
        m_disabledFrame = nullptr;
    }

    unsigned m_templateId;
    HWND m_owner;
    ModelessOptions m_options;
    HWND m_disabledFrame = nullptr;
};

using CSModelessDialog = ModelessBehaviour<CSDialog>;
/// Always with the size grip and the remembered placement.
using CSResizeModelessDialog = ModelessBehaviour<CSResizeDialog>;

} // namespace zentyr::ui
