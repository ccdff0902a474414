// A host places fields in a section, and changes their font, colour, alignment and condition formulas.

#include "automation/objects/RDFieldObjectProxy.h"
#include "automation/report/CMReport.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDFieldFormatInstance.h"
#include "formats/valuetext/NumberValueText.h"
#include "formula/runtime/FLEvaluator.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/areas/RDSectionOptions.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "model/areas/RDSection.h"
#include "pages/fonts/LogicalFont.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "tests/automation/InstalledProxies.h"
#include "tests/harness/EditSink.h"
#include "tests/harness/TestReport.h"
#include "tests/harness/UndoableHistory.h"

#include <gmock/gmock.h>

#include <olectl.h>

namespace zentyr::test {
namespace {

// Places field objects through a section's automation interface and then changes their font,
// colour, alignment, condition formulas and summary operation. Each test acts on the proxies as a
// host, a script or a designer would and compares the outcome with the model: the objects in the
// section, the definitions they show and their formats. The fixture supplies a report with an
// automation object attached, and helpers that add a field and fetch the object made for it. The
// modified flag or the undo history is reset before a step whose effect on the document matters.
class FieldObjects : public testing::Test
{
protected:
    InstalledProxies proxies;
    TestReport report;
    CMReport& automation = CMReport::attachTo(*report.document);

    ComPtr<ISection> details() const { return report.detail().getProxyInterface<ISection>(); }
    ComPtr<IFieldObject> addField(const wchar_t* reference)
    {
        ComPtr<IFieldObject> field;
        // Every field gets the same position, as the tests that use this helper don't depend on
        // where it lies. If the call fails, the expectation is reported and the result is an empty
        // pointer.
        EXPECT_EQ(details()->AddFieldObject(Variant(reference), 100, 50, field.put()), S_OK);
        return field;
    }
    RDFieldObject& fieldObject(std::size_t index = 0) const
    {
        // The index counts from zero in the order of the section's objects, whereas DeleteObject
        // on the interface counts from one.
        return *objectCast<RDFieldObject>(report.detail().getObjectAt(index));
    }
    static std::wstring conditionOf(IFieldObject* field, std::int32_t id)
    {
        Bstr text;
        EXPECT_EQ(field->get_ConditionFormula(Variant(id), text.put()), S_OK);
        // The text is copied into a string of its own because the Bstr frees its buffer on return.
        return std::wstring(text.view());
    }
};

TEST_F(FieldObjects, AFieldIsPlacedMeasuredAndShowsItsDefinition)
{
    ComPtr<IFieldObject> refused;
    EXPECT_EQ(details()->AddFieldObject(Variant(L"{Orders.Nowhere}"), 0, 0, refused.put()), E_INVALIDARG);
    // The field is a valid one here, so it is the negative position that is refused.
    EXPECT_EQ(details()->AddFieldObject(Variant(L"{Orders.Amount}"), -1, 0, refused.put()), E_INVALIDARG);
    EXPECT_FALSE(refused);
    EXPECT_EQ(report.detail().getObjectCount(), 0u);

    // The flag is cleared so that the check after the call can only see the change made by adding
    // the field.
    report.document->setModified(false);
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    ASSERT_TRUE(field);
    EXPECT_TRUE(report.document->isModified());
    ZTObjectKind kind{};
    EXPECT_EQ(field->get_Kind(&kind), S_OK);
    EXPECT_EQ(kind, ztFieldObject);
    LONG left = 0, width = 0, height = 0;
    EXPECT_EQ(field->get_Left(&left), S_OK);
    EXPECT_EQ(field->get_Width(&width), S_OK);
    EXPECT_EQ(field->get_Height(&height), S_OK);
    EXPECT_EQ(left, 100);
    // The caller gave only a position, so the width and height have to come from measuring the
    // field.
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_EQ(fieldObject().getFieldDefinition(), &report.column(L"Orders.Amount"));

    ComPtr<IDispatch> shown;
    ASSERT_EQ(field->get_Field(shown.put()), S_OK);
    // The field comes back as a plain IDispatch, since its kind varies, and the caller has to ask
    // for the interface it needs.
    const auto definition = queryInterface<IFieldDefinition>(shown.get());
    ASSERT_TRUE(definition);
    Bstr name;
    EXPECT_EQ(definition->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"{Orders.Amount}");

    // No report runs: the value is empty.
    Variant value;
    EXPECT_EQ(field->get_Value(value.put()), S_OK);
    EXPECT_TRUE(value.isEmpty());
}

TEST_F(FieldObjects, ASpecialFieldIsMadeOnceAndItsTypeIsChecked)
{
    ComPtr<IFieldObject> refused;
    // The type is checked before anything is made: 18 is refused and no object comes back.
    EXPECT_EQ(details()->AddSpecialVarFieldObject(static_cast<ZTSpecialVarType>(18), 0, 0, refused.put()),
              E_INVALIDARG);
    EXPECT_FALSE(refused);
    ComPtr<IFieldObject> first, second;
    ASSERT_EQ(details()->AddSpecialVarFieldObject(static_cast<ZTSpecialVarType>(7), 0, 0, first.put()), S_OK);
    ASSERT_EQ(details()->AddSpecialVarFieldObject(static_cast<ZTSpecialVarType>(7), 0, 300, second.put()), S_OK);
    ASSERT_EQ(report.detail().getObjectCount(), 2u);
    // The two objects share one definition, so the same pointer is expected and not merely an
    // equal one.
    EXPECT_EQ(fieldObject(0).getFieldDefinition(), fieldObject(1).getFieldDefinition());
    EXPECT_TRUE(fieldObject(0).getFieldDefinition()->isSpecialVarField());
}

TEST_F(FieldObjects, AnUnboundFieldIsANamedFormulaOfItsType)
{
    ComPtr<IFieldObject> first, second, refused;
    // The values 13 and 0 are both refused, so zero does not stand for a default type.
    EXPECT_EQ(details()->AddUnboundFieldObject(static_cast<ZTFieldValueType>(13), 0, 0, refused.put()), E_INVALIDARG);
    EXPECT_EQ(details()->AddUnboundFieldObject(static_cast<ZTFieldValueType>(0), 0, 0, refused.put()), E_INVALIDARG);
    ASSERT_EQ(details()->AddUnboundFieldObject(ztNumberField, 100, 50, first.put()), S_OK);
    // Takes the name that the next unbound number would get. After UnboundNumber1 the numbering
    // must therefore skip 2 and arrive at 3.
    report.addFormula(L"UnboundNumber2", L"2");
    ASSERT_EQ(details()->AddUnboundFieldObject(ztNumberField, 100, 400, second.put()), S_OK);
    Bstr name;
    ASSERT_EQ(first->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"UnboundNumber1");
    ASSERT_EQ(second->get_Name(name.put()), S_OK);
    EXPECT_EQ(name.view(), L"UnboundNumber3") << "the name of a formula is passed over";

    const auto* formula = dynamic_cast<const RDFormulaFieldDefinition*>(fieldObject(0).getFieldDefinition());
    ASSERT_TRUE(formula);
    // The formula's own name carries an @ in front, which the name of the field object lacks.
    EXPECT_EQ(formula->getName(), L"@UnboundNumber1");
    // The formula starts with a constant of the requested type, which gives the object a value
    // type and a width before it has a source.
    EXPECT_EQ(formula->getText(), L"WhileReadingRecords; \n0.0");
    EXPECT_EQ(fieldObject(0).getValueType(), ValueType::number);
    EXPECT_GT(fieldObject(0).getWidth(), 0);

    // Its source is given later.
    EXPECT_EQ(first->SetUnboundFieldSource(Bstr(L"{Orders.Amount}").get()), S_OK);
    // The formula found above is changed in place, so the same pointer now shows the new text.
    EXPECT_EQ(formula->getText(), L"{Orders.Amount}");

    ComPtr<IFieldObject> text;
    ASSERT_EQ(details()->AddUnboundFieldObject(ztStringField, 100, 800, text.put()), S_OK);
    ASSERT_EQ(text->get_Name(name.put()), S_OK);
    // Each type is counted by itself: the first text is number 1 although two unbound numbers
    // exist.
    EXPECT_EQ(name.view(), L"UnboundString1");
}

TEST_F(FieldObjects, ASummaryIsPlacedOnceInASectionThatHoldsTotals)
{
    // The group supplies the footer used below. The details hold no totals and refuse the same
    // summary with an error code of their own.
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    const auto footer = report.section(AreaPairKind::group, false, 0).getProxyInterface<ISection>();
    ComPtr<IFieldObject> made, again;
    EXPECT_EQ(details()->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 0, 0, Variant(), made.put()),
              automationErrorCode(30420));
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), static_cast<ZTSummaryType>(20), 0, 0,
                                            Variant(), made.put()),
              automationErrorCode(30506));
    // A percentile needs a number as its parameter, and the text 50 is not converted into one.
    EXPECT_EQ(
        footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTDPercentile, 0, 0, Variant(L"50"), made.put()),
        E_INVALIDARG);
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Customer}"), ztSTSum, 0, 0, Variant(), made.put()),
              automationErrorCode(30506))
        << "a text has no sum";
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTDCorrelation, 0, 0, Variant(), made.put()),
              E_INVALIDARG)
        << "a correlation needs a second field";
    // One pointer serves all the refused calls, so this shows that none of them handed out an
    // object.
    EXPECT_FALSE(made);

    ASSERT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 100, 0, Variant(), made.put()), S_OK);
    ASSERT_TRUE(made);
    RDSection& section = report.section(AreaPairKind::group, false, 0);
    ASSERT_EQ(section.getObjectCount(), 1u);
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(section.getObjectAt(0)->getFieldDefinition());
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->getAreaPair(), &group);
    // A duplicate is answered with S_OK but without an object. A caller has to test the pointer,
    // not just the result.
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 100, 300, Variant(), again.put()),
              S_OK);
    EXPECT_FALSE(again) << "the section shows that summary already";
    EXPECT_EQ(section.getObjectCount(), 1u);

    // A percentage of the grand total; there is no group outside the outermost one.
    ComPtr<IDispatch> summed;
    ASSERT_EQ(made->get_Field(summed.put()), S_OK);
    // A percentage is made from an existing summary, passed as its field object. The last argument
    // picks the total it is measured against: 0 is the grand total, and 1 would need a second
    // group around this one.
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(summed.get()), ztSTDPercentage, 100, 300, Variant(1), again.put()),
              E_INVALIDARG);
    ASSERT_EQ(footer->AddSummaryFieldObject(Variant(summed.get()), ztSTDPercentage, 100, 300, Variant(0), again.put()),
              S_OK);
    ASSERT_EQ(section.getObjectCount(), 2u);
    // The percent sign is kept as the currency symbol of the number group, so code that resets
    // that symbol also removes the sign.
    EXPECT_EQ(objectCast<RDFieldObject>(section.getObjectAt(1))->getFieldFormatOptions()->number().currencySymbol,
              L"%");

    // The grand total placed in a group's footer is shown as the group's total.
    RDSummaryFieldDefinition& grandTotal = report.addSum(report.column(L"Orders.Amount"));
    ComPtr<IFieldObject> placed;
    ASSERT_EQ(footer->AddFieldObject(Variant(grandTotal.getProxyInterface<IDispatch>().get()), 100, 600, placed.put()),
              S_OK);
    const auto* shown = dynamic_cast<const RDSummaryFieldDefinition*>(section.getObjectAt(2)->getFieldDefinition());
    ASSERT_TRUE(shown);
    // The definition shown is not the one passed in: it sums the same field but belongs to this
    // footer's group.
    EXPECT_EQ(shown->getAreaPair(), &group);
    EXPECT_EQ(shown->getSummarizedField(), grandTotal.getSummarizedField());

    // A database picture needs a BLOB field.
    ComPtr<IBlobFieldObject> picture;
    EXPECT_EQ(details()->AddBlobFieldObject(Variant(L"{Orders.Amount}"), 0, 0, picture.put()),
              automationErrorCode(30468));
}

/// The text of 3 as the field object shows a value of its type.
std::wstring textOfThree(const RDFieldObject& object)
{
    RefPtr<const RDFieldFormatInstance> format;
    FLFormatContext context;
    // The type decides both which group of the format applies and how the raw value has to be
    // passed below.
    const ValueType type = object.getValueType();
    EXPECT_EQ(object.getFieldFormatOptions()->evaluateConditions(nullptr, type, format, context), Status::ok);
    // The expectation above doesn't stop the function, so a format that was not produced has to be
    // caught before it is used.
    if (!format)
        return {};
    ValueTextPieces pieces;
    // Numbers and currencies are held in hundredths, so 300 stands for 3.00, while a whole number
    // is passed as it is. Passing 3 for a number would be shown as 0.03.
    const double hundredths = 300;
    const std::int32_t three = 3;
    if (type == ValueType::number || type == ValueType::currency)
        formatNumericValue(pieces, type, &hundredths, format->numeric(type));
    else if (type == ValueType::int32)
        formatNumericValue(pieces, type, &three, format->numeric(type));
    else
        ADD_FAILURE() << "a summary of type " << static_cast<int>(type);
    return pieces.joinTexts();
}

// A group's sum shown as a percentage and then given an ordinary operation loses its percent sign and shows its figures
// as the new operation's type does by default, live as once the report is saved and reopened: a count is a whole
// number.
TEST_F(FieldObjects, APercentageGroupSummaryGivenAnOperationShowsItsTypesDefaults)
{
    const struct
    {
        ZTSummaryType type;
        const wchar_t* shown;
    } cases[] = {
        {ztSTSum, L"3.00"},        {ztSTCount, L"3"},      {ztSTAverage, L"3.00"},
        {ztSTDistinctCount, L"3"}, {ztSTMaximum, L"3.00"},
    };
    for (std::size_t level = 0; level < std::size(cases); ++level) {
        const auto& [type, shown] = cases[level];
        SCOPED_TRACE(testing::Message() << "operation " << type);
        // Each case gets a group of its own, and its footer is found by the case's index. A change
        // left over from one operation cannot reach the next, and each footer starts without a
        // summary.
        report.addGroup(report.column(L"Orders.Customer"));
        RDSection& section = report.section(AreaPairKind::group, false, level);
        ComPtr<IFieldObject> made;
        ASSERT_EQ(section.getProxyInterface<ISection>()->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum,
                                                                               100, 0, Variant(), made.put()),
                  S_OK);
        ComPtr<IDispatch> field;
        ASSERT_EQ(made->get_Field(field.put()), S_OK);
        const auto summary = queryInterface<ISummaryFieldDefinition>(field.get());
        ASSERT_TRUE(summary);
        const auto& object = *objectCast<RDFieldObject>(section.getObjectAt(0));
        // The text is taken before the percentage is set, as the reference for the case that
        // returns to the sum.
        const std::wstring before = textOfThree(object);

        // The operation is changed on the existing definition, so its object has to follow without
        // being placed again.
        ASSERT_EQ(summary->put_SummaryType(ztSTDPercentage), S_OK);
        EXPECT_EQ(textOfThree(object).back(), L'%');
        ASSERT_EQ(summary->put_SummaryType(type), S_OK);
        EXPECT_EQ(textOfThree(object), shown);
        // Only the sum returns to the operation it started with. For the others, the earlier text
        // belongs to a different operation and says nothing.
        if (type == ztSTSum)
            EXPECT_EQ(textOfThree(object), before) << "as it was before the percentage";
        // Saving and reopening shows whether the stored format gives the same text as the live
        // one.
        const auto reopened = report.roundTrip();
        EXPECT_EQ(textOfThree(
                      *objectCast<RDFieldObject>(reopened->section(AreaPairKind::group, false, level).getObjectAt(0))),
                  shown)
            << "reopened";
    }
}

// A summary of the list made a percentage is the percentage that a section makes at once: a number, whatever the
// operation's own type, so that a count's 25 % is not read as a whole number of no percent.
TEST_F(FieldObjects, ASummaryOfTheListMadeAPercentageIsANumberAsOneMadeAtOnce)
{
    ComPtr<ISummaryFieldDefinitions> summaries;
    ASSERT_EQ(automation.get_SummaryFields(summaries.put()), S_OK);
    std::size_t level = 0;
    for (const ZTSummaryType type : {ztSTSum, ztSTCount}) {
        SCOPED_TRACE(testing::Message() << "operation " << type);
        report.addGroup(report.column(L"Orders.Customer"));
        ComPtr<ISummaryFieldDefinition> summary;
        // The list counts groups from one, the section lookup below from zero. Level 0 is
        // therefore passed as 1, and the second pass uses level 2 and passes 3.
        ASSERT_EQ(
            summaries->Add(static_cast<long>(level + 1), Variant(L"{Orders.Amount}"), type, Variant(), summary.put()),
            S_OK);
        RDSection& footer = report.section(AreaPairKind::group, false, level);
        ComPtr<IFieldObject> shown;
        ASSERT_EQ(footer.getProxyInterface<ISection>()->AddFieldObject(Variant(summary.get()), 100, 0, shown.put()),
                  S_OK);
        // The operation changes after the object was placed, so both the definition and the object
        // that shows it have to take the new value type.
        ASSERT_EQ(summary->put_SummaryType(ztSTDPercentage), S_OK);

        // The same percentage made at once, in a group of its own.
        report.addGroup(report.column(L"Orders.Customer"));
        // The group just added lies one level further in than the one above, hence level + 1.
        RDSection& other = report.section(AreaPairKind::group, false, level + 1);
        ComPtr<IFieldObject> base, direct;
        ASSERT_EQ(other.getProxyInterface<ISection>()->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), type, 100, 0,
                                                                             Variant(), base.put()),
                  S_OK);
        ComPtr<IDispatch> baseField;
        ASSERT_EQ(base->get_Field(baseField.put()), S_OK);
        // A percentage needs a summary to start from, so this footer holds two objects: the base
        // at index 0 and the percentage at index 1.
        ASSERT_EQ(other.getProxyInterface<ISection>()->AddSummaryFieldObject(Variant(baseField.get()), ztSTDPercentage,
                                                                             100, 300, Variant(0), direct.put()),
                  S_OK);
        const RDFieldDefinition& made = *other.getObjectAt(1)->getFieldDefinition();
        const RDFieldDefinition& changed = *footer.getObjectAt(0)->getFieldDefinition();
        EXPECT_EQ(made.getValueType(), ValueType::number);
        EXPECT_EQ(changed.getValueType(), made.getValueType());
        // The length has to follow the type as well. If it were kept from a count, the two
        // definitions would agree in type but not in size.
        EXPECT_EQ(changed.getLength(), made.getLength());
        const auto& object = *objectCast<RDFieldObject>(footer.getObjectAt(0));
        EXPECT_EQ(object.getValueType(), ValueType::number);
        EXPECT_EQ(textOfThree(object).back(), L'%');
        // Each pass adds two groups, so the passes use levels 0 and 1, then 2 and 3.
        level += 2;
    }
}
TEST_F(FieldObjects, AFieldNamedByItsTextKeepsOnlyTheUsesOfItsObjects)
{
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    // Only differences from this starting count are compared, because the report may already use
    // the column elsewhere.
    const std::uint32_t before = amount.getUseCount();
    ComPtr<IFieldObject> byObject, byName;
    ASSERT_EQ(details()->AddFieldObject(Variant(amount.getProxyInterface<IDispatch>().get()), 100, 50, byObject.put()),
              S_OK);
    const std::uint32_t shownOnce = amount.getUseCount();
    ASSERT_EQ(details()->AddFieldObject(Variant(L"{Orders.Amount}"), 100, 400, byName.put()), S_OK);
    // An object may add more than one use, so the growth of the second placement is compared with
    // that of the first instead of with 1.
    EXPECT_EQ(amount.getUseCount() - shownOnce, shownOnce - before) << "a name takes no use of its own";
    // The second object goes first, because deleting the first would move the other one down to
    // number 1.
    ASSERT_EQ(details()->DeleteObject(Variant(2)), S_OK);
    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    EXPECT_EQ(amount.getUseCount(), before);

    // A summary of a named field is used by its object only.
    report.addGroup(report.column(L"Orders.Customer"));
    const auto footer = report.section(AreaPairKind::group, false, 0).getProxyInterface<ISection>();
    ComPtr<IFieldObject> total;
    ASSERT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTSum, 0, 0, Variant(), total.put()), S_OK);
    const RDFieldDefinition* summary =
        report.section(AreaPairKind::group, false, 0).getObjectAt(0)->getFieldDefinition();
    ASSERT_TRUE(summary);
    // The new summary has exactly one user. A reference left behind by looking the field up from
    // its text would make this 2.
    EXPECT_EQ(summary->getUseCount(), 1u);
}

TEST_F(FieldObjects, AFieldOfAnotherReportIsNoneOfThisOnes)
{
    // Its object would show the other report's values, and vanish when that report goes.
    TestReport other;
    // The foreign field has the same name as a column of this report, so only the identity of the
    // object can tell them apart.
    const ComPtr<IDispatch> foreign = other.column(L"Orders.Amount").getProxyInterface<IDispatch>();
    report.addGroup(report.column(L"Orders.Customer"));
    const auto footer = report.section(AreaPairKind::group, false, 0).getProxyInterface<ISection>();
    ComPtr<IFieldObject> made;
    EXPECT_EQ(details()->AddFieldObject(Variant(foreign.get()), 100, 50, made.put()), E_INVALIDARG);
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(foreign.get()), ztSTSum, 0, 0, Variant(), made.put()),
              E_INVALIDARG);
    // The second field of a correlation is checked too, not just the field being summarised.
    EXPECT_EQ(footer->AddSummaryFieldObject(Variant(L"{Orders.Amount}"), ztSTDCorrelation, 0, 0, Variant(foreign.get()),
                                            made.put()),
              E_INVALIDARG);
    EXPECT_FALSE(made);
    EXPECT_EQ(report.detail().getObjectCount(), 0u);
    EXPECT_EQ(report.section(AreaPairKind::group, false, 0).getObjectCount(), 0u);
}

TEST_F(FieldObjects, ColourAndAlignmentChangeOnlyWhenTheyDiffer)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    report.document->setModified(false);
    // Writes back the colour that was just read from the model, which must not mark the document
    // as modified.
    EXPECT_EQ(field->put_TextColor(fieldObject().getFontColour()->colour), S_OK);
    EXPECT_FALSE(report.document->isModified()) << "the colour it has already";
    EXPECT_EQ(field->put_TextColor(RGB(200, 0, 0)), S_OK);
    EXPECT_TRUE(report.document->isModified());
    OLE_COLOR colour = 0;
    EXPECT_EQ(field->get_TextColor(&colour), S_OK);
    EXPECT_EQ(colour, RGB(200, 0, 0));

    // A colour formula is dropped by a colour that is given.
    EXPECT_EQ(field->put_ConditionFormula(Variant(180), Bstr(L"ztRed").get()), S_OK);
    EXPECT_EQ(conditionOf(field.get(), 180), L"ztRed");
    // The colour itself is the one already set. What this put changes is the formula, which would
    // otherwise go on overriding the given colour.
    EXPECT_EQ(field->put_TextColor(RGB(200, 0, 0)), S_OK);
    EXPECT_EQ(conditionOf(field.get(), 180), L"");

    // A bad alignment has an automation error code of its own, where bad values of many other
    // options give E_INVALIDARG.
    EXPECT_EQ(field->put_HorAlignment(static_cast<ZTAlignment>(5)), automationErrorCode(30482));
    EXPECT_EQ(field->put_HorAlignment(ztRightAlign), S_OK);
    ZTAlignment alignment{};
    EXPECT_EQ(field->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztRightAlign);
    report.document->setModified(false);
    EXPECT_EQ(field->put_HorAlignment(ztRightAlign), S_OK);
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(FieldObjects, AlignmentAsksTheSinksOnceAndTheSectionOnlyForAChange)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    const auto sink = makeComObject<EditSink>();
    DWORD cookie = 0;
    ASSERT_EQ(adviseConnection(*field, sink->identity(), cookie), S_OK);
    ASSERT_EQ(field->put_HorAlignment(ztRightAlign), S_OK);
    // The alignment change passes through more than one check, but the sink must hear of member
    // 120 only once.
    EXPECT_THAT(sink->asked, testing::ElementsAre(120));

    // The sinks are asked before the value is checked.
    sink->answer = S_FALSE;
    // The value 5 would be an error by itself. The S_OK shows that the sink's refusal ended the
    // call first.
    EXPECT_EQ(field->put_HorAlignment(static_cast<ZTAlignment>(5)), S_OK);
    // The sink has to agree again, or its refusal would end the next calls with S_OK before the
    // section is asked.
    sink->answer = S_OK;

    // A locked section refuses a change, but the alignment that the object has is none.
    report.detail().enterRunMode();
    EXPECT_EQ(field->put_HorAlignment(ztRightAlign), S_OK);
    EXPECT_EQ(field->put_HorAlignment(ztLeftAlign), E_ACCESSDENIED);
    report.detail().endFormatting();
    ZTAlignment alignment{};
    ASSERT_EQ(field->get_HorAlignment(&alignment), S_OK);
    EXPECT_EQ(alignment, ztRightAlign);
}

TEST_F(FieldObjects, AFormulaOfTheFieldsOwnOptionsIsAChangeOfTheReport)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    for (const std::int32_t id : {105, 181}) {
        // The history starts afresh for each id. Otherwise the change made by the first formula
        // would also satisfy the check for the second.
        startUndoableHistory(*report.document);
        ASSERT_EQ(field->put_ConditionFormula(Variant(id), Bstr(id == 105 ? L"true" : L"\"Arial\"").get()), S_OK) << id;
        EXPECT_TRUE(wasRecordedAsAutomationChange(*report.document)) << id;
    }
    // A refused formula changes nothing, and while the section is formatted a formula is no change of the design.
    startUndoableHistory(*report.document);
    // Option 105 took the formula true above, so a formula that yields the number 2 has the wrong
    // type.
    EXPECT_TRUE(FAILED(field->put_ConditionFormula(Variant(105), Bstr(L"2").get())));
    EXPECT_EQ(field->put_ConditionFormula(Variant(66), Bstr(L"0").get()), E_INVALIDARG);
    // The id may be an integer or a name. A fraction is a type mismatch, while a name that no
    // option has is an invalid argument, so the two errors stay distinct.
    EXPECT_EQ(field->put_ConditionFormula(Variant(1.5), Bstr(L"true").get()), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(field->put_ConditionFormula(Variant(L"NoSuchOption"), Bstr(L"true").get()), E_INVALIDARG);
    report.detail().beginFormatting();
    ASSERT_EQ(field->put_ConditionFormula(Variant(106), Bstr(L"false").get()), S_OK);
    report.detail().endFormatting();
    EXPECT_TRUE(report.document->history().canUndo());
    EXPECT_FALSE(report.document->isModified());
}

TEST_F(FieldObjects, AColourReachesAScriptAsALong)
{
    // A script has no unsigned numbers: it gives and gets the colour's bits as a long, -1 being no colour.
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    // Sends the value by member id as a script engine does. No EXCEPINFO is passed, so a failure
    // would show in the result only.
    const auto put = [&](VARIANT value) {
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&value, &named, 1, 1};
        return field->Invoke(117, IID_NULL, 0, DISPATCH_PROPERTYPUT, &parameters, nullptr, nullptr, nullptr);
    };
    Variant read;
    DISPPARAMS none{};
    // A COLORREF keeps blue in its third byte, so RGB(0, 0, 255) is 0xFF0000 or 16711680, which
    // fits a signed 32-bit number.
    ASSERT_EQ(put(Variant(std::int32_t{RGB(0, 0, 255)})), S_OK);
    ASSERT_EQ(field->Invoke(117, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read.put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, std::int32_t{RGB(0, 0, 255)});

    Variant variable(std::int32_t{-1});
    VARIANT byReference{};
    // Script engines often pass a variable as a reference to a variant, so the setter has to
    // follow the pointer to the number inside.
    byReference.vt = VT_BYREF | VT_VARIANT;
    byReference.pvarVal = &variable;
    ASSERT_EQ(put(byReference), S_OK);
    EXPECT_EQ(fieldObject().getFontColour()->colour, 0xFFFFFFFF) << "no colour";
    ASSERT_EQ(field->Invoke(117, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, read.put(), nullptr, nullptr), S_OK);
    EXPECT_EQ(read.lVal, -1);

    // A small number in a script is a 16-bit integer: its sign reaches all 32 bits.
    ASSERT_EQ(put(Variant(short{255})), S_OK);
    EXPECT_EQ(fieldObject().getFontColour()->colour, RGB(255, 0, 0));
    // Extending the sign turns 0xFFFF into 0xFFFFFFFF, no colour. Filling up with zeros would give
    // 0x0000FFFF, which is RGB(255, 255, 0), a yellow.
    ASSERT_EQ(put(Variant(short{-1})), S_OK);
    EXPECT_EQ(fieldObject().getFontColour()->colour, 0xFFFFFFFF);
}

TEST_F(FieldObjects, ConditionFormulasReachTheGroupOfTheirId)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    Bstr text;
    // These ids are refused when a formula is read, so an unknown option is not mistaken for one
    // that simply has no formula.
    for (const std::int32_t refused : {66, 113, 21, 201})
        EXPECT_EQ(field->get_ConditionFormula(Variant(refused), text.put()), E_INVALIDARG) << refused;
    EXPECT_EQ(field->get_ConditionFormula(Variant(1.5), text.put()), DISP_E_TYPEMISMATCH);

    // A number's formula is the number group's for a number field.
    EXPECT_EQ(field->put_ConditionFormula(Variant(105), Bstr(L"CurrentFieldValue < 0").get()), S_OK);
    EXPECT_EQ(conditionOf(field.get(), 105), L"CurrentFieldValue < 0");
    const RDFieldFormat& format = *fieldObject().getFieldFormatOptions();
    // The formula must land in the group that this field's type uses. The currency group is
    // checked as well because the same id could lead to it.
    EXPECT_FALSE(format.number().conditions().formulas().empty());
    EXPECT_TRUE(format.currency().conditions().formulas().empty());

    // A text that does not compile is refused with the compiler's error, and the formula keeps its text: here one of
    // the wrong type, and one edited in place.
    const HRESULT wrongType = field->put_ConditionFormula(Variant(105), Bstr(L"2").get());
    // An error of the compiler arrives as an interface-specific code, and the test leaves its
    // exact number open.
    EXPECT_TRUE(FAILED(wrongType) && HRESULT_FACILITY(wrongType) == FACILITY_ITF) << std::hex << wrongType;
    EXPECT_EQ(conditionOf(field.get(), 105), L"CurrentFieldValue < 0");
    EXPECT_EQ(field->put_ConditionFormula(Variant(125), Bstr(L"ztShortLeadingDay").get()), S_OK);
    // The second text replaces one that is already there, so a failed compilation has to bring
    // back the old text and not leave the slot empty.
    EXPECT_TRUE(FAILED(field->put_ConditionFormula(Variant(125), Bstr(L"ztNoSuchDay").get())));
    EXPECT_EQ(conditionOf(field.get(), 125), L"ztShortLeadingDay");

    // The object format's formulas are the base's.
    EXPECT_EQ(field->put_ConditionFormula(Variant(60), Bstr(L"true").get()), S_OK);
    EXPECT_EQ(conditionOf(field.get(), 60), L"true");

    // An empty text takes the formula away.
    EXPECT_EQ(field->put_ConditionFormula(Variant(105), Bstr(L"").get()), S_OK);
    EXPECT_EQ(conditionOf(field.get(), 105), L"");
}

TEST_F(FieldObjects, TheFontObjectIsKeptAndFollowed)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    ComPtr<IFontDisp> first, second;
    ASSERT_EQ(field->get_Font(first.put()), S_OK);
    ASSERT_EQ(field->get_Font(second.put()), S_OK);
    // The proxy hands out one font object and keeps it, so a host can hold on to it and change it
    // later.
    EXPECT_EQ(first.get(), second.get());

    ComPtr<IFont> handedOut;
    ASSERT_EQ(first->QueryInterface(IID_IFont, handedOut.putVoid()), S_OK);
    report.document->setModified(false);
    // The host changes the font object and never calls the field again. The field has to notice by
    // itself, take the weight and mark the report as modified.
    ASSERT_EQ(handedOut->put_Bold(TRUE), S_OK);
    ASSERT_TRUE(fieldObject().getFont());
    EXPECT_GE(fieldObject().getFont()->style().weight, FW_BOLD);
    EXPECT_TRUE(report.document->isModified());

    // An object that is no font is refused with its own answer. It is only lent, so that no reference to it is left
    // behind to keep the module loaded.
    auto* notAFont = reinterpret_cast<IFontDisp*>(static_cast<IFieldObject*>(field.get()));
    EXPECT_EQ(field->putref_Font(notAFont), E_NOINTERFACE);
    EXPECT_GE(fieldObject().getFont()->style().weight, FW_BOLD);

    wchar_t face[] = L"Arial";
    // The size is a CY, which counts ten-thousandths: 240000 is 24 points. The model keeps twips,
    // 20 to a point, hence 480 below.
    FONTDESC description{.cbSizeofstruct = sizeof description,
                         .lpstrName = face,
                         .cySize = {.int64 = 240000},
                         .sWeight = FW_NORMAL,
                         .sCharset = DEFAULT_CHARSET,
                         .fItalic = FALSE,
                         .fUnderline = FALSE,
                         .fStrikethrough = FALSE};
    ComPtr<IFontDisp> given;
    ASSERT_EQ(OleCreateFontIndirect(&description, IID_IFontDisp, given.putVoid()), S_OK);
    ASSERT_EQ(field->putref_Font(given.get()), S_OK);
    EXPECT_EQ(fieldObject().getFont()->style().size, 480) << "24 points";
    ComPtr<IFontDisp> now;
    ASSERT_EQ(field->get_Font(now.put()), S_OK);
    // The field takes over the very object it was given, so later changes to that font can reach
    // it as well.
    EXPECT_EQ(now.get(), given.get());
}

TEST_F(FieldObjects, AFontSizeIsTakenAndReadBackAsItWasGiven)
{
    // The platform's font object reads its size back from the font that it made on the screen, in whole pixels, so
    // that 12 points came back as 11.25 and 10 as 9.75, and the field then printed at 11 points.
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    ComPtr<IFontDisp> font;
    ASSERT_EQ(field->get_Font(font.put()), S_OK);
    // Reads the size through the dispatch interface and converts it to a double, since the
    // property may arrive in another numeric type.
    const auto sizeOf = [&] {
        Variant size;
        DISPPARAMS none{};
        EXPECT_EQ(font->Invoke(DISPID_FONT_SIZE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &size,
                               nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(size.changeType(VT_R8), S_OK);
        return size.dblVal;
    };
    // Twips are points × 20, so 12.5 gives 250 and 7.25 gives 145. The fractions are included
    // because rounding to whole points or pixels would lose them.
    for (const auto& [points, twips] : {std::pair{12.0, 240}, {12.5, 250}, {10.0, 200}, {7.25, 145}, {9.0, 180}}) {
        // As a script sets it, by the dispatch interface, with the number in a variable of its own.
        Variant given(points);
        VARIANT byReference{};
        byReference.vt = VT_BYREF | VT_VARIANT;
        byReference.pvarVal = &given;
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS parameters{&byReference, &named, 1, 1};
        ASSERT_EQ(font->Invoke(DISPID_FONT_SIZE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &parameters,
                               nullptr, nullptr, nullptr),
                  S_OK)
            << points;
        // Both sides are checked: the twips that the field prints with, and the points that the
        // font object reports.
        EXPECT_EQ(fieldObject().getFont()->style().size, twips) << points;
        EXPECT_EQ(sizeOf(), points);
    }

    // Through IFont, and in a copy of the font object.
    ComPtr<IFont> oleFont;
    ASSERT_EQ(font->QueryInterface(IID_IFont, oleFont.putVoid()), S_OK);
    // The interface takes ten-thousandths of a point: 135000 is 13.5 points, or 270 twips.
    ASSERT_EQ(oleFont->put_Size(CY{.int64 = 135000}), S_OK);
    EXPECT_EQ(fieldObject().getFont()->style().size, 270) << "13.5 points";
    ComPtr<IFont> copy;
    // The clone has to carry the size as it was given, and not one read back from the screen font.
    ASSERT_EQ(oleFont->Clone(copy.put()), S_OK);
    CY copied{};
    ASSERT_EQ(copy->get_Size(&copied), S_OK);
    EXPECT_EQ(copied.int64, 135000);
    EXPECT_EQ(copy->IsEqual(oleFont.get()), S_OK);
    // Changing the clone must leave the original alone. If it still reported to the field, the
    // size there would become 280.
    ASSERT_EQ(copy->put_Size(CY{.int64 = 140000}), S_OK);
    EXPECT_EQ(copy->IsEqual(oleFont.get()), S_FALSE);
    EXPECT_EQ(fieldObject().getFont()->style().size, 270) << "a copy is not the field's";
}

TEST_F(FieldObjects, OnlyABlankFormulaTakesASource)
{
    const ComPtr<IFieldObject> column = addField(L"{Orders.Amount}");
    // A database column has no formula text to replace, and says so with an error code of its own.
    EXPECT_EQ(column->SetUnboundFieldSource(Bstr(L"1").get()), automationErrorCode(31427));

    // The text 0 is a plain constant, and such a formula still counts as blank enough to take a
    // source.
    report.addFormula(L"Blank", L"0");
    const ComPtr<IFieldObject> formula = addField(L"{@Blank}");
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->SetUnboundFieldSource(Bstr(L"{Orders.Amount} * 2").get()), S_OK);
    // The formula is the second object placed, after the column, so it is found at index 1.
    const auto* definition = dynamic_cast<const RDFormulaFieldDefinition*>(fieldObject(1).getFieldDefinition());
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->getText(), L"{Orders.Amount} * 2");
}

TEST_F(FieldObjects, ADesignerAsksWhatTheFieldOffers)
{
    const ComPtr<IFieldObject> amount = addField(L"{Orders.Amount}");
    const ComPtr<IFieldObject> notes = addField(L"{Orders.Notes}");
    const auto designer = queryInterface<IDFieldObject>(amount.get());
    const auto memo = queryInterface<IDFieldObject>(notes.get());
    ASSERT_TRUE(designer && memo);
    // Takes the question as a pointer to a member, so that the BOOL queries share one path. The
    // answer starts at -1, which is neither TRUE nor FALSE, so a member that never writes its
    // result is noticed.
    const auto ask = [](IDFieldObject& object, HRESULT (STDMETHODCALLTYPE IDFieldObject::*question)(BOOL*)) {
        BOOL answer = -1;
        EXPECT_EQ((object.*question)(&answer), S_OK);
        return answer;
    };
    EXPECT_EQ(ask(*designer, &IDFieldObject::canBeSummarized), TRUE);
    EXPECT_EQ(ask(*designer, &IDFieldObject::canBeSubtotalled), TRUE);
    EXPECT_EQ(ask(*memo, &IDFieldObject::canBeSummarized), FALSE) << "a memo";
    EXPECT_EQ(ask(*memo, &IDFieldObject::canBeGrandTotalled), FALSE);
    EXPECT_EQ(ask(*designer, &IDFieldObject::isSummaryField), FALSE);
    EXPECT_EQ(ask(*memo, &IDFieldObject::canHighlight), TRUE);
    // Not an object repeated on each page across, nor one of a locked section.
    RDReportObjectFormat repeated(fieldObject(1).getObjectFormat());
    repeated.repeatOnHorizontalPages = true;
    ASSERT_OK(fieldObject(1).setObjectFormat(repeated));
    EXPECT_EQ(ask(*memo, &IDFieldObject::canHighlight), FALSE);
    RDSectionOptions locked;
    locked.assign(report.detail().getSectionOptions());
    locked.readOnly = true;
    // The lock belongs to the section, so it is the other field, whose own format is untouched,
    // that answers the next question.
    report.detail().setSectionOptions(locked);
    EXPECT_EQ(ask(*designer, &IDFieldObject::canHighlight), FALSE);
    EXPECT_EQ(ask(*designer, &IDFieldObject::isFieldObjectInCrossTab), FALSE);

    Bstr shown;
    ASSERT_EQ(designer->getFieldFormattedName(shown.put()), S_OK);
    EXPECT_FALSE(shown.view().empty());
    ComPtr<ICrossTabObject> crossTab;
    // Outside a cross-tab there is no parent to return: the call fails and hands out nothing.
    EXPECT_TRUE(FAILED(designer->getFieldObjectInCrossTabParent(crossTab.put())));
    EXPECT_FALSE(crossTab);
    // Their dialogs cannot be shown here: each closes as if cancelled, and nothing is done.
    const std::size_t done = report.document->history().getUndoNames().size();
    EXPECT_EQ(designer->changeHighlight(), E_NOTIMPL) << "no folder of dialogs is installed here";
    EXPECT_EQ(designer->editSummaryField(), S_OK);
    EXPECT_EQ(report.document->history().getUndoNames().size(), done);

    // Errors are the field object's.
    const auto errors = queryInterface<ISupportErrorInfo>(amount.get());
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IFieldObject)), S_OK);
    // Rich error information is promised for the field object's interface only, not for the
    // general one of report objects.
    EXPECT_EQ(errors->InterfaceSupportsErrorInfo(__uuidof(IReportObject)), S_FALSE);

    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    // The answer starts as TRUE, so the FALSE below shows that the member writes its result even
    // when it fails.
    BOOL answer = TRUE;
    EXPECT_EQ(designer->canBeSummarized(&answer), E_POINTER);
    EXPECT_EQ(answer, FALSE);
}

TEST_F(FieldObjects, EveryMemberAnswersEPointerOnceTheObjectHasGone)
{
    const ComPtr<IFieldObject> field = addField(L"{Orders.Amount}");
    // The details still exist and only the object is gone, while the reference held here keeps the
    // proxy alive to answer.
    ASSERT_EQ(details()->DeleteObject(Variant(1)), S_OK);
    OLE_COLOR colour = 0;
    EXPECT_EQ(field->get_TextColor(&colour), E_POINTER);
    EXPECT_EQ(field->put_HorAlignment(ztLeftAlign), E_POINTER);
    ComPtr<IFontDisp> font;
    EXPECT_EQ(field->get_Font(font.put()), E_POINTER);
    EXPECT_EQ(field->put_ConditionFormula(Variant(200), Bstr(L"").get()), E_POINTER);
    EXPECT_EQ(field->SetUnboundFieldSource(Bstr(L"1").get()), E_POINTER);
}

} // namespace
} // namespace zentyr::test
