// The user function libraries that the manager has loaded, and their functions, numbered in one run.
#pragma once

#include "framework/Handles.h"
#include "interfaces/UFManager.h"

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class LibraryCatalogue
{
public:
    struct Library
    {
        std::wstring name; ///< of the file, in lower case and without the extension
        ModuleHandle module;
        const UFLibrary* contents = nullptr;
        std::uint16_t firstIndex = 0;
        std::atomic<int> useCount = 0; ///< of all its functions together
    };

    struct Function
    {
        Library* library;
        const UFFunctionEntry* entry;
    };

    /// Loads each ufl*.dll of the folder, in the order of their names. One that cannot be loaded, or that describes
    /// itself wrongly, is left out. `folder` ends in a backslash.
    void loadFolder(const std::wstring& folder);
    /// False when the description is not sound.
    bool add(std::wstring name, const UFLibrary* contents, ModuleHandle module = {});

    const std::deque<Library>& libraries() const { return m_libraries; }
    const Library* findLibrary(std::wstring_view name) const;
    std::vector<const Library*> usedLibraries() const;

    std::uint16_t functionCount() const { return static_cast<std::uint16_t>(m_functions.size()); }
    /// Null beyond the count.
    const Function* function(std::uint16_t index) const;
    /// Ignores case. Of two functions with one name, the first is found.
    std::optional<std::uint16_t> findFunction(std::wstring_view name) const;

private:
    std::deque<Library> m_libraries;
    std::vector<Function> m_functions;
};

/// "Number Discount (price, percent)" gives "Discount (price, percent)".
std::wstring functionText(const UFFunctionEntry& entry);
/// The same gives "Discount (, )".
std::wstring functionTemplate(const UFFunctionEntry& entry);

} // namespace zentyr
