#include "framework/PictureDataObject.h"

#include <cstring>

namespace zentyr {
namespace {

GlobalMemory copyBlock(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    GlobalMemory copy(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size));
    const LockedGlobal source(block);
    const LockedGlobal target(copy.get());
    if (!source || !target)
        return {};
    std::memcpy(target.get(), source.get(), size);
    return copy;
}

} // namespace

PictureDataObject::PictureDataObject(EnhancedMetafileHandle metafile) : m_metafile(std::move(metafile)) {}
PictureDataObject::PictureDataObject(BitmapHandle bitmap) : m_bitmap(std::move(bitmap)) {}
PictureDataObject::PictureDataObject(GlobalMemory dib) : m_dib(std::move(dib)) {}

FORMATETC PictureDataObject::offeredFormat() const
{
    if (m_metafile)
        return {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    if (m_bitmap)
        return {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
    return {CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HRESULT PictureDataObject::GetData(FORMATETC* request, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    *medium = {};
    RETURN_IF_FAILED(QueryGetData(request));
    if (m_metafile) {
        medium->hEnhMetaFile = CopyEnhMetaFileW(m_metafile.get(), nullptr);
        if (!medium->hEnhMetaFile)
            return E_OUTOFMEMORY;
    } else if (m_bitmap) {
        medium->hBitmap = static_cast<HBITMAP>(CopyImage(m_bitmap.get(), IMAGE_BITMAP, 0, 0, 0));
        if (!medium->hBitmap)
            return E_OUTOFMEMORY;
    } else {
        medium->hGlobal = copyBlock(m_dib.get()).detach();
        if (!medium->hGlobal)
            return E_OUTOFMEMORY;
    }
    medium->tymed = offeredFormat().tymed;
    return S_OK;
}

} // namespace zentyr
