// The host's answer when the map control asks which of its scored layers a data set given none is to be bound to.
#include "model/map/MapDataSink.h"

#include "framework/Variant.h"
#include "support/system/Utf8.h"
#include "tests/map/ResolveBindEvent.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace zentyr::test
