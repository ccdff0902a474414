// The display effects of one chart item (its shadow, outline, bevel, glow and the like), each as a record of a type
// and seven details, read from and written to the item's attributes of the graph. Other components see the records
// as an automation array of small item-properties objects, one per effect that is on.
//
//     std::vector<ChartItemEffect> effects = readItemEffects(graph, item);
//     effects.push_back({.type = ChartItemEffect::outline});
//     writeItemEffects(graph, item, effects);
#pragma once

#include "framework/ComObject.h"
#include "model/chart/ChartGraphs.h"
#include "interfaces/ChartLibrary.h"

#include <oaidl.h>

#include <array>
#include <cstdint>
#include <vector>

namespace zentyr {

struct ChartItemEffect
{
    /// The attribute that each detail stands for, in the record's order.
    static constexpr std::array<std::int16_t, 7> detailAttributes = {14, 108, 15, 103, 101, 13, 95};

    std::int16_t type = 0;
    std::array<std::int16_t, 7> details = {1, 1, 100, 0, 0, 1, 1};
    bool operator==(const ChartItemEffect&) const = default;
};

/// One record per effect that is on for the item, in the order of the effects' table.
std::vector<ChartItemEffect> readItemEffects(ChartGraph graph, TDGItemAddress item);
/// Switches every effect of the item off, then on again those of the records, with their details. A record of an
/// unknown type is left out.
void writeItemEffects(ChartGraph graph, TDGItemAddress item, const std::vector<ChartItemEffect>& effects);

} // namespace zentyr

/// One effect record, for components outside the chart interface.
struct IChartItemProperties : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE GetItemType(short* type) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetItemType(short type) = 0;
    /// A detail by its place in the record, 0 to 6.
    virtual HRESULT STDMETHODCALLTYPE GetDetail(long index, short* value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDetail(long index, short value) = 0;
};
__CRT_UUID_DECL(IChartItemProperties, 0xe7d4144a, 0xdbc0, 0x48a5, 0xaa, 0xd6, 0x81, 0xfd, 0x6e, 0x10, 0xb7, 0xa5)

namespace zentyr {

/// The effects as an array of item-properties objects (VT_UNKNOWN), which the caller owns.
HRESULT makeItemEffectArray(const std::vector<ChartItemEffect>& effects, SAFEARRAY** array);
/// The records of an array of such objects; E_INVALIDARG for an element that is not one.
HRESULT readItemEffectArray(SAFEARRAY* array, std::vector<ChartItemEffect>& effects);

} // namespace zentyr
