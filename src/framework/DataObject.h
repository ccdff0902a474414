// DataObject offers blocks of global memory, one a clipboard format, to the clipboard or to drag and drop. Its
// references own it.
#pragma once

#include "framework/ComObject.h"
#include "framework/Handles.h"

#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class DataObject final : public ComObject<IDataObject>
{
public:
    /// Formats are listed in the order of their first offer, which receivers take as the order of preference.
    void offer(CLIPFORMAT format, std::span<const std::byte> bytes);
    bool offers(CLIPFORMAT format) const { return find(format) != nullptr; }

    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* request) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    struct Offer
    {
        CLIPFORMAT format;
        std::vector<std::byte> bytes;
    };

    const Offer* find(CLIPFORMAT format) const;

    std::vector<Offer> m_offers;
};

/// Whether anyone's data object has the format in global memory.
bool offersGlobalData(IDataObject& data, CLIPFORMAT format);

/// A copy of that block, which may be longer than what was put into it.
std::optional<std::vector<std::byte>> getGlobalData(IDataObject& data, CLIPFORMAT format);

} // namespace zentyr
