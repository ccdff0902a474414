// Drives the report gallery and the report wizard that a script opens through the application's RunReportWizard,
// from a process of its own, by control id, as a script host cannot. Each case is a row of steps: the gallery's expert
// of its row, then on each page, once the sheet shows the page that holds the step's control, what a user does there:
// a field of a tree added with a button, a radio button chosen, a combo box's first entry, a record filter, Next and
// Finish. The fields are named on the command line, so that one row serves every database. The messages whose
// arguments point at a list's or a tree's data carry a block of the wizard's process, which the driver writes and
// reads; the messages that end a step are posted.
//
// It writes "driven" (or what did not come, after closing every window of the gallery's process that it opened: the
// wizard, a message box, the gallery, so that RunReportWizard comes back and the script fails) and then "end" to the
// file that its first argument names, and answers 0 when it got through.
//
//     drive_report_wizard.exe driven.txt grouped|top-n|filtered|cross-tab|labels GROUP FIGURE FILTERED-VALUE
#include "framework/Handles.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/gallery/GalleryIds.h"
#include "ui/group-expert/GroupExpertIds.h"
#include "ui/select-expert/VSelectionCriteriaControl.h"
#include "ui/wizard/WizardIds.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr wchar_t galleryCaption[] = L"Zentyr Reports Gallery";
using zentyr::ui::criteriaFirstValue;
using zentyr::ui::criteriaOperator;
/// How long a window may take to come or go, and how often the driver looks.
constexpr DWORD longestWait = 60000;
constexpr DWORD lookEvery = 50;
/// The longest text of a tree's item that the driver reads.
constexpr int longestItemText = 255;

bool waitUntil(const std::function<bool()>& done)
{
    for (DWORD waited = 0; waited < longestWait; waited += lookEvery) {
        if (done())
            return true;
        Sleep(lookEvery);
    }
    return done();
}

HWND waitFor(const std::function<HWND()>& find)
{
    HWND found = nullptr;
    waitUntil([&] { return (found = find()) != nullptr; });
    return found;
}

HWND shownDialog(const wchar_t* caption)
{
    HWND dialog = FindWindowW(L"#32770", caption);
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

struct WindowSearch
{
    DWORD process;
    std::vector<HWND> found;
};

/// A callback of the system's calling convention, which a lambda is not at 32 bits.
BOOL CALLBACK lookAtWindow(HWND window, LPARAM argument)
{
    auto& search = *reinterpret_cast<WindowSearch*>(argument);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search.process && IsWindowVisible(window))
        search.found.push_back(window);
    return TRUE;
}

/// The shown top-level windows of the process.
std::vector<HWND> shownWindows(DWORD process)
{
    WindowSearch search{process, {}};
    EnumWindows(lookAtWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool isSheet(HWND window)
{
    return SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0) != 0;
}

/// A shown property sheet of the process: the wizard.
HWND shownSheet(DWORD process)
{
    for (HWND window : shownWindows(process))
        if (isSheet(window))
            return window;
    return nullptr;
}

/// The captions of what the process shows, for the driver's answer when it gives up.
std::string shownCaptions(DWORD process)
{
    std::string captions;
    for (HWND window : shownWindows(process)) {
        char caption[256] = {};
        char kind[256] = {};
        GetWindowTextA(window, caption, sizeof caption);
        GetClassNameA(window, kind, sizeof kind);
        captions += std::string(captions.empty() ? " (shown: " : ", ") + kind + " \"" + caption + "\"";
    }
    return captions.empty() ? captions : captions + ")";
}

void click(HWND dialog, int button)
{
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

/// Closes what the process shows, the innermost first (a message box before the sheet that it stands over), until
/// nothing of it is shown: a sheet by its Cancel, any other dialog by its Cancel and then by closing it.
bool closeEverything(DWORD process)
{
    return waitUntil([process] {
        const std::vector<HWND> shown = shownWindows(process);
        for (HWND window : shown) {
            if (!IsWindowEnabled(window))
                continue;
            if (isSheet(window)) {
                PostMessageW(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            } else {
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                PostMessageW(window, WM_CLOSE, 0, 0);
            }
        }
        return shown.empty();
    });
}

/// A block of memory in the process of the wizard, for the tree's messages, whose arguments point there.
class RemoteBlock
{
public:
    RemoteBlock(HANDLE process, std::size_t size)
        : m_process(process), m_at(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE))
    {}
    ~RemoteBlock()
    {
        if (m_at)
            VirtualFreeEx(m_process, m_at, 0, MEM_RELEASE);
    }
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    char* at() const { return static_cast<char*>(m_at); }
    bool write(std::size_t offset, const void* bytes, std::size_t size) const
    {
        return m_at && WriteProcessMemory(m_process, at() + offset, bytes, size, nullptr);
    }
    bool read(std::size_t offset, void* bytes, std::size_t size) const
    {
        return m_at && ReadProcessMemory(m_process, at() + offset, bytes, size, nullptr);
    }

private:
    HANDLE m_process;
    void* m_at;
};

/// The text of a tree's item, read through a block of the tree's process.
std::wstring itemText(const RemoteBlock& block, HWND tree, HTREEITEM item)
{
    TVITEMW asked{};
    asked.mask = TVIF_TEXT;
    asked.hItem = item;
    asked.pszText = reinterpret_cast<wchar_t*>(block.at() + sizeof(TVITEMW));
    asked.cchTextMax = longestItemText;
    wchar_t text[longestItemText + 1] = {};
    if (!block.write(0, &asked, sizeof asked) || !block.write(sizeof asked, text, sizeof text) ||
        !SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(block.at())) ||
        !block.read(sizeof asked, text, sizeof text - sizeof(wchar_t)))
        return {};
    return text;
}

/// Opens every branch of the tree and selects the first item of that text, as the user's click does.
bool selectTreeItem(HANDLE process, HWND tree, const std::wstring& text)
{
    const RemoteBlock block(process, sizeof(TVITEMW) + (longestItemText + 1) * sizeof(wchar_t));
    return zentyr::test::selectTreeItemBy(tree, text,
                                          [&block](HWND tree, HTREEITEM item) { return itemText(block, tree, item); });
}

/// What the command line names: the field that groups, the field that is summed, and a value of the first that the
/// filter keeps.
struct Fields
{
    std::wstring group;
    std::wstring figure;
    std::wstring filtered;
};

/// What a step does on its page, in the wizard's process.
struct Page
{
    HANDLE process;
    HWND sheet;
    HWND page;
    const Fields& fields;

    /// Adds the field of the tree with the button; false when the tree has no such field.
    bool add(int tree, const std::wstring& field, int button) const
    {
        if (!selectTreeItem(process, GetDlgItem(page, tree), field))
            return false;
        click(page, button);
        return true;
    }
    void choose(int radio, int first, int last) const
    {
        CheckRadioButton(page, first, last, radio);
        click(page, radio);
    }
    void chooseFirstEntry(int combo) const
    {
        SendDlgItemMessageW(page, combo, CB_SETCURSEL, 0, 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, combo)));
    }
    /// The records whose group field is equal to the filtered value alone.
    bool filter() const
    {
        if (!add(recordFilterAvailableTree, fields.group, recordFilterAddButton))
            return false;
        HWND combo = GetDlgItem(page, criteriaOperator);
        if (SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"is equal to")) ==
            CB_ERR)
            return false;
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(criteriaOperator, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        return SetDlgItemTextW(page, criteriaFirstValue, fields.filtered.c_str()) != FALSE;
    }
    // Both are posted: the sheet's loop looks whether the wizard has ended only after a message that it takes from its
    // queue, and a message sent from another process is answered inside that wait.
    void next() const { PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_NEXT, 0); }
    void finish() const
    {
        PostMessageW(sheet, WM_COMMAND, MAKEWPARAM(zentyr::ui::wizardFinishButtonId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(sheet, zentyr::ui::wizardFinishButtonId)));
    }
};

/// A page's step: the control by which the page is known, the page's name for the driver's answer, and what is done
/// there (false when it could not be done).
struct Step
{
    int control;
    const char* page;
    std::function<bool(const Page&)> act;
};

bool next(const Page& page)
{
    page.next();
    return true;
}

bool finish(const Page& page)
{
    page.finish();
    return true;
}

/// The fields page: the group and the figure shown.
const Step showGroupAndFigure{fieldsPageChosenLabel, "fields page", [](const Page& page) {
                                  return page.add(fieldsPageAvailableTree, page.fields.group, fieldsPageAddButton) &&
                                         page.add(fieldsPageAvailableTree, page.fields.figure, fieldsPageAddButton) &&
                                         next(page);
                              }};
const Step leaveData{dataSourceAvailableTree, "data page", next};
const Step groupByGroup{groupPageSortCombo, "grouping page", [](const Page& page) {
                            return page.add(groupPageAvailableTree, page.fields.group, groupPageAddButton) &&
                                   next(page);
                        }};
/// The summaries page sums the figure by the group, as it offers.
const Step keepSummaries{summariesOperationCombo, "summaries page", next};

/// A case: the gallery's row of its expert, and the steps through the wizard.
struct Case
{
    const wchar_t* name;
    int galleryRow;
    std::vector<Step> steps;
};

const Case cases[] = {
    {L"grouped",
     0,
     {leaveData,
      showGroupAndFigure,
      groupByGroup,
      keepSummaries,
      {groupSortTopRadio, "group sorting page", next},
      {chartPageBarRadio, "chart page",
       [](const Page& page) {
           page.choose(chartPageBarRadio, chartPageNoChartRadio, chartPagePieRadio);
           return finish(page);
       }}}},
    {L"top-n",
     0,
     {leaveData,
      showGroupAndFigure,
      groupByGroup,
      keepSummaries,
      {groupSortTopRadio, "group sorting page",
       [](const Page& page) {
           page.choose(groupSortTopRadio, groupSortNoneRadio, groupSortTopRadio);
           page.chooseFirstEntry(groupSortSummaryCombo);
           return next(page);
       }},
      {chartPageBarRadio, "chart page", finish}}},
    {L"filtered",
     0,
     {leaveData,
      showGroupAndFigure,
      {groupPageSortCombo, "grouping page", next},
      {criteriaOperator, "record filter page", [](const Page& page) { return page.filter() && finish(page); }}}},
    {L"cross-tab",
     1,
     {leaveData,
      {crossTabAddRowButton, "cross-tab page",
       [](const Page& page) {
           return page.add(crossTabAvailableTree, page.fields.group, crossTabAddRowButton) &&
                  page.add(crossTabAvailableTree, page.fields.figure, crossTabAddSummaryButton) && finish(page);
       }}}},
    {L"labels", 2, {leaveData, showGroupAndFigure, {labelsTypeCombo, "labels page", finish}}},
};

int answer(const wchar_t* path, const std::string& outcome)
{
    if (FILE* file = _wfopen(path, L"w")) {
        std::fprintf(file, "%s\nend\n", outcome.c_str());
        std::fclose(file);
    }
    return outcome == "driven" ? 0 : 1;
}

/// The gallery's expert of the row, selected and focused as a click on it leaves it, through a block of the gallery's
/// process, and its OK.
bool chooseExpert(HANDLE process, HWND gallery, int row)
{
    HWND list = GetDlgItem(gallery, galleryExpertList);
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    const RemoteBlock block(process, sizeof state);
    if (!list || !block.write(0, &state, sizeof state) ||
        !SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.at())) ||
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED) != row)
        return false;
    PostMessageW(gallery, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(gallery, IDOK)));
    return true;
}

std::string drive(const Case* chosen, const Fields& fields)
{
    HWND gallery = waitFor([] { return shownDialog(galleryCaption); });
    if (!gallery)
        return "no gallery";
    // The wizard is the gallery's process's, not another program's on the same desktop.
    DWORD process = 0;
    GetWindowThreadProcessId(gallery, &process);
    const zentyr::KernelHandle wizardProcess(
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process));
    // A wizard that does not go the expected way is closed, and with it the gallery, so that the script goes on to
    // say so.
    const auto giveUp = [process](const std::string& outcome) {
        const std::string shown = outcome + shownCaptions(process);
        return closeEverything(process) ? shown : shown + ", and the wizard's windows would not close";
    };
    if (!chosen)
        return giveUp("no such case");
    if (!wizardProcess)
        return giveUp("no access to the wizard's process");
    if (!chooseExpert(wizardProcess.get(), gallery, chosen->galleryRow))
        return giveUp("the gallery's expert could not be chosen");
    HWND sheet = waitFor([process] { return shownSheet(process); });
    if (!sheet)
        return giveUp("no wizard");
    for (const Step& step : chosen->steps) {
        HWND page = waitFor([&] {
            auto* current = reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
            return current && GetDlgItem(current, step.control) && IsWindowEnabled(sheet) ? current : nullptr;
        });
        if (!page)
            return giveUp(std::string("no ") + step.page);
        if (!step.act(Page{wizardProcess.get(), sheet, page, fields}))
            return giveUp(std::string("the ") + step.page + " came, but without a field or an entry of the step");
    }
    // Finish closes the wizard; a message box that stops it, or a page that stays, is the driver's failure.
    if (!waitUntil([sheet] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }))
        return giveUp("the wizard did not close on Finish");
    return "driven";
}

} // namespace

int wmain(int count, wchar_t** arguments)
{
    // Whatever the arguments, the gallery that the script waits on is closed in the end.
    const auto argument = [&](int at) { return std::wstring(at < count ? arguments[at] : L""); };
    const Case* chosen = nullptr;
    for (const Case& row : cases)
        if (argument(2) == row.name)
            chosen = &row;
    const std::string outcome = drive(chosen, Fields{argument(3), argument(4), argument(5)});
    return count > 1 ? answer(arguments[1], outcome) : 2;
}
