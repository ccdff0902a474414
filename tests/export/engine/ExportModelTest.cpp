/*
 * Each test but the last fills a small report document, has Model turn it into a tree of packed
 * records, and reads the result back. The path down the tree is the same throughout: areaOfKind
 * finds a band, its sections lead to objects, and an object's kind record holds the details of
 * that kind. A test asserts that the build returned ok before it follows any record pointer. The
 * last test needs no report and calls the code translation functions directly.
 */
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportModel.h"
#include "fields/SpecialVarType.h"
#include "fields/SummaryOperation.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/text/RDTextObject.h"
#include "tests/harness/GuardPages.h"
#include "tests/harness/TestReport.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The records are packed: their fields are copied out before they are compared.
template <class Value>
Value value(Value field)
{
    // gtest's comparison macros take their operands by reference, and a packed field may not be
    // aligned for its type. The by-value parameter gives them an aligned copy instead.
    return field;
}

/// The model of a report, built and freed on guard pages: a record freed twice, or used after the shared lists let it
/// go, stops the test.
struct Model
{
    // The constructor only stores the outcome and asserts nothing, so a test must check result
    // before it reads record.
    explicit Model(RDReportDocument& document, std::uint16_t version = 0x0806, std::uint16_t groupLevelLimit = 0)
    {
        context.interfaceVersion = version;
        context.groupLevelLimit = groupLevelLimit;
        ReportRecordData* built = nullptr;
        result = buildReportRecord(built, document, L"Orders", nullptr, context, nullptr);
        // Whatever the build left behind is kept, even when result is not ok, so the destructor
        // has it to free. It stays null if the build never set it.
        record = built;
    }
    ~Model()
    {
        // The records are freed first, while the context's list still holds its own reference to
        // the shared field records. Clearing the list comes last.
        freeReportRecord(record);
        context.fields.clear();
    }

    // nth counts from zero among the bands of this kind, in record order. The kind is tested
    // first, so nth drops only on a match: with nth 1, the first match compares 1 with 0 and
    // lowers it, and the second match is returned.
    const AreaPairRecord* areaOfKind(ExportBandKind kind, std::size_t nth = 0) const
    {
        for (std::uint16_t index = 0; index < value(record->areaPairCount); ++index)
            if (value(record->areaPairs[index]->bandKind) == static_cast<std::uint16_t>(kind) && nth-- == 0)
                return record->areaPairs[index];
        // Fewer matches than asked for gives null, which the tests also use to show that a band
        // has no record.
        return nullptr;
    }

    // Declared first, so it is constructed before the context and destroyed after it. Moving it
    // down would leave part of the context's life outside the guard.
    GuardPages guard;
    ExportContext context;
    ReportRecordData* record = nullptr;
    ExportBuildResult result = ExportBuildResult::ok;
};

TEST(ExportModel, AreasWithSectionsGetOneRecordEachAndTheDetailsOnce)
{
    TestReport report;
    RDGroupAreaPair& group = report.addGroup(report.column(L"Orders.Customer"));
    // The group's footer loses its only section; its header has three.
    report.definition().deleteSection(report.section(AreaPairKind::group, false, 0), true);
    // The header already has a section at index 0; inserting at 1 and 2 makes the three expected
    // below.
    for (std::uint16_t index = 1; index < 3; ++index)
        report.definition().insertSection(group.createSection(true, index));
    Model model(*report.document);
    ASSERT_EQ(model.result, ExportBuildResult::ok);
    const AreaPairRecord* header = model.areaOfKind(ExportBandKind::groupHeader);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(value(header->sectionCount), 3);
    EXPECT_EQ(value(static_cast<const GroupRecord*>(header->groupOrDetail)->groupNumber), 1);
    // A band without sections is left out altogether, rather than recorded with a section count of
    // zero.
    EXPECT_EQ(model.areaOfKind(ExportBandKind::groupFooter), nullptr);
    EXPECT_NE(model.areaOfKind(ExportBandKind::details), nullptr);
    EXPECT_EQ(model.areaOfKind(ExportBandKind::details, 1), nullptr);
    EXPECT_EQ(value(model.record->bandCount), value(model.record->areaPairCount));
    EXPECT_EQ(value(model.record->groupLevels), 1);
}

TEST(ExportModel, ObjectsShowingOneFieldShareItsRecord)
{
    TestReport report;
    report.placeField(report.detail(), report.column(L"Orders.Amount"), {0, 0, 1000, 220});
    report.placeField(report.detail(), report.column(L"Orders.Amount"), {2000, 0, 3000, 220});
    Model model(*report.document);
    ASSERT_EQ(model.result, ExportBuildResult::ok);
    const SectionRecord* section = model.areaOfKind(ExportBandKind::details)->sections[0];
    ASSERT_EQ(value(section->objectCount), 2);
    const auto* first = static_cast<const FieldObjectRecord*>(section->objects[0]->kindRecord);
    const auto* second = static_cast<const FieldObjectRecord*>(section->objects[1]->kindRecord);
    // This compares pointers: both objects must refer to the very same record, not to two records
    // with equal contents.
    ASSERT_EQ(value(first->field), value(second->field));
    // The two objects and the context's list.
    EXPECT_EQ(static_cast<const FieldRecordData*>(value(first->field))->references, 3u);
    // Only the field record is shared. Each object keeps its own record and position.
    EXPECT_EQ(value(section->objects[1]->left), 2000u);
}

TEST(ExportModel, TheGroupLevelLimitHidesThePageAndTheOuterGroups)
{
    TestReport report;
    // The group added first is the outer one, so its header is the one areaOfKind finds with nth
    // 0.
    report.addGroup(report.column(L"Orders.Customer"));
    report.addGroup(report.column(L"Orders.Amount"));
    Model model(*report.document, 0x0806, 2);
    ASSERT_EQ(model.result, ExportBuildResult::ok);
    const auto visibleOf = [](const AreaPairRecord* area) { return value(area->areaFormat->visible); };
    const auto drillOf = [](const AreaPairRecord* area) { return value(area->areaFormat->shownWithoutDrillDown); };
    EXPECT_EQ(visibleOf(model.areaOfKind(ExportBandKind::pageHeader)), 0);
    EXPECT_EQ(model.areaOfKind(ExportBandKind::pageHeader)->areaFormat->formulas[0] == nullptr, true);
    // The outermost group (number 0) is hidden; the inner one (number 1) and the details show without drill-down.
    EXPECT_EQ(visibleOf(model.areaOfKind(ExportBandKind::groupHeader, 0)), 0);
    EXPECT_EQ(drillOf(model.areaOfKind(ExportBandKind::groupHeader, 1)), 1);
    EXPECT_EQ(drillOf(model.areaOfKind(ExportBandKind::details)), 1);
}

TEST(ExportModel, TextEndsEveryParagraphButTheLastWithALineFeed)
{
    TestReport report;
    RDSection& header = report.section(AreaPairKind::report, true);
    report.place(RDTextObject::createTextObject(header, L"Quarterly\nsales"), header, {0, 0, 3000, 480});
    Model model(*report.document);
    ASSERT_EQ(model.result, ExportBuildResult::ok);
    const ObjectRecord* object = model.areaOfKind(ExportBandKind::reportHeader)->sections[0]->objects[0];
    // kindRecord is untyped, so the kind has to be confirmed before the cast below.
    ASSERT_EQ(value(object->objectKind), static_cast<std::uint16_t>(ExportObjectKind::text));
    const auto* text = static_cast<const TextRecord*>(value(object->kindRecord));
    // This must stop the test on any other count, because the loop below reads exactly two
    // paragraphs.
    ASSERT_EQ(value(text->paragraphCount), 2);
    std::wstring runs[2];
    for (int index = 0; index < 2; ++index) {
        const ParagraphRecord* paragraph = text->paragraphs[index];
        // The elements are joined, so the check does not depend on how many runs a paragraph is
        // split into. The cast relies on the text holding nothing but plain characters.
        for (std::uint16_t each = 0; each < value(paragraph->elementCount); ++each)
            runs[index] += static_cast<const TextRunRecord*>(value(paragraph->elements[each]->element))->text;
    }
    EXPECT_EQ(runs[0], L"Quarterly\n");
    EXPECT_EQ(runs[1], L"sales");
}

TEST(ExportModel, EachKindOfObjectGetsTheKindRecordOfItsKind)
{
    TestReport report;
    RDSection& header = report.section(AreaPairKind::report, true);
    report.placeField(report.detail(), report.column(L"Orders.Amount"), {0, 0, 1000, 220});
    report.place(RDTextObject::createTextObject(report.detail(), L"Total"), report.detail(), {1200, 0, 2000, 220});
    report.placeLine(report.detail(), {0, 100}, {2000, 100});
    // A box from the report header down to the details.
    const DrawingLayout box{.section = &header, .start = {3000, 40}, .endSection = &report.detail(), .end = {4000, 80}};
    // The box is placed in the header, where it starts, so it is listed there and the details
    // count stays at three.
    report.place(std::make_unique<RDBoxObject>(box), header, {3000, 40, 4000, 80});
    Model model(*report.document);
    ASSERT_EQ(model.result, ExportBuildResult::ok);

    const SectionRecord* details = model.areaOfKind(ExportBandKind::details)->sections[0];
    ASSERT_EQ(value(details->objectCount), 3);
    const auto kindOf = [](const ObjectRecord* object) {
        return static_cast<ExportObjectKind>(value(object->objectKind));
    };
    EXPECT_EQ(kindOf(details->objects[0]), ExportObjectKind::field);
    EXPECT_NE(value(static_cast<const FieldObjectRecord*>(value(details->objects[0]->kindRecord))->field), nullptr);
    EXPECT_EQ(kindOf(details->objects[1]), ExportObjectKind::text);
    EXPECT_EQ(kindOf(details->objects[2]), ExportObjectKind::line);
    const auto* line = static_cast<const LineBoxRecord*>(value(details->objects[2]->kindRecord));
    EXPECT_EQ(value(line->start->sectionIndex), value(line->end->sectionIndex));

    const SectionRecord* top = model.areaOfKind(ExportBandKind::reportHeader)->sections[0];
    ASSERT_EQ(value(top->objectCount), 1);
    EXPECT_EQ(kindOf(top->objects[0]), ExportObjectKind::box);
    const auto* frame = static_cast<const LineBoxRecord*>(value(top->objects[0]->kindRecord));
    // The end section keeps the start's position; sections count in the report's order, the header's first.
    EXPECT_EQ(value(frame->start->sectionIndex), 0);
    // The expected index is looked up in the definition, so it holds whatever sections lie between
    // the header and the details.
    EXPECT_EQ(value(frame->end->sectionIndex), report.definition().indexOfSection(&report.detail()));
    // The layout ends at x 4000, but the end record repeats the start's 3000.
    EXPECT_EQ(value(frame->end->x), 3000);
    EXPECT_NE(value(frame->placeholder), nullptr);
}

TEST(ExportModel, CodesAreTranslatedForTheModules)
{
    // One input code and the code expected for it. Translation can merge codes: value types 12 and
    // 13 both give 11, so it cannot be reversed.
    struct Code
    {
        std::uint16_t system;
        std::uint16_t module;
    };
    for (const Code& each :
         {Code{10, 12}, Code{11, 10}, Code{12, 11}, Code{13, 11}, Code{15, 13}, Code{14, 0}, Code{6, 6}, Code{20, 0}})
        EXPECT_EQ(static_cast<std::uint16_t>(exportValueTypeOf(each.system)), each.module) << each.system;
    for (const Code& each : {Code{0, 0}, Code{2, 5}, Code{3, 6}, Code{4, 2}, Code{6, 4}, Code{18, 18}, Code{19, 0}})
        EXPECT_EQ(exportSummaryOperationOf(each.system), each.module) << each.system;
    // Here 0 is an ordinary input that gives 3, while 7 and 40 give 0.
    for (const Code& each : {Code{0, 3}, Code{7, 0}, Code{6, 1}, Code{9, 7}, Code{17, 17}, Code{40, 0}})
        EXPECT_EQ(exportSpecialFieldTypeOf(each.system), each.module) << each.system;
    for (const Code& each : {Code{1, 17}, Code{5, 13}, Code{6, 1}, Code{17, 12}, Code{0, 0}})
        EXPECT_EQ(exportRoundingCode(each.system), each.module) << each.system;
    // One variable goes through all three calls, so their order matters: 6 turns the initial 4
    // into 0, 3 is stored as it is, and 9 leaves that 3 untouched.
    std::uint16_t style = 4;
    setExportLineStyle(style, 6);
    EXPECT_EQ(style, 0);
    setExportLineStyle(style, 3);
    EXPECT_EQ(style, 3);
    setExportLineStyle(style, 9);
    EXPECT_EQ(style, 3);
}

} // namespace
} // namespace zentyr::test
