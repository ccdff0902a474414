#include "designer/commands/FormatObjectGroups.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "designer/commands/RDInsertObjectCommand.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/designer/commands/CommandFixture.h"

namespace zentyr::test {
namespace {

class FormatObjectGroups : public CommandFixture
{
protected:
    /// Changes only whether the object can grow.
    static RDReportObjectFormat growing()
    {
        RDReportObjectFormat format;
        format.setOptionMask(ObjectOption::canGrow);
        format.canGrow = true;
        return format;
    }

    /// Changes only the left line.
    static RDAdornmentType leftLine()
    {
        RDAdornmentType border;
        border.setOptionMask(BorderOption::left);
        border.leftLineStyle = LineStyle::doubleLine;
        return border;
    }
};

TEST_F(FormatObjectGroups, OneFormatObjectOverSeveralObjectsUndoesTheLastFirstAndByTheSavedForm)
{
    RDTextObject& first = placeText(detail, L"a", {0, 0, 1000, 200});
    RDFieldObject& second = placeAmount(detail, {1200, 0, 2400, 200});
    RDTextObject& third = placeText(pageHeader, L"c", {0, 0, 1000, 200});
    auto command = std::make_unique<RDFormatObjectsCommand>(
        document, std::vector<RDReportObject*>{&first, &second, &third}, growing(), leftLine(), nullptr);
    RDFormatObjectsCommand& group = *command;
    EXPECT_EQ(command->getName(), L"Format Object");
    performAndCheck(std::move(command));
    for (const RDReportObject* object : std::initializer_list<const RDReportObject*>{&first, &second, &third}) {
        EXPECT_TRUE(object->getObjectFormat().canGrow);
        EXPECT_EQ(object->getAdornment().leftLineStyle, LineStyle::doubleLine);
        EXPECT_EQ(object->getAdornment().rightLineStyle, LineStyle::noLine) << "what the sheet left alone stays";
    }
    EXPECT_EQ(group.prepare(), Status::notSupported) << "its deltas went to its children";
}

TEST_F(FormatObjectGroups, TheValueClassOfASelectionDecidesWhichFieldFormatsMayChange)
{
    RDFieldObject& amount = placeAmount(detail, {0, 0, 1000, 200});
    RDFieldObject& amount2 = placeAmount(detail, {1200, 0, 2200, 200});
    RDFieldObject& customer = report.placeField(detail, report.column(L"Orders.Customer"), {2400, 0, 3400, 200});
    RDFieldObject& date = report.placeField(detail, report.column(L"Orders.Date"), {3600, 0, 4600, 200});
    RDFieldObject& date2 = report.placeField(pageHeader, report.column(L"Orders.Date"), {0, 0, 1000, 200});
    RDTextObject& text = placeText(pageHeader, L"t", {1200, 0, 2200, 200});
    const OptionBits common = RDFieldFormat::kindBit(FieldFormatKind::common);
    const OptionBits string = RDFieldFormat::kindBit(FieldFormatKind::string);
    const OptionBits dateBit = RDFieldFormat::kindBit(FieldFormatKind::date);
    struct Case
    {
        std::vector<RDReportObject*> objects;
        FieldValueClass valueClass;
        OptionBits kinds;
    };
    const Case cases[] = {
        {{&amount, &amount2}, FieldValueClass::number, fieldFormatKindsOf(FieldValueClass::number)},
        {{&amount, &customer}, FieldValueClass::mixed, common | string},
        {{&date, &date2}, FieldValueClass::date, common | string | dateBit},
        {{&amount, &text}, FieldValueClass::notAField, 0},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(valueClassOf(each.objects), each.valueClass);
        EXPECT_EQ(fieldFormatKindsOf(each.valueClass), each.kinds);
    }

    RDFieldFormat fieldFormat(*amount.getFieldFormatOptions());
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDFormatFieldObjectsCommand>(
                  document, std::vector<RDReportObject*>{&amount, &text}, growing(), leftLine(), fieldFormat,
                  CSCharFormat{}, noColourGiven, nullptr)),
              Status::notSupported);
    EXPECT_TRUE(saved() == before);

    auto command = std::make_unique<RDFormatFieldObjectsCommand>(
        document, std::vector<RDReportObject*>{&amount, &customer}, growing(), leftLine(), fieldFormat,
        CSCharFormat{.mask = CSCharFormat::boldBit, .weight = FW_BOLD}, noColourGiven, nullptr);
    const RDFormatFieldObjectsCommand& group = *command;
    performAndCheck(std::move(command));
    EXPECT_EQ(group.getFieldFormatKinds(), common | string);
    EXPECT_TRUE(customer.getObjectFormat().canGrow);
    EXPECT_EQ(customer.getFontColour()->getCharFormat().weight, FW_BOLD);
}

TEST_F(FormatObjectGroups, DrawingObjectsTakeTheirFormatAndOtherObjectsArePassedOver)
{
    RDTextObject& text = placeText(detail, L"x", {0, 0, 1000, 200});
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertBoxCommand>(document, detail, TwipsRect{1200, 0, 2400, 200},
                                                                      detail, TwipsPoint{2400, 200})));
    RDReportObject& placed = *detail.objects().back();
    ASSERT_TRUE(placed.isBox());
    auto command = std::make_unique<RDFormatDrawingObjectsCommand>(
        document, std::vector<RDReportObject*>{&text, &placed}, RDReportObjectFormat(), leftLine(), DrawingOption::keep,
        DrawingOption::keep);
    const RDFormatDrawingObjectsCommand& group = *command;
    performAndCheck(std::move(command));
    EXPECT_EQ(group.children().size(), 1u);
    EXPECT_EQ(text.getAdornment().leftLineStyle, LineStyle::noLine);
}

} // namespace
} // namespace zentyr::test
