// Drives the report gallery and the standard report wizard that a script opens through the application's
// RunReportWizard, from a process of its own, by control id, as a script host cannot: the gallery's OK chooses the
// standard wizard, Next leaves the data page with the report's table, ">>" shows every field, and Finish makes the
// report. It writes "driven" (or what did not come, after cancelling the wizard) and then "end" to the file that its
// argument names, and answers 0 when it got through.
//
//     drive_report_wizard.exe driven.txt
#include "ui/wizard/WizardIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>

namespace {

constexpr wchar_t galleryCaption[] = L"Zentyr Reports Gallery";
/// The property sheet's own Finish button.
constexpr int finishButton = 0x3025;
/// How long a window may take to come, and how often the driver looks for it.
constexpr DWORD longestWait = 60000;
constexpr DWORD lookEvery = 50;

HWND waitFor(const std::function<HWND()>& find)
{
    for (DWORD waited = 0; waited < longestWait; waited += lookEvery) {
        if (HWND found = find())
            return found;
        Sleep(lookEvery);
    }
    return nullptr;
}

HWND shownDialog(const wchar_t* caption)
{
    HWND dialog = FindWindowW(L"#32770", caption);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

struct SheetSearch
{
    DWORD process;
    HWND found;
};

BOOL CALLBACK lookAtWindow(HWND window, LPARAM argument)
{
    auto& search = *reinterpret_cast<SheetSearch*>(argument);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !IsWindowVisible(window) || !SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0))
        return TRUE;
    search.found = window;
    return FALSE;
}

/// A shown property sheet of the process: the wizard.
HWND shownSheet(DWORD process)
{
    SheetSearch search{process, nullptr};
    EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

/// The sheet's current page when it holds the control.
HWND pageHolding(HWND sheet, int control)
{
    auto* page = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page && GetDlgItem(page, control) ? page : nullptr;
}

void click(HWND dialog, int button)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

int answer(const wchar_t* path, const char* outcome)
{
    if (FILE* file = _wfopen(path, L"w")) {
        std::fprintf(file, "%s\nend\n", outcome);
        std::fclose(file);
    }
    return outcome == std::string("driven") ? 0 : 1;
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    if (count < 2)
        return 2;
    const wchar_t* path = arguments[1];
    HWND gallery = waitFor([] { return shownDialog(galleryCaption); });
    if (!gallery)
        return answer(path, "no gallery");
    // The wizard is the gallery's process's, not another program's on the same desktop.
    DWORD process = 0;
    GetWindowThreadProcessId(gallery, &process);
    click(gallery, IDOK);
    HWND sheet = waitFor([process] { return shownSheet(process); });
    if (!sheet)
        return answer(path, "no wizard");
    // A wizard that does not go the expected way is cancelled, so that the script goes on to say so.
    const auto giveUp = [&](const char* outcome) {
        PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return answer(path, outcome);
    };
    if (!waitFor([sheet] { return pageHolding(sheet, dataSourceAvailableTree); }))
        return giveUp("no data page");
    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0);
    HWND fields = waitFor([sheet] { return pageHolding(sheet, fieldsPageAddAllButton); });
    if (!fields)
        return giveUp("no fields page");
    click(fields, fieldsPageAddAllButton);
    HWND chosen = GetDlgItem(fields, fieldsPageChosenTree);
    if (!waitFor([chosen] { return TreeView_GetCount(chosen) > 0 ? chosen : nullptr; }))
        return giveUp("no fields chosen");
    click(sheet, finishButton);
    return answer(path, "driven");
}
