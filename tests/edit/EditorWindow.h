// An editor in a window of its own, driven by posting it the messages that keys make and read back by its text and by
// the pixels that it draws. Each step pumps the thread's queue until it is empty, so that it waits on the messages
// posted and never on time. It needs no focus, so the tests run beside other programs.
#pragma once

#include "formula/FormulaKind.h"
#include "formula/syntax/ReservedWords.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "ui/edit/EditLanguages.h"
#include "ui/edit/EditMessages.h"
#include "ui/edit/VSECEditor.h"
#include "ui/window/Window.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zentyr::test {

/// The parent of the editor: records the context menu that it is offered and closes it as soon as it shows.
class EditorParent final : public ui::Window
{
public:
    std::vector<UINT> menuItems;
    std::vector<int> commands;
    int menusShown = 0;

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override
    {
        if (message == ui::editContextMenuMessage) {
            const auto menu = reinterpret_cast<HMENU>(lParam);
            menuItems.clear();
            for (int index = 0; index < GetMenuItemCount(menu); ++index)
                menuItems.push_back(GetMenuItemID(menu, index));
            result = 0;
            return true;
        }
        if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
            ++menusShown;
            EndMenu();
            return true;
        }
        if (message == WM_COMMAND) {
            commands.push_back(LOWORD(wParam));
            return true;
        }
        return false;
    }
};

class EditorWindowTest : public ::testing::Test
{
protected:
    static constexpr int editorId = 100;

    EditorWindowTest()
    {
        FormulaWorkshopOptions& options = getFormulaWorkshopOptions();
        options.useWindowsColours = false;
        options.textColour = RGB(0, 0, 0);
        options.backgroundColour = RGB(255, 255, 255);
        options.keywordColour = RGB(0, 0, 255);
        options.keywordBackground = RGB(255, 255, 200);
        options.commentColour = RGB(0, 128, 0);
        options.commentBackground = RGB(200, 255, 200);
        options.selectionColour = RGB(255, 255, 255);
        options.selectionBackground = RGB(0, 0, 128);
        EXPECT_TRUE(ui::registerLanguageConfigs(false));

        EXPECT_EQ(parent.createBound(0, L"STATIC", WS_POPUP | WS_VISIBLE, {0, 0, 640, 480}, nullptr, 0), Status::ok);
        EXPECT_TRUE(editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 600, 400}, parent.handle(),
                                  editorId));
        const std::wstring keywords = getReservedWordList(FormulaSyntax::zentyrScript);
        EXPECT_TRUE(editor.selectLanguage(L"ZentyrScript", keywords.c_str(), nullptr));
        pump();
    }

    ~EditorWindowTest() override
    {
        getFormulaWorkshopOptions().useWindowsColours = true;
        EXPECT_TRUE(ui::registerLanguageConfigs(false));
    }

    static void pump()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    /// Types the text as the keyboard would, a character at a time; "\r" is Enter.
    void type(std::wstring_view text)
    {
        for (const wchar_t character : text)
            PostMessageW(editor.handle(), WM_CHAR, character, 1);
        pump();
    }

    /// A key that makes no character, with Shift or Ctrl held down as the keyboard state says.
    void key(WPARAM virtualKey, bool shift = false, bool control = false)
    {
        BYTE state[256]{};
        GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(state);
        PostMessageW(editor.handle(), WM_KEYDOWN, virtualKey, 1);
        pump();
        state[VK_SHIFT] = state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }

    std::wstring text() const
    {
        std::wstring result;
        editor.getText(result);
        return result;
    }

    /// The background drawn behind a character: the pixel at the bottom left of its cell, where no glyph reaches.
    COLORREF drawnBackground(ui::TextPosition position)
    {
        RECT client{};
        GetClientRect(editor.handle(), &client);
        HDC screen = GetDC(editor.handle());
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        SendMessageW(editor.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
        const POINT cell = editor.pointOf(position);
        const COLORREF colour = GetPixel(memory, cell.x, cell.y + editor.lineHeight() - 1);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(editor.handle(), screen);
        return colour;
    }

    EditorParent parent;
    ui::VSECEditor editor;
};

} // namespace zentyr::test
