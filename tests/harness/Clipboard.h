// The system clipboard for tests: taken in turn, and filled as a program that copies would fill it.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>
#include <string_view>

namespace zentyr::test {

namespace clipboard_detail {

/// Handles the messages that other threads send to this one while it waits: a clipboard that changes hands sends
/// its last owner WM_DESTROYCLIPBOARD and waits for the answer, and that owner may be this thread's window.
inline void answerSentMessages()
{
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

/// Waits up to `milliseconds` for the object, answering sent messages meanwhile. True once it is signalled (or, for
/// a mutex, abandoned by a program that ended while it held it: the clipboard is free again then).
inline bool waitFor(HANDLE object, DWORD milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
        const DWORD woken = MsgWaitForMultipleObjects(1, &object, FALSE, left, QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_ABANDONED_0)
            return true;
        if (woken != WAIT_OBJECT_0 + 1)
            return false;
        answerSentMessages();
    }
}

} // namespace clipboard_detail

/// The clipboard is one for every test program that runs in the same Windows session, and the test programs run side
/// by side: a test that puts something there and pastes it holds a turn for the whole put, paste and check, so that
/// no other test's put comes between. Taken on the thread that uses the clipboard, and given back when it goes.
class ClipboardTurn
{
public:
    ClipboardTurn() : mutex(CreateMutexW(nullptr, FALSE, L"Local\\ZentyrTestsClipboard"))
    {
        // A turn is a few hundred milliseconds at most; a minute means that a program hangs with it.
        held = mutex && clipboard_detail::waitFor(mutex, 60000);
    }
    ~ClipboardTurn()
    {
        if (held)
            ReleaseMutex(mutex);
        if (mutex)
            CloseHandle(mutex);
    }
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;

    /// False when the turn never came.
    explicit operator bool() const { return held; }

private:
    HANDLE mutex;
    bool held = false;
};

/// Opens the clipboard for `owner`. Wine's own clipboard thread opens it too, briefly, each time the clipboard
/// changes (to offer the new formats on the X display) and when the display's selection changes, so a refusal is
/// tried again for up to two seconds.
inline bool openClipboard(HWND owner)
{
    const ULONGLONG deadline = GetTickCount64() + 2000;
    while (!OpenClipboard(owner)) {
        if (GetTickCount64() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        clipboard_detail::answerSentMessages();
    }
    return true;
}

/// The bytes, with a terminating zero, become the clipboard's only data, in `format`. False when the clipboard
/// cannot be opened or takes none of it. The caller holds a ClipboardTurn.
inline bool putOnClipboard(HWND owner, UINT format, const void* bytes, std::size_t size)
{
    if (!openClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (target) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(memory);
    }
    const bool put = target && SetClipboardData(format, memory);
    if (!put && memory)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

inline bool putOnClipboard(HWND owner, UINT format, std::string_view bytes)
{
    std::string terminated(bytes);
    return putOnClipboard(owner, format, terminated.c_str(), terminated.size() + 1);
}

/// The text, with its terminating zero, as CF_UNICODETEXT.
inline bool putOnClipboard(HWND owner, std::wstring_view text)
{
    std::wstring terminated(text);
    return putOnClipboard(owner, CF_UNICODETEXT, terminated.c_str(), (terminated.size() + 1) * sizeof(wchar_t));
}

} // namespace zentyr::test
