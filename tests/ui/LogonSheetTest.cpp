// The logon sheet, driven by control id: the controls that the records describe, what Finish copies back and Cancel
// leaves, the driver's updates and a page that the driver fills at each activation, the advanced page with its Edit
// Property Value dialog, and a logon to PostgreSQL that fails with a wrong password and succeeds with the right one.

#include "database/DatabaseMessages.h"
#include "database/connections/LogonPrompt.h"
#include "database/engine/QEPropertyBagRef.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/LogonRecordMaking.h"
#include "ui/logon-dialogs/DbLogonAdvancePage.h"
#include "ui/logon-dialogs/DbLogonSheet.h"
#include "ui/logon-dialogs/DbLogonTabPage.h"
#include "ui/logon-dialogs/DesktopLogonSheet.h"
#include "ui/logon-dialogs/LogonDialogIds.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <functional>
#include <optional>

namespace zentyr::ui {
namespace {

using test::advancedPage;
using test::booleanInfo;
using test::caption;
using test::DialogDriver;
using test::make;
using test::numberInfo;
using test::Record;
using test::ScriptedLogonSource;
using test::shownPage;
using test::tabPage;
using test::textList;
using test::update;
using testing::ElementsAre;

/// The record of a page's contents in a collection.
IQEProperty* shownRecord(IQEProperties* collection, std::wstring_view page, std::wstring_view name)
{
    // The path goes down three levels: the page's record by its name, its PropInfo_TabProperties
    // child, and in that the wanted record. A miss at one of these gives nullptr instead of a
    // crash, so a test can check with nullptr that a record is gone, as it does with the removed
    // Timeout.
    IQEProperty* pageRecord = collection->find(page);
    IQEProperty* contents = pageRecord ? pageRecord->children()->find(L"PropInfo_TabProperties") : nullptr;
    return contents ? contents->children()->find(name) : nullptr;
}

std::wstring valueOf(IQEProperty* record)
{
    // This text stays when the record is missing, so a failed comparison prints "(none)" instead
    // of an empty string that could pass for an empty value. The result of getTextValue is dropped
    // here; a test that cares about a refused read, as for Passcode and Key, calls getTextValue
    // itself.
    std::wstring text = L"(none)";
    if (record)
        static_cast<void>(getTextValue(record, text));
    return text;
}

std::wstring windowText(HWND window)
{
    // The zeroed buffer gives an empty string for a null window. A longer text is cut at 255
    // characters and still ends with a null.
    wchar_t buffer[256]{};
    GetWindowTextW(window, buffer, 256);
    return buffer;
}

/// The texts of the labels and buttons of a page, in the order of their making.
std::vector<std::wstring> captions(HWND page)
{
    std::vector<std::wstring> all;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Sixteen characters are enough to tell the classes apart: a longer class name comes back
        // cut to 15 characters, which cannot equal "Static" or "Button". Edits and combo boxes are
        // passed over, so a page with three labelled fields and a button gives four texts, not
        // seven.
        wchar_t name[16]{};
        GetClassNameW(child, name, 16);
        if (std::wstring_view(name) == L"Static" || std::wstring_view(name) == L"Button")
            all.push_back(windowText(child));
    }
    return all;
}

std::wstring rowText(HWND list, int row, int column)
{
    wchar_t buffer[128]{};
    // LVM_GETITEMTEXTW takes the row as its parameter and the column from iSubItem. For a row that
    // is not there yet the zeroed buffer stays empty, so the waiting conditions further down may
    // ask for row 3 before it has been added.
    LVITEMW item{.iSubItem = column, .pszText = buffer, .cchTextMax = 128};
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

void selectRow(HWND list, int row)
{
    // The mask names the bits that may change and the state gives their new values, so both must
    // hold the same two flags; with an empty mask the message would change nothing.
    LVITEMW state{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
}

bool enabled(HWND sheet, int id)
{
    // A button that is missing reads as disabled, because GetDlgItem then gives null and
    // IsWindowEnabled of null is FALSE.
    return IsWindowEnabled(GetDlgItem(sheet, id)) != FALSE;
}

INT_PTR run(DbLogonSheet& sheet, DialogDriver& driver)
{
    // The driver must wait before doModal is called, because doModal comes back only when the
    // sheet has closed and the steps run while it is open. The last step of a test therefore has
    // to close the sheet, by Finish or by Escape, or the test would not go on.
    driver.startOnNextDialog();
    return sheet.doModal();
}

TEST(LogonSheet, RecordsBecomeLabelledControlsAndFinishCopiesWhatTheUserEnteredBack)
{
    // The control ids used below are positions on the page: Server 0, Schema 1, Passcode 2,
    // Trusted 3, Mode 4, Region 5. Unseen gets no control and no id, so Connect follows Region
    // directly and nothing is left at 7. Inserting a record here moves the ids of those after it.
    ScriptedLogonSource source({
        caption(L"Sales Logon"),
        tabPage(L"Server",
                {
                    {.name = L"Server", .value = Variant(L"db1")},
                    {.name = L"Schema", .value = Variant(L"")},
                    {.name = L"Passcode", .value = Variant(L""), .flags = LogonFlag::password},
                    {.name = L"Trusted", .type = QEValueType::boolean, .value = Variant(false)},
                    {.name = L"Mode",
                     .value = Variant(L"Safe"),
                     .info = {numberInfo(L"PropInfo_UiControlType", 4),
                              {.name = L"PropInfo_ListValues",
                               .value = textList({Variant(L"Safe"), Variant(L"Fast"), Variant(L"Safe")})}}},
                    {.name = L"Region", .value = Variant(L"north"), .flags = LogonFlag::readOnly},
                    {.name = L"Unseen", .info = {numberInfo(L"PropInfo_UiControlType", 2)}},
                    {.name = L"Connect", .info = {numberInfo(L"PropInfo_UiControlType", 10)}},
                }),
        advancedPage({{.name = L"Timeout", .value = Variant(L"30")}}),
    });
    DbLogonSheet sheet(&source, L"C:\\data\\");
    DialogDriver driver;
    driver.then([&](HWND window) {
        EXPECT_EQ(windowText(window), L"Sales Logon");
        HWND page = shownPage(window);
        // An ASSERT inside a step leaves that step and not the test: the driver's next step can
        // still run. The checks after doModal are what end the test early.
        ASSERT_NE(page, nullptr);
        // The sheet's own buttons hold B, N and F: the labels take other letters, and no label is made twice.
        EXPECT_THAT(captions(page), ElementsAre(L"&Server:", L"S&chema:", L"&Passcode:", L"&Trusted:", L"&Mode:",
                                                L"&Region:", L"C&onnect"));
        EXPECT_EQ(DialogDriver::text(page, 0), L"db1");
        // The style bits are read from the live window, which shows that the password and readOnly
        // flags of the records reached the edit controls when these were made.
        EXPECT_NE(GetWindowLongW(GetDlgItem(page, 2), GWL_STYLE) & ES_PASSWORD, 0);
        EXPECT_EQ(DialogDriver::text(page, 2), L"");
        EXPECT_EQ(SendDlgItemMessageW(page, 4, CB_GETCOUNT, 0, 0), 2) << "a choice is listed once";
        EXPECT_EQ(DialogDriver::text(page, 4), L"Safe");
        EXPECT_NE(GetWindowLongW(GetDlgItem(page, 5), GWL_STYLE) & ES_READONLY, 0);
        EXPECT_EQ(GetDlgItem(page, 7), nullptr) << "a record without a control takes no id";
        EXPECT_FALSE(enabled(window, wizardBackButtonId));
        EXPECT_TRUE(enabled(window, wizardNextButtonId));
    });
    driver.then([&](HWND window) {
        HWND page = shownPage(window);
        // Server already holds db1, so the focus passes over it; Schema at 1 is empty and can be
        // written in, and comes before the password at 2.
        EXPECT_EQ(GetFocus(), GetDlgItem(page, 1)) << "the first empty field that the user can write in";
        // The text has a semicolon, an equals sign and quotes, which separate and quote items in
        // connection texts. It must come back unchanged after Finish, so a copying step that split
        // or quoted it would be noticed.
        DialogDriver::setText(page, 1, L"sales;x='1'");
        DialogDriver::setText(page, 2, L"pw");
        SendDlgItemMessageW(page, 3, BM_CLICK, 0, 0);
        // Choosing by message sends the page no CBN_SELCHANGE, unlike a user's choice. Mode still
        // has to come back as Fast, so its value must be taken from the control itself. The -1
        // starts the search at the first item.
        SendDlgItemMessageW(page, 4, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Fast"));
        DialogDriver::click(window, wizardFinishButtonId);
    });
    // The stored records are looked at only if Finish closed the sheet; after another result the
    // reads below would tell nothing about copying.
    ASSERT_EQ(run(sheet, driver), IDOK);
    EXPECT_EQ(driver.stepsRun(), 2u);

    // own() is the collection that Finish writes to. While the sheet is open the edits stand in
    // editable(), which other tests read in the middle of a step; after a Cancel own() stays
    // empty.
    IQEProperties* own = source.own();
    ASSERT_EQ(own->count(), 3u) << "the caption and both pages, in their order";
    EXPECT_STREQ(own->at(1)->name(), L"Server");
    EXPECT_EQ(valueOf(shownRecord(own, L"Server", L"Server")), L"db1");
    EXPECT_EQ(valueOf(shownRecord(own, L"Server", L"Schema")), L"sales;x='1'");
    EXPECT_EQ(valueOf(shownRecord(own, L"Server", L"Mode")), L"Fast");
    EXPECT_EQ(valueOf(shownRecord(own, L"Server", L"Region")), L"north");
    // It starts as the opposite of what is expected, so a read that failed without writing could
    // not pass for a checked box.
    VARIANT_BOOL trusted = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(getBoolValue(shownRecord(own, L"Server", L"Trusted"), trusted));
    EXPECT_EQ(trusted, VARIANT_TRUE);
    // A password that is not empty is never read back; an empty one would be.
    std::wstring passcode;
    EXPECT_EQ(getTextValue(shownRecord(own, L"Server", L"Passcode"), passcode), E_ACCESSDENIED);
    EXPECT_TRUE(source.requests.empty()) << "no record asked to hear of the user's actions";
}

TEST(LogonSheet, CancelLeavesTheSourceAsItWasAndOnePageHasNeitherBackNorNext)
{
    ScriptedLogonSource source({tabPage(L"Server", {{.name = L"Server", .value = Variant(L"db1")}})});
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    driver.then([&](HWND window) {
        EXPECT_FALSE(enabled(window, wizardBackButtonId));
        EXPECT_FALSE(enabled(window, wizardNextButtonId));
        EXPECT_TRUE(enabled(window, wizardFinishButtonId));
        // The field is changed before Escape, so that there is an edit for Cancel to drop.
        DialogDriver::setText(shownPage(window), 0, L"db2");
        DialogDriver::key(window, VK_ESCAPE);
    });
    ASSERT_EQ(run(sheet, driver), IDCANCEL);
    // Nothing was copied, not even the page's record itself: the source's collection fills at
    // Finish and not when the sheet is loaded.
    EXPECT_EQ(source.own()->count(), 0u);

    // No driver waits here. Without a source the sheet has no pages, and doModal must answer at
    // once without opening a window, since nobody would close it.
    DbLogonSheet empty(nullptr, L"");
    EXPECT_EQ(empty.doModal(), DbLogonSheet::nothingToShow);
}

TEST(LogonSheet, TheDriversUpdatesShowHideDisableAndSetWhatTheyName)
{
    // Secure is the record with a request handler, so its control is the one that makes the driver
    // answer. Extra is made with false as its last argument and starts outside the sheet, which
    // leaves Main and the advanced page until the first update shows it.
    ScriptedLogonSource source({
        tabPage(L"Main", {{.name = L"Server", .value = Variant(L"db1")},
                          {.name = L"Secure",
                           .type = QEValueType::boolean,
                           .value = Variant(false),
                           .info = {numberInfo(L"PropInfo_RequestHandler", 5)}},
                          {.name = L"Schema", .value = Variant(L"sales")}}),
        tabPage(L"Extra", {{.name = L"Port", .value = Variant(L"5432")}}, false),
        advancedPage({}),
    });
    // The value is put together by hand to hold 1. VARIANT_TRUE is -1, so a comparison with it
    // fails for 1 although the value is not zero; the second answer uses this to hide the page
    // again.
    Variant one;
    one.vt = VT_BOOL;
    one.boolVal = 1; // true, but not VARIANT_TRUE
    int requests = 0;
    source.answer = [&](const ScriptedLogonSource::Request&) -> std::vector<Record> {
        // The first answer comes while the sheet loads and names four things: Extra is shown,
        // Schema is disabled, Server gets db9, and Nobody matches no record and must pass without
        // harm to the other three. Later requests get the answer after this one.
        if (++requests == 1)
            return {update(L"Extra", 2, booleanInfo(L"", true)), update(L"Schema", 3, booleanInfo(L"", false)),
                    update(L"Server", 5, {.value = Variant(L"db9")}), update(L"Nobody", 4, {.value = Variant(L"")})};
        // The name is in capitals while the record is called Extra. The page disappears all the
        // same, so names are matched without regard to case.
        return {update(L"EXTRA", 2, {.type = QEValueType::boolean, .value = one})};
    };
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    driver.then([&](HWND window) {
        HWND page = shownPage(window);
        // Loading the check box tells the driver, as a click would; the values were stored before it was asked.
        EXPECT_EQ(source.requests, (std::vector<ScriptedLogonSource::Request>{{5, L"UI_Message_ButtonClick"}}));
        // Starting from VARIANT_TRUE makes the check mean something: the stored value of the
        // unchecked box has to be written over it.
        VARIANT_BOOL secure = VARIANT_TRUE;
        EXPECT_HRESULT_SUCCEEDED(getBoolValue(shownRecord(source.editable(), L"Main", L"Secure"), secure));
        EXPECT_EQ(secure, VARIANT_FALSE);
        // The page comes in in the order of its record, before the advanced page, and its record says so.
        ASSERT_EQ(sheet.pageCount(), 3u);
        // With Extra shown the order is Main 0, Extra 1 and the advanced page 2. The index is the
        // place among the pages now in the sheet, not the number of the tab page.
        EXPECT_EQ(sheet.pageIndex(*sheet.tabPage(1)), 1);
        EXPECT_EQ(sheet.pageIndex(*sheet.advancedPage()), 2);
        VARIANT_BOOL shown = VARIANT_FALSE;
        ComPtr<IQEProperty> tab;
        ASSERT_HRESULT_SUCCEEDED(findPropertyInfo(sheet.tabPage(1)->record(), LogonInfo::tab, tab, false));
        EXPECT_HRESULT_SUCCEEDED(getBoolValue(tab.get(), shown));
        EXPECT_EQ(shown, VARIANT_TRUE);
        // An update collection holds one update a name.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 2)));
        // The label goes grey along with its field, although the update named only the record.
        EXPECT_FALSE(IsWindowEnabled(sheet.tabPage(0)->control(2)->label()));
        EXPECT_EQ(DialogDriver::text(page, 0), L"db9");
        // This click brings the second request. What it does is checked in the next step, after
        // the page has dealt with it.
        SendDlgItemMessageW(page, 1, BM_CLICK, 0, 0);
    });
    driver.then([&](HWND window) {
        // Exactly two: one from loading and one from the click. Setting Server and disabling
        // Schema by update asked the driver nothing more.
        ASSERT_EQ(source.requests.size(), 2u);
        VARIANT_BOOL secure = VARIANT_FALSE;
        EXPECT_HRESULT_SUCCEEDED(getBoolValue(shownRecord(source.editable(), L"Main", L"Secure"), secure));
        EXPECT_EQ(secure, VARIANT_TRUE);
        EXPECT_EQ(sheet.pageCount(), 2u) << "a boolean 1 is not VARIANT_TRUE: it hides the page";
        // A page that is out of the sheet has the index -1, while tabPage(1) still reaches it by
        // its number, so it can be shown again later.
        EXPECT_EQ(sheet.pageIndex(*sheet.tabPage(1)), -1);
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(run(sheet, driver), IDCANCEL);
    EXPECT_EQ(driver.stepsRun(), 2u);
}

// Found by the seeded round of page updates: with every tab page hidden the advanced page stands first, and a tab
// page shown again came after it.
TEST(LogonSheet, ATabPageShownAgainAfterAllWereHiddenStandsBeforeTheAdvancedPage)
{
    ScriptedLogonSource source({tabPage(L"Main", {{.name = L"Server"}}), advancedPage({})});
    // The records that were sent are held here until the test ends. The vector is declared before
    // the sheet, so it is destroyed after it and no record goes while the sheet is there.
    std::vector<ComPtr<IQEProperty>> answers;
    // applyUpdates takes a collection, so the single update is wrapped as the child of an answer
    // record, the shape in which a driver's answer arrives.
    auto send = [&](DbLogonSheet& sheet, bool shown) {
        answers.push_back(make({.name = L"answer", .info = {update(L"Main", 2, booleanInfo(L"", shown))}}));
        sheet.applyUpdates(answers.back()->children());
    };
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    // The values are taken inside the step and compared after the sheet has closed. They start at
    // -1, which is no place in the sheet, so a step that did not run fails the comparisons.
    int advancedAlone = -1, mainAgain = -1, advancedAfter = -1;
    HWND shownFirst = nullptr;
    driver.then([&](HWND window) {
        // With Main hidden the advanced page moves up to 0. Showing Main again must put it back at
        // 0 and push the advanced page to 1; adding it at the end would give 1 and 0.
        send(sheet, false);
        advancedAlone = sheet.pageIndex(*sheet.advancedPage());
        send(sheet, true);
        mainAgain = sheet.pageIndex(*sheet.tabPage(0));
        advancedAfter = sheet.pageIndex(*sheet.advancedPage());
        // The sheet's own count and the system's list of pages are kept apart, so the index alone
        // does not prove the order on screen. Selecting position 0 and comparing the window shown
        // with Main's handle does.
        PropSheet_SetCurSel(window, nullptr, 0);
        shownFirst = test::shownPage(window);
        EXPECT_EQ(shownFirst, sheet.tabPage(0)->handle()) << "the system's sheet has the same order";
        DialogDriver::key(window, VK_ESCAPE);
    });
    EXPECT_EQ(run(sheet, driver), IDCANCEL);
    EXPECT_EQ(advancedAlone, 0);
    EXPECT_EQ(mainAgain, 0);
    EXPECT_EQ(advancedAfter, 1);
}

TEST(LogonSheet, APageWithARequestHandlerShowsWhatTheDriverSendsAndFinishKeepsItsEdits)
{
    // The page starts with a handler and no contents. What it shows comes from the answer to the
    // request made when it is activated.
    ScriptedLogonSource source(
        {{.name = L"Dynamic",
          .info = {booleanInfo(L"PropInfo_Tab", true), numberInfo(L"PropInfo_RequestHandler", 9)}}});
    // An empty message is the request of an activation, as the expected {9, ""} below shows. Other
    // messages tell of the user's actions and get no updates here, so the typed text is not
    // replaced by h1 again.
    source.answer = [](const ScriptedLogonSource::Request& request) -> std::vector<Record> {
        if (!request.message.empty())
            return {};
        return {{.name = L"Dynamic",
                 .info = {numberInfo(L"PropInfo_UpdateMessageType", 6),
                          {.name = L"PropInfo_UpdateToValue", .value = Variant(L"")},
                          {.name = L"PropInfo_TabProperties", .info = {{.name = L"Host", .value = Variant(L"h1")}}}}}};
    };
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    driver.then([&](HWND window) {
        HWND page = shownPage(window);
        EXPECT_EQ(source.requests, (std::vector<ScriptedLogonSource::Request>{{9, L""}}));
        EXPECT_EQ(DialogDriver::text(page, 0), L"h1");
        // h2 replaces what the driver sent. Finish has to store it although the first records of
        // the source knew nothing of Host.
        DialogDriver::setText(page, 0, L"h2");
        DialogDriver::click(window, wizardFinishButtonId);
    });
    ASSERT_EQ(run(sheet, driver), IDOK);
    EXPECT_EQ(valueOf(shownRecord(source.own(), L"Dynamic", L"Host")), L"h2");
}

TEST(LogonSheet, TheAdvancedPageEditsAddsAndRemovesRecordsThroughItsDialog)
{
    ScriptedLogonSource source({
        tabPage(L"Server", {{.name = L"Server", .value = Variant(L"db1")}}),
        advancedPage({{.name = L"Timeout", .value = Variant(L"30")},
                      {.name = L"Key", .value = Variant(L"k"), .flags = LogonFlag::password},
                      {.name = L"Fixed", .value = Variant(L"f"), .flags = LogonFlag::readOnly}}),
        {.name = L"PropInfo_ActivePage", .type = QEValueType::uint32, .value = test::unsignedValue(1)},
    });
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    DialogDriver editor;
    // Set in the first step and used by the later steps and their conditions: the list window
    // stays the same while dialogs open and close over it.
    HWND list = nullptr;
    driver.then([&](HWND window) {
        HWND page = shownPage(window);
        list = GetDlgItem(page, logonPropertyList);
        EXPECT_EQ(sheet.activePageIndex(), 1) << "the index after the tab pages is the advanced page";
        ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        EXPECT_EQ(rowText(list, 0, 0), L"Timeout");
        EXPECT_EQ(rowText(list, 0, 1), L"30");
        EXPECT_EQ(rowText(list, 1, 1), maskedValue);
        // The first row is already selected when the page appears, so the Edit button below works
        // on Timeout without a selection being made first.
        EXPECT_EQ(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
        EXPECT_TRUE(enabled(window, wizardBackButtonId));
        EXPECT_FALSE(enabled(window, wizardNextButtonId));
        // The inner dialog needs a driver of its own, because it runs while the sheet is open. Its
        // step is queued and the driver is waiting before the click, or the dialog would open with
        // nobody to answer it.
        editor.then([](HWND dialog) {
            EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, logonPropertyNameEdit), GWL_STYLE) & ES_READONLY, 0);
            EXPECT_EQ(DialogDriver::text(dialog, logonPropertyNameEdit), L"Timeout");
            EXPECT_EQ(DialogDriver::text(dialog, logonPropertyValueEdit), L"30");
            DialogDriver::setText(dialog, logonPropertyValueEdit, L"45");
            DialogDriver::key(dialog, VK_RETURN);
        });
        editor.startOnNextDialog();
        DialogDriver::click(page, logonEditValueButton);
    });
    DialogDriver keyEditor;
    // The condition holds the step back until the list shows 45, which means that the dialog has
    // closed with OK and the row was written. Going on too early would open the next dialog over
    // the first.
    driver.thenWhen([&](HWND) { return rowText(list, 0, 1) == L"45"; },
                    [&](HWND window) {
                        // OK in the dialog changes the working record at once; the source's own
                        // collection waits for Finish.
                        EXPECT_EQ(valueOf(shownRecord(source.editable(), L"Advanced", L"Timeout")), L"45");
                        keyEditor.then([](HWND dialog) {
                            // The edit for a password hides what is typed, and it opens empty: the
                            // stored value k is not put into it. Escape then leaves the record as
                            // it was, which the last check of this test relies on.
                            EXPECT_EQ(SendDlgItemMessageW(dialog, logonPropertyValueEdit, EM_GETPASSWORDCHAR, 0, 0),
                                      L'*');
                            EXPECT_EQ(DialogDriver::text(dialog, logonPropertyValueEdit), L"");
                            DialogDriver::key(dialog, VK_ESCAPE);
                        });
                        keyEditor.startOnNextDialog();
                        selectRow(list, 1);
                        DialogDriver::click(shownPage(window), logonEditValueButton);
                    });
    DialogDriver fixedEditor;
    // A read-only record can still be opened to look at, but its value cannot be written in.
    driver.then([&](HWND window) {
        fixedEditor.then([](HWND dialog) {
            EXPECT_NE(GetWindowLongW(GetDlgItem(dialog, logonPropertyValueEdit), GWL_STYLE) & ES_READONLY, 0);
            DialogDriver::key(dialog, VK_ESCAPE);
        });
        fixedEditor.startOnNextDialog();
        selectRow(list, 2);
        DialogDriver::click(shownPage(window), logonEditValueButton);
    });
    DialogDriver adder;
    driver.then([&](HWND window) {
        adder.then([](HWND dialog) {
            EXPECT_EQ(GetWindowLongW(GetDlgItem(dialog, logonPropertyNameEdit), GWL_STYLE) & ES_READONLY, 0);
            DialogDriver::setText(dialog, logonPropertyNameEdit, L"Charset");
            DialogDriver::setText(dialog, logonPropertyValueEdit, L"utf8");
            DialogDriver::click(dialog, IDOK);
        });
        adder.startOnNextDialog();
        DialogDriver::click(shownPage(window), logonAddPropertyButton);
    });
    DialogDriver namesake;
    // The new record comes last: three rows become four and Charset stands in row 3.
    driver.thenWhen([&](HWND) { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 4; },
                    [&](HWND window) {
                        EXPECT_EQ(rowText(list, 3, 0), L"Charset");
                        EXPECT_EQ(rowText(list, 3, 1), L"utf8");
                        // The second Add gives a name that the list already holds, with another
                        // value.
                        namesake.then([](HWND dialog) {
                            DialogDriver::setText(dialog, logonPropertyNameEdit, L"Charset");
                            DialogDriver::setText(dialog, logonPropertyValueEdit, L"latin1");
                            DialogDriver::click(dialog, IDOK);
                        });
                        namesake.startOnNextDialog();
                        DialogDriver::click(shownPage(window), logonAddPropertyButton);
                    });
    // A record added under a name that the list has takes that row, whose record is the new one.
    DialogDriver namesakeEditor;
    driver.thenWhen([&](HWND) { return rowText(list, 3, 1) == L"latin1"; },
                    [&](HWND window) {
                        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 4);
                        namesakeEditor.then([](HWND dialog) {
                            // The row must now lead to the new record. If it still held the
                            // replaced one, the dialog would show utf8, and the edit to utf16
                            // would go into a record that Finish does not copy.
                            EXPECT_EQ(DialogDriver::text(dialog, logonPropertyValueEdit), L"latin1");
                            DialogDriver::setText(dialog, logonPropertyValueEdit, L"utf16");
                            DialogDriver::click(dialog, IDOK);
                        });
                        namesakeEditor.startOnNextDialog();
                        selectRow(list, 3);
                        DialogDriver::click(shownPage(window), logonEditValueButton);
                    });
    driver.thenWhen([&](HWND) { return rowText(list, 3, 1) == L"utf16"; },
                    [&](HWND window) {
                        // Removing Timeout from row 0 moves the rest up: four rows become three
                        // and Key is then the first.
                        selectRow(list, 0);
                        DialogDriver::click(shownPage(window), logonRemovePropertyButton);
                    });
    driver.then([&](HWND window) {
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
        EXPECT_EQ(rowText(list, 0, 0), L"Key");
        DialogDriver::click(window, wizardFinishButtonId);
    });
    ASSERT_EQ(run(sheet, driver), IDOK);
    // Eight steps of the sheet's own driver; the steps of the five inner dialogs are counted by
    // their own drivers.
    EXPECT_EQ(driver.stepsRun(), 8u);
    // The removal reaches the result as well, not just the list on the page.
    EXPECT_EQ(shownRecord(source.own(), L"Advanced", L"Timeout"), nullptr);
    EXPECT_EQ(valueOf(shownRecord(source.own(), L"Advanced", L"Charset")), L"utf16");
    std::wstring key;
    EXPECT_EQ(getTextValue(shownRecord(source.own(), L"Advanced", L"Key"), key), E_ACCESSDENIED) << "kept, unread";
}

// The file dialog of a browse control and the Edit Property Value dialog that cannot be made are said so, and change
// nothing: they are no cancels.
TEST(LogonSheet, ADialogThatCannotBeMadeIsToldAndChangesNothing)
{
    // It takes the messages that would otherwise open as boxes and keeps their texts, so they can
    // be counted after the sheet has closed.
    ScriptedUser user;
    ScriptedLogonSource source({
        tabPage(L"Server", {{.name = L"File",
                             .value = Variant(L"C:\\data\\sales.db"),
                             .info = {numberInfo(L"PropInfo_UiControlType", 7)}}}),
        advancedPage({{.name = L"Timeout", .value = Variant(L"30")}}),
    });
    DbLogonSheet sheet(&source, L"");
    DialogDriver driver;
    // Empty until the first step fills it: the sheet itself has to be made before dialogs are
    // refused. From then on three are tried, the file dialog, the edit dialog and the add dialog.
    std::optional<test::RefusedDialogs> refusal;
    std::wstring file;
    HWND list = nullptr;
    driver.then([&](HWND window) {
        HWND page = shownPage(window);
        // The browse button is found by its caption, and its id is then read from the window to
        // build the same WM_COMMAND that a click sends. It is posted, so the step is over before
        // the page acts on it.
        HWND browse = FindWindowExW(page, nullptr, L"Button", L"...");
        ASSERT_NE(browse, nullptr);
        refusal.emplace(3);
        PostMessageW(page, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(browse), BN_CLICKED), reinterpret_cast<LPARAM>(browse));
    });
    driver.then([&](HWND window) {
        file = DialogDriver::text(shownPage(window), 0);
        PropSheet_SetCurSel(window, nullptr, 1);
    });
    driver.then([&](HWND window) {
        list = GetDlgItem(shownPage(window), logonPropertyList);
        selectRow(list, 0);
        // Both buttons are pressed one after the other. Since neither dialog can be made, neither
        // click leaves a window open that the next one would have to wait for.
        DialogDriver::click(shownPage(window), logonEditValueButton);
        DialogDriver::click(shownPage(window), logonAddPropertyButton);
    });
    driver.then([&](HWND window) {
        EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_EQ(rowText(list, 0, 1), L"30");
        DialogDriver::click(window, wizardFinishButtonId);
    });
    ASSERT_EQ(run(sheet, driver), IDOK);
    EXPECT_EQ(driver.stepsRun(), 4u);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->refused(), 3);
    EXPECT_EQ(file, L"C:\\data\\sales.db");
    // One message for each of the three refusals. A failure taken for a cancel would have passed
    // without a word.
    ASSERT_EQ(user.messages.size(), 3u);
    for (const ScriptedUser::Message& message : user.messages)
        EXPECT_EQ(message.text, L"The window could not be created.");
    EXPECT_EQ(valueOf(shownRecord(source.own(), L"Advanced", L"Timeout")), L"30");
    EXPECT_EQ(valueOf(shownRecord(source.own(), L"Server", L"File")), L"C:\\data\\sales.db");
}

/// The password box of a sheet's page.
HWND passwordBox(HWND page)
{
    // The children are walked from the first, so the first password field is returned; a page
    // without one gives nullptr.
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (GetWindowLongW(child, GWL_STYLE) & ES_PASSWORD)
            return child;
    return nullptr;
}

/// The message box of a refused logon: its text is kept in `said`, and OK is pressed once `next` awaits the sheet that
/// comes back.
void answerTheRefusal(DialogDriver& message, DialogDriver& next, std::wstring& said)
{
    // The step keeps references to the next driver and to the text, so both must outlive the
    // message's driver run; the callers hold them as locals up to the end of the test.
    message.then([&next, &said](HWND box) {
        // 0xFFFF is the id under which the system's message box has its text.
        said = DialogDriver::text(box, 0xFFFF);
        next.startOnNextDialog();
        // Posted and not sent, so the step returns to the box's own message loop before the box
        // closes and the sheet opens again.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    });
}

/// A connection to the server's database with a wrong password.
QEPropertyBagRef wrongPasswordConnection(const test::PostgresFixture& server)
{
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::serverName, test::PostgresFixture::dataSource());
    appendConnectionItem(text, QEPropertyName::databaseName, server.database());
    appendConnectionItem(text, QEPropertyName::userId, test::PostgresFixture::user());
    appendConnectionItem(text, QEPropertyName::password, L"wrong");
    QEPropertyBagRef connection;
    // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot stand in a
    // function that returns one. A failure is reported and the caller gets the connection as it
    // is.
    EXPECT_OK(QEPropertyBagRef::create(text, connection));
    EXPECT_OK(connection.setDatabaseDll(QEDriver::odbc));
    return connection;
}

TEST(LogonSheet, AWrongPasswordIsRefusedWithTheReasonAndTheRightOneLogsOn)
{
    REQUIRE_POSTGRES();
    const test::PostgresFixture server("CREATE TABLE t(n INTEGER)");
    // The desktop's real message boxes are wanted here, since the refusal has to be read from a
    // window. The interface that was installed before is kept to be put back.
    DesktopUser desktop;
    UserInterface* before = installUserInterface(&desktop);
    installLogonSheet(true);
    QEPropertyBagRef connection = wrongPasswordConnection(server);

    // Three windows come in turn, and each has its own driver: the sheet, the message of the
    // refusal, and the sheet again. Each step readies the driver of the window that follows before
    // it presses the button that leads there.
    DialogDriver first;
    DialogDriver message;
    DialogDriver second;
    std::wstring said;
    first.then([&](HWND sheet) {
        HWND box = passwordBox(shownPage(sheet));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(windowText(box), L"") << "a password is never shown";
        // A second wrong password, unlike the one in the connection text, with a quote and a
        // semicolon in it. The message is searched for it below.
        SetWindowTextW(box, L"still'wrong;");
        message.startOnNextDialog();
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    answerTheRefusal(message, second, said);
    second.then([&](HWND sheet) {
        SetWindowTextW(passwordBox(shownPage(sheet)), test::PostgresFixture::password().c_str());
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    first.startOnNextDialog();
    bool prompted = false;
    const Status status = connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}, &prompted);
    // Both installations are undone before the first check. An ASSERT that failed earlier would
    // leave the test with the interface still pointing at desktop, a local that is gone by then.
    installLogonSheet(false);
    installUserInterface(before);

    ASSERT_OK(status);
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(second.stepsRun(), 1u) << "the sheet came back after the failure";
    EXPECT_THAT(said, testing::HasSubstr(L"Logon failed."));
    // The reason shown must not repeat what was typed, and the connection's name must not hold the
    // password that worked.
    EXPECT_THAT(said, testing::Not(testing::HasSubstr(L"still'wrong")));
    EXPECT_THAT(connection.getConnectionName(), testing::Not(testing::HasSubstr(test::PostgresFixture::password())));
}

/// Captions without their mnemonics, so that a test need not know which letter each label took.
std::vector<std::wstring> plainCaptions(HWND page)
{
    std::vector<std::wstring> all = captions(page);
    // The letters are removed from a copy of the texts, so "S&chema:" reads "Schema:"; the windows
    // keep their captions.
    for (std::wstring& text : all)
        std::erase(text, L'&');
    return all;
}

// What a report saved with its logon holds when it is opened again: the user, never the password.
TEST(LogonSheet, AReopenedReportAsksForThePasswordAndEscapeAfterARefusalIsACancel)
{
    REQUIRE_POSTGRES();
    const test::PostgresFixture server("CREATE TABLE t(n INTEGER)");
    // Server and user are given and the password is left out, so the sheet has to ask for it.
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::serverName, test::PostgresFixture::dataSource());
    appendConnectionItem(text, QEPropertyName::userId, test::PostgresFixture::user());
    QEPropertyBagRef connection;
    ASSERT_OK(QEPropertyBagRef::create(text, connection));
    ASSERT_OK(connection.setDatabaseDll(QEDriver::odbc));
    DesktopUser desktop;
    UserInterface* before = installUserInterface(&desktop);
    installLogonSheet(true);

    DialogDriver first;
    DialogDriver message;
    DialogDriver second;
    std::vector<std::wstring> labels;
    std::wstring said;
    first.then([&](HWND sheet) {
        labels = plainCaptions(shownPage(sheet));
        EXPECT_NE(passwordBox(shownPage(sheet)), nullptr);
        // Finish is pressed with the password still empty. That logon is refused, and the message
        // leads back to the sheet.
        message.startOnNextDialog();
        DialogDriver::click(sheet, wizardFinishButtonId);
    });
    answerTheRefusal(message, second, said);
    second.then([&](HWND sheet) { DialogDriver::key(sheet, VK_ESCAPE); });
    first.startOnNextDialog();
    const Status status = connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}, nullptr);
    // The error text is fetched right after the opening, before other calls have a chance to
    // replace the current error.
    std::wstring reason;
    const Status reported = getErrorText(getCurrentError(), reason);
    installLogonSheet(false);
    installUserInterface(before);

    EXPECT_THAT(labels, ElementsAre(L"Server Name:", L"User ID:", L"Password:"));
    EXPECT_THAT(said, testing::HasSubstr(L"Logon failed."));
    EXPECT_EQ(second.stepsRun(), 1u) << "the sheet came back after the refusal";
    // The user's Escape decides the result, not the refused logon before it. The next test has the
    // opposite case, where no sheet could be shown.
    EXPECT_EQ(status, Status::userCancelled);
    EXPECT_EQ(reported, Status::userCancelled);
    EXPECT_EQ(reason, L"User cancelled.");
}

// A sheet whose window cannot be made is no cancel: the opening ends with the failure of the logon that called for it,
// as the same logon ends without a sheet to ask.
TEST(LogonSheet, ASheetThatCannotBeMadeEndsWithTheLogonsOwnFailure)
{
    REQUIRE_POSTGRES();
    const test::PostgresFixture server("CREATE TABLE t(n INTEGER)");
    // The same wrong logon is run first with prompting switched off. Its status is the measure for
    // the second run, so the test names no error code of the server.
    QEPropertyBagRef unasked = wrongPasswordConnection(server);
    const Status withoutSheet = unasked.openConnection({.promptMode = LogonPromptMode::never}, nullptr);
    ASSERT_TRUE(failed(withoutSheet));

    DesktopUser desktop;
    UserInterface* before = installUserInterface(&desktop);
    installLogonSheet(true);
    QEPropertyBagRef connection = wrongPasswordConnection(server);
    bool prompted = false;
    Status status = Status::ok;
    {
        // The refusal lasts for this block, which holds just the opening, so later tests can make
        // their dialogs again.
        const test::RefusedDialogs refusal;
        status = connection.openConnection({.promptMode = LogonPromptMode::whenNeeded}, &prompted);
        EXPECT_EQ(refusal.refused(), 1) << "the sheet was asked for";
    }
    installLogonSheet(false);
    installUserInterface(before);
    // Equal to the status without a sheet and different from userCancelled: a caller that stays
    // silent after a cancel must still report this one.
    EXPECT_EQ(status, withoutSheet);
    EXPECT_NE(status, Status::userCancelled);
    EXPECT_FALSE(connection.isConnected());
}

} // namespace
} // namespace zentyr::ui
