// PictureDataObject offers one picture in a GDI handle, as OLE's static items take one: an enhanced metafile
// (CF_ENHMETAFILE on TYMED_ENHMF), a bitmap (CF_BITMAP on TYMED_GDI) or a packed bitmap (CF_DIB in global memory).
// It owns the picture and hands out copies. Its references own it.
#pragma once

#include "framework/ComObject.h"
#include "framework/Handles.h"

namespace zentyr {

class PictureDataObject final : public ComObject<IDataObject>
{
public:
    explicit PictureDataObject(EnhancedMetafileHandle metafile);
    explicit PictureDataObject(BitmapHandle bitmap);
    explicit PictureDataObject(GlobalMemory dib);

    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* request) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

    FORMATETC offeredFormat() const;

private:
    EnhancedMetafileHandle m_metafile;
    BitmapHandle m_bitmap;
    GlobalMemory m_dib;
};

} // namespace zentyr
