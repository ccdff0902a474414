// The chart library's editor dialogs. Each prompt runs one modal editor over the graph whose variable it is given,
// owned by the window given second, and answers 1 when the user confirmed an edit, which the graph then holds.
#include "companions/chart/dialogs/ChartEditors.h"

#include <windows.h>
#include <stdint.h>
#include <string>

namespace {

using zentyr::chart_editors::ChartEditor;

std::string helpFile;
int32_t redrawMode = 0;
int32_t helpEnabled = 1;

// The prompts receive the address of the caller's graph variable, so the handle itself is read
// here, at the moment of the call. A null address opens no editor and answers 0, as Cancel does; a
// null selection address becomes a null selection.
int32_t run(ChartEditor editor, HWND owner, void** graph, void** selection = nullptr)
{
    return graph ? zentyr::chart_editors::runChartEditor(editor, owner, *graph, selection ? *selection : nullptr) : 0;
}

} // namespace

extern "C" {

// Windows unloads the library again if this answers FALSE while a process attaches.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

int32_t WINAPI InitAmigoDialog(void*, HKEY, const char*, const char*, void*)
{
    return 1;
}
// The unnamed parameters hold their places: under 32-bit WINAPI the callee removes the arguments,
// so the list must match what callers push.
int32_t WINAPI PromptDataAnalyzerDialog(HWND, HWND owner, void** graph, int32_t, int32_t*, int32_t)
{
    return run(ChartEditor::dataAnalyzer, owner, graph);
}
int32_t WINAPI PromptChartTypesDialog(HWND, HWND owner, void** graph, int32_t gallery, int32_t*, int32_t)
{
    // Any nonzero value picks the gallery, so 1 and -1 act alike.
    return run(gallery ? ChartEditor::chartGallery : ChartEditor::chartTypes, owner, graph);
}
int32_t WINAPI PromptChartOptionsDialog(HWND, HWND owner, void** graph, void*, void**, int32_t, int32_t*, int32_t)
{
    return run(ChartEditor::chartOptions, owner, graph);
}
int32_t WINAPI PromptSeriesOptionsDialog(HWND, HWND owner, void** graph, void*, void**, int32_t, int32_t*, int32_t)
{
    return run(ChartEditor::seriesOptions, owner, graph);
}
int32_t WINAPI PromptGridScaleDialog(HWND, HWND owner, void** graph, void*, void**, int32_t, int32_t, int32_t*, int32_t)
{
    return run(ChartEditor::gridScale, owner, graph);
}
int32_t WINAPI PromptTitleDialog(HWND, HWND owner, void** graph, void*, int32_t*, int32_t)
{
    return run(ChartEditor::titles, owner, graph);
}
int32_t WINAPI PromptFormattingDialog(HWND, HWND owner, void** graph, void** selection, void*, int32_t*, int32_t)
{
    // The one prompt that forwards a selection, from which the editor picks the font it shows
    // first.
    return run(ChartEditor::formatting, owner, graph, selection);
}
int32_t WINAPI PromptModelPresetDialog(HWND, HWND owner, void** graph, int32_t, int32_t*)
{
    return run(ChartEditor::modelPreset, owner, graph);
}
int32_t WINAPI Prompt3DViewAnglePresetDialog(HWND, HWND owner, void** graph, int32_t*, int32_t)
{
    return run(ChartEditor::viewAngle, owner, graph);
}
void WINAPI SetHelpFilePath(const char* path)
{
    // A null path clears the stored one, since a std::string cannot be assigned from a null
    // pointer.
    helpFile = path ? path : "";
}
void WINAPI SetRedrawMode(int32_t mode)
{
    redrawMode = mode;
}
void WINAPI EnableDialogsHelp(int32_t on)
{
    helpEnabled = on;
}

} // extern "C"
