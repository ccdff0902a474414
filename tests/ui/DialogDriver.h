// Drives a modal dialog from inside its own loop: each step runs after the loop has dispatched what the one before it
// posted (keys go through the loop's pre-translation, as a user's would).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cwctype>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zentyr::test {

class DialogDriver
{
public:
    using Step = std::function<void(HWND dialog)>;

    void then(Step step) { m_steps.push_back({{}, std::move(step)}); }
    /// A step that waits, and the steps after it with it, until `ready` holds, looked at once a tick; it runs anyway
    /// after some seconds, so that what it checks fails rather than the run hanging.
    void thenWhen(std::function<bool(HWND dialog)> ready, Step step)
    {
        m_steps.push_back({std::move(ready), std::move(step)});
    }

    /// No step runs until `ready` holds, looked at once a tick for as long as `thenWhen` waits; it is no step itself.
    void holdUntil(std::function<bool(HWND dialog)> ready) { m_hold = std::move(ready); }

    /// Starts the steps; called from the dialog's initialisation.
    void start(HWND dialog)
    {
        m_dialog = dialog;
        SetTimer(dialog, timerId, 30, &DialogDriver::onTimer);
        drivers().push_back(this);
    }
    void stop()
    {
        if (m_dialog)
            KillTimer(m_dialog, timerId);
        std::erase(drivers(), this);
        m_dialog = nullptr;
    }
    ~DialogDriver()
    {
        stop();
        if (waiting() == this)
            stopWaiting();
    }

    /// Starts the steps on the next top-level dialog window that this thread makes: one that the system makes and runs
    /// itself (a common dialog, or one that a dialog of ours opens), where no initialisation of ours can start them.
    void startOnNextDialog()
    {
        waiting() = this;
        hook() = SetWindowsHookExW(WH_CBT, &DialogDriver::onMade, nullptr, GetCurrentThreadId());
    }

    std::size_t stepsRun() const { return m_next; }

    static void setText(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }
    static std::wstring text(HWND dialog, int id)
    {
        wchar_t buffer[256]{};
        GetDlgItemTextW(dialog, id, buffer, 256);
        return buffer;
    }
    /// The lines of a list box.
    static std::vector<std::wstring> lines(HWND dialog, int id)
    {
        return itemTexts(dialog, id, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    }
    /// The texts of a property sheet's tabs.
    static std::vector<std::wstring> tabTexts(HWND sheet)
    {
        HWND tabs = PropSheet_GetTabControl(sheet);
        std::vector<std::wstring> texts;
        for (int index = 0; index < TabCtrl_GetItemCount(tabs); ++index) {
            wchar_t text[64]{};
            TCITEMW item{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = 64};
            TabCtrl_GetItem(tabs, index, &item);
            texts.emplace_back(text);
        }
        return texts;
    }
    /// The entries of a combo box.
    static std::vector<std::wstring> entries(HWND dialog, int id)
    {
        return itemTexts(dialog, id, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    }
    static std::vector<std::wstring> itemTexts(HWND dialog, int id, UINT getCount, UINT getLength, UINT getText)
    {
        std::vector<std::wstring> all;
        const auto count = SendDlgItemMessageW(dialog, id, getCount, 0, 0);
        for (int line = 0; line < count; ++line) {
            std::wstring text(
                static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, getLength, static_cast<WPARAM>(line), 0)),
                L'\0');
            text.resize(static_cast<std::size_t>(SendDlgItemMessageW(dialog, id, getText, static_cast<WPARAM>(line),
                                                                     reinterpret_cast<LPARAM>(text.data()))));
            all.push_back(std::move(text));
        }
        return all;
    }
    /// What a button tells its dialog when it is pressed.
    static void click(HWND dialog, int id)
    {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    /// A key pressed in the control that has the focus, or in the dialog.
    static void key(HWND dialog, WPARAM virtualKey)
    {
        HWND target = GetFocus();
        if (!target || (target != dialog && !IsChild(dialog, target)))
            target = dialog;
        keyIn(target, virtualKey);
    }
    /// A key pressed in a given control, whichever window the desktop has in front: the focus is null while another
    /// program is.
    static void keyIn(HWND control, WPARAM virtualKey)
    {
        PostMessageW(control, WM_KEYDOWN, virtualKey, 1);
        PostMessageW(control, WM_KEYUP, virtualKey, 0xC0000001);
    }

private:
    static constexpr UINT_PTR timerId = 0x7E57;

    static std::vector<DialogDriver*>& drivers()
    {
        static std::vector<DialogDriver*> all;
        return all;
    }

    static DialogDriver*& waiting()
    {
        static DialogDriver* driver = nullptr;
        return driver;
    }
    static HHOOK& hook()
    {
        static HHOOK installed = nullptr;
        return installed;
    }
    static void stopWaiting()
    {
        if (hook())
            UnhookWindowsHookEx(hook());
        hook() = nullptr;
        waiting() = nullptr;
    }
    static LRESULT CALLBACK onMade(int code, WPARAM wParam, LPARAM lParam)
    {
        HHOOK installed = hook();
        // The dialog is taken when it is made, not when it is activated: a dialog shown while another program is in
        // front may never be activated, and one that is closing may be activated again after the next was asked for.
        if (code == HCBT_CREATEWND && waiting()) {
            HWND window = reinterpret_cast<HWND>(wParam);
            const auto* made = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            wchar_t className[16]{};
            GetClassNameW(window, className, 16);
            const bool topLevel = (made->lpcs->style & WS_CHILD) == 0;
            if (topLevel && std::wstring_view(className) == L"#32770") {
                DialogDriver* driver = waiting();
                stopWaiting();
                driver->start(window);
            }
        }
        return CallNextHookEx(installed, code, wParam, lParam);
    }

    static void CALLBACK onTimer(HWND window, UINT, UINT_PTR, DWORD)
    {
        for (DialogDriver* driver : drivers())
            if (driver->m_dialog == window) {
                driver->step();
                return;
            }
    }

    void step()
    {
        if (m_next >= m_steps.size()) {
            stop();
            return;
        }
        constexpr int mostTicksWaited = 300;
        if (m_hold) {
            if (!m_hold(m_dialog) && ++m_ticksWaited < mostTicksWaited)
                return;
            m_hold = nullptr;
            m_ticksWaited = 0;
        }
        const Waiting& next = m_steps[m_next];
        if (next.ready && !next.ready(m_dialog) && ++m_ticksWaited < mostTicksWaited)
            return;
        m_ticksWaited = 0;
        // An exception must not unwind through the system's frames of the loop that called the timer.
        try {
            m_steps[m_next++].step(m_dialog);
        } catch (const std::exception& error) {
            ADD_FAILURE() << "step " << m_next << " threw: " << error.what();
        }
    }

    struct Waiting
    {
        std::function<bool(HWND)> ready; ///< empty for a step that runs on the next tick
        Step step;
    };

    std::vector<Waiting> m_steps;
    std::function<bool(HWND)> m_hold;
    std::size_t m_next = 0;
    int m_ticksWaited = 0;
    HWND m_dialog = nullptr;
};

/// While it lives, the next top-level dialog windows that this thread asks for cannot be made, as when the system has
/// no windows left; those after them can.
class RefusedDialogs
{
public:
    explicit RefusedDialogs(int count = 1)
    {
        left() = count;
        made() = 0;
        hook() = SetWindowsHookExW(WH_CBT, &onMade, nullptr, GetCurrentThreadId());
    }
    ~RefusedDialogs() { UnhookWindowsHookEx(hook()); }
    RefusedDialogs(const RefusedDialogs&) = delete;
    RefusedDialogs& operator=(const RefusedDialogs&) = delete;

    /// How many of them were refused.
    int refused() const { return made(); }

private:
    static int& left()
    {
        static int count = 0;
        return count;
    }
    static int& made()
    {
        static int count = 0;
        return count;
    }
    static HHOOK& hook()
    {
        static HHOOK installed = nullptr;
        return installed;
    }
    static LRESULT CALLBACK onMade(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && left() > 0) {
            const auto* asked = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            wchar_t className[16]{};
            GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
            if ((asked->lpcs->style & WS_CHILD) == 0 && std::wstring_view(className) == L"#32770") {
                --left();
                ++made();
                return 1; // the window is not made
            }
        }
        return CallNextHookEx(hook(), code, wParam, lParam);
    }
};

/// Notes the caption of each top-level dialog made on this thread while it lives, modeless ones too (a progress
/// window that comes and goes while a job runs).
class DialogsMade
{
public:
    DialogsMade()
    {
        captions().clear();
        hook() = SetWindowsHookExW(WH_CBT, &onMade, nullptr, GetCurrentThreadId());
    }
    ~DialogsMade() { UnhookWindowsHookEx(hook()); }
    DialogsMade(const DialogsMade&) = delete;
    DialogsMade& operator=(const DialogsMade&) = delete;

    const std::vector<std::wstring>& made() const { return captions(); }

private:
    static std::vector<std::wstring>& captions()
    {
        static std::vector<std::wstring> all;
        return all;
    }
    static HHOOK& hook()
    {
        static HHOOK installed = nullptr;
        return installed;
    }
    static LRESULT CALLBACK onMade(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND) {
            const auto* asked = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
            wchar_t className[16]{};
            GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
            if ((asked->lpcs->style & WS_CHILD) == 0 && std::wstring_view(className) == L"#32770")
                captions().emplace_back(
                    asked->lpcs->lpszName && !IS_INTRESOURCE(asked->lpcs->lpszName) ? asked->lpcs->lpszName : L"");
        }
        return CallNextHookEx(hook(), code, wParam, lParam);
    }
};

/// The access keys of a dialog's visible labels, buttons, check boxes and group boxes, each with the texts that hold
/// it: the letter after a lone "&", in upper case.
inline std::map<wchar_t, std::vector<std::wstring>> visibleAccessKeys(HWND dialog)
{
    std::map<wchar_t, std::vector<std::wstring>> keys;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16]{};
        GetClassNameW(child, name, 16);
        const std::wstring_view kind = name;
        if (!IsWindowVisible(child) || (kind != L"Static" && kind != L"Button"))
            continue;
        wchar_t buffer[256]{};
        GetWindowTextW(child, buffer, 256);
        const std::wstring text = buffer;
        for (std::size_t at = text.find(L'&'); at != std::wstring::npos && at + 1 < text.size();
             at = text.find(L'&', at + 2)) {
            if (text[at + 1] != L'&') {
                keys[static_cast<wchar_t>(std::towupper(text[at + 1]))].push_back(text);
                break;
            }
        }
    }
    return keys;
}

/// The page that a property sheet shows: its visible child dialog.
inline HWND shownPage(HWND sheet)
{
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16]{};
        GetClassNameW(child, name, 16);
        if (std::wstring_view(name) == L"#32770" && IsWindowVisible(child))
            return child;
    }
    return nullptr;
}

/// The item of that text among a tree's roots (no parent) or among the children of parent, which is expanded first.
inline HTREEITEM childNamed(HWND tree, HTREEITEM parent, const std::wstring& text)
{
    if (parent)
        TreeView_Expand(tree, parent, TVE_EXPAND);
    for (HTREEITEM item = parent ? TreeView_GetChild(tree, parent) : TreeView_GetRoot(tree); item;
         item = TreeView_GetNextSibling(tree, item)) {
        wchar_t buffer[128]{};
        TVITEMW data{.mask = TVIF_TEXT, .hItem = item, .pszText = buffer, .cchTextMax = 128};
        TreeView_GetItem(tree, &data);
        if (text == buffer)
            return item;
    }
    return nullptr;
}

/// Types a name into the system's open or save dialog, as a user would, and presses its OK. The name field is an edit
/// box, or in some forms of the dialog a combo box.
inline void typeIntoFileDialog(HWND frame, const std::wstring& name)
{
    constexpr int nameEdit = 1152, nameCombo = 1148;
    HWND field = GetDlgItem(frame, nameEdit);
    SetWindowTextW(field ? field : GetDlgItem(frame, nameCombo), name.c_str());
    DialogDriver::click(frame, IDOK);
}

/// Adds a last step that presses Cancel, then runs the dialog modally.
template <class Dialog>
INT_PTR runThenCancel(DialogDriver& driver, Dialog& dialog)
{
    driver.then([](HWND window) { DialogDriver::click(window, IDCANCEL); });
    return dialog.doModal();
}

/// A dialog whose driver's steps start once its own initialisation has run.
template <class Base>
class DrivenDialog : public Base
{
public:
    template <class... Arguments>
    explicit DrivenDialog(DialogDriver& driver, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), m_driver(driver)
    {}

protected:
    BOOL onInitDialog() override
    {
        const BOOL result = Base::onInitDialog();
        m_driver.start(this->handle());
        return result;
    }

private:
    DialogDriver& m_driver;
};

} // namespace zentyr::test
