/*
 * Checks field objects: their names, formats, size, highlighting and their tie to the field that
 * they show. The tests place objects in the fixture's sections, change the field, the formula or
 * the format through the report, and look at what the object made of it. Highlighting is followed
 * furthest: an item becomes formatting formulas in the font and the border, only the item is
 * stored, and reading makes the formulas again. Many tests compare the original with both a
 * reopened and a pasted copy, as the two take different ways through the code.
 */
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/fonts/FontManager.h"
#include "tests/harness/GuardPages.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

/// Red while another field is positive.
std::unique_ptr<HighlightingItem> redWhilePositive(RDFieldDefinition& field)
{
    auto item = std::make_unique<FieldValueHighlightingItem>(&field);
    item->setOperator(HighlightOperator::greater);
    // The bounds stay as createValue makes them. The test that uses this item looks only at
    // whether formulas exist, not at what they yield.
    item->setLowerValue(HighlightingValue::createValue(ValueType::number));
    item->setUpperValue(HighlightingValue::createValue(ValueType::number));
    item->setFontColour(RGB(255, 0, 0));
    item->setBackgroundColour(defaultColourFlag);
    return item;
}

class FieldObjectTest : public ObjectFixture
{
protected:
    // Each call places a further object, even for the same column, so the section's object count
    // and the numbers in the names go up with it.
    RDFieldObject& placeColumn(std::wstring_view name) { return report.placeField(detail, report.column(name)); }

    // The formula is built for one property of one object: it takes the property's template, the
    // object as its owner and the object's field as the current one. The object must have a field
    // manager already, because the pointer is dereferenced without a test.
    static void addCondition(RDFieldObject& object, FormatPropertyId property, std::wstring text)
    {
        object.setConditionFormula(&createFormattingFormula(*object.getFieldManager(), std::move(text),
                                                            getFormatPropertyTemplate(property), property, &object,
                                                            object.getFieldDefinition()),
                                   property);
    }
};

TEST_F(FieldObjectTest, ItIsNamedAndDescribedAfterItsField)
{
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    // The name comes from the column part of Orders.Amount with the first free number, hence
    // Amount1 and then Amount2.
    EXPECT_EQ(amount.getName(), L"Amount1");
    EXPECT_EQ(placeColumn(L"Orders.Amount").getName(), L"Amount2");
    // Digits at the front and characters other than letters and digits are dropped: "2nd rate_%3"
    // loses its 2, the space, the underscore and the percent sign, while the 3 at the end stays.
    // For "42" nothing is left, so the general name is used.
    EXPECT_EQ(RDFieldObject::baseNameFor(&report.addFormula(L"2nd rate_%3", L"1")), L"ndrate3");
    EXPECT_EQ(RDFieldObject::baseNameFor(&report.addFormula(L"42", L"1")), L"Field");
    EXPECT_EQ(RDFieldObject::baseNameFor(&report.addSum(*amount.getFieldDefinition())), L"SumofAmount");

    std::wstring description;
    amount.hasObjectFormatText(description);
    EXPECT_EQ(description, L"Orders.Amount (Number)");
}

TEST_F(FieldObjectTest, ItGoesWithItsFieldAndTakesItsOwnHeadingAlong)
{
    const GuardPages guard;
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    // The two headings differ only in case. The first field object is named Tax1, so just the
    // heading for "Tax1" is its own, and "tax1" has to outlive it.
    for (const wchar_t* name : {L"tax1", L"Tax1"})
        report.place(RDFieldHeadingObject::createFieldHeading(name, pageHeader, L"Tax"), pageHeader);
    report.placeField(detail, tax);
    report.placeField(detail, tax);
    // Belongs to no section, so removing the field cannot delete it. It must drop its pointer
    // instead, or it would be left pointing to a destroyed field.
    const RDFieldObject unplaced(&detail, tax, {});

    report.fields().removeField(tax);
    EXPECT_EQ(detail.getObjectCount(), 0u);
    ASSERT_EQ(pageHeader.getObjectCount(), 1u);
    EXPECT_EQ(objectAt<RDFieldHeadingObject>(pageHeader).getFieldName(), L"tax1");
    EXPECT_EQ(unplaced.getFieldDefinition(), nullptr);
}

TEST_F(FieldObjectTest, ARelatedValueTypeKeepsTheFormatAndAnotherResetsIt)
{
    RDFormulaFieldDefinition& value = report.addFormula(L"Value", L"1");
    // The reference is held across the changes of type below, so the checks see what happens to
    // this very format and not to a replacement.
    RDFieldFormat& format = *report.placeField(detail, value).getFieldFormatOptions();
    format.common().useSystemDefaults = false;
    format.number().suppressIfZero = true;
    format.string().leftIndent = 500;

    // From number to currency, a related type, the zero suppression set for the number carries
    // over to the currency format.
    report->setFormulaText(value, L"$1", FormulaSyntax::zentyrScript);
    EXPECT_TRUE(format.currency().suppressIfZero);
    // A text is not related to currency, so the format starts afresh and the indent of 500 set
    // above goes back to 0.
    report->setFormulaText(value, L"'a'", FormulaSyntax::zentyrScript);
    EXPECT_EQ(format.string().leftIndent, 0);
}

TEST_F(FieldObjectTest, ASummaryFollowsTheObjectIntoAnotherGroup)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDFieldObject& total =
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"Orders.Amount")));

    // The total is made for the whole report. In the group's footer it has to sum over the group,
    // so the move must also change the key of its field, not only the object's place.
    ASSERT_OK(report->moveObject(total, report.section(AreaPairKind::group, false), TestReport::someRect));
    EXPECT_EQ(objectCast<RDSummaryFieldDefinition>(total.getFieldDefinition())->getKey().areaPair, &group);

    // The 34 bytes are 3 + 13 + 3 + 14 + 1, where the two names count with their closing zeros. A
    // longer name in the test needs a larger number here.
    EXPECT_TRUE(hasBytes(std::span<const std::byte>(pageRecordOf(total)).last(34),
                         "06 26 00 'SumofAmount1'00 01 00 01 'Orders.Amount'00 01"));
}

TEST_F(FieldObjectTest, ItsFormatsAndTheirFormulasSurviveAFileAndTheClipboard)
{
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    ASSERT_OK(amount.setTextColour(0x123456));
    amount.getFieldFormatOptions()->common().useSystemDefaults = false;
    amount.getFieldFormatOptions()->number().currencySymbolType = CurrencySymbolType::fixed;
    // The properties belong to different parts of the object: the object itself, its border, its
    // font and its number format. A part whose conditions were forgotten in storing or pasting
    // fails on its own property.
    constexpr FormatPropertyId properties[] = {FormatPropertyId::objectVisibility, FormatPropertyId::dropShadow,
                                               FormatPropertyId::fontUnderline, FormatPropertyId::suppressIfZero};
    for (const FormatPropertyId property : properties)
        addCondition(amount, property, L"CurrentFieldValue < 0");

    const auto reopened = report.roundTrip();
    TestReport other;
    other->addVerticalGuideline(500);
    const auto pasted = copyAndPaste(amount, other.detail());
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(other->getVerticalGuideline(0), nullptr) << "pasting must not rebuild the report";

    for (const RDFieldObject* copy : {&objectAt<RDFieldObject>(reopened->detail()), pasted.get()}) {
        EXPECT_EQ(copy->getFieldDefinition()->getName(), L"Orders.Amount");
        EXPECT_EQ(copy->getFontColour()->colour, 0x123456u);
        EXPECT_EQ(copy->getFieldFormatOptions()->number().currencySymbolType, CurrencySymbolType::fixed);
        for (const FormatPropertyId property : properties) {
            const RDFormulaFieldDefinition* formula = copy->getConditionFormula(property);
            ASSERT_NE(formula, nullptr);
            EXPECT_TRUE(formula->canBeEvaluated());
            // The formula must belong to the copy. One still owned by the original would be tied
            // to the wrong object, and for the pasted copy to another report.
            EXPECT_EQ(formula->getOwningObject(), copy);
        }
    }
}

TEST_F(FieldObjectTest, EverySpecialFieldReopensAsItself)
{
    for (RDFieldDefinition* field : report.fields().fields<RDSpecialVarFieldDefinition>())
        report.placeField(detail, *field);
    // The number of special fields that a report offers. It guards the loop below against passing
    // with nothing in it, and has to be raised when a kind is added.
    ASSERT_EQ(detail.getObjectCount(), 19u);

    const auto reopened = report.roundTrip();
    for (std::size_t i = 0; i < detail.getObjectCount(); ++i) {
        // Objects are matched by position, so the order in the section must survive as well as the
        // names.
        EXPECT_EQ(reopened->detail().getObjectAt(i)->getFieldDefinition()->getName(),
                  detail.getObjectAt(i)->getFieldDefinition()->getName());
    }
}

TEST_F(FieldObjectTest, HighlightingBecomesFormulasAndGoesWithTheFieldThatItCompares)
{
    const GuardPages guard;
    RDFormulaFieldDefinition& balance = report.addFormula(L"Balance", L"{Orders.Amount}");
    RDFieldObject& object = placeColumn(L"Orders.Customer");
    HighlightingItems items;
    items.push_back(redWhilePositive(balance));
    ASSERT_OK(object.setHighlightingItems(items));
    EXPECT_TRUE(object.getFontColour()->hasCompiledConditions());

    // The object shows Customer and only its highlighting uses Balance. The object therefore
    // stays, while the item and the formulas made from it go.
    report.fields().removeField(balance);
    EXPECT_TRUE(object.getHighlightingItems().empty());
    EXPECT_FALSE(object.getFontColour()->hasCompiledConditions());
}

/// Amounts over 100 in red and bold; the oldest form holds such an item.
std::unique_ptr<HighlightingItem> redOver100()
{
    auto item = std::make_unique<CurrentValueHighlightingItem>();
    item->setOperator(HighlightOperator::greater);
    // 10000 hundredths are 100.00, the number that appears in the formula texts expected below.
    item->setLowerValue(std::make_unique<HighlightingNumberValue>(10000));
    item->setUpperValue(std::make_unique<HighlightingNumberValue>(0));
    item->setFontColour(RGB(255, 0, 0));
    item->setBackgroundColour(defaultColourFlag);
    item->setFontStyle(HighlightFontStyle::bold);
    return item;
}

/// The texts of the formulas in use that name `part`.
std::vector<std::wstring> formulasNaming(const TestReport& report, std::wstring_view part)
{
    std::vector<std::wstring> texts;
    // Formulas with a use count of 0 are passed over, because a report can still list one that
    // nothing applies any more.
    for (const RDFormulaFieldDefinition* formula : report.fields().fields<RDFormulaFieldDefinition>())
        if (formula->getUseCount() > 0 && formula->getText().find(part) != std::wstring::npos)
            texts.push_back(formula->getText());
    // Sorted, so that the comparisons do not depend on the order in which the report lists its
    // formulas.
    std::ranges::sort(texts);
    return texts;
}

TEST_F(FieldObjectTest, HighlightingIsStoredReadBackAndCopiedAndItsFormulasAreMadeAgain)
{
    const GuardPages guard;
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    HighlightingItems items;
    items.push_back(redOver100());
    auto boxed = std::make_unique<FieldValueHighlightingItem>(&report.column(L"Orders.Customer"));
    // Created with its case flag on, to show further down that the flag does not come back from
    // storage.
    boxed->setLowerValue(std::make_unique<HighlightingStringValue>(L"Smith", true));
    boxed->setUpperValue(std::make_unique<HighlightingStringValue>());
    boxed->setBorderStyle(HighlightBorder::singleUnderline);
    // The flag stands for the default colour, so this item adds no formula for the font colour,
    // only those for the border and the background.
    boxed->setFontColour(defaultColourFlag);
    boxed->setBackgroundColour(RGB(255, 255, 0));
    items.push_back(std::move(boxed));
    ASSERT_OK(amount.setHighlightingItems(items));

    // The colour appears as a number: red is the lowest byte of a COLORREF, so RGB(255, 0, 0) is
    // 255. In sorted order "255" comes before "ztBold".
    const std::vector<std::wstring> expected = {
        L"if CurrentFieldValue > 100.00 then 255 else\nDefaultAttribute;",
        L"if CurrentFieldValue > 100.00 then ztBold else\nDefaultAttribute;",
    };
    const auto generated = [](const TestReport& owner) { return formulasNaming(owner, L"CurrentFieldValue >"); };
    ASSERT_EQ(generated(report), expected);
    const std::wstring underline = L"if not isNull({Orders.Customer}) and {Orders.Customer} = \"Smith\" then ";
    EXPECT_EQ(formulasNaming(report, underline).size(), 5u) << "four edges and the background";

    // The current value's item goes as the oldest form, a bare body, and the other as a record of its kind.
    std::vector<std::uint16_t> tags;
    const std::vector<std::byte> bytes = recordsOf(amount);
    {
        CSMemFile file(bytes);
        CSRecordStream stream(file, defaultRecordVersion);
        // Peeking fails at the end of the data and so ends the loop. Each record is closed without
        // reading its body, which takes the stream to the next header.
        for (RecordHeader header; succeeded(stream.peekRecordHeader(header));) {
            tags.push_back(header.tag);
            ASSERT_OK(stream.readRecordHeader(header));
            ASSERT_OK(stream.closeRecord());
        }
    }
    EXPECT_EQ(std::ranges::count(tags, std::uint16_t{191}), 1);
    EXPECT_EQ(std::ranges::count(tags, std::uint16_t{342}), 1);

    const auto reopened = report.roundTrip();
    // The copy goes into the same report, beside the original, so the report's count of formulas
    // is not used for it; the checks in the loop look at the objects only.
    const auto pasted = copyAndPaste(amount, detail);
    ASSERT_NE(pasted, nullptr);
    for (const RDFieldObject* copy : {&objectAt<RDFieldObject>(reopened->detail()), pasted.get()}) {
        const HighlightingItems& read = copy->getHighlightingItems();
        ASSERT_EQ(read.size(), 2u);
        EXPECT_TRUE(read[0]->isCurrentValueItem());
        EXPECT_EQ(read[0]->getFontStyle(), HighlightFontStyle::bold);
        EXPECT_EQ(read[0]->getLowerValue()->displayText(), L"100.00");
        ASSERT_TRUE(read[1]->isFieldValueItem());
        EXPECT_EQ(read[1]->getComparedField()->getName(), L"Orders.Customer");
        EXPECT_EQ(read[1]->getBackgroundColour(), RGB(255, 255, 0));
        EXPECT_FALSE(static_cast<HighlightingStringValue&>(*read[1]->getLowerValue()).isCaseSensitive())
            << "the case flag is not stored";
        EXPECT_TRUE(copy->getFontColour()->hasCompiledConditions());
    }
    EXPECT_EQ(generated(*reopened), expected) << "the formulas are made again on reading";

    // Saving and reopening again and again does not add formulas.
    const auto formulaCount = [](const TestReport& owner) {
        return owner.fields().fields<RDFormulaFieldDefinition>().size();
    };
    const auto again = reopened->roundTrip();
    // Compares later generations with the first reopened report. If the generated formulas were
    // stored and also made again, the number would grow with each round trip.
    EXPECT_EQ(formulaCount(*again), formulaCount(*reopened));
    EXPECT_EQ(formulaCount(*again->roundTrip()), formulaCount(*reopened));
}

TEST_F(FieldObjectTest, HighlightingGoesOnWhileTheFormatEventChangesTheObjectsColoursAndBorder)
{
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    HighlightingItems items;
    items.push_back(redOver100());
    items.back()->setBorderStyle(HighlightBorder::singleBox);
    ASSERT_OK(amount.setHighlightingItems(items));

    // Changes made between beginFormatting and endFormatting hold only for this one formatting of
    // the section, as an event's changes do, and not for the object's own format.
    detail.beginFormatting();
    ASSERT_OK(amount.setTextColour(RGB(0, 0, 255)));
    RDAdornmentType border = amount.getAdornment();
    border.backColour = RGB(255, 255, 0);
    ASSERT_OK(amount.setAdornment(border));
    // Taken after the changes, when the getters give the changed font and border. Neither pointer
    // is used after endFormatting, which ends those overrides.
    const RDFontColour* runtimeFont = amount.getFontColour();
    const RDAdornmentType* runtimeBorder = &amount.getAdornment();
    // The plain colour is now the event's blue, yet the conditions are still there, so the
    // highlighting can go on deciding where it applies.
    EXPECT_EQ(runtimeFont->colour, RGB(0, 0, 255));
    EXPECT_TRUE(runtimeFont->hasCompiledConditions()) << "the colour and the style that the highlighting gives";
    EXPECT_TRUE(runtimeBorder->hasCompiledConditions()) << "the edges that the highlighting gives";
    detail.endFormatting();
    EXPECT_FALSE(amount.hasRuntimeOverrides());
    // One formula for the colour, one for the style and four for the edges make six. Twelve would
    // mean that the overrides had made a second set.
    EXPECT_EQ(formulasNaming(report, L"CurrentFieldValue >").size(), 6u) << "colour, style and four edges, once";
}

TEST_F(FieldObjectTest, FormulasMadeFromHighlightingAreNeverStoredAndTheOthersKeepTheirNumbers)
{
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    HighlightingItems items;
    items.push_back(redOver100());
    ASSERT_OK(amount.setHighlightingItems(items));
    // Made after the highlighting's formulas: a named formula that an object shows, and an object's condition.
    RDFormulaFieldDefinition& later = report.addFormula(L"Later", L"2");
    RDFieldObject& shown = report.placeField(detail, later, {0, 400, 1000, 600});
    addCondition(shown, FormatPropertyId::dropShadow, L"{@Later} > 1");

    // Unmasked, so that the texts of the formulas can be looked for.
    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return report->writeRecords(stream); });
    const auto holds = [&bytes](std::string_view text) {
        const auto* first = reinterpret_cast<const char*>(bytes.data());
        return std::string_view(first, bytes.size()).find(text) != std::string_view::npos;
    };
    // Shows that a formula's text can be found in these bytes at all; without it the next check
    // would also pass if the texts were stored in a form that the search cannot match.
    EXPECT_TRUE(holds("{@Later} > 1"));
    EXPECT_FALSE(holds("CurrentFieldValue > ")) << "a formula made from highlighting is in the file";

    const auto reopened = report.roundTrip();
    const auto& objects = reopened->detail().objects();
    ASSERT_EQ(objects.size(), 2u);
    const auto& reopenedAmount = static_cast<const RDFieldObject&>(*objects[0]);
    const auto& reopenedShown = static_cast<const RDFieldObject&>(*objects[1]);
    EXPECT_EQ(reopenedShown.getFieldDefinition()->getName(), L"@Later");
    const RDFormulaFieldDefinition* condition = reopenedShown.getConditionFormula(FormatPropertyId::dropShadow);
    ASSERT_NE(condition, nullptr);
    EXPECT_EQ(condition->getText(), L"{@Later} > 1");
    EXPECT_TRUE(reopenedAmount.getFontColour()->hasCompiledConditions()) << "the highlighting shows";
    EXPECT_EQ(formulasNaming(*reopened, L"CurrentFieldValue >").size(), 2u) << "colour and style, made again";
}

TEST_F(FieldObjectTest, TheOldestFormOfHighlightingTakesItsValuesTypeFromTheField)
{
    // A body with the values as texts and without its font style, written by hand.
    const auto oldestBody = [](CSRecordStream& stream) {
        // The body holds the operator, two values as texts, the border style and two colours.
        // Nothing in it tells the type of the values, so the reader must ask the field that the
        // object shows.
        return stream.writeRecord(RecordType{.tag = 191, .version = 0x0700}, asCompact(4), std::wstring(L"1000.5"),
                                  std::wstring(L"0"), asCompact(2), std::uint32_t{RGB(0, 0, 255)},
                                  std::uint32_t{defaultColourFlag});
    };
    const std::vector<std::byte> bytes = storedRecords(
        [&](CSRecordStream& stream) {
            // A record with another tag stands in front, so the reader also has to get past it
            // before it finds the item.
            RETURN_IF_ERROR(stream.writeRecord(RecordType{.tag = 999, .version = 0x0700}, asWord(1)));
            return oldestBody(stream);
        },
        contentsRecordOptions, report.document.get());

    RDFieldDefinition& price = report.addFormula(L"Price", L"CCur (2)");
    ASSERT_EQ(price.getValueType(), ValueType::currency);
    RDFieldObject& object = report.placeField(detail, price);
    std::unique_ptr<HighlightingItem> item;
    ASSERT_OK(loadRecords(
        bytes, [&](CSRecordStream& stream) { return HighlightingItem::readItem(stream, item, object); },
        report.document.get()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getLowerValue()->kind(), HighlightingValueKind::currency);
    // The text "1000.5" becomes 1000.50 in currency, or 100050 hundredths.
    EXPECT_EQ(static_cast<HighlightingCurrencyValue*>(item->getLowerValue())->hundredths(), 100050);
    EXPECT_EQ(item->getBorderStyle(), HighlightBorder::singleBox);
    // The old body has no font style, so the item must say "unchanged" and not, for example,
    // "regular".
    EXPECT_EQ(item->getFontStyle(), HighlightFontStyle::unchanged);

    // Newer records than this reader knows, and the end of the document before any item.
    const struct
    {
        RecordType record;
        Status expected;
    } refusals[] = {{{.tag = 340, .version = 0x0701}, StreamError::badVersion},
                    {{.tag = 101, .version = 0x0700}, StreamError::recordNotFound}};
    for (const auto& [record, expected] : refusals) {
        const std::vector<std::byte> refused =
            storedRecords([&](CSRecordStream& stream) { return stream.writeRecord(record, asWord(0)); },
                          contentsRecordOptions, report.document.get());
        EXPECT_EQ(loadRecords(
                      refused, [&](CSRecordStream& stream) { return HighlightingItem::readItem(stream, item, object); },
                      report.document.get()),
                  expected);
        // The item still held the one read above when the first refusal came. A failed read has to
        // clear it, so that a caller cannot take the old item for a new one.
        EXPECT_EQ(item, nullptr);
    }

    const std::vector<std::byte> unknownKind = storedArchive([](CSArchive& archive) { return archive.writeWord(343); });
    EXPECT_EQ(
        loadArchive(unknownKind,
                    [&](CSArchive& archive) { return HighlightingItem::readItemFromArchive(archive, object, item); }),
        Status::notSupported);
}

TEST_F(FieldObjectTest, OnlyAPlainLowStringGetsTheSingleLineFormatter)
{
    // Each change is made alone to a newly placed object, so every one of them has to be enough by
    // itself to need the formatter for several lines.
    const std::function<void(RDFieldObject&)> changes[] = {
        [](RDFieldObject& object) { object.setHeight(2 * object.getFont()->metrics().height); },
        [](RDFieldObject& object) { object.getObjectFormat().canGrow = true; },
        [](RDFieldObject& object) { object.getObjectFormat().rotation = 90; },
        [](RDFieldObject& object) { addCondition(object, FormatPropertyId::dropShadow, L"True"); },
        [](RDFieldObject& object) { object.getFieldFormatOptions()->string().characterSpacing = 200; },
    };
    for (const auto& change : changes) {
        RDFieldObject& object = placeColumn(L"Orders.Customer");
        // Checked before the change as well; otherwise an object that had needed several lines
        // from the start would pass unnoticed.
        EXPECT_EQ(object.chooseFormatter(*object.getFieldFormatOptions()), FieldFormatterKind::singleLine);
        change(object);
        EXPECT_EQ(object.chooseFormatter(*object.getFieldFormatOptions()), FieldFormatterKind::multiLine);
    }
    // The memo column gets the formatter for several lines even with an untouched format, because
    // of its type alone.
    EXPECT_EQ(placeColumn(L"Orders.Notes").chooseFormatter(RDFieldFormat()), FieldFormatterKind::multiLine);
}

TEST_F(FieldObjectTest, BlankValuesDependOnTheType)
{
    RDFieldFormat format;
    const double zero = 0;
    const std::int32_t days[] = {-1, 0};
    // A zero is an ordinary value until the format suppresses it, so the same call gives the
    // opposite answer once the option is set.
    EXPECT_FALSE(placeColumn(L"Orders.Amount").isBlankValue(&zero, format));
    format.number().suppressIfZero = true;
    EXPECT_TRUE(placeColumn(L"Orders.Amount").isBlankValue(&zero, format));
    // For a date the negative day number is the blank one. Day 0 is a real date, and the
    // suppression of zeros, still on here, must not touch it.
    EXPECT_TRUE(placeColumn(L"Orders.Date").isBlankValue(&days[0], format));
    EXPECT_FALSE(placeColumn(L"Orders.Date").isBlankValue(&days[1], format));
    EXPECT_TRUE(placeColumn(L"Orders.Customer").isBlankValue(L"", format));
}

TEST_F(FieldObjectTest, ItsSizeFollowsItsFontAndItsField)
{
    RDFieldObject& amount = report.placeField(detail, report.column(L"Orders.Amount"), {0, 0, 1000, 700});
    const FontMetrics& old = amount.getFont()->metrics();
    const LogicalFont& large = *report->getFontManager()->getFont(amount.getFont()->face(), {.size = 480});
    const Twips lineHeight = large.metrics().height + large.metrics().externalLeading;
    // The width grows with the average character width. Multiplying before dividing keeps the
    // rounding small: from 50 to 110 per character, 1000 would become 2200.
    EXPECT_EQ(amount.fitSizeToFont(large).width, 1000 * large.metrics().averageCharWidth / old.averageCharWidth);
    // An object that cannot grow gets the height of one line of the new font, whatever height it
    // had before.
    EXPECT_NEAR(amount.fitSizeToFont(large).height, lineHeight, 1);
    amount.getObjectFormat().canGrow = true;
    // One that can grow keeps its number of lines: as many old lines as fit into 700, times the
    // new line height. With an old line of 200 that is 3 lines. The tolerance allows for rounding.
    EXPECT_NEAR(amount.fitSizeToFont(large).height, 700 / (old.height + old.externalLeading) * lineHeight, 3);

    // The column holds 40 characters, which is as many as a memo is given room for.
    RDFieldObject& customer = placeColumn(L"Orders.Customer");
    // A text field keeps the size that it was given, unlike the number above; only its natural
    // size follows from the length of the column.
    EXPECT_EQ(customer.fitSizeToFont(large), customer.getSize());
    EXPECT_GT(customer.getNaturalSize()->width, 30 * old.averageCharWidth);
    EXPECT_EQ(placeColumn(L"Orders.Notes").getNaturalSize(), customer.getNaturalSize());
}

TEST_F(FieldObjectTest, ACellCannotGrowAndTakesItsGridAlongWithItsField)
{
    RDFormulaFieldDefinition& label = report.addFormula(L"Label", L"'a'");
    FakeGrid& grid = report.place(std::make_unique<FakeGrid>(detail), detail);
    // Placing the date column just to borrow its font also puts a second object into the detail
    // section, after the grid. That is the one object still there at the end.
    auto cell = std::make_unique<RDFieldObjectInCrossTab>(
        &detail, label, FieldObjectStyle{placeColumn(L"Orders.Date").getFont()}, grid);
    // The format asks for growth, so the false answer below comes from the cell being in a grid
    // and not from an option that was never set.
    cell->getObjectFormat().canGrow = true;

    const std::vector<std::byte> records = recordsOf(*cell);
    const auto read = [&](CSRecordStream& in) {
        return RDFieldObjectInCrossTab::readFieldObjectInCrossTab(in, grid, cell);
    };
    // The reader replaces the very cell that the records were taken from, so they had to be
    // collected first.
    ASSERT_OK(loadRecords(records, read, report.document.get()));
    EXPECT_EQ(cell->getContainingObject(), &grid);
    EXPECT_FALSE(cell->canGrow());

    // The field is shown only by the cell, yet the whole grid has to go: without its cell's field
    // it cannot stay, and what remains is the date field.
    report.fields().removeField(label);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_TRUE(detail.getObjectAt(0)->isField());
}

TEST_F(FieldObjectTest, APercentageTotalGetsItsSignOnReadingAndSavingLeavesItsFormatAlone)
{
    RDRunningTotalFieldDefinition* share = nullptr;
    // A percentage in the key is what later calls for the percent sign; the running total gets no
    // further field or condition.
    const SummaryKey key{.field = &report.column(L"Orders.Amount"), .isPercentage = true};
    ASSERT_OK(report.fields().addRunningTotalField(L"Share", key, nullptr, nullptr, share));
    RDFieldFormat& format = *report.placeField(detail, *share).getFieldFormatOptions();
    format.number().currencySymbol = L"pct";

    const auto reopened = report.roundTrip();
    // Saving must not write the percent sign into the open report's format. The sign is put in on
    // reading, so only the reopened copy has "%" in place of "pct".
    EXPECT_EQ(format.number().currencySymbol, L"pct");
    EXPECT_EQ(objectAt<RDFieldObject>(reopened->detail()).getFieldFormatOptions()->number().currencySymbol, L"%");
}

} // namespace
} // namespace zentyr::test
