/*
 * Enumerates a collection by position and checks the indexes that hosts pass in. The one piece of
 * state is the number of items passed; count and items are asked of the derived class on each
 * call, so Next and Skip follow a collection that shrinks or grows between calls.
 */
#include "support/com/CSCollection.h"

#include "support/com/VariantArguments.h"

#include <algorithm>
#include <span>

namespace zentyr {

HRESULT CSCollection::Next(ULONG count, VARIANT* items, ULONG* fetched)
{
    if (!fetched && count > 1)
        return E_INVALIDARG;
    ULONG unasked = 0;
    ULONG& stored = fetched ? *fetched : unasked;
    stored = 0;
    if (!items)
        return E_POINTER;
    // Clears the whole array first, so slots beyond the last stored item read as VT_EMPTY.
    std::ranges::fill(std::span(items, count), VARIANT{});

    return call([&] {
        while (stored < count && remaining() > 0) {
            // Positions count from 1, so m_position 0 asks for item 1. An item that cannot be made
            // still counts as passed.
            const ComPtr<IDispatch> item = getItem(++m_position);
            if (!item)
                return E_UNEXPECTED;
            items[stored++] = Variant(item.get()).detach();
        }
        return stored == count ? S_OK : S_FALSE;
    });
}

HRESULT CSCollection::Skip(ULONG count)
{
    return call([&] {
        const ULONG skipped = std::min(count, remaining());
        m_position += static_cast<std::int32_t>(skipped);
        return skipped == count ? S_OK : S_FALSE;
    });
}

HRESULT CSCollection::Reset()
{
    return call([&] { m_position = 0; });
}

HRESULT CSCollection::Clone(IEnumVARIANT** clone)
{
    return call(clone, [&] {
        const ComPtr<CSCollection> collection = createCollection();
        return collection ? collection.copyTo(clone) : E_OUTOFMEMORY;
    });
}

HRESULT CSCollection::readPosition(const VARIANT& index, std::int32_t& position) const
{
    const std::int32_t count = getCount();
    if (count == noCount)
        return E_POINTER;
    if (!isIntegerVariant(index))
        return DISP_E_TYPEMISMATCH;
    position = getIntegerFromVariant(index);
    return position >= 1 && position <= count ? S_OK : DISP_E_BADINDEX;
}

ULONG CSCollection::remaining() const
{
    // Items may have been deleted since the last call.
    const std::int32_t count = getCount();
    // With 5 passed and 3 left the result is 0, not a wrapped unsigned number; noCount gives 0
    // too.
    return count > m_position ? static_cast<ULONG>(count - m_position) : 0;
}

} // namespace zentyr
