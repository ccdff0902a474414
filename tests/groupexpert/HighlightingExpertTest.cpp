// The Highlighting Expert through the designer's dialog registry, driven by control id: the operators of a Boolean
// value, new entries edited into conditions, the order of priority, the refusal of a value of another type, the entry
// that goes when it is left with one, and OK's one "Highlighting" step, which undoes to the saved records.
#include "automation/report/CMReport.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "framework/Variant.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridGroupCondition.h"
#include "model/grid/RDGridRow.h"
#include "support/com/CSProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "document/RDReportDocument.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "formats/highlighting/HighlightingItem.h"
#include "formats/highlighting/HighlightingValue.h"
#include "model/RDReportDefinition.h"
#include "model/objects/field/RDFieldObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/designerdialogs/DialogSteps.h"
#include "tests/groupexpert/GroupDialogSteps.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "model/olap/OlapMemberNames.h"
#include "tests/olapgrid/OlapGridFixture.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/InterfaceLanguage.h"
#include "ui/highlighting/HighlightingFolder.h"
#include "ui/highlighting/HighlightingIds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zentyr::ui {
namespace {

using test::DialogDriver;
using test::isEnabled;
using test::press;
using Lines = std::vector<std::wstring>;

std::string narrow(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

std::wstring valueText(const HighlightingValue* value)
{
    return value ? value->displayText() : std::wstring();
}

void typeInto(HWND dialog, int id, const wchar_t* text)
{
    SetDlgItemTextW(dialog, id, text);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void selectEntry(HWND dialog, int entry)
{
    SendDlgItemMessageW(dialog, highlightingList, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(highlightingList, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, highlightingList)));
}

struct Highlighting : testing::Test
{
    Highlighting() { installHighlightingFolder(true); }
    ~Highlighting() override { installHighlightingFolder(false); }

    Status open(RDFieldObject& object)
    {
        DesignerDialogRequest request(*report.document, nullptr);
        request.object = &object;
        driver.startOnNextDialog();
        return openDesignerDialog(DialogId::highlightingExpert, request);
    }

    ScriptedUser user;
    test::TestReport report;
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    DialogDriver driver;
};

// Two new entries: "is between" 20 and 10, shown as the range from 10 to 20, and "is greater than" 500 in bold; the
// second moved up to the first place; OK gives the object both in that order as one step that undoes.
TEST_F(Highlighting, NewEntriesMovedAndOkAreOneStepThatUndoesToTheRecordsBefore)
{
    const std::vector<std::byte> before = report.records();
    Lines entries, operators;
    bool upOnFirst = true, upOnSecond = false;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        operators = test::comboEntries(dialog, highlightingOperator);
        test::chooseEntry(dialog, highlightingOperator, 6);
        typeInto(dialog, highlightingLowerEdit, L"20");
        typeInto(dialog, highlightingUpperEdit, L"10");
        press(dialog, highlightingNewButton);
        test::chooseEntry(dialog, highlightingOperator, 4);
        typeInto(dialog, highlightingLowerEdit, L"500");
        test::chooseEntry(dialog, highlightingFontStyle, 3);
        selectEntry(dialog, 0);
        upOnFirst = isEnabled(dialog, highlightingUpButton);
        selectEntry(dialog, 1);
        upOnSecond = isEnabled(dialog, highlightingUpButton);
        press(dialog, highlightingUpButton);
        entries = DialogDriver::lines(dialog, highlightingList);
        DialogDriver::click(dialog, highlightingOkButton);
    });
    ASSERT_OK(open(amount));
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_EQ(operators.size(), 8u);
    EXPECT_FALSE(upOnFirst);
    EXPECT_TRUE(upOnSecond);
    EXPECT_THAT(entries, testing::ElementsAre(L"value > 500.00", L"10.00 <= value <= 20.00"));
    const HighlightingItems& items = amount.getHighlightingItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getOperator(), HighlightOperator::greater);
    EXPECT_EQ(items[0]->getFontStyle(), HighlightFontStyle::bold);
    EXPECT_EQ(items[1]->getOperator(), HighlightOperator::between);
    EXPECT_EQ(report.document->history().getUndoNames(), Lines{L"Highlighting"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(amount.getHighlightingItems().empty());
    EXPECT_EQ(report.records(), before);
}

// Letters for a number are refused on OK with the message of the type, and the dialog stays; Cancel then closes it
// without a word and changes nothing.
TEST_F(Highlighting, LettersForANumberAreRefusedOnOkAndCancelClosesWithoutTheMessage)
{
    std::size_t messagesAfterOk = 0, messagesAfterCancel = 0;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        typeInto(dialog, highlightingLowerEdit, L"abc");
        DialogDriver::click(dialog, highlightingOkButton);
    });
    driver.then([&](HWND dialog) {
        messagesAfterOk = user.messages.size();
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(open(amount), Status::ok) << "a cancelled expert is no failure";
    messagesAfterCancel = user.messages.size();
    EXPECT_EQ(driver.stepsRun(), 2u);
    EXPECT_EQ(messagesAfterOk, 1u);
    EXPECT_EQ(messagesAfterCancel, 1u);
    ASSERT_FALSE(user.messages.empty());
    EXPECT_EQ(user.messages[0].text, L"Please enter a number.");
    EXPECT_TRUE(amount.getHighlightingItems().empty());
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

// Leaving an entry that holds a value of another type takes the entry away; removing the last one with the Delete key
// disables the editor and leaves New enabled.
TEST_F(Highlighting, AnEntryLeftWithABadValueGoesAndRemovingTheLastDisablesTheEditor)
{
    Lines afterLeaving;
    bool editorAfterRemove = true, newAfterRemove = false;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        typeInto(dialog, highlightingLowerEdit, L"5");
        press(dialog, highlightingNewButton);
        typeInto(dialog, highlightingLowerEdit, L"abc");
        selectEntry(dialog, 0);
        afterLeaving = DialogDriver::lines(dialog, highlightingList);
        DialogDriver::keyIn(GetDlgItem(dialog, highlightingList), VK_DELETE);
    });
    driver.then([&](HWND dialog) {
        editorAfterRemove = isEnabled(dialog, highlightingOperator);
        newAfterRemove = isEnabled(dialog, highlightingNewButton);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amount));
    EXPECT_THAT(afterLeaving, testing::ElementsAre(L"value = 5.00"));
    EXPECT_FALSE(editorAfterRemove);
    EXPECT_TRUE(newAfterRemove);
}

// Made larger, the list grows with the dialog, the editor's controls and the arrows keep their size and move right,
// and the buttons below follow the lower right corner.
TEST_F(Highlighting, TheListGrowsWithTheDialogAndTheEditorMovesRight)
{
    const auto placeOf = [](HWND dialog, int id) {
        RECT place{};
        GetWindowRect(GetDlgItem(dialog, id), &place);
        return place;
    };
    RECT list{}, listAfter{}, op{}, opAfter{}, ok{}, okAfter{}, up{}, upAfter{};
    driver.then([&](HWND dialog) {
        list = placeOf(dialog, highlightingList);
        op = placeOf(dialog, highlightingOperator);
        ok = placeOf(dialog, highlightingOkButton);
        up = placeOf(dialog, highlightingUpButton);
        RECT frame{};
        GetWindowRect(dialog, &frame);
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                     SWP_NOMOVE | SWP_NOZORDER);
    });
    driver.then([&](HWND dialog) {
        listAfter = placeOf(dialog, highlightingList);
        opAfter = placeOf(dialog, highlightingOperator);
        okAfter = placeOf(dialog, highlightingOkButton);
        upAfter = placeOf(dialog, highlightingUpButton);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amount));
    EXPECT_EQ((listAfter.right - listAfter.left) - (list.right - list.left), 100);
    EXPECT_EQ((listAfter.bottom - listAfter.top) - (list.bottom - list.top), 60);
    EXPECT_EQ(opAfter.left - op.left, 100);
    EXPECT_EQ(opAfter.top, op.top);
    EXPECT_EQ(opAfter.right - opAfter.left, op.right - op.left);
    EXPECT_EQ(okAfter.left - ok.left, 100);
    EXPECT_EQ(okAfter.top - ok.top, 60);
    // The arrows keep the size of their pictures, which they take as the dialog opens.
    EXPECT_EQ(upAfter.right - upAfter.left, up.right - up.left);
    EXPECT_EQ(upAfter.bottom - upAfter.top, up.bottom - up.top);
    EXPECT_EQ(upAfter.left - up.left, 100);
}

// In a Japanese or Korean user interface the labels of the editor change sides with their inputs, the operator goes
// below the values and the word "and" below the label of the values; each group that is placed after another in the
// keyboard order keeps its own order there. In English the template's layout stays.
TEST_F(Highlighting, JapaneseAndKoreanExchangeTheLabelsTheOperatorAndTheWordAnd)
{
    static constexpr int labels[] = {highlightingValueOfLabel, highlightingOperatorLabel, highlightingAnd,
                                     highlightingValueLabel};
    static constexpr int inputs[] = {highlightingValueOf,     highlightingOperator,  highlightingLowerPicker,
                                     highlightingUpperPicker, highlightingLowerEdit, highlightingUpperEdit};
    static constexpr int operatorList[] = {highlightingOperator};
    static constexpr int values[] = {highlightingLowerPicker, highlightingUpperPicker, highlightingLowerEdit,
                                     highlightingUpperEdit,   highlightingAnd,         highlightingValueLabel};
    static constexpr int andWord[] = {highlightingAnd};
    static constexpr int valueLabel[] = {highlightingValueLabel};
    static constexpr int all[] = {highlightingValueOfLabel, highlightingValueOf,       highlightingOperatorLabel,
                                  highlightingOperator,     highlightingValueLabel,    highlightingLowerEdit,
                                  highlightingLowerPicker,  highlightingAnd,           highlightingUpperEdit,
                                  highlightingUpperPicker,  highlightingFontStyleLabel};
    const auto layOut = [&](LANGID language, test::Places& places, std::vector<int>& order, LONG_PTR& andStyle) {
        const test::InterfaceLanguage fixed(language);
        driver.then([&](HWND dialog) {
            places = test::placesOf(dialog, all);
            order = test::keyboardOrder(dialog, all);
            andStyle = GetWindowLongPtrW(GetDlgItem(dialog, highlightingAnd), GWL_STYLE);
            DialogDriver::click(dialog, IDCANCEL);
        });
        EXPECT_OK(open(amount));
    };
    test::Places english;
    std::vector<int> englishOrder;
    LONG_PTR style = 0;
    layOut(test::english, english, englishOrder, style);
    EXPECT_THAT(englishOrder, testing::ElementsAreArray(all));
    EXPECT_LT(english.at(highlightingValueOfLabel).right, english.at(highlightingValueOf).left);
    EXPECT_LT(english.at(highlightingOperator).bottom, english.at(highlightingLowerEdit).top);

    // Each exchange moves the one group by the difference of the far edges and the other by that of the near ones,
    // from the places that the exchanges before it left.
    test::Places expected = english;
    test::exchangePlaces(expected, labels, inputs, true);
    test::exchangePlaces(expected, operatorList, values, false);
    test::exchangePlaces(expected, andWord, valueLabel, false);
    for (const LANGID language : {test::japanese, test::korean}) {
        SCOPED_TRACE(language);
        test::Places places;
        std::vector<int> order;
        layOut(language, places, order, style);
        EXPECT_EQ(test::edgesOf(places), test::edgesOf(expected));
        EXPECT_GT(places.at(highlightingOperator).top, places.at(highlightingUpperEdit).top);
        EXPECT_GT(places.at(highlightingValueOfLabel).left, english.at(highlightingValueOfLabel).left);
        EXPECT_THAT(order,
                    testing::ElementsAre(highlightingValueOfLabel, highlightingOperatorLabel, highlightingValueOf,
                                         highlightingOperator, highlightingAnd, highlightingValueLabel,
                                         highlightingLowerEdit, highlightingLowerPicker, highlightingUpperEdit,
                                         highlightingUpperPicker, highlightingFontStyleLabel));
        EXPECT_EQ(style & SS_TYPEMASK, SS_LEFT);
    }
}

// In a Japanese or Korean user interface the operator list, below the values, takes the place of the upper value
// while a single value is asked for, gives it back for a range, and keeps the place it has when the dialog grows. In
// English the operator stays where it is.
TEST_F(Highlighting, BelowTheValuesTheOperatorTakesThePlaceOfTheHiddenUpperValue)
{
    static constexpr int moving[] = {highlightingOperator, highlightingUpperEdit};
    struct Seen
    {
        test::Places opened, single, range, grown;
    };
    const auto run = [&](LANGID language) {
        const test::InterfaceLanguage fixed(language);
        Seen seen;
        driver.then([&](HWND dialog) {
            seen.opened = test::placesOf(dialog, moving);
            press(dialog, highlightingNewButton);
            seen.single = test::placesOf(dialog, moving);
            test::chooseEntry(dialog, highlightingOperator, 6);
            seen.range = test::placesOf(dialog, moving);
            test::chooseEntry(dialog, highlightingOperator, 4);
            RECT frame{};
            GetWindowRect(dialog, &frame);
            SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left + 100, frame.bottom - frame.top + 60,
                         SWP_NOMOVE | SWP_NOZORDER);
        });
        driver.then([&](HWND dialog) {
            seen.grown = test::placesOf(dialog, moving);
            DialogDriver::click(dialog, IDCANCEL);
        });
        EXPECT_OK(open(amount));
        return seen;
    };
    const auto at = [](const test::Places& places, int id, int dx = 0) {
        const RECT place = places.at(id);
        return std::pair{place.left - dx, place.top};
    };
    const Seen english = run(test::english);
    for (const test::Places* places : {&english.single, &english.range})
        EXPECT_EQ(test::edgesOf(*places), test::edgesOf(english.opened));
    EXPECT_EQ(at(english.grown, highlightingOperator, 100), at(english.opened, highlightingOperator));

    for (const LANGID language : {test::japanese, test::korean}) {
        SCOPED_TRACE(language);
        const Seen seen = run(language);
        ASSERT_GT(at(seen.opened, highlightingOperator).second, at(seen.opened, highlightingUpperEdit).second);
        EXPECT_EQ(at(seen.single, highlightingOperator), at(seen.opened, highlightingUpperEdit));
        EXPECT_EQ(at(seen.single, highlightingUpperEdit), at(seen.opened, highlightingOperator));
        EXPECT_EQ(test::edgesOf(seen.range), test::edgesOf(seen.opened));
        EXPECT_EQ(at(seen.grown, highlightingOperator, 100), at(seen.opened, highlightingUpperEdit));
        EXPECT_EQ(at(seen.grown, highlightingUpperEdit, 100), at(seen.opened, highlightingOperator));
    }
}

/// The colour that the dialog paints at a point of its client area given in dialog units, its children left out.
COLORREF paintedAt(HWND dialog, int x, int y)
{
    RECT place{x, y, x + 1, y + 1};
    MapDialogRect(dialog, &place);
    RECT client{};
    GetClientRect(dialog, &client);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP picture = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ previous = SelectObject(memory, picture);
    // What the dialog leaves unpainted stays magenta.
    const HBRUSH unpainted = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(memory, &client, unpainted);
    DeleteObject(unpainted);
    SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
    const COLORREF colour = GetPixel(memory, place.left, place.top);
    SelectObject(memory, previous);
    DeleteObject(picture);
    DeleteDC(memory);
    return colour;
}

// The inside of the item list's frame and of the item editor's, where no control stands, is painted as the rest of the
// dialog is.
TEST_F(Highlighting, TheInsideOfTheFramesIsPaintedAsTheDialogIs)
{
    COLORREF outside = 0, inList = 0, inEditor = 0;
    driver.then([&](HWND dialog) {
        outside = paintedAt(dialog, 100, 210);  // below the frames, left of the buttons
        inList = paintedAt(dialog, 150, 182);   // right of Remove
        inEditor = paintedAt(dialog, 217, 100); // left of the font style's label
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amount));
    EXPECT_NE(outside, RGB(255, 0, 255));
    EXPECT_EQ(inList, outside);
    EXPECT_EQ(inEditor, outside);
}

// Windows ending the session ends the dialog as Cancel does: the object keeps its items and nothing is done.
TEST_F(Highlighting, TheEndOfTheSessionEndsTheDialogAsCancelDoes)
{
    LRESULT answer = FALSE;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        typeInto(dialog, highlightingLowerEdit, L"5");
        answer = SendMessageW(dialog, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    });
    // Had it stayed open, the next step would close it.
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    ASSERT_OK(open(amount));
    EXPECT_EQ(driver.stepsRun(), 1u);
    EXPECT_TRUE(answer);
    EXPECT_TRUE(amount.getHighlightingItems().empty());
    EXPECT_TRUE(report.document->history().getUndoNames().empty());
}

// An entry dragged onto another goes after it.
TEST_F(Highlighting, AnEntryDraggedOntoAnotherGoesAfterIt)
{
    Lines entries;
    driver.then([&](HWND dialog) {
        for (const wchar_t* value : {L"1", L"2", L"3"}) {
            press(dialog, highlightingNewButton);
            typeInto(dialog, highlightingLowerEdit, value);
        }
        press(dialog, highlightingNewButton);
        press(dialog, highlightingRemoveButton);
        HWND list = GetDlgItem(dialog, highlightingList);
        RECT first{}, third{};
        SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third));
        const auto at = [](const RECT& entry) {
            return MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
        };
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at(first));
        SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, at(third));
        SendMessageW(list, WM_LBUTTONUP, 0, at(third));
        entries = DialogDriver::lines(dialog, highlightingList);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(amount));
    EXPECT_THAT(entries, testing::ElementsAre(L"value = 2.00", L"value = 3.00", L"value = 1.00"));
}

TEST_F(Highlighting, ABooleanValueOffersOnlyEqualAndNotEqual)
{
    RDFieldObject& large = report.placeField(report.detail(), report.addFormula(L"Large", L"{Orders.Amount} > 100"));
    Lines operators;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        operators = test::comboEntries(dialog, highlightingOperator);
        DialogDriver::click(dialog, IDCANCEL);
    });
    ASSERT_OK(open(large));
    EXPECT_THAT(operators, testing::ElementsAre(L"is equal to", L"is not equal to"));
}

// A summary in a cross-tab compares its own value or the value of any row or column of the grid, by the group's name;
// a new entry on a row's value is an item of that name.
TEST_F(Highlighting, ASummaryInACrossTabComparesItsValueOrTheValueOfARowOrColumn)
{
    zentyr::test::InstalledProxies proxies;
    CMReport& automation = CMReport::attachTo(*report.document);
    ComPtr<ISections> sections;
    ASSERT_EQ(static_cast<IReport*>(&automation)->get_Sections(sections.put()), S_OK);
    ComPtr<ISection> header;
    ASSERT_EQ(sections->get_Item(Variant(L"RH"), header.put()), S_OK);
    ComPtr<ICrossTabObject> crossTab;
    ASSERT_EQ(header->AddCrossTabObject(100, 50, crossTab.put()), S_OK);
    RDCrossTabObject& grid = *getProxiedObject<RDCrossTabObject>(crossTab.get());
    ASSERT_OK(grid.addRow(report.column(L"Orders.Customer")));
    ASSERT_OK(grid.addColumn(report.column(L"Orders.Date")));
    ASSERT_OK(grid.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
    // The grid names its groups.
    const auto grouped = [](const RDGridGroup& group) {
        return group.getCondition() && group.getCondition()->getConditionField();
    };
    for (std::size_t at = 0; at < grid.getRowCount(); ++at)
        if (grouped(*grid.getRow(at)))
            grid.getRow(at)->setAlias(L"Customer");
    for (std::size_t at = 0; at < grid.getColumnCount(); ++at)
        if (grouped(*grid.getColumn(at)))
            grid.getColumn(at)->setAlias(L"Date");
    RDFieldObject* summary = nullptr;
    grid.forEachContainedObject([&](RDReportObject& object) {
        auto* field = dynamic_cast<RDFieldObject*>(&object);
        if (!summary && field && field->getFieldDefinition() && field->getFieldDefinition()->isSummaryField())
            summary = field;
    });
    ASSERT_TRUE(summary);
    Lines valueOf;
    driver.then([&](HWND dialog) {
        valueOf = test::comboEntries(dialog, highlightingValueOf);
        press(dialog, highlightingNewButton);
        test::chooseEntry(dialog, highlightingValueOf, 1);
        typeInto(dialog, highlightingLowerEdit, L"Ann");
        DialogDriver::click(dialog, highlightingOkButton);
    });
    // A refusal would keep the dialog open: it is cancelled then, and what it said is judged below.
    driver.then([](HWND dialog) { DialogDriver::click(dialog, IDCANCEL); });
    ASSERT_OK(open(*summary));
    EXPECT_EQ(driver.stepsRun(), 1u) << (user.messages.empty()
                                             ? std::string()
                                             : std::string(user.messages[0].text.begin(), user.messages[0].text.end()));
    EXPECT_THAT(valueOf, testing::ElementsAre(L"this field", L"Customer", L"Date"));
    ASSERT_EQ(valueOf.size(), 3u);
    const HighlightingItems& items = summary->getHighlightingItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_TRUE(items[0]->isGridValueItem());
    EXPECT_EQ(items[0]->displayName(), valueOf[1]);
    EXPECT_EQ(valueText(items[0]->getLowerValue()), L"Ann");
}

// A field whose values the database gives offers them in the pickers: the value chosen there is the entry's at once,
// and letters typed for a number are refused on OK with the picker's text selected for typing again.
TEST(HighlightingPickers, AValueChosenIsTheEntrysAndLettersAreRefusedWithTheTextSelected)
{
    installHighlightingFolder(true);
    ScriptedUser user;
    test::SqliteFixture data{"CREATE TABLE shops(id INTEGER, region TEXT);"
                             "INSERT INTO shops VALUES (3, 'West'), (7, 'East'), (5, 'West');"};
    test::TestReport report;
    addSqliteTable(report.definition(), data, L"shops");
    RDFieldObject& id = report.placeField(report.detail(), report.column(L"shops.id"));
    DialogDriver driver;
    bool pickerShown = false, editShown = true;
    Lines picked, chosenEntries;
    std::wstring pickerText;
    DWORD selection = 0;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        pickerShown = IsWindowVisible(GetDlgItem(dialog, highlightingLowerPicker)) != FALSE;
        editShown = IsWindowVisible(GetDlgItem(dialog, highlightingLowerEdit)) != FALSE;
        picked = test::comboEntries(dialog, highlightingLowerPicker);
        // The arrow key in the picker's box chooses its next value, as a user does.
        HWND box = GetWindow(GetDlgItem(dialog, highlightingLowerPicker), GW_CHILD);
        DialogDriver::keyIn(box, VK_DOWN);
        DialogDriver::keyIn(box, VK_DOWN);
    });
    driver.then([&](HWND dialog) {
        pickerText = DialogDriver::text(dialog, highlightingLowerPicker);
        chosenEntries = DialogDriver::lines(dialog, highlightingList);
        SetDlgItemTextW(dialog, highlightingLowerPicker, L"abc");
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(highlightingLowerPicker, CBN_EDITCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, highlightingLowerPicker)));
        DialogDriver::click(dialog, highlightingOkButton);
    });
    driver.then([&](HWND dialog) {
        selection = static_cast<DWORD>(SendDlgItemMessageW(dialog, highlightingLowerPicker, CB_GETEDITSEL, 0, 0));
        DialogDriver::click(dialog, IDCANCEL);
    });
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = &id;
    driver.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::highlightingExpert, request));
    installHighlightingFolder(false);
    EXPECT_EQ(driver.stepsRun(), 3u);
    EXPECT_TRUE(pickerShown);
    EXPECT_FALSE(editShown);
    const auto sql = data.rows("SELECT DISTINCT id FROM shops ORDER BY id");
    ASSERT_EQ(picked.size(), sql.size());
    EXPECT_EQ(pickerText, picked[1]);
    ASSERT_EQ(chosenEntries.size(), 1u);
    EXPECT_EQ(chosenEntries[0], L"value = " + picked[1]) << narrow(chosenEntries[0]);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number.");
    EXPECT_EQ(LOWORD(selection), 0u);
    EXPECT_EQ(HIWORD(selection), 3u) << "the text typed, selected";
}

// A heading of an OLAP grid offers in its pickers the members of its level that the grid shows, as the cube has them.
TEST(HighlightingOlapHeadings, ThePickersOfferTheMembersOfTheHeadingsLevel)
{
    installHighlightingFolder(true);
    test::SalesCube sales{test::SalesDatabase::sqlite};
    test::OlapGridReport report{sales};
    RDFieldObject* heading = nullptr;
    report.grid->forEachContainedObject([&](RDReportObject& object) {
        auto* field = dynamic_cast<RDFieldObject*>(&object);
        if (!heading && field && field->getFieldDefinition() && field->getFieldDefinition()->isOlapGenerationField())
            heading = field;
    });
    ASSERT_TRUE(heading);
    DialogDriver driver;
    Lines picked;
    bool pickerShown = false;
    driver.then([&](HWND dialog) {
        press(dialog, highlightingNewButton);
        pickerShown = IsWindowVisible(GetDlgItem(dialog, highlightingLowerPicker)) != FALSE;
        picked = test::comboEntries(dialog, highlightingLowerPicker);
        DialogDriver::click(dialog, IDCANCEL);
    });
    DesignerDialogRequest request(*report.document, nullptr);
    request.object = heading;
    driver.startOnNextDialog();
    ASSERT_OK(openDesignerDialog(DialogId::highlightingExpert, request));
    installHighlightingFolder(false);
    std::vector<std::wstring> members;
    ASSERT_OK(listMemberNames(static_cast<const RDOlapGenerationFieldDefinition&>(*heading->getFieldDefinition()),
                              *heading, members));
    Lines regions;
    for (const std::string& region : sales.rows("SELECT DISTINCT region FROM customers ORDER BY region"))
        regions.emplace_back(region.begin(), region.end());
    EXPECT_EQ(members, regions) << "the heading is the grid's first level";
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(picked, regions);
}

} // namespace
} // namespace zentyr::ui
