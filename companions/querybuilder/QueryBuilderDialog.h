// The query builder's window: where the connection leads, and the SQL of the command, which the user writes or mends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace zentyr::querybuilder {

struct CommandRequest
{
    std::wstring provider;
    std::wstring connectionText;
    std::wstring text;
};

/// The SQL that the user confirmed, never empty; none when the user cancelled.
std::optional<std::wstring> askForCommand(HWND owner, const CommandRequest& request);

} // namespace zentyr::querybuilder
