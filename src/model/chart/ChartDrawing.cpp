#include "model/chart/ChartDrawing.h"

#include "framework/Handles.h"
#include "model/RDReportDefinition.h"
#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"
#include "pages/printers/Printer.h"
#include "support/system/Utf8.h"

#include <cstring>

namespace zentyr {
namespace {

/// The settings that laying out may change, in the order that KeptLayout keeps them.
constexpr std::array<std::int16_t, 4> layoutAttributes = {seriesLayoutAttribute, seriesLayoutSwitchAttribute,
                                                          legendRectangleAttribute, legendLayoutAttribute};
constexpr std::size_t seriesLayoutAt = 0, seriesSwitchAt = 1, legendRectangleAt = 2, pieLegendAt = 3;

/// The elements that placing the defaults puts back: all but the axes' titles, which keep the user's places.
constexpr std::int32_t defaultElements = 61439;
/// The elements that a change of kind moves: the titles and the legend.
constexpr std::int32_t changedElements = 112;
/// The value axis' title, which a fix-up places again.
constexpr std::int16_t valueAxisTitleObject = 299;

constexpr std::int16_t legendPositionAttribute = 644;
constexpr std::int16_t legendAtTheRight = 1, legendAtTheLeft = 2;

bool isEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

bool sameRecord(const TDGAttrValue& a, const TDGAttrValue& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

/// A library draw environment: the caller's, or one of its own, made for the scope and freed at its end.
class DrawEnvironment
{
public:
    explicit DrawEnvironment(TDGDrawEnv kept) : m_env(kept) {}
    static DrawEnvironment ofItsOwn() { return DrawEnvironment(AllocDrawEnvPtr(0, 0), true); }
    ~DrawEnvironment()
    {
        if (m_env && m_owned)
            FreeDrawEnvPtr(m_env);
    }
    DrawEnvironment(const DrawEnvironment&) = delete;
    DrawEnvironment& operator=(const DrawEnvironment&) = delete;

    TDGDrawEnv get() const { return m_env; }
    explicit operator bool() const { return m_env != nullptr; }

    /// Points the environment at the context and the rectangle.
    bool setPortAndRect(HDC dc, const RECT& rect, std::int16_t port) const
    {
        return DESetPortInfo(m_env, dc, port) == libraryOk && DESetDestRect(m_env, &rect) == libraryOk;
    }

    /// Runs `step` between the library's DrawBegin and DrawEnd; false when either refuses or the step fails.
    template <typename Step>
    bool between(Step step) const
    {
        if (DrawBegin(m_env) != libraryOk)
            return false;
        const bool done = step();
        return DrawEnd(m_env) == libraryOk && done;
    }

private:
    DrawEnvironment(TDGDrawEnv env, bool owned) : m_env(env), m_owned(owned) {}

    TDGDrawEnv m_env;
    bool m_owned = false;
};

} // namespace

KeptLayout::KeptLayout(ChartGraph graph) : m_graph(graph)
{
    for (std::size_t i = 0; i < layoutAttributes.size(); ++i)
        GetGraphAttrSI(graph, wholeGraphLayer, layoutAttributes[i], &m_kept[i]);
}

bool KeptLayout::restore(Rule rule) const
{
    std::array<TDGAttrValue, layoutAttributes.size()> now{};
    for (std::size_t i = 0; i < layoutAttributes.size(); ++i)
        GetGraphAttrSI(m_graph, wholeGraphLayer, layoutAttributes[i], &now[i]);
    const auto put = [&](std::size_t i) { SetGraphAttrSI(m_graph, wholeGraphLayer, layoutAttributes[i], &m_kept[i]); };
    if (rule != Rule::seriesLayout) {
        // The legend may have moved; only a change of its size is undone.
        const auto& was = m_kept[legendRectangleAt].l;
        const auto& is = now[legendRectangleAt].l;
        if (was[2] - was[0] != is[2] - is[0] || was[3] - was[1] != is[3] - is[1])
            put(legendRectangleAt);
    }
    // Put back only where the layout changed it: writing the value that is there would give a graph that never held
    // the setting one of its own (a zero), and its next save bytes that it did not have.
    if (rule == Rule::drawing && !sameRecord(m_kept[pieLegendAt], now[pieLegendAt]))
        put(pieLegendAt);
    const bool seriesKept = sameRecord(m_kept[seriesLayoutAt], now[seriesLayoutAt]) &&
                            sameRecord(m_kept[seriesSwitchAt], now[seriesSwitchAt]);
    if (!seriesKept) {
        put(seriesLayoutAt);
        put(seriesSwitchAt);
    }
    return seriesKept;
}

HDC ChartDrawing::layoutContextOf(const RDReportDefinition* report)
{
    Printer* printer = report ? report->getPrinter() : nullptr;
    if (!printer || !printer->isValid())
        return nullptr;
    return printer->getDC().outputDc();
}

bool ChartDrawing::drawWithPort(TDGDrawEnv environment, ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc,
                                std::int16_t port, KeptLayout::Rule rule)
{
    if (!graph || !dc)
        return false;
    if (isEmpty(rect))
        return true;
    const DrawEnvironment env = environment ? DrawEnvironment(environment) : DrawEnvironment::ofItsOwn();
    if (!env)
        return false;
    const KeptLayout kept(graph);
    bool drawn = false;
    {
        const SavedDcState saved(dc);
        // The legend is laid out on the printer's context where there is one, so that it falls as it will print;
        // then the whole chart is drawn on the real context.
        drawn = env.setPortAndRect(layoutDc ? layoutDc : dc, rect, port) &&
                env.between([&] { return RecalcLegend(env.get(), graph) == libraryOk; }) &&
                env.setPortAndRect(dc, rect, port) &&
                env.between([&] { return DrawTheGraph(env.get(), graph, 1, 1, 1) == libraryOk; });
    }
    kept.restore(rule);
    return drawn;
}

bool ChartDrawing::draw(TDGDrawEnv env, ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc)
{
    return env && drawWithPort(env, graph, dc, rect, layoutDc, screenPort, KeptLayout::Rule::drawing);
}

bool ChartDrawing::drawInto(ChartGraph graph, HDC dc, const RECT& rect, HDC layoutDc)
{
    return drawWithPort(nullptr, graph, dc, rect, layoutDc, printingPort, KeptLayout::Rule::drawing);
}

bool ChartDrawing::dryRun(TDGDrawEnv environment, ChartGraph graph, HDC dc, const RECT& rect, bool recalcLegend)
{
    if (!graph || isEmpty(rect))
        return false;
    const DrawEnvironment env(environment);
    if (!env || !env.setPortAndRect(dc, rect, screenPort))
        return false;
    const KeptLayout kept(graph);
    const bool laidOut = (!recalcLegend || RecalcLegend(env.get(), graph) == libraryOk) &&
                         DryRunTheGraph(env.get(), graph, 1, 1, 1) == libraryOk;
    kept.restore(KeptLayout::Rule::dryRun);
    return laidOut;
}

bool ChartDrawing::placeDefaultElements(TDGDrawEnv environment, ChartGraph graph, HDC dc, const RECT& rect)
{
    if (!graph)
        return false;
    const DrawEnvironment env(environment);
    if (!env || !env.setPortAndRect(dc, rect, screenPort))
        return false;
    TDGAttrValue position{};
    GetGraphAttrSI(graph, wholeGraphLayer, legendPositionAttribute, &position);
    const std::int16_t side = position.s[0];
    const std::int16_t mode = side == legendAtTheRight || side == legendAtTheLeft ? side : 0;
    const KeptLayout kept(graph);
    const bool placed = PlaceDefaultElements(env.get(), graph, defaultElements, mode) == libraryOk;
    kept.restore(KeptLayout::Rule::seriesLayout);
    return placed;
}

bool ChartDrawing::placeChangedElements(TDGDrawEnv environment, ChartGraph graph, HDC dc, const RECT& rect)
{
    if (!graph)
        return false;
    const DrawEnvironment env(environment);
    if (!env)
        return false;
    const SavedDcState saved(dc);
    return env.setPortAndRect(dc, rect, screenPort) &&
           env.between([&] { return PlaceDefaultElements(env.get(), graph, changedElements, 0) == libraryOk; });
}

bool ChartDrawing::fixUpAxisTitleLocation(TDGDrawEnv environment, ChartGraph graph, HDC dc, const RECT& rect,
                                          const std::wstring& dataTitle)
{
    if (!graph)
        return false;
    // Pies have no value axis: every other major type, the 3D ones and those of two axes, has.
    constexpr std::int16_t graphTypeAttribute = 585, pieMajor = 4;
    TDGAttrValue type{};
    GetGraphAttrSI(graph, wholeGraphLayer, graphTypeAttribute, &type);
    if (type.s[0] == pieMajor)
        return false;
    const DrawEnvironment env(environment);
    if (!env)
        return false;
    const SavedDcState saved(dc);
    const std::string title = toUtf8(dataTitle);
    return env.setPortAndRect(dc, rect, screenPort) && env.between([&] {
        return FixupAxisTitleLocation(env.get(), graph, valueAxisTitleObject, title.c_str()) == libraryOk;
    });
}

} // namespace zentyr
