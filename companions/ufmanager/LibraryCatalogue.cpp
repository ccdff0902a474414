#include "companions/ufmanager/LibraryCatalogue.h"

#include <algorithm>
#include <limits>
#include <span>

namespace zentyr {
namespace {

constexpr std::wstring_view libraryPrefix = L"ufl";
constexpr std::wstring_view libraryExtension = L".dll";

bool isSameName(std::wstring_view a, std::wstring_view b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::vector<std::wstring> findLibraryNames(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder + std::wstring(libraryPrefix) + L'*' + std::wstring(libraryExtension);
    const FindHandle search(FindFirstFileW(pattern.c_str(), &found));
    for (bool more = static_cast<bool>(search); more; more = FindNextFileW(search.get(), &found)) {
        // The pattern also matches short names, and with them files such as "uflx.dll_old".
        const std::wstring_view name = CharLowerW(found.cFileName);
        if (name.starts_with(libraryPrefix) && name.ends_with(libraryExtension))
            names.emplace_back(name.substr(0, name.size() - libraryExtension.size()));
    }
    std::ranges::sort(names);
    return names;
}

bool isSound(const UFFunctionEntry& entry)
{
    return entry.prototype && !functionNameOf(entry.prototype).empty() && entry.call && entry.info &&
           entry.info->size >= sizeof(UFFunctionInfo) && entry.info->parameterCount <= ufMaxParameters;
}

} // namespace

void LibraryCatalogue::loadFolder(const std::wstring& folder)
{
    // A damaged library must not put a box in front of a host that may have no user.
    const ScopeExit restoreErrorMode(
        [mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)] { SetErrorMode(mode); });
    for (std::wstring& name : findLibraryNames(folder)) {
        const std::wstring path = folder + name + std::wstring(libraryExtension);
        ModuleHandle module(LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
        const auto getLibrary = module ? findExport<decltype(&UFLGetLibrary)>(module.get(), "UFLGetLibrary") : nullptr;
        if (getLibrary)
            add(std::move(name), getLibrary(), std::move(module));
    }
}

bool LibraryCatalogue::add(std::wstring name, const UFLibrary* contents, ModuleHandle module)
{
    if (!contents || contents->size < sizeof(UFLibrary) || !contents->functions ||
        m_functions.size() + contents->functionCount > std::numeric_limits<std::uint16_t>::max())
        return false;
    const std::span entries(contents->functions, contents->functionCount);
    if (!std::ranges::all_of(entries, isSound))
        return false;

    Library& library = m_libraries.emplace_back();
    library.name = std::move(name);
    library.module = std::move(module);
    library.contents = contents;
    library.firstIndex = functionCount();
    for (const UFFunctionEntry& entry : entries)
        m_functions.push_back({&library, &entry});
    return true;
}

auto LibraryCatalogue::findLibrary(std::wstring_view name) const -> const Library*
{
    const auto found =
        std::ranges::find_if(m_libraries, [&](const Library& each) { return isSameName(each.name, name); });
    return found == m_libraries.end() ? nullptr : &*found;
}

auto LibraryCatalogue::usedLibraries() const -> std::vector<const Library*>
{
    std::vector<const Library*> used;
    for (const Library& library : m_libraries) {
        if (library.useCount > 0)
            used.push_back(&library);
    }
    return used;
}

auto LibraryCatalogue::function(std::uint16_t index) const -> const Function*
{
    return index < m_functions.size() ? &m_functions[index] : nullptr;
}

std::optional<std::uint16_t> LibraryCatalogue::findFunction(std::wstring_view name) const
{
    for (std::uint16_t index = 0; index < functionCount(); ++index) {
        if (isSameName(functionNameOf(m_functions[index].entry->prototype), name))
            return index;
    }
    return std::nullopt;
}

std::wstring functionText(const UFFunctionEntry& entry)
{
    return functionNameOf(entry.prototype).data();
}

std::wstring functionTemplate(const UFFunctionEntry& entry)
{
    std::wstring text(functionNameOf(entry.prototype));
    if (entry.info->parameterCount == 0)
        return text;
    text += L" (";
    for (int i = 1; i < entry.info->parameterCount; ++i)
        text += L", ";
    return text + L')';
}

} // namespace zentyr
