// The chart library's editor dialogs, exported from the server under the library's names. A dialog that cannot be
// reached answers 2, which no caller takes for a confirmed edit. Seven prompts hand the dialog module one more
// argument, a trailing 0.
#include "interfaces/ChartDialogs.h"
#include "charts/ChartLibraryBinding.h"

using namespace zentyr::chartbinding;

#define ZENTYR_DIALOG_ENTRY(name) dialogs(), DialogEntry::name, #name

namespace {

constexpr std::int32_t dialogUnreachable = 2;
constexpr std::int32_t trailing = 0;

/// The dialog module's own forms of the prompts that take the trailing argument.
using DataAnalyzerDialog = std::int32_t(WINAPI*)(HWND, HWND, TDGGraph*, std::int32_t, std::int32_t*, std::int32_t);
using ChartOptionsDialog = std::int32_t(WINAPI*)(HWND, HWND, TDGGraph*, TDGDrawEnv, TDGList*, std::int32_t,
                                                 std::int32_t*, std::int32_t);
using GridScaleDialog = std::int32_t(WINAPI*)(HWND, HWND, TDGGraph*, TDGDrawEnv, TDGList*, std::int32_t, std::int32_t,
                                              std::int32_t*, std::int32_t);
using TitleDialog = std::int32_t(WINAPI*)(HWND, HWND, TDGGraph*, TDGDrawEnv, std::int32_t*, std::int32_t);
using ViewAngleDialog = std::int32_t(WINAPI*)(HWND, HWND, TDGGraph*, std::int32_t*, std::int32_t);

} // namespace

int32_t WINAPI InitAmigoDialog(void* reserved1, HKEY hive, const char* keyPath, const char* supportPath,
                               void* reserved2)
{
    return forward<decltype(&::InitAmigoDialog)>(ZENTYR_DIALOG_ENTRY(InitAmigoDialog), dialogUnreachable, reserved1,
                                                 hive, keyPath, supportPath, reserved2);
}

int32_t WINAPI PromptDataAnalyzerDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t mode, int32_t* value)
{
    return forward<DataAnalyzerDialog>(ZENTYR_DIALOG_ENTRY(PromptDataAnalyzerDialog), dialogUnreachable, parent, owner,
                                       graph, mode, value, trailing);
}

int32_t WINAPI PromptChartTypesDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t gallery, int32_t* value)
{
    return forward<DataAnalyzerDialog>(ZENTYR_DIALOG_ENTRY(PromptChartTypesDialog), dialogUnreachable, parent, owner,
                                       graph, gallery, value, trailing);
}

int32_t WINAPI PromptChartOptionsDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                        int32_t mode, int32_t* value)
{
    return forward<ChartOptionsDialog>(ZENTYR_DIALOG_ENTRY(PromptChartOptionsDialog), dialogUnreachable, parent, owner,
                                       graph, env, selection, mode, value, trailing);
}

int32_t WINAPI PromptSeriesOptionsDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                         int32_t mode, int32_t* value)
{
    return forward<ChartOptionsDialog>(ZENTYR_DIALOG_ENTRY(PromptSeriesOptionsDialog), dialogUnreachable, parent, owner,
                                       graph, env, selection, mode, value, trailing);
}

int32_t WINAPI PromptGridScaleDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                     int32_t axis, int32_t mode, int32_t* value)
{
    return forward<GridScaleDialog>(ZENTYR_DIALOG_ENTRY(PromptGridScaleDialog), dialogUnreachable, parent, owner, graph,
                                    env, selection, axis, mode, value, trailing);
}

int32_t WINAPI PromptTitleDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, int32_t* value)
{
    return forward<TitleDialog>(ZENTYR_DIALOG_ENTRY(PromptTitleDialog), dialogUnreachable, parent, owner, graph, env,
                                value, trailing);
}

int32_t WINAPI PromptFormattingDialog(HWND parent, HWND owner, TDGGraph* graph, TDGList* selection, TDGDrawEnv env,
                                      int32_t* value, int32_t reserved)
{
    return forward<decltype(&::PromptFormattingDialog)>(ZENTYR_DIALOG_ENTRY(PromptFormattingDialog), dialogUnreachable,
                                                        parent, owner, graph, selection, env, value, reserved);
}

int32_t WINAPI PromptModelPresetDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t mode, int32_t* value)
{
    return forward<decltype(&::PromptModelPresetDialog)>(ZENTYR_DIALOG_ENTRY(PromptModelPresetDialog),
                                                         dialogUnreachable, parent, owner, graph, mode, value);
}

int32_t WINAPI Prompt3DViewAnglePresetDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t* value)
{
    return forward<ViewAngleDialog>(ZENTYR_DIALOG_ENTRY(Prompt3DViewAnglePresetDialog), dialogUnreachable, parent,
                                    owner, graph, value, trailing);
}

void WINAPI SetHelpFilePath(const char* path)
{
    forwardAction<decltype(&::SetHelpFilePath)>(ZENTYR_DIALOG_ENTRY(SetHelpFilePath), path);
}

void WINAPI SetRedrawMode(int32_t mode)
{
    forwardAction<decltype(&::SetRedrawMode)>(ZENTYR_DIALOG_ENTRY(SetRedrawMode), mode);
}

void WINAPI EnableDialogsHelp(int32_t on)
{
    forwardAction<decltype(&::EnableDialogsHelp)>(ZENTYR_DIALOG_ENTRY(EnableDialogsHelp), on);
}
