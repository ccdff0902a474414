// The parameter field dialog as the designer opens it: driven by control id, it gives back the command that makes or
// changes the parameter, refuses bad names and group numbers with their message and the focus on the field, and
// gives no command on Cancel.
#include "designer/commands/formulas/ParameterFieldPrompt.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "support/ApplicationName.h"
#include "support/user/DesktopUser.h"
#include "tests/harness/Clipboard.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/TestReport.h"
#include "tests/ui/DialogDriver.h"
#include "ui/UiMessages.h"
#include "ui/parameter-dialogs/ParameterDialogIds.h"
#include "ui/parameter-dialogs/VParameterFieldDialog.h"

#include <gmock/gmock.h>

#include <optional>

namespace zentyr::ui {
namespace {

using test::ClipboardTurn;
using test::putOnClipboard;

using test::DialogDriver;

constexpr int nameEdit = 16987;
constexpr int promptEdit = 16989;
constexpr int typeCombo = 16988;
constexpr int multipleBox = 17521;
constexpr int discreteRadio = 17522;
constexpr int rangeRadio = 17523;
constexpr int bothRadio = 17565;
constexpr int groupBox = 17524;
constexpr int groupEdit = 17526;
constexpr int exclusiveBox = 17527;
constexpr int defaultValuesButton = 17570;
// A Windows message box gives its text control this id, so thenAnswerMessage can read the wording
// by it.
constexpr int messageTextId = 0xFFFF;
// Of Set Default Values.
constexpr int defaultValueEdit = 17509;
constexpr int addValueButton = 17345;
constexpr int orderCombo = 17566;
constexpr int limitBox = 17273;
constexpr int minimumEdit = 16990;
constexpr int maximumEdit = 16992;

/// Rows of the value-type combo.
enum TypeRow { booleanRow = 0, currencyRow, dateRow, dateTimeRow, numberRow, stringRow, timeRow };

// CB_SETCURSEL moves the selection without telling the parent, so the CBN_SELCHANGE a user's
// choice would raise is sent by hand. Without it the dialog would not show, hide or enable
// controls for the new row.
void pick(HWND dialog, int id, int row)
{
    HWND combo = GetDlgItem(dialog, id);
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// BM_CLICK lets the button change its own state and notify its parent before the call returns, so
// the next line of a step can already check the outcome.
void press(HWND dialog, int id)
{
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// An id that the dialog lacks gives a null handle, which reads as disabled here.
bool enabled(HWND dialog, int id)
{
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

// IsWindowVisible also looks at the parent windows, so this holds only while the dialog itself is
// shown.
bool visible(HWND dialog, int id)
{
    return IsWindowVisible(GetDlgItem(dialog, id)) != FALSE;
}

bool checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// Tests queue their steps on the driver first and then call run, which comes back once the dialog
// has closed. Steps may therefore write to the test's locals by reference, and checks on those
// locals belong after run.
struct ParameterFieldDialog : testing::Test
{
    void SetUp() override
    {
        // The interface installed until now is kept, because TearDown has to put it back for the
        // tests that follow.
        scripted = installUserInterface(&desktop);
        installParameterFieldDialog(true);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the dialog is withdrawn while the desktop interface is still
        // installed, and the desktop is replaced before the fixture destroys it.
        installParameterFieldDialog(false);
        installUserInterface(scripted);
    }

    /// Runs the dialog as the designer asks for it, with the driver's steps inside it, and runs its command.
    Status run(const RDPromptingVarFieldDefinition* field = nullptr)
    {
        // A null field asks for a new parameter, and any other field is edited.
        ParameterFieldPrompt prompt(*report.document, field);
        // The driver must be armed before promptUser, since that call does not return until the
        // dialog closes.
        driver.startOnNextDialog();
        const Status status = promptUser(prompt);
        // The prompt dies with this function, so its name is copied out for the test, whatever the
        // status.
        name = prompt.name;
        if (status == Status::ok) {
            EXPECT_NE(prompt.command, nullptr);
            // Only ok leads to a command being run. On any other status the report stays as it was
            // and the status goes back to the test.
            EXPECT_OK(report.document->doCommand(std::move(prompt.command)));
        }
        return status;
    }

    /// A step that reads the open message box with this caption, closes it and notes where the focus went back.
    void thenAnswerMessage(const wchar_t* caption, std::wstring& text)
    {
        // The message box holds up the click that raised it, so answering it takes a step of its
        // own, queued after the one that clicks. The handle passed in is ignored and the box is
        // looked up by class and caption.
        driver.then([caption, &text](HWND) {
            // The parameter dialog has the same window class and can have the same caption. The
            // search finds the message box because it lies above its owner in the Z order.
            HWND box = FindWindowW(L"#32770", caption);
            ASSERT_NE(box, nullptr);
            text = DialogDriver::text(box, messageTextId);
            // Posted and not sent, so this step ends before the box closes. The text has to be
            // read before this line.
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        });
    }

    // Adds the parameter through the field manager and not by a command, as the starting state
    // that a test's dialog then meets.
    RDPromptingVarFieldDefinition& add(std::wstring_view fieldName, const ParameterOptions& options)
    {
        RDPromptingVarFieldDefinition* field = nullptr;
        EXPECT_OK(report.fields().addPromptingVarField(fieldName, options, field));
        return *field;
    }
    // Gives null for an unknown name, which the test of the refused window relies on.
    const RDPromptingVarFieldDefinition* find(std::wstring_view fieldName) const
    {
        return report.fields().findPromptingVarField(fieldName);
    }

    DesktopUser desktop;
    // The interface that was in place before SetUp, held only to be restored.
    UserInterface* scripted = nullptr;
    test::TestReport report;
    DialogDriver driver;
    std::wstring name;
};

TEST_F(ParameterFieldDialog, CreatesAParameterFromWhatIsChosenAndTrimsItsName)
{
    bool okWithSpaces = true;
    std::wstring caption;
    driver.then([&](HWND dialog) {
        wchar_t title[64]{};
        GetWindowTextW(dialog, title, 64);
        caption = title;
        // A name of spaces alone must leave OK disabled, which okWithSpaces records for the check
        // after the dialog closes.
        DialogDriver::setText(dialog, nameEdit, L"   ");
        okWithSpaces = enabled(dialog, IDOK);
        // The trailing space is deliberate: the parameter must be found later as "Low Price".
        DialogDriver::setText(dialog, nameEdit, L"Low Price ");
        DialogDriver::setText(dialog, promptEdit, L"Lowest price?");
        pick(dialog, typeCombo, numberRow);
        EXPECT_FALSE(enabled(dialog, bothRadio)) << "discrete and range values need several values";
        press(dialog, multipleBox);
        EXPECT_TRUE(enabled(dialog, bothRadio));
        press(dialog, bothRadio);
        EXPECT_FALSE(visible(dialog, groupBox));
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());
    EXPECT_EQ(caption, L"Create Parameter Field");
    EXPECT_FALSE(okWithSpaces);
    EXPECT_EQ(name, L"Low Price");
    const RDPromptingVarFieldDefinition* made = find(L"Low Price");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->options().valueType, ValueType::number);
    EXPECT_EQ(made->options().prompt, L"Lowest price?");
    EXPECT_TRUE(made->options().allowsMultipleValues);
    EXPECT_EQ(made->options().kind, DiscreteOrRangeKind::discreteAndRange);
    EXPECT_EQ(made->options().type, ParameterType::report);
}

TEST_F(ParameterFieldDialog, DefaultValuesAndLimitsSetInTheirDialogReachTheParameter)
{
    // Drives the inner dialog. It is declared outside the step so that it lives until both dialogs
    // have closed.
    DialogDriver defaults;
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, nameEdit, L"Quantity");
        pick(dialog, typeCombo, numberRow);
        defaults.then([dialog](HWND inner) {
            // Added out of order as 3, 1, 4, so that the expected 1, 3, 4 proves the chosen order
            // was applied.
            for (const wchar_t* value : {L"3", L"1", L"4"}) {
                SetDlgItemTextW(inner, defaultValueEdit, value);
                press(inner, addValueButton);
            }
            pick(inner, orderCombo, 3); // numerical ascending
            press(inner, limitBox);
            SetDlgItemTextW(inner, minimumEdit, L"0");
            SetDlgItemTextW(inner, maximumEdit, L"5");
            DialogDriver::click(inner, IDOK);
            // The outer OK is clicked from the inner step, after the inner one, so this single
            // chain closes both dialogs.
            DialogDriver::click(dialog, IDOK);
        });
        // Armed before the button is clicked, because the next dialog to open is the one this
        // driver must take.
        defaults.startOnNextDialog();
        DialogDriver::click(dialog, defaultValuesButton);
    });
    ASSERT_OK(run());
    const ParameterOptions& made = find(L"Quantity")->options();
    std::vector<double> values;
    // A number default is stored as a double multiplied by numberScale behind an untyped pointer,
    // so the cast holds only for this value type. The limits below are compared without scaling.
    for (const ParameterDefault& value : made.defaultValues)
        values.push_back(*static_cast<const double*>(value.value.get()) / numberScale);
    EXPECT_EQ(values, (std::vector<double>{1, 3, 4}));
    EXPECT_EQ(made.sortOrder, PickListOrder::numericalAscending);
    EXPECT_TRUE(made.limits.isEnabled);
    EXPECT_EQ(made.limits.minimum, 0);
    EXPECT_EQ(made.limits.maximum, 5);
}

TEST_F(ParameterFieldDialog, ClearingMultipleValuesFallsBackFromDiscreteAndRangeToDiscrete)
{
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, nameEdit, L"Price");
        press(dialog, multipleBox);
        press(dialog, bothRadio);
        // The second press clears the box while both kinds are chosen. That choice needs several
        // values, so the dialog must move to discrete by itself.
        press(dialog, multipleBox);
        EXPECT_TRUE(checked(dialog, discreteRadio));
        EXPECT_FALSE(checked(dialog, bothRadio));
        // A range stays allowed for a single value, so this choice must survive OK.
        press(dialog, rangeRadio);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());
    EXPECT_EQ(find(L"Price")->options().kind, DiscreteOrRangeKind::range);
    EXPECT_FALSE(find(L"Price")->options().allowsMultipleValues);
}

TEST_F(ParameterFieldDialog, RefusesANameInUseWithItsMessageAndCancelGivesNoCommand)
{
    add(L"Region", {});
    std::wstring text;
    HWND focus = nullptr;
    driver.then([](HWND dialog) {
        // The leading space shows that the name is trimmed before it is compared: " Region"
        // clashes with "Region", and the message quotes the trimmed form.
        DialogDriver::setText(dialog, nameEdit, L" Region");
        DialogDriver::click(dialog, IDOK);
    });
    thenAnswerMessage(L"Create Parameter Field", text);
    driver.then([&](HWND dialog) {
        focus = GetFocus();
        EXPECT_EQ(focus, GetDlgItem(dialog, nameEdit));
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(text, L"A parameter field named 'Region' already exists.");
    // Still only the parameter added at the start.
    EXPECT_EQ(report.fields().getNumberOfPromptingVarFields(), 1U);
}

TEST_F(ParameterFieldDialog, AWindowThatCannotBeMadeIsAFailureAndNoCancel)
{
    {
        // Lives only in this block, so the parameter's own dialog can open in the second half of
        // the test.
        const test::RefusedDialogs refusal;
        // The prompt is used directly and not through run, as no dialog opens here for the driver
        // to take.
        ParameterFieldPrompt prompt(*report.document, nullptr);
        EXPECT_EQ(promptUser(prompt), windowNotCreated);
        EXPECT_EQ(refusal.refused(), 1);
        EXPECT_EQ(prompt.command, nullptr);
    }

    // Set Default Values that cannot open says so, and the parameter's dialog stays open.
    std::optional<test::RefusedDialogs> refusal;
    std::wstring told;
    bool stillOpen = false;
    driver.then([&](HWND dialog) {
        DialogDriver::setText(dialog, nameEdit, L"Region");
        // The refusal starts inside the step, when the outer dialog is already open, so it meets
        // Set Default Values and nothing earlier.
        refusal.emplace();
        DialogDriver::click(dialog, defaultValuesButton);
    });
    // This message carries the application's name as its caption, unlike the refusals of a name or
    // group number.
    thenAnswerMessage(applicationName().c_str(), told);
    driver.then([&](HWND dialog) {
        stillOpen = IsWindowVisible(dialog) != FALSE;
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->refused(), 1);
    EXPECT_EQ(told, L"The window could not be created.");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(find(L"Region"), nullptr);
}

TEST_F(ParameterFieldDialog, EachAccessKeyLeadsToOneControlWhateverTheTypeShows)
{
    std::vector<std::map<wchar_t, std::vector<std::wstring>>> layouts;
    driver.then([&](HWND dialog) {
        // Number and Boolean show different controls, so the keys are gathered once for each
        // layout.
        pick(dialog, typeCombo, numberRow);
        layouts.push_back(test::visibleAccessKeys(dialog));
        pick(dialog, typeCombo, booleanRow);
        layouts.push_back(test::visibleAccessKeys(dialog));
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(layouts[0][L'R'], std::vector<std::wstring>{L"P&rompting text:"});
    EXPECT_EQ(layouts[1][L'P'], std::vector<std::wstring>{L"&Place in parameter group"});
    for (const auto& keys : layouts)
        for (const auto& [key, texts] : keys) {
            // The two texts of D are the dialog's own, and stand as they are.
            if (key == L'D')
                continue;
            EXPECT_EQ(texts.size(), 1u) << "&" << static_cast<char>(key) << " is held by "
                                        << testing::PrintToString(texts);
        }
}

TEST_F(ParameterFieldDialog, TypingABraceDoesNothingAndPastedBracesBecomeUnderscores)
{
    const ClipboardTurn turn;
    ASSERT_TRUE(turn);
    std::wstring typed, pasted;
    driver.then([&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, nameEdit);
        // Characters go to the edit control itself, so its own handling of WM_CHAR decides what is
        // kept.
        SendMessageW(edit, WM_CHAR, L'a', 1);
        SendMessageW(edit, WM_CHAR, L'{', 1);
        SendMessageW(edit, WM_CHAR, L'b', 1);
        typed = DialogDriver::text(dialog, nameEdit);
        ASSERT_TRUE(putOnClipboard(dialog, L"{x}"));
        // The caret stands after "ab", so the pasted "{x}" arrives as "_x_" and the whole reads
        // "ab_x_".
        SendMessageW(edit, WM_PASTE, 0, 0);
        pasted = DialogDriver::text(dialog, nameEdit);
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(), Status::userCancelled);
    EXPECT_EQ(typed, L"ab");
    EXPECT_EQ(pasted, L"ab_x_");
}

TEST_F(ParameterFieldDialog, ABooleanGroupNumberMustLieFrom0To255)
{
    std::wstring text;
    driver.then([](HWND dialog) {
        DialogDriver::setText(dialog, nameEdit, L"Flag");
        pick(dialog, typeCombo, booleanRow);
        EXPECT_TRUE(visible(dialog, groupBox));
        EXPECT_FALSE(visible(dialog, multipleBox));
        EXPECT_FALSE(enabled(dialog, groupEdit));
        press(dialog, groupBox);
        EXPECT_TRUE(enabled(dialog, groupEdit));
        // One above the highest number allowed. The next step enters 255, the highest, with spaces
        // around it that must be ignored.
        DialogDriver::setText(dialog, groupEdit, L"256");
        DialogDriver::click(dialog, IDOK);
    });
    thenAnswerMessage(L"Create Parameter Field", text);
    driver.then([](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, groupEdit));
        DialogDriver::setText(dialog, groupEdit, L" 255 ");
        // One press has to end in false below, so the box starts out checked.
        press(dialog, exclusiveBox);
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run());
    EXPECT_EQ(text, L"A group number must be between 0 and 255.");
    const ParameterOptions& made = find(L"Flag")->options();
    EXPECT_EQ(made.valueType, ValueType::boolean);
    EXPECT_TRUE(made.isPlacedInGroup);
    EXPECT_EQ(made.groupNumber, 255);
    EXPECT_FALSE(made.isGroupExclusive);
    // A Boolean parameter offers its two values.
    ASSERT_EQ(made.defaultValues.size(), 2U);
}

TEST_F(ParameterFieldDialog, EditingKeepsTheNameAndAChangeOfTypeDropsGroupsAndDefaultValues)
{
    ParameterOptions flag{.valueType = ValueType::boolean, .isPlacedInGroup = true, .groupNumber = 4};
    const RDPromptingVarFieldDefinition& field = add(L"Flag", flag);
    std::wstring caption;
    bool nameEnabled = true;
    driver.then([&](HWND dialog) {
        wchar_t title[64]{};
        GetWindowTextW(dialog, title, 64);
        caption = title;
        nameEnabled = enabled(dialog, nameEdit);
        EXPECT_EQ(DialogDriver::text(dialog, groupEdit), L"4");
        EXPECT_TRUE(checked(dialog, groupBox));
        pick(dialog, typeCombo, stringRow);
        EXPECT_FALSE(visible(dialog, groupBox));
        EXPECT_TRUE(visible(dialog, multipleBox));
        DialogDriver::click(dialog, IDOK);
    });
    // Drops the hints that adding the parameter may have left, so that those checked below come
    // from the edit.
    report.hints.clear();
    ASSERT_OK(run(&field));
    EXPECT_EQ(caption, L"Edit Parameter Field");
    // The report does not show the parameter, and the views still hear that its pick list changed with its type.
    EXPECT_THAT(report.hints, testing::Contains(ViewHint::parameterPickList));
    EXPECT_FALSE(nameEnabled);
    EXPECT_EQ(name, L"Flag");
    const ParameterOptions& edited = find(L"Flag")->options();
    EXPECT_EQ(edited.valueType, ValueType::string);
    EXPECT_FALSE(edited.isPlacedInGroup);
    EXPECT_EQ(edited.groupNumber, 0);
    EXPECT_TRUE(edited.defaultValues.empty());
    // The edit is undone as one step.
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(find(L"Flag")->options().valueType, ValueType::boolean);
}

TEST_F(ParameterFieldDialog, AnEditedParameterShowsItsPromptKindAndEditingAndKeepsWhatIsLeftAlone)
{
    for (const bool disallowsEditing : {true, false}) {
        SCOPED_TRACE(disallowsEditing);
        // Both passes share one report, so each needs a name of its own.
        const std::wstring fieldName = disallowsEditing ? L"Fixed" : L"Open";
        ParameterOptions region{.prompt = L"Which region?",
                                .allowsMultipleValues = true,
                                .kind = DiscreteOrRangeKind::range,
                                .disallowsEditing = disallowsEditing};
        const RDPromptingVarFieldDefinition& field = add(fieldName, region);
        driver.then([&](HWND dialog) {
            EXPECT_EQ(DialogDriver::text(dialog, parameterFieldPromptEdit), L"Which region?");
            EXPECT_TRUE(checked(dialog, parameterFieldMultipleBox));
            EXPECT_TRUE(checked(dialog, parameterFieldRangeRadio));
            EXPECT_FALSE(checked(dialog, parameterFieldDiscreteRadio));
            // The box says the opposite of the option: it is checked when disallowsEditing is
            // false.
            EXPECT_EQ(checked(dialog, parameterFieldAllowEditingBox), !disallowsEditing);
            DialogDriver::setText(dialog, parameterFieldPromptEdit, L"Regions?");
            press(dialog, parameterFieldBothRadio);
            DialogDriver::click(dialog, IDOK);
        });
        ASSERT_OK(run(&field));
        const ParameterOptions& edited = find(fieldName)->options();
        EXPECT_EQ(edited.prompt, L"Regions?");
        EXPECT_EQ(edited.kind, DiscreteOrRangeKind::discreteAndRange);
        EXPECT_TRUE(edited.allowsMultipleValues);
        EXPECT_EQ(edited.disallowsEditing, disallowsEditing);
    }
}

TEST_F(ParameterFieldDialog, APasswordMaskInAnyCaseAllowsOnlyOneDiscreteValue)
{
    // The options contradict the mask on purpose. The dialog must correct them as it opens, and an
    // OK with nothing touched must store one discrete value while the mask keeps its odd capitals.
    ParameterOptions secret{.allowsMultipleValues = true, .kind = DiscreteOrRangeKind::range, .editMask = L"pASSword"};
    const RDPromptingVarFieldDefinition& field = add(L"Secret", secret);
    driver.then([](HWND dialog) {
        EXPECT_FALSE(enabled(dialog, multipleBox));
        EXPECT_FALSE(checked(dialog, multipleBox));
        EXPECT_TRUE(checked(dialog, discreteRadio));
        EXPECT_FALSE(enabled(dialog, rangeRadio));
        EXPECT_FALSE(enabled(dialog, bothRadio));
        DialogDriver::click(dialog, IDOK);
    });
    ASSERT_OK(run(&field));
    EXPECT_EQ(find(L"Secret")->options().kind, DiscreteOrRangeKind::discrete);
    EXPECT_FALSE(find(L"Secret")->options().allowsMultipleValues);
    EXPECT_EQ(find(L"Secret")->options().editMask, L"pASSword");
}

TEST_F(ParameterFieldDialog, AParameterThatGridConditionsUseKeepsItsType)
{
    RDPromptingVarFieldDefinition& field = add(L"Year", {.valueType = ValueType::number});
    // Stands in for a grid condition that uses the parameter, which is what locks the type combo.
    field.incrementOlapUse();
    bool typeEnabled = true;
    driver.then([&](HWND dialog) {
        typeEnabled = enabled(dialog, typeCombo);
        DialogDriver::click(dialog, IDCANCEL);
    });
    EXPECT_EQ(run(&field), Status::userCancelled);
    EXPECT_FALSE(typeEnabled);
    // Balances the increment above, so the field is no longer counted as used when the report
    // goes.
    field.decrementOlapUse();
}

} // namespace
} // namespace zentyr::ui
