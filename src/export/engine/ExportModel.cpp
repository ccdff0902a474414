/*
 * Builds the record of a whole report, or of a subreport's report, and frees it. The two public
 * builders make an empty record and have fillReportRecord fill it; if a step fails, they pass the
 * partly filled record to freeReportRecord. A step that can leave something half made therefore
 * stores it in the record before it reports the failure. The context's interface version decides
 * between two forms: area pairs with a layout record, or bands.
 */
#include "export/engine/ExportModel.h"

#include "document/RDReportDocument.h"
#include "export/engine/ExportBandLayout.h"
#include "export/engine/ExportContext.h"
#include "export/engine/ExportFieldRecords.h"
#include "export/engine/ExportRecordHeap.h"
#include "export/engine/ExportXmlTags.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDAreaPair.h"
#include "model/groups/RDSortField.h"
#include "pages/printers/Printer.h"

#include <algorithm>
#include <cstring>

namespace zentyr {
namespace {

using exportHeap::copyText;
using exportHeap::freeText;

/// A page margin that is 0 becomes this.
constexpr Twips defaultMargin = 360;
constexpr DWORD temporaryPathCapacity = 260;

/// The areas that get area-pair records, in the order of the area pairs: a details area once, and every other pair's
/// header and footer area, each only when it has sections.
struct ExportedArea
{
    // Both pointers are borrowed from the report definition, so an entry is good only while the
    // definition keeps its area pairs.
    const RDAreaPair* pair;
    const RDArea* area;
    bool header;
};

// A pair with sections in both areas gives two entries, the header's first; one with sections only
// in its footer gives one. The entries' number becomes the record's area-pair count.
std::vector<ExportedArea> exportedAreas(const RDReportDefinition& report)
{
    std::vector<ExportedArea> areas;
    for (const auto& pair : report.areaPairs()) {
        if (pair->getKind() == AreaPairKind::detail) {
            // The header area is preferred, and the footer area is taken only when the header is
            // missing or has no sections. The entry is marked as a header either way.
            const RDArea* area = pair->getHeaderArea();
            if (!area || area->getSectionCount() == 0)
                area = pair->getFooterArea();
            if (area && area->getSectionCount() > 0)
                areas.push_back({pair.get(), area, true});
            continue;
        }
        for (const bool header : {true, false})
            if (const RDArea* area = pair->getArea(header); area && area->getSectionCount() > 0)
                areas.push_back({pair.get(), area, header});
    }
    return areas;
}

// The report record

void freeSortRecords(SortRecord** records, std::uint16_t count)
{
    // The array is tested as well as the count, because buildSortLists stores the count even when
    // the array could not be made.
    for (std::uint16_t index = 0; records && index < count; ++index)
        if (SortRecord* record = records[index]) {
            releaseFieldRecord(record->field);
            exportHeap::destroy(record);
        }
    exportHeap::destroyArray(records);
}

void freeFieldArray(FieldRecord** fields, std::uint16_t count)
{
    for (std::uint16_t index = 0; fields && index < count; ++index)
        releaseFieldRecord(fields[index]);
    exportHeap::destroyArray(fields);
}

/// The field records and sort records of one list of sort fields; both arrays are made, or neither.
ExportBuildResult buildSortList(const RDReportDefinition::SortFields& sorts, std::uint16_t& count,
                                FieldRecord**& fields, SortRecord**& records, ExportContext& context)
{
    // The count is cut before it is narrowed: 70000 sort fields give 65535, where a bare cast
    // would wrap to 4464. The arrays and the loop use the cut count, so they agree.
    count = static_cast<std::uint16_t>(std::min<std::size_t>(sorts.size(), 0xFFFF));
    fields = exportHeap::makeArray<FieldRecord*>(count);
    records = exportHeap::makeArray<SortRecord*>(count);
    // Nothing is undone on a failure: what was made stays in the out-parameters, for the caller to
    // store and freeReportRecord to free. An empty list passes whatever the allocations gave.
    if (count && (!fields || !records))
        return ExportBuildResult::memoryFull;
    for (std::size_t index = 0; index < count; ++index) {
        const RDSortField& sort = *sorts[index];
        FieldRecordData* field = nullptr;
        RETURN_IF_BUILD_FAILED(buildFieldRecord(field, sort.getField(), context));
        fields[index] = field;
        auto* sortRecord = exportHeap::make<SortRecord>();
        if (!sortRecord)
            return ExportBuildResult::memoryFull;
        // The sort record enters the array before its field is built, so that freeSortRecords
        // finds it if the field fails.
        records[index] = sortRecord;
        FieldRecordData* sortField = nullptr;
        // The field is built a second time because the field array and the sort record are freed
        // separately, and each releases its own.
        RETURN_IF_BUILD_FAILED(buildFieldRecord(sortField, sort.getField(), context));
        sortRecord->field = sortField;
        sortRecord->direction = static_cast<std::uint16_t>(sort.getDirection());
    }
    return ExportBuildResult::ok;
}

ExportBuildResult buildSortLists(ReportRecordData& record, const RDReportDefinition& report, ExportContext& context)
{
    // The record's fields are packed: the lists are built aside and stored whole, built or not, so that freeing the
    // record frees what was made.
    std::uint16_t count = 0;
    FieldRecord** fields = nullptr;
    SortRecord** sorts = nullptr;
    ExportBuildResult built = buildSortList(report.recordSortFields(), count, fields, sorts, context);
    record.recordSortCount = count;
    record.recordSortFields = fields;
    record.recordSorts = sorts;
    // The result is looked at only after the three stores above; returning sooner would lose the
    // arrays that were made.
    RETURN_IF_BUILD_FAILED(built);
    // The locals can be used again because buildSortList overwrites all three before it can fail,
    // so the group lists never take over the record lists' pointers.
    built = buildSortList(report.groupSortFields(), count, fields, sorts, context);
    record.groupSortCount = count;
    record.groupSortFields = fields;
    record.groupSorts = sorts;
    return built;
}

/// A copy of the printer's settings, without paper dimensions when it names a standard paper size.
DEVMODEW* copyDevMode(const DEVMODEW* settings)
{
    if (!settings || settings->dmSize == 0)
        return nullptr;
    // A driver's private data follows the public structure, so both sizes count: a dmSize of 220
    // with a dmDriverExtra of 100 copies 320 bytes.
    const std::size_t bytes = std::size_t(settings->dmSize) + settings->dmDriverExtra;
    // The buffer is zeroed and holds at least a whole DEVMODEW. Settings with a shorter dmSize,
    // say 188 bytes and no extra data, thus leave zeros in the fields they lack, and the reads
    // below stay inside the buffer.
    auto* copy = reinterpret_cast<DEVMODEW*>(new (std::nothrow) std::byte[std::max(bytes, sizeof(DEVMODEW))]());
    if (!copy)
        return nullptr;
    std::memcpy(copy, settings, bytes);
    // Clearing the two flags along with the values leaves the size code alone to name the paper. A
    // code outside 1 to 255, such as 256, keeps its length and width.
    if ((copy->dmFields & DM_PAPERSIZE) && copy->dmPaperSize >= 1 && copy->dmPaperSize <= 255) {
        copy->dmPaperLength = 0;
        copy->dmPaperWidth = 0;
        copy->dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    }
    return copy;
}

void freeDevMode(DEVMODEW*& settings)
{
    // The copy was allocated as an array of bytes and must be given back as one, not as a
    // DEVMODEW. A null pointer leaves nothing to delete.
    std::unique_ptr<std::byte[]> owner(reinterpret_cast<std::byte*>(settings));
    settings = nullptr;
}

// When a text cannot be copied, the record stays with the caller, which stores it in the report
// record to be freed from there.
ExportBuildResult buildReportLayoutRecord(ReportLayoutRecord*& record, const RDReportDefinition& report)
{
    record = exportHeap::make<ReportLayoutRecord>();
    if (!record)
        return ExportBuildResult::memoryFull;
    const RDReportKindLayout& layout = report.settings().kindLayout;
    const wchar_t* name = copyText(layout.labelName);
    const wchar_t* description = copyText(layout.labelDescription);
    // Both texts are stored before either is checked, so that freeReportLayoutRecord can free the
    // one that was made when the other failed.
    exportHeap::storeField(&record->texts[0], name);
    exportHeap::storeField(&record->texts[1], description);
    record->numbers[0] = low16(layout.detailWidth);
    record->numbers[1] = low16(layout.detailHeight);
    record->numbers[2] = low16(layout.horizontalGap);
    record->numbers[3] = low16(layout.verticalGap);
    record->numbers[4] = low16(static_cast<std::int32_t>(layout.direction));
    return name && description ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

void freeReportLayoutRecord(ReportLayoutRecord* record)
{
    if (!record)
        return;
    freeText(exportHeap::loadField<const wchar_t*>(&record->texts[0]));
    freeText(exportHeap::loadField<const wchar_t*>(&record->texts[1]));
    exportHeap::destroy(record);
}

// Returns at the first failure without undoing anything; the callers free the record. `filter` is
// used for bands only, and `subreport` changes the title, the comments, the printer fields and the
// band count.
ExportBuildResult fillReportRecord(ReportRecordData& record, RDReportDocument& document, std::wstring_view fileTitle,
                                   const ExportSectionFilter* filter, bool subreport, ExportContext& context)
{
    const RDReportDefinition* report = document.getReportDefinition();
    if (!report)
        return ExportBuildResult::badArgument;
    record.interfaceVersion = context.interfaceVersion;
    const bool areaPairs = context.interfaceVersion >= areaPairInterfaceVersion;
    record.fileTitle = copyText(fileTitle);
    wchar_t folder[temporaryPathCapacity] = {};
    const DWORD length = GetTempPathW(temporaryPathCapacity, folder);
    // A length of 260 or more means that the path did not fit and the buffer holds nothing usable;
    // the folder is then stored as an empty text. A failed call returns 0 and gives an empty text
    // too.
    record.temporaryFolder = copyText(length < temporaryPathCapacity ? std::wstring_view(folder, length) : L"");
    if (!record.fileTitle || !record.temporaryFolder)
        return ExportBuildResult::memoryFull;

    // A subreport goes by its report name. Its comments are still an allocated copy, though empty,
    // since the check below takes null for a lack of memory.
    if (subreport) {
        record.title = copyText(document.getReportName());
        record.comments = copyText(L"");
    } else {
        record.title = copyText(document.getSummaryInfo().getTitle());
        record.comments = copyText(document.getSummaryInfo().getComments());
    }
    if (!record.title || !record.comments)
        return ExportBuildResult::memoryFull;

    record.reportFormat = static_cast<std::uint16_t>(report->settings().reportFormatStyle);
    if (Printer* printer = report->getPrinter(); printer && !subreport) {
        // A printer without a connection still gets its three texts, copied from default names. A
        // report without a printer, or a subreport, skips this block and has none.
        const PrinterNames names = printer->getConnection() ? printer->getConnection()->names : PrinterNames{};
        record.printerDriver = copyText(names.driver);
        record.printerDevice = copyText(names.device);
        record.printerPort = copyText(names.port);
        if (!record.printerDriver || !record.printerDevice || !record.printerPort)
            return ExportBuildResult::memoryFull;
        record.devMode = copyDevMode(printer->getSettings());
    }

    PageMargins margins;
    report->getPageMargins(margins);
    // Unlike the names and settings above, the printer's margins are also used for a subreport.
    const PageMargins printerMargins = report->getPrinter() ? report->getPrinter()->getPrinterMargins() : PageMargins{};
    // The printer's margin is asked only where the report's is unset, and the default comes last.
    // An own margin of 720 stays 720; an unset one with a printer margin of 500 gives 500; an own
    // margin of 0 gives 360 without a look at the printer.
    const auto margin = [](Twips value, Twips fallback) {
        const Twips chosen = value == unsetTwips ? fallback : value;
        return low16(chosen == 0 || chosen == unsetTwips ? defaultMargin : chosen);
    };
    record.topMargin = margin(margins.top, printerMargins.top);
    record.leftMargin = margin(margins.left, printerMargins.left);
    record.bottomMargin = margin(margins.bottom, printerMargins.bottom);
    record.rightMargin = margin(margins.right, printerMargins.right);
    record.groupLevels = report->getGroupCount();

    if (!areaPairs) {
        // This must follow the storing of the report format, which a grid object in the context
        // replaces with 3. It also comes before buildBandRecords, which works with the same
        // context.
        chooseGridObject(*report, context);
        if (context.firstGridObject)
            record.reportFormat = 3;
    }

    FieldRecordData* selection = nullptr;
    if (RDFormulaFieldDefinition* formula = report->getRecordSelection())
        RETURN_IF_BUILD_FAILED(buildFieldRecord(selection, formula, context));
    record.recordSelection = selection;
    // Cleared for the second use: a report without a group selection would otherwise store the
    // record selection's pointer twice, and freeReportRecord would release it twice.
    selection = nullptr;
    if (RDFormulaFieldDefinition* formula = report->getGroupSelection())
        RETURN_IF_BUILD_FAILED(buildFieldRecord(selection, formula, context));
    record.groupSelection = selection;
    RETURN_IF_BUILD_FAILED(buildSortLists(record, *report, context));

    const std::vector<ExportedArea> areas = exportedAreas(*report);
    // The count is set for both forms, although only one makes the array; freeReportRecord
    // therefore tests the array before it walks by the count.
    record.areaPairCount = static_cast<std::uint16_t>(std::min<std::size_t>(areas.size(), 0xFFFF));
    if (areaPairs) {
        record.areaPairs = exportHeap::makeArray<AreaPairRecord*>(record.areaPairCount);
        if (record.areaPairCount && !record.areaPairs)
            return ExportBuildResult::memoryFull;
        for (std::uint16_t index = 0; index < record.areaPairCount; ++index) {
            AreaPairRecordData* pair = nullptr;
            RETURN_IF_BUILD_FAILED(buildAreaPairRecord(pair, document, *areas[index].pair, *areas[index].area,
                                                       areas[index].header, context));
            // Each pair is stored as soon as it is built, so that a failure at a later one leaves
            // the earlier ones to be freed with the record.
            record.areaPairs[index] = pair;
        }
        ReportLayoutRecord* layout = nullptr;
        const ExportBuildResult built = buildReportLayoutRecord(layout, *report);
        // Stored before the result is checked, because a failed build can leave a layout record
        // holding one text.
        record.layout = layout;
        RETURN_IF_BUILD_FAILED(built);
    }
    // With three exported areas this gives 3 for a main report and 5 for a subreport. The form
    // with bands replaces it below by the number of bands built.
    record.bandCount = static_cast<std::uint16_t>(record.areaPairCount + (subreport ? 2 : 0));
    if (!areaPairs) {
        std::vector<BandRecordData*> bands;
        const ExportBuildResult built = buildBandRecords(bands, *report, filter, subreport, context);
        record.bands = exportHeap::makeArray<BandRecord*>(bands.size());
        if (!bands.empty() && !record.bands) {
            // Until the array exists only the vector knows these bands, and freeReportRecord could
            // not reach them, so they are freed here.
            for (BandRecordData* band : bands)
                freeBandRecord(band);
            return ExportBuildResult::memoryFull;
        }
        for (std::size_t index = 0; index < bands.size(); ++index)
            record.bands[index] = bands[index];
        record.bandCount = static_cast<std::uint16_t>(bands.size());
        // The result of the bands' building is checked last: bands made before a failure are by
        // now in the record, with their count, and are freed with it.
        RETURN_IF_BUILD_FAILED(built);
    }

    const FileVersion version = document.getFileVersion();
    // The major version fills the upper 16 bits: version 9.2 gives 0x00090002.
    record.fileVersion = std::uint32_t(version.major) << 16 | version.minor;
    const XmlSettings& xml = report->settings().xml;
    // The value passes through a signed 16-bit type before it fills the 32-bit field, so the sign
    // is carried along: 0xFFFF would be stored as -1. The next option is treated the same way.
    exportHeap::storeField<std::int32_t>(&record.options[0], static_cast<std::int16_t>(xml.namingScheme));
    exportHeap::storeField<std::int32_t>(&record.options[1], static_cast<std::int16_t>(xml.value));
    XmlTagRecord* tag = nullptr;
    const ExportBuildResult tagBuilt = buildXmlTagIfWanted(tag, report->getXmlTag(), context);
    // As with the layout, the tag is stored before its result is checked, so that freeing the
    // record covers it.
    record.xmlTag = tag;
    RETURN_IF_BUILD_FAILED(tagBuilt);
    record.option114 = static_cast<std::uint16_t>(xml.number);
    record.optionText = copyText(xml.text);
    return record.optionText ? ExportBuildResult::ok : ExportBuildResult::memoryFull;
}

} // namespace

// On failure the caller gets a null record and has nothing to free.
ExportBuildResult buildReportRecord(ReportRecordData*& record, RDReportDocument& document, std::wstring_view fileTitle,
                                    const ExportSectionFilter* filter, ExportContext& context,
                                    const DSRecordLayout* /*layout*/)
{
    record = exportHeap::make<ReportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    if (const ExportBuildResult built = fillReportRecord(*record, document, fileTitle, filter, false, context);
        failed(built)) {
        freeReportRecord(record);
        record = nullptr;
        return built;
    }
    return ExportBuildResult::ok;
}

// Runs the same filling without a file title or a section filter. The context is the enclosing
// report's, whose nesting depth buildSubreportRecord has raised before it calls this.
ExportBuildResult buildSubreportReportRecord(ReportRecordData*& record, const SubreportRecordData& /*subreport*/,
                                             RDReportDocument& document, ExportContext& context)
{
    record = exportHeap::make<ReportRecordData>();
    if (!record)
        return ExportBuildResult::memoryFull;
    if (const ExportBuildResult built = fillReportRecord(*record, document, L"", nullptr, true, context);
        failed(built)) {
        freeReportRecord(record);
        record = nullptr;
        return built;
    }
    return ExportBuildResult::ok;
}

// Accepts null and a record that was filled only in part, which is how both builders use it after
// a failure.
void freeReportRecord(ReportRecord* record)
{
    if (!record)
        return;
    // The record must be one made by the builders above: it is destroyed as the ReportRecordData
    // that they allocated, not as its base.
    auto* data = static_cast<ReportRecordData*>(record);
    exportHeap::freeTexts({record->fileTitle, record->title, record->comments, record->printerDriver,
                           record->printerDevice, record->printerPort, record->optionText, record->temporaryFolder});
    freeDevMode(record->devMode);
    // The band count can be set while there is no array, as in the form with area pairs, so the
    // array is tested on each turn.
    for (std::uint16_t index = 0; record->bands && index < record->bandCount; ++index)
        freeBandRecord(record->bands[index]);
    exportHeap::destroyArray(record->bands);
    releaseFieldRecord(record->recordSelection);
    releaseFieldRecord(record->groupSelection);
    // The sort counts are needed by two arrays each, the fields' and the sort records', which
    // buildSortList made with the same length.
    freeFieldArray(record->recordSortFields, record->recordSortCount);
    freeFieldArray(record->groupSortFields, record->groupSortCount);
    freeSortRecords(record->recordSorts, record->recordSortCount);
    freeSortRecords(record->groupSorts, record->groupSortCount);
    for (std::uint16_t index = 0; record->areaPairs && index < record->areaPairCount; ++index)
        freeAreaPairRecord(record->areaPairs[index]);
    exportHeap::destroyArray(record->areaPairs);
    freeReportLayoutRecord(record->layout);
    freeXmlTagRecord(record->xmlTag);
    exportHeap::destroy(data);
}

} // namespace zentyr
