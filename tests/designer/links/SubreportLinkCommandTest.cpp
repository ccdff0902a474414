/*
 * Checks the commands that make, change and remove the parameter links of a subreport object, and
 * those that delete a parameter or clear the subreport. Commands run through the main report's
 * document, and its history undoes and redoes them. Most tests take the object's or section's
 * records as bytes before a step and compare them after the undo, so a lost field, position or
 * order shows even where the links read the same. The later fixtures add observers that note the
 * order of link and formula changes, and formulas that stop compiling between two steps of the
 * history.
 */
#include "database/DBDatabaseDefinition.h"
#include "designer/commands/formulas/ParameterCommands.h"
#include "designer/commands/objects/RDSubreportContentsCommand.h"
#include "designer/links/LinkFormulaEdits.h"
#include "designer/links/RDSubreportLinkCommand.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "tests/harness/TempFolder.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "support/commands/CommandHistory.h"
#include "tests/model/objects/SubreportFixture.h"

namespace zentyr::test {
namespace {

class SubreportLinkCommandTest : public SubreportFixture
{
protected:
    // The object that carries the links. Clearing the subreport takes it out of its section, so
    // the tests that clear look the object up again instead of using this reference.
    RDSubreportObject& object = placeSubreport();
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Customer", ValueType::string);
    RDFieldDefinition& main = report.column(L"Orders.Customer");
    RDFieldDefinition& customer = subColumn(L"Orders.Customer");

    /// "main -> select" for each link of the object, in order.
    std::vector<std::wstring> links() const
    {
        // An object with no link list and one with an empty list both give an empty vector, so a
        // test need not care which of them an undo leaves.
        std::vector<std::wstring> texts;
        if (const RDPromptingVarLinkObject* list = object.getLinks())
            for (std::size_t index = 0; index < list->getCount(); ++index) {
                const RDPromptingVarLinkItem& item = *list->getItem(index);
                // A missing field gives an empty name, which is why a link without a select field
                // reads `Orders.Notes ->  by Pm-Orders.Customer`, with two spaces.
                texts.push_back((item.getMainField() ? item.getMainField()->getName() : L"") + L" -> " +
                                (item.getSelectField() ? item.getSelectField()->getName() : L"") + L" by " +
                                item.getLinkParameter()->getStoredName());
            }
        return texts;
    }

    // Makes the command as a caller would, with the edits worked out from the links that the
    // object has now. The link's condition is in the subreport's selection once this returns,
    // before the command is done.
    std::unique_ptr<RDSubreportLinkCommand> linkCommand(RDFieldDefinition& mainField, RDFieldDefinition* select)
    {
        std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
        EXPECT_OK(buildLinkFormulaEdits(sub, object.getLinks(), mainField, parameter, select, edits));
        // There may be no edit, one or two; the missing ones become null, which the command takes
        // as no edit. With a null select field and no link before, both are null.
        edits.resize(2);
        return std::make_unique<RDSubreportLinkCommand>(*report.document, parameter, &mainField, select, sub,
                                                        std::move(edits[0]), std::move(edits[1]));
    }
};

TEST_F(SubreportLinkCommandTest, ALinkAndItsConditionComeAndGoTogether)
{
    setSubreportSelection(L"{Orders.Amount} > 5");
    // Taken before the command, so that the bytes compared after the undo are those of an object
    // that never had a link.
    const std::vector<std::byte> before = recordsOf(object);

    ASSERT_OK(report.document->doCommand(linkCommand(main, &customer)));
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
    // The old text is a single comparison and is joined without brackets.
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5\r\nand\r\n{Orders.Customer} = {?Pm-Orders.Customer}");
    const std::vector<std::byte> after = recordsOf(object);

    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
    EXPECT_TRUE(recordsOf(object) == before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(recordsOf(object) == after);
}

TEST_F(SubreportLinkCommandTest, AChangedLinkAndATakenAwayOneGetTheirOldLinkBackOnUndo)
{
    // Set directly on the report and not through the history, so the undo below has just the
    // command under test to take back.
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    RDFieldDefinition& other = report.column(L"Orders.Notes");

    // Passing only the value of another main field.
    ASSERT_OK(report.document->doCommand(
        std::make_unique<RDSubreportLinkCommand>(*report.document, parameter, &other, nullptr, sub, nullptr, nullptr)));
    // The change replaces the link of this parameter instead of adding a second one.
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Notes ->  by Pm-Orders.Customer"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});

    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter);
    // The name is read here because the command is moved into the document on the next step.
    EXPECT_EQ(removal->getName(), L"Change Subreport Link");
    ASSERT_OK(report.document->doCommand(std::move(removal)));
    EXPECT_TRUE(links().empty());
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
}

// A link to a group's summary that nothing else uses: changing the link lets the summary go, and the undo links the
// summary of that group again.
TEST_F(SubreportLinkCommandTest, AChangedLinkToASummaryGetsTheSummaryOfItsGroupBackOnUndo)
{
    RDPromptingVarFieldDefinition& total = addParameter(L"Pm-Sum", ValueType::number);
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    RDSummaryFieldDefinition* sum = nullptr;
    // Here the area pair is a group's, so the field is the sum for each customer and not the grand
    // total.
    ASSERT_OK(report.fields().getSummaryField({.areaPair = &group, .field = &report.column(L"Orders.Amount")}, sum));
    ASSERT_OK(report->setSubreportLink(object, {&total, sum, nullptr}));
    const std::vector<std::byte> before = recordsOf(object);

    // With the link now on the plain column, nothing holds the summary, and `sum` must not be read
    // from here on. The undo has to find the summary by its group and field.
    ASSERT_OK(report.document->doCommand(std::make_unique<RDSubreportLinkCommand>(
        *report.document, total, &report.column(L"Orders.Amount"), nullptr, sub, nullptr, nullptr)));
    ASSERT_OK(report.document->history().undo());
    const RDPromptingVarLinkItem* item = object.getLinks()->findByParameter(total);
    ASSERT_NE(item, nullptr);
    const auto* back = dynamic_cast<const RDSummaryFieldDefinition*>(item->getMainField());
    ASSERT_NE(back, nullptr) << "the link names a summary again";
    // A summary of the same column over the whole report would also pass the cast; the area pair
    // shows that it is the one of this group.
    EXPECT_EQ(back->getKey().areaPair, &group);
    EXPECT_TRUE(recordsOf(object) == before);
}

TEST_F(SubreportLinkCommandTest, ACommandWhoseParameterHasGoneChangesNothing)
{
    auto command = linkCommand(main, nullptr);
    // The parameter goes between the making of the command and its run. The command must notice
    // that by itself and refuse, instead of linking through a field that no longer exists.
    subFields().removeField(parameter);
    EXPECT_EQ(report.document->doCommand(std::move(command)), Status::notSupported);
    EXPECT_TRUE(links().empty());
}

TEST_F(SubreportLinkCommandTest, DeletingTheParameterOfALinkTakesTheLinkAndItsUndoGivesItBack)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    const std::vector<std::byte> before = recordsOf(object);
    // The command gets the stored name and not the field, which it is about to delete. After this
    // step the `parameter` reference is stale, and the checks go by the name in the links.
    ASSERT_OK(report.document->doCommand(std::make_unique<RDDeleteParameterCommand>(sub, parameter.getStoredName())));
    EXPECT_TRUE(links().empty());
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
    // The link names its parameter, main field and select field, so equal bytes mean that all of
    // them were found again and not just that a link exists.
    EXPECT_TRUE(recordsOf(object) == before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(links().empty());
}

TEST_F(SubreportLinkCommandTest, ALinkTakenAwayComesBackToItsPlaceAmongTheObjectsLinks)
{
    RDPromptingVarFieldDefinition& date = addParameter(L"Pm-Orders.Date", ValueType::date);
    // This link comes first and is the one taken away. If the undo appended it, the list would
    // read date, customer instead of customer, date.
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, nullptr}));
    ASSERT_OK(report->setSubreportLink(object, {&date, &report.column(L"Orders.Date"), nullptr}));
    const std::vector<std::wstring> both = links();
    ASSERT_OK(report.document->doCommand(
        std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter)));
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), both);
}

TEST_F(SubreportLinkCommandTest, AClearedSubreportComesBackWithItsLinks)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, nullptr}));
    // A second object behind the subreport makes the place count: the undo must put the subreport
    // back in front of it, which is why the checks look at the front of the section.
    report.placeField(detail, main, {0, 0, 1000, 200});
    const std::vector<std::byte> before = recordsOf(detail);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(recordsOf(detail) == before);
    const auto* back = dynamic_cast<const RDSubreportObject*>(detail.objects().front().get());
    ASSERT_TRUE(back && back->getLinks());
    EXPECT_EQ(back->getLinks()->getCount(), 1u);
}

// A link without a select field whose parameter is named after another column: the copy that the clear keeps says
// that it selects on nothing, and the link comes back so, not selecting on the column that the name tells.
TEST_F(SubreportLinkCommandTest, AClearedSubreportsLinkWithoutASelectFieldComesBackWithoutOne)
{
    // The main column is the date while the parameter's name tells of the customer, so a select
    // field guessed from the name would show as a field that was never set.
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &report.column(L"Orders.Date"), nullptr}));
    const std::vector<std::byte> before = recordsOf(detail);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(recordsOf(detail) == before);
    const auto* back = dynamic_cast<const RDSubreportObject*>(detail.objects().front().get());
    // The count is checked before the item is read, since a list that came back empty has no first
    // item.
    ASSERT_TRUE(back && back->getLinks() && back->getLinks()->getCount() == 1u);
    EXPECT_EQ(back->getLinks()->getItem(0)->getSelectField(), nullptr);
}

/// The pictures of a cleared subreport go before it and come back with it, each to its place in the subreport.
TEST_F(SubreportLinkCommandTest, AClearedSubreportTakesItsPicturesAlongAndBringsThemBack)
{
    // Comes before the picture items are made in the subreport's document.
    ASSERT_OK(report.document->ensureStorage());
    // This section belongs to the subreport's definition, which the test goes on reading after the
    // clear has taken the object out of the main report.
    RDSection& subDetail = *subreport.getDetailArea()->getHeaderArea()->getSection(0);
    // Two pictures, so that the undo has an order to restore and not just a presence; the text at
    // 2000 is the object that must stay inside.
    for (const Twips left : {0, 1000}) {
        auto item = std::make_unique<RDOleItem>(sub);
        ASSERT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.png")));
        subreport.insertObject(std::make_unique<RDOleObject>(&subDetail, std::move(item)), subDetail,
                               TwipsRect::at({left, 0}, {720, 720}));
    }
    subreport.insertObject(RDTextObject::createTextObject(subDetail, L"Lines"), subDetail, {2000, 0, 3000, 200});
    // Reads the section anew at each call, so the same lambda serves before the clear, after it
    // and after the undo.
    const auto kinds = [&] {
        std::vector<ObjectKind> found;
        for (const auto& each : subDetail.objects())
            found.push_back(each->kind().code);
        return found;
    };
    const std::vector<ObjectKind> before = kinds();
    // The kinds cannot tell the two pictures apart; the records can, since they differ in
    // position.
    const std::vector<std::byte> subBefore = recordsOf(subDetail);

    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
    // The clear takes the pictures out of the subreport's own section and leaves the text there.
    EXPECT_EQ(kinds(), std::vector<ObjectKind>{ObjectKind::text});
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(kinds(), before);
    EXPECT_TRUE(recordsOf(subDetail) == subBefore);
    ASSERT_OK(report.document->history().redo());
    EXPECT_EQ(kinds(), std::vector<ObjectKind>{ObjectKind::text});
}

/// The link's main column is shown by nothing else and its value is selected on in the subreport: the copy that the
/// clear keeps must find that column again once the link that held it has gone with the object.
TEST_F(SubreportLinkCommandTest, AClearedSubreportWhoseLinkAloneUsesItsMainColumnComesBack)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    const std::vector<std::byte> before = recordsOf(detail);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
    // Kept for the redo, which must reach the same bytes as the first run did.
    const std::vector<std::byte> after = recordsOf(detail);
    ASSERT_TRUE(detail.objects().empty());
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(recordsOf(detail) == before);
    ASSERT_EQ(detail.objects().size(), 1u);
    const auto* back = dynamic_cast<const RDSubreportObject*>(detail.objects().front().get());
    ASSERT_TRUE(back && back->getLinks());
    EXPECT_EQ(back->getLinks()->getCount(), 1u);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(recordsOf(detail) == after);
}

// The link's main column is used by nothing else: it goes with the link on undo, and redo links the column that the
// command's record of it makes again.
TEST_F(SubreportLinkCommandTest, ALinkMadeWhereNoneWasGoesOnUndoAndRedoMakesItsColumnAgain)
{
    const std::vector<std::byte> before = recordsOf(object);
    ASSERT_OK(report.document->doCommand(linkCommand(report.column(L"Orders.Notes"), nullptr)));
    const std::vector<std::byte> after = recordsOf(object);
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Notes ->  by Pm-Orders.Customer"});
    // The second round is the harder one: it undoes a link whose column was made by the redo, not
    // the column that the command was first given.
    for (int round = 0; round < 2; ++round) {
        ASSERT_OK(report.document->history().undo());
        EXPECT_TRUE(links().empty());
        EXPECT_TRUE(recordsOf(object) == before) << "round " << round;
        ASSERT_OK(report.document->history().redo());
        EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Notes ->  by Pm-Orders.Customer"});
        EXPECT_TRUE(recordsOf(object) == after) << "round " << round;
    }
}

TEST_F(SubreportLinkCommandTest, ARemovalTellsTheViewsEachTimeAndGivesTheLinkBackWithItsFields)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    const std::vector<std::byte> before = recordsOf(object);
    // Counts the link hints heard so far. The tests below compare differences, so hints from the
    // setup do no harm.
    const auto told = [&] { return std::ranges::count(report.hints, ViewHint::subreportLinks); };

    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter);
    EXPECT_EQ(removal->getName(), L"Change Subreport Link");
    std::ptrdiff_t toldBefore = told();
    ASSERT_OK(report.document->doCommand(std::move(removal)));
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(told(), toldBefore + 1);
    // Asked before the undo, while the removal is still in effect.
    EXPECT_TRUE(report.document->isModifiedSinceLastSave());
    const std::vector<std::byte> after = recordsOf(object);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
    EXPECT_TRUE(recordsOf(object) == before);
    // Counted anew, since the undo may have told the views as well; what is checked is that the
    // redo tells them once more by itself.
    toldBefore = told();
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(told(), toldBefore + 1);
    EXPECT_TRUE(recordsOf(object) == after);
}

TEST_F(SubreportLinkCommandTest, ARemovalOfALinkThatHasGoneSucceedsAndStillTellsTheViews)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, nullptr}));
    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter);
    // With neither a main nor a select field the call removes the parameter's link, so the removal
    // made one line earlier has nothing left to take away.
    ASSERT_OK(report->setSubreportLink(object, {&parameter, nullptr, nullptr}));
    const std::vector<std::byte> before = recordsOf(object);
    // Cleared after the setup, so that the one hint expected below can come from the command
    // alone.
    report.hints.clear();
    ASSERT_OK(report.document->doCommand(std::move(removal)));
    EXPECT_EQ(std::ranges::count(report.hints, ViewHint::subreportLinks), 1);
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(links().empty()) << "there was no link to give back";
    EXPECT_TRUE(recordsOf(object) == before);
}

TEST_F(SubreportLinkCommandTest, ARemovalThatWasNeverPreparedDoesNothing)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, nullptr}));
    // Run directly and not through doCommand, which is what prepares a command. Without that step
    // it has to refuse, and the link stays.
    RDRemoveSubreportLinkCommand removal(*report.document, object, parameter);
    EXPECT_EQ(removal.execute(), Status::notSupported);
    EXPECT_EQ(links().size(), 1u);
}

// The caller has done the edits of the selection formula when it makes the command: a command that is dropped, or
// that cannot run, takes them back with it.
TEST_F(SubreportLinkCommandTest, TheFormulaEditsOfALinkThatIsNeverMadeAreTakenBack)
{
    setSubreportSelection(L"{Orders.Amount} > 5");
    const std::vector<std::byte> before = recordsOf(object);
    {
        // The block ends without doCommand, so the command's destructor is the one place where the
        // edit can be taken back.
        auto dropped = linkCommand(main, &customer);
        EXPECT_NE(subreportSelection(), L"{Orders.Amount} > 5") << "the caller has done the edit";
    }
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
    EXPECT_TRUE(recordsOf(object) == before);

    auto failing = linkCommand(main, &customer);
    // With the main field gone the command cannot link. doCommand owns it by then, and the formula
    // must have its old text again when the call returns.
    report.fields().removeField(main);
    EXPECT_EQ(report.document->doCommand(std::move(failing)), Status::notSupported);
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
}

/// What the views of the main report and of the subreport hear of a link and of the selection formulas, in order: at
/// each word of the links, the text that the record selection holds then.
class LinkAndFormulaViews
{
public:
    // The views keep just a reference to this object while it is still being built; they use it
    // first when a document calls them, after the constructor has registered them.
    LinkAndFormulaViews(RDReportDocument& main, RDReportDocument& sub)
        : m_main(main), m_sub(sub), m_mainView(*this, true), m_subView(*this, false)
    {
        main.addObserver(m_mainView);
        sub.addObserver(m_subView);
    }
    // The documents outlive this object and would go on calling its views, so both are taken off
    // before the members are destroyed.
    ~LinkAndFormulaViews()
    {
        m_main.removeObserver(m_mainView);
        m_sub.removeObserver(m_subView);
    }

    std::vector<std::wstring> heard;

private:
    // One class for both documents: the main report's view notes the link hints, the subreport's
    // view notes the formula hints. Each ignores the rest, so `heard` holds nothing but the order
    // of these two.
    class View final : public DocumentObserver
    {
    public:
        View(LinkAndFormulaViews& views, bool isMain) : m_views(views), m_isMain(isMain) {}
        bool onDocumentChanged(ViewHint hint, CSChangeData*) override
        {
            if (m_isMain && hint == ViewHint::subreportLinks)
                m_views.heard.push_back(L"links, with " +
                                        m_views.m_sub.getReportDefinition()->getRecordSelection()->getText());
            else if (!m_isMain && hint == ViewHint::formulaText)
                m_views.heard.push_back(L"formula");
            return false;
        }

    private:
        LinkAndFormulaViews& m_views;
        bool m_isMain;
    };

    RDReportDocument& m_main;
    RDReportDocument& m_sub;
    View m_mainView;
    View m_subView;
};

// A view that hears of the link finds the condition that the link needs in the selection: undo takes the link back
// before its condition, and redo writes the condition before it links.
TEST_F(SubreportLinkCommandTest, TheViewsHearOfTheLinkWhileItsConditionStands)
{
    setSubreportSelection(L"{Orders.Amount} > 5");
    ASSERT_OK(report.document->doCommand(linkCommand(main, &customer)));
    const std::wstring linked = L"{Orders.Amount} > 5\r\nand\r\n{Orders.Customer} = {?Pm-Orders.Customer}";
    // Made after the command has run, so that `heard` begins with the undo.
    LinkAndFormulaViews views(*report.document, sub);

    ASSERT_OK(report.document->history().undo());
    // The first entry carries the text with the condition still in it; had the formula been put
    // back first, it would read `{Orders.Amount} > 5` alone.
    EXPECT_EQ(views.heard, (std::vector<std::wstring>{L"links, with " + linked, L"formula"}));
    views.heard.clear();
    ASSERT_OK(report.document->history().redo());
    EXPECT_EQ(views.heard, (std::vector<std::wstring>{L"formula", L"links, with " + linked}));
}

// A script may change a formula of the subreport between the steps of the history, outside it. Here it leaves the
// group selection that a link's condition moves to unable to compile: the step that fails takes back what it did
// before, so that the report saves as it did before the step.
class SubreportLinkFailureTest : public SubreportLinkCommandTest
{
protected:
    RDPromptingVarFieldDefinition& amountParameter = addParameter(L"Pm-Orders.Amount", ValueType::number);
    RDFieldDefinition& mainAmount = report.column(L"Orders.Amount");
    RDFieldDefinition& subAmount = subColumn(L"Orders.Amount");
    // The group selection refers to this formula, so its type decides whether that selection
    // compiles: `true` fits a condition, `5` does not.
    RDFormulaFieldDefinition& check = subFields().addFormulaField(L"Check");
    const std::wstring recordSelection = L"{Orders.Customer} = 'x' and {Orders.Amount} = {?Pm-Orders.Amount}";

    // The bytes of both reports in one run, main report first. A step that fails halfway may leave
    // its traces in either, so comparing one of them would not be enough.
    std::vector<std::byte> saved()
    {
        std::vector<std::byte> bytes = report.records();
        const std::vector<std::byte> subBytes = recordsOf(subreport);
        bytes.insert(bytes.end(), subBytes.begin(), subBytes.end());
        // Ends the save session of both databases once the bytes are taken, so that the next call
        // starts as this one did.
        for (RDReportDefinition* definition : {&report.definition(), &subreport})
            definition->getDatabaseDefinition()->endSessionSave();
        return bytes;
    }

    /// The link selects on the column, and the command makes it select on the column's grand total: its condition
    /// leaves the record selection for the group selection, behind `{@Check}`. Two edits, then the link.
    void doMovedCondition()
    {
        // `{@Check}` needs its text before the group selection refers to it as a condition.
        subreport.setFormulaText(check, L"true", FormulaSyntax::zentyrScript);
        subreport.setFormulaText(*subreport.getGroupSelection(), L"{@Check}", FormulaSyntax::zentyrScript);
        // The old link is made before the edits are worked out, because they are built from the
        // object's links: this is how the condition on the column is known as the one to take out.
        ASSERT_OK(report->setSubreportLink(object, {&amountParameter, &mainAmount, &subAmount}));
        setSubreportSelection(recordSelection);
        RDSummaryFieldDefinition* sum = nullptr;
        ASSERT_OK(subFields().getSummaryField({.areaPair = subreport.getReportAreaPair(), .field = &subAmount}, sum));
        std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
        ASSERT_OK(buildLinkFormulaEdits(sub, object.getLinks(), mainAmount, amountParameter, sum, edits));
        ASSERT_EQ(edits.size(), 2u);
        // edits[0] is for the record selection and edits[1] for the group selection, the order in
        // which the command carries them out.
        ASSERT_OK(report.document->doCommand(std::make_unique<RDSubreportLinkCommand>(
            *report.document, amountParameter, &mainAmount, sum, sub, std::move(edits[0]), std::move(edits[1]))));
        ASSERT_EQ(subreportSelection(), L"{Orders.Customer} = 'x'");
    }

    /// Neither text of the group selection compiles on a number.
    void makeCheckANumber() { subreport.setFormulaText(check, L"5", FormulaSyntax::zentyrScript); }

    const RDFieldDefinition* selectField() const
    {
        return object.getLinks()->findByParameter(amountParameter)->getSelectField();
    }
};

TEST_F(SubreportLinkFailureTest, ARedoWhoseSecondEditFailsLeavesTheReportAsTheUndoLeftIt)
{
    doMovedCondition();
    ASSERT_OK(report.document->history().undo());
    ASSERT_EQ(subreportSelection(), recordSelection);
    // Done outside the history and after the undo, so the redo meets a formula that has changed
    // since the command first ran.
    makeCheckANumber();
    const std::vector<std::byte> before = saved();

    // The redo takes the condition out of the record selection, then fails on the group selection.
    // It must put the first text back and leave the link on the column.
    EXPECT_FALSE(succeeded(report.document->history().redo()));
    EXPECT_EQ(subreportSelection(), recordSelection) << "the first edit is taken back";
    EXPECT_EQ(selectField(), &subAmount);
    EXPECT_TRUE(saved() == before);
}

TEST_F(SubreportLinkFailureTest, AnUndoWhoseSecondEditFailsLeavesTheReportAsItWasDone)
{
    doMovedCondition();
    // This time the formula breaks while the command is done, so the undo fails on writing
    // `{@Check}` back. By then the link has been taken back already, since an undo does that
    // before the formulas.
    makeCheckANumber();
    const std::vector<std::byte> before = saved();

    EXPECT_FALSE(succeeded(report.document->history().undo()));
    EXPECT_EQ(subreportSelection(), L"{Orders.Customer} = 'x'") << "the first edit is done again";
    // Asks for the kind of field and not for a known pointer, because the summary may have been
    // made again along with the link.
    EXPECT_TRUE(selectField() && selectField()->isSummaryField()) << "the link is made again";
    EXPECT_TRUE(saved() == before);
}

// The parameter was made for the link, so that the undo took it away with the link: a redo that cannot write the
// link's condition leaves it away.
TEST_F(SubreportLinkFailureTest, ARedoThatFailsLeavesAwayTheParameterMadeForTheLink)
{
    subreport.setFormulaText(check, L"true", FormulaSyntax::zentyrScript);
    subreport.setFormulaText(*subreport.getGroupSelection(), L"{@Check}", FormulaSyntax::zentyrScript);
    RDPromptingVarFieldDefinition& made = addParameter(L"Pm-Total", ValueType::number);
    RDSummaryFieldDefinition* sum = nullptr;
    ASSERT_OK(subFields().getSummaryField({.areaPair = subreport.getReportAreaPair(), .field = &subAmount}, sum));
    std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
    ASSERT_OK(buildLinkFormulaEdits(sub, object.getLinks(), mainAmount, made, sum, edits));
    // The object has no link yet, so the record selection holds no condition to take out; the one
    // edit writes the condition on the grand total into the group selection.
    ASSERT_EQ(edits.size(), 1u);
    auto command = std::make_unique<RDSubreportLinkCommand>(*report.document, made, &mainAmount, sum, sub,
                                                            std::move(edits[0]), nullptr);
    // Has to be said before the command is moved into the document. It makes the parameter part of
    // what the undo takes away.
    command->ownsParameter();
    ASSERT_OK(report.document->doCommand(std::move(command)));
    ASSERT_OK(report.document->history().undo());
    // The parameter is looked up by name, since `made` refers to a field that the undo has
    // removed.
    ASSERT_EQ(subFields().findPromptingVarField(L"Pm-Total"), nullptr);
    makeCheckANumber();
    const std::vector<std::byte> before = saved();

    EXPECT_FALSE(succeeded(report.document->history().redo()));
    // The redo needs the parameter before it can write a condition that names it, so a failure at
    // the condition must also take the parameter away again.
    EXPECT_EQ(subFields().findPromptingVarField(L"Pm-Total"), nullptr);
    EXPECT_EQ(subreport.getGroupSelection()->getText(), L"{@Check}");
    EXPECT_TRUE(links().empty());
    EXPECT_TRUE(saved() == before);
}

} // namespace
} // namespace zentyr::test
