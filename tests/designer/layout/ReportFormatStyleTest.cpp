// The report format styles, through the command that sets one: each style lays out a grouped report with a title,
// summaries and lines of the user's own, and undo gives back the saved bytes of before.
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "designer/layout/LayoutMessages.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/ResourceStrings.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSectionOptions.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/guidelines/RDConnection.h"
#include "model/guidelines/RDGuideline.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDDrawingObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "model/NewObjectOptions.h"
#include "model/areas/RDAreaPair.h"
#include "model/objects/text/RDFieldHeadingObject.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/drawing/CSDrawContext.h"
#include "support/propertysets/CSSummaryInfo.h"
#include "tests/designer/commands/CommandFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

namespace zentyr::test {
namespace {

using Style = ReportFormatStyle;

class FormatStyle : public CommandFixture
{
protected:
    FormatStyle()
    {
        document.getSummaryInfo().setTitle(L"Orders by customer");
        RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
        groupFooter = &report.section(AreaPairKind::group, false, 0);
        customer = &report.placeField(detail, report.column(L"Orders.Customer"), {0, 0, 1800, 220});
        amount = &report.placeField(detail, report.column(L"Orders.Amount"), {2000, 0, 3200, 220});
        placeHeading(pageHeader, *customer, {0, 300, 1800, 520});
        placeHeading(pageHeader, *amount, {2000, 300, 3200, 520});
        report.placeField(*groupFooter, report.addSum(report.column(L"Orders.Amount"), &group), {2400, 0, 3400, 220});
        report.placeField(reportFooter, report.addSum(report.column(L"Orders.Amount")), {2400, 0, 3400, 220});
        placeText(reportFooter, loadString(LayoutText::grandTotal), {0, 0, 1200, 220});
        report.placeLine(detail, {0, 230}, {3000, 230});
        report.place(std::make_unique<RDBoxObject>(
                         DrawingLayout{.section = &detail, .start = {0, 0}, .endSection = &detail, .end = {3300, 240}}),
                     detail, {0, 0, 3300, 240});
        document.setModified(false);
    }

    /// Sets the style through the history, checks that undo and redo give the saved bytes back, and leaves it set.
    void restyle(Style style) { performAndCheck(std::make_unique<RDReportFormatStyleCommand>(document, style)); }

    std::vector<RDReportObject*> objectsWhere(const std::function<bool(const RDReportObject&)>& test) const
    {
        std::vector<RDReportObject*> found = report->collectAllObjects();
        std::erase_if(found, [&](const RDReportObject* object) { return !test(*object); });
        return found;
    }

    RDReportObject* special(RDSection& section, SpecialVarType type) const
    {
        for (const auto& object : section.objects()) {
            const auto* field = dynamic_cast<const RDSpecialVarFieldDefinition*>(object->getFieldDefinition());
            if (object->isField() && field && field->getType() == type)
                return object.get();
        }
        return nullptr;
    }

    RDTextObject* grandTotal() const
    {
        for (const auto& object : reportFooter.objects()) {
            auto* text = dynamic_cast<RDTextObject*>(object.get());
            if (text && !object->isFieldHeading() && text->getText() == loadString(LayoutText::grandTotal))
                return text;
        }
        return nullptr;
    }

    std::vector<COLORREF> lineColours(const RDSection& section) const
    {
        std::vector<COLORREF> colours;
        for (const auto& object : section.objects()) {
            if (const auto* line = dynamic_cast<const RDLineObject*>(object.get()))
                colours.push_back(line->getAdornment().borderColour);
        }
        return colours;
    }

    RDSection* groupFooter = nullptr;
    RDFieldObject* customer = nullptr;
    RDFieldObject* amount = nullptr;
};

TEST_F(FormatStyle, EveryStyleLaysOutTheReportAndUndoesToTheSavedBytes)
{
    for (int value = 0; value <= 9; ++value) {
        SCOPED_TRACE(value);
        const auto style = static_cast<Style>(value);
        const std::vector<std::byte> before = saved();
        restyle(style);
        EXPECT_EQ(report->settings().reportFormatStyle, style);

        // The user's line and box are gone; what lines and boxes there are, the style drew.
        for (const RDReportObject* object : objectsWhere([](const RDReportObject& each) { return each.isDrawing(); }))
            EXPECT_NE(object->getRect(), (TwipsRect{0, 230, 3000, 230}));
        for (const RDSection* section : report->sectionOrder())
            EXPECT_TRUE(section->getSectionOptions().freeFormPlacement) << section->getShortName();

        RDReportObject* title = special(pageHeader, SpecialVarType::reportTitle);
        ASSERT_NE(title, nullptr);
        // On the top row, which it holds alone: the column layout aligns it and gives it no column.
        EXPECT_EQ(title->getBaselineGuideline(), pageHeader.guidelineAt(0));
        EXPECT_EQ(title->getFont()->getCharFormat().size, 320);
        EXPECT_TRUE(title->getFont()->isBold());
        ASSERT_NE(special(pageHeader, SpecialVarType::printDate), nullptr);
        ASSERT_NE(special(report.section(AreaPairKind::page, false), SpecialVarType::pageNumber), nullptr);

        const bool keepsTotal = style != Style::trailingBreak && style != Style::table && style != Style::dropTable &&
                                style != Style::executiveTrailingBreak;
        EXPECT_EQ(grandTotal() != nullptr, keepsTotal);
        const bool table = style == Style::table || style == Style::dropTable;
        const auto boxes = objectsWhere([](const RDReportObject& each) { return each.isBox(); });
        EXPECT_EQ(!boxes.empty(), table);

        ASSERT_OK(history().undo());
        EXPECT_TRUE(saved() == before) << difference(saved(), before);
        ASSERT_OK(history().redo());
    }
}

// The title's 16-point font would push its top out of the section: it keeps its row, which moves down, and so stays
// off the print date's row when the rows are made again for the columns; a column's width would cut its text.
TEST_F(FormatStyle, TheTitleKeepsTheWidthOfItsTextOnARowOfItsOwnInEveryStyle)
{
    Printer& printer = *report->getPrinter();
    ASSERT_TRUE(printer.ensureDC());
    for (int value = 0; value <= 9; ++value) {
        SCOPED_TRACE(value);
        const auto style = static_cast<Style>(value);
        restyle(style);
        const RDReportObject* title = special(pageHeader, SpecialVarType::reportTitle);
        const RDReportObject* date = special(pageHeader, SpecialVarType::printDate);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(date, nullptr);
        ASSERT_TRUE(printer.getDC().setFont(title->getFont()));
        EXPECT_GE(title->getWidth(), printer.getDC().getTextExtent(document.getSummaryInfo().getTitle()).width);

        const RDGuideline* row = title->getBaselineGuideline();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row, pageHeader.guidelineAt(0));
        EXPECT_EQ(row->connections().size(), 1u);
        EXPECT_NE(date->getBaselineGuideline(), row);
        EXPECT_GE(date->getPosition().y, title->getRect().bottom);

        // Left at the columns' left edge, or centred over them in the table styles.
        const Twips left = customer->getPosition().x;
        const Twips right = amount->getPosition().x + amount->getWidth();
        if (style == Style::table || style == Style::dropTable)
            EXPECT_NEAR(title->getPosition().x + title->getWidth() / 2, (left + right) / 2, 1);
        else
            EXPECT_EQ(title->getPosition().x, left);
    }
}

// The table's grid runs from the page header to the page footer: the page header makes room for its top only, and is
// as high as the same rows and the room above the headings make it in a style with rules.
TEST_F(FormatStyle, TheTableGridLeavesThePageHeaderTheHeightOfItsRows)
{
    restyle(Style::leadingBreak);
    const Twips standard = pageHeader.getHeight();
    ASSERT_OK(history().undo());
    restyle(Style::table);
    const auto boxes = objectsWhere([](const RDReportObject& each) { return each.isBox(); });
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(boxes.front()->getSection(), &pageHeader);
    EXPECT_EQ(pageHeader.getHeight(), standard);
}

// The first rule of the page header and the top of the table's grid go half a default spacing above the headings:
// the rows, which touch once realigned, make room for them there, so that neither crosses the print date above. The
// second rule prints at the bottom of the section, below every row.
TEST_F(FormatStyle, ThePageHeadersRulesAndGridTopRunBetweenItsRows)
{
    for (const Style style :
         {Style::leadingBreak, Style::trailingBreak, Style::table, Style::executiveLeadingBreak,
          Style::executiveTrailingBreak, Style::shading, Style::redBlueBorder, Style::maroonTealBox}) {
        SCOPED_TRACE(static_cast<int>(style));
        restyle(style);
        const RDReportObject* date = special(pageHeader, SpecialVarType::printDate);
        ASSERT_NE(date, nullptr);
        std::size_t drawn = 0;
        for (const auto& drawing : pageHeader.objects()) {
            const auto* line = dynamic_cast<const RDDrawingObject*>(drawing.get());
            if (!line || line->isExtendToBottomOfSection())
                continue;
            ++drawn;
            const Twips y = line->getRect().top;
            const Twips half = line->getAdornment().lineWidth / 2;
            for (const auto& object : pageHeader.objects()) {
                if (object->isDrawing())
                    continue;
                const TwipsRect outer = object->getOuterRect();
                EXPECT_TRUE(y + half <= outer.top || y - half >= outer.bottom)
                    << y << " crosses " << outer.top << "-" << outer.bottom;
                if (object->isFieldHeading())
                    EXPECT_LT(y, outer.top);
            }
            EXPECT_GT(y, date->getOuterRect().bottom);
        }
        EXPECT_GT(drawn, 0u);
        ASSERT_OK(history().undo());
    }
}

TEST_F(FormatStyle, StandardStyleDoublesTheGrandTotalsBottomLine)
{
    restyle(Style::standard);
    ASSERT_NE(grandTotal(), nullptr);
    EXPECT_EQ(grandTotal()->getAdornment().bottomLineStyle, LineStyle::doubleLine);
    EXPECT_TRUE(grandTotal()->getFont()->isBold());
}

TEST_F(FormatStyle, RedBlueBorderRulesThePageHeaderInRedAndDarkBlue)
{
    restyle(Style::redBlueBorder);
    const std::vector<COLORREF> colours = lineColours(pageHeader);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0], 0x0000FFu);
    EXPECT_EQ(colours[1], 0x080000u);
}

TEST_F(FormatStyle, TableStyleHidesShownGroupHeadersAndKeepsOneGridOverTwoRestyles)
{
    restyle(Style::table);
    const auto boxes = [&] { return objectsWhere([](const RDReportObject& each) { return each.isBox(); }).size(); };
    EXPECT_EQ(boxes(), 1u);
    EXPECT_FALSE(report->getGroupAreaPair(0)->getHeaderArea()->getOptions().showArea);
    restyle(Style::table);
    EXPECT_EQ(boxes(), 1u);
}

// A subreport keeps the lines and boxes that it has, those of a style before included: each restyle adds its own.
TEST_F(FormatStyle, ASubreportKeepsItsLinesAndBoxesAndEachRestyleAddsAGrid)
{
    RDReportDocument& sub = *document.addSubreportDocument();
    RDReportDefinition& subreport = *sub.getReportDefinition();
    subreport.setFieldDatabase(&report.database);
    ASSERT_OK(subreport.initialise());
    ASSERT_OK(sub.createFormulaInterface());
    RDSection& lines = *subreport.getDetailArea()->getHeaderArea()->getSection(0);
    for (const auto& [name, left] : {std::pair{L"Orders.Customer", 0}, std::pair{L"Orders.Amount", 2000}}) {
        RDDatabaseFieldDefinition* column = nullptr;
        ASSERT_OK(subreport.getFieldManager()->findDatabaseField(name, column));
        FieldObjectStyle style{getNewObjectDefaultFont(*subreport.getFontManager(), NewObjectFontKind::field)};
        subreport.insertObject(std::make_unique<RDFieldObject>(&lines, *column, style), lines,
                               TwipsRect{left, 0, left + 1800, 220});
    }
    subreport.insertObject(std::make_unique<RDLineObject>(DrawingLayout{
                               .section = &lines, .start = {0, 230}, .endSection = &lines, .end = {3000, 230}}),
                           lines, {0, 230, 3000, 230});
    const auto count = [&](bool boxes) {
        std::size_t found = 0;
        for (const RDReportObject* object : subreport.collectAllObjects())
            found += boxes ? object->isBox() : object->isLine();
        return found;
    };
    const std::size_t linesBefore = count(false);
    for (const std::size_t grids : {1u, 2u}) {
        ASSERT_OK(sub.doCommand(std::make_unique<RDReportFormatStyleCommand>(sub, Style::dropTable)));
        EXPECT_EQ(count(true), grids);
        EXPECT_GT(count(false), linesBefore);
    }
    ASSERT_OK(sub.history().undo());
    EXPECT_EQ(count(true), 1u);
}

// The name field of an inner group that the details do not show goes right of the outer group's, which stands under
// the column of the field that the outer group goes by.
TEST_F(FormatStyle, AnInnerGroupsNameFieldGoesRightOfTheOuterGroups)
{
    report.addGroup(report.column(L"Orders.Date"));
    restyle(Style::standard);
    const auto nameField = [&](std::size_t level) -> const RDReportObject* {
        const RDFieldDefinition* names = report->getGroupAreaPair(level)->getGroupOptions().getGroupNameField();
        for (const auto& object : report.section(AreaPairKind::group, true, level).objects()) {
            if (object->isField() && object->getFieldDefinition() == names)
                return object.get();
        }
        return nullptr;
    };
    const RDReportObject* outer = nameField(0);
    const RDReportObject* inner = nameField(1);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(outer->getPosition().x, customer->getPosition().x);
    EXPECT_EQ(outer->getWidth(), customer->getWidth());
    EXPECT_GT(inner->getPosition().x, outer->getPosition().x + outer->getWidth());
}

TEST_F(FormatStyle, WithoutATitleTheTitleFieldGoes)
{
    restyle(Style::standard);
    ASSERT_NE(special(pageHeader, SpecialVarType::reportTitle), nullptr);
    document.getSummaryInfo().setTitle(L"");
    restyle(Style::shading);
    EXPECT_EQ(special(pageHeader, SpecialVarType::reportTitle), nullptr);
}

TEST_F(FormatStyle, ALabelReportOnlyGetsItsGuidelines)
{
    report->settings().reportKind = ReportKind::mailingLabel;
    // No object changes its kind, its font or its column: the group's sum, off its column, stays there. (Made afresh,
    // the guidelines may take an object up or down to them.)
    const auto kindsAndFonts = [&] {
        std::vector<std::tuple<std::wstring, std::int32_t, Twips, Twips>> found;
        for (const RDReportObject* object : report->collectAllObjects())
            found.emplace_back(object->getDisplayKindName(), object->getFont() ? object->getFont()->style().weight : 0,
                               object->getPosition().x, object->getWidth());
        return found;
    };
    const auto before = kindsAndFonts();
    restyle(Style::table);
    EXPECT_EQ(kindsAndFonts(), before);
    EXPECT_GT(detail.guidelineCount(), 0u);
}

TEST_F(FormatStyle, GroupSummariesLineUpWithTheirDetailColumn)
{
    restyle(Style::standard);
    const RDReportObject* sum = nullptr;
    for (const auto& object : groupFooter->objects()) {
        if (object->isField() && object->getFieldDefinition()->isSummaryField())
            sum = object.get();
    }
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->getPosition().x, amount->getPosition().x);
    EXPECT_EQ(sum->getWidth(), amount->getWidth());
}

// A group header that already shows the group's name (as Insert Group leaves it) keeps that field as its name field:
// the style looks for the field the group goes by first, and then for its name, before it makes one.
TEST_F(FormatStyle, AGroupHeaderThatShowsTheGroupsNameKeepsThatFieldAndGetsNoSecond)
{
    RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    RDFieldDefinition* names = report->getGroupAreaPair(0)->getGroupOptions().getGroupNameField();
    ASSERT_NE(names, nullptr);
    RDFieldObject& name = report.placeField(groupHeader, *names, {2000, 0, 3800, 220});
    document.setModified(false);
    const auto namesInHeader = [&] {
        return objectsWhere([&](const RDReportObject& each) {
            return each.getSection() == &groupHeader && each.isField() && each.getFieldDefinition() == names;
        });
    };
    for (const Style style : {Style::standard, Style::maroonTealBox}) {
        SCOPED_TRACE(static_cast<int>(style));
        restyle(style);
        EXPECT_THAT(namesInHeader(), testing::ElementsAre(&name));
        EXPECT_TRUE(name.getFont()->isBold());
    }
}

// A field heading is a text object in every respect: one in the report footer that reads "Grand Total:" is the label
// that the style styles or, in the styles without one, takes away.
TEST_F(FormatStyle, AFieldHeadingThatReadsGrandTotalIsTheLabelOfTheStyle)
{
    const std::wstring text = loadString(LayoutText::grandTotal);
    ASSERT_OK(report->deleteObject(*grandTotal(), false));
    RDFieldHeadingObject& heading =
        report.place(RDFieldHeadingObject::createFieldHeading(amount->getName(), reportFooter, text), reportFooter,
                     {0, 0, 1200, 220});
    document.setModified(false);
    const auto labels = [&] {
        return objectsWhere([&](const RDReportObject& each) {
            const auto* label = dynamic_cast<const RDTextObject*>(&each);
            return label && label->getText() == text;
        });
    };
    restyle(Style::standard);
    ASSERT_THAT(labels(), testing::ElementsAre(&heading));
    EXPECT_EQ(heading.getAdornment().bottomLineStyle, LineStyle::doubleLine);
    restyle(Style::trailingBreak);
    EXPECT_THAT(labels(), testing::IsEmpty());
}

TEST_F(FormatStyle, ASummaryLinedUpWithItsColumnLeavesTheVerticalGuidelinesItLeft)
{
    // The summaries stand on a vertical guideline of their own, away from the amount column; lining them up with the
    // column must not leave them hanging on it, or a later move of that guideline (or an undo that puts them back
    // where they lie) would not match what the report holds.
    RDVerticalGuideline& stray = report->addVerticalGuideline(2400);
    for (RDReportObject* object : objectsWhere(
             [](const RDReportObject& each) { return each.isField() && each.getFieldDefinition()->isSummaryField(); }))
        ASSERT_TRUE(object->attachToGuideline(stray));
    for (const Style style : {Style::standard, Style::shading}) {
        SCOPED_TRACE(static_cast<int>(style));
        restyle(style);
        for (const RDReportObject* object : report->collectAllObjects()) {
            for (const RDConnection* connection : object->connections()) {
                const RDGuideline* guideline = connection->getGuideline();
                if (guideline && guideline->isVertical())
                    EXPECT_TRUE(guideline->findXEdge(*object).has_value())
                        << "an object at " << object->getRect().left << " on a guideline at "
                        << guideline->getPosition();
            }
        }
    }
}

TEST_F(FormatStyle, FormattingFormulasOfRemovedAndRestyledObjectsComeBackToTheirPlacesAmongTheFormulas)
{
    // The style removes the line and gives the fields new formats; undo makes their formulas again, which must take
    // the places that the saved references to formulas count.
    RDLineObject& line = report.placeLine(pageHeader, {0, 0}, {3000, 0});
    giveVisibilityFormula(*amount, L"PageNumber > 1");
    giveVisibilityFormula(line, L"PageNumber > 2");
    giveVisibilityFormula(*customer, L"PageNumber > 3");
    restyle(Style::executiveLeadingBreak);
}

// The style's undo makes a removed object again from its copy, which holds the repository's id and not its version.
TEST_F(FormatStyle, AnObjectOfTheRepositoryThatTheStyleRemovesComesBackWithItsIdAndVersion)
{
    RDLineObject& line = report.placeLine(pageHeader, {0, 0}, {3000, 0});
    line.setRepositoryLink({.objectId = L"Shared.Rule", .version = 4});
    restyle(Style::executiveLeadingBreak);
    ASSERT_TRUE(
        objectsWhere([](const RDReportObject& each) { return !each.getRepositoryLink().objectId.empty(); }).empty())
        << "the style keeps the line";
    ASSERT_OK(history().undo());
    const std::vector<RDReportObject*> shared =
        objectsWhere([](const RDReportObject& each) { return !each.getRepositoryLink().objectId.empty(); });
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared.front()->getRepositoryLink().objectId, L"Shared.Rule");
    EXPECT_EQ(shared.front()->getRepositoryLink().version, 4u);
}

// A guideline may hold an object inside a cross-tab; the guidelines' copy names only the cross-tab, and the tie must
// still come back to the object inside after undo and redo.
TEST_F(FormatStyle, AGuidelineTiedToAnObjectInsideACrossTabKeepsItThroughUndoAndRedo)
{
    RDSection& header = report.section(AreaPairKind::report, true);
    const RDCrossTabObject& crossTab = placeCrossTabIn(header);
    RDReportObject* inside = nullptr;
    crossTab.forEachContainedObject([&](RDReportObject& object) {
        if (!inside && locateInReport(&object).column != RDObjectLocator::none)
            inside = &object;
    });
    ASSERT_NE(inside, nullptr);
    const RDObjectLocator place = locateInReport(inside);
    ASSERT_TRUE(place.isInsideGrid());
    header.addGuidelineAt(inside->getPosition().y + inside->getHeight()).connect(inside);
    document.setModified(false);

    const auto tiesInside = [&] {
        std::size_t ties = 0;
        for (std::size_t index = 0; index < header.guidelineCount(); ++index)
            for (const auto& connection : header.guidelineAt(index)->connections())
                ties += locateInReport(connection->getObject()) == place;
        return ties;
    };
    restyle(Style::standard);
    const std::size_t afterStyle = tiesInside();
    ASSERT_OK(history().undo());
    EXPECT_EQ(tiesInside(), 1u);
    ASSERT_OK(history().redo());
    EXPECT_EQ(tiesInside(), afterStyle);
}

// Made afresh, a section's guidelines may take the rows below a text up or down to them, and a cross-tab there with
// them: its rows, columns and cells go along, where the do, its undo and its redo put the cross-tab alike.
TEST_F(FormatStyle, ACrossTabTakenUpWithTheRowsAboveItTakesItsCellsAlong)
{
    report->settings().reportKind = ReportKind::mailingLabel;
    RDSection& header = report.section(AreaPairKind::report, true);
    RDSectionOptions rowsPlaced;
    rowsPlaced.assign(header.getSectionOptions());
    rowsPlaced.freeFormPlacement = false;
    header.setSectionOptions(rowsPlaced);
    placeText(header, L"Sales by region", {0, 650, 1800, 870});
    RDCrossTabObject& crossTab = placeCrossTabIn(header);
    crossTab.setRect(crossTab.getRect().movedBy({0, 1000}));
    report->setSectionHeight(header, crossTab.getOuterRect().bottom, false);
    document.setModified(false);

    // Each object inside as it stands from the cross-tab's corner.
    const auto offsetsInside = [&] {
        std::vector<TwipsSize> offsets;
        const TwipsPoint corner = crossTab.getPosition();
        crossTab.forEachContainedObject([&](const RDReportObject& object) {
            offsets.push_back({object.getPosition().x - corner.x, object.getPosition().y - corner.y});
        });
        return offsets;
    };
    const auto inside = offsetsInside();
    ASSERT_FALSE(inside.empty());
    const Twips top = crossTab.getPosition().y;
    restyle(Style::shading);
    ASSERT_NE(crossTab.getPosition().y, top) << "the guidelines left the cross-tab where it was";
    EXPECT_EQ(offsetsInside(), inside);
}

// A guideline names what hangs on it by the object's index in its section. The table style deletes the grand total's
// label, which hung on the total's guideline, and hangs the text after it, which then has the label's index, there at
// the same baseline: the guidelines' copy reads as before, and undo must still tie the label again and not the text.
TEST_F(FormatStyle, AGuidelineWhoseObjectTheStyleDeletesHoldsItAgainAfterUndo)
{
    restyle(Style::table);
    ASSERT_EQ(grandTotal(), nullptr);
    RDReportObject& total = *reportFooter.getObjectAt(0);
    RDGuideline* guideline = total.getBaselineGuideline();
    ASSERT_NE(guideline, nullptr);
    RDTextObject& label = placeText(reportFooter, loadString(LayoutText::grandTotal),
                                    TwipsRect::at({0, total.getPosition().y}, {1200, total.getHeight()}));
    RDTextObject& note =
        placeText(reportFooter, L"Note", TwipsRect::at({5000, total.getPosition().y}, {1000, total.getHeight()}));
    while (!note.connections().empty())
        note.detachFromGuideline(*note.connections().front()->getGuideline());
    if (label.getBaselineGuideline() != guideline)
        ASSERT_TRUE(label.attachToGuideline(*guideline));
    ASSERT_EQ(guideline->connections().back()->getObject(), &label);
    ASSERT_EQ(reportFooter.indexOfObject(&label) + 1, reportFooter.indexOfObject(&note));
    const std::size_t place = reportFooter.indexOfGuideline(*guideline);
    document.setModified(false);

    // The saved bytes before, after undo and after redo.
    restyle(Style::table);
    EXPECT_EQ(grandTotal(), nullptr);
    EXPECT_EQ(reportFooter.guidelineAt(place)->connections().back()->getObject(), &note);
}

} // namespace
} // namespace zentyr::test
