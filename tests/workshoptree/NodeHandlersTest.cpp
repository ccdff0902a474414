// The node handlers of the workshop's tree: deleting and renaming fields, the message formulas of alerts, the folders
// that change nothing, and the context menus, judged by what the report and its history hold afterwards.
#include "fields/RDFormulaFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "model/objects/field/RDFieldObject.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/workshoptree/WorkshopTreeFixture.h"
#include "ui/workshop-tree/VAlertFormulaNodeHandler.h"
#include "ui/workshop-tree/VCustomFunctionNodeHandler.h"
#include "ui/workshop-tree/VFixedFolderNodeHandler.h"
#include "ui/workshop-tree/VFormattingFormulaNodeHandler.h"
#include "ui/workshop-tree/VFormulaFieldNodeHandler.h"
#include "ui/workshop-tree/VWorkshopHandlerHost.h"

namespace zentyr::ui {
namespace {

using Category = WorkshopCategory;
using Texts = std::vector<std::wstring>;

/// The workshop as the handlers see it: it records what it is asked to refresh, and its editor closes as told.
class RecordingHost final : public VWorkshopHandlerHost
{
public:
    HWND window() const override { return nullptr; }
    bool showsProperties() const override { return propertiesShown; }
    bool isEditorReadOnly() const override { return false; }
    bool editorShowsExpert() const override { return false; }
    RDFieldDefinition* editorFormula() const override { return shownFormula; }
    // Counts the request and answers as the test decided. False means that the editor keeps its
    // formula, and the handler must then give up its command before it changes the report.
    bool closeEditor(EditorCloseReason) override
    {
        ++closeRequests;
        return editorCloses;
    }
    void afterTreeChange() override {}
    // Keeps the categories in the order of the calls but only the path of the latest call, so
    // lastPath alone does not tell which category it came with.
    void refreshCategory(WorkshopCategory category, const std::vector<std::wstring>& path) override
    {
        refreshed.push_back(category);
        lastPath = path;
    }
    void setEditorStart(WorkshopEditorStart) override {}
    void focusEditorOnNextSelection() override {}
    void updateCaption() override {}
    VCustomFunctionWorkshop* customFunctionWorkshop() override { return nullptr; }
    // Takes the place of the user's choice: it notes which formulas the handler reports as
    // existing and hands back chosenProperty. With the value none it returns false, as if the user
    // had cancelled.
    bool chooseNewFormattingProperty(CSObject&, const std::vector<std::wstring>& existing, FormatPropertyId& property,
                                     bool& expert) override
    {
        offered = existing;
        property = chosenProperty;
        expert = false;
        return chosenProperty != FormatPropertyId::none;
    }

    // A test that does not set this gets the cancelled choice.
    FormatPropertyId chosenProperty = FormatPropertyId::none;
    std::vector<std::wstring> offered;
    bool propertiesShown = false;
    bool editorCloses = true;
    // The formula that the editor claims to show. A handler can compare it with what it is about
    // to delete; null means that no formula is open.
    RDFieldDefinition* shownFormula = nullptr;
    int closeRequests = 0;
    std::vector<WorkshopCategory> refreshed;
    std::vector<std::wstring> lastPath;
};

struct NodeHandlers : workshoptree::WorkshopTreeFixture
{
    // Binds references to the tree, the model and the report, so open() has to come first, and a
    // handler made from this must not outlive the fixture.
    WorkshopHandlerContext context() { return {*tree, *model, host, report.fields(), *report.document}; }
    // Expands the folder before it searches, so that children which are made on expanding are
    // there. The handle is good until the tree is refreshed, which makes the items anew.
    HTREEITEM formulaItem(const wchar_t* name)
    {
        const HTREEITEM folder = root(Category::formulaFields);
        expand(folder);
        return child(folder, name);
    }
    Texts undoNames() const { return report.document->history().getUndoNames(); }
    static Texts menuTexts(HMENU menu)
    {
        Texts texts;
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            // Cleared for each position: a separator has no text to copy, so the buffer stays
            // empty and the entry is listed as "-". Separators are thus part of the compared menu.
            wchar_t text[128] = {};
            GetMenuStringW(menu, static_cast<UINT>(position), text, 127, MF_BYPOSITION);
            texts.emplace_back(text[0] ? text : L"-");
        }
        return texts;
    }

    ScriptedUser user;
    RecordingHost host;
};

TEST_F(NodeHandlers, DeletingAFormulaThatTheReportShowsAsksFirstAndTakesItOffTheCanvas)
{
    RDFormulaFieldDefinition& tax = report.addFormula(L"Tax", L"1");
    // The formula is placed twice, which gives the use count of 2 expected after the refusal.
    report.placeField(report.detail(), tax);
    report.placeField(report.detail(), tax, {2000, 0, 3000, 220});
    open();
    VFormulaFieldNodeHandler handler(context());
    const HTREEITEM items[] = {formulaItem(L"Tax")};

    // The answer has to be set before the command, since the question is asked while the command
    // runs.
    user.willPress(IDNO);
    handler.onCommand(WorkshopCommand::remove, items);
    ASSERT_EQ(user.messages.size(), 1U);
    EXPECT_NE(user.messages[0].text.find(L"The field 'Tax' is being used in the report."), std::wstring::npos);
    // After No the field is the same object with both of its uses, so nothing was taken away
    // before the question was answered.
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), &tax);
    EXPECT_EQ(tax.getUseCount(), 2U);

    // The same item serves again, because the refused delete left the tree as it was.
    user.willPress(IDYES);
    handler.onCommand(WorkshopCommand::remove, items);
    // Looked up by name; the reference tax is not used any more once the report has given up the
    // field.
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_EQ(undoNames(), Texts{L"Delete Formula"});
    // A formula field can matter to more than its own folder, so three categories are refreshed,
    // in this order.
    EXPECT_EQ(host.refreshed,
              (std::vector{Category::formulaFields, Category::formattingFormulas, Category::reportCustomFunctions}));
    EXPECT_EQ(host.lastPath, (Texts{L"Formula Fields", L"Tax"}));
}

TEST_F(NodeHandlers, AFormulaThatAnotherFormulaUsesIsNotDeleted)
{
    report.addFormula(L"Tax", L"1");
    // Gross refers to Tax in its text and is itself placed in the report. It is this reference
    // that blocks the delete, since Tax has no object of its own.
    report.placeField(report.detail(), report.addFormula(L"Gross", L"{@Tax} + 1"));
    open();
    VFormulaFieldNodeHandler handler(context());
    const HTREEITEM items[] = {formulaItem(L"Tax")};
    // Yes answers the first message, the question. The delete then fails on the reference, and the
    // second message says so, which makes two.
    user.willPress(IDYES);
    handler.onCommand(WorkshopCommand::remove, items);
    ASSERT_EQ(user.messages.size(), 2U);
    EXPECT_EQ(user.messages[1].text, L"The field 'Tax' could not be deleted. To delete this field, you must remove "
                                     L"all references to it in the report.");
    EXPECT_NE(report.fields().findFormulaField(L"Tax"), nullptr);
    // A delete that fails leaves no step behind that the user could undo.
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(NodeHandlers, DeletingTwoFreeFormulasIsOneStepOfTheHistory)
{
    report.addFormula(L"Tax", L"1");
    report.addFormula(L"Bonus", L"2");
    open();
    VFormulaFieldNodeHandler handler(context());
    const HTREEITEM items[] = {formulaItem(L"Tax"), formulaItem(L"Bonus")};
    // Nothing uses either formula, so no question is asked. The two deletes share one step with
    // the general name "Delete", where a single formula gives "Delete Formula", and one undo
    // brings both back.
    handler.onCommand(WorkshopCommand::remove, items);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_EQ(report.fields().findFormulaField(L"Bonus"), nullptr);
    EXPECT_EQ(undoNames(), Texts{L"Delete"});
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_NE(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_NE(report.fields().findFormulaField(L"Bonus"), nullptr);
}

TEST_F(NodeHandlers, AnEditorThatKeepsItsFormulaStopsTheDelete)
{
    report.addFormula(L"Tax", L"1");
    open();
    VFormulaFieldNodeHandler handler(context());
    // The host shows no formula here, and the handler still asks it once to close. The refusal
    // comes before the report is touched, so nothing is deleted and nothing refreshed.
    host.editorCloses = false;
    const HTREEITEM items[] = {formulaItem(L"Tax")};
    handler.onCommand(WorkshopCommand::remove, items);
    EXPECT_EQ(host.closeRequests, 1);
    EXPECT_NE(report.fields().findFormulaField(L"Tax"), nullptr);
    EXPECT_TRUE(host.refreshed.empty());
}

TEST_F(NodeHandlers, RenamingInPlaceChecksTheNameAgainstTheOtherFormulas)
{
    report.addFormula(L"Total", L"1");
    report.addFormula(L"Bonus", L"2");
    open();
    VFormulaFieldNodeHandler handler(context());
    const HTREEITEM total = formulaItem(L"Total");

    // Names are compared without regard to case, so BONUS clashes with the existing Bonus.
    const std::pair<std::wstring, std::wstring> refusals[] = {{L"", L"Empty formula name!"},
                                                              {L"BONUS", L"Formula name already exists!"}};
    for (const auto& [name, message] : refusals) {
        // A refused name also ends the edit, so each round has to begin a new one. The item shows
        // its old text again afterwards.
        ASSERT_TRUE(handler.beginLabelEdit(total));
        handler.endLabelEdit(total, name);
        ASSERT_FALSE(user.messages.empty());
        EXPECT_EQ(user.messages.back().text, message);
        EXPECT_EQ(tree->getItemText(total), L"Total");
    }
    ASSERT_TRUE(handler.beginLabelEdit(total));
    // Differs from the present name only in case. It is accepted because the formula's own name
    // does not count as taken, and it gives the only step in the history: the two refusals left
    // none.
    handler.endLabelEdit(total, std::wstring(L"total"));
    EXPECT_EQ(tree->getItemText(total), L"total");
    EXPECT_NE(report.fields().findFormulaField(L"total"), nullptr);
    EXPECT_EQ(undoNames(), Texts{L"Rename Formula"});
    EXPECT_FALSE(handler.beginLabelEdit(root(Category::formulaFields))) << "the folder keeps its name";
}

TEST_F(NodeHandlers, TheSelectionAndErrorFoldersOfferNeitherNewNorRenameNorDelete)
{
    host.propertiesShown = true;
    open();
    VSelectionFormulaNodeHandler selection(context());
    VErrorNodeHandler error(context());
    // The two handlers have different types, and the list needs one element type, hence the casts
    // to the base.
    for (VWorkshopNodeHandler* handler :
         {static_cast<VWorkshopNodeHandler*>(&selection), static_cast<VWorkshopNodeHandler*>(&error)}) {
        for (const UINT id : {WorkshopCommand::newItem, WorkshopCommand::rename, WorkshopCommand::remove}) {
            CommandUpdate update{id};
            // The result true means that the handler answers for the command, and enabled says
            // whether it may run. Both are needed: the command is known here but switched off.
            EXPECT_TRUE(handler->updateCommandUI(update, {}));
            EXPECT_FALSE(update.enabled);
        }
        const HMENU menu = CreatePopupMenu();
        ASSERT_TRUE(handler->buildContextMenu(menu));
        // The entries stay in the menu although the commands are disabled; the texts alone do not
        // tell what can be chosen.
        EXPECT_EQ(menuTexts(menu), (Texts{L"-", L"&New...", L"&Rename...", L"&Delete", L"-",
                                          L"&Toggle Property Display", L"-", L"Cancel Menu"}));
        const UINT state = GetMenuState(menu, WorkshopCommand::togglePropertyDisplay, MF_BYCOMMAND);
        // The host shows the properties in both rounds, but only the selection folder marks this
        // with a check; the error folder leaves the entry unmarked.
        EXPECT_EQ((state & MF_CHECKED) != 0, handler == &selection);
        // A popup menu that belongs to no window is not freed by the system while the program
        // runs, so the test destroys it.
        DestroyMenu(menu);
    }
}

TEST_F(NodeHandlers, AnAlertWithoutAMessageFormulaGetsOneNamedAfterIt)
{
    const auto alert = makeRef<RDReportAlert>(&report.definition());
    alert->setName(L"Late");
    ASSERT_TRUE(report->addAlert(*alert));
    // The alert gets a condition but no message, which is the state in which a new item is
    // allowed.
    ASSERT_EQ(alert->setFormulaText(FormulaKind::alertCondition, L"1 > 0", FormulaSyntax::zentyrScript), Status::ok);
    open();
    VAlertFormulaNodeHandler handler(context());
    const HTREEITEM alerts = root(Category::alertingFormulas);
    expand(alerts);
    const HTREEITEM late = child(alerts, L"Late");
    tree->selectItem(late, true);
    const HTREEITEM selected[] = {late};
    CommandUpdate update{WorkshopCommand::newItem};
    ASSERT_TRUE(handler.updateCommandUI(update, selected));
    EXPECT_TRUE(update.enabled);

    handler.onCommand(WorkshopCommand::newItem, selected);
    ASSERT_NE(alert->getMessageFormula(), nullptr);
    // The name is made from the alert's name and the ending "_mf", so Late gives Late_mf.
    EXPECT_EQ(alert->getMessageFormula()->getStoredName(), L"Late_mf");
    // The path leads to the new node, from the folder through the alert to its message.
    EXPECT_EQ(host.lastPath, (Texts{L"Alerting Formulas", L"Late", L"Message"}));
    EXPECT_EQ(undoNames(), Texts{L"Modify Alert"});
    // The recording host only notes the request to refresh, so the test has to refresh the model
    // itself before it can see the new node.
    model->refresh(*tree);
    EXPECT_EQ(texts(child(alerts, L"Late")), (Texts{L"Condition", L"Message"}));
    // The refresh made the items again.
    const HTREEITEM again[] = {child(alerts, L"Late")};
    tree->selectItem(again[0], true);
    update = {WorkshopCommand::newItem};
    handler.updateCommandUI(update, again);
    EXPECT_FALSE(update.enabled) << "an alert has one message formula";

    // The editor that shows the message closes it first; one that will not keeps the alert as it is.
    host.shownFormula = alert->getMessageFormula();
    host.editorCloses = false;
    // The command is given the alert's item and removes the message formula, not the alert. With
    // the editor refusing to close, even that is left in place.
    handler.onCommand(WorkshopCommand::remove, again);
    EXPECT_NE(alert->getMessageFormula(), nullptr);
    host.editorCloses = true;
    handler.onCommand(WorkshopCommand::remove, again);
    EXPECT_EQ(alert->getMessageFormula(), nullptr);
    // The delete is a step of its own in the history, so one undo brings back the message formula
    // alone.
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_NE(alert->getMessageFormula(), nullptr);
}

TEST_F(NodeHandlers, TheCustomFunctionMenuOffersNoTransfersAndNoLoneSeparators)
{
    host.propertiesShown = true;
    open();
    VCustomFunctionNodeHandler handler(context());
    const HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(handler.buildContextMenu(menu));
    // Separators stand between groups only: none at the start or the end, and no two in a row. The
    // ampersand marks the access key, which for the property display is g here and T in the
    // folders above.
    EXPECT_EQ(menuTexts(menu), (Texts{L"&New...", L"&Rename...", L"&Delete", L"-", L"Disconnect from Re&pository", L"-",
                                      L"To&ggle Property Display", L"-", L"Cancel Menu"}));
    EXPECT_TRUE(GetMenuState(menu, WorkshopCommand::togglePropertyDisplay, MF_BYCOMMAND) & MF_CHECKED);
    DestroyMenu(menu);
}

struct FormattingHandler : NodeHandlers
{
    // Ties formula and object together in both directions: the formula is created with its owner
    // and property, and the object is then given the formula for that property. It has no name of
    // its own, so tests find it through the object.
    RDFormulaFieldDefinition& formulaOn(RDReportObject& object, FormatPropertyId property, const wchar_t* text)
    {
        RDFormulaFieldDefinition& formula = report.fields().addFormulaField(
            {}, {.kind = FormulaKind::formatting, .property = property, .owningObject = &object});
        formula.setText(text, FormulaSyntax::zentyrScript);
        object.setConditionFormula(&formula, property);
        return formula;
    }
    /// The node of the object in the Formatting Formulas folder.
    HTREEITEM objectItem(const RDReportObject& object)
    {
        const HTREEITEM folder = root(Category::formattingFormulas);
        expand(folder);
        // A depth-first walk with its own stack, because objects lie below their areas and
        // sections at a depth that the caller need not know. The last sibling is visited first,
        // which makes no difference as long as the names are distinct.
        std::vector<HTREEITEM> pending{folder};
        while (!pending.empty()) {
            const HTREEITEM item = pending.back();
            pending.pop_back();
            // The colon belongs to the match: without it, an object called Field1 would also be
            // found at the node of Field10.
            if (tree->getItemText(item).starts_with(object.getName() + L":"))
                return item;
            for (HTREEITEM below = tree->getChildItem(item); below; below = tree->getNextSiblingItem(below))
                pending.push_back(below);
        }
        return nullptr;
    }
};

TEST_F(FormattingHandler, TwoFormulasOfOneObjectGoInOneStepThatUndoes)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    formulaOn(amount, FormatPropertyId::objectVisibility, L"true");
    formulaOn(amount, FormatPropertyId::toolTipText, L"\"tip\"");
    open();
    VFormattingFormulaNodeHandler handler(context());
    const HTREEITEM object = objectItem(amount);
    // Stops the test unless both formulas have a node, since the array below takes the first child
    // and its sibling.
    ASSERT_EQ(tree->getChildCount(object), 2U);
    const HTREEITEM items[] = {tree->getChildItem(object), tree->getNextSiblingItem(tree->getChildItem(object))};
    CommandUpdate update{WorkshopCommand::remove};
    ASSERT_TRUE(handler.updateCommandUI(update, items));
    EXPECT_TRUE(update.enabled);

    // Both formulas belong to one object and go in one command, so a single undo has to restore
    // the two of them.
    handler.onCommand(WorkshopCommand::remove, items);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
    EXPECT_EQ(undoNames(), Texts{L"Format Objects"});
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_NE(amount.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    EXPECT_NE(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
}

TEST_F(FormattingHandler, FormulasDroppedOnAnotherObjectAreCopiedThereButNotOntoTheirOwn)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    RDFieldObject& customer =
        report.placeField(report.detail(), report.column(L"Orders.Customer"), {2000, 0, 3000, 220});
    // Only this object gets a formula. The other one still has a node in the folder, which is what
    // makes it possible to drop something there.
    formulaOn(amount, FormatPropertyId::objectVisibility, L"true");
    open();
    VFormattingFormulaNodeHandler handler(context());
    const HTREEITEM formula = tree->getChildItem(objectItem(amount));
    // canDrag() and dropOn() take no source; they work on what is selected in the tree, so the
    // selection has to be made first.
    tree->selectItem(formula, true);
    EXPECT_TRUE(handler.canDrag());
    EXPECT_FALSE(handler.canDropOn(objectItem(amount)));
    const HTREEITEM target = objectItem(customer);
    ASSERT_TRUE(handler.canDropOn(target));
    handler.dropOn(target);
    const RDFormulaFieldDefinition* copied = customer.getConditionFormula(FormatPropertyId::objectVisibility);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getText(), L"true");
    // The target has a formula of its own with the same text and does not share the one of the
    // source.
    EXPECT_NE(copied, amount.getConditionFormula(FormatPropertyId::objectVisibility));
}

TEST_F(FormattingHandler, ANewFormulaGoesOnThePropertyThatTheUserChose)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    formulaOn(amount, FormatPropertyId::objectVisibility, L"true");
    open();
    VFormattingFormulaNodeHandler handler(context());
    const HTREEITEM object = objectItem(amount);
    const HTREEITEM selected[] = {object};
    // Decides what the host answers when the handler asks for a property; it must be set before
    // the command runs.
    host.chosenProperty = FormatPropertyId::toolTipText;
    handler.onCommand(WorkshopCommand::newItem, selected);
    // Visibility is the one property that already has a formula, so one entry is passed to the
    // choice.
    EXPECT_EQ(host.offered.size(), 1U) << "the formulas it has already";
    ASSERT_NE(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
    EXPECT_EQ(host.refreshed, std::vector{Category::formattingFormulas});
    ASSERT_EQ(report.document->history().undo(), Status::ok);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
}

// A section that is locked takes no new formatting formula and gives none up, for itself or for its objects.
TEST_F(FormattingHandler, TheFormulasOfALockedSectionAndOfItsObjectsAreNeitherMadeNorDeleted)
{
    RDFieldObject& amount = report.placeField(report.detail(), report.column(L"Orders.Amount"));
    formulaOn(amount, FormatPropertyId::objectVisibility, L"true");
    // The lock is set on the section, while the formula belongs to an object in it, so the handler
    // has to look at the section that holds the object.
    report.detail().getSectionOptions().readOnly = true;
    open();
    VFormattingFormulaNodeHandler handler(context());
    const HTREEITEM object = objectItem(amount);
    const HTREEITEM formula = tree->getChildItem(object);
    const HTREEITEM section = tree->getParentItem(object);
    for (const HTREEITEM item : {object, formula, section})
        EXPECT_FALSE(handler.canCreate(item)) << testing::PrintToString(tree->getItemText(item));
    EXPECT_FALSE(handler.canDelete(formula));
    const HTREEITEM selected[] = {formula};
    // The command is called directly, past canDelete(), and still changes nothing: the handler
    // checks the lock again when it carries the command out.
    handler.onCommand(WorkshopCommand::remove, selected);
    EXPECT_NE(amount.getConditionFormula(FormatPropertyId::objectVisibility), nullptr);
    host.chosenProperty = FormatPropertyId::toolTipText;
    const HTREEITEM owner[] = {object};
    // Even with a property ready to be chosen, the locked section gets no formula, and the history
    // stays empty after both attempts.
    handler.onCommand(WorkshopCommand::newItem, owner);
    EXPECT_EQ(amount.getConditionFormula(FormatPropertyId::toolTipText), nullptr);
    EXPECT_TRUE(undoNames().empty());

    // The same handler and the same items give the opposite answer at once, so the lock is read
    // when it is asked for and not remembered from opening the tree.
    report.detail().getSectionOptions().readOnly = false;
    EXPECT_TRUE(handler.canCreate(object));
    EXPECT_TRUE(handler.canDelete(formula));
}

} // namespace
} // namespace zentyr::ui
