/*
 * Moves the effects of a chart item between attributes of the library's graph, ChartItemEffect
 * records and a SAFEARRAY of COM objects that a caller can edit. One table ties each effect type
 * to its switch and to the attributes of its details; reading and writing the graph both follow
 * it, which keeps the two directions in step. An edit can run through all four functions: read the
 * effects, make the array, read the array back, write the effects.
 */
#include "model/chart/ChartItemProperties.h"

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"

#include <algorithm>
#include <optional>

namespace zentyr {
namespace {

// Details by their place in the record.
enum Detail : std::size_t {
    // The places are also the indices that GetDetail and SetDetail take, from detail14 at 0 to
    // detail95 at 6, so reordering them changes what callers of the COM interface see.
    detail14,
    detail108,
    detail15,
    detail103,
    detail101,
    detail13,
    detail95,
};

/// An effect: the switch that is on for it (or the value of the shared switch 643), and the details it keeps.
struct EffectRow
{
    // Not the row's position: type 4 stands third in the table, so rows are found by searching for
    // the type.
    std::int16_t type;
    std::int16_t switchAttribute;
    // Compared as a whole and not bit by bit: a shared switch that holds 3 matches neither the row
    // for 1 nor the row for 2. An item can therefore show at most one of the effects that share
    // 643.
    std::int16_t switchValue;
    std::vector<std::pair<std::int16_t, Detail>> details; ///< attribute, and the place it is kept in
};

constexpr std::int16_t sharedSwitch = 643;

const std::vector<EffectRow>& effectRows()
{
    // Built on the first call and kept. The order of the rows is the order in which
    // readItemEffects returns the effects, and so that of the array made from them.
    static const std::vector<EffectRow> rows = {
        {0, 109, 1, {{13, detail13}}},
        {1, 111, 1, {{13, detail13}}},
        // This one keeps attribute 14 in the place of 108.
        {4, 110, 1, {{95, detail95}, {14, detail108}, {13, detail13}}},
        {2, 98, 1, {{13, detail13}}},
        {3, 99, 1, {{15, detail15}, {13, detail13}}},
        {5, 104, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {6, 105, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {7, 106, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {8, 102, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {9, sharedSwitch, 32, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {10, sharedSwitch, 16, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {11, sharedSwitch, 2, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {12, sharedSwitch, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {13, sharedSwitch, 8, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {14, sharedSwitch, 4, {{15, detail15}, {103, detail103}, {101, detail101}, {13, detail13}}},
        {15, 107, 1, {{15, detail15}, {103, detail103}, {101, detail101}, {108, detail108}, {13, detail13}}},
    };
    return rows;
}

// Holds the switch of every row, 643 once for its six rows. A row with a new switch needs it added
// here too, or writeItemEffects could no longer turn that effect off.
constexpr std::array<std::int16_t, 11> switchAttributes = {109, 110, 111, 98,  99,          104,
                                                           105, 106, 102, 107, sharedSwitch};

std::int16_t readWord(ChartGraph graph, TDGItemAddress item, std::int16_t attribute)
{
    // Starts as zeros, so an attribute that the library does not fill in reads as 0. No row has 0
    // as its switch value, so such an effect counts as off.
    TDGAttrValue value{};
    GetGraphAttr(graph, itemLayer, attribute, item.objectId, item.series, item.group, &value);
    return value.s[0];
}

void writeWord(ChartGraph graph, TDGItemAddress item, std::int16_t attribute, std::int16_t word)
{
    TDGAttrValue value{};
    // The library takes the whole value back, so it is read first and only its first word
    // replaced; otherwise the remaining words would be overwritten with zeros.
    GetGraphAttr(graph, itemLayer, attribute, item.objectId, item.series, item.group, &value);
    value.s[0] = word;
    SetGraphAttr(graph, itemLayer, attribute, item.objectId, item.series, item.group, &value);
}

class ItemProperties final : public ComObject<IChartItemProperties>
{
public:
    // Holds a copy, so a caller's edits reach the graph only once the array is read back and its
    // effects are written.
    explicit ItemProperties(const ChartItemEffect& effect) : m_effect(effect) {}

    HRESULT STDMETHODCALLTYPE GetItemType(short* type) override
    {
        if (!type)
            return E_POINTER;
        *type = m_effect.type;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetItemType(short type) override
    {
        // Takes any number; writeItemEffects later passes over a type that has no row.
        m_effect.type = type;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDetail(long index, short* value) override
    {
        if (!value)
            return E_POINTER;
        if (index < 0 || index >= static_cast<long>(m_effect.details.size()))
            return E_INVALIDARG;
        *value = m_effect.details[static_cast<std::size_t>(index)];
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetDetail(long index, short value) override
    {
        // Tested while still signed: cast first, -1 would turn into a huge index.
        if (index < 0 || index >= static_cast<long>(m_effect.details.size()))
            return E_INVALIDARG;
        m_effect.details[static_cast<std::size_t>(index)] = value;
        return S_OK;
    }

private:
    ChartItemEffect m_effect;
};

} // namespace

std::vector<ChartItemEffect> readItemEffects(ChartGraph graph, TDGItemAddress item)
{
    std::vector<ChartItemEffect> effects;
    for (const EffectRow& row : effectRows()) {
        if (readWord(graph, item, row.switchAttribute) != row.switchValue)
            continue;
        // Places that the row does not name keep what a new record starts with.
        ChartItemEffect effect{.type = row.type};
        for (const auto& [attribute, place] : row.details)
            effect.details[place] = readWord(graph, item, attribute);
        effects.push_back(effect);
    }
    return effects;
}

void writeItemEffects(ChartGraph graph, TDGItemAddress item, const std::vector<ChartItemEffect>& effects)
{
    // Effects missing from the list have to go off, so every switch is cleared before any is set.
    // Their detail attributes stay in the graph as they were.
    for (const std::int16_t attribute : switchAttributes)
        writeWord(graph, item, attribute, 0);
    for (const ChartItemEffect& effect : effects) {
        const auto row = std::ranges::find(effectRows(), effect.type, &EffectRow::type);
        if (row == effectRows().end())
            continue;
        // Later effects win where attributes are shared: type 9 followed by type 10 leaves 16 in
        // attribute 643, and attribute 13, which every row has, keeps the detail of the last
        // effect written.
        writeWord(graph, item, row->switchAttribute, row->switchValue);
        for (const auto& [attribute, place] : row->details)
            writeWord(graph, item, attribute, effect.details[place]);
    }
}

HRESULT makeItemEffectArray(const std::vector<ChartItemEffect>& effects, SAFEARRAY** array)
{
    if (!array)
        return E_POINTER;
    return comBoundary([&] {
        *array = SafeArrayCreateVector(VT_UNKNOWN, 0, static_cast<ULONG>(effects.size()));
        if (!*array)
            return E_OUTOFMEMORY;
        for (LONG i = 0; i < static_cast<LONG>(effects.size()); ++i) {
            const ComPtr<ItemProperties> object = makeComObject<ItemProperties>(effects[static_cast<std::size_t>(i)]);
            // SafeArrayPutElement adds a reference of its own for an element of VT_UNKNOWN, so the
            // object lives on when the local pointer lets go at the end of the turn.
            const HRESULT put = SafeArrayPutElement(*array, &i, object->identity());
            if (FAILED(put)) {
                // Destroying the array also releases the objects already put in it; the null keeps
                // the caller from using or freeing it again.
                SafeArrayDestroy(*array);
                *array = nullptr;
                return put;
            }
        }
        return S_OK;
    });
}

HRESULT readItemEffectArray(SAFEARRAY* array, std::vector<ChartItemEffect>& effects)
{
    // Cleared even when the array is then refused. A failure at a later element leaves the effects
    // read before it in the list, so the list is complete only with S_OK.
    effects.clear();
    VARTYPE type = VT_EMPTY;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_UNKNOWN)
        return E_INVALIDARG;
    // Starts as an empty range, so the loop does not run if the bounds cannot be read. The lower
    // bound is asked for because a SAFEARRAY need not start at 0.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(array, 1, &lower);
    SafeArrayGetUBound(array, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        ComPtr<IUnknown> element;
        if (FAILED(SafeArrayGetElement(array, &i, element.put())) || !element)
            return E_INVALIDARG;
        ComPtr<IChartItemProperties> properties;
        // Asks for the interface and does not assume the class made above, so a caller may put in
        // objects of its own that implement it.
        if (FAILED(element->QueryInterface(__uuidof(IChartItemProperties), properties.putVoid())))
            return E_INVALIDARG;
        ChartItemEffect effect;
        properties->GetItemType(&effect.type);
        for (std::size_t d = 0; d < effect.details.size(); ++d)
            properties->GetDetail(static_cast<long>(d), &effect.details[d]);
        effects.push_back(effect);
    }
    return S_OK;
}

} // namespace zentyr
