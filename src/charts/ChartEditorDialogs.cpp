#include "charts/ChartEditorDialogs.h"

#include "interfaces/ChartDialogs.h"
#include "charts/ChartLibrary.h"
#include "model/chart/ChartLook.h"

#include <array>

namespace zentyr {
namespace {

constexpr std::int32_t confirmed = 1;
// Set for the kinds whose points stand at values of their own along both axes.
constexpr std::int16_t pointsByValueAttribute = 17;

/// What one dialog is given: the caller's window twice, the address of the graph, then these.
struct DialogCall
{
    HWND parent;
    TDGGraph* graph;
    TDGDrawEnv environment;
    TDGList* selection;
    TDGDrawEnv titlesEnvironment;
    std::int32_t* value;
};

using DialogRunner = std::int32_t (*)(const DialogCall&);

constexpr std::array<DialogRunner, 9> dialogRunners = {
    [](const DialogCall& c) { return PromptDataAnalyzerDialog(c.parent, c.parent, c.graph, 0, c.value); },
    [](const DialogCall& c) { return PromptChartTypesDialog(c.parent, c.parent, c.graph, 1, c.value); },
    [](const DialogCall& c) { return PromptChartTypesDialog(c.parent, c.parent, c.graph, 0, c.value); },
    [](const DialogCall& c) {
        return PromptChartOptionsDialog(c.parent, c.parent, c.graph, c.environment, c.selection, 1, c.value);
    },
    [](const DialogCall& c) {
        return PromptFormattingDialog(c.parent, c.parent, c.graph, c.selection, c.environment, c.value, 0);
    },
    [](const DialogCall& c) {
        return PromptSeriesOptionsDialog(c.parent, c.parent, c.graph, c.environment, c.selection, 1, c.value);
    },
    [](const DialogCall& c) {
        return PromptGridScaleDialog(c.parent, c.parent, c.graph, c.environment, c.selection, 0, 1, c.value);
    },
    [](const DialogCall& c) { return Prompt3DViewAnglePresetDialog(c.parent, c.parent, c.graph, c.value); },
    [](const DialogCall& c) { return PromptTitleDialog(c.parent, c.parent, c.graph, c.titlesEnvironment, c.value); },
};

std::int16_t firstWordOf(ChartGraph graph, std::int16_t attribute)
{
    TDGAttrValue value{};
    GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    return value.s[0];
}

void setFirstWord(ChartGraph graph, std::int16_t attribute, std::int16_t word)
{
    TDGAttrValue value{};
    GetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
    value.s[0] = word;
    SetGraphAttrSI(graph, wholeGraphLayer, attribute, &value);
}

/// A private environment for the dialogs: on the context given, the whole screen as its rectangle.
TDGDrawEnv screenSizedEnvironment(HDC dc)
{
    const TDGDrawEnv environment = AllocDrawEnvPtr(0, 0);
    if (!environment)
        return nullptr;
    const RECT screen{0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN)};
    DESetPortInfo(environment, dc, screenPort);
    DESetDestRect(environment, &screen);
    return environment;
}

bool plotsPointsByValue(std::int32_t kind)
{
    return kind == ChartKind::scatter || kind == ChartKind::bubble || kind == ChartKind::stock ||
           kind == ChartKind::gantt;
}

} // namespace

bool ChartEditorDialogs::run(std::int32_t dialog, HWND parent, ChartGraph& graph, HDC printerDc)
{
    if (!m_editorAvailable)
        m_editorAvailable = ensureChartEditor() != 0;
    if (!m_editorAvailable || !graph || dialog < 0 || dialog >= static_cast<std::int32_t>(dialogRunners.size()))
        return false;
    const HDC screenDc = printerDc ? nullptr : GetDC(nullptr);
    const HDC dc = printerDc ? printerDc : screenDc;
    TDGList selection = Select_DuplicateList(m_layout.selectionList());
    const TDGDrawEnv environment = screenSizedEnvironment(dc);
    const std::int16_t layoutBefore = firstWordOf(graph, seriesLayoutAttribute);

    std::int32_t value = 0;
    const DialogCall call{parent, &graph, environment, &selection, m_layout.drawEnvironment(), &value};
    const std::int32_t answer = dialogRunners[static_cast<std::size_t>(dialog)](call);

    // The dialog may have given back another graph: it is the one that the caller keeps.
    if (graph) {
        const std::int16_t layoutAfter = firstWordOf(graph, seriesLayoutAttribute);
        if (layoutAfter != layoutBefore)
            setFirstWord(graph, seriesLayoutSwitchAttribute, layoutAfter == byGroupsLayout ? 0 : 1);
    }
    if (selection)
        Select_FreeList(selection);
    if (environment)
        FreeDrawEnvPtr(environment);
    if (screenDc)
        ReleaseDC(nullptr, screenDc);
    if (answer != confirmed)
        return false;
    if (graph && dialog == static_cast<std::int32_t>(ChartEditorDialog::chartTypes)) {
        std::int32_t kind = 0, subtype = 0;
        if (DSChartInterface* chart = DSChartInterface::instance())
            chart->getChartType(graph, kind, subtype);
        setFirstWord(graph, pointsByValueAttribute, plotsPointsByValue(kind) ? 1 : 0);
    }
    return true;
}

} // namespace zentyr
