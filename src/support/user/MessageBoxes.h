// Message boxes, with texts from the string table. Each gives the button pressed (IDOK, IDYES ...) or messageBoxFailed.
#pragma once

#include "support/Status.h"
#include "support/strings/StringTable.h"

#include <windows.h>

#include <array>
#include <string_view>

namespace zentyr {

constexpr int messageBoxFailed = -1;

/// The owner may be null. An empty caption stands for the application's name.
int showMessageBox(HWND owner, std::wstring_view text, std::wstring_view caption, UINT type);

/// Shows nothing when the caption or the text is missing from the string table.
int showFilledMessageBox(HWND owner, StringId caption, StringId text, UINT type, MessageInserts inserts);

template <typename... Inserts>
int showResourceMessageBoxForWindow(HWND owner, StringId caption, StringId text, UINT type, const Inserts&... inserts)
{
    return showFilledMessageBox(owner, caption, text, type, std::array<MessageInsert, sizeof...(Inserts)>{inserts...});
}

template <typename... Inserts>
int showResourceMessageBox(StringId caption, StringId text, UINT type, const Inserts&... inserts)
{
    return showResourceMessageBoxForWindow(nullptr, caption, text, type, inserts...);
}

/// Shows a status's message, or its number when it has none, under the caption of its block of ids.
int showFilledStatusBox(Status status, MessageInserts inserts);

template <typename... Inserts>
int showStatusMessageBox(Status status, const Inserts&... inserts)
{
    return showFilledStatusBox(status, std::array<MessageInsert, sizeof...(Inserts)>{inserts...});
}

/// Loads the texts of showMemoryMessageBox at start-up. False when they are missing.
bool preloadMemoryMessage();

/// Shows "Memory full." without allocating.
int showMemoryMessageBox();

} // namespace zentyr
