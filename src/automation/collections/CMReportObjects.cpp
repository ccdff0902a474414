/*
 * Finds a section's report objects by position or by name and returns their automation objects.
 * Each call goes from the held ISection to the section behind it; when that is gone, the count is
 * noCount and Item and Parent answer E_POINTER. Item turns both kinds of index into a position and
 * checks it, so that getItem can rely on its range.
 */
#include "automation/collections/CMReportObjects.h"

#include "model/areas/RDSection.h"
#include "support/com/CSProxy.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

namespace zentyr {

CMReportObjects::CMReportObjects(ObjectDocument* document, ISection& section)
    : Collection(document), m_section(&section)
{}

RDSection* CMReportObjects::section() const
{
    return getProxiedObject<RDSection>(m_section.get());
}

std::int32_t CMReportObjects::getCount() const
{
    const RDSection* owner = section();
    return owner ? static_cast<std::int32_t>(owner->getObjectCount()) : noCount;
}

ComPtr<IDispatch> CMReportObjects::getItem(std::int32_t position) const
{
    // The section must still exist and the position lie within 1 to getCount().
    return section()->getObjectAt(static_cast<std::size_t>(position) - 1)->getProxyDispatch();
}

HRESULT CMReportObjects::get_Item(VARIANT index, IDispatch** result)
{
    return call(result, [&]() -> HRESULT {
        const RDSection* owner = section();
        if (!owner)
            return E_POINTER;
        // Neither a position nor a name: no object, rather than a type mismatch.
        std::int32_t position = -1;
        if (isIntegerVariant(index)) {
            position = getIntegerFromVariant(index);
        } else if (isStringVariant(index)) {
            const std::wstring name = getStringFromVariant(index);
            // Case is ignored and the first match ends the loop: of two objects named alike, the
            // one with the lower position is found.
            for (std::size_t each = 0; each < owner->getObjectCount() && position == -1; ++each) {
                if (compareStringsEx(NORM_IGNORECASE, owner->getObjectAt(each)->getName(), name) == CSTR_EQUAL)
                    position = static_cast<std::int32_t>(each) + 1;
            }
        }
        // An unmatched name leaves -1, which fails here as 0 does.
        if (position < 1 || position > getCount())
            return DISP_E_BADINDEX;
        return returnValue(getItem(position), result);
    });
}

HRESULT CMReportObjects::get_Parent(ISection** result)
{
    return call(result, [&]() -> HRESULT {
        return section() ? m_section->QueryInterface(__uuidof(ISection), reinterpret_cast<void**>(result)) : E_POINTER;
    });
}

} // namespace zentyr
