// EpfNestedPage is what the page-file writer asks of a page nested in the page that it writes: the page of an
// in-place subreport, which the formatted subreport object implements (pages/formatted/PFFormattedSubreportObject.h).
// The object registers it while the page is collected, and names its index in its own record:
//
//     writer.registerNestedPage(*this);
//     ... asCompact(static_cast<std::int16_t>(writer.nestedPageIndex(*this))) ...
//
// After the page's body the writer writes every nested page once (EpfPageWriter::writeNestedPages), grouped by the
// report that each comes from, as the sub-page of its index. The writer holds it only while it writes the page.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class EpfPageWriter;
class RDReportDocument;

class EpfNestedPage
{
public:
    /// The document of the report whose page this is; its definition objects and pictures are numbered in a group of
    /// that report's own. Null while the report is not loaded.
    virtual const RDReportDocument* nestedPageDocument() const = 0;
    /// Writes the nested page, with its start and end records, as the writer's sub-page `index`.
    virtual Status writeNestedPage(EpfPageWriter& writer, std::int16_t index) const = 0;

protected:
    ~EpfNestedPage() = default;
};

} // namespace zentyr
