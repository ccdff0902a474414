#include "pages/generator/PFInPlaceSubreportGenerator.h"

#include "model/areas/RDArea.h"
#include "pages/generator/PFPageStartState.h"
#include "records/source/DSDataSourceBase.h"
#include "records/source/DSStatusSink.h"
#include "support/errors/ErrorChain.h"
#include "support/tracing/CSTraceScope.h"

namespace zentyr {

PFInPlaceSubreportGenerator::PFInPlaceSubreportGenerator(DSDataSourceBase& dataSource, const CSObject* owner,
                                                         RDReportFormulaInterface* formulas,
                                                         PFFormattingContext& context, void* outputContext,
                                                         bool keepColumnLayout)
    : PFPageGenerator(dataSource, owner, formulas, context, nullptr, outputContext),
      m_keepColumnLayout(keepColumnLayout)
{}

Status PFInPlaceSubreportGenerator::generate(PFPageStartState* state, bool readRecords, TwipsSize frameSize,
                                             bool counting, bool formatOption)
{
    CSTraceScope trace;
    trace.start(L"Generating a subreport object");
    // A frame has no margins of its own: the page is the frame.
    setPageSize(frameSize);
    m_pass.formatter =
        std::make_unique<PFSectionFormatter>(&m_dataSource, m_owner, m_formulas, &m_context, m_outputContext);
    m_pass.formatter->setFormatOption(formatOption);
    RefPtr<PFPageStartState> start(state);
    if (!start)
        start = RefPtr<PFPageStartState>(PFPageStartState::firstPage(1, nullptr, 0, nullptr, nullptr, 1));
    if (!start)
        return reportError(Status::memoryFull);
    m_continuation = nullptr;
    m_lastPage = nullptr;
    if (m_sink)
        m_sink->showGeneratingPage(start->getPageNumber());
    if (readRecords && !m_dataSource.isComplete()) {
        if (const Status status = m_dataSource.startBackgroundProcessing(m_sink.get(), 0, false); failed(status))
            return reportError(PageError::inPlaceSubreport, status);
    }
    if (m_dataSource.isCancelled())
        return Status::ok;
    RETURN_IF_ERROR(formatPage(*start, counting));
    trace.stop(L"Successfully generated subreport");
    return Status::ok;
}

Status PFInPlaceSubreportGenerator::recordPageStart(PFPageStartState& state, PFPageStartState* previous,
                                                    PFFormattedPage& page, bool notDetail)
{
    (void)previous, (void)page, (void)notDetail;
    m_continuation = RefPtr<PFPageStartState>(&state);
    return Status::ok;
}

Status PFInPlaceSubreportGenerator::finishPage(PFFormattedPage& page, bool)
{
    m_lastPage = RefPtr<PFFormattedPage>(&page);
    return Status::ok;
}

bool PFInPlaceSubreportGenerator::isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const
{
    if (page.getLayout().kind == ReportKind::mailingLabel && area.getAreaPairKind() == AreaPairKind::detail)
        return true;
    // Else a section kept together that is taller than a page would move on from frame to frame and never print.
    if (m_frameAtTop && !page.holdsBodySections())
        return true;
    return m_keepColumnLayout && PFPageGenerator::isAtTopOfColumn(page, area);
}

bool PFInPlaceSubreportGenerator::fitsNoPage(const RDSection& section) const
{
    // A frame at the top of its parent's page is as tall as a frame can be. A section kept together that is taller
    // fits no frame: moved on, it would leave this one holding only what came before it and start a page later.
    return m_frameAtTop && section.getHeight() > getPrintableSize().height;
}

PFPageStartState* PFInPlaceSubreportGenerator::findPageStartState(std::uint32_t)
{
    return m_continuation.get();
}

void PFInPlaceSubreportGenerator::releasePageStartState(PFPageStartState&)
{
    m_continuation = nullptr;
}

Status PFInPlaceSubreportGenerator::setPageNumberValues(PFPageStartState& state)
{
    // The subreport counts its own pages, frame by frame; their total only once the report's pages are all known.
    return setPageNofMOf(getWindow(), state, m_pageTotalsKnown);
}

} // namespace zentyr
