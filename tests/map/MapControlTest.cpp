// The map control driven through its dispatch ids, as the report server drives it.
#include "companions/map/MapControl.h"
#include "companions/map/MapLayer.h"
#include "companions/map/MapPainter.h"
#include "companions/map/MapTheme.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/MetafileFaces.h"
#include "tests/map/MapFixture.h"
#include "tests/map/MapTestCalls.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace zentyr;
using namespace zentyr::map;
using namespace zentyr::test;

namespace {

long handle(HDC device)
{
    return static_cast<long>(reinterpret_cast<std::intptr_t>(device));
}

/// A 600 × 600 picture that the control prints into, at 96 dots an inch.
struct Picture
{
    static constexpr int size = 600;
    HDC device = CreateCompatibleDC(nullptr);
    std::uint32_t* bits = nullptr;
    HBITMAP bitmap;

    Picture()
    {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap = CreateDIBSection(device, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        SelectObject(device, bitmap);
    }
    ~Picture()
    {
        DeleteDC(device);
        DeleteObject(bitmap);
    }

    /// The print size that fills the picture, in hundredths of a millimetre of this device.
    long span() const { return MulDiv(size, 2540, GetDeviceCaps(device, LOGPIXELSX)); }

    /// Has the control print its map to fill the picture.
    HRESULT print(IDispatch* control) const
    {
        return invoke(control, 38, DISPATCH_METHOD,
                      {whole(handle(device)), whole(0), whole(0), whole(span()), whole(span())})
            .code;
    }

    /// As 0x00BBGGRR.
    std::uint32_t at(double x, double y) const
    {
        const std::uint32_t pixel = bits[static_cast<int>(y) * size + static_cast<int>(x)];
        return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
    }

    /// Keeps the picture for a reader to look at when ZENTYR_MAP_PICTURES names a folder.
    void keep(const char* name) const
    {
        const char* folder = std::getenv("ZENTYR_MAP_PICTURES");
        if (!folder)
            return;
        const std::string path = std::string(folder) + "/" + name + ".ppm";
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fprintf(file, "P6 %d %d 255\n", size, size);
        for (int i = 0; i < size * size; ++i) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(bits[i] >> 16),
                                          static_cast<unsigned char>(bits[i] >> 8),
                                          static_cast<unsigned char>(bits[i])};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }
};

} // namespace

TEST(MapLayer, FindsRegionsAsUsersNameThemAndAtTheirPlaces)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    auto layers = get(map.control.get(), 5);
    EXPECT_EQ(invoke(layers.get(), 1, DISPATCH_PROPERTYGET).result.lVal, 1);
    auto layer = get(layers.get(), 6, {whole(1)});

    // Paris, Austin, Canberra, Brasília: each point lies in the country that holds it.
    const struct
    {
        double x, y;
        const wchar_t* name;
    } places[] = {{2.35, 48.85, L"France"},
                  {-97.74, 30.27, L"United States"},
                  {149.13, -35.28, L"Australia"},
                  {-47.88, -15.79, L"Brazil"},
                  {13.40, 52.52, L"Germany"}};
    for (const auto& place : places) {
        auto point = make<createMapPoint>();
        invoke(point.get(), 3, DISPATCH_METHOD, {number(place.x), number(place.y)});
        auto found = get(layer.get(), 29, {object(point.get())});
        ASSERT_EQ(invoke(found.get(), 1, DISPATCH_PROPERTYGET).result.lVal, 1) << place.name;
        auto region = get(found.get(), 6, {whole(1)});
        EXPECT_EQ(bstrView(invoke(region.get(), 17, DISPATCH_PROPERTYGET).result.bstrVal), place.name);
    }
    // The open sea is no region's.
    auto point = make<createMapPoint>();
    invoke(point.get(), 3, DISPATCH_METHOD, {number(-30), number(30)});
    EXPECT_EQ(invoke(get(layer.get(), 29, {object(point.get())}).get(), 1, DISPATCH_PROPERTYGET).result.lVal, 0);
}

TEST(MapLayer, StatesOfTheUnitedStatesAreThereByName)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"United States.gst"), S_OK);
    auto layer = get(get(map.control.get(), 5).get(), 6, {whole(1)});
    auto point = make<createMapPoint>();
    invoke(point.get(), 3, DISPATCH_METHOD, {number(-97.74), number(30.27)});
    auto region = get(get(layer.get(), 29, {object(point.get())}).get(), 6, {whole(1)});
    EXPECT_EQ(bstrView(invoke(region.get(), 17, DISPATCH_PROPERTYGET).result.bstrVal), L"Texas");
    auto layerFile = MapLayer::load(moduleFolder() + L"US States.zml");
    ASSERT_TRUE(layerFile);
    EXPECT_EQ(layerFile->regions().size(), 51u); // fifty states and the District of Columbia
    EXPECT_GE(layerFile->findRegion(L"  new york "), 0);
}

TEST(MapLayer, ARegionListTakesRegionsByNameOnceAndSpansTheirBounds)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"United States.gst"), S_OK);
    auto layer = get(get(map.control.get(), 5).get(), 6, {whole(1)});
    auto list = get(layer.get(), 27);
    EXPECT_EQ(invoke(list.get(), 1, DISPATCH_PROPERTYGET).result.lVal, 0);
    // A name that no region has adds nothing; a region named twice is listed once.
    for (const wchar_t* name : {L"Texas", L"Atlantis", L" florida", L"TEXAS"}) {
        const Bstr value(name);
        EXPECT_EQ(invoke(list.get(), 9, DISPATCH_METHOD, {text(value)}).code, S_OK) << name;
    }
    EXPECT_EQ(invoke(list.get(), 1, DISPATCH_PROPERTYGET).result.lVal, 2);

    auto layerFile = MapLayer::load(moduleFolder() + L"US States.zml");
    ASSERT_TRUE(layerFile);
    const MapBounds& texas = layerFile->regions()[static_cast<std::size_t>(layerFile->findRegion(L"Texas"))].bounds;
    const MapBounds& florida = layerFile->regions()[static_cast<std::size_t>(layerFile->findRegion(L"Florida"))].bounds;
    auto bounds = get(list.get(), 8);
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 1, DISPATCH_PROPERTYGET).result.dblVal, texas.left);
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 3, DISPATCH_PROPERTYGET).result.dblVal, florida.right);
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 2, DISPATCH_PROPERTYGET).result.dblVal, std::max(texas.top, florida.top));
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 4, DISPATCH_PROPERTYGET).result.dblVal,
                     std::min(texas.bottom, florida.bottom));
}

// A host makes a layer of its own and regions of it from the regions of another: a new layer goes on top (the objects
// of the others follow them), a region
// list's regions combine into one region that a layer takes under a name, and the layer's bounds, refreshed, span
// its regions. A layer of a file names it within the control's folder; the host's own layer names none. The window
// may be kept from painting meanwhile.
TEST(MapLayer, AHostsLayerTakesRegionsCombinedFromAnothersAndSpansThem)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"United States.gst"), S_OK);
    auto layers = get(map.control.get(), 5);
    // Taken while it is the only layer, it is the states' layer still once another goes on top.
    auto states = get(layers.get(), 6, {whole(1)});
    const Bstr name(L"Combined region"), none(L"");
    auto made = objectOf(invoke(layers.get(), 10, DISPATCH_METHOD, {text(name), text(none), whole(1), whole(32)}));
    EXPECT_EQ(invoke(layers.get(), 1, DISPATCH_PROPERTYGET).result.lVal, 2);
    EXPECT_EQ(bstrView(invoke(get(layers.get(), 6, {whole(1)}).get(), 1, DISPATCH_PROPERTYGET).result.bstrVal),
              L"Combined region");
    EXPECT_EQ(bstrView(invoke(states.get(), 1, DISPATCH_PROPERTYGET).result.bstrVal),
              bstrView(invoke(get(layers.get(), 6, {whole(2)}).get(), 1, DISPATCH_PROPERTYGET).result.bstrVal));
    EXPECT_EQ(bstrView(invoke(states.get(), 4, DISPATCH_PROPERTYGET).result.bstrVal), L"US States.zml");
    EXPECT_EQ(bstrView(invoke(made.get(), 4, DISPATCH_PROPERTYGET).result.bstrVal), L"");
    EXPECT_EQ(invoke(map.control.get(), 49, DISPATCH_PROPERTYPUT, {whole(0)}).code, S_OK);
    EXPECT_EQ(invoke(map.control.get(), 49, DISPATCH_PROPERTYGET).result.boolVal, VARIANT_FALSE);

    auto list = get(states.get(), 27);
    for (const wchar_t* each : {L"Texas", L"Oklahoma"}) {
        const Bstr value(each);
        ASSERT_EQ(invoke(list.get(), 9, DISPATCH_METHOD, {text(value)}).code, S_OK);
    }
    auto combined = objectOf(invoke(states.get(), 26, DISPATCH_METHOD, {object(list.get())}));
    const Bstr south(L"South");
    auto added = objectOf(invoke(made.get(), 4, DISPATCH_METHOD, {object(combined.get()), text(south)}));
    EXPECT_EQ(bstrView(invoke(added.get(), 17, DISPATCH_PROPERTYGET).result.bstrVal), L"South");
    EXPECT_EQ(invoke(made.get(), 21, DISPATCH_METHOD).code, S_OK);
    EXPECT_EQ(invoke(map.control.get(), 49, DISPATCH_PROPERTYPUT, {whole(1)}).code, S_OK);

    auto layerFile = MapLayer::load(moduleFolder() + L"US States.zml");
    ASSERT_TRUE(layerFile);
    const auto boundsOf = [&](const wchar_t* state) {
        return layerFile->regions()[static_cast<std::size_t>(layerFile->findRegion(state))].bounds;
    };
    const MapBounds texas = boundsOf(L"Texas"), oklahoma = boundsOf(L"Oklahoma");
    auto bounds = get(made.get(), 32);
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 1, DISPATCH_PROPERTYGET).result.dblVal, std::min(texas.left, oklahoma.left));
    EXPECT_DOUBLE_EQ(invoke(bounds.get(), 3, DISPATCH_PROPERTYGET).result.dblVal,
                     std::max(texas.right, oklahoma.right));
    // Austin and Oklahoma City lie in the one region; Topeka, in Kansas, in none of the layer's.
    const auto regionsAt = [&](double x, double y) {
        auto point = make<createMapPoint>();
        invoke(point.get(), 3, DISPATCH_METHOD, {number(x), number(y)});
        return invoke(get(made.get(), 29, {object(point.get())}).get(), 1, DISPATCH_PROPERTYGET).result.lVal;
    };
    EXPECT_EQ(regionsAt(-97.74, 30.27), 1);
    EXPECT_EQ(regionsAt(-97.52, 35.47), 1);
    EXPECT_EQ(regionsAt(-95.68, 39.05), 0);
}

TEST(MapLayer, RefusesDamagedLayerFiles)
{
    auto layer = MapLayer::load(moduleFolder() + L"US States.zml");
    ASSERT_TRUE(layer);
    std::FILE* file = _wfopen((moduleFolder() + L"US States.zml").c_str(), L"rb");
    std::vector<std::uint8_t> bytes(1 << 20);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    ASSERT_TRUE(MapLayer::parse(bytes));
    auto cut = bytes;
    cut.resize(bytes.size() - 3);
    EXPECT_FALSE(MapLayer::parse(cut));
    auto longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(MapLayer::parse(longer));
    auto huge = bytes;
    // The region count, just after the magic, version and title: a count the file cannot hold.
    const std::size_t countAt = 8 + 4 + 2 + bytes[12];
    huge[countAt + 3] = 0x7F;
    EXPECT_FALSE(MapLayer::parse(huge));
    auto wrong = bytes;
    wrong[0] = 'X';
    EXPECT_FALSE(MapLayer::parse(wrong));
}

/// The bytes of a layer file of one version, its regions given as names with their other names; each region is the
/// same triangle.
std::vector<std::uint8_t> layerBytes(std::uint32_t version,
                                     const std::vector<std::pair<std::string, std::vector<std::string>>>& regions)
{
    std::vector<std::uint8_t> bytes{'Z', 'M', 'A', 'P', 'L', 'A', 'Y', 'R'};
    const auto put = [&](std::uint64_t value, int size) {
        for (int at = 0; at < size; ++at)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * at)));
    };
    const auto text = [&](const std::string& value) {
        put(value.size(), 2);
        bytes.insert(bytes.end(), value.begin(), value.end());
    };
    put(version, 4);
    text("Test");
    put(regions.size(), 4);
    for (const auto& [name, aliases] : regions) {
        text(name);
        if (version == 2) {
            put(aliases.size(), 2);
            for (const std::string& alias : aliases)
                text(alias);
        }
        put(1, 4); // one part
        put(3, 4); // of three points
        for (const float xy : {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f}) {
            std::uint32_t raw = 0;
            std::memcpy(&raw, &xy, sizeof raw);
            put(raw, 4);
        }
    }
    return bytes;
}

// A region is found by its name or by one of the other names that its layer file lists, in any case and with blanks
// about it; a region's own name wins over another's other name. A file of the first version, without other names, is
// read as before, and one whose count of other names its bytes cannot hold is refused.
TEST(MapLayer, FindsARegionByItsNameOrByItsOtherNames)
{
    const auto layer = MapLayer::parse(layerBytes(2, {{"Alpha", {"AL", "B", "Al-1"}}, {"B", {}}, {"Gamma", {}}}));
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->regions().size(), 3u);
    EXPECT_EQ(layer->regions()[0].aliases, (std::vector<std::wstring>{L"AL", L"B", L"Al-1"}));
    const struct
    {
        const wchar_t* key;
        int region;
    } keys[] = {{L"Alpha", 0}, {L" al ", 0}, {L"AL-1", 0}, {L"b", 1}, {L"GAMMA", 2}, {L"Delta", -1}, {L"", -1}};
    for (const auto& key : keys)
        EXPECT_EQ(layer->findRegion(key.key), key.region) << key.key;

    const auto first = MapLayer::parse(layerBytes(1, {{"Alpha", {}}, {"Beta", {}}}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->findRegion(L"beta"), 1);
    EXPECT_FALSE(MapLayer::parse(layerBytes(3, {{"Alpha", {}}})));
    auto overrun = layerBytes(2, {{"Alpha", {"AL"}}});
    const std::size_t countAt = 8 + 4 + 2 + 4 + 4 + 2 + 5; // magic, version, title, region count, name
    overrun[countAt] = 0xFF;
    overrun[countAt + 1] = 0xFF;
    EXPECT_FALSE(MapLayer::parse(overrun));
}

// Data that gives countries by their ISO codes or usual short forms, and states by their postal or ISO codes, falls on
// their regions of the geosets that the control comes with: rows that name one region in two forms add up, and a key
// that no region has in any form falls on none.
TEST(MapControl, DataFindsTheRegionsOfItsGeosetsByTheirCodesAndShortForms)
{
    const struct
    {
        const wchar_t* geoset;
        const wchar_t* layer;
        std::vector<std::pair<std::wstring, double>> rows;
        const wchar_t* twice; // the region that two rows name
        long regions;         // the regions that hold data
    } cases[] = {
        {L"World.gst",
         L"World Countries.zml",
         {{L"USA", 1}, {L"gb", 2}, {L"DEU", 3}, {L"Russia", 4}, {L"United States of America", 5}, {L"Atlantis", 6}},
         L"United States",
         4},
        {L"United States.gst",
         L"US States.zml",
         {{L"TX", 1}, {L"us-ca", 2}, {L" ny ", 3}, {L"Texas", 5}, {L"XX", 6}},
         L"Texas",
         3},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.geoset);
        Map map;
        ASSERT_EQ(map.openGeoset(each.geoset), S_OK);
        map.source->rows = each.rows;
        map.addRanged(2, 0xFFFFFF, 0x0000C0);
        auto dataSet = get(get(map.control.get(), 22).get(), 3, {whole(1)});
        EXPECT_EQ(invoke(dataSet.get(), 2, DISPATCH_PROPERTYGET).result.lVal, each.regions);
        const auto layer = MapLayer::load(moduleFolder() + each.layer);
        ASSERT_TRUE(layer);
        const int twice = layer->findRegion(each.twice);
        ASSERT_GE(twice, 0);
        const VARIANT value = invoke(dataSet.get(), 9, DISPATCH_PROPERTYGET, {whole(twice + 1), whole(2)}).result;
        EXPECT_DOUBLE_EQ(variantToDouble(value).value_or(0), 6);
    }
}

TEST(MapControl, RefusesWhatItCannotUse)
{
    Map map;
    EXPECT_EQ(map.openGeoset(L"No Such.gst"), DISP_E_EXCEPTION);
    // No layer of that name: the data set cannot be bound.
    auto fields = make<createFieldList>();
    Bstr a(L"a");
    invoke(fields.get(), 2, DISPATCH_METHOD, {text(a)});
    invoke(fields.get(), 2, DISPATCH_METHOD, {text(a)});
    Bstr name(L"d");
    Bstr noLayer(L"No Such Layer");
    VARIANT missing{};
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    auto dataSets = get(map.control.get(), 22);
    EXPECT_EQ(invoke(dataSets.get(), 2, DISPATCH_METHOD,
                     {whole(3), missing, text(name), whole(1), missing, text(noLayer), object(fields.get()), missing})
                  .code,
              DISP_E_EXCEPTION);
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    // A data set needs a value field beside its key.
    auto lone = make<createFieldList>();
    invoke(lone.get(), 2, DISPATCH_METHOD, {text(a)});
    EXPECT_EQ(invoke(dataSets.get(), 2, DISPATCH_METHOD,
                     {whole(3), missing, text(name), whole(1), missing, missing, object(lone.get()), missing})
                  .code,
              E_INVALIDARG);
    EXPECT_EQ(invoke(map.control.get(), 7, DISPATCH_PROPERTYPUT, {number(0)}).code, DISP_E_OVERFLOW);
    EXPECT_EQ(invoke(map.control.get(), 12345, DISPATCH_PROPERTYGET).code, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(get(map.control.get(), 5).get(), 6, DISPATCH_METHOD, {whole(2)}).code, DISP_E_BADINDEX);
}

// A data set given no layer, on a map that holds none, is offered every layer of the geosets beside the control, each
// scored by the rows that it names and the share of its regions that they cover; the host's choice opens its geoset.
TEST(MapControl, ResolvesTheLayerOfDataGivenNoneByTheHostsChoiceOfScoredLayers)
{
    const auto states = MapLayer::load(moduleFolder() + L"US States.zml");
    const auto world = MapLayer::load(moduleFolder() + L"World Countries.zml");
    ASSERT_TRUE(states && world);
    struct Case
    {
        short pick; // 0: the control's own choice
        bool cancel;
        const wchar_t* geoset; // the geoset open afterwards; none when refused
        const MapLayer* bound;
    };
    const Case cases[] = {{0, false, L"United States.gst", &*states},
                          {1, false, L"United States.gst", &*states},
                          {2, false, L"World.gst", &*world},
                          {0, true, nullptr, nullptr},
                          {3, false, nullptr, nullptr}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.pick * 10 + each.cancel);
        Map map;
        // Three states, one twice over, and a key that names nothing.
        map.source->rows = {{L"Texas", 1}, {L"Ohio", 2}, {L"texas", 3}, {L"Maine", 4}, {L"Atlantis", 5}};
        map.source->pick = each.pick;
        map.source->cancel = each.cancel;
        auto fields = make<createFieldList>();
        Bstr key(L"State");
        Bstr sales(L"Sales");
        invoke(fields.get(), 2, DISPATCH_METHOD, {text(key)});
        invoke(fields.get(), 2, DISPATCH_METHOD, {text(sales)});
        Bstr name(L"d");
        VARIANT missing{};
        missing.vt = VT_ERROR;
        missing.scode = DISP_E_PARAMNOTFOUND;
        const Invoked added =
            invoke(get(map.control.get(), 22).get(), 2, DISPATCH_METHOD,
                   {whole(3), missing, text(name), whole(1), missing, missing, object(fields.get()), missing});
        // The geosets in name order, the control's sample left out: the states, then the world's countries.
        ASSERT_EQ(map.source->offered.size(), 2u);
        EXPECT_EQ(map.source->offered[0].name, states->name());
        EXPECT_EQ(map.source->offered[0].matched, 4);
        EXPECT_EQ(map.source->offered[0].tieBreak, static_cast<long>(3 * 1000 / states->regions().size()));
        EXPECT_EQ(map.source->offered[1].name, world->name());
        EXPECT_EQ(map.source->offered[1].matched, 0);
        EXPECT_EQ(map.source->offered[1].tieBreak, 0);
        EXPECT_EQ(map.source->ownChoice, 1);
        if (!each.geoset) {
            EXPECT_NE(added.code, S_OK);
            EXPECT_EQ(invoke(get(map.control.get(), 22).get(), 1, DISPATCH_PROPERTYGET).result.lVal, 0);
            continue;
        }
        ASSERT_EQ(added.code, S_OK);
        EXPECT_EQ(std::wstring(invoke(map.control.get(), 10, DISPATCH_PROPERTYGET).result.bstrVal), each.geoset);
        auto layer = get(added.result.pdispVal, 7);
        EXPECT_EQ(std::wstring(invoke(layer.get(), 1, DISPATCH_PROPERTYGET).result.bstrVal), each.bound->name());
        // The rows are matched against the chosen layer alone.
        EXPECT_EQ(invoke(added.result.pdispVal, 2, DISPATCH_PROPERTYGET).result.lVal, each.bound == &*states ? 3 : 0);
    }
}

TEST(MapControl, ConvertsBetweenMapAndScreen)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    // Centred on 0°, 0°, 120° wide: the control's 600 points hold 5 a degree.
    invoke(map.control.get(), 35, DISPATCH_METHOD, {number(120), number(0), number(0)});
    const auto [x, y] = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 300 + 30 * 5);
    EXPECT_DOUBLE_EQ(y, 300 - 12 * 5);
    EXPECT_DOUBLE_EQ(invoke(map.control.get(), 7, DISPATCH_PROPERTYGET).result.dblVal, 120);
}

TEST(MapControl, ActiveInPlaceConvertsInItsWindowAndFollowsItsMoves)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    invoke(map.control.get(), 35, DISPATCH_METHOD, {number(120), number(0), number(0)});
    ComPtr<IOleObject> object;
    ASSERT_EQ(map.control->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(object.put())), S_OK);
    ComPtr<IOleInPlaceObject> inPlace;
    ASSERT_EQ(map.control->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(inPlace.put())), S_OK);
    HWND window = nullptr;
    EXPECT_EQ(inPlace->GetWindow(&window), E_FAIL);

    const HWND parent = CreateWindowExW(0, L"BUTTON", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    const RECT area{10, 20, 310, 170};
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, &area), E_INVALIDARG);
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, nullptr), E_INVALIDARG);
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &area), S_OK);
    ASSERT_EQ(inPlace->GetWindow(&window), S_OK);
    EXPECT_EQ(GetParent(window), parent);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);

    // 300 × 150 points, 120° wide: 2.5 points a degree about the middle of the window.
    auto [x, y] = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 150 + 30 * 2.5);
    EXPECT_DOUBLE_EQ(y, 75 - 12 * 2.5);
    // Activating again keeps the window and moves it.
    const RECT wider{0, 0, 480, 240};
    ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, parent, &wider), S_OK);
    HWND again = nullptr;
    ASSERT_EQ(inPlace->GetWindow(&again), S_OK);
    EXPECT_EQ(again, window);
    std::tie(x, y) = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 240 + 30 * 4);
    EXPECT_DOUBLE_EQ(y, 120 - 12 * 4);
    const RECT tall{0, 0, 200, 400};
    ASSERT_EQ(inPlace->SetObjectRects(&tall, &tall), S_OK);
    std::tie(x, y) = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 100 + 30 * 200.0 / 120);
    EXPECT_DOUBLE_EQ(y, 200 - 12 * 200.0 / 120);
    SIZEL extent{};
    ASSERT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, MulDiv(200, 2540, 96));
    EXPECT_EQ(extent.cy, MulDiv(400, 2540, 96));

    // Deactivated, its window is gone and it converts in the size it was made at again.
    ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(inPlace->SetObjectRects(&tall, &tall), E_UNEXPECTED);
    std::tie(x, y) = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 300 + 30 * 5);
    // A window that its parent takes with it leaves the control without one.
    ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, nullptr, 0, parent, &area), S_OK);
    DestroyWindow(parent);
    EXPECT_EQ(inPlace->GetWindow(&window), E_FAIL);
    std::tie(x, y) = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 300 + 30 * 5);
    // Without a window it converts in the extent that its container sets: twice as wide, at twice the scale.
    SIZEL wide{MulDiv(1200, 2540, 96), MulDiv(600, 2540, 96)};
    ASSERT_EQ(object->SetExtent(DVASPECT_CONTENT, &wide), S_OK);
    std::tie(x, y) = map.toScreen(30, 12);
    EXPECT_DOUBLE_EQ(x, 600 + 30 * 10);
}

TEST(MapControl, ColoursEachCountryByItsRangeAndTheLegendSaysTheRanges)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    // 100 to 500 in four ranges of 100: France and Spain in the first, Brazil in the second, Australia in the third,
    // the United States (named as a user may write it) and Canada in the last.
    map.source->rows = {{L"France", 100}, {L"Spain", 150},  {L"Brazil", 250},  {L"Australia", 390},
                        {L"U.S.", 480},   {L"Canada", 500}, {L"Atlantis", 999}};
    map.source->renames = {{L"U.S.", L"United States"}};
    const long low = 0xFFFFFF;
    const long high = 0x0000C0;
    auto theme = map.addRanged(4, low, high);
    auto dataSet = get(get(map.control.get(), 22).get(), 3, {whole(1)});
    EXPECT_EQ(invoke(dataSet.get(), 2, DISPATCH_PROPERTYGET).result.lVal, 6); // Atlantis is no region

    const auto ranges = equalRanges({100, 150, 250, 390, 480, 500}, 4, low, high);
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(rangeTexts(ranges)[0], L"100 to 200");
    EXPECT_EQ(rangeTexts(ranges)[3], L"400 to 500");
    EXPECT_EQ(ranges[0].count, 2);
    EXPECT_EQ(ranges[3].count, 2);
    // Colours run evenly from the first range's to the last's.
    EXPECT_EQ(ranges[0].colour, 0xFFFFFFu);
    EXPECT_EQ(ranges[1].colour, 0xAAAAEAu);
    EXPECT_EQ(ranges[3].colour, 0x0000C0u);

    Picture picture;
    ASSERT_EQ(picture.print(map.control.get()), S_OK);
    picture.keep("world");
    const struct
    {
        double x, y;
        std::uint32_t colour;
    } places[] = {{2.35, 46.5, ranges[0].colour}, {-4, 40, ranges[0].colour},   {-50, -10, ranges[1].colour},
                  {134, -25, ranges[2].colour},   {-100, 40, ranges[3].colour}, {-105, 58, ranges[3].colour},
                  {90, 62, noDataColour},         {-30, 30, 0xFFFFFF}};
    for (const auto& place : places) {
        const auto [x, y] = map.toScreen(place.x, place.y);
        EXPECT_EQ(picture.at(x, y), place.colour) << place.x << ", " << place.y;
    }

    // The legend, printed apart, paints its swatches in the ranges' colours.
    Picture legend;
    auto legendObject = get(theme.get(), 4);
    Bstr title(L"Sales by country");
    EXPECT_EQ(invoke(legendObject.get(), 9, DISPATCH_PROPERTYPUT, {text(title)}).code, S_OK);
    ASSERT_EQ(invoke(legendObject.get(), 20, DISPATCH_METHOD,
                     {whole(handle(legend.device)), whole(0), whole(0), whole(legend.span()), whole(legend.span())})
                  .code,
              S_OK);
    legend.keep("world-legend");
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < Picture::size; ++y) {
        const std::uint32_t colour = legend.at(Picture::size * 0.06, y);
        if (colour != 0 && colour != 0x606060 && (seen.empty() || seen.back() != colour))
            seen.push_back(colour);
    }
    // Highest range first; white is both the background and the first range.
    EXPECT_NE(std::find(seen.begin(), seen.end(), ranges[3].colour), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), ranges[2].colour), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), ranges[1].colour), seen.end());

    // A legend narrower than its texts draws them smaller, all within it: its right edge stays white.
    Bstr longTitle(L"Sales of the whole year by country");
    EXPECT_EQ(invoke(legendObject.get(), 9, DISPATCH_PROPERTYPUT, {text(longTitle)}).code, S_OK);
    Picture narrow;
    const int across = Picture::size / 8;
    ASSERT_EQ(invoke(legendObject.get(), 20, DISPATCH_METHOD,
                     {whole(handle(narrow.device)), whole(0), whole(0), whole(narrow.span() / 8), whole(narrow.span())})
                  .code,
              S_OK);
    narrow.keep("world-legend-narrow");
    int inked = 0, atTheEdge = 0;
    for (int y = 0; y < Picture::size; ++y)
        for (int x = across / 2; x < across - 1; ++x)
            if (narrow.at(x, y) != 0xFFFFFF)
                ++(x >= across - 3 ? atTheEdge : inked);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(atTheEdge, 0);
}

/// The texts that the map's method `method` writes into a metafile as characters, and how many records of its
/// shapes are bitmaps.
struct MetafileContent
{
    std::vector<std::wstring> texts;
    int glyphTexts = 0, bitmaps = 0, fills = 0;
};

/// The metafile that the map's method `method` prints into, 600 pixels of the screen square; the caller deletes it.
HENHMETAFILE printedMetafile(IDispatch* object, DISPID method)
{
    constexpr int pixels = 600;
    const HDC screen = GetDC(nullptr);
    const long span = MulDiv(pixels, 2540, GetDeviceCaps(screen, LOGPIXELSX));
    ReleaseDC(nullptr, screen);
    const RECT frame{0, 0, span, span};
    const HDC dc = CreateEnhMetaFileW(nullptr, nullptr, &frame, nullptr);
    EXPECT_EQ(
        invoke(object, method, DISPATCH_METHOD, {whole(handle(dc)), whole(0), whole(0), whole(span), whole(span)}).code,
        S_OK);
    return CloseEnhMetaFile(dc);
}

MetafileContent printedIntoMetafile(IDispatch* object, DISPID method)
{
    const HENHMETAFILE metafile = printedMetafile(object, method);
    MetafileContent content;
    EnumEnhMetaFile(
        nullptr, metafile,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) CALLBACK -> int {
            MetafileContent& content = *reinterpret_cast<MetafileContent*>(data);
            if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                if (text->emrtext.fOptions & ETO_GLYPH_INDEX)
                    ++content.glyphTexts;
                else
                    content.texts.emplace_back(reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record) +
                                                                                text->emrtext.offString),
                                               text->emrtext.nChars);
            } else if (record->iType == EMR_STRETCHDIBITS || record->iType == EMR_SETDIBITSTODEVICE) {
                ++content.bitmaps;
            } else if (record->iType == EMR_FILLPATH || record->iType == EMR_STROKEANDFILLPATH) {
                ++content.fills;
            }
            return 1;
        },
        &content, nullptr);
    DeleteEnhMetaFile(metafile);
    return content;
}

// Printed into a metafile, as a page keeps a map's picture, the map and its legend are shapes, and their texts the
// characters they are: the title, the regions' names, the legend's title and its ranges.
// Each range method on values worked out by hand: the ranges' texts, highest last, and how many values each holds.
TEST(MapTheme, EachRangeMethodDrawsUpItsRanges)
{
    const struct
    {
        const char* name;
        RangeMethod method;
        std::vector<double> values;
        int count;
        std::vector<std::wstring> texts;
        std::vector<int> counts;
    } cases[] = {
        {"equal ranges",
         RangeMethod::equalRanges,
         {0, 10, 25, 30},
         3,
         {L"0 to 10", L"10 to 20", L"20 to 30"},
         {1, 1, 2}},
        {"equal count, the longer runs first",
         RangeMethod::equalCount,
         {7, 1, 2, 3, 4, 5, 6},
         3,
         {L"1 to 4", L"4 to 6", L"6 to 7"},
         {3, 2, 2}},
        {"equal count keeps alike values together",
         RangeMethod::equalCount,
         {1, 2, 2, 2, 3},
         2,
         {L"1 to 2", L"2 to 3"},
         {1, 4}},
        {"natural breaks put the outlier alone",
         RangeMethod::naturalBreaks,
         {1, 2, 3, 100},
         2,
         {L"1 to 100", L"100 to 100"},
         {3, 1}},
        {"natural breaks find the clusters",
         RangeMethod::naturalBreaks,
         {1, 2, 10, 11, 12, 30},
         3,
         {L"1 to 10", L"10 to 30", L"30 to 30"},
         {2, 3, 1}},
        // Mean 5, standard deviation 2: bounds at 3, 5 and 7.
        {"standard deviation",
         RangeMethod::standardDeviation,
         {2, 4, 4, 4, 5, 5, 7, 9},
         4,
         {L"2 to 3", L"3 to 5", L"5 to 7", L"7 to 9"},
         {1, 3, 2, 2}},
        {"round bounds",
         RangeMethod::rounded,
         {13, 87},
         5,
         {L"0 to 20", L"20 to 40", L"40 to 60", L"60 to 80", L"80 to 100"},
         {1, 0, 0, 0, 1}},
        {"round bounds cover the values in fewer ranges",
         RangeMethod::rounded,
         {1010, 1390},
         5,
         {L"1,000 to 1,100", L"1,100 to 1,200", L"1,200 to 1,300", L"1,300 to 1,400"},
         {1, 0, 0, 1}},
        {"a method the control does not know",
         static_cast<RangeMethod>(9),
         {0, 30},
         3,
         {L"0 to 10", L"10 to 20", L"20 to 30"},
         {1, 0, 1}},
        {"values all alike", RangeMethod::naturalBreaks, {4, 4, 4}, 3, {L"4 to 4"}, {3}},
        // One legend shows all its bounds alike, with the decimals that its finest needs.
        {"bounds of cents and of tenths", RangeMethod::equalRanges, {134.71, 231.8}, 1, {L"134.71 to 231.80"}, {2}},
        {"bounds of tenths and whole ones",
         RangeMethod::equalRanges,
         {0, 2500.5},
         3,
         {L"0.0 to 833.5", L"833.5 to 1,667.0", L"1,667.0 to 2,500.5"},
         {1, 0, 1}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const auto ranges = drawUpRanges(each.method, each.values, each.count, 0x000000, 0xFFFFFF);
        const std::vector<std::wstring> texts = rangeTexts(ranges);
        std::vector<int> counts;
        for (const MapRange& range : ranges)
            counts.push_back(range.count);
        EXPECT_EQ(texts, each.texts);
        EXPECT_EQ(counts, each.counts);
        // The colours run from the first range's to the last's, whatever the number of ranges drawn up.
        EXPECT_EQ(ranges.back().colour, 0xFFFFFFu);
        if (ranges.size() > 1)
            EXPECT_EQ(ranges.front().colour, 0u);
    }
    EXPECT_TRUE(drawUpRanges(RangeMethod::equalCount, {}, 5, 0, 0).empty());
}

TEST(MapControl, PrintsIntoAMetafileAsShapesAndText)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    map.source->rows = {{L"France", 100}, {L"Brazil", 250}, {L"Australia", 390}, {L"Canada", 500}};
    auto theme = map.addRanged(4, 0xFFFFFF, 0x0000C0);
    Bstr title(L"Sales by country");
    auto legendObject = get(theme.get(), 4);
    ASSERT_EQ(invoke(legendObject.get(), 9, DISPATCH_PROPERTYPUT, {text(title)}).code, S_OK);

    const MetafileContent legend = printedIntoMetafile(legendObject.get(), 20);
    // A range's line is its range and the count of its regions.
    const auto has = [](const MetafileContent& content, const std::wstring& text) {
        return std::ranges::any_of(content.texts, [&](const std::wstring& each) { return each.starts_with(text); });
    };
    EXPECT_TRUE(has(legend, L"Sales by country"));
    EXPECT_TRUE(has(legend, L"100 to 200 "));
    EXPECT_TRUE(has(legend, L"400 to 500 "));
    EXPECT_EQ(legend.glyphTexts, 0);
    EXPECT_EQ(legend.bitmaps, 0);

    const MetafileContent world = printedIntoMetafile(map.control.get(), 38);
    EXPECT_EQ(world.glyphTexts, 0);
    EXPECT_EQ(world.bitmaps, 0);
    EXPECT_GT(world.fills, 4) << "the regions";
}

// Each text is written in the font that the host names for its part: the legend's title, subtitle and entries, the
// map's title and a layer's labels; a part whose font is not named is written in the usual font.
TEST(MapControl, WritesEachTextInTheFontThatTheHostNamesForIt)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"United States.gst"), S_OK);
    map.source->rows = {{L"Texas", 10}, {L"California", 30}, {L"Montana", 20}};
    auto theme = map.addRanged(2, 0x00FF00, 0xFF0000);
    auto legend = get(theme.get(), 4);
    auto layer = get(get(map.control.get(), 5).get(), 6, {whole(1)});
    auto labels = get(layer.get(), 5);
    Bstr legendTitle(L"Sales by state"), subtitle(L"Sum of the amounts"), title(L"Sales");
    ASSERT_EQ(invoke(legend.get(), 9, DISPATCH_PROPERTYPUT, {text(legendTitle)}).code, S_OK);
    ASSERT_EQ(invoke(legend.get(), 10, DISPATCH_PROPERTYPUT, {text(subtitle)}).code, S_OK);
    ASSERT_EQ(invoke(map.control.get(), 24, DISPATCH_PROPERTYPUT, {text(title)}).code, S_OK);
    VARIANT yes{};
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    ASSERT_EQ(invoke(labels.get(), 3, DISPATCH_PROPERTYPUT, {yes}).code, S_OK);
    invoke(map.control.get(), 35, DISPATCH_METHOD, {number(60), number(-96), number(38)});

    // Each text of the legend and of the map, by its first word, with the face it is written in.
    const auto faces = [&](IDispatch* object, DISPID method) {
        const HENHMETAFILE metafile = printedMetafile(object, method);
        std::map<std::wstring, std::wstring> found;
        for (const FacedText& each : textsWithFaces(metafile))
            found.emplace(each.text.substr(0, each.text.find(L' ')), each.face);
        DeleteEnhMetaFile(metafile);
        return found;
    };
    const auto named = [](IDispatch* font, const wchar_t* face) {
        Bstr name(face);
        EXPECT_EQ(invoke(font, 0, DISPATCH_PROPERTYPUT, {text(name)}).code, S_OK);
        EXPECT_EQ(std::wstring(invoke(font, 0, DISPATCH_PROPERTYGET).result.bstrVal), face);
    };
    const std::wstring usual = L"Liberation Sans";
    for (const bool hostNames : {false, true}) {
        SCOPED_TRACE(hostNames ? "named" : "usual");
        if (hostNames) {
            named(get(get(legend.get(), 3).get(), 11).get(), L"Legend Title Face");
            named(get(get(legend.get(), 4).get(), 11).get(), L"Legend Subtitle Face");
            named(get(get(legend.get(), 6).get(), 11).get(), L"Legend Entries Face");
            named(get(labels.get(), 6).get(), L"Labels Face");
            named(get(get(map.control.get(), 23).get(), 3).get(), L"Title Face");
        }
        const auto inLegend = faces(legend.get(), 20);
        EXPECT_EQ(inLegend.at(L"Sales"), hostNames ? L"Legend Title Face" : usual);
        EXPECT_EQ(inLegend.at(L"Sum"), hostNames ? L"Legend Subtitle Face" : usual);
        EXPECT_EQ(inLegend.at(L"10"), hostNames ? L"Legend Entries Face" : usual);
        EXPECT_EQ(inLegend.at(L"20"), hostNames ? L"Legend Entries Face" : usual);
        const auto onMap = faces(map.control.get(), 38);
        EXPECT_EQ(onMap.at(L"Sales"), hostNames ? L"Title Face" : usual);
        EXPECT_EQ(onMap.at(L"Texas"), hostNames ? L"Labels Face" : usual);
        EXPECT_EQ(onMap.at(L"Montana"), hostNames ? L"Labels Face" : usual);
    }
}

TEST(MapControl, ColoursStatesOfTheUnitedStates)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"United States.gst"), S_OK);
    map.source->rows = {{L"Texas", 10}, {L"California", 30}, {L"New York", 20}, {L"texas", 10}};
    auto theme = map.addRanged(2, 0x00FF00, 0xFF0000);
    // Names on the states; the host's layer settings are kept as given.
    auto layer = get(get(map.control.get(), 5).get(), 6, {whole(1)});
    VARIANT yes{};
    yes.vt = VT_BOOL;
    yes.boolVal = VARIANT_TRUE;
    EXPECT_EQ(invoke(get(layer.get(), 5).get(), 3, DISPATCH_PROPERTYPUT, {yes}).code, S_OK);
    EXPECT_EQ(invoke(layer.get(), 6, DISPATCH_PROPERTYPUT, {yes}).code, S_OK);
    EXPECT_EQ(invoke(layer.get(), 6, DISPATCH_PROPERTYGET).result.dblVal, 1);
    // The lower 48, 5 points a degree.
    invoke(map.control.get(), 35, DISPATCH_METHOD, {number(60), number(-96), number(38)});
    Picture picture;
    ASSERT_EQ(picture.print(map.control.get()), S_OK);
    picture.keep("states");
    // Texas twice adds up to 20: the ranges are 20 to 25 and 25 to 30, and New York shares Texas's.
    const auto [tx, ty] = map.toScreen(-97, 28.5);
    const auto [cx, cy] = map.toScreen(-121, 39.5);
    const auto [nx, ny] = map.toScreen(-74.5, 44.3);
    const auto [kx, ky] = map.toScreen(-98, 38.5);
    EXPECT_EQ(picture.at(tx, ty), 0x00FF00u);
    EXPECT_EQ(picture.at(nx, ny), 0x00FF00u);
    EXPECT_EQ(picture.at(cx, cy), 0xFF0000u);
    EXPECT_EQ(picture.at(kx, ky + 12), noDataColour); // Kansas has no data
    // Its name is written across its middle.
    int dark = 0;
    for (int y = static_cast<int>(ky) - 8; y < ky + 8; ++y)
        for (int x = static_cast<int>(kx) - 25; x < kx + 25; ++x)
            dark += (picture.at(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 20);
}

TEST(MapControl, DrawsTheOtherThemesWhereTheirRegionsAre)
{
    const struct
    {
        long type;
        const char* name;
    } themes[] = {{5, "individual"}, {3, "graduated"}, {4, "dots"}};
    for (const auto& each : themes) {
        Map map;
        ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
        map.source->rows = {{L"France", 1}, {L"Spain", 2}, {L"Brazil", 1}, {L"Australia", 4}};
        map.addTheme(each.type);
        Picture picture;
        ASSERT_EQ(picture.print(map.control.get()), S_OK);
        picture.keep(each.name);
        const auto [fx, fy] = map.toScreen(2.5, 46.5);
        const auto [sx, sy] = map.toScreen(-4, 40);
        const auto [bx, by] = map.toScreen(-53, -10.5);
        const auto [ax, ay] = map.toScreen(134, -25.5);
        if (each.type == 5) {
            // Equal values, equal colours; none of them the fill of a region without data.
            EXPECT_EQ(picture.at(fx, fy), picture.at(bx, by));
            EXPECT_NE(picture.at(fx, fy), picture.at(sx, sy));
            EXPECT_NE(picture.at(fx, fy), noDataColour);
            EXPECT_NE(picture.at(sx, sy), noDataColour);
        } else if (each.type == 3) {
            // A red symbol on Australia, whose value is the greatest.
            EXPECT_EQ(picture.at(ax, ay), 0x0000FFu);
        } else {
            // Australia, with four times France's value, gets dots; a region without data gets none.
            const auto [rx, ry] = map.toScreen(90, 62);
            auto blackAround = [&](double cx, double cy) {
                int dots = 0;
                for (int y = static_cast<int>(cy) - 25; y < cy + 25; ++y)
                    for (int x = static_cast<int>(cx) - 35; x < cx + 35; ++x)
                        dots += picture.at(x, y) == 0;
                return dots;
            };
            EXPECT_GT(blackAround(ax, ay), 50);
            EXPECT_EQ(blackAround(rx, ry), 0);
        }
    }
}

// Sales and costs alike: each pie is half the first charted field's colour (right), half the second's (left); a pie
// of one field is whole in the first colour.
TEST(MapControl, DrawsPiesOfTheFieldsOnTheirRegions)
{
    constexpr COLORREF first = 0x3C76E6, second = 0x4FB04F;
    const struct
    {
        std::vector<long> charted;
        COLORREF right, left;
    } cases[] = {{{}, first, second}, {{2, 3}, first, second}, {{3}, first, first}};
    for (const auto& each : cases) {
        SCOPED_TRACE(::testing::PrintToString(each.charted));
        Map map;
        ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
        map.source->rows = {{L"Australia", 10}, {L"Brazil", 5}};
        auto theme = map.addTheme(2, true, each.charted);
        auto properties = get(theme.get(), 7);
        EXPECT_EQ(invoke(properties.get(), 11, DISPATCH_PROPERTYPUT, {number(2)}).code, S_OK);
        EXPECT_EQ(invoke(properties.get(), 11, DISPATCH_PROPERTYGET).result.dblVal, 2);
        EXPECT_EQ(invoke(properties.get(), 11, DISPATCH_PROPERTYPUT, {number(0)}).code, DISP_E_OVERFLOW);
        Picture picture;
        ASSERT_EQ(picture.print(map.control.get()), S_OK);
        picture.keep("pies");
        auto layer = MapLayer::load(moduleFolder() + L"World Countries.zml");
        ASSERT_TRUE(layer);
        const MapRegion& australia = layer->regions()[static_cast<std::size_t>(layer->findRegion(L"Australia"))];
        // The largest part's middle, as the control places a chart.
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        std::size_t largest = 0;
        for (std::size_t i = 0; i < australia.parts.size(); ++i)
            if (australia.parts[i].size() > australia.parts[largest].size())
                largest = i;
        for (const MapPoint& point : australia.parts[largest]) {
            left = std::min(left, point.x);
            right = std::max(right, point.x);
            bottom = std::min(bottom, point.y);
            top = std::max(top, point.y);
        }
        const auto [cx, cy] = map.toScreen((left + right) / 2, (bottom + top) / 2);
        EXPECT_EQ(picture.at(cx + 10, cy), each.right);
        EXPECT_EQ(picture.at(cx - 10, cy), each.left);
    }
}

// A field list that names the key or a field past the data set's is refused, as is an empty one.
TEST(MapControl, AThemeChartsOnlyTheDataSetsValueFields)
{
    Map map;
    ASSERT_EQ(map.openGeoset(L"World.gst"), S_OK);
    map.source->rows = {{L"Australia", 10}};
    map.addTheme(2, true);
    const auto dataSet = get(get(map.control.get(), 22).get(), 3, {whole(1)});
    auto list = get(dataSet.get(), 4);
    for (const std::vector<long>& wrong : {std::vector<long>{1}, std::vector<long>{2, 4}})
        EXPECT_EQ(invoke(list.get(), 2, DISPATCH_METHOD, {whole(2), object(Map::fieldsByNumber(wrong).get())}).code,
                  DISP_E_BADINDEX);
    EXPECT_EQ(invoke(list.get(), 2, DISPATCH_METHOD, {whole(2), object(Map::fieldsByNumber({}).get())}).code,
              E_INVALIDARG);
}

// A legend draws its title, subtitle and entries at the points that the host gives their fonts, as points of the
// legend's own frame of 40 by 60 mm: half the points, half as tall. Texts too large for the legend's room all shrink
// alike, keeping their proportions.
TEST(MapControl, DrawsTheLegendsTextsAtTheirFontsSizes)
{
    const auto heights = [](double title, double subtitle, double entries) {
        Map map;
        EXPECT_EQ(map.openGeoset(L"World.gst"), S_OK);
        map.source->rows = {{L"Australia", 10}, {L"Brazil", 5}};
        constexpr long pieChart = 2;
        auto legend = get(map.addTheme(pieChart, true).get(), 4);
        Bstr legendTitle(L"Sales by country"), legendSubtitle(L"Sum");
        EXPECT_EQ(invoke(legend.get(), 9, DISPATCH_PROPERTYPUT, {text(legendTitle)}).code, S_OK);
        EXPECT_EQ(invoke(legend.get(), 10, DISPATCH_PROPERTYPUT, {text(legendSubtitle)}).code, S_OK);
        for (const auto [part, points] : {std::pair{3, title}, {4, subtitle}, {6, entries}}) {
            auto font = get(get(legend.get(), part).get(), 11);
            EXPECT_EQ(invoke(font.get(), 2, DISPATCH_PROPERTYPUT, {number(points)}).code, S_OK);
        }
        // The legend is printed 600 pixels high: its frame's 60 mm at 96 to the inch, times 600 / 226.77.
        const HENHMETAFILE metafile = printedMetafile(legend.get(), 20);
        Picture picture;
        const RECT whole{0, 0, Picture::size, Picture::size};
        PlayEnhMetaFile(picture.device, metafile, &whole);
        picture.keep(title > 100 ? "legend-shrunk" : "legend");
        std::map<std::wstring, long> found;
        for (const FacedText& each : textsWithFaces(metafile))
            found.emplace(each.text.substr(0, each.text.find(L' ')), each.height);
        DeleteEnhMetaFile(metafile);
        return std::array{found[L"Sales"], found[L"Sum"], found[L"Costs"]};
    };
    constexpr double pixelsPerPoint = 96.0 / 72 * 600 / (60 / 25.4 * 96);
    const auto printed = heights(13.2, 12.2, 12.2);
    EXPECT_NEAR(printed[0], 13.2 * pixelsPerPoint, 2);
    EXPECT_NEAR(printed[1], 12.2 * pixelsPerPoint, 2);
    EXPECT_NEAR(printed[2], 12.2 * pixelsPerPoint, 2);
    const auto half = heights(6.6, 6.1, 6.1);
    for (std::size_t part = 0; part < 3; ++part)
        EXPECT_NEAR(half[part] * 2, printed[part], 2) << part;
    const auto tooLarge = heights(120, 12.2, 12.2);
    EXPECT_LT(tooLarge[0], 120 * pixelsPerPoint / 2) << "shrunk to the legend's width";
    EXPECT_NEAR(double(tooLarge[0]) / tooLarge[2], 120 / 12.2, 1);
    EXPECT_EQ(tooLarge[1], tooLarge[2]);
}

// The title is drawn in its font's size, in points of the control's window: twice the points, twice as tall.
TEST(MapControl, DrawsItsTitleInItsFontsSize)
{
    const auto inkRows = [](double points) {
        Map map;
        Bstr title(L"Sales");
        EXPECT_EQ(invoke(map.control.get(), 24, DISPATCH_PROPERTYPUT, {text(title)}).code, S_OK);
        auto font = get(get(map.control.get(), 23).get(), 3);
        EXPECT_EQ(invoke(font.get(), 2, DISPATCH_PROPERTYPUT, {number(points)}).code, S_OK);
        EXPECT_EQ(invoke(font.get(), 2, DISPATCH_PROPERTYGET).result.dblVal, points);
        EXPECT_EQ(invoke(font.get(), 2, DISPATCH_PROPERTYPUT, {number(0)}).code, DISP_E_OVERFLOW);
        Picture picture;
        EXPECT_EQ(picture.print(map.control.get()), S_OK);
        int rows = 0;
        for (int y = 0; y < Picture::size; ++y) {
            bool ink = false;
            for (int x = 0; x < Picture::size && !ink; ++x)
                ink = (picture.at(x, y) & 0xFF) < 0x80;
            rows += ink;
        }
        return rows;
    };
    const int small = inkRows(13.5);
    const int large = inkRows(27);
    EXPECT_GT(small, 8);
    EXPECT_NEAR(large, 2 * small, 3);
}
