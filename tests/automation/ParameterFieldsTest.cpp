// A host adds, changes and deletes a report's parameters through their list and proxies.

#include "tests/automation/ErrorText.h"
#include "automation/fields/FieldCollections.h"
#include "automation/report/CMReport.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/parameters/RDReportParametersEntry.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "parameters/DSDataSourceParameters.h"
#include "parameters/DSReportParameters.h"
#include "model/areas/RDSection.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/TestReport.h"

#include <gmock/gmock.h>

#include <cstring>

namespace zentyr::test {
namespace {

// Builds the HRESULT that automation returns for a message number: failure bit, interface facility
// 4, and the number plus 512 in the low word. For 31410 that is 31922, or 0x7CB2, giving
// 0x80047CB2. The sum must stay within 16 bits or it would spill into the facility.
constexpr HRESULT messageCode(int id)
{
    return static_cast<HRESULT>(0x80040000u | static_cast<unsigned>(id + 512));
}

// Gives each test an empty report with its automation object. The tests act through the proxies,
// as a host does, and use field() to look at the model behind them.
class ParameterFields : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    // Asks the report for the list on each call, so a test never works with a list from before a
    // change.
    ComPtr<IParameterFieldDefinitions> parameters()
    {
        ComPtr<IParameterFieldDefinitions> list;
        EXPECT_EQ(automation.get_ParameterFields(list.put()), S_OK);
        return list;
    }

    // For names and types that must be accepted. A refusal is recorded with the error text, and
    // the test goes on with a null pointer, so refusals are tested by calling Add directly.
    ComPtr<IParameterFieldDefinition> add(const wchar_t* name, ZTFieldValueType type)
    {
        ComPtr<IParameterFieldDefinition> parameter;
        EXPECT_EQ(parameters()->Add(Bstr(name).get(), type, parameter.put()), S_OK) << errorText();
        return parameter;
    }

    // Reaches the model's field behind a proxy, to read its stored form or to set what the tests
    // do not set through the proxy. The parameter must exist, since the result is dereferenced.
    RDPromptingVarFieldDefinition& field(const wchar_t* name)
    {
        auto* found = CMParameterFieldDefinitions::findIn(report.fields(), name);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // The index counts from 1, as in the automation interface. The value must come back as a
    // double, since V_R8 reads that member of the variant without converting.
    static double defaultNumber(IParameterFieldDefinition& parameter, short index)
    {
        Variant value;
        EXPECT_EQ(parameter.GetNthDefaultValue(index, &value), S_OK);
        EXPECT_EQ(V_VT(&value), VT_R8);
        return V_R8(&value);
    }
};

TEST_F(ParameterFields, AddTakesOnlyFixedSizeTypesAndNewNames)
{
    // Kept, because the lookups further down must return this very proxy.
    const ComPtr<IParameterFieldDefinition> region = add(L"Region", ztStringField);
    add(L"When", ztDateTimeField);
    LONG count = 0;
    ASSERT_EQ(parameters()->get_Count(&count), S_OK);
    EXPECT_EQ(count, 2);

    ComPtr<IParameterFieldDefinition> refused;
    for (const ZTFieldValueType type : {ztPersistentMemoField, ztUnknownField, ztBlobField})
        EXPECT_EQ(parameters()->Add(Bstr(L"Other").get(), type, refused.put()), E_INVALIDARG) << type;
    EXPECT_EQ(parameters()->Add(Bstr(L"").get(), ztNumberField, refused.put()), E_INVALIDARG);
    // Names are compared without regard to case, so REGION collides with Region although the types
    // differ.
    EXPECT_EQ(parameters()->Add(Bstr(L"REGION").get(), ztNumberField, refused.put()), messageCode(31410));
    EXPECT_EQ(errorText(), L"Invalid Name.");

    // A new parameter starts as the list promises.
    ZTFieldKind kind{};
    ASSERT_EQ(region->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztParameterField);
    // Each flag is set to the opposite of the expected answer before it is read, or left from the
    // previous one, so that a getter that wrote nothing would be noticed.
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(region->get_EnableNullValue(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    ASSERT_EQ(region->get_EnableExclusiveGroup(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_TRUE);
    Bstr name;
    // The name comes back in the form that formulas use, with braces and question mark, although
    // it was added without them.
    ASSERT_EQ(region->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"{?Region}");

    ComPtr<IParameterFieldDefinition> found;
    ASSERT_EQ(parameters()->GetItemByName(Bstr(L"region").get(), Variant(), found.put()), S_OK);
    EXPECT_EQ(found.get(), region.get()) << "one field, one proxy";
    ComPtr<IParameterFieldDefinition> item;
    ASSERT_EQ(parameters()->get_Item(1, item.put()), S_OK);
    EXPECT_EQ(item.get(), region.get());
    // Items count from 1 and there are two parameters, so 3 is past the end.
    EXPECT_EQ(parameters()->get_Item(3, item.put()), DISP_E_BADINDEX);
}

TEST_F(ParameterFields, DeleteRemovesAnUnusedParameterAndItsProxyAnswersEPointer)
{
    const ComPtr<IParameterFieldDefinition> region = add(L"Region", ztStringField);
    // An unknown name gives the same code as a name that is already taken. The deletion after it
    // finds Region by a name in other case.
    ASSERT_EQ(parameters()->Delete(Variant(L"Missing")), messageCode(31410));
    ASSERT_EQ(parameters()->Delete(Variant(L"region")), S_OK);
    LONG count = -1;
    ASSERT_EQ(parameters()->get_Count(&count), S_OK);
    EXPECT_EQ(count, 0);
    // The test still holds the proxy, so it outlives its field. Its methods must notice that the
    // field is gone and answer with an error rather than reach into it.
    Bstr text;
    EXPECT_EQ(region->get_Prompt(text.put()), E_POINTER);
    EXPECT_EQ(region->AddDefaultValue(Variant(L"x")), E_POINTER);
}

TEST_F(ParameterFields, PickListTakesValuesOfItsTypeAndRefusalsLeaveItAsItWas)
{
    const ComPtr<IParameterFieldDefinition> amount = add(L"Amount", ztNumberField);
    ASSERT_EQ(amount->AddDefaultValue(Variant(5)), S_OK);
    ASSERT_EQ(amount->AddDefaultValue(Variant(2.5)), S_OK);
    // The description goes to the second value, 2.5. It is read back after the list has grown, to
    // show that an append does not disturb it.
    ASSERT_EQ(amount->put_NthValueDescription(2, Bstr(L"half").get()), S_OK);
    ASSERT_EQ(amount->put_EditMask(Bstr(L"").get()), S_OK);
    EXPECT_EQ(defaultNumber(*amount, 1), 5.0);
    EXPECT_EQ(defaultNumber(*amount, 2), 2.5);
    // Hundredths inside.
    double stored = 0;
    // The model counts from 0 where the proxy counts from 1, and it hands out the value as raw
    // bytes. The 5 that the host gave is held as 500.
    std::memcpy(&stored, field(L"Amount").getNthDefaultValue(0), sizeof stored);
    EXPECT_EQ(stored, 500.0);

    // A text of another type, with or without a type named, is refused before anything changes.
    EXPECT_EQ(amount->AddDefaultValue(Variant(L"five")), DISP_E_TYPEMISMATCH);
    // The type named here is not the parameter's own and the value does not fit it either. The
    // checks below show that neither the type nor the list was touched on the way to the refusal.
    EXPECT_EQ(amount->SetDefaultValue(Variant(true), Variant(static_cast<int>(ztStringField))), DISP_E_TYPEMISMATCH);
    short count = 0;
    ASSERT_EQ(amount->get_NumberOfDefaultValues(&count), S_OK);
    EXPECT_EQ(count, 2) << "a refused value keeps the pick list";
    ZTFieldValueType type{};
    ASSERT_EQ(amount->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, ztNumberField);

    Variant value;
    EXPECT_EQ(amount->GetNthDefaultValue(0, &value), DISP_E_BADINDEX);
    EXPECT_EQ(amount->GetNthDefaultValue(3, &value), DISP_E_BADINDEX);
    // With two values in the list, 3 is the place just past the end and appends, while 4 would
    // leave a gap and is refused.
    EXPECT_EQ(amount->SetNthDefaultValue(4, Variant(1)), DISP_E_BADINDEX);
    ASSERT_EQ(amount->SetNthDefaultValue(3, Variant(7)), S_OK) << "one past the end appends";
    Bstr description;
    ASSERT_EQ(amount->get_NthValueDescription(2, description.put()), S_OK);
    EXPECT_EQ(description.view(), L"half");
    // Later values move down: 5, 2.5, 7 becomes 2.5, 7. So the first is now 2.5, and index 3 no
    // longer exists.
    ASSERT_EQ(amount->DeleteNthDefaultValue(1), S_OK);
    EXPECT_EQ(defaultNumber(*amount, 1), 2.5);
    EXPECT_EQ(amount->DeleteNthDefaultValue(3), DISP_E_BADINDEX);

    // A value of a type that is named changes the parameter's type, which drops the old pick list.
    ASSERT_EQ(amount->SetDefaultValue(Variant(L"north"), Variant(static_cast<int>(ztStringField))), S_OK);
    ASSERT_EQ(amount->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, ztStringField);
    ASSERT_EQ(amount->get_NumberOfDefaultValues(&count), S_OK);
    EXPECT_EQ(count, 1);
    Variant first;
    // The default value is the first entry of the pick list, here the one that replaced the
    // numbers.
    ASSERT_EQ(amount->get_DefaultValue(&first), S_OK);
    ASSERT_EQ(V_VT(&first), VT_BSTR);
    EXPECT_STREQ(V_BSTR(&first), L"north");
}

TEST_F(ParameterFields, RangeLimitRefusesValuesOutsideIt)
{
    const ComPtr<IParameterFieldDefinition> code = add(L"Code", ztStringField);
    // The limits are copied, changed and set as a whole, so those not named here keep their
    // values.
    ParameterLimits limits = field(L"Code").options().limits;
    limits.minimum = 2;
    limits.maximum = 5;
    field(L"Code").setLimits(limits);
    // For a string parameter the limits bound the length of the text: with 2 to 5, the single
    // letter is refused and the three letters are accepted.
    ASSERT_EQ(code->put_EnableRangeLimit(VARIANT_TRUE), S_OK);
    EXPECT_EQ(code->AddDefaultValue(Variant(L"a")), messageCode(31434));
    EXPECT_EQ(errorText(), L"The parameter value is not in the range limit.");
    EXPECT_EQ(code->AddDefaultValue(Variant(L"abc")), S_OK);

    // Changes the kind in the model, since a parameter added through the list is a report
    // parameter. The proxy must then refuse to edit the prompt.
    field(L"Code").setParameterType(ParameterType::storedProcedure);
    EXPECT_EQ(code->put_Prompt(Bstr(L"Which?").get()), messageCode(31417));
    EXPECT_EQ(errorText(), L"Not report parameter.");
}

TEST_F(ParameterFields, SettingALimitTurnsTheLimitsOnAndPrunesThePickList)
{
    const ComPtr<IParameterFieldDefinition> code = add(L"Code", ztStringField);
    // The limit of a string is a length, and 300 is refused as one even before any maximum has
    // been set.
    EXPECT_EQ(code->put_MinimumValue(Variant(300)), E_INVALIDARG);
    ASSERT_EQ(code->put_MaximumValue(Variant(5)), S_OK);
    // A minimum of 10 would lie above the maximum of 5. The limits stay on after this refusal; it
    // was the accepted maximum that turned them on.
    EXPECT_EQ(code->put_MinimumValue(Variant(10)), messageCode(31435));
    VARIANT_BOOL enabled = VARIANT_FALSE;
    ASSERT_EQ(code->get_EnableRangeLimit(&enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_TRUE);
    // A date cannot serve as a length, so this fails by its type before any comparison with the
    // maximum.
    EXPECT_EQ(code->put_MinimumValue(Variant::fromDate(45000)), DISP_E_TYPEMISMATCH);

    const ComPtr<IParameterFieldDefinition> amount = add(L"Amount", ztNumberField);
    // The values go in before there is a limit. The new maximum of 100 then removes 500 and keeps
    // 5 and 50 in their order.
    for (const int value : {5, 50, 500})
        ASSERT_EQ(amount->AddDefaultValue(Variant(value)), S_OK);
    ASSERT_EQ(amount->put_MaximumValue(Variant(100)), S_OK);
    short count = 0;
    ASSERT_EQ(amount->get_NumberOfDefaultValues(&count), S_OK);
    EXPECT_EQ(count, 2) << "500 is above the new maximum";
    EXPECT_EQ(defaultNumber(*amount, 2), 50.0);
    // Limits are read back in the host's own units, as pick list values are, whatever form the
    // model keeps them in.
    Variant maximum;
    ASSERT_EQ(amount->get_MaximumValue(&maximum), S_OK);
    ASSERT_EQ(V_VT(&maximum), VT_R8);
    EXPECT_EQ(V_R8(&maximum), 100.0);
    EXPECT_EQ(amount->AddDefaultValue(Variant(101)), messageCode(31434));
}

TEST_F(ParameterFields, ChangesTellTheViewsWithTheirHints)
{
    const ComPtr<IParameterFieldDefinition> region = add(L"Region", ztStringField);
    ASSERT_EQ(region->AddDefaultValue(Variant(L"north")), S_OK);
    // Adding the parameter and its value may already have marked the report and sent hints, so
    // both are cleared to see just what follows.
    report.document->setModified(false);
    report.hints.clear();

    ASSERT_EQ(region->put_Prompt(Bstr(L"Which region?").get()), S_OK);
    ASSERT_EQ(region->put_EnableShowDescriptionOnly(VARIANT_TRUE), S_OK);
    // Each setter sends one hint, in the order of the calls: the prompt concerns the field, the
    // description setting its pick list.
    EXPECT_THAT(report.hints, testing::ElementsAre(ViewHint::parameterField, ViewHint::parameterPickList));
    EXPECT_TRUE(report.document->isModified());

    report.document->setModified(false);
    report.hints.clear();
    EXPECT_EQ(region->put_GroupNumber(-1), E_INVALIDARG);
    ASSERT_EQ(region->put_GroupNumber(3), S_OK);
    EXPECT_FALSE(report.document->isModified()) << "a group number marks nothing";
    EXPECT_TRUE(report.hints.empty());
    // The number 5 is no sort method of the type library. The setter must check for that, since an
    // enumeration argument can carry any number.
    EXPECT_EQ(region->put_PicklistSortMethod(static_cast<ZTParameterPicklistSortMethod>(5)), E_INVALIDARG);
    ASSERT_EQ(region->put_PicklistSortMethod(ztAlphanumericDescending), S_OK);
    ZTParameterPicklistSortMethod method{};
    ASSERT_EQ(region->get_PicklistSortMethod(&method), S_OK);
    EXPECT_EQ(method, ztAlphanumericDescending);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST_F(ParameterFields, OnlyASubreportsParameterHasAReportName)
{
    // Starts with a text, so that the empty answer shows the getter wrote it.
    Bstr name(L"x");
    ASSERT_EQ(add(L"Region", ztStringField)->get_ReportName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"");

    // The subreport's document needs its report definition and its formula interface before a
    // parameter can be added to it here.
    RDReportDocument& sub = *report.document->addSubreportDocument();
    ASSERT_EQ(sub.getReportDefinition()->initialise(), Status::ok);
    ASSERT_EQ(sub.createFormulaInterface(), Status::ok);
    sub.setReportName(L"Details by region");
    ComPtr<IParameterFieldDefinitions> list;
    // The subreport has its own automation object and thus its own list; the name comes from the
    // document that owns the parameter.
    ASSERT_EQ(CMReport::attachTo(sub).get_ParameterFields(list.put()), S_OK);
    ComPtr<IParameterFieldDefinition> parameter;
    ASSERT_EQ(list->Add(Bstr(L"Year").get(), ztNumberField, parameter.put()), S_OK);
    ASSERT_EQ(parameter->get_ReportName(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"Details by region");
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

/// A report whose next run has a value set for its parameter, as a report that was run or opened with its parameters
/// has.
class CurrentValues : public ParameterFields
{
protected:
    CurrentValues()
    {
        // A parameter that the report does not use has no current values.
        amount = add(L"Amount", ztNumberField);
        // This has to come before the parameters for the next run are set up, so that Amount
        // counts as used by then.
        report.placeField(report.detail(), report.addFormula(L"Chosen", L"{?Amount}"));
        EXPECT_EQ(amount->put_EnableMultipleValues(VARIANT_TRUE), S_OK);
        RDReportParametersEntry& entry = report.document->getReportParametersRegistry().findOrCreate(
            std::make_unique<DSReportParameters>(report.document.get()));
        DSDataSourceParameters& set = entry.getParameters()->replaceSet(DSDataSourceParameters(report.document.get()));
        // The result is not needed. The call leaves an entry for Amount in the set, which values()
        // relies on; it holds no value yet.
        set.valuesOf(field(L"Amount"));
    }

    /// Found again each time: a change of the parameter's options may make the set anew.
    DSPromptingVarValue& values()
    {
        // Follows the path from the registry to the report's entry, to its set and to the
        // parameter by its number. Each step is dereferenced unchecked and rests on what the
        // constructor set up.
        RDReportParametersEntry* entry = report.document->getReportParametersRegistry().findEntry(*report.document);
        return *entry->getParameters()
                    ->findSet(report.document.get())
                    ->findPromptingVarValue(field(L"Amount").getNumber());
    }

    // Reads a current value as defaultNumber reads a pick list value: counted from 1, and expected
    // as a double in the host's units.
    double currentNumber(short index)
    {
        Variant value;
        EXPECT_EQ(amount->GetNthCurrentValue(index, &value), S_OK);
        EXPECT_EQ(V_VT(&value), VT_R8);
        return V_R8(&value);
    }

    ComPtr<IParameterFieldDefinition> amount;
};

TEST_F(ParameterFields, AReportWithoutParametersForItsNextRunIsGivenThem)
{
    const ComPtr<IParameterFieldDefinition> parameter = add(L"Region", ztStringField);
    report.placeField(report.detail(), report.addFormula(L"Chosen", L"{?Region}"));
    // An empty variant as the type means that none is named, so the value has to fit the type that
    // the parameter already has.
    ASSERT_EQ(parameter->SetDefaultValue(Variant(L"South"), Variant()), S_OK);
    // A default value belongs to the report and makes no entry in the registry. Setting a current
    // value is what creates one.
    EXPECT_EQ(report.document->getReportParametersRegistry().findEntry(*report.document), nullptr);
    ASSERT_EQ(parameter->SetCurrentValue(Variant(L"North"), Variant()), S_OK);
    EXPECT_NE(report.document->getReportParametersRegistry().findEntry(*report.document), nullptr);
    Variant current;
    ASSERT_EQ(parameter->get_CurrentValue(&current), S_OK);
    ASSERT_EQ(V_VT(&current), VT_BSTR);
    EXPECT_EQ(std::wstring(V_BSTR(&current)), L"North");
    Variant first;
    ASSERT_EQ(parameter->GetNthDefaultValue(1, &first), S_OK);
    EXPECT_EQ(std::wstring(V_BSTR(&first)), L"South") << "the pick list keeps its own";
}

TEST_F(ParameterFields, AValueGivenBeforeAnyFormulaUsesTheParameterWaitsForTheRunThatDoes)
{
    const ComPtr<IParameterFieldDefinition> parameter = add(L"Region", ztStringField);
    // No formula names the parameter yet, so the report does not use it. The value must still be
    // accepted and kept.
    ASSERT_EQ(parameter->SetCurrentValue(Variant(L"North"), Variant()), S_OK) << errorText();
    short defaults = -1;
    ASSERT_EQ(parameter->get_NumberOfDefaultValues(&defaults), S_OK);
    EXPECT_EQ(defaults, 0) << "the pick list is the report's own";
    Variant early;
    ASSERT_EQ(parameter->get_CurrentValue(&early), S_OK) << "which brings the sets in line with the report again";
    ASSERT_EQ(V_VT(&early), VT_BSTR);

    // From here on the report uses the parameter, and the run's values must pick up the one that
    // was waiting.
    report.placeField(report.detail(), report.addFormula(L"Chosen", L"{?Region}"));
    RDReportParametersEntry* entry = report.document->getReportParametersRegistry().findEntry(*report.document);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->promptForValues(false, false), Status::ok);
    EXPECT_TRUE(entry->getParameters()->isComplete(true)) << "the run asks for nothing";
    Variant current;
    ASSERT_EQ(parameter->get_CurrentValue(&current), S_OK);
    ASSERT_EQ(V_VT(&current), VT_BSTR);
    EXPECT_EQ(std::wstring(V_BSTR(&current)), L"North");

    // Cleared, it is no longer kept for a parameter that nothing uses.
    const ComPtr<IParameterFieldDefinition> unused = add(L"Unused", ztStringField);
    ASSERT_EQ(unused->SetCurrentValue(Variant(L"x"), Variant()), S_OK);
    ASSERT_EQ(unused->ClearCurrentValueAndRange(), S_OK);
    Variant none;
    // Reading a parameter without a current value succeeds and gives an empty variant, not an
    // error.
    ASSERT_EQ(unused->get_CurrentValue(&none), S_OK);
    EXPECT_EQ(V_VT(&none), VT_EMPTY);
    EXPECT_EQ(
        entry->getParameters()->findSet(report.document.get())->findPromptingVarValue(field(L"Unused").getNumber()),
        nullptr);
}

TEST_F(ParameterFields, AutomationDatesBecomeTheDaysAndTimesTheyName)
{
    // 15 May 2024 and its noon, counted from 30 December 1899.
    constexpr double mayFifteenth = 45427.0;
    // The model counts days from another origin than automation does, so the expected day is
    // computed from the date and not from the serial number.
    const DayNumber mayFifteenthDay = dateToDayNumber(2024, 5, 15);

    const ComPtr<IParameterFieldDefinition> due = add(L"Due", ztDateField);
    report.placeField(report.detail(), report.addFormula(L"Chosen", L"{?Due}"));
    ASSERT_EQ(due->SetCurrentValue(Variant::fromDate(mayFifteenth), Variant()), S_OK) << errorText();
    RDReportParametersEntry* entry = report.document->getReportParametersRegistry().findEntry(*report.document);
    ASSERT_NE(entry, nullptr);
    const void* stored = entry->getParameters()
                             ->findSet(report.document.get())
                             ->findPromptingVarValue(field(L"Due").getNumber())
                             ->getDiscreteValue(0);
    // Starts as an invalid day, and the stored bytes are copied over it, since the value is handed
    // out untyped.
    DayNumber day = invalidDay;
    std::memcpy(&day, stored, sizeof day);
    EXPECT_EQ(day, mayFifteenthDay);
    Variant current;
    ASSERT_EQ(due->get_CurrentValue(&current), S_OK);
    ASSERT_EQ(V_VT(&current), VT_DATE);
    EXPECT_EQ(V_DATE(&current), mayFifteenth);

    // Limits go through the same conversion as current values, in both directions.
    ASSERT_EQ(due->put_MaximumValue(Variant::fromDate(mayFifteenth)), S_OK) << errorText();
    EXPECT_EQ(field(L"Due").options().limits.maximumDate, mayFifteenthDay);
    Variant maximum;
    ASSERT_EQ(due->get_MaximumValue(&maximum), S_OK);
    EXPECT_EQ(V_DATE(&maximum), mayFifteenth);

    const ComPtr<IParameterFieldDefinition> when = add(L"When", ztDateTimeField);
    // The maximum is set first, a day later, so that the minimum after it lies below it and is not
    // refused.
    ASSERT_EQ(when->put_MaximumValue(Variant::fromDate(mayFifteenth + 1)), S_OK) << errorText();
    ASSERT_EQ(when->put_MinimumValue(Variant::fromDate(mayFifteenth + 0.5)), S_OK) << errorText();
    // The fraction of an automation date is the part of the day that has passed: 0.5 is 12 hours,
    // which the model holds as seconds since midnight.
    const DateTime noon{mayFifteenthDay, 12 * secondsPerHour};
    EXPECT_EQ(field(L"When").options().limits.minimumDateTime, noon);
    Variant minimum;
    ASSERT_EQ(when->get_MinimumValue(&minimum), S_OK);
    EXPECT_EQ(V_DATE(&minimum), mayFifteenth + 0.5);
}

TEST_F(CurrentValues, ValuesAreSetAddedInHundredthsAndNotTwice)
{
    VARIANT_BOOL flag = VARIANT_TRUE;
    ASSERT_EQ(amount->get_IsCurrentValueSet(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);

    ASSERT_EQ(amount->SetCurrentValue(Variant(5), Variant()), S_OK);
    EXPECT_EQ(*static_cast<const double*>(values().getDiscreteValue(0)), 500.0) << "in hundredths";
    Variant current;
    ASSERT_EQ(amount->get_CurrentValue(&current), S_OK);
    EXPECT_EQ(V_R8(&current), 5.0);
    // A second value is possible because the constructor allowed multiple values. The 5 after it
    // is refused as a duplicate and leaves the count at 2.
    ASSERT_EQ(amount->AddCurrentValue(Variant(7.5)), S_OK);
    EXPECT_EQ(amount->AddCurrentValue(Variant(5)), automationErrorCode(31439));
    short count = 0;
    ASSERT_EQ(amount->get_NumberOfCurrentValues(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(currentNumber(2), 7.5);
    Variant none;
    EXPECT_EQ(amount->GetNthCurrentValue(3, &none), DISP_E_BADINDEX);

    // Setting replaces them all, without a duplicate's error.
    ASSERT_EQ(amount->SetCurrentValue(Variant(7.5), Variant()), S_OK);
    ASSERT_EQ(amount->get_NumberOfCurrentValues(&count), S_OK);
    EXPECT_EQ(count, 1);
    // Without a named type the text has to be a number for this parameter, so it is refused. The
    // same kind of value passes below, where a type is given with it.
    EXPECT_EQ(amount->SetCurrentValue(Variant(L"text"), Variant()), DISP_E_TYPEMISMATCH);

    // A text with a string type makes it a string parameter.
    ASSERT_EQ(amount->SetCurrentValue(Variant(L"North"), Variant(12)), S_OK);
    ZTFieldValueType type{};
    ASSERT_EQ(amount->get_ValueType(&type), S_OK);
    EXPECT_EQ(type, ztStringField);
}

TEST_F(CurrentValues, RangesNeedTheirKindAndBoundsThatMakeSense)
{
    // Ranges and discrete values exclude each other here: each kind has its own error for a value
    // of the other, 31419 for a range and 31422 for a single value.
    EXPECT_EQ(amount->AddCurrentRange(Variant(1), Variant(9), ztRangeIncludeLowerBound), automationErrorCode(31419))
        << "a parameter of discrete values";
    ASSERT_EQ(amount->put_DiscreteOrRangeKind(ztRangeValue), S_OK);
    EXPECT_EQ(amount->AddCurrentValue(Variant(1)), automationErrorCode(31422));
    EXPECT_EQ(amount->AddCurrentRange(Variant(1), Variant(L"9"), ztRangeIncludeLowerBound), DISP_E_TYPEMISMATCH);
    // The values 1 and 9 are good in themselves, as the later call shows, so these refusals come
    // from the bounds alone.
    for (const std::int32_t bounds : {12, 10, 5, 16})
        EXPECT_EQ(amount->AddCurrentRange(Variant(1), Variant(9), static_cast<ZTRangeInfo>(bounds)), E_INVALIDARG)
            << bounds;
    // A start above the end gives the same code, 31435, as a minimum above the maximum.
    EXPECT_EQ(amount->AddCurrentRange(Variant(9), Variant(1), ztRangeIncludeLowerBound), automationErrorCode(31435));

    ASSERT_EQ(amount->AddCurrentRange(Variant(1), Variant(9), static_cast<ZTRangeInfo>(3)), S_OK);
    // With no upper bound the 30 has no meaning and is not kept: reading the range back gives 20
    // for both ends.
    ASSERT_EQ(amount->AddCurrentRange(Variant(20), Variant(30), ztRangeNoUpperBound), S_OK);
    EXPECT_EQ(amount->AddCurrentRange(Variant(1), Variant(9), static_cast<ZTRangeInfo>(3)), automationErrorCode(31439));
    short ranges = 0;
    ASSERT_EQ(amount->get_NumberOfCurrentRanges(&ranges), S_OK);
    EXPECT_EQ(ranges, 2);
    // The second range is read, so start, end and bounds all have to belong to the open one and
    // not to 1 to 9.
    Variant start, end;
    ZTRangeInfo bounds{};
    ASSERT_EQ(amount->GetNthCurrentRange(2, &start, &end, &bounds), S_OK);
    EXPECT_EQ(V_R8(&start), 20.0);
    EXPECT_EQ(V_R8(&end), 20.0) << "an open end holds the start twice";
    EXPECT_EQ(bounds, ztRangeNoUpperBound);

    // The same kind keeps the values; another clears them first.
    ASSERT_EQ(amount->put_DiscreteOrRangeKind(ztRangeValue), S_OK);
    EXPECT_EQ(values().getNumberOfRanges(), 2u);
    // A kind outside the enumeration is refused. The switch to discrete values then drops both
    // ranges, since they would no longer fit the parameter.
    EXPECT_EQ(amount->put_DiscreteOrRangeKind(static_cast<ZTDiscreteOrRangeKind>(3)), E_INVALIDARG);
    ASSERT_EQ(amount->put_DiscreteOrRangeKind(ztDiscreteValue), S_OK);
    EXPECT_EQ(values().getNumberOfRanges(), 0u);
    EXPECT_FALSE(values().areValuesSet());
}

} // namespace
} // namespace zentyr::test
