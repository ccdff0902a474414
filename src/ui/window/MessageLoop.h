// The message loop of modal windows, and the pre-translation that every loop of the layer runs.
//
// Before a keyboard or mouse message is dispatched, each bound window from its target up through its parents is offered
// it (`Window::preTranslateMessage`), up to and including the first that stops the walk: a dialog, which then does its
// keyboard navigation, Enter and Escape included. A host whose own loop shows modeless dialogs passes its messages
// through `preTranslateMessage` too.
//
// While the loop finds no message waiting it sends WM_KICKIDLE to its window once, and WM_IDLEUPDATECMDUI to the
// window and its descendants, so that they bring their state up to date; then it waits.
#pragma once

#include <windows.h>

#include <functional>

namespace zentyr::ui {

/// Private messages of the layer's idle time.
inline constexpr UINT kickIdleMessage = 0x036A;
inline constexpr UINT idleUpdateCommandUiMessage = 0x0363;

/// True when some window from the target of the message up to its dialog took it.
bool preTranslateMessage(MSG& message);

/// Gets, pre-translates and dispatches messages until `running` turns false or WM_QUIT arrives (which it posts
/// again for the outer loop). Sends the idle messages to `window`.
void runModalLoop(HWND window, const std::function<bool()>& running);

/// Dispatches what is waiting, through the pre-translation, and returns when the queue is empty.
void pumpWaitingMessages();

} // namespace zentyr::ui
