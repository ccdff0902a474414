// Collection is the base of a collection class. It brings `_NewEnum` and `Count`; the class says what its items are,
// and must be copyable, a copy being a new collection over the same items.
//
//     class CMAreas final : public Collection<CMAreas, IAreas> {
//     public:
//         std::int32_t getCount() const override { return definition().countAreas(); }
//         ComPtr<IDispatch> getItem(std::int32_t position) const override { return area(position).getProxyDispatch(); }
//         STDMETHODIMP get_Item(VARIANT index, IArea** area) override { return itemAt(index, area); }
//     };
#pragma once

#include "support/com/CSCollection.h"

namespace zentyr {

template <class Derived, class Interface, class... Others>
class Collection : public Dual<CSCollection, Interface, Others...>
{
public:
    explicit Collection(ObjectDocument* owner = nullptr) : Dual<CSCollection, Interface, Others...>(owner) {}

    ComPtr<CSCollection> createCollection() const override
    {
        return makeComObject<Derived>(static_cast<const Derived&>(*this));
    }

    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** enumerator) override
    {
        return this->answer(enumerator, [&] { return createCollection(); });
    }

    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override
    {
        return this->call(count, [&] {
            const std::int32_t items = this->getCount();
            return items == CSCollection::noCount ? E_POINTER : returnValue(items, count);
        });
    }

protected:
    /// The body of an `Item` that takes a position.
    template <class Item>
    HRESULT itemAt(const VARIANT& index, Item** result) const noexcept
    {
        return this->call(result, [&] {
            std::int32_t position = 0;
            RETURN_IF_FAILED(this->readPosition(index, position));
            const ComPtr<IDispatch> item = this->getItem(position);
            return item ? returnValue(item, result) : E_OUTOFMEMORY;
        });
    }

    template <class Item>
    HRESULT itemAt(LONG index, Item** result) const noexcept
    {
        return itemAt(Variant(index), result);
    }
};

} // namespace zentyr
