// The base of the automation collections: a dual object that is also its own enumerator. It holds no items, but finds
// them again on every call. Collection.h makes it easy to derive from.
#pragma once

#include "support/com/CSDualWrapperObject.h"

#include <cstdint>

namespace zentyr {

class CSCollection : public Implements<CSDualWrapperObject, IEnumVARIANT>
{
    DECLARE_CLASS(CSCollection, CSDualWrapperObject)

public:
    /// The count of a collection whose definition object has gone.
    static constexpr std::int32_t noCount = -1;

    explicit CSCollection(ObjectDocument* owner = nullptr) : Implements(owner) {}

    /// A copy enumerates from the start.
    CSCollection(const CSCollection& other) : Implements(other) {}

    /// A new collection of the same class over the same items.
    virtual ComPtr<CSCollection> createCollection() const = 0;
    virtual std::int32_t getCount() const = 0;
    /// Counts from 1, and is only asked for positions up to the count. Empty if the item cannot be made.
    virtual ComPtr<IDispatch> getItem(std::int32_t position) const = 0;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** clone) override;

protected:
    /// Reads a host's index: E_POINTER without a count, DISP_E_TYPEMISMATCH unless it is an integer, and
    /// DISP_E_BADINDEX unless it lies between 1 and the count.
    HRESULT readPosition(const VARIANT& index, std::int32_t& position) const;

private:
    ULONG remaining() const;

    std::int32_t m_position = 0; ///< How many items the enumerator has passed.
};

} // namespace zentyr
