/*
 * Writes a report's structure as an indented text listing: its selections and sorts, then its
 * areas with their sections and objects, and subreports nested under the objects that hold them.
 * `start` lets the base job start first, then listReport walks the records and `line` appends to
 * m_listing, which is written once at the end. On the way, fieldName gathers the formulas it meets
 * into m_formulas, so the closing list of formulas has to come after the whole walk. Subreports go
 * through the same listReport and share both members.
 */
#include "companions/export/rdef/ReportDefinitionJob.h"

#include <algorithm>
#include <array>

namespace zentyr {
namespace {

// Subreports hold subreports only so deep; a deeper one is named without its definition.
constexpr std::size_t deepestSubreport = 8;
// Spaces for one step of depth: an object of the main report stands at depth 2 and so gets 4
// spaces, and a report nested in it starts at depth 3 with 6.
constexpr std::size_t indentPerLevel = 2;

struct ObjectKindName
{
    ExportObjectKind kind;
    const wchar_t* name;
};

constexpr ObjectKindName objectKindNames[] = {
    {ExportObjectKind::field, L"Field"},
    {ExportObjectKind::blobField, L"Picture field"},
    {ExportObjectKind::text, L"Text"},
    {ExportObjectKind::line, L"Line"},
    {ExportObjectKind::box, L"Box"},
    {ExportObjectKind::ole, L"OLE object"},
    {ExportObjectKind::subreport, L"Subreport"},
    {ExportObjectKind::grid, L"Grid"},
    {ExportObjectKind::chart, L"Chart"},
    {ExportObjectKind::map, L"Map"},
    {ExportObjectKind::gridHeading, L"Grid heading"},
};

const wchar_t* objectKindName(std::uint16_t kind)
{
    for (const ObjectKindName& entry : objectKindNames)
        if (static_cast<std::uint16_t>(entry.kind) == kind)
            return entry.name;
    // A kind that the table lacks still gets its line, under this general name.
    return L"Object";
}

struct AreaName
{
    ExportBandKind kind;
    const wchar_t* name;
};

constexpr AreaName areaNames[] = {
    {ExportBandKind::reportHeader, L"Report Header"}, {ExportBandKind::pageHeader, L"Page Header"},
    {ExportBandKind::groupHeader, L"Group Header"},   {ExportBandKind::details, L"Details"},
    {ExportBandKind::groupFooter, L"Group Footer"},   {ExportBandKind::firstReportFooter, L"Report Footer"},
    {ExportBandKind::pageFooter, L"Page Footer"},     {ExportBandKind::reportFooter, L"Report Footer"},
};

const wchar_t* areaName(std::uint16_t kind)
{
    for (const AreaName& entry : areaNames)
        if (static_cast<std::uint16_t>(entry.kind) == kind)
            return entry.name;
    return L"Area";
}

// Indexed by the direction number in the record, so the order of the entries matters: 0 reads
// "ascending" and 3 "in specified order", while 4 falls outside and reads "in another order".
constexpr std::array<const wchar_t*, 4> sortDirections = {L"ascending", L"descending", L"in original order",
                                                          L"in specified order"};

const wchar_t* sortDirection(std::uint16_t direction)
{
    return direction < sortDirections.size() ? sortDirections[direction] : L"in another order";
}

// Also requires the kind record, because formulaText dereferences it unchecked: ask this before
// calling that.
bool isFormula(const FieldRecord& field)
{
    return field.fieldKind == static_cast<std::uint16_t>(ExportFieldKind::formula) && field.kindRecord;
}

std::wstring formulaText(const FieldRecord& field)
{
    const auto* formula = static_cast<const FormulaInfoRecord*>(field.kindRecord);
    return formula->text ? formula->text : L"";
}

// Where an area comes as a report prints it: the report header, the page header, the group headers from the
// outermost in, the details, the group footers from the innermost out, the report footer and the page footer.
int printedRank(ExportBandKind kind)
{
    switch (kind) {
    case ExportBandKind::reportHeader: return 0;
    case ExportBandKind::pageHeader: return 1;
    case ExportBandKind::groupHeader: return 2;
    case ExportBandKind::details: return 3;
    case ExportBandKind::groupFooter: return 4;
    // Both kinds share a rank, so the sort leaves them in the order in which the report holds
    // them.
    case ExportBandKind::firstReportFooter:
    case ExportBandKind::reportFooter: return 5;
    default: return 6;
    }
}

// Areas without a group give 0, so that within one rank they compare equal. The cast to
// GroupRecord is made for the two group kinds alone, since groupOrDetail is untyped.
std::uint16_t groupNumberOf(const AreaPairRecord& area)
{
    const auto kind = static_cast<ExportBandKind>(area.bandKind);
    if ((kind != ExportBandKind::groupHeader && kind != ExportBandKind::groupFooter) || !area.groupOrDetail)
        return 0;
    return static_cast<const GroupRecord*>(area.groupOrDetail)->groupNumber;
}

// Null entries are dropped here, so the caller may dereference what it gets. Given footer 1,
// header 2, details, footer 2 and header 1, the result is header 1, header 2, details, footer 2,
// footer 1.
std::vector<const AreaPairRecord*> inPrintedOrder(const ReportRecord& report)
{
    std::vector<const AreaPairRecord*> areas;
    for (std::uint16_t index = 0; report.areaPairs && index < report.areaPairCount; ++index)
        if (report.areaPairs[index])
            areas.push_back(report.areaPairs[index]);
    // The sort is stable so that areas of equal rank and group number keep the report's order.
    // Past the rank test, kindA being a group footer means that kindB is one too, as no other kind
    // has rank 4; the comparison stays consistent whichever way round a pair comes.
    std::ranges::stable_sort(areas, [](const AreaPairRecord* a, const AreaPairRecord* b) {
        const auto kindA = static_cast<ExportBandKind>(a->bandKind), kindB = static_cast<ExportBandKind>(b->bandKind);
        if (printedRank(kindA) != printedRank(kindB))
            return printedRank(kindA) < printedRank(kindB);
        // Footers close their groups from the innermost out.
        return kindA == ExportBandKind::groupFooter ? groupNumberOf(*a) > groupNumberOf(*b)
                                                    : groupNumberOf(*a) < groupNumberOf(*b);
    });
    return areas;
}

std::wstring textOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

} // namespace

ReportDefinitionJob::ReportDefinitionJob(const ReportRecord* report) : RecordFormatJob(report, L"txt") {}

std::unique_ptr<ExportOptionBlock, void (*)(ExportOptionBlock*)> ReportDefinitionJob::encodeOptions() const
{
    // The format has no options: its block is the size alone.
    auto* block = static_cast<ExportOptionBlock*>(::operator new(sizeof(ExportOptionBlock)));
    block->size = sizeof(ExportOptionBlock);
    // The block came from plain operator new, so it travels with a deleter that calls the matching
    // operator delete.
    return {block, [](ExportOptionBlock* b) { ::operator delete(b); }};
}

void ReportDefinitionJob::line(std::size_t depth, std::wstring_view text)
{
    m_listing.append(depth * indentPerLevel, L' ');
    m_listing += text;
    m_listing += L"\r\n";
}

// Besides giving the name, this notes a formula field for the list at the end of the listing.
// Formulas are told apart by record address, not by name, and keep the order in which they are
// first met; one used in three places is listed once.
std::wstring ReportDefinitionJob::fieldName(const FieldRecord* field)
{
    if (!field)
        return L"";
    if (isFormula(*field) && std::ranges::find(m_formulas, field) == m_formulas.end())
        m_formulas.push_back(field);
    return textOrEmpty(field->name);
}

// Joins the text runs and field names of the paragraphs in order, with nothing put between
// paragraphs. Embedded fields go through fieldName, so a formula used inside a text reaches the
// closing list too.
std::wstring ReportDefinitionJob::textOf(const TextRecord& text)
{
    std::wstring result;
    for (std::uint16_t p = 0; text.paragraphs && p < text.paragraphCount; ++p) {
        const ParagraphRecord* paragraph = text.paragraphs[p];
        for (std::uint16_t e = 0; paragraph && paragraph->elements && e < paragraph->elementCount; ++e) {
            const TextElementRecord* element = paragraph->elements[e];
            if (!element || !element->element)
                continue;
            if (element->isField)
                result += fieldName(static_cast<const FieldElementRecord*>(element->element)->field);
            else
                result += textOrEmpty(static_cast<const TextRunRecord*>(element->element)->text);
        }
    }
    // The listing keeps a text on its line.
    std::ranges::replace(result, L'\r', L' ');
    // A carriage return and line feed pair therefore becomes two spaces.
    std::ranges::replace(result, L'\n', L' ');
    return result;
}

void ReportDefinitionJob::listObject(const ObjectRecord& object, std::size_t depth)
{
    std::wstring text = objectKindName(object.objectKind);
    text += L" at " + std::to_wstring(object.left) + L", " + std::to_wstring(object.top) + L", " +
            std::to_wstring(object.width) + L" x " + std::to_wstring(object.height);
    if (isAlwaysSuppressed(object))
        text += L", suppressed";
    const SubreportRecord* subreport = nullptr;
    // kindRecord is untyped and objectKind tells what it points to, so a new case must cast to the
    // record of its own kind. The kinds under `default` leave it alone and show the object's name.
    if (object.kindRecord)
        switch (static_cast<ExportObjectKind>(object.objectKind)) {
        case ExportObjectKind::field:
            text += L": " + fieldName(static_cast<const FieldObjectRecord*>(object.kindRecord)->field);
            break;
        case ExportObjectKind::text: text += L": " + textOf(*static_cast<const TextRecord*>(object.kindRecord)); break;
        case ExportObjectKind::subreport:
            subreport = static_cast<const SubreportRecord*>(object.kindRecord);
            if (subreport->report)
                text += L": " + textOrEmpty(subreport->report->title);
            if (subreport->onDemand)
                text += L" (on demand)";
            break;
        default:
            if (object.name && object.name[0])
                text += L": " + std::wstring(object.name);
            break;
        }
    line(depth, text);
    // The object's own line is already out, so the nested report follows beneath it. With the
    // count at 7 a subreport is still listed; at 8 its line stands alone, which also ends the
    // recursion if a subreport leads back to itself. The count drops again afterwards, so
    // subreports side by side do not add up.
    if (subreport && subreport->report && m_subreportDepth < deepestSubreport) {
        ++m_subreportDepth;
        listReport(*subreport->report, depth + 1);
        --m_subreportDepth;
    }
}

void ReportDefinitionJob::listArea(const AreaPairRecord& area, std::size_t depth)
{
    std::wstring heading = L"Area: ";
    heading += areaName(area.bandKind);
    const auto kind = static_cast<ExportBandKind>(area.bandKind);
    // The kind is tested before the cast because groupOrDetail is a group record for these kinds
    // alone. Group 1 on a field named Region with direction 0 gives "Area: Group Header 1: Region,
    // ascending".
    if ((kind == ExportBandKind::groupHeader || kind == ExportBandKind::groupFooter) && area.groupOrDetail) {
        const auto* group = static_cast<const GroupRecord*>(area.groupOrDetail);
        heading += L" " + std::to_wstring(group->groupNumber) + L": " + fieldName(group->conditionField) + L", " +
                   sortDirection(group->sortDirection);
    }
    if (isAlwaysSuppressed(area.areaFormat))
        heading += L", suppressed";
    line(depth, heading);
    for (std::uint16_t index = 0; area.sections && index < area.sectionCount; ++index) {
        const SectionRecord* section = area.sections[index];
        if (!section)
            continue;
        // The number is the section's place in the array, counted from 1. A null entry is skipped
        // but still counted, so sections 1 and 3 may follow each other.
        std::wstring text =
            L"Section " + std::to_wstring(index + 1) + L": " + std::to_wstring(section->height) + L" twips high";
        if (const SectionFormatRecord* format = section->sectionFormat) {
            if (isAlwaysSuppressed(format))
                text += L", suppressed";
            if (format->newPageBefore)
                text += L", new page before";
            if (format->newPageAfter)
                text += L", new page after";
        }
        line(depth + 1, text);
        for (std::uint16_t o = 0; section->objects && o < section->objectCount; ++o)
            if (section->objects[o])
                listObject(*section->objects[o], depth + 2);
    }
}

void ReportDefinitionJob::listReport(const ReportRecord& report, std::size_t depth)
{
    const std::wstring title = textOrEmpty(report.title);
    const std::wstring file = textOrEmpty(report.fileTitle);
    // The file title names the report, and the title stands in when there is none. A title line
    // follows just when both are present, so the title is not given twice.
    line(depth, L"Report: " + (file.empty() ? title : file));
    if (!file.empty() && !title.empty())
        line(depth, L"Title: " + title);
    // Selection formulas are written out here and do not pass through fieldName, so they join the
    // closing list only if something else also mentions them.
    if (report.recordSelection && isFormula(*report.recordSelection))
        if (const std::wstring formula = formulaText(*report.recordSelection); !formula.empty())
            line(depth, L"Record selection: " + formula);
    if (report.groupSelection && isFormula(*report.groupSelection))
        if (const std::wstring formula = formulaText(*report.groupSelection); !formula.empty())
            line(depth, L"Group selection: " + formula);
    for (std::uint16_t index = 0; report.recordSorts && index < report.recordSortCount; ++index)
        if (const SortRecord* sort = report.recordSorts[index])
            line(depth, L"Sorted by: " + fieldName(sort->field) + L", " + sortDirection(sort->direction));
    for (const AreaPairRecord* area : inPrintedOrder(report))
        listArea(*area, depth);
}

ExportResult ReportDefinitionJob::start(const ExportEngineCallbacks& callbacks)
{
    // Nothing is listed unless the base job has started; its result goes back unchanged.
    if (const ExportResult started = RecordFormatJob::start(callbacks); started != ExportResult::ok)
        return started;
    if (!report())
        return fail(L"The export gives no report.");
    listReport(*report(), 0);
    if (!m_formulas.empty()) {
        line(0, L"Formulas:");
        // Uses textOrEmpty rather than fieldName, which could add to m_formulas while this loop
        // runs over it. The list covers the subreports' formulas as well.
        for (const FieldRecord* formula : m_formulas)
            line(1, textOrEmpty(formula->name) + L" = " + formulaText(*formula));
    }
    return write(m_listing);
}

} // namespace zentyr
