// The small plain interfaces of a report that a viewer uses besides the report-source requests: the report's title,
// its rendering switches, printing a view (of the main report, or of a subreport too), and exporting a view, whose
// end the sinks connected for it hear. Part of the report's automation object, whose identity it shares.
#pragma once

#include "framework/InnerObject.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSConnectionHolder.h"

#include <functional>

namespace zentyr {

class CMReport;

class ReportViewerServices final : public InnerObject<IZentyrReportSourceTitle, IZentyrRenderOptions,
                                                      IZentyrReportPrint, IZentyrReportPrint2, IZentyrReportExport>
{
public:
    explicit ReportViewerServices(CMReport& report);
    ~ReportViewerServices() override;

    // IZentyrReportSourceTitle
    STDMETHODIMP GetReportTitle(BSTR* title) override;

    // IZentyrRenderOptions
    STDMETHODIMP GetImageOptions(LONG* options) override;
    STDMETHODIMP QueryOption2(VARIANT_BOOL* answer) override;
    STDMETHODIMP SetOption3(LONG value) override;
    STDMETHODIMP SetOption4(LONG value) override;
    STDMETHODIMP SetOption5(LONG value) override;
    STDMETHODIMP QueryOption6(VARIANT_BOOL* answer) override;
    STDMETHODIMP SetMetafileEncapsulation(BOOL on) override;
    STDMETHODIMP QueryOption8(VARIANT_BOOL* answer) override;

    // IZentyrReportPrint and IZentyrReportPrint2
    STDMETHODIMP PrintOut(BSTR viewContext, LONG reserved) override;
    STDMETHODIMP PrintOut(BSTR viewContext, LONG reserved, BSTR subreportContext) override;
    STDMETHODIMP GetPrinterName(BSTR* name) override;
    STDMETHODIMP GetDriverName(BSTR* name) override;
    STDMETHODIMP GetPortName(BSTR* name) override;
    STDMETHODIMP GetPaperOrientation(ZTPaperOrientation* orientation) override;
    STDMETHODIMP GetPaperSize(ZTPaperSize* size) override;

    // IZentyrReportExport
    STDMETHODIMP Reserved1(LONG reserved) override;
    STDMETHODIMP Export(LONG parentWindow, BSTR viewContext, BSTR subreportContext, LONG reserved1, LONG reserved2,
                        LONG reserved3, LONG reserved4, LONG reserved5) override;
    STDMETHODIMP GetReserved3(LONG* reserved) override;
    STDMETHODIMP Reserved4(LONG reserved) override;
    STDMETHODIMP GetReserved5(VARIANT* reserved, LONG reserved2) override;
    STDMETHODIMP Reserved6(LONG reserved1, LONG reserved2, LONG reserved3, LONG reserved4, LONG reserved5,
                           LONG reserved6, LONG reserved7, LONG reserved8) override;

private:
    /// A switch that answers the same whatever is set.
    HRESULT answerSwitch(const IID& interfaceId, VARIANT_BOOL* answer, VARIANT_BOOL value) const;
    HRESULT printView(const IID& interfaceId, BSTR viewContext, BSTR subreportContext);
    /// Tells every export sink, in the order they connected; the last one's answer.
    HRESULT notifyExportSinks(const std::function<HRESULT(IZentyrReportExportSink&)>& notice) const;

    CMReport& m_report;
    CSConnectionHolder<IZentyrReportExportSink> m_exportSinks;
};

} // namespace zentyr
