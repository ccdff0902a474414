// How highlighting items follow the fields that they compare, and a chart's highlighting: the colour that each of a
// field's values takes, and the item's stored forms.
#include "fields/RDFieldDefinition.h"
#include "formats/highlighting/ChartHighlightingItem.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/highlighting/HighlightingValueKinds.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

constexpr COLORREF green = RGB(0, 160, 0);

// The bounds are counted in hundredths, so 1000 and 2000 stand for 10.00 and 20.00. Both are set
// whatever the operator is; a test whose operator needs only the lower one clears the upper one
// itself.
ChartHighlightingItem rangeItem(RDFieldDefinition& field, HighlightOperator comparison)
{
    ChartHighlightingItem item(&field, green);
    item.setOperator(comparison);
    item.setLowerValue(std::make_unique<HighlightingNumberValue>(1000));
    item.setUpperValue(std::make_unique<HighlightingNumberValue>(2000));
    return item;
}

// Each notice goes to onFieldEvent with the field that sends it first and the field that the
// object shows last. An item that compares a named field must listen to that field alone, and an
// item for the shown value to the shown field alone.
TEST(HighlightingItems, FollowTheFieldsThatTheyCompare)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    FieldValueHighlightingItem compared(&customer);
    compared.setLowerValue(std::make_unique<HighlightingStringValue>(L"Smith"));
    compared.setUpperValue(std::make_unique<HighlightingStringValue>());
    // The reactions fall into three groups: the compared field is lost or can no longer be used
    // (remove), its values may read differently (changed), or nothing that the condition depends
    // on has moved (none).
    const struct
    {
        Notice notice;
        HighlightingReaction reaction;
    } notices[] = {
        {Notice::senderDestroyed, HighlightingReaction::remove},
        {Notice::fieldRemoved, HighlightingReaction::remove},
        {FieldNotice::parameterOptionsChanged, HighlightingReaction::remove},
        {Notice::groupOptionsChanged, HighlightingReaction::changed},
        {Notice::formulaTextChanged, HighlightingReaction::none},
    };
    for (const auto& [notice, reaction] : notices) {
        EXPECT_EQ(compared.onFieldEvent(customer, notice, &amount), reaction) << static_cast<int>(notice);
        // Amount is the field shown here, but this item compares Customer, so even the removal of
        // Amount must leave it in place.
        EXPECT_EQ(compared.onFieldEvent(amount, notice, &amount), HighlightingReaction::none) << "another field";
    }
    // No operator was set, so this also fixes the default, which is equality. The null test comes
    // first in the text, ahead of the comparison that reads the field.
    EXPECT_EQ(compared.getRule().condition, L"not isNull({Orders.Customer}) and {Orders.Customer} = \"Smith\"");
    EXPECT_EQ(compared.displayName(), customer.getPlainDisplayName());

    // The shown value's item hears only the shown field, and takes its new value type.
    CurrentValueHighlightingItem current;
    current.setLowerValue(std::make_unique<HighlightingNumberValue>(500));
    current.setUpperValue(std::make_unique<HighlightingNumberValue>(0));
    EXPECT_EQ(current.onFieldEvent(customer, Notice::fieldRemoved, &amount), HighlightingReaction::none);
    EXPECT_EQ(current.onFieldEvent(amount, Notice::fieldRemoved, &amount), HighlightingReaction::remove);
    // The reaction is none although the item does change: it swaps its number values for string
    // ones by itself. The next check therefore looks at the kind of the value, not at the
    // reaction. This step comes last because it alters the item.
    EXPECT_EQ(current.onFieldEvent(customer, Notice::valueTypeChanged, &customer), HighlightingReaction::none);
    EXPECT_EQ(current.getLowerValue()->kind(), HighlightingValueKind::string) << "now that of the customer";
}

TEST(HighlightingItems, AGridValueItemComesBackFromItsRecordWithItsNameAndEverythingElse)
{
    TestReport report;
    RDFieldObject& owner = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    GridValueHighlightingItem item(L"Region \"North\"");
    item.setOperator(HighlightOperator::between);
    item.setLowerValue(std::make_unique<HighlightingNumberValue>(1000));
    // A currency value also counts hundredths, so 250075 is 2500.75. Its kind differs from the
    // lower value's on purpose: a reader that took one kind for both, or took it from the owner's
    // number field, would fail the kind check below.
    item.setUpperValue(std::make_unique<HighlightingCurrencyValue>(250075));
    item.setBorderStyle(HighlightBorder::doubleUnderline);
    item.setFontColour(RGB(1, 2, 3));
    // Both flags are set together, so the stored colour has to keep its flag bits and not only the
    // RGB part.
    item.setBackgroundColour(defaultColourFlag | noColourFlag);
    item.setFontStyle(HighlightFontStyle::boldItalic);

    const std::vector<std::byte> bytes =
        storedRecords([&](CSRecordStream& stream) { return item.writeItemRecords(stream, owner); });
    // The first two bytes are the tag with its two top bits set: 341 is 0x155, and 0xC000 + 0x155
    // gives C1 55. Five characters cover two bytes and the space between them.
    EXPECT_EQ(toHex(bytes).substr(0, 5), "C1 55") << "a record 341";
    std::unique_ptr<HighlightingItem> read;
    ASSERT_OK(loadRecords(
        bytes, [&](CSRecordStream& stream) { return HighlightingItem::readItem(stream, read, owner); },
        report.document.get()));
    ASSERT_NE(read, nullptr);
    // This has to stop the test if it fails, because the static_cast on the next line does not
    // check the kind.
    ASSERT_TRUE(read->isGridValueItem());
    EXPECT_EQ(static_cast<GridValueHighlightingItem&>(*read).getName(), L"Region \"North\"");
    EXPECT_EQ(read->getOperator(), HighlightOperator::between);
    EXPECT_EQ(read->getBorderStyle(), HighlightBorder::doubleUnderline);
    EXPECT_EQ(read->getFontColour(), RGB(1, 2, 3));
    EXPECT_EQ(read->getBackgroundColour(), defaultColourFlag | noColourFlag);
    EXPECT_EQ(read->getFontStyle(), HighlightFontStyle::boldItalic);
    ASSERT_NE(read->getUpperValue(), nullptr);
    EXPECT_EQ(read->getUpperValue()->kind(), HighlightingValueKind::currency);
    // The item read back has to build the same condition as the original; the literal text after
    // it guards against both being wrong in the same way.
    EXPECT_EQ(read->getRule().condition, item.getRule().condition);
    EXPECT_EQ(read->getRule().condition, L"GridRowColumnValue (\"Region \"\"North\"\"\") in 10.00 to 2500.75")
        << "the quotes of the name doubled, so that they do not end its text";
}

TEST(ChartHighlighting, ColoursTheValuesThatMeetItsConditionAndNoOthers)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    const ChartHighlightingItem within = rangeItem(amount, HighlightOperator::between);
    const ChartHighlightingItem outside = rangeItem(amount, HighlightOperator::notBetween);
    // Both ends belong to the range: 10 and 20 are inside, while 9.99 and 20.01 lie one hundredth
    // beyond them. The notBetween item has to give the exact opposite in each case, so no value is
    // coloured by both or by neither.
    const struct
    {
        double amount;
        bool inRange;
    } cases[] = {{10, true}, {15, true}, {20, true}, {9.99, false}, {20.01, false}};
    for (const auto& [value, inRange] : cases) {
        // colourFor takes numbers in the same scaled form as the bounds, through a pointer: 15 is
        // passed as 1500 and compared with 1000 and 2000.
        const double hundredths = value * numberScale;
        EXPECT_EQ(within.colourFor(&amount, &hundredths, ValueType::number, false),
                  inRange ? green : ChartHighlightingItem::noColour)
            << value;
        EXPECT_EQ(outside.colourFor(&amount, &hundredths, ValueType::number, false),
                  inRange ? ChartHighlightingItem::noColour : green)
            << value;
    }
    // 1500 is 15.00, which is within the range, so only the different field can be the reason for
    // getting no colour.
    const double fifteen = 1500;
    EXPECT_EQ(
        within.colourFor(&report.addFormula(L"Twice", L"{Orders.Amount} * 2"), &fifteen, ValueType::number, false),
        ChartHighlightingItem::noColour)
        << "another field";

    // An empty text meets only "equal" and "not equal".
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    ChartHighlightingItem named(&customer, green);
    named.setOperator(HighlightOperator::less);
    named.setLowerValue(std::make_unique<HighlightingStringValue>(L"M"));
    // Plain ordering would put the empty text before "M" and colour it; the rule for empty texts
    // has to come before the comparison.
    EXPECT_EQ(named.colourFor(&customer, L"", ValueType::string, false), ChartHighlightingItem::noColour);
    EXPECT_EQ(named.colourFor(&customer, L"Adams", ValueType::string, false), green);
    named.setOperator(HighlightOperator::notEqual);
    EXPECT_EQ(named.colourFor(&customer, L"", ValueType::string, false), green);
    named.setOperator(HighlightOperator::equal);
    EXPECT_EQ(named.colourFor(&customer, L"m", ValueType::string, false), green);
    // The last argument asks for a comparison with case. With false, "m" equals "M" and is
    // coloured; with true the same text is not.
    EXPECT_EQ(named.colourFor(&customer, L"m", ValueType::string, true), ChartHighlightingItem::noColour)
        << "the report compares texts with their case";
}

TEST(ChartHighlighting, StoresItsConditionColourAndFieldAndAGridSummaryIsGivenAgainLater)
{
    TestReport report;
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    ChartHighlightingItem item = rangeItem(amount, HighlightOperator::greater);
    // With greater only the lower bound counts. Clearing the upper one checks that a missing value
    // is stored as missing and comes back as null, not as a zero or an empty value.
    item.setUpperValue(nullptr);
    EXPECT_TRUE(item.isFieldValid());

    std::unique_ptr<ChartHighlightingItem> read;
    ASSERT_OK(roundTripRecords(
        [&](CSRecordStream& stream) { return item.writeItemRecords(stream, report.fields()); },
        [&](CSRecordStream& stream) { return ChartHighlightingItem::readItem(stream, report.fields(), read); },
        report.document.get()));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isEqual(item));
    EXPECT_EQ(read->getUpperValue(), nullptr);

    // A summary goes by its group level, and comes back as the report's summary of the same field.
    RDFieldDefinition& sum = report.addSum(amount);
    ChartHighlightingItem ofSum = rangeItem(sum, HighlightOperator::between);
    EXPECT_FALSE(ofSum.isFieldValid()) << "a summary is known only while printing";
    // The bounds are swapped before storing, so the archive holds 20.00 to 10.00. Storing must
    // keep that order and not sort it.
    ofSum.swapValues();
    EXPECT_EQ(static_cast<HighlightingNumberValue*>(ofSum.getLowerValue())->hundredths(), 2000);
    ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return ofSum.storeToArchive(archive); },
                               [&](CSArchive& archive) {
                                   return ChartHighlightingItem::readItemFromArchive(archive, report.definition(),
                                                                                     read);
                               },
                               report.document.get()));
    ASSERT_NE(read, nullptr);
    // The pointers are compared: the reader has to find the summary that the report already has,
    // not make a second one like it.
    EXPECT_EQ(read->getField(), &sum);
    EXPECT_TRUE(read->isEqual(ofSum));
    const double fifteen = 1500;
    EXPECT_EQ(read->colourFor(&sum, &fifteen, ValueType::number, false), ChartHighlightingItem::noColour)
        << "from 20 to 10 holds nothing";
    // Swapping again restores 10.00 to 20.00, and the same 1500 that met nothing a moment ago now
    // lies inside.
    read->swapValues();
    EXPECT_EQ(read->colourFor(&sum, &fifteen, ValueType::number, false), green);
}

} // namespace
} // namespace zentyr::test
