// A seeded round of the Format Editor: random values set on random controls of the Common and Border pages (the
// border's colour one of the colour picker's sixteen, chosen in its popup), for random selections of fields and
// texts, then OK. The report saved after the sheet's command equals the report that
// the same values set through each object's automation properties give, and the command's undo gives back the bytes
// from before.
// ZENTYR_FORMAT_SHEET_SEED runs a round again; ZENTYR_FORMAT_SHEET_ROUNDS makes it longer.

#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "automation/proxies/RDReportObjectProxy.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/formatsheet/FormatSheetFixture.h"
#include "tests/harness/RandomSeed.h"
#include "tests/ui/ColourPickerUser.h"
#include "ui/dialogs/ControlBindings.h"
#include "ui/format-pages/FormatPageIds.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <cstdlib>
#include <functional>
#include <random>

namespace zentyr::ui::test {
namespace {

constexpr wchar_t seedVariable[] = L"ZENTYR_FORMAT_SHEET_SEED";
constexpr int defaultRounds = 12;
constexpr int objectsInReport = 5;
// An upper bound on draws, not on distinct controls: a control drawn twice counts once.
constexpr int largestChangesInRound = 4;

/// A control that a round may set: its page, its id, how many values it takes, and what a value means for an
/// object's own formats.
struct Knob
{
    // The index that selects the page in the sheet, so it has to follow the order of the sheet's
    // tabs.
    int page;
    int id;
    // Decides how a step sets the control: a check box is ticked and clicked, a choice is selected
    // in its list. The colour picker is a choice too, but is told apart by its id.
    ControlKind kind;
    // Values run from 0 to one less than this, so a check box has 2 and draws 0 or 1.
    int values;
    // A plain function pointer, so the table's lambdas can capture nothing. A failed ASSERT inside
    // one leaves that lambda alone; the failure is recorded and the round goes on.
    void (*apply)(RDReportObject& object, int value);
    /// What the value does to a border, for a knob of the Border page.
    void (*onBorder)(RDAdornmentType& border, int value) = nullptr;
};

constexpr int commonPage = 0;
constexpr int borderPage = 1;

/// The object's automation object, as a script sets its properties.
ComPtr<IReportObject> automationOf(RDReportObject& object)
{
    // The test creates its InstalledProxies before the first call here.
    return object.getProxyInterface<IReportObject>();
}

// VARIANT_TRUE is -1, so a drawn 1 cannot be passed on as it is.
VARIANT_BOOL flagOf(int value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The drawn value is an index into the picker's table. The popup step, the automation property and
// the border's trial copy all resolve it here, so they agree on the colour.
COLORREF pickerColourOf(int value)
{
    return pickerColours()[static_cast<std::size_t>(value)].colour;
}

// One number serves both sides of the comparison. For a line list, 3 selects the entry at index 3
// and is also cast to ZTLineStyle and LineStyle, so the list's order and both enumerations must
// agree. A new row also changes what an old seed draws.
const Knob knobs[] = {
    {commonPage, commonSuppressCheck, ControlKind::check, 2,
     [](RDReportObject& object, int value) { ASSERT_EQ(automationOf(object)->put_Suppress(flagOf(value)), S_OK); }},
    {commonPage, commonKeepTogetherCheck, ControlKind::check, 2,
     [](RDReportObject& object, int value) { ASSERT_EQ(automationOf(object)->put_KeepTogether(flagOf(value)), S_OK); }},
    {commonPage, commonCloseBorderCheck, ControlKind::check, 2,
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_CloseAtPageBreak(flagOf(value)), S_OK);
     }},
    {borderPage, borderLeftList, ControlKind::choice, 5,
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_LeftLineStyle(static_cast<ZTLineStyle>(value)), S_OK);
     },
     [](RDAdornmentType& border, int value) { border.leftLineStyle = static_cast<LineStyle>(value); }},
    {borderPage, borderRightList, ControlKind::choice, 5,
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_RightLineStyle(static_cast<ZTLineStyle>(value)), S_OK);
     },
     [](RDAdornmentType& border, int value) { border.rightLineStyle = static_cast<LineStyle>(value); }},
    {borderPage, borderTopList, ControlKind::choice, 5,
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_TopLineStyle(static_cast<ZTLineStyle>(value)), S_OK);
     },
     [](RDAdornmentType& border, int value) { border.topLineStyle = static_cast<LineStyle>(value); }},
    {borderPage, borderBottomList, ControlKind::choice, 5,
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_BottomLineStyle(static_cast<ZTLineStyle>(value)), S_OK);
     },
     [](RDAdornmentType& border, int value) { border.bottomLineStyle = static_cast<LineStyle>(value); }},
    {borderPage, borderShadowCheck, ControlKind::check, 2,
     [](RDReportObject& object, int value) { ASSERT_EQ(automationOf(object)->put_HasDropShadow(flagOf(value)), S_OK); },
     [](RDAdornmentType& border, int value) { border.dropShadow = value != 0; }},
    {borderPage, borderColourPicker, ControlKind::choice, static_cast<int>(pickerColourCount),
     [](RDReportObject& object, int value) {
         ASSERT_EQ(automationOf(object)->put_BorderColor(static_cast<OLE_COLOR>(pickerColourOf(value))), S_OK);
     },
     [](RDAdornmentType& border, int value) { border.borderColour = pickerColourOf(value); }},
};

/// The same objects in two reports: one that the sheets format, and one whose objects take the values through their
/// automation objects.
struct Pair
{
    // The generator comes by reference because the rounds go on drawing from the same sequence.
    // The kinds are drawn once, before either report is filled, so both get the same objects in
    // the same order and an index means the same object in each.
    explicit Pair(std::mt19937& random)
    {
        for (int at = 0; at < objectsInReport; ++at)
            kinds.push_back(static_cast<int>(random() % 3));
        for (zentyr::test::TestReport* report : {&sheets, &direct}) {
            std::vector<RDReportObject*>& placed = report == &sheets ? sheetObjects : directObjects;
            for (const int kind : kinds) {
                RDSection& section = report->detail();
                if (kind == 0)
                    placed.push_back(&report->placeField(section, report->column(L"Orders.Amount")));
                else if (kind == 1)
                    placed.push_back(&report->placeField(section, report->column(L"Orders.Customer")));
                else
                    placed.push_back(&report->place(RDTextObject::createTextObject(section, L"Text"), section));
            }
        }
    }

    // 0 is a field on Orders.Amount, 1 a field on Orders.Customer, 2 a text object. Failure
    // messages print these numbers.
    std::vector<int> kinds;
    zentyr::test::TestReport sheets;
    zentyr::test::TestReport direct;
    // Plain pointers to objects placed in the reports above, index for index with the kinds.
    std::vector<RDReportObject*> sheetObjects;
    std::vector<RDReportObject*> directObjects;
};

// Ends the session save that goes with records() before handing the bytes back, so that repeated
// calls in a round start alike.
std::vector<std::byte> savedBytes(const zentyr::test::TestReport& report)
{
    std::vector<std::byte> bytes = report.records();
    report.definition().getDatabaseDefinition()->endSessionSave();
    return bytes;
}

/// The bytes around the first place where the two saved forms differ, for a failure's message.
std::string whereTheyDiffer(const std::vector<std::byte>& one, const std::vector<std::byte>& other)
{
    // The search stops at the end of the shorter form. If one is the beginning of the other, the
    // place told is the shorter one's length.
    const std::size_t at = static_cast<std::size_t>(std::ranges::mismatch(one, other).in1 - one.begin());
    const auto around = [at](const std::vector<std::byte>& bytes) {
        std::string hex;
        // Shows up to 24 bytes before the difference and 40 from it on. The bar follows the last
        // equal byte: with a difference at 2, the bytes 01 02 03 read as 01 02|03. A difference at
        // 0 has no bar.
        for (std::size_t index = at > 24 ? at - 24 : 0; index < std::min(bytes.size(), at + 40); ++index) {
            char two[4];
            std::snprintf(two, sizeof two, "%02x", static_cast<unsigned>(bytes[index]));
            hex += two;
            hex += index + 1 == at ? "|" : " ";
        }
        return hex;
    };
    return "at byte " + std::to_string(at) + " of " + std::to_string(one.size()) + " and " +
           std::to_string(other.size()) + "\n" + around(one) + "\n" + around(other);
}

// _wtoi gives 0 for a text that is no number, so such a value falls back to the default of 12, as
// do zero and negative counts.
int roundCount()
{
    const wchar_t* given = _wgetenv(L"ZENTYR_FORMAT_SHEET_ROUNDS");
    const int rounds = given ? _wtoi(given) : 0;
    return rounds > 0 ? rounds : defaultRounds;
}

TEST(FormatSheetRound, RandomValuesOnRandomSelectionsGiveTheReportThatTheSameValuesThroughAutomationGive)
{
    zentyr::test::InstalledProxies proxies;
    ScriptedUser user;
    installFormatDialogsFolder(true);
    const std::uint32_t seed = zentyr::test::printedSeed(seedVariable, "format sheet");
    SCOPED_TRACE(testing::Message() << "format sheet seed " << seed);
    // The sequence of mt19937 is fixed by the C++ standard, and values are taken from it by
    // remainder, not through a library distribution, whose results may vary. Adding or moving a
    // draw changes what a known seed replays.
    std::mt19937 random(seed);
    Pair pair(random);
    const int rounds = roundCount();
    std::string history;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        std::vector<std::size_t> chosen;
        for (std::size_t at = 0; at < pair.kinds.size(); ++at)
            if (random() % 2 == 0)
                chosen.push_back(at);
        // The editor needs at least one object, so an empty selection gets one drawn for it.
        if (chosen.empty())
            chosen.push_back(random() % pair.kinds.size());
        struct Change
        {
            const Knob* knob;
            int value;
        };
        std::vector<Change> changes;
        const int count = 1 + static_cast<int>(random() % largestChangesInRound);
        for (int at = 0; at < count; ++at) {
            const Knob& knob = knobs[random() % std::size(knobs)];
            // A control drawn again loses its earlier value and moves to the end. Two values for
            // one control could otherwise be swapped by the partition below, leaving the
            // automation side with a different last value than the sheet.
            std::erase_if(changes, [&](const Change& change) { return change.knob == &knob; });
            changes.push_back({&knob, static_cast<int>(random() % static_cast<unsigned>(knob.values))});
        }

        DialogDriver driver;
        // No page has this index, so the first change always selects its page. The selection is a
        // step of its own, which lets the page be shown before the next step asks for it. The name
        // hides the helper function, hence the qualified call below.
        int shownPage = -1;
        for (const Change& change : changes) {
            if (change.knob->page != shownPage) {
                const int page = change.knob->page;
                driver.then([page](HWND sheet) { PropSheet_SetCurSel(sheet, nullptr, page); });
                shownPage = page;
            }
            // The change is captured by value, as the steps run later, once the dialog is open.
            driver.then([change](HWND sheet) {
                HWND page = zentyr::test::shownPage(sheet);
                if (change.knob->kind == ControlKind::check)
                    setCheck(page, change.knob->id, change.value ? BST_CHECKED : BST_UNCHECKED);
                else if (change.knob->id == borderColourPicker)
                    zentyr::test::pickNamedColour(page, change.knob->id, pickerColourOf(change.value));
                else
                    choose(page, change.knob->id, change.value);
            });
        }
        driver.then([](HWND sheet) { DialogDriver::click(sheet, IDOK); });
        driver.startOnNextDialog();
        DesignerDialogRequest request(*pair.sheets.document, nullptr);
        for (const std::size_t at : chosen)
            request.objects.push_back(pair.sheetObjects[at]);
        // Taken before the sheet runs, as the bytes that the undo must give back.
        const std::vector<std::byte> before = savedBytes(pair.sheets);
        ASSERT_EQ(dialogRegistry().run(DialogId::formatObjects, request), Status::ok);
        // Kept in a flag because the command is moved away next. A run may succeed without making
        // a command, and then there is nothing to do or undo in this round.
        const bool commanded = request.command != nullptr;
        if (commanded)
            ASSERT_EQ(pair.sheets.document->history().doCommand(std::move(request.command)), Status::ok);

        for (const std::size_t at : chosen) {
            RDReportObject& object = *pair.directObjects[at];
            // The sheet gives the object its new border at once. A script that sets it a side at a time, a side that
            // grows before another shrinks, reaches past that border on the way and grows the section further than
            // the border needs: what draws less goes first.
            const auto drawsLess = [&object](const Change& change) {
                if (!change.knob->onBorder)
                    return true;
                // Tries the change on a copy of the border and compares the rectangles around the
                // object. It draws less if no edge moves outwards; an unchanged rectangle, as
                // after a new colour, counts too. Where the left line goes and a right one comes,
                // the left is set first.
                RDAdornmentType border(object.getAdornment());
                change.knob->onBorder(border, change.value);
                const TwipsRect now = object.getOuterRect();
                const TwipsRect then = border.getOuterRect(object.getRect());
                return then.left >= now.left && then.top >= now.top && then.right <= now.right &&
                       then.bottom <= now.bottom;
            };
            std::vector<Change> ordered = changes;
            // All changes are judged against the object as it stands before the first is applied.
            // Within the two groups the sheet's order is kept.
            std::ranges::stable_partition(ordered, drawsLess);
            for (const Change& change : ordered)
                change.knob->apply(object, change.value);
        }
        const std::vector<std::byte> formatted = savedBytes(pair.sheets), straight = savedBytes(pair.direct);
        std::string told = "objects";
        // Reads as index:kind, so 3:2 is the fourth object, a text. The controls follow as
        // id=value.
        for (const std::size_t at : chosen)
            told += " " + std::to_string(at) + ":" + std::to_string(pair.kinds[at]);
        told += "; controls";
        for (const Change& change : changes)
            told += " " + std::to_string(change.knob->id) + "=" + std::to_string(change.value);
        // Added before the comparison, so the undo's failure message further down includes the
        // current round as well as those before it.
        history += "\nround " + std::to_string(round) + ": " + told;
        if (formatted != straight) {
            // Runs after a mismatch alone, to put names to the bytes: borders, options, places and
            // the section's height. The first object's option table serves for both, since objects
            // at one index are of one kind.
            for (std::size_t at = 0; at < pair.kinds.size(); ++at) {
                const RDReportObject& one = *pair.sheetObjects[at];
                const RDReportObject& two = *pair.directObjects[at];
                if (!(one.getAdornment().getValues() == two.getAdornment().getValues()))
                    told += "; border of " + std::to_string(at);
                const std::span<const OptionRow> rows = one.getObjectFormat().getTable().options;
                for (std::size_t row = 0; row < rows.size(); ++row)
                    if (!(rows[row].access.get(one.getObjectFormat()) == rows[row].access.get(two.getObjectFormat())))
                        told += "; option " + std::to_string(row) + " of " + std::to_string(at) + ": " +
                                std::to_string(rows[row].access.get(one.getObjectFormat()).number) + " against " +
                                std::to_string(rows[row].access.get(two.getObjectFormat()).number);
                if (!(one.getRect() == two.getRect()))
                    told += "; place of " + std::to_string(at);
            }
            if (pair.sheets.detail().getHeight() != pair.direct.detail().getHeight())
                told += "; detail height " + std::to_string(pair.sheets.detail().getHeight()) + " against " +
                        std::to_string(pair.direct.detail().getHeight());
            told += "\n" + whereTheyDiffer(formatted, straight);
            FAIL() << "the sheet and the automation differ: " << told;
        }

        // Every other round is undone, and the next starts from the bytes before it.
        if (round % 2 == 1 && commanded) {
            // Rounds 1, 3, 5 and so on come here. Without a command of its own, a round would undo
            // an earlier one's. The redo is needed for what follows, not just as a check: the
            // automation report keeps its values, so the next round must start from the formatted
            // state to stay comparable.
            const std::vector<std::byte> after = savedBytes(pair.sheets);
            ASSERT_EQ(pair.sheets.document->history().undo(), Status::ok);
            const std::vector<std::byte> undone = savedBytes(pair.sheets);
            ASSERT_TRUE(undone == before)
                << "the undo does not give back the bytes from before, " << whereTheyDiffer(undone, before) << history;
            ASSERT_EQ(pair.sheets.document->history().redo(), Status::ok);
            ASSERT_EQ(savedBytes(pair.sheets), after);
        }
    }
    installFormatDialogsFolder(false);
}

} // namespace
} // namespace zentyr::ui::test
