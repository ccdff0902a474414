#include "framework/ResourceStrings.h"

#include <atomic>

// The linker's name for the start of the image, which is also its module handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zentyr {
namespace {

constexpr std::size_t longestPath = 32768;

constinit std::atomic<HMODULE> languageModule = nullptr;

} // namespace

HMODULE thisModule()
{
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

std::wstring modulePath(HMODULE module)
{
    for (std::wstring path(MAX_PATH, L'\0'); path.size() <= 2 * longestPath; path.resize(2 * path.size())) {
        const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size())
            return path.substr(0, length);
    }
    return {};
}

std::wstring moduleFolder(HMODULE module)
{
    const std::wstring path = modulePath(module);
    const std::size_t separator = path.rfind(L'\\');
    return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

void setLanguageModule(HMODULE module)
{
    languageModule = module;
}

HMODULE resourceModule()
{
    const HMODULE module = languageModule;
    return module ? module : thisModule();
}

std::wstring_view moduleString(HMODULE module, unsigned id)
{
    // Given no room, LoadString hands back the address of the resource itself.
    const wchar_t* text = nullptr;
    const int length = LoadStringW(module, id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring_view(text, static_cast<std::size_t>(length)) : std::wstring_view();
}

std::wstring_view resourceString(unsigned id)
{
    const HMODULE module = resourceModule();
    const std::wstring_view text = moduleString(module, id);
    return text.empty() && module != thisModule() ? moduleString(thisModule(), id) : text;
}

} // namespace zentyr
