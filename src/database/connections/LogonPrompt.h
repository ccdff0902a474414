// The logon sheet: the logon properties of one connection, shown for the user to complete. Opening a connection asks
// through the user seam (promptUser), so that tests answer it and a host without dialogs declines it.
//
//     user.willAnswer<LogonPrompt>([](LogonPrompt& sheet) { sheet.setValue(L"Password", L"secret"); return Status::ok;
//     });
#pragma once

#include "support/user/UserInterface.h"

#include <string>
#include <vector>

namespace zentyr {

class LogonPrompt final : public UserPrompt
{
public:
    struct Item
    {
        std::wstring name;
        std::wstring value; ///< empty for a secret: the sheet never shows one
        bool isSecret = false;
        bool isChanged = false;
    };

    std::string_view subject() const override { return "logon properties"; }

    /// Marks the item as changed; adds it when the connection lacks it.
    void setValue(std::wstring_view name, std::wstring_view value);
    const Item* find(std::wstring_view name) const;

    std::wstring caption;
    std::vector<Item> items;
    /// In: the folder to browse from. Out: what the user browsed to, or empty.
    std::wstring path;
};

} // namespace zentyr
