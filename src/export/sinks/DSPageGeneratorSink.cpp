/*
 * Formats report pages on demand and searches them for a record, a group, a formula match or the
 * object at a point. The pages live in a formatting context that the document keeps for the pair
 * of data source and view; findFormattingContext finds or makes it, and getPage either takes a
 * page from it or has a page generator put one there. The searches walk forward through getPage
 * one page at a time, and a group search becomes a record search once the group's first record is
 * known. drillDownAt and objectAt share one hit test: the first describes the view to open, the
 * second registers the parameters of a subreport's view. Searches poll the caller's flag, the
 * sink's own flag and the data source for a cancel.
 */
#include "export/sinks/DSPageGeneratorSink.h"

#include "document/DocumentMessages.h"
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "fields/RDFormulaFieldDefinitionBase.h"
#include "model/RDReportDefinition.h"
#include "model/parameters/RDReportParametersRegistry.h"
#include "pages/formatted/PFFormattedAnalysisObject.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/formatted/PFFormattedSection.h"
#include "pages/formatted/PFFormattedSubreportObject.h"
#include "pages/generator/PFFormattingContext.h"
#include "pages/generator/PFPageGenerator.h"
#include "pages/printers/Printer.h"
#include "parameters/DSReportParameters.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSStatusSink.h"
#include "support/errors/ErrorChain.h"
#include "totals/totallers/DSGroupAccessor.h"
#include "totals/totallers/TotallerMessages.h"

#include <new>

namespace zentyr {

// Sizes are in twips, 1440 to the inch, so 12240 by 15840 is 8.5 by 11 inches. The fallback also
// covers a null definition and a printer that reports a width or height of zero or less; one bad
// dimension discards both.
TwipsSize DSPageGeneratorSink::paperOf(const RDReportDefinition* definition)
{
    // A report without a printer is laid out on US Letter.
    constexpr TwipsSize letterPaper{12240, 15840};
    Printer* printer = definition ? definition->getPrinter() : nullptr;
    const TwipsSize size = printer ? printer->getPaperSize() : TwipsSize{};
    return size.width > 0 && size.height > 0 ? size : letterPaper;
}

// The status of getPageMargins is dropped on purpose: margins never fail a request, and a null
// definition gives the default-constructed margins.
PageMargins DSPageGeneratorSink::marginsOf(const RDReportDefinition* definition)
{
    PageMargins margins;
    if (definition)
        (void)definition->getPageMargins(margins);
    return margins;
}

DSPageGeneratorSink::~DSPageGeneratorSink() = default;

// The flag goes to the data source as well, in both directions, so clearing a cancel here also
// clears it there. The searches below test both places.
void DSPageGeneratorSink::setCancelled(bool cancelled)
{
    DSPageSink::setCancelled(cancelled);
    if (m_dataSource)
        m_dataSource->setCancelled(cancelled, true);
}

// The context is lent, not given: the document owns it, and callers must not delete it. Success
// means that `context` is not null and also that m_dataSource is set, which getPage and
// ensureTotalPageCount rely on when they dereference it.
Status DSPageGeneratorSink::findFormattingContext(PFFormattingContext*& context)
{
    context = nullptr;
    if (!m_dataSource)
        return reportError(ExportError::pageNotObtained);
    // The lookup and the constructor take a view that is not const, while the sink holds it as
    // const.
    auto* view = const_cast<CSObject*>(m_view);
    if (RDViewFormatEntry* entry = m_document.findViewFormatEntry(m_dataSource, view)) {
        // An entry of another type under the same key does not count as a hit; the code then goes
        // on to make a context.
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
    // Initialised before it is handed over, so the document never receives a context whose
    // initialisation failed; `made` deletes it on that path.
    if (const Status status = made->initialise(); failed(status))
        return reportError(DocumentError::makingViewFormat, status);
    if (const Status status = m_document.addViewFormatEntry(std::move(made)); failed(status))
        return reportError(DocumentError::makingViewFormat, status);
    // Ownership has moved to the document and `made` is empty, so the pointer is fetched again by
    // the same key. This also proves that later calls will find the entry.
    context = dynamic_cast<PFFormattingContext*>(m_document.findViewFormatEntry(m_dataSource, view));
    return context ? Status::ok : reportError(DocumentError::makingViewFormat, Status::memoryFull);
}

// Asking for the count can create the context as a side effect. A failure to get one reads as 0,
// which a caller cannot tell from a report with nothing formatted yet.
std::uint32_t DSPageGeneratorSink::getRecordsPrinted()
{
    PFFormattingContext* context = nullptr;
    if (failed(findFormattingContext(context)) || !context)
        return 0;
    return context->getRecordsFormatted();
}

// Counts the pages formatted so far, so the number can still grow while pages are being requested;
// 0 also stands for a context that could not be had.
std::uint32_t DSPageGeneratorSink::getLastPageNumber()
{
    PFFormattingContext* context = nullptr;
    if (failed(findFormattingContext(context)) || !context)
        return 0;
    return context->getFormattedPageCount();
}

// `pageNumber` goes in as the page wanted and can come back as another one. Callers therefore pass
// a copy and compare it afterwards, and they also test `page` for null, since success alone does
// not promise the page asked for.
Status DSPageGeneratorSink::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext,
                                    RefPtr<PFFormattedPage>& page)
{
    page = nullptr;
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFormattingContext(context));
    if (PFFormattedPage* cached = context->getUsablePage(pageNumber, m_acceptProvisional, false, false)) {
        // A page with placeholders is good enough only for a sink that allows them.
        const bool placeHoldersOk = m_allowPlaceHolders || !cached->hasPlaceholderObjects();
        if (placeHoldersOk) {
            page = RefPtr<PFFormattedPage>(cached);
            return Status::ok;
        }
        // The cached page is refused, so it and the pages after it are dropped; the generator then
        // formats the page anew instead of meeting the old one in the context.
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
    // The generator leaves its result in the context, which outlives it, so the page is read from
    // there under the number that the generator may have changed.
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

// Extra and page sections are passed over, as they do not belong to the body. A section at a
// shallower level than `level` does not count as showing the record, but its record can still
// become firstRecord. With record 41 and level 2, a level 1 section at record 41 sets firstRecord
// to 41 and the scan goes on to a level 2 section.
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

// Walks forward from `page`, where 0 and 1 both mean the first page, and changes `page` only on a
// hit. Success has three outcomes: found, atEnd (the last page was passed, no such page came or
// the search was cancelled), or neither, when pageLimit ran out. With page 3 and pageLimit 2,
// pages 3 and 4 are examined; a caller that wants to go on must then start at 5 itself. A
// pageLimit of 0 sets no limit.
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
        // A null page or another page number means that the page asked for could not be reached,
        // so the report ends before it.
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
    // `object` is a plain pointer into the page, so the caller takes `page` too and has to hold
    // that reference for as long as it uses the object.
    object = nullptr;
    std::uint32_t reached = pageNumber;
    if (const Status status = sink.getPage(reached, drawContext, page); failed(status))
        return reportError(ExportError::pageNotObtained, status);
    if (!page || reached != pageNumber)
        return reportError(ExportError::pageNotObtained);
    // Only negative coordinates are refused up front; a point beyond the objects fails at the hit
    // test below, with invalidPoint as the cause of noObjectAtPoint.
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
        // This branch returns before the test of m_dataSource, so it works without one. A
        // subreport without a document fails as notSupported, wrapped by pointActionFailed.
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
    GroupAccessorPtr group;
    if (!object->canDrillDown() || !m_dataSource)
        return reportError(ExportError::noDetailData);
    if (dynamic_cast<const PFFormattedAnalysisObject*>(object)) {
        // A chart or a map leads to the view of the group that its part under the point stands for; a point on none
        // leads nowhere.
        std::wstring text;
        if (const Status status = object->groupTreeValue(point, object->getSectionOrigin(), group, text);
            failed(status))
            return pointActionFailed(status);
        // Reported with userCancelled as its cause, unlike the missing group of a field further
        // down, so a test of the chain for a cancel can pass over a click on an empty part of the
        // chart.
        if (!group)
            return reportError(ExportError::noDetailData, Status::userCancelled);
    } else {
        // A field of a group that allows drilling down leads to the view of that group: the group that holds the
        // section's record at the section's level.
        const PFFormattedSection* section = object->getSection();
        const int level = section ? section->getGroupLevel() : 0;
        // Level 0 means no section or one outside the groups, which has no group to open. The test
        // also keeps negative levels out of the unsigned cast below.
        if (level <= 0)
            return reportError(ExportError::noDetailData);
        if (const Status status = m_dataSource->getGroupNodeAt(static_cast<std::uint16_t>(level),
                                                               section->getCurrentRecordNumber(), group);
            failed(status))
            return pointActionFailed(status);
        if (!group)
            return reportError(ExportError::noDetailData);
    }
    const GroupPath& path = group->getPath();
    // The numbers are copied, so the result does not depend on `group`, which is released on
    // return.
    result.groupPath.assign(path.numbers().begin(), path.numbers().end());
    if (const Status status = m_dataSource->getGroupPathText(result.groupName, path); failed(status))
        return pointActionFailed(status);
    // For the main report the name stays as the reset at the top left it; only a group inside a
    // subreport needs to say which report it belongs to.
    if (m_document.isSubdocument())
        result.reportName = m_document.getReportName();
    result.page = pageNumber;
    result.point = point;
    if (m_documentInformation)
        result.containingGroupName = m_documentInformation->groupName;
    return Status::ok;
}

// On success `entry` points to an entry that the document's registry holds; the caller does not
// own it.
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
    // Values already registered for this data source are preferred. Otherwise a set is built from
    // the data source's own parameters; `own` has to live until makeParametersEntry has returned,
    // because `values` then points into it.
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
    // `made` is given away here, so the entry to use is the one that the registry returns.
    entry = &registry.addOrMerge(std::move(made));
    return Status::ok;
}

// `page` and `section` say where to start and, on a hit, where the match is; without one they stay
// as they were. The starting section is itself tested, so to find the next match a caller passes
// the section after the last hit. End of report, a raised cancel flag and a used-up pageLimit all
// give success with `found` false, while a failure of getPage is returned as it is, even a cancel.
Status DSPageGeneratorSink::findTextByRecords(RDFormulaFieldDefinitionBase& search, CSDrawContext* drawContext,
                                              std::uint32_t& page, std::uint16_t& section, bool& found,
                                              std::uint32_t pageLimit, const bool* cancel)
{
    found = false;
    std::uint32_t number = page < 1 ? 1 : page;
    std::size_t first = section;
    // The starting section holds for the first page only. From page 2, section 5, the walk tests
    // page 2 from index 5 and page 3 from index 0.
    for (std::uint32_t searched = 0; pageLimit == 0 || searched < pageLimit; ++searched, ++number, first = 0) {
        if ((cancel && *cancel) || m_cancelled || (m_dataSource && m_dataSource->isCancelled()))
            return Status::ok;
        std::uint32_t reached = number;
        RefPtr<PFFormattedPage> formatted;
        RETURN_IF_ERROR(getPage(reached, drawContext, formatted));
        if (!formatted || reached != number)
            return Status::ok;
        const auto& sections = formatted->sections();
        // The bound of 0xFFFF keeps the index within the 16 bits of `section`, so the cast on a
        // hit loses nothing.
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
        // The lookup's error is dropped along with its status; left behind, it could be taken for
        // the cause of a later failure by code that reads the current error.
        clearCurrentError();
        return Status::ok;
    }
    if (!group || path.empty())
        return Status::ok;
    // The length of the path is the group's level. For a path of two numbers whose group begins at
    // record 41, the search wants a section of record 41 at level 2 or deeper, so the header of
    // the enclosing level 1 group does not match.
    return findPageOfRecord(group->getFirstRecordNumber(false), static_cast<int>(path.size()), drawContext, page, found,
                            atEnd, pageLimit, cancel);
}

// `ran` becomes true only when a counting pass was made here and did not fail. It stays false when
// the report needs no total or when the context already knows both the last page and the page
// totals, so repeated calls cost little.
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
    // The pass gets the address of m_cancelled, not its value, so a cancel set while it runs can
    // be seen.
    RETURN_IF_ERROR(generator->determineTotalPageCount(paperOf(definition), complete, 0, 0, &m_cancelled));
    ran = true;
    return Status::ok;
}

} // namespace zentyr
