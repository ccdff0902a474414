#include "automation/viewer/ReportViewerServices.h"

#include "automation/report/CMReport.h"
#include "automation/viewer/ViewArguments.h"
#include "document/RDReportDocument.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/job/PrintExportJob.h"
#include "support/com/AutomationCall.h"
#include "support/com/ReturnValue.h"

namespace zentyr {
namespace {

std::wstring_view textOf(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

} // namespace

ReportViewerServices::ReportViewerServices(CMReport& report)
    : InnerObject(*report.identity()), m_report(report), m_exportSinks(report)
{}

ReportViewerServices::~ReportViewerServices() = default;

// The title

HRESULT ReportViewerServices::GetReportTitle(BSTR* title)
{
    return automationCall(__uuidof(IZentyrReportSourceTitle), [&]() -> HRESULT {
        const RDReportDocument& document = m_report.document();
        if (!title || !document.getReportDefinition())
            return E_POINTER;
        // A subreport shows under the title of the report that holds it.
        return copyStringToBstr(title, document.isSubdocument() ? std::wstring() : document.getSummaryTitle());
    });
}

// The rendering switches

HRESULT ReportViewerServices::GetImageOptions(LONG* options)
{
    return automationCall(__uuidof(IZentyrRenderOptions), [&]() -> HRESULT {
        if (!options || !m_report.document().getReportDefinition())
            return E_POINTER;
        *options = static_cast<LONG>(
            PrintExportJob::of(m_report.document()).pageRenderOptions().valueOf(EpfOption::imageType));
        return S_OK;
    });
}

HRESULT ReportViewerServices::answerSwitch(const IID& interfaceId, VARIANT_BOOL* answer, VARIANT_BOOL value) const
{
    return automationCall(interfaceId, [&]() -> HRESULT {
        if (!answer || !m_report.document().getReportDefinition())
            return E_POINTER;
        *answer = value;
        return S_OK;
    });
}

HRESULT ReportViewerServices::QueryOption2(VARIANT_BOOL* answer)
{
    return answerSwitch(__uuidof(IZentyrRenderOptions), answer, VARIANT_FALSE);
}

HRESULT ReportViewerServices::QueryOption6(VARIANT_BOOL* answer)
{
    return answerSwitch(__uuidof(IZentyrRenderOptions), answer, VARIANT_TRUE);
}

HRESULT ReportViewerServices::QueryOption8(VARIANT_BOOL* answer)
{
    return answerSwitch(__uuidof(IZentyrRenderOptions), answer, VARIANT_TRUE);
}

HRESULT ReportViewerServices::SetOption3(LONG)
{
    return automationCall(__uuidof(IZentyrRenderOptions),
                          [&] { return m_report.document().getReportDefinition() ? E_NOTIMPL : E_POINTER; });
}

HRESULT ReportViewerServices::SetOption4(LONG value)
{
    return SetOption3(value);
}

HRESULT ReportViewerServices::SetOption5(LONG value)
{
    return SetOption3(value);
}

HRESULT ReportViewerServices::SetMetafileEncapsulation(BOOL on)
{
    return automationCall(__uuidof(IZentyrRenderOptions), [&]() -> HRESULT {
        if (!m_report.document().getReportDefinition())
            return E_POINTER;
        // Charts and maps as metafiles only, pictures both ways, database pictures as bitmaps; or as the export
        // engine chooses.
        PrintExportJob::of(m_report.document()).setEncapsulation(on != FALSE ? 1 : 0);
        return S_OK;
    });
}

// Printing a view

HRESULT ReportViewerServices::printView(const IID& interfaceId, BSTR viewContext, BSTR subreportContext)
{
    return automationCall(interfaceId, [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        // Not from a handler of an event of the report's own running job.
        if (document.isBusy())
            return E_ACCESSDENIED;
        PrintExportJob& job = PrintExportJob::of(document);
        DSPageRequest view;
        RETURN_IF_FAILED(parseViewRequest(textOf(viewContext), textOf(subreportContext), view));
        return job.printForRequest(&view, interfaceId);
    });
}

HRESULT ReportViewerServices::PrintOut(BSTR viewContext, LONG)
{
    return printView(__uuidof(IZentyrReportPrint), viewContext, nullptr);
}

HRESULT ReportViewerServices::PrintOut(BSTR viewContext, LONG, BSTR subreportContext)
{
    return printView(__uuidof(IZentyrReportPrint2), viewContext, subreportContext);
}

HRESULT ReportViewerServices::GetPrinterName(BSTR* name)
{
    return m_report.get_PrinterName(name);
}

HRESULT ReportViewerServices::GetDriverName(BSTR* name)
{
    return m_report.get_DriverName(name);
}

HRESULT ReportViewerServices::GetPortName(BSTR* name)
{
    return m_report.get_PortName(name);
}

HRESULT ReportViewerServices::GetPaperOrientation(ZTPaperOrientation* orientation)
{
    return m_report.get_PaperOrientation(orientation);
}

HRESULT ReportViewerServices::GetPaperSize(ZTPaperSize* size)
{
    return m_report.get_PaperSize(size);
}

// Exporting a view

HRESULT ReportViewerServices::notifyExportSinks(const std::function<HRESULT(IZentyrReportExportSink&)>& notice) const
{
    HRESULT last = S_OK;
    for (const ComPtr<IUnknown>& sink : m_exportSinks.sinks())
        last = notice(*static_cast<IZentyrReportExportSink*>(sink.get()));
    return last;
}

HRESULT ReportViewerServices::Export(LONG parentWindow, BSTR viewContext, BSTR subreportContext, LONG, LONG, LONG, LONG,
                                     LONG)
{
    return automationCall(__uuidof(IZentyrReportExport), [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        if (document.isBusy())
            return E_ACCESSDENIED;
        const auto failed = [&](HRESULT failure) {
            (void)notifyExportSinks([](IZentyrReportExportSink& sink) { return sink.OnExportFailed(); });
            return failure;
        };
        PrintExportJob* job = nullptr;
        try {
            job = &PrintExportJob::of(document);
        } catch (const std::bad_alloc&) {
            return failed(E_OUTOFMEMORY);
        }
        DSPageRequest view;
        if (const HRESULT parsed = parseViewRequest(textOf(viewContext), textOf(subreportContext), view);
            FAILED(parsed))
            return failed(parsed);

        const HWND remembered = job->getDialogParentWindow();
        const auto window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(parentWindow));
        if (window) {
            if (const HRESULT set = job->setDialogParentWindow(__uuidof(IZentyrReportExport), window); FAILED(set))
                return failed(set);
        }
        if (const HRESULT exported = job->exportView(&view, __uuidof(IZentyrReportExport)); FAILED(exported))
            return failed(exported);
        if (window)
            (void)job->setDialogParentWindow(__uuidof(IZentyrReportExport), remembered);

        switch (job->progress()) {
        case PrintingProgress::completed:
            return notifyExportSinks([](IZentyrReportExportSink& sink) { return sink.OnExportCompleted(0, 0); });
        case PrintingProgress::cancelled:
            return notifyExportSinks([](IZentyrReportExportSink& sink) { return sink.OnExportCancelled(); });
        default: return notifyExportSinks([](IZentyrReportExportSink& sink) { return sink.OnExportFailed(); });
        }
    });
}

HRESULT ReportViewerServices::Reserved1(LONG)
{
    return S_OK;
}

HRESULT ReportViewerServices::GetReserved3(LONG* reserved)
{
    if (!reserved)
        return E_POINTER;
    *reserved = 0;
    return S_OK;
}

HRESULT ReportViewerServices::Reserved4(LONG)
{
    return S_OK;
}

HRESULT ReportViewerServices::GetReserved5(VARIANT* reserved, LONG)
{
    if (!reserved)
        return E_POINTER;
    VariantInit(reserved);
    return S_OK;
}

HRESULT ReportViewerServices::Reserved6(LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG)
{
    return S_OK;
}

} // namespace zentyr
