/*
 * Converts a group's specified ranges to and from a two-dimensional SAFEARRAY, the first dimension
 * being the text (name, then condition) and the second the group. Both directions run their array
 * work inside one guard, so that no C++ exception reaches the COM caller. Each builds its whole
 * result locally and hands it over as the last step, so a failure midway leaves the caller's
 * variant or the group's options as they were.
 */
#include "automation/arguments/SpecifiedGroupsArgument.h"

#include "framework/Bstr.h"
#include "framework/SafeArray.h"
#include "framework/Variant.h"
#include "model/groups/RDGroupOptions.h"
#include "model/groups/RDValueRangeList.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"

#include <new>

namespace zentyr {
namespace {

/// Errors that the automation layer raises itself come out as E_OUTOFMEMORY or E_FAIL.
template <class Body>
HRESULT guardedArrayWork(Body&& body)
{
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

} // namespace

HRESULT returnSpecifiedGroups(const RDGroupOptions& options, VARIANT* groups)
{
    return guardedArrayWork([&] {
        const RDValueRangeList* list = options.getSpecifiedGroups();
        const std::size_t count = list ? list->ranges.size() : 0;
        // Without a list the array still has its two rows but no columns, so a host can read its
        // bounds either way.
        const SAFEARRAYBOUND bounds[] = {{2, 0}, {static_cast<ULONG>(count), 0}};
        SafeArray array(VT_BSTR, bounds);
        const SafeArrayData<BSTR> elements = array.data<BSTR>();
        // In a SAFEARRAY the first dimension varies fastest, so a group's two texts lie side by
        // side: group 3 (index 2) has its name at element 4 and its condition at element 5.
        for (std::size_t index = 0; index < count; ++index) {
            RETURN_IF_FAILED(returnBstr(list->ranges[index].groupName, &elements[2 * index]));
            RETURN_IF_FAILED(returnBstr(list->ranges[index].conditionText, &elements[2 * index + 1]));
        }
        *groups = std::move(array).toVariant().detach();
        return S_OK;
    });
}

HRESULT takeSpecifiedGroups(const VARIANT* groups, RDGroupOptions& options)
{
    const VARIANT* given = groups;
    // Script hosts pass a variable as a reference to another variant. One such level is unwrapped
    // here; the array inside may itself be by value or by reference.
    if (given && given->vt == (VT_BYREF | VT_VARIANT)) {
        given = given->pvarVal;
        if (!given || given->vt == VT_EMPTY)
            return E_INVALIDARG;
    }
    if (!given)
        return E_INVALIDARG;
    const VARTYPE type = given->vt & ~VT_BYREF;
    if (type != (VT_ARRAY | VT_VARIANT) && type != (VT_ARRAY | VT_BSTR))
        return E_INVALIDARG;
    SAFEARRAY* array = (given->vt & VT_BYREF) ? (given->pparray ? *given->pparray : nullptr) : given->parray;
    if (!array || SafeArrayGetDim(array) < 2)
        return E_INVALIDARG;
    return guardedArrayWork([&]() -> HRESULT {
        // The bounds are read, not assumed to start at 0, so an array based at 1 works too. Rows
        // after the second are ignored, and an array without columns is refused.
        LONG rowLow = 0, rowHigh = -1, columnLow = 0, columnHigh = -1;
        RETURN_IF_FAILED(SafeArrayGetLBound(array, 1, &rowLow));
        RETURN_IF_FAILED(SafeArrayGetUBound(array, 1, &rowHigh));
        RETURN_IF_FAILED(SafeArrayGetLBound(array, 2, &columnLow));
        RETURN_IF_FAILED(SafeArrayGetUBound(array, 2, &columnHigh));
        if (rowHigh - rowLow < 1 || columnHigh < columnLow)
            return E_INVALIDARG;

        RDValueRangeList list;
        // The new list replaces the whole old one, so the others mode has to be carried over
        // first.
        if (const RDValueRangeList* current = options.getSpecifiedGroups())
            list.othersMode = current->othersMode;
        const auto readText = [&](LONG row, LONG column, std::wstring& text) -> HRESULT {
            LONG at[] = {row, column};
            if ((type & VT_TYPEMASK) == VT_BSTR) {
                BSTR element = nullptr;
                // SafeArrayGetElement gives a copy of the string that the caller owns, hence the
                // SysFreeString below.
                RETURN_IF_FAILED(SafeArrayGetElement(array, at, &element));
                text = element ? element : L"";
                SysFreeString(element);
                return S_OK;
            }
            Variant element;
            RETURN_IF_FAILED(SafeArrayGetElement(array, at, element.put()));
            // An empty variant leaves the text empty: as a name it drops the column, as a
            // condition it is kept as an empty one.
            if (element.vt == VT_EMPTY)
                return S_OK;
            if (!isStringVariant(element))
                return E_INVALIDARG;
            text = getStringFromVariant(element);
            return S_OK;
        };
        for (LONG column = columnLow; column <= columnHigh; ++column) {
            std::wstring name, condition;
            RETURN_IF_FAILED(readText(rowLow, column, name));
            RETURN_IF_FAILED(readText(rowLow + 1, column, condition));
            if (!name.empty())
                list.ranges.emplace_back(std::move(name), std::move(condition));
        }
        options.setSpecifiedGroups(&list);
        return S_OK;
    });
}

} // namespace zentyr
