// The chart library's editor dialogs (kcxdlg.dll), as the server exports them under the library's names. Each prompt
// runs one modal editor on the graph that `graph` points at, which it may replace, and answers 1 when the user
// confirmed the edit. `value` points at a 32-bit value that starts at 0.
//
// The dialog module's own functions take one more argument, a trailing 0, for every prompt but the formatting and
// model preset ones: the server's entries add it.
#pragma once
#include "interfaces/ChartLibrary.h"

TDG_API int32_t InitAmigoDialog(void* reserved1, HKEY hive, const char* keyPath, const char* supportPath,
                                void* reserved2);
TDG_API int32_t PromptDataAnalyzerDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t mode, int32_t* value);
TDG_API int32_t PromptChartTypesDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t gallery, int32_t* value);
TDG_API int32_t PromptChartOptionsDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                         int32_t mode, int32_t* value);
TDG_API int32_t PromptSeriesOptionsDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                          int32_t mode, int32_t* value);
TDG_API int32_t PromptGridScaleDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, TDGList* selection,
                                      int32_t axis, int32_t mode, int32_t* value);
TDG_API int32_t PromptTitleDialog(HWND parent, HWND owner, TDGGraph* graph, TDGDrawEnv env, int32_t* value);
TDG_API int32_t PromptFormattingDialog(HWND parent, HWND owner, TDGGraph* graph, TDGList* selection, TDGDrawEnv env,
                                       int32_t* value, int32_t reserved);
TDG_API int32_t PromptModelPresetDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t mode, int32_t* value);
TDG_API int32_t Prompt3DViewAnglePresetDialog(HWND parent, HWND owner, TDGGraph* graph, int32_t* value);
TDG_API void SetHelpFilePath(const char* path);
TDG_API void SetRedrawMode(int32_t mode);
TDG_API void EnableDialogsHelp(int32_t on);
