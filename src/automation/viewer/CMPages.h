// The pages of a view (CMPages) and one page of it (CMPage). Pages are formatted when they are asked for: an item
// formats the view up to its page, the count to the view's end. Neither keeps anything between calls but its
// generator, which it holds; each call asks the document's print and export job again.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/Collection.h"

#include <cstdint>

namespace zentyr {

class CMPageGenerator;

class CMPages final : public Collection<CMPages, IPages>
{
    DECLARE_CLASS(CMPages, CSCollection)

public:
    explicit CMPages(CMPageGenerator& generator);
    CMPages(const CMPages& other);
    ~CMPages() override;

    /// The view's last page number; noCount when it cannot be had.
    std::int32_t getCount() const override;
    ComPtr<IDispatch> getItem(std::int32_t position) const override;

    STDMETHODIMP get_Item(LONG index, IPage** page) override;
    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP get_Parent(IPageGenerator** value) override;

private:
    /// E_POINTER without a definition, E_ACCESSDENIED while a job runs.
    HRESULT checkRenderable() const;
    HRESULT lastPageNumber(std::uint32_t& last) const;

    ComPtr<CMPageGenerator> m_generator;
};

class CMPage final : public Dual<CSDualWrapperObject, IPage>
{
    DECLARE_CLASS(CMPage, CSDualWrapperObject)

public:
    CMPage(CMPageGenerator& generator, std::uint32_t pageNumber);
    ~CMPage() override;

    STDMETHODIMP get_Parent(IPageGenerator** value) override;
    STDMETHODIMP get_PageNumber(LONG* value) override;
    STDMETHODIMP get_IsLastPage(BOOL* value) override;
    STDMETHODIMP RenderEPF(ZTRenderResultType resultType, VARIANT* epf) override;
    STDMETHODIMP RenderHTML(BOOL includeDrillDownLinks, ZTHTMLPageStyle pageStyle, ZTHTMLToolbarStyle toolbarStyle,
                            BSTR baseURL, ZTRenderResultType resultType, VARIANT* html) override;
    STDMETHODIMP get_IsMissingTotalPageCount(BOOL* value) override;

private:
    HRESULT checkDefinition() const;
    HRESULT checkRenderable() const;

    ComPtr<CMPageGenerator> m_generator;
    std::uint32_t m_pageNumber;
};

} // namespace zentyr
