// The system's folder browser, opening at a start folder, with a title above the tree and the chosen path in the
// status line. Only file-system folders can be chosen.
#pragma once

#include "framework/WindowSubclass.h"

#include <windows.h>

#include <shlobj.h>

#include <string>

namespace zentyr::ui {

class CSFolderBrowser
{
public:
    CSFolderBrowser(std::wstring startFolder, std::wstring title, HWND owner);

    /// True when the user chose a folder; `path` then holds it.
    bool browse();
    const std::wstring& path() const { return m_path; }
    const BROWSEINFOW& browseInformation() const { return m_information; }

private:
    /// Keeps the start folder selected until the user selects another. The browser fills and refreshes its tree as
    /// it likes (a folder made or removed anywhere may have it read a branch again), and a refresh that takes the
    /// selected item away selects another one without a word from the user. The start folder is selected again by
    /// its path, or else by the tree's item that held it.
    class StartKeeper final : public WindowSubclass
    {
    public:
        explicit StartKeeper(CSFolderBrowser& browser) : m_browser(browser) {}
        void selectStart(HWND window);
        void selected(const wchar_t* path) { m_selected = path ? path : L""; }

    private:
        LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

        CSFolderBrowser& m_browser;
        std::wstring m_selected;
        HWND m_tree = nullptr;
        /// The tree's item that last held the start folder, while the tree has it.
        HTREEITEM m_startItem = nullptr;
        bool m_userChose = false;
        bool m_selecting = false;
        static constexpr int triesInARow = 8;
        int m_triesInARow = triesInARow;
        int m_triesInAll = 64;
    };

    static int CALLBACK callback(HWND window, UINT message, LPARAM parameter, LPARAM data);

    std::wstring m_startFolder;
    std::wstring m_title;
    wchar_t m_displayName[MAX_PATH]{};
    BROWSEINFOW m_information{};
    std::wstring m_path;
    StartKeeper m_keeper{*this};
};

} // namespace zentyr::ui
