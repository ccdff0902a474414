// The undo oracle: from a printed seed, random sequences of object commands on reports with groups and a subreport,
// then undone one at a time. After each undo the report saves byte for byte as it did before that command; after
// redoing all of them it saves as it did at the end; a command that fails leaves the report as it was.
//
// ZENTYR_UNDO_ORACLE_SEED chooses the first round's seed (the suite's own round is a fixed one);
// ZENTYR_UNDO_ORACLE_ROUNDS and ZENTYR_UNDO_ORACLE_STEPS make it longer. Each round stands alone: a failing round
// shows again when its own seed is run as the only round. ZENTYR_UNDO_ORACLE_TRACE lists the commands of a round that
// fails, the one whose undo or redo failed marked. ZENTYR_UNDO_ORACLE_FONT_LIMITS=0 leaves out the steps that give a
// command few fonts.
#include "designer/UnboundFields.h"
#include "designer/commands/charts/RDEditChartCommand.h"
#include "designer/links/LinkFormulaEdits.h"
#include "designer/links/RDSubreportLinkCommand.h"
#include "model/NewObjectOptions.h"
#include "parameters/links/LinkParameters.h"
#include "parameters/links/RDPromptingVarLinkObject.h"
#include "designer/commands/formulas/AlertCommands.h"
#include "designer/commands/charts/ChartCommands.h"
#include "designer/commands/groups/RDDeleteGroupAreaCommand.h"
#include "designer/commands/formulas/CustomFunctionCommands.h"
#include "fields/RDCustomFunctionFieldDefinition.h"
#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/format/FormattingFormulaCommands.h"
#include "formats/GeneratedFormulaText.h"
#include "designer/commands/formulas/RunningTotalCommands.h"
#include "fields/kinds/RDRunningTotalFieldDefinition.h"
#include "designer/commands/groups/GroupCommands.h"
#include "designer/commands/sections/GuidelineCommands.h"
#include "designer/commands/formulas/FormulaCommands.h"
#include "designer/commands/formulas/SQLExpressionCommands.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/alerts/RDReportAlert.h"
#include "designer/commands/format/HighlightingCommands.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/formulas/ParameterCommands.h"
#include "designer/RDEditFormulaCommand.h"
#include "designer/commands/grids/GridFormatGroups.h"
#include "designer/commands/grids/RDFormatCrossTabCommand.h"
#include "model/crosstab/CrossTabDescription.h"
#include "formula/FormulaKind.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "designer/commands/format/RDAlignmentCommand.h"
#include "designer/commands/objects/RDChangeAdornmentCommand.h"
#include "designer/commands/groups/RDChangeSummaryCommand.h"
#include "designer/commands/objects/RDClearObjectCommand.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "framework/DataObject.h"
#include "model/objects/ObjectClipboard.h"
#include "designer/commands/objects/RDObjectBatchCommand.h"
#include "designer/commands/text/RDEditTextCommand.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/format/RDFormatSubreportObjectCommand.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/text/RDFieldElement.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "designer/commands/format/RDFormatDrawingObjectCommand.h"
#include "designer/commands/groups/RDGroupSortCommand.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/report/RDReportFormatStyleCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/commands/sections/RDSectionExpertCommand.h"
#include "designer/commands/sections/RDSectionHeightCommand.h"
#include "designer/commands/groups/SummaryInsertCommands.h"
#include "designer/RDAreaHideCommand.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/commands/report/ReportOptionCommands.h"
#include "model/groups/RDSortField.h"
#include "formats/field/RDFieldFormat.h"
#include "model/ReportSettings.h"
#include "model/definition/GridObjects.h"
#include "model/areas/RDArea.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/guidelines/RDGuideline.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "database/DBDatabaseDefinition.h"
#include "pages/fonts/FontManager.h"
#include "support/files/CSMemFile.h"
#include "support/streams/CSRecordStream.h"
#include "tests/designer/commands/CommandFixture.h"
#include "tests/harness/TempFolder.h"
#include "tests/model/chart/FakeChartGraphs.h"
#include "model/chart/ChartDefaultTitles.h"
#include "model/chart/RDChartDefinition.h"
#include "model/chart/RDChartObject.h"
#include "model/chart/RDChartStyle.h"
#include "model/chart/RDAnalysisObjectDefinition.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/crosstab/RDCrossTabObject.h"
#include "model/grid/RDGridCell.h"
#include "model/grid/RDGridColumn.h"
#include "model/grid/RDGridRow.h"
#include "support/drawing/NoBackColour.h"
#include "model/grid/ObjectInGridFmtOptions.h"
#include "fields/kinds/RDSummaryFieldDefinition.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <string_view>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

namespace zentyr::test {
namespace {

// Unset and empty both give the fallback. Text that is set but does not start with a number reads
// as 0, so "40" gives 40 and "0" gives 0 instead of the fallback, which is what lets a setting of
// 0 switch something off.
unsigned long readSetting(const wchar_t* name, unsigned long fallback)
{
    const wchar_t* value = _wgetenv(name);
    return value && *value ? std::wcstoul(value, nullptr, 10) : fallback;
}

/// What the last command made was about, for the message of a failure.
std::string lastTarget;

/// The commands that failed while the font manager gave few fonts, each then judged to have left the report as it was.
std::size_t failedWithFewFonts = 0;

/// Set by a maker whose command clears a text that shows fields: its doing makes the history forget every earlier
/// step, and with them what only they kept, so the round forgets them before it takes the form before the command.
bool forgetsHistory = false;

/// Whether clearing the object makes the history forget.
bool showsFields(const RDReportObject& object)
{
    // Both conditions count: a field object is no text, and a text of plain words has no embedded
    // field, so clearing either leaves the history alone. The "embed group names" row is one that
    // makes texts which answer yes here.
    return object.isText() && object.hasEmbeddedField();
}

/// The ASCII names of the round's objects and sections as the failure messages print them.
std::string narrow(const std::wstring& text)
{
    // Turns every wide character into one byte, which keeps the text readable only as long as it
    // is ASCII. The names that the makers give, such as "N3" or "Renamed1", keep to that.
    return {text.begin(), text.end()};
}

/// "Text in GH1 at 100,20 1000x200"
std::string describe(const RDReportObject& object)
{
    // The names are kept in locals so that begin() and end() below belong to the same string;
    // calling the getter twice could give iterators of two different temporaries.
    const std::wstring kind = object.getDisplayKindName();
    const std::wstring section = object.getSection()->getShortName();
    std::ostringstream text;
    // Gives for example "Text in GH1 at 100,20 1000x200 of a section 300 high". The section is
    // used without a check, so the object must lie in one. The section's height is included
    // because moves and resizes may change it.
    text << std::string(kind.begin(), kind.end()) << " in " << std::string(section.begin(), section.end()) << " at "
         << object.getRect().left << "," << object.getRect().top << " " << object.getWidth() << "x"
         << object.getHeight() << " of a section " << object.getSection()->getHeight() << " high";
    return text.str();
}

/// Whether inserted fields may come with headings, which bring vertical guidelines.
bool withHeadings()
{
    // On unless the setting says 0. The callers draw their random number before they ask this, so
    // switching headings off does not shift the later draws of a round.
    return readSetting(L"ZENTYR_UNDO_ORACLE_HEADINGS", 1) != 0;
}

/// A new style of a subtype as the chart makers leave one: its graph shows the style's look, so that a style read back
/// from the graph is the same. Null when no graph can be made.
std::unique_ptr<RDChartStyle> newChartStyle(RDReportDefinition& report, std::int32_t subtype)
{
    // The graph has to exist before the look is set, because refreshGraph carries the look over to
    // it. Callers must be ready for null.
    auto style = std::make_unique<RDChartStyle>(&report);
    if (failed(style->createGraph()))
        return nullptr;
    // The kind is the subtype without its last digit: subtype 51 gives kind 5, 30 gives kind 3 and
    // 0 gives kind 0. makeEditChart uses the same rule on the graph's side, so the two agree.
    style->look().kind = subtype / 10;
    style->look().subtype = subtype;
    style->refreshGraph();
    return style;
}

/// One report of the round: two groups, a subreport with objects of its own, a cross-tab with a chart drawn from it,
/// a chart of the groups' values, and objects of several kinds everywhere.
class OracleReport
{
public:
    // Keeps a reference to the round's generator, which must outlive this object. The contents
    // depend on the order of the draws made here, so a step added or moved changes the report that
    // every seed gives.
    explicit OracleReport(std::mt19937& random) : m_random(random)
    {
        // Each save would otherwise store a chart's graph under a new id.
        graphs.fixedId = 7;
        // The groups come before fill(), which walks the sections that exist at that moment;
        // groups added later would have empty headers and footers.
        report.addGroup(report.column(L"Orders.Customer"));
        report.addGroup(report.column(L"Orders.Date"));
        // The subreport reads the main report's database, so the same column names can be looked
        // up in both documents. The database is set before initialise(), and fill() needs the
        // initialised definition.
        sub.getReportDefinition()->setFieldDatabase(&report.database);
        EXPECT_OK(sub.getReportDefinition()->initialise());
        EXPECT_OK(sub.createFormulaInterface());
        sub.setReportName(L"Lines");
        // The main report is filled first and the subreport second, from the same generator;
        // swapping them would give both other contents for the same seed.
        fill(*report.document);
        fill(sub);
        LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
        // The object refers to its document by the subdocument number, so the subreport document
        // had to be added to the main one beforehand. The member initialiser of sub does that
        // before the constructor's body runs.
        auto object =
            std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber());
        RDSubreportObject& placed = report.place(std::move(object), report.detail(), {0, 600, 3000, 900});
        // Starts with a link list that is empty. The "subreport link" row fills it, and can take a
        // link away once there is one.
        placed.setLinks(std::make_unique<RDSubreportPromptingVarLinkObject>());
        // Comes after fill(), so that the grid, the charts and the picture are added on top of the
        // random objects and the section heights are raised once more to hold them.
        placeGrids();
        placePicture();
        // Building the report is no command. Clearing the flag makes the round start from a
        // document that counts as unmodified.
        report.document->setModified(false);
    }

    // Declared before the report and therefore destroyed after it, so the graphs' maker is still
    // there while the charts of the report go.
    FakeChartGraphs graphs;
    TestReport report;
    // Bound to the document that the main report owns. It stays bound after the subreport's object
    // has been cleared, which is why anyDocument() asks subObject() before it offers this
    // document.
    RDReportDocument& sub = *report.document->addSubreportDocument();
    // Numbers the names that "format subreport" gives. It goes up only when that row draws a new
    // name, so the names run Lines1, Lines2 and so on.
    int renames = 0;

    /// The main report's records, then those of the subreport's sections, which hold its objects.
    std::vector<std::byte> saved() const
    {
        // Gives whatever was written even when the save fails, so a result is only worth comparing
        // while saveFailure is still ok. The first failure is kept and later ones do not replace
        // it, because the first one points at the command that caused it.
        std::vector<std::byte> bytes;
        if (const Status status = save(bytes); failed(status) && succeeded(saveFailure))
            saveFailure = status;
        return bytes;
    }

    /// The first failure of a save, which the round reports with the command that came before it.
    mutable Status saveFailure = Status::ok;

    Status save(std::vector<std::byte>& bytes) const
    {
        CSMemFile file;
        CSRecordStream stream(file, defaultRecordVersion);
        // The options are set before anything is written, since they decide how the records come
        // out. The same options are used for the subreport's stream further down.
        stream.options() = contentsRecordOptions;
        // Unmasked, a difference can be read where it lies.
        stream.options().masked = !_wgetenv(L"ZENTYR_UNDO_ORACLE_PLAIN");
        stream.setDocument(report.document.get());
        // The status is held back and not returned at once, so that the session below is ended
        // after a failed write too.
        const Status written = report.definition().writeRecords(stream);
        // A save hands the session of the report's database to the query engine, which the document's save
        // finishes afterwards.
        report.definition().getDatabaseDefinition()->endSessionSave();
        RETURN_IF_ERROR(written);
        // Records may still be in the stream's buffer. The bytes are taken from the file after the
        // flush, or the end of the report would be absent from the comparison.
        RETURN_IF_ERROR(stream.flushBuffer());
        bytes = file.detach();
        // The subreport's sections too fail the save, which then names the command before it.
        CSMemFile subFile;
        // A second file and stream of its own, with the options copied, so that masking is the
        // same for both halves when a plain dump is asked for.
        CSRecordStream subStream(subFile, defaultRecordVersion);
        subStream.options() = stream.options();
        subStream.setDocument(&sub);
        // Sections are written in their order, so two of them changing places shows up as a
        // difference even when their contents are the same.
        for (const RDSection* section : sub.getReportDefinition()->sectionOrder())
            RETURN_IF_ERROR(section->writeRecords(subStream));
        RETURN_IF_ERROR(subStream.flushBuffer());
        const std::vector<std::byte> subBytes = subFile.detach();
        // The subreport's bytes follow the main report's. With a main part of 3000 bytes, a
        // difference reported at byte 3200 lies 200 bytes into the subreport's sections. They are
        // written whether or not the report still holds the subreport's object.
        bytes.insert(bytes.end(), subBytes.begin(), subBytes.end());
        return Status::ok;
    }

    // Gives 0 to count - 1, so pick(5) gives 0 to 4. The count must be at least 1, because the
    // distribution needs an upper bound that is not below the lower one; callers test for an empty
    // list first.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_random); }
    /// The round's own count of the names that a maker has given, so that a round names its new fields and objects
    /// the same way whichever rounds ran before it.
    int& counter(const std::string& series) { return m_counters[series]; }
    std::mt19937& random() { return m_random; }
    // The upper bound is included, unlike that of pick(): anyTwips(100) gives 0 to 100, both ends
    // possible.
    Twips anyTwips(Twips most) { return std::uniform_int_distribution<Twips>(0, most)(m_random); }

    /// The subreport only while the report holds it: a subreport whose object has been cleared is edited no more.
    RDReportDocument& anyDocument() { return pick(4) == 0 && subObject() ? sub : *report.document; }

    /// The object of the subreport with objects of its own, or null when it has gone.
    RDSubreportObject* subObject() const
    {
        // Compares the document, not the name, since "format subreport" can rename it and "insert
        // subreport" adds others. Searching anew on every call means that an undo or a clear needs
        // no bookkeeping here.
        for (RDReportObject* object : report.definition().collectAllObjects())
            if (auto* subreport = dynamic_cast<RDSubreportObject*>(object);
                subreport && subreport->getSubreportDocument() == &sub)
                return subreport;
        return nullptr;
    }

    RDSection& anySection(RDReportDocument& document)
    {
        // The list must not be empty. The order is read afresh each time, because commands insert,
        // delete and move sections between the steps.
        const auto& order = document.getReportDefinition()->sectionOrder();
        return *order[static_cast<std::size_t>(pick(static_cast<int>(order.size())))];
    }

    /// A field or text object lying directly in a section, or null when the document has none.
    RDReportObject* anyObject(RDReportDocument& document, bool fieldsAndTextsOnly = false)
    {
        // Subreports are left out whatever the flag says; they have rows of their own. Without the
        // flag everything else is offered, including lines, boxes, charts, cross-tabs and
        // pictures; with it only fields and texts are.
        std::vector<RDReportObject*> objects = document.getReportDefinition()->collectAllObjects();
        std::erase_if(objects, [&](const RDReportObject* object) {
            return object->isSubreport() || (fieldsAndTextsOnly && !object->isField() && !object->isText());
        });
        // An empty list gives null without a draw, so how many numbers a step uses depends on what
        // the report holds at the time.
        return objects.empty() ? nullptr : objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
    }

    /// The different objects of `tries` picks, of those that `keep` accepts.
    std::vector<RDReportObject*> anyObjects(RDReportDocument& document, int tries, bool fieldsAndTextsOnly,
                                            bool (*keep)(const RDReportObject&) = nullptr)
    {
        // May return fewer objects than tries, or none. Three tries that pick A, B and A give A
        // and B, and a pick that keep refuses is spent and not replaced.
        std::vector<RDReportObject*> objects;
        for (int index = 0; index < tries; ++index) {
            RDReportObject* object = anyObject(document, fieldsAndTextsOnly);
            // The search for duplicates matters because the commands take these as a selection,
            // where the same object twice would be changed twice.
            if (object && (!keep || keep(*object)) && std::ranges::find(objects, object) == objects.end())
                objects.push_back(object);
        }
        return objects;
    }

    /// A cross-tab of the main report and a description filled from it; null when there is none.
    RDCrossTabObject* anyCrossTabDescribed(CrossTabDescription& description)
    {
        RDCrossTabObject* crossTab = anyCrossTab();
        // A cross-tab whose description cannot be filled counts as none, so callers need to test
        // just the returned pointer before they use the description.
        return crossTab && succeeded(crossTab->crossTabDefinition().fillDescription(description)) ? crossTab : nullptr;
    }

    RDCrossTabObject* anyCrossTab()
    {
        // Collected anew on each call, so cross-tabs that "insert cross-tab" or "paste" added are
        // offered as well, and cleared ones are not.
        std::vector<RDCrossTabObject*> found;
        for (RDReportObject* object : report.definition().collectAllObjects())
            if (RDCrossTabObject* crossTab = object->asCrossTab())
                found.push_back(crossTab);
        return found.empty() ? nullptr : found[static_cast<std::size_t>(pick(static_cast<int>(found.size())))];
    }

private:
    // Places one chart over the given values. The chart is built by hand, without a command, so
    // the steps that an insertion would take are repeated here.
    RDChartObject& placeChart(RDSection& section, std::unique_ptr<RDValueGridDefinitionBase> values)
    {
        std::unique_ptr<RDChartStyle> style = newChartStyle(report.definition(), 0);
        EXPECT_TRUE(style);
        // Items placed by hand, which a move into another area pair lays out again.
        FakeChartGraphs::graphOf(style->getGraph()).placed = "legend";
        // The style passes to the definition, and the definition to the chart object made two
        // lines below. The plain pointer is kept only to set the titles afterwards, while the
        // chart owns the definition.
        auto* definition = new RDChartDefinition(&report.definition(), std::move(values), style.release());
        // The place is random, 0 to 5000 across and 0 to 100 down, and the size is fixed at 1500
        // by 400. The chart may therefore reach below its section until placeGrids() raises the
        // height.
        const TwipsRect rect = TwipsRect::at({anyTwips(5000), anyTwips(100)}, {1500, 400});
        RDChartObject& chart = report.place(std::make_unique<RDChartObject>(section, definition), section, rect);
        // As an insertion leaves it: the titles made from the data, and the graph showing the subtitle.
        refreshDefaultTitles(*definition);
        // Copied after refreshDefaultTitles has made the subtitle. In the other order the graph
        // would show the old text and differ from the style's look.
        FakeChartGraphs::graphOf(chart.getChartStyle()->getGraph()).subtitle =
            chart.getChartStyle()->look().title(ChartTitle::subtitle);
        return chart;
    }

    void placeGrids()
    {
        // The cross-tab must be in place first, because the first chart's values are built from a
        // pointer to it.
        RDSection& header = report.section(AreaPairKind::report);
        auto made = std::make_unique<RDCrossTabObject>(header);
        RDCrossTabObject& crossTab = report.place(std::move(made), header, {0, 0, 2000, 400});
        EXPECT_OK(crossTab.addRow(report.column(L"Orders.Customer")));
        EXPECT_OK(crossTab.addSummarizedField({.field = &report.column(L"Orders.Amount")}));
        // One chart takes its values from the cross-tab and sits in the report footer, so clearing
        // the grid concerns an object in another section too.
        placeChart(report.section(AreaPairKind::report, false),
                   std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), &crossTab, 0, 0, false));
        // Index 1 is the second of the two groups that the constructor added. The other chart goes
        // into the first section of its header and draws the group's values instead of the grid's.
        RDGroupAreaPair& inner = *report->getGroupAreaPair(1);
        placeChart(*inner.getArea(true)->getSection(0),
                   std::make_unique<RDGroupValueGridDefinition>(&report.definition()));
        // Raises each section that is too low and lowers none: a section 300 high whose lowest
        // object ends at 480 becomes 480, and one 900 high stays 900.
        for (RDSection* section : report.definition().sectionOrder())
            report.definition().setSectionHeight(*section,
                                                 std::max(section->getHeight(), section->getLowestObjectBottom()));
    }

    /// A picture in the report footer, for the commands that crop and scale pictures.
    void placePicture()
    {
        // The item is made and loaded before the object that takes it over. The picture comes from
        // the fixtures, so its natural size is the same in every round.
        auto item = std::make_unique<RDOleItem>(*report.document);
        EXPECT_OK(item->createFromPictureFile(fixturePath(L"pictures\\colour.png")));
        RDSection& footer = report.section(AreaPairKind::report, false);
        auto object = std::make_unique<RDOleObject>(&footer, std::move(item));
        // A picture that gives no natural size gets 360 by 360, so that the crop and scale
        // commands have something with an extent to work on.
        const TwipsSize size = object->getNaturalSize().value_or(TwipsSize{360, 360});
        report.place(std::move(object), footer, TwipsRect::at({6000, 0}, size));
        // Done here again because this runs after the heights were settled in placeGrids(), and
        // the picture may reach further down than anything already in the footer.
        report.definition().setSectionHeight(footer, std::max(footer.getHeight(), footer.getLowestObjectBottom()));
    }

    // Gives one document its parameters and fills every section with random objects. It is called
    // for the main report and for the subreport, so both offer targets of the same sorts.
    void fill(RDReportDocument& document)
    {
        RDReportDefinition& definition = *document.getReportDefinition();
        RDFieldManager& fields = *definition.getFieldManager();
        const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"};
        // Parameters for the parameter commands, which edit and rename them.
        for (const wchar_t* name : {L"Flag1", L"Flag2", L"Region"}) {
            RDPromptingVarFieldDefinition* parameter = nullptr;
            EXPECT_OK(fields.addPromptingVarField(name, {.valueType = ValueType::boolean, .isPlacedInGroup = true},
                                                  parameter));
        }
        for (RDSection* section : definition.sectionOrder()) {
            // Every section gets two to five objects, so none starts out empty.
            const int count = 2 + pick(4);
            for (int index = 0; index < count; ++index) {
                // Left 0 to 6000, top 0 to 150, width 800 to 1600 and height 200. Objects may
                // overlap, which gives the "order" row something to change.
                const TwipsRect rect = TwipsRect::at({anyTwips(6000), anyTwips(150)}, {800 + anyTwips(800), 200});
                // About one in three is a text that reads "Label"; the others are fields of one of
                // the three columns.
                if (pick(3) == 0) {
                    definition.insertObject(RDTextObject::createTextObject(*section, L"Label"), *section, rect);
                    continue;
                }
                const wchar_t* columnName = columns[pick(3)];
                RDDatabaseFieldDefinition* column = nullptr;
                EXPECT_OK(fields.findDatabaseField(columnName, column));
                // The default font comes from the font manager of the document being filled, since
                // the subreport has its own definition.
                const FieldObjectStyle style{
                    getNewObjectDefaultFont(*definition.getFontManager(), NewObjectFontKind::field)};
                auto field = std::make_unique<RDFieldObject>(section, *column, style);
                // The first object of a section, when a field, comes from the repository and can be disconnected.
                if (index == 0)
                    field->setRepositoryLink({.objectId = std::wstring(L"Shared.") + columnName, .version = 1});
                // Objects go straight into the definition, not through commands, so the history is
                // empty when the round begins.
                definition.insertObject(std::move(field), *section, rect);
            }
            // As the designer leaves them: no object sticks out below its section.
            definition.setSectionHeight(*section, std::max(section->getHeight(), section->getLowestObjectBottom()));
            // Some sections have a guideline on the top of one of their objects, which the objects there hang on.
            if (pick(2) == 0 && !section->objects().empty()) {
                // The reference is to an object that the section owns, and its top decides the
                // guideline's place; the objects matching that position are attached with it.
                // About half the sections get such a guideline.
                const RDReportObject& object =
                    *section->objects()[static_cast<std::size_t>(pick(static_cast<int>(section->objects().size())))];
                section->addGuidelineAt(object.getRect().top).attachMatchingObjects();
            }
        }
    }

    // A reference, not a copy: the picks for the contents and those for the commands come from one
    // sequence, which a single seed decides.
    std::mt19937& m_random;
    // A series starts at 0 the first time it is asked for. Being a map, it keeps the references
    // that counter() gave out valid when other series are added.
    std::map<std::string, int> m_counters;
};

/// Any chart of the main report, or null when it has none.
RDChartObject* anyChart(OracleReport& oracle)
{
    // Charts are sought through asChart(), so inserted and pasted ones count along with the two
    // placed at the start. The subreport's charts are not offered.
    std::vector<RDReportObject*> charts = oracle.report.definition().collectAllObjects();
    std::erase_if(charts, [](const RDReportObject* object) { return !object->asChart(); });
    if (charts.empty())
        return nullptr;
    return charts[static_cast<std::size_t>(oracle.pick(static_cast<int>(charts.size())))]->asChart();
}

/// One kind of command: a row makes one from the report as it stands, or null when the report offers no target.
struct CommandKind
{
    // Appears in the failure messages, and is the word that ZENTYR_UNDO_ORACLE_SKIP matches, so it
    // should be unique and hold no comma. A Step keeps the pointer, which the string literals of
    // the table allow.
    const char* name;
    // May return null, and then the round goes on to its next step. Makers report what they aim at
    // through lastTarget and, where needed, forgetsHistory; runRound resets both before the call.
    std::function<std::unique_ptr<CSCommand>(OracleReport&)> make;
};

// The rows by what their command works on. The round picks that first (the report or the subreport, then an object,
// a section, a cross-tab or a chart), in the same order for every row, and a row with nothing to work on makes no
// command; the row's maker is given what was picked.

template <class Make>
CommandKind inDocument(const char* name, Make make)
{
    // Wraps a maker that finds its own target within the picked document. The draw for the
    // document comes before the draws of the maker itself.
    return {name, [make](OracleReport& oracle) { return make(oracle, oracle.anyDocument()); }};
}

// Draws the document, then one of its sections. Such a row has a target on every call, though its
// maker can still give null, as "move guideline" does for a section without guidelines.
template <class Make>
CommandKind inSection(const char* name, Make make)
{
    return {name, [make](OracleReport& oracle) {
                RDReportDocument& document = oracle.anyDocument();
                return make(oracle, document, oracle.anySection(document));
            }};
}

template <class Make>
CommandKind onObject(const char* name, Make make, bool fieldsAndTextsOnly = false)
{
    // The return type is written out so that the null case and the maker's result both become a
    // command pointer. The maker is not called without an object, so it can use the pointer
    // untested.
    return {name, [make, fieldsAndTextsOnly](OracleReport& oracle) -> std::unique_ptr<CSCommand> {
                RDReportDocument& document = oracle.anyDocument();
                RDReportObject* object = oracle.anyObject(document, fieldsAndTextsOnly);
                return object ? make(oracle, document, object) : nullptr;
            }};
}

template <class Make>
CommandKind onFieldOrText(const char* name, Make make)
{
    // The flag limits the pick to fields and texts. A row that wants only one of the two sorts
    // still has to test for it, as "highlighting" and "format text" do.
    return onObject(name, make, true);
}

template <class Make>
CommandKind onCrossTab(const char* name, Make make)
{
    // Cross-tabs are taken from the main report only, so no document is drawn or handed to the
    // maker.
    return {name, [make](OracleReport& oracle) -> std::unique_ptr<CSCommand> {
                RDCrossTabObject* crossTab = oracle.anyCrossTab();
                return crossTab ? make(oracle, crossTab) : nullptr;
            }};
}

template <class Make>
CommandKind onChart(const char* name, Make make)
{
    // Like the row for cross-tabs, this works on the main report alone, and the maker gets a chart
    // that is not null.
    return {name, [make](OracleReport& oracle) -> std::unique_ptr<CSCommand> {
                RDChartObject* chart = anyChart(oracle);
                return chart ? make(oracle, chart) : nullptr;
            }};
}

// The makers of the later kinds of the table below.

std::unique_ptr<CSCommand> makeNewParameter(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    int& counter = oracle.counter("parameters");
    // The names run N1, N2 and so on. The prefix keeps them apart from the Flag and Region
    // parameters of fill() and from the P names that renaming gives.
    const std::wstring name = L"N" + std::to_wstring(++counter);
    lastTarget = narrow(name);
    // Boolean or string at random, so that deleting and undoing later meets parameters of both
    // value types.
    ParameterOptions options{.valueType = oracle.pick(2) ? ValueType::boolean : ValueType::string};
    options.prompt = L"Prompt " + std::to_wstring(oracle.pick(100));
    return std::make_unique<RDNewParameterCommand>(document, name, std::move(options));
}

std::unique_ptr<CSCommand> makeEditFormula(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
    std::vector<RDFormulaFieldDefinition*> named;
    // Formatting formulas and other kinds live in the same manager, so only those of the named
    // kind are taken. fill() makes none, which means that this row gives nothing until one has
    // been created.
    for (RDFormulaFieldDefinition* formula : fields.fields<RDFormulaFieldDefinition>())
        if (formula->getKind() == FormulaKind::named)
            named.push_back(formula);
    if (named.empty())
        return nullptr;
    RDFormulaFieldDefinition& formula = *named[static_cast<std::size_t>(oracle.pick(static_cast<int>(named.size())))];
    lastTarget = narrow(formula.getStoredName());
    // Gives texts such as "{Orders.Amount} + 4". With nine numbers to draw from, an edit may set
    // the text that the formula already has, and that case has to undo cleanly too.
    const std::wstring text = L"{Orders.Amount} + " + std::to_wstring(oracle.pick(9));
    return std::make_unique<RDEditFormulaCommand>(document, formula, text);
}

std::unique_ptr<CSCommand> makeFormatCrossTab(OracleReport& oracle)
{
    // The description is filled from the grid as it stands and then added to, so the command asks
    // for the present grid and one more part.
    CrossTabDescription description;
    RDCrossTabObject* crossTab = oracle.anyCrossTabDescribed(description);
    if (!crossTab)
        return nullptr;
    // Now and then a further summary, which puts a second object into every cell, after the one at its place.
    if (oracle.pick(3) == 0 && description.getSummarizedFields().size() < 3) {
        // The count of fewer than three keeps a grid from gaining summaries without end over a
        // long round. The draw comes before that test, so it is spent either way.
        const SummarizedFieldValues summary{.field = &oracle.report.column(L"Orders.Amount"),
                                            .operation =
                                                oracle.pick(2) ? SummaryOperation::count : SummaryOperation::maximum};
        lastTarget =
            describe(*crossTab) + " with a summary of operation " + std::to_string(static_cast<int>(summary.operation));
        // The description itself may refuse the summary. No command exists yet at that point, so
        // null is returned and the step is passed over.
        if (failed(description.addSummarizedField(summary)))
            return nullptr;
        return std::make_unique<RDFormatCrossTabCommand>(*oracle.report.document, *crossTab, description);
    }
    const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Date"};
    const wchar_t* column = columns[oracle.pick(2)];
    lastTarget = describe(*crossTab) + " by " + narrow(column);
    // Without a new summary the grid gets a column group, by the amount or by the date. Both
    // change which cells exist, so the undo has to bring back cells and not just their formats.
    const RDGroupOptions group(&oracle.report.column(column));
    if (failed(description.addColumnGroup(group, noDescriptionColour, L"", 0)))
        return nullptr;
    return std::make_unique<RDFormatCrossTabCommand>(*oracle.report.document, *crossTab, description);
}

/// The cross-tab expert's change as the designer performs it: the definition's change, then a format command for
/// each object of the grid that differs from the formats that the description gives its cells.
std::unique_ptr<CSCommand> makeFormatCrossTabGroup(OracleReport& oracle)
{
    CrossTabDescription description;
    RDCrossTabObject* crossTab = oracle.anyCrossTabDescribed(description);
    if (!crossTab)
        return nullptr;
    ObjectInGridFmtOptions cell;
    // Left and right share one drawn value while top and bottom have their own, so a cell can have
    // its side lines without the others.
    const std::int32_t line = oracle.pick(2);
    setGridObjectBorder(cell, {.left = line, .right = line, .top = oracle.pick(2), .bottom = oracle.pick(2)});
    cell.setTextColour(oracle.pick(2) ? RGB(0, 0, 0) : RGB(200, 0, 0));
    cell.setAlignment(static_cast<GridObjectAlignment>(oracle.pick(4)));
    // Replaces whatever cell formats the description had with exactly one.
    description.options().cellFormats.assign(1, cell);
    // The levels' formats, each of the two applied or not as its flag says.
    for (auto* levels : {&description.options().rowGroupFormats, &description.options().columnGroupFormats}) {
        levels->clear();
        // Zero to three levels, drawn without regard to how many groups the grid has, so the list
        // can be shorter or longer than the real levels.
        for (int level = oracle.pick(4); level > 0; --level) {
            GroupInGridFmtOptions formats;
            // The formats below are filled in whether these flags are on or not, so a command that
            // applied a format whose flag is off would show up as a change.
            formats.totalLabelSet = oracle.pick(2) != 0;
            formats.headingSet = oracle.pick(2) != 0;
            setGridObjectBorder(formats.totalLabel, {.bottom = oracle.pick(2)});
            formats.totalLabel.setTextColour(oracle.pick(2) ? RGB(0, 0, 0) : RGB(0, 0, 200));
            formats.totalLabel.setAlignment(static_cast<GridObjectAlignment>(oracle.pick(4)));
            setGridObjectBorder(formats.heading, {.left = oracle.pick(2), .top = oracle.pick(2)});
            formats.heading.setAlignment(static_cast<GridObjectAlignment>(oracle.pick(4)));
            levels->push_back(formats);
        }
    }
    lastTarget = describe(*crossTab) + " with cell formats and " +
                 std::to_string(description.options().rowGroupFormats.size()) + " row and " +
                 std::to_string(description.options().columnGroupFormats.size()) + " column level formats";
    // Unlike makeFormatCrossTab, which makes the single command, this makes the group that changes
    // the definition and then formats the objects, all to be undone as one step.
    return std::make_unique<RDFormatCrossTabGroup>(*oracle.report.document, *crossTab, description);
}

std::unique_ptr<CSCommand> makeInsertCrossTab(OracleReport& oracle)
{
    CrossTabDescription description;
    // An existing grid serves as the pattern. When every cross-tab has been cleared there is none
    // to copy, and the row makes nothing.
    const RDCrossTabObject* model = oracle.anyCrossTabDescribed(description);
    if (!model)
        return nullptr;
    // The section is drawn from the whole main report, so the new grid may land in a group header
    // or in the detail section as well as in the report header.
    RDSection& section = oracle.anySection(*oracle.report.document);
    lastTarget = "like " + describe(*model) + " into " + narrow(section.getShortName());
    const TwipsRect rect = TwipsRect::at({oracle.anyTwips(4000), oracle.anyTwips(300)}, {2000, 400});
    return std::make_unique<RDInsertCrossTabCommand>(*oracle.report.document, description, section, rect);
}

std::unique_ptr<CSCommand> makeInsertChart(OracleReport& oracle)
{
    RDCrossTabObject* crossTab = oracle.anyCrossTab();
    // This chart draws its values from a cross-tab, so without one there is nothing to chart.
    if (!crossTab)
        return nullptr;
    RDReportDefinition& report = oracle.report.definition();
    std::unique_ptr<RDChartStyle> style = newChartStyle(report, 0);
    if (!style)
        return nullptr;
    auto values = std::make_unique<RDCrossTabValueGridDefinition>(&report, crossTab, 0, 0, false);
    // Takes over both the values and the style. It is made only after the style is known to be
    // there, because release() on a null style would hand the definition no style at all.
    auto definition = std::make_unique<RDChartDefinition>(&report, std::move(values), style.release());
    // As the chart expert hands it over: the titles made from the data.
    refreshDefaultTitles(*definition);
    RDSection& section = oracle.anySection(*oracle.report.document);
    lastTarget = "of " + describe(*crossTab) + " into " + narrow(section.getShortName());
    const TwipsRect rect = TwipsRect::at({oracle.anyTwips(4000), oracle.anyTwips(300)}, {1500, 400});
    // The definition passes to the command, which from then on owns it, through an undo as well.
    return std::make_unique<CSInsertChartCommand>(*oracle.report.document, std::move(definition), section, rect);
}

std::unique_ptr<CSCommand> makeSectionExpertFormat(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    // The area is taken from the drawn section and not drawn by itself, so the index in the format
    // below is sure to name a section of that area.
    const RDSection& section = oracle.anySection(document);
    const RDArea& area = *section.getArea();
    // Begins with the section's present options, so the one switch flipped below is the only
    // difference. The changed flag marks the entry as one to apply.
    SectionExpertFormat format{.area = &area,
                               .index = static_cast<std::uint16_t>(section.getSectionIndex()),
                               .options = RDSectionOptions(section.getSectionOptions()),
                               .changed = true};
    RDSectionOptions& options = format.options;
    const char* toggled = nullptr;
    // Flips one option and notes its name in the same case, joined by the comma operator.
    // Flipping, instead of drawing a value, makes sure that the options really differ from the
    // present ones.
    switch (oracle.pick(5)) {
    case 0: options.newPageBefore = !options.newPageBefore, toggled = "new page before"; break;
    case 1: options.newPageAfter = !options.newPageAfter, toggled = "new page after"; break;
    case 2: options.keepTogether = !options.keepTogether, toggled = "keep together"; break;
    // Off, the section lays guidelines along its objects and its objects follow them.
    case 3: options.freeFormPlacement = !options.freeFormPlacement, toggled = "free-form placement"; break;
    default: options.visible = !options.visible, toggled = "visible"; break;
    }
    const SectionExpertFormat::Target targets[] = {SectionExpertFormat::Target::section,
                                                   SectionExpertFormat::Target::area,
                                                   SectionExpertFormat::Target::areaAndSection};
    // The same options go to the section, to its area, or to both.
    format.target = targets[oracle.pick(3)];
    lastTarget =
        narrow(section.getShortName()) + " target " + std::to_string(static_cast<int>(format.target)) + ", " + toggled;
    const RDReportDefinition& definition = *document.getReportDefinition();
    // No edits are passed, and the report kind and layout are given as they already are, so that
    // only the format has an effect. The span refers to the local format, which ends with this
    // function.
    return std::make_unique<RDSectionExpertCommand>(
        document, std::span<const SectionExpertEdit>{}, std::span(&format, 1),
        definition.settings().reportKind == ReportKind::multiColumn, definition.settings().kindLayout);
}

std::unique_ptr<CSCommand> makeChangeGroups(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    // The subreport starts without groups. For it this is empty, and the only edit possible is the
    // new group further down.
    const std::vector<RDGroupAreaPair*> groups = document.getReportDefinition()->getGroupAreaPairs();
    // Held by pointer because the edited entries refer to the options by address; the objects stay
    // where they are when the vector grows.
    std::vector<std::unique_ptr<RDGroupOptions>> options;
    std::vector<EditedGroup> edited;
    for (const RDGroupAreaPair* pair : groups) {
        // A group that is left out of the edited list is one to be deleted. About one in four is,
        // so a step may drop all of them.
        if (oracle.pick(4) == 0) {
            lastTarget += "drop, ";
            continue;
        }
        RDGroupOptions& kept = *options.emplace_back(std::make_unique<RDGroupOptions>(pair->getGroupOptions()));
        if (oracle.pick(3) == 0) {
            kept.setSortDirection(kept.getSortDirection() == SortDirection::ascending ? SortDirection::descending
                                                                                      : SortDirection::ascending);
            lastTarget += "re-sort, ";
        } else {
            lastTarget += "keep, ";
        }
        // Starts from the values of the group as it is, so that only keepTogether can change
        // below.
        GroupValues values = GroupValues::of(*pair);
        if (oracle.pick(3) == 0)
            values.keepTogether = !values.keepTogether;
        edited.push_back({pair, &kept, values});
    }
    if (oracle.pick(3) == 0) {
        const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"};
        RDDatabaseFieldDefinition* column = nullptr;
        EXPECT_OK(
            document.getReportDefinition()->getFieldManager()->findDatabaseField(columns[oracle.pick(3)], column));
        // An entry without a pair stands for a new group, here by one of the three columns, which
        // may be one that the report groups by already.
        edited.push_back({nullptr, options.emplace_back(std::make_unique<RDGroupOptions>(column)).get(), {}});
        lastTarget += "new, ";
    }
    // Reversing changes the order of the groups. With groups A and B kept and a new C, the list
    // becomes C, B, A. One entry alone has no order to change.
    if (edited.size() > 1 && oracle.pick(2)) {
        std::ranges::reverse(edited);
        lastTarget += "reversed";
    }
    return std::make_unique<RDChangeGroupsCommand>(document, edited);
}

std::unique_ptr<CSCommand> makeSectionHeight(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    const RDSection& section = oracle.anySection(document);
    // 100 to 1500, which may be less than the section's objects need. How the command deals with
    // that is its own affair; the round asks only that the undo restores the saved form.
    const Twips height = 100 + oracle.anyTwips(1400);
    lastTarget = narrow(section.getShortName()) + " to " + std::to_string(height);
    // The last argument is true where the section is not placed free-form, that is, where its
    // objects follow guidelines.
    return std::make_unique<RDSectionHeightCommand>(document, section, height,
                                                    !section.getSectionOptions().freeFormPlacement);
}

std::unique_ptr<CSCommand> makeInsertSubreport(OracleReport& oracle)
{
    RDReportDocument& main = *oracle.report.document;
    int& counter = oracle.counter("subreports");
    // The document is made here, ahead of the command, which is then given one that is ready to
    // place.
    RDReportDocument* made = main.addSubreportDocument();
    if (!made)
        return nullptr;
    // The same order as for the subreport of the constructor: database first, then initialise,
    // then the formula interface.
    made->getReportDefinition()->setFieldDatabase(&oracle.report.database);
    if (failed(made->getReportDefinition()->initialise()) || failed(made->createFormulaInterface()))
        return nullptr;
    // The counter goes up only after the steps that can fail, so the names run Made1, Made2
    // without a gap for an attempt given up.
    made->setReportName(L"Made" + std::to_wstring(++counter));
    RDSection& section = oracle.anySection(main);
    const bool onDemand = oracle.pick(2) == 0;
    lastTarget =
        narrow(made->getReportName()) + " into " + narrow(section.getShortName()) + (onDemand ? " on demand" : "");
    // Now and then with a link, which its own command makes once the object is in place.
    std::unique_ptr<CSCommand> link;
    if (oracle.pick(2) == 0) {
        RDFieldDefinition& field = oracle.report.column(L"Orders.Customer");
        RDPromptingVarFieldDefinition* parameter = nullptr;
        // A link is left out quietly when no parameter can be made for it; the subreport is then
        // inserted without one.
        if (succeeded(createLinkParameter(*made->getReportDefinition()->getFieldManager(), field, nullptr, nullptr,
                                          parameter)) &&
            parameter) {
            auto command =
                std::make_unique<RDSubreportLinkCommand>(main, *parameter, &field, nullptr, *made, nullptr, nullptr);
            // The parameter was made a moment ago for this link alone, so the link command takes
            // charge of it.
            command->ownsParameter();
            link = std::move(command);
            lastTarget += ", linked";
        }
    }
    const TwipsRect rect = TwipsRect::at({oracle.anyTwips(4000), oracle.anyTwips(300)}, {2000, 300});
    // The link command travels inside the insertion, so that the two are done and undone as a
    // single step.
    return std::make_unique<RDInsertSubreportCommand>(
        main, section, rect, *made, getNewObjectOptions().getFont(NewObjectFontKind::field), onDemand, std::move(link));
}

std::unique_ptr<CSCommand> makeSubreportLink(OracleReport& oracle)
{
    // Works on the subreport with objects of its own. Once that has been cleared from the report
    // there is nothing to link, and the row makes no command.
    RDSubreportObject* object = oracle.subObject();
    if (!object)
        return nullptr;
    RDReportDocument& main = *oracle.report.document;
    RDFieldManager& subFields = *oracle.sub.getReportDefinition()->getFieldManager();
    const RDPromptingVarLinkObject* links = object->getLinks();
    // The count is tested before the draw, so a report without links goes on to make one and
    // spends no number here. With links, about one step in three takes one away.
    if (links && links->getCount() > 0 && oracle.pick(3) == 0) {
        const RDPromptingVarLinkItem& item =
            *links->getItem(static_cast<std::size_t>(oracle.pick(static_cast<int>(links->getCount()))));
        lastTarget = "taking away " + narrow(item.getLinkParameter()->getStoredName());
        return std::make_unique<RDRemoveSubreportLinkCommand>(main, *object, *item.getLinkParameter());
    }
    const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"};
    const wchar_t* column = columns[oracle.pick(3)];
    RDFieldDefinition& field = oracle.report.column(column);
    // Stays null in about one of three cases, which makes a link that only passes the value and
    // selects no records by it.
    RDDatabaseFieldDefinition* select = nullptr;
    if (oracle.pick(3) != 0)
        EXPECT_OK(subFields.findDatabaseField(column, select));
    lastTarget = narrow(column) + (select ? " selecting" : "");
    // Mostly through a parameter made for the link, which the selection formula then names; now and then through one
    // that the subreport has.
    RDPromptingVarFieldDefinition* parameter = nullptr;
    bool made = false;
    if (oracle.pick(4) == 0 && subFields.getNumberOfPromptingVarFields() > 0) {
        // Any parameter of the subreport may be taken, also one that "new parameter" or
        // "parameter" made or renamed.
        parameter = subFields.getNthPromptingVarField(
            static_cast<std::size_t>(oracle.pick(static_cast<int>(subFields.getNumberOfPromptingVarFields()))));
        lastTarget += " by " + narrow(parameter->getStoredName());
    } else if (const std::size_t before = subFields.getNumberOfPromptingVarFields();
               succeeded(createLinkParameter(subFields, field, select, links, parameter)) && parameter) {
        // One that a link of the object already takes to this field is taken again.
        made = subFields.getNumberOfPromptingVarFields() > before;
        lastTarget += (made ? " by a new " : " by ") + narrow(parameter->getStoredName());
    } else {
        return nullptr;
    }
    std::vector<std::unique_ptr<RDEditFormulaCommand>> edits;
    if (parameter->isMadeForLink() &&
        failed(buildLinkFormulaEdits(oracle.sub, links, field, *parameter, select, edits)))
        return nullptr;
    // The command takes two edits. Resizing makes both places exist, and one for which no edit was
    // built holds null.
    edits.resize(2);
    auto command = std::make_unique<RDSubreportLinkCommand>(main, *parameter, &field, select, oracle.sub,
                                                            std::move(edits[0]), std::move(edits[1]));
    // A reused parameter has other links or a life of its own, so it is not handed over.
    if (made)
        command->ownsParameter();
    return command;
}

/// A text object lying directly in a section, or null when the document has none.
RDReportObject* anyText(OracleReport& oracle, RDReportDocument& document)
{
    // Picks among fields and texts and then gives null when the pick is a field, so the rows for
    // texts make nothing on part of their turns instead of drawing again.
    RDReportObject* object = oracle.anyObject(document, true);
    return object && object->isText() && !object->isFieldInCrossTab() ? object : nullptr;
}

/// One change of a font as the toolbar makes it: a size, a face, the effects of `effects` on or off, or the weight.
CSCharFormat anyFontChange(OracleReport& oracle, std::uint32_t effects, std::uint32_t on, std::uint32_t off)
{
    // One property per change, named by the mask, so that the others must come through untouched.
    switch (oracle.pick(4)) {
    // Sizes of 6 to 19 points, held in twips. A draw of 13 gives 19 points, which at twenty twips
    // to the point is 380.
    case 0: return {.mask = CSCharFormat::sizeBit, .size = (6 + oracle.pick(14)) * twipsPerPoint};
    case 1: return {.mask = CSCharFormat::faceBit, .faceName = oracle.pick(2) ? L"Courier New" : L"Times New Roman"};
    case 2: return {.mask = effects, .effects = oracle.pick(2) ? on : off};
    default: return {.mask = CSCharFormat::boldBit, .weight = oracle.pick(2) ? FW_BOLD : FW_NORMAL};
    }
}

std::unique_ptr<CSCommand> makeTextFont(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    RDReportObject* text = anyText(oracle, document);
    if (!text)
        return nullptr;
    // The mask covers underline and strike-out while just one of them is switched on, so a text
    // that had the other loses it in the same change.
    const CSCharFormat format = anyFontChange(oracle, CSCharFormat::underlineBit | CSCharFormat::strikeOutBit,
                                              CSCharFormat::underlineBit, CSCharFormat::strikeOutBit);
    // The absence of a colour is itself a case to cover: the elements then have to keep the
    // colours they had.
    const std::uint32_t colour = oracle.pick(2) ? RGB(0, 0, oracle.pick(255)) : noColourGiven;
    lastTarget = describe(*text) + " mask " + std::to_string(format.mask);
    return std::make_unique<RDTextFontCommand>(document, *text, format, colour);
}

std::unique_ptr<CSCommand> makeTextAlignment(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    RDReportObject* text = anyText(oracle, document);
    if (!text)
        return nullptr;
    // All five values from 0 to 4 are drawn, where the "alignment" row further down leaves out 0.
    const auto alignment = static_cast<HorizontalAlignment>(oracle.pick(5));
    lastTarget = describe(*text) + " to " + std::to_string(static_cast<int>(alignment));
    return std::make_unique<RDTextAlignmentCommand>(document, *text, alignment);
}

std::unique_ptr<CSCommand> makeParagraphIndent(OracleReport& oracle)
{
    // A field or text narrowed below the room that its indents take: the resize clears them, and its undo gives them
    // back.
    RDReportDocument& document = oracle.anyDocument();
    // Six tries make it likely that a field with an indent is among them, if the report has one.
    std::vector<RDReportObject*> objects = oracle.anyObjects(document, 6, true);
    const auto indented = std::ranges::find_if(objects, [](const RDReportObject* object) {
        const auto* field = dynamic_cast<const RDFieldObject*>(object);
        // Only the indents of field objects are looked at. An indent gets there through "field
        // format" or "format fields", which draw up to 300.
        return field && field->getFieldFormatOptions() && field->getFieldFormatOptions()->string().leftIndent > 0;
    });
    // Prefers the indented field and falls back on the first object picked, or null when none was.
    // The fallback still gives a narrow resize, just without indents to clear.
    RDReportObject* object = indented != objects.end() ? *indented : objects.empty() ? nullptr : objects.front();
    if (!object || object->isFieldInCrossTab())
        return nullptr;
    // 20 to 220 wide, mostly less than an indent of up to 300 asks for. The height stays as it is,
    // so the width alone is put to the test.
    const TwipsSize size{20 + oracle.anyTwips(200), object->getHeight()};
    lastTarget = describe(*object) + " to " + std::to_string(size.width) + " wide";
    return std::make_unique<RDResizeObjectCommand>(document, *object,
                                                   ResizeRequest{.rect = TwipsRect::at(object->getPosition(), size)});
}

std::unique_ptr<CSCommand> makeEditChart(OracleReport& oracle)
{
    RDChartObject* chart = anyChart(oracle);
    // Tested together with the graph below, so a missing chart, style or graph all end in the same
    // way.
    RDChartStyle* style = chart ? chart->getChartStyle() : nullptr;
    if (!style || !style->getGraph())
        return nullptr;
    // The edits go into a copy. The chart's own graph has to stay as it is until the command is
    // done, or the form saved before the command would not match the report.
    ChartGraph copy = oracle.graphs.cloneGraph(style->getGraph());
    FakeChartGraphs::Graph& edited = FakeChartGraphs::graphOf(copy);
    static const std::int32_t subtypes[] = {0, 10, 30, 50};
    edited.subtype = subtypes[oracle.pick(4)];
    // Keeps to the rule that newChartStyle uses, kind being the subtype divided by ten, so 30 goes
    // with 3.
    edited.kind = edited.subtype / 10;
    edited.content = "edited " + std::to_string(edited.subtype);
    edited.legendShown = oracle.pick(2);
    // A subtitle typed by hand, in about half the cases, as against one made from the data.
    if (oracle.pick(2))
        edited.subtitle = L"By hand " + std::to_wstring(oracle.pick(100));
    lastTarget = describe(*chart) + " to subtype " + std::to_string(edited.subtype);
    // The copy goes to a shared holder, so that the command can keep it for as long as it needs
    // it.
    return std::make_unique<RDEditChartCommand>(*oracle.report.document, *chart,
                                                std::make_shared<ChartGraphHolder>(oracle.graphs, copy));
}

std::unique_ptr<CSCommand> makeWorkshopDelete(OracleReport& oracle)
{
    // The workshop's selection of formulas and SQL expressions that nothing uses.
    RDReportDocument& document = oracle.anyDocument();
    RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
    std::vector<RDFieldDefinition*> candidates;
    // Fields that something uses or holds are passed over, so the deletion leaves no object or
    // formula without its field.
    for (RDFormulaFieldDefinition* formula : fields.fields<RDFormulaFieldDefinition>())
        if (formula->getKind() == FormulaKind::named && !formula->isUsedOrHeld())
            candidates.push_back(formula);
    for (RDFieldDefinition* expression : fields.fieldsOfKind(FieldKind::sqlExpression))
        if (!expression->isUsedOrHeld())
            candidates.push_back(expression);
    std::vector<RDFieldDefinition*> chosen;
    // Up to three draws. A field drawn twice is taken once, so the selection can be smaller than
    // three.
    for (int tries = 0; tries < 3 && !candidates.empty(); ++tries) {
        RDFieldDefinition* field =
            candidates[static_cast<std::size_t>(oracle.pick(static_cast<int>(candidates.size())))];
        if (std::ranges::find(chosen, field) == chosen.end()) {
            chosen.push_back(field);
            lastTarget += narrow(field->getName()) + "; ";
        }
    }
    if (chosen.empty())
        return nullptr;
    // Gets formulas and SQL expressions in one list; this is the only row that deletes fields of
    // both kinds in one command.
    return makeDeleteFieldsCommand(document, chosen);
}

/// One of the pictures of the fixtures, in an OLE item of the document; null when it cannot be read.
std::unique_ptr<RDOleItem> anyPictureItem(OracleReport& oracle, RDReportDocument& document)
{
    // Four file types, so that the item is tried with more than one way of storing a picture.
    const wchar_t* files[] = {L"colour.bmp", L"grey.png", L"colour.jpg", L"palette.tif"};
    const std::wstring file = files[oracle.pick(4)];
    auto item = std::make_unique<RDOleItem>(document);
    if (failed(item->createFromPictureFile(fixturePath(L"pictures\\" + file))))
        return nullptr;
    // Sets the target afresh; the caller adds the section to it.
    lastTarget = narrow(file);
    return item;
}

std::unique_ptr<CSCommand> makeInsertPicture(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    // The item is made for the same document that the picture is inserted into, which is why the
    // document is drawn first.
    std::unique_ptr<RDOleItem> item = anyPictureItem(oracle, document);
    if (!item)
        return nullptr;
    RDSection& section = oracle.anySection(document);
    // Now and then with no size: the picture takes its own.
    const TwipsRect rect = oracle.pick(3) == 0
                               ? TwipsRect{100, 0, 100, 0}
                               : TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(500)}, {720, 720});
    lastTarget += " into " + narrow(section.getShortName());
    // The item moves into the command, so this function holds nothing of the picture any more.
    return std::make_unique<RDInsertPictureCommand>(document, std::move(item), section, rect);
}

/// One of the document's pictures, or null when it has none.
RDReportObject* anyPicture(OracleReport& oracle, RDReportDocument& document)
{
    std::vector<RDReportObject*> pictures = document.getReportDefinition()->collectAllObjects();
    // Every OLE object counts as a picture here, whether placed at the start, inserted or pasted.
    // The subreport starts with none.
    std::erase_if(pictures, [](const RDReportObject* object) { return !dynamic_cast<const RDOleObject*>(object); });
    if (pictures.empty())
        return nullptr;
    return pictures[static_cast<std::size_t>(oracle.pick(static_cast<int>(pictures.size())))];
}

PictureFormat anyPictureFormat(OracleReport& oracle)
{
    // Crops of 0 to 100 a side and scales of 250 to 2250, drawn apart for each direction, so the
    // picture's proportions usually change. Braced values are evaluated in the order written, so
    // the draws fall to the same members every time.
    return {.cropLeft = oracle.anyTwips(100),
            .cropTop = oracle.anyTwips(100),
            .cropRight = oracle.anyTwips(100),
            .cropBottom = oracle.anyTwips(100),
            .scaleX = 250 + oracle.anyTwips(2000),
            .scaleY = 250 + oracle.anyTwips(2000)};
}

std::unique_ptr<CSCommand> makePictureFormat(OracleReport& oracle)
{
    RDReportDocument& document = oracle.anyDocument();
    RDReportObject* picture = anyPicture(oracle, document);
    if (!picture)
        return nullptr;
    const PictureFormat format = anyPictureFormat(oracle);
    lastTarget = describe(*picture) + " scaled " + std::to_string(format.scaleX) + "x" + std::to_string(format.scaleY);
    // Changes the crop and scale alone; makeFormatPictureObject below makes the command that
    // brings format and border along with them.
    return std::make_unique<RDPictureFormatCommand>(document, *picture, format);
}

std::unique_ptr<CSCommand> makeFormatPictureObject(OracleReport& oracle)
{
    // The picture sheet: the common format and border, and the crop and scale, as one "Format Object".
    RDReportDocument& document = oracle.anyDocument();
    RDReportObject* picture = anyPicture(oracle, document);
    if (!picture)
        return nullptr;
    RDReportObjectFormat format;
    // Only keepTogether is marked as given, so the other members of this fresh format, left at
    // their defaults, must not reach the picture.
    format.setOptionMask(ObjectOption::keepTogether);
    format.keepTogether = oracle.pick(2) == 0;
    RDAdornmentType border;
    // Of the border just the top line and the shadow are given. The other sides have to stay as
    // the picture has them.
    border.setOptionMask(BorderOption::top | BorderOption::dropShadow);
    border.topLineStyle = static_cast<LineStyle>(oracle.pick(5));
    border.dropShadow = oracle.pick(2) == 0;
    const PictureFormat crop = anyPictureFormat(oracle);
    lastTarget = describe(*picture) + " scaled " + std::to_string(crop.scaleX) + "x" + std::to_string(crop.scaleY);
    return std::make_unique<RDFormatPictureObjectCommand>(document, *picture, format, border, crop, nullptr);
}

std::unique_ptr<CSCommand> makeFormatDrawings(OracleReport& oracle)
{
    // The line and box sheets for a selection: the objects that are neither are left alone.
    RDReportDocument& document = oracle.anyDocument();
    std::vector<RDReportObject*> objects = oracle.anyObjects(document, 4, false);
    // Asks for at least one drawing, and then passes on the whole selection with the other objects
    // still in it, since leaving those alone is part of what is tried.
    if (std::ranges::none_of(objects, [](const RDReportObject* object) { return object->isDrawing(); }))
        return nullptr;
    RDAdornmentType border;
    border.setOptionMask(BorderOption::left | BorderOption::bottom | BorderOption::lineWidth);
    border.leftLineStyle = border.bottomLineStyle = static_cast<LineStyle>(oracle.pick(5));
    // Widths go from 20 to 120 in steps of 20.
    border.lineWidth = 20 * (1 + oracle.pick(6));
    RDReportObjectFormat format;
    format.setOptionMask(ObjectOption::visible);
    format.visible = oracle.pick(4) != 0;
    // Draws one of three values at each call; it is called twice below, for the command's two
    // drawing options.
    const auto option = [&] { return static_cast<DrawingOption>(oracle.pick(3)); };
    lastTarget = std::to_string(objects.size()) + " objects with line width " + std::to_string(border.lineWidth);
    return std::make_unique<RDFormatDrawingObjectsCommand>(document, std::move(objects), format, border, option(),
                                                           option());
}

std::unique_ptr<CSCommand> makeMoveObjects(OracleReport& oracle)
{
    // A selection dragged as the designer drags it: each object within its own section is resized at its new place,
    // into another section moved; the batch undoes as one.
    RDReportDocument& document = oracle.anyDocument();
    std::vector<RDReportObject*> objects = oracle.anyObjects(document, 3, false);
    // A batch of one would be no more than a single move, so at least two different objects are
    // needed.
    if (objects.size() < 2)
        return nullptr;
    RDSection& target = oracle.anySection(document);
    const bool resizing = oracle.pick(3) == 0;
    auto batch =
        std::make_unique<RDObjectBatchCommand>(&document, resizing ? ObjectBatchKind::resize : ObjectBatchKind::move);
    // One offset for the whole selection, -300 to 300 across and -100 to 100 down, as in a drag.
    const TwipsPoint by{oracle.anyTwips(600) - 300, oracle.anyTwips(200) - 100};
    lastTarget = resizing ? "resizing" : "moving";
    for (RDReportObject* object : objects) {
        // Neither coordinate goes below 0: an object at left 120 moved by -300 lands at 0, not at
        // -180. Two objects can therefore lose the distance between them.
        const TwipsPoint to{std::max<Twips>(0, object->getRect().left + by.x),
                            std::max<Twips>(0, object->getRect().top + by.y)};
        lastTarget += " " + describe(*object) + (resizing || object->getSection() == &target ? " in place" : " away") +
                      " to " + std::to_string(to.x) + "," + std::to_string(to.y) + ";";
        // A resize batch stays in place whatever target was drawn. In a move batch, objects
        // already in the target section are set to their new place with the size they have.
        if (resizing || object->getSection() == &target) {
            const TwipsSize size =
                resizing ? TwipsSize{100 + oracle.anyTwips(1500), object->getHeight()} : object->getSize();
            batch->add(std::make_unique<RDResizeObjectCommand>(document, *object,
                                                               ResizeRequest{.rect = TwipsRect::at(to, size)}));
        } else {
            // The object changes its section, so it needs the move command, which takes a section
            // and a point but no size.
            batch->add(
                std::make_unique<RDMoveObjectCommand>(document, *object, MoveRequest{.section = &target, .to = to}));
        }
    }
    // The parts are done in the order in which they were added, with each part made from the
    // report as it was before the whole batch.
    return batch;
}

// What the designer can select inside a cross-tab, each with a format of its own that the grid's later rebuilds,
// summary changes, moves and clears must keep and give back when undone.
enum class CrossTabPart {
    any,         ///< a heading's field or label, a summary's label, a cell's summary
    cells,       ///< the summaries of the cells
    grandTotals, ///< the summaries of the cells in the grand-total row or column
};

/// The objects of that part in every cross-tab of the main report, in the grids' order.
std::vector<RDReportObject*> objectsInCrossTabs(OracleReport& oracle, CrossTabPart part)
{
    std::vector<RDReportObject*> objects;
    for (RDReportObject* object : oracle.report.definition().collectAllObjects()) {
        const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(object);
        if (!crossTab)
            continue;
        if (part == CrossTabPart::any) {
            // Reaches headings, labels and summaries alike, in the order in which the grid gives
            // them.
            crossTab->forEachContainedObject([&](RDReportObject& inside) { objects.push_back(&inside); });
            continue;
        }
        for (const RDGridCell* cell : crossTab->crossTabDefinition().cells()) {
            // Row 0 and column 0 are the grand totals, so the cell in row 0 and column 2 counts
            // and the one in row 1 and column 1 does not.
            const bool grandTotal =
                cell->getRow() == crossTab->getRow(0) || cell->getColumn() == crossTab->getColumn(0);
            if (part == CrossTabPart::grandTotals && !grandTotal)
                continue;
            // A cell has one object for every summary of the grid, so a second summary from
            // "format cross-tab" gives two here. Empty places are skipped.
            for (std::size_t index = 0; index < cell->getFieldObjectCount(); ++index)
                if (RDReportObject* summary = cell->getFieldObject(index))
                    objects.push_back(summary);
        }
    }
    return objects;
}

/// One object of the part: a cell's summary, now and then one of the grand totals; null without a cross-tab.
RDReportObject* anyInCrossTab(OracleReport& oracle, CrossTabPart part)
{
    // About a third of the picks among cells are narrowed to grand totals, which otherwise would
    // seldom come up in a grid with many cells.
    if (part == CrossTabPart::cells && oracle.pick(3) == 0)
        part = CrossTabPart::grandTotals;
    const std::vector<RDReportObject*> objects = objectsInCrossTabs(oracle, part);
    if (objects.empty())
        return nullptr;
    RDReportObject* object = objects[static_cast<std::size_t>(oracle.pick(static_cast<int>(objects.size())))];
    // The callers add to this text, so they may not assign to lastTarget after calling this.
    lastTarget = describe(*object) + (part == CrossTabPart::grandTotals ? ", a grand total" : "");
    return object;
}

/// A font of its own: a face, a size, bold or italic, now and then with a colour.
std::unique_ptr<CSCommand> makeCellFont(OracleReport& oracle)
{
    // Takes a cell's summary or any object of the grid with equal chance, so labels and headings
    // get fonts of their own as well.
    RDReportObject* object = anyInCrossTab(oracle, oracle.pick(2) ? CrossTabPart::cells : CrossTabPart::any);
    if (!object)
        return nullptr;
    // The effect is italic, switched on or off; the text rows pass underline and strike-out to the
    // same function.
    const CSCharFormat format = anyFontChange(oracle, CSCharFormat::italicBit, CSCharFormat::italicBit, 0);
    const std::uint32_t colour = oracle.pick(2) ? RGB(oracle.pick(255), 0, 128) : noColourGiven;
    lastTarget += " mask " + std::to_string(format.mask) + (colour != noColourGiven ? " with a colour" : "");
    // The command works on a selection, so the one object is wrapped in a list.
    return std::make_unique<RDChangeFontGroupCommand>(*oracle.report.document, std::vector{object}, format, colour);
}

/// A border and a background of its own.
std::unique_ptr<CSCommand> makeCellBorder(OracleReport& oracle)
{
    RDReportObject* object = anyInCrossTab(oracle, oracle.pick(2) ? CrossTabPart::cells : CrossTabPart::any);
    if (!object)
        return nullptr;
    // Starts from the object's present border, so that the members not set below keep their
    // values.
    BorderValues values = object->getAdornment().getValues();
    values.leftLineStyle = values.rightLineStyle = static_cast<LineStyle>(oracle.pick(5));
    values.topLineStyle = values.bottomLineStyle = static_cast<LineStyle>(oracle.pick(5));
    values.borderColour = RGB(0, oracle.pick(255), 0);
    // Half the time no background at all, which is a value of its own and not just another colour.
    values.backColour = oracle.pick(2) ? RGB(240, 240, oracle.pick(255)) : noBackColour;
    values.lineWidth = 20 * (1 + oracle.pick(3));
    lastTarget += " with line width " + std::to_string(values.lineWidth);
    return std::make_unique<RDChangeAdornmentCommand>(*oracle.report.document, *object, values);
}

/// A number format of its own: decimals, separators, the system's defaults no more.
RDFieldFormat anyCellNumberFormat(OracleReport& oracle, const RDFieldFormat& from)
{
    // Copies the cell's format and changes only the number parts, so the rest of it has to survive
    // the command.
    RDFieldFormat format(from);
    // Has to be off, or the system's defaults would take the place of the decimals and separators
    // set below.
    format.common().useSystemDefaults = false;
    // The number and the currency part are drawn separately, 0 to 4 decimals each, so a command
    // that mixed up the two would be noticed.
    for (RDNumericFieldFormat* numeric : {&format.number(), &format.currency()}) {
        numeric->setDecimalPlaces(static_cast<std::uint16_t>(oracle.pick(5)));
        numeric->thousandsSeparators = oracle.pick(2) == 0;
    }
    return format;
}

std::unique_ptr<CSCommand> makeCellNumberFormat(OracleReport& oracle)
{
    // The cast gives null both for no object and for one that is no field, so a single test below
    // covers the two.
    auto* field = dynamic_cast<RDFieldObject*>(anyInCrossTab(oracle, CrossTabPart::cells));
    if (!field || !field->getFieldFormatOptions())
        return nullptr;
    const RDFieldFormat format = anyCellNumberFormat(oracle, *field->getFieldFormatOptions());
    lastTarget += " to " + std::to_string(format.number().decimalPlaces) + " decimals";
    return std::make_unique<RDChangeFieldFormatCommand>(*oracle.report.document, *field, format);
}

/// Another operation for the summary of a cell, now and then as a share of a total: every cell at its place follows.
std::unique_ptr<CSCommand> makeCellSummary(OracleReport& oracle)
{
    RDReportObject* object = anyInCrossTab(oracle, CrossTabPart::cells);
    if (!object)
        return nullptr;
    const SummaryOperation operations[] = {SummaryOperation::sum, SummaryOperation::count, SummaryOperation::maximum,
                                           SummaryOperation::average};
    // Kept apart because it also chooses the kind of share below, without another draw.
    const int operation = oracle.pick(4);
    // A cross-tab's percentage is a share of the column's or the row's total, as the designer gives it.
    const CrossTabPercentage shares[] = {CrossTabPercentage::shareOfColumn, CrossTabPercentage::shareOfRow};
    // A share comes up in one case of three. The parity of the operation's index picks it: sum and
    // maximum, at 0 and 2, go with the column, count and average, at 1 and 3, with the row.
    const SummarySettings settings{.operation = operations[operation],
                                   .crossTabPercentage =
                                       oracle.pick(3) == 0 ? shares[operation % 2] : CrossTabPercentage::none};
    lastTarget +=
        " to operation " + std::to_string(static_cast<int>(settings.operation)) +
        (settings.crossTabPercentage != CrossTabPercentage::none
             ? " as a share of the " +
                   std::string(settings.crossTabPercentage == CrossTabPercentage::shareOfRow ? "row" : "column")
             : "");
    return std::make_unique<RDChangeSummaryCommand>(*oracle.report.document, *object, settings);
}

/// An alignment and a tool tip of its own.
std::unique_ptr<CSCommand> makeCellObjectFormat(OracleReport& oracle)
{
    RDReportObject* object = anyInCrossTab(oracle, oracle.pick(2) ? CrossTabPart::cells : CrossTabPart::any);
    if (!object)
        return nullptr;
    // A full copy of the format and not a masked one, so the command compares or sets everything
    // and the two changed members are the only differences.
    RDReportObjectFormat format(object->getObjectFormat());
    format.horizontalAlignment = static_cast<HorizontalAlignment>(oracle.pick(5));
    format.toolTipText = L"Tip " + std::to_wstring(oracle.pick(100));
    lastTarget += " to alignment " + std::to_string(static_cast<int>(format.horizontalAlignment));
    return std::make_unique<RDChangeObjectFormatCommand>(*oracle.report.document, *object, format);
}

/// The Format Object sheet over a selection of cells, often all the grand totals: a border, a number format, a font
/// and a colour at once.
std::unique_ptr<CSCommand> makeFormatCells(OracleReport& oracle)
{
    const bool grandTotals = oracle.pick(2) == 0;
    std::vector<RDReportObject*> objects =
        objectsInCrossTabs(oracle, grandTotals ? CrossTabPart::grandTotals : CrossTabPart::cells);
    // For ordinary cells each object is dropped with even chance, which makes an uneven selection.
    // The grand totals are taken whole.
    if (!grandTotals)
        std::erase_if(objects, [&](const RDReportObject*) { return oracle.pick(2) == 0; });
    // The first object supplies the field format for the whole selection, so it has to have one.
    if (objects.empty() || !objects.front()->getFieldFormatOptions())
        return nullptr;
    lastTarget = std::to_string(objects.size()) + (grandTotals ? " grand totals" : " cells");
    const RDFieldFormat fieldFormat = anyCellNumberFormat(oracle, *objects.front()->getFieldFormatOptions());
    RDReportObjectFormat format;
    format.setOptionMask(ObjectOption::horizontalAlignment);
    format.horizontalAlignment = static_cast<HorizontalAlignment>(oracle.pick(5));
    RDAdornmentType border;
    border.setOptionMask(BorderOption::bottom | BorderOption::backColour);
    border.bottomLineStyle = static_cast<LineStyle>(oracle.pick(5));
    border.backColour = RGB(oracle.pick(255), 255, 255);
    const CSCharFormat bold{.mask = CSCharFormat::boldBit, .weight = oracle.pick(2) ? FW_BOLD : FW_NORMAL};
    // An empty mask makes this font part give nothing; the weight and the colour go through the
    // character format and the colour argument instead.
    RDFontColour fontDelta;
    fontDelta.setOptionMask(0);
    return std::make_unique<RDFormatFieldObjectsCommand>(
        *oracle.report.document, std::move(objects), format, border, fieldFormat, fontDelta, bold,
        oracle.pick(2) ? RGB(0, 0, oracle.pick(255)) : noColourGiven, nullptr);
}

std::unique_ptr<CSCommand> makePaste(OracleReport& oracle)
{
    // An object copied to the clipboard and pasted into a section, now and then of the other document.
    RDReportDocument& from = oracle.anyDocument();
    RDReportObject* object = oracle.anyObject(from);
    if (!object)
        return nullptr;
    // The object passes through the clipboard's data form instead of being copied directly, so
    // what the paste receives has been written out and is read back.
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    if (failed(copyToClipboard(*object, *data)))
        return nullptr;
    // One time in four the document is drawn again, which can give the same one; the message says
    // "of the other" only when they really differ.
    RDReportDocument& into = oracle.pick(4) == 0 ? oracle.anyDocument() : from;
    RDSection& section = oracle.anySection(into);
    // Now and then with no size: the object takes its own.
    const TwipsRect rect = oracle.pick(3) == 0
                               ? TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(300)}, {})
                               : TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(300)}, object->getSize());
    lastTarget =
        describe(*object) + " into " + narrow(section.getShortName()) + (&into != &from ? " of the other" : "");
    // The source object is not referred to by the command, which gets the clipboard data, so a
    // paste does not depend on the original staying in the report.
    return std::make_unique<RDInsertDataObjectCommand>(into, *data, section, rect);
}

// The round picks a row by its index, all with the same chance. Adding, removing or moving a row
// therefore changes the commands that a given seed makes, including those of the suite's own
// round. Rows of one line refer to the makers above.
const CommandKind commandKinds[] = {
    onObject(
        "move",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            // Half the moves stay in the object's own section and half go to a section drawn from
            // the whole document, which can turn out to be the same one.
            RDSection& target = oracle.pick(2) ? *object->getSection() : oracle.anySection(document);
            const std::wstring targetName = target.getShortName();
            const std::wstring sourceName = object->getSection()->getShortName();
            std::ostringstream what;
            what << object->getDisplayKindName().size() << "-letter kind, "
                 << (&target == object->getSection() ? "same" : "other") << " section ("
                 << std::string(targetName.begin(), targetName.end()) << " from "
                 << std::string(sourceName.begin(), sourceName.end()) << "), from " << object->getRect().left << ","
                 << object->getRect().top << " in a section of " << object->getSection()->getHeight()
                 << (&document == &oracle.sub ? " in the subreport" : "");
            lastTarget = what.str();
            // Up to 7000 across and 600 down, which can be below the bottom of the target section,
            // so the section may have to grow and shrink back on undo.
            return std::make_unique<RDMoveObjectCommand>(
                document, *object,
                MoveRequest{.section = &target, .to = {oracle.anyTwips(7000), oracle.anyTwips(600)}});
        }),
    onObject(
        "resize",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            // The place is kept, so the right and bottom edges are what moves.
            const TwipsPoint at = object->getPosition();
            const TwipsSize size{100 + oracle.anyTwips(2000), 100 + oracle.anyTwips(700)};
            lastTarget = describe(*object) + " to " + std::to_string(size.width) + "x" + std::to_string(size.height);
            return std::make_unique<RDResizeObjectCommand>(document, *object,
                                                           ResizeRequest{.rect = TwipsRect::at(at, size)});
        }),
    onObject(
        "adornment",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            BorderValues values = object->getAdornment().getValues();
            const auto style = static_cast<LineStyle>(oracle.pick(5));
            // Left and top share one line style, right and bottom another, so a border whose sides
            // were swapped on undo would save differently.
            values.leftLineStyle = values.topLineStyle = style;
            values.rightLineStyle = values.bottomLineStyle = static_cast<LineStyle>(oracle.pick(5));
            values.dropShadow = oracle.pick(2) != 0;
            values.lineWidth = 20 * (1 + oracle.pick(4));
            lastTarget = describe(*object) + " with line width " + std::to_string(values.lineWidth);
            return std::make_unique<RDChangeAdornmentCommand>(document, *object, values);
        }),
    onObject(
        "format drawing",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            // Only lines and boxes go on from here. The pick is among all objects but subreports,
            // so the row often makes nothing while few drawings have been inserted.
            if (!object->isDrawing())
                return nullptr;
            RDAdornmentType border;
            border.setOptionMask(BorderOption::left | BorderOption::top | BorderOption::lineWidth);
            border.leftLineStyle = border.topLineStyle = static_cast<LineStyle>(oracle.pick(5));
            border.lineWidth = 20 * (1 + oracle.pick(6));
            RDReportObjectFormat format;
            // No object option is given, so the border and the two drawing options are the whole
            // change.
            format.setOptionMask(0);
            const auto option = [&] { return static_cast<DrawingOption>(oracle.pick(3)); };
            lastTarget = describe(*object) + " with line width " + std::to_string(border.lineWidth);
            return std::make_unique<RDFormatDrawingObjectCommand>(document, *object, format, border, option(),
                                                                  option());
        }),
    {"format drawings", makeFormatDrawings},
    onObject("clear",
             [](OracleReport&, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
                 // As the designer chooses: a grid goes with the charts and maps drawn from it, and an object that
                 // hangs on guidelines where they are followed brings the section's guidelines in line.
                 const bool normalise = clearNormalisesSection(*object, *object->getSection());
                 lastTarget = describe(*object) + (normalise ? ", normalising" : "");
                 // Tells runRound before the command is done, because it must drop the earlier
                 // steps and save the form again first.
                 forgetsHistory = showsFields(*object);
                 return makeClearCommand(document, *object, normalise);
             }),
    {"clear subreport",
     [](OracleReport& oracle) -> std::unique_ptr<CSCommand> {
         // The subreport with objects of its own, or one that an insertion made, with its contents.
         std::vector<RDReportObject*> subreports = oracle.report.definition().collectAllObjects();
         // The opposite of the filter in anyObject(), which offers no subreports. This row and the
         // makers that work on the subreport object are the ones that reach them.
         std::erase_if(subreports, [](const RDReportObject* object) { return !object->isSubreport(); });
         if (subreports.empty())
             return nullptr;
         RDReportObject& subreport =
             *subreports[static_cast<std::size_t>(oracle.pick(static_cast<int>(subreports.size())))];
         const bool normalise = clearNormalisesSection(subreport, *subreport.getSection());
         lastTarget = describe(subreport) + (normalise ? ", normalising" : "");
         // The contents go with the object. An undo has to bring both back, and anyDocument()
         // offers the subreport again only after it.
         return makeClearCommand(*oracle.report.document, subreport, normalise);
     }},
    {"move objects", makeMoveObjects},
    {"paste", makePaste},
    onCrossTab("clear grid",
               [](OracleReport& oracle, RDCrossTabObject* crossTab) -> std::unique_ptr<CSCommand> {
                   lastTarget = describe(*crossTab);
                   // Clears the grid by its own command, where the "clear" row would choose one
                   // through makeClearCommand.
                   return std::make_unique<RDClearGridObjectCommand>(*oracle.report.document, *crossTab);
               }),
    onCrossTab("move grid",
               [](OracleReport& oracle, RDCrossTabObject* crossTab) -> std::unique_ptr<CSCommand> {
                   RDSection& target = oracle.anySection(*oracle.report.document);
                   const std::wstring targetName = target.getShortName();
                   lastTarget = describe(*crossTab) + " to " + std::string(targetName.begin(), targetName.end());
                   // Moves the whole grid as one object, with its cells, to a section anywhere in
                   // the main report.
                   return std::make_unique<RDMoveObjectCommand>(
                       *oracle.report.document, *crossTab,
                       MoveRequest{.section = &target, .to = {oracle.anyTwips(4000), oracle.anyTwips(300)}});
               }),
    inDocument("clear objects",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   std::vector<RDReportObject*> objects;
                   // Three tries; an object that comes up twice is taken once, so the selection
                   // holds one to three objects.
                   for (int index = 0; index < 3; ++index) {
                       RDReportObject* object = oracle.anyObject(document);
                       if (object && std::ranges::find(objects, object) == objects.end()) {
                           objects.push_back(object);
                           lastTarget += describe(*object) + "; ";
                           // One text that shows fields is enough for the whole selection to make
                           // the history forget, so the flag is kept once it is set.
                           forgetsHistory = forgetsHistory || showsFields(*object);
                       }
                   }
                   return objects.empty() ? nullptr
                                          : std::make_unique<RDClearObjectsCommand>(document, std::move(objects));
               }),
    inDocument("rename",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDReportObject* object = oracle.anyObject(document);
                   int& counter = oracle.counter("renames");
                   if (!object)
                       return nullptr;
                   const std::wstring oldName = object->getName();
                   // Names the new name in advance as counter + 1, because the counter goes up
                   // only when the command is made below; the first is Renamed1 in both places.
                   lastTarget = describe(*object) + " named " + std::string(oldName.begin(), oldName.end()) +
                                " to Renamed" + std::to_string(counter + 1);
                   return std::make_unique<RDRenameObjectCommand>(document, *object,
                                                                  L"Renamed" + std::to_wstring(++counter));
               }),
    onObject(
        "object format",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            lastTarget = describe(*object);
            RDReportObjectFormat format(object->getObjectFormat());
            // Turned over instead of drawn, so the format differs from the old one even when the
            // alignment happens to be the same.
            format.canGrow = !format.canGrow;
            format.horizontalAlignment = static_cast<HorizontalAlignment>(oracle.pick(5));
            return std::make_unique<RDChangeObjectFormatCommand>(document, *object, format);
        }),
    inDocument("field format",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   // The pick is a field or a text, and the cast turns a text into null.
                   auto* field = dynamic_cast<RDFieldObject*>(oracle.anyObject(document, true));
                   if (!field)
                       return nullptr;
                   lastTarget = describe(*field);
                   RDFieldFormat format(*field->getFieldFormatOptions());
                   // An indent of 0 to 300. It is this that makeParagraphIndent later looks for
                   // when it narrows a field.
                   format.string().leftIndent = oracle.anyTwips(300);
                   return std::make_unique<RDChangeFieldFormatCommand>(document, *field, format);
               }),
    inDocument("field format formula",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   auto* field = dynamic_cast<RDFieldObject*>(oracle.anyObject(document, true));
                   if (!field)
                       return nullptr;
                   struct Slot
                   {
                       FieldFormatKind kind;
                       FormatPropertyId property;
                   };
                   // Every property stands with the part of the format that holds it, so the pair
                   // is drawn together and not as two values that might not match.
                   constexpr Slot slots[] = {{FieldFormatKind::common, FormatPropertyId::suppressIfDuplicate},
                                             {FieldFormatKind::number, FormatPropertyId::suppressIfZero},
                                             {FieldFormatKind::currency, FormatPropertyId::useThousandsSeparators}};
                   const Slot& slot = slots[oracle.pick(3)];
                   // In one case of three the formula is null, which takes the property's formula
                   // away. The field may have had none, and then the command changes nothing that
                   // an undo must restore.
                   const bool removed = oracle.pick(3) == 0;
                   lastTarget = (removed ? "removed from " : "set in ") + describe(*field) + " " +
                                std::to_string(static_cast<int>(slot.property));
                   // The formula given goes again once the command is made, and the copy of the format with it.
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   RDFormulaFieldDefinition* formula =
                       removed ? nullptr
                               : &createFormattingFormula(fields, L"PageNumber > " + std::to_wstring(oracle.pick(9)),
                                                          getFormatPropertyTemplate(slot.property), slot.property,
                                                          field, field->getFieldDefinition());
                   std::unique_ptr<CSCommand> command;
                   {
                       // The inner braces end this copy before the formula is removed from the
                       // manager below, so that no local format still refers to the field that
                       // goes.
                       RDFieldFormat format(*field->getFieldFormatOptions());
                       format.kind(slot.kind).setConditionFormula(formula, slot.property);
                       command = std::make_unique<RDChangeFieldFormatCommand>(document, *field, format);
                   }
                   if (formula)
                       fields.removeField(*formula);
                   return command;
               }),
    onObject(
        "order",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            // One of four neighbouring values of the enumeration, which have to stay consecutive
            // for this cast to hold.
            const auto change = static_cast<ObjectOrderChange>(17166 + oracle.pick(4));
            lastTarget = describe(*object) + " " + std::to_string(static_cast<int>(change));
            return std::make_unique<RDChangeObjectOrderCommand>(document, *object, change);
        }),
    inDocument(
        "insert field",
        [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
            RDDatabaseFieldDefinition* column = nullptr;
            EXPECT_OK(document.getReportDefinition()->getFieldManager()->findDatabaseField(L"Orders.Amount", column));
            // The command takes a font description and not a font, so the default font of the
            // document is turned into one here.
            LOGFONTW logFont{};
            getNewObjectDefaultFont(*document.getReportDefinition()->getFontManager(), NewObjectFontKind::field)
                ->getLogFont(logFont, false);
            const TwipsRect rect = oracle.pick(3) == 0
                                       ? TwipsRect{100, 0, 100, 0}
                                       : TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(500)}, {1000, 220});
            // The draw stands before withHeadings(), so it is made even when headings are switched
            // off and the rest of the round's picks do not shift.
            return std::make_unique<RDInsertFieldCommand>(document, *column, logFont, oracle.anySection(document), rect,
                                                          oracle.pick(3) == 0 && withHeadings());
        }),
    inSection("insert line",
              [](OracleReport& oracle, RDReportDocument& document, RDSection& section) -> std::unique_ptr<CSCommand> {
                  const Twips y = oracle.anyTwips(400);
                  // Both ends have the same y, so the line is level, and it starts and ends in the
                  // same section.
                  return std::make_unique<RDInsertLineCommand>(document, section, TwipsRect{100, y, 2100, y}, section,
                                                               TwipsPoint{2100, y});
              }),
    inSection("insert box",
              [](OracleReport&, RDReportDocument& document, RDSection& section) -> std::unique_ptr<CSCommand> {
                  // The box has a fixed place and size, so only the section varies. Inserting two
                  // into one section puts one exactly over the other.
                  return std::make_unique<RDInsertBoxCommand>(document, section, TwipsRect{200, 20, 1800, 300}, section,
                                                              TwipsPoint{1800, 300});
              }),
    onFieldOrText(
        "change font",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            CSCharFormat format;
            if (oracle.pick(2)) {
                format.mask = CSCharFormat::sizeBit;
                format.size = (8 + oracle.pick(10)) * twipsPerPoint;
            }
            const std::uint32_t colour = oracle.pick(2) ? RGB(oracle.pick(255), 0, 0) : noColourGiven;
            // When neither a size nor a colour was drawn the change would be empty, so it becomes
            // bold instead.
            if (format.mask == 0 && colour == noColourGiven)
                format = {.mask = CSCharFormat::boldBit, .weight = FW_BOLD};
            lastTarget = describe(*object) + (format.mask & CSCharFormat::sizeBit ? " to a new size" : "");
            return std::make_unique<RDChangeFontGroupCommand>(document, std::vector{object}, format, colour);
        }),
    inDocument("alignment",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDReportObject* object = oracle.anyObject(document, true);
                   return object
                              ? std::make_unique<RDAlignmentCommand>(
                                    document, std::vector{object}, static_cast<HorizontalAlignment>(1 + oracle.pick(4)))
                              : nullptr;
               }),
    onFieldOrText("highlighting",
                  [](OracleReport&, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
                      // The pick may be a text, which this command is not made for.
                      if (!object->isField())
                          return nullptr;
                      // The list of conditions is empty, so this sets or clears a field's
                      // highlighting without adding any.
                      return std::make_unique<RDHighlightingCommand>(document, *object,
                                                                     std::vector<std::unique_ptr<HighlightingItem>>{});
                  }),
    {"add guideline",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      // The position is up to 7000 and no target is noted, so a
                                      // failure message shows only the name of the row.
                                      return std::make_unique<RDAddGuidelineCommand>(oracle.anyDocument(),
                                                                                     oracle.anyTwips(7000));
                                  }},
    inSection("move guideline",
              [](OracleReport& oracle, RDReportDocument& document, RDSection& section) -> std::unique_ptr<CSCommand> {
                  // Inserted sections and those that fill() passed over have no guidelines, and
                  // then there is nothing to move.
                  if (section.guidelineCount() == 0)
                      return nullptr;
                  RDGuideline& guideline = *section.guidelineAt(
                      static_cast<std::size_t>(oracle.pick(static_cast<int>(section.guidelineCount()))));
                  // Stays within the section, 0 up to its height. The attached objects follow or
                  // not, as the mode decides.
                  const Twips to = oracle.anyTwips(section.getHeight());
                  const int mode = oracle.pick(3);
                  const bool normalise = oracle.pick(2) != 0;
                  // The number of attached objects is written down because it decides how much the
                  // move changes.
                  lastTarget = "a guideline at " + std::to_string(guideline.getPosition()) + " with " +
                               std::to_string(guideline.connections().size()) + " objects to " + std::to_string(to) +
                               ", mode " + std::to_string(mode) + (normalise ? ", normalising" : "");
                  return std::make_unique<RDMoveGuidelineCommand>(document, section, guideline, to,
                                                                  static_cast<GuidelineMoveMode>(mode), normalise);
              }),
    inDocument("insert group",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"};
                   RDDatabaseFieldDefinition* column = nullptr;
                   EXPECT_OK(document.getReportDefinition()->getFieldManager()->findDatabaseField(
                       columns[oracle.pick(3)], column));
                   // Groups by one of the three columns, perhaps one in use already. This row is
                   // also how the subreport comes to have groups.
                   return std::make_unique<RDInsertGroupCommand>(document, RDGroupOptions(column),
                                                                 GroupValues{.repeatHeader = oracle.pick(2) == 0},
                                                                 oracle.pick(2));
               }),
    inDocument("delete group area",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const std::vector<RDGroupAreaPair*> groups = document.getReportDefinition()->getGroupAreaPairs();
                   if (groups.empty())
                       return nullptr;
                   const int index = oracle.pick(static_cast<int>(groups.size()));
                   // Counts from 1 for the reader: index 1 of 3 groups is printed as "group 2 of
                   // 3".
                   lastTarget = "group " + std::to_string(index + 1) + " of " + std::to_string(groups.size());
                   return std::make_unique<RDDeleteGroupAreaCommand>(document,
                                                                     *groups[static_cast<std::size_t>(index)]);
               }),
    inDocument("reorder groups",
               [](OracleReport&, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const std::vector<RDGroupAreaPair*> groups = document.getReportDefinition()->getGroupAreaPairs();
                   if (groups.size() < 2)
                       return nullptr;
                   // Taken as a second list, because the command wants pointers to const.
                   // Reversing at least two groups is sure to change their order, for example A,
                   // B, C to C, B, A.
                   std::vector<const RDGroupAreaPair*> order(groups.begin(), groups.end());
                   std::ranges::reverse(order);
                   return std::make_unique<RDReorderGroupCommand>(document, std::move(order));
               }),
    inDocument("group options",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const std::vector<RDGroupAreaPair*> groups = document.getReportDefinition()->getGroupAreaPairs();
                   if (groups.empty())
                       return nullptr;
                   const RDGroupAreaPair& pair =
                       *groups[static_cast<std::size_t>(oracle.pick(static_cast<int>(groups.size())))];
                   // A copy, so the group itself is not touched before the command is done. The
                   // direction is drawn and can equal the present one.
                   RDGroupOptions options(pair.getGroupOptions());
                   options.setSortDirection(oracle.pick(2) ? SortDirection::descending : SortDirection::ascending);
                   return std::make_unique<RDChangeGroupOptionsCommand>(
                       document, pair, options,
                       GroupValues{.keepTogether = oracle.pick(2) == 0, .indent = oracle.anyTwips(300)});
               }),
    inDocument("insert summary",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDDatabaseFieldDefinition* column = nullptr;
                   EXPECT_OK(
                       document.getReportDefinition()->getFieldManager()->findDatabaseField(L"Orders.Amount", column));
                   // The group number is 0 to 3 whatever groups the document has, so it can name a
                   // group that is not there. A command that fails for that reason has to leave
                   // the report as it was.
                   const SummaryInsertion summary{.groupNumber = static_cast<std::uint32_t>(oracle.pick(4)),
                                                  .summarizedField = column,
                                                  .operation =
                                                      oracle.pick(2) ? SummaryOperation::sum : SummaryOperation::count};
                   // No new groups are given along with the summary.
                   return std::make_unique<RDInsertSummaryGroupCommand>(document, summary,
                                                                        std::span<const RDGroupOptions* const>{});
               }),
    inDocument("change summary",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   std::vector<RDReportObject*> summaries = document.getReportDefinition()->collectAllObjects();
                   // Keeps field objects that show a summary. The text objects fail the first cast
                   // and fields of columns fail the second.
                   std::erase_if(summaries, [](const RDReportObject* object) {
                       const auto* field = dynamic_cast<const RDFieldObject*>(object);
                       return !field || !dynamic_cast<const RDSummaryFieldDefinition*>(field->getFieldDefinition());
                   });
                   if (summaries.empty())
                       return nullptr;
                   RDReportObject& object =
                       *summaries[static_cast<std::size_t>(oracle.pick(static_cast<int>(summaries.size())))];
                   const SummaryOperation operations[] = {SummaryOperation::sum, SummaryOperation::count,
                                                          SummaryOperation::maximum};
                   // The operation may be the one that the summary has already. A percentage is
                   // asked for in one case of three.
                   return std::make_unique<RDChangeSummaryCommand>(
                       document, object,
                       SummarySettings{.operation = operations[oracle.pick(3)], .isPercentage = oracle.pick(3) == 0});
               }),
    inDocument("section expert",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const RDArea& area = *oracle.anySection(document).getArea();
                   // Indexes start at 0, so in an area with two sections this is 1.
                   const auto last = static_cast<std::uint16_t>(area.getSectionCount() - 1);
                   std::vector<SectionExpertEdit> edits{{SectionExpertEdit::Kind::insertAfter, &area, last}};
                   lastTarget = narrow(area.getName()) + " of " + std::to_string(last + 1) + " sections: insert";
                   if (oracle.pick(2)) {
                       // The edits are applied in turn, so this index already counts the section
                       // just inserted. With two sections at first, the new one is at 2 and this
                       // moves it up to 1.
                       edits.push_back({SectionExpertEdit::Kind::moveUp, &area, static_cast<std::uint16_t>(last + 1)});
                       lastTarget += ", move up";
                   }
                   if (last > 0 && oracle.pick(2)) {
                       // Only when the area had at least two sections to begin with, so the merge
                       // concerns more than a section and the new one.
                       edits.push_back({SectionExpertEdit::Kind::mergeWithNext, &area, 0});
                       lastTarget += ", merge";
                   }
                   const RDReportDefinition& definition = *document.getReportDefinition();
                   // Now and then the report switches between one column and several, with a layout of its own.
                   const bool multiColumn = definition.settings().reportKind == ReportKind::multiColumn;
                   // A copy of the present layout, so that without a switch the command is given
                   // what the report already has.
                   RDReportKindLayout layout = definition.settings().kindLayout;
                   const bool switches = oracle.pick(4) == 0;
                   if (switches) {
                       layout.detailWidth = 1440 + oracle.anyTwips(1440);
                       lastTarget += multiColumn ? ", to one column" : ", to several columns";
                   }
                   // Only edits and no formats are passed, the counterpart of
                   // makeSectionExpertFormat.
                   return std::make_unique<RDSectionExpertCommand>(document, edits,
                                                                   std::span<const SectionExpertFormat>{},
                                                                   switches ? !multiColumn : multiColumn, layout);
               }),
    inDocument("sort records",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   const wchar_t* columns[] = {L"Orders.Amount", L"Orders.Customer", L"Orders.Date"};
                   std::vector<std::unique_ptr<RDSortField>> sortFields;
                   // Zero to two sort fields, and both may be by the same column. An empty list
                   // takes away whatever sort there was.
                   for (int count = oracle.pick(3); count > 0; --count) {
                       RDDatabaseFieldDefinition* column = nullptr;
                       EXPECT_OK(fields.findDatabaseField(columns[oracle.pick(3)], column));
                       sortFields.push_back(
                           std::make_unique<RDSortField>(column, static_cast<SortDirection>(oracle.pick(2))));
                   }
                   // The command takes plain pointers; sortFields owns the objects until the maker
                   // returns.
                   std::vector<const RDSortField*> list;
                   for (const auto& sortField : sortFields)
                       list.push_back(sortField.get());
                   lastTarget = std::to_string(list.size()) + " fields";
                   return std::make_unique<RDSortRecordsCommand>(
                       document, list, oracle.pick(2) ? SortListKind::records : SortListKind::groups);
               }),
    {"group sort",
     [](OracleReport& oracle)
         -> std::
             unique_ptr<CSCommand> {
                 RDReportDocument& document = *oracle.report.document;
                 const RDReportDefinition& report = oracle.report.definition();
                 std::vector<RDFieldDefinition*> summaries;
                 // Collects the groups that are sorted by a summary of their own, since these are
                 // the ones that the sort expert lists.
                 std::vector<const RDGroupAreaPair*> sorting;
                 for (const RDGroupAreaPair* pair : report.getGroupAreaPairs()) {
                     for (RDFieldDefinition* summary : oracle.report.fields().getSummariesOf(*pair))
                         summaries.push_back(summary);
                     // A sort field belongs to the group whose area pair stands in the key of its
                     // summary. Sort fields by plain columns fail the cast and do not count.
                     if (std::ranges::any_of(report.groupSortFields(), [&](const auto& sort) {
                             const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(sort->getField());
                             return summary && summary->getKey().areaPair == pair;
                         }))
                         sorting.push_back(pair);
                 }
                 if (summaries.empty())
                     return nullptr;
                 // Drawn from the summaries of all groups together. It serves as the first sort
                 // below, or later as an extra entry in the last record.
                 RDFieldDefinition* any =
                     summaries[static_cast<std::size_t>(oracle.pick(static_cast<int>(summaries.size())))];
                 if (sorting.empty()) {
                     // No group sorts its groups by a summary yet: the expert's list starts with one.
                     lastTarget = "first";
                     const RDSortField sort(any, static_cast<SortDirection>(oracle.pick(2)));
                     const RDSortField* list[] = {&sort};
                     return std::make_unique<RDSortRecordsCommand>(document, list, SortListKind::groups);
                 }
                 std::vector<RDGroupOptions> options;
                 // Needed because each record stores the address of options.back(); if the vector
                 // grew, the earlier addresses would point to memory given back.
                 options.reserve(sorting.size());
                 std::vector<GroupSortRecord> records;
                 for (const RDGroupAreaPair* pair : sorting) {
                     options.emplace_back(pair->getGroupOptions());
                     options.back().setSortDirection(static_cast<SortDirection>(oracle.pick(2)));
                     GroupSortRecord record{.options = &options.back()};
                     // Every summary of the group becomes an entry with a direction of its own,
                     // one of three values.
                     for (RDFieldDefinition* summary : oracle.report.fields().getSummariesOf(*pair))
                         record.entries.push_back({summary, static_cast<SortDirection>(oracle.pick(3))});
                     records.push_back(std::move(record));
                 }
                 // The extra summary may belong to another group or be in the list already, so the
                 // command also meets entries that do not fit the record neatly.
                 if (oracle.pick(2) == 0)
                     records.back().entries.push_back({any, SortDirection::descending});
                 lastTarget = std::to_string(records.size()) + " groups";
                 return std::make_unique<RDGroupSortCommand>(document, records);
             }},
    {"chart layout",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      // A chart moved into another area pair loses the items placed by hand, and gets
                                      // them back on undo.
                                      RDChartObject* found = anyChart(oracle);
                                      if (!found)
                                          return nullptr;
                                      RDReportObject& chart = *found;
                                      RDSection& target = oracle.anySection(*oracle.report.document);
                                      // Only a move into another area pair lays the chart out
                                      // again, so a target in the same pair makes no command.
                                      if (target.getAreaPair() == chart.getSection()->getAreaPair())
                                          return nullptr;
                                      lastTarget = describe(chart) + " to " +
                                                   std::to_string(target.getShortName().size()) + "-letter section";
                                      return std::make_unique<RDMoveObjectCommand>(
                                          *oracle.report.document, chart,
                                          MoveRequest{.section = &target,
                                                      .to = {oracle.anyTwips(4000), oracle.anyTwips(300)}});
                                  }},
    onChart("format chart",
            [](OracleReport& oracle, RDChartObject* found) -> std::unique_ptr<CSCommand> {
                RDChartObject& chart = *found;
                static const std::int32_t subtypes[] = {0, 10, 30, 51};
                // Subtype 51 gives kind 5 with a last digit that is not 0, so a look that kept
                // only the kind would not pass.
                const std::int32_t subtype = subtypes[oracle.pick(4)];
                // A style made from nothing and not a copy, so the command replaces everything
                // that the chart's old style held.
                std::unique_ptr<RDChartStyle> style = newChartStyle(oracle.report.definition(), subtype);
                if (!style)
                    return nullptr;
                // Marks the graph, so that the new and the old one can be told apart in the saved
                // form.
                FakeChartGraphs::graphOf(style->getGraph()).content = "kind " + std::to_string(subtype);
                style->look().title(ChartTitle::title) = L"Title " + std::to_wstring(oracle.pick(100));
                lastTarget = describe(chart) + " to subtype " + std::to_string(subtype);
                return std::make_unique<CSFormatChartCommand>(*oracle.report.document, chart, std::move(style));
            }),
    {"page margins",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      // The top margin is left unset in one case of three, to try
                                      // a value that stands for no margin given.
                                      const PageMargins margins{.left = oracle.anyTwips(1440),
                                                                .right = oracle.anyTwips(1440),
                                                                .top =
                                                                    oracle.pick(3) ? oracle.anyTwips(1440) : unsetTwips,
                                                                .bottom = oracle.anyTwips(1440)};
                                      return std::make_unique<RDSetPageMarginsCommand>(oracle.anyDocument(), margins,
                                                                                       oracle.pick(2) == 0);
                                  }},
    inDocument("alert",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   const auto& alerts = document.getReportDefinition()->alerts();
                   int& counter = oracle.counter("alerts");
                   // The drafts belong to no field manager and are owned by this maker, so they
                   // end when it returns. The command is given them as patterns for the alert's
                   // own formulas.
                   const auto draft = [&](std::wstring text) {
                       auto formula = std::make_unique<RDFormulaFieldDefinition>(nullptr, L"draft");
                       formula->setText(std::move(text), FormulaSyntax::zentyrScript);
                       return formula;
                   };
                   const auto condition = draft(L"{Orders.Amount} > " + std::to_wstring(oracle.pick(1000)));
                   // An empty message in half the cases, so that adding and changing both meet an
                   // alert whose message has no text.
                   const auto message = draft(oracle.pick(2) ? L"\"Look\"" : L"");
                   // With no alerts there is none to change or delete, so the first choice is
                   // taken without a draw.
                   const int choice = alerts.empty() ? 0 : oracle.pick(3);
                   if (choice == 0) {
                       lastTarget = "add";
                       return std::make_unique<RDAddAlertCommand>(document, L"Alert" + std::to_wstring(++counter),
                                                                  L"Look", oracle.pick(2) == 0, condition.get(),
                                                                  message.get());
                   }
                   RDReportAlert& alert =
                       *alerts[static_cast<std::size_t>(oracle.pick(static_cast<int>(alerts.size())))];
                   if (choice == 1) {
                       const bool rename = oracle.pick(2) == 0;
                       const bool enabled = oracle.pick(2) == 0;
                       // Passing the alert's own formula back means that this part stays, and the
                       // message below tells the two cases apart by comparing the pointers.
                       RDFormulaFieldDefinition* newCondition =
                           oracle.pick(2) ? condition.get() : alert.getConditionFormula();
                       // Can be null when the alert has no message and no new one was drawn.
                       RDFormulaFieldDefinition* newMessage =
                           oracle.pick(2) ? message.get() : alert.getMessageFormula();
                       lastTarget = std::string("modify") + (rename ? ", renamed" : "") +
                                    (newCondition != alert.getConditionFormula() ? ", condition" : "") +
                                    (newMessage != alert.getMessageFormula()
                                         ? (message->getText().empty() ? ", message emptied" : ", message")
                                         : "") +
                                    (alert.getMessageFormula() ? " (had a message)" : "") +
                                    (&document == &oracle.sub ? " in the subreport" : "");
                       return std::make_unique<RDModifyAlertCommand>(
                           document, alert, rename ? L"Alert" + std::to_wstring(++counter) : alert.getName(),
                           L"Changed", enabled, newCondition, newMessage);
                   }
                   lastTarget = std::string("delete") + (alert.getMessageFormula() ? " (had a message)" : "") +
                                (&document == &oracle.sub ? " in the subreport" : "");
                   return std::make_unique<RDDeleteAlertCommand>(document, alert);
               }),
    inDocument("parameter",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   int& counter = oracle.counter("parameter edits");
                   const std::size_t count = fields.getNumberOfPromptingVarFields();
                   // The manager must hold at least one parameter, or the pick would have nothing
                   // to draw from; "delete parameter" leaves one for this reason.
                   RDPromptingVarFieldDefinition& parameter =
                       *fields.getNthPromptingVarField(static_cast<std::size_t>(oracle.pick(static_cast<int>(count))));
                   if (oracle.pick(3) == 0) {
                       lastTarget = "rename";
                       return std::make_unique<RDRenameParameterCommand>(document, parameter.getStoredName(),
                                                                         L"P" + std::to_wstring(++counter));
                   }
                   // Changes a copy of the options, and the parameter is named by its stored name,
                   // so the parameter itself stays as it is until the command runs.
                   ParameterOptions options = parameter.options();
                   options.prompt = L"Prompt " + std::to_wstring(oracle.pick(100));
                   options.groupNumber = static_cast<std::uint16_t>(oracle.pick(2));
                   options.isGroupExclusive = oracle.pick(2) == 0;
                   lastTarget = "edit";
                   return std::make_unique<RDEditParameterCommand>(document, parameter.getStoredName(), options, true);
               }),
    inDocument("formula",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   int& counter = oracle.counter("formulas");
                   // The name given last in this series. With the counter at 3 this looks for F3
                   // and would rename it to F4.
                   const std::wstring earlier = L"F" + std::to_wstring(counter);
                   // The counter serves both documents, and formulas can be deleted, so the last
                   // name may not be in this one; then a new formula is made. The draw stands last
                   // and is spent only when the formula is found.
                   if (counter > 0 && fields.findFormulaField(earlier) && oracle.pick(2) == 0) {
                       lastTarget = "rename";
                       return std::make_unique<RDRenameFormulaCommand>(document, earlier,
                                                                       L"F" + std::to_wstring(++counter));
                   }
                   lastTarget = "new";
                   return std::make_unique<RDNamedFormulaCommand>(
                       document, RDNamedFormulaCommand::Kind::create, L"F" + std::to_wstring(++counter),
                       L"{Orders.Amount} * " + std::to_wstring(oracle.pick(9)), FormulaSyntax::zentyrScript);
               }),
    inDocument("report kind",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   if (oracle.pick(2))
                       return std::make_unique<RDSetReportKindCommand>(document,
                                                                       static_cast<ReportKind>(oracle.pick(3)));
                   // A layout built from defaults, so members not drawn below go to their default
                   // values and have to come back on undo.
                   RDReportKindLayout layout;
                   layout.labelName = L"Label " + std::to_wstring(oracle.pick(100));
                   layout.detailWidth = 1000 + oracle.anyTwips(3000);
                   layout.detailHeight = 500 + oracle.anyTwips(1000);
                   layout.horizontalGap = oracle.anyTwips(300);
                   layout.direction = static_cast<PrintingDirection>(oracle.pick(2));
                   layout.formatsGroupsInColumns = oracle.pick(2) == 0;
                   return std::make_unique<RDSetReportSettingsCommand>(document, layout);
               }),
    inDocument("delete parameter",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   const int count = static_cast<int>(fields.getNumberOfPromptingVarFields());
                   // One stays, for the parameter kind above.
                   if (count < 2)
                       return nullptr;
                   // The name is copied out, and the command gets the name and not the parameter,
                   // which will be gone once it has run.
                   const std::wstring name =
                       fields.getNthPromptingVarField(static_cast<std::size_t>(oracle.pick(count)))->getStoredName();
                   lastTarget = std::string(name.begin(), name.end());
                   return std::make_unique<RDDeleteParameterCommand>(document, name);
               }),
    onFieldOrText(
        "edit text",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            if (!object->isText() || !object->getSection())
                return nullptr;
            lastTarget = describe(*object);
            const std::wstring lines[] = {L"Edited", L"Two\r\nlines", L"Three\r\nlines\r\nhere"};
            // A temporary text in the object's section, made for its paragraph list. The RefPtr
            // below keeps that list after the temporary has gone.
            const auto model = RDTextObject::createTextObject(*object->getSection(), lines[oracle.pick(3)]);
            // One to three lines, so a text that can grow may change its height as well, and the
            // undo has two things to put back.
            return std::make_unique<RDEditTextCommand>(document, *object, RefPtr<RDParagraphList>(model->getContent()));
        }),
    {"embed group names",
     [](OracleReport& oracle)
         -> std::
             unique_ptr<CSCommand> {
                 // A text, now and then outside the group, that shows the names of a group among its words.
                 RDReportDocument& document = oracle.anyDocument();
                 RDReportObject* object = oracle.anyObject(document, true);
                 const std::vector<RDGroupAreaPair*> groups = document.getReportDefinition()->getGroupAreaPairs();
                 // Headings are left out because they belong to a field, and the text needs a
                 // section for the temporary one made below.
                 if (!object || !object->isText() || object->isFieldHeading() || !object->getSection() ||
                     groups.empty())
                     return nullptr;
                 const RDGroupAreaPair& pair =
                     *groups[static_cast<std::size_t>(oracle.pick(static_cast<int>(groups.size())))];
                 RDFieldDefinition* names = pair.getGroupOptions().getGroupNameField();
                 if (!names)
                     return nullptr;
                 lastTarget =
                     describe(*object) + " with the names of group " + std::to_string(pair.getGroupNumber() + 1);
                 // The new content reads "Group " followed by the field for the group's name, and
                 // it replaces the old words. A text changed like this answers yes to
                 // showsFields() from then on.
                 const auto model = RDTextObject::createTextObject(*object->getSection(), L"Group ");
                 if (failed(model->getContent()->appendElement(
                         std::make_unique<RDFieldElement>(names, RDFontColour(model->getFont(), 0), RDFieldFormat()))))
                     return nullptr;
                 return std::make_unique<RDEditTextCommand>(document, *object,
                                                            RefPtr<RDParagraphList>(model->getContent()));
             }},
    onFieldOrText(
        "format text",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            if (!object->isText())
                return nullptr;
            lastTarget = describe(*object);
            RDReportObjectFormat format;
            format.setOptionMask(ObjectOption::canGrow);
            format.canGrow = oracle.pick(2) == 0;
            RDAdornmentType border;
            border.setOptionMask(BorderOption::left | BorderOption::lineWidth);
            border.leftLineStyle = static_cast<LineStyle>(oracle.pick(5));
            border.lineWidth = 20 * (1 + oracle.pick(4));
            RDTextObjectOptions options;
            options.mask = RDTextObjectOptions::maxNumberOfLinesBit;
            // 0 to 3 lines at most. The mask above marks this as the only text option given.
            options.maxNumberOfLines = static_cast<std::uint16_t>(oracle.pick(4));
            TextFormatChange change{.objectFormat = format, .options = options, .border = border};
            if (oracle.pick(2))
                change.charFormat = {.mask = CSCharFormat::italicBit, .effects = CSCharFormat::italicBit};
            change.colour = oracle.pick(2) ? RGB(0, oracle.pick(255), 0) : noColourGiven;
            // Left empty otherwise, which means that the elements keep their own spacings.
            if (oracle.pick(2))
                change.spacing = oracle.anyTwips(60);
            // The alignment is given on every call, so even when font, colour and spacing are all
            // left out the paragraphs can change.
            change.paragraphFormat = {.mask = RDParagraphFormat::alignmentBit,
                                      .alignment = static_cast<HorizontalAlignment>(1 + oracle.pick(4))};
            return std::make_unique<RDTextFormatCommand>(document, *object, change);
        }),
    inDocument("format objects",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   std::vector<RDReportObject*> objects = oracle.anyObjects(document, 3, false);
                   if (objects.empty())
                       return nullptr;
                   lastTarget = std::to_string(objects.size()) + " objects";
                   RDReportObjectFormat format;
                   // Only these two options are given, so the rest of each object's format has to
                   // stay different from object to object.
                   format.setOptionMask(ObjectOption::canGrow | ObjectOption::horizontalAlignment);
                   format.canGrow = oracle.pick(2) == 0;
                   format.horizontalAlignment = static_cast<HorizontalAlignment>(oracle.pick(5));
                   RDAdornmentType border;
                   border.setOptionMask(BorderOption::right | BorderOption::dropShadow);
                   border.rightLineStyle = static_cast<LineStyle>(oracle.pick(5));
                   border.dropShadow = oracle.pick(2) == 0;
                   return std::make_unique<RDFormatObjectsCommand>(document, std::move(objects), format, border,
                                                                   nullptr);
               }),
    inDocument("format fields",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   // The filter has no captures, so it converts to the plain function pointer that
                   // anyObjects takes. With two tries there are one or two fields, or none.
                   std::vector<RDReportObject*> objects = oracle.anyObjects(
                       document, 2, true, [](const RDReportObject& object) { return object.isField(); });
                   if (objects.empty())
                       return nullptr;
                   lastTarget = std::to_string(objects.size()) + " fields";
                   // The format of the first field, with a new indent, goes to all of the
                   // selection, so a second field gets settings that were not its own and the undo
                   // must give each its old ones.
                   RDFieldFormat fieldFormat(*objects.front()->getFieldFormatOptions());
                   fieldFormat.string().leftIndent = oracle.anyTwips(300);
                   RDReportObjectFormat format;
                   format.setOptionMask(ObjectOption::canGrow);
                   format.canGrow = oracle.pick(2) == 0;
                   RDAdornmentType border;
                   border.setOptionMask(BorderOption::left);
                   border.leftLineStyle = static_cast<LineStyle>(oracle.pick(5));
                   const CSCharFormat bold{.mask = CSCharFormat::boldBit,
                                           .weight = oracle.pick(2) ? FW_BOLD : FW_NORMAL};
                   RDFontColour fontDelta;
                   // With no bits set this adds nothing to the bold and the colour that are passed
                   // beside it.
                   fontDelta.setOptionMask(0);
                   return std::make_unique<RDFormatFieldObjectsCommand>(
                       document, std::move(objects), format, border, fieldFormat, fontDelta, bold,
                       oracle.pick(2) ? RGB(0, 0, oracle.pick(255)) : noColourGiven, nullptr);
               }),
    inDocument("format text sheet",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   // Texts and fields are mixed on purpose: the text sheet has to deal with both
                   // in one command.
                   std::vector<RDReportObject*> objects = oracle.anyObjects(document, 2, true);
                   if (objects.empty())
                       return nullptr;
                   lastTarget = std::to_string(objects.size()) + " texts and fields:";
                   for (const RDReportObject* object : objects)
                       lastTarget += " " + describe(*object) + ";";
                   RDReportObjectFormat format;
                   format.setOptionMask(ObjectOption::canGrow);
                   format.canGrow = oracle.pick(2) == 0;
                   RDAdornmentType border;
                   border.setOptionMask(BorderOption::bottom);
                   border.bottomLineStyle = static_cast<LineStyle>(oracle.pick(5));
                   RDTextObjectOptions options;
                   options.mask = RDTextObjectOptions::maxNumberOfLinesBit;
                   options.maxNumberOfLines = static_cast<std::uint16_t>(oracle.pick(4));
                   RDParagraphFormat paragraph;
                   // Alignment and indents are both given. The left indent is drawn below, and the
                   // members for the other indents count at their defaults.
                   paragraph.mask = RDParagraphFormat::alignmentBit | RDParagraphFormat::indentsBit;
                   paragraph.alignment = oracle.pick(2) ? HorizontalAlignment::right : HorizontalAlignment::centred;
                   paragraph.leftIndent = oracle.anyTwips(200);
                   // The mask stays on when the effects are 0, which means italic off and not
                   // italic left alone.
                   const CSCharFormat italic{.mask = CSCharFormat::italicBit,
                                             .effects = oracle.pick(2) ? CSCharFormat::italicBit : 0u};
                   return std::make_unique<RDFormatTextObjectsCommand>(
                       document, std::move(objects), format, options, border, paragraph, italic,
                       oracle.pick(2) ? RGB(oracle.pick(255), 0, 0) : noColourGiven,
                       oracle.pick(2) ? std::optional<Twips>(oracle.anyTwips(40)) : std::nullopt, nullptr);
               }),
    onFieldOrText(
        "format with font",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            lastTarget = "1 object";
            RDReportObjectFormat format;
            format.setOptionMask(ObjectOption::keepTogether);
            format.keepTogether = oracle.pick(2) == 0;
            RDAdornmentType border;
            border.setOptionMask(BorderOption::top);
            border.topLineStyle = static_cast<LineStyle>(oracle.pick(5));
            RDFontColour fontDelta;
            fontDelta.setOptionMask(0);
            const CSCharFormat bold{.mask = CSCharFormat::boldBit, .weight = oracle.pick(2) ? FW_BOLD : FW_NORMAL};
            // The selection holds one object and no colour is given, so the bold or normal weight
            // is the only font change.
            return std::make_unique<RDFormatObjectsWithFontCommand>(document, std::vector<RDReportObject*>{object},
                                                                    format, border, bold, noColourGiven, fontDelta);
        }),
    {"cell font", makeCellFont},
    {"cell border", makeCellBorder},
    {"cell number format", makeCellNumberFormat},
    {"cell summary", makeCellSummary},
    {"cell object format", makeCellObjectFormat},
    {"format cells", makeFormatCells},
    {"format subreport",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      RDReportDocument& document = *oracle.report.document;
                                      RDSubreportObject* subreport = nullptr;
                                      // The loops run to the end, so the last subreport in section
                                      // order is the one formatted. No draw is made for it.
                                      for (RDSection* section : oracle.report->sectionOrder())
                                          for (const auto& object : section->objects())
                                              if (auto* each = dynamic_cast<RDSubreportObject*>(object.get()))
                                                  subreport = each;
                                      if (!subreport)
                                          return nullptr;
                                      lastTarget = "subreport";
                                      RDReportObjectFormat format;
                                      format.setOptionMask(ObjectOption::keepTogether);
                                      format.keepTogether = oracle.pick(2) == 0;
                                      RDAdornmentType border;
                                      border.setOptionMask(BorderOption::left);
                                      border.leftLineStyle = static_cast<LineStyle>(oracle.pick(5));
                                      RDFontColour fontDelta;
                                      fontDelta.setOptionMask(0);
                                      // The three flags are drawn each time. The name goes back to
                                      // "Lines" or on to a new number, so some steps leave the
                                      // name as it is.
                                      SubreportFormatChange change{
                                          .onDemand = oracle.pick(2) == 0,
                                          .noReimport = oracle.pick(2) == 0,
                                          .suppressBlank = oracle.pick(2) == 0,
                                          .name =
                                              oracle.pick(2) ? L"Lines" : L"Lines" + std::to_wstring(++oracle.renames)};
                                      const CSCharFormat italic{.mask = CSCharFormat::italicBit,
                                                                .effects =
                                                                    oracle.pick(2) ? CSCharFormat::italicBit : 0u};
                                      return std::make_unique<RDFormatSubreportObjectCommand>(
                                          document, *subreport, format, border, change, italic,
                                          oracle.pick(2) ? RGB(0, 90, 0) : noColourGiven, fontDelta);
                                  }},
    {"format style",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      // One of the ten styles from 0 to 9, applied to the whole
                                      // document, so a single undo may have to restore a great
                                      // many objects.
                                      const auto style = static_cast<ReportFormatStyle>(oracle.pick(10));
                                      lastTarget = std::to_string(static_cast<int>(style));
                                      return std::make_unique<RDReportFormatStyleCommand>(oracle.anyDocument(), style);
                                  }},
    inDocument("sql expression",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   int& counter = oracle.counter("SQL expressions");
                   const std::wstring text = L"Orders.Amount * " + std::to_wstring(oracle.pick(9));
                   // Counted before the draw below, which is skipped when there are none, since
                   // the first expression has to be made in any case.
                   const std::size_t count = fields.fieldsOfKind(FieldKind::sqlExpression).size();
                   if (count == 0 || oracle.pick(4) == 0) {
                       lastTarget = "new";
                       return std::make_unique<RDNewSQLExpressionCommand>(document, L"S" + std::to_wstring(++counter),
                                                                          text);
                   }
                   auto* expression = fields.fieldAt<RDSQLExpressionFieldDefinition>(
                       static_cast<std::size_t>(oracle.pick(static_cast<int>(count))));
                   // Copied, because the rename and the delete are told the name while the
                   // expression may change or go.
                   const std::wstring name = expression->getStoredName();
                   lastTarget = std::string(name.begin(), name.end());
                   switch (oracle.pick(3)) {
                   case 0:
                       lastTarget += " edit";
                       return std::make_unique<RDEditSQLExpressionCommand>(document, *expression, text);
                   case 1:
                       lastTarget += " rename";
                       return std::make_unique<RDRenameSQLExpressionCommand>(document, name,
                                                                             L"S" + std::to_wstring(++counter));
                   default:
                       lastTarget += " delete";
                       // The text goes along with the name, so that the deletion knows what it
                       // takes away.
                       return std::make_unique<RDDeleteSQLExpressionCommand>(document, name,
                                                                             expression->getExpressionText());
                   }
               }),
    inDocument("unbound field",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   // Six neighbouring field types starting with the number type. The result is
                   // used without a test, so all six have to be known to findUnboundFieldType.
                   const UnboundFieldType* unbound = findUnboundFieldType(ztNumberField + oracle.pick(6));
                   const std::wstring name = makeUnboundFieldName(*document.getReportDefinition(), unbound->name);
                   lastTarget = std::string(name.begin(), name.end());
                   LOGFONTW logFont{};
                   getNewObjectDefaultFont(*document.getReportDefinition()->getFontManager(), NewObjectFontKind::field)
                       ->getLogFont(logFont, false);
                   // A formula field without a column behind it, made and placed by one command,
                   // so that the undo has to take away both the object and the field.
                   return std::make_unique<RDInsertFormulaFieldCommand>(
                       document, ObjectCommandText::insertField, name, unbound->type, logFont,
                       oracle.anySection(document),
                       TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(500)}, {1000, 220}),
                       oracle.pick(3) == 0 && withHeadings());
               }),
    inDocument("custom function",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   int& counter = oracle.counter("custom functions");
                   const std::wstring text = L"Function (NumberVar n) n * " + std::to_wstring(oracle.pick(9));
                   const std::size_t count = fields.fieldsOfKind(FieldKind::customFunction).size();
                   if (count == 0 || oracle.pick(4) == 0) {
                       lastTarget = "new";
                       return std::make_unique<RDNewCustomFunctionCommand>(document, L"C" + std::to_wstring(++counter),
                                                                           text, FormulaSyntax::zentyrScript);
                   }
                   auto* function = fields.fieldAt<RDCustomFunctionFieldDefinition>(
                       static_cast<std::size_t>(oracle.pick(static_cast<int>(count))));
                   const std::wstring name = function->getStoredName();
                   lastTarget = std::string(name.begin(), name.end());
                   // A copy of the function's properties. The edit changes it before passing it
                   // on, and the deletion passes it as it is.
                   RDCustomFunctionInfo info = function->getInfo();
                   switch (oracle.pick(5)) {
                   case 0:
                       lastTarget += " edit";
                       return std::make_unique<RDEditCustomFunctionCommand>(document, *function, text,
                                                                            FormulaSyntax::zentyrScript);
                   case 1:
                       lastTarget += " rename";
                       return std::make_unique<RDRenameCustomFunctionCommand>(document, name,
                                                                              L"C" + std::to_wstring(++counter));
                   case 2:
                       lastTarget += " properties";
                       // The name, the text and the syntax are not touched, so this tries the
                       // properties by themselves.
                       info.summary = L"Summary " + std::to_wstring(oracle.pick(100));
                       info.isExposedInExperts = oracle.pick(2) == 0;
                       return std::make_unique<RDEditCustomFunctionPropertiesCommand>(document, *function,
                                                                                      std::move(info));
                   case 3:
                       lastTarget += " disconnect";
                       return std::make_unique<RDDisconnectCustomFunctionCommand>(document, *function);
                   default:
                       // A function that is used is not deleted. The check depends on the report,
                       // so the step may give nothing though the draw chose the deletion.
                       if (function->isUsed())
                           return nullptr;
                       lastTarget += " delete";
                       return std::make_unique<RDDeleteCustomFunctionCommand>(document, name, function->getText(),
                                                                              function->getSyntax(), std::move(info));
                   }
               }),
    inDocument("running total",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   int& counter = oracle.counter("running totals");
                   RDDatabaseFieldDefinition* amount = nullptr;
                   EXPECT_OK(fields.findDatabaseField(L"Orders.Amount", amount));
                   constexpr SummaryOperation operations[] = {SummaryOperation::sum, SummaryOperation::maximum,
                                                              SummaryOperation::minimum, SummaryOperation::count};
                   // The same settings serve for a new total and for an edit. Creating changes the
                   // report as the command is made, which is why runRound saves before it calls
                   // the maker.
                   const RunningTotalSettings settings{.summarizedField = amount,
                                                       .summaryType = operations[oracle.pick(4)],
                                                       .isPercentage = oracle.pick(4) == 0};
                   const std::size_t count = fields.fieldsOfKind(FieldKind::runningTotal).size();
                   if (count == 0 || oracle.pick(4) == 0) {
                       lastTarget = "new";
                       return std::make_unique<RDNewRunningTotalCommand>(document, L"R" + std::to_wstring(++counter),
                                                                         settings);
                   }
                   auto* total = fields.fieldAt<RDRunningTotalFieldDefinition>(
                       static_cast<std::size_t>(oracle.pick(static_cast<int>(count))));
                   const std::wstring name = total->getStoredName();
                   lastTarget = std::string(name.begin(), name.end());
                   switch (oracle.pick(3)) {
                   case 0:
                       lastTarget += " edit";
                       return std::make_unique<RDEditRunningTotalCommand>(document, name, settings);
                   case 1:
                       lastTarget += " rename";
                       return std::make_unique<RDRenameRunningTotalCommand>(document, name,
                                                                            L"R" + std::to_wstring(++counter));
                   default:
                       // A total that an object or a formula uses stays, and the step makes no
                       // command.
                       if (total->isUsed())
                           return nullptr;
                       lastTarget += " delete";
                       return std::make_unique<RDDeleteRunningTotalCommand>(document, name);
                   }
               }),
    onObject(
        "formatting formula",
        [](OracleReport& oracle, RDReportDocument& document, RDReportObject* object) -> std::unique_ptr<CSCommand> {
            constexpr auto visibility = FormatPropertyId::objectVisibility;
            if (oracle.pick(3) == 0) {
                lastTarget = "removed from " + describe(*object);
                // A null formula takes away the one that is there; an object without one has
                // nothing to lose.
                return std::make_unique<RDObjectFormattingFormulaCommand>(document, nullptr, visibility, *object);
            }
            lastTarget = "replaced in " + describe(*object);
            // The command keeps the formula's form only: the formula made for it goes again before the command runs.
            RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
            RDFormulaFieldDefinition& formula =
                createFormattingFormula(fields, L"PageNumber > " + std::to_wstring(oracle.pick(9)),
                                        getFormatPropertyTemplate(visibility), visibility);
            auto command = std::make_unique<RDObjectFormattingFormulaCommand>(document, &formula, visibility, *object);
            // The formula was needed only while the command was made. Left in the manager it would
            // be saved with the report and show as a difference that no command had made.
            fields.removeField(formula);
            return command;
        }),
    {"report date",
     [](OracleReport& oracle) -> std::
                                  unique_ptr<CSCommand> {
                                      // Without a given date both numbers are -1 and the last
                                      // argument is false, which the target calls "today".
                                      const bool given = oracle.pick(3) != 0;
                                      lastTarget = given ? "given" : "today";
                                      return std::make_unique<RDSetReportDateCommand>(
                                          *oracle.report.document, given ? 738000 + oracle.pick(400) : -1,
                                          given ? oracle.pick(86400) : -1, given);
                                  }},
    inSection("section",
              [](OracleReport& oracle, RDReportDocument& document, RDSection& section) -> std::unique_ptr<CSCommand> {
                  const RDArea& area = *section.getArea();
                  const int count = static_cast<int>(area.getSectionCount());
                  lastTarget = narrow(section.getShortName());
                  switch (oracle.pick(5)) {
                  case 0:
                      lastTarget += " insert";
                      // Inserting has one more place than there are sections: in an area of two, 0
                      // to 2, the last being after the end.
                      return std::make_unique<RDInsertSectionCommand>(
                          document, area, static_cast<std::uint16_t>(oracle.pick(count + 1)));
                  case 1:
                      lastTarget += " move";
                      // Moving has just as many places as sections, 0 to count - 1, and may draw
                      // the place where the section already is.
                      return std::make_unique<RDMoveSectionCommand>(document, section,
                                                                    static_cast<std::uint16_t>(oracle.pick(count)));
                  case 2:
                      lastTarget += " merge";
                      // The section may be the last of its area or the only one, as it may be for
                      // the deletion below. A refusal then has to leave the report unchanged.
                      return std::make_unique<RDMergeSectionCommand>(document, section, oracle.pick(2) == 0,
                                                                     oracle.pick(2) == 0);
                  case 3: lastTarget += " delete"; return std::make_unique<RDDeleteSectionCommand>(document, section);
                  default:
                      lastTarget += " show or hide";
                      return std::make_unique<RDShowHideSectionCommand>(document, section);
                  }
              }),
    inSection("area show or hide",
              [](OracleReport&, RDReportDocument& document, const RDSection& section) -> std::unique_ptr<CSCommand> {
                  lastTarget = narrow(section.getShortName());
                  // The section serves only to pick the area, so areas with more sections come up
                  // more often.
                  return std::make_unique<RDAreaHideCommand>(document, *section.getArea());
              }),
    inSection(
        "section formatting formula",
        [](OracleReport& oracle, RDReportDocument& document, const RDSection& section) -> std::unique_ptr<CSCommand> {
            constexpr FormatPropertyId ids[] = {FormatPropertyId::sectionVisibility, FormatPropertyId::newPageBefore,
                                                FormatPropertyId::suppressBlankSection};
            const FormatPropertyId id = ids[oracle.pick(3)];
            const bool ofArea = oracle.pick(3) == 0;
            lastTarget =
                narrow(section.getShortName()) + (ofArea ? " area " : " ") + std::to_string(static_cast<int>(id));
            // The command can be built for a section or for its whole area. Both the removal and
            // the setting of a formula go through here, so the choice is made in one place.
            const auto make = [&](const RDFormulaFieldDefinition* formula) -> std::unique_ptr<CSCommand> {
                if (ofArea)
                    return std::make_unique<RDSectionFormattingFormulaCommand>(document, formula, id,
                                                                               *section.getArea());
                return std::make_unique<RDSectionFormattingFormulaCommand>(document, formula, id, section);
            };
            if (oracle.pick(3) == 0) {
                lastTarget += " removed";
                return make(nullptr);
            }
            RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
            RDFormulaFieldDefinition& formula = createFormattingFormula(
                fields, L"PageNumber > " + std::to_wstring(oracle.pick(9)), getFormatPropertyTemplate(id), id);
            // As for the object formulas, the command is made while the formula exists and the
            // formula is removed straight after.
            std::unique_ptr<CSCommand> command = make(&formula);
            fields.removeField(formula);
            return command;
        }),
    inSection("insert text object",
              [](OracleReport& oracle, RDReportDocument& document, RDSection& section) -> std::unique_ptr<CSCommand> {
                  // Now and then a heading tied to a field object of the report.
                  std::wstring tiedTo;
                  // The object is drawn in any case; the second draw is made only when it is a
                  // field. An empty name means that the text is tied to nothing.
                  if (RDReportObject* object = oracle.anyObject(document, true);
                      object && object->isField() && oracle.pick(2))
                      tiedTo = object->getName();
                  lastTarget = std::string(tiedTo.begin(), tiedTo.end());
                  // The text and the size are fixed, and only the place, the tie and the side of
                  // the alignment vary.
                  return std::make_unique<RDInsertTextObjectCommand>(
                      document, section, tiedTo,
                      TwipsRect::at({oracle.anyTwips(6000), oracle.anyTwips(300)}, {1000, 220}), L"Heading",
                      oracle.pick(2) ? HorizontalAlignment::left : HorizontalAlignment::right);
              }),
    inDocument("wizard summary",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDFieldManager& fields = *document.getReportDefinition()->getFieldManager();
                   RDDatabaseFieldDefinition* column = nullptr;
                   EXPECT_OK(fields.findDatabaseField(L"Orders.Amount", column));
                   // The group of the summary: none (a grand total), or one by a column that the
                   // report may group by already.
                   std::unique_ptr<RDGroupOptions> groupOptions;
                   const wchar_t* byColumns[] = {L"Orders.Customer", L"Orders.Date"};
                   // 0 makes a grand total, 1 groups by the customer and 2 by the date, hence the
                   // index choice - 1 into the columns.
                   const int choice = oracle.pick(3);
                   RDDatabaseFieldDefinition* groupColumn = nullptr;
                   if (choice > 0)
                       EXPECT_OK(fields.findDatabaseField(byColumns[choice - 1], groupColumn));
                   const RDGroupOptions* group = nullptr;
                   if (groupColumn) {
                       // Owned here, while group is a plain pointer that stays null for a grand
                       // total. The options end when the maker returns.
                       groupOptions = std::make_unique<RDGroupOptions>(groupColumn);
                       group = groupOptions.get();
                   }
                   const WizardSummaryInsertion summary{
                       .summary = {.summarizedField = column,
                                   .operation = oracle.pick(2) ? SummaryOperation::sum : SummaryOperation::average},
                       .rect = TwipsRect::at({oracle.anyTwips(6000), 0}, {1200, 220}),
                       .groupOptions = group,
                       .moveExisting = oracle.pick(2) == 0};
                   lastTarget = choice == 0 ? "grand total" : "of " + narrow(byColumns[choice - 1]);
                   return std::make_unique<RDInsertWizardSummaryCommand>(document, ObjectCommandText::insertSummary,
                                                                         summary);
               }),
    inDocument("insert summary alone",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   RDDatabaseFieldDefinition* column = nullptr;
                   EXPECT_OK(
                       document.getReportDefinition()->getFieldManager()->findDatabaseField(L"Orders.Amount", column));
                   // The group number is 0 to 2, whether or not the document has so many groups.
                   // The flag for the hierarchy is set in one case of four.
                   const SummaryInsertion summary{.groupNumber = static_cast<std::uint32_t>(oracle.pick(3)),
                                                  .summarizedField = column,
                                                  .operation = oracle.pick(2) ? SummaryOperation::maximum
                                                                              : SummaryOperation::sum,
                                                  .acrossHierarchy = oracle.pick(4) == 0};
                   lastTarget =
                       std::to_string(summary.groupNumber) + (summary.acrossHierarchy ? " across the hierarchy" : "");
                   return std::make_unique<RDInsertSummaryCommand>(document, summary);
               }),
    {"new parameter", makeNewParameter},
    {"edit formula", makeEditFormula},
    {"format cross-tab", makeFormatCrossTab},
    {"format cross-tab group", makeFormatCrossTabGroup},
    {"insert cross-tab", makeInsertCrossTab},
    {"insert chart", makeInsertChart},
    {"section expert format", makeSectionExpertFormat},
    {"change groups", makeChangeGroups},
    {"section height", makeSectionHeight},
    {"insert subreport", makeInsertSubreport},
    {"subreport link", makeSubreportLink},
    {"text font", makeTextFont},
    {"text alignment", makeTextAlignment},
    {"paragraph indent", makeParagraphIndent},
    {"edit chart", makeEditChart},
    {"workshop delete", makeWorkshopDelete},
    {"insert picture", makeInsertPicture},
    {"picture format", makePictureFormat},
    {"format picture object", makeFormatPictureObject},
    inDocument("disconnect from repository",
               [](OracleReport& oracle, RDReportDocument& document) -> std::unique_ptr<CSCommand> {
                   // At the start the first object of a section has a link when it is a field.
                   // Each one disconnected makes the list shorter, so this row can run dry in a
                   // long round.
                   std::vector<RDReportObject*> objects = document.getReportDefinition()->collectAllObjects();
                   // The designer disconnects only an object that has an id in the repository.
                   std::erase_if(objects, [](const RDReportObject* object) {
                       return object->getRepositoryLink().objectId.empty();
                   });
                   if (objects.empty())
                       return nullptr;
                   const RDReportObject& object =
                       *objects[static_cast<std::size_t>(oracle.pick(static_cast<int>(objects.size())))];
                   lastTarget = describe(object);
                   // The id is passed along with the object, as it was before the command takes
                   // the link away.
                   return std::make_unique<RDDisconnectFromRepositoryCommand>(
                       document, object.getRepositoryLink().objectId, object);
               }),
};

/// "at byte 120 of 3000 (2998 before)"
std::string whereTheyDiffer(const std::vector<std::byte>& now, const std::vector<std::byte>& before)
{
    // Stops at the first byte that differs or at the end of the shorter form. If one form is the
    // beginning of the other, the place given is the length of the shorter one.
    const auto [mine, theirs] = std::ranges::mismatch(now, before);
    std::ostringstream text;
    text << "at byte " << (mine - now.begin()) << " of " << now.size() << " (" << before.size() << " before)";
    // Sixteen bytes of each from a little before there.
    const auto bytesFrom = [&](const std::vector<std::byte>& bytes) {
        const std::size_t at = static_cast<std::size_t>(mine - now.begin());
        std::ostringstream hex;
        hex << std::hex;
        // Eight bytes before the place and eight from it on: for byte 120 these are 112 to 127,
        // and for byte 3 they are 0 to 10. A form that ends earlier prints fewer.
        for (std::size_t index = at < 8 ? 0 : at - 8; index < bytes.size() && index < at + 8; ++index)
            hex << " " << static_cast<int>(bytes[index]);
        return hex.str();
    };
    text << ":" << bytesFrom(now) << " against" << bytesFrom(before);
    // ZENTYR_UNDO_ORACLE_DUMP names a folder that takes both forms whole, as "now" and "expected".
    if (const wchar_t* folder = _wgetenv(L"ZENTYR_UNDO_ORACLE_DUMP"); folder && *folder) {
        const auto dump = [&](const wchar_t* name, const std::vector<std::byte>& bytes) {
            // Opened as binary, so that the bytes reach the file as they are. Each call writes
            // over the files of the last one, and a folder that cannot be written to is passed
            // over.
            if (FILE* file = _wfopen((std::wstring(folder) + L"\\" + name).c_str(), L"wb")) {
                std::fwrite(bytes.data(), 1, bytes.size(), file);
                std::fclose(file);
            }
        };
        dump(L"now", now);
        dump(L"expected", before);
    }
    return text.str();
}

// One command that was done and is in the history. The entries of runRound's list match the undo
// steps one to one, in the same order.
struct Step
{
    const char* kind;
    std::string target;
    // The saved forms on both sides of the command. An undo has to give the first and a redo the
    // second, and the second of one step need not be compared with the first of the next.
    std::vector<std::byte> before;
    std::vector<std::byte> after;
};

/// Whether ZENTYR_UNDO_ORACLE_SKIP, a list of kinds such as "section,format cross-tab", leaves this kind out, so that
/// a failure can be narrowed down to the kinds that make it.
bool isSkipped(std::string_view kind)
{
    // Read at every step, so it applies to all rounds of a run.
    const wchar_t* skipped = _wgetenv(L"ZENTYR_UNDO_ORACLE_SKIP");
    if (!skipped)
        return false;
    const std::string list = narrow(skipped);
    // Goes from comma to comma. In "section,format cross-tab" the first part runs from 0 to 7 and
    // the second starts at 8. After the last part start is one past the size, which ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        // The whole name has to match, blanks included: "section" does not skip "section expert",
        // and a blank after a comma would belong to the name.
        if (std::string_view(list).substr(start, end - start) == kind)
            return true;
        start = end + 1;
    }
    return false;
}

/// Runs one round and gives what went wrong, empty when nothing did; `endForm` takes the saved form after the redo.
std::string runRound(unsigned long seed, unsigned long steps, std::size_t& commandsDone,
                     std::vector<std::byte>* endForm = nullptr)
{
    // The one source of the report's contents and of the commands, so the seed settles both.
    std::mt19937 random(seed);
    // A grid's id names the formulas of its groups, and a chart's analysis id and a parameter's number are saved: none
    // may depend on the time or on the rounds before this one.
    GridObjects::seedGridIds(seed);
    // Must come before the OracleReport is made, because its constructor already creates
    // parameters, and its charts take their ids then.
    RDPromptingVarFieldDefinition::restartNumbers();
    // Refused while a definition of an earlier round still exists. That would mean a leak, and ids
    // that differ from those of a round run by itself.
    if (!RDAnalysisObjectDefinition::restartIds())
        return "a chart's definition of an earlier round is still in memory\n";
    OracleReport oracle(random);
    CommandHistory& history = oracle.report.document->history();
    std::vector<Step> done;
    std::ostringstream problems;
    // Comparing bytes makes sense only if saving an unchanged report gives the same bytes twice,
    // so this is settled before any command is done.
    if (oracle.saved() != oracle.saved())
        return "the report saves differently the second time\n";
    // Now and then the font manager gives only a few more fonts while a command is done, so that one which needs new
    // fonts fails part-way and must leave the report as it was. Drawn apart from the round's own picks, so that the
    // commands of a seed are the same with or without it.
    std::mt19937 fontLimits(seed ^ 0x5f0e7u);
    const bool limitsFonts = readSetting(L"ZENTYR_UNDO_ORACLE_FONT_LIMITS", 1) != 0;
    FontManager& fonts = *oracle.report->getFontManager();
    for (unsigned long step = 0; step < steps; ++step) {
        // A kind that is skipped still uses up the step and this pick, but not the picks of its
        // maker, so the commands after it differ from those of the full round.
        const CommandKind& kind = commandKinds[oracle.pick(static_cast<int>(std::size(commandKinds)))];
        if (isSkipped(kind.name))
            continue;
        // Cleared here because several makers add to the text instead of setting it.
        lastTarget.clear();
        forgetsHistory = false;
        // Taken first: a command such as "New Running Total" makes its change as it is made.
        std::vector<std::byte> before = oracle.saved();
        // A null means that the report has no target for this kind. The step is used up, so a
        // round does fewer commands than it has steps.
        std::unique_ptr<CSCommand> command = kind.make(oracle);
        if (!command)
            continue;
        if (forgetsHistory) {
            // The history is emptied first and the report saved again afterwards, so that fields
            // which only the old commands kept are gone from the form that the undo must give
            // back.
            history.clear();
            done.clear();
            before = oracle.saved();
        }
        // Asked before the command is moved into doCommand, since it cannot be reached through
        // this pointer afterwards.
        const bool undoable = command->canUndo();
        // Six values from -3 to 2: the negative three mean no limit, and 0, 1 and 2 are the number
        // of fonts given, so half the commands are limited. It is drawn even when limits are
        // switched off.
        const int fontsGiven = std::uniform_int_distribution<int>(-3, 2)(fontLimits);
        const bool limited = limitsFonts && fontsGiven >= 0;
        if (limited)
            fonts.limitFontsGiven(static_cast<std::size_t>(fontsGiven));
        const Status status = oracle.report.document->doCommand(std::move(command));
        // Lifted at once, whatever the result, so that saving, undoing and the next maker have all
        // the fonts they need.
        fonts.limitFontsGiven(std::nullopt);
        // A failure is allowed; a changed report after it is not. The failed command does not go
        // into the list and the round goes on from the report as it is.
        if (failed(status)) {
            if (limited)
                ++failedWithFewFonts;
            if (oracle.saved() != before)
                problems << "step " << step << ": a failed " << kind.name << " " << lastTarget
                         << (limited ? " given " + std::to_string(fontsGiven) + " more fonts" : std::string())
                         << " (status " << static_cast<int>(status) << ") changed the report "
                         << whereTheyDiffer(oracle.saved(), before) << "\n";
            continue;
        }
        // A clear of a text that shows fields makes the history forget every earlier step.
        if (!undoable || history.getUndoNames().size() != done.size() + 1) {
            // The steps recorded so far can no longer be undone. A command that cannot be undone
            // is not recorded either; one that can be becomes the first entry of the emptied list.
            done.clear();
            if (!undoable)
                continue;
        }
        // Saved after the command has been done, for the redo to be compared with. The pointer to
        // the kind's name stays valid because the table is static.
        done.push_back({kind.name, lastTarget, std::move(before), oracle.saved()});
        // Ends the round at the first save that failed, since every later comparison would be
        // between incomplete forms.
        if (failed(oracle.saveFailure))
            return problems.str() + "the report could not be saved after " + kind.name + " " + lastTarget +
                   ", status " + std::to_string(static_cast<int>(oracle.saveFailure)) + "\n";
    }
    commandsDone += done.size();
    // The list and the history must agree, or the undo loop below would name the wrong command. It
    // also shows that a command which cannot be undone left the history empty.
    if (history.getUndoNames().size() != done.size())
        return problems.str() + "the history does not hold every command that was done\n";

    // ZENTYR_UNDO_ORACLE_TRACE lists the commands of the round, the one that failed marked: those done after it were
    // undone before it, and may have left what makes it fail.
    const auto trace = [&](std::size_t failing) {
        std::ostringstream lines;
        // The stream stays empty without the setting, so callers can add the result to their
        // message in either case.
        if (_wgetenv(L"ZENTYR_UNDO_ORACLE_TRACE"))
            for (std::size_t each = 0; each < done.size(); ++each)
                lines << (each == failing ? "* " : "  ") << each << " " << done[each].kind << ": " << done[each].target
                      << "\n";
        return lines.str();
    };
    // Taken before the first undo, for comparison once everything has been redone.
    const std::vector<std::byte> end = oracle.saved();
    // Goes backwards from the last command; the index is lowered before the body, so it runs from
    // size - 1 to 0 and an empty list does nothing.
    for (std::size_t index = done.size(); index-- > 0;) {
        if (const Status status = history.undo(); failed(status)) {
            problems << "undo of " << done[index].kind << " (command " << index << ") " << done[index].target
                     << " failed, status " << static_cast<int>(status) << "\n";
            return problems.str() + trace(index);
        }
        // Returns at the first difference, because all undos after it would start from a report
        // that is already wrong and would blame commands that did nothing amiss.
        if (const std::vector<std::byte> now = oracle.saved(); now != done[index].before) {
            problems << "undo of " << done[index].kind << " (command " << index << ") left a difference "
                     << done[index].target << " " << whereTheyDiffer(now, done[index].before) << "\n";
            return problems.str() + trace(index);
        }
    }
    // Goes forwards from the fully undone report. It checks that redo works on what the undos left
    // behind, not just on the state in which the command was first done.
    for (std::size_t index = 0; index < done.size(); ++index) {
        if (const Status status = history.redo(); failed(status)) {
            problems << "redo of " << done[index].kind << " (command " << index << ") " << done[index].target
                     << " failed, status " << static_cast<int>(status) << "\n";
            return problems.str() + trace(index);
        }
        // Compared with the form after this very command, so a difference is pinned to one redo
        // instead of showing up at the end only.
        if (const std::vector<std::byte> now = oracle.saved(); now != done[index].after) {
            problems << "redo of " << done[index].kind << " (command " << index << ") left a difference "
                     << done[index].target << " " << whereTheyDiffer(now, done[index].after) << "\n";
            return problems.str() + trace(index);
        }
    }
    // For the last command this repeats the comparison above. When the list is empty it makes sure
    // that nothing changed the report since the end was saved.
    if (oracle.saved() != end)
        problems << "after redoing all the report differs from the end\n";
    // Filled only when the round got this far; a round that returned early leaves the caller's
    // vector as it was.
    if (endForm)
        *endForm = end;
    // May hold notes of failed commands that changed the report, which do not stop the round, so
    // reaching this line does not mean success.
    return problems.str();
}

/// The suite's own round always starts here, so that it passes or fails the same way on every run; a longer round of
/// another seed is asked for by the settings above.
constexpr unsigned long ciSeed = 7000000;

TEST(UndoOracle, EveryUndoRestoresTheSavedFormAndRedoingAllGivesTheEnd)
{
    // Without settings this runs four rounds of 40 steps from the fixed seed.
    const unsigned long seed = readSetting(L"ZENTYR_UNDO_ORACLE_SEED", ciSeed);
    const unsigned long rounds = readSetting(L"ZENTYR_UNDO_ORACLE_ROUNDS", 4);
    const unsigned long steps = readSetting(L"ZENTYR_UNDO_ORACLE_STEPS", 40);
    std::cout << "undo oracle: seed " << seed << ", " << rounds << " rounds of " << steps << " steps\n";
    std::size_t commandsDone = 0;
    std::size_t failedRounds = 0;
    for (unsigned long round = 0; round < rounds; ++round) {
        // The seeds follow one another, so the default rounds use 7000000 to 7000003. Any of them
        // can be run alone by giving its own number as the seed.
        const unsigned long roundSeed = seed + round;
        const std::string problems = runRound(roundSeed, steps, commandsDone);
        if (problems.empty())
            continue;
        // A failed round does not stop the others. ADD_FAILURE records it and the loop goes on, so
        // one run shows all the seeds that fail.
        ++failedRounds;
        // Starts with the settings to copy for running just this round. The seed is that of the
        // round, not the one that the run began with.
        ADD_FAILURE() << "ZENTYR_UNDO_ORACLE_SEED=" << roundSeed
                      << " ZENTYR_UNDO_ORACLE_ROUNDS=1 ZENTYR_UNDO_ORACLE_STEPS=" << steps << "\n"
                      << problems;
        // Written as soon as the round has failed and opened anew each time, so the note is on
        // disk even if a later round brings the program down.
        if (const wchar_t* log = _wgetenv(L"ZENTYR_UNDO_ORACLE_LOG"); log && *log) {
            if (FILE* file = _wfopen(log, L"a")) {
                std::fprintf(file, "failed, ZENTYR_UNDO_ORACLE_SEED=%lu: %s", roundSeed, problems.c_str());
                std::fclose(file);
            }
        }
    }
    std::ostringstream summary;
    // commandsDone counts the recorded commands, those that were left to undo at the end of a
    // round, and not those that failed or were forgotten.
    summary << "undo oracle: seed " << seed << ", " << commandsDone << " commands done and undone in " << rounds
            << " rounds of " << steps << " steps, " << failedRounds << " rounds failed; " << failedWithFewFonts
            << " commands failed while few fonts were given\n";
    std::cout << summary.str();
    // A long round passes silently; ZENTYR_UNDO_ORACLE_LOG names a file that keeps its figures.
    if (const wchar_t* log = _wgetenv(L"ZENTYR_UNDO_ORACLE_LOG"); log && *log) {
        // Appends, so the figures of several runs collect in one file. A file that cannot be
        // opened is passed over without failing the test.
        if (FILE* file = _wfopen(log, L"a")) {
            std::fputs(summary.str().c_str(), file);
            std::fclose(file);
        }
    }
}

// A round stands alone: run again after others, the same seed makes the same commands and the same report.
TEST(UndoOracle, ARoundOfOneSeedDoesTheSameWhateverRanBeforeIt)
{
    // Shorter than the rounds above, since three rounds are needed to compare two.
    constexpr unsigned long steps = 24;
    std::size_t firstCount = 0;
    std::size_t secondCount = 0;
    std::size_t between = 0;
    std::vector<std::byte> first;
    std::vector<std::byte> second;
    EXPECT_EQ(runRound(ciSeed, steps, firstCount, &first), "");
    // A round of another seed in between moves on the counters and ids that live outside a round,
    // which is what would make the second run differ if runRound did not reset them.
    EXPECT_EQ(runRound(ciSeed + 1, steps, between), "");
    EXPECT_EQ(runRound(ciSeed, steps, secondCount, &second), "");
    // The number of commands is compared as well as the end form, so two runs that took different
    // ways to the same report would be told apart.
    EXPECT_EQ(secondCount, firstCount);
    // The forms are compared as a condition and not with EXPECT_EQ, which would print both in
    // full; the place of the difference is worked out only on failure.
    EXPECT_TRUE(second == first) << "the second run " << whereTheyDiffer(second, first);
}

} // namespace
} // namespace zentyr::test
