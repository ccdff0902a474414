// The workshop's tree model: which folders a report shows and in which order, the category of each item found from
// its root's text, the paths by which the frame keeps its selection over a refresh, and the current formula.
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "formula/FLFormulaErrorInfo.h"
#include "tests/harness/SqliteTables.h"
#include "tests/workshoptree/WorkshopTreeFixture.h"
#include "ui/workshop-tree/VFormulaFieldFolder.h"
#include "ui/workshop-tree/VFormulaErrorFolder.h"

namespace zentyr::ui {
namespace {

using Fixture = workshoptree::WorkshopTreeFixture;
using Category = WorkshopCategory;
using Texts = std::vector<std::wstring>;

// Checks how the model sorts a report's contents into root folders, how it finds an item's
// category, and what it keeps over a refresh. The tests open a model and tree over the report,
// change the report or mark a folder dirty, and then compare texts, pictures and item handles. An
// unchanged handle is the sign that an item was kept and not made again. What changes in the
// report after a folder was filled shows up when the model expands or refreshes that folder, or
// when the tree is opened anew.
TEST_F(Fixture, ShowsOnlyTheFoldersThatApplyInTheirOrder)
{
    // Records are selected from tables: without one the report has no selection formulas to show.
    open();
    EXPECT_EQ(roots(), (Texts{L"Report Custom Functions", L"Formula Fields", L"Formatting Formulas"}));
    EXPECT_EQ(root(Category::selectionFormulas), nullptr);
    const zentyr::test::SqliteFixture data{"CREATE TABLE shops(id INTEGER);"};
    zentyr::test::addSqliteTable(report.definition(), data, L"shops");
    // The roots are built when the tree is opened, so the table shows its effect only in a new
    // one: the folders of SQL expressions and of selection formulas join the three from before.
    open();
    EXPECT_EQ(roots(), (Texts{L"Report Custom Functions", L"Formula Fields", L"SQL Expression Fields",
                              L"Selection Formulas", L"Formatting Formulas"}));
    const HTREEITEM selection = root(Category::selectionFormulas);
    expand(selection);
    EXPECT_EQ(texts(selection), (Texts{L"Group Selection", L"Record Selection"})) << "in alphabetical order";
    const HTREEITEM group = tree->getChildItem(selection);
    const HTREEITEM record = tree->getNextSiblingItem(group);
    EXPECT_EQ(model->getItemObject(*tree, group), report->getGroupSelection());
    EXPECT_EQ(model->getItemObject(*tree, record), report->getRecordSelection());
    // The record selection is there to be listed, but it has no text yet, and the picture says so.
    EXPECT_EQ(tree->getImage(record), WorkshopImage::unusedFormula);
    // Opened again, by the tree or by the model, the folder lists its formulas once, and with nothing changed keeps
    // the very items, and so the selection among them.
    tree->expandItem(selection, false);
    expand(selection);
    tree->selectItem(record, true);
    // Here the model is asked directly to fill a folder that is already filled and open. It must
    // compare before it rebuilds, because new items would lose the selection.
    ASSERT_EQ(model->expandItem(*tree, selection), Status::ok);
    EXPECT_EQ(texts(selection), (Texts{L"Group Selection", L"Record Selection"}));
    EXPECT_EQ(tree->getNextSiblingItem(tree->getChildItem(selection)), record);
    EXPECT_EQ(tree->getSelectedItem(), record);
    // A formula written since is shown anew, with the picture of a written formula.
    report->setFormulaText(*report->getRecordSelection(), L"true", FormulaSyntax::zentyrScript);
    ASSERT_EQ(model->expandItem(*tree, selection), Status::ok);
    EXPECT_EQ(texts(selection), (Texts{L"Group Selection", L"Record Selection"}));
    // The item is reached by its position, as the second child, and not through the earlier
    // handle, since a changed formula may have been given a new item.
    EXPECT_EQ(tree->getImage(tree->getNextSiblingItem(tree->getChildItem(selection))), WorkshopImage::usedFormula);

    report.addFormula(L"Tax", L"1");
    // The alert brings the alerting folder and the error in the request brings the error root;
    // neither stood in the lists above.
    const auto alert = makeRef<RDReportAlert>(&report.definition());
    alert->setName(L"Late");
    ASSERT_TRUE(report->addAlert(*alert));
    // A message of two lines shows its first.
    request.errorInfo = std::make_shared<FLFormulaErrorInfo>(Status::notSupported, FormulaLocation{}, nullptr,
                                                             L"somewhere", std::vector<FLErrorDetail>{});
    open();
    EXPECT_EQ(roots(), (Texts{L"Error :Not supported.", L"Report Custom Functions", L"Formula Fields",
                              L"Selection Formulas", L"Formatting Formulas", L"Alerting Formulas"}));
    const std::pair<Category, HTREEITEM> expected[] = {
        {Category::error, tree->getRootItem()},
        {Category::reportCustomFunctions, tree->getNextSiblingItem(tree->getRootItem())},
        {Category::alertingFormulas, root(Category::alertingFormulas)},
    };
    for (const auto& [category, item] : expected)
        EXPECT_EQ(model->getItemCategory(*tree, item), category);
}

TEST_F(Fixture, ClassifiesARootByItsWholeTextAndTheErrorRootByItsPrefix)
{
    open();
    // The error root's text goes on with a message, so it is known by its beginning: "Error :"
    // alone is enough, "Error" without the colon is not. The other folders need their whole text
    // in the right letter case, so "formula fields" is no folder.
    const std::pair<const wchar_t*, Category> cases[] = {
        {L"Error :The field is unknown.", Category::error},
        {L"Error :", Category::error},
        {L"Error", Category::none},
        {L"formula fields", Category::none},
        {L"Current Formula", Category::currentFormula},
        {L"Selection Formulas", Category::selectionFormulas},
    };
    for (const auto& [text, category] : cases) {
        const HTREEITEM item = tree->insertRootItem(text, WorkshopImage::folder, false, 0);
        // The category is asked of an item below the root, so the answer has to come from climbing
        // to the root and reading its text. The root goes again after each case, which leaves the
        // next one a tree without it.
        const HTREEITEM below = tree->insertChildItem(item, L"below", -1, false, 0);
        // The text is narrowed character by character for the failure message, which works because
        // these texts are plain ASCII.
        EXPECT_EQ(model->getItemCategory(*tree, below), category) << std::string(text, text + wcslen(text));
        tree->deleteItem(item);
    }
    // An item of no folder cannot be opened.
    const HTREEITEM stray = tree->insertRootItem(L"Stray", WorkshopImage::folder, true, 0);
    EXPECT_EQ(model->expandItem(*tree, stray), Status::notSupported);
    EXPECT_EQ(model->getItemObject(*tree, stray), nullptr);
}

TEST_F(Fixture, FieldsAreShownInTheFolderOfTheirKind)
{
    RDFieldManager& fields = report.fields();
    const std::pair<FormulaKind, Category> cases[] = {
        {FormulaKind::named, Category::formulaFields},
        {FormulaKind::recordSelection, Category::selectionFormulas},
        {FormulaKind::viewTimeSelection, Category::selectionFormulas},
        {FormulaKind::alertMessage, Category::alertingFormulas},
        {FormulaKind::runningTotalCondition, Category::currentFormula},
        {FormulaKind::order, Category::currentFormula},
        {FormulaKind::customFunction, Category::currentFormula},
    };
    for (const auto& [kind, category] : cases) {
        // Each formula gets the same name, so the category can only follow from its kind. Kinds
        // without a folder of their own, such as a running total's condition, fall to the current
        // formula.
        RDFormulaFieldDefinition& formula = fields.addFormulaField(L"F", FormulaRole{.kind = kind});
        EXPECT_EQ(VFormulaWorkshopTree::getFieldCategory(&formula), category) << static_cast<int>(kind);
    }
    // A field made as a custom function belongs to the report's functions, whereas a formula field
    // whose kind is merely customFunction counted as the current formula above.
    EXPECT_EQ(VFormulaWorkshopTree::getFieldCategory(&fields.addCustomFunction(L"Tax")),
              Category::reportCustomFunctions);
    EXPECT_EQ(VFormulaWorkshopTree::getFieldCategory(&fields.addSQLExpressionField(L"Zone")), Category::sqlExpressions);
    // A database column has no folder in the workshop, and a null field is accepted; both give
    // none.
    EXPECT_EQ(VFormulaWorkshopTree::getFieldCategory(&report.column(L"Orders.Amount")), Category::none);
    EXPECT_EQ(VFormulaWorkshopTree::getFieldCategory(nullptr), Category::none);
}

TEST_F(Fixture, FormulaFieldsAreSortedMarkedByUseAndMadeAgainOnlyWhenTheyChange)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    // Bonus is added after Tax but has to be listed before it, which tells sorting from the order
    // of making.
    report.addFormula(L"Bonus", L"2");
    open();
    const HTREEITEM folder = root(Category::formulaFields);
    expand(folder);
    EXPECT_EQ(texts(folder), (Texts{L"Bonus", L"Tax"}));
    const HTREEITEM taxItem = child(folder, L"Tax");
    EXPECT_EQ(tree->getImage(taxItem), WorkshopImage::unusedFormula);
    EXPECT_EQ(model->getItemObject(*tree, taxItem), &tax);
    EXPECT_TRUE(model->isEditableItem(*tree, taxItem));
    EXPECT_FALSE(model->isEditableItem(*tree, folder));

    // Nothing changed: the items stay, and so does the selection.
    tree->selectItem(taxItem, true);
    model->markDirty(Category::formulaFields);
    // The path consists of texts, so it can find the selected item again even where a refresh
    // replaces the handles. Here the handle comes back the same, which shows that the folder was
    // left alone.
    model->refreshDirty(*tree, model->getItemPath(*tree, taxItem), false);
    EXPECT_EQ(child(folder, L"Tax"), taxItem);

    // A formula that the report comes to use changes its picture.
    report.placeField(report.detail(), tax);
    model->markDirty(Category::formulaFields);
    model->refreshDirty(*tree, model->getItemPath(*tree, taxItem), false);
    // Tax is looked up again by its text, because the changed picture may have cost the old item
    // its handle. The path given to the refresh is what brings the selection to the new item.
    const HTREEITEM usedTax = child(folder, L"Tax");
    EXPECT_EQ(tree->getImage(usedTax), WorkshopImage::usedFormula);
    EXPECT_TRUE(tree->isExpanded(folder));
    EXPECT_EQ(tree->getSelectedItem(), usedTax);
}

TEST_F(Fixture, RefreshingWithNothingMarkedChangesNothing)
{
    report.addFormula(L"Tax", L"1");
    open();
    const HTREEITEM folder = root(Category::formulaFields);
    expand(folder);
    const HTREEITEM taxItem = child(folder, L"Tax");
    tree->selectItem(folder, true);
    // Bonus is added without marking the folder, so the refresh has nothing to do. It must neither
    // list Bonus nor follow the path it is given, which leads to Tax while the folder is the item
    // selected.
    report.addFormula(L"Bonus", L"2");
    model->refreshDirty(*tree, model->getItemPath(*tree, taxItem), false);
    EXPECT_EQ(tree->getSelectedItem(), folder);
    EXPECT_EQ(texts(folder), Texts{L"Tax"});
}

TEST_F(Fixture, APathLeadsToTheDeepestItemThatStillMatches)
{
    report.addFormula(L"Tax", L"1");
    open();
    const HTREEITEM folder = root(Category::formulaFields);
    expand(folder);
    EXPECT_EQ(model->getItemPath(*tree, child(folder, L"Tax")), (Texts{L"Formula Fields", L"Tax"}));
    EXPECT_EQ(model->findItemByPath(*tree, {L"Formula Fields", L"Tax"}), child(folder, L"Tax"));
    // The first step matches and the second does not, so the search ends at the folder. Null comes
    // back only where not even a root matches, as in the two cases after this one.
    EXPECT_EQ(model->findItemByPath(*tree, {L"Formula Fields", L"Gone"}), folder);
    EXPECT_EQ(model->findItemByPath(*tree, {L"formula fields"}), nullptr) << "letter case counts";
    EXPECT_EQ(model->findItemByPath(*tree, {}), nullptr);
}

TEST_F(Fixture, ReportCustomFunctionsStandInTheirCategoryFoldersWithTheWorkshopsPictures)
{
    // Windows keeps the number of an item's state image in bits 12 to 15 of its state, so a state
    // of 0x3000 gives 3 after the shift. An item that was not found gives -1, which no state image
    // can equal.
    const auto stateImage = [this](HTREEITEM item) {
        return item ? static_cast<int>(TreeView_GetItemState(tree->handle(), item, TVIS_STATEIMAGEMASK) >> 12) : -1;
    };
    RDCustomFunctionFieldDefinition& tax = report.fields().addCustomFunction(L"Tax");
    RDCustomFunctionInfo info = tax.getInfo();
    info.category = L"Money";
    // The info was changed as a copy, so the function has its category only once the copy is set
    // back.
    tax.setInfo(info);
    RDCustomFunctionFieldDefinition& shared = report.fields().addCustomFunction(L"Shared");
    RDCustomFunctionInfo sharedInfo = shared.getInfo();
    // The repository id is what sets this function apart from Tax: state image 1 with it, 3
    // without. No category is given, so the item is looked for directly below the root.
    sharedInfo.repositoryId = L"7";
    shared.setInfo(sharedInfo);
    open();
    const HTREEITEM functions = root(Category::reportCustomFunctions);
    // Nothing is expanded first: this folder's items are expected to be there as soon as the tree
    // is opened.
    const HTREEITEM money = child(functions, L"Money");
    ASSERT_NE(money, nullptr);
    const HTREEITEM taxItem = child(money, L"Tax");
    ASSERT_NE(taxItem, nullptr);
    EXPECT_EQ(tree->getImage(money), WorkshopImage::folder);
    EXPECT_EQ(tree->getImage(taxItem), WorkshopImage::customFunction);
    EXPECT_EQ(stateImage(taxItem), 3) << "the report's own function";
    EXPECT_EQ(stateImage(child(functions, L"Shared")), 1) << "a function linked to the repository";
    EXPECT_EQ(model->getItemObject(*tree, taxItem), &tax);
    EXPECT_TRUE(model->isCustomFunctionItem(*tree, taxItem));
    EXPECT_FALSE(model->isCustomFunctionItem(*tree, money));

    // Built again, the folders keep their place among the roots.
    model->markDirty(Category::reportCustomFunctions);
    // An empty path names no item to select again. The rebuild may replace the root's item, so its
    // place is checked by text and not by the earlier handle.
    model->refreshDirty(*tree, {}, false);
    EXPECT_EQ(roots().at(0), L"Report Custom Functions");
    EXPECT_EQ(roots().at(1), L"Formula Fields");
}

TEST_F(Fixture, AFormulaWithoutAFolderIsShownAndSelectedAsTheCurrentFormula)
{
    // The alert is there for its folder, which comes last among the roots. Current Formula, added
    // only when the formula is shown, has to be put in before it and not at the end.
    const auto alert = makeRef<RDReportAlert>(&report.definition());
    alert->setName(L"Late");
    ASSERT_TRUE(report->addAlert(*alert));
    RDFormulaFieldDefinition& condition =
        report.fields().addFormulaField(L"", FormulaRole{.kind = FormulaKind::runningTotalCondition});
    open();
    EXPECT_TRUE(model->showField(condition, *tree));
    EXPECT_EQ(roots(), (Texts{L"Report Custom Functions", L"Formula Fields", L"Formatting Formulas", L"Current Formula",
                              L"Alerting Formulas"}));
    const HTREEITEM current = root(Category::currentFormula);
    ASSERT_EQ(tree->getChildCount(current), 1U);
    // The formula was made with an empty name, so its item is titled by its kind.
    EXPECT_EQ(tree->getItemText(tree->getChildItem(current)), L"Running Total Condition Formula");
    EXPECT_EQ(tree->getSelectedItem(), tree->getChildItem(current));
    EXPECT_EQ(model->getItemObject(*tree, tree->getSelectedItem()), &condition);
    EXPECT_TRUE(model->isEditableItem(*tree, tree->getSelectedItem()));

    // A plain formula is looked up by the frame in its own folder.
    EXPECT_FALSE(model->showField(report.addFormula(L"Tax", L"1"), *tree));
}

} // namespace
} // namespace zentyr::ui
