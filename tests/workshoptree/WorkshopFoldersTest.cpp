// The folders of alerting formulas and of the error that the workshop was opened for.
#include "fields/FieldUse.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formula/FLFormulaErrorInfo.h"
#include "model/alerts/RDReportAlert.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/workshoptree/WorkshopTreeFixture.h"
#include "ui/workshop-tree/VAlertFormulaFolder.h"
#include "ui/workshop-tree/VFormattingFormulasBranch.h"
#include "ui/workshop-tree/VFormulaErrorFolder.h"

namespace zentyr::ui {
namespace {

using Category = WorkshopCategory;
using Texts = std::vector<std::wstring>;

// Checks the workshop tree's folders of alerts, of the error and of formatting formulas through
// the model and a live tree control. A test prepares the report and the request, then calls open,
// which makes a new model and tree over them; after changing the request the tests open again.
// Folders are filled by expanding them or by showing a formula, and the items are then compared by
// text, picture, object and category. Item handles belong to the tree they came from, so none may
// be used after the next open.
struct AlertFolder : workshoptree::WorkshopTreeFixture
{
    // Null for the condition or the message leaves that formula unmade, so one helper gives alerts
    // with both formulas, with one or with none. The reference is returned after the local one has
    // gone, so it relies on the report holding the alert that it was given.
    RDReportAlert& addAlert(std::wstring name, const wchar_t* condition, const wchar_t* message)
    {
        const auto alert = makeRef<RDReportAlert>(&report.definition());
        alert->setName(std::move(name));
        EXPECT_TRUE(report->addAlert(*alert));
        if (condition)
            EXPECT_EQ(alert->setFormulaText(FormulaKind::alertCondition, condition, FormulaSyntax::zentyrScript),
                      Status::ok);
        if (message)
            EXPECT_EQ(alert->setFormulaText(FormulaKind::alertMessage, message, FormulaSyntax::zentyrScript),
                      Status::ok);
        return *alert;
    }
    HTREEITEM alertsRoot() const { return root(Category::alertingFormulas); }
};

TEST_F(AlertFolder, ListsEachAlertWithItsConditionBeforeItsMessage)
{
    RDReportAlert& both = addAlert(L"Late", L"1 > 0", L"\"late\"");
    both.setEnabled(true);
    addAlert(L"Bare", nullptr, nullptr);
    open();
    expand(alertsRoot());
    EXPECT_EQ(texts(alertsRoot()), (Texts{L"Late", L"Bare"}));
    const HTREEITEM late = child(alertsRoot(), L"Late");
    const HTREEITEM bare = child(alertsRoot(), L"Bare");
    EXPECT_EQ(tree->getImage(late), WorkshopImage::enabledAlert);
    // Only Late was enabled. Bare was left as it was made, so its picture also shows that a new
    // alert starts disabled.
    EXPECT_EQ(tree->getImage(bare), WorkshopImage::disabledAlert);
    EXPECT_FALSE(tree->needsChildItems(bare)) << "an alert without formulas is a leaf";
    EXPECT_EQ(texts(late), (Texts{L"Condition", L"Message"}));
    const HTREEITEM condition = tree->getChildItem(late);
    EXPECT_EQ(model->getItemObject(*tree, condition), both.getConditionFormula());
    // The alert's own node stands for no field: it yields null and cannot be edited, unlike the
    // formulas below it.
    EXPECT_EQ(model->getItemObject(*tree, late), nullptr);
    EXPECT_TRUE(model->isEditableItem(*tree, condition));
    EXPECT_FALSE(model->isEditableItem(*tree, late));
}

TEST_F(AlertFolder, ANewMessageFollowsTheConditionAndANewConditionComesFirst)
{
    RDReportAlert& withCondition = addAlert(L"Late", L"1 > 0", nullptr);
    RDReportAlert& empty = addAlert(L"Bare", nullptr, nullptr);
    // Neither formula has a name or is attached to an alert here. The alert in the request says
    // where they belong, and their kind says whether they are the condition or the message.
    RDFormulaFieldDefinition& message = report.fields().addFormulaField(L"", {.kind = FormulaKind::alertMessage});
    RDFormulaFieldDefinition& condition = report.fields().addFormulaField(L"", {.kind = FormulaKind::alertCondition});

    request.alert = &withCondition;
    open();
    EXPECT_TRUE(model->showField(message, *tree));
    const HTREEITEM late = child(alertsRoot(), L"Late");
    EXPECT_EQ(texts(late), (Texts{L"Condition", L"Message"}));
    // The message is the second child, because the condition that the alert already had stays in
    // front of it.
    EXPECT_EQ(tree->getSelectedItem(), tree->getNextSiblingItem(tree->getChildItem(late)));
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &message);

    request.alert = &empty;
    open();
    EXPECT_TRUE(model->showField(message, *tree));
    EXPECT_EQ(texts(child(alertsRoot(), L"Bare")), Texts{L"Message"});
    // A new model and tree replace those that showed the message, so the condition is placed from
    // a fresh start with the same alert in the request.
    open();
    EXPECT_TRUE(model->showField(condition, *tree));
    EXPECT_EQ(tree->getItemText(tree->getSelectedItem()), L"Condition");
}

TEST_F(AlertFolder, ShowsTheNameThatTheAlertDialogIsAboutToGive)
{
    RDReportAlert& alert = addAlert(L"Late", L"1 > 0", nullptr);
    request.alert = &alert;
    // The new name is in the request alone; the alert itself is still called Late. The folder must
    // therefore list Overdue in place of Late, not beside it.
    request.alertName = L"Overdue";
    open();
    EXPECT_TRUE(model->showField(*alert.getConditionFormula(), *tree));
    EXPECT_EQ(texts(alertsRoot()), Texts{L"Overdue"});
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), alert.getConditionFormula());
}

TEST_F(AlertFolder, AFormulaOfAnAlertThatIsNotTheReportsIsShownAsTheCurrentFormula)
{
    addAlert(L"Late", L"1 > 0", nullptr);
    const auto stranger = makeRef<RDReportAlert>(&report.definition());
    // This alert is never added to the report, so no node of the folder stands for it, and Late
    // must not take the formula instead. The request gets a bare pointer, which makes the local
    // reference the one that keeps the alert alive during the test.
    request.alert = stranger.get();
    RDFormulaFieldDefinition& condition = report.fields().addFormulaField(L"", {.kind = FormulaKind::alertCondition});
    open();
    EXPECT_TRUE(model->showField(condition, *tree));
    EXPECT_EQ(model->getItemCategory(*tree, tree->getSelectedItem()), Category::currentFormula);
}

// The errors are put together by hand instead of by evaluating a formula, so the spans, the
// nesting and the recorded values are exactly those that a test passes in.
struct ErrorFolder : workshoptree::WorkshopTreeFixture
{
    /// A formula's error with the values it recorded, on top of `cause`.
    static CSErrorRef formulaError(RDFormulaFieldDefinitionBase& formula, SourceSpan span, CSErrorRef cause,
                                   std::vector<FLErrorDetail> details)
    {
        // The status is the same for each error made here, and the root's text "Not supported."
        // follows from it.
        return std::make_shared<FLFormulaErrorInfo>(Status::notSupported, FormulaLocation{&formula, span},
                                                    std::move(cause), L"", std::move(details));
    }
};

TEST_F(ErrorFolder, ShowsTheInnermostFormulaFirstWithTheValuesRecordedAtTheError)
{
    RDFormulaFieldDefinition& outer = report.addFormula(L"Outer", L"{@Inner} + 1");
    RDFormulaFieldDefinition& inner = report.addFormula(L"Inner", L"1 / 0");
    // The chain runs from Outer to its cause Inner, and the folder lists it the other way round. A
    // span ends one past its last character: {4, 5} is the zero of "1 / 0", and {0, 8} below is
    // the whole of "{@Inner}".
    const CSErrorRef innerError = formulaError(
        inner, {4, 5}, nullptr,
        {{L"x", L"<null>", FLErrorDetail::Kind::variable}, {L"1 / 0", L"", FLErrorDetail::Kind::expression}});
    request.errorInfo = formulaError(outer, {0, 8}, innerError, {{L"{@Inner}", L"<null>", FLErrorDetail::Kind::field}});
    open();
    const HTREEITEM error = root(Category::error);
    EXPECT_EQ(tree->getItemText(error), L"Error :Not supported.");
    expand(error);
    EXPECT_EQ(texts(error), (Texts{L"Inner", L"Outer"}));
    const HTREEITEM innerItem = tree->getChildItem(error);
    // An entry is the recorded text, a colon, a space and the value. The expression was recorded
    // with an empty value, so its entry ends right after the space.
    EXPECT_EQ(texts(innerItem), (Texts{L"x: <null>", L"1 / 0: "}));
    EXPECT_EQ(tree->getImage(tree->getChildItem(innerItem)), WorkshopImage::variableEntry);
    EXPECT_EQ(texts(tree->getNextSiblingItem(innerItem)), Texts{L"{@Inner}: <null>"});
    EXPECT_EQ(model->getItemObject(*tree, innerItem), &inner);

    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // The range of a formula's node is the span that its error was made with, handed out through
    // the two references.
    EXPECT_TRUE(model->getErrorRange(*tree, innerItem, start, end));
    EXPECT_EQ(std::pair(start, end), std::pair(4U, 5U));
    EXPECT_FALSE(model->getErrorRange(*tree, tree->getChildItem(innerItem), start, end)) << "an entry has no range";
    EXPECT_TRUE(model->isEditableItem(*tree, innerItem));
}

TEST_F(ErrorFolder, ReadsErrorAloneWithoutAFormulaError)
{
    // This error has the same status as those above but no formula, so the root shows its prefix
    // without a message and has nothing below it to open.
    request.errorInfo = std::make_shared<CSErrorInfo>(Status::notSupported);
    open();
    const HTREEITEM error = root(Category::error);
    EXPECT_EQ(tree->getItemText(error), L"Error :");
    EXPECT_FALSE(tree->needsChildItems(error));
}

struct FormattingFolder : workshoptree::WorkshopTreeFixture
{
    /// A formatting formula on the property of the object's format.
    RDFormulaFieldDefinition& formulaOn(RDReportObject& object, FormatPropertyId property)
    {
        RDFormulaFieldDefinition& formula = report.fields().addFormulaField(
            {}, {.kind = FormulaKind::formatting, .property = property, .owningObject = &object});
        // The role names the owner and the property, but this call is what puts the formula on the
        // object. The tests of newly made formulas leave it out.
        object.setConditionFormula(&formula, property);
        return formula;
    }
    HTREEITEM formattingRoot() const { return root(Category::formattingFormulas); }
    /// The first node below the item whose text begins so.
    HTREEITEM find(HTREEITEM item, std::wstring_view start) const
    {
        // The search goes depth first: a child is tested, then everything below it, then its next
        // sibling. It expands nothing itself, so callers open the folder beforehand. Matching the
        // start is enough to find an object by its name, although its node goes on with a colon
        // and the field shown.
        for (HTREEITEM child = tree->getChildItem(item); child; child = tree->getNextSiblingItem(child)) {
            if (tree->getItemText(child).starts_with(start))
                return child;
            if (HTREEITEM below = find(child, start))
                return below;
        }
        return nullptr;
    }
};

TEST_F(FormattingFolder, ShowsTheReportsStructureWithTheFormulasOfEachObject)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFormulaFieldDefinition& suppress = formulaOn(amount, FormatPropertyId::objectVisibility);
    // This second field gets no formula, which gives the filter at the end of the test something
    // to leave out.
    report.placeField(report.detail(), report.column(L"Orders.Customer"));
    open();
    const HTREEITEM folder = formattingRoot();
    expand(folder);
    const HTREEITEM details = find(folder, report.detail().getDisplayName());
    ASSERT_NE(details, nullptr) << "an area of one section shows its section alone";
    const HTREEITEM object = find(details, amount.getName());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(tree->getItemText(object), amount.getName() + L": " + report.column(L"Orders.Amount").getDisplayName());
    ASSERT_EQ(tree->getChildCount(object), 1U);
    const HTREEITEM formula = tree->getChildItem(object);
    EXPECT_EQ(tree->getItemText(formula), getFormulaKindDisplayName(suppress));
    EXPECT_EQ(model->getItemObject(*tree, formula), &suppress);
    EXPECT_TRUE(model->isEditableItem(*tree, formula));
    EXPECT_FALSE(model->isEditableItem(*tree, object));

    // Shown for editing, the formula is selected where it stands.
    open();
    EXPECT_TRUE(model->showField(suppress, *tree));
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &suppress);
    EXPECT_EQ(model->getItemCategory(*tree, tree->getSelectedItem()), Category::formattingFormulas);

    // Only objects with formulas, when asked.
    model->formattingFolder()->setFormattedOnly(*tree, true);
    // Two fields were placed and only amount has a formula, so one node remains. The section is
    // looked up again instead of through the earlier handle, which need not outlive the change of
    // filter.
    EXPECT_EQ(tree->getChildCount(find(folder, report.detail().getDisplayName())), 1U);
}

TEST_F(FormattingFolder, ListsEachOwnersFormulasInTheirFixedOrderAndOnlyThoseItsValueIsWrittenWith)
{
    using P = FormatPropertyId;
    RDFieldObject& customer = report.placeField(report.detail(), report.column(L"Orders.Customer"));
    // Made in another order than they are listed in; a number's decimals never format a text.
    const RDFormulaFieldDefinition& decimals = formulaOn(customer, P::nDecimalPlaces);
    const RDFormulaFieldDefinition& colour = formulaOn(customer, P::fontColor);
    const RDFormulaFieldDefinition& duplicates = formulaOn(customer, P::suppressIfDuplicate);
    const RDFormulaFieldDefinition& hidden = formulaOn(customer, P::objectVisibility);
    RDSection& details = report.detail();
    // Holds the formulas in the order they are made: 0 is the visibility, 1 the page break and 2
    // the back colour. The expected list below reads them as 2, 1, 0, so a folder that kept the
    // order of making would fail.
    std::vector<const RDFormulaFieldDefinition*> ofSection;
    for (const P property : {P::sectionVisibility, P::newPageBefore, P::sectionBackColor}) {
        RDFormulaFieldDefinition& formula = report.fields().addFormulaField(
            {}, {.kind = FormulaKind::formatting, .property = property, .owningObject = &details});
        details.setConditionFormula(&formula, property);
        ofSection.push_back(&formula);
    }
    // Shows that the decimals formula really is on the object, so its absence from the list below
    // is the folder's choice and not a failed attachment.
    ASSERT_EQ(customer.getConditionFormula(P::nDecimalPlaces), &decimals);
    open();
    expand(formattingRoot());
    const HTREEITEM section = find(formattingRoot(), details.getDisplayName());
    ASSERT_NE(section, nullptr);
    // The captions come from getFormulaKindDisplayName instead of being spelled out, so the test
    // fixes the order and the selection of formulas but not their wording.
    const auto titles = [](std::initializer_list<const RDFormulaFieldDefinition*> formulas) {
        std::vector<std::wstring> all;
        for (const RDFormulaFieldDefinition* formula : formulas)
            all.push_back(getFormulaKindDisplayName(*formula));
        return all;
    };
    std::vector<std::wstring> sectionTexts = texts(section);
    // The section's objects follow its own formulas, so only the first three texts are compared.
    // Taking the minimum keeps resize from padding a shorter list with empty strings, and a
    // missing caption then shows as missing.
    sectionTexts.resize(std::min<std::size_t>(sectionTexts.size(), 3));
    EXPECT_EQ(sectionTexts, titles({ofSection[2], ofSection[1], ofSection[0]}))
        << "back colour, then the page breaks, and Suppress last, before the section's objects";
    const HTREEITEM object = find(section, customer.getName());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(texts(object), titles({&hidden, &duplicates, &colour}))
        << "the object's format, its field format's kinds for a text, then its font";
}

TEST_F(FormattingFolder, ANewFormulaIsShownUnderItsObjectOrAsTheCurrentFormulaWhenAsked)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFormulaFieldDefinition& fresh = report.fields().addFormulaField(
        {}, {.kind = FormulaKind::formatting, .property = FormatPropertyId::objectVisibility, .owningObject = &amount});
    // The editor's caller holds the formula that it is making, which nothing else holds yet.
    const FieldHold held(&fresh);
    open();
    EXPECT_TRUE(model->showField(fresh, *tree));
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &fresh);
    // The parent's text goes on after the object's name, so only as many characters as the name
    // has are compared.
    EXPECT_EQ(tree->getItemText(tree->getParentItem(tree->getSelectedItem())).substr(0, amount.getName().size()),
              amount.getName());

    // Formula and owner are the same as before; this flag alone moves the formula from its object
    // to the current formula.
    request.skipFormattingFolder = true;
    open();
    EXPECT_TRUE(model->showField(fresh, *tree));
    EXPECT_EQ(model->getItemCategory(*tree, tree->getSelectedItem()), Category::currentFormula);
}

TEST_F(FormattingFolder, ASectionsFormulaMadeFromTheSectionExpertIsShownUnderTheSectionItNames)
{
    // The Section Expert makes the formula on the section's options and names the section it formats.
    RDSection& details = report.detail();
    RDFormulaFieldDefinition& fresh =
        report.fields().addFormulaField({}, {.kind = FormulaKind::formatting,
                                             .property = FormatPropertyId::sectionVisibility,
                                             .owningObject = &details.getSectionOptions()});
    const FieldHold held(&fresh);
    // The formula's owner is the options object and not the section itself, so the request has to
    // supply the section to show it under.
    request.formatObject = &details;
    open();
    ASSERT_TRUE(model->showField(fresh, *tree));
    EXPECT_EQ(model->getItemCategory(*tree, tree->getSelectedItem()), Category::formattingFormulas);
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &fresh);
    EXPECT_EQ(tree->getItemText(tree->getParentItem(tree->getSelectedItem())), details.getDisplayName());

    // An area's formula, where the area has only its one section to show it by.
    RDFormulaFieldDefinition& ofArea =
        report.fields().addFormulaField({}, {.kind = FormulaKind::formatting,
                                             .property = FormatPropertyId::newPageBefore,
                                             .owningObject = &details.getArea()->getOptions()});
    const FieldHold heldToo(&ofArea);
    // Clears the section left from the first case, so that the container alone says where the
    // area's formula is to stand.
    request.formatObject = nullptr;
    request.formatContainer = details.getArea();
    open();
    ASSERT_TRUE(model->showField(ofArea, *tree));
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &ofArea);
    EXPECT_EQ(tree->getItemText(tree->getParentItem(tree->getSelectedItem())), details.getDisplayName());
}

TEST_F(FormattingFolder, AFormulaOfACrossTabsCellSaysWhereItStands)
{
    RDSection& detail = report.detail();
    RDCrossTabObject& crossTab = report.place(std::make_unique<RDCrossTabObject>(detail), detail);
    // One row, one column and one summarized field are added so that the grid has a cell with a
    // field object in it, which is then the owner of the formula.
    ASSERT_EQ(crossTab.addRow(report.column(L"Orders.Customer")), Status::ok);
    ASSERT_EQ(crossTab.addColumn(report.column(L"Orders.Date")), Status::ok);
    ASSERT_EQ(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}), Status::ok);
    const RDGridObjectDefinition& grid = *crossTab.getDefinition();
    const RDGridCell* cell = grid.cells().front();
    auto* value = cell->getFieldObject(0);
    ASSERT_NE(value, nullptr);
    RDFormulaFieldDefinition& colour = report.fields().addFormulaField(
        {}, {.kind = FormulaKind::formatting, .property = FormatPropertyId::fontColor, .owningObject = value});
    // The expected names are read from row 0 and column 0, so the test depends on the first cell
    // of the grid standing there.
    const std::wstring row = grid.getRow(0)->getAlias();
    const std::wstring column = grid.getColumn(0)->getAlias();
    // The caption is asked for without opening a tree, since the formula is all the call takes.
    // The two formulas have the same kind and property and differ in their owner: the value inside
    // the cell leads to a row and a column, the cross-tab itself to an empty caption.
    EXPECT_EQ(VFormattingFormulasBranch::getFormulaCaption(colour),
              colour.getStoredName() + L" (Field - Row: " + row + L" Column: " + column + L")");
    RDFormulaFieldDefinition& plain = report.fields().addFormulaField(
        {}, {.kind = FormulaKind::formatting, .property = FormatPropertyId::fontColor, .owningObject = &crossTab});
    EXPECT_EQ(VFormattingFormulasBranch::getFormulaCaption(plain), L"") << "not inside a cross-tab";
}

} // namespace
} // namespace zentyr::ui
