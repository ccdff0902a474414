// The report-source requests of a viewer: pages, page counts, group positions, text and formula searches, drill-downs
// and the group tree of any view of the report, named by texts (ViewArguments.h). A request does not answer through
// its result but through the sink that the viewer connected to the report: the cookie names it, and it hears
// OnRequestStart, OnResult and OnRequestEnd before the request returns.
//
// Three generations of one design share this object: IZentyrReportSource (the main report only),
// IZentyrReportSourceEx (views in subreports too) and IZentyrReportSourceEx2 (and Update). It is part of the report's
// automation object, whose identity and references it shares.
#pragma once

#include "framework/InnerObject.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSConnectionHolder.h"

#include <functional>

namespace zentyr {

class CMReport;
class PrintExportJob;
struct DSPageRequest;
class Variant;

/// What a request delivers on success: OnResult's three arguments.
struct SourceResult;
/// Which interface a request came through, for its errors, and what its generation adds.
struct SourceCaller;

class ReportSourceRequests final : public InnerObject<IZentyrReportSource, IZentyrReportSourceEx2>
{
public:
    explicit ReportSourceRequests(CMReport& report);
    ~ReportSourceRequests() override;

    /// Ex answers as Ex2, whose first members it is.
    IUnknown* findInterface(REFIID interfaceId);

    // IZentyrReportSource
    STDMETHODIMP GetPage(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG reserved) override;
    STDMETHODIMP GetTotaller(LONG cookie, BSTR viewContext, BSTR formula, LONG reserved, LONG startFrom,
                             short levelsPastRoot, VARIANT maxNodeCount) override;
    STDMETHODIMP GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR formula, LONG reserved) override;
    STDMETHODIMP FindGroup(LONG cookie, BSTR viewContext, BSTR formula, BSTR groupPath, LONG reserved) override;
    STDMETHODIMP FindText(LONG cookie, BSTR viewContext, BSTR formula, LONG fromPage, LONG fromInstance, BSTR text,
                          ZTSearchDirection mode, LONG reserved) override;
    STDMETHODIMP DrillGraph(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG xOffset, LONG yOffset,
                            LONG reserved) override;
    STDMETHODIMP Refresh(LONG cookie) override;
    STDMETHODIMP Cancel(LONG cookie) override;

    // IZentyrReportSourceEx and IZentyrReportSourceEx2
    STDMETHODIMP GetPage(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                         LONG pageNumber, VARIANT reserved) override;
    STDMETHODIMP GetTotaller(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                             LONG startFrom, short levelsPastRoot, VARIANT maxNodeCount) override;
    STDMETHODIMP GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                                   VARIANT promptingInfo, VARIANT reserved) override;
    STDMETHODIMP FindGroup(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                           BSTR groupPath, VARIANT reserved) override;
    STDMETHODIMP FindText(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                          LONG fromPage, LONG fromInstance, BSTR text, ZTSearchDirection mode,
                          VARIANT reserved) override;
    STDMETHODIMP DrillGraph(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                            LONG pageNumber, LONG xOffset, LONG yOffset, BSTR reserved, VARIANT reserved2,
                            VARIANT reserved3) override;
    STDMETHODIMP DrillMap(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                          LONG pageNumber, LONG xOffset, LONG yOffset, BSTR reserved, VARIANT reserved2,
                          VARIANT reserved3) override;
    STDMETHODIMP Search(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                        LONG pageNumber, LONG sectionInstance, BSTR searchFormula, BSTR reserved,
                        VARIANT reserved2) override;
    STDMETHODIMP Export(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT promptingInfo,
                        VARIANT exportFormat, VARIANT pageRange) override;
    STDMETHODIMP GetExportFormats(LONG cookie) override;
    STDMETHODIMP Refresh(LONG cookie, VARIANT promptingInfo) override;
    STDMETHODIMP Update(LONG cookie) override;

private:
    /// The job operation of a request: fills the result, or fails.
    using Work = std::function<HRESULT(PrintExportJob&, const DSPageRequest&, SourceResult&)>;

    /// The course that every request takes.
    HRESULT request(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, const Work& work,
                    bool isPageRequest = false);
    HRESULT getPage(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                    LONG pageNumber);
    HRESULT getTotaller(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                        LONG startFrom, short levelsPastRoot);
    HRESULT getLastPageNumber(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext,
                              BSTR formula);
    HRESULT findGroup(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                      BSTR groupPath);
    HRESULT findText(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                     LONG fromPage, LONG fromInstance, BSTR text, ZTSearchDirection mode);
    HRESULT drill(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                  LONG pageNumber, LONG xOffset, LONG yOffset);

    /// The connected sink whose interface pointer has `cookie` for its low 32 bits, or else whose cookie it is.
    ComPtr<IZentyrReportSourceSink> sinkOf(LONG cookie) const;
    /// OnResult (4, the failure, its message): the thread's error description, or the system's text of it.
    static void deliverFailure(IZentyrReportSourceSink* sink, HRESULT failure);

    CMReport& m_report;
    CSConnectionHolder<IZentyrReportSourceSink> m_sinks;
};

} // namespace zentyr
