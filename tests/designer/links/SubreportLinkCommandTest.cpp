#include "designer/commands/ParameterCommands.h"
#include "designer/commands/RDSubreportContentsCommand.h"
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
    RDSubreportObject& object = placeSubreport();
    RDPromptingVarFieldDefinition& parameter = addParameter(L"Pm-Orders.Customer", ValueType::string);
    RDFieldDefinition& main = report.column(L"Orders.Customer");
    RDFieldDefinition& customer = subColumn(L"Orders.Customer");

    /// "main -> select" for each link of the object, in order.
    std::vector<std::wstring> links() const
    {
        std::vector<std::wstring> texts;
        if (const RDPromptingVarLinkObject* list = object.getLinks())
            for (std::size_t index = 0; index < list->getCount(); ++index) {
                const RDPromptingVarLinkItem& item = *list->getItem(index);
                texts.push_back((item.getMainField() ? item.getMainField()->getName() : L"") + L" -> " +
                                (item.getSelectField() ? item.getSelectField()->getName() : L"") + L" by " +
                                item.getLinkParameter()->getStoredName());
            }
        return texts;
    }

    std::unique_ptr<RDSubreportLinkCommand> linkCommand(RDFieldDefinition& mainField, RDFieldDefinition* select)
    {
        std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
        EXPECT_OK(buildLinkFormulaEdits(sub, object.getLinks(), mainField, parameter, select, edits));
        edits.resize(2);
        return std::make_unique<RDSubreportLinkCommand>(*report.document, parameter, &mainField, select, sub,
                                                        std::move(edits[0]), std::move(edits[1]));
    }
};

TEST_F(SubreportLinkCommandTest, ALinkAndItsConditionComeAndGoTogether)
{
    setSubreportSelection(L"{Orders.Amount} > 5");
    const std::vector<std::byte> before = recordsOf(object);

    ASSERT_OK(report.document->doCommand(linkCommand(main, &customer)));
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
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
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    RDFieldDefinition& other = report.column(L"Orders.Notes");

    // Passing only the value of another main field.
    ASSERT_OK(report.document->doCommand(
        std::make_unique<RDSubreportLinkCommand>(*report.document, parameter, &other, nullptr, sub, nullptr, nullptr)));
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Notes ->  by Pm-Orders.Customer"});
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});

    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter);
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
    ASSERT_OK(report.fields().getSummaryField({.areaPair = &group, .field = &report.column(L"Orders.Amount")}, sum));
    ASSERT_OK(report->setSubreportLink(object, {&total, sum, nullptr}));
    const std::vector<std::byte> before = recordsOf(object);

    ASSERT_OK(report.document->doCommand(std::make_unique<RDSubreportLinkCommand>(
        *report.document, total, &report.column(L"Orders.Amount"), nullptr, sub, nullptr, nullptr)));
    ASSERT_OK(report.document->history().undo());
    const RDPromptingVarLinkItem* item = object.getLinks()->findByParameter(total);
    ASSERT_NE(item, nullptr);
    const auto* back = dynamic_cast<const RDSummaryFieldDefinition*>(item->getMainField());
    ASSERT_NE(back, nullptr) << "the link names a summary again";
    EXPECT_EQ(back->getKey().areaPair, &group);
    EXPECT_TRUE(recordsOf(object) == before);
}

TEST_F(SubreportLinkCommandTest, ACommandWhoseParameterHasGoneChangesNothing)
{
    auto command = linkCommand(main, nullptr);
    subFields().removeField(parameter);
    EXPECT_EQ(report.document->doCommand(std::move(command)), Status::notSupported);
    EXPECT_TRUE(links().empty());
}

TEST_F(SubreportLinkCommandTest, DeletingTheParameterOfALinkTakesTheLinkAndItsUndoGivesItBack)
{
    ASSERT_OK(report->setSubreportLink(object, {&parameter, &main, &customer}));
    const std::vector<std::byte> before = recordsOf(object);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDDeleteParameterCommand>(sub, parameter.getStoredName())));
    EXPECT_TRUE(links().empty());
    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
    EXPECT_TRUE(recordsOf(object) == before);
    ASSERT_OK(report.document->history().redo());
    EXPECT_TRUE(links().empty());
}

TEST_F(SubreportLinkCommandTest, ALinkTakenAwayComesBackToItsPlaceAmongTheObjectsLinks)
{
    RDPromptingVarFieldDefinition& date = addParameter(L"Pm-Orders.Date", ValueType::date);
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
    report.placeField(detail, main, {0, 0, 1000, 200});
    const std::vector<std::byte> before = recordsOf(detail);
    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
    ASSERT_OK(report.document->history().undo());
    EXPECT_TRUE(recordsOf(detail) == before);
    const auto* back = dynamic_cast<const RDSubreportObject*>(detail.objects().front().get());
    ASSERT_TRUE(back && back->getLinks());
    EXPECT_EQ(back->getLinks()->getCount(), 1u);
}

/// The pictures of a cleared subreport go before it and come back with it, each to its place in the subreport.
TEST_F(SubreportLinkCommandTest, AClearedSubreportTakesItsPicturesAlongAndBringsThemBack)
{
    ASSERT_OK(report.document->ensureStorage());
    RDSection& subDetail = *subreport.getDetailArea()->getHeaderArea()->getSection(0);
    for (const Twips left : {0, 1000}) {
        auto item = std::make_unique<RDOleItem>(sub);
        ASSERT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.png")));
        subreport.insertObject(std::make_unique<RDOleObject>(&subDetail, std::move(item)), subDetail,
                               TwipsRect::at({left, 0}, {720, 720}));
    }
    subreport.insertObject(RDTextObject::createTextObject(subDetail, L"Lines"), subDetail, {2000, 0, 3000, 200});
    const auto kinds = [&] {
        std::vector<ObjectKind> found;
        for (const auto& each : subDetail.objects())
            found.push_back(each->kind().code);
        return found;
    };
    const std::vector<ObjectKind> before = kinds();
    const std::vector<std::byte> subBefore = recordsOf(subDetail);

    ASSERT_OK(report.document->doCommand(std::make_unique<RDClearSubreportCommand>(*report.document, object)));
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
    const auto told = [&] { return std::ranges::count(report.hints, ViewHint::subreportLinks); };

    auto removal = std::make_unique<RDRemoveSubreportLinkCommand>(*report.document, object, parameter);
    EXPECT_EQ(removal->getName(), L"Change Subreport Link");
    std::ptrdiff_t toldBefore = told();
    ASSERT_OK(report.document->doCommand(std::move(removal)));
    EXPECT_TRUE(links().empty());
    EXPECT_EQ(told(), toldBefore + 1);
    EXPECT_TRUE(report.document->isModifiedSinceLastSave());
    const std::vector<std::byte> after = recordsOf(object);

    ASSERT_OK(report.document->history().undo());
    EXPECT_EQ(links(), std::vector<std::wstring>{L"Orders.Customer -> Orders.Customer by Pm-Orders.Customer"});
    EXPECT_TRUE(recordsOf(object) == before);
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
    ASSERT_OK(report->setSubreportLink(object, {&parameter, nullptr, nullptr}));
    const std::vector<std::byte> before = recordsOf(object);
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
        auto dropped = linkCommand(main, &customer);
        EXPECT_NE(subreportSelection(), L"{Orders.Amount} > 5") << "the caller has done the edit";
    }
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
    EXPECT_TRUE(recordsOf(object) == before);

    auto failing = linkCommand(main, &customer);
    report.fields().removeField(main);
    EXPECT_EQ(report.document->doCommand(std::move(failing)), Status::notSupported);
    EXPECT_EQ(subreportSelection(), L"{Orders.Amount} > 5");
}

} // namespace
} // namespace zentyr::test
