#include "automation/viewer/CMPages.h"

#include "automation/viewer/CMPageEngine.h"
#include "automation/viewer/CMPageGenerator.h"
#include "document/RDReportDocument.h"
#include "pages/pagefile/EpfOptions.h"
#include "export/job/PrintExportJob.h"

#include <oleauto.h>

#include <limits>

namespace zentyr {
namespace {

constexpr VARTYPE byteArrayResult = VT_ARRAY | VT_UI1;

LONG asLong(std::uint32_t number)
{
    return static_cast<LONG>(std::min<std::uint32_t>(number, std::numeric_limits<LONG>::max()));
}

} // namespace

// CMPages

CMPages::CMPages(CMPageGenerator& generator) : Collection(&generator.document()), m_generator(&generator) {}

CMPages::CMPages(const CMPages& other) : Collection(other), m_generator(other.m_generator) {}

CMPages::~CMPages() = default;

HRESULT CMPages::checkRenderable() const
{
    return m_generator->engine().checkRenderable();
}

HRESULT CMPages::lastPageNumber(std::uint32_t& last) const
{
    RETURN_IF_FAILED(checkRenderable());
    return PrintExportJob::of(m_generator->document())
        .getLastPageNumber(&m_generator->view(), L"", last, __uuidof(IPages));
}

std::int32_t CMPages::getCount() const
{
    std::uint32_t last = 0;
    return SUCCEEDED(lastPageNumber(last)) ? asLong(last) : noCount;
}

ComPtr<IDispatch> CMPages::getItem(std::int32_t position) const
{
    return makeComObject<CMPage>(*m_generator, static_cast<std::uint32_t>(position))->getIDispatch();
}

HRESULT CMPages::get_Count(LONG* count)
{
    return call(count, [&]() -> HRESULT {
        std::uint32_t last = 0;
        RETURN_IF_FAILED(lastPageNumber(last));
        *count = asLong(last);
        return S_OK;
    });
}

HRESULT CMPages::get_Item(LONG index, IPage** page)
{
    return call(page, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        // Pages count from 1: nothing is formatted for a page before the first.
        if (index < 1)
            return DISP_E_BADINDEX;
        // The view is formatted up to the page, and answers the page that it reached.
        std::uint32_t reached = static_cast<std::uint32_t>(index);
        RETURN_IF_FAILED(
            PrintExportJob::of(m_generator->document()).countPages(&m_generator->view(), reached, __uuidof(IPages)));
        if (reached != static_cast<std::uint32_t>(index))
            return DISP_E_BADINDEX;
        return returnValue(makeComObject<CMPage>(*m_generator, reached), page);
    });
}

HRESULT CMPages::get_Parent(IPageGenerator** value)
{
    return call(value, [&]() -> HRESULT {
        if (!m_generator->document().getReportDefinition())
            return E_POINTER;
        return returnValue(m_generator, value);
    });
}

// CMPage

CMPage::CMPage(CMPageGenerator& generator, std::uint32_t pageNumber)
    : Dual(&generator.document()), m_generator(&generator), m_pageNumber(pageNumber)
{}

CMPage::~CMPage() = default;

HRESULT CMPage::checkDefinition() const
{
    return m_generator->document().getReportDefinition() ? S_OK : E_POINTER;
}

HRESULT CMPage::checkRenderable() const
{
    return m_generator->engine().checkRenderable();
}

HRESULT CMPage::get_Parent(IPageGenerator** value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return returnValue(m_generator, value);
    });
}

HRESULT CMPage::get_PageNumber(LONG* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        *value = asLong(m_pageNumber);
        return S_OK;
    });
}

HRESULT CMPage::get_IsLastPage(BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        std::uint32_t last = 0;
        RETURN_IF_FAILED(PrintExportJob::of(m_generator->document())
                             .getLastPageNumber(&m_generator->view(), L"", last, __uuidof(IPage)));
        *value = last == m_pageNumber ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMPage::get_IsMissingTotalPageCount(BOOL* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        bool missing = false;
        RETURN_IF_FAILED(PrintExportJob::of(m_generator->document())
                             .isMissingTotalPageCount(&m_generator->view(), m_pageNumber, missing, __uuidof(IPage)));
        *value = missing ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

HRESULT CMPage::RenderEPF(ZTRenderResultType, VARIANT* epf)
{
    return call(epf, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        PrintExportJob& job = PrintExportJob::of(m_generator->document());
        // What a viewer shows needs the values as they are formatted; the setting stays for later pages.
        job.setContentOptions(static_cast<std::uint32_t>(EpfValueFormat::complexFormatting));
        VariantInit(epf);
        return job.renderPageEpf(&m_generator->view(), L"", m_pageNumber, byteArrayResult, *epf, __uuidof(IPage));
    });
}

HRESULT CMPage::RenderHTML(BOOL includeDrillDownLinks, ZTHTMLPageStyle pageStyle, ZTHTMLToolbarStyle toolbarStyle,
                           BSTR baseURL, ZTRenderResultType resultType, VARIANT* html)
{
    return call(html, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        constexpr std::int32_t allToolbarFlags = ztToolbarRefreshButton | ztToolbarSearchBox;
        if (pageStyle < ztPlainPageStyle || pageStyle > ztToolbarAtBottomPageStyle || toolbarStyle < 1 ||
            toolbarStyle > allToolbarFlags)
            return E_INVALIDARG;
        HtmlRendering rendering;
        rendering.groupPath = m_generator->view().groupPath;
        rendering.includeDrillDownLinks = includeDrillDownLinks != FALSE;
        rendering.baseUrl = baseURL ? baseURL : L"";
        rendering.pageStyle = pageStyle;
        rendering.toolbarStyle = toolbarStyle;
        return m_generator->engine().renderPageHtml(m_generator->view(), m_pageNumber, rendering, resultType, *html,
                                                    __uuidof(IPage));
    });
}

} // namespace zentyr
