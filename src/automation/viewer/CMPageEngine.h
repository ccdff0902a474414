// CMPageEngine is what a host renders the report with for a viewer of its own, instead of printing it. A host gets a
// new one from each get of IReport's PageEngine, and holds it by its references; the engine holds the document.
//
// The engine keeps no rendering option itself: they are the options of the document's print and export job, so every
// engine, generator and page of one report sees the same. It makes a page generator for each view (CMPageGenerator),
// renders the group tree, and owns the HTML translator that the views it made share, loaded on their first HTML
// rendering and unloaded with the engine.
#pragma once

#include "export/job/DSPageRequest.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class DSHtmlPageTranslator;
class RDReportDocument;

/// What a group tree is rendered from: the root, the child of the root to start at, how deep, and how many groups.
struct TotallerWindow
{
    std::vector<std::int32_t> rootPath;
    std::int32_t startingChild = 0;
    std::int16_t pastRootLevels = 0;
    const VARIANT* maxNodeCount = nullptr;
};

/// What an HTML rendering of the group tree or a page asks of the translator besides the file.
struct HtmlRendering
{
    std::vector<std::int32_t> groupPath; ///< the open group of a tree; the view's group of a page
    bool includeDrillDownLinks = false;
    std::wstring baseUrl;
    std::int32_t pageStyle = 0; ///< ZTHTMLPageStyle, pages only
    std::int32_t toolbarStyle = 0;
};

class CMPageEngine final : public Dual<CSDualWrapperObject, IPageEngine>
{
    DECLARE_CLASS(CMPageEngine, CSDualWrapperObject)

public:
    explicit CMPageEngine(RDReportDocument& document);
    ~CMPageEngine() override;

    RDReportDocument& document() const { return m_document; }

    // What the engine's views share; null `view` is the main report. Each answers for the interface `errTarget`.

    /// E_POINTER without a definition, E_ACCESSDENIED while a job runs on the report.
    HRESULT checkRenderable() const;
    HRESULT renderTotallerEtf(const DSPageRequest* view, const TotallerWindow& window, VARIANT& result,
                              REFIID errTarget);
    HRESULT renderTotallerHtml(const DSPageRequest* view, const TotallerWindow& window, const HtmlRendering& rendering,
                               ZTRenderResultType resultType, VARIANT& result, REFIID errTarget);
    HRESULT renderPageHtml(const DSPageRequest& view, std::uint32_t page, const HtmlRendering& rendering,
                           ZTRenderResultType resultType, VARIANT& result, REFIID errTarget);

    STDMETHODIMP get_ImageOptions(ZTImageType* value) override;
    STDMETHODIMP put_ImageOptions(ZTImageType value) override;
    STDMETHODIMP CreatePageGenerator(VARIANT groupPath, VARIANT drillDownLevel, IPageGenerator** generator) override;
    STDMETHODIMP RenderTotallerETF(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                   VARIANT maxNodeCount, ZTRenderResultType resultType, VARIANT* etf) override;
    STDMETHODIMP RenderTotallerHTML(VARIANT rootGroupPath, LONG startingChildNumber, short pastRootLevels,
                                    VARIANT maxNodeCount, VARIANT openGroupPath, BOOL includeDrillDownLinks,
                                    BSTR baseURL, ZTRenderResultType resultType, VARIANT* html) override;
    STDMETHODIMP get_Parent(IReport** value) override;
    STDMETHODIMP get_PlaceHolderOptions(ZTPlaceHolderType* value) override;
    STDMETHODIMP put_PlaceHolderOptions(ZTPlaceHolderType value) override;
    STDMETHODIMP get_ValueFormatOptions(ZTValueFormatType* value) override;
    STDMETHODIMP put_ValueFormatOptions(ZTValueFormatType value) override;

private:
    /// The values that an option's setter takes, and whether it refuses while a job runs.
    struct OptionRange
    {
        std::int32_t lowest;
        std::int32_t highest;
        bool whileIdle;
    };

    /// E_POINTER without a definition.
    HRESULT checkDefinition() const;
    template <class Out, class Read>
    HRESULT readOption(Out* value, Read read) const;
    template <class Write>
    HRESULT writeOption(std::int32_t value, OptionRange range, Write write);
    /// Makes a new empty temporary file with the prefix "htm", for the translator to write.
    HRESULT createHtmlFile(std::wstring& path, REFIID errTarget) const;
    /// The translator turns a page file or a group-tree file into the HTML file; E_FAIL when it cannot.
    HRESULT translate(const std::wstring& input, const std::wstring& output, const HtmlRendering& rendering,
                      bool isPage);

    RDReportDocument& m_document;
    std::unique_ptr<DSHtmlPageTranslator> m_translator;
};

} // namespace zentyr
