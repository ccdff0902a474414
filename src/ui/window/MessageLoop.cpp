#include "ui/window/MessageLoop.h"

#include "ui/window/Window.h"

namespace zentyr::ui {

namespace {

bool isInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The parent of a child window; a top-level window ends the walk, since its "parent" is only its owner.
HWND parentOf(HWND window)
{
    return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
}

void dispatchOne(MSG& message)
{
    if (preTranslateMessage(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

BOOL CALLBACK sendIdleUpdate(HWND window, LPARAM)
{
    SendMessageW(window, idleUpdateCommandUiMessage, TRUE, 0);
    return TRUE;
}

} // namespace

bool preTranslateMessage(MSG& message)
{
    if (!isInputMessage(message.message))
        return false;
    for (HWND window = message.hwnd; window; window = parentOf(window)) {
        Window* object = Window::fromHandle(window);
        if (!object)
            continue;
        if (object->preTranslateMessage(message))
            return true;
        if (object->isPreTranslateStop())
            break;
    }
    return false;
}

void runModalLoop(HWND window, const std::function<bool()>& running)
{
    bool idle = true;
    MSG message{};
    while (running()) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (idle && window && IsWindow(window)) {
                idle = SendMessageW(window, kickIdleMessage, MSGF_DIALOGBOX, 0) != 0;
                sendIdleUpdate(window, 0);
                EnumChildWindows(window, &sendIdleUpdate, 0);
                continue; // the idle handling may have ended the loop or posted something
            }
            WaitMessage();
            idle = true;
            continue;
        }
        if (!GetMessageW(&message, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatchOne(message);
        idle = true;
    }
}

void pumpWaitingMessages()
{
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        dispatchOne(message);
    }
}

} // namespace zentyr::ui
