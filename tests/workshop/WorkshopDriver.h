// Drives the formula workshop from inside its own modal loop, as DialogDriver drives a dialog: the steps start on the
// next workshop window that this thread makes, and each runs after the loop has dispatched what the one before posted.
// A step finds the frame's parts by their control ids and the open editor through the frame.
#pragma once

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "ui/workshop/FormulaWorkshop.h"
#include "ui/workshop/VEditorFrame.h"
#include "ui/workshop/VFormulaWorkshopFrame.h"
#include "ui/workshop/VWorkshopEditorPane.h"
#include "ui/workshop/WorkshopIds.h"

#include <string>
#include <string_view>
#include <vector>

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

    /// The steps start on the next top-level frame of the workshop, once the desktop has put it in front: until then
    /// the window manager's activation of it may come between two steps, and the frame then gives the focus back to
    /// the control that had it when it was last inactive, taking it from one that a step has just focused.
    void startOnNextWorkshop()
    {
        holdUntil([](HWND frame) { return GetForegroundWindow() == frame; });
        waiting() = this;
        m_hook = SetWindowsHookExW(WH_CBT, &WorkshopDriver::onMade, nullptr, GetCurrentThreadId());
    }

    /// The editor that the workshop's pane shows, or null.
    static ui::VEditorFrame* editor()
    {
        ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
        return frame ? frame->pane().editor() : nullptr;
    }
    /// Whether the pane shows a text editor. A plain formula that the formula expert can show (an empty one, say)
    /// opens in the expert; it goes over to the text editor first, as the user's Use Expert/Editor takes it.
    static bool textEditorShown(HWND = nullptr)
    {
        ui::VFormulaWorkshopFrame* frame = ui::currentWorkshopFrame();
        if (frame && frame->pane().showsExpert())
            frame->pane().switchExpertEditor();
        return editor() != nullptr;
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

/// Opens the workshop on the object, runs the steps on its editor, each once the one before has been dispatched, and
/// gives the editor's text after them; the workshop then closes, its changes given up.
inline std::wstring editorTextAfter(RDFieldDefinition& object, RDFieldManager& fields, ScriptedUser& user,
                                    std::vector<DialogDriver::Step> steps)
{
    std::wstring text;
    WorkshopDriver driver;
    driver.thenWhen(WorkshopDriver::textEditorShown, [](HWND) {});
    for (DialogDriver::Step& step : steps)
        driver.then(std::move(step));
    driver.then([&](HWND frame) {
        text = WorkshopDriver::editorText();
        user.willPress(IDNO);
        PostMessageW(frame, WM_CLOSE, 0, 0);
    });
    driver.then([](HWND frame) {
        ADD_FAILURE() << "the workshop stayed open";
        DestroyWindow(frame);
    });
    driver.startOnNextWorkshop();
    ui::VFormulaEditorRequest request(&object, &fields, nullptr);
    ui::editFormulaInWorkshop(request);
    return text;
}

} // namespace zentyr::test
