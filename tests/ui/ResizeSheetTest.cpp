// A resizable property sheet: it opens 5 pixels taller than the system's sheet, its buttons keep to the lower right
// corner and the page's controls grow with it when it is made larger, and its place is remembered.

#include "support/system/Profile.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/dialogs/CSResizePropSheet.h"

#include <gmock/gmock.h>

#include <functional>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::DialogTemplate;

constexpr int nameId = 701;

class NamePage : public CSResizePropPage
{
public:
    NamePage(const DLGTEMPLATE* form, DialogDriver& driver) : CSResizePropPage(form, 7001), m_driver(driver) {}

protected:
    BOOL onInitDialog() override
    {
        CSResizePropPage::onInitDialog();
        addControl(nameId, {1, 0, 0, 0});
        m_driver.start(GetParent(handle()));
        return TRUE;
    }

private:
    DialogDriver& m_driver;
};

RECT placeIn(HWND owner, HWND control)
{
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

int openedHeight(CSPropertySheet& sheet, DialogDriver& driver)
{
    int height = 0;
    driver.then([&](HWND window) {
        RECT place{};
        GetWindowRect(window, &place);
        height = place.bottom - place.top;
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    return height;
}

TEST(ResizeSheet, GrowsItsButtonsAndPagesAndRemembersItsPlace)
{
    DialogTemplate form(L"Name", 160, 60, WS_CHILD);
    form.label(0, L"&Name:", 7, 9, 40).edit(nameId, 50, 7, 100);

    DialogDriver plainDriver;
    NamePage plainPage(form.get(), plainDriver);
    CSPropertySheet plain(L"Plain", nullptr);
    plain.addPage(plainPage);
    const int plainHeight = openedHeight(plain, plainDriver);

    DialogDriver driver;
    NamePage page(form.get(), driver);
    CSResizePropSheet sheet(L"Options", nullptr);
    sheet.addPage(page);
    RECT opened{}, grown{}, okBefore{}, okAfter{}, nameBefore{}, nameAfter{};
    driver.then([&](HWND window) {
        GetWindowRect(window, &opened);
        okBefore = placeIn(window, GetDlgItem(window, IDOK));
        nameBefore = placeIn(page.handle(), GetDlgItem(page.handle(), nameId));
        SetWindowPos(window, nullptr, 0, 0, opened.right - opened.left + 80, opened.bottom - opened.top + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
    });
    driver.then([&](HWND window) {
        GetWindowRect(window, &grown);
        okAfter = placeIn(window, GetDlgItem(window, IDOK));
        nameAfter = placeIn(page.handle(), GetDlgItem(page.handle(), nameId));
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);

    EXPECT_EQ(opened.bottom - opened.top, plainHeight + 5);
    EXPECT_EQ(okAfter.left - okBefore.left, 80);
    EXPECT_EQ(okAfter.top - okBefore.top, 40);
    EXPECT_EQ(nameAfter.right - nameBefore.right, 80);
    EXPECT_EQ(nameAfter.left, nameBefore.left);
    wchar_t expected[64];
    std::swprintf(expected, 64, L"%ld,%ld,%ld,%ld", grown.left, grown.top, grown.right, grown.bottom);
    EXPECT_EQ(getUserProfileString(L"ResizableDialogs", L"Options"), expected);
}

/// A page whose name field grows with the sheet.
class GrowingPage : public CSResizePropPage
{
public:
    GrowingPage(const DLGTEMPLATE* form, unsigned templateId) : CSResizePropPage(form, templateId) {}

protected:
    BOOL onInitDialog() override
    {
        CSResizePropPage::onInitDialog();
        addControl(nameId, {1, 0, 0, 0});
        return TRUE;
    }
};

// The system makes a page's window when the page is first shown: after the sheet has grown, the page is as large as
// the first one and its field has grown as the first one's did.
TEST(ResizeSheet, APageFirstShownAfterTheSheetGrewFillsItLikeTheFirst)
{
    DialogTemplate form(L"Name", 160, 60, WS_CHILD);
    form.label(0, L"&Name:", 7, 9, 40).edit(nameId, 50, 7, 100);
    GrowingPage first(form.get(), 7011), second(form.get(), 7012);
    CSResizePropSheet sheet(L"Grown", nullptr, 0, false);
    sheet.addPage(first);
    sheet.addPage(second);
    RECT firstPage{}, secondPage{}, firstName{}, secondName{};
    DialogDriver driver;
    driver.startOnNextDialog();
    driver.then([](HWND window) {
        RECT opened{};
        GetWindowRect(window, &opened);
        SetWindowPos(window, nullptr, 0, 0, opened.right - opened.left + 80, opened.bottom - opened.top + 40,
                     SWP_NOMOVE | SWP_NOZORDER);
    });
    driver.then([&](HWND window) {
        firstPage = placeIn(window, first.handle());
        firstName = placeIn(first.handle(), GetDlgItem(first.handle(), nameId));
        SendMessageW(window, PSM_SETCURSEL, 1, 0);
    });
    driver.then([&](HWND window) {
        ASSERT_TRUE(second.handle());
        secondPage = placeIn(window, second.handle());
        secondName = placeIn(second.handle(), GetDlgItem(second.handle(), nameId));
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);
    EXPECT_TRUE(EqualRect(&firstPage, &secondPage))
        << firstPage.right - firstPage.left << "x" << firstPage.bottom - firstPage.top << " and "
        << secondPage.right - secondPage.left << "x" << secondPage.bottom - secondPage.top;
    EXPECT_TRUE(EqualRect(&firstName, &secondName)) << firstName.right << " and " << secondName.right;
}

class WizardPage : public CSResizePropPage
{
public:
    WizardPage(DialogTemplate& form, unsigned id) : CSResizePropPage(form.get(), id, form.bytes()) {}
    std::function<void(HWND)> onFirstShown;

protected:
    BOOL onInitDialog() override
    {
        CSResizePropPage::onInitDialog();
        addControl(nameId, {1, 0, 0, 0});
        return TRUE;
    }
    bool onSetActive() override
    {
        const bool active = CSResizePropPage::onSetActive();
        if (onFirstShown)
            std::exchange(onFirstShown, nullptr)(handle());
        return active;
    }
};

// A wizard's smaller page stretches its controls to the largest page when it is first shown: by the difference of the
// templates, in the page's own dialog units as the system turns them into pixels.
TEST(ResizeSheet, AWizardsSmallerPageStretchesToTheLargest)
{
    constexpr short largeWidth = 220, smallWidth = 160, editWidth = 100;
    DialogTemplate large(L"First", largeWidth, 100, WS_CHILD);
    large.label(0, L"&Name:", 7, 9, 40).edit(nameId, 50, 7, editWidth);
    DialogTemplate small(L"Third", smallWidth, 60, WS_CHILD);
    small.label(0, L"&Name:", 7, 9, 40).edit(nameId, 50, 7, editWidth);

    WizardPage first(large, 7101), second(small, 7102), third(small, 7103);
    CSResizePropSheet sheet(L"Wizard", nullptr, 0, {}, false, {}, {}, true);
    sheet.setWizard(true);
    for (WizardPage* page : {&first, &second, &third})
        sheet.addPage(*page, true);

    LONG firstEdit = 0, thirdEdit = 0, expectedGrowth = 0;
    bool finishShown = false;
    DialogDriver driver;
    first.onFirstShown = [&](HWND page) {
        firstEdit = placeIn(page, GetDlgItem(page, nameId)).right;
        driver.start(GetParent(page));
    };
    third.onFirstShown = [&](HWND page) {
        thirdEdit = placeIn(page, GetDlgItem(page, nameId)).right;
        RECT difference{0, 0, largeWidth - smallWidth, 0};
        MapDialogRect(page, &difference);
        expectedGrowth = difference.right;
    };
    driver.then([&](HWND window) {
        finishShown = IsWindowVisible(GetDlgItem(window, 0x3025)) != FALSE;
        SendMessageW(window, PSM_SETCURSEL, 2, 0);
    });
    driver.then([](HWND window) { DialogDriver::key(window, VK_ESCAPE); });
    EXPECT_EQ(sheet.doModal(), IDCANCEL);

    ASSERT_GT(expectedGrowth, 0);
    EXPECT_EQ(thirdEdit, firstEdit + expectedGrowth);
    EXPECT_GT(sheet.largestPage().cx, 0);
    EXPECT_TRUE(finishShown);
}

} // namespace
} // namespace zentyr::ui
