#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormattingFormulaCommands.h"
#include "designer/commands/format/HighlightingCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "designer/commands/format/RDAlignmentCommand.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/highlighting/HighlightingItem.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "pages/text/RDFieldElement.h"
#include "model/objects/RDReportPartLink.h"
#include "pages/fonts/LogicalFont.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "formats/object/RDAdornmentType.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridObjectDefinition.h"
#include "model/grid/RDGridRow.h"
#include "pages/fonts/FontManager.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "framework/DataObject.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/harness/TempFolder.h"
#include "framework/Bstr.h"
#include "interfaces/RepositorySession.h"
#include "support/com/RepositorySessionHolder.h"
#include "support/system/Profile.h"

#include <functional>

namespace zentyr::test {
namespace {

class ObjectCommands : public CommandFixture
{};

// Guidelines may hold objects inside a cross-tab, which leave with it: its undo ties each of them again, in its place
// among the objects of each guideline, and the report saves as before.
TEST_F(ObjectCommands, ClearingACrossTabTiesTheObjectsInsideItToTheirGuidelinesAgainOnUndo)
{
    RDSection& header = report.section(AreaPairKind::report, true);
    RDCrossTabObject& crossTab = placeCrossTabIn(header);
    std::vector<RDReportObject*> inside;
    crossTab.forEachContainedObject([&](RDReportObject& object) {
        if (locateInReport(&object).column != RDObjectLocator::none)
            inside.push_back(&object);
    });
    ASSERT_GE(inside.size(), 2u);
    placeText(header, L"beside", {5000, 0, 6000, 200});
    RDVerticalGuideline& column = report->addVerticalGuideline(5000);
    ASSERT_TRUE(header.getObjectAt(1)->attachToGuideline(column));
    column.connect(inside[1]);
    column.connect(inside[0]);
    header.addGuidelineAt(inside[0]->getPosition().y + inside[0]->getHeight()).connect(inside[0]);
    document.setModified(false);
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, crossTab));
}

TEST_F(ObjectCommands, ClearingTheSecondObjectAndUndoingPutsItBackSecond)
{
    placeAmount(detail, {0, 0, 1000, 200});
    RDFieldObject& second = placeAmount(detail, {1200, 0, 2200, 200});
    placeAmount(detail, {2400, 0, 3400, 200});
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, second));
    EXPECT_EQ(detail.getObjectCount(), 2u);
    ASSERT_OK(history().undo());
    ASSERT_EQ(detail.getObjectCount(), 3u);
    EXPECT_EQ(detail.getObjectAt(1)->getRect(), (TwipsRect{1200, 0, 2200, 200}));
}

// A guideline moved alone onto another leaves two at one place, each with its own objects: a cleared object comes back
// on the one that it hung on, and not on both.
TEST_F(ObjectCommands, AnObjectClearedFromOneOfTwoGuidelinesAtOnePlaceComesBackOnThatOneAlone)
{
    report->setSectionHeight(detail, 1000);
    RDGuideline& first = detail.addGuidelineAt(400);
    RDGuideline& second = detail.addGuidelineAt(600);
    detail.moveGuideline(second, 400);
    ASSERT_NE(&first, &second);
    RDTextObject& cleared = placeText(detail, L"cleared", {0, 400, 800, 600});
    RDTextObject& kept = placeText(detail, L"kept", {1000, 400, 1800, 600});
    for (RDGuideline* guideline : {&first, &second}) {
        while (!guideline->connections().empty())
            guideline->disconnect(*guideline->connections().front());
    }
    ASSERT_TRUE(cleared.attachToGuideline(first));
    ASSERT_TRUE(kept.attachToGuideline(second));

    performAndCheck(std::make_unique<RDClearObjectCommand>(document, cleared));
    ASSERT_OK(history().undo());
    ASSERT_EQ(first.connections().size(), 1u);
    EXPECT_EQ(first.connections().front()->getObject(), detail.getObjectAt(0));
    ASSERT_EQ(second.connections().size(), 1u);
    EXPECT_EQ(second.connections().front()->getObject(), &kept);
}

// Two horizontal guidelines at one place in a section, and two vertical ones at one place, each pair with its own
// objects: a move, a resize and the section's deletion hang the object again on the ones that it hung on when undone,
// and an insertion's redo hangs the new object on the guidelines that its first doing hung it on.
TEST_F(ObjectCommands, EachUndoAndRedoHangsItsObjectOnTheOnesOfTwoGuidelinesAtOnePlaceThatItHungOn)
{
    std::unique_ptr<RDSection> made = RDSection::create(*detail.getArea(), 1);
    made->setHeight(1000);
    RDSection& section = report->insertSection(std::move(made));
    RDGuideline& top = section.addGuidelineAt(400);
    section.moveGuideline(section.addGuidelineAt(600), 400);
    RDVerticalGuideline& left = report->addVerticalGuideline(2000);
    report->addVerticalGuideline(2000);
    RDTextObject& hung = placeText(section, L"hung", {2000, 400, 2800, 600});
    RDTextObject& other = placeText(section, L"other", {3000, 400, 3800, 600});
    for (RDReportObject* object : std::initializer_list<RDReportObject*>{&hung, &other}) {
        while (!object->connections().empty())
            object->connections().front()->getGuideline()->disconnect(*object->connections().front());
    }
    ASSERT_TRUE(hung.attachToGuideline(top));
    ASSERT_TRUE(hung.attachToGuideline(left));
    ASSERT_TRUE(other.attachToGuideline(*section.guidelineAt(1)));
    const std::wstring hungName = hung.getName();
    const std::wstring otherName = other.getName();
    // Each guideline's objects, by name.
    const auto hanging = [&] {
        std::vector<std::vector<std::wstring>> names;
        const RDSection& now = *detail.getArea()->getSection(1);
        const RDGuideline* guidelines[] = {now.guidelineAt(0), now.guidelineAt(1), report->getVerticalGuideline(0),
                                           report->getVerticalGuideline(1)};
        for (const RDGuideline* guideline : guidelines) {
            std::vector<std::wstring>& each = names.emplace_back();
            for (const auto& connection : guideline->connections())
                each.push_back(connection->getObject()->getName());
        }
        return names;
    };
    const std::vector<std::vector<std::wstring>> before = hanging();
    ASSERT_EQ(before, (std::vector<std::vector<std::wstring>>{{hungName}, {otherName}, {hungName}, {}}));

    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CSCommand>()> make;
    } cases[] = {
        {"move",
         [&] {
             return std::make_unique<RDMoveObjectCommand>(document, hung,
                                                          MoveRequest{.section = &reportFooter, .to = {0, 0}});
         }},
        {"resize",
         [&] {
             return std::make_unique<RDResizeObjectCommand>(document, hung,
                                                            ResizeRequest{.rect = {2100, 100, 2900, 300}});
         }},
        {"insertion",
         [&] {
             return std::make_unique<RDInsertTextObjectCommand>(document, section, L"", TwipsRect{4000, 400, 4800, 600},
                                                                L"new", HorizontalAlignment::left);
         }},
        // Last, since the section and the objects that come back are others.
        {"section's deletion", [&] { return std::make_unique<RDDeleteSectionCommand>(document, section); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        performAndCheck(each.make());
        ASSERT_OK(history().undo());
        EXPECT_EQ(hanging(), before);
    }
}

TEST_F(ObjectCommands, EveryKindClearedComesBackWhole)
{
    placeAmount(detail, {0, 0, 1000, 200});
    RDReportObject* objects[] = {&placeText(detail, L"Label", {1200, 0, 2200, 200}), &report.placeLine(detail),
                                 &placeAmount(detail, {2400, 0, 3400, 200})};
    for (RDReportObject* object : objects) {
        std::unique_ptr<CSCommand> clear =
            object->isText() ? std::unique_ptr<CSCommand>(std::make_unique<RDClearTextObjectCommand>(document, *object))
                             : std::make_unique<RDClearObjectCommand>(document, *object);
        performAndCheck(std::move(clear));
        ASSERT_OK(history().undo());
    }
}

// A text that shows a field may be the field's last user: clearing it makes the history forget the steps before it,
// and the clear alone is undone, the text coming back with its field.
TEST_F(ObjectCommands, ClearingATextThatShowsAFieldForgetsTheEarlierStepsAndUndoesItself)
{
    RDFieldObject& amount = placeAmount(detail, {0, 0, 1000, 200});
    RDTextObject& text = placeText(detail, L"Amount: ", {1200, 0, 3000, 200});
    ASSERT_OK(text.getContent()->appendElement(std::make_unique<RDFieldElement>(
        &report.column(L"Orders.Amount"), RDFontColour(text.getFont(), 0), RDFieldFormat())));
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, amount, MoveRequest{.section = &detail, .to = {0, 300}})));
    ASSERT_TRUE(history().canUndo());
    const std::vector<std::byte> before = saved();

    ASSERT_OK(document.doCommand(std::make_unique<RDClearTextObjectCommand>(document, text)));
    EXPECT_EQ(history().getUndoNames(), std::vector<std::wstring>{L"Clear"});
    ASSERT_OK(history().undo());
    EXPECT_FALSE(history().canUndo());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

TEST_F(ObjectCommands, AFieldClearedFromTheReportHeaderComesBackWhole)
{
    RDSection& reportHeader = report.section(AreaPairKind::report, true);
    report->setSectionHeight(reportHeader, 600);
    placeAmount(reportHeader, {100, 50, 1100, 250});
    RDFieldObject& field = report.placeField(reportHeader, report.column(L"Orders.Date"), {1567, 129, 3121, 329});
    placeAmount(detail, {0, 0, 1000, 200});
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
}

// The column of the cleared field comes before another that is in use: while the field is cleared its column is
// unused, and a save in between must neither move it behind the other nor bind the field that comes back to the other.
TEST_F(ObjectCommands, AFieldWhoseColumnComesFirstIsClearedSavedAndBroughtBackToItsOwnColumnAndPlace)
{
    RDSection& reportHeader = report.section(AreaPairKind::report, true);
    report->setSectionHeight(reportHeader, 600);
    RDFieldObject& field = report.placeField(reportHeader, report.column(L"Orders.Date"), {1567, 129, 3121, 329});
    placeAmount(detail, {0, 0, 1000, 200});
    placeAmount(detail, {1200, 0, 2200, 200});
    performAndCheck(std::make_unique<RDClearObjectsCommand>(document, std::vector<RDReportObject*>{&field}));
    ASSERT_OK(history().undo());
    ASSERT_EQ(reportHeader.getObjectCount(), 1u);
    const RDFieldDefinition* column = reportHeader.getObjectAt(0)->getFieldDefinition();
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->getName(), L"Orders.Date");
}

TEST_F(ObjectCommands, ClearingAFieldTakesItsHeadingAndUndoBringsBothBack)
{
    RDFieldObject& field = placeAmount(detail, {0, 0, 1000, 200});
    placeText(pageHeader, L"Title", {0, 0, 800, 200});
    placeHeading(pageHeader, field, {0, 0, 1000, 200});
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
    EXPECT_EQ(detail.getObjectCount(), 0u);
    EXPECT_EQ(pageHeader.getObjectCount(), 1u);
    ASSERT_OK(history().undo());
    ASSERT_EQ(pageHeader.getObjectCount(), 2u);
    EXPECT_TRUE(pageHeader.getObjectAt(1)->isFieldHeading());
}

TEST_F(ObjectCommands, ClearedObjectsBringTheirFormattingFormulasBackToTheirPlacesAmongTheFormulas)
{
    // The saved references to formulas count places: a formula made again at the end would change the saved bytes.
    RDLineObject& line = report.placeLine(detail);
    RDTextObject& title = placeText(pageHeader, L"Title", {0, 0, 800, 200});
    RDFieldObject& field = placeAmount(detail, {0, 300, 1000, 500});
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {1000, 0, 2000, 200});
    giveVisibilityFormula(line, L"PageNumber > 1");
    giveVisibilityFormula(heading, L"PageNumber > 2");
    giveVisibilityFormula(title, L"PageNumber > 3");
    giveVisibilityFormula(field, L"PageNumber > 4");
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, line));
    // The heading's formula comes before the field's, with another object's between them.
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
}

TEST_F(ObjectCommands, AFieldAndItsHeadingClearedFromOneGuidelineComeBackToTheirPlacesOnIt)
{
    RDVerticalGuideline& guideline = report->addVerticalGuideline(100);
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {100, 0, 1100, 200});
    RDFieldObject& other = placeAmount(detail, {100, 300, 1100, 500});
    for (RDReportObject* object : std::initializer_list<RDReportObject*>{&heading, &field, &other})
        ASSERT_TRUE(object->attachToGuideline(guideline));
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
    ASSERT_OK(history().undo());
    ASSERT_EQ(guideline.connections().size(), 3u);
    EXPECT_TRUE(guideline.connections()[0]->getObject()->isFieldHeading());
    EXPECT_TRUE(guideline.connections()[1]->getObject()->isField());
    EXPECT_EQ(guideline.connections()[1]->getObject()->getSection(), &detail);
    EXPECT_EQ(guideline.connections()[2]->getObject(), &other);
}

TEST_F(ObjectCommands, AFieldAndItsHeadingFurtherAlongTheirGuidelineComeBackToTheirPlacesOnIt)
{
    // The heading is taken after the field, so its place was counted without the field.
    RDVerticalGuideline& guideline = report->addVerticalGuideline(100);
    RDFieldObject& field = placeAmount(detail, {100, 0, 1100, 200});
    RDFieldObject& other = placeAmount(detail, {100, 300, 1100, 500});
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {100, 0, 1100, 200});
    RDFieldObject& last = placeAmount(detail, {100, 600, 1100, 800});
    for (RDReportObject* object : std::initializer_list<RDReportObject*>{&field, &other, &heading, &last})
        ASSERT_TRUE(object->attachToGuideline(guideline));
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
    ASSERT_OK(history().undo());
    ASSERT_EQ(guideline.connections().size(), 4u);
    EXPECT_TRUE(guideline.connections()[0]->getObject()->isField());
    EXPECT_EQ(guideline.connections()[1]->getObject(), &other);
    EXPECT_TRUE(guideline.connections()[2]->getObject()->isFieldHeading());
    EXPECT_EQ(guideline.connections()[3]->getObject(), &last);
}

TEST_F(ObjectCommands, ClearObjectsTakesHeadingsFirstInReverseOrder)
{
    RDFieldObject& a = placeAmount(detail, {0, 0, 1000, 200});
    RDFieldObject& b = placeAmount(detail, {1200, 0, 2200, 200});
    RDFieldHeadingObject& h1 = placeHeading(pageHeader, a, {0, 0, 1000, 200});
    RDFieldHeadingObject& h2 = placeHeading(pageHeader, b, {1200, 0, 2200, 200});
    RDClearObjectsCommand clear(document, {&a, &h1, &b, &h2});
    EXPECT_EQ(clear.getObjects(), (std::vector<RDReportObject*>{&h2, &h1, &a, &b}));
    performAndCheck(std::make_unique<RDClearObjectsCommand>(document, std::vector<RDReportObject*>{&a, &h1, &b, &h2}));
    EXPECT_EQ(detail.getObjectCount() + pageHeader.getObjectCount(), 0u);
}

// A host's selection may name an object twice, or an object inside a cross-tab beside the cross-tab: what an earlier
// clear took with it is not cleared again.
TEST_F(ObjectCommands, ClearObjectsPassesOverWhatAnEarlierClearTookWithIt)
{
    RDFieldObject& a = placeAmount(detail, {0, 0, 1000, 200});
    RDFieldObject& b = placeAmount(detail, {1200, 0, 2200, 200});
    performAndCheck(std::make_unique<RDClearObjectsCommand>(document, std::vector<RDReportObject*>{&a, &b, &a}));
    EXPECT_EQ(detail.getObjectCount(), 0u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getObjectCount(), 2u);

    RDSection& header = report.section(AreaPairKind::report, true);
    RDCrossTabObject& crossTab = placeCrossTabIn(header);
    RDReportObject* inside = nullptr;
    crossTab.forEachContainedObject([&](RDReportObject& object) { inside = inside ? inside : &object; });
    ASSERT_NE(inside, nullptr);
    performAndCheck(std::make_unique<RDClearObjectsCommand>(document, std::vector<RDReportObject*>{&crossTab, inside}));
    EXPECT_EQ(header.getObjectCount(), 0u);
}

TEST_F(ObjectCommands, RenamingAFieldTakesItsHeadingAlongAndUndoGivesBothTheOldName)
{
    RDFieldObject& field = placeAmount(detail);
    RDFieldHeadingObject& heading = placeHeading(pageHeader, field, {0, 0, 1000, 200});
    const std::wstring oldName = field.getName();
    performAndCheck(std::make_unique<RDRenameObjectCommand>(document, field, L"Amount"));
    EXPECT_EQ(field.getName(), L"Amount");
    EXPECT_EQ(heading.getFieldName(), L"Amount");
    EXPECT_EQ(history().getUndoName(), L"Change Object Format");
    ASSERT_OK(history().undo());
    EXPECT_EQ(heading.getFieldName(), oldName);
    EXPECT_EQ(RDFieldHeadingObject::findHeadingOf(field), &heading);
}

TEST_F(ObjectCommands, DisconnectingFromTheRepositoryEmptiesTheIdAndUndoGivesItBack)
{
    RDFieldObject& field = placeAmount(detail);
    placeAmount(detail, {2000, 0, 3000, 200});
    RepositoryLink link{.objectId = L"Shared.Amount", .version = 3};
    field.setRepositoryLink(link);
    document.setModified(false);
    performAndCheck(std::make_unique<RDDisconnectFromRepositoryCommand>(document, link.objectId, field));
    EXPECT_TRUE(field.getRepositoryLink().objectId.empty());
    EXPECT_EQ(field.getRepositoryLink().version, 3u);
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(history().getUndoName(), L"Disconnect from Repository");
    ASSERT_OK(history().undo());
    EXPECT_EQ(field.getRepositoryLink().objectId, L"Shared.Amount");
}

TEST_F(ObjectCommands, AnObjectOfTheRepositoryClearedAndGivenBackKeepsItsIdAndVersion)
{
    RDFieldObject& field = placeAmount(detail);
    field.setRepositoryLink({.objectId = L"Shared.Amount", .version = 3});
    // The form before the clear is the saved one, the version with it.
    performAndCheck(std::make_unique<RDClearObjectCommand>(document, field));
    ASSERT_OK(history().undo());
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_EQ(detail.getObjectAt(0)->getRepositoryLink().objectId, L"Shared.Amount");
    EXPECT_EQ(detail.getObjectAt(0)->getRepositoryLink().version, 3u);
}

// A text dragged out of the repository comes with the object's id and version; the redo makes it again from its copy,
// which holds the id and not the version.
TEST_F(ObjectCommands, AnObjectDroppedFromTheRepositoryAndMadeAgainKeepsItsIdAndVersion)
{
    TempFolder folder;
    ASSERT_TRUE(writeUserProfileString(repositorySection, repositoryFileEntry, folder.file(L"shared.repository")));
    const auto forget = [](void*) {
        releaseRepositorySession();
        writeUserProfileString(repositorySection, repositoryFileEntry, L"");
    };
    const std::unique_ptr<void, decltype(forget)> setting(&folder, forget);
    ComPtr<IRepositorySession> session;
    ASSERT_EQ(getRepositorySession(session.put()), S_OK);
    std::wstring text;
    ASSERT_OK(placeText(pageHeader, L"Shared heading").toRepositoryText(text));
    ComPtr<IRepositoryObject> content;
    ASSERT_EQ(session->CreateObject(content.put()), S_OK);
    ASSERT_EQ(content->put_Content(Bstr(text).get()), S_OK);
    Bstr top, id;
    ASSERT_EQ(session->GetTopFolderId(top.put()), S_OK);
    constexpr wchar_t textClass[] = L"ZentyrEnterprise.MetaData.MetaDataTextObject";
    ASSERT_EQ(session->AddObject(top.get(), Bstr(textClass).get(), Bstr(L"Shared").get(), content.get(), id.put()),
              S_OK);

    // What the repository's window offers: the id, a number, the version, a name and the class, each text a 32-bit
    // count of characters and the characters.
    constexpr std::uint32_t version = 3;
    std::vector<std::byte> block;
    const auto number = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            block.push_back(static_cast<std::byte>(value >> shift));
    };
    const auto characters = [&](std::wstring_view value) {
        number(static_cast<std::uint32_t>(value.size()));
        for (const wchar_t each : value) {
            block.push_back(static_cast<std::byte>(each & 0xFF));
            block.push_back(static_cast<std::byte>(each >> 8));
        }
    };
    characters(id.str());
    number(77);
    number(version);
    characters(L"Shared");
    characters(textClass);
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    data->offer(getRepositoryObjectFormat(), block);

    performAndCheck(std::make_unique<RDInsertDataObjectCommand>(document, *data, detail, TwipsRect{0, 0, 2000, 220}));
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_EQ(detail.getObjectAt(0)->getRepositoryLink().objectId, id.str());
    EXPECT_EQ(detail.getObjectAt(0)->getRepositoryLink().version, version);
}

TEST_F(ObjectCommands, FormatCommandsSwapTheFormatsBothWays)
{
    RDFieldObject& field = placeAmount(detail);
    RDReportObjectFormat format(field.getObjectFormat());
    format.canGrow = true;
    format.horizontalAlignment = HorizontalAlignment::centred;
    performAndCheck(std::make_unique<RDChangeObjectFormatCommand>(document, field, format));
    EXPECT_TRUE(field.getObjectFormat().canGrow);

    RDFieldFormat fieldFormat(*field.getFieldFormatOptions());
    fieldFormat.string().leftIndent = 120;
    performAndCheck(std::make_unique<RDChangeFieldFormatCommand>(document, field, fieldFormat));
    EXPECT_EQ(field.getFieldFormatOptions()->string().leftIndent, 120);
}

// The field formats that the command keeps are no users of the report's formulas: once the caller's copy is gone the
// report saves as before, and every undo and redo gives the formulas of the format that it puts back their places.
TEST_F(ObjectCommands, AFieldFormatsConditionFormulasAreTheReportsAloneBeforeAfterUndoAndRedo)
{
    constexpr auto decimals = FormatPropertyId::nDecimalPlaces;
    constexpr auto zeros = FormatPropertyId::suppressIfZero;
    RDFieldObject& field = placeAmount(detail, {0, 0, 1000, 200});
    field.getFieldFormatOptions()->number().setConditionFormula(&formattingFormula(decimals, L"1"), decimals);
    // A formula after the field format's, so that one made again at the end would show.
    giveVisibilityFormula(placeAmount(detail, {1200, 0, 2200, 200}), L"{Orders.Amount} > 50");
    const std::vector<std::byte> before = saved();

    // The caller's formula and its copy of the format go once the command is made, as the format editor's do.
    RDFormulaFieldDefinition& given = formattingFormula(zeros, L"PageNumber > 1");
    std::unique_ptr<CSCommand> command;
    {
        RDFieldFormat changed(*field.getFieldFormatOptions());
        changed.number().setDecimalPlaces(3);
        changed.number().setConditionFormula(&given, zeros);
        command = std::make_unique<RDChangeFieldFormatCommand>(document, field, changed);
    }
    report.fields().removeField(given);
    EXPECT_TRUE(saved() == before) << "made: " << difference(saved(), before);
    ASSERT_OK(document.doCommand(std::move(command)));
    const std::vector<std::byte> after = saved();
    EXPECT_NE(after, before);
    for (int round = 0; round < 2; ++round) {
        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << "undone: " << difference(saved(), before);
        ASSERT_OK(history().redo());
        EXPECT_TRUE(saved() == after) << "redone: " << difference(saved(), after);
    }
    const RDNumericFieldFormat& number = field.getFieldFormatOptions()->number();
    EXPECT_EQ(number.decimalPlaces, 3u);
    ASSERT_NE(number.getConditionFormula(zeros), nullptr);
    EXPECT_EQ(number.getConditionFormula(zeros)->getText(), L"PageNumber > 1");
    ASSERT_NE(number.getConditionFormula(decimals), nullptr);
}

// Every option of every kind of the field's format is other than its default: the format that the command keeps gives
// each back as it was.
TEST_F(ObjectCommands, AFieldFormatChangeGivesBackEveryOptionOfEveryKind)
{
    RDFieldObject& field = placeAmount(detail);
    RDFieldFormat own(*field.getFieldFormatOptions());
    for (std::size_t kind = 0; kind < fieldFormatKindCount; ++kind) {
        RDFormatOptionsBase& options = own.kind(static_cast<FieldFormatKind>(kind));
        for (const OptionRow& row : options.getTable().options) {
            const OptionValue value = row.access.get(options);
            if (row.access.type == OptionType::text)
                row.access.assign(options, {.text = L"#"});
            else
                row.access.assign(
                    options, {.number = row.access.type == OptionType::flag ? 1 - value.number : value.number + 1});
        }
    }
    ASSERT_OK(field.setFieldFormat(own));
    RDFieldFormat changed(*field.getFieldFormatOptions());
    changed.string().leftIndent += 120;
    performAndCheck(std::make_unique<RDChangeFieldFormatCommand>(document, field, changed));
}

// A format change that gives an object a link to a report part takes the link back on undo and gives it again on
// redo; an object that had none is left without one, whatever its hyperlink's kind, and one that had its own gets that
// back. Both the object format's own command and the text sheet's give links.
TEST_F(ObjectCommands, AReportPartLinkGivenWithAFormatGoesAndComesBackWithIt)
{
    const auto linkTo = [](const wchar_t* objectName) {
        RDReportPartLink link;
        link.setText(RDReportPartLink::Item::objectName, objectName);
        return link;
    };
    struct Case
    {
        const char* what;
        HyperlinkType before;
        const wchar_t* ownLink; // the object's link before the change, or none
    };
    const Case cases[] = {
        {"no hyperlink", HyperlinkType::none, nullptr},
        {"a website", HyperlinkType::website, nullptr},
        {"a link of its own", HyperlinkType::reportObject, L"Field1"},
        {"a drill-down with a link of its own", HyperlinkType::drillDown, L"Field1"},
        {"a drill-down without a link", HyperlinkType::drillDown, nullptr},
        {"a link to a report part without the link", HyperlinkType::reportObject, nullptr},
    };
    const RDReportPartLink given = linkTo(L"Total");
    for (const bool text : {false, true}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(text ? "a text with " : "a field with ") + each.what);
            RDReportObject& object =
                text ? static_cast<RDReportObject&>(placeText(detail, L"Sales")) : placeAmount(detail);
            RDReportObjectFormat format(object.getObjectFormat());
            format.setHyperlinkType(each.before);
            if (each.before == HyperlinkType::website)
                format.hyperlinkText = L"https://example.com";
            ASSERT_OK(object.setObjectFormat(format));
            if (each.ownLink)
                object.setReportPartLink(std::make_unique<RDReportPartLink>(linkTo(each.ownLink), &object));
            history().clear();

            format.setHyperlinkType(HyperlinkType::reportObject);
            std::unique_ptr<CSCommand> command;
            if (text) {
                const RDTextObjectOptions options;
                RDAdornmentType border;
                border.setOptionMask(0);
                command = std::make_unique<RDTextFormatCommand>(
                    document, object,
                    TextFormatChange{
                        .objectFormat = format, .options = options, .border = border, .reportPartLink = &given});
            } else {
                command =
                    std::make_unique<RDChangeObjectFormatCommand>(document, object, format, StringId::none, &given);
            }
            performAndCheck(std::move(command));
            ASSERT_NE(object.getReportPartLink(), nullptr);
            EXPECT_EQ(object.getReportPartLink()->getObjectName(), L"Total");
            ASSERT_OK(history().undo());
            if (each.ownLink) {
                ASSERT_NE(object.getReportPartLink(), nullptr);
                EXPECT_EQ(object.getReportPartLink()->getObjectName(), each.ownLink);
            } else {
                EXPECT_EQ(object.getReportPartLink(), nullptr);
            }
            history().clear();
        }
    }
}

TEST_F(ObjectCommands, AnObjectFormatChangedAfterItsFormulaWasReplacedUndoesToTheSameForm)
{
    constexpr auto visibility = FormatPropertyId::objectVisibility;
    RDFieldObject& field = placeAmount(detail, {0, 0, 1000, 200});
    giveVisibilityFormula(field, L"{Orders.Amount} > 10");
    // The command keeps the formula's form only, as the designer's formula editor gives it.
    RDFormulaFieldDefinition& replacement = formattingFormula(visibility, L"{Orders.Amount} > 99");
    auto replace = std::make_unique<RDObjectFormattingFormulaCommand>(document, &replacement, visibility, field);
    report.fields().removeField(replacement);
    performAndCheck(std::move(replace));
    // A formula made after the replacement, so that the field's no longer comes last among the report's formulas.
    giveVisibilityFormula(placeAmount(detail, {1200, 0, 2200, 200}), L"{Orders.Amount} > 50");
    RDReportObjectFormat format(field.getObjectFormat());
    format.canGrow = true;
    performAndCheck(std::make_unique<RDChangeObjectFormatCommand>(document, field, format));
    ASSERT_NE(field.getConditionFormula(visibility), nullptr);
    EXPECT_EQ(field.getConditionFormula(visibility)->getText(), L"{Orders.Amount} > 99");
}

TEST_F(ObjectCommands, AFontColourWhoseFormulaIsNotTheLastUndoesToTheSameForm)
{
    constexpr auto colour = FormatPropertyId::fontColor;
    RDFieldObject& field = placeAmount(detail, {0, 0, 1000, 200});
    field.setConditionFormula(&formattingFormula(colour, L"If {Orders.Amount} > 10 Then Red Else Black"), colour);
    giveVisibilityFormula(placeAmount(detail, {1200, 0, 2200, 200}), L"{Orders.Amount} > 50");
    RDFontColour fontColour(*field.getFontColour());
    fontColour.colour = RGB(0, 0, 255);
    performAndCheck(std::make_unique<RDChangeFontFormatCommand>(document, field, fontColour));
    ASSERT_NE(field.getConditionFormula(colour), nullptr);
}

TEST_F(ObjectCommands, MoveToFrontPutsTheObjectLastAndUndoPutsItBack)
{
    RDFieldObject& first = placeAmount(detail, {0, 0, 1000, 200});
    placeAmount(detail, {1200, 0, 2200, 200});
    placeAmount(detail, {2400, 0, 3400, 200});
    auto command = std::make_unique<RDChangeObjectOrderCommand>(document, first, ObjectOrderChange::moveToFront);
    EXPECT_EQ(command->getName(), L"Move To Front");
    performAndCheck(std::move(command));
    EXPECT_EQ(detail.getObjectAt(2), &first);
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getObjectAt(0), &first);
    EXPECT_EQ(first.getRect(), (TwipsRect{0, 0, 1000, 200}));
}

// A cross-tab whose rows are taller than its objects would lay them out, as a grid's undo can leave them, keeps its
// layout through every change of the drawing order and its undo.
TEST_F(ObjectCommands, ACrossTabLaidOutOtherwiseKeepsItsLayoutThroughAChangeOfOrderAndItsUndo)
{
    placeAmount(detail, {0, 0, 1000, 200});
    RDCrossTabObject& crossTab = placeCrossTabIn(detail);
    placeAmount(detail, {2400, 0, 3400, 200});
    layOutOtherwise(crossTab);
    for (const ObjectOrderChange change : {ObjectOrderChange::moveBackward, ObjectOrderChange::moveToBack,
                                           ObjectOrderChange::moveForward, ObjectOrderChange::moveToFront}) {
        SCOPED_TRACE(static_cast<int>(change));
        RDReportObject& grid = **std::ranges::find_if(
            detail.objects(), [](const auto& object) { return dynamic_cast<RDCrossTabObject*>(object.get()); });
        performAndCheck(std::make_unique<RDChangeObjectOrderCommand>(document, grid, change));
        ASSERT_OK(history().undo());
    }
}

TEST_F(ObjectCommands, AFontChangeOfAColourAloneNeverResizes)
{
    RDFieldObject& field = placeAmount(detail);
    auto command = std::make_unique<RDChangeFontCommand>(document, field, CSCharFormat{}, RGB(255, 0, 0));
    RDChangeFontCommand& font = *command;
    ASSERT_OK(font.prepare());
    EXPECT_FALSE(font.resizes());
    performAndCheck(std::make_unique<RDChangeFontCommand>(document, field, CSCharFormat{}, RGB(255, 0, 0)));
    EXPECT_EQ(field.getFontColour()->colour, RGB(255, 0, 0));
}

/// In a cross-tab a smaller font gives back height only where the grid asks for less: a row's label, which may be as
/// tall as its row, keeps its height; a summary in a cell, of which the cell asks nothing, takes one line of the new
/// font.
TEST_F(ObjectCommands, ASmallerFontInACrossTabShrinksACellsSummaryAndLeavesARowsLabel)
{
    RDCrossTabObject& crossTab = placeCrossTabIn(report.section(AreaPairKind::report, true));
    const RDGridRow* row = nullptr;
    for (const RDGridRow* each : crossTab.getDefinition()->rows()) {
        if (each->getLabel() && !each->cells().empty())
            row = each;
    }
    ASSERT_NE(row, nullptr);
    RDReportObject* label = row->getLabel();
    RDReportObject* summary = row->cells().front()->getFieldObject(0);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(summary, nullptr);
    const CSCharFormat smaller{.mask = CSCharFormat::sizeBit, .size = 6 * twipsPerPoint};

    RDChangeFontCommand labelFont(document, *label, smaller, noColourGiven);
    ASSERT_OK(labelFont.prepare());
    EXPECT_FALSE(labelFont.resizes());

    RDChangeFontCommand summaryFont(document, *summary, smaller, noColourGiven);
    ASSERT_OK(summaryFont.prepare());
    EXPECT_TRUE(summaryFont.resizes());
    performAndCheck(std::make_unique<RDChangeFontCommand>(document, *label, smaller, noColourGiven));
}

/// A string field keeps its size when its font grows, but its baseline goes lower: where guidelines follow their text
/// the guideline that it hangs on by its baseline moves to the new baseline, where objects are placed freely the field
/// leaves it; the undo hangs it on the guideline at the old baseline again. So for the font step and for the format
/// sheet's swap of the whole font, which keeps the size of any field.
TEST_F(ObjectCommands, AFontChangeThatKeepsTheSizeButMovesTheBaselineMovesTheGuidelineOrLeavesIt)
{
    const CSCharFormat larger{.mask = CSCharFormat::sizeBit, .size = 16 * twipsPerPoint};
    RDFontColour noFormulas;
    noFormulas.setOptionMask(0);
    const std::function<std::unique_ptr<CSCommand>(RDFieldObject&)> commands[] = {
        [&](RDFieldObject& field) { return std::make_unique<RDChangeFontCommand>(document, field, larger); },
        [&](RDFieldObject& field) -> std::unique_ptr<CSCommand> {
            return makeChangeFontCommand(document, field, larger, noColourGiven, &noFormulas);
        },
        // The field sheet's "Format Object", whose font delta gives the font.
        [&](RDFieldObject& field) -> std::unique_ptr<CSCommand> {
            RDReportObjectFormat noFormat;
            noFormat.setOptionMask(0);
            RDAdornmentType noBorder;
            noBorder.setOptionMask(0);
            RDFieldFormat noFieldFormat;
            noFieldFormat.setOptionMask(0);
            RDFontColour font(*field.getFontColour());
            font.setOptionMask(0);
            font.setFont(field.getFontManager()->mergeCharFormat(larger, *font.getFont()));
            return std::make_unique<RDFormatFieldObjectCommand>(document, field, noFormat, noBorder, noFieldFormat,
                                                                font, nullptr);
        },
    };
    const char* kinds[] = {"font step, ", "font swap, ", "field sheet, "};
    // A section of its own for each, so that no guideline lies above the field's.
    const RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Date"));
    RDSection* sections[][2] = {{&detail, &pageHeader},
                                {&report.section(AreaPairKind::report), &reportFooter},
                                {group.getArea(true)->getSection(0), group.getArea(false)->getSection(0)}};
    for (std::size_t kind = 0; kind < std::size(commands); ++kind) {
        for (const bool freeForm : {false, true}) {
            SCOPED_TRACE(std::string(kinds[kind]) + (freeForm ? "free-form placement" : "guidelines follow"));
            RDSection& section = *sections[kind][freeForm];
            RDSectionOptions options = section.getSectionOptions();
            options.freeFormPlacement = freeForm;
            section.setSectionOptions(options);
            const TwipsRect rect{600, 0, 2300, 200};
            RDFieldObject& field = report.placeField(section, report.column(L"Orders.Customer"), rect);
            const Twips oldBaseline = field.getBaseline().value_or(0);
            RDGuideline& guideline = section.addGuidelineAt(oldBaseline);
            ASSERT_TRUE(field.attachToGuideline(guideline));

            performAndCheck(commands[kind](field));
            EXPECT_EQ(field.getRect(), rect);
            const Twips newBaseline = field.getBaseline().value_or(0);
            EXPECT_NE(newBaseline, oldBaseline);
            EXPECT_EQ(field.getBaselineGuideline(), freeForm ? nullptr : &guideline);
            EXPECT_EQ(guideline.getPosition(), freeForm ? oldBaseline : newBaseline);
            ASSERT_OK(history().undo());
            EXPECT_EQ(field.getBaselineGuideline(), &guideline);
            EXPECT_EQ(guideline.getPosition(), oldBaseline);
        }
    }
}

// Where guidelines are not free, a font step that grows a field hung on a guideline by its baseline places the
// guideline at the room that the new font needs above its baseline, and the field's new baseline lies on it.
class BaselineGuidelineFontStep : public CommandFixture
{
protected:
    void growFieldAt(Twips top)
    {
        RDSectionOptions options = detail.getSectionOptions();
        options.freeFormPlacement = false;
        detail.setSectionOptions(options);
        RDFieldObject& field = placeAmount(detail, {0, top, 1000, top + 200});
        const Twips oldBaseline = field.getBaseline().value_or(0);
        RDGuideline& guideline = detail.addGuidelineAt(top + oldBaseline);
        ASSERT_TRUE(field.attachToGuideline(guideline));
        const Twips height = detail.getHeight();

        const CSCharFormat larger{.mask = CSCharFormat::sizeBit, .size = 16 * twipsPerPoint};
        performAndCheck(std::make_unique<RDChangeFontCommand>(document, field, larger));
        const Twips newBaseline = field.getBaseline().value_or(0);
        EXPECT_GT(newBaseline, oldBaseline);
        EXPECT_EQ(guideline.getPosition(), newBaseline);
        EXPECT_EQ(field.getRect().top, 0);
        EXPECT_EQ(field.getBaselineGuideline(), &guideline);
        ASSERT_OK(history().undo());
        EXPECT_EQ(field.getRect(), (TwipsRect{0, top, 1000, top + 200}));
        EXPECT_EQ(guideline.getPosition(), top + oldBaseline);
        EXPECT_EQ(detail.getHeight(), height);
    }
};

TEST_F(BaselineGuidelineFontStep, AFieldAtTheTopOfItsSectionStaysThereOnTheMovedGuideline)
{
    growFieldAt(0);
}

TEST_F(BaselineGuidelineFontStep, AFieldLowerDownWithNothingAboveItComesUpToTheGuidelineThatTheRoomPlaces)
{
    growFieldAt(300);
}

TEST_F(ObjectCommands, SelectionCommandsRefuseALineWholeAndLeaveNoChange)
{
    RDFieldObject& field = placeAmount(detail);
    RDLineObject& line = report.placeLine(detail);
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDChangeFontGroupCommand>(
                  document, std::vector<RDReportObject*>{&field, &line},
                  CSCharFormat{.mask = CSCharFormat::boldBit, .weight = FW_BOLD})),
              Status::notSupported);
    EXPECT_EQ(document.doCommand(std::make_unique<RDAlignmentCommand>(
                  document, std::vector<RDReportObject*>{&field, &line}, HorizontalAlignment::right)),
              Status::notSupported);
    EXPECT_EQ(saved(), before);
}

TEST_F(ObjectCommands, HighlightingUndoesToAnEmptyList)
{
    RDFieldObject& field = placeAmount(detail);
    ASSERT_TRUE(field.getHighlightingItems().empty());
    std::vector<std::unique_ptr<HighlightingItem>> none;
    ASSERT_OK(document.doCommand(std::make_unique<RDHighlightingCommand>(document, field, std::move(none))));
    EXPECT_EQ(history().getUndoName(), L"Highlighting");
    ASSERT_OK(history().undo());
    EXPECT_TRUE(field.getHighlightingItems().empty());
}

TEST_F(ObjectCommands, AFontListCommandChangesFieldsAndTextsOnlyAndEmptiesTheHistory)
{
    RDFieldObject& field = placeAmount(detail);
    RDLineObject& line = report.placeLine(detail);
    ASSERT_OK(document.doCommand(std::make_unique<RDRenameObjectCommand>(document, field, L"Earlier")));
    const std::vector<std::byte> lineBefore = saved();
    ASSERT_OK(document.doCommand(
        std::make_unique<RDObjectListFontSizeCommand>(document, std::vector<RDReportObject*>{&line, &field}, 20)));
    EXPECT_EQ(field.getFont()->style().size, 20 * twipsPerPoint);
    EXPECT_FALSE(history().canUndo());
    EXPECT_FALSE(history().canRedo());
}

TEST_F(ObjectCommands, AFieldInsertedWithoutASizeTakesItsOwnAndComesBackToItsPlace)
{
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    placeAmount(detail, {0, 0, 1000, 200});
    const std::vector<std::byte> after = performAndCheck(std::make_unique<RDInsertFieldCommand>(
        document, report.column(L"Orders.Customer"), logFont, detail, TwipsRect{1500, 0, 1500, 0}, false));
    ASSERT_EQ(detail.getObjectCount(), 2u);
    EXPECT_GT(detail.getObjectAt(1)->getWidth(), 0);
    // Undone and redone once more, it is still the object that was inserted.
    ASSERT_OK(history().undo());
    ASSERT_OK(history().redo());
    EXPECT_EQ(saved(), after);
}

TEST_F(ObjectCommands, AnUndoneInsertionOfAnUnusedColumnLeavesTheReportSavingAsBeforeTheCommandWasMade)
{
    // Orders.Customer, which no object uses, comes before Orders.Date in the report's list of columns: a column that
    // the report saves shifts the stored index of every column after it.
    placeAmount(detail, {0, 0, 1000, 200});
    report.placeField(detail, report.column(L"Orders.Date"), {0, 300, 1000, 500});
    RDFieldDefinition& customer = report.column(L"Orders.Customer");
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertFieldCommand>(document, customer, logFont, detail,
                                                                        TwipsRect{2000, 0, 3000, 200}, false)));
    const std::vector<std::byte> after = saved();
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << difference(saved(), after);
}

TEST_F(ObjectCommands, AFieldWhoseHeadingHasNoSectionIsNotInsertedAndTheReportStaysAsItWas)
{
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    report->deleteSection(pageHeader, true);
    const std::vector<std::byte> before = saved();
    EXPECT_EQ(document.doCommand(std::make_unique<RDInsertFieldCommand>(
                  document, report.column(L"Orders.Amount"), logFont, detail, TwipsRect{1000, 0, 2000, 200}, true)),
              Status::memoryFull);
    EXPECT_EQ(detail.getObjectCount(), 0u);
    EXPECT_EQ(report->getVerticalGuideline(0), nullptr);
    EXPECT_TRUE(history().getUndoNames().empty());
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

// A copied line or box pasted where nobody says it ends ends where its rectangle does, in the section that it is pasted
// into: a copy does not keep the end section of the place that it was copied from.
TEST_F(ObjectCommands, ALineOrBoxPastedWithoutAnEndEndsWhereItsRectangleDoesInItsNewSection)
{
    report->setSectionHeight(detail, 1000);
    report->setSectionHeight(reportFooter, 1000);
    const auto box = [&](RDSection& end, TwipsPoint to) -> RDReportObject& {
        const DrawingLayout layout{.section = &detail, .start = {100, 300}, .endSection = &end, .end = to};
        return report.place(std::make_unique<RDBoxObject>(layout), detail,
                            {100, 300, to.x, &end == &detail ? to.y : detail.getHeight()});
    };
    const struct
    {
        const char* name;
        RDReportObject& copied;
        RDSection& target;
        TwipsRect rect;
    } cases[] = {
        {"box into the report footer", box(detail, {1500, 900}), reportFooter, {200, 100, 1600, 700}},
        {"box that ended in the report footer", box(reportFooter, {1500, 400}), detail, {2000, 100, 3400, 800}},
        {"line into the page header", report.placeLine(detail, {500, 100}, {500, 600}), pageHeader, {300, 0, 300, 200}},
    };
    for (const auto& [name, copied, target, rect] : cases) {
        SCOPED_TRACE(name);
        const ComPtr<DataObject> data = makeComObject<DataObject>();
        ASSERT_OK(copyToClipboard(copied, *data));
        performAndCheck(std::make_unique<RDInsertDataObjectCommand>(document, *data, target, rect));
        const auto& pasted = dynamic_cast<const RDDrawingObject&>(*target.objects().back());
        EXPECT_EQ(pasted.getRect(), rect);
        EXPECT_EQ(pasted.getEndSection(), &target);
        EXPECT_EQ(pasted.getEndPoint(), (TwipsPoint{rect.right, rect.bottom}));
    }
}

TEST_F(ObjectCommands, ANumberFieldWithAHeadingGetsItRightAlignedAtTheBottomOfThePageHeader)
{
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    auto command = std::make_unique<RDInsertFieldCommand>(document, report.column(L"Orders.Amount"), logFont, detail,
                                                          TwipsRect{1000, 0, 2000, 200}, true);
    EXPECT_EQ(command->getHeadingAlignment(), HorizontalAlignment::right);
    performAndCheck(std::move(command));
    ASSERT_EQ(pageHeader.getObjectCount(), 1u);
    const RDReportObject& heading = *pageHeader.getObjectAt(0);
    EXPECT_TRUE(heading.isFieldHeading());
    EXPECT_EQ(heading.getRect().bottom, pageHeader.getHeight());
    ASSERT_NE(report->getVerticalGuideline(0), nullptr);
    EXPECT_EQ(report->getVerticalGuideline(0)->getPosition(), 2000);
}

TEST_F(ObjectCommands, AnUnboundFieldThatCannotBePlacedTakesItsNewFormulaAway)
{
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    // The command is made for a last section of the report that is gone again when it runs.
    RDArea& footer = *report.section(AreaPairKind::page, false).getArea();
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertSectionCommand>(document, footer, 1)));
    auto command = std::make_unique<RDInsertFormulaFieldCommand>(
        document, ObjectCommandText::insertField, L"UnboundDate1", ValueType::date, logFont, *footer.getSection(1),
        TwipsRect{0, 0, 1000, 200}, false);
    ASSERT_OK(history().undo());
    const std::vector<std::byte> before = saved();
    EXPECT_TRUE(failed(document.doCommand(std::move(command))));
    EXPECT_EQ(report.fields().findFormulaField(L"UnboundDate1"), nullptr);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

// Pasted into a subreport, an unbound field makes its formula there: the undone paste takes the formula away with the
// object, and the redo makes it again.
TEST_F(ObjectCommands, AnUnboundFieldPastedIntoASubreportTakesItsNewFormulaAwayOnUndo)
{
    RDReportDocument& sub = *document.addSubreportDocument();
    sub.getReportDefinition()->setFieldDatabase(&report.database);
    ASSERT_OK(sub.getReportDefinition()->initialise());
    ASSERT_OK(sub.createFormulaInterface());
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report
        .place(std::make_unique<RDSubreportObject>(&detail, font, RGB(0, 0, 0), sub.getSubdocumentNumber()), detail,
               TwipsRect{0, 400, 3000, 700})
        .setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
    LOGFONTW logFont{};
    font->getLogFont(logFont, false);
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertFormulaFieldCommand>(
        document, ObjectCommandText::insertField, L"UnboundTime1", ValueType::time, logFont, detail,
        TwipsRect{0, 0, 1000, 200}, false)));
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(*detail.getObjectAt(detail.getObjectCount() - 1), *data));
    RDSection* into = nullptr;
    for (RDSection* section : sub.getReportDefinition()->sectionOrder()) {
        if (section->getAreaPair()->getKind() == AreaPairKind::detail)
            into = section;
    }
    ASSERT_NE(into, nullptr);
    RDFieldManager& fields = *sub.getReportDefinition()->getFieldManager();

    const std::vector<std::byte> before = saved();
    ASSERT_OK(
        sub.doCommand(std::make_unique<RDInsertDataObjectCommand>(sub, *data, *into, TwipsRect{0, 0, 1000, 200})));
    const std::vector<std::byte> after = saved();
    ASSERT_NE(fields.findFormulaField(L"UnboundTime1"), nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_OK(sub.history().undo());
        EXPECT_EQ(fields.findFormulaField(L"UnboundTime1"), nullptr);
        EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
        ASSERT_OK(sub.history().redo());
        EXPECT_NE(fields.findFormulaField(L"UnboundTime1"), nullptr);
        EXPECT_TRUE(saved() == after) << "redo left a difference: " << difference(saved(), after);
    }
}

TEST_F(ObjectCommands, AnUnboundFieldIsAFormulaOfItsTypeThatItsUndoTakesAwayWithTheObject)
{
    LOGFONTW logFont{};
    getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field)->getLogFont(logFont, false);
    placeAmount(detail, {0, 0, 1000, 200});
    const std::vector<std::byte> before = saved();
    performAndCheck(std::make_unique<RDInsertFormulaFieldCommand>(document, ObjectCommandText::insertField,
                                                                  L"UnboundDate1", ValueType::date, logFont, detail,
                                                                  TwipsRect{1500, 0, 2500, 200}, true));
    const RDFormulaFieldDefinition* formula = report.fields().findFormulaField(L"UnboundDate1");
    ASSERT_NE(formula, nullptr);
    EXPECT_EQ(formula->getText(), L"WhileReadingRecords; \nDate(0, 0, 0)");
    EXPECT_EQ(formula->getValueType(), ValueType::date);
    ASSERT_EQ(detail.getObjectCount(), 2u);
    EXPECT_EQ(detail.getObjectAt(1)->getFieldDefinition(), formula);
    EXPECT_EQ(detail.getObjectAt(1)->getRect(), (TwipsRect{1500, 0, 2500, 200}));
    EXPECT_EQ(pageHeader.getObjectCount(), 1u) << "with its heading";

    // Undone once more after the redo of the check: the formula goes with its object.
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.fields().findFormulaField(L"UnboundDate1"), nullptr);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

} // namespace
} // namespace zentyr::test
