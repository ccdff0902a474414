/*
 * Runs the commands behind the format sheets on single objects and on selections, and checks what
 * lands on each object, what stays as it was and which selections are refused. The changes are
 * sparse: a mask says which options a format carries, and a value outside the mask must not reach
 * the object. performAndCheck leaves its command done, so the checks after it read the formatted
 * state. A test that looks into a command afterwards takes a reference to it before moving the
 * pointer away. Refusals are judged by the returned status together with a saved form equal to the
 * one before.
 */
#include "designer/commands/format/FormatObjectGroups.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDBlobFieldObject.h"
#include "model/objects/text/RDTextObject.h"
#include "formats/field/RDStringFieldFormat.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "designer/commands/format/RDFormatSubreportObjectCommand.h"
#include "formats/GeneratedFormulaText.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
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
        // The mask limits the change to this option; the format's other members hold defaults that
        // must not overwrite the object's own.
        format.setOptionMask(ObjectOption::canGrow);
        format.canGrow = true;
        return format;
    }

    /// Changes only the left line.
    static RDAdornmentType leftLine()
    {
        RDAdornmentType border;
        border.setOptionMask(BorderOption::left);
        // A double line differs from the noLine that an untouched text has, so a check can tell
        // whether the change arrived.
        border.leftLineStyle = LineStyle::doubleLine;
        return border;
    }

    /// Changes no condition formula.
    static RDFontColour noFormulas()
    {
        RDFontColour font;
        // The commands take a font colour argument even when no condition formula is to change; an
        // empty mask marks nothing in it as given.
        font.setOptionMask(0);
        return font;
    }
};

TEST_F(FormatObjectGroups, OneFormatObjectOverSeveralObjectsUndoesTheLastFirstAndByTheSavedForm)
{
    // Two texts and a field, spread over two sections: one command has to reach them all, whatever
    // their kind and place.
    RDTextObject& first = placeText(detail, L"a", {0, 0, 1000, 200});
    RDFieldObject& second = placeAmount(detail, {1200, 0, 2400, 200});
    RDTextObject& third = placeText(pageHeader, L"c", {0, 0, 1000, 200});
    auto command = std::make_unique<RDFormatObjectsCommand>(
        document, std::vector<RDReportObject*>{&first, &second, &third}, growing(), leftLine(), nullptr);
    // The pointer is moved into performAndCheck below, so the group stays reachable only through
    // this reference.
    RDFormatObjectsCommand& group = *command;
    EXPECT_EQ(command->getName(), L"Format Object");
    performAndCheck(std::move(command));
    for (const RDReportObject* object : std::initializer_list<const RDReportObject*>{&first, &second, &third}) {
        EXPECT_TRUE(object->getObjectFormat().canGrow);
        EXPECT_EQ(object->getAdornment().leftLineStyle, LineStyle::doubleLine);
        EXPECT_EQ(object->getAdornment().rightLineStyle, LineStyle::noLine) << "what the sheet left alone stays";
    }
    // A group can be prepared only once: the doing has already handed its changes on, so a second
    // call is turned down instead of making children from nothing.
    EXPECT_EQ(group.prepare(), Status::notSupported) << "its deltas went to its children";
}

// valueClassOf reduces a selection to one class, and fieldFormatKindsOf turns that class into the
// bits of the field formats that may change. The field command refuses a selection without a
// usable class.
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
    // An amount with a customer has no value type in common, so the class is mixed and leaves just
    // the common and string formats. Two dates add the date bit to those. One text among the
    // objects is enough to make the whole selection notAField, with no bits at all.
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

    // A copy of the amount's own options, so it also carries number settings that a customer's
    // name has no use for.
    RDFieldFormat fieldFormat(*amount.getFieldFormatOptions());
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDFormatFieldObjectsCommand>(
                  document, std::vector<RDReportObject*>{&amount, &text}, growing(), leftLine(), fieldFormat,
                  noFormulas(), CSCharFormat{}, noColourGiven, nullptr)),
              Status::notSupported);
    // The amount alone could have been formatted, but it must stay untouched too: the command
    // takes the whole selection or nothing.
    EXPECT_TRUE(saved() == before);

    // The mixed selection is accepted, with the kinds narrowed to common and string. The object
    // format and the font do not depend on the value class, so the customer field still gets
    // canGrow and the bold weight.
    auto command = std::make_unique<RDFormatFieldObjectsCommand>(
        document, std::vector<RDReportObject*>{&amount, &customer}, growing(), leftLine(), fieldFormat, noFormulas(),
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
    // The box lies wholly in the detail: it starts there, and the detail is also given as the
    // section in which it ends, at the point 2400, 200.
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertBoxCommand>(document, detail, TwipsRect{1200, 0, 2400, 200},
                                                                      detail, TwipsPoint{2400, 200})));
    // The newest object of a section stands last in its list; the assertion below makes sure that
    // it is the box and not the text.
    RDReportObject& placed = *detail.objects().back();
    ASSERT_TRUE(placed.isBox());
    auto command = std::make_unique<RDFormatDrawingObjectsCommand>(
        document, std::vector<RDReportObject*>{&text, &placed}, RDReportObjectFormat(), leftLine(), DrawingOption::keep,
        DrawingOption::keep);
    const RDFormatDrawingObjectsCommand& group = *command;
    performAndCheck(std::move(command));
    // Two objects were given and one child was made: the text gets no child of its own, and its
    // left line stays noLine. The command still succeeds, where the field sheet would refuse such
    // a selection.
    EXPECT_EQ(group.children().size(), 1u);
    EXPECT_EQ(text.getAdornment().leftLineStyle, LineStyle::noLine);
}

TEST_F(FormatObjectGroups, AHyperlinkToTheFieldsValueTakesItsAddressFromTheField)
{
    RDFieldObject& customer = report.placeField(detail, report.column(L"Orders.Customer"), {0, 0, 1000, 200});
    RDFieldFormat noFieldChange;
    // With no option marked, the field format argument changes nothing, and what the test sees
    // comes from the link alone.
    noFieldChange.setOptionMask(0);
    struct Case
    {
        HyperlinkType type;
        std::wstring formula;
    };
    // The address is a formula built from the type and the field. For Orders.Customer the e-mail
    // type joins the mailto prefix to the field, while the website type uses the field as it is.
    const Case cases[] = {
        {HyperlinkType::emailFieldValue, L"\"mailto:\" & {Orders.Customer}"},
        {HyperlinkType::websiteFieldValue, L"{Orders.Customer}"},
    };
    // Both rounds format the same field, so the second must replace the e-mail formula that the
    // first one left.
    for (const Case& each : cases) {
        RDReportObjectFormat link;
        link.setOptionMask(ObjectOption::hyperlink);
        link.hyperlinkType = each.type;
        performAndCheck(std::make_unique<RDFormatFieldObjectCommand>(document, customer, link, leftLine(),
                                                                     noFieldChange, noFormulas(), nullptr));
        EXPECT_EQ(customer.getHyperlinkType(), each.type);
        EXPECT_EQ(customer.getHyperlinkText().text, each.formula);
        EXPECT_TRUE(customer.getHyperlinkText().isFormula);
    }
    // After the loop the field holds the website link. Building the formula again on a copy of
    // that format must find the text already right.
    RDReportObjectFormat same(customer.getObjectFormat());
    const RDFormulaFieldDefinition* formula = same.getConditionFormula(FormatPropertyId::hyperlinkText);
    buildHyperlinkFormula(same, customer);
    // Pointers are compared, not texts: a new formula with the same text would fail here.
    EXPECT_EQ(same.getConditionFormula(FormatPropertyId::hyperlinkText), formula) << "already so: left alone";
    EXPECT_EQ(formula->getText(), L"{Orders.Customer}");
}

// One set of options, paragraph and font is given to both kinds of object. A text takes the
// paragraph in its content; a field has no paragraphs of its own to format, so the same values are
// spread over its string format, object format and font colour.
TEST_F(FormatObjectGroups, TheTextSheetFormatsTextsThroughTheirContentAndFieldsThroughTheirStringFormat)
{
    RDTextObject& text = placeText(detail, L"a", {0, 0, 1000, 200});
    RDFieldObject& customer = report.placeField(detail, report.column(L"Orders.Customer"), {1200, 0, 2400, 200});
    RDTextObjectOptions options;
    options.mask = RDTextObjectOptions::maxNumberOfLinesBit;
    options.maxNumberOfLines = 3;
    RDParagraphFormat paragraph;
    // One bit covers the indents together, the other the alignment. Line spacing has no bit here,
    // so the field must keep the value that it has.
    paragraph.mask = RDParagraphFormat::alignmentBit | RDParagraphFormat::indentsBit;
    paragraph.alignment = HorizontalAlignment::right;
    paragraph.leftIndent = 120;
    paragraph.firstLineIndent = 60;
    // Copied as values before the command runs, since the format they come from is the one that it
    // changes.
    const Twips oldRightIndent = customer.getFieldFormatOptions()->string().rightIndent;
    const std::int32_t oldLineSpacing = customer.getFieldFormatOptions()->string().lineSpacing;
    performAndCheck(std::make_unique<RDFormatTextObjectsCommand>(
        document, std::vector<RDReportObject*>{&text, &customer}, growing(), options, leftLine(), paragraph,
        CSCharFormat{.mask = CSCharFormat::boldBit, .weight = FW_BOLD}, RGB(0, 0, 200), Twips{20}, nullptr));

    EXPECT_EQ(text.getParagraphFormat(0)->alignment, HorizontalAlignment::right);
    EXPECT_EQ(text.getParagraphFormat(0)->leftIndent, 120);
    EXPECT_EQ(text.getOptions().maxNumberOfLines, 3);
    EXPECT_TRUE(text.getObjectFormat().canGrow);

    const RDStringFieldFormat& string = customer.getFieldFormatOptions()->string();
    EXPECT_EQ(string.leftIndent, 120);
    EXPECT_EQ(string.firstLineIndent, 60);
    EXPECT_EQ(string.rightIndent, oldRightIndent) << "the indents go as the sheet gave them";
    EXPECT_EQ(string.lineSpacing, oldLineSpacing) << "unmarked: as it was";
    EXPECT_EQ(string.characterSpacing, 20);
    EXPECT_EQ(string.maxNumberOfLines, 3);
    // For a field the alignment goes to the object format, while the indents checked above go to
    // the string format.
    EXPECT_EQ(customer.getObjectFormat().horizontalAlignment, HorizontalAlignment::right);
    EXPECT_EQ(customer.getFontColour()->getCharFormat().weight, FW_BOLD);
    EXPECT_EQ(customer.getFontColour()->colour, RGB(0, 0, 200));
    EXPECT_EQ(customer.getAdornment().leftLineStyle, LineStyle::doubleLine);

    // A box has no place on the text sheet: nothing changes.
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertBoxCommand>(document, detail, TwipsRect{0, 400, 1000, 600},
                                                                      detail, TwipsPoint{1000, 600})));
    // The box was inserted last, so it stands at the end of the section's list.
    RDReportObject& box = *detail.objects().back();
    const std::vector<std::byte> before = saved();
    // The refusal of this sheet is reported as memoryFull, where the field sheet answers
    // notSupported. The text comes first in the selection and could take the format, so the
    // unchanged saved form shows that no part of the change stays behind.
    EXPECT_EQ(document.doCommand(std::make_unique<RDFormatTextObjectsCommand>(
                  document, std::vector<RDReportObject*>{&text, &box}, growing(), options, leftLine(), paragraph,
                  CSCharFormat{}, noColourGiven, std::nullopt, nullptr)),
              Status::memoryFull);
    EXPECT_TRUE(saved() == before);
}

TEST_F(FormatObjectGroups, APictureTakesItsFormatAndItsCropping)
{
    // The test database has no blob column of its own for this, so one is added before
    // report.column looks it up for the new object.
    report.database.columns.push_back({L"Orders", L"Photo", ValueType::blob, 0});
    RDBlobFieldObject& photo =
        report.place(std::make_unique<RDBlobFieldObject>(&detail, &report.column(L"Orders.Photo")), detail,
                     TwipsRect{0, 0, 1440, 1440});
    PictureFormat cropping;
    cropping.cropLeft = 100;
    cropping.scaleX = 500;
    // The cropping goes along with the object format and the border in one command, so one undo
    // covers all three.
    performAndCheck(
        std::make_unique<RDFormatPictureObjectCommand>(document, photo, growing(), leftLine(), cropping, nullptr));
    EXPECT_EQ(photo.getCropping().cropLeft, 100);
    EXPECT_EQ(photo.getCropping().scaleX, 500);
    EXPECT_TRUE(photo.getObjectFormat().canGrow);

    // A blob shows no value class the field sheet can format.
    RDFieldObject& amount = placeAmount(detail, {1600, 0, 2600, 200});
    RDFieldFormat fieldFormat(*amount.getFieldFormatOptions());
    const std::vector<std::byte> before = saved();
    // The amount is a field of a fit class, so the photo alone causes the refusal, although it is
    // bound to a column as well.
    EXPECT_EQ(document.doCommand(std::make_unique<RDFormatFieldObjectsCommand>(
                  document, std::vector<RDReportObject*>{&amount, &photo}, growing(), leftLine(), fieldFormat,
                  noFormulas(), CSCharFormat{}, noColourGiven, nullptr)),
              Status::notSupported);
    EXPECT_TRUE(saved() == before);
}

TEST_F(FormatObjectGroups, ObjectsWithAFontTakeTheFontChangeAfterTheirFormatAndKeepTheirColourWhenNoneIsGiven)
{
    RDTextObject& text = placeText(detail, L"a", {0, 0, 1000, 200});
    RDFieldObject& amount = placeAmount(detail, {1200, 0, 2400, 200});
    // noColourGiven is passed below, so this colour must survive the change of weight.
    const COLORREF amountColour = amount.getFontColour()->colour;
    auto command = std::make_unique<RDFormatObjectsWithFontCommand>(
        document, std::vector<RDReportObject*>{&text, &amount}, growing(), leftLine(),
        CSCharFormat{.mask = CSCharFormat::boldBit, .weight = FW_BOLD}, noColourGiven, noFormulas());
    const RDFormatObjectsWithFontCommand& group = *command;
    performAndCheck(std::move(command));
    // One child for each object, in the order of the selection.
    ASSERT_EQ(group.children().size(), 2u);
    // The child of the text is a group itself, with three commands of its own. The cast is
    // unchecked and relies on that.
    EXPECT_EQ(static_cast<const CSCommandGroup&>(*group.children()[0]).children().size(), 3u);
    EXPECT_EQ(amount.getFontColour()->getCharFormat().weight, FW_BOLD);
    EXPECT_EQ(amount.getFontColour()->colour, amountColour);
    EXPECT_TRUE(text.getObjectFormat().canGrow);
    EXPECT_TRUE(amount.getObjectFormat().canGrow);
}

TEST_F(FormatObjectGroups, ASubreportTakesItsNameOptionsCaptionsAndFontAndGivesThemBack)
{
    // The document makes the subreport's document; the object placed below refers to it by its
    // subdocument number.
    RDReportDocument& sub = *document.addSubreportDocument();
    sub.getReportDefinition()->setFieldDatabase(&report.database);
    ASSERT_OK(sub.getReportDefinition()->initialise());
    ASSERT_OK(sub.createFormulaInterface());
    // The new name given below differs from this one only in its first letter's case, so a
    // comparison that ignored case would miss the renaming.
    sub.setReportName(L"Lines");
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    RDSubreportObject& subreport =
        report.place(std::make_unique<RDSubreportObject>(&detail, font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
                     detail, TwipsRect{0, 0, 3000, 400});
    subreport.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    // The subreport gets a tab caption first, so that the change has one to clear and the undo one
    // to bring back.
    RDFormulaFieldDefinition& tab =
        createFormattingFormula(*report->getFieldManager(), L"\"Tab\"", FormulaResultKind::string,
                                FormatPropertyId::subreportTabText, &subreport);
    subreport.setPreviewTabCaptionFormula(&tab);

    // A null caption here means that there is to be none: the preview tab's formula is gone after
    // the command. noReimport is the reverse of what the document's source reports, so true makes
    // reimportsOnOpening false.
    const SubreportFormatChange change{.onDemand = true,
                                       .noReimport = true,
                                       .onDemandCaption = nullptr,
                                       .previewTabCaption = nullptr,
                                       .suppressBlank = true,
                                       .name = L"lines"};
    // Both are read before the command: the colour has to outlast the change of weight, and the
    // line style has to return on undo.
    const COLORREF colour = subreport.getFontColour()->colour;
    const LineStyle leftBefore = subreport.getAdornment().leftLineStyle;
    // The saved bytes of a report with a subreport are the undo oracle's to compare.
    ASSERT_OK(document.doCommand(std::make_unique<RDFormatSubreportObjectCommand>(
        document, subreport, growing(), leftLine(), change,
        CSCharFormat{.mask = CSCharFormat::boldBit, .weight = FW_BOLD}, noColourGiven, noFormulas())));
    EXPECT_EQ(history().getUndoName(), L"Format Object");
    EXPECT_EQ(sub.getReportName(), L"lines");
    EXPECT_TRUE(subreport.isOnDemand());
    EXPECT_TRUE(subreport.isSuppressBlankSubreport());
    EXPECT_FALSE(sub.sourceRef().reimportsOnOpening());
    EXPECT_EQ(subreport.getPreviewTabCaptionFormula(), nullptr);
    EXPECT_EQ(subreport.getFontColour()->getCharFormat().weight, FW_BOLD);
    EXPECT_EQ(subreport.getFontColour()->colour, colour);
    EXPECT_EQ(subreport.getAdornment().leftLineStyle, LineStyle::doubleLine);

    // The undo reaches both the subreport object and its document, whose name goes back to the
    // capital letter.
    ASSERT_OK(history().undo());
    EXPECT_EQ(sub.getReportName(), L"Lines");
    EXPECT_FALSE(subreport.isOnDemand());
    ASSERT_NE(subreport.getPreviewTabCaptionFormula(), nullptr) << "the cleared caption comes back";
    // The text is compared, not the pointer, so the test leaves open whether the same formula
    // object returns.
    EXPECT_EQ(subreport.getPreviewTabCaptionFormula()->getText(), L"\"Tab\"");
    EXPECT_NE(subreport.getFontColour()->getCharFormat().weight, FW_BOLD);
    EXPECT_EQ(subreport.getAdornment().leftLineStyle, leftBefore);

    // The redo must clear the caption that the undo has just restored, and rename the document
    // again.
    ASSERT_OK(history().redo());
    EXPECT_EQ(sub.getReportName(), L"lines");
    EXPECT_EQ(subreport.getPreviewTabCaptionFormula(), nullptr);
    EXPECT_EQ(subreport.getFontColour()->getCharFormat().weight, FW_BOLD);
}

} // namespace
} // namespace zentyr::test
