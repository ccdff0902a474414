// The chart library's two modules, the engine "kcxsdk80.dll" and the editor dialogs "kcxdlg.dll", loaded once for the
// process from the folder of the shared modules, or, where they are not there, from the server's own folder. A load
// that failed is not tried again while the process lives.
//
// The server reaches the library only through the entries of interfaces/ChartLibrary.h and interfaces/ChartDialogs.h,
// which it exports under the library's names: each resolves its function in the loaded module on first use, and
// answers the library's failure result, without calling anything, where the module is not loaded or lacks it.
//
//     if (loadChartLibrary()) {
//         TDGGraph graph = AllocGraphPtr();
//         ...
//
// The chart interface loads the engine; the application object's shut-down unloads the dialogs, then the engine.
// Results are 1 for success and 0 for failure unless stated.
#pragma once

#include "interfaces/ChartLibrary.h"
#include "model/chart/ChartLibraryNumbers.h"

#include <cstdint>
#include <string>

namespace zentyr {

inline constexpr wchar_t chartEngineModuleName[] = L"kcxsdk80.dll";
inline constexpr wchar_t chartDialogModuleName[] = L"kcxdlg.dll";

/// Loads and initialises the engine, once; later calls answer how the first went.
std::int16_t loadChartLibrary();
/// The second attempt, from the server's own folder.
std::int16_t loadChartLibraryByName();
/// Forgets every resolved entry, starts the library and sets its chart context.
std::int16_t initChartLibrary();
/// Stops the library and forgets every resolved entry.
std::int16_t finiChartLibrary();
/// Stops the library where it was loaded; `destroyHolder` frees the module as well. The holder is forgotten in any
/// case, so that a later load starts again.
std::int16_t unloadChartLibrary(std::int16_t destroyHolder);
/// The number of the engine's start in this process, counting from 1, or 0 while it is not started. What the engine
/// gives (draw environments, selection lists) belongs to the start that gave it and goes when the engine stops: a
/// keeper compares the number it took them under with this one before it uses or frees them.
std::uint32_t chartLibraryLoad();

/// Loads the dialog module and prepares its dialogs, once.
std::int16_t loadChartDialogLibrary();
std::int16_t loadChartDialogLibraryByName();
/// The dialog module's own answer: non-zero when its dialogs are ready.
std::int32_t initChartDialogLibrary();
std::int16_t clearChartDialogEntries();
std::int16_t unloadChartDialogLibrary();
/// Makes the dialog module available, installing the editor through Windows Installer where it is only advertised,
/// and points the dialogs at the help file of the user interface's language.
std::int16_t ensureChartEditor();

/// A text value of the installation's machine-wide key: 1 only when it exists and is a text.
std::int16_t readInstallationSetting(const wchar_t* valueName, std::wstring& text);
std::int16_t getCommonFilesFolder(std::wstring& folder);
/// The folder of the shared modules and the chart support path: 1 when both were read.
std::int16_t getChartFolders(std::wstring& commonFiles, std::wstring& supportPath);

/// The name of a memory file of the library, into `name`; `name` stays as it was when the library cannot say.
void GetRamFileName(TDGRamFile file, std::wstring& name);

} // namespace zentyr
