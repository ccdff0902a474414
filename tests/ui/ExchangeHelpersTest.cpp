// Lengths in the user's units, fixed-precision numbers and their range messages, judged by the texts a user sees.

#include "tests/harness/ScriptedUser.h"
#include "tests/ui/DialogTemplates.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/MeasurementExchange.h"

#include <gmock/gmock.h>

namespace zentyr::ui {
namespace {

constexpr int valueId = 401, unitId = 402;

// Runs the exchange functions against a real window with one edit field and one label. Member
// order matters: the dialog is built from the form's template and both exchanges refer to the
// dialog, so each must be declared after what it uses.
struct OpenForm : testing::Test
{
    static test::DialogTemplate pageForm()
    {
        test::DialogTemplate form(L"Page", 100, 30);
        form.edit(valueId, 7, 7, 60).label(unitId, L"", 70, 9, 20);
        return form;
    }
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    OpenForm() { EXPECT_EQ(dialog.create(nullptr), Status::ok); }
    ~OpenForm() override
    {
        dialog.destroyWindow();
        // The unit source outlives the fixture. Without this reset, centimetres chosen by one test
        // would carry over into tests that expect inches.
        installMeasurementUnitSource(nullptr);
    }
    std::wstring shown() const { return windowText(GetDlgItem(dialog.handle(), valueId)); }
    void type(const wchar_t* text) const { SetDlgItemTextW(dialog.handle(), valueId, text); }

    ScriptedUser user;
    test::DialogTemplate form = pageForm();
    Dialog dialog{form.get(), nullptr};
    // The flag sets the direction: false writes the variable into the control, true reads the
    // control back into the variable.
    DataExchange loading{dialog, false};
    DataExchange saving{dialog, true};
};

TEST_F(OpenForm, LengthsAreShownInInchesOrCentimetres)
{
    // An inch is 1440 twips, so 100 / 1440 = 0.0694, shown as 0.07.
    std::int32_t twips = 100;
    ASSERT_EQ(ddxMeasurement(loading, valueId, twips), Status::ok);
    EXPECT_EQ(shown(), L"0.07");
    ASSERT_EQ(ddxMeasurementUnitsLabel(loading, unitId), Status::ok);
    EXPECT_EQ(windowText(GetDlgItem(dialog.handle(), unitId)), L"in");

    // Swapped while both exchanges already exist, which shows that the unit is looked up at each
    // call and not when an exchange is built.
    installMeasurementUnitSource([] { return MeasurementUnit::centimetres; });
    type(L"2.54");
    ASSERT_EQ(ddxMeasurement(saving, valueId, twips), Status::ok);
    EXPECT_EQ(twips, 1440);
    ASSERT_EQ(ddxMeasurementUnitsLabel(loading, unitId), Status::ok);
    EXPECT_EQ(windowText(GetDlgItem(dialog.handle(), unitId)), L"cm");

    type(L"2,5 cm");
    EXPECT_EQ(ddxMeasurement(saving, valueId, twips), exchangeFailed);
    // A rejected text leaves the variable at the 1440 stored by the previous save.
    EXPECT_EQ(twips, 1440);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number.");
}

TEST_F(OpenForm, RangeMessagesShowTheBoundsInTheUsersUnits)
{
    // The bounds are inclusive, and 720 to 31680 twips is 0.5 to 22 inches. 40000 twips, about
    // 27.8 inches, falls outside.
    EXPECT_EQ(ddvMeasurement(saving, 720, 720, 31680), Status::ok);
    EXPECT_EQ(ddvMeasurement(loading, 10, 720, 31680), Status::ok) << "only saving checks";
    EXPECT_EQ(ddvMeasurement(saving, 40000, 720, 31680), exchangeFailed);
    EXPECT_EQ(ddvFloatRange(saving, 1.23456f, 0.5f, 1.0f), exchangeFailed);
    EXPECT_EQ(ddvNumberRange(saving, -1, 0.125, 2.0 / 3), exchangeFailed);
    // Three messages for three failures, so the two accepted calls showed nothing and the indexes
    // below follow the order of the failing calls.
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, L"Please enter a number between 0.5 and 22.");
    EXPECT_EQ(user.messages[1].text, L"Please enter a number between 0.5 and 1.");
    EXPECT_EQ(user.messages[2].text, L"Please enter a number between 0.125 and 0.6666667.");
}

TEST_F(OpenForm, FloatsAreRoundedToTheirPrecision)
{
    struct Case
    {
        double value;
        bool fixed;
        const wchar_t* text;
    };
    // Fixed pads to three decimals; otherwise trailing zeros are dropped and at most two decimals
    // remain here.
    for (const Case& each :
         {Case{2.5, true, L"2.500"}, Case{2.5, false, L"2.5"},
          Case{1.23456, false, L"1.24"} /* rounded to 1.235 first */, Case{0.0005, true, L"0.001"}}) {
        auto value = static_cast<float>(each.value);
        ASSERT_EQ(ddxFloat(loading, valueId, value, each.fixed), Status::ok);
        EXPECT_EQ(shown(), each.text) << each.value;
    }
    // Doubles get seven decimals where floats get three.
    double number = 1.0 / 3;
    ASSERT_EQ(ddxDouble(loading, valueId, number, true), Status::ok);
    EXPECT_EQ(shown(), L"0.3333333");
    type(L"12.75");
    ASSERT_EQ(ddxDouble(saving, valueId, number, true), Status::ok);
    // 12.75 is exact in binary, so comparing with plain equality is sound.
    EXPECT_EQ(number, 12.75);
}

TEST(NumericText, AcceptsDigitsWithOneSeparator)
{
    for (const wchar_t* text : {L"12", L"12.5", L".5", L""})
        EXPECT_TRUE(isNumericText(text)) << text;
    // Signs, exponents and inner spaces are refused, so this is stricter than an ordinary number
    // parser.
    for (const wchar_t* text : {L"1.2.3", L"-1", L"1e3", L"1 2"})
        EXPECT_FALSE(isNumericText(text)) << text;
}

TEST_F(OpenForm, ANumericFieldThatIsNotOneGetsTheReplacement)
{
    // The x is the tenth character and escapes the check, while the a in 12a is the third and does
    // not.
    type(L"123456789x");
    EXPECT_TRUE(validateNumericField(dialog.handle(), valueId, L"0")) << "judged on its first nine characters";
    type(L"12a");
    EXPECT_FALSE(validateNumericField(dialog.handle(), valueId, L"0"));
    EXPECT_EQ(shown(), L"0");
}

} // namespace
} // namespace zentyr::ui
