#include "framework/DataObject.h"

#include "framework/Enumerator.h"

#include <algorithm>

namespace zentyr {
namespace {

FORMATETC inGlobalMemory(CLIPFORMAT format)
{
    return {.cfFormat = format, .ptd = nullptr, .dwAspect = DVASPECT_CONTENT, .lindex = -1, .tymed = TYMED_HGLOBAL};
}

struct ListedFormat
{
    FORMATETC format;

    FORMATETC detach() const { return format; }
};

} // namespace

DataObject::Offer& DataObject::entryFor(CLIPFORMAT format)
{
    auto entry = std::ranges::find(m_offers, format, &Offer::format);
    if (entry == m_offers.end())
        entry = m_offers.insert(entry, {format, {}, nullptr});
    return *entry;
}

void DataObject::offer(CLIPFORMAT format, std::span<const std::byte> bytes)
{
    Offer& entry = entryFor(format);
    entry.bytes.assign(bytes.begin(), bytes.end());
    entry.storage = nullptr;
}

void DataObject::offerStorage(CLIPFORMAT format, ComPtr<IStorage> storage)
{
    Offer& entry = entryFor(format);
    entry.bytes.clear();
    entry.storage = std::move(storage);
}

const DataObject::Offer* DataObject::find(CLIPFORMAT format) const
{
    const auto entry = std::ranges::find(m_offers, format, &Offer::format);
    return entry != m_offers.end() ? &*entry : nullptr;
}

HRESULT DataObject::GetData(FORMATETC* request, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    *medium = {};
    RETURN_IF_FAILED(QueryGetData(request));

    const Offer& offer = *find(request->cfFormat);
    if (offer.storage) {
        // The receiver releases the medium, and with it this reference.
        medium->tymed = TYMED_ISTORAGE;
        medium->pstg = ComPtr(offer.storage).detach();
        return S_OK;
    }
    const std::vector<std::byte>& bytes = offer.bytes;
    // A block of no bytes cannot be locked.
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, std::max<SIZE_T>(bytes.size(), 1)));
    if (const LockedGlobal block(memory.get()); block)
        std::ranges::copy(bytes, block.get());
    else
        return E_OUTOFMEMORY;

    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = memory.detach();
    return S_OK;
}

HRESULT DataObject::GetDataHere(FORMATETC* request, STGMEDIUM* medium)
{
    if (!medium)
        return E_INVALIDARG;
    RETURN_IF_FAILED(QueryGetData(request));
    const Offer& offer = *find(request->cfFormat);
    if (!offer.storage || medium->tymed != TYMED_ISTORAGE || !medium->pstg)
        return DV_E_TYMED;
    return offer.storage->CopyTo(0, nullptr, nullptr, medium->pstg);
}

std::vector<FORMATETC> DataObject::offeredFormats() const
{
    std::vector<FORMATETC> formats;
    for (const Offer& entry : m_offers) {
        FORMATETC format = inGlobalMemory(entry.format);
        if (entry.storage)
            format.tymed = TYMED_ISTORAGE;
        formats.push_back(format);
    }
    return formats;
}

HRESULT GivingDataObject::QueryGetData(FORMATETC* request)
{
    if (!request)
        return E_INVALIDARG;
    const std::vector<FORMATETC> formats = offeredFormats();
    const auto offered = std::ranges::find(formats, request->cfFormat, &FORMATETC::cfFormat);
    if (offered == formats.end())
        return DV_E_FORMATETC;
    if (request->dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    return (request->tymed & offered->tymed) ? S_OK : DV_E_TYMED;
}

HRESULT GivingDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats)
        return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;

    return comBoundary([&] {
        std::vector<ListedFormat> listed;
        for (const FORMATETC& offered : offeredFormats())
            listed.push_back({offered});
        return makeComObject<Enumerator<IEnumFORMATETC, ListedFormat>>(std::move(listed)).copyTo(formats);
    });
}

HRESULT GivingDataObject::GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical)
{
    if (!request || !canonical)
        return E_INVALIDARG;
    *canonical = *request;
    canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

bool offersGlobalData(IDataObject& data, CLIPFORMAT format)
{
    FORMATETC request = inGlobalMemory(format);
    return data.QueryGetData(&request) == S_OK;
}

std::optional<std::vector<std::byte>> getGlobalData(IDataObject& data, CLIPFORMAT format)
{
    FORMATETC request = inGlobalMemory(format);
    STGMEDIUM medium{};
    if (FAILED(data.GetData(&request, &medium)))
        return std::nullopt;
    const ScopeExit release([&] { ReleaseStgMedium(&medium); });

    const LockedGlobal block(medium.tymed == TYMED_HGLOBAL ? medium.hGlobal : nullptr);
    if (!block)
        return std::nullopt;
    return std::vector(block.span().begin(), block.span().end());
}

} // namespace zentyr
