/*
 * Drives the report engine through its automation interfaces: one application object opens a
 * report, or builds one around an imported subreport, and exportTo then sets the options and
 * exports to a disk file. Each step runs only if the one before succeeded, so the first failing
 * result is the one returned. After each of these stages takeError collects the error information,
 * and lastError() describes the latest stage alone.
 */
#include "tests/stress/ReportRun.h"

#include "automation/application/CMApplication.h"
#include "automation/proxies/ProxyTable.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ErrorInfo.h"
#include "framework/Variant.h"

#include <cwchar>
#include <optional>

namespace zentyr::stress {
namespace {

constexpr long mostExportedPages = 20;

} // namespace

const int ReportHost::exportFormats[4] = {ztEFTCommaSeparatedValues, ztEFTPortableDocFormat, ztEFTText,
                                          ztEFTZentyrReport};

ReportHost::ReportHost()
{
    installAutomationProxies();
    m_application = makeComObject<CMApplication>();
}

ReportHost::~ReportHost()
{
    // Released by hand, because as a member it would otherwise outlive the body of this destructor
    // and so the proxies that were installed before it was made.
    m_application.reset();
    uninstallAutomationProxies();
}

ComPtr<IReport> ReportHost::open(const std::wstring& file, bool asCopy)
{
    // The open methods: the file itself, or a private copy.
    const Variant method = asCopy ? Variant(1) : Variant::missing();
    ComPtr<IReport> report;
    const HRESULT result = m_application->OpenReport(Bstr(file).get(), method, report.put());
    takeError(result);
    // Callers test only the pointer, so a failure must give null whatever the call left in it.
    if (FAILED(result))
        report.reset();
    return report;
}

HRESULT ReportHost::exportTo(IReport& report, int format, const std::wstring& output)
{
    // As a batch host runs a report: nobody is there to answer a prompt for parameter values.
    HRESULT result = report.put_EnableParameterPrompting(VARIANT_FALSE);
    ComPtr<IExportOptions> options;
    if (SUCCEEDED(result))
        result = report.get_ExportOptions(options.put());
    if (SUCCEEDED(result))
        result = options->put_FormatType(static_cast<ZTExportFormatType>(format));
    if (SUCCEEDED(result))
        result = options->put_DestinationType(ztEDTDiskFile);
    if (SUCCEEDED(result))
        result = options->put_DiskFileName(Bstr(output).get());
    // A damaged file may well ask for thousands of pages, as a sound one may; the first ones show whatever is wrong.
    if (SUCCEEDED(result) && format == ztEFTPortableDocFormat) {
        // The limit holds for this format alone; the other formats export the whole report.
        result = options->put_PDFExportAllPages(VARIANT_FALSE);
        if (SUCCEEDED(result))
            result = options->put_PDFFirstPageNumber(1);
        if (SUCCEEDED(result))
            result = options->put_PDFLastPageNumber(mostExportedPages);
    }
    if (SUCCEEDED(result))
        result = report.Export(Variant(false));
    // One call is enough for the chain: nothing runs after the first failure that could replace
    // its error information.
    takeError(result);
    return result;
}

void ReportHost::takeError(HRESULT result)
{
    // The error information is taken even when it is not wanted, so that it cannot pile up.
    const std::optional<ErrorInfo> error = takeErrorInfo();
    // Cleared on success too, so a message from an earlier file is not taken for one about this
    // run.
    m_lastError.clear();
    if (SUCCEEDED(result))
        return;
    m_lastError = error ? error->description : L"";
    // Without a description the code stands in, so that a failure still has a text: 0x80004005
    // gives "(no description, 80004005)".
    if (m_lastError.empty()) {
        wchar_t code[40];
        std::swprintf(code, std::size(code), L"(no description, %08lx)", static_cast<unsigned long>(result));
        m_lastError = code;
    }
}

RunOutcome ReportHost::importAndExport(const std::wstring& file, int format, const std::wstring& output)
{
    ComPtr<IReport> report;
    ComPtr<ISections> sections;
    ComPtr<ISection> header;
    ComPtr<ISubreportObject> subreport;
    HRESULT result = m_application->NewReport(report.put());
    if (SUCCEEDED(result))
        result = report->get_Sections(sections.put());
    if (SUCCEEDED(result))
        result = sections->get_Item(Variant(L"RH"), header.put());
    if (SUCCEEDED(result))
        result = header->ImportSubreport(Bstr(file).get(), 0, 0, subreport.put());
    // Taken before the export starts, since exportTo collects its own errors and overwrites the
    // message.
    takeError(result);
    if (FAILED(result))
        return RunOutcome::error;
    return SUCCEEDED(exportTo(*report, format, output)) ? RunOutcome::report : RunOutcome::error;
}

RunOutcome ReportHost::openAndExport(const std::wstring& file, int format, const std::wstring& output)
{
    // The local pointer holds the report only for this call, so the next file starts without it;
    // if it is null, open() has already stored the reason.
    const ComPtr<IReport> report = open(file);
    if (!report)
        return RunOutcome::error;
    return SUCCEEDED(exportTo(*report, format, output)) ? RunOutcome::report : RunOutcome::error;
}

} // namespace zentyr::stress
