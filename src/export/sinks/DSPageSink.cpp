#include "export/sinks/DSPageSink.h"

#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/sinks/DSExportEngineContext.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectMessages.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/formatted/PFFormattedSubreportObject.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "parameters/DSReportParameters.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/printers/Printer.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSStatusSink.h"
#include "support/ApplicationName.h"
#include "support/errors/ErrorChain.h"
#include "support/NotBuiltYet.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "totals/totallers/TotallerMessages.h"
#include "support/files/CSMemFile.h"
#include "support/strings/StringTable.h"
#include "support/user/UserInterface.h"
#include "document/ReportSavedData.h"
#include "records/manager/DataSourceManager.h"
#include "records/source/SourceMessages.h"

#include <cstring>
#include <new>

namespace zentyr {
namespace {

/// The paper that a report without a printer is laid out on: US Letter.
constexpr TwipsSize letterPaper{12240, 15840};

TwipsSize paperOf(const RDReportDefinition* definition)
{
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    const TwipsSize size = printer ? printer->getPaperSize() : TwipsSize{};
    return size.width > 0 && size.height > 0 ? size : letterPaper;
}

PageMargins marginsOf(const RDReportDefinition* definition)
{
    PageMargins margins;
    if (definition)
        (void)definition->getPageMargins(margins);
    return margins;
}

} // namespace

// DSPageSink

DSPageSink::DSPageSink(const CSObject* view, DSDataSourceBase* dataSource, RDReportDocument& document)
    : m_view(view), m_dataSource(dataSource), m_document(document)
{}

DSPageSink::~DSPageSink() = default;

void DSPageSink::setStatusSink(DSStatusSink* sink)
{
    m_statusSink = RefPtr<DSStatusSink>(sink);
}

std::uint32_t DSPageSink::getRecordsRead() const
{
    return m_dataSource ? m_dataSource->getRecordCount() : 0;
}

std::uint32_t DSPageSink::getRecordsSelected() const
{
    return m_dataSource ? m_dataSource->getSelectedRecordCount() : 0;
}

std::uint32_t DSPageSink::getCounter(std::uint32_t kind) const
{
    return kind == 0 && m_counterSource ? m_counterSource->getCounter() : 0;
}

// DSPageGeneratorSink

DSPageGeneratorSink::~DSPageGeneratorSink() = default;

void DSPageGeneratorSink::setCancelled(bool cancelled)
{
    DSPageSink::setCancelled(cancelled);
    if (m_dataSource)
        m_dataSource->setCancelled(cancelled, true);
}

Status DSPageGeneratorSink::findFormattingContext(PFFormattingContext*& context)
{
    context = nullptr;
    if (!m_dataSource)
        return reportError(ExportError::pageNotObtained);
    auto* view = const_cast<CSObject*>(m_view);
    if (RDViewFormatEntry* entry = m_document.findViewFormatEntry(m_dataSource, view)) {
        context = dynamic_cast<PFFormattingContext*>(entry);
        if (context)
            return Status::ok;
    }
    std::unique_ptr<PFFormattingContext> made;
    try {
        made = std::make_unique<PFFormattingContext>(&m_document, m_dataSource, view);
    } catch (const std::bad_alloc&) {
        return reportError(DocumentError::makingViewFormat, Status::memoryFull);
    }
    if (const Status status = made->initialise(); failed(status))
        return reportError(DocumentError::makingViewFormat, status);
    if (const Status status = m_document.addViewFormatEntry(std::move(made)); failed(status))
        return reportError(DocumentError::makingViewFormat, status);
    context = dynamic_cast<PFFormattingContext*>(m_document.findViewFormatEntry(m_dataSource, view));
    return context ? Status::ok : reportError(DocumentError::makingViewFormat, Status::memoryFull);
}

std::uint32_t DSPageGeneratorSink::getRecordsPrinted()
{
    PFFormattingContext* context = nullptr;
    if (failed(findFormattingContext(context)) || !context)
        return 0;
    return context->getRecordsFormatted();
}

std::uint32_t DSPageGeneratorSink::getLastPageNumber()
{
    PFFormattingContext* context = nullptr;
    if (failed(findFormattingContext(context)) || !context)
        return 0;
    return context->getFormattedPageCount();
}

Status DSPageGeneratorSink::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext,
                                    RefPtr<PFFormattedPage>& page)
{
    page = nullptr;
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFormattingContext(context));
    if (PFFormattedPage* cached = context->getUsablePage(pageNumber, m_acceptProvisional, false, false)) {
        const bool placeHoldersOk = m_allowPlaceHolders || !cached->hasPlaceholderObjects();
        if (placeHoldersOk) {
            page = RefPtr<PFFormattedPage>(cached);
            return Status::ok;
        }
        context->discardPagesFrom(pageNumber);
    }
    const RDReportDefinition* definition = m_document.getReportDefinition();
    const PageMargins margins = marginsOf(definition);
    std::unique_ptr<PFPageGenerator> generator;
    RETURN_IF_ERROR(PFPageGenerator::create(*m_dataSource, m_view, m_document.getFormulaInterface(), *context, margins,
                                            drawContext, generator));
    generator->setStatusSink(m_statusSink.get());
    // A request that takes pages formatted before the report was counted does not wait for the count.
    generator->setSkipTotalPageCount(m_acceptProvisional);
    RETURN_IF_ERROR(generator->getPage(pageNumber, paperOf(definition)));
    generator.reset();
    page = RefPtr<PFFormattedPage>(context->getPage(pageNumber));
    return Status::ok;
}

namespace {

/// Whether the page shows the record at the group level or deeper, and the first record that its body shows.
struct RecordOnPage
{
    bool shown = false;
    std::optional<std::uint32_t> firstRecord;
};

RecordOnPage findRecordOn(const PFFormattedPage& page, std::uint32_t record, int level)
{
    RecordOnPage result;
    for (const auto& section : page.sections()) {
        if (section->isExtra() || section->isPageSection())
            continue;
        const std::uint32_t number = section->getCurrentRecordNumber();
        if (!result.firstRecord)
            result.firstRecord = number;
        if (number == record && section->getGroupLevel() >= level) {
            result.shown = true;
            return result;
        }
    }
    return result;
}

} // namespace

Status DSPageGeneratorSink::findPageOfRecord(std::uint32_t record, int level, CSDrawContext* drawContext,
                                             std::uint32_t& page, bool& found, bool& atEnd, std::uint32_t pageLimit,
                                             const bool* cancel)
{
    found = false;
    atEnd = false;
    PFFormattingContext* context = nullptr;
    if (failed(findFormattingContext(context)) || !context)
        return reportError(Status::memoryFull);
    std::uint32_t number = page < 2 ? 1 : page;
    for (std::uint32_t searched = 0; pageLimit == 0 || searched < pageLimit; ++searched, ++number) {
        if ((cancel && *cancel) || m_cancelled || (m_dataSource && m_dataSource->isCancelled())) {
            atEnd = true;
            return Status::ok;
        }
        std::uint32_t reached = number;
        RefPtr<PFFormattedPage> formatted;
        if (const Status status = getPage(reached, drawContext, formatted); failed(status)) {
            // A user who cancels the formatting ends the search as its end would.
            const CSErrorRef error = getCurrentError();
            if (status != Status::userCancelled && !(error && error->hasCode(Status::userCancelled)))
                return status;
            atEnd = true;
            return Status::ok;
        }
        if (!formatted || reached != number) {
            atEnd = true;
            return Status::ok;
        }
        const RecordOnPage onPage = findRecordOn(*formatted, record, level);
        if (onPage.shown) {
            found = true;
            page = number;
            return Status::ok;
        }
        // A record that no section shows (its details are hidden) lies on the page before the first one past it.
        if (onPage.firstRecord && *onPage.firstRecord > record && number > 1) {
            found = true;
            page = number - 1;
            return Status::ok;
        }
        if (formatted->isLastPage()) {
            atEnd = true;
            return Status::ok;
        }
    }
    return Status::ok;
}

namespace {

/// The failures of an action at a point keep a cancel as it is and put 31559 around anything else.
Status pointActionFailed(Status cause)
{
    const CSErrorRef error = getCurrentError();
    if (cause == Status::userCancelled || (error && error->hasCode(Status::userCancelled)))
        return cause;
    return reportError(ExportError::pointActionFailed, cause);
}

/// The object at the point of the page, made if the page is not formatted yet.
Status objectAtPoint(DSPageGeneratorSink& sink, std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point,
                     RefPtr<PFFormattedPage>& page, PFFormattedReportObject*& object)
{
    object = nullptr;
    std::uint32_t reached = pageNumber;
    if (const Status status = sink.getPage(reached, drawContext, page); failed(status))
        return reportError(ExportError::pageNotObtained, status);
    if (!page || reached != pageNumber)
        return reportError(ExportError::pageNotObtained);
    if (point.x < 0 || point.y < 0)
        return pointActionFailed(reportError(ExportError::invalidPoint));
    object = page->hitTest(point);
    if (!object)
        return pointActionFailed(reportError(ExportError::noObjectAtPoint, reportError(ExportError::invalidPoint)));
    return Status::ok;
}

} // namespace

Status DSPageGeneratorSink::drillDownAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point,
                                        DrillDownResult& result)
{
    result = {};
    RefPtr<PFFormattedPage> page;
    PFFormattedReportObject* object = nullptr;
    RETURN_IF_ERROR(objectAtPoint(*this, pageNumber, drawContext, point, page, object));
    // An on-demand subreport leads to the view of the subreport: its records for the record of the object's section,
    // which the view finds again through the object at the point of this page (objectAt).
    if (auto* subreport = dynamic_cast<PFFormattedOnDemandSubreportObject*>(object)) {
        const RDReportDocument* document = subreport->getSubreportDocument();
        PFDrillDownRequest request;
        if (const Status status = document ? subreport->drillDown(request) : reportError(Status::notSupported);
            failed(status))
            return pointActionFailed(status);
        result.reportName = document->getReportName();
        result.page = pageNumber;
        // The view is named by the point drilled at, as a group's is: any point of the caption finds it again.
        result.point = point;
        if (m_documentInformation)
            result.containingGroupName = m_documentInformation->groupName;
        return Status::ok;
    }
    // A field of a group that allows drilling down leads to the view of that group: the group that holds the
    // section's record at the section's level.
    const PFFormattedSection* section = object->getSection();
    const int level = section ? section->getGroupLevel() : 0;
    GroupAccessorPtr group;
    if (!object->canDrillDown() || level <= 0 || !m_dataSource)
        return reportError(ExportError::noDetailData);
    if (const Status status =
            m_dataSource->getGroupNodeAt(static_cast<std::uint16_t>(level), section->getCurrentRecordNumber(), group);
        failed(status))
        return pointActionFailed(status);
    if (!group)
        return reportError(ExportError::noDetailData);
    const GroupPath& path = group->getPath();
    result.groupPath.assign(path.numbers().begin(), path.numbers().end());
    if (const Status status = m_dataSource->getGroupPathText(result.groupName, path); failed(status))
        return pointActionFailed(status);
    if (m_document.isSubdocument())
        result.reportName = m_document.getReportName();
    result.page = pageNumber;
    result.point = point;
    if (m_documentInformation)
        result.containingGroupName = m_documentInformation->groupName;
    return Status::ok;
}

Status DSPageGeneratorSink::objectAt(std::uint32_t pageNumber, CSDrawContext* drawContext, TwipsPoint point,
                                     RDReportParametersEntry*& entry)
{
    entry = nullptr;
    RefPtr<PFFormattedPage> page;
    PFFormattedReportObject* object = nullptr;
    RETURN_IF_ERROR(objectAtPoint(*this, pageNumber, drawContext, point, page, object));
    // Only a subreport shows a view of its own: that of its data source for the record of its section.
    const auto* subreport = dynamic_cast<const PFFormattedSubreportObject*>(object);
    if (!subreport || !m_dataSource)
        return pointActionFailed(reportError(ExportError::noObjectAtPoint, reportError(ExportError::noDetailData)));
    RDReportParametersRegistry& registry = m_document.getReportParametersRegistry();
    const RDReportParametersEntry* shown = registry.findByDataSource(*m_dataSource);
    std::unique_ptr<DSReportParameters> own;
    const DSReportParameters* values = shown ? shown->getParameters() : nullptr;
    if (!values) {
        own = std::make_unique<DSReportParameters>(&m_document.getMainDocument());
        own->replaceSet(m_dataSource->getParameters());
        values = own.get();
    }
    std::unique_ptr<RDReportParametersEntry> made;
    if (const Status status = subreport->makeParametersEntry(*values, made); failed(status))
        return pointActionFailed(status);
    if (!made)
        return pointActionFailed(reportError(ExportError::noDetailData));
    entry = &registry.addOrMerge(std::move(made));
    return Status::ok;
}

Status DSPageGeneratorSink::findTextByRecords(RDFormulaFieldDefinitionBase& search, CSDrawContext* drawContext,
                                              std::uint32_t& page, std::uint16_t& section, bool& found,
                                              std::uint32_t pageLimit, const bool* cancel)
{
    found = false;
    std::uint32_t number = page < 1 ? 1 : page;
    std::size_t first = section;
    for (std::uint32_t searched = 0; pageLimit == 0 || searched < pageLimit; ++searched, ++number, first = 0) {
        if ((cancel && *cancel) || m_cancelled || (m_dataSource && m_dataSource->isCancelled()))
            return Status::ok;
        std::uint32_t reached = number;
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(getPage(reached, drawContext, formatted));
        if (!formatted || reached != number)
            return Status::ok;
        const auto& sections = formatted->sections();
        for (std::size_t index = first; index < sections.size() && index <= 0xFFFF; ++index) {
            PFFormattedSection& shown = *sections[index];
            // The records are those of the body; page headers and footers repeat whatever record they stand by.
            if (shown.isExtra() || shown.isPageSection() || shown.getGroupLevel() <= 0)
                continue;
            DSRecordWindow* window = nullptr;
            RETURN_IF_ERROR(shown.getRecordWindow(window));
            bool holds = false;
            RETURN_IF_ERROR(search.evaluateBoolean(window, holds));
            if (holds) {
                found = true;
                page = number;
                section = static_cast<std::uint16_t>(index);
                return Status::ok;
            }
        }
        if (formatted->isLastPage())
            return Status::ok;
    }
    return Status::ok;
}

Status DSPageGeneratorSink::findPageOfGroup(const GroupPath& path, CSDrawContext* drawContext, std::uint32_t& page,
                                            bool& found, bool& atEnd, std::uint32_t pageLimit, const bool* cancel)
{
    found = false;
    atEnd = false;
    if (!m_dataSource)
        return Status::ok;
    GroupAccessorPtr group;
    if (const Status status = m_dataSource->getGroupNode(path, group); failed(status)) {
        // A path beyond the groups that there are names no group, which is an answer and not a failure.
        if (status != TotallerError::groupLookup && status != TotallerError::groupNotFound)
            return status;
        clearCurrentError();
        return Status::ok;
    }
    if (!group || path.empty())
        return Status::ok;
    return findPageOfRecord(group->getFirstRecordNumber(false), static_cast<int>(path.size()), drawContext, page, found,
                            atEnd, pageLimit, cancel);
}

Status DSPageGeneratorSink::ensureTotalPageCount(CSDrawContext* drawContext, bool& ran)
{
    ran = false;
    const RDReportDefinition* definition = m_document.getReportDefinition();
    if (!definition || !definition->requiresTotalPageCount())
        return Status::ok;
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFormattingContext(context));
    if (context->isLastPageKnown() && context->arePageTotalsKnown())
        return Status::ok;
    std::unique_ptr<PFPageGenerator> generator;
    RETURN_IF_ERROR(PFPageGenerator::create(*m_dataSource, m_view, m_document.getFormulaInterface(), *context,
                                            marginsOf(definition), drawContext, generator));
    generator->setStatusSink(m_statusSink.get());
    bool complete = false;
    RETURN_IF_ERROR(generator->determineTotalPageCount(paperOf(definition), complete, 0, 0, &m_cancelled));
    ran = true;
    return Status::ok;
}

// DSPageProducer

Status DSPageProducer::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page)
{
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(pageNumber, drawContext, page));
    if (page || !m_dataSource || !m_dataSource->isComplete())
        return Status::ok;
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFormattingContext(context));
    const std::uint32_t last = context->getLastPageNumber();
    if (last == 0)
        return Status::ok;
    // The page asked for lies beyond the end: the request is made again for a page that exists.
    m_dataSource->setCancelled(false, true);
    std::uint32_t again = last > 1 ? last - 1 : last;
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(again, drawContext, page));
    pageNumber = again;
    return Status::ok;
}

Status DSPageProducer::producePage(std::uint32_t pageNumber, CSDrawContext* drawContext, PageTarget target,
                                   CSFileBase* file, const EpfOptions& options, PageProduction& produced,
                                   bool wantGroupPaths, EpfPageInfo* pageInformation)
{
    produced = {};
    const auto fail = [](Status cause) { return reportError(ExportError::pageNotObtained, cause); };

    const std::uint32_t placeHolders = options.valueOf(EpfOption::placeHolders);
    m_acceptProvisional = (placeHolders & (static_cast<std::uint32_t>(EpfPlaceHolder::delayTotalPageCount) |
                                           static_cast<std::uint32_t>(EpfPlaceHolder::allow))) != 0;
    m_allowPlaceHolders = (placeHolders & static_cast<std::uint32_t>(EpfPlaceHolder::allow)) != 0;
    m_includeFieldValues = options.has(EpfOption::valueFormat, EpfValueFormat::fieldValues);

    std::uint32_t reached = pageNumber;
    RefPtr<PFFormattedPage> page;
    if (const Status status = getPage(reached, drawContext, page); failed(status))
        return fail(status);
    m_acceptProvisional = false;

    CSMemFile memory;
    CSFileBase* output = nullptr;
    switch (target) {
    case PageTarget::file:
        if (!file)
            return fail(reportError(FileError::invalidFile));
        output = file;
        break;
    case PageTarget::virtualMemory:
    case PageTarget::globalMemory: output = &memory; break;
    default: return fail(reportError(Status::memoryFull));
    }

    std::unique_ptr<EpfPageWriter> writer = EpfPageWriter::create(*output);
    if (!writer)
        return fail(reportError(Status::memoryFull));
    writer->mergeOptions(options);

    std::optional<EpfPageInfo> information = m_documentInformation;
    if (pageInformation) {
        if (m_dataSource)
            pageInformation->pageTitle = m_dataSource->getSavedDataDateText();
        information = *pageInformation;
    }
    EpfPageInfo* described = information ? &*information : nullptr;

    if (!page) {
        // A report with no page at all still gives one empty page, its last.
        PFFormattingContext* context = nullptr;
        (void)findFormattingContext(context);
        RefPtr<PFFormattedPage> empty(new PFFormattedPage(1, paperOf(m_document.getReportDefinition()), context, {}));
        empty->setPaper(paperOf(m_document.getReportDefinition()), marginsOf(m_document.getReportDefinition()));
        empty->setLastPage(true);
        if (const Status status = empty->writeToEpf(*writer, described); failed(status))
            return fail(status);
        produced.pageNumber = 1;
        produced.lastPage = true;
    } else {
        if (const Status status = page->writeToEpf(*writer, described); failed(status))
            return fail(status);
        produced.pageNumber = reached;
        produced.lastPage = page->isLastPage();
        produced.missingTotalPageCount = page->isProvisional();
        produced.hasPlaceHolders = writer->hasPlaceHolders();
        if (wantGroupPaths) {
            for (std::size_t i = 0; i < writer->groupPathCount(); ++i)
                produced.groupPaths.push_back(writer->groupPathAt(i));
        }
    }
    writer.reset();

    if (target == PageTarget::file)
        return Status::ok;
    const std::vector<std::byte> bytes = memory.detach();
    produced.size = static_cast<std::uint32_t>(bytes.size());
    if (target == PageTarget::globalMemory) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size() ? bytes.size() : 1);
        void* locked = block ? GlobalLock(block) : nullptr;
        if (!locked) {
            if (block)
                GlobalFree(block);
            return fail(reportError(Status::memoryFull));
        }
        std::memcpy(locked, bytes.data(), bytes.size());
        GlobalUnlock(block);
        produced.memory = block;
    } else {
        void* block = VirtualAlloc(nullptr, bytes.size() ? bytes.size() : 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!block)
            return fail(reportError(Status::memoryFull));
        std::memcpy(block, bytes.data(), bytes.size());
        produced.memory = block;
    }
    return Status::ok;
}

Status DSPageProducer::findTextOnPages(std::wstring_view text, CSDrawContext* drawContext, TextSearchPlace& place,
                                       bool forward, std::uint32_t pageLimit, const bool* cancel, bool& found,
                                       std::uint32_t passOver)
{
    found = false;
    for (std::uint32_t searched = 0; pageLimit == 0 || searched < pageLimit; ++searched) {
        if ((cancel && *cancel) || (m_dataSource && m_dataSource->isCancelled()))
            return Status::ok;
        std::uint32_t reached = place.page;
        RefPtr<PFFormattedPage> page;
        RETURN_IF_ERROR(getPage(reached, drawContext, page));
        // A page asked for beyond the end gives the last one, which has been searched already.
        if (!page || reached != place.page)
            return Status::ok;
        bool hit = page->findText(text, place.section, place.object, place.position, forward, 0, 0);
        // Going forward the search goes on just after the match, going back just before it, so that each match of
        // an object is met in turn, the last first going back.
        for (; hit && passOver > 0; --passOver) {
            const TextSearchPlace before = place;
            place.position = forward ? place.position + 1 : place.position;
            hit = page->findText(text, place.section, place.object, place.position, forward, 0, 0);
            // An object that answers a match no further on in the search's direction is passed over whole.
            const bool further = forward ? place.position > before.position : place.position < before.position;
            if (hit && place.section == before.section && place.object == before.object && !further) {
                place.position = -1;
                hit = page->findText(text, place.section, place.object, place.position, forward, 0, 0);
            }
        }
        passOver = 0;
        if (hit) {
            found = true;
            return Status::ok;
        }
        if ((forward && page->isLastPage()) || (!forward && place.page == 1))
            return Status::ok;
        place.page += forward ? 1 : -1;
        // The next page is searched whole, from its first object or, going back, from its last.
        place.section = -1;
        place.object = -1;
        place.position = 0;
    }
    return Status::ok;
}

// DSPrintSink

Status DSPrintSink::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page)
{
    bool counted = false;
    RETURN_IF_ERROR(ensureTotalPageCount(drawContext, counted));
    if (counted) {
        PFFormattingContext* context = nullptr;
        RETURN_IF_ERROR(findFormattingContext(context));
        context->discardPagesFrom(1);
    }
    return DSPageGeneratorSink::getPage(pageNumber, drawContext, page);
}

Status DSPrintSink::countPages(std::int32_t& pageCount)
{
    pageCount = -1;
    std::uint32_t page = 0xFFFFFFFF;
    RefPtr<PFFormattedPage> formatted;
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(page, nullptr, formatted));
    pageCount = formatted ? static_cast<std::int32_t>(page) : 0;
    return Status::ok;
}

namespace {

/// The driver of the report's printer, over a device context made for printing.
class PrinterDevice final : public PrintDevice
{
public:
    PrinterDevice(Printer& printer, HDC dc) : m_printer(printer), m_dc(dc), m_drawing(DeviceContext(dc)) {}

    CSDrawContext& drawing() override { return m_drawing; }
    std::uint32_t maxCopies() override { return static_cast<std::uint32_t>(std::max(m_printer.getMaxCopies(), 1)); }
    bool setCopies(std::uint32_t copies, bool collated) override
    {
        return m_printer.resetForJob(m_dc, static_cast<int>(std::min<std::uint32_t>(copies, 0x7FFF)), collated);
    }
    bool startDocument(const std::wstring& name, const std::wstring& outputFile) override
    {
        DOCINFOW info{};
        info.cbSize = sizeof info;
        info.lpszDocName = name.c_str();
        info.lpszOutput = outputFile.empty() ? nullptr : outputFile.c_str();
        return StartDocW(m_dc, &info) > 0;
    }
    bool startPage() override { return StartPage(m_dc) > 0; }
    Status drawSheet(PFFormattedPage& page, TwipsPoint offset, const TwipsRect& printable) override
    {
        // The device's origin is the corner of the area that it can print on, not of the paper.
        const TwipsSize unprintable = m_drawing.getPhysicalOffset();
        const TwipsRect sheet{printable.left - unprintable.width, printable.top - unprintable.height,
                              printable.right - unprintable.width, printable.bottom - unprintable.height};
        const int saved = SaveDC(m_dc);
        const RECT clip = m_drawing.mapRect(sheet);
        IntersectClipRect(m_dc, clip.left, clip.top, clip.right, clip.bottom);
        const Status status = page.draw(m_drawing, sheet.left + offset.x, sheet.top + offset.y, 0);
        RestoreDC(m_dc, saved);
        return status;
    }
    void endPage() override { EndPage(m_dc); }
    void endDocument(bool abort) override
    {
        if (abort)
            AbortDoc(m_dc);
        else
            EndDoc(m_dc);
    }

private:
    Printer& m_printer;
    HDC m_dc;
    CSDrawContext m_drawing;
};

/// Shows in the progress window the page being formatted or printed and the copy, and says when it was cancelled.
class PrintProgressSink final : public DSStatusSink
{
public:
    explicit PrintProgressSink(ProgressWindow* window) : m_window(window) {}

    bool showGeneratingPage(std::uint32_t page) override
    {
        return show(formatMessageText(DataSourceText::generatingPage, page));
    }
    bool showFormattingPage(std::uint32_t page) override
    {
        return show(formatMessageText(DataSourceText::formattingPage, page));
    }
    void showPrintingPage(std::uint32_t page) { show(formatMessageText(DataSourceText::printingPage, page)); }
    void showCopy(std::uint32_t copy) { show(formatMessageText(DataSourceText::copy, copy)); }
    bool isCancelled() const { return m_window && m_window->isCancelled(); }

private:
    bool show(const std::wstring& text)
    {
        if (!m_window)
            return false;
        m_window->setText(text);
        return true;
    }

    ProgressWindow* m_window;
};

/// One document sent to the driver: the copies that the driver makes of each page itself, and the copies of each
/// page, or of the whole range, that are printed here.
struct PrintPass
{
    std::uint32_t driverCopies = 1;
    std::uint32_t pageRepeats = 1;
};

/// Splits the copies between the driver and the print loop. A file gets every copy from the loop; a driver that
/// makes copies makes as many as it can, collated in chunks of at most its maximum.
std::vector<PrintPass> planPasses(const PrintOptions& options, std::uint32_t driverMaximum)
{
    const std::uint32_t copies = std::max<std::uint32_t>(options.copies, 1);
    const bool byDriver = options.outputFileName.empty() && driverMaximum > 1;
    std::vector<PrintPass> passes;
    if (!options.collated) {
        if (byDriver && copies <= driverMaximum)
            passes.push_back({copies, 1});
        else
            passes.push_back({1, copies});
        return passes;
    }
    if (!byDriver) {
        passes.assign(copies, PrintPass{});
        return passes;
    }
    for (std::uint32_t left = copies; left > 0;) {
        const std::uint32_t chunk = std::min(left, driverMaximum);
        passes.push_back({chunk, 1});
        left -= chunk;
    }
    return passes;
}

/// How far a page reaches to the right: its widest section, or its own printable width.
Twips widthOf(const PFFormattedPage& page)
{
    Twips widest = page.getPrintableSize().width;
    for (const auto& section : page.sections())
        if (!section->isExtra())
            widest = std::max(widest, section->getX() + section->getWidth());
    return widest;
}

} // namespace

Status DSPrintSink::print(const PrintOptions& options, HWND parent)
{
    RDReportDefinition* definition = m_document.getReportDefinition();
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    if (!printer)
        return Status::ok;
    DcHandle dc = printer->createPrintingDC();
    if (!dc)
        return reportError(ObjectError::noPrinterForText);
    PrinterDevice device(*printer, dc.get());
    const TwipsSize paper = printer->getPaperSize();
    const PageMargins margins = marginsOf(definition);
    const auto margin = [](Twips value) { return value == unsetTwips ? 0 : value; };
    const TwipsRect printable{margin(margins.left), margin(margins.top), paper.width - margin(margins.right),
                              paper.height - margin(margins.bottom)};
    return print(options, parent, device, printable);
}

Status DSPrintSink::print(const PrintOptions& options, HWND parent, PrintDevice& device, const TwipsRect& printable)
{
    const std::wstring documentName = applicationName() + L" - " + m_document.getTitle();
    if (m_dataSource) {
        // The job asked for the parameter values before the sink was made; printing asks nothing more.
        ChangeCheckArguments arguments;
        arguments.mayPrompt = false;
        DSDataSourceBase* checked = m_dataSource;
        RETURN_IF_ERROR(m_document.savedData().manager().checkForDataSourceChanges(checked, arguments));
        m_dataSource = checked;
    }

    std::unique_ptr<ProgressWindow> window;
    RefPtr<PrintProgressSink> progress;
    if (m_showProgress) {
        try {
            window = userInterface().openProgress(loadString(ExportString::printingRecords), parent);
            progress = makeRef<PrintProgressSink>(window.get());
        } catch (const std::bad_alloc&) {
            return reportError(Status::memoryFull);
        }
        setStatusSink(progress.get());
    }
    const auto cancelled = [&] {
        if (progress && progress->isCancelled())
            setCancelled(true);
        return m_cancelled || (m_dataSource && m_dataSource->isCancelled());
    };

    const Twips printableWidth = std::max<Twips>(printable.right - printable.left, 1);
    const std::vector<PrintPass> passes = planPasses(options, device.maxCopies());
    std::uint32_t copy = 0;
    std::uint32_t driverCopies = 1;
    Status status = Status::ok;
    for (const PrintPass& pass : passes) {
        if (status = Status::ok; cancelled())
            break;
        // A driver that refuses to make the copies leaves them to the loop. The last chunk may need fewer copies of
        // the driver than the one before it.
        std::uint32_t repeats = pass.pageRepeats;
        std::uint32_t rangeRepeats = 1;
        const bool accepted =
            pass.driverCopies == driverCopies || device.setCopies(pass.driverCopies, options.collated);
        driverCopies = accepted ? pass.driverCopies : 1;
        if (!accepted && pass.driverCopies > 1) {
            if (options.collated)
                rangeRepeats = pass.driverCopies;
            else
                repeats = pass.driverCopies;
        }
        for (std::uint32_t range = 0; range < rangeRepeats && succeeded(status) && !cancelled(); ++range) {
            ++copy;
            if (progress)
                progress->showCopy(copy);
            if (!device.startDocument(documentName, options.outputFileName)) {
                setCancelled(true);
                return reportError(ObjectError::noPrinterForText);
            }
            for (std::uint32_t number = options.firstPage; number <= options.lastPage; ++number) {
                std::uint32_t reached = number;
                RefPtr<PFFormattedPage> page;
                if (status = getPage(reached, &device.drawing(), page); failed(status) || cancelled())
                    break;
                if (!page || reached < number) {
                    if (number == options.firstPage)
                        status = reportError(ExportError::firstPageBeyondReport);
                    break;
                }
                m_document.pumpMessages();
                const Twips width = widthOf(*page);
                for (std::uint32_t time = 0; time < repeats && succeeded(status) && !cancelled(); ++time) {
                    for (Twips shift = 0; shift < width && succeeded(status); shift += printableWidth) {
                        if (progress)
                            progress->showPrintingPage(reached);
                        if (!device.startPage()) {
                            status = reportError(ObjectError::noPrinterForText);
                            break;
                        }
                        status = device.drawSheet(*page, {-shift, 0}, printable);
                        device.endPage();
                    }
                }
                if (failed(status) || page->isLastPage())
                    break;
            }
            device.endDocument(failed(status) || cancelled());
        }
        if (failed(status))
            break;
    }
    if (progress)
        setStatusSink(nullptr);
    return status;
}

// DSScreenDrawContext

DSScreenDrawContext::DSScreenDrawContext(RDReportDocument& document) : m_screen(GetDC(nullptr))
{
    attach(DeviceContext(m_screen));
    if (RDReportDefinition* definition = document.getReportDefinition()) {
        if (Printer* printer = definition->getPrinter())
            setReferenceContext(&printer->getDC());
    }
}

DSScreenDrawContext::~DSScreenDrawContext()
{
    detach();
    if (m_screen)
        ReleaseDC(nullptr, m_screen);
}

} // namespace zentyr
