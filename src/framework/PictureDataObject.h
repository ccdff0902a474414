// PictureDataObject offers one picture in a GDI handle, as OLE's static items take one: an enhanced metafile
// (CF_ENHMETAFILE on TYMED_ENHMF), a bitmap (CF_BITMAP on TYMED_GDI) or a packed bitmap (CF_DIB in global memory).
// It owns the picture and hands out copies. Its references own it.
#pragma once

#include "framework/DataObject.h"
#include "framework/Handles.h"

namespace zentyr {

class PictureDataObject final : public GivingDataObject
{
public:
    explicit PictureDataObject(EnhancedMetafileHandle metafile);
    explicit PictureDataObject(BitmapHandle bitmap);
    explicit PictureDataObject(GlobalMemory dib);

    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;

    FORMATETC offeredFormat() const;

private:
    std::vector<FORMATETC> offeredFormats() const override { return {offeredFormat()}; }

    EnhancedMetafileHandle m_metafile;
    BitmapHandle m_bitmap;
    GlobalMemory m_dib;
};

} // namespace zentyr
