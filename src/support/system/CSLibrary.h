// Holds one library that is loaded at run time. Whoever needs the library owns the holder; a derived class binds the
// entry points in `onLoaded`. At shut-down the application object unloads the holders that are still loaded.
#pragma once

#include "framework/Handles.h"
#include "support/Status.h"

#include <string>

namespace zentyr {

// These have no message of their own: the caller's error on top of them says what the library was wanted for.
namespace LibraryError {
DEFINE_STATUS(invalid, 14721, "");
DEFINE_STATUS(notFound, 14722, "");
DEFINE_STATUS(refused, 14723, "");
} // namespace LibraryError

class CSLibrary
{
public:
    /// `name` is a file name or a path, handed to the system's loader as it is.
    explicit CSLibrary(std::wstring name);
    CSLibrary(const CSLibrary&) = delete;
    CSLibrary& operator=(const CSLibrary&) = delete;

    /// Frees the library. A class that overrides `onUnloading` calls `unload` in its own destructor.
    virtual ~CSLibrary();

    /// A library that is not found is looked for again by the next call; one that `onLoaded` refused never is.
    virtual Status load();
    virtual Status unload();

    const std::wstring& name() const { return m_name; }
    HMODULE handle() const { return m_module.get(); }
    bool isLoaded() const { return m_loaded; }
    bool hasFailed() const { return m_failed; }

    /// The file name without folder and extension, in lower case.
    std::wstring getLibraryBaseName() const;

    /// Looks up an export; false, with `entry` null, when there is none.
    template <class Function>
    bool bindEntryPoint(const char* exportName, Function*& entry) const
    {
        entry = m_module ? findExport<Function*>(m_module.get(), exportName) : nullptr;
        return entry != nullptr;
    }

    /// Unloads every loaded holder, the latest first.
    static void unloadAll();

protected:
    /// Any failure refuses the library. `LibraryError::refused` does so without a report.
    virtual Status onLoaded() { return Status::ok; }
    virtual Status onUnloading() { return Status::ok; }

private:
    void registerLibrary();
    void unregisterLibrary();

    std::wstring m_name;
    ModuleHandle m_module;
    bool m_loaded = false;
    bool m_failed = false;
    CSLibrary* m_loadedBefore = nullptr; ///< The next link in the list of loaded holders.
};

} // namespace zentyr
