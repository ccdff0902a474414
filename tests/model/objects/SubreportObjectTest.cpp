/*
 * Tests the object that shows a subreport, and above all its links. A link joins a main report
 * field to a parameter of the subreport and, optionally, to the subreport field that the parameter
 * selects on. It is followed from creation through storing, reading and resolving to its removal.
 * Reading restores only the main field, and the subreport's side is looked up in a later step, so
 * the order of the calls matters in these tests.
 */
#include "fields/RDFieldManager.h"
#include "support/drawing/CSDrawContext.h"
#include "support/options/ReportViewOptions.h"
#include "tests/model/objects/SubreportFixture.h"
#include "tests/support/drawing/TestCanvas.h"

namespace zentyr::test {
namespace {

class SubreportObjectTest : public SubreportFixture
{};

// The two passes take different drawing paths, one for the caption and one for the object's name.
// Each must put back the background mode it found.
TEST_F(SubreportObjectTest, DrawingItsCaptionOrItsNameLeavesTheDeviceContextsBackgroundModeAsItWas)
{
    RDSubreportObject& object = placeSubreport();
    object.setRect({150, 150, 3000, 600});
    ReportViewOptions& view = getReportViewOptions();
    // The view options are shared by the whole program, so the old value is restored at the end.
    // Only EXPECT checks stand in between, because a failed ASSERT would leave the function before
    // that line.
    const bool names = view.showObjectNames;
    for (const bool showNames : {false, true}) {
        view.showObjectNames = showNames;
        const TestCanvas canvas;
        CSDrawContext context(canvas.dc());
        SetBkMode(canvas.dc(), OPAQUE);
        EXPECT_OK(object.drawInDesigner(context, {}, false));
        EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE) << "names shown: " << showNames;
        // Without this, a pass that drew nothing would meet the check of the background mode too.
        EXPECT_NE(canvas.inkBounds().right, canvas.inkBounds().left) << "names shown: " << showNames;
    }
    view.showObjectNames = names;
}

// The object finds its document by the stored number and takes the name in its description from
// there. It can grow without being told to, and it is listed with the report's subreport objects
// once placed.
TEST_F(SubreportObjectTest, FindsItsDocumentByNumberAndDescribesItself)
{
    RDSubreportObject& object = placeSubreport();
    EXPECT_EQ(object.getSubreportDocument(), &sub);
    EXPECT_EQ(object.getSubreportDefinition(), &subreport);
    EXPECT_TRUE(object.canGrow());
    EXPECT_EQ(report->subreportObjects().size(), 1u);

    std::wstring text;
    ASSERT_TRUE(object.hasObjectFormatText(text));
    EXPECT_EQ(text, L"Subreport:Order lines");
    object.setOnDemand(true);
    ASSERT_TRUE(object.hasObjectFormatText(text));
    EXPECT_EQ(text, L"On-Demand Subreport:Order lines");
}

// The two links differ on purpose: one has a parameter made for it and a select field, the other
// passes a value to an ordinary parameter and selects on nothing.
TEST_F(SubreportObjectTest, ReportFilesKeepItsOptionsAndLinks)
{
    RDSubreportObject& object = placeSubreport();
    object.setOnDemand(true);
    object.setSuppressBlankSubreport(true);
    RDPromptingVarFieldDefinition& byCustomer = addParameter(L"Pm-Orders.Customer", ValueType::string);
    RDPromptingVarFieldDefinition& passed = addParameter(L"Limit", ValueType::number, false);
    ASSERT_TRUE(
        object.getLinks()->addLink(&byCustomer, &report.column(L"Orders.Customer"), &subColumn(L"Orders.Customer")));
    ASSERT_TRUE(object.getLinks()->addLink(&passed, &report.column(L"Orders.Amount"), nullptr));

    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readObject(recordsOf(object), read));
    auto* copy = objectCast<RDSubreportObject>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSubreportId(), object.getSubreportId());
    EXPECT_TRUE(copy->isOnDemand());
    EXPECT_TRUE(copy->isSuppressBlankSubreport());
    ASSERT_EQ(copy->getLinkCount(), 2u);

    // Until the subreport is read, a link knows only its main field and the numbers of the rest.
    const RDPromptingVarLinkItem& first = *copy->getLinks()->getItem(0);
    EXPECT_EQ(first.getMainField(), &report.column(L"Orders.Customer"));
    EXPECT_EQ(first.getLinkParameter(), nullptr);
    // checkLinks looks up the stored numbers in the subreport and fills in the parameters and
    // select fields of the same link items, so the reference taken before stays good.
    ASSERT_OK(copy->checkLinks());
    EXPECT_EQ(first.getLinkParameter(), &byCustomer);
    EXPECT_EQ(first.getSelectField(), &subColumn(L"Orders.Customer"));
    EXPECT_EQ(copy->getLinks()->find(passed.getNumber())->getSelectField(), nullptr)
        << "a parameter named otherwise tells no select field";
}

// When a link has no select field, resolve derives one from the name of its parameter.
TEST_F(SubreportObjectTest, ALinkOfAnEarlierVersionTakesItsSelectFieldFromTheParametersName)
{
    RDSubreportObject& object = placeSubreport();
    RDFieldDefinition& main = report.column(L"Orders.Customer");
    RDFormulaFieldDefinition& discount = subFields().addFormulaField(L"Discount");
    const struct
    {
        const wchar_t* parameter;
        RDFieldDefinition* select;
    } cases[] = {
        {L"Pm-Orders.Amount??03", &subColumn(L"Orders.Amount")},
        {L"Pm-@Discount", &discount},
        {L"Pm-Orders.Customer", nullptr}, // named after the main field itself
        {L"Pm-Nothing.Here", nullptr},
    };
    for (const auto& [name, select] : cases) {
        RDPromptingVarLinkObject& links = *object.getLinks();
        // Emptying the list makes the link of this case item 0.
        links.removeAll();
        RDPromptingVarFieldDefinition& parameter = addParameter(name, ValueType::string);
        ASSERT_TRUE(links.addLink(&parameter, &main, nullptr));
        links.getItem(0)->resolve(sub);
        EXPECT_EQ(links.getItem(0)->getSelectField(), select) << testing::PrintToString(std::wstring(name));
    }
}

// A link is invalid when the types of its fields cannot be compared. Removing it also removes the
// condition that uses its parameter and the parameter itself, if that was made for the link.
TEST_F(SubreportObjectTest, LinksThatNoLongerFitGoWithTheirConditionsAndMadeParameters)
{
    RDSubreportObject& object = placeSubreport();
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    RDPromptingVarFieldDefinition& asCurrency = addParameter(L"Pm-Orders.Amount", ValueType::currency);
    RDPromptingVarFieldDefinition& asText = addParameter(L"Pm-Orders.Amount??01", ValueType::string);
    ASSERT_TRUE(object.getLinks()->addLink(&asCurrency, &amount, &subColumn(L"Orders.Amount")));
    ASSERT_TRUE(object.getLinks()->addLink(&asText, &amount, &subColumn(L"Orders.Customer")));
    // The condition to go stands in the middle, so the two around it have to be joined again,
    // which puts a line break after the "and".
    setSubreportSelection(L"{Orders.Date} > Date (2020, 1, 1) and {Orders.Customer} = {?Pm-Orders.Amount??01} "
                          L"and {Orders.Amount} > 5");

    object.removeInvalidLinks();
    ASSERT_EQ(object.getLinkCount(), 1u);
    EXPECT_EQ(object.getLinks()->getItem(0)->getLinkParameter(), &asCurrency) << "number and currency compare";
    EXPECT_EQ(subreportSelection(), L"{Orders.Date} > Date (2020, 1, 1) and\r\n{Orders.Amount} > 5");
    // The parameter is looked up by name because asText no longer refers to anything once it is
    // removed.
    EXPECT_EQ(subFields().findPromptingVarField(L"Pm-Orders.Amount??01"), nullptr);
}

// A link is identified by its parameter, so a parameter never has two links. Setting it again
// replaces the main field and the select field together, and a null main field deletes the link.
TEST_F(SubreportObjectTest, SettingTheLinkOfALinkedParameterReplacesBothItsFieldsAndNoFieldTakesItAway)
{
    RDSubreportObject& object = placeSubreport();
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Amount", ValueType::number);
    RDFieldDefinition& amount = report.column(L"Orders.Amount");
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &report.column(L"Orders.Customer"), nullptr}));

    RDDatabaseFieldDefinition& select = subColumn(L"Orders.Amount");
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &amount, &select}));
    ASSERT_EQ(object.getLinkCount(), 1u);
    EXPECT_EQ(object.getLinks()->getItem(0)->getMainField(), &amount);
    EXPECT_EQ(object.getLinks()->getItem(0)->getSelectField(), &select);

    ASSERT_OK(report->setSubreportLink(object, {&parameter, nullptr, nullptr}));
    EXPECT_EQ(object.getLinkCount(), 0u);
}

// Deleting the main field leaves the link in the list, where it counts as incomplete until the
// object is written. The two checks on the link must therefore come before recordsOf, which
// removes it.
TEST_F(SubreportObjectTest, ALinkWhoseMainFieldIsDeletedIsNotWritten)
{
    RDSubreportObject& object = placeSubreport();
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"{Orders.Amount} * 0.2");
    ASSERT_TRUE(object.getLinks()->addLink(&addParameter(L"Pm-@Tax", ValueType::number), &tax, nullptr));
    report.fields().removeField(tax);
    EXPECT_FALSE(object.getLinks()->getItem(0)->isComplete());
    EXPECT_FALSE(object.areLinksValid());

    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readObject(recordsOf(object), read));
    EXPECT_EQ(objectCast<RDSubreportObject>(read.get())->getLinkCount(), 0u);
    EXPECT_TRUE(object.areLinksValid()) << "writing purged the list";
}

// The copy shows the same subreport document, it does not duplicate it. It joins the report's list
// of subreport objects as soon as it is pasted, even though only this test holds it so far.
TEST_F(SubreportObjectTest, ACopyKeepsItsLinksAndJoinsTheReportsSubreports)
{
    RDSubreportObject& object = placeSubreport();
    ASSERT_TRUE(object.getLinks()->addLink(&addParameter(L"Pm-Orders.Customer", ValueType::string),
                                           &report.column(L"Orders.Customer"), &subColumn(L"Orders.Customer")));
    const std::unique_ptr<RDSubreportObject> copy = copyAndPaste(object, detail);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSubreportId(), object.getSubreportId());
    ASSERT_EQ(copy->getLinkCount(), 1u);
    EXPECT_EQ(copy->getLinks()->getItem(0)->getMainField(), &report.column(L"Orders.Customer"));
    EXPECT_EQ(report->subreportObjects().size(), 2u);
}

} // namespace
} // namespace zentyr::test
