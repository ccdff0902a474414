// The chart library's editors reached as the server reaches them: the engine and the dialog module loaded by file, a
// graph made by the engine, and each prompt called with the arguments that the server gives it.
#pragma once

#include "interfaces/ChartLibrary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace zentyr::test::chart_prompts {

// Resolves the dialog module's prompts by export name at run time and wraps them in one callable
// shape, Prompt, so a test can run different editors through the same code. makeGraph supplies the
// graph; a prompt then takes the dialog module, an owner window and the address of the graph
// pointer. The aliases in calls hold the differing native signatures, and the wrappers fill in the
// remaining arguments. A wrapper returns the native answer and drops what the call leaves in its
// local value.
template <class Entry>
Entry entryOf(HMODULE module, const char* name)
{
    // The step through void* keeps compilers from warning about a cast between unrelated function
    // types.
    auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that has a result.
    EXPECT_NE(entry, nullptr) << name;
    return entry;
}

/// A graph of the engine with data of the size given, and nothing else set.
inline TDGGraph makeGraph(HMODULE engine, std::int16_t series, std::int16_t groups)
{
    const TDGGraph graph = entryOf<TDGGraph(WINAPI*)()>(engine, "AllocGraphPtr")();
    // A null graph goes back to the caller, which has to test for it before using the graph.
    if (!graph)
        return graph;
    // The braces zero the fields that are not assigned below.
    TDGDataInfo info{};
    info.layout = 1;
    info.series = series;
    info.groups = groups;
    info.flag = 1;
    // decltype only borrows the signature from the header; the function itself is looked up in the
    // engine that was loaded, so nothing is linked against it.
    EXPECT_EQ(entryOf<decltype(&SetGraphDataInfo)>(engine, "SetGraphDataInfo")(graph, &info), 0);
    return graph;
}

/// A prompt of the dialog module, over the graph of the variable given, owned by `owner`.
using Prompt = std::function<std::int32_t(HMODULE dialogs, HWND owner, void** graph)>;

namespace calls {
using Plain = std::int32_t(WINAPI*)(HWND, HWND, void**, std::int32_t, std::int32_t*, std::int32_t);
using OnSelection = std::int32_t(WINAPI*)(HWND, HWND, void**, void*, void**, std::int32_t, std::int32_t*, std::int32_t);
using Grid = std::int32_t(WINAPI*)(HWND, HWND, void**, void*, void**, std::int32_t, std::int32_t, std::int32_t*,
                                   std::int32_t);
using Titles = std::int32_t(WINAPI*)(HWND, HWND, void**, void*, std::int32_t*, std::int32_t);
using Formatting = std::int32_t(WINAPI*)(HWND, HWND, void**, void**, void*, std::int32_t*, std::int32_t);
using Model = std::int32_t(WINAPI*)(HWND, HWND, void**, std::int32_t, std::int32_t*);
using ViewAngle = std::int32_t(WINAPI*)(HWND, HWND, void**, std::int32_t*, std::int32_t);
} // namespace calls

inline std::int32_t titles(HMODULE dialogs, HWND owner, void** graph)
{
    std::int32_t value = 0;
    return entryOf<calls::Titles>(dialogs, "PromptTitleDialog")(owner, owner, graph, nullptr, &value, 0);
}
inline Prompt onSelection(const char* name)
{
    // Only the pointer to the name is captured, so the name must outlive the Prompt; the string
    // literals passed below do.
    return [name](HMODULE dialogs, HWND owner, void** graph) {
        std::int32_t value = 0;
        // An empty selection: the address passed is valid, the list behind it is null.
        void* selection = nullptr;
        return entryOf<calls::OnSelection>(dialogs, name)(owner, owner, graph, nullptr, &selection, 1, &value, 0);
    };
}
inline const Prompt options = onSelection("PromptChartOptionsDialog");
inline const Prompt series = onSelection("PromptSeriesOptionsDialog");
inline std::int32_t grid(HMODULE dialogs, HWND owner, void** graph)
{
    std::int32_t value = 0;
    void* selection = nullptr;
    // Grid takes one more integer than OnSelection, hence the pair 0, 1 before the value.
    return entryOf<calls::Grid>(dialogs, "PromptGridScaleDialog")(owner, owner, graph, nullptr, &selection, 0, 1,
                                                                  &value, 0);
}
inline Prompt plain(const char* name, std::int32_t mode)
{
    return [name, mode](HMODULE dialogs, HWND owner, void** graph) {
        std::int32_t value = 0;
        return entryOf<calls::Plain>(dialogs, name)(owner, owner, graph, mode, &value, 0);
    };
}
inline const Prompt types = plain("PromptChartTypesDialog", 0);
// Same export as types; only the mode differs, and the dialog answers it with another caption.
inline const Prompt gallery = plain("PromptChartTypesDialog", 1);
inline const Prompt data = plain("PromptDataAnalyzerDialog", 0);
inline std::int32_t formatting(HMODULE dialogs, HWND owner, void** graph)
{
    // Here the selection comes before the pointer that OnSelection places ahead of it, so the two
    // signatures are not interchangeable.
    std::int32_t value = 0;
    void* selection = nullptr;
    return entryOf<calls::Formatting>(dialogs, "PromptFormattingDialog")(owner, owner, graph, &selection, nullptr,
                                                                         &value, 0);
}
inline std::int32_t model(HMODULE dialogs, HWND owner, void** graph)
{
    std::int32_t value = 0;
    return entryOf<calls::Model>(dialogs, "PromptModelPresetDialog")(owner, owner, graph, 0, &value);
}
inline std::int32_t viewAngle(HMODULE dialogs, HWND owner, void** graph)
{
    std::int32_t value = 0;
    return entryOf<calls::ViewAngle>(dialogs, "Prompt3DViewAnglePresetDialog")(owner, owner, graph, &value, 0);
}

/// Every editor, by the name of its picture.
struct NamedPrompt
{
    const wchar_t* name;
    Prompt prompt;
};
// Copies the Prompt objects above during start-up, so it must stay below them: inline variables
// are initialised in their order of definition.
inline const NamedPrompt everyPrompt[] = {
    {L"chart-data-analyzer", data},    {L"chart-types", types},           {L"chart-gallery", gallery},
    {L"chart-options", options},       {L"chart-series-options", series}, {L"chart-grid-scale", grid},
    {L"chart-titles", titles},         {L"chart-formatting", formatting}, {L"chart-model-presets", model},
    {L"chart-view-angles", viewAngle},
};

} // namespace zentyr::test::chart_prompts
