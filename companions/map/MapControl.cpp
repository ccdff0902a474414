/*
 * Serves the map control and the objects that hosts reach from it through IDispatch by member
 * number; a call passes from DispatchObject::Invoke to the object's own invoke. The control and
 * its layer, data-set and theme objects share one MapState. They name a layer by its id and a data
 * set or theme by its index, and look it up again at each call, since the map may have changed
 * meanwhile. Filling a data set goes the other way: the control asks the host's event sinks for
 * rows, picks a layer from their keys when none was named, and gives the rows to that layer's
 * regions.
 */
#include "companions/map/MapControl.h"

#include "companions/map/DispatchCalls.h"
#include "companions/map/MapCoordSys.h"
#include "companions/map/MapInPlace.h"
#include "companions/map/MapPainter.h"
#include "companions/map/MapThemeEditor.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zentyr::map {

// Hosts create the objects by these ids, and DllExports.cpp both registers them and looks a
// requested class up among them, so changing one digit breaks the creation of that object in
// existing hosts.
const CLSID controlClassId = {0xBB5C2B23, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
const CLSID fieldListClassId = {0xBB5C2B25, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
const CLSID rectangleClassId = {0xBB5C2B27, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
const CLSID pointClassId = {0xBB5C2B2A, 0xF30E, 0x11D0, {0x9D, 0xB6, 0x00, 0xAA, 0x00, 0xA4, 0x78, 0xBC}};
const CLSID coordSysClassId = {0x49EB5383, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
const CLSID datumClassId = {0x49EB5385, 0xBFFB, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
const CLSID affineClassId = {0xDE279C63, 0xDCDF, 0x11D0, {0x93, 0x4C, 0x00, 0xAA, 0x00, 0x46, 0x03, 0xB3}};
// {6F1D2C41-8B7A-4E4B-9C11-5A0E3D7B2A91}
const IID controlEventsId = {0x6F1D2C41, 0x8B7A, 0x4E4B, {0x9C, 0x11, 0x5A, 0x0E, 0x3D, 0x7B, 0x2A, 0x91}};

namespace {

// --- Small value objects ----------------------------------------------------------------------------------------

class FieldList final : public DispatchObject
{
public:
    // Runs in parallel with indices: adding appends to both and removing all empties both, so
    // entry i of one belongs to entry i of the other. ThemeList relies on this when it reads them
    // side by side.
    std::vector<std::wstring> names;
    /// The data-set field that each entry names by its number (from 1); 0 for an entry given by name.
    std::vector<int> indices;

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: // count
            return answer(call, static_cast<long>(names.size()));
        case 2:
        case 3:
        case 4:
        case 5: { // add (source field by name or number, name, aggregation, type)
            const VARIANT* source = call.argument(0);
            // A source that is present and is no string counts as a number; a missing one goes to
            // the other branch, where stringArgument refuses it. So add (3, "Sales") stores Sales
            // with index 3, and add ("Sales") stores Sales with index 0.
            if (source && !isMissing(*source) && dereference(*source).vt != VT_BSTR) {
                const int index = intArgument(call, 0);
                if (index < 1)
                    refuse(L"Fields are numbered from 1.", DISP_E_BADINDEX);
                const VARIANT* name = call.argument(1);
                // An entry added by number may have an empty name, since its number identifies it.
                // The name is read before either list grows, so a refused argument leaves both of
                // equal length.
                names.push_back(name && !isMissing(*name) ? stringArgument(call, 1) : L"");
                indices.push_back(index);
            } else {
                names.push_back(stringArgument(call, 0));
                indices.push_back(0);
            }
            return S_OK;
        }
        case 6: // remove all
            names.clear();
            indices.clear();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

class MapPointObject final : public DispatchObject
{
public:
    MapPoint point;

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return property(call, point.x);
        case 2: return property(call, point.y);
        case 3: // set (x, y)
            // Both coordinates are read before the point changes, so a refused second one leaves
            // the old point.
            point = {doubleArgument(call, 0), doubleArgument(call, 1)};
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

class MapRectangleObject final : public DispatchObject
{
public:
    MapBounds bounds;

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return property(call, bounds.left);
        case 2: return property(call, bounds.top);
        case 3: return property(call, bounds.right);
        case 4: return property(call, bounds.bottom);
        case 7: // set (x1, y1, x2, y2)
            // The corners may come in either order: set (10, 5, 2, 8) gives left 2, top 5, right
            // 10 and bottom 8. Top is thus the smaller y. The single members above store what they
            // are given without such ordering.
            bounds = {std::min(doubleArgument(call, 0), doubleArgument(call, 2)),
                      std::min(doubleArgument(call, 1), doubleArgument(call, 3)),
                      std::max(doubleArgument(call, 0), doubleArgument(call, 2)),
                      std::max(doubleArgument(call, 1), doubleArgument(call, 3))};
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

/// The objects that the control answers with and that hosts only pass on or set: the fonts of text parts, which keep
/// nothing.
class PlainObject final : public DispatchObject
{
public:
    // Static and public so that the title and legend objects can fall back on it for members that
    // they do not handle themselves. A put is accepted and dropped, so a later read still answers
    // 0.
    static HRESULT answerPlain(const Call& call)
    {
        if (call.isPut())
            return S_OK;
        // A symbol's font (12) and a legend text part's font (11) are objects in their turn.
        if (call.member == 11 || call.member == 12)
            return answerObject(call, makeComObject<PlainObject>().get());
        return answer(call, 0L);
    }

protected:
    HRESULT invoke(const Call& call) override { return answerPlain(call); }
};

/// The map's title: its font (3), whose name (0) and size in points (2) the title is drawn in.
class TitleObject final : public DispatchObject
{
public:
    explicit TitleObject(State state) : m_state(std::move(state)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        // A new font object is made for each read, yet its settings last, since they are in the
        // shared state and not in the object.
        if (call.member == 3 && !call.isPut())
            return answerObject(call, makeComObject<TitleFont>(m_state).get());
        return PlainObject::answerPlain(call);
    }

private:
    class TitleFont final : public DispatchObject
    {
    public:
        explicit TitleFont(State state) : m_state(std::move(state)) {}

    protected:
        HRESULT invoke(const Call& call) override
        {
            switch (call.member) {
            case 0: return property(call, m_state->titleFont);
            case 2:
                // The size is checked before property stores it, so a size of 0 or less leaves the
                // old one. A read skips the check.
                if (call.isPut() && !(doubleArgument(call, call.count() - 1) > 0))
                    refuse(L"A font has a size.", DISP_E_OVERFLOW);
                return property(call, m_state->titlePoints);
            }
            return PlainObject::answerPlain(call);
        }

    private:
        State m_state;
    };

    State m_state;
};

// The rectangle is a snapshot that holds a copy of the bounds: a host that changes it changes
// nothing on the map until it sets the rectangle as the control's view (member 29).
ComPtr<MapRectangleObject> makeRectangle(const MapBounds& bounds)
{
    auto made = makeComObject<MapRectangleObject>();
    made->bounds = bounds;
    return made;
}

// --- Layers ------------------------------------------------------------------------------------------------------

/// A layer of the map as the control's objects name it: it follows the layer when others are put before it, and is
/// gone with it.
class LayerRef
{
public:
    // Takes the id of the layer that is at the index now, because indices shift when a layer is
    // inserted before it.
    LayerRef(const MapState& state, std::size_t index)
        : m_id(index < state.layers.size() ? state.layers[index].id() : 0)
    {}

    /// The layer's place now; none once it has gone.
    std::optional<std::size_t> index(const MapState& state) const
    {
        // Searched at each use: a layer that was at 0 when the object was made is found at 1 after
        // another has been put before it.
        for (std::size_t i = 0; i < state.layers.size(); ++i)
            if (state.layers[i].id() == m_id)
                return i;
        return std::nullopt;
    }

private:
    std::uint64_t m_id;
};

class RegionObject final : public DispatchObject
{
public:
    // m_layer is built from *m_state and not from the parameter, which has been moved from by
    // then. This needs m_state to be declared before m_layer, since members are initialised in the
    // order of their declaration; RegionList and LayerObject depend on the same order.
    RegionObject(State state, std::size_t layer, std::size_t region)
        : m_state(std::move(state)), m_layer(*m_state, layer), m_region(region)
    {}

    // Counted from 0, while the host sees the row counted from 1 (member 1).
    std::size_t row() const { return m_region; }
    /// The region itself; none once its layer has gone.
    const MapRegion* region() const
    {
        const std::optional<std::size_t> layer = m_layer.index(*m_state);
        if (!layer || m_region >= m_state->layers[*layer].regions().size())
            return nullptr;
        // Points into the layer's own list of regions, so the pointer holds only until layers or
        // regions are added or removed. It has to be used within the call that asked for it.
        return &m_state->layers[*layer].regions()[m_region];
    }
    /// The region's bounds; none once its layer has gone.
    MapBounds bounds() const
    {
        const MapRegion* found = region();
        return found ? found->bounds : MapBounds{};
    }

protected:
    HRESULT invoke(const Call& call) override
    {
        // Tested before the member is looked at, which is what lets the key below dereference the
        // layer's index without a test of its own.
        const MapRegion* found = region();
        if (!found)
            refuse(L"The region is no longer on the map.");
        switch (call.member) {
        case 1: // the region's row in the layer
            return answer(call, static_cast<long>(m_region + 1));
        case 17: // key: as the data named the region
            return answerText(call, m_state->regionKey(*m_layer.index(*m_state), m_region));
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    LayerRef m_layer;
    std::size_t m_region;
};

class RegionList final : public DispatchObject
{
public:
    RegionList(State state, std::size_t layer) : m_state(std::move(state)), m_layer(*m_state, layer) {}

    // Filled by member 9 of this list and by member 29 of the layer. The region objects outlive
    // their layer, so the count (1) still includes regions whose layer has gone, while listed()
    // leaves them out.
    std::vector<ComPtr<RegionObject>> regions;

    /// The regions listed that are still on the map.
    std::vector<const MapRegion*> listed() const
    {
        std::vector<const MapRegion*> found;
        for (const auto& region : regions)
            if (const MapRegion* each = region->region())
                found.push_back(each);
        return found;
    }

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(regions.size()));
        case 8: { // the bounds of the regions listed
            MapBounds bounds;
            for (const auto& region : regions)
                bounds.include(region->bounds());
            return answerObject(call, makeRectangle(bounds).get());
        }
        case 9: { // add the layer's region of that name, once; a name that none has adds nothing
            const std::optional<std::size_t> layer = m_layer.index(*m_state);
            if (!layer)
                refuse(L"The layer is no longer on the map.");
            // The name is looked up in the list's own layer; findRegion answers a negative number
            // when no region has it.
            const int found = m_state->layers[*layer].findRegion(stringArgument(call, 0));
            if (found < 0)
                return S_OK;
            const auto region = static_cast<std::size_t>(found);
            // Comparing rows is enough, because members 9 and 29 fill a list from a single layer.
            if (std::none_of(regions.begin(), regions.end(),
                             [&](const auto& listed) { return listed->row() == region; }))
                regions.push_back(makeComObject<RegionObject>(m_state, *layer, region));
            return S_OK;
        }
        case 2:
        case 6: {
            // Members 2 and 6 are the same access, counted from 1: index 1 is regions[0]. The
            // lower bound is tested first, since the cast would turn a negative index into a huge
            // one.
            const std::int32_t index = intArgument(call, 0);
            if (index < 1 || static_cast<std::size_t>(index) > regions.size())
                refuse(L"The index is out of range.", DISP_E_BADINDEX);
            return answerObject(call, regions[static_cast<std::size_t>(index - 1)].get());
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    LayerRef m_layer;
};

/// A region made of the regions of a list, on no layer until a layer takes it (layer method 4).
class CombinedRegion final : public DispatchObject
{
public:
    explicit CombinedRegion(MapRegion made) : region(std::move(made)) {}

    // Held by value and read directly by LayerObject::addRegion, which takes a copy, so one
    // combined region can be added to several layers under different names.
    MapRegion region;

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 8: return answerObject(call, makeRectangle(region.bounds).get());
        case 17: return answerText(call, region.name);
        }
        return DISP_E_MEMBERNOTFOUND;
    }
};

// Reads members 1 and 2 of whatever automation object the host passed, so a point object of the
// host's own serves as well as MapPointObject, whose members 1 and 2 are x and y.
MapPoint pointArgument(const Call& call, UINT place)
{
    const ComPtr<IDispatch> point = dispatchArgument(call, place);
    return {numberProperty(*point, 1), numberProperty(*point, 2)};
}

/// Settings of a layer or its labels that are kept by number; `offset` tells the labels' apart.
class LayerSettings final : public DispatchObject
{
public:
    // The offset is added to the member number to form the key: member 5 is kept under 5 for the
    // layer itself, 1005 for its labels, 2005 for its style and 3005 for the labels' font. The
    // groups stay apart as long as member numbers are below 1000.
    static constexpr int labelsOffset = 1000, styleOffset = 2000, labelFontOffset = 3000;
    static constexpr DISPID labelFont = 6, fontName = 0;

    LayerSettings(State state, std::wstring layer, int offset)
        : m_state(std::move(state)), m_layer(std::move(layer)), m_offset(offset)
    {}

    // Lets LayerObject run some of its own members through this class without handing the host a
    // second object; the result goes straight into the same call.
    HRESULT invokeKept(const Call& call) { return invoke(call); }

protected:
    HRESULT invoke(const Call& call) override
    {
        // The labels' font is an object in its turn, whose settings are kept beside theirs; its name is the face
        // that they are drawn in.
        if (m_offset == labelsOffset && call.member == labelFont && !call.isPut())
            return answerObject(call, makeComObject<LayerSettings>(m_state, m_layer, labelFontOffset).get());
        // The face is text and is kept in a place of its own, so this test has to come before the
        // settings below, which hold numbers.
        if (m_offset == labelFontOffset && call.member == fontName)
            return property(call, m_state->labelFaces[m_layer]);
        // Indexing enters a setting that has no entry yet as 0, so an unset member reads as 0
        // instead of failing. The outer key is the layer's name and not its id, so layers of the
        // same name share their settings.
        double& kept = m_state->layerSettings[m_layer][m_offset + static_cast<int>(call.member)];
        if (call.isPut()) {
            const VARIANT& value = dereference(required(call, call.count() - 1));
            // VARIANT_TRUE is -1, so a Boolean is first turned into 1 or 0. The number is stored
            // after the conversion has succeeded, and a refused value leaves the old one in place.
            const auto number =
                value.vt == VT_BOOL ? std::optional<double>(value.boolVal ? 1 : 0) : variantToDouble(value);
            if (!number)
                refuse(L"", DISP_E_TYPEMISMATCH);
            kept = *number;
            return S_OK;
        }
        return answer(call, kept);
    }

private:
    State m_state;
    std::wstring m_layer;
    int m_offset;
};

class LayerObject final : public DispatchObject
{
public:
    LayerObject(State state, std::size_t layer) : m_state(std::move(state)), m_layer(*m_state, layer) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        // Looked up anew for each call. The index and the layer reference taken from it are good
        // for this call only, since inserting or clearing layers moves them.
        const std::optional<std::size_t> at = m_layer.index(*m_state);
        if (!at)
            refuse(L"The layer is no longer on the map.");
        MapLayer& layer = m_state->layers[*at];
        switch (call.member) {
        case 1: return answerText(call, layer.name());
        case 4: // the file; with arguments, add a region (region, name)
            // The argument count tells the two meanings of member 4 apart: with no arguments the
            // file is answered, and with any the call is an addition, for which both the region
            // and its name are required.
            if (call.count() == 0)
                return answerText(call, nameInModuleFolder(layer.file()));
            return addRegion(call, layer, *at);
        case 26: { // combine the regions of a list (of any layer) into one region, on no layer yet
            // The list has to be an object of this module, since its regions are reached through
            // the C++ class and not through its dispatch members.
            auto* list = ourObject<RegionList>(variantObject(required(call, 0)));
            if (!list)
                refuse(L"", DISP_E_TYPEMISMATCH);
            return answerObject(call, makeComObject<CombinedRegion>(MapRegion::combined(list->listed())).get());
        }
        case 21: // refresh: the layer's bounds from its regions
            layer.refreshBounds();
            return S_OK;
        case 29: { // regions at a point in map coordinates
            auto list = makeComObject<RegionList>(m_state, *at);
            // Regions that overlap at the point are all listed, in the order that regionsAt gives;
            // a point that hits none gives an empty list and not a refusal.
            for (int region : layer.regionsAt(pointArgument(call, 0)))
                list->regions.push_back(makeComObject<RegionObject>(m_state, *at, static_cast<std::size_t>(region)));
            return answerObject(call, list.get());
        }
        case 32: return answerObject(call, makeRectangle(layer.bounds()).get());
        case 27: // a new, empty list of this layer's regions
            return answerObject(call, makeComObject<RegionList>(m_state, *at).get());
        case 5: // labels
            // A settings object carries the layer's name and not a LayerRef, so unlike this object
            // it does not refuse its calls once the layer has gone.
            return answerObject(call,
                                makeComObject<LayerSettings>(m_state, layer.name(), LayerSettings::labelsOffset).get());
        case 9: // style
            return answerObject(call,
                                makeComObject<LayerSettings>(m_state, layer.name(), LayerSettings::styleOffset).get());
        case 2:
        case 3:
        case 6:
        case 7:
        case 8:
        case 10:
        case 11:
        case 13:
        // These members are kept by number alone: offset 0 stores each under its own member
        // number, and reads and puts take the same way.
        case 15: return makeComObject<LayerSettings>(m_state, layer.name(), 0)->invokeKept(call);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    HRESULT addRegion(const Call& call, MapLayer& layer, std::size_t at)
    {
        auto* made = ourObject<CombinedRegion>(variantObject(required(call, 0)));
        if (!made)
            refuse(L"", DISP_E_TYPEMISMATCH);
        // The copy gets the name, and the host's combined region stays as it was. The name is read
        // before the layer changes, so a missing name adds nothing.
        MapRegion region = made->region;
        region.name = stringArgument(call, 1);
        layer.addRegion(std::move(region));
        // The region just added is the layer's last one, so its row is size() - 1, taken after the
        // addition.
        return answerObject(call, makeComObject<RegionObject>(m_state, at, layer.regions().size() - 1).get());
    }

    State m_state;
    LayerRef m_layer;
};

class LayerList final : public DispatchObject
{
public:
    explicit LayerList(State state) : m_state(std::move(state)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(m_state->layers.size()));
        case 4: { // add from file (file, position)
            const std::wstring file = stringArgument(call, 0);
            const VARIANT* position = call.argument(1);
            // An omitted position is passed on as 0.
            const int at = position && !isMissing(*position) ? intArgument(call, 1) : 0;
            if (!m_state->addLayer(file, at))
                refuse(L"The layer file \"" + file + L"\" could not be read.");
            return S_OK;
        }
        case 6: {
            const std::size_t index =
                itemIndex(call, m_state->layers, [](const MapLayer& layer) { return layer.name(); });
            return answerObject(call, makeComObject<LayerObject>(m_state, index).get());
        }
        case 10: { // a new layer of the map's own (name, file, position, kind): no file, no regions yet
            const VARIANT* position = call.argument(2);
            const int at = position && !isMissing(*position) ? intArgument(call, 2) : 0;
            // The object is made from the index that insertLayer answers and not from the position
            // asked for, which may be just the 0 of an omitted argument.
            const std::size_t index = m_state->insertLayer(MapLayer(stringArgument(call, 0)), at);
            return answerObject(call, makeComObject<LayerObject>(m_state, index).get());
        }
        case 14:
            // Data sets are bound to layers by index, so they are cleared together with the
            // layers; otherwise they would name layers that are gone, or later ones that took the
            // same place.
            m_state->layers.clear();
            m_state->dataSets.clear();
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
};

// --- Data sets and themes ---------------------------------------------------------------------------------------

/// Runs one of a theme's editors on a copy of it: while the editor's dialog runs, the host may change the map, and the
/// edit reaches the theme only when the user confirmed it and the theme is still there.
bool editTheme(const State& state, std::size_t dataSet, std::size_t theme, bool (*editor)(HWND, MapTheme&))
{
    MapTheme edited = state->dataSets[dataSet].themes[theme];
    // GetActiveWindow makes this thread's active window the dialog's owner; it is null when the
    // thread has none.
    if (!editor(GetActiveWindow(), edited))
        return false;
    // Both indices are tested again after the dialog, and the theme is reached anew through the
    // state. A reference taken before the dialog could have become invalid when the host changed
    // the lists.
    if (dataSet >= state->dataSets.size() || theme >= state->dataSets[dataSet].themes.size())
        return false;
    state->dataSets[dataSet].themes[theme] = std::move(edited);
    return true;
}

/// Reaches the theme of a data set while both are still on the map.
class ThemeReference
{
public:
    ThemeReference(State state, std::size_t dataSet, std::size_t theme)
        : m_state(std::move(state)), m_dataSet(dataSet), m_theme(theme)
    {}

    // Gives a reference into the data set's list of themes, which holds only until themes or data
    // sets are added or removed, so the objects built on this class ask for it again at each call.
    // The data set's index is tested first, because the second test reads that data set.
    MapTheme& theme() const
    {
        if (m_dataSet >= m_state->dataSets.size() || m_theme >= m_state->dataSets[m_dataSet].themes.size())
            refuse(L"The theme is no longer on the map.");
        return m_state->dataSets[m_dataSet].themes[m_theme];
    }

    const State& state() const { return m_state; }
    std::size_t dataSet() const { return m_dataSet; }
    std::size_t index() const { return m_theme; }

private:
    State m_state;
    std::size_t m_dataSet;
    std::size_t m_theme;
};

/// A text part of a theme's legend: its font (11), whose name (0) is the face that the part is drawn in.
class LegendTextPart final : public DispatchObject
{
public:
    // The part is the legend's member number, 3 to 6, and is also the key under which the theme
    // keeps the part's face and size.
    LegendTextPart(ThemeReference theme, int part) : m_theme(std::move(theme)), m_part(part) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        if (call.member == legendPartFont && !call.isPut())
            return answerObject(call, makeComObject<Font>(m_theme, m_part).get());
        return PlainObject::answerPlain(call);
    }

private:
    static constexpr DISPID legendPartFont = 11, fontName = 0, fontSize = 2;

    class Font final : public DispatchObject
    {
    public:
        Font(ThemeReference theme, int part) : m_theme(std::move(theme)), m_part(part) {}

    protected:
        HRESULT invoke(const Call& call) override
        {
            MapTheme& theme = m_theme.theme(); // refused once the theme has gone
            if (call.member == fontName)
                return property(call, theme.legendFaces[m_part]);
            if (call.member == fontSize)
                return property(call, theme.legendPoints[m_part]);
            return PlainObject::answerPlain(call);
        }

    private:
        ThemeReference m_theme;
        int m_part;
    };

    ThemeReference m_theme;
    int m_part;
};

class LegendObject final : public DispatchObject
{
public:
    LegendObject(State state, std::size_t dataSet, std::size_t theme)
        : m_state(std::move(state)), m_dataSet(dataSet), m_theme(theme)
    {}

protected:
    HRESULT invoke(const Call& call) override
    {
        // Tested before the member is looked at, so once the theme has gone even an unknown member
        // is refused for that reason and not with DISP_E_MEMBERNOTFOUND.
        if (m_dataSet >= m_state->dataSets.size() || m_theme >= m_state->dataSets[m_dataSet].themes.size())
            refuse(L"The theme is no longer on the map.");
        MapTheme& theme = m_state->dataSets[m_dataSet].themes[m_theme];
        switch (call.member) {
        case 2: { // visible
            if (call.isPut()) {
                // Converted before the flag changes, so a value that is no Boolean leaves the
                // legend shown or hidden as it was.
                const auto shown = variantToBool(required(call, call.count() - 1));
                if (!shown)
                    refuse(L"", DISP_E_TYPEMISMATCH);
                theme.legendShown = *shown;
                return S_OK;
            }
            return answer(call, theme.legendShown);
        }
        case 1:
        case 17: return property(call, theme.legendFlags[call.member]); // kept, drawn by no legend
        case 9: return property(call, theme.legendTitle);
        case 10: return property(call, theme.legendSubtitle);
        case 3:
        case 4:
        case 5:
        case 6: // text parts, each with its font
            return answerObject(call, makeComObject<LegendTextPart>(ThemeReference(m_state, m_dataSet, m_theme),
                                                                    static_cast<int>(call.member))
                                          .get());
        case 14: return answer(call, legendFrameWidth);
        case 15: return answer(call, legendFrameHeight);
        case 16: // the legend's editor; true when the user confirmed it
            // The indices are passed and not the reference taken above, since the theme may move
            // or go while the dialog runs.
            return answer(call, editTheme(m_state, m_dataSet, m_theme, runLegendEditor));
        case 20: { // print (HDC, x, y, width, height)
            // The host passes the device context's handle as a number. A double holds whole
            // numbers exactly up to 2 to the power of 53, where a 32-bit integer could not take a
            // larger handle.
            const auto device = reinterpret_cast<HDC>(static_cast<std::intptr_t>(doubleArgument(call, 0)));
            // The control's own print (member 38) goes through the same function; the last
            // argument, true here and false there, tells the legend from the map.
            printOnto(device, *m_state, intArgument(call, 1), intArgument(call, 2), intArgument(call, 3),
                      intArgument(call, 4), true);
            return S_OK;
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    std::size_t m_dataSet;
    std::size_t m_theme;
};

/// The colour of one range: the first and the last are the theme's own, those between run evenly from them.
class RangeStyle final : public DispatchObject
{
public:
    RangeStyle(ThemeReference theme, int range) : m_theme(std::move(theme)), m_range(range) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        MapTheme& theme = m_theme.theme();
        if (call.member != 5)
            return DISP_E_MEMBERNOTFOUND;
        // Worked out at each call, since the host may change the number of ranges after it got
        // this object. With a single range, range 1 is both first and last, and a put sets both
        // colours.
        const bool last = m_range == theme.rangeCount;
        if (call.isPut()) {
            // The lower 24 bits are kept, so -1 becomes 0xFFFFFF.
            const auto colour = static_cast<std::uint32_t>(intArgument(call, call.count() - 1)) & 0xFFFFFF;
            if (m_range == 1)
                theme.lowColour = colour;
            if (last)
                theme.highColour = colour;
            // With 5 ranges, ranges 2 to 4 end here, and neither of the tests above has stored
            // anything for them.
            if (m_range != 1 && !last)
                refuse(L"Only the first and the last range take a colour; those between follow from them.");
            return S_OK;
        }
        // The colours are all that is read from the result, so the limits 0 and 1 serve as well as
        // real data would, and no rows have to be looked at.
        const auto ranges = equalRanges({0, 1}, theme.rangeCount, theme.lowColour, theme.highColour);
        return answer(call, static_cast<long>(ranges[static_cast<std::size_t>(m_range - 1)].colour));
    }

private:
    ThemeReference m_theme;
    int m_range;
};

// A step between the list of ranges and the colour: its one member hands the theme and the range's
// number, counted from 1, on to a RangeStyle.
class RangeObject final : public DispatchObject
{
public:
    RangeObject(ThemeReference theme, int range) : m_theme(std::move(theme)), m_range(range) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        if (call.member != 4)
            return DISP_E_MEMBERNOTFOUND;
        return answerObject(call, makeComObject<RangeStyle>(m_theme, m_range).get());
    }

private:
    ThemeReference m_theme;
    int m_range;
};

class RangeList final : public DispatchObject
{
public:
    explicit RangeList(ThemeReference theme) : m_theme(std::move(theme)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        const MapTheme& theme = m_theme.theme();
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(theme.rangeCount));
        case 0:
        case 2:
        case 6: {
            // The default member (0) and members 2 and 6 are the same access. Ranges count from 1
            // to rangeCount, and the object gets the number as it is; the - 1 for the vector comes
            // later, in RangeStyle.
            const std::int32_t index = intArgument(call, 0);
            if (index < 1 || index > theme.rangeCount)
                refuse(L"The index is out of range.", DISP_E_BADINDEX);
            return answerObject(call, makeComObject<RangeObject>(m_theme, index).get());
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ThemeReference m_theme;
};

class ThemeProperties final : public DispatchObject
{
public:
    explicit ThemeProperties(ThemeReference theme) : m_theme(std::move(theme)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        MapTheme& theme = m_theme.theme();
        switch (call.member) {
        case 1: // how the ranges are drawn up (RangeMethod); one that is not known draws up equal ranges
            return property(call, theme.rangeMethod);
        case 2: { // number of ranges
            if (call.isPut()) {
                // Checked before it is stored: 1 and 64 pass, 0 and 65 are refused, and after a
                // refusal the old count stays.
                const std::int32_t count = intArgument(call, call.count() - 1);
                if (count < 1 || count > 64)
                    refuse(L"A ranged theme has 1 to 64 ranges.", DISP_E_OVERFLOW);
                theme.rangeCount = count;
                return S_OK;
            }
            return answer(call, static_cast<long>(theme.rangeCount));
        }
        case 3: return answerObject(call, makeComObject<RangeList>(m_theme).get());
        case 5:
        case 6:
        case 14:
        case 15:
        case 17: return property(call, theme.flags[call.member]);
        case 11: // size factors of charts and symbols
        case 12: {
            // try_emplace enters the theme's default size only where the factor has no entry yet,
            // and gives the entry either way. Even a read therefore fixes the factor: if
            // defaultSize() would give another value later, this entry no longer follows it.
            double& factor = theme.sizes.try_emplace(static_cast<int>(call.member), theme.defaultSize()).first->second;
            if (call.isPut()) {
                const double value = doubleArgument(call, call.count() - 1);
                // Tested after the entry exists but before it changes, so a refused put leaves the
                // earlier factor, or the default if there was none.
                if (value <= 0)
                    refuse(L"A size factor must be above zero.", DISP_E_OVERFLOW);
                factor = value;
                return S_OK;
            }
            return answer(call, factor);
        }
        case 13: // the symbol of graduated symbols
            return answerObject(call, makeComObject<PlainObject>().get());
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    ThemeReference m_theme;
};

class ThemeObject final : public DispatchObject
{
public:
    ThemeObject(State state, std::size_t dataSet, std::size_t theme)
        : m_state(std::move(state)), m_dataSet(dataSet), m_theme(theme)
    {}

protected:
    HRESULT invoke(const Call& call) override
    {
        if (m_dataSet >= m_state->dataSets.size() || m_theme >= m_state->dataSets[m_dataSet].themes.size())
            refuse(L"The theme is no longer on the map.");
        MapTheme& theme = m_state->dataSets[m_dataSet].themes[m_theme];
        switch (call.member) {
        case 1: return answerText(call, theme.name);
        case 2: return answer(call, static_cast<long>(theme.type));
        case 8: // the theme's editor; true when the user confirmed it
            return answer(call, editTheme(m_state, m_dataSet, m_theme, runThemeEditor));
        // The legend and properties objects get the shared state and the indices and not a copy of
        // the theme, so what they change is seen here and by the editors too.
        case 4: return answerObject(call, makeComObject<LegendObject>(m_state, m_dataSet, m_theme).get());
        case 7:
            return answerObject(call,
                                makeComObject<ThemeProperties>(ThemeReference(m_state, m_dataSet, m_theme)).get());
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    std::size_t m_dataSet;
    std::size_t m_theme;
};

class ThemeList final : public DispatchObject
{
public:
    ThemeList(State state, std::size_t dataSet) : m_state(std::move(state)), m_dataSet(dataSet) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        if (m_dataSet >= m_state->dataSets.size())
            refuse(L"The data set is no longer on the map.");
        MapDataSet& dataSet = m_state->dataSets[m_dataSet];
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(dataSet.themes.size()));
        case 2: { // add (type, fields, name)
            const VARIANT* typeArgument = call.argument(0);
            // An omitted type counts as 0. The number is range-checked before the cast to the
            // enumeration, of which individual is the highest value accepted.
            const int type = typeArgument && !isMissing(*typeArgument) ? intArgument(call, 0) : 0;
            if (type < 0 || type > static_cast<int>(ThemeType::individual))
                refuse(L"There is no theme of that type.", DISP_E_BADINDEX);
            MapTheme theme;
            theme.type = static_cast<ThemeType>(type);
            // Answers the field's number counted from 1, or 0 when no field has the name;
            // isValueField then refuses the 0. Case is ignored, and the first of several equal
            // names wins.
            const auto byName = [&](std::wstring_view name) {
                for (std::size_t i = 0; i < dataSet.fields.size(); ++i)
                    if (_wcsicmp(dataSet.fields[i].c_str(), std::wstring(name).c_str()) == 0)
                        return static_cast<int>(i + 1);
                return 0;
            };
            // Field 1 is the key, so value fields start at 2: for the fields Region, Sales and
            // Costs, 2 and 3 pass and 0, 1 and 4 do not. The test against 2 comes first, since the
            // cast would make a negative number huge.
            const auto isValueField = [&](int field) {
                return field >= 2 && static_cast<std::size_t>(field) <= dataSet.fields.size();
            };
            const VARIANT* field = call.argument(1);
            if (field && !isMissing(*field)) {
                // A host may pass the argument by reference, and the cases below tell its kind
                // from the bare type, so the reference is followed first.
                const VARIANT& chosen = dereference(*field);
                // A field list names the fields that the theme charts; the first is the one that it shows.
                if (auto* list = (chosen.vt == VT_DISPATCH || chosen.vt == VT_UNKNOWN)
                                     ? ourObject<FieldList>(variantObject(chosen))
                                     : nullptr) {
                    for (std::size_t i = 0; i < list->names.size(); ++i) {
                        // An entry's number goes before its name; the name is looked up only where
                        // the number is 0, which is how FieldList marks entries given by name.
                        const int each = list->indices[i] ? list->indices[i] : byName(list->names[i]);
                        if (!isValueField(each))
                            refuse(L"A theme shows the data set's value fields.", DISP_E_BADINDEX);
                        theme.fields.push_back(each);
                    }
                    if (theme.fields.empty())
                        refuse(L"A theme shows at least one field.", E_INVALIDARG);
                    theme.field = theme.fields.front();
                } else if (chosen.vt == VT_BSTR) {
                    theme.field = byName(bstrView(chosen.bstrVal));
                } else {
                    // An object that is no field list of this module ends up here as well, and
                    // intArgument decides whether it can be read as a number.
                    theme.field = intArgument(call, 1);
                }
            }
            // Covers the omitted field too: theme.field then still has the value that MapTheme
            // starts with, and that has to be a value field like any other.
            if (!isValueField(theme.field))
                refuse(L"A theme shows one of the data set's value fields.", DISP_E_BADINDEX);
            const VARIANT* name = call.argument(2);
            // Without a name the theme is called after its field. The number counts from 1, hence
            // the - 1, and the check above has made sure that it is within the fields.
            theme.name = name && !isMissing(*name) ? stringArgument(call, 2) : dataSet.fields[theme.field - 1];
            // Reached after the type, the fields and the name have been accepted, so a refused
            // call adds no theme. Growing the vector may move its themes, which is why the objects
            // keep indices and not pointers.
            dataSet.themes.push_back(theme);
            return answerObject(call, makeComObject<ThemeObject>(m_state, m_dataSet, dataSet.themes.size() - 1).get());
        }
        case 3: {
            const std::size_t index = itemIndex(call, dataSet.themes, [](const MapTheme& theme) { return theme.name; });
            return answerObject(call, makeComObject<ThemeObject>(m_state, m_dataSet, index).get());
        }
        case 5: dataSet.themes.clear(); return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    std::size_t m_dataSet;
};

class DataSetObject final : public DispatchObject
{
public:
    DataSetObject(State state, std::size_t dataSet) : m_state(std::move(state)), m_dataSet(dataSet) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        if (m_dataSet >= m_state->dataSets.size())
            refuse(L"The data set is no longer on the map.");
        const MapDataSet& dataSet = m_state->dataSets[m_dataSet];
        switch (call.member) {
        case 1: return answerText(call, dataSet.name);
        case 2: return answer(call, static_cast<long>(dataSet.rows.size()));
        case 4: return answerObject(call, makeComObject<ThemeList>(m_state, m_dataSet).get());
        case 7:
            // A negative layer means unbound. It has to be tested before the cast, which would
            // turn it into a huge index.
            if (dataSet.layer < 0)
                refuse(L"The data set is bound to no layer.");
            return answerObject(call,
                                makeComObject<LayerObject>(m_state, static_cast<std::size_t>(dataSet.layer)).get());
        case 9: { // value (row: the region's row in the layer, field)
            const std::int32_t row = intArgument(call, 0);
            const std::int32_t field = intArgument(call, 1);
            if (field < 1 || static_cast<std::size_t>(field) > dataSet.fields.size())
                refuse(L"There is no such field.", DISP_E_BADINDEX);
            // Rows are kept by the region's index from 0 while the host counts from 1, so row 3 is
            // looked up as 2. A region that the data gave no row answers an empty text and is not
            // refused.
            const auto found = dataSet.rows.find(row - 1);
            if (found == dataSet.rows.end())
                return answer(call, std::wstring_view(L""));
            if (field == 1) // the key, as the data named the region
                return answerText(call, m_state->regionKey(static_cast<std::size_t>(dataSet.layer),
                                                           static_cast<std::size_t>(row - 1)));
            // The key is not among the stored values, so field 2 is value 0, hence the - 2; field
            // 1 was answered above, so the subtraction cannot go below zero. A row with fewer
            // values than fields reads as 0 for the rest.
            if (static_cast<std::size_t>(field - 2) >= found->second.size())
                return answer(call, 0.0);
            return answer(call, found->second[static_cast<std::size_t>(field - 2)]);
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    State m_state;
    std::size_t m_dataSet;
};

} // namespace

// --- The control -------------------------------------------------------------------------------------------------

namespace {

/// Hosts sink the events with a plain dispatch object.
class EventPoint final : public ConnectionPoint
{
public:
    using ConnectionPoint::ConnectionPoint;

protected:
    ComPtr<IUnknown> querySinkInterface(IUnknown& sink) override
    {
        // The base class is asked first, and a sink that it finds no interface for is taken by its
        // IDispatch. If that fails too, found stays empty.
        ComPtr<IUnknown> found = ConnectionPoint::querySinkInterface(sink);
        if (!found)
            sink.QueryInterface(IID_IDispatch, reinterpret_cast<void**>(found.put()));
        return found;
    }
};

} // namespace

// The object that a host creates. Its invoke reads and changes the shared MapState, the in-place
// object serves the window and the OLE interfaces, and the connection point holds the sinks
// through which the control asks the host for data.
class MapControl final : public DispatchObject
{
public:
    // The parts are built in the order of their declaration below, not of this list: the
    // connection point needs the container, and the in-place object needs the state, to exist
    // already.
    MapControl()
        : m_state(std::make_shared<MapState>()),
          m_container(*identity()),
          m_events(m_container, controlEventsId),
          m_inPlace(*identity(), m_state)
    {}
    // This body runs before the members are destroyed, so the window goes while the state and the
    // connection points still exist.
    ~MapControl() override { m_inPlace.destroyWindow(); }

    /// The area in which the control shows its map and converts points: its window's client area once it is active
    /// in place; without a window the extent that its container set, and before that the size it is made at.
    SIZE area() const
    {
        // The view bounds and the point conversion (member 34) both start from this size, so the
        // same screen point can stand for another map point once the size has changed.
        RECT client{};
        if (m_inPlace.window() && GetClientRect(m_inPlace.window(), &client))
            return {client.right - client.left, client.bottom - client.top};
        if (const std::optional<SIZE> set = m_inPlace.setExtentArea())
            return *set;
        return {defaultSize, defaultSize};
    }
    const MapState& state() const { return *m_state; }

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        if (interfaceId == IID_IConnectionPointContainer)
            return &m_container;
        // The cast picks the base of the in-place object that matches the requested interface,
        // since the caller will use the returned pointer as exactly that interface.
        if (interfaceId == IID_IOleObject)
            return static_cast<IOleObject*>(&m_inPlace);
        // IOleInPlaceObject derives from IOleWindow, so one pointer answers for both.
        if (interfaceId == IID_IOleInPlaceObject || interfaceId == IID_IOleWindow)
            return static_cast<IOleInPlaceObject*>(&m_inPlace);
        return DispatchObject::findInterface(interfaceId);
    }

    // The objects answered here are made anew for each read and keep what lasts in the shared
    // state. A put takes its new value from the last argument, at count() - 1.
    HRESULT invoke(const Call& call) override
    {
        MapState& state = *m_state;
        switch (call.member) {
        case 5: return answerObject(call, makeComObject<LayerList>(m_state).get());
        case 7:
            if (call.isPut()) {
                // doubleArgument has already refused infinities and NaN, so this one comparison
                // keeps the zoom finite and above zero.
                const double zoom = doubleArgument(call, call.count() - 1);
                if (zoom <= 0)
                    refuse(L"The zoom must be above zero.", DISP_E_OVERFLOW);
                state.zoom = zoom;
                return S_OK;
            }
            return answer(call, state.zoom);
        case 8: return property(call, state.centre.x);
        case 9: return property(call, state.centre.y);
        case 10:
            if (call.isPut()) {
                // The text is given to openGeoset and not stored here; a later read answers
                // state.geoset.
                const std::wstring geoset = stringArgument(call, call.count() - 1);
                if (!state.openGeoset(geoset))
                    refuse(L"The geoset \"" + geoset + L"\" could not be opened.");
                return S_OK;
            }
            return answerText(call, state.geoset);
        case 22: return answerObject(call, makeDataSets().get());
        case 24: return property(call, state.title);
        case 29:
            if (call.isPut()) {
                // The bounds become the view: centred on them, as wide as they are.
                IUnknown* object = variantObject(required(call, call.count() - 1));
                // Must be a rectangle of this module, as the bounds are read from the C++ object.
                // Points are treated differently: pointArgument reads those of any automation
                // object by their members.
                auto* rectangle = ourObject<MapRectangleObject>(object);
                if (!rectangle)
                    refuse(L"", DISP_E_TYPEMISMATCH);
                state.showWhole(rectangle->bounds);
                return S_OK;
            }
            return answerObject(call, makeRectangle(viewBounds()).get());
        case 23: // the title object
            return answerObject(call, makeComObject<TitleObject>(m_state).get());
        case 30: return coordSysProperty(call, state.displayCoordSys);
        case 31: return coordSysProperty(call, state.numericCoordSys);
        case 20:
        case 57:
        // Nothing is kept for these members: a put succeeds, and a read answers 0 whatever was put
        // before.
        case 58: return call.isPut() ? S_OK : answer(call, 0L);
        case 49: // redraw: while off, the window is not painted; turned on, it is painted again
            if (call.isPut()) {
                const VARIANT& value = dereference(required(call, call.count() - 1));
                // A Boolean is compared with VARIANT_FALSE; any other kind is read as an integer,
                // and all but 0 mean on.
                state.redraws =
                    value.vt == VT_BOOL ? value.boolVal != VARIANT_FALSE : intArgument(call, call.count() - 1) != 0;
                // What changed while painting was off has not been drawn, so the whole client area
                // is marked for painting. FALSE leaves the background unerased beforehand.
                if (state.redraws && m_inPlace.window())
                    InvalidateRect(m_inPlace.window(), nullptr, FALSE);
                return S_OK;
            }
            return answer(call, state.redraws);
        case DISPID_BACKCOLOR:
            if (call.isPut()) {
                // Cut to its lower 24 bits as the range colours are, so the cast to long on a read
                // cannot give a negative number.
                state.background = static_cast<std::uint32_t>(intArgument(call, call.count() - 1)) & 0xFFFFFF;
                return S_OK;
            }
            return answer(call, static_cast<long>(state.background));
        case 34: { // convert (screen x, screen y, map x, map y by reference, direction: 1 to map, 2 to screen)
            const SIZE size = area();
            const auto width = static_cast<double>(size.cx);
            const auto height = static_cast<double>(size.cy);
            VARIANT* screenX = call.reference(0);
            VARIANT* screenY = call.reference(1);
            VARIANT* mapX = call.reference(2);
            VARIANT* mapY = call.reference(3);
            const std::int32_t direction = intArgument(call, 4);
            // All four coordinates must come by reference whichever direction is asked for, though
            // only one pair is written.
            if (!screenX || !screenY || !mapX || !mapY)
                refuse(L"", DISP_E_TYPEMISMATCH);
            if (direction == 1) {
                // The input pair is read like ordinary arguments and stays as it is; the result
                // goes into the other pair.
                const MapPoint point = state.toMap(doubleArgument(call, 0), doubleArgument(call, 1), width, height);
                setNumber(*mapX, point.x);
                setNumber(*mapY, point.y);
            } else if (direction == 2) {
                double x = 0;
                double y = 0;
                state.toArea({doubleArgument(call, 2), doubleArgument(call, 3)}, width, height, x, y);
                setNumber(*screenX, x);
                setNumber(*screenY, y);
            } else {
                refuse(L"The direction is 1 (to the map) or 2 (to the screen).", E_INVALIDARG);
            }
            return S_OK;
        }
        case 35: { // zoom to (zoom, x, y)
            const double zoom = doubleArgument(call, 0);
            if (zoom <= 0)
                refuse(L"The zoom must be above zero.", DISP_E_OVERFLOW);
            state.zoom = zoom;
            state.centre = {doubleArgument(call, 1), doubleArgument(call, 2)};
            return S_OK;
        }
        case 38: { // print (HDC, x, y, width, height)
            const auto device = reinterpret_cast<HDC>(static_cast<std::intptr_t>(doubleArgument(call, 0)));
            printOnto(device, state, intArgument(call, 1), intArgument(call, 2), intArgument(call, 3),
                      intArgument(call, 4), false);
            return S_OK;
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    class DataSets;

    /// The control keeps a copy of a system that a host sets, and hands out a copy of the one it keeps.
    static HRESULT coordSysProperty(const Call& call, MapCoordSysValues& kept)
    {
        if (!call.isPut())
            return answerObject(call, makeCoordSysObject(kept).get());
        // The pointer leads into the host's object. It outlasts the temporary dispatch pointer
        // because the caller's argument still holds that object, and the values are copied before
        // the call ends.
        const MapCoordSysValues* given = coordSysValuesOf(dispatchArgument(call, call.count() - 1).get());
        if (!given)
            refuse(L"", DISP_E_TYPEMISMATCH);
        kept = *given;
        return S_OK;
    }
    // Declared with the base class as its type, because DataSetsList is defined further down and
    // itself needs the whole MapControl.
    ComPtr<DispatchObject> makeDataSets();

    static void setNumber(VARIANT& target, double value)
    {
        // Writes in the type that the host's variable has: a double, a float with fewer digits, or
        // a variant, which is cleared first so that a string or object in it is released. Any
        // other reference, such as one to a long, is refused.
        if (target.vt == (VT_BYREF | VT_R8))
            *target.pdblVal = value;
        else if (target.vt == (VT_BYREF | VT_R4))
            *target.pfltVal = static_cast<float>(value);
        else if (target.vt == (VT_BYREF | VT_VARIANT)) {
            VariantClear(target.pvarVal);
            target.pvarVal->vt = VT_R8;
            target.pvarVal->dblVal = value;
        } else {
            refuse(L"", DISP_E_TYPEMISMATCH);
        }
    }

    MapBounds viewBounds() const
    {
        const SIZE size = area();
        const auto width = static_cast<double>(size.cx);
        const auto height = static_cast<double>(size.cy);
        const MapPoint topLeft = m_state->toMap(0, 0, width, height);
        const MapPoint bottomRight = m_state->toMap(width, height, width, height);
        // Screen y grows downwards and map y upwards, so the lower corner has the smaller y and
        // goes into the place of top. This is the same order as in the rectangle's set, which puts
        // the smaller y into top.
        return {topLeft.x, bottomRight.y, bottomRight.x, topLeft.y};
    }

    friend class DataSetsList;
    struct PulledRow
    {
        // The key is the data set's field 1; values holds fields 2 and up, so values[0] belongs to
        // field 2.
        std::wstring key;
        std::vector<double> values;
    };
    /// Asks the host for every row of a data set, until it answers done.
    std::vector<PulledRow> pullRows(const MapDataSet& dataSet);
    /// Gives each row to the region of the bound layer that its key names; the host may rename a key that none names.
    void matchRows(MapDataSet& dataSet, const std::vector<PulledRow>& rows);
    /// The layer that a data set given no layer is bound to: of the layers held, or else of every geoset beside this
    /// module, the host picks one from their scores. The chosen layer's geoset is opened.
    int resolveBindLayer(const std::wstring& dataSetName, const std::vector<PulledRow>& rows);

    static constexpr long defaultSize = 600;
    State m_state;
    ConnectionPointContainer m_container;
    EventPoint m_events;
    MapInPlaceObject m_inPlace;
};

namespace {

/// Calls one event on every sink; false when none answered.
bool fireEvent(const std::vector<ComPtr<IUnknown>>& sinks, DISPID event, std::vector<VARIANT>& reversed)
{
    bool answered = false;
    for (const auto& sink : sinks) {
        ComPtr<IDispatch> target;
        // A sink that has no IDispatch is passed over and does not count as an answer.
        if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(target.put()))))
            continue;
        // Invoke takes positional arguments last first, so callers fill the vector from its end.
        // By-reference arguments lead to the same storage for each sink, so a later sink finds,
        // and may overwrite, what an earlier one answered.
        DISPPARAMS parameters{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        if (SUCCEEDED(target->Invoke(event, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr)))
            answered = true;
    }
    return answered;
}

} // namespace

std::vector<MapControl::PulledRow> MapControl::pullRows(const MapDataSet& dataSet)
{
    std::vector<PulledRow> rows;
    // One copy serves the whole pull. It holds references, so a sink that disconnects while it is
    // being asked stays alive until the rows are in.
    const auto sinks = m_events.sinks();
    // No data without a sink: an endless set is cut off at a million rows.
    for (long row = 1; row <= 1000000 && !sinks.empty(); ++row) {
        PulledRow pulled;
        // One event asks for one cell: a row of a key and two values takes three events.
        for (std::size_t field = 1; field <= dataSet.fields.size(); ++field) {
            Variant value;
            VARIANT_BOOL finished = VARIANT_FALSE;
            Bstr name(dataSet.name);
            // Plain VARIANTs release nothing when the vector goes: the name belongs to the Bstr
            // above, and the value and the flag are locals. Entry 4 is the event's first argument
            // and entry 0 its last.
            std::vector<VARIANT> arguments(5);
            arguments[4].vt = VT_BSTR;
            arguments[4].bstrVal = name.get();
            arguments[3].vt = VT_I4;
            arguments[3].lVal = row;
            arguments[2].vt = VT_I2;
            arguments[2].iVal = static_cast<SHORT>(field);
            arguments[1].vt = VT_BYREF | VT_VARIANT;
            arguments[1].pvarVal = &value;
            arguments[0].vt = VT_BYREF | VT_BOOL;
            arguments[0].pboolVal = &finished;
            // Ends the pull and drops the row in hand: when the host reports the end at row 8, at
            // whichever field, 7 rows are returned. If no sink answered, the pull ends too, rather
            // than running on with empty rows.
            if (!fireEvent(sinks, 4, arguments) || finished != VARIANT_FALSE)
                return rows;
            // A key that cannot be read as text becomes empty and a value that is no number
            // becomes 0, so a single bad cell does not end the pull.
            if (field == 1)
                pulled.key = variantToString(value).value_or(L"");
            else
                pulled.values.push_back(variantToDouble(value).value_or(0));
        }
        rows.push_back(std::move(pulled));
    }
    return rows;
}

void MapControl::matchRows(MapDataSet& dataSet, const std::vector<PulledRow>& rows)
{
    const auto sinks = m_events.sinks();
    long row = 0;
    for (const PulledRow& pulled : rows) {
        // Counts from 1 like pullRows, whose rows come without gaps, so the number means the same
        // row to the host in both events.
        ++row;
        if (dataSet.setRow(m_state->layers, pulled.key, pulled.values))
            continue;
        // The host may name the region that the key stands for.
        dataSet.unmatched.pop_back();
        Bstr name(dataSet.name);
        // Starts as an empty allocated string, which the host may replace through the reference.
        // Whatever string is there after the event is freed here.
        BSTR replacement = SysAllocString(L"");
        std::vector<VARIANT> arguments(3);
        arguments[2].vt = VT_BSTR;
        arguments[2].bstrVal = name.get();
        arguments[1].vt = VT_I4;
        arguments[1].lVal = row;
        arguments[0].vt = VT_BYREF | VT_BSTR;
        arguments[0].pbstrVal = &replacement;
        // The answer is not tested: if no sink reacts, the replacement stays empty and the row
        // counts as unmatched.
        fireEvent(sinks, 5, arguments);
        // Copied out before the string is freed, since bstrView only looks into it.
        const std::wstring other(bstrView(replacement));
        SysFreeString(replacement);
        // A failed setRow leaves the name that it tried at the end of unmatched, so that one is
        // taken off and the data's own key put there. If key A fails, and the host's replacement B
        // fails as well, the list goes from A to empty, to B, to empty, and ends with A.
        if (other.empty() || !dataSet.setRow(m_state->layers, other, pulled.values)) {
            if (!other.empty())
                dataSet.unmatched.pop_back();
            dataSet.unmatched.push_back(pulled.key);
        }
    }
}

namespace {

/// A layer that data may be bound to, with how well the data's keys fit it.
struct BindCandidate
{
    std::wstring geoset; // empty for a layer held already
    int layer = 0;
    std::wstring name;
    long matched = 0;  // rows whose key names a region
    long coverage = 0; // thousandths of the layer's regions that the data names: the tie-break
};

/// One scored layer: 1 its name, 2 the rows matched, 3 the tie-break.
class BindMatch final : public DispatchObject
{
public:
    explicit BindMatch(BindCandidate candidate) : m_candidate(std::move(candidate)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return answerText(call, m_candidate.name);
        case 2: return answer(call, m_candidate.matched);
        case 3: return answer(call, m_candidate.coverage);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    BindCandidate m_candidate;
};

/// The scored layers: 1 their count, 0 or 2 item (from 1).
class BindMatches final : public DispatchObject
{
public:
    explicit BindMatches(const std::vector<BindCandidate>& candidates) : m_candidates(candidates) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(m_candidates.size()));
        case DISPID_VALUE:
        case 2: {
            const std::int32_t item = intArgument(call, 0);
            if (item < 1 || static_cast<std::size_t>(item) > m_candidates.size())
                refuse(L"", DISP_E_BADINDEX);
            // The match object gets a copy of its candidate, so it does not depend on the list
            // once it is made.
            return answerObject(call, makeComObject<BindMatch>(m_candidates[static_cast<std::size_t>(item - 1)]).get());
        }
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    const std::vector<BindCandidate>& m_candidates;
};

// Appends one candidate for each layer and leaves those already in the vector, so it can be called
// for one geoset after another.
void scoreLayers(std::vector<BindCandidate>& candidates, const std::wstring& geoset,
                 const std::vector<MapLayer>& layers, const std::vector<std::wstring>& keys)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const MapLayer& layer = layers[index];
        BindCandidate candidate{geoset, static_cast<int>(index), layer.name()};
        // One flag for each region, so that rows naming the same region count singly in matched
        // but together in coverage. Keys A, A, B and X on a layer of 8 regions that has A and B
        // but no X give matched 3 and coverage 2 * 1000 / 8 = 250.
        std::vector<bool> named(layer.regions().size());
        for (const std::wstring& key : keys) {
            const int region = layer.findRegion(key);
            if (region < 0)
                continue;
            ++candidate.matched;
            named[static_cast<std::size_t>(region)] = true;
        }
        // A layer without regions keeps coverage 0; the division would have zero below the line.
        if (!named.empty())
            candidate.coverage = static_cast<long>(std::ranges::count(named, true) * 1000 / named.size());
        candidates.push_back(std::move(candidate));
    }
}

/// The geosets beside this module that hold a geography; the control's own sample map is none.
std::vector<std::wstring> geosetFiles()
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry{};
    // The pattern is appended directly, so moduleFolder() has to end with a separator. What is
    // found are bare file names without the folder.
    const HANDLE search = FindFirstFileW((moduleFolder() + L"*.gst").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return found;
    do {
        if (_wcsicmp(entry.cFileName, L"Sample.gst") != 0)
            found.emplace_back(entry.cFileName);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    // The search promises no order of its own. Sorting makes the numbers that the host sees, and
    // the winner of a tie, independent of the file system.
    std::ranges::sort(found);
    return found;
}

} // namespace

int MapControl::resolveBindLayer(const std::wstring& dataSetName, const std::vector<PulledRow>& rows)
{
    std::vector<std::wstring> keys;
    keys.reserve(rows.size());
    for (const PulledRow& row : rows)
        keys.push_back(row.key);
    std::vector<BindCandidate> candidates;
    if (!m_state->layers.empty()) {
        scoreLayers(candidates, L"", m_state->layers, keys);
    } else {
        for (const std::wstring& file : geosetFiles()) {
            // Each geoset is opened in a map of its own, so the control's map stays as it is until
            // a layer has been chosen. A geoset that does not open is passed over.
            MapState other;
            if (other.openGeoset(file))
                scoreLayers(candidates, file, other.layers, keys);
        }
    }
    if (candidates.empty())
        refuse(L"The map has no layer to bind the data to.");
    // The count and the choice travel as signed 16-bit integers, which end at 32767. The cut comes
    // before the best is sought, so its number fits as well.
    if (candidates.size() > 0x7FFF)
        candidates.resize(0x7FFF);
    // Unless the host picks another, the layer that names the most rows wins, then the one that the data covers most.
    std::size_t best = 0;
    // Pairs compare the matched rows first and the coverage only when these are equal: (12, 300)
    // beats (11, 900), and (12, 400) beats (12, 300). The strict comparison leaves the first of
    // equal candidates in place.
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (std::pair(candidates[i].matched, candidates[i].coverage) >
            std::pair(candidates[best].matched, candidates[best].coverage))
            best = i;
    // Counted from 1 for the host. It goes out by reference with the best already in it, so a host
    // that leaves it alone, or the lack of any sink, accepts that layer.
    SHORT choice = static_cast<SHORT>(best + 1);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    const auto matches = makeComObject<BindMatches>(candidates);
    std::vector<VARIANT> arguments(5);
    arguments[4].vt = VT_I2;
    arguments[4].iVal = 0;
    arguments[3].vt = VT_I2;
    arguments[3].iVal = static_cast<SHORT>(candidates.size());
    arguments[2].vt = VT_DISPATCH;
    // The pointer is lent for the event; matches holds the reference, and the plain VARIANT
    // releases none.
    arguments[2].pdispVal = matches.get();
    arguments[1].vt = VT_BYREF | VT_I2;
    arguments[1].piVal = &choice;
    arguments[0].vt = VT_BYREF | VT_BOOL;
    arguments[0].pboolVal = &cancel;
    fireEvent(m_events.sinks(), 14, arguments);
    // Tested before the choice, so a host that cancels need not leave a valid number in it.
    if (cancel != VARIANT_FALSE)
        refuse(L"The data set \"" + dataSetName + L"\" was bound to no layer.", E_ABORT);
    if (choice < 1 || static_cast<std::size_t>(choice) > candidates.size())
        refuse(L"", DISP_E_BADINDEX);
    const BindCandidate& chosen = candidates[static_cast<std::size_t>(choice - 1)];
    // Until here the control's map has not changed. For a layer held already the geoset is empty
    // and nothing is opened; otherwise the index, counted in the temporary map, now applies to the
    // same geoset opened in the control's own.
    if (!chosen.geoset.empty() && !m_state->openGeoset(chosen.geoset))
        refuse(L"The geoset \"" + chosen.geoset + L"\" could not be opened.");
    return chosen.layer;
}

// Stands outside the unnamed namespaces because MapControl names zentyr::map::DataSetsList as its
// friend; inside one it would be another class, without access to the private steps that add runs.
// Its pointer keeps the control alive while the host holds the list.
class DataSetsList final : public DispatchObject
{
public:
    DataSetsList(ComPtr<MapControl> control, State state) : m_control(std::move(control)), m_state(std::move(state)) {}

protected:
    HRESULT invoke(const Call& call) override
    {
        switch (call.member) {
        case 1: return answer(call, static_cast<long>(m_state->dataSets.size()));
        case 2: { // add (type, layer, name, key field, second key, bind layer, fields, dynamic)
            const std::int32_t type = intArgument(call, 0);
            if (type != 3)
                refuse(L"Only data sets that the host fills row by row are supported.", E_NOTIMPL);
            MapDataSet dataSet;
            const VARIANT* name = call.argument(2);
            dataSet.name = name && !isMissing(*name) ? stringArgument(call, 2) : L"Data set";
            IUnknown* fieldObject = call.argument(6) ? variantObject(*call.argument(6)) : nullptr;
            auto* list = ourObject<FieldList>(fieldObject);
            // The first name is the key, so two names are the least. ourObject answers null for a
            // null object, so an omitted field list is refused here as well.
            if (!list || list->names.size() < 2)
                refuse(L"A data set needs a key field and at least one value field.", E_INVALIDARG);
            // Copied, so the host may empty or refill its field list for another data set without
            // touching this one.
            dataSet.fields = list->names;
            const VARIANT* bindName = call.argument(5);
            const bool bindGiven = bindName && !isMissing(*bindName);
            // A layer given by name is looked up before the host is asked for any row, so a wrong
            // name is refused without a single event.
            if (bindGiven)
                dataSet.layer = bindLayer(call);
            const auto rows = m_control->pullRows(dataSet);
            // Has to stand between the two other steps: the layers are scored by the keys of the
            // rows just pulled, and matching the rows needs the layer.
            if (!bindGiven)
                dataSet.layer = m_control->resolveBindLayer(dataSet.name, rows);
            m_control->matchRows(dataSet, rows);
            // Added last, so a refusal in any step above leaves the list of data sets as it was.
            m_state->dataSets.push_back(std::move(dataSet));
            return answerObject(call, makeComObject<DataSetObject>(m_state, m_state->dataSets.size() - 1).get());
        }
        case 3: {
            const std::size_t index =
                itemIndex(call, m_state->dataSets, [](const MapDataSet& dataSet) { return dataSet.name; });
            return answerObject(call, makeComObject<DataSetObject>(m_state, index).get());
        }
        case 6: m_state->dataSets.clear(); return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    int bindLayer(const Call& call)
    {
        // Place 5 is the bind layer among the arguments of add. Case is ignored and the first
        // layer of the name wins; refuse throws, so nothing has to be returned after the loop.
        const std::wstring name = stringArgument(call, 5);
        for (std::size_t i = 0; i < m_state->layers.size(); ++i)
            if (_wcsicmp(m_state->layers[i].name().c_str(), name.c_str()) == 0)
                return static_cast<int>(i);
        refuse(L"There is no layer \"" + name + L"\" on the map.");
    }

    ComPtr<MapControl> m_control;
    State m_state;
};

ComPtr<DispatchObject> MapControl::makeDataSets()
{
    // The list holds the control, but the control does not hold the list, so the two do not keep
    // each other alive.
    return makeComObject<DataSetsList>(ComPtr<MapControl>(this), m_state);
}

// --- Dispatch plumbing -------------------------------------------------------------------------------------------

HRESULT DispatchObject::GetTypeInfoCount(UINT* count)
{
    // A count of 0 says that there is no type information, so hosts have to know the member
    // numbers beforehand.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT DispatchObject::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT DispatchObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids)
{
    // The ids are filled although the call fails, so a caller that reads them finds DISPID_UNKNOWN
    // and not leftovers. Names are never resolved here; calls have to come by number.
    for (UINT i = 0; ids && i < count; ++i)
        ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT DispatchObject::Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                               EXCEPINFO* exception, UINT*)
{
    return comBoundary([&]() -> HRESULT {
        try {
            // A caller may hand in an uninitialised result. answer() and its kin clear it before
            // they write, and clearing leftovers could free a stray pointer, so it has to be made
            // empty first.
            if (result)
                VariantInit(result);
            return invoke(Call{member, flags, arguments, result});
        } catch (const Refusal& refusal) {
            // Only a refusal with DISP_E_EXCEPTION passes its text to the host. One with another
            // code, such as DISP_E_BADINDEX for an index out of range, goes back as the bare code.
            if (refusal.code == DISP_E_EXCEPTION && exception) {
                *exception = EXCEPINFO{};
                exception->scode = E_FAIL;
                exception->bstrSource = SysAllocString(L"Zentyr Map Control");
                exception->bstrDescription = SysAllocString(refusal.text.c_str());
            }
            return refusal.code;
        }
    });
}

const VARIANT* DispatchObject::Call::argument(UINT place) const
{
    // Also catches the put without arguments: count() - 1 then wraps round to the largest UINT,
    // null is returned, and required refuses it as DISP_E_PARAMNOTOPTIONAL.
    if (place >= count())
        return nullptr;
    // Automation stores arguments last first: of three arguments, place 0 is rgvarg[2] and place 2
    // is rgvarg[0].
    return &arguments->rgvarg[arguments->cArgs - 1 - place];
}

VARIANT* DispatchObject::Call::reference(UINT place) const
{
    const VARIANT* found = argument(place);
    // Null for an argument passed by value, since a result written there would not reach the host.
    // The const is only what argument() added; the variable that is referred to is the host's to
    // be written.
    return found && (found->vt & VT_BYREF) ? const_cast<VARIANT*>(found) : nullptr;
}

const VARIANT& DispatchObject::Call::value() const
{
    // The new value of a put is the last argument, after any index arguments.
    return required(*this, count() - 1);
}

ComPtr<MapControl> makeMapControl()
{
    return makeComObject<MapControl>();
}

HRESULT createMapControl(REFIID interfaceId, void** result)
{
    // QueryInterface takes the caller's reference and the temporary pointer then gives up its own,
    // so the object goes at once when the requested interface is not supported.
    return makeMapControl()->QueryInterface(interfaceId, result);
}

HRESULT createFieldList(REFIID interfaceId, void** result)
{
    return createDispatchObject<FieldList>(interfaceId, result);
}

HRESULT createMapPoint(REFIID interfaceId, void** result)
{
    return createDispatchObject<MapPointObject>(interfaceId, result);
}

HRESULT createMapRectangle(REFIID interfaceId, void** result)
{
    return createDispatchObject<MapRectangleObject>(interfaceId, result);
}

// Gives other files a rectangle as IDispatch, since MapRectangleObject is in the unnamed namespace
// and cannot be named outside this file.
ComPtr<IDispatch> makeRectangleObject(const MapBounds& bounds)
{
    return ComPtr<IDispatch>(makeRectangle(bounds).get());
}

HRESULT createPlainObject(REFIID interfaceId, void** result)
{
    return createDispatchObject<PlainObject>(interfaceId, result);
}

} // namespace zentyr::map
