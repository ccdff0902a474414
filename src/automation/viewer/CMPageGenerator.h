// CMPageGenerator stands for one view of the report as a viewer shows it: the whole report, a group instance opened by
// a drill-down, or what a point of another view's page leads to. Its view never changes; drilling gives a new
// generator. It hands out the view's pages (CMPages), finds where a group starts, searches text, renders the view's
// group tree and exports the view, each through the document's print and export job.
//
// It holds its page engine, whose HTML translator it uses, and the engine holds the document.
#pragma once

#include "export/job/DSPageRequest.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"

namespace zentyr {

class CMPageEngine;
class RDReportDocument;

class CMPageGenerator final : public Dual<CSDualWrapperObject, IPageGenerator>
{
    DECLARE_CLASS(CMPageGenerator, CSDualWrapperObject)

public:
    CMPageGenerator(CMPageEngine& engine, DSPageRequest view);
    ~CMPageGenerator() override;

    CMPageEngine& engine() const { return *m_engine; }
    RDReportDocument& document() const;
    const DSPageRequest& view() const { return m_view; }

    STDMETHODIMP get_Parent(IPageEngine** value) override;
    STDMETHODIMP get_Pages(IPages** value) override;
    STDMETHODIMP get_DrillDownLevel(short* value) override;
    STDMETHODIMP get_GroupPath(VARIANT* value) override;
    STDMETHODIMP GetPageNumberForGroup(VARIANT groupPath, LONG* pageNumber) override;
    STDMETHODIMP DrillOnGraph(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
    STDMETHODIMP SearchForText(BSTR text, ZTSearchDirection direction, LONG* pageNumber) override;
    STDMETHODIMP get_GroupName(BSTR* value) override;
    STDMETHODIMP get_ReportName(BSTR* value) override;
    STDMETHODIMP get_ContainingPageNumber(LONG* value) override;
    STDMETHODIMP get_ContainingGroupPath(VARIANT* value) override;
    STDMETHODIMP get_ContainingGroupName(BSTR* value) override;
    STDMETHODIMP get_xOffset(LONG* value) override;
    STDMETHODIMP get_yOffset(LONG* value) override;
    STDMETHODIMP RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                   VARIANT maxNodeCount, ZTRenderResultType resultType, VARIANT* etf) override;
    STDMETHODIMP RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                    VARIANT maxNodeCount, VARIANT openGroupPath, BOOL includeDrillDownLinks,
                                    BSTR baseURL, ZTRenderResultType resultType, VARIANT* html) override;
    STDMETHODIMP DrillOnMap(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
    STDMETHODIMP DrillOnSubreport(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator) override;
    STDMETHODIMP Export(ZTRenderResultType resultType, VARIANT* exported) override;
    STDMETHODIMP CreateSubreportPageGenerator(VARIANT groupPath, VARIANT drillDownLevel,
                                              IPageGenerator** generator) override;
    STDMETHODIMP FindText(BSTR text, ZTSearchDirection direction, VARIANT* pageNumber, BOOL* found) override;

private:
    /// E_POINTER without a definition.
    HRESULT checkDefinition() const;
    /// A getter of what the view is.
    template <class Out, class Read>
    HRESULT answerFromView(Out* value, Read read) const;
    /// The three ways of drilling are one: the job decides what lies at the point.
    HRESULT drill(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator);

    ComPtr<CMPageEngine> m_engine;
    const DSPageRequest m_view;
};

} // namespace zentyr
