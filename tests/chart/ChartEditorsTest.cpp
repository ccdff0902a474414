// The chart library's editor dialogs, driven by control id over graphs of the engine module that the dialogs reach,
// as a designer's chart reaches them: each OK writes what the user changed and nothing else, each Cancel or refusal
// leaves the graph as it was.
#include "companions/chart/dialogs/ChartEditorIds.h"
#include "interfaces/ChartLibrary.h"
#include "tests/chart/ChartEditorPrompts.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

using namespace zentyr::test;

// Drives real editor dialogs over a live graph and then reads the graph's attributes back through
// the engine. The ChartEditors fixture owns both modules and the graph; its edit method queues the
// user's steps, calls the prompt and returns the prompt's answer, 1 after OK and 0 after Cancel in
// these tests. Steps run while the prompt is still executing, so checks on controls sit inside the
// steps and checks on the graph come after the prompt has returned. An attribute that was not
// written reads as unset, which is how the tests prove that an editor left something alone.
constexpr int16_t any = -3;

using chart_prompts::entryOf;
using chart_prompts::Prompt;
namespace prompts = chart_prompts;

/// Chooses an entry of a drop-down list as the user does, telling the dialog.
void choose(HWND dialog, int combo, int entry)
{
    // CB_SETCURSEL sends no notification to the parent, so CBN_SELCHANGE is sent by hand; without
    // it the dialog would not learn of the choice and could not, for example, load another text's
    // font.
    SendDlgItemMessageW(dialog, combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, combo)));
}
void check(HWND dialog, int id, bool on)
{
    // CheckDlgButton changes only the button's look, so the click is reported separately. The
    // state is set first because the dialog may read the button while it handles the click.
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Owns the two modules and the graph for one test. The modules load as members, before SetUp runs,
// and the destructor releases whatever was obtained, so a SetUp that stops at an assertion still
// cleans up.
struct ChartEditors : ::testing::Test
{
    HMODULE engine = LoadLibraryW(L"kcxsdk80.dll");
    HMODULE dialogs = LoadLibraryW(L"kcxdlg.dll");
    TDGGraph graph = nullptr;

    void SetUp() override
    {
        ASSERT_NE(engine, nullptr);
        ASSERT_NE(dialogs, nullptr);
        // Two series in three groups, the size that the data editor is later expected to show.
        // SetUp overwrites the pointer without freeing it, so whoever calls it again must free the
        // old graph first.
        graph = chart_prompts::makeGraph(engine, 2, 3);
        ASSERT_NE(graph, nullptr);
    }
    ~ChartEditors() override
    {
        // The graph goes first, since freeing it needs code in the engine.
        if (graph)
            entryOf<decltype(&FreeGraphPtr)>(engine, "FreeGraphPtr")(graph);
        // The dialogs are released ahead of the engine that they work on.
        if (dialogs)
            FreeLibrary(dialogs);
        if (engine)
            FreeLibrary(engine);
    }

    /// The attribute of the item, or of the whole graph; false when the graph holds none.
    bool attribute(int16_t number, TDGAttrValue& value, int16_t object = any)
    {
        // The engine answers 0 when it holds the attribute. Positions that the caller does not
        // narrow are passed as any, so without an object the question is about the whole graph.
        return entryOf<decltype(&GetGraphAttr)>(engine, "GetGraphAttr")(graph, 0, number, object, any, any, &value) ==
               0;
    }
    int16_t word(int16_t number, int index, int16_t object = any)
    {
        // Zeroed first, so an unset attribute gives a reported failure and a defined value instead
        // of stray memory.
        TDGAttrValue value{};
        EXPECT_TRUE(attribute(number, value, object)) << "attribute " << number << " is set";
        return value.s[index];
    }
    bool isSet(int16_t number, int16_t object = any)
    {
        TDGAttrValue value{};
        return attribute(number, value, object);
    }
    // Changes one word of a graph-wide attribute. The present value is read first so that its
    // other words are written back as they were; the result of that read is ignored because the
    // attribute may not be set yet.
    void setWord(int16_t number, int index, int16_t word)
    {
        TDGAttrValue value{};
        attribute(number, value);
        value.s[index] = word;
        entryOf<decltype(&SetGraphAttrSI)>(engine, "SetGraphAttrSI")(graph, 0, number, &value);
    }
    std::string title(const char* entry)
    {
        // The getter is given no length, so the buffer must have the full capacity that the
        // engine's texts can take.
        char text[kChartTextCapacity]{};
        entryOf<int16_t(WINAPI*)(TDGGraph, char*)>(engine, entry)(graph, text);
        return text;
    }
    void setTitle(const char* entry, const char* text)
    {
        entryOf<int16_t(WINAPI*)(TDGGraph, const char*)>(engine, entry)(graph, text);
    }

    /// Runs the prompt with the user's steps, then OK or Cancel; its answer.
    int32_t edit(const Prompt& prompt, DialogDriver::Step user, int button = IDOK)
    {
        // The prompt returns only once its dialog has closed, so the steps and the closing click
        // are queued and the driver is started before the call; nothing placed after the call
        // could reach the dialog.
        DialogDriver driver;
        driver.then(std::move(user));
        driver.then([button](HWND dialog) { DialogDriver::click(dialog, button); });
        driver.startOnNextDialog();
        // A copy is passed by address, so a prompt that swapped the graph would show up below, and
        // the fixture would still hold the pointer it has to free.
        void* shown = graph;
        const int32_t answer = prompt(dialogs, nullptr, &shown);
        EXPECT_EQ(shown, graph) << "the dialogs edit the graph in place";
        // Two steps: the user's and the closing click. A prompt that returned without showing a
        // dialog would fail here even if its answer matched.
        EXPECT_EQ(driver.stepsRun(), 2u) << "the dialog was shown and driven";
        return answer;
    }
};

// One editor's round trip: user acts on the open dialog, judge looks at the graph after OK. The
// judge receives the fixture as an argument because the lambdas capture nothing.
struct EditCase
{
    const char* name;
    Prompt prompt;
    DialogDriver::Step user;
    std::function<void(ChartEditors&)> judge;
};

TEST_F(ChartEditors, EachEditorWritesTheLookThatItsControlsWereGiven)
{
    const EditCase cases[] = {
        {"titles", prompts::titles,
         [](HWND dialog) {
             SetDlgItemTextW(dialog, titleTitleEdit, L"Umsätze nach Region");
             SetDlgItemTextW(dialog, titleFootnoteEdit, L"Unaudited");
             SetDlgItemTextW(dialog, titleFirstValueEdit, L"Amount");
         },
         [](ChartEditors& f) {
             // The dialog takes UTF-16 and the engine returns UTF-8, so the single letter ä comes
             // back as the two bytes C3 A4.
             EXPECT_EQ(f.title("GetGraphTitle"), "Ums\xC3\xA4tze nach Region");
             EXPECT_EQ(f.title("GetGraphFootNote"), "Unaudited");
             EXPECT_EQ(f.title("GetGraphY1AxisTitle"), "Amount");
             // The subtitle was not typed, so it must still be empty.
             EXPECT_EQ(f.title("GetGraphSubTitle"), "");
         }},
        {"options", prompts::options,
         [](HWND dialog) {
             check(dialog, chartOptionsLegendCheck, false);
             choose(dialog, chartOptionsLegendPlaceCombo, 2);
             check(dialog, chartOptionsValueLabelsCheck, true);
         },
         [](ChartEditors& f) {
             EXPECT_EQ(f.word(116, 0), 0);
             // The stored place is one more than the list index: entry 2 is kept as 3. The reading
             // test below checks the other direction, where a stored 2 selects entry 1.
             EXPECT_EQ(f.word(644, 0), 3) << "below the chart";
             // The value labels are kept on object 8 and not on the whole graph, so the object has
             // to be named to find them.
             EXPECT_EQ(f.word(113, 0, 8), 1) << "the risers show their values, not their groups";
         }},
        {"series", prompts::series,
         [](HWND dialog) {
             SetDlgItemTextW(dialog, seriesOptionsGapEdit, L"55");
             SetDlgItemTextW(dialog, seriesOptionsMarkerSizeEdit, L"1000");
             check(dialog, seriesOptionsLineMarkersCheck, false);
         },
         [](ChartEditors& f) {
             EXPECT_EQ(f.word(11, 0), 55);
             EXPECT_EQ(f.word(61, 0), 1000);
             EXPECT_EQ(f.word(96, 1), 2) << "lines without markers";
         }},
        {"grid and scale", prompts::grid,
         [](HWND dialog) {
             check(dialog, gridMinorCheck, true);
             SetDlgItemTextW(dialog, gridDivisionsEdit, L"5");
             // The range fields are disabled until the fixed range is switched on, so the box is
             // ticked before they are filled, in the order a user is forced into.
             check(dialog, gridManualRangeCheck, true);
             SetDlgItemTextW(dialog, gridLowestEdit, L"-12.5");
             SetDlgItemTextW(dialog, gridHighestEdit, L"250");
         },
         [](ChartEditors& f) {
             EXPECT_EQ(f.word(40, 0), 1) << "the major lines stay";
             EXPECT_EQ(f.word(40, 1), 1);
             EXPECT_EQ(f.word(40, 2), 1) << "divided by number";
             EXPECT_EQ(f.word(40, 3), 5);
             TDGAttrValue value{};
             ASSERT_TRUE(f.attribute(93, value));
             TDGAxisRangeRecord range;
             // The attribute is a block of raw bytes; copying it into the record avoids reading it
             // through a pointer of another type. Both limits, -12.5 and 250, are exact in binary,
             // so plain equality holds.
             std::memcpy(&range, value.bytes, sizeof range);
             EXPECT_EQ(range.manual, 1);
             EXPECT_EQ(range.minimum, -12.5);
             EXPECT_EQ(range.maximum, 250.0);
         }},
        {"types", prompts::types,
         [](HWND dialog) {
             wchar_t caption[64]{};
             GetWindowTextW(dialog, caption, 64);
             EXPECT_STREQ(caption, L"Chart Type");
             EXPECT_EQ(SendDlgItemMessageW(dialog, chartTypeList, LB_GETCURSEL, 0, 0), 0) << "bars side by side";
             // LB_SETCURSEL notifies nobody, so this case also relies on OK reading the list's
             // selection itself.
             SendDlgItemMessageW(dialog, chartTypeList, LB_SETCURSEL, 7, 0);
         },
         [](ChartEditors& f) {
             EXPECT_EQ(f.word(585, 0), 4) << "a pie";
             EXPECT_EQ(f.word(585, 1), 0);
             EXPECT_FALSE(f.isSet(62)) << "the direction was not touched";
         }},
        {"gallery", prompts::gallery,
         [](HWND dialog) {
             wchar_t caption[64]{};
             GetWindowTextW(dialog, caption, 64);
             EXPECT_STREQ(caption, L"Chart Gallery");
             check(dialog, chartTypeHorizontalCheck, true);
         },
         [](ChartEditors& f) {
             EXPECT_EQ(f.word(62, 0), 0) << "horizontal";
             // The counterpart of the types case: there the kind was written and the direction
             // left unset, here it is the reverse.
             EXPECT_FALSE(f.isSet(585)) << "the kind stays as it was";
         }},
        {"formatting", prompts::formatting,
         [](HWND dialog) {
             // No size is stored yet, so the editor shows a default, which differs by text: 16 for
             // the title here, 11 for the legend below.
             EXPECT_EQ(DialogDriver::text(dialog, formattingPointsEdit), L"16") << "the title's size, unset";
             SetDlgItemTextW(dialog, formattingPointsEdit, L"20");
             // Switching the text must keep the 20 just typed for the title, although OK comes
             // only after the legend has been edited.
             choose(dialog, formattingObjectCombo, 3);
             EXPECT_EQ(DialogDriver::text(dialog, formattingPointsEdit), L"11") << "the legend's";
             SetDlgItemTextW(dialog, formattingFaceEdit, L"Courier New");
             check(dialog, formattingItalicCheck, true);
         },
         [](ChartEditors& f) {
             TDGAttrValue value{};
             ASSERT_TRUE(f.attribute(583, value, 5)) << "the title's size was kept when the legend was chosen";
             // The size is stored in hundredths of a millimetre: an inch is 2540 of them and 72
             // points, so 20 points give 705.56, rounded to 706.
             EXPECT_EQ(value.l[0], std::lround(20 * 2540.0 / 72));
             EXPECT_FALSE(f.isSet(584, 5)) << "nor its style";
             // List entries and object numbers differ: entry 3, the legend, is object 9, while
             // entry 0, the title, is object 5.
             ASSERT_TRUE(f.attribute(576, value, 9));
             TDGFontFaceRecord face;
             std::memcpy(&face, value.bytes, sizeof face);
             EXPECT_STREQ(face.face, L"Courier New");
             EXPECT_EQ(f.word(584, 0, 9), TDGFontItalic);
             EXPECT_FALSE(f.isSet(583, 9)) << "the legend's size was not changed";
         }},
        {"model presets", prompts::model,
         [](HWND dialog) { SendDlgItemMessageW(dialog, modelPresetList, LB_SETCURSEL, 1, 0); },
         [](ChartEditors& fixture) { EXPECT_EQ(fixture.word(21, 0), 1); }},
        {"view angles", prompts::viewAngle,
         [](HWND dialog) { SendDlgItemMessageW(dialog, viewAngleList, LB_SETCURSEL, 2, 0); },
         [](ChartEditors& fixture) { EXPECT_EQ(fixture.word(336, 0), 10); }},
        {"data", prompts::data,
         [](HWND dialog) {
             // The counts come from the graph that SetUp made.
             EXPECT_EQ(DialogDriver::text(dialog, dataSizeLabel), L"2 series in 3 groups");
             EXPECT_EQ(IsDlgButtonChecked(dialog, dataBySeriesRadio), BST_CHECKED);
             // Moves the mark within the radio group without a click notification, so the new
             // choice is found when OK reads the buttons.
             CheckRadioButton(dialog, dataBySeriesRadio, dataByGroupsRadio, dataByGroupsRadio);
         },
         [](ChartEditors& fixture) { EXPECT_EQ(fixture.word(549, 0), 2); }},
    };
    for (const EditCase& each : cases) {
        SCOPED_TRACE(each.name);
        // A fresh graph for every case, because the checks for unset attributes would fail on what
        // an earlier editor wrote. The old one is freed first, as SetUp just replaces the pointer.
        entryOf<decltype(&FreeGraphPtr)>(engine, "FreeGraphPtr")(graph);
        SetUp();
        EXPECT_EQ(edit(each.prompt, each.user), 1);
        each.judge(*this);
    }
}

TEST_F(ChartEditors, TheEditorsShowTheGraphsLookAndOkWithoutAChangeWritesNothing)
{
    setTitle("SetGraphTitle", "Q1");
    // These values are set through the engine, not a dialog, so the test shows that the options
    // editor reads what is already there.
    setWord(116, 0, 0);
    setWord(644, 0, 2);
    EXPECT_EQ(edit(prompts::titles, [](HWND dialog) { EXPECT_EQ(DialogDriver::text(dialog, titleTitleEdit), L"Q1"); }),
              1);
    EXPECT_EQ(edit(prompts::options,
                   [](HWND dialog) {
                       EXPECT_EQ(IsDlgButtonChecked(dialog, chartOptionsLegendCheck), BST_UNCHECKED);
                       EXPECT_EQ(SendDlgItemMessageW(dialog, chartOptionsLegendPlaceCombo, CB_GETCURSEL, 0, 0), 1);
                       EXPECT_EQ(IsDlgButtonChecked(dialog, chartOptionsValueLabelsCheck), BST_UNCHECKED);
                   }),
              1);
    EXPECT_EQ(edit(prompts::grid,
                   [](HWND dialog) {
                       EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, gridLowestEdit))) << "no fixed range";
                   }),
              1);
    EXPECT_EQ(title("GetGraphTitle"), "Q1");
    // 116 and 644 are missing from the list because the test set them itself. 113 is asked for on
    // object 8, where the options editor writes it; a graph-wide question could miss a stray
    // write.
    for (int16_t untouched : {113, 40, 93, 585, 62, 11})
        EXPECT_FALSE(isSet(untouched, untouched == 113 ? 8 : any)) << untouched;
}

TEST_F(ChartEditors, CancelLeavesTheGraphAsItWas)
{
    setTitle("SetGraphTitle", "Q1");
    EXPECT_EQ(edit(prompts::titles, [](HWND dialog) { SetDlgItemTextW(dialog, titleTitleEdit, L"Q2"); }, IDCANCEL), 0);
    EXPECT_EQ(title("GetGraphTitle"), "Q1");
    EXPECT_EQ(edit(prompts::options, [](HWND dialog) { check(dialog, chartOptionsLegendCheck, false); }, IDCANCEL), 0);
    // Unset, not merely unchanged in value: a cancelled edit must not even store the default.
    EXPECT_FALSE(isSet(116));
}

// A value that cannot be kept is refused with its reason and the focus on it; the dialog stays open and the graph
// unchanged until the user mends it or cancels.
TEST_F(ChartEditors, AValueThatCannotBeKeptIsRefusedAndNothingIsWritten)
{
    // One refused entry: control is the field that must get the focus, and untouched is an
    // attribute that must still be unset after the attempt.
    struct Refusal
    {
        const char* name;
        Prompt prompt;
        DialogDriver::Step user;
        int control;
        const wchar_t* message;
        int16_t untouched;
    };
    // The entries sit at the edges of the rules: 101 is the first gap above 100, and a range from
    // 100 to 100 fails because equal limits are not enough. The range case watches 40, the grid
    // lines, whose change was acceptable by itself, so one refused field holds back the whole
    // dialog.
    const Refusal refusals[] = {
        {"gap", prompts::series, [](HWND dialog) { SetDlgItemTextW(dialog, seriesOptionsGapEdit, L"101"); },
         seriesOptionsGapEdit, L"The gap between bars must be a whole number from 0 to 100.", 11},
        {"range", prompts::grid,
         [](HWND dialog) {
             check(dialog, gridMinorCheck, true);
             check(dialog, gridManualRangeCheck, true);
             SetDlgItemTextW(dialog, gridLowestEdit, L"100");
             SetDlgItemTextW(dialog, gridHighestEdit, L"100");
         },
         gridHighestEdit, L"The highest value must be greater than the lowest.", 40},
        {"not a number", prompts::grid,
         [](HWND dialog) {
             check(dialog, gridManualRangeCheck, true);
             SetDlgItemTextW(dialog, gridLowestEdit, L"ten");
         },
         gridLowestEdit, L"The lowest value must be a number.", 93},
        {"font", prompts::formatting, [](HWND dialog) { SetDlgItemTextW(dialog, formattingFaceEdit, L""); },
         formattingFaceEdit, L"The font must be named, in at most 29 letters.", 576},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        DialogDriver driver;
        driver.then(refusal.user);
        driver.then([](HWND dialog) { DialogDriver::click(dialog, IDOK); });
        // Capturing by reference is sound here, since the step runs inside the prompt call below,
        // while refusal is still alive.
        driver.then([&](HWND dialog) {
            EXPECT_EQ(DialogDriver::text(dialog, chartEditorMessageLabel), refusal.message);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, refusal.control));
            DialogDriver::click(dialog, IDCANCEL);
        });
        driver.startOnNextDialog();
        void* shown = graph;
        // The answer is 0 because Cancel finally closes the dialog, after OK was refused.
        EXPECT_EQ(refusal.prompt(dialogs, nullptr, &shown), 0);
        // The third step can run only if the dialog outlived the click on OK.
        EXPECT_EQ(driver.stepsRun(), 3u);
        // The font is looked up on object 5, the title, which the formatting editor shows first
        // when nothing is selected.
        EXPECT_FALSE(isSet(refusal.untouched, refusal.untouched == 576 ? 5 : any));
    }
}

// The formatting editor opens on the text that the user selected in the chart.
TEST_F(ChartEditors, FormattingShowsTheFontOfTheSelectedText)
{
    setTitle("SetGraphFootNote", "Unaudited");
    const TDGDrawEnv environment = entryOf<decltype(&AllocDrawEnvPtr)>(engine, "AllocDrawEnvPtr")(0, 0);
    ASSERT_NE(environment, nullptr);
    // A memory device context, so the layout needs no window and nothing reaches the screen.
    const HDC dc = CreateCompatibleDC(nullptr);
    const RECT rect{0, 0, 500, 360};
    entryOf<decltype(&DESetPortInfo)>(engine, "DESetPortInfo")(environment, dc, 1);
    entryOf<decltype(&DESetDestRect)>(engine, "DESetDestRect")(environment, &rect);
    // The environment must have its device context and rectangle before this run, and the run
    // precedes the selection, which addresses an item of the laid-out graph.
    EXPECT_EQ(entryOf<decltype(&DryRunTheGraph)>(engine, "DryRunTheGraph")(environment, graph, 1, 1, 1), 0);
    TDGList selection = entryOf<decltype(&Select_AllocList)>(engine, "Select_AllocList")();
    // Object 3 is the footnote; the editor has to turn it into list entry 2.
    const TDGItemAddress footnote{3, any, any};
    ASSERT_NE(entryOf<decltype(&Select_AddItem)>(engine, "Select_AddItem")(selection, environment, &footnote), nullptr);

    DialogDriver driver;
    driver.then([](HWND dialog) {
        EXPECT_EQ(SendDlgItemMessageW(dialog, formattingObjectCombo, CB_GETCURSEL, 0, 0), 2) << "the footnote";
        EXPECT_EQ(DialogDriver::text(dialog, formattingPointsEdit), L"10");
        SetDlgItemTextW(dialog, formattingPointsEdit, L"9");
        // The click is part of the same step, so only one step is counted below.
        DialogDriver::click(dialog, IDOK);
    });
    driver.startOnNextDialog();
    void* shown = graph;
    std::int32_t value = 0;
    // Called directly, since the shared formatting wrapper passes an empty selection and no
    // environment.
    EXPECT_EQ(entryOf<chart_prompts::calls::Formatting>(dialogs, "PromptFormattingDialog")(
                  nullptr, nullptr, &shown, &selection, environment, &value, 0),
              1);
    EXPECT_EQ(driver.stepsRun(), 1u);
    TDGAttrValue size{};
    ASSERT_TRUE(attribute(583, size, 3));
    // 9 points are 317.5 units, and lround rounds halves away from zero, which gives 318.
    EXPECT_EQ(size.l[0], std::lround(9 * 2540.0 / 72));
    EXPECT_FALSE(isSet(583, 5)) << "the title keeps its size";

    entryOf<decltype(&Select_FreeList)>(engine, "Select_FreeList")(selection);
    // The environment was given the device context, so it is freed before the context is deleted.
    entryOf<decltype(&FreeDrawEnvPtr)>(engine, "FreeDrawEnvPtr")(environment);
    DeleteDC(dc);
}

// Another text is not shown while the font shown cannot be kept: the list stays on its text, which keeps the user's
// entry to mend.
TEST_F(ChartEditors, AnotherTextIsNotShownWhileTheFontShownCannotBeKept)
{
    EXPECT_EQ(edit(prompts::formatting,
                   [](HWND dialog) {
                       SetDlgItemTextW(dialog, formattingPointsEdit, L"0");
                       // The 0 is refused when leaving the title, not only at OK; the editor must
                       // put the list back to entry 0 by itself.
                       choose(dialog, formattingObjectCombo, 3);
                       EXPECT_EQ(DialogDriver::text(dialog, chartEditorMessageLabel),
                                 L"The size must be a whole number from 1 to 200.");
                       EXPECT_EQ(SendDlgItemMessageW(dialog, formattingObjectCombo, CB_GETCURSEL, 0, 0), 0);
                       EXPECT_EQ(DialogDriver::text(dialog, formattingPointsEdit), L"0");
                       // With an acceptable size the same choice goes through, the message is
                       // cleared and the title's 18 is kept until OK, which edit clicks
                       // afterwards.
                       SetDlgItemTextW(dialog, formattingPointsEdit, L"18");
                       choose(dialog, formattingObjectCombo, 3);
                       EXPECT_EQ(DialogDriver::text(dialog, chartEditorMessageLabel), L"");
                       EXPECT_EQ(DialogDriver::text(dialog, formattingPointsEdit), L"11");
                   }),
              1);
    TDGAttrValue size{};
    ASSERT_TRUE(attribute(583, size, 5));
    // 18 points are exactly 635 units.
    EXPECT_EQ(size.l[0], std::lround(18 * 2540.0 / 72));
}

// A title longer than the engine keeps is cut between characters.
TEST_F(ChartEditors, ALongTitleLosesWholeCharacters)
{
    EXPECT_EQ(edit(prompts::titles,
                   [](HWND dialog) { SetDlgItemTextW(dialog, titleTitleEdit, std::wstring(200, L'\u00E4').c_str()); }),
              1);
    std::string expected;
    // One byte is reserved for the terminator and ä takes two, so the division drops a half
    // letter. With a capacity of 80, say, 79 bytes would hold 39 letters and leave one byte
    // unused.
    for (int i = 0; i < (kChartTextCapacity - 1) / 2; ++i)
        expected += "\xC3\xA4";
    EXPECT_EQ(title("GetGraphTitle"), expected);
}

// Covers both forms of absence: a valid address holding a null graph, and a null address. No
// driver is started, so a dialog that did open would wait for a user and the test would not
// finish.
TEST_F(ChartEditors, APromptWithoutAGraphShowsNothing)
{
    void* none = nullptr;
    EXPECT_EQ(prompts::titles(dialogs, nullptr, &none), 0);
    EXPECT_EQ(prompts::titles(dialogs, nullptr, nullptr), 0);
}

} // namespace
