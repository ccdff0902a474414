// Formats an in-place subreport inside a page of its parent, one frame at a time: each frame is a page of the
// subreport, as large as the room that the parent gives it. The parent's formatted subreport object makes one for each
// frame that it lays out, and takes from it the frame's page and the state where the next frame starts.
#pragma once

#include "pages/generator/PFPageGenerator.h"

namespace zentyr {

/// Formats a subreport inside a page of its parent, one frame at a time.
class PFInPlaceSubreportGenerator final : public PFPageGenerator
{
    DECLARE_CLASS(PFInPlaceSubreportGenerator, PFPageGenerator)

public:
    PFInPlaceSubreportGenerator(DSDataSourceBase& dataSource, const CSObject* owner, RDReportFormulaInterface* formulas,
                                PFFormattingContext& context, void* outputContext, bool keepColumnLayout);

    /// Formats one frame of `frameSize` from `state` (none: the first).
    Status generate(PFPageStartState* state, bool readRecords, TwipsSize frameSize, bool counting, bool formatOption);

    PFPageStartState* getContinuationState() const { return m_continuation.get(); }
    PFFormattedPage* getLastPage() const { return m_lastPage.get(); }
    void setPageTotalsKnown(bool on) { m_pageTotalsKnown = on; }
    /// The frame stands at the top of its parent's page: the first section of the frame is then at the top of a page
    /// too, and one kept together that is taller than the frame is cut as at the top of a report's page.
    void setFrameAtTop(bool on) { m_frameAtTop = on; }

protected:
    Status recordPageStart(PFPageStartState& state, PFPageStartState* previous, PFFormattedPage& page,
                           bool notDetail) override;
    Status finishPage(PFFormattedPage& page, bool counting) override;
    bool isAtTopOfColumn(const PFFormattedPage& page, const RDArea& area) const override;
    bool fitsNoPage(const RDSection& section) const override;
    PFPageStartState* findPageStartState(std::uint32_t pageNumber) override;
    void releasePageStartState(PFPageStartState& state) override;
    Status setPageNumberValues(PFPageStartState& state) override;
    FLFormulaVariableValues* getFirstPageVariables() override { return nullptr; }

private:
    RefPtr<PFPageStartState> m_continuation;
    RefPtr<PFFormattedPage> m_lastPage;
    bool m_keepColumnLayout;
    bool m_pageTotalsKnown = false;
    bool m_frameAtTop = false;
};

} // namespace zentyr
