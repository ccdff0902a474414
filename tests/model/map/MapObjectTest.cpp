/*
 * Checks a map's style, its stored forms and the map object that carries it. The style is tried
 * first on its own, through its COM interface and then as records and archives compared with bytes
 * written by hand. The later tests build a whole map from a cross-tab, a value grid, a region
 * field and a style, place it in the report header, and send it through a saved report, an object
 * record or the clipboard. Those tests place the cross-tab before the map, since the map's value
 * grid is made for it.
 */
#include "framework/Bstr.h"
#include "model/map/RDMapDefinition.h"
#include "model/map/RDMapObject.h"
#include "model/map/RDMapStyle.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/model/chart/ChartFixture.h"

namespace zentyr::test {
namespace {

// Adds to the chart fixture what a map needs: a definition ready to be placed, and the two halves
// of a style's round trip through records.
class MapObjectTest : public ChartFixture
{
protected:
    // Joins a new style of the given kind, a value grid for the cross-tab and Orders.Customer as
    // the region field. The style leaves its unique_ptr by release(), so from then on the
    // definition has charge of it. The raw result has no owner until the caller hands it to an
    // RDMapObject.
    RDMapDefinition* makeMapDefinition(RDCrossTabObject* crossTab, MapThemeKind kind = MapThemeKind::ranged)
    {
        auto style = std::make_unique<RDMapStyle>();
        style->look().kind = kind;
        auto valueGrid = std::make_unique<RDCrossTabValueGridDefinition>(&report.definition(), crossTab, 0, 0, false);
        return new RDMapDefinition(&report.definition(), std::move(valueGrid), &report.column(L"Orders.Customer"),
                                   style.release());
    }

    static std::vector<std::byte> styleRecords(const RDMapStyle& style)
    {
        return storedRecords([&](CSRecordStream& stream) { return style.writeRecords(stream); });
    }

    // Replaces what `style` held. When the records are refused the pointer ends up null, which the
    // tests rely on, so an earlier style must not be used after a failed read.
    static Status readStyle(std::span<const std::byte> bytes, std::unique_ptr<RDMapStyle>& style)
    {
        return loadRecords(bytes,
                           [&](CSRecordStream& stream) { return RDMapStyle::readStyleFromRecords(stream, style); });
    }
};

/// The map's instance and drawer read and set the style through its interface: 16-bit settings come out with the sign
/// only where the setting has one, and a put keeps the low bits.
TEST(MapStyleInterface, SettingsPassWithTheirWidthsAndTheCountNeverDeletesTheStyle)
{
    auto style = std::make_unique<RDMapStyle>();
    // The interface belongs to the style and is only borrowed here, so the reference is good for
    // as long as the style lives.
    IMapStyle& settings = *style->getStyleInterface();
    ComPtr<IMapStyle> queried;
    ASSERT_EQ(settings.QueryInterface(IID_IMapStyle, queried.putVoid()), S_OK);
    EXPECT_EQ(settings.QueryInterface(IID_IMapStyle, nullptr), E_INVALIDARG);
    ComPtr<IUnknown> other;
    EXPECT_EQ(settings.QueryInterface(IID_IDispatch, other.putVoid()), E_NOINTERFACE);

    // -2 and 0xFFFE are the same 16 bits. Widened to a long, the flag must give -2 and the method
    // 65534, so mixing up the two ways of widening shows at once.
    style->look().rangeFlag = -2;
    style->look().rangeMethod = 0xFFFE;
    long value = 0;
    ASSERT_EQ(settings.GetRangeFlag(&value), S_OK);
    EXPECT_EQ(value, -2) << "with its sign";
    ASSERT_EQ(settings.GetRangeMethod(&value), S_OK);
    EXPECT_EQ(value, 0xFFFE) << "with zeros";
    // 0x12345 does not fit into 16 bits; the top digit is lost and 0x2345 stays. The call still
    // succeeds.
    ASSERT_EQ(settings.PutRangeCount(0x12345), S_OK);
    EXPECT_EQ(style->look().rangeCount, 0x2345);
    // A colour is kept in full, unlike the 16-bit count: 0x00ABCDEF would lose its AB if it were
    // cut in the same way.
    ASSERT_EQ(settings.PutHighColour(0x00ABCDEF), S_OK);
    EXPECT_EQ(style->look().highColour, 0x00ABCDEFu);
    ASSERT_EQ(settings.PutKind(3), S_OK);
    EXPECT_EQ(style->look().kind, MapThemeKind::pieCharts);
    ASSERT_EQ(settings.PutLegendTitle(Bstr(L"Sales").get()), S_OK);
    Bstr title;
    ASSERT_EQ(settings.GetLegendTitle(title.put()), S_OK);
    EXPECT_EQ(std::wstring(title.get()), L"Sales");
    // A getter answers a null result pointer with E_POINTER, while QueryInterface above answers it
    // with E_INVALIDARG.
    EXPECT_EQ(settings.GetCustomTitles(nullptr), E_POINTER);

    // Its count reaching 0 leaves the style; deleting it waits until no holder uses it.
    queried = nullptr;
    // Reading the title after the last interface pointer is gone shows that the style is still
    // alive. Its owner is the unique_ptr, and a count that deleted it would leave that pointer
    // dangling.
    EXPECT_EQ(style->look().legendTitle, L"Sales");
    style->addUse();
    EXPECT_EQ(settings.DeleteStyle(), E_ACCESSDENIED);
    // The unique_ptr lets go before the use is given back, so that its destructor does not deal
    // with the same style again.
    RDMapStyle::releaseUse(style.release());
}

TEST_F(MapObjectTest, AStyleWritesItsLegendAndTheRecordOfItsKind)
{
    RDMapStyle style;
    MapLook& look = style.look();
    look.title = L"Sales";
    look.lowColour = 0x0000FF;
    look.rangeCount = 4;
    // 283 { kind 0, "Sales", legend kind 0, shown 1, "", "", option 1, custom 0 } 298 { method 0, count 4, flag 1,
    // low 0x0000FF, high 0xFFFFFF }
    const std::string expected = "C11B 00000011 0000 'Sales'00 0000 0001 00 00 01 0000"
                                 "  C12A 0000000E 0000 0004 0001 000000FF 00FFFFFF";
    EXPECT_TRUE(hasBytes(styleRecords(style), expected));
    std::unique_ptr<RDMapStyle> read;
    // Reads the text written by hand and not the writer's output, so a mistake that writer and
    // reader share cannot hide.
    ASSERT_OK(readStyle(fromHex(expected), read));
    EXPECT_EQ(read->look(), look);

    // Without the custom titles' flag, an older record leaves it 0; a kind's record of another tag is refused.
    ASSERT_OK(readStyle(fromHex("C11B 0000000D 0003 'Pie'00 0000 0001 00 00 01  C12D 00000004 0002 FFFF"), read));
    EXPECT_EQ(read->look().kind, MapThemeKind::pieCharts);
    EXPECT_EQ(read->look().pieSize, 2);
    EXPECT_EQ(read->look().pieFlag, -1);
    EXPECT_EQ(read->look().customTitles, 0);
    // The same legend record with kind 3 is now followed by C12E where C12D was expected. The
    // style read just before must not survive the refusal.
    EXPECT_EQ(readStyle(fromHex("C11B 0000000D 0003 'Pie'00 0000 0001 00 00 01  C12E 00000002 0002"), read),
              Status::notSupported);
    EXPECT_EQ(read, nullptr);
}

TEST_F(MapObjectTest, EveryKindOfStyleComesBackFromItsRecordsAndFromACopy)
{
    for (const MapThemeKind kind : {MapThemeKind::ranged, MapThemeKind::dotDensity, MapThemeKind::graduatedSymbols,
                                    MapThemeKind::pieCharts, MapThemeKind::barCharts}) {
        RDMapStyle style;
        MapLook& look = style.look();
        look.kind = kind;
        look.legendSubtitle = L"by region";
        look.customTitles = 1;
        // The settings from here to the style option are filled in for every kind, also where the
        // kind has no use for them, so that the expectation below can show which ones are dropped.
        look.dotSize = 1;
        look.barSize = 2;
        look.symbol.symbolBitmap = L"pin.bmp";
        // This size needs more than 32 bits. A form that stored only the low half would bring back
        // 4.
        look.symbol.font.size = 0x1'0000'0004;
        look.symbol.rotation = 90;
        look.styleOption = 7;
        std::unique_ptr<RDMapStyle> read;
        ASSERT_OK(readStyle(styleRecords(style), read));
        // Starts out with the default kind, so for the other kinds the archive has to set the kind
        // before it can pick the right settings.
        RDMapStyle loaded;
        ASSERT_OK(roundTripArchive([&](CSArchive& archive) { return style.storeToArchive(archive); },
                                   [&](CSArchive& archive) { return loaded.loadFromArchive(archive); }));
        // Each kind keeps only its own settings.
        MapLook expected;
        expected.kind = kind;
        expected.legendSubtitle = L"by region";
        expected.customTitles = 1;
        expected.styleOption = 7;
        if (kind == MapThemeKind::dotDensity)
            expected.dotSize = 1;
        if (kind == MapThemeKind::barCharts)
            expected.barSize = 2;
        if (kind == MapThemeKind::graduatedSymbols)
            expected.symbol = look.symbol;
        EXPECT_EQ(read->look(), expected) << static_cast<int>(kind);
        EXPECT_EQ(loaded.look(), expected) << static_cast<int>(kind);
    }
}

TEST_F(MapObjectTest, AReopenedReportHasTheSameMap)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDMapObject& map =
        report.place(std::make_unique<RDMapObject>(reportHeader, makeMapDefinition(&crossTab, MapThemeKind::pieCharts)),
                     reportHeader);
    EXPECT_EQ(map.getName(), L"Map1");
    map.setSizePair({3000, 2000});
    map.getMapDefinition()->getStyle()->look().title = L"Amounts by customer";
    std::wstring text;
    EXPECT_TRUE(map.hasObjectFormatText(text));
    EXPECT_EQ(text, L"Map");

    const auto reopened = report.roundTrip();
    // The cross-tab was placed first and has index 0, so the map is at index 1.
    const auto& copy = objectAt<RDMapObject>(reopened->section(AreaPairKind::report), 1);
    EXPECT_EQ(copy.getName(), L"Map1");
    EXPECT_EQ(copy.getSizePair(), (TwipsSize{3000, 2000}));
    ASSERT_NE(copy.getMapDefinition(), nullptr);
    ASSERT_NE(copy.getMapDefinition()->getGeoField(), nullptr);
    EXPECT_EQ(copy.getMapDefinition()->getGeoField()->getName(), L"Orders.Customer");
    EXPECT_EQ(copy.getMapDefinition()->getStyle()->look().title, L"Amounts by customer");
    EXPECT_EQ(copy.getMapDefinition()->getStyle()->look().kind, MapThemeKind::pieCharts);
    const auto* grid = static_cast<const RDCrossTabValueGridDefinition*>(copy.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    // The value grid has to be joined to a cross-tab again after reading; a grid that came back
    // alone would give null here.
    EXPECT_NE(grid->getGridObject(), nullptr);
}

TEST_F(MapObjectTest, AMapWithoutADefinitionReadsBackWithoutOne)
{
    // A map may be placed with no definition at all. Writing must cope with the null, and reading
    // must not put an empty definition in its place.
    RDMapObject& map = report.place(std::make_unique<RDMapObject>(reportHeader, nullptr), reportHeader);
    std::unique_ptr<RDReportObject> read;
    ASSERT_OK(readObject(storedRecords([&](CSRecordStream& stream) { return map.writeRecords(stream); }), read));
    const auto* copy = objectCast<RDMapObject>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMapDefinition(), nullptr);
}

TEST_F(MapObjectTest, ACopyPastesIntoItsOwnReport)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDMapObject& map =
        report.place(std::make_unique<RDMapObject>(reportHeader, makeMapDefinition(&crossTab)), reportHeader);
    // Differs from the default 0xFFFFFF, so finding it in the pasted map proves that the style was
    // copied and not made anew.
    map.getMapDefinition()->getStyle()->look().highColour = 0x00FF00;
    const std::unique_ptr<RDMapObject> pasted = copyAndPaste(map, reportHeader);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getMapDefinition()->getStyle()->look().highColour, 0x00FF00u);
    ASSERT_NE(pasted->getMapDefinition()->getGeoField(), nullptr);
    EXPECT_EQ(pasted->getMapDefinition()->getGeoField()->getName(), L"Orders.Customer");
}

TEST_F(MapObjectTest, ACopyIsRefusedByAnotherReportWhichStaysAsItWas)
{
    RDCrossTabObject& crossTab = placeCrossTab();
    RDMapObject& map =
        report.place(std::make_unique<RDMapObject>(reportHeader, makeMapDefinition(&crossTab)), reportHeader);
    // One copy serves both pastes below. The first is refused and the second accepted, so the
    // difference lies in the target and not in the data.
    const ComPtr<DataObject> data = makeComObject<DataObject>();
    ASSERT_OK(copyToClipboard(map, *data));

    // The other report has a cross-tab and the field of the map's regions, so only the report that the copy came
    // from tells them apart.
    TestReport other;
    RDSection& otherHeader = other.section(AreaPairKind::report);
    other.place(std::make_unique<RDCrossTabObject>(otherHeader), otherHeader);
    other.document->setPathName(L"C:\\Reports\\Other.rpt");
    // Taken once the other report is fully set up; anything changed in it after this line would
    // count as damage done by the paste.
    const std::vector<std::byte> before = other.records();
    // Has to exist before the paste, because it receives the message that the refusal shows.
    ScriptedUser user;
    std::unique_ptr<RDReportObject> refused;
    EXPECT_EQ(createFromClipboardData(*data, otherHeader, refused), Status::userCancelled);
    EXPECT_EQ(refused, nullptr);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, L"The report object(s) selected cannot be pasted across reports.");
    // The one object left is the cross-tab placed above.
    EXPECT_EQ(otherHeader.objects().size(), 1u);
    EXPECT_TRUE(other.records() == before) << "the refused paste changed the other report";

    // Into its own report the same copy is taken.
    EXPECT_OK(createFromClipboardData(*data, reportHeader, refused));
    EXPECT_NE(objectCast<RDMapObject>(refused.get()), nullptr);
}

} // namespace
} // namespace zentyr::test
