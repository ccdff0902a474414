/*
 * Gets one page of a view on request and writes it as page records to a file or a memory block,
 * and searches text page by page. Both jobs fetch pages through the getPage override, which can
 * succeed with a null page or come back with a number other than the one asked for, so each checks
 * for both. Producing a page runs in a fixed order: the option flags are set, the page is fetched,
 * the writer fills the output, and a memory target is then copied into a block handed to the
 * caller.
 */
#include "export/sinks/DSPageProducer.h"

#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "pages/formatted/PFFormattedPage.h"
#include "pages/generator/PFFormattingContext.h"
#include "records/source/DSDataSourceBase.h"
#include "support/errors/ErrorChain.h"
#include "support/files/CSMemFile.h"

#include <cstring>

namespace zentyr {

Status DSPageProducer::getPage(std::uint32_t& pageNumber, CSDrawContext* drawContext, RefPtr<PFFormattedPage>& page)
{
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(pageNumber, drawContext, page));
    // Without a page, a second request is made just when the data source is complete; until then
    // the null page goes back with an ok status.
    if (page || !m_dataSource || !m_dataSource->isComplete())
        return Status::ok;
    PFFormattingContext* context = nullptr;
    RETURN_IF_ERROR(findFormattingContext(context));
    const std::uint32_t last = context->getLastPageNumber();
    // With no pages at all, `page` stays null, which producePage turns into an empty page.
    if (last == 0)
        return Status::ok;
    // The page asked for lies beyond the end: the request is made again for a page that exists.
    m_dataSource->setCancelled(false, true);
    std::uint32_t again = last > 1 ? last - 1 : last;
    RETURN_IF_ERROR(DSPageGeneratorSink::getPage(again, drawContext, page));
    // The changed number is how a caller learns that it got another page: findTextOnPages ends its
    // search on it, and producePage reports it.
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
    // Either bit accepts provisional pages, but place holders need the `allow` bit itself;
    // `delayTotalPageCount` alone sets the first flag and not the second.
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

    // The caller's page information replaces the sink's as a whole, with no merging of fields. Its
    // title is filled in first, so the caller's own structure changes too.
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
        // The empty page is numbered 1 whatever was asked for: a request for page 7 of a report
        // without pages reports page 1, last page. The context may be null here, as a failure to
        // find it is ignored.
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
        // The writer gathers the group paths, so they are copied out after the page is written and
        // before the writer goes.
        if (wantGroupPaths) {
            for (std::size_t i = 0; i < writer->groupPathCount(); ++i)
                produced.groupPaths.push_back(writer->groupPathAt(i));
        }
    }
    // The writer works on `memory` for the memory targets, so it is released before the bytes are
    // detached.
    writer.reset();

    if (target == PageTarget::file)
        return Status::ok;
    const std::vector<std::byte> bytes = memory.detach();
    produced.size = static_cast<std::uint32_t>(bytes.size());
    if (target == PageTarget::globalMemory) {
        // At least one byte is requested, because a movable block of size zero cannot be locked;
        // `produced.size` still says 0. The caller receives the handle, not the locked address,
        // and has to free it with GlobalFree.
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
        // VirtualAlloc fails for size zero, hence the same minimum. This block is given back as an
        // address and is the caller's to release with VirtualFree.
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
    // A limit of 3 from page 5 going forward searches pages 5, 6 and 7. Without a match `place`
    // then stands at the start of page 8, ready for a further call.
    for (std::uint32_t searched = 0; pageLimit == 0 || searched < pageLimit; ++searched) {
        // Cancelling is noticed between pages and returns ok with `found` false, just as reaching
        // the end does.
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
            // For example, after a match at position 4 the forward search resumes at 5; if the
            // same object answers 4 again, position -1 makes the search leave that object instead
            // of counting one match twice.
            if (hit && place.section == before.section && place.object == before.object && !further) {
                place.position = -1;
                hit = page->findText(text, place.section, place.object, place.position, forward, 0, 0);
            }
        }
        // Occurrences still to be passed over are dropped here, so they never carry over to the
        // next page.
        passOver = 0;
        if (hit) {
            found = true;
            return Status::ok;
        }
        // Tested before the page changes, since `place.page` is unsigned and must not step back
        // from 1 to 0.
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

} // namespace zentyr
