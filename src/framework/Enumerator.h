// Enumerator implements any IEnumXxx interface over a snapshot of its elements, which its clones share.
#pragma once

#include "framework/ComObject.h"
#include "framework/Variant.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace zentyr {

/// `Element` is an owner, such as Variant or ComPtr: a client receives what a copy's `detach` gives.
template <class Interface, class Element>
class Enumerator final : public ComObject<Interface>
{
public:
    using Elements = std::vector<Element>;
    using Item = decltype(std::declval<Element>().detach());

    explicit Enumerator(Elements elements) : m_elements(std::make_shared<const Elements>(std::move(elements))) {}

    Enumerator(std::shared_ptr<const Elements> elements, std::size_t position)
        : m_elements(std::move(elements)), m_position(position)
    {}

    HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* items, ULONG* fetched) override
    {
        if (fetched)
            *fetched = 0;
        if (!items || (!fetched && count > 1))
            return E_INVALIDARG;
        return comBoundary([&] {
            // Copied first, so that a failure leaves the client nothing to free.
            const auto first = m_elements->begin() + static_cast<std::ptrdiff_t>(m_position);
            Elements copies(first, first + static_cast<std::ptrdiff_t>(available(count)));
            std::ranges::transform(copies, items, [](Element& copy) { return copy.detach(); });
            if (fetched)
                *fetched = static_cast<ULONG>(copies.size());
            return Skip(count);
        });
    }

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override
    {
        const std::size_t skipped = available(count);
        m_position += skipped;
        return skipped == count ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(Interface** clone) override
    {
        return comBoundary([&] { return makeComObject<Enumerator>(m_elements, m_position).copyTo(clone); });
    }

private:
    std::size_t available(ULONG wanted) const { return std::min<std::size_t>(wanted, m_elements->size() - m_position); }

    std::shared_ptr<const Elements> m_elements;
    std::size_t m_position = 0;
};

using VariantEnumerator = Enumerator<IEnumVARIANT, Variant>;

} // namespace zentyr
