#include "export/engine/EngineMessages.h"
#include "export/engine/ExportPictures.h"
#include "document/DocumentObserver.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "records/window/DSRecordWindow.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/text/RDFieldElement.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/SqliteTables.h"
#include "tests/harness/TestReport.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace zentyr::test {
namespace {

const char itemsSql[] = "CREATE TABLE items(name TEXT); INSERT INTO items VALUES ('a'), ('b'), ('c');";

// A report with one field, the name of each of the three items of its SQLite table.
struct ItemsReport
{
    ItemsReport()
    {
        addSqliteTable(report.definition(), data, L"items");
        report.placeField(report.detail(), report.column(L"items.name"));
    }

    SqliteFixture data{itemsSql};
    TestReport report;
};

/// A report of the SQLite table `items` that `sql` makes, whose details hold `fields`, each column placed in its
/// rectangle, in that order, and its record export.
struct SideBySideReport
{
    SideBySideReport(const char* sql, std::initializer_list<std::pair<const wchar_t*, TwipsRect>> fields) : data(sql)
    {
        addSqliteTable(report.definition(), data, L"items");
        for (const auto& [column, rect] : fields)
            report.placeField(report.detail(), report.column(column), rect);
    }

    /// The whole export through the first format of `module`.
    Status exportThrough(const wchar_t* module) { return run.run(*report.document, module, 0); }

    SqliteFixture data;
    TestReport report;
    RecordExport run;
};

/// An engine of the separated-values export of `document`, run with a stop flag: it stops after the first record.
/// `groupLevel` is the level of grouping that the engine exports at.
void runToFirstStop(RecordExport& run, RDReportDocument& document, std::unique_ptr<DSExportEngine>& engine,
                    std::uint16_t groupLevel = 0)
{
    ASSERT_OK(run.prepare(document, L"ztxf_sepv", 0));
    ASSERT_OK(createRecordExportEngine(engine, run.sink, document, *run.dataSource, nullptr, groupLevel, false));
    const std::uint32_t stop = 1;
    bool done = true;
    ASSERT_OK(engine->run(nullptr, done, &stop));
    EXPECT_FALSE(done);
}

/// The text of `value` of the field object `field`, formatted as the module would have it.
std::wstring formattedText(DSExportEngine& engine, const FieldObjectRecord* field, const void* value)
{
    const ValueTextRecord* text = nullptr;
    EXPECT_EQ(engine.values().formatFieldValue(field, false, value, &text), CallbackResult::ok);
    return std::wstring(text && text->text ? text->text : L"(none)");
}

/// What the whole lookup gives for `object`, whose record is `field`: the record window's own value of its field,
/// formatted as the module would have it.
std::wstring windowText(DSExportEngine& engine, RDFieldObject& object, const FieldObjectRecord* field)
{
    FieldValueRef value;
    const void* bytes = nullptr;
    EXPECT_OK(engine.recordWindow()->getCurrentValue(*object.getFieldDefinition(), value));
    if (value)
        EXPECT_OK(value->getValue(bytes));
    return formattedText(engine, field, bytes);
}

/// The area pair of the details in the export model of `run`, or null.
const AreaPairRecord* detailsOf(const RecordExport& run)
{
    for (std::uint16_t index = 0; index < run.report->areaPairCount; ++index)
        if (run.report->areaPairs[index]->bandKind == static_cast<std::uint16_t>(ExportBandKind::details))
            return run.report->areaPairs[index];
    return nullptr;
}

/// runToFirstStop, and the area pair of the details and its first section, which holds `objects` objects.
void runToFirstStopInTheDetails(RecordExport& run, RDReportDocument& document, std::unique_ptr<DSExportEngine>& engine,
                                const AreaPairRecord*& area, const SectionRecord*& section, std::uint16_t objects)
{
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, document, engine));
    area = detailsOf(run);
    ASSERT_NE(area, nullptr);
    section = area->sections[0];
    ASSERT_EQ(section->objectCount, objects);
}

TEST(ExportEngine, AModuleThatCannotEndItsJobFailsTheRun)
{
    // The separated-values module writes its last rows when the job ends: the refused write must fail the export,
    // not leave the caller with a run that says it succeeded.
    ItemsReport items;
    RecordExport run;
    run.sink.refuseWrites = true;
    EXPECT_EQ(run.run(*items.report.document, L"ztxf_sepv", 0), ExportEngineError::exportFailed);
    EXPECT_FALSE(run.finished);
    EXPECT_NE(errorChainText().find("cannot be written"), std::string::npos) << errorChainText();
}

TEST(ExportEngine, ACancelledSinkEndsNoJob)
{
    ItemsReport items;
    RecordExport run;
    run.sink.cancelled = true;
    EXPECT_EQ(run.run(*items.report.document, L"ztxf_sepv", 0), ExportEngineError::exportFailed);
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.output, "");
}

TEST(ExportEngine, TheReportFileFormatWalksNoRecordsAndLeavesTheFileToTheSink)
{
    ItemsReport items;
    RecordExport run;
    ASSERT_OK(run.run(*items.report.document, L"u2fzt", 0)) << errorChainText();
    EXPECT_EQ(run.sink.sinkKind, ExportSinkKind::reportFile);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exported, 0u);
    EXPECT_EQ(run.output, "");
}

TEST(ExportEngine, AStopFlagLeavesTheRunResumableBetweenRecords)
{
    ItemsReport items;
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    bool done = false;
    EXPECT_EQ(engine->getCounter(), 1u);

    // Between records the module's sections nest one entry at a time, and a report without groups has no path.
    const auto* area = run.report->areaPairs[0];
    const SectionRecord* section = area->sections[0];
    EXPECT_EQ(engine->sections().beginSection(section, true), CallbackResult::ok);
    EXPECT_EQ(engine->sections().beginSection(section, true), CallbackResult::badArgument);
    EXPECT_EQ(engine->sections().beginSections(area, false), CallbackResult::badArgument);
    EXPECT_EQ(engine->sections().endSection(), CallbackResult::ok);
    EXPECT_EQ(engine->sections().endSection(), CallbackResult::badArgument);
    EXPECT_EQ(engine->sections().beginSections(area, false), CallbackResult::ok);
    EXPECT_EQ(engine->sections().endSection(), CallbackResult::ok);
    ExportGroupPathRecord path;
    path.count = 9;
    EXPECT_EQ(engine->sections().getGroupPath(0, &path), CallbackResult::ok);
    EXPECT_EQ(path.count, 0);

    ASSERT_OK(engine->run(nullptr, done, nullptr));
    EXPECT_TRUE(done);
    EXPECT_EQ(engine->getCounter(), 3u);
    engine.reset();
    run.library->termJob(run.sink.job, false);
    EXPECT_EQ(run.sink.files[0], "a\r\nb\r\nc\r\n") << "every row once, across the stop";
}

TEST(ExportEngine, ThePageKindsTableAnswersTheRecordRowsUnavailable)
{
    // The rows of the record formats are the record engine's, which answers them at its record; a page export's
    // table answers them "unavailable", and still answers the rows that serve pages. No context is a bad argument.
    ItemsReport items;
    RecordExport run;
    std::unique_ptr<DSExportEngine> records;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, records));
    ExportEngineCallbacks table;
    fillCallbackTable(table, *records, nullptr);
    const auto answer = [](std::int32_t result) { return static_cast<CallbackResult>(result); };
    const GridTableRecord* grid = nullptr;
    ExportPositionRecord position;
    EXPECT_EQ(answer(table.endSection(table.context)), CallbackResult::badArgument) << "no section was entered";
    EXPECT_EQ(answer(table.getGridTableLegacy(table.context, &grid)), CallbackResult::ok);
    EXPECT_EQ(answer(table.exportSubreport(table.context, nullptr, nullptr)), CallbackResult::badArgument);
    EXPECT_EQ(answer(table.getPosition(table.context, &position)), CallbackResult::ok);
    EXPECT_EQ(position.recordNumber, 1u) << "the stop came after the first record, so the window stands at the next";
    EXPECT_EQ(answer(table.endSection(nullptr)), CallbackResult::badArgument);
    bool done = false;
    ASSERT_OK(records->run(nullptr, done, nullptr));
    records.reset();
    run.library->termJob(run.sink.job, false);

    std::unique_ptr<DSExportEngine> pages;
    ASSERT_OK(createPageExportEngine(pages, run.sink, *items.report.document, *run.dataSource, nullptr, 0, false));
    fillCallbackTable(table, *pages, nullptr);
    FontRecord* font = nullptr;
    EXPECT_EQ(answer(table.endSection(table.context)), CallbackResult::unavailable);
    EXPECT_EQ(answer(table.getGridTableLegacy(table.context, &grid)), CallbackResult::unavailable);
    EXPECT_EQ(answer(table.getFontRecordForValue(table.context, nullptr, &font, nullptr)), CallbackResult::unavailable);
    EXPECT_EQ(answer(table.exportSubreport(table.context, nullptr, nullptr)), CallbackResult::unavailable);
    EXPECT_EQ(answer(table.getGroupPath(table.context, 0, nullptr)), CallbackResult::unavailable);
    EXPECT_EQ(answer(table.getPosition(table.context, &position)), CallbackResult::unavailable) << "no page yet";
    EXPECT_EQ(answer(table.getLabelledGridTable(table.context, nullptr, &grid)), CallbackResult::badArgument)
        << "answered by the grids, before any job";
    EXPECT_EQ(answer(table.endSection(nullptr)), CallbackResult::badArgument);
}

TEST(ExportEngine, ADrillDownViewEntersASectionWithASubreportWhetherOrNotItSharesVariables)
{
    ItemsReport items;
    TestReport& report = items.report;
    RDReportDocument& sub = *report.document->addSubreportDocument();
    ASSERT_OK(sub.getReportDefinition()->initialise());
    ASSERT_OK(sub.createFormulaInterface());
    sub.setReportName(L"Notes");
    LogicalFont* font = getNewObjectDefaultFont(*report->getFontManager(), NewObjectFontKind::field);
    report.place(std::make_unique<RDSubreportObject>(&report.detail(), font, RGB(0, 0, 0), sub.getSubdocumentNumber()),
                 report.detail(), {0, 300, 2000, 600});
    RecordExport run;
    ASSERT_OK(run.prepare(*report.document, L"ztxf_sepv", 0));
    const struct : CSObject
    {
    } view;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_OK(createRecordExportEngine(engine, run.sink, *report.document, *run.dataSource, &view, 0, false));
    const std::uint32_t stop = 1;
    bool done = true;
    ASSERT_OK(engine->run(nullptr, done, &stop));
    const SectionRecord* details = detailsOf(run)->sections[0];
    EXPECT_EQ(engine->sections().beginSection(details, false), CallbackResult::ok);
    EXPECT_EQ(engine->sections().endSection(), CallbackResult::ok);

    // A subreport whose formula uses a shared variable takes the report's variables at the section.
    RDReportDefinition& notes = *sub.getReportDefinition();
    RDFormulaFieldDefinition& shared = notes.getFieldManager()->addFormulaField(L"Seen");
    const FieldUse used(&shared);
    notes.setFormulaText(shared, L"Shared NumberVar seen; seen", FormulaSyntax::zentyrScript);
    ASSERT_OK(shared.compile());
    EXPECT_EQ(engine->sections().beginSection(details, false), CallbackResult::ok) << errorChainText();
    EXPECT_EQ(engine->sections().endSection(), CallbackResult::ok);
    engine.reset();
    run.library->termJob(run.sink.job, true);
}

TEST(ExportEngine, ATextObjectIsLaidOutWithTheValuesOfItsFieldsAtTheCurrentRecord)
{
    ItemsReport items;
    RDTextObject& text = items.report.place(RDTextObject::createTextObject(items.report.detail(), L"Item "),
                                            items.report.detail(), {2000, 0, 6000, 240});
    RDParagraphList& content = *text.getContent();
    const RDFontColour look(content.getFirstFont(), RGB(0, 0, 0));
    ASSERT_OK(content.appendElement(
        std::make_unique<RDFieldElement>(&items.report.column(L"items.name"), look, RDFieldFormat())));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    // Stopped after the first record, the engine stands at the second.
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    bool done = false;
    const AreaPairRecord* details = detailsOf(run);
    ASSERT_NE(details, nullptr);
    const SectionRecord* section = details->sections[0];
    ASSERT_EQ(section->objectCount, 2);
    const ObjectRecord* object = section->objects[1];
    ASSERT_EQ(object->objectKind, static_cast<std::uint16_t>(ExportObjectKind::text));
    const auto* design = static_cast<const TextRecord*>(object->kindRecord);

    const auto shown = [](const TextRecord& record) {
        std::wstring whole;
        for (std::uint16_t index = 0; index < record.paragraphCount; ++index) {
            const ParagraphRecord& paragraph = *record.paragraphs[index];
            for (std::uint16_t each = 0; each < paragraph.elementCount; ++each) {
                const TextElementRecord& element = *paragraph.elements[each];
                whole += element.isField ? L"{field}" : static_cast<const TextRunRecord*>(element.element)->text;
            }
        }
        return whole;
    };
    const TextRecord* laidOut = nullptr;
    ASSERT_EQ(engine->values().getFormattedTextObject(design, &laidOut), CallbackResult::ok);
    ASSERT_NE(laidOut, nullptr);
    EXPECT_EQ(shown(*laidOut), L"Item b");
    EXPECT_EQ(shown(*design), L"Item {field}") << "the model's own record stays as designed";
    ASSERT_OK(engine->run(nullptr, done, nullptr));
    ASSERT_EQ(engine->values().getFormattedTextObject(design, &laidOut), CallbackResult::ok);
    EXPECT_EQ(shown(*laidOut), L"Item c");

    // Not a text object's record, or no job: nothing is laid out.
    TextRecordData empty;
    EXPECT_EQ(engine->values().getFormattedTextObject(&empty, &laidOut), CallbackResult::badArgument);
    engine.reset();
    run.library->termJob(run.sink.job, false);
}

// A value that its format reads as HTML reaches a module as its paragraphs and runs, each run in its own font.
TEST(ExportEngine, AnHtmlValueIsLaidOutAsItsParagraphsOfRuns)
{
    ItemsReport items;
    items.data.execute("UPDATE items SET name = '<b>Bold</b> plain<p>next</p>'");
    auto& name = static_cast<RDFieldObject&>(*items.report.detail().objects().front());
    RDFieldFormat format = *name.getFieldFormatOptions();
    format.string().textInterpretation = TextInterpretation::html;
    ASSERT_OK(name.setFieldFormat(format));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    const AreaPairRecord* details = detailsOf(run);
    ASSERT_NE(details, nullptr);
    const auto* field = static_cast<const FieldObjectRecord*>(details->sections[0]->objects[0]->kindRecord);
    const TextRecord* laidOut = nullptr;
    std::int32_t duplicate = -1;
    ASSERT_EQ(engine->values().getFormattedFieldText(field, &laidOut, &duplicate), CallbackResult::ok);
    ASSERT_NE(laidOut, nullptr);
    const std::uint16_t paragraphCount = laidOut->paragraphCount;
    ASSERT_EQ(paragraphCount, 2);
    const std::uint16_t elementCount = laidOut->paragraphs[0]->elementCount;
    ASSERT_EQ(elementCount, 2);
    std::vector<std::wstring> texts;
    std::vector<LONG> weights;
    for (std::uint16_t paragraph = 0; paragraph < paragraphCount; ++paragraph) {
        const std::uint16_t count = laidOut->paragraphs[paragraph]->elementCount;
        for (std::uint16_t index = 0; index < count; ++index) {
            const auto& runRecord =
                *static_cast<const TextRunRecord*>(laidOut->paragraphs[paragraph]->elements[index]->element);
            const wchar_t* text = runRecord.text;
            const FontRecord* font = runRecord.font;
            texts.emplace_back(text);
            // The records are packed: the weight is copied out of its font's record.
            LOGFONTW logFont;
            std::memcpy(&logFont, reinterpret_cast<const std::byte*>(font) + offsetof(FontRecord, logFont),
                        sizeof logFont);
            weights.push_back(logFont.lfWeight);
        }
    }
    // A run that ends a paragraph ends its line in the record.
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Bold", L" plain\n", L"next"}));
    EXPECT_EQ(weights, (std::vector<LONG>{FW_BOLD, FW_NORMAL, FW_NORMAL}));
    engine.reset();
    run.library->termJob(run.sink.job, true);
}

TEST(ExportEngine, AStringValueIsLaidOutAsAParagraphInItsObjectsAlignmentAndFont)
{
    ItemsReport items;
    RDReportObject& name = *items.report.detail().objects().front();
    RDReportObjectFormat format = name.getObjectFormat();
    format.horizontalAlignment = HorizontalAlignment::right;
    ASSERT_OK(name.setObjectFormat(format));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    const AreaPairRecord* details = detailsOf(run);
    ASSERT_NE(details, nullptr);
    const ObjectRecord* object = details->sections[0]->objects[0];
    ASSERT_EQ(object->objectKind, static_cast<std::uint16_t>(ExportObjectKind::field));
    const auto* field = static_cast<const FieldObjectRecord*>(object->kindRecord);

    const TextRecord* laidOut = nullptr;
    std::int32_t duplicate = -1;
    ASSERT_EQ(engine->values().getFormattedFieldText(field, &laidOut, &duplicate), CallbackResult::ok);
    ASSERT_NE(laidOut, nullptr);
    // The records are packed: their fields are copied out before they are compared.
    const std::uint16_t paragraphCount = laidOut->paragraphCount;
    ASSERT_EQ(paragraphCount, 1);
    const ParagraphRecord& paragraph = *laidOut->paragraphs[0];
    const std::uint16_t alignment = paragraph.alignment, elementCount = paragraph.elementCount;
    EXPECT_EQ(alignment, static_cast<std::uint16_t>(HorizontalAlignment::right));
    ASSERT_EQ(elementCount, 1);
    const TextElementRecord& element = *paragraph.elements[0];
    const bool isField = element.isField;
    ASSERT_FALSE(isField);
    const auto& runRecord = *static_cast<const TextRunRecord*>(element.element);
    const wchar_t* shown = runRecord.text;
    EXPECT_STREQ(shown, L"b") << "the value at the record where the engine stands";
    const FontRecord* font = runRecord.font;
    ASSERT_NE(font, nullptr);
    const std::uint32_t size = font->fontSize;
    EXPECT_EQ(size, static_cast<std::uint32_t>(name.getFontColour()->getFont()->style().size));
    EXPECT_EQ(duplicate, 0);
    engine.reset();
    run.library->termJob(run.sink.job, true);
}

TEST(ExportEngine, AFontThatTheModuleKeptInTheEnginesFontRecordIsDeletedWhenTheRecordIsRefilled)
{
    ItemsReport items;
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    const AreaPairRecord* details = detailsOf(run);
    ASSERT_NE(details, nullptr);
    const auto* field = static_cast<const FieldObjectRecord*>(details->sections[0]->objects[0]->kindRecord);
    const FontRecord* design = field->font;

    FontRecord* evaluated = nullptr;
    ASSERT_EQ(engine->formats().getFontRecord(design, &evaluated, nullptr), CallbackResult::ok);
    ASSERT_NE(evaluated, nullptr);
    const HFONT none = evaluated->font;
    EXPECT_EQ(none, nullptr) << "a refilled record holds no font";
    const LOGFONTW look = evaluated->logFont;
    const HFONT made = CreateFontIndirectW(&look);
    ASSERT_NE(made, nullptr);
    evaluated->font = made; // as a module may keep the font it made from the record
    ASSERT_EQ(GetObjectType(made), static_cast<DWORD>(OBJ_FONT));
    ASSERT_EQ(engine->formats().getFontRecord(design, &evaluated, nullptr), CallbackResult::ok);
    EXPECT_EQ(GetObjectType(made), 0u) << "the module's font is gone with the refill";
    const HFONT after = evaluated->font;
    EXPECT_EQ(after, nullptr);
    engine.reset();
    run.library->termJob(run.sink.job, true);
}

/// The host's side of the Format event: which section was announced, with the item's name at that record.
class FormatEvents final : public DocumentObserver
{
public:
    explicit FormatEvents(RDDatabaseFieldDefinition& name) : m_name(name) {}

    bool onFormatSection(RDSection& section, DSRecordWindow& window) override
    {
        std::wstring seen = section.getShortName();
        FieldValueRef value;
        const void* bytes = nullptr;
        if (section.getAreaPairKind() == AreaPairKind::detail && succeeded(window.getCurrentValue(m_name, value)) &&
            value && succeeded(value->getValue(bytes)) && bytes)
            seen += L":" + std::wstring(static_cast<const wchar_t*>(bytes));
        announced.push_back(seen);
        return false;
    }

    std::vector<std::wstring> announced;

private:
    RDDatabaseFieldDefinition& m_name;
};

TEST(ExportEngine, EachSectionThatTheModuleEntersIsAnnouncedToTheHostAtItsRecord)
{
    ItemsReport items;
    FormatEvents events(items.report.column(L"items.name"));
    items.report.document->addObserver(events);
    RecordExport run;
    ASSERT_OK(run.run(*items.report.document, L"ztxf_sepv", 0)) << errorChainText();
    items.report.document->removeObserver(events);
    const std::wstring details = items.report.detail().getShortName();
    std::vector<std::wstring> detailEvents;
    for (const std::wstring& each : events.announced)
        if (each.starts_with(details + L":"))
            detailEvents.push_back(each);
    EXPECT_EQ(detailEvents, (std::vector<std::wstring>{details + L":a", details + L":b", details + L":c"}));
}

TEST(ExportEngine, AnObserverAddedBetweenRecordsIsToldOfTheSectionsFromTheNextRecordOn)
{
    ItemsReport items;
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *items.report.document, engine));
    FormatEvents events(items.report.column(L"items.name"));
    items.report.document->addObserver(events);
    bool done = false;
    const Status ran = engine->run(nullptr, done, nullptr);
    items.report.document->removeObserver(events);
    ASSERT_OK(ran);
    EXPECT_TRUE(done);
    engine.reset();
    run.library->termJob(run.sink.job, false);
    const std::wstring details = items.report.detail().getShortName();
    std::vector<std::wstring> detailEvents;
    for (const std::wstring& each : events.announced)
        if (each.starts_with(details + L":"))
            detailEvents.push_back(each);
    EXPECT_EQ(detailEvents, (std::vector<std::wstring>{details + L":b", details + L":c"}));
}

/// A host that, in the details' Format event at the record of `name`, hides the field object or the section for that
/// record alone.
class HidingAtARecord final : public DocumentObserver
{
public:
    HidingAtARecord(RDDatabaseFieldDefinition& field, RDFieldObject& object, std::wstring name, bool wholeSection)
        : m_field(field), m_object(object), m_name(std::move(name)), m_wholeSection(wholeSection)
    {}

    bool onFormatSection(RDSection& section, DSRecordWindow& window) override
    {
        if (section.getAreaPairKind() != AreaPairKind::detail)
            return false;
        section.beginFormatting();
        FieldValueRef value;
        const void* bytes = nullptr;
        if (failed(window.getCurrentValue(m_field, value)) || !value || failed(value->getValue(bytes)) || !bytes ||
            m_name != static_cast<const wchar_t*>(bytes))
            return false;
        if (m_wholeSection) {
            RDSectionOptionsInstance hidden = section.getSectionOptions();
            hidden.visible = false;
            section.setSectionOptions(hidden);
        } else {
            RDReportObjectFormat hidden = m_object.getObjectFormat();
            hidden.visible = false;
            EXPECT_OK(m_object.setObjectFormat(hidden));
        }
        return true;
    }

private:
    RDDatabaseFieldDefinition& m_field;
    RDFieldObject& m_object;
    std::wstring m_name;
    bool m_wholeSection;
};

TEST(ExportEngine, WhatAFormatEventHidesAtARecordIsHiddenAtThatRecordAlone)
{
    SqliteFixture data(itemsSql);
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDDatabaseFieldDefinition& name = report.column(L"items.name");
    RDFieldObject& object = report.placeField(report.detail(), name);
    for (const auto& [wholeSection, expected] :
         {std::pair{false, std::string("a\r\n\r\nc\r\n")}, std::pair{true, std::string("a\r\nc\r\n")}}) {
        SCOPED_TRACE(wholeSection ? "the section" : "the field");
        HidingAtARecord host(name, object, L"b", wholeSection);
        report.document->addObserver(host);
        RecordExport run;
        const Status status = run.run(*report.document, L"ztxf_sepv", 0);
        report.document->removeObserver(host);
        report.detail().endFormatting();
        ASSERT_OK(status) << errorChainText();
        EXPECT_EQ(run.output, expected);
    }
}

/// A host that, in the details' Format event at the record of `name`, gives the field object another field.
class RefieldingAtARecord final : public DocumentObserver
{
public:
    RefieldingAtARecord(RDDatabaseFieldDefinition& name, RDFieldObject& object, RDFieldDefinition& other)
        : m_name(name), m_object(object), m_other(other)
    {}

    bool onFormatSection(RDSection& section, DSRecordWindow& window) override
    {
        FieldValueRef value;
        const void* bytes = nullptr;
        if (section.getAreaPairKind() != AreaPairKind::detail || failed(window.getCurrentValue(m_name, value)) ||
            !value || failed(value->getValue(bytes)) || !bytes ||
            std::wstring(static_cast<const wchar_t*>(bytes)) != L"b")
            return false;
        EXPECT_OK(m_object.setFieldDefinition(&m_other));
        return true;
    }

private:
    RDDatabaseFieldDefinition& m_name;
    RDFieldObject& m_object;
    RDFieldDefinition& m_other;
};

// The values of the records before a host's handler ran come from what the engine kept of each field; from the
// record where it first ran on, each is asked of its object again.
TEST(ExportEngine, AFieldThatAFormatEventGivesAnObjectIsTheOneItsValuesComeFrom)
{
    SqliteFixture data("CREATE TABLE items(name TEXT, code TEXT); INSERT INTO items VALUES ('a', 'x'), ('b', 'y'), "
                       "('c', 'z');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDDatabaseFieldDefinition& name = report.column(L"items.name");
    RDDatabaseFieldDefinition& code = report.column(L"items.code");
    RDFieldObject& object = report.placeField(report.detail(), name, {0, 0, 1000, 220});
    report.placeField(report.detail(), code, {1200, 0, 1000, 220});
    RefieldingAtARecord host(name, object, code);
    report.document->addObserver(host);
    RecordExport run;
    const Status status = run.run(*report.document, L"ztxf_sepv", 0);
    report.document->removeObserver(host);
    ASSERT_OK(status) << errorChainText();
    EXPECT_EQ(run.output, "a,x\r\ny,y\r\nz,z\r\n");
}

TEST(ExportEngine, TheModulesFormatRecordsChangeTheTextButNotTheReport)
{
    SqliteFixture data("CREATE TABLE items(amount NUMERIC); INSERT INTO items VALUES (1234.5), (2);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.amount"));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *report.document, engine));
    bool done = false;

    // The window now stands at the second record.
    const AreaPairRecord* area = detailsOf(run);
    ASSERT_NE(area, nullptr);
    const SectionRecord* section = area->sections[0];
    ASSERT_EQ(section->objectCount, 1);
    const ObjectRecord* object = section->objects[0];
    const auto* field = static_cast<const FieldObjectRecord*>(object->kindRecord);
    const auto textOf = [&](bool overrides) {
        const void* value = nullptr;
        std::int32_t duplicate = 0;
        EXPECT_EQ(engine->values().getFieldValue(field, &value, &duplicate), CallbackResult::ok);
        const ValueTextRecord* text = nullptr;
        EXPECT_EQ(engine->values().formatFieldValue(field, overrides, value, &text), CallbackResult::ok);
        return std::wstring(text && text->text ? text->text : L"");
    };
    EXPECT_EQ(textOf(false), L"2.00");
    NumberFormatSubRecord& number = *field->fieldFormat->number;
    number.decimalPlaces = 0;
    number.rounding = exportRoundingCode(11); // to units
    EXPECT_EQ(textOf(true), L"2");
    EXPECT_EQ(textOf(false), L"2.00");
    ASSERT_OK(engine->run(nullptr, done, nullptr));
    engine.reset();
    run.library->termJob(run.sink.job, false);
}

// The engine keeps what each field's and format's questions need from one record to the next, in the order in which
// the module asked at the record before: asked in another order, or one twice, each answer is still its own record's.
TEST(ExportEngine, EachValueAndFormatAnswerIsItsOwnInWhateverOrderTheModuleAsks)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, price NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a', 1.5), (2, 'bb', 20.25), (3, 'ccc', 300), (4, 'dddd', 0);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDFieldObject* objects[] = {&report.placeField(report.detail(), report.column(L"items.id")),
                                &report.placeField(report.detail(), report.column(L"items.name")),
                                &report.placeField(report.detail(), report.column(L"items.price"))};
    RDReportObjectFormat right = objects[1]->getObjectFormat();
    right.horizontalAlignment = HorizontalAlignment::right;
    ASSERT_OK(objects[1]->setObjectFormat(right));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    const AreaPairRecord* area = nullptr;
    const SectionRecord* section = nullptr;
    ASSERT_NO_FATAL_FAILURE(runToFirstStopInTheDetails(run, *report.document, engine, area, section, 3));

    const auto expectedTextOf = [&](std::size_t index) {
        return windowText(*engine, *objects[index],
                          static_cast<const FieldObjectRecord*>(section->objects[index]->kindRecord));
    };
    const std::vector<std::vector<std::size_t>> orders = {{0, 1, 2}, {0, 1, 2}, {2, 1, 0}, {1, 1, 0, 2}, {2}, {0, 2}};
    const std::uint32_t stop = 1;
    bool done = false;
    for (int record = 2; record <= 4; ++record) {
        SCOPED_TRACE("record " + std::to_string(record));
        for (const std::vector<std::size_t>& order : orders)
            for (const bool withDuplicate : {false, true})
                for (const std::size_t index : order) {
                    SCOPED_TRACE("object " + std::to_string(index));
                    const ObjectRecord* object = section->objects[index];
                    const auto* field = static_cast<const FieldObjectRecord*>(object->kindRecord);
                    const void* value = nullptr;
                    std::int32_t duplicate = 7;
                    EXPECT_EQ(engine->values().getFieldValue(field, &value, withDuplicate ? &duplicate : nullptr),
                              CallbackResult::ok);
                    const std::wstring answered = formattedText(*engine, field, value);
                    EXPECT_EQ(answered, expectedTextOf(index));
                    if (withDuplicate)
                        EXPECT_EQ(duplicate, 0);

                    const ObjectFormatRecord* format = nullptr;
                    ASSERT_EQ(engine->formats().getObjectFormatRecord(object->objectFormat, &format, nullptr),
                              CallbackResult::ok);
                    EXPECT_EQ(static_cast<const ObjectFormatRecordData*>(format)->object, objects[index]);
                    EXPECT_EQ(format->alignment == static_cast<std::uint16_t>(HorizontalAlignment::right), index == 1);
                }
        // The area's format, its section's twice, and the area's again: each names what it was asked about.
        for (const SectionFormatRecord* asked :
             {area->areaFormat, section->sectionFormat, section->sectionFormat, area->areaFormat}) {
            const SectionFormatRecord* format = nullptr;
            ASSERT_EQ(engine->formats().getSectionFormatRecord(asked, &format), CallbackResult::ok);
            const auto& answer = *static_cast<const SectionFormatRecordData*>(format);
            const auto& question = *static_cast<const SectionFormatRecordData*>(asked);
            EXPECT_EQ(answer.section, question.section);
            EXPECT_EQ(answer.area, question.section ? question.section->getArea() : question.area);
        }
        ASSERT_OK(engine->run(nullptr, done, record < 4 ? &stop : nullptr));
    }
    EXPECT_TRUE(done);
    engine.reset();
    run.library->termJob(run.sink.job, false);
}

// After a record's sections are entered, the callback table hands out the kept answers of the questions that the
// module asked at the entry before, in that order: whether the module asks in that order or another, asks one with its
// duplicate flag, makes another call between its questions, or finds a field empty, each answer is its own record's,
// and the module's own rows between the test's questions are its records' too.
TEST(ExportEngine, TheAnswersKeptFromOneEntryOfTheSectionsToTheNextAreTheRecordsOwnInAnyOrder)
{
    SqliteFixture data("CREATE TABLE items(id INTEGER, name TEXT, price NUMERIC);"
                       "INSERT INTO items VALUES (1, 'a', 1.5), (2, 'bb', 20.25), (3, NULL, 300), (4, 'dddd', 0),"
                       "(5, 'e', 7), (6, 'ff', 8.5), (7, NULL, 9);");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    RDFieldObject* objects[] = {
        &report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 800, 220}),
        &report.placeField(report.detail(), report.column(L"items.name"), {900, 0, 800, 220}),
        &report.placeField(report.detail(), report.column(L"items.price"), {1800, 0, 800, 220})};
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    const AreaPairRecord* area = nullptr;
    const SectionRecord* section = nullptr;
    ASSERT_NO_FATAL_FAILURE(runToFirstStopInTheDetails(run, *report.document, engine, area, section, 3));
    ExportEngineCallbacks table;
    fillCallbackTable(table, *engine, nullptr);
    const auto answer = [](std::int32_t result) { return static_cast<CallbackResult>(result); };
    const auto fieldOf = [&](std::size_t index) {
        return static_cast<const FieldObjectRecord*>(section->objects[index]->kindRecord);
    };
    const auto expectedTextOf = [&](std::size_t index) { return windowText(*engine, *objects[index], fieldOf(index)); };
    struct Round
    {
        std::vector<std::size_t> order;
        /// The object asked with its duplicate flag, or none; the object after whose value another call comes.
        std::size_t withDuplicate = 9;
        std::size_t callAfter = 9;
    };
    // At each record two rounds, the module's own between the records.
    const std::vector<std::vector<Round>> rounds = {{{{0, 1, 2}}, {{0, 1, 2}}}, {{{0, 1, 2}}, {{0, 1, 2}, 9, 0}},
                                                    {{{2, 1, 0}}, {{2, 1, 0}}}, {{{2, 1, 0}, 1}, {{0, 1, 2}}},
                                                    {{{0, 2}}, {{0, 1, 1, 2}}}, {{{0, 1, 2}}, {{0, 1, 2}}}};
    const std::uint32_t stop = 1;
    bool done = false;
    for (std::size_t record = 0; record < rounds.size(); ++record) {
        SCOPED_TRACE("record " + std::to_string(record + 2));
        for (const Round& round : rounds[record]) {
            ASSERT_EQ(answer(table.beginSections(table.context, area, 1)), CallbackResult::ok);
            for (const SectionFormatRecord* asked :
                 {area->areaFormat, section->sectionFormat, section->sectionFormat}) {
                const SectionFormatRecord* format = nullptr;
                ASSERT_EQ(answer(table.getSectionFormatRecord(table.context, asked, &format)), CallbackResult::ok);
                EXPECT_EQ(static_cast<const SectionFormatRecordData*>(format)->section,
                          static_cast<const SectionFormatRecordData*>(asked)->section);
            }
            // A value handed out is good until the next value's answer: its text is taken at once.
            std::vector<std::pair<std::size_t, std::wstring>> texts;
            for (const std::size_t index : round.order) {
                SCOPED_TRACE("object " + std::to_string(index));
                const ObjectRecord* object = section->objects[index];
                const ObjectFormatRecord* format = nullptr;
                ASSERT_EQ(answer(table.getObjectFormatRecord(table.context, object->objectFormat, &format)),
                          CallbackResult::ok);
                EXPECT_EQ(static_cast<const ObjectFormatRecordData*>(format)->object, objects[index]);
                const void* value = nullptr;
                std::int32_t duplicate = 7;
                ASSERT_EQ(answer(table.getFieldValue(table.context, fieldOf(index), &value,
                                                     index == round.withDuplicate ? &duplicate : nullptr)),
                          CallbackResult::ok);
                texts.emplace_back(index, formattedText(*engine, fieldOf(index), value));
                if (index == round.callAfter) {
                    ExportPositionRecord position;
                    EXPECT_EQ(answer(table.getPosition(table.context, &position)), CallbackResult::ok);
                    EXPECT_EQ(position.recordNumber, record + 1);
                }
            }
            ASSERT_EQ(answer(table.endSection(table.context)), CallbackResult::ok);
            for (const auto& [index, text] : texts)
                EXPECT_EQ(text, expectedTextOf(index)) << "object " << index;
        }
        ASSERT_OK(engine->run(nullptr, done, record + 1 < rounds.size() ? &stop : nullptr));
    }
    EXPECT_TRUE(done);
    engine.reset();
    run.library->termJob(run.sink.job, false);
    EXPECT_EQ(run.sink.files[0], "1,a,1.5\r\n2,bb,20.25\r\n3,,300\r\n4,dddd,0\r\n5,e,7\r\n6,ff,8.5\r\n7,,9\r\n");
}

// A module may look at a record before it ends the section that it entered at the record before: what it asks then
// is the new record's, never an answer kept when the section was entered at the record before.
TEST(ExportEngine, AValueAskedAtARecordBeforeItsSectionIsEnteredIsThatRecordsOwn)
{
    SideBySideReport items("CREATE TABLE items(a INTEGER, b INTEGER);"
                           "INSERT INTO items VALUES (1, 10), (2, 20), (3, 30), (4, 40), (5, 50), (6, 60);",
                           {{L"items.a", {0, 0, 800, 220}}, {L"items.b", {900, 0, 800, 220}}});
    ASSERT_OK(items.exportThrough(L"ztlookfirst")) << errorChainText();
    EXPECT_EQ(items.run.output, "1|10\n2|20\n3|30\n4|40\n5|50\n6|60\n");
}

// The values that a module asks for in the same order at every record come from where the record keeps them, record
// after record: a text that just fits in the record, one a character too long that lies beside it (its mark in the
// record begins as the empty text), an empty text and a null, between texts of a few characters, and a formula's
// value read while reading the records, which the record keeps in another block, are each their own record's.
TEST(ExportEngine, TextsOfEveryLengthAtTheRecordsLimitAreTheirRecordsOwnWhereTheModuleAsksInTheSameOrder)
{
    // 256 characters fill the record's room for a text; "\x01" stands for a null.
    const std::pair<int, std::string> rows[] = {{1, "a"},
                                                {2, std::string(256, 'b')},
                                                {3, ""},
                                                {4, std::string(257, 'c')},
                                                {5, "dd"},
                                                {6, "\x01"},
                                                {7, std::string(255, 'e')},
                                                {8, std::string(257, 'f')},
                                                {9, ""},
                                                {10, std::string(600, 'g')},
                                                {11, "h"}};
    std::string sql = "CREATE TABLE items(id INTEGER, name TEXT); INSERT INTO items VALUES ";
    std::string expected;
    for (const auto& [id, name] : rows) {
        const bool null = name == "\x01";
        sql += (id == 1 ? "(" : ", (") + std::to_string(id) + ", " + (null ? "NULL" : "'" + name + "'") + ")";
        expected += std::to_string(id) + "," + (null ? "" : name) + "," + std::to_string(id * 2) + "\r\n";
    }
    SqliteFixture data(sql + ";");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 800, 220});
    report.placeField(report.detail(), report.column(L"items.name"), {900, 0, 2800, 220});
    report.placeField(report.detail(), report.addFormula(L"Twice", L"WhileReadingRecords; {items.id} * 2"),
                      {3800, 0, 800, 220});
    RecordExport run;
    ASSERT_OK(run.run(*report.document, L"ztxf_sepv", 0)) << errorChainText();
    EXPECT_EQ(run.output, expected);
}

TEST(ExportEngine, SectionFormatsAtARecordFollowTheExportsGroupLevel)
{
    SqliteFixture data("CREATE TABLE items(name TEXT, kind TEXT); INSERT INTO items VALUES ('a', 'x'), ('b', 'y');");
    TestReport report;
    addSqliteTable(report.definition(), data, L"items");
    report.addGroup(report.column(L"items.kind"));
    report.addGroup(report.column(L"items.name"));
    report.placeField(report.detail(), report.column(L"items.name"));
    RecordExport run;
    std::unique_ptr<DSExportEngine> engine;
    ASSERT_NO_FATAL_FAILURE(runToFirstStop(run, *report.document, engine, 2));
    bool done = false;

    const auto evaluated = [&](ExportBandKind kind, std::size_t nth) {
        const std::uint16_t areas = run.report->areaPairCount;
        for (std::uint16_t index = 0; index < areas; ++index)
            if (const AreaPairRecord* area = run.report->areaPairs[index];
                area->bandKind == static_cast<std::uint16_t>(kind) && nth-- == 0) {
                const SectionFormatRecord* format = nullptr;
                EXPECT_EQ(engine->formats().getSectionFormatRecord(area->areaFormat, &format), CallbackResult::ok);
                if (!format)
                    return std::pair{-1, -1};
                const std::int32_t visible = format->visible, shown = format->shownWithoutDrillDown;
                return std::pair{visible, shown};
            }
        return std::pair{-2, -2};
    };
    EXPECT_EQ(evaluated(ExportBandKind::pageHeader, 0).first, 0);
    EXPECT_EQ(evaluated(ExportBandKind::groupHeader, 0).first, 0);
    EXPECT_EQ(evaluated(ExportBandKind::groupHeader, 1), (std::pair{1, 1}));
    EXPECT_EQ(evaluated(ExportBandKind::details, 0), (std::pair{1, 1}));
    ASSERT_OK(engine->run(nullptr, done, nullptr));
    engine.reset();
    run.library->termJob(run.sink.job, false);
}

TEST(ExportEngine, AnEarlyModuleReadsTheDetailsAsLinesOfItems)
{
    // Two objects side by side make one line; the second is placed first, but the line keeps the section's order.
    SideBySideReport items("CREATE TABLE items(id INTEGER, name TEXT);"
                           "INSERT INTO items VALUES (1, 'first'), (2, 'second');",
                           {{L"items.name", {1500, 0, 3000, 220}}, {L"items.id", {0, 0, 1000, 220}}});
    ASSERT_OK(items.exportThrough(L"ztbands")) << errorChainText();
    EXPECT_EQ(items.run.context.interfaceVersion, 0x0452);
    // The records are packed: their fields are copied out before they are compared.
    const AreaPairRecord* const* areaPairs = items.run.report->areaPairs;
    const BandRecord* const* bands = items.run.report->bands;
    EXPECT_EQ(areaPairs, nullptr);
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(items.run.output, "first|1.00\nsecond|2.00\n");
}

TEST(ExportEngine, EachRecordCallTellsTheGroupsThatBeginAndEndAndAReportWithoutRecordsHasOneCallOfNone)
{
    for (const bool empty : {false, true}) {
        SqliteFixture data(std::string("CREATE TABLE items(id INTEGER, kind TEXT, name TEXT);") +
                           (empty ? "" : "INSERT INTO items VALUES (1, 'a', 'x'), (2, 'a', 'y'), (3, 'b', 'y');"));
        TestReport report;
        addSqliteTable(report.definition(), data, L"items");
        report.addGroup(report.column(L"items.kind"));
        report.addGroup(report.column(L"items.name"));
        report.placeField(report.detail(), report.column(L"items.id"), {0, 0, 1000, 220});
        RecordExport run;
        ASSERT_OK(run.run(*report.document, L"ztbands", 0)) << errorChainText();
        // Both levels begin at the first record and end at the last; a change of name alone is one level.
        EXPECT_EQ(run.sink.files[1], empty ? "0,0,1\n" : "2,1,0\n1,2,0\n2,2,1\n") << (empty ? "empty" : "three");
    }
}

/// A block of `size` bytes of `fill`, with a bitmap file of a 40-byte header at `at` when `header` says so.
std::vector<std::byte> blobWith(std::size_t size, std::size_t at, bool header)
{
    std::vector<std::byte> bytes(size, std::byte{'x'});
    bytes[at] = std::byte{'B'};
    bytes[at + 1] = std::byte{'M'};
    if (header) {
        const std::uint32_t fileSize = static_cast<std::uint32_t>(size - at), bits = 14 + 40, headerSize = 40;
        std::memcpy(&bytes[at + 2], &fileSize, 4);
        std::memcpy(&bytes[at + 10], &bits, 4);
        std::memcpy(&bytes[at + 14], &headerSize, 4);
    }
    return bytes;
}

TEST(ExportEnginePictures, ABitmapFileIsFoundOnlyByAWholeHeaderNearTheStart)
{
    struct Case
    {
        std::size_t at;
        bool header;
        std::optional<std::size_t> found;
    };
    for (const Case& each : {Case{0, true, 0}, Case{78, true, 78}, Case{498, true, 498}, Case{499, true, {}},
                             Case{0, false, {}}, Case{10, false, {}}}) {
        SCOPED_TRACE(each.at);
        EXPECT_EQ(findBitmapFile(blobWith(1000, each.at, each.header)), each.found);
    }
    const std::string text = "BMW owners club, founded 1969";
    EXPECT_EQ(findBitmapFile(std::as_bytes(std::span(text))), std::nullopt);
}

TEST(ExportEnginePictures, TheBitmapAfterAHeaderOfAnotherDatabaseLosesBothHeaders)
{
    const std::vector<std::byte> bytes = blobWith(300, 78, true);
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    std::memcpy(LockedGlobal<std::byte>(block.get()).get(), bytes.data(), bytes.size());
    GlobalMemory bitmap;
    ASSERT_OK(packedBitmapOfBlob(block.get(), {1440, 1440}, nullptr, bitmap));
    ASSERT_EQ(GlobalSize(bitmap.get()), 300u - 78 - 14);
    EXPECT_EQ(std::memcmp(LockedGlobal<std::byte>(bitmap.get()).get(), bytes.data() + 78 + 14, 300 - 78 - 14), 0);

    // Text that happens to hold "BM" is no picture at all.
    const std::string text = "BM is not a picture";
    GlobalMemory notPicture(GlobalAlloc(GMEM_MOVEABLE, text.size()));
    std::memcpy(LockedGlobal<char>(notPicture.get()).get(), text.data(), text.size());
    EXPECT_EQ(packedBitmapOfBlob(notPicture.get(), {1440, 1440}, nullptr, bitmap), Status::notSupported);
}

/// A PNG file of `width` by `height` pixels of one colour, written from the file format: signature, header, the
/// compressed rows (each with filter 0) and the end.
std::vector<std::byte> pngOf(std::uint32_t width, std::uint32_t height, std::array<std::uint8_t, 3> rgb)
{
    std::vector<std::byte> file;
    const auto bytes = [&](std::initializer_list<std::uint8_t> values) {
        for (const std::uint8_t value : values)
            file.push_back(std::byte{value});
    };
    const auto big = [&](std::uint32_t value) {
        bytes({std::uint8_t(value >> 24), std::uint8_t(value >> 16), std::uint8_t(value >> 8), std::uint8_t(value)});
    };
    const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& data) {
        big(static_cast<std::uint32_t>(data.size()));
        const std::size_t start = file.size();
        for (const char* c = type; *c; ++c)
            file.push_back(std::byte(*c));
        for (const std::uint8_t value : data)
            file.push_back(std::byte{value});
        big(static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(file.data() + start), static_cast<uInt>(file.size() - start))));
    };
    bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
    std::vector<std::uint8_t> header;
    for (const std::uint32_t value : {width, height})
        for (const int shift : {24, 16, 8, 0})
            header.push_back(std::uint8_t(value >> shift));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits a channel, RGB
    chunk("IHDR", header);
    std::vector<std::uint8_t> rows;
    for (std::uint32_t row = 0; row < height; ++row) {
        rows.push_back(0);
        for (std::uint32_t column = 0; column < width; ++column)
            rows.insert(rows.end(), rgb.begin(), rgb.end());
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    packed.resize(packedSize);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return file;
}

TEST(ExportEnginePictures, APictureFileIsDrawnAtTheObjectsSizeInTheDevicesPixelsOnWhite)
{
    const std::vector<std::byte> png = pngOf(2, 2, {255, 0, 0});
    GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, png.size()));
    std::memcpy(LockedGlobal<std::byte>(block.get()).get(), png.data(), png.size());
    const HDC screen = GetDC(nullptr);
    const int across = GetDeviceCaps(screen, LOGPIXELSX), down = GetDeviceCaps(screen, LOGPIXELSY);
    GlobalMemory bitmap;
    // Two inches by one.
    ASSERT_OK(packedBitmapOfBlob(block.get(), {2880, 1440}, screen, bitmap)) << errorChainText();
    ReleaseDC(nullptr, screen);
    LockedGlobal<std::byte> packed(bitmap.get());
    BITMAPINFOHEADER header;
    std::memcpy(&header, packed.get(), sizeof header);
    EXPECT_EQ(header.biWidth, 2 * across);
    EXPECT_EQ(header.biHeight, down);
    EXPECT_EQ(header.biBitCount, 24);
    const std::size_t stride = (static_cast<std::size_t>(header.biWidth) * 3 + 3) / 4 * 4;
    ASSERT_EQ(GlobalSize(bitmap.get()), sizeof header + stride * static_cast<std::size_t>(header.biHeight));
    // The middle pixel is the picture's red, stored blue, green, red.
    const std::byte* middle = packed.get() + sizeof header + stride * (header.biHeight / 2) + 3 * (header.biWidth / 2);
    EXPECT_EQ(std::to_integer<int>(middle[0]), 0);
    EXPECT_EQ(std::to_integer<int>(middle[1]), 0);
    EXPECT_EQ(std::to_integer<int>(middle[2]), 255);
}

} // namespace
} // namespace zentyr::test
