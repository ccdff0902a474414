// Times the formula editor on a long formula: opening it (the text set and the first screen coloured and drawn), and
// typing into it, each keystroke taken, coloured and drawn before the next. scripts/bench --editor runs it under a
// display; docs/performance.md keeps its figures.
//
//     editor_bench.exe [LINES] [KEYSTROKES]
#include "formula/FormulaKind.h"
#include "formula/syntax/ReservedWords.h"
#include "ui/edit/EditLanguages.h"
#include "ui/edit/VSECEditor.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zentyr;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// A formula of many lines of the usual kinds: statements, conditions, strings, comments and calls.
std::wstring longFormula(int lines)
{
    static const wchar_t* const kinds[] = {
        L"numberVar total := total + {sales.qty} * {sales.price}; // the running sum",
        L"if {sales.region} = \"North\" then ToText (Round (total, 2), 2) else \"none\";",
        L"stringVar label := UpperCase (Left ({sales.customer}, 10)) + ' ' + ToText (Year ({sales.sold}), 0);",
        L"\tlocal numberVar i; for i := 1 to 10 do (total := total + i mod 3);",
    };
    std::wstring text;
    for (int line = 0; line < lines; ++line)
        text.append(line ? L"\r\n" : L"").append(kinds[line % 4]);
    return text;
}

void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    const int lines = argc > 1 ? std::max(_wtoi(argv[1]), 1) : 10000;
    const int keystrokes = argc > 2 ? std::max(_wtoi(argv[2]), 1) : 500;
    if (!ui::registerLanguageConfigs(false))
        return 1;

    HWND frame =
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 800, nullptr, nullptr, nullptr, nullptr);
    ui::VSECEditor editor;
    if (!frame || !editor.create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, {0, 0, 1000, 800}, frame, 1))
        return 1;
    const std::wstring keywords = getReservedWordList(FormulaSyntax::zentyrScript);
    editor.selectLanguage(L"ZentyrScript", keywords.c_str(), nullptr);
    pump();
    const std::wstring text = longFormula(lines);

    const Clock::time_point opening = Clock::now();
    editor.setText(text.c_str());
    editor.setCaret(lines / 2, 0);
    UpdateWindow(editor.handle());
    const double openTime = millisecondsSince(opening);

    // Typing in the middle of the formula: a word, then a blank, again and again, each key drawn before the next.
    const std::wstring typed = L"Sum ";
    std::vector<double> times;
    for (int key = 0; key < keystrokes; ++key) {
        const Clock::time_point start = Clock::now();
        SendMessageW(editor.handle(), WM_CHAR, typed[static_cast<std::size_t>(key) % typed.size()], 1);
        UpdateWindow(editor.handle());
        times.push_back(millisecondsSince(start));
    }
    std::ranges::sort(times);
    std::wprintf(L"lines %d, opening %.1f ms, keystrokes %d: median %.2f ms, 99th %.2f ms, slowest %.2f ms\n", lines,
                 openTime, keystrokes, times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    DestroyWindow(frame);
    return 0;
}
