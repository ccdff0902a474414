// A host reads and changes the options of a field object's format one at a time.

#include "automation/objects/RDFieldObjectProxy.h"
#include "automation/report/CMReport.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/dates/Calendars.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

namespace zentyr::test {
namespace {

// Exercises the format options of field objects the way a host does, through property calls on the
// proxy, and checks the result in the model's own format object. The fixture places a number, a
// currency amount and a date in the details, and the helpers lead from a proxy back to the object
// and the format behind it. Calls go either through Invoke with a member id or directly through
// the interface. Whether an assignment counted as a change is read from the document: its modified
// flag, and an undo history that is started afresh before the step under test.
class FieldFormatProperties : public testing::Test
{
protected:
    /// A field object of the details, which shows the field.
    ComPtr<IFieldObject> place(RDFieldDefinition& field)
    {
        // A braced list is evaluated from left to right, so the fourth number sees the counter
        // already raised by the second. The first object gets 50 and 550, the next 350 and 850.
        RDFieldObject& object = report.placeField(report.detail(), field,
                                                  {100, 50 + 300 * Twips(placed++), 2000, 250 + 300 * Twips(placed)});
        return object.getProxyInterface<IFieldObject>();
    }
    static RDFieldObject& objectOf(IFieldObject* proxy)
    {
        // The result of the cast is dereferenced without a check, so the proxy must still have its
        // object. Once that is deleted, a test may only call the proxy itself.
        return *objectCast<RDFieldObject>(getProxiedObject<RDReportObject>(proxy));
    }
    static const RDFieldFormat& formatOf(IFieldObject* proxy) { return *objectOf(proxy).getFieldFormatOptions(); }

    /// Through IDispatch, as a script reaches them.
    /// The member's own answer, also when it fails.
    static HRESULT put(IFieldObject* proxy, DISPID member, VARIANT value)
    {
        // IDispatch wants the new value of a property put passed as an argument named
        // DISPID_PROPERTYPUT. That is why one argument and one name are given below.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&value, &named, 1, 1};
        EXCEPINFO exception{};
        const HRESULT result =
            proxy->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, &exception, nullptr);
        // The strings of an EXCEPINFO belong to the caller. The structure starts zeroed, so after
        // a call that succeeds these free null pointers, which does nothing.
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        // Invoke reports a failing member as DISP_E_EXCEPTION and leaves the real code in scode.
        // Unwrapping it lets a test compare with E_INVALIDARG or an automation error code
        // directly.
        return result == DISP_E_EXCEPTION ? exception.scode : result;
    }
    static HRESULT get(IFieldObject* proxy, DISPID member, Variant& value)
    {
        DISPPARAMS none{};
        // No EXCEPINFO is passed, so the code of a failing getter is not unwrapped as it is in
        // put. The callers expect S_OK.
        return proxy->Invoke(member, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, value.put(), nullptr, nullptr);
    }
    static VARIANT_BOOL usesSystemDefaults(IFieldObject* proxy)
    {
        VARIANT_BOOL use = VARIANT_FALSE;
        EXPECT_EQ(proxy->get_UseSystemDefaults(&use), S_OK);
        return use;
    }

    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);
    // Members are initialised in the order of their declaration. The report and this counter must
    // stand above the three fields, because place uses both while it makes them.
    int placed = 0;
    ComPtr<IFieldObject> number = place(report.column(L"Orders.Amount"));
    // CCur makes the formula's value a currency, so this object reads and writes the currency
    // group of its format where the plain column uses the number group.
    ComPtr<IFieldObject> currency = place(report.addFormula(L"Price", L"CCur(12)"));
    ComPtr<IFieldObject> date = place(report.column(L"Orders.Date"));
};

#define ZENTYR_MEMBER_ID(Name, Type, member) member,
// The property list is expanded with a macro that keeps only the member id and a comma. The two
// ids that follow are added by hand, so a property added to the list is tested without a change
// here.
constexpr DISPID formatMembers[] = {ZENTYR_FIELD_FORMAT_PROPERTIES(ZENTYR_MEMBER_ID) 125, 138};
#undef ZENTYR_MEMBER_ID

TEST_F(FieldFormatProperties, EachPropertyTakesBackWhatItGivesWithoutAChange)
{
    startUndoableHistory(*report.document);
    for (const DISPID member : formatMembers) {
        Variant value;
        ASSERT_EQ(get(number.get(), member, value), S_OK) << member;
        if (member == 125 || member == 138)
            continue; // these two start the format again from the regional settings
        // The variant goes back exactly as the getter filled it, so each setter must also accept
        // the type that its getter returns.
        EXPECT_EQ(put(number.get(), member, value), S_OK) << member;
        // A history that can still be undone is the sign that the put was not taken for a change.
        // The history is not started again between members, so one real change would show in the
        // later passes too.
        EXPECT_TRUE(report.document->history().canUndo()) << member << " changed nothing";
    }
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(FieldFormatProperties, ValuesOutsideTheirRangeAreRefused)
{
    // Rows on both sides of a limit pin it down: 130 refuses 0 and 18 but takes 17, and 499
    // refuses -1 and 501 but takes 500. Member 156 answers a negative value with an error code of
    // its own instead of E_INVALIDARG, while 504 takes -70.
    const struct
    {
        DISPID member;
        std::int32_t value;
        HRESULT expected;
    } cases[] = {
        {126, 4, E_INVALIDARG},  {126, -1, E_INVALIDARG},
        {129, 11, E_INVALIDARG}, {129, 10, S_OK},
        {130, 0, E_INVALIDARG},  {130, 18, E_INVALIDARG},
        {130, 17, S_OK},         {133, 3, E_INVALIDARG},
        {135, 4, E_INVALIDARG},  {137, 5, E_INVALIDARG},
        {139, 3, E_INVALIDARG},  {140, 3, E_INVALIDARG},
        {141, 5, E_INVALIDARG},  {141, 4, S_OK},
        {142, 3, E_INVALIDARG},  {143, 3, E_INVALIDARG},
        {399, 2, E_INVALIDARG},  {400, 3, E_INVALIDARG},
        {401, 0, E_INVALIDARG},  {401, 13, E_INVALIDARG},
        {147, 2, E_INVALIDARG},  {148, 2, E_INVALIDARG},
        {149, 3, E_INVALIDARG},  {150, 3, E_INVALIDARG},
        {151, 3, E_INVALIDARG},  {156, -1, automationErrorCode(30475)},
        {156, 0, S_OK},          {499, 501, E_INVALIDARG},
        {499, 500, S_OK},        {499, -1, E_INVALIDARG},
        {504, -70, S_OK},        {507, 9, S_OK},
    };
    for (const auto& each : cases) {
        // This has to be a copy. formatOf returns a reference to the live format, which would
        // otherwise be compared with itself. Values accepted by earlier rows stay in place, so the
        // copy is taken anew for each row.
        const RDFieldFormat before(formatOf(number.get()));
        EXPECT_EQ(put(number.get(), each.member, Variant(each.value)), each.expected) << each.member;
        if (FAILED(each.expected)) {
            EXPECT_FALSE(formatOf(number.get()).isChangedByOther(before)) << each.member;
            continue;
        }
        Variant value;
        ASSERT_EQ(get(number.get(), each.member, value), S_OK);
        // The getters may return different integer types, so the value is converted before it is
        // compared.
        EXPECT_EQ(getIntegerFromVariant(value), each.value) << each.member;
    }

    // "Invalid negative value." is raised through the field object's interface.
    EXPECT_EQ(number->put_MaxNumberOfLines(-1), automationErrorCode(30475));
    ComPtr<IErrorInfo> error;
    // GetErrorInfo answers S_OK only if an error object was set on this thread, so this also
    // proves that the failing call left one.
    ASSERT_EQ(GetErrorInfo(0, error.put()), S_OK);
    GUID raisedBy{};
    ASSERT_EQ(error->GetGUID(&raisedBy), S_OK);
    EXPECT_EQ(raisedBy, __uuidof(IFieldObject));
}

TEST_F(FieldFormatProperties, ACalendarMustBeOneThatTheLocaleOffers)
{
    for (std::int32_t calendar = 1; calendar <= 12; ++calendar) {
        // What the locale offers depends on the machine, so the expected answer is computed. One
        // number is cast to both enumerations, which therefore have to count the calendars alike.
        const HRESULT expected =
            isCalendarSupported(static_cast<CalendarType>(calendar)) ? S_OK : automationErrorCode(31424);
        EXPECT_EQ(date->put_DateCalendarType(static_cast<ZTDateCalendarType>(calendar)), expected) << calendar;
    }
}

TEST_F(FieldFormatProperties, TheSinksAreAskedAfterTheValueIsCheckedOnlyForTheNegativeType)
{
    const auto sink = makeComObject<EditSink>();
    DWORD cookie = 0;
    ASSERT_EQ(adviseConnection(*number, sink->identity(), cookie), S_OK);
    // S_FALSE from the sink refuses the edit, yet the caller still gets S_OK. Only the unchanged
    // value shows that nothing was done.
    sink->answer = S_FALSE;
    EXPECT_EQ(number->put_NegativeType(static_cast<ZTNegativeType>(4)), E_INVALIDARG);
    EXPECT_EQ(number->put_DecimalPlaces(11), S_OK) << "refused by the sink before its value is checked";
    EXPECT_EQ(number->put_DecimalPlaces(4), S_OK);
    EXPECT_EQ(formatOf(number.get()).number().decimalPlaces, 2) << "a refused edit changes nothing";
    // Both puts of the decimal places asked the sink under member 129. The bad negative type left
    // no entry, so its value was checked before the sink was reached.
    EXPECT_THAT(sink->asked, testing::ElementsAre(129, 129));
}

TEST_F(FieldFormatProperties, NumberPropertiesReachTheCurrencyGroupOfAnAmount)
{
    // One property serves both groups and the type of the field's value selects which. The other
    // group is compared as well, since writing to both would pass the first check.
    ASSERT_EQ(currency->put_DecimalPlaces(4), S_OK);
    EXPECT_EQ(formatOf(currency.get()).currency().decimalPlaces, 4);
    EXPECT_EQ(formatOf(currency.get()).number().decimalPlaces, 2);
    short places = 0;
    ASSERT_EQ(currency->get_DecimalPlaces(&places), S_OK);
    EXPECT_EQ(places, 4);

    ASSERT_EQ(number->put_DecimalPlaces(0), S_OK);
    EXPECT_EQ(formatOf(number.get()).number().decimalPlaces, 0);
    EXPECT_EQ(formatOf(number.get()).currency().decimalPlaces, 2);
}

TEST_F(FieldFormatProperties, TheSameValueChangesSomethingOnlyWhenAFormulaOverridesIt)
{
    startUndoableHistory(*report.document);
    ASSERT_EQ(number->put_DecimalPlaces(2), S_OK);
    EXPECT_TRUE(report.document->history().canUndo());

    // Condition formulas have ids of their own: the decimal places are 100 here but 129 as a
    // member. The plain value stays 2 beneath the formula, so putting 2 again is a change only
    // because it takes the formula away.
    ASSERT_EQ(number->put_ConditionFormula(Variant(100), Bstr(L"3").get()), S_OK);
    startUndoableHistory(*report.document);
    ASSERT_EQ(number->put_DecimalPlaces(2), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    Bstr formula;
    ASSERT_EQ(number->get_ConditionFormula(Variant(100), formula.put()), S_OK);
    EXPECT_EQ(formula.view(), L"") << "the value now holds on every record";

    // Texts compare with their letter case.
    ASSERT_EQ(number->put_ThousandSymbol(Bstr(L"x").get()), S_OK);
    // The history starts again here, so that only the step from x to X can be what is recorded.
    startUndoableHistory(*report.document);
    ASSERT_EQ(number->put_ThousandSymbol(Bstr(L"X").get()), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(formatOf(number.get()).number().thousandSymbol, L"X");
}

TEST_F(FieldFormatProperties, SomeChangesMakeTheFormatTheUsersOwn)
{
    ASSERT_EQ(usesSystemDefaults(number.get()), VARIANT_TRUE);
    // The changes that keep the system defaults have to come first. Once the suppression of zeros
    // has turned the flag off, a later step could no longer show that it leaves the flag alone.
    ASSERT_EQ(number->put_SuppressIfDuplicated(VARIANT_TRUE), S_OK);
    EXPECT_EQ(usesSystemDefaults(number.get()), VARIANT_TRUE);
    ASSERT_EQ(number->put_CurrencySymbol(Bstr(L"EUR").get()), S_OK);
    EXPECT_EQ(usesSystemDefaults(number.get()), VARIANT_TRUE) << "a number's currency symbol";
    ASSERT_EQ(number->put_SuppressIfZero(VARIANT_TRUE), S_OK);
    EXPECT_EQ(usesSystemDefaults(number.get()), VARIANT_FALSE);

    ASSERT_EQ(currency->put_CurrencySymbol(Bstr(L"EUR").get()), S_OK);
    EXPECT_EQ(usesSystemDefaults(currency.get()), VARIANT_FALSE);

    ZTDateWindowsDefaultType windows{};
    // Setting one part of the date ends both the Windows form and the system defaults.
    ASSERT_EQ(date->put_YearType(ztLongYear), S_OK);
    ASSERT_EQ(date->get_DateWindowsDefaultType(&windows), S_OK);
    EXPECT_EQ(windows, ztNotUsingWindowsDefaults);
    EXPECT_EQ(usesSystemDefaults(date.get()), VARIANT_FALSE);
}

TEST_F(FieldFormatProperties, TheRegionalSettingsCanBeTakenAgain)
{
    // A changed decimal symbol makes the format the user's own, so that taking the defaults below
    // has something to undo.
    ASSERT_EQ(number->put_DecimalSymbol(Bstr(L"x").get()), S_OK);
    ASSERT_EQ(usesSystemDefaults(number.get()), VARIANT_FALSE);
    startUndoableHistory(*report.document);
    ASSERT_EQ(number->put_UseSystemDefaults(VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document));
    EXPECT_EQ(usesSystemDefaults(number.get()), VARIANT_TRUE);
    EXPECT_EQ(formatOf(number.get()).number().decimalSymbol, getDefaultFieldFormats().regional().decimalSymbol);
    EXPECT_EQ(formatOf(number.get()).number().currencySymbolType, CurrencySymbolType::none);

    EXPECT_EQ(date->put_DateWindowsDefaultType(static_cast<ZTDateWindowsDefaultType>(3)), E_INVALIDARG);
    // Without a year, the date differs visibly from the long form, so the year found afterwards
    // must come from the regional settings.
    ASSERT_EQ(date->put_YearType(ztNoYear), S_OK);
    ASSERT_EQ(date->put_DateWindowsDefaultType(ztWindowsLong), S_OK);
    ZTDateWindowsDefaultType windows{};
    ASSERT_EQ(date->get_DateWindowsDefaultType(&windows), S_OK);
    EXPECT_EQ(windows, ztWindowsLong);
    EXPECT_EQ(usesSystemDefaults(date.get()), VARIANT_TRUE);
    EXPECT_NE(formatOf(date.get()).date().yearType, YearType::none) << "the long date of the regional settings";
    // A date that follows the system's long form takes it again with the regional settings.
    ASSERT_EQ(date->put_UseSystemDefaults(VARIANT_FALSE), S_OK);
    // The flag was already true, so it is turned off first to make this a real change that reads
    // the settings again.
    ASSERT_EQ(date->put_UseSystemDefaults(VARIANT_TRUE), S_OK);
    const RDDateFieldFormatInstance& longDate =
        getDefaultFieldFormats().regional().getWindowsDate(WindowsDateType::longDate);
    EXPECT_EQ(formatOf(date.get()).date().monthType, longDate.monthType);
    EXPECT_EQ(formatOf(date.get()).date().yearType, longDate.yearType);
    // Giving up the Windows form also turns the system defaults off, so the two properties cannot
    // be treated as independent.
    ASSERT_EQ(date->put_DateWindowsDefaultType(ztNotUsingWindowsDefaults), S_OK);
    ASSERT_EQ(date->get_DateWindowsDefaultType(&windows), S_OK);
    EXPECT_EQ(windows, ztNotUsingWindowsDefaults);
    EXPECT_EQ(usesSystemDefaults(date.get()), VARIANT_FALSE);
}

TEST_F(FieldFormatProperties, LineSpacingIsAMultipleInFixedPointOrExactTwips)
{
    ASSERT_EQ(number->SetLineSpacing(1.5, ztLineSpacingMultiple), S_OK);
    // A multiple is stored with 16 fractional bits: 1.5 × 65536 = 98304.
    EXPECT_EQ(formatOf(number.get()).string().lineSpacing, 98304);
    double spacing = 0;
    ASSERT_EQ(number->get_LineSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 1.5);
    // Exact spacing is kept in whole twips and the fraction is cut off, not rounded: 300.7 becomes
    // 300.
    ASSERT_EQ(number->SetLineSpacing(300.7, ztLineSpacingExact), S_OK);
    ASSERT_EQ(number->get_LineSpacing(&spacing), S_OK);
    EXPECT_EQ(spacing, 300);
    ZTLineSpacingType type{};
    ASSERT_EQ(number->get_LineSpacingType(&type), S_OK);
    EXPECT_EQ(type, ztLineSpacingExact);

    EXPECT_EQ(number->SetLineSpacing(2, static_cast<ZTLineSpacingType>(7)), E_INVALIDARG);
    EXPECT_EQ(number->SetLineSpacing(-1, ztLineSpacingExact), E_INVALIDARG);
    // 1e12 × 65536 is about 6.6e16, far beyond a 32-bit integer, and is refused instead of being
    // wrapped or clipped.
    EXPECT_EQ(number->SetLineSpacing(1e12, ztLineSpacingMultiple), E_INVALIDARG);
    EXPECT_EQ(formatOf(number.get()).string().lineSpacing, 300);
}

TEST_F(FieldFormatProperties, WhileFormattingOnlyTheRunTimeCopyChanges)
{
    RDSection& detail = report.detail();
    detail.beginFormatting();
    // Starting the whole format again is refused while the section formats, whereas a single
    // option below is accepted.
    EXPECT_EQ(number->put_UseSystemDefaults(VARIANT_FALSE), E_ACCESSDENIED);
    EXPECT_EQ(date->put_DateWindowsDefaultType(ztWindowsShort), E_ACCESSDENIED);
    ASSERT_EQ(number->put_SuppressIfZero(VARIANT_TRUE), S_OK);
    VARIANT_BOOL suppressed = VARIANT_FALSE;
    ASSERT_EQ(number->get_SuppressIfZero(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_TRUE);
    detail.endFormatting();
    ASSERT_EQ(number->get_SuppressIfZero(&suppressed), S_OK);
    EXPECT_EQ(suppressed, VARIANT_FALSE) << "the design keeps its value";

    // A locked section takes no change, but a value that is there already is no change.
    detail.enterRunMode();
    EXPECT_EQ(number->put_SuppressIfZero(VARIANT_TRUE), E_ACCESSDENIED);
    EXPECT_EQ(number->put_SuppressIfZero(VARIANT_FALSE), S_OK);
    detail.endFormatting();
}

TEST_F(FieldFormatProperties, APropertyOfAnObjectThatHasGoneIsEPointer)
{
    const auto details = report.detail().getProxyInterface<ISection>();
    // Objects are counted from one here, and the number field was placed first. The proxy outlives
    // its object because the fixture still holds a reference.
    ASSERT_EQ(details->DeleteObject(Variant(1)), S_OK);
    short places = 0;
    EXPECT_EQ(number->get_DecimalPlaces(&places), E_POINTER);
    EXPECT_EQ(number->put_DecimalPlaces(3), E_POINTER);
    // The value 9 is out of range too, so E_POINTER shows that the object is looked for before the
    // value is checked.
    EXPECT_EQ(number->put_NegativeType(static_cast<ZTNegativeType>(9)), E_POINTER);
    EXPECT_EQ(number->put_UseSystemDefaults(VARIANT_TRUE), E_POINTER);
    EXPECT_EQ(number->SetLineSpacing(1, ztLineSpacingMultiple), E_POINTER);
}

} // namespace
} // namespace zentyr::test
