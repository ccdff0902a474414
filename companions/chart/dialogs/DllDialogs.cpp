// The chart library's editor dialogs. None of the editors is built: every prompt answers as for a dialog that could
// not be shown, so that no caller takes it for a confirmed edit.
#include <windows.h>
#include <stdint.h>
#include <string>

namespace {

std::string helpFile;
int32_t redrawMode = 0;
int32_t helpEnabled = 1;

// A prompt's answer: 1 only when the user confirmed an edit; this one never shows its dialog.
int32_t notShown()
{
    return 0;
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID)
{
    return TRUE;
}

int32_t WINAPI InitAmigoDialog(void*, HKEY, const char*, const char*, void*)
{
    return 1;
}
int32_t WINAPI PromptDataAnalyzerDialog(HWND, HWND, void**, int32_t, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptChartTypesDialog(HWND, HWND, void**, int32_t, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptChartOptionsDialog(HWND, HWND, void**, void*, void**, int32_t, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptSeriesOptionsDialog(HWND, HWND, void**, void*, void**, int32_t, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptGridScaleDialog(HWND, HWND, void**, void*, void**, int32_t, int32_t, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptTitleDialog(HWND, HWND, void**, void*, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptFormattingDialog(HWND, HWND, void**, void**, void*, int32_t*, int32_t)
{
    return notShown();
}
int32_t WINAPI PromptModelPresetDialog(HWND, HWND, void**, int32_t, int32_t*)
{
    return notShown();
}
int32_t WINAPI Prompt3DViewAnglePresetDialog(HWND, HWND, void**, int32_t*, int32_t)
{
    return notShown();
}
void WINAPI SetHelpFilePath(const char* path)
{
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
