// The designer's file dialog, run by the system and driven by control id: its places bar, the side pane's buttons,
// the check box under the file types, a vetoed toolbar command and the name that OK gives back.

#include "framework/Handles.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/TempFolder.h"
#include "tests/ui/DialogDriver.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/controls/filedialog/CSShellFolderList.h"
#include "ui/resources/FileDialogIds.h"

#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;

/// A dialog that may refuse to go up a folder, and counts what it was asked.
class RecordingFileDialog : public CSFileDialog
{
public:
    using CSFileDialog::CSFileDialog;
    bool refuseUp = false;
    int upAsked = 0, listViews = 0;
    // Does not call the base class. The returned value decides: true tells the dialog that the
    // command has been dealt with, and the folder stays as it is.
    bool onUpOneLevel() override
    {
        ++upAsked;
        return refuseUp;
    }
    // Counts and then passes on to the base class, so the dialog still does its own work for the
    // command.
    void onListView() override
    {
        ++listViews;
        CSFileDialog::onListView();
    }
};

// Steps queued on the driver run one after another while doModal blocks the test. Results are
// therefore captured in locals of the test and checked after doModal has returned, and each step
// list must end in something that closes the dialog.
struct FileDialogRun : testing::Test
{
    FileDialogRun()
    {
        for (const wchar_t* name : {L"Orders.rpt", L"Sales.rpt"}) {
            // The handle closes at the end of each pass. It is opened without sharing, so a handle
            // kept open would stop the dialog from opening the file.
            const KernelHandle file(
                CreateFileW(folder.file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        }
        CreateDirectoryW(folder.file(L"Inner").c_str(), nullptr);
    }
    RecordingFileDialog& make(unsigned places = FilePlace::withoutWebFolders)
    {
        dialog = std::make_unique<RecordingFileDialog>(true, L"rpt", L"", OFN_HIDEREADONLY,
                                                       L"Reports (*.rpt)|*.rpt|All Files (*.*)|*.*||", nullptr, places);
        // The structure holds a bare pointer, so the string must stay valid until doModal has
        // returned.
        dialog->structure().lpstrInitialDir = folder.path().c_str();
        // Arms the driver for the dialog that comes up next. Tests add their steps after this
        // call, but all of them before doModal.
        driver.startOnNextDialog();
        return *dialog;
    }
    // Posts instead of sending, so the step returns before the command is carried out. Its effect
    // can be seen from the next step on, not in the same one.
    static void command(HWND frame, int id) { PostMessageW(frame, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    ScriptedUser user;
    test::TempFolder folder;
    DialogDriver driver;
    std::unique_ptr<RecordingFileDialog> dialog;
};

TEST_F(FileDialogRun, OffersItsPlacesInOrderAndOpensTheNameTyped)
{
    RecordingFileDialog& open = make();
    std::vector<int> places;
    int barWidth = 0, listLeft = 0;
    driver.then([&](HWND frame) {
        places = open.placeButtons();
        RECT bar{}, list{};
        // Both rectangles are in screen coordinates, so their edges can be subtracted directly. A
        // negative listLeft would mean that the bar covers the system's controls.
        GetWindowRect(open.placesBar(), &bar);
        GetWindowRect(GetDlgItem(frame, FileDialogControl::lookIn), &list);
        barWidth = bar.right - bar.left;
        listLeft = list.left - bar.right;
    });
    driver.then([&](HWND frame) {
        // A bare name is looked up in the folder shown, which is the initial folder; getPathName
        // has to return it as a full path.
        SetWindowTextW(open.fileNameField(), L"Orders.rpt");
        DialogDriver::click(frame, IDOK);
    });
    driver.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); }); // only when OK left it open
    ASSERT_EQ(open.doModal(), IDOK);
    EXPECT_EQ(open.getPathName(), folder.file(L"Orders.rpt"));
    EXPECT_FALSE(places.empty());
    // The command ids rise in the order in which the places are meant to stand, so a sorted list
    // shows the right order.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
    EXPECT_EQ(std::count(places.begin(), places.end(), 10006), 0); // no Web Folders with the places 15
    EXPECT_GT(barWidth, 0);
    EXPECT_GE(listLeft, 0); // the system's controls lie right of the bar
}

TEST_F(FileDialogRun, TheDialogHoldsAllOfItsPlacesAndEveryButtonOfItsToolbar)
{
    // At 96 dots per inch the system's dialog is shorter than a bar of five places and narrower than its toolbar
    // with the two pane buttons.
    RecordingFileDialog& open = make(FilePlace::all);
    RECT client{}, bar{}, lastButton{};
    std::size_t places = 0;
    driver.then([&](HWND frame) {
        GetClientRect(frame, &client);
        GetWindowRect(open.placesBar(), &bar);
        // Brings the rectangle from screen to client coordinates of the frame, as a pair of
        // points, so that it can be compared with the client rectangle.
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&bar), 2);
        places = open.placeButtons().size();
        // The system's own toolbar has the same window class as the places bar and is found by
        // walking all toolbars of the frame and skipping the bar. If none is found, lastButton
        // stays empty and the check that its right edge exceeds its left one fails.
        for (HWND toolbar = FindWindowExW(frame, nullptr, TOOLBARCLASSNAMEW, nullptr); toolbar;
             toolbar = FindWindowExW(frame, toolbar, TOOLBARCLASSNAMEW, nullptr)) {
            if (toolbar == open.placesBar())
                continue;
            const auto count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
            SendMessageW(toolbar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1),
                         reinterpret_cast<LPARAM>(&lastButton));
            MapWindowPoints(toolbar, frame, reinterpret_cast<POINT*>(&lastButton), 2);
        }
        DialogDriver::click(frame, IDCANCEL);
    });
    ASSERT_EQ(open.doModal(), IDCANCEL);
    // Must stop the test here: the count is the divisor on the next line, and with no places it
    // would divide by zero.
    ASSERT_GE(places, 4u);
    // The average height of a place. A bar 300 pixels high with five places gives 60, which
    // passes; one squeezed to 150 gives 30, which fails.
    const int placeHeight = (bar.bottom - bar.top) / static_cast<int>(places);
    EXPECT_GT(placeHeight, 32);
    EXPECT_LE(bar.bottom, client.bottom);
    EXPECT_GT(lastButton.right, lastButton.left);
    EXPECT_LE(lastButton.right, client.right);
}

// The bar is moved from the child template into the system's dialog: what it tells of clicks, drawing and tips must
// follow it there.
TEST_F(FileDialogRun, ClickingAPlaceWithTheMouseGoesThereOnTheBarsDarkBackground)
{
    RecordingFileDialog& open = make();
    COLORREF background = CLR_INVALID;
    int pressedBefore = -1, pressedAfter = -1;
    driver.then([&](HWND) {
        HWND bar = open.placesBar();
        // Paints the bar at once. Without this the pixel read below could come from a bar that has
        // not been drawn yet.
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const WindowDc dc(bar);
        background = GetPixel(dc.get(), 1, 1);
        pressedBefore = open.pressedPlace();
        // The rectangle is asked for by position, not by command id, so the id is first turned
        // into an index.
        const auto desktop = static_cast<WPARAM>(SendMessageW(bar, TB_COMMANDTOINDEX, 10003, 0));
        RECT button{};
        SendMessageW(bar, TB_GETITEMRECT, desktop, reinterpret_cast<LPARAM>(&button));
        const LPARAM middle = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        // A press and a release inside the same button make a click for the toolbar, which then
        // tells its parent of the command. This only has an effect if the parent passes it on to
        // the dialog's code.
        SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        SendMessageW(bar, WM_LBUTTONUP, 0, middle);
    });
    driver.then([&](HWND frame) {
        // Read one step later, when the dialog has had time to change folder and mark the place.
        pressedAfter = open.pressedPlace();
        DialogDriver::click(frame, IDCANCEL);
    });
    EXPECT_EQ(open.doModal(), IDCANCEL);
    EXPECT_EQ(background, GetSysColor(COLOR_BTNSHADOW));
    EXPECT_NE(pressedBefore, 10003); // the test's folder is no place of the bar
    EXPECT_EQ(pressedAfter, 10003);
}

TEST_F(FileDialogRun, ADialogThatCannotBeMadeIsAFailureAndNoCancel)
{
    // The first run shows that the same object can open its dialog, so the failure below comes
    // from the refusal alone.
    RecordingFileDialog& files = make();
    driver.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    EXPECT_EQ(files.doModal(), IDCANCEL);

    const test::RefusedDialogs refusal;
    // Needs no driver step, since no window appears. The result is -1 and not IDCANCEL, so a
    // caller can tell a failure from a user who changed his mind, and the single refusal shows
    // that creation was tried only once.
    EXPECT_EQ(files.doModal(), -1);
    EXPECT_EQ(refusal.refused(), 1);
}

TEST_F(FileDialogRun, ShowsHidesAndSwitchesTheSidePane)
{
    RecordingFileDialog& open = make();
    std::vector<std::pair<bool, PreviewPaneMode>> seen;
    // Called at the start of the step after each command, because the commands are posted and have
    // not run when their own step ends.
    const auto note = [&] { seen.emplace_back(open.isPaneShown(), open.sidePane().mode()); };
    driver.then([](HWND frame) { command(frame, 10000); });
    driver.then([&](HWND frame) {
        note();
        command(frame, 10000);
    });
    driver.then([&](HWND frame) {
        note();
        command(frame, 10001);
    });
    driver.then([&](HWND frame) {
        note();
        command(frame, 10000);
    });
    driver.then([&](HWND frame) {
        note();
        DialogDriver::click(frame, IDCANCEL);
    });
    EXPECT_EQ(open.doModal(), IDCANCEL);
    using M = PreviewPaneMode;
    // Command 10000 shows the hidden pane with properties, then hides it while the mode stays.
    // Command 10001 opens it in preview mode. Command 10000 now finds the pane shown in the other
    // mode, so it switches to properties instead of hiding it.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, M>>{
                        {true, M::properties}, {false, M::properties}, {true, M::preview}, {true, M::properties}}));
}

TEST_F(FileDialogRun, TheCheckBoxShowsUnderTheTypesAndKeepsItsState)
{
    RecordingFileDialog& open = make();
    // Caption and flag are set before doModal, so the dialog finds them when it builds its
    // controls.
    open.m_checkBoxCaption = L"&Refresh the data";
    open.m_showCheckBox = true;
    bool visible = false, below = false;
    std::wstring caption;
    // An empty step that lets one turn pass, so the check box is measured only in the second one.
    driver.then([](HWND) {});
    driver.then([&](HWND frame) {
        HWND box = GetDlgItem(frame, fileDialogCheckBox);
        visible = box && IsWindowVisible(box);
        RECT boxPlace{}, types{};
        GetWindowRect(box, &boxPlace);
        GetWindowRect(GetDlgItem(frame, FileDialogControl::fileTypes), &types);
        below = boxPlace.top >= types.bottom && boxPlace.left == types.left;
        caption = DialogDriver::text(frame, fileDialogCheckBox);
        // Sent, not posted, so the box has changed its state before the step ends. The dialog must
        // copy that state into its member, since the check after doModal runs when the window is
        // gone.
        SendMessageW(box, BM_CLICK, 0, 0);
    });
    driver.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); });
    EXPECT_EQ(open.doModal(), IDCANCEL);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(below);
    EXPECT_EQ(caption, L"&Refresh the data");
    EXPECT_TRUE(open.m_checkBoxChecked);
}

TEST_F(FileDialogRun, AnUpCommandTakenOverLeavesTheFolder)
{
    RecordingFileDialog& open = make();
    // With this set, the up command is counted but taken over, so the text of the folder list must
    // be the same before and after.
    open.refuseUp = true;
    std::wstring before, after;
    driver.then([&](HWND frame) {
        before = DialogDriver::text(frame, FileDialogControl::lookIn);
        command(frame, 0xA001);
    });
    driver.then([&](HWND frame) {
        after = DialogDriver::text(frame, FileDialogControl::lookIn);
        command(frame, 0xA003);
    });
    driver.then([](HWND frame) { DialogDriver::keyIn(frame, VK_ESCAPE); });
    driver.then([](HWND frame) {
        // Escape may already have closed the dialog, and clicking in a window that is gone would
        // be pointless; this step only closes one that is still open.
        if (IsWindow(frame))
            DialogDriver::click(frame, IDCANCEL);
    });
    EXPECT_EQ(open.doModal(), IDCANCEL);
    EXPECT_EQ(open.upAsked, 1);
    EXPECT_EQ(after, before);
    EXPECT_EQ(open.listViews, 1);
}

TEST(WebFolderFilter, ListsFilesByThePatternsOfTheChosenType)
{
    // Names and patterns alternate, each ended by a null character, and the literal's own
    // terminator closes the list with a second one. Of the four strings the parser keeps the
    // second and the fourth.
    const wchar_t filters[] = L"Reports\0*.rpt;*.rpx\0All Files\0*.*\0";
    const std::vector<std::wstring> patterns = parseFilterPatterns(filters);
    ASSERT_EQ(patterns, (std::vector<std::wstring>{L"*.rpt;*.rpx", L"*.*"}));
    // The pattern is the second one after the semicolon and differs from the name in case, so both
    // the splitting and the case-blind comparison are tested. The whole address is matched, not
    // just its last part.
    EXPECT_TRUE(matchesFilterPatterns(L"http://reports.example/sales/YEAR.RPX", patterns[0]));
    EXPECT_TRUE(matchesFilterPatterns(L"http://reports.example/orders.rpt", patterns[0]));
    EXPECT_FALSE(matchesFilterPatterns(L"http://reports.example/notes.txt", patterns[0]));
    EXPECT_TRUE(matchesFilterPatterns(L"http://reports.example/notes.txt", patterns[1]));
    EXPECT_TRUE(parseFilterPatterns(nullptr).empty());
}

TEST(WebFolderTree, FindsAChildByItsNameInAnyCase)
{
    ShellFolderItem root;
    for (const wchar_t* name : {L"Archive", L"Reports"}) {
        auto child = std::make_unique<ShellFolderItem>();
        child->displayName = name;
        // A plain pointer back to the owner: root holds its children through unique_ptr and has to
        // stay where it is while they exist.
        child->parent = &root;
        root.children.push_back(std::move(child));
    }
    EXPECT_EQ(root.findChild(L"reports"), root.children[1].get());
    EXPECT_EQ(root.findChild(L"REPORTS"), root.children[1].get());
    EXPECT_EQ(root.findChild(L"Sales"), nullptr);
    EXPECT_EQ(root.expand(), E_FAIL); // no folder behind it
}

TEST_F(FileDialogRun, TheWebFoldersPlaceShowsTheNetworkViewAndTakesOverOk)
{
    RecordingFileDialog& open = make(FilePlace::all);
    bool offered = false, lookInHidden = false, listShown = false;
    driver.then([&](HWND frame) {
        const std::vector<int> places = open.placeButtons();
        offered = std::count(places.begin(), places.end(), 10006) == 1;
        // Imitates the toolbar's own click message, which carries the bar's handle in lParam. It
        // is posted only if the button exists; otherwise the later steps still close the dialog
        // and the assertion on offered reports the failure.
        if (offered)
            PostMessageW(frame, WM_COMMAND, 10006, reinterpret_cast<LPARAM>(open.placesBar()));
    });
    driver.then([&](HWND frame) {
        lookInHidden = !IsWindowVisible(GetDlgItem(frame, FileDialogControl::lookIn));
        listShown = open.networkView() && IsWindowVisible(open.networkView()->list().handle());
        // In the network view OK is handled by the dialog's own code. It adds the default
        // extension, finds no folder to look in, shows the message with sales.rpt in it and leaves
        // the dialog open for the next step.
        SetWindowTextW(open.fileNameField(), L"sales");
        DialogDriver::click(frame, IDOK);
    });
    // A name with a drive goes back to the system's dialog, which opens it.
    driver.then([&](HWND frame) {
        SetWindowTextW(open.fileNameField(), folder.file(L"Sales.rpt").c_str());
        DialogDriver::click(frame, IDOK);
    });
    driver.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); }); // only when OK left it open
    ASSERT_EQ(open.doModal(), IDOK);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(lookInHidden);
    EXPECT_TRUE(listShown);
    ASSERT_EQ(user.messages.size(), 1u); // the root has no folder of its own
    EXPECT_EQ(user.messages[0].text, L"sales.rpt\nPath does not exist.\nPlease verify the correct path was given.");
    EXPECT_EQ(user.messages[0].caption, L"Open");
    // The name with a drive has ended network mode, so the path returned is the one the system's
    // dialog settled on.
    EXPECT_FALSE(open.isNetworkMode());
    EXPECT_EQ(open.getPathName(), folder.file(L"Sales.rpt"));
}

// In a save dialog the name typed in the network view takes the default extension, and the messages are captioned
// for saving; a name with a drive leaves network mode for the system's dialog, which saves under it.
TEST_F(FileDialogRun, TheNetworkViewOfASaveDialogAddsTheExtensionAndADrivesNameLeavesIt)
{
    // Built here and not by make(), which creates an open dialog; the first argument is false for
    // saving.
    RecordingFileDialog save(false, L"rpt", L"", OFN_HIDEREADONLY, L"Reports (*.rpt)|*.rpt||", nullptr, FilePlace::all);
    save.structure().lpstrInitialDir = folder.path().c_str();
    bool offered = false;
    driver.then([&](HWND frame) {
        const std::vector<int> places = save.placeButtons();
        offered = std::count(places.begin(), places.end(), 10006) == 1;
        if (offered)
            PostMessageW(frame, WM_COMMAND, 10006, reinterpret_cast<LPARAM>(save.placesBar()));
    });
    bool networkMode = false;
    driver.then([&](HWND frame) {
        // Read before OK is clicked. By the end of the run the mode has been left again, so it
        // could no longer be checked after doModal.
        networkMode = save.isNetworkMode();
        SetWindowTextW(save.fileNameField(), L"summary");
        DialogDriver::click(frame, IDOK);
    });
    driver.then([&](HWND frame) {
        SetWindowTextW(save.fileNameField(), folder.file(L"Summary.rpt").c_str());
        DialogDriver::click(frame, IDOK);
    });
    driver.then([](HWND frame) { DialogDriver::click(frame, IDCANCEL); }); // only when OK left it open
    // make() is not used in this test, so the driver has to be armed here, before doModal brings
    // the dialog up.
    driver.startOnNextDialog();
    ASSERT_EQ(save.doModal(), IDOK);
    ASSERT_TRUE(offered);
    EXPECT_TRUE(networkMode);
    ASSERT_EQ(user.messages.size(), 1u);
    // The typed name was summary; the extension in the message shows that the default one was
    // added before the path was checked.
    EXPECT_EQ(user.messages[0].text, L"summary.rpt\nPath does not exist.\nPlease verify the correct path was given.");
    EXPECT_EQ(user.messages[0].caption, L"Save As");
    EXPECT_FALSE(save.isNetworkMode());
    EXPECT_EQ(save.getPathName(), folder.file(L"Summary.rpt"));
}

} // namespace
} // namespace zentyr::ui
