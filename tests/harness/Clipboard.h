// Puts bytes on the clipboard as a program that copies them would.
#pragma once

#include <windows.h>

#include <cstring>
#include <string_view>

namespace zentyr::test {

/// The bytes, with a terminating zero, become the clipboard's only data, in `format`. False when the clipboard
/// cannot be opened or takes none of it.
inline bool putOnClipboard(HWND owner, UINT format, std::string_view bytes)
{
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    void* target = memory ? GlobalLock(memory) : nullptr;
    if (target) {
        std::memcpy(target, bytes.data(), bytes.size());
        static_cast<char*>(target)[bytes.size()] = '\0';
        GlobalUnlock(memory);
    }
    const bool put = target && SetClipboardData(format, memory);
    if (!put && memory)
        GlobalFree(memory);
    CloseClipboard();
    return put;
}

} // namespace zentyr::test
