#include "model/chart/ChartItemProperties.h"
#include "tests/model/chart/LibraryGraphFixture.h"

namespace zentyr::test {
namespace {

class ChartItemPropertiesTest : public LibraryGraphFixture
{
protected:
    std::int16_t attribute(std::int16_t number, TDGItemAddress at) const
    {
        TDGAttrValue value{};
        GetGraphAttr(graph, 1, number, at.objectId, at.series, at.group, &value);
        return value.s[0];
    }

    const TDGItemAddress item{8, 1, 0};
};

// Each effect turns its own switch on (the shared one, 643, with its value) and keeps its details in their
// attributes; read back, the effects come in the table's order, with the defaults where a detail is not kept.
TEST_F(ChartItemPropertiesTest, EffectsAreKeptInTheItemsAttributesAndReadBackInTheirOrder)
{
    const ChartItemEffect bevel{.type = 15, .details = {7, 21, 50, 3, 4, 2, 9}};
    const ChartItemEffect glow{.type = 10, .details = {7, 21, 60, 5, 6, 3, 9}};
    const ChartItemEffect shadow{.type = 4, .details = {7, 22, 70, 5, 6, 4, 33}};
    writeItemEffects(graph, item, {bevel, glow, shadow, ChartItemEffect{.type = 99}});
    EXPECT_EQ(attribute(107, item), 1);
    EXPECT_EQ(attribute(643, item), 16);
    EXPECT_EQ(attribute(110, item), 1);
    EXPECT_EQ(attribute(15, item), 60); // the glow's, written after the bevel's
    EXPECT_EQ(attribute(95, item), 33);
    EXPECT_EQ(attribute(14, item), 22); // the shadow keeps 14 in the place of 108
    EXPECT_EQ(attribute(108, item), 21);
    EXPECT_EQ(attribute(109, item), 0);
    // Another item is untouched.
    EXPECT_EQ(attribute(107, TDGItemAddress{8, 0, 0}), 0);

    const std::vector<ChartItemEffect> read = readItemEffects(graph, item);
    ASSERT_EQ(read.size(), 3u);
    // The shadow first: its details 95, 14 (in 108's place) and 13; the others keep their defaults.
    EXPECT_EQ(read[0], (ChartItemEffect{.type = 4, .details = {1, 22, 100, 0, 0, 4, 33}}));
    EXPECT_EQ(read[1], (ChartItemEffect{.type = 10, .details = {1, 1, 60, 5, 6, 4, 1}}));
    EXPECT_EQ(read[2], (ChartItemEffect{.type = 15, .details = {1, 21, 60, 5, 6, 4, 1}}));

    // Writing switches every other effect off.
    writeItemEffects(graph, item, {ChartItemEffect{.type = 0}});
    EXPECT_EQ(attribute(107, item), 0);
    EXPECT_EQ(attribute(643, item), 0);
    EXPECT_EQ(attribute(109, item), 1);
    EXPECT_EQ(readItemEffects(graph, item).size(), 1u);
}

// The records travel as an array of item-properties objects and come back the same; an array of other objects is
// refused.
TEST_F(ChartItemPropertiesTest, EffectsTravelAsAnArrayOfObjects)
{
    const std::vector<ChartItemEffect> effects = {{.type = 3, .details = {1, 2, 3, 4, 5, 6, 7}}, {.type = 12}};
    SAFEARRAY* array = nullptr;
    ASSERT_EQ(makeItemEffectArray(effects, &array), S_OK);
    std::vector<ChartItemEffect> back;
    EXPECT_EQ(readItemEffectArray(array, back), S_OK);
    EXPECT_EQ(back, effects);
    LONG first = 0;
    IUnknown* element = nullptr;
    ASSERT_EQ(SafeArrayGetElement(array, &first, &element), S_OK);
    IChartItemProperties* properties = nullptr;
    ASSERT_EQ(element->QueryInterface(__uuidof(IChartItemProperties), reinterpret_cast<void**>(&properties)), S_OK);
    short detail = 0;
    EXPECT_EQ(properties->GetDetail(7, &detail), E_INVALIDARG);
    properties->Release();
    element->Release();
    SafeArrayDestroy(array);

    SAFEARRAY* numbers = SafeArrayCreateVector(VT_I4, 0, 1);
    EXPECT_EQ(readItemEffectArray(numbers, back), E_INVALIDARG);
    SafeArrayDestroy(numbers);
}

} // namespace
} // namespace zentyr::test
