// The Update Links window as a document's link update opens it: the meter follows the links, and Stop ends the update
// before the next link while the window stays until the update ends.
#include "support/pictures/CSLinkUpdate.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/MemoryItemContainer.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/support/pictures/LinkedObjects.h"
#include "tests/ui/DialogDriver.h"
#include "ui/dialogs/VLinkUpdateDialog.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::LinkedObject;

// Finds the window from outside by the system's dialog class and its title, as the callbacks of
// the linked objects are given no handle to it. Null means that no such window exists at that
// moment.
HWND updateLinksWindow()
{
    return FindWindowW(L"#32770", L"Update Links");
}

struct LinkUpdateWindow : testing::Test
{
    void SetUp() override
    {
        before = installUserInterface(&desktop);
        installLinkUpdateWindow(true);
        for (std::size_t i = 0; i < std::size(items); ++i)
            test::attach(*items[i], *objects[i]);
    }
    // Undoes SetUp while the container, the items and the linked objects still exist, since
    // members are destroyed after TearDown. The earlier user interface goes back before desktop,
    // which was installed by address, is destroyed.
    void TearDown() override
    {
        installLinkUpdateWindow(false);
        installUserInterface(before);
        for (CSOleItem* item : items)
            item->release();
    }

    /// The meter's position and its top, "position/top".
    static std::wstring meterAt(HWND window)
    {
        HWND meter = GetDlgItem(window, link_update_ids::meter);
        // PBM_GETRANGE with FALSE returns the upper limit; TRUE would return the lower one. At the
        // second of three links the text is "1/3".
        return std::to_wstring(SendMessageW(meter, PBM_GETPOS, 0, 0)) + L"/" +
               std::to_wstring(SendMessageW(meter, PBM_GETRANGE, FALSE, 0));
    }

    DesktopUser desktop;
    UserInterface* before = nullptr;
    test::MemoryItemContainer container;
    CSOleItem first{container}, second{container}, third{container};
    ComPtr<LinkedObject> objects[3]{makeComObject<LinkedObject>(LinkedObject::Source::present),
                                    makeComObject<LinkedObject>(LinkedObject::Source::present),
                                    makeComObject<LinkedObject>(LinkedObject::Source::present)};
    CSOleItem* const items[3]{&first, &second, &third};
};

TEST_F(LinkUpdateWindow, FollowsTheLinksAndStopEndsTheUpdateBeforeTheNextLink)
{
    std::vector<std::wstring> seen;
    HWND shown = nullptr;
    for (auto& object : objects) {
        // Runs while doModal is still updating this link, so the meter counts the links finished
        // before it: 0, 1 and 2 of 3.
        object->onUpdate = [&] {
            HWND window = updateLinksWindow();
            ASSERT_NE(window, nullptr);
            shown = window;
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_EQ(DialogDriver::text(window, link_update_ids::textLine), L"Updating links...");
            EXPECT_EQ(DialogDriver::text(window, IDCANCEL), L"Stop");
            seen.push_back(meterAt(window));
        };
    }
    CSLinkUpdateDialog run(items, 0);
    EXPECT_EQ(run.doModal(), IDOK);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"0/3", L"1/3", L"2/3"}))
        << "the meter's range is known from the first link";
    EXPECT_EQ(run.updatedCount(), 3u);
    EXPECT_FALSE(IsWindow(shown)) << "the window goes when the update ends";

    // The second run keeps the first object's callback from above, which adds "0/3" to seen. The
    // third object's new callback would add "third", so a single entry shows that the update ended
    // before that link.
    seen.clear();
    objects[1]->onUpdate = [&] {
        shown = updateLinksWindow();
        ASSERT_NE(shown, nullptr);
        DialogDriver::click(shown, IDCANCEL);
    };
    objects[2]->onUpdate = [&] { seen.push_back(L"third"); };
    CSLinkUpdateDialog stopped(items, 0);
    EXPECT_EQ(stopped.doModal(), IDCANCEL);
    EXPECT_EQ(stopped.updatedCount(), 2u) << "the link being updated when Stop was pressed finishes";
    EXPECT_TRUE(seen.size() == 1 && seen[0] == L"0/3");
    EXPECT_EQ(objects[2]->updates, 1) << "only the first run reached the third link";
    EXPECT_FALSE(IsWindow(shown));
}

TEST_F(LinkUpdateWindow, AUserWhoIsNotAtTheDesktopGetsNoWindowOfOurs)
{
    // Takes the place of the desktop user that SetUp installed, while the Update Links window
    // stays installed. The progress is then recorded in user.progress instead.
    ScriptedUser user;
    bool found = false;
    // Once found is true it stays true, so a window seen at any of the three links fails the test.
    for (auto& object : objects)
        object->onUpdate = [&] { found = found || updateLinksWindow(); };
    EXPECT_EQ(CSLinkUpdateDialog(items, 0).doModal(), IDOK);
    EXPECT_FALSE(found);
    ASSERT_EQ(user.progress.size(), 1u);
    EXPECT_EQ(user.progress[0].title, L"Update Links");
}

} // namespace
} // namespace zentyr::ui
