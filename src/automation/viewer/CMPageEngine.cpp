#include "automation/viewer/CMPageEngine.h"

#include "automation/report/CMReport.h"
#include "automation/viewer/CMPageGenerator.h"
#include "automation/viewer/ViewArguments.h"
#include "document/RDReportDocument.h"
#include "export/html/DSHtmlPageTranslator.h"
#include "export/job/PrintExportJob.h"
#include "support/com/ComErrors.h"
#include "support/files/CSFile.h"

#include <oleauto.h>

namespace zentyr {
namespace {

constexpr VARTYPE byteArrayResult = VT_ARRAY | VT_UI1;

} // namespace

CMPageEngine::CMPageEngine(RDReportDocument& document) : Dual(&document), m_document(document) {}

// The translator is stopped and unloaded with the engine.
CMPageEngine::~CMPageEngine() = default;

HRESULT CMPageEngine::checkDefinition() const
{
    return m_document.getReportDefinition() ? S_OK : E_POINTER;
}

HRESULT CMPageEngine::checkRenderable() const
{
    RETURN_IF_FAILED(checkDefinition());
    return m_document.isBusy() ? E_ACCESSDENIED : S_OK;
}

// The rendering options

template <class Out, class Read>
HRESULT CMPageEngine::readOption(Out* value, Read read) const
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        *value = static_cast<Out>(read(PrintExportJob::of(m_document)));
        return S_OK;
    });
}

template <class Write>
HRESULT CMPageEngine::writeOption(std::int32_t value, OptionRange range, Write write)
{
    return call([&]() -> HRESULT {
        RETURN_IF_FAILED(range.whileIdle ? checkRenderable() : checkDefinition());
        if (value < range.lowest || value > range.highest)
            return E_INVALIDARG;
        write(PrintExportJob::of(m_document), static_cast<std::uint32_t>(value));
        return S_OK;
    });
}

HRESULT CMPageEngine::get_ImageOptions(ZTImageType* value)
{
    return readOption(value, [](PrintExportJob& job) { return job.getImageOption(); });
}

HRESULT CMPageEngine::put_ImageOptions(ZTImageType value)
{
    // A kind of picture, not "unknown"; its flag above stays.
    return writeOption(value, {ztDIBImageType, ztJPEGImageType, true}, [](PrintExportJob& job, std::uint32_t type) {
        job.setImageOption(static_cast<std::uint8_t>(type));
    });
}

HRESULT CMPageEngine::get_PlaceHolderOptions(ZTPlaceHolderType* value)
{
    return readOption(value, [](PrintExportJob& job) { return job.getPageOptions(); });
}

HRESULT CMPageEngine::put_PlaceHolderOptions(ZTPlaceHolderType value)
{
    return writeOption(value, {0, ztDelayTotalPageCountCalc | ztAllowPlaceHolders, false},
                       [](PrintExportJob& job, std::uint32_t flags) { job.setPageOptions(flags); });
}

HRESULT CMPageEngine::get_ValueFormatOptions(ZTValueFormatType* value)
{
    return readOption(value, [](PrintExportJob& job) { return job.getContentOptions(); });
}

HRESULT CMPageEngine::put_ValueFormatOptions(ZTValueFormatType value)
{
    // Complex formatting goes alone: it includes the values and hidden fields.
    return writeOption(value, {0, ztAllowComplexFieldFormatting, false},
                       [](PrintExportJob& job, std::uint32_t flags) { job.setContentOptions(flags); });
}

HRESULT CMPageEngine::get_Parent(IReport** value)
{
    return call(value, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        return CMReport::attachTo(m_document).QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(value));
    });
}

// Views

HRESULT CMPageEngine::CreatePageGenerator(VARIANT groupPath, VARIANT drillDownLevel, IPageGenerator** generator)
{
    return call(generator, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkDefinition());
        DSPageRequest view;
        RETURN_IF_FAILED(readGroupPath(groupPath, view.groupPath));
        RETURN_IF_FAILED(readDrillDownLevel(drillDownLevel, view.drillDownLevel));
        view.xOffset = DSPageRequest::unsetOffset;
        view.yOffset = DSPageRequest::unsetOffset;
        return returnValue(makeComObject<CMPageGenerator>(*this, std::move(view)), generator);
    });
}

// The group tree

HRESULT CMPageEngine::renderTotallerEtf(const DSPageRequest* view, const TotallerWindow& window, VARIANT& result,
                                        REFIID errTarget)
{
    VariantInit(&result);
    const VARIANT none{};
    return PrintExportJob::of(m_document)
        .renderTotallerEtf(view, L"", window.rootPath, window.startingChild, window.pastRootLevels,
                           window.maxNodeCount ? *window.maxNodeCount : none, byteArrayResult, result, errTarget);
}

HRESULT CMPageEngine::RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                        VARIANT maxNodeCount, ZTRenderResultType, VARIANT* etf)
{
    return call(etf, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        PrintExportJob::of(m_document);
        TotallerWindow window{{}, startingChildNumber, pastRootLevels, &maxNodeCount};
        RETURN_IF_FAILED(readGroupPath(rootGroupPath, window.rootPath));
        return renderTotallerEtf(nullptr, window, *etf, __uuidof(IPageEngine));
    });
}

HRESULT CMPageEngine::createHtmlFile(std::wstring& path, REFIID errTarget) const
{
    CSFile file;
    if (const Status status = file.openTempFile({}, CSFile::tempFileFlags, L"htm"); failed(status))
        return comErrorFromStatus(errTarget, status);
    path = file.getPath();
    if (const Status status = file.close(); failed(status)) {
        DeleteFileW(path.c_str());
        return comErrorFromStatus(errTarget, status);
    }
    return S_OK;
}

HRESULT CMPageEngine::translate(const std::wstring& input, const std::wstring& output, const HtmlRendering& rendering,
                                bool isPage)
{
    // One translator serves the engine and every view made from it, from the first HTML rendering on.
    if (!m_translator)
        m_translator = std::make_unique<DSHtmlPageTranslator>();
    RETURN_IF_FAILED(m_translator->load());
    if (isPage)
        return m_translator->renderPage(input, output, rendering.groupPath, rendering.pageStyle, rendering.toolbarStyle,
                                        rendering.includeDrillDownLinks, rendering.baseUrl);
    return m_translator->renderGroupTree(input, output, rendering.groupPath, rendering.includeDrillDownLinks,
                                         rendering.baseUrl);
}

HRESULT CMPageEngine::renderTotallerHtml(const DSPageRequest* view, const TotallerWindow& window,
                                         const HtmlRendering& rendering, ZTRenderResultType resultType, VARIANT& result,
                                         REFIID errTarget)
{
    VariantInit(&result);
    PrintExportJob& job = PrintExportJob::of(m_document);
    const VARIANT none{};
    std::wstring tree;
    RETURN_IF_FAILED(job.writeTotallerEtfFile(view, window.rootPath, window.startingChild, window.pastRootLevels,
                                              window.maxNodeCount ? *window.maxNodeCount : none, tree, errTarget));
    std::wstring html;
    HRESULT outcome = createHtmlFile(html, errTarget);
    if (SUCCEEDED(outcome)) {
        outcome = translate(tree, html, rendering, false);
        if (FAILED(outcome))
            DeleteFileW(html.c_str());
    }
    DeleteFileW(tree.c_str());
    RETURN_IF_FAILED(outcome);
    return PrintExportJob::readFileToResult(html, result, static_cast<VARTYPE>(resultType));
}

HRESULT CMPageEngine::RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                         VARIANT maxNodeCount, VARIANT openGroupPath, BOOL includeDrillDownLinks,
                                         BSTR baseURL, ZTRenderResultType resultType, VARIANT* html)
{
    return call(html, [&]() -> HRESULT {
        RETURN_IF_FAILED(checkRenderable());
        HtmlRendering rendering;
        RETURN_IF_FAILED(readGroupPath(openGroupPath, rendering.groupPath));
        rendering.includeDrillDownLinks = includeDrillDownLinks != FALSE;
        rendering.baseUrl = baseURL ? baseURL : L"";
        PrintExportJob::of(m_document);
        TotallerWindow window{{}, startingChildNumber, pastRootLevels, &maxNodeCount};
        RETURN_IF_FAILED(readGroupPath(rootGroupPath, window.rootPath));
        return renderTotallerHtml(nullptr, window, rendering, resultType, *html, __uuidof(IPageEngine));
    });
}

// Pages

HRESULT CMPageEngine::renderPageHtml(const DSPageRequest& view, std::uint32_t page, const HtmlRendering& rendering,
                                     ZTRenderResultType resultType, VARIANT& result, REFIID errTarget)
{
    VariantInit(&result);
    std::wstring pageFile;
    RETURN_IF_FAILED(PrintExportJob::of(m_document).writePageEpfFile(&view, page, pageFile, errTarget));
    std::wstring html;
    HRESULT outcome = createHtmlFile(html, errTarget);
    if (SUCCEEDED(outcome)) {
        outcome = translate(pageFile, html, rendering, true);
        if (FAILED(outcome))
            DeleteFileW(html.c_str());
    }
    DeleteFileW(pageFile.c_str());
    RETURN_IF_FAILED(outcome);
    return PrintExportJob::readFileToResult(html, result, static_cast<VARTYPE>(resultType));
}

} // namespace zentyr
