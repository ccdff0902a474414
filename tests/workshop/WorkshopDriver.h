// Drives the formula workshop from inside its own modal loop, as DialogDriver drives a dialog: the steps start on the
// next workshop window that this thread makes, and each runs after the loop has dispatched what the one before posted.
// A step finds the frame's parts by their control ids and the open editor through the frame.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/workshop/VEditorFrame.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/VWorkshopEditorPane.h"
#include "ui/workshop/WorkshopIds.h"

#include <string>
#include <string_view>

namespace zentyr::test {

class WorkshopDriver : public DialogDriver
{
public:
    WorkshopDriver() = default;
    WorkshopDriver(const WorkshopDriver&) = delete;
    WorkshopDriver& operator=(const WorkshopDriver&) = delete;
    ~WorkshopDriver()
    {
        if (m_hook)
            UnhookWindowsHookEx(m_hook);
        if (waiting() == this)
            waiting() = nullptr;
    }

    /// The steps start on the next top-level frame of the workshop.
    void startOnNextWorkshop()
    {
        waiting() = this;
        m_hook = SetWindowsHookExW(WH_CBT, &WorkshopDriver::onMade, nullptr, GetCurrentThreadId());
    }

    /// The editor that the workshop's pane shows, or null.
    static ui::VEditorFrame* editor()
    {
        ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
        return frame ? frame->pane().editor() : nullptr;
    }
    static HWND editorWindow()
    {
        ui::VEditorFrame* shown = editor();
        return shown ? shown->editor().handle() : nullptr;
    }
    static std::wstring editorText()
    {
        ui::VEditorFrame* shown = editor();
        return shown ? shown->editorText() : std::wstring();
    }
    /// Puts the caret after the last character.
    static void caretToEnd()
    {
        const auto end = static_cast<std::int32_t>(editorText().size());
        editor()->editor().setSelection(end, end);
    }
    /// Types into the editor as the keyboard would, a character at a time.
    static void type(std::wstring_view text)
    {
        for (const wchar_t character : text)
            PostMessageW(editorWindow(), WM_CHAR, character, 1);
    }
    /// A command of the workshop's toolbars, menus or keys.
    static void command(HWND frame, int id) { PostMessageW(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    static std::wstring caption(HWND frame)
    {
        wchar_t text[256]{};
        GetWindowTextW(frame, text, 256);
        return text;
    }

private:
    static WorkshopDriver*& waiting()
    {
        static WorkshopDriver* driver = nullptr;
        return driver;
    }

    static LRESULT CALLBACK onMade(int code, WPARAM wParam, LPARAM lParam)
    {
        WorkshopDriver* driver = waiting();
        if (code == HCBT_CREATEWND && driver) {
            HWND window = reinterpret_cast<HWND>(wParam);
            const auto* made = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            wchar_t className[32]{};
            GetClassNameW(window, className, 32);
            if ((made->lpcs->style & WS_CHILD) == 0 && std::wstring_view(className) == L"ZentyrDockFrame") {
                waiting() = nullptr;
                HHOOK hook = std::exchange(driver->m_hook, nullptr);
                driver->start(window);
                const LRESULT result = CallNextHookEx(hook, code, wParam, lParam);
                UnhookWindowsHookEx(hook);
                return result;
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    HHOOK m_hook = nullptr;
};

} // namespace zentyr::test
