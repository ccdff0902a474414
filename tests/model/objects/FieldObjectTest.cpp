#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/field/RDFieldObjectInCrossTab.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/fonts/FontManager.h"
#include "tests/harness/GuardPages.h"
#include "tests/model/objects/ObjectFixture.h"

namespace zentyr::test {
namespace {

/// Makes the object red while another field is positive, and goes with that field.
class RedWhilePositive final : public HighlightingItem
{
public:
    explicit RedWhilePositive(RDFieldDefinition* field) : m_field(field) {}

    std::unique_ptr<HighlightingItem> clone() const override { return std::make_unique<RedWhilePositive>(m_field); }
    HighlightingRule getRule() const override
    {
        return {.condition = m_field->getFormulaForm() + L" > 0", .fontColour = RGB(255, 0, 0)};
    }
    RDFieldDefinition* getComparedField() const override { return m_field; }
    HighlightingReaction onFieldEvent(CSObject& sender, Notice notice, RDFieldDefinition*) override
    {
        const bool isGone = &sender == m_field && notice == Notice::senderDestroyed;
        return isGone ? HighlightingReaction::remove : HighlightingReaction::none;
    }
    Status writeItemRecords(CSRecordStream&, const RDReportObject&) const override { return Status::notSupported; }
    Status storeToArchive(CSArchive&) const override { return Status::notSupported; }

private:
    RDFieldDefinition* m_field;
};

class FieldObjectTest : public ObjectFixture
{
protected:
    RDFieldObject& placeColumn(std::wstring_view name) { return report.placeField(detail, report.column(name)); }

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
    EXPECT_EQ(amount.getName(), L"Amount1");
    EXPECT_EQ(placeColumn(L"Orders.Amount").getName(), L"Amount2");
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
    for (const wchar_t* name : {L"tax1", L"Tax1"})
        report.place(RDFieldHeadingObject::createFieldHeading(name, pageHeader, L"Tax"), pageHeader);
    report.placeField(detail, tax);
    report.placeField(detail, tax);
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
    RDFieldFormat& format = *report.placeField(detail, value).getFieldFormatOptions();
    format.common().useSystemDefaults = false;
    format.number().suppressIfZero = true;
    format.string().leftIndent = 500;

    report->setFormulaText(value, L"$1", FormulaSyntax::zentyrScript);
    EXPECT_TRUE(format.currency().suppressIfZero);
    report->setFormulaText(value, L"'a'", FormulaSyntax::zentyrScript);
    EXPECT_EQ(format.string().leftIndent, 0);
}

TEST_F(FieldObjectTest, ASummaryFollowsTheObjectIntoAnotherGroup)
{
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDFieldObject& total =
        report.placeField(report.section(AreaPairKind::report, false), report.addSum(report.column(L"Orders.Amount")));

    ASSERT_OK(report->moveObject(total, report.section(AreaPairKind::group, false), TestReport::someRect));
    EXPECT_EQ(objectCast<RDSummaryFieldDefinition>(total.getFieldDefinition())->getKey().areaPair, &group);

    EXPECT_TRUE(hasBytes(std::span<const std::byte>(pageRecordOf(total)).last(34),
                         "06 26 00 'SumofAmount1'00 01 00 01 'Orders.Amount'00 01"));
}

TEST_F(FieldObjectTest, ItsFormatsAndTheirFormulasSurviveAFileAndTheClipboard)
{
    RDFieldObject& amount = placeColumn(L"Orders.Amount");
    ASSERT_OK(amount.setTextColour(0x123456));
    amount.getFieldFormatOptions()->common().useSystemDefaults = false;
    amount.getFieldFormatOptions()->number().currencySymbolType = CurrencySymbolType::fixed;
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
            EXPECT_EQ(formula->getOwningObject(), copy);
        }
    }
}

TEST_F(FieldObjectTest, EverySpecialFieldReopensAsItself)
{
    for (RDFieldDefinition* field : report.fields().fields<RDSpecialVarFieldDefinition>())
        report.placeField(detail, *field);
    ASSERT_EQ(detail.getObjectCount(), 19u);

    const auto reopened = report.roundTrip();
    for (std::size_t i = 0; i < detail.getObjectCount(); ++i) {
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
    items.push_back(std::make_unique<RedWhilePositive>(&balance));
    ASSERT_OK(object.setHighlightingItems(items));
    EXPECT_TRUE(object.getFontColour()->hasCompiledConditions());

    report.fields().removeField(balance);
    EXPECT_TRUE(object.getHighlightingItems().empty());
    EXPECT_FALSE(object.getFontColour()->hasCompiledConditions());
}

TEST_F(FieldObjectTest, OnlyAPlainLowStringGetsTheSingleLineFormatter)
{
    const std::function<void(RDFieldObject&)> changes[] = {
        [](RDFieldObject& object) { object.setHeight(2 * object.getFont()->metrics().height); },
        [](RDFieldObject& object) { object.getObjectFormat().canGrow = true; },
        [](RDFieldObject& object) { object.getObjectFormat().rotation = 90; },
        [](RDFieldObject& object) { addCondition(object, FormatPropertyId::dropShadow, L"True"); },
        [](RDFieldObject& object) { object.getFieldFormatOptions()->string().characterSpacing = 200; },
    };
    for (const auto& change : changes) {
        RDFieldObject& object = placeColumn(L"Orders.Customer");
        EXPECT_EQ(object.chooseFormatter(*object.getFieldFormatOptions()), FieldFormatterKind::singleLine);
        change(object);
        EXPECT_EQ(object.chooseFormatter(*object.getFieldFormatOptions()), FieldFormatterKind::multiLine);
    }
    EXPECT_EQ(placeColumn(L"Orders.Notes").chooseFormatter(RDFieldFormat()), FieldFormatterKind::multiLine);
}

TEST_F(FieldObjectTest, BlankValuesDependOnTheType)
{
    RDFieldFormat format;
    const double zero = 0;
    const std::int32_t days[] = {-1, 0};
    EXPECT_FALSE(placeColumn(L"Orders.Amount").isBlankValue(&zero, format));
    format.number().suppressIfZero = true;
    EXPECT_TRUE(placeColumn(L"Orders.Amount").isBlankValue(&zero, format));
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
    EXPECT_EQ(amount.fitSizeToFont(large).width, 1000 * large.metrics().averageCharWidth / old.averageCharWidth);
    EXPECT_NEAR(amount.fitSizeToFont(large).height, lineHeight, 1);
    amount.getObjectFormat().canGrow = true;
    EXPECT_NEAR(amount.fitSizeToFont(large).height, 700 / (old.height + old.externalLeading) * lineHeight, 3);

    // The column holds 40 characters, which is as many as a memo is given room for.
    RDFieldObject& customer = placeColumn(L"Orders.Customer");
    EXPECT_EQ(customer.fitSizeToFont(large), customer.getSize());
    EXPECT_GT(customer.getNaturalSize()->width, 30 * old.averageCharWidth);
    EXPECT_EQ(placeColumn(L"Orders.Notes").getNaturalSize(), customer.getNaturalSize());
}

TEST_F(FieldObjectTest, ACellCannotGrowAndTakesItsGridAlongWithItsField)
{
    RDFormulaFieldDefinition& label = report.addFormula(L"Label", L"'a'");
    FakeGrid& grid = report.place(std::make_unique<FakeGrid>(detail), detail);
    auto cell = std::make_unique<RDFieldObjectInCrossTab>(
        &detail, label, FieldObjectStyle{placeColumn(L"Orders.Date").getFont()}, grid);
    cell->getObjectFormat().canGrow = true;

    const std::vector<std::byte> records = recordsOf(*cell);
    const auto read = [&](CSRecordStream& in) {
        return RDFieldObjectInCrossTab::readFieldObjectInCrossTab(in, grid, cell);
    };
    ASSERT_OK(loadRecords(records, read, report.document.get()));
    EXPECT_EQ(cell->getContainingObject(), &grid);
    EXPECT_FALSE(cell->canGrow());

    report.fields().removeField(label);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_TRUE(detail.getObjectAt(0)->isField());
}

TEST_F(FieldObjectTest, APercentageTotalGetsItsSignOnReadingAndSavingLeavesItsFormatAlone)
{
    RDRunningTotalFieldDefinition* share = nullptr;
    const SummaryKey key{.field = &report.column(L"Orders.Amount"), .isPercentage = true};
    ASSERT_OK(report.fields().addRunningTotalField(L"Share", key, nullptr, nullptr, share));
    RDFieldFormat& format = *report.placeField(detail, *share).getFieldFormatOptions();
    format.number().currencySymbol = L"pct";

    const auto reopened = report.roundTrip();
    EXPECT_EQ(format.number().currencySymbol, L"pct");
    EXPECT_EQ(objectAt<RDFieldObject>(reopened->detail()).getFieldFormatOptions()->number().currencySymbol, L"%");
}

} // namespace
} // namespace zentyr::test
