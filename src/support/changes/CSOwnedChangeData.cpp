/*
 * Passes a request for the changed object on to the owner, whose proxy interface it queries by a
 * fixed identifier.
 */
#include "support/changes/CSOwnedChangeData.h"

namespace zentyr {
namespace {

constexpr IID reportObjectId{0xAF376808, 0x6120, 0x4E28, {0x96, 0xDD, 0x63, 0xFD, 0x2D, 0xC2, 0x7B, 0x7A}};

} // namespace

HRESULT CSOwnedChangeData::getReportObject(IReportObject** object)
{
    const auto result = reinterpret_cast<void**>(object);
    return call(result, [&] { return m_owner.queryProxyInterface(reportObjectId, result); });
}

} // namespace zentyr
