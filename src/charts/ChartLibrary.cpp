#include "charts/ChartLibrary.h"

#include "framework/ResourceStrings.h"
#include "interfaces/ChartDialogs.h"
#include "charts/ChartLibraryBinding.h"
#include "model/chart/ChartMessages.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "support/system/CSLibrary.h"
#include "support/system/CSWinApp.h"
#include "support/system/Profile.h"
#include "support/system/SettingsKey.h"
#include "support/user/MessageBoxes.h"

#include <msi.h>

#include <filesystem>

namespace zentyr {
namespace chartbinding {

BoundModule<EngineEntry>& engine()
{
    static BoundModule<EngineEntry> module;
    return module;
}

BoundModule<DialogEntry>& dialogs()
{
    static BoundModule<DialogEntry> module;
    return module;
}

} // namespace chartbinding

namespace {

using chartbinding::dialogs;
using chartbinding::engine;

/// The number of the engine's starts so far, and whether it is started now.
std::uint32_t engineStarts = 0;
bool engineStarted = false;

/// The chart context that the server's graphs are drawn in.
constexpr std::int32_t serverChartContext = 2;
constexpr std::int32_t redrawOnChange = 1;

/// The installer's component of the chart editor, and its feature.
constexpr wchar_t editorComponent[] = L"{28A356E0-ED4E-45AF-ABD9-A7F534E9462C}";
constexpr wchar_t editorFeature[] = L"PGEditor";

std::wstring withSeparator(std::wstring folder)
{
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    return folder;
}

/// Where the installation names no folder, the modules are the server's neighbours. A name without a folder would be
/// looked for along the search path, where anyone may put a file of that name.
std::wstring besideTheServer(const wchar_t* moduleName)
{
    return withSeparator(moduleFolder()) + moduleName;
}

std::wstring inSharedFolder(const std::wstring& commonFiles, const wchar_t* moduleName)
{
    return commonFiles.empty() ? besideTheServer(moduleName) : withSeparator(commonFiles) + moduleName;
}

/// Makes the module's holder for `path` and loads it; false when it did not load. The holder stays either way.
template <class Entry>
bool loadHolder(chartbinding::BoundModule<Entry>& module, const std::wstring& path)
{
    module.holder = std::make_unique<CSLibrary>(path);
    // A module that is not where it is looked for first is no error of the caller's: the thread's error stays.
    const CSErrorRef before = getCurrentError();
    const bool loaded = succeeded(module.holder->load()) && module.holder->isLoaded();
    if (before)
        ignoreStatus(setCurrentError(before));
    else
        clearCurrentError();
    if (!loaded)
        return false;
    module.handle = module.holder->handle();
    return true;
}

std::int16_t initialisedDialogs()
{
    if (initChartDialogLibrary() != 0)
        return 1;
    (void)unloadChartDialogLibrary();
    return 0;
}

/// Installs the chart editor's feature where the installer only advertises it; false when it is not there after.
bool installChartEditor()
{
    // The installer is loaded only here, so that the server starts where it is missing; a failed load leaves the
    // thread's error as it was.
    using GetProductCode = UINT WINAPI(LPCWSTR, LPWSTR);
    using QueryFeatureState = INSTALLSTATE WINAPI(LPCWSTR, LPCWSTR);
    using ConfigureFeature = UINT WINAPI(LPCWSTR, LPCWSTR, INSTALLSTATE);
    CSLibrary installer(L"msi.dll");
    GetProductCode* getProductCode = nullptr;
    QueryFeatureState* queryFeatureState = nullptr;
    ConfigureFeature* configureFeature = nullptr;
    const CSErrorRef earlier = getCurrentError();
    const bool bound = succeeded(installer.load()) && installer.bindEntryPoint("MsiGetProductCodeW", getProductCode) &&
                       installer.bindEntryPoint("MsiQueryFeatureStateW", queryFeatureState) &&
                       installer.bindEntryPoint("MsiConfigureFeatureW", configureFeature);
    (void)setCurrentError(earlier);
    if (!bound)
        return false;

    wchar_t product[39] = {};
    if (getProductCode(editorComponent, product) != ERROR_SUCCESS)
        return false;
    const INSTALLSTATE state = queryFeatureState(product, editorFeature);
    if (state == INSTALLSTATE_ABSENT)
        return false;
    if (state == INSTALLSTATE_ADVERTISED) {
        if (showResourceMessageBox(ChartText::editChart, ChartText::installChartEditor, MB_OKCANCEL) != IDOK)
            return false;
        if (configureFeature(product, editorFeature, INSTALLSTATE_LOCAL) != ERROR_SUCCESS)
            return false;
    }
    return loadChartDialogLibrary() != 0;
}

/// The three-letter name of the user interface's language, or "en".
std::wstring interfaceLanguageName()
{
    const CSWinApp* application = CSWinApp::instance();
    const LANGID language = application ? application->resourceLanguage() : GetUserDefaultUILanguage();
    wchar_t name[16] = {};
    if (GetLocaleInfoW(MAKELCID(language, SORT_DEFAULT), LOCALE_SABBREVLANGNAME, name, 16) <= 0 || !name[0])
        return L"en";
    return name;
}

bool fileExists(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void setDialogsHelpFile()
{
    std::wstring supportPath;
    if (!readInstallationSetting(L"ChartSupportPath", supportPath))
        return;
    const std::wstring language = interfaceLanguageName();
    const auto helpFile = [&](std::wstring_view name) {
        return supportPath + L"Help\\Chart_" + std::wstring(name) + L".chm";
    };
    std::wstring path = helpFile(language);
    if (!fileExists(path))
        path = helpFile(std::wstring_view(language).substr(0, 2));
    if (!fileExists(path))
        path = helpFile(L"en");
    SetHelpFilePath(toMultiByte(path).c_str());
}

} // namespace

// Installation settings

std::int16_t readInstallationSetting(const wchar_t* valueName, std::wstring& text)
{
    const auto value = SettingsKey::open(HKEY_LOCAL_MACHINE, installationKey).readValue(valueName);
    if (!value || value->type != REG_SZ)
        return 0;
    text = value->asText();
    return 1;
}

std::int16_t getCommonFilesFolder(std::wstring& folder)
{
    return readInstallationSetting(commonFilesValue, folder);
}

std::int16_t getChartFolders(std::wstring& commonFiles, std::wstring& supportPath)
{
    if (!getCommonFilesFolder(commonFiles))
        return 0;
    return readInstallationSetting(L"ChartSupportPath", supportPath);
}

// The engine

std::int16_t loadChartLibrary()
{
    try {
        // Every chart asks: the answer of the first load comes before any registry read.
        if (engine().holder)
            return engine().holder->isLoaded() ? 1 : 0;
        std::wstring commonFiles;
        (void)getCommonFilesFolder(commonFiles);
        if (loadHolder(engine(), inSharedFolder(commonFiles, chartEngineModuleName))) {
            (void)initChartLibrary();
            return 1;
        }
        (void)unloadChartLibrary(1);
        return loadChartLibraryByName();
    } catch (...) {
        return 0;
    }
}

std::int16_t loadChartLibraryByName()
{
    if (!loadHolder(engine(), besideTheServer(chartEngineModuleName)))
        return 0;
    (void)initChartLibrary();
    return 1;
}

std::int16_t initChartLibrary()
{
    engine().clearEntries();
    (void)InitTDGLIB();
    TDGSetChartContext(serverChartContext);
    ++engineStarts;
    engineStarted = true;
    return 1;
}

std::int16_t finiChartLibrary()
{
    engineStarted = false;
    (void)FiniTDGLIB();
    engine().clearEntries();
    return 1;
}

std::uint32_t chartLibraryLoad()
{
    return engineStarted ? engineStarts : 0;
}

std::int16_t unloadChartLibrary(std::int16_t destroyHolder)
{
    auto& module = engine();
    if (!module.holder)
        return 1;
    (void)finiChartLibrary();
    // A freed module's handle may name whatever is loaded at its place next: no entry looks anything up under it.
    if (destroyHolder) {
        module.holder.reset();
        module.handle = nullptr;
    } else
        (void)module.holder.release(); // The module stays loaded for whoever still holds its graphs.
    return 1;
}

// The dialogs

std::int16_t loadChartDialogLibrary()
{
    try {
        if (dialogs().holder)
            return dialogs().holder->isLoaded() ? 1 : 0;
        std::wstring commonFiles;
        std::wstring supportPath;
        (void)getChartFolders(commonFiles, supportPath);
        if (loadHolder(dialogs(), inSharedFolder(commonFiles, chartDialogModuleName)))
            return initialisedDialogs();
        (void)unloadChartDialogLibrary();
        return loadChartDialogLibraryByName();
    } catch (...) {
        return 0;
    }
}

std::int16_t loadChartDialogLibraryByName()
{
    if (!loadHolder(dialogs(), besideTheServer(chartDialogModuleName)))
        return 0;
    return initialisedDialogs();
}

std::int32_t initChartDialogLibrary()
{
    (void)clearChartDialogEntries();
    std::wstring commonFiles;
    std::wstring supportPath;
    (void)getChartFolders(commonFiles, supportPath);
    const std::string keyPath = toMultiByte(installationKey);
    const std::int32_t result =
        InitAmigoDialog(nullptr, HKEY_LOCAL_MACHINE, keyPath.c_str(), toMultiByte(supportPath).c_str(), nullptr);
    if (result != 0) {
        SetRedrawMode(redrawOnChange);
        return result;
    }
    return InitAmigoDialog(nullptr, HKEY_LOCAL_MACHINE, keyPath.c_str(), "\\", nullptr);
}

std::int16_t clearChartDialogEntries()
{
    dialogs().clearEntries();
    return 1;
}

std::int16_t unloadChartDialogLibrary()
{
    auto& module = dialogs();
    if (!module.holder)
        return 1;
    (void)clearChartDialogEntries();
    module.holder.reset();
    module.handle = nullptr;
    return 1;
}

std::int16_t ensureChartEditor()
{
    if (!loadChartDialogLibrary() && !installChartEditor())
        return 0;
    setDialogsHelpFile();
    return 1;
}

} // namespace zentyr
