// The host's answers to the map control's data events: the rows of a map's grid that it pulls, the rows that matched
// no region, and which of its scored layers a data set given none is to be bound to.
#include "charts/map/MapDataSink.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "grids/DSChartValueGrid.h"
#include "support/system/Utf8.h"
#include "tests/harness/StatusChecks.h"
#include "tests/map/ResolveBindEvent.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zentyr::test {
namespace {

struct Scored
{
    std::wstring name;
    long matched;
    long tieBreak;
};

/// The control's collection of scored layers, or one of them: item 2 of the collection, 1 name, 2 and 3 scores.
class ScoredLayers final : public ComObject<IDispatch>
{
public:
    explicit ScoredLayers(std::vector<Scored> layers, int item = 0) : m_layers(std::move(layers)), m_item(item) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD, DISPPARAMS* arguments, VARIANT* result,
                                     EXCEPINFO*, UINT*) override
    {
        Variant answer;
        if (m_item == 0) {
            Variant index(arguments->rgvarg[0]);
            if (member != 2 || FAILED(index.changeType(VT_I4)) || index.lVal < 1 ||
                index.lVal > static_cast<long>(m_layers.size()))
                return DISP_E_BADINDEX;
            answer = Variant(static_cast<IDispatch*>(makeComObject<ScoredLayers>(m_layers, index.lVal).get()));
        } else {
            const Scored& layer = m_layers[static_cast<std::size_t>(m_item - 1)];
            if (member == 1)
                answer = Variant(std::wstring_view(layer.name));
            else if (member == 2 || member == 3)
                answer = Variant(member == 2 ? layer.matched : layer.tieBreak);
            else
                return DISP_E_MEMBERNOTFOUND;
        }
        *result = answer.detach();
        return S_OK;
    }

private:
    std::vector<Scored> m_layers;
    int m_item;
};

struct Answer
{
    SHORT choice;
    bool cancel;
};

Answer resolve(MapDataSink& sink, const std::vector<Scored>& layers)
{
    const auto matches = makeComObject<ScoredLayers>(layers);
    ResolveBindEvent event;
    EXPECT_EQ(event.raise(sink, matches.get(), static_cast<SHORT>(layers.size()), 99), S_OK);
    return {event.choice, event.cancel != VARIANT_FALSE};
}

TEST(MapDataSink, ChoosesTheNamedLayerElseTheBestScoredTheFirstOfAFullTie)
{
    const std::vector<Scored> layers = {
        {L"Rivers", 3, 10}, {L"States", 7, 40}, {L"Counties", 7, 90}, {L"Towns", 7, 90}, {L"Lakes", 0, 0}};
    struct Case
    {
        const wchar_t* bindLayer;
        SHORT choice;
    };
    const Case cases[] = {
        {L"", 3},       // the most rows, then the greater tie-break, the first of the two equal ones
        {L"Lakes", 5},  // the layer asked for, whatever its score
        {L"Rivers", 1}, // ... also before a better one
        {L"Roads", 3},  // a name that none bears leaves the choice to the scores
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(toUtf8(each.bindLayer));
        const auto sink = makeComObject<MapDataSink>();
        sink->setBindLayer(each.bindLayer);
        const Answer answer = resolve(*sink, layers);
        EXPECT_EQ(answer.choice, each.choice);
        EXPECT_FALSE(answer.cancel);
    }
}

TEST(MapDataSink, KeepsTheLayersFirstOfferedAndCancelsWhenOfferedNone)
{
    const auto sink = makeComObject<MapDataSink>();
    EXPECT_EQ(resolve(*sink, {{L"B", 1, 0}, {L"A", 1, 0}}).choice, 1);
    EXPECT_EQ(resolve(*sink, {{L"C", 0, 0}}).choice, 1);
    EXPECT_EQ(sink->candidateLayers(), (std::vector<std::wstring>{L"B", L"A"}));
    sink->setCandidateLayers({});
    const Answer none = resolve(*sink, {});
    EXPECT_TRUE(none.cancel);
    EXPECT_TRUE(sink->candidateLayers().empty());
}

/// The control's request for one field of one row of a data set, as the control passes it (last first).
struct Requested
{
    HRESULT status;
    Variant value;
    bool done;
};

Requested requestData(MapDataSink& sink, long row, short field)
{
    constexpr DISPID requestData = 4;
    Requested answer{S_OK, Variant(), false};
    VARIANT_BOOL done = VARIANT_TRUE;
    Bstr name(L"Data");
    std::array<VARIANT, 5> passed{};
    passed[0].vt = VT_BYREF | VT_BOOL;
    passed[0].pboolVal = &done;
    passed[1].vt = VT_BYREF | VT_VARIANT;
    passed[1].pvarVal = &answer.value;
    passed[2].vt = VT_I2;
    passed[2].iVal = field;
    passed[3].vt = VT_I4;
    passed[3].lVal = row;
    passed[4].vt = VT_BSTR;
    passed[4].bstrVal = name.get();
    DISPPARAMS parameters{passed.data(), nullptr, static_cast<UINT>(passed.size()), 0};
    answer.status = sink.Invoke(requestData, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
    answer.done = done != VARIANT_FALSE;
    return answer;
}

void raiseMismatch(MapDataSink& sink, long row)
{
    constexpr DISPID dataMismatch = 5;
    Bstr name(L"Data"), value(L"");
    BSTR passedValue = value.get();
    std::array<VARIANT, 3> passed{};
    passed[0].vt = VT_BYREF | VT_BSTR;
    passed[0].pbstrVal = &passedValue;
    passed[1].vt = VT_I4;
    passed[1].lVal = row;
    passed[2].vt = VT_BSTR;
    passed[2].bstrVal = name.get();
    DISPPARAMS parameters{passed.data(), nullptr, static_cast<UINT>(passed.size()), 0};
    EXPECT_EQ(sink.Invoke(dataMismatch, IID_NULL, 0, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(passedValue, value.get()) << "the control's value is left as it passed it";
}

// The rows of a grid are pulled from 1: each region's key as the instance names it, the first replacement counting
// and one that names a region as itself giving no key, and its number; row 0 and the row past the last answer done.
// A row that matched no region is collected by the name the data gives it.
TEST(MapDataSink, HandsOutTheGridsRowsByNameAndNumberAndCollectsTheUnmatched)
{
    const RefPtr<DSMapValueGrid> grid = DSMapValueGrid::create(nullptr);
    ASSERT_OK(grid->setRowLabel(0, L"Sales"));
    const std::vector<std::pair<std::wstring, double>> regions = {{L"Russia", 12.5}, {L"China", -3}, {L"Chile", 0.25}};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        ASSERT_OK(grid->setColumnLabel(static_cast<std::int32_t>(i), regions[i].first));
        ASSERT_OK(grid->setNumber(static_cast<std::int32_t>(i), 0, 0, regions[i].second));
    }
    const auto sink = makeComObject<MapDataSink>();
    sink->setGrid(grid.get());
    sink->setReplacements({L"China", L"Russia", L"Russia"}, {L"China", L"Russian Federation", L"Soviet Union"});

    EXPECT_TRUE(requestData(*sink, 0, 1).done);
    const wchar_t* const keys[] = {L"Russian Federation", L"", L"Chile"};
    for (long row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        const Requested key = requestData(*sink, row, 1);
        EXPECT_EQ(key.status, S_OK);
        EXPECT_FALSE(key.done);
        ASSERT_EQ(key.value.vt, VT_BSTR);
        EXPECT_EQ(bstrView(key.value.bstrVal), keys[row - 1]);
        const Requested number = requestData(*sink, row, 2);
        EXPECT_FALSE(number.done);
        ASSERT_EQ(number.value.vt, VT_R8);
        EXPECT_EQ(number.value.dblVal, regions[static_cast<std::size_t>(row - 1)].second);
    }
    EXPECT_TRUE(requestData(*sink, 4, 1).done);
    EXPECT_TRUE(requestData(*sink, 4, 2).done);

    raiseMismatch(*sink, 2);
    raiseMismatch(*sink, 1);
    EXPECT_EQ(sink->mismatchNames(), (std::vector<std::wstring>{L"China", L"Russia"}));
}

} // namespace
} // namespace zentyr::test
