// DataObject offers blocks of global memory, one a clipboard format, to the clipboard or to drag and drop. Its
// references own it.
#pragma once

#include "framework/ComObject.h"
#include "framework/ComPtr.h"
#include "framework/Handles.h"

#include <optional>
#include <span>
#include <vector>

namespace zentyr {

/// What the data objects here share: they only give, in the formats that `offeredFormats` lists in the order of
/// preference, take nothing and tell no one of changes.
class GivingDataObject : public ComObject<IDataObject>
{
public:
    /// The format must be offered, as content, on one of the media that it is offered on.
    STDMETHODIMP QueryGetData(FORMATETC* request) final;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) final;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) final;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) final { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) final { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) final { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) final { return OLE_E_ADVISENOTSUPPORTED; }

protected:
    GivingDataObject() = default;

    virtual std::vector<FORMATETC> offeredFormats() const = 0;
};

class DataObject final : public GivingDataObject
{
public:
    /// Formats are listed in the order of their first offer, which receivers take as the order of preference.
    void offer(CLIPFORMAT format, std::span<const std::byte> bytes);
    /// A storage, which a receiver gets a reference to, or has copied into a storage of its own (GetDataHere).
    void offerStorage(CLIPFORMAT format, ComPtr<IStorage> storage);
    bool offers(CLIPFORMAT format) const { return find(format) != nullptr; }

    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;

private:
    struct Offer
    {
        CLIPFORMAT format;
        std::vector<std::byte> bytes;
        ComPtr<IStorage> storage; ///< offered on TYMED_ISTORAGE in place of the bytes
    };

    Offer& entryFor(CLIPFORMAT format);

    const Offer* find(CLIPFORMAT format) const;
    std::vector<FORMATETC> offeredFormats() const override;

    std::vector<Offer> m_offers;
};

/// Whether anyone's data object has the format in global memory.
bool offersGlobalData(IDataObject& data, CLIPFORMAT format);

/// A copy of that block, which may be longer than what was put into it.
std::optional<std::vector<std::byte>> getGlobalData(IDataObject& data, CLIPFORMAT format);

} // namespace zentyr
