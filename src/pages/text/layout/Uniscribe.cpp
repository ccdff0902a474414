/*
 * Chooses the script processor for the whole process: the first module that loads from one of
 * three folders, if it exports all the functions needed, or else the system's own. The functions
 * come from one module or the other and are never mixed, since they hand caches and analyses to
 * each other. The rest turns the processor's results into statuses.
 */
#include "pages/text/layout/Uniscribe.h"

#include "framework/Handles.h"
#include "support/system/Folders.h"
#include "support/system/Profile.h"

#include <shlobj.h>

namespace zentyr {

namespace {

/// Empty when there is no such folder, or no such module in it.
ModuleHandle loadFrom(std::wstring folder, std::wstring_view relativePath)
{
    // Without this, a missing folder would turn into a path at the root of the current drive.
    if (folder.empty())
        return {};
    if (!folder.ends_with(L'\\'))
        folder += L'\\';
    return ModuleHandle(LoadLibraryW(folder.append(relativePath).c_str()));
}

/// Empty when the system's own is the only one.
ModuleHandle loadUniscribeModule()
{
    if (ModuleHandle module = loadFrom(getInstallationSetting(commonFilesValue), L"usp10.dll"))
        return module;

    const SettingsKey sharedTools = SettingsKey::open(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Shared Tools");
    if (ModuleHandle module = loadFrom(sharedTools.readText(L"SharedFilesDir").value_or(L""), L"Office10\\usp10.dll"))
        return module;

    std::wstring commonPrograms;
    getSpecialFolderPath(CSIDL_PROGRAM_FILES_COMMON, commonPrograms);
    return loadFrom(commonPrograms, L"Microsoft Shared\\Office10\\usp10.dll");
}

// Stops at the first name that is missing, so on false the table may be half filled; findUniscribe
// therefore binds into a separate one.
bool bindAll(HMODULE module, Uniscribe& functions)
{
    const auto bind = [module]<class Function>(Function& function, const char* name) {
        function = findExport<Function>(module, name);
        return function != nullptr;
    };
    return bind(functions.itemize, "ScriptItemize") && bind(functions.findBreaks, "ScriptBreak") &&
           bind(functions.shape, "ScriptShape") && bind(functions.place, "ScriptPlace") &&
           bind(functions.layout, "ScriptLayout") && bind(functions.justify, "ScriptJustify") &&
           bind(functions.textOut, "ScriptTextOut") &&
           bind(functions.recordDigitSubstitution, "ScriptRecordDigitSubstitution") &&
           bind(functions.applyDigitSubstitution, "ScriptApplyDigitSubstitution") &&
           bind(functions.freeCache, "ScriptFreeCache");
}

Uniscribe findUniscribe()
{
    Uniscribe functions;
    ModuleHandle module = loadUniscribeModule();
    if (Uniscribe installed; module && bindAll(module.get(), installed)) {
        functions = installed;
        // Stays loaded: the only time to free it would be while we are unloaded, when that is not allowed.
        static_cast<void>(module.detach());
    }
    // Recorded by the module chosen above, as the same one applies it later.
    functions.recordDigitSubstitution(LOCALE_USER_DEFAULT, &functions.digitSubstitution);
    return functions;
}

} // namespace

const Uniscribe& uniscribe()
{
    static const Uniscribe functions = findUniscribe();
    return functions;
}

Status statusFromScriptResult(HRESULT result)
{
    // A success code other than S_OK is not passed off as ok: S_FALSE becomes userCancelled, while
    // a failure without a case of its own becomes notImplemented.
    switch (result) {
    case S_OK: return Status::ok;
    case E_OUTOFMEMORY: return Status::memoryFull;
    case E_INVALIDARG: return Status::notSupported;
    default: return FAILED(result) ? Status::notImplemented : Status::userCancelled;
    }
}

} // namespace zentyr
