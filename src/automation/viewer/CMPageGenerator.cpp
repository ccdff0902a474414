#include "automation/viewer/CMPageGenerator.h"

#include "automation/viewer/CMPageEngine.h"
#include "automation/viewer/CMPages.h"
#include "automation/viewer/ViewArguments.h"
#include "document/RDReportDocument.h"
#include "export/ExportMessages.h"
#include "export/job/PrintExportJob.h"
#include "support/com/ComErrors.h"
#include "support/errors/ErrorChain.h"

#include <oleauto.h>

namespace zentyr {

CMPageGenerator::CMPageGenerator(CMPageEngine& engine, DSPageRequest view)
    : Dual(&engine.document()), m_engine(&engine), m_view(std::move(view))
{}

CMPageGenerator::~CMPageGenerator() = default;

RDReportDocument& CMPageGenerator::document() const
{
    return m_engine->document();
}

HRESULT CMPageGenerator::checkDefinition() const
{
    return document().getReportDefinition() ? S_OK : E_POINTER;
}

// What the view is

template <class Out, class Read>
HRESULT CMPageGenerator::answerFromView(Out* value, Read read) const
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return returnValue(read(), value);
    });
}

HRESULT CMPageGenerator::get_Parent(IPageEngine** value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return returnValue(m_engine, value);
    });
}

HRESULT CMPageGenerator::get_Pages(IPages** value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return returnValue(makeComObject<CMPages>(*this), value);
    });
}

HRESULT CMPageGenerator::get_DrillDownLevel(short* value)
{
    return answerFromView(value, [&] { return static_cast<short>(m_view.drillDownLevel); });
}

HRESULT CMPageGenerator::get_GroupPath(VARIANT* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return groupPathToVariant(m_view.groupPath, *value);
    });
}

HRESULT CMPageGenerator::get_GroupName(BSTR* value)
{
    return answerFromView(value, [&] { return std::wstring_view(m_view.groupName); });
}

HRESULT CMPageGenerator::get_ReportName(BSTR* value)
{
    return answerFromView(value, [&] { return std::wstring_view(m_view.reportName); });
}

HRESULT CMPageGenerator::get_ContainingPageNumber(LONG* value)
{
    return answerFromView(value, [&] { return static_cast<LONG>(m_view.containingPageNumber); });
}

HRESULT CMPageGenerator::get_ContainingGroupPath(VARIANT* value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return groupPathToVariant(m_view.containingGroupPath, *value);
    });
}

HRESULT CMPageGenerator::get_ContainingGroupName(BSTR* value)
{
    return answerFromView(value, [&] { return std::wstring_view(m_view.containingGroupName); });
}

HRESULT CMPageGenerator::get_xOffset(LONG* value)
{
    return answerFromView(value, [&] { return static_cast<LONG>(m_view.xOffset); });
}

HRESULT CMPageGenerator::get_yOffset(LONG* value)
{
    return answerFromView(value, [&] { return static_cast<LONG>(m_view.yOffset); });
}

// Finding

HRESULT CMPageGenerator::GetPageNumberForGroup(VARIANT groupPath, LONG* pageNumber)
{
    return call(pageNumber, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        std::vector<std::int32_t> path;
        RETURN_IF_FAILED(readGroupPath(groupPath, path));
        std::uint32_t page = 0;
        RETURN_IF_FAILED(
            PrintExportJob::of(document()).findGroupPage(&m_view, L"", path, page, __uuidof(IPageGenerator)));
        *pageNumber = static_cast<LONG>(std::min<std::uint32_t>(page, INT32_MAX));
        return S_OK;
    });
}

HRESULT CMPageGenerator::SearchForText(BSTR text, ZTSearchDirection direction, LONG* pageNumber)
{
    return call([&]() -> HRESULT {
        if (!pageNumber)
            return E_POINTER;
        RETURN_IF_FAILED(m_engine->checkRenderable());
        std::uint32_t page = *pageNumber < 1 ? 1 : static_cast<std::uint32_t>(*pageNumber);
        const HRESULT found =
            PrintExportJob::of(document())
                .findText(&m_view, L"", text ? text : L"", 0, direction, page, __uuidof(IPageGenerator));
        // A search that finds nothing has no page.
        *pageNumber = SUCCEEDED(found) ? static_cast<LONG>(std::min<std::uint32_t>(page, INT32_MAX)) : 0;
        return found;
    });
}

HRESULT CMPageGenerator::FindText(BSTR text, ZTSearchDirection direction, VARIANT* pageNumber, BOOL* found)
{
    return call(found, [&]() -> HRESULT {
        if (!pageNumber)
            return E_POINTER;
        const VARTYPE type = pageNumber->vt;
        if (type != VT_I2 && type != VT_I4)
            return DISP_E_TYPEMISMATCH;
        LONG page = type == VT_I2 ? pageNumber->iVal : pageNumber->lVal;
        // A search that fails, also for want of the text, only says that nothing was found: it leaves no error for
        // the host to find after a call that succeeded.
        if (FAILED(SearchForText(text, direction, &page))) {
            clearCurrentError();
            SetErrorInfo(0, nullptr);
            return S_OK;
        }
        if (type == VT_I2)
            pageNumber->iVal = static_cast<SHORT>(page);
        else
            pageNumber->lVal = page;
        *found = page > 0 ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

// Drilling

HRESULT CMPageGenerator::drill(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator)
{
    return call(generator, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        // No page before the first has anything on it to drill into.
        if (pageNumber < 1)
            return comErrorFromStatus(__uuidof(IPageGenerator), reportError(ExportError::noDetailData));
        DSPageRequest drilled;
        RETURN_IF_FAILED(PrintExportJob::of(document())
                             .drillDown(&m_view, L"", static_cast<std::uint32_t>(pageNumber), xOffset, yOffset, drilled,
                                        __uuidof(IPageGenerator)));
        return returnValue(makeComObject<CMPageGenerator>(*m_engine, std::move(drilled)), generator);
    });
}

HRESULT CMPageGenerator::DrillOnGraph(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator)
{
    return drill(pageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::DrillOnMap(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator)
{
    return drill(pageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::DrillOnSubreport(LONG pageNumber, LONG xOffset, LONG yOffset, IPageGenerator** generator)
{
    return drill(pageNumber, xOffset, yOffset, generator);
}

HRESULT CMPageGenerator::CreateSubreportPageGenerator(VARIANT groupPath, VARIANT drillDownLevel,
                                                      IPageGenerator** generator)
{
    return call(generator, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        DSPageRequest view;
        RETURN_IF_FAILED(readGroupPath(groupPath, view.groupPath));
        RETURN_IF_FAILED(readDrillDownLevel(drillDownLevel, view.drillDownLevel));
        view.reportName = m_view.reportName;
        view.containingPageNumber = m_view.containingPageNumber;
        view.containingGroupPath = m_view.containingGroupPath;
        view.xOffset = m_view.xOffset;
        view.yOffset = m_view.yOffset;
        return returnValue(makeComObject<CMPageGenerator>(*m_engine, std::move(view)), generator);
    });
}

// Rendering

HRESULT CMPageGenerator::RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                           VARIANT maxNodeCount, ZTRenderResultType, VARIANT* etf)
{
    return call(etf, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        PrintExportJob::of(document());
        TotallerWindow window{{}, startingChildNumber, pastRootLevels, &maxNodeCount};
        RETURN_IF_FAILED(readGroupPath(rootGroupPath, window.rootPath));
        return m_engine->renderTotallerEtf(&m_view, window, *etf, __uuidof(IPageGenerator));
    });
}

HRESULT CMPageGenerator::RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                            VARIANT maxNodeCount, VARIANT openGroupPath, BOOL includeDrillDownLinks,
                                            BSTR baseURL, ZTRenderResultType resultType, VARIANT* html)
{
    return call(html, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        HtmlRendering rendering;
        RETURN_IF_FAILED(readGroupPath(openGroupPath, rendering.groupPath));
        rendering.includeDrillDownLinks = includeDrillDownLinks != FALSE;
        rendering.baseUrl = baseURL ? baseURL : L"";
        PrintExportJob::of(document());
        TotallerWindow window{{}, startingChildNumber, pastRootLevels, &maxNodeCount};
        RETURN_IF_FAILED(readGroupPath(rootGroupPath, window.rootPath));
        return m_engine->renderTotallerHtml(&m_view, window, rendering, resultType, *html, __uuidof(IPageGenerator));
    });
}

HRESULT CMPageGenerator::Export(ZTRenderResultType, VARIANT* exported)
{
    return call(exported, [&]() -> HRESULT {
        RETURN_IF_FAILED(m_engine->checkRenderable());
        VariantInit(exported);
        return PrintExportJob::of(document()).exportToBytes(&m_view, *exported, __uuidof(IPageGenerator));
    });
}

} // namespace zentyr
