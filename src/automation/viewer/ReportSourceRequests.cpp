#include "automation/viewer/ReportSourceRequests.h"

#include "automation/report/CMReport.h"
#include "automation/viewer/ViewArguments.h"
#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "records/manager/DataSourceManager.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/job/PrintExportJob.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "framework/WaitCursor.h"
#include "support/com/AutomationCall.h"

#include <oleauto.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

namespace zentyr {

/// The kinds of OnResult.
enum class SourceResultKind : std::int32_t {
    bytes = 1,     ///< a page file or a group-tree file
    page = 2,      ///< a page number
    view = 3,      ///< the group path and name of the view reached
    outcome = 4,   ///< an HRESULT and its message
    sectionAt = 5, ///< a page and a section instance
};

struct SourceCaller
{
    const IID& interfaceId;
    bool isExtended; ///< Ex or Ex2: a subreport context, the wait cursor, GetPage's value-format option
};

struct SourceResult
{
    SourceResultKind kind = SourceResultKind::outcome;
    Variant value;
    Variant extra;
};

namespace {

constexpr VARTYPE byteArrayResult = VT_ARRAY | VT_UI1;
/// The longest system message that a failure delivers.
constexpr DWORD longestSystemMessage = 256;

Variant numberVariant(std::uint32_t number)
{
    return Variant(static_cast<long>(std::min<std::uint32_t>(number, INT32_MAX)));
}

std::wstring_view textOf(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view();
}

/// The message of a failure: the thread's error description, which is taken, or the system's text.
std::wstring messageOf(HRESULT failure)
{
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, info.put()) == S_OK && info) {
        Bstr description;
        if (SUCCEEDED(info->GetDescription(description.put())) && description.get() && !description.view().empty())
            return std::wstring(description.view());
    }
    wchar_t text[longestSystemMessage]{};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                        static_cast<DWORD>(failure), 0, text, longestSystemMessage, nullptr);
    return std::wstring(text, length);
}

} // namespace

ReportSourceRequests::ReportSourceRequests(CMReport& report)
    : InnerObject(*report.identity()), m_report(report), m_sinks(report)
{}

ReportSourceRequests::~ReportSourceRequests() = default;

IUnknown* ReportSourceRequests::findInterface(REFIID interfaceId)
{
    if (interfaceId == __uuidof(IZentyrReportSourceEx))
        return static_cast<IZentyrReportSourceEx2*>(this);
    return InnerObject::findInterface(interfaceId);
}

ComPtr<IZentyrReportSourceSink> ReportSourceRequests::sinkOf(LONG cookie) const
{
    // A viewer names its sink by the 32-bit value of the pointer that it advised: in a 64-bit process the low half of
    // it. The cookie of the advice names it too.
    const auto wanted = static_cast<std::uint32_t>(cookie);
    for (const ComPtr<IUnknown>& sink : m_sinks.sinks())
        if (static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sink.get())) == wanted)
            return queryInterface<IZentyrReportSourceSink>(sink.get());
    return queryInterface<IZentyrReportSourceSink>(m_sinks.sinkOfCookie(wanted).get());
}

void ReportSourceRequests::deliverFailure(IZentyrReportSourceSink* sink, HRESULT failure)
{
    const std::wstring message = messageOf(failure);
    if (sink)
        sink->OnResult(Variant(static_cast<long>(SourceResultKind::outcome)), Variant(static_cast<long>(failure)),
                       Variant(std::wstring_view(message)));
}

HRESULT ReportSourceRequests::request(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext,
                                      const Work& work, bool isPageRequest)
{
    return automationCall(caller.interfaceId, [&]() -> HRESULT {
        // The message of a failure is this request's own, never one that an earlier call left on the thread.
        SetErrorInfo(0, nullptr);
        std::optional<WaitCursor> waiting;
        if (caller.isExtended)
            waiting.emplace();
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        // A request from a handler of an event raised while the report's job runs would format under that job.
        if (document.isBusy())
            return E_ACCESSDENIED;
        const ComPtr<IZentyrReportSourceSink> sink = sinkOf(cookie);
        if (isPageRequest && caller.isExtended) {
            // A page for a viewer carries its values as they are formatted; the setting stays.
            PrintExportJob* job = nullptr;
            try {
                job = &PrintExportJob::of(document);
            } catch (const std::bad_alloc&) {
                deliverFailure(sink.get(), E_OUTOFMEMORY);
                if (sink)
                    sink->OnRequestEnd(0, 0);
                return S_OK;
            }
            job->setContentOptions(static_cast<std::uint32_t>(EpfValueFormat::complexFormatting));
        }
        DSPageRequest view;
        RETURN_IF_FAILED(parseViewRequest(textOf(viewContext), textOf(subreportContext), view));

        if (sink)
            sink->OnRequestStart(0);
        SourceResult result;
        HRESULT outcome = S_OK;
        try {
            outcome = work(PrintExportJob::of(document), view, result);
        } catch (const std::bad_alloc&) {
            outcome = E_OUTOFMEMORY;
        }
        if (SUCCEEDED(outcome) && sink)
            outcome = sink->OnResult(Variant(static_cast<long>(result.kind)), result.value, result.extra);
        if (FAILED(outcome))
            deliverFailure(sink.get(), outcome);
        if (sink)
            sink->OnRequestEnd(0, 0);
        return S_OK;
    });
}

// The requests, whichever generation asks

HRESULT ReportSourceRequests::getPage(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext,
                                      BSTR formula, LONG pageNumber)
{
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) -> HRESULT {
        // Pages count from 1; a number before the first names no page, and formats nothing.
        if (pageNumber < 1)
            return DISP_E_BADINDEX;
        result.kind = SourceResultKind::bytes;
        return job.renderPageEpf(&view, textOf(formula), static_cast<std::uint32_t>(pageNumber), byteArrayResult,
                                 *result.value.put(), caller.interfaceId);
    };
    return request(caller, cookie, viewContext, subreportContext, work, true);
}

HRESULT ReportSourceRequests::getTotaller(const SourceCaller& caller, LONG cookie, BSTR viewContext,
                                          BSTR subreportContext, BSTR formula, LONG startFrom, short levelsPastRoot)
{
    // The viewer's node limit is not passed on: the whole tree below the root goes.
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        const VARIANT noLimit{};
        result.kind = SourceResultKind::bytes;
        return job.renderTotallerEtf(&view, textOf(formula), {}, startFrom, levelsPastRoot, noLimit, byteArrayResult,
                                     *result.value.put(), caller.interfaceId);
    };
    return request(caller, cookie, viewContext, subreportContext, work);
}

HRESULT ReportSourceRequests::getLastPageNumber(const SourceCaller& caller, LONG cookie, BSTR viewContext,
                                                BSTR subreportContext, BSTR formula)
{
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        std::uint32_t last = 0;
        RETURN_IF_FAILED(job.getLastPageNumber(&view, textOf(formula), last, caller.interfaceId));
        result.kind = SourceResultKind::page;
        result.value = numberVariant(last);
        return S_OK;
    };
    return request(caller, cookie, viewContext, subreportContext, work);
}

HRESULT ReportSourceRequests::findGroup(const SourceCaller& caller, LONG cookie, BSTR viewContext,
                                        BSTR subreportContext, BSTR formula, BSTR groupPath)
{
    // Read before the request starts, as its view is; no exception leaves the server.
    std::vector<std::int32_t> path;
    try {
        path = parseViewContext(textOf(groupPath));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        std::uint32_t page = 0;
        RETURN_IF_FAILED(job.findGroupPage(&view, textOf(formula), path, page, caller.interfaceId));
        result.kind = SourceResultKind::page;
        result.value = numberVariant(page);
        return S_OK;
    };
    return request(caller, cookie, viewContext, subreportContext, work);
}

HRESULT ReportSourceRequests::findText(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext,
                                       BSTR formula, LONG fromPage, LONG fromInstance, BSTR text,
                                       ZTSearchDirection mode)
{
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        std::uint32_t page = fromPage < 1 ? 1 : static_cast<std::uint32_t>(fromPage);
        RETURN_IF_FAILED(
            job.findText(&view, textOf(formula), textOf(text), fromInstance, mode, page, caller.interfaceId));
        result.kind = SourceResultKind::page;
        result.value = numberVariant(page);
        return S_OK;
    };
    return request(caller, cookie, viewContext, subreportContext, work);
}

HRESULT ReportSourceRequests::drill(const SourceCaller& caller, LONG cookie, BSTR viewContext, BSTR subreportContext,
                                    BSTR formula, LONG pageNumber, LONG xOffset, LONG yOffset)
{
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        DSPageRequest reached;
        const std::uint32_t page = pageNumber < 1 ? 0 : static_cast<std::uint32_t>(pageNumber);
        RETURN_IF_FAILED(job.drillDown(&view, textOf(formula), page, xOffset, yOffset, reached, caller.interfaceId));
        result.kind = SourceResultKind::view;
        RETURN_IF_FAILED(groupPathToVariant(reached.groupPath, *result.value.put()));
        // An empty path still comes as an array, of no element.
        if (result.value.vt == VT_EMPTY) {
            SAFEARRAY* none = SafeArrayCreateVector(VT_I4, 0, 0);
            if (!none)
                return E_OUTOFMEMORY;
            result.value.vt = VT_ARRAY | VT_I4;
            result.value.parray = none;
        }
        result.extra = Variant(std::wstring_view(reached.groupName));
        return S_OK;
    };
    return request(caller, cookie, viewContext, subreportContext, work);
}

// IZentyrReportSource: the main report only

namespace {
const SourceCaller plain{__uuidof(IZentyrReportSource), false};
const SourceCaller extended{__uuidof(IZentyrReportSourceEx), true};
} // namespace

HRESULT ReportSourceRequests::GetPage(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG)
{
    return getPage(plain, cookie, viewContext, nullptr, formula, pageNumber);
}

HRESULT ReportSourceRequests::GetTotaller(LONG cookie, BSTR viewContext, BSTR formula, LONG, LONG startFrom,
                                          short levelsPastRoot, VARIANT)
{
    return getTotaller(plain, cookie, viewContext, nullptr, formula, startFrom, levelsPastRoot);
}

HRESULT ReportSourceRequests::GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR formula, LONG)
{
    return getLastPageNumber(plain, cookie, viewContext, nullptr, formula);
}

HRESULT ReportSourceRequests::FindGroup(LONG cookie, BSTR viewContext, BSTR formula, BSTR groupPath, LONG)
{
    return findGroup(plain, cookie, viewContext, nullptr, formula, groupPath);
}

HRESULT ReportSourceRequests::FindText(LONG cookie, BSTR viewContext, BSTR formula, LONG fromPage, LONG fromInstance,
                                       BSTR text, ZTSearchDirection mode, LONG)
{
    return findText(plain, cookie, viewContext, nullptr, formula, fromPage, fromInstance, text, mode);
}

HRESULT ReportSourceRequests::DrillGraph(LONG cookie, BSTR viewContext, BSTR formula, LONG pageNumber, LONG xOffset,
                                         LONG yOffset, LONG)
{
    return drill(plain, cookie, viewContext, nullptr, formula, pageNumber, xOffset, yOffset);
}

HRESULT ReportSourceRequests::Refresh(LONG cookie)
{
    return automationCall(__uuidof(IZentyrReportSource), [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        if (document.isBusy())
            return E_ACCESSDENIED;
        SetErrorInfo(0, nullptr);
        const ComPtr<IZentyrReportSourceSink> sink = sinkOf(cookie);
        if (sink)
            sink->OnRequestStart(0);
        HRESULT outcome = E_OUTOFMEMORY;
        try {
            outcome = PrintExportJob::of(document).readRecords(__uuidof(IZentyrReportSource), true);
        } catch (const std::bad_alloc&) {
        }
        // The outcome is the answer, success too.
        if (sink) {
            const std::wstring message = FAILED(outcome) ? messageOf(outcome) : std::wstring();
            sink->OnResult(Variant(static_cast<long>(SourceResultKind::outcome)),
                           Variant(static_cast<long>(FAILED(outcome) ? outcome : S_OK)),
                           Variant(std::wstring_view(message)));
            sink->OnRequestEnd(0, 0);
        }
        return S_OK;
    });
}

HRESULT ReportSourceRequests::Cancel(LONG)
{
    return automationCall(__uuidof(IZentyrReportSource), [&]() -> HRESULT {
        RDReportDocument& document = m_report.document();
        if (!document.getReportDefinition())
            return E_POINTER;
        PrintExportJob::of(document).cancelPrinting();
        return S_OK;
    });
}

// IZentyrReportSourceEx and IZentyrReportSourceEx2: views in subreports too

HRESULT ReportSourceRequests::GetPage(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                      LONG pageNumber, VARIANT)
{
    return getPage(extended, cookie, viewContext, subreportContext, formula, pageNumber);
}

HRESULT ReportSourceRequests::GetTotaller(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                          LONG startFrom, short levelsPastRoot, VARIANT)
{
    return getTotaller(extended, cookie, viewContext, subreportContext, formula, startFrom, levelsPastRoot);
}

HRESULT ReportSourceRequests::GetLastPageNumber(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula,
                                                VARIANT, VARIANT)
{
    return getLastPageNumber(extended, cookie, viewContext, subreportContext, formula);
}

HRESULT ReportSourceRequests::FindGroup(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                        BSTR groupPath, VARIANT)
{
    return findGroup(extended, cookie, viewContext, subreportContext, formula, groupPath);
}

HRESULT ReportSourceRequests::FindText(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                       LONG fromPage, LONG fromInstance, BSTR text, ZTSearchDirection mode, VARIANT)
{
    return findText(extended, cookie, viewContext, subreportContext, formula, fromPage, fromInstance, text, mode);
}

HRESULT ReportSourceRequests::DrillGraph(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                         LONG pageNumber, LONG xOffset, LONG yOffset, BSTR, VARIANT, VARIANT)
{
    return drill(extended, cookie, viewContext, subreportContext, formula, pageNumber, xOffset, yOffset);
}

HRESULT ReportSourceRequests::DrillMap(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                       LONG pageNumber, LONG xOffset, LONG yOffset, BSTR, VARIANT, VARIANT)
{
    return drill(extended, cookie, viewContext, subreportContext, formula, pageNumber, xOffset, yOffset);
}

HRESULT ReportSourceRequests::Search(LONG cookie, BSTR viewContext, BSTR subreportContext, BSTR formula, VARIANT,
                                     LONG pageNumber, LONG sectionInstance, BSTR searchFormula, BSTR, VARIANT)
{
    const Work work = [&](PrintExportJob& job, const DSPageRequest& view, SourceResult& result) {
        std::uint32_t page = pageNumber < 1 ? 1 : static_cast<std::uint32_t>(pageNumber);
        auto section = static_cast<std::uint16_t>(std::clamp<LONG>(sectionInstance, 0, UINT16_MAX));
        RETURN_IF_FAILED(job.searchFormula(&view, textOf(formula), textOf(searchFormula), page, section,
                                           __uuidof(IZentyrReportSourceEx)));
        result.kind = SourceResultKind::sectionAt;
        result.value = numberVariant(page);
        result.extra = Variant(static_cast<long>(section));
        return S_OK;
    };
    return request(extended, cookie, viewContext, subreportContext, work);
}

HRESULT ReportSourceRequests::Export(LONG, BSTR, BSTR, BSTR, VARIANT, VARIANT, VARIANT)
{
    return E_NOTIMPL;
}

HRESULT ReportSourceRequests::GetExportFormats(LONG)
{
    return E_NOTIMPL;
}

HRESULT ReportSourceRequests::Refresh(LONG cookie, VARIANT)
{
    return Refresh(cookie);
}

HRESULT ReportSourceRequests::Update(LONG)
{
    return automationCall(__uuidof(IZentyrReportSourceEx2), [&] {
        // Only this report's records go, and the pages made of them: the next request reads them again. Records that
        // a running job reads from stay until it ends.
        RDReportDocument& document = m_report.document();
        if (document.isBusy())
            return;
        (void)document.savedData().manager().discardSavedData(false);
        document.discardSavedData(Subreports::exclude);
    });
}

} // namespace zentyr
