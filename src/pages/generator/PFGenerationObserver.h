// PFGenerationObserver hears from the page generator what it generates: which in-place subreport it formats a frame
// of, for the time of that frame. The print and export job of a report implements it (export/job/PrintExportJob.h),
// and the report's document holds it beside the job (RDReportDocument::getGenerationObserver), so that a formatted
// subreport tells the job without knowing it:
//
//     if (PFGenerationObserver* observer = document->getGenerationObserver())
//         observer->setGeneratingSubreport(&subreport);
//
// A report that has no job is not printed or exported, and there is no one to tell.
#pragma once

namespace zentyr {

class RDReportObject;

class PFGenerationObserver
{
public:
    /// The in-place subreport whose frame is formatted now; none otherwise.
    virtual const RDReportObject* getGeneratingSubreport() const = 0;
    virtual void setGeneratingSubreport(const RDReportObject* subreport) = 0;

protected:
    ~PFGenerationObserver() = default;
};

} // namespace zentyr
