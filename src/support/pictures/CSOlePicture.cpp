/*
 * Measures, draws and copies a picture through the OLE object behind it. Drawing uses the view
 * interface that the picture holds, while the extent and the data formats come from interfaces
 * queried on the same object at each call. An object that lacks one of these yields false or an
 * empty block.
 */
#include "support/pictures/CSOlePicture.h"

#include "support/drawing/CSDrawContext.h"
#include "support/drawing/StretchModeScope.h"
#include "support/pictures/CSGlobalMemory.h"

namespace zentyr {

namespace {

// OLE takes -1 as the index of the whole content, not of one page of it.
constexpr LONG wholeObject = -1;

FORMATETC contentAs(CLIPFORMAT format, DWORD medium)
{
    return {format, nullptr, DVASPECT_CONTENT, wholeObject, medium};
}

bool offers(IDataObject& data, FORMATETC format)
{
    // Compared with S_OK because other success codes, such as S_FALSE, do not promise the format.
    return data.QueryGetData(&format) == S_OK;
}

} // namespace

bool CSOlePicture::getSize(TwipsSize& size) const
{
    size = {};
    SIZEL extent{};
    const auto view = m_view.as<IViewObject2>();
    if (!view || view->GetExtent(DVASPECT_CONTENT, wholeObject, nullptr, &extent) != S_OK)
        return false;
    size = {himetricToTwips(extent.cx), himetricToTwips(extent.cy)};
    return true;
}

bool CSOlePicture::draw(CSDrawContext& context, const TwipsRect& rect) const
{
    const HDC dc = context.outputDc();
    if (!dc)
        return false;

    const RECT mapped = context.mapRect(rect);
    const RECTL bounds{mapped.left, mapped.top, mapped.right, mapped.bottom};
    const StretchModeScope mode(dc, {mapped.left, mapped.top}, StretchModeScope::trueColourDepth);
    const HRESULT result =
        m_view->Draw(DVASPECT_CONTENT, wholeObject, nullptr, nullptr, nullptr, dc, &bounds, nullptr, nullptr, 0);
    // OLE_E_BLANK means that the object has nothing to show yet, which counts as drawn.
    return SUCCEEDED(result) || result == OLE_E_BLANK;
}

GlobalMemory CSOlePicture::copyDIB() const
{
    FORMATETC format = contentAs(CF_DIB, TYMED_HGLOBAL);
    STGMEDIUM medium{};
    const auto data = m_view.as<IDataObject>();
    if (!data || FAILED(data->GetData(&format, &medium)))
        return {};

    // The object may only be lending its block.
    const ScopeExit release([&] { ReleaseStgMedium(&medium); });
    if (medium.tymed != TYMED_HGLOBAL)
        return {};
    return copyToGlobalMemory(LockedGlobal(medium.hGlobal).span());
}

bool CSOlePicture::isMetafile() const
{
    // The formats are merely asked about, so nothing is rendered to answer this.
    const auto data = m_view.as<IDataObject>();
    return data && (offers(*data, contentAs(CF_ENHMETAFILE, TYMED_ENHMF)) ||
                    offers(*data, contentAs(CF_METAFILEPICT, TYMED_MFPICT)));
}

} // namespace zentyr
