// The logon sheet: the logon properties of one connection, shown for the user to complete. Opening a connection asks
// through the user seam (promptUser), so that tests answer it and a host without dialogs declines it. The desktop's
// sheet shows the records of the connection's logon source and hands back what the user entered in them; a scripted
// user sets the items.
//
//     user.willAnswer<LogonPrompt>([](LogonPrompt& sheet) { sheet.setValue(L"Password", L"secret"); return Status::ok;
//     });
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/QueryEngineConnection.h"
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
    bool hasDialog() const override { return true; }

    /// Marks the item as changed; adds it when the connection lacks it.
    void setValue(std::wstring_view name, std::wstring_view value);
    const Item* find(std::wstring_view name) const;

    std::wstring caption;
    std::vector<Item> items;
    /// In: the folder to browse from. Out: what the user browsed to, or empty.
    std::wstring path;
    /// The connection's records for a logon sheet of the desktop, which edits them in place; null when the engine
    /// gives none.
    ComPtr<IQELogonSource> source;
    /// Set by a sheet that finished on the source: its records then hold the answer, before any of `items`.
    bool sourceEdited = false;
};

} // namespace zentyr
