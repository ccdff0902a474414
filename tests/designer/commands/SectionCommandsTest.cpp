#include "designer/commands/format/FormattingFormulaCommands.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "designer/commands/sections/RDFormatSectionCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/sections/RDSectionExpertCommand.h"
#include "designer/commands/sections/RDSectionHeightCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/groups/RDSortField.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "model/objects/RDLineObject.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/highlighting/HighlightingItemKinds.h"
#include "formats/object/RDFontColour.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/LogicalFont.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/text/RDFieldElement.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/model/chart/FakeChartGraphs.h"

namespace zentyr::test {
namespace {

class SectionCommands : public CommandFixture
{
protected:
    RDArea& detailArea() { return *detail.getArea(); }

    /// A second (third ...) section at the end of the area, made outside the history.
    RDSection& appendSection(RDArea& area, Twips height = 400)
    {
        std::unique_ptr<RDSection> made = RDSection::create(area, static_cast<std::uint16_t>(area.getSectionCount()));
        made->setHeight(height);
        return report->insertSection(std::move(made));
    }

    /// A vertical line from one section down into another.
    RDLineObject& placeSpanningLine(RDSection& from, Twips fromY, RDSection& to, Twips toY, Twips x = 500)
    {
        const DrawingLayout layout{.section = &from, .start = {x, fromY}, .endSection = &to, .end = {x, toY}};
        return report.place(std::make_unique<RDLineObject>(layout), from, {x, fromY, x, fromY + 1});
    }

    int indexOf(const RDSection* section) const { return report->indexOfSection(section); }

    /// Suppresses the section, or the area, by a formula of its own, through the command as the designer does.
    template <class SectionOrArea>
    void suppressByFormula(const SectionOrArea& target)
    {
        constexpr auto visibility = FormatPropertyId::sectionVisibility;
        RDFormulaFieldDefinition& formula = createFormattingFormula(report.fields(), L"PageNumber > 2",
                                                                    getFormatPropertyTemplate(visibility), visibility);
        auto command = std::make_unique<RDSectionFormattingFormulaCommand>(document, &formula, visibility, target);
        report.fields().removeField(formula);
        ASSERT_OK(document.doCommand(std::move(command)));
    }

    std::vector<Twips> guidelinePositions(const RDSection& section) const
    {
        std::vector<Twips> positions;
        for (std::size_t index = 0; index < section.guidelineCount(); ++index)
            positions.push_back(section.guidelineAt(index)->getPosition());
        return positions;
    }
};

TEST_F(SectionCommands, EachIsNamedAsTheUndoListShowsIt)
{
    RDSection& second = appendSection(detailArea());
    const std::pair<std::unique_ptr<CSCommand>, const wchar_t*> rows[] = {
        {std::make_unique<RDInsertSectionCommand>(document, detailArea(), 1), L"Insert Section"},
        {std::make_unique<RDMoveSectionCommand>(document, second, 0), L"Move Section"},
        {std::make_unique<RDMergeSectionCommand>(document, detail, false, false), L"Merge Section"},
        {std::make_unique<RDDeleteSectionCommand>(document, second), L"Delete Section"},
        {std::make_unique<RDShowHideSectionCommand>(document, second), L"Show or Hide Section"},
        {std::make_unique<RDSectionHeightCommand>(document, second, 900, false), L"Section Height"},
        {std::make_unique<RDFormatSectionCommand>(document, second, &second.getSectionOptions(), true),
         L"Format Section"},
    };
    for (const auto& [command, name] : rows) {
        EXPECT_EQ(command->getName(), name);
        EXPECT_TRUE(command->canUndo());
    }
}

TEST_F(SectionCommands, InsertingAtTheTopOfAnAreaPutsTheNewSectionFirstAndUndoTakesItAway)
{
    placeAmount(detail, {0, 0, 1000, 200});
    const std::wstring before = report.sectionNames();
    performAndCheck(std::make_unique<RDInsertSectionCommand>(document, detailArea(), 0));
    EXPECT_EQ(detailArea().getSectionCount(), 2u);
    EXPECT_EQ(detailArea().getSection(1)->getObjectCount(), 1u) << "the old section moved down, with its field";
    EXPECT_EQ(detailArea().getSection(0)->getObjectCount(), 0u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.sectionNames(), before);
    EXPECT_EQ(detailArea().getSection(0)->getObjectCount(), 1u);
}

TEST_F(SectionCommands, InsertingBelowTheLastSectionAppends)
{
    performAndCheck(std::make_unique<RDInsertSectionCommand>(document, detailArea(), 1));
    EXPECT_EQ(detailArea().getSectionCount(), 2u);
    EXPECT_EQ(detailArea().getSection(0), &detail) << "the first section stays";
}

TEST_F(SectionCommands, MovingASectionKeepsItsOwnLinesAndUndoPutsItBack)
{
    placeText(detail, L"first", {0, 0, 800, 200});
    report.placeLine(detail, {0, 50}, {0, 150});
    RDSection& second = appendSection(detailArea());
    placeText(second, L"second", {0, 0, 800, 200});
    performAndCheck(std::make_unique<RDMoveSectionCommand>(document, detail, 1));
    const RDSection& moved = *detailArea().getSection(1);
    ASSERT_EQ(moved.getObjectCount(), 2u);
    const auto& line = dynamic_cast<const RDLineObject&>(*moved.getObjectAt(1));
    EXPECT_EQ(line.getEndSection(), &moved);
    EXPECT_EQ(line.getEndPoint(), (TwipsPoint{0, 150}));
}

// A section that is alone in its area only for a moment keeps its page breaks, a value and a formula: the area takes
// them when a section goes for good.
class SectionPageBreaks : public SectionCommands
{
protected:
    void giveOwnPageBreaks(RDSection& section)
    {
        constexpr auto before = FormatPropertyId::newPageBefore;
        section.getSectionOptions().newPageAfter = true;
        RDFormulaFieldDefinition& formula =
            createFormattingFormula(report.fields(), L"PageNumber > 2", getFormatPropertyTemplate(before), before);
        section.setConditionFormula(&formula, before);
    }
};

TEST_F(SectionPageBreaks, UndoingAnInsertionLeavesTheAreasOneSectionItsBreaks)
{
    giveOwnPageBreaks(detail);
    performAndCheck(std::make_unique<RDInsertSectionCommand>(document, detailArea(), 1));
    EXPECT_TRUE(detail.getSectionOptions().newPageAfter);
    EXPECT_FALSE(detailArea().getOptions().newPageAfter);
}

TEST_F(SectionPageBreaks, AMovedSectionLeavesTheOtherItsBreaks)
{
    RDSection& second = appendSection(detailArea());
    giveOwnPageBreaks(second);
    performAndCheck(std::make_unique<RDMoveSectionCommand>(document, detail, 1));
    EXPECT_TRUE(second.getSectionOptions().newPageAfter);
    EXPECT_NE(second.getConditionFormula(FormatPropertyId::newPageBefore), nullptr);
    EXPECT_FALSE(detailArea().getOptions().newPageAfter);
}

TEST_F(SectionCommands, MovingTheEndSectionOfALineAboveItsStartEndsTheLineAtTheBottomOfItsStart)
{
    RDSection& second = appendSection(detailArea(), 500);
    RDSection& third = appendSection(detailArea(), 600);
    RDLineObject& line = placeSpanningLine(second, 100, third, 300);
    performAndCheck(std::make_unique<RDMoveSectionCommand>(document, third, 0));
    EXPECT_EQ(detailArea().getSection(0), &third);
    EXPECT_EQ(line.getEndSection(), &second);
    EXPECT_EQ(line.getEndPoint().y, second.getHeight());
    ASSERT_OK(history().undo());
    EXPECT_EQ(line.getEndSection(), &third);
    EXPECT_EQ(line.getEndPoint().y, 300);
}

TEST_F(SectionCommands, MovingASectionBelowTheEndOfItsLineEndsTheLineAtItsOwnBottom)
{
    RDSection& second = appendSection(detailArea(), 500);
    RDLineObject& line = placeSpanningLine(detail, 100, second, 300);
    performAndCheck(std::make_unique<RDMoveSectionCommand>(document, detail, 1));
    EXPECT_EQ(detailArea().getSection(1), &detail);
    EXPECT_EQ(line.getEndSection(), &detail);
    EXPECT_EQ(line.getEndPoint().y, detail.getHeight());
}

TEST_F(SectionCommands, MergingCarriesTheObjectsAndGuidelinesDownByTheFirstSectionsHeight)
{
    detail.setHeight(300);
    RDSection& second = appendSection(detailArea(), 500);
    placeText(second, L"below", {100, 50, 900, 250});
    second.addGuidelineAt(120);
    second.addGuidelineAt(360);
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
    ASSERT_EQ(detailArea().getSectionCount(), 1u);
    EXPECT_EQ(detail.getHeight(), 800);
    ASSERT_EQ(detail.getObjectCount(), 1u);
    EXPECT_EQ(detail.getObjectAt(0)->getPosition(), (TwipsPoint{100, 350}));
    EXPECT_EQ(guidelinePositions(detail), (std::vector<Twips>{420, 660}));
    ASSERT_OK(history().undo());
    ASSERT_EQ(detailArea().getSectionCount(), 2u);
    EXPECT_EQ(detail.getHeight(), 300);
    EXPECT_TRUE(guidelinePositions(detail).empty());
    EXPECT_EQ(guidelinePositions(*detailArea().getSection(1)), (std::vector<Twips>{120, 360}));
}

TEST_F(SectionCommands, WhatHungOnTheMergedSectionsGuidelinesHangsOnThemStillAndTheRedoAgain)
{
    detail.setHeight(300);
    RDSection& second = appendSection(detailArea(), 500);
    RDTextObject& text = placeText(second, L"below", {100, 50, 900, 250});
    ASSERT_TRUE(text.attachToGuideline(second.addGuidelineAt(50)));
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
    ASSERT_EQ(guidelinePositions(detail), (std::vector<Twips>{350}));
    EXPECT_NE(text.findConnection(*detail.guidelineAt(0)), nullptr);
    ASSERT_OK(history().undo());
    ASSERT_OK(history().redo());
    ASSERT_EQ(guidelinePositions(detail), (std::vector<Twips>{350}));
    EXPECT_NE(text.findConnection(*detail.guidelineAt(0)), nullptr);
}

// The guidelines' copy names an object inside a cross-tab only by the cross-tab; each section's tie to a heading
// inside one must come back to the heading itself.
TEST_F(SectionCommands, AGuidelineTiedToAnObjectInsideACrossTabKeepsItThroughAMergesUndoAndRedo)
{
    detail.setHeight(2000);
    RDSection& second = appendSection(detailArea(), 2000);
    const auto tieAHeading = [&](RDSection& section) {
        RDReportObject* inside = nullptr;
        placeCrossTabIn(section).forEachContainedObject([&](RDReportObject& object) {
            if (!inside && locateInReport(&object).column != RDObjectLocator::none)
                inside = &object;
        });
        EXPECT_TRUE(inside && locateInReport(inside).isInsideGrid());
        if (inside)
            section.addGuidelineAt(inside->getPosition().y + inside->getHeight()).connect(inside);
        return inside;
    };
    RDReportObject* const own = tieAHeading(detail);
    RDReportObject* const merged = tieAHeading(second);
    ASSERT_TRUE(own && merged);
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
    ASSERT_OK(history().undo());
    for (const auto& [section, object] : {std::pair{&detail, own}, std::pair{detailArea().getSection(1), merged}}) {
        ASSERT_EQ(section->guidelineCount(), 1u);
        ASSERT_EQ(section->guidelineAt(0)->connections().size(), 1u);
        EXPECT_EQ(section->guidelineAt(0)->connections().front()->getObject(), object);
    }
}

TEST_F(SectionCommands, MergingUndoesAndRedoesToTheSavedBytesWhateverItCarriesOrTakes)
{
    struct Case
    {
        bool takeNextOptions;
        bool normaliseGuidelines;
        bool attached; ///< The carried text hangs on a guideline of its section.
        bool field;
    };
    for (const Case& each :
         {Case{false, false, false, false}, Case{true, false, false, true}, Case{false, true, true, false},
          Case{true, true, true, true}, Case{false, true, false, true}}) {
        SCOPED_TRACE(testing::Message() << each.takeNextOptions << each.normaliseGuidelines << each.attached
                                        << each.field);
        // Each case merges the detail area's first section with a new second one.
        RDSection& first = detail;
        first.setHeight(300);
        placeText(first, L"above", {100, 20, 900, 220});
        RDSection& second = appendSection(*first.getArea(), 500);
        RDSectionOptions options(second.getSectionOptions());
        options.keepTogether = !options.keepTogether;
        second.setSectionOptions(options);
        RDTextObject& text = placeText(second, L"below", {100, 50, 900, 250});
        RDGuideline& guideline = second.addGuidelineAt(50);
        if (each.attached)
            ASSERT_TRUE(text.attachToGuideline(guideline));
        if (each.field)
            placeAmount(second, {1000, 300, 2000, 480});
        performAndCheck(
            std::make_unique<RDMergeSectionCommand>(document, first, each.takeNextOptions, each.normaliseGuidelines));
    }
}

// A guideline names what hangs on it by the object's index in its section. Where a field leaves the section first (a
// deletion clears it by its own command before the section is kept) or is carried away, the text after it takes its
// index: each undo must still give the guideline both, in their order, and the saved bytes of before.
TEST_F(SectionCommands, AFieldAndTheTextThatTakesItsIndexHangOnTheirGuidelineAgainAfterAMergeOrADeletion)
{
    for (const bool merge : {false, true}) {
        for (const bool textFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << (merge ? "merge" : "delete") << (textFirst ? ", text first" : ""));
            RDSection& second = appendSection(detailArea(), 600);
            appendSection(detailArea(), 300);
            RDFieldObject& amount = placeAmount(second, {1000, 100, 2000, 300});
            RDTextObject& text = placeText(second, L"label", {0, 100, 800, 300});
            RDGuideline& guideline = second.addGuidelineAt(300);
            for (RDReportObject* object : textFirst ? std::vector<RDReportObject*>{&text, &amount}
                                                    : std::vector<RDReportObject*>{&amount, &text}) {
                if (!object->findConnection(guideline))
                    ASSERT_TRUE(object->attachToGuideline(guideline));
                guideline.moveConnection(*object->findConnection(guideline), guideline.connections().size() - 1);
            }
            const RDReportObject* first = textFirst ? static_cast<RDReportObject*>(&text) : &amount;
            ASSERT_EQ(guideline.connections().front()->getObject(), first);
            if (merge)
                performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, true));
            else
                performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
            // The next case starts from the one section of the area.
            ASSERT_OK(history().undo());
            history().clear();
            while (detailArea().getSectionCount() > 1)
                report->deleteSection(*detailArea().getSection(detailArea().getSectionCount() - 1), true);
        }
    }
}

// In columns narrower than where a carried text stands, the merge folds it into the first column; its tie to the
// vertical guideline at its old place must be the same after a redo as after the do.
TEST_F(SectionCommands, AMergeRedoneInColumnsCarriesATextOutsideTheColumnAsTheDoDid)
{
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn)));
    RDReportKindLayout layout = report->settings().kindLayout;
    layout.detailWidth = 1500;
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportSettingsCommand>(document, layout)));
    detail.setHeight(300);
    RDSection& second = appendSection(detailArea(), 500);
    ASSERT_TRUE(second.isMultiColumn());
    RDTextObject& text = placeText(second, L"outside", {4000, 40, 5200, 240});
    RDFieldObject& amount = placeAmount(second, {300, 40, 1100, 240});
    for (RDReportObject* object : {static_cast<RDReportObject*>(&text), static_cast<RDReportObject*>(&amount)})
        ASSERT_TRUE(object->attachToGuideline(report->addVerticalGuideline(object->getPosition().x)));
    const std::vector<std::byte> after =
        performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
    ASSERT_LT(text.getPosition().x, 1500) << "the text was not folded into the first column";
    // A second round of undo and redo gives the same again.
    ASSERT_OK(history().undo());
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << difference(saved(), after);
}

TEST_F(SectionCommands, AMergedSectionGrownToHoldWhatItCarriedTakesBackItsOwnHeightOnUndo)
{
    detail.setHeight(300);
    RDSection& second = appendSection(detailArea(), 500);
    RDTextObject& text = placeText(second, L"outside", {4000, 40, 5200, 240});
    RDFieldObject& amount = placeAmount(second, {300, 40, 1100, 240});
    for (RDReportObject* object : {static_cast<RDReportObject*>(&text), static_cast<RDReportObject*>(&amount)})
        ASSERT_TRUE(object->attachToGuideline(report->addVerticalGuideline(object->getPosition().x)));
    // Hangs below its section, which the merged section grows to hold.
    placeAmount(second, {60, 420, 5168, 620});
    RDReportKindLayout layout = report->settings().kindLayout;
    layout.detailWidth = 1500;
    const std::vector<SectionExpertEdit> edits{{SectionExpertEdit::Kind::insertAfter, &detailArea(), 1},
                                               {SectionExpertEdit::Kind::mergeWithNext, &detailArea(), 0}};
    const std::vector<std::byte> after = performAndCheck(std::make_unique<RDSectionExpertCommand>(
        document, edits, std::span<const SectionExpertFormat>{}, true, layout));
    ASSERT_OK(history().undo());
    EXPECT_EQ(detail.getHeight(), 300);
    ASSERT_OK(history().redo());
    EXPECT_TRUE(saved() == after) << difference(saved(), after);
}

TEST_F(SectionCommands, MergingTheLastSectionOfAnAreaIsRefusedAndChangesNothing)
{
    const std::vector<std::byte> before = saved();
    EXPECT_FALSE(
        succeeded(document.doCommand(std::make_unique<RDMergeSectionCommand>(document, detail, false, false))));
    EXPECT_TRUE(saved() == before);
}

TEST_F(SectionCommands, DeletingASectionWithItsObjectsComesBackWhole)
{
    RDSection& second = appendSection(detailArea());
    placeText(second, L"label", {0, 0, 800, 200});
    placeAmount(second, {1000, 0, 2000, 200});
    report.placeLine(second, {0, 250}, {3000, 250});
    appendSection(detailArea());
    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    EXPECT_EQ(detailArea().getSectionCount(), 2u);
    ASSERT_OK(history().undo());
    ASSERT_EQ(detailArea().getSectionCount(), 3u);
    EXPECT_EQ(detailArea().getSection(1)->getObjectCount(), 3u);
}

// A subreport's report belongs to the document while its object stands: the section that goes takes it away, and the
// undo gives it back with the object.
TEST_F(SectionCommands, DeletingASectionTakesItsSubreportsReportAwayAndUndoGivesItBack)
{
    RDSection& second = appendSection(detailArea());
    RDReportDocument& sub = *document.addSubreportDocument();
    sub.getReportDefinition()->setFieldDatabase(&report.database);
    ASSERT_OK(sub.getReportDefinition()->initialise());
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report.place(std::make_unique<RDSubreportObject>(&second, font, RGB(0, 0, 0), sub.getSubdocumentNumber()), second,
                 TwipsRect{0, 0, 3000, 300});
    document.setModified(false);
    ASSERT_EQ(document.getSubreportDocuments().size(), 1u);

    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    EXPECT_TRUE(document.getSubreportDocuments().empty());
    ASSERT_OK(history().undo());
    EXPECT_EQ(document.getSubreportDocuments().size(), 1u);
}

// A field before a text with a formula: the field leaves by its own command, and the text's formula, made again from
// the copy, takes back its place before the formula of an object elsewhere.
TEST_F(SectionCommands, DeletingASectionGivesTheFormulaOfAnObjectAfterAFieldBackItsPlace)
{
    constexpr auto visibility = FormatPropertyId::objectVisibility;
    RDSection& second = appendSection(detailArea());
    placeAmount(second, {0, 0, 800, 200});
    placeText(second, L"shown", {1000, 0, 1800, 200})
        .setConditionFormula(&formattingFormula(visibility, L"PageNumber > 7"), visibility);
    placeText(detail, L"elsewhere", {0, 0, 800, 200})
        .setConditionFormula(&formattingFormula(visibility, L"PageNumber > 2"), visibility);
    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
}

// A field leaves by its own command and a text goes with the section's copy; their formulas, made again on undo one
// after the other, take back their places among the report's whichever of them came first.
TEST_F(SectionCommands, DeletingASectionGivesTheFormulasOfItsFieldAndTextBackTheirPlacesInEitherOrder)
{
    for (const bool textFirst : {true, false}) {
        SCOPED_TRACE(textFirst ? "text first" : "field first");
        RDSection& second = appendSection(detailArea());
        RDReportObject& field = placeAmount(second, {0, 0, 800, 200});
        RDReportObject& text = placeText(second, L"shown", {1000, 0, 1800, 200});
        giveVisibilityFormula(textFirst ? text : field, L"PageNumber > 7");
        giveVisibilityFormula(textFirst ? field : text, L"PageNumber > 5");
        giveVisibilityFormula(placeText(detail, L"elsewhere", {0, 0, 800, 200}), L"PageNumber > 2");
        performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    }
}

// The section's copy keeps its own guidelines only: the report's guidelines take its objects back at their places.
TEST_F(SectionCommands, DeletingASectionGivesItsObjectsBackToTheReportsGuidelinesInTheirPlaces)
{
    report->setSectionHeight(detail, 1000);
    RDVerticalGuideline& left = report->addVerticalGuideline(100);
    RDVerticalGuideline& right = report->addVerticalGuideline(900);
    RDSection& second = appendSection(detailArea(), 800);
    RDTextObject& above = placeText(detail, L"above", {100, 0, 900, 200});
    RDTextObject& first = placeText(second, L"first", {100, 0, 900, 200});
    RDTextObject& other = placeText(second, L"other", {100, 400, 600, 600});
    RDTextObject& below = placeText(detail, L"below", {100, 400, 900, 600});
    // On the left guideline the second section's texts come between the first section's.
    for (RDTextObject* text : {&above, &first, &other, &below})
        ASSERT_TRUE(text->attachToGuideline(left));
    ASSERT_TRUE(first.attachToGuideline(right));
    ASSERT_TRUE(above.attachToGuideline(right));
    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    EXPECT_EQ(left.connections().size(), 2u);
}

// Each case takes away, between prepare and execute, a line that the command is to move: the delete fails and leaves
// the lines that it moved first, and the suppressed area, as they were.
TEST_F(SectionCommands, ADeleteThatFailsPartWayLeavesTheReportAsItWas)
{
    struct Case
    {
        const char* name;
        bool vanishingFromAbove; ///< The line that goes starts in an earlier area, else in the section above.
    };
    for (const Case& each : {Case{"a line ending in the section", false}, Case{"a line moved after another", true}}) {
        SCOPED_TRACE(each.name);
        TestReport fresh;
        RDSection& first = fresh.detail();
        RDArea& area = *first.getArea();
        std::unique_ptr<RDSection> made = RDSection::create(area, 1);
        made->setHeight(600);
        RDSection& second = fresh->insertSection(std::move(made));
        RDSectionOptions options(area.getOptions());
        options.visible = false;
        area.getOptions().assign(options);
        RDSection& header = fresh.section(AreaPairKind::page);
        const auto line = [&](RDSection& from, Twips x) -> RDLineObject& {
            const DrawingLayout layout{.section = &from, .start = {x, 20}, .endSection = &second, .end = {x, 300}};
            return fresh.place(std::make_unique<RDLineObject>(layout), from, {x, 20, x, 21});
        };
        line(header, 200);
        RDLineObject& fromHeader = line(header, 400);
        RDLineObject& fromFirst = line(first, 600);
        RDDeleteSectionCommand command(*fresh.document, second);
        ASSERT_OK(command.prepare());
        RDLineObject& vanishing = each.vanishingFromAbove ? fromHeader : fromFirst;
        ASSERT_OK(fresh->deleteObject(vanishing, false));
        const std::vector<std::byte> before = fresh.records();
        EXPECT_TRUE(failed(command.execute()));
        EXPECT_TRUE(fresh.records() == before);
        EXPECT_FALSE(area.getOptions().visible);
    }
}

TEST_F(SectionCommands, DeletingOneOfTwoSectionsOfASuppressedAreaShowsTheAreaAndUndoSuppressesItAgain)
{
    RDSection& second = appendSection(detailArea());
    RDSectionOptions options(detailArea().getOptions());
    options.visible = false;
    detailArea().getOptions().assign(options);
    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
    EXPECT_TRUE(detailArea().getOptions().visible);
    ASSERT_OK(history().undo());
    EXPECT_FALSE(detailArea().getOptions().visible);
}

TEST_F(SectionCommands, DeletingASectionWhereLinesEndMakesThemEndInTheNearestSectionAbove)
{
    RDSection& second = appendSection(detailArea(), 500);
    RDSection& third = appendSection(detailArea(), 600);
    RDLineObject& fromFirst = placeSpanningLine(detail, 50, third, 200, 300);
    RDLineObject& fromSecond = placeSpanningLine(second, 50, third, 200, 700);
    performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, third));
    EXPECT_EQ(fromFirst.getEndSection(), &second);
    EXPECT_EQ(fromFirst.getEndPoint().y, second.getHeight());
    EXPECT_EQ(fromSecond.getEndSection(), &second);
    ASSERT_OK(history().undo());
    EXPECT_EQ(fromFirst.getEndSection(), detailArea().getSection(2));
    EXPECT_EQ(fromSecond.getEndSection(), detailArea().getSection(2));
    EXPECT_EQ(fromFirst.getEndPoint().y, 200);
}

TEST_F(SectionCommands, ShowOrHideTwiceLeavesTheSectionAsItWas)
{
    const std::vector<std::byte> before = saved();
    performAndCheck(std::make_unique<RDShowHideSectionCommand>(document, detail));
    EXPECT_FALSE(detail.getSectionOptions().visible);
    ASSERT_OK(document.doCommand(std::make_unique<RDShowHideSectionCommand>(document, detail)));
    EXPECT_TRUE(saved() == before);
}

// A section's formatting formula before an object's: showing or hiding the section leaves it in its place among the
// report's formulas.
TEST_F(SectionCommands, ShowOrHideLeavesTheSectionsFormulaInItsPlace)
{
    constexpr auto visibility = FormatPropertyId::sectionVisibility;
    detail.setConditionFormula(&formattingFormula(visibility, L"PageNumber > 7"), visibility);
    placeText(pageHeader, L"later", {0, 0, 800, 200})
        .setConditionFormula(&formattingFormula(FormatPropertyId::objectVisibility, L"PageNumber > 2"),
                             FormatPropertyId::objectVisibility);
    performAndCheck(std::make_unique<RDShowHideSectionCommand>(document, detail));
}

TEST_F(SectionCommands, AHeightToTheSameValueMakesNoChild)
{
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDSectionHeightCommand>(document, detail, detail.getHeight(), true)));
    EXPECT_TRUE(saved() == before);
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before);
}

TEST_F(SectionCommands, ShrinkingTakesAwayTheGuidelinesBelowTheNewHeightAndUndoGivesThemBackInTheirPlaces)
{
    // A section lists its guidelines in the order of their making, which need not be the order from the top.
    const std::vector<Twips> orders[] = {{200, 500, 700, 900}, {700, 200, 900, 500}};
    for (const std::vector<Twips>& made : orders) {
        SCOPED_TRACE(made.front());
        RDSection& section = appendSection(detailArea(), 1000);
        for (const Twips position : made)
            section.addGuidelineAt(position);
        performAndCheck(std::make_unique<RDSectionHeightCommand>(document, section, 500, true));
        EXPECT_EQ(section.getHeight(), 500);
        std::vector<Twips> kept = made;
        std::erase_if(kept, [](Twips position) { return position > 500; });
        EXPECT_EQ(guidelinePositions(section), kept) << "one at the new bottom stays";
        ASSERT_OK(history().undo());
        EXPECT_EQ(guidelinePositions(section), made);
    }
}

// A text that stands out below the new bottom keeps hanging on its guideline after the undo, as do those above.
TEST_F(SectionCommands, ShrinkingAboveATextsGuidelineGivesItBackWithTheTextOnUndo)
{
    RDSection& section = appendSection(detailArea(), 1000);
    RDTextObject& above = placeText(section, L"above", {0, 100, 800, 300});
    RDTextObject& below = placeText(section, L"below", {0, 600, 800, 800});
    for (const RDTextObject* text : {&above, &below}) {
        RDGuideline& guideline = section.addGuidelineAt(text->getRect().top);
        guideline.attachMatchingObjects();
        ASSERT_EQ(guideline.connections().size(), 1u);
    }
    performAndCheck(std::make_unique<RDSectionHeightCommand>(document, section, 500, true));
    ASSERT_OK(history().undo());
    ASSERT_EQ(section.guidelineCount(), 2u);
    for (std::size_t index = 0; index < 2; ++index)
        EXPECT_EQ(section.guidelineAt(index)->connections().size(), 1u) << index;
}

// The guidelines' copy names an object inside a cross-tab only by the cross-tab: the undo of a shrink that took a
// guideline away, or of free-form placement switched off, ties the guideline to the object inside again.
TEST_F(SectionCommands, AGuidelineTiedToAnObjectInsideACrossTabKeepsItThroughAShrinkOrAFormatsUndo)
{
    // The command reads the options when it is done.
    std::optional<RDSectionOptions> options;
    const std::function<std::unique_ptr<CSCommand>(RDSection&)> commands[] = {
        [&](RDSection& section) { return std::make_unique<RDSectionHeightCommand>(document, section, 1500, true); },
        [&](RDSection& section) {
            options.emplace(section.getSectionOptions());
            options->freeFormPlacement = false;
            return std::make_unique<RDFormatSectionCommand>(document, section, &*options, true);
        }};
    for (const auto& make : commands) {
        RDSection& section = appendSection(detailArea(), 2000);
        RDReportObject* inside = nullptr;
        placeCrossTabIn(section).forEachContainedObject([&](RDReportObject& object) {
            if (!inside && locateInReport(&object).column != RDObjectLocator::none)
                inside = &object;
        });
        ASSERT_TRUE(inside && locateInReport(inside).isInsideGrid());
        section.setHeight(2000);
        section.addGuidelineAt(inside->getPosition().y + inside->getHeight()).connect(inside);
        section.addGuidelineAt(1800);
        performAndCheck(make(section));
        ASSERT_OK(history().undo());
        ASSERT_EQ(section.guidelineCount(), 2u);
        ASSERT_EQ(section.guidelineAt(0)->connections().size(), 1u);
        EXPECT_EQ(section.guidelineAt(0)->connections().front()->getObject(), inside);
    }
}

TEST_F(SectionCommands, ShrinkingBelowEveryGuidelineDropsTheRulerAndUndoMakesItAgain)
{
    detail.setHeight(1000);
    detail.addGuidelineAt(600);
    detail.addGuidelineAt(800);
    performAndCheck(std::make_unique<RDSectionHeightCommand>(document, detail, 300, true));
    EXPECT_EQ(detail.getRuler(), nullptr);
    ASSERT_OK(history().undo());
    EXPECT_EQ(guidelinePositions(detail), (std::vector<Twips>{600, 800}));
}

TEST_F(SectionCommands, GrowingWithGuidelinesFillsTheNewRoomAndUndoTakesThemAway)
{
    detail.setHeight(300);
    detail.addGuidelineAt(200);
    performAndCheck(std::make_unique<RDSectionHeightCommand>(document, detail, 1500, true));
    EXPECT_GT(detail.guidelineCount(), 1u);
    ASSERT_OK(history().undo());
    EXPECT_EQ(guidelinePositions(detail), (std::vector<Twips>{200}));
    EXPECT_EQ(detail.getHeight(), 300);
}

TEST_F(SectionCommands, AGrowCommandIsMadeOnlyForAGreaterHeight)
{
    std::unique_ptr<CSCommand> command;
    ASSERT_OK(makeSectionGrowCommand(document, detail, detail.getHeight(), command));
    EXPECT_EQ(command, nullptr);
    ASSERT_OK(makeSectionGrowCommand(document, detail, detail.getHeight() + 100, command));
    ASSERT_NE(command, nullptr);
    const Twips wanted = detail.getHeight() + 100;
    ASSERT_OK(document.doCommand(std::move(command)));
    EXPECT_EQ(detail.getHeight(), wanted);
}

// The section merged away had a formula that suppresses it, and a later formula follows it among the report's: the
// undo gives the section its formula back at its own place.
TEST_F(SectionCommands, AMergedSectionsFormulaComesBackAtItsPlaceAmongTheFormulas)
{
    suppressByFormula(appendSection(detailArea()));
    giveVisibilityFormula(placeAmount(detail, {0, 0, 900, 200}), L"true");
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
}

// The same for a section that is deleted, or formatted without its formula: the formula, made again from the copy,
// goes back before the later one.
TEST_F(SectionCommands, ADeletedOrReformattedSectionsFormulaComesBackAtItsPlaceAmongTheFormulas)
{
    constexpr auto visibility = FormatPropertyId::sectionVisibility;
    for (const bool deleted : {true, false}) {
        SCOPED_TRACE(deleted ? "deleted" : "formatted");
        RDSection& second = appendSection(detailArea());
        giveVisibilityFormula(placeText(second, L"Shown", {0, 0, 900, 200}), L"PageNumber > 3");
        suppressByFormula(second);
        giveVisibilityFormula(placeAmount(detail, {0, 0, 900, 200}), L"true");
        if (deleted) {
            performAndCheck(std::make_unique<RDDeleteSectionCommand>(document, second));
            continue;
        }
        RDSectionOptions plain(second.getSectionOptions());
        plain.setConditionFormula(nullptr, visibility);
        performAndCheck(std::make_unique<RDFormatSectionCommand>(document, second, &plain, true));
    }
}

// The Section Expert formats a section that has a formula of its own, and its area, from one sheet: the undo gives the
// formula back its place before a later one.
TEST_F(SectionCommands, ASectionsFormulaFormattedWithItsAreaComesBackAtItsPlace)
{
    for (const auto target : {SectionExpertFormat::Target::areaAndSection, SectionExpertFormat::Target::area,
                              SectionExpertFormat::Target::section}) {
        SCOPED_TRACE(static_cast<int>(target));
        RDSection& second = appendSection(detailArea());
        suppressByFormula(second);
        giveVisibilityFormula(placeAmount(detail, {0, 0, 900, 200}), L"true");
        // The sheet's copy of the options, which names the formula too, is gone once the command is made.
        makePerformAndCheck([&] {
            SectionExpertFormat format{.area = &detailArea(),
                                       .index = 1,
                                       .options = RDSectionOptions(second.getSectionOptions()),
                                       .changed = true,
                                       .target = target};
            format.options.newPageBefore = !format.options.newPageBefore;
            return std::make_unique<RDSectionExpertCommand>(document, std::span<const SectionExpertEdit>{},
                                                            std::span(&format, 1), false,
                                                            report->settings().kindLayout);
        });
    }
}

/// Two groups; the outer has a text in its header and two footer sections.
class GroupAreaDeletion : public SectionCommands
{
protected:
    void SetUp() override
    {
        RDSection& outerHeader = *outer.getArea(true)->getSection(0);
        placeText(outerHeader, L"Region", {0, 0, 900, 200});
        appendSection(*outer.getArea(false));
        placeText(*inner.getArea(true)->getSection(0), L"Amount", {0, 0, 900, 200});
    }

    /// A summary of the amounts for the group of that number, shown in its footer.
    RDFieldDefinition& insertSummaryOf(std::uint32_t group)
    {
        const SummaryInsertion summary{.groupNumber = group, .summarizedField = &report.column(L"Orders.Amount")};
        EXPECT_OK(document.doCommand(std::make_unique<RDInsertSummaryCommand>(document, summary)));
        const std::vector<RDFieldDefinition*> summaries =
            report.fields().getSummariesOf(*report->getGroupAreaPair(group - 1));
        EXPECT_EQ(summaries.size(), 1u);
        return *summaries.front();
    }

    RDGroupAreaPair& outer = report.addGroup(report.column(L"Orders.Customer"));
    RDGroupAreaPair& inner = report.addGroup(report.column(L"Orders.Amount"));
};

TEST_F(GroupAreaDeletion, AFieldOfTheGroupsNamesOutsideItsSectionsComesBackWithTheGroup)
{
    RDFieldDefinition* names = outer.getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    report.placeField(pageHeader, *names, {0, 0, 1200, 200});
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

TEST_F(GroupAreaDeletion, UndoPutsTheGroupBackAtItsLevelWithItsSectionsAndObjects)
{
    const int pairIndex = report->indexOfAreaPair(&outer);
    const std::wstring names = report.sectionNames();
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, outer)));
    EXPECT_EQ(report->getGroupCount(), 1u);
    EXPECT_EQ(inner.getGroupNumber(), 0u);
    report.hints.clear();
    ASSERT_OK(history().undo());
    ASSERT_FALSE(report.hints.empty());
    EXPECT_EQ(report.hints.back(), ViewHint::areas) << "the views hear of the areas once the sections are back";
    ASSERT_EQ(report->getGroupCount(), 2u);
    EXPECT_EQ(report.sectionNames(), names);
    const auto* restored = dynamic_cast<const RDGroupAreaPair*>(report->areaPairs()[pairIndex].get());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->getGroupNumber(), 0u);
    EXPECT_EQ(restored->getGroupOptions().getConditionField(), &report.column(L"Orders.Customer"));
    EXPECT_EQ(inner.getGroupNumber(), 1u);
    EXPECT_EQ(restored->getArea(false)->getSectionCount(), 2u);
    EXPECT_EQ(restored->getArea(true)->getSection(0)->getObjectCount(), 1u);
    ASSERT_OK(history().redo());
    EXPECT_EQ(report->getGroupCount(), 1u);
}

/// The group's field, the formula that orders its groups and the field of its group names keep their places among the
/// report's fields, which the saved references to them count.
TEST_F(GroupAreaDeletion, UndoesToTheSavedRecordsOfBefore)
{
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// With the outer group gone first, the inner group's areas are the only ones of their kind: made again by the undo,
// they take back their own names rather than the first free ones.
TEST_F(GroupAreaDeletion, AGroupsAreasComeBackUnderTheirOwnNames)
{
    const std::wstring headerName = inner.getArea(true)->getName();
    const std::wstring footerName = inner.getArea(false)->getName();
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, outer)));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, inner));
    ASSERT_OK(history().undo());
    const std::vector<RDGroupAreaPair*> groups = report->getGroupAreaPairs();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getArea(true)->getName(), headerName);
    EXPECT_EQ(groups[0]->getArea(false)->getName(), footerName);
}

// The group's objects in several sections share a guideline of the report with one of the details: after the undo
// each is back at its place among the guideline's objects, whichever section came back first.
TEST_F(GroupAreaDeletion, ItsObjectsTakeBackTheirPlacesOnTheReportsGuidelines)
{
    RDVerticalGuideline& guideline = report->addVerticalGuideline(1000);
    RDSection& header = *outer.getArea(true)->getSection(0);
    RDSection& firstFooter = *outer.getArea(false)->getSection(0);
    RDSection& lastFooter = *outer.getArea(false)->getSection(1);
    for (RDSection* section : {&lastFooter, &header, &detail, &firstFooter})
        ASSERT_TRUE(placeText(*section, L"on the line", {1000, 0, 1800, 200}).attachToGuideline(guideline));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The fields of each section leave by their own commands as its deletion is prepared, so that the deletions prepared
// later find the report's guidelines without them: whatever the order of the fields and texts on a guideline (one of
// the report's guidelines for each), they all come back in it.
TEST_F(GroupAreaDeletion, ItsObjectsTakeBackTheirPlacesInAnyOrderOnTheGuidelines)
{
    std::vector<RDSection*> sections{outer.getArea(true)->getSection(0), outer.getArea(false)->getSection(0),
                                     outer.getArea(false)->getSection(1), &detail};
    std::ranges::sort(sections);
    Twips x = 100;
    do {
        RDVerticalGuideline& guideline = report->addVerticalGuideline(x);
        for (RDSection* section : sections) {
            ASSERT_TRUE(placeAmount(*section, {x, 0, x + 80, 200}).attachToGuideline(guideline));
            ASSERT_TRUE(placeText(*section, L"on the line", {x, 200, x + 80, 400}).attachToGuideline(guideline));
        }
        x += 100;
    } while (std::ranges::next_permutation(sections).found);
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The group's objects have formatting formulas of their own, made in every order of their sections and the detail's:
// after the undo each formula is back at its place among the report's formulas, which the saved references count,
// whichever of the group's sections comes back first.
TEST_F(GroupAreaDeletion, ItsObjectsFormulasTakeBackTheirPlacesInAnyOrderOfTheirSections)
{
    std::vector<RDSection*> sections{outer.getArea(true)->getSection(0), outer.getArea(false)->getSection(0),
                                     outer.getArea(false)->getSection(1), &detail};
    std::ranges::sort(sections);
    int made = 0;
    do {
        for (RDSection* section : sections)
            giveVisibilityFormula(placeText(*section, L"shown", {0, 200, 900, 400}),
                                  L"PageNumber > " + std::to_wstring(++made));
    } while (std::ranges::next_permutation(sections).found);
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// A field of the group whose heading lies in the page header: the heading leaves and comes back with the field, and
// takes back its place among the other objects of a guideline, whichever of the group's sections come before it.
TEST_F(GroupAreaDeletion, AHeadingElsewhereOfOneOfItsFieldsTakesBackItsPlaceOnAGuideline)
{
    RDVerticalGuideline& guideline = report->addVerticalGuideline(100);
    RDSection& firstFooter = *outer.getArea(false)->getSection(0);
    RDSection& lastFooter = *outer.getArea(false)->getSection(1);
    ASSERT_TRUE(placeText(lastFooter, L"later footer", {100, 0, 900, 200}).attachToGuideline(guideline));
    RDFieldObject& field = placeAmount(firstFooter, {100, 0, 900, 200});
    ASSERT_TRUE(field.attachToGuideline(guideline));
    ASSERT_TRUE(placeText(pageHeader, L"before", {100, 0, 900, 200}).attachToGuideline(guideline));
    ASSERT_TRUE(placeHeading(pageHeader, field, {100, 200, 900, 400}).attachToGuideline(guideline));
    ASSERT_TRUE(placeText(pageHeader, L"after", {100, 400, 900, 600}).attachToGuideline(guideline));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The deleted group's name field stays while the deletion can be undone, under the name that the inner group's takes
// now: the object that a style adds for the inner group's names shows the inner group's field again when redone.
TEST_F(GroupAreaDeletion, AStyleRedoneAfterwardsShowsTheRemainingGroupsNames)
{
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, outer)));
    performAndCheck(std::make_unique<RDReportFormatStyleCommand>(document, ReportFormatStyle::shading));
    const RDFieldDefinition* names = inner.getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    const RDSection& header = *inner.getArea(true)->getSection(0);
    int shown = 0;
    for (std::size_t index = 0; index < header.getObjectCount(); ++index)
        shown += header.getObjectAt(index)->getFieldDefinition() == names;
    EXPECT_EQ(shown, 1);
}

// The groups' areas and sections have formatting formulas of their own, made before one of a detail's text: each
// style's undo, which gives the areas and sections their options again, puts their formulas back at their places among
// the report's formulas.
TEST_F(GroupAreaDeletion, EveryStylesUndoGivesTheFormulasOfAreasAndSectionsBackTheirPlaces)
{
    suppressByFormula(*outer.getArea(true));
    suppressByFormula(*outer.getArea(false)->getSection(1));
    suppressByFormula(*inner.getArea(false));
    suppressByFormula(*inner.getArea(true)->getSection(0));
    giveVisibilityFormula(placeText(detail, L"shown", {0, 200, 900, 400}), L"PageNumber > 5");
    for (int style = 1; style <= static_cast<int>(ReportFormatStyle::maroonTealBox); ++style) {
        SCOPED_TRACE(style);
        performAndCheck(std::make_unique<RDReportFormatStyleCommand>(document, static_cast<ReportFormatStyle>(style)));
    }
}

// A field of the group's names that stands in the detail, outside the group's sections, comes back with the group.
TEST_F(GroupAreaDeletion, AFieldOfItsNamesOutsideItsSectionsComesBackWithIt)
{
    RDGroupNameFieldDefinition* names = inner.getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    report.placeField(detail, *names, {0, 200, 1200, 400});
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, inner));
}

TEST_F(GroupAreaDeletion, ATextOutsideItsSectionsThatEmbedsAFieldOfItsNamesComesBackWhole)
{
    RDGroupNameFieldDefinition* names = inner.getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    RDTextObject& text = placeText(detail, L"Customer ", {2000, 0, 3900, 200});
    ASSERT_OK(text.getContent()->appendElement(
        std::make_unique<RDFieldElement>(names, RDFontColour(text.getFont(), 0), RDFieldFormat())));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, inner));
    ASSERT_OK(history().undo());
    ASSERT_EQ(text.getFieldElementCount(), 1u);
    EXPECT_EQ(text.getFieldElement(0)->getField(), report->getGroupAreaPair(1)->getGroupOptions().getGroupNameField());
}

// A style after the outer group's deletion adds a field of the inner group's names to its header; deleting the inner
// group too and undoing that pastes the field back, showing the same group's names.
TEST_F(GroupAreaDeletion, AStyleFieldOfTheRemainingGroupsNamesComesBackShowingThem)
{
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, outer)));
    ASSERT_OK(document.doCommand(
        std::make_unique<RDReportFormatStyleCommand>(document, ReportFormatStyle::executiveLeadingBreak)));
    const RDFieldDefinition* names = inner.getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, inner));
    ASSERT_OK(history().undo());
    const RDGroupAreaPair* restored = report->getGroupAreaPair(0);
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(restored->getGroupOptions().getGroupNameField(), names);
    const RDSection& header = *restored->getArea(true)->getSection(0);
    int shown = 0;
    for (std::size_t index = 0; index < header.getObjectCount(); ++index)
        shown += header.getObjectAt(index)->getFieldDefinition() == names;
    EXPECT_EQ(shown, 1);
}

// The deleted group's order formula stays while the deletion can be undone; a group inserted in its place takes it
// over by its name and orders by its own field: undoing the insert gives the formula its text back, and undoing the
// deletion then leaves the report as it was.
TEST_F(GroupAreaDeletion, AGroupInsertedInItsPlaceGivesBackTheOrderFormulaItTookOver)
{
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, inner)));
    performAndCheck(std::make_unique<RDInsertGroupCommand>(document, RDGroupOptions(&report.column(L"Orders.Date")),
                                                           GroupValues{}, false));
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
}

// The footer's sections go first; the header's deletion then fails, for a line that it is to end elsewhere has gone
// since prepare: the footer's sections come back, and the report is as it was.
TEST_F(GroupAreaDeletion, ADeletionThatFailsAtTheHeaderGivesBackTheFootersSections)
{
    RDSection& header = *outer.getArea(true)->getSection(0);
    placeSpanningLine(pageHeader, 20, header, 100, 200);
    RDLineObject& vanishing = placeSpanningLine(pageHeader, 20, header, 100, 400);
    RDDeleteGroupAreaCommand command(document, outer);
    ASSERT_OK(command.prepare());
    ASSERT_OK(report->deleteObject(vanishing, false));
    const std::vector<std::byte> before = saved();
    const std::wstring names = report.sectionNames();
    EXPECT_TRUE(failed(command.execute()));
    EXPECT_EQ(report.sectionNames(), names);
    EXPECT_TRUE(saved() == before) << difference(saved(), before);
}

// Each group has a summary; the inner group's takes the outer's number while the outer group is gone.
TEST_F(GroupAreaDeletion, TheSummariesOfTheGroupsKeepTheirPlacesThroughUndoAndRedo)
{
    for (const std::uint32_t group : {1u, 2u}) {
        const SummaryInsertion summary{.groupNumber = group, .summarizedField = &report.column(L"Orders.Amount")};
        ASSERT_OK(document.doCommand(std::make_unique<RDInsertSummaryCommand>(document, summary)));
    }
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The groups are sorted by a summary of the group that goes: the summary ends with the group, and takes its entry in
// the group sorting with it; the undo gives the entry back, at its place among the others.
TEST_F(GroupAreaDeletion, UndoGivesBackTheGroupSortingBySummariesOfTheGroup)
{
    for (const std::uint32_t group : {1u, 2u}) {
        const SummaryInsertion summary{.groupNumber = group, .summarizedField = &report.column(L"Orders.Amount")};
        ASSERT_OK(document.doCommand(std::make_unique<RDInsertSummaryCommand>(document, summary)));
    }
    std::vector<RDSortField> sorts;
    for (RDGroupAreaPair* pair : {&inner, &outer})
        for (RDFieldDefinition* summary : report.fields().getSummariesOf(*pair))
            sorts.emplace_back(summary, SortDirection::descending);
    ASSERT_EQ(sorts.size(), 2u);
    const RDSortField* list[] = {&sorts[0], &sorts[1]};
    ASSERT_OK(document.doCommand(std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups)));
    for (RDGroupAreaPair* pair : {&inner, &outer}) {
        SCOPED_TRACE(pair == &inner ? "inner" : "outer");
        performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, *pair));
        ASSERT_OK(history().undo());
        EXPECT_EQ(report->groupSortFields().size(), 2u);
    }
}

// The groups are sorted by the inner group's summary when the outer group goes. Once the deletion, the sorting and the
// summary's insertion are undone, nothing uses the summary any more: the deletion waiting to be redone does not keep
// it in the report.
TEST_F(GroupAreaDeletion, AnUndoneDeletionKeepsNoSummaryOfAnotherGroupThatItsGroupSortingNamed)
{
    const std::vector<std::byte> before = saved();
    insertSummaryOf(2);
    {
        const RDSortField sort(report.fields().getSummariesOf(inner).front(), SortDirection::descending);
        const RDSortField* list[] = {&sort};
        ASSERT_OK(document.doCommand(std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups)));
    }
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
    for (int command = 0; command < 3; ++command)
        ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
}

// The field of the outer group's summary has been cleared: the clear, which can still be undone, keeps the summary,
// without a place while the group is gone. The undo gives it the group back rather than making another.
TEST_F(GroupAreaDeletion, ASummaryKeptByAnEarlierClearTakesTheGroupBackOnUndo)
{
    const SummaryInsertion insertion{.groupNumber = 1, .summarizedField = &report.column(L"Orders.Amount")};
    ASSERT_OK(document.doCommand(std::make_unique<RDInsertSummaryCommand>(document, insertion)));
    const std::vector<RDFieldDefinition*> summaries = report.fields().getSummariesOf(outer);
    ASSERT_EQ(summaries.size(), 1u);
    const RDReportObject* shown = nullptr;
    for (const std::unique_ptr<RDSection>& section : outer.getArea(false)->sections()) {
        for (const std::unique_ptr<RDReportObject>& object : section->objects()) {
            if (object->getFieldDefinition() == summaries[0])
                shown = object.get();
        }
    }
    ASSERT_NE(shown, nullptr);
    ASSERT_OK(document.doCommand(std::make_unique<RDClearObjectCommand>(document, *shown)));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The inner group's sum is shown in the details too, so that it stays without a place once the inner group has gone.
// The outer group has a later sum of its own, of the same field: its deletion's undo gives it back, and leaves the
// inner group's to the undo of that group's deletion.
TEST_F(GroupAreaDeletion, AnotherGroupsSummaryLeftWithoutAPlaceStaysItsOwn)
{
    report.placeField(detail, insertSummaryOf(2), {4000, 0, 4900, 200});
    insertSummaryOf(1);
    const std::vector<std::byte> before = saved();
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, inner)));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
    ASSERT_OK(history().undo());
    ASSERT_OK(history().undo());
    EXPECT_TRUE(saved() == before) << "undo left a difference: " << difference(saved(), before);
}

TEST_F(GroupAreaDeletion, ALineEndingInALaterSectionOfTheGroupEndsThereAgainAfterUndo)
{
    RDSection& header = *outer.getArea(true)->getSection(0);
    RDSection& lastFooter = *outer.getArea(false)->getSection(1);
    const DrawingLayout layout{.section = &header, .start = {100, 50}, .endSection = &lastFooter, .end = {100, 80}};
    report.place(std::make_unique<RDLineObject>(layout), header, {100, 50, 100, 80});
    const std::wstring endName = lastFooter.getShortName();
    ASSERT_OK(document.doCommand(std::make_unique<RDDeleteGroupAreaCommand>(document, outer)));
    ASSERT_OK(history().undo());
    const auto* restored =
        dynamic_cast<const RDGroupAreaPair*>(report->areaPairs()[report->indexOfAreaPair(&inner) - 1].get());
    ASSERT_NE(restored, nullptr);
    const RDSection& restoredHeader = *restored->getArea(true)->getSection(0);
    ASSERT_EQ(restoredHeader.getObjectCount(), 2u);
    const auto* line = dynamic_cast<const RDDrawingObject*>(restoredHeader.getObjectAt(1));
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->getEndSection(), nullptr);
    EXPECT_EQ(line->getEndSection(), restored->getArea(false)->getSection(1));
    EXPECT_EQ(line->getEndSection()->getShortName(), endName);
    EXPECT_EQ(line->getEndPoint(), (TwipsPoint{100, 80}));
}

// Fields outside the group show its summary: the detail's, and the inner group's footer's with a heading. They would
// go with the summary and never come back; they leave by their own clear, and come back showing the group's summary.
TEST_F(GroupAreaDeletion, FieldsOutsideTheGroupThatShowItsSummaryComeBackShowingIt)
{
    RDFieldDefinition& summary = insertSummaryOf(1);
    report.placeField(detail, summary, {2000, 0, 2900, 200});
    RDSection& innerFooter = *inner.getArea(false)->getSection(0);
    placeHeading(innerFooter, report.placeField(innerFooter, summary, {2000, 0, 2900, 200}), {3000, 0, 3900, 200});
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
    ASSERT_OK(history().undo());
    const RDGroupAreaPair& restored = *report->getGroupAreaPair(0);
    const std::vector<RDFieldDefinition*> summaries = report.fields().getSummariesOf(restored);
    ASSERT_EQ(summaries.size(), 1u);
    for (const RDSection* section : {&detail, &innerFooter}) {
        const auto shows = [&](const auto& object) { return object->getFieldDefinition() == summaries[0]; };
        EXPECT_EQ(std::ranges::count_if(section->objects(), shows), 1);
    }
}

// The group's summary is shown in its footer twice, and one of the two was cleared earlier, which keeps the summary:
// the field that comes back with the footer shows that summary, and no second one is made beside it.
TEST_F(GroupAreaDeletion, ASummaryHeldByAnEarlierClearAndShownInTheGroupIsNotMadeTwice)
{
    RDFieldDefinition& summary = insertSummaryOf(1);
    RDSection& footer = *outer.getArea(false)->getSection(0);
    const RDFieldObject& cleared = report.placeField(footer, summary, {2000, 0, 2900, 200});
    ASSERT_OK(document.doCommand(std::make_unique<RDClearObjectCommand>(document, cleared)));
    const std::size_t summaries = report.fields().fieldsOfKind(FieldKind::summary).size();
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.fields().fieldsOfKind(FieldKind::summary).size(), summaries);
    ASSERT_OK(history().undo());
    EXPECT_EQ(report.fields().getSummariesOf(*report->getGroupAreaPair(0)).size(), 1u);
}

// The group's header area, of one section, is suppressed by a formula, and a later formula follows it among the
// report's: the undo gives the area its formula back at its own place.
TEST_F(GroupAreaDeletion, AnAreasFormulaComesBackAtItsPlaceAmongTheFormulas)
{
    suppressByFormula(*outer.getArea(true));
    giveVisibilityFormula(placeAmount(detail, {0, 0, 900, 200}), L"true");
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// Outside the group its summary is embedded in a text, compared with by a field's highlighting, named by a formula
// that a field shows, or charted by a chart of the report header that draws on the groups: after the undo the report
// saves as before.
TEST_F(GroupAreaDeletion, ATextOutsideTheGroupThatEmbedsItsSummaryComesBackWhole)
{
    RDFieldDefinition& summary = insertSummaryOf(1);
    RDTextObject& text = placeText(detail, L"Total ", {2000, 0, 3900, 200});
    ASSERT_OK(text.getContent()->appendElement(
        std::make_unique<RDFieldElement>(&summary, RDFontColour(text.getFont(), 0), RDFieldFormat())));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

TEST_F(GroupAreaDeletion, AFieldsHighlightingThatComparesWithItsSummaryComesBackWhole)
{
    RDFieldDefinition& summary = insertSummaryOf(1);
    auto item = std::make_unique<FieldValueHighlightingItem>(&summary);
    item->setOperator(HighlightOperator::greater);
    item->setLowerValue(HighlightingValue::createValue(ValueType::number));
    item->setUpperValue(HighlightingValue::createValue(ValueType::number));
    item->setFontColour(RGB(255, 0, 0));
    HighlightingItems items;
    items.push_back(std::move(item));
    RDFieldObject& highlighted = placeAmount(detail, {4000, 0, 4900, 200});
    ASSERT_OK(highlighted.setHighlightingItems(items));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
    ASSERT_OK(history().undo());
    ASSERT_EQ(highlighted.getHighlightingItems().size(), 1u);
    EXPECT_EQ(highlighted.getHighlightingItems()[0]->getComparedField(),
              report.fields().getSummariesOf(*report->getGroupAreaPair(0)).front());
}

TEST_F(GroupAreaDeletion, AFormulaThatNamesItsSummaryComesBackWhole)
{
    insertSummaryOf(1);
    report.placeField(detail,
                      report.addFormula(L"Share", L"{Orders.Amount} / Sum ({Orders.Amount}, {Orders.Customer})"),
                      {5000, 0, 5900, 200});
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

/// The chart interface outlives the report, whose charts free their graphs through it.
struct WithChartGraphs
{
    FakeChartGraphs graphs;
    WithChartGraphs() { graphs.fixedId = 7; }
};

class GroupAreaDeletionWithCharts : public WithChartGraphs, public GroupAreaDeletion
{
protected:
    /// A cross-tab of the amounts by customer at the top left of that section.
    RDCrossTabObject& placeCrossTab(RDSection& section)
    {
        RDCrossTabObject& crossTab =
            report.place(std::make_unique<RDCrossTabObject>(section), section, {0, 300, 2000, 700});
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        return crossTab;
    }

    /// A chart of the cross-tab there.
    void placeChartOf(RDCrossTabObject& crossTab, RDSection& section, const TwipsRect& rect)
    {
        auto style = std::make_unique<RDChartStyle>(&report.definition());
        ASSERT_OK(style->createGraph());
        auto* definition = new RDChartDefinition(
            &report.definition(),
            std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false),
            style.release());
        report.place(std::make_unique<RDChartObject>(section, definition), section, rect);
    }
};

TEST_F(GroupAreaDeletionWithCharts, AChartOfTheGroupsOnItsSummaryComesBackWhole)
{
    RDFieldDefinition& summary = insertSummaryOf(1);
    RDSection& reportHeader = report.section(AreaPairKind::report);
    auto values = std::make_unique<RDGroupValueGridDefinition>(&report.definition());
    values->setAreaPair(reportHeader.getAreaPair());
    ASSERT_OK(values->addCondition(outer.getGroupOptions()));
    values->addSummaryField(&summary);
    auto style = std::make_unique<RDChartStyle>(&report.definition());
    ASSERT_OK(style->createGraph());
    auto* definition = new RDChartDefinition(&report.definition(), std::move(values), style.release());
    report.place(std::make_unique<RDChartObject>(reportHeader, definition), reportHeader, {0, 0, 1500, 400});
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

// The merged section takes the options of a hidden second section, and the chart carried into it shows the section
// again; the undo gives the section its own options back after the chart has gone back.
TEST_F(GroupAreaDeletionWithCharts, MergingTheHiddenSectionOfAChartIntoAShownOneUndoesToTheSavedBytes)
{
    RDSection& header = *outer.getArea(true)->getSection(0);
    RDCrossTabObject& crossTab = placeCrossTab(header);
    report->setSectionHeight(header, std::max(header.getHeight(), header.getLowestObjectBottom()));
    RDArea& footer = *outer.getArea(false);
    RDSection& second = *footer.getSection(1);
    placeChartOf(crossTab, second, {0, 0, 1500, 400});
    report->toggleSectionSuppress(second);
    ASSERT_FALSE(second.getSectionOptions().visible);
    RDSection& first = *footer.getSection(0);
    ASSERT_TRUE(first.getSectionOptions().visible);
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, first, true, false));
    EXPECT_TRUE(first.getSectionOptions().visible);
}

// A cross-tab in the group's header and a chart of it in the group's footer: the chart goes with the cross-tab, once,
// and comes back once, in the footer, when every section of the group is back; the Group Expert's deletion of the
// group, done as it is prepared, undoes as well.
TEST_F(GroupAreaDeletionWithCharts, AChartInTheFooterOfACrossTabInTheHeaderComesBackOnceInItsPlace)
{
    RDSection& header = *inner.getArea(true)->getSection(0);
    RDCrossTabObject& crossTab = placeCrossTab(header);
    RDSection& footer = *inner.getArea(false)->getSection(0);
    placeChartOf(crossTab, footer, {0, 0, 1500, 400});
    for (RDSection* section : {&header, &footer})
        report->setSectionHeight(*section, std::max(section->getHeight(), section->getLowestObjectBottom()));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, inner));
    ASSERT_OK(history().undo());
    const EditedGroup keepTheOuter[] = {
        {.from = &outer, .options = &outer.getGroupOptions(), .values = GroupValues::of(outer)}};
    performAndCheck(std::make_unique<RDChangeGroupsCommand>(document, keepTheOuter));
}

// A cross-tab and its chart moved from the group's header into the page header: the chart still tells its group by
// the group, and the undone deletion of the group gives it the group again.
TEST_F(GroupAreaDeletionWithCharts, AChartMovedOutOfTheGroupWithItsCrossTabHasTheGroupAgainAfterTheUndo)
{
    RDSection& header = *outer.getArea(true)->getSection(0);
    RDCrossTabObject& crossTab = placeCrossTab(header);
    placeChartOf(crossTab, header, {2100, 300, 1500, 400});
    report->setSectionHeight(header, std::max(header.getHeight(), header.getLowestObjectBottom()));
    RDSection& pageHeader = report.section(AreaPairKind::page);
    ASSERT_OK(document.doCommand(
        std::make_unique<RDMoveObjectCommand>(document, crossTab, MoveRequest{.section = &pageHeader, .to = {0, 0}})));
    performAndCheck(std::make_unique<RDDeleteGroupAreaCommand>(document, outer));
}

TEST_F(SectionCommands, TheSectionExpertFoldsStepsOfOneSectionIntoOneMoveAndUndoesEverythingAsOne)
{
    std::vector<RDSection*> sections{&detail};
    for (int index = 1; index < 6; ++index)
        sections.push_back(&appendSection(detailArea(), 300 + index * 10));
    placeText(*sections[5], L"Moved", {0, 0, 800, 200});
    RDSectionOptions hidden(sections[1]->getSectionOptions());
    hidden.visible = false;
    const SectionExpertEdit edits[] = {
        {SectionExpertEdit::Kind::moveUp, &detailArea(), 5},
        {SectionExpertEdit::Kind::moveUp, &detailArea(), 4},
        {SectionExpertEdit::Kind::moveUp, &detailArea(), 3},
        {SectionExpertEdit::Kind::insertAfter, &detailArea(), 0},
    };
    const SectionExpertFormat formats[] = {
        {.area = &detailArea(), .index = 2, .options = hidden, .changed = true},
        // Not changed: no child.
        {.area = &detailArea(), .index = 3, .options = hidden, .changed = false},
    };
    auto command =
        std::make_unique<RDSectionExpertCommand>(document, edits, formats, false, report->settings().kindLayout);
    RDSectionExpertCommand& expert = *command;
    performAndCheck(std::move(command));
    EXPECT_EQ(history().getUndoName(), L"Format Section");
    // One move, one insertion and one format.
    EXPECT_EQ(expert.childCount(), 3u);
    // The section with the text went from index 5 to 2, and the new one after the first pushed it to 3.
    EXPECT_EQ(detailArea().getSection(3), sections[5]);
    EXPECT_EQ(detailArea().getSectionCount(), 7u);
    ASSERT_OK(history().undo());
    for (std::size_t index = 0; index < sections.size(); ++index)
        EXPECT_EQ(detailArea().getSection(index), sections[index]);
}

// The report header, of one section, is suppressed by a formula, and a later formula follows it among the report's.
// The Section Expert inserts a section after it and moves the new one above it: the undo leaves the formulas as they
// were.
TEST_F(SectionCommands, TheSectionExpertsUndoLeavesTheFormulasOfTheSectionsAtTheirPlaces)
{
    RDSection& header = report.section(AreaPairKind::report);
    suppressByFormula(header);
    giveVisibilityFormula(placeAmount(detail, {0, 0, 900, 200}), L"true");
    const RDArea& area = *header.getArea();
    const SectionExpertEdit edits[] = {{SectionExpertEdit::Kind::insertAfter, &area, 0},
                                       {SectionExpertEdit::Kind::moveUp, &area, 1}};
    performAndCheck(std::make_unique<RDSectionExpertCommand>(document, edits, std::span<const SectionExpertFormat>{},
                                                             false, report->settings().kindLayout));
}

TEST_F(SectionCommands, TheSectionExpertSwitchesColumnarAndMultiColumnReportsAndTheirLayout)
{
    RDReportKindLayout current = report->settings().kindLayout;
    RDReportKindLayout wider = current;
    wider.detailWidth = 2880;
    wider.horizontalGap = 144;
    struct Case
    {
        ReportKind kind;
        bool multipleColumns;
        const RDReportKindLayout& layout;
        std::size_t children;
        ReportKind kindAfter;
        Twips widthAfter;
    };
    const Case cases[] = {
        // A columnar report takes the layout record even when it is the one it has.
        {ReportKind::columnar, true, current, 2, ReportKind::multiColumn, current.detailWidth},
        {ReportKind::columnar, true, wider, 2, ReportKind::multiColumn, 2880},
        // Turned off, the layout record stays as it was.
        {ReportKind::multiColumn, false, wider, 1, ReportKind::columnar, current.detailWidth},
        {ReportKind::multiColumn, true, wider, 1, ReportKind::multiColumn, 2880},
        // A label report never changes kind, and takes only a layout that differs.
        {ReportKind::mailingLabel, true, wider, 1, ReportKind::mailingLabel, 2880},
        {ReportKind::mailingLabel, true, current, 0, ReportKind::mailingLabel, current.detailWidth},
        {ReportKind::mailingLabel, false, wider, 0, ReportKind::mailingLabel, current.detailWidth},
    };
    appendSection(detailArea());
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.kind) * 10 + each.multipleColumns);
        report->settings().reportKind = each.kind;
        report->settings().kindLayout = current;
        // One structural edit, so that every case changes the report.
        const SectionExpertEdit edits[] = {{SectionExpertEdit::Kind::insertAfter, &detailArea(), 0}};
        auto command = std::make_unique<RDSectionExpertCommand>(document, edits, std::span<const SectionExpertFormat>{},
                                                                each.multipleColumns, each.layout);
        RDSectionExpertCommand& expert = *command;
        performAndCheck(std::move(command));
        EXPECT_EQ(expert.childCount(), 1 + each.children);
        EXPECT_EQ(report->settings().reportKind, each.kindAfter);
        EXPECT_EQ(report->settings().kindLayout.detailWidth, each.widthAfter);
        ASSERT_OK(history().undo());
        EXPECT_EQ(report->settings().reportKind, each.kind);
    }
}

TEST_F(SectionCommands, FormattingASectionUndoesToItsOldOptions)
{
    RDSectionOptions options(detail.getSectionOptions());
    options.visible = false;
    options.readOnly = true;
    performAndCheck(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true));
    EXPECT_FALSE(detail.getSectionOptions().visible);
    ASSERT_OK(history().undo());
    EXPECT_TRUE(detail.getSectionOptions().visible);
    EXPECT_FALSE(detail.getSectionOptions().readOnly);
}

// In a section that holds its text, and in one that the second text stands out below.
TEST_F(SectionCommands, SwitchingFreeFormPlacementOffLaysGuidelinesOnceAndUndoTakesThemAway)
{
    for (const auto& [section, height] : {std::pair<RDSection*, Twips>{&detail, 800}, {&reportFooter, 400}}) {
        SCOPED_TRACE(height);
        section->setHeight(height);
        placeText(*section, L"first", {0, 0, 800, 200});
        placeText(*section, L"second", {0, 300, 800, 500});
        RDSectionOptions options(section->getSectionOptions());
        ASSERT_TRUE(options.freeFormPlacement);
        options.freeFormPlacement = false;
        performAndCheck(std::make_unique<RDFormatSectionCommand>(document, *section, &options, true));
        EXPECT_GT(section->guidelineCount(), 0u);
        ASSERT_OK(history().undo());
        EXPECT_EQ(section->guidelineCount(), 0u);
        EXPECT_EQ(section->getHeight(), height);
    }
}

// The section's guidelines before the switch come back as they were: the objects that hung on each, in their order,
// and none that only lay on it.
TEST_F(SectionCommands, SwitchingFreeFormPlacementOffAndBackGivesTheOldGuidelinesTheirOwnObjects)
{
    detail.setHeight(800);
    RDTextObject& first = placeText(detail, L"first", {0, 0, 800, 200});
    RDTextObject& second = placeText(detail, L"second", {1000, 0, 1800, 200});
    placeText(detail, L"lying", {0, 400, 800, 600});
    RDGuideline& shared = detail.addGuidelineAt(first.getBaseline().value_or(0));
    ASSERT_TRUE(second.attachToGuideline(shared));
    ASSERT_TRUE(first.attachToGuideline(shared));
    detail.addGuidelineAt(400);
    RDSectionOptions options(detail.getSectionOptions());
    ASSERT_TRUE(options.freeFormPlacement);
    options.freeFormPlacement = false;
    performAndCheck(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true));
}

// A guideline that the section had before keeps the objects that hung on it through the undo.
TEST_F(SectionCommands, SwitchingFreeFormPlacementOffAndBackGivesAnEarlierGuidelineItsObjectsAgain)
{
    detail.setHeight(800);
    placeText(detail, L"first", {0, 100, 800, 300});
    placeText(detail, L"second", {1000, 100, 1800, 300});
    placeText(detail, L"third", {0, 400, 800, 600});
    RDGuideline& guideline = detail.addGuidelineAt(100);
    guideline.attachMatchingObjects();
    ASSERT_EQ(guideline.connections().size(), 2u);
    RDSectionOptions options(detail.getSectionOptions());
    options.freeFormPlacement = false;
    performAndCheck(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true));
    ASSERT_OK(history().undo());
    ASSERT_EQ(detail.guidelineCount(), 1u);
    EXPECT_EQ(detail.guidelineAt(0)->getPosition(), 100);
    EXPECT_EQ(detail.guidelineAt(0)->connections().size(), 2u);
}

// An object that lies on two guidelines and hangs on one of them hangs on that one alone again.
TEST_F(SectionCommands, SwitchingFreeFormPlacementOffAndBackLeavesAnObjectOnTheGuidelinesThatItHungOn)
{
    detail.setHeight(800);
    RDTextObject& text = placeText(detail, L"first", {0, 100, 800, 300});
    detail.addGuidelineAt(100);
    RDGuideline& bottom = detail.addGuidelineAt(300);
    ASSERT_TRUE(text.attachToGuideline(bottom));
    RDSectionOptions options(detail.getSectionOptions());
    options.freeFormPlacement = false;
    performAndCheck(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true));
    ASSERT_OK(history().undo());
    ASSERT_EQ(detail.guidelineCount(), 2u);
    EXPECT_TRUE(detail.guidelineAt(0)->connections().empty());
    EXPECT_EQ(detail.guidelineAt(1)->connections().size(), 1u);
}

// In columns narrower than where a text stands, the guidelines move it down, and the undo gives it back its whole
// rectangle, which a move would fit into the column.
TEST_F(SectionCommands, SwitchingFreeFormPlacementOffAndBackGivesATextOutsideTheColumnItsOwnRectangle)
{
    detail.setHeight(800);
    placeText(detail, L"first", {0, 0, 800, 200});
    const TwipsRect wide{4000, 45, 5200, 245};
    RDTextObject& text = placeText(detail, L"wide", wide);
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportKindCommand>(document, ReportKind::multiColumn)));
    RDReportKindLayout layout = report->settings().kindLayout;
    layout.detailWidth = 1500;
    ASSERT_OK(document.doCommand(std::make_unique<RDSetReportSettingsCommand>(document, layout)));
    ASSERT_LT(detail.getWidth(), wide.right);
    RDSectionOptions options(detail.getSectionOptions());
    ASSERT_TRUE(options.freeFormPlacement);
    options.freeFormPlacement = false;
    ASSERT_OK(document.doCommand(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true)));
    ASSERT_NE(text.getRect().top, wide.top) << "the guidelines did not move the text";
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getRect(), wide);
    ASSERT_OK(history().redo());
    ASSERT_OK(history().undo());
    EXPECT_EQ(text.getRect(), wide);
    options.freeFormPlacement = false;
    performAndCheck(std::make_unique<RDFormatSectionCommand>(document, detail, &options, true));
}

TEST_F(SectionCommands, ASectionLeftAloneByADeletionOrAMergeHasItsPageBreakAgainAfterTheUndo)
{
    RDSection& header = report.section(AreaPairKind::report);
    RDSection& second = appendSection(*header.getArea());
    constexpr auto newPage = FormatPropertyId::newPageBefore;
    RDFormulaFieldDefinition& formula =
        createFormattingFormula(report.fields(), L"PageNumber > 1", getFormatPropertyTemplate(newPage), newPage);
    auto command = std::make_unique<RDSectionFormattingFormulaCommand>(document, &formula, newPage, header);
    report.fields().removeField(formula);
    ASSERT_OK(document.doCommand(std::move(command)));
    giveVisibilityFormula(placeAmount(detail), L"PageNumber > 5");
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<CSCommand>()> make;
    } cases[] = {
        {"delete", [&] { return std::make_unique<RDDeleteSectionCommand>(document, second); }},
        {"merge", [&] { return std::make_unique<RDMergeSectionCommand>(document, header, false, false); }},
        {"merge taking the options",
         [&] { return std::make_unique<RDMergeSectionCommand>(document, header, true, false); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        performAndCheck(each.make());
        ASSERT_OK(history().undo());
        EXPECT_TRUE(header.getSectionOptions().hasFormula(newPage));
        EXPECT_FALSE(header.getArea()->getOptions().hasFormula(newPage));
    }
}

// A section made again takes the lowest number free; the merged one had another.
TEST_F(SectionCommands, UndoingAMergeGivesTheSectionMadeAgainTheNameThatItHad)
{
    RDSection& gone = appendSection(detailArea());
    const RDSection& third = appendSection(detailArea());
    const std::wstring name = const_cast<RDSection&>(third).uniqueName().get();
    ASSERT_NE(name, gone.uniqueName().get());
    report->deleteSection(gone, true);
    performAndCheck(std::make_unique<RDMergeSectionCommand>(document, detail, false, false));
    ASSERT_OK(history().undo());
    ASSERT_EQ(detailArea().getSectionCount(), 2u);
    EXPECT_EQ(detailArea().getSection(1)->uniqueName().get(), name);
}

TEST_F(SectionCommands, FormattingAnAreaPassesItsReadOnlyValueToEverySectionAndUndoPassesTheOldOne)
{
    RDSection& second = appendSection(detailArea());
    RDSectionOptions options(detailArea().getOptions());
    options.readOnly = true;
    // The read-only flags are not part of the saved report: they are judged by what the sections hold.
    ASSERT_OK(document.doCommand(std::make_unique<RDFormatSectionCommand>(document, detail, &options, false)));
    EXPECT_TRUE(detailArea().getOptions().readOnly);
    EXPECT_TRUE(detail.getSectionOptions().inheritedReadOnly);
    EXPECT_TRUE(second.getSectionOptions().inheritedReadOnly);
    ASSERT_OK(history().undo());
    EXPECT_FALSE(detail.getSectionOptions().inheritedReadOnly);
    EXPECT_FALSE(second.getSectionOptions().inheritedReadOnly);
    EXPECT_FALSE(detailArea().getOptions().readOnly);
    ASSERT_OK(history().redo());
    EXPECT_TRUE(second.getSectionOptions().inheritedReadOnly);
}

} // namespace
} // namespace zentyr::test
