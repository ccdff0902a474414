// What the steps of formatting one page share: the window over the records, the section that the page starts inside,
// where the next page starts, how far the page has come and whether it was stopped. The page generator owns one,
// sets it afresh for every page it formats, and hands it to its collaborators (the page body, the area runs, the page
// areas and the kept group), which read and move it as the page fills.
#pragma once

#include "pages/generator/PFSectionFormatter.h"
#include "support/drawing/Geometry.h"
#include "support/objects/RefPtr.h"

#include <memory>

namespace zentyr {

class DSDataSourceBase;
class DSRecordWindow;
class FLFormulaVariableValues;
class PFFormattingContext;
class PFPageStartState;
class PFVariableSnapshotHolder;
class RDReportDefinition;
class RDSection;

struct PFPagePass
{
    PFPagePass(DSDataSourceBase& source, PFFormattingContext& formatting,
               std::unique_ptr<PFSectionFormatter> sectionFormatter);
    PFPagePass(const PFPagePass&) = delete;
    PFPagePass& operator=(const PFPagePass&) = delete;
    ~PFPagePass();

    /// The report whose pages these are; none while the data source has no record layout.
    const RDReportDefinition* definition() const;
    /// A drilled-down view shows no page header and footer unless the report shows all headers there.
    bool leavesOutPageAreas() const;
    /// A copy of the variables of formulas evaluated while printing and of the running totals, as they are now.
    RefPtr<PFVariableSnapshotHolder> snapshotVariables() const;

    DSDataSourceBase& dataSource;
    PFFormattingContext& context;
    /// Lays out every section of every page; an in-place subreport makes a new one for each frame.
    std::unique_ptr<PFSectionFormatter> formatter;
    RefPtr<DSRecordWindow> window;
    /// The last snapshot of the window's variables, while it holds nothing: the next one that would hold nothing too
    /// is the same.
    mutable RefPtr<FLFormulaVariableValues> emptyVariables;
    /// The group level within whose groups the window goes from the first record straight to the last, since nothing
    /// printed needs those between; 0 to walk every record.
    std::uint16_t skipLevel = 0;
    /// The page is only counted, not kept.
    bool counting = false;
    /// The consumer cancelled.
    bool stop = false;
    bool lastRecordReached = false;
    /// A section or area asked to start the page numbers again after this page.
    bool resetPendingAfterPage = false;
    /// The last area run reached the end of its area.
    bool areaComplete = false;
    /// Where the next page starts, once known.
    RefPtr<PFPageStartState> nextState;
    /// The section that the page starts inside, until the body passes it.
    const RDSection* continued = nullptr;
    /// How far group indents move the sections to the right.
    Twips horizontalOffset = 0;
};

/// "Page N of M" of the page that starts in `state` into `window`; M only once the totals are known.
Status setPageNofM(DSRecordWindow& window, const PFPageStartState& state, bool totalsKnown);

} // namespace zentyr
