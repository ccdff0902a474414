// The base of the module's one application object: it starts and stops the support library, and keeps the thread's
// windows alive during long work. The module owns it from load to unload.
#pragma once

#include "support/Status.h"

#include <windows.h>

#include <cstddef>
#include <string>

namespace zentyr {

class CSWinApp
{
public:
    /// `localisationKey` is a key of the local machine that holds one value a language.
    explicit CSWinApp(std::wstring localisationKey);
    CSWinApp(const CSWinApp&) = delete;
    CSWinApp& operator=(const CSWinApp&) = delete;
    virtual ~CSWinApp();

    /// Null while there is no application object.
    static CSWinApp* instance();

    /// False stops the module's start-up. Loads no library.
    virtual bool InitInstance();

    /// Unloads the libraries that are still loaded.
    virtual void ExitInstance();

    /// What the file names of the language modules start with.
    virtual std::wstring getResourceModulePrefix() const = 0;
    virtual const GUID& getTypeLibID() const = 0;

    /// The language of the resource module in use.
    LANGID resourceLanguage() const { return m_resourceLanguage; }
    void setResourceLanguage(LANGID language) { m_resourceLanguage = language; }

    /// The localisation key's text for the user's language, or else for English.
    bool getLocalizedValue(std::wstring& value) const;

    /// Waits for one message of the calling thread and delivers it. False for the quit message, which is posted again
    /// for the host's own loop.
    bool pumpMessage();

    /// Does idle work while no message waits, then delivers all that do.
    void runIdleAndPump();

    /// Delivers one message, or does idle work when none waits. True while there are more to deliver.
    bool pumpOnce();

    /// The bytes that a cache may assume to be free.
    static constexpr std::size_t getAvailableMemory() { return 1024 * 1024; }

protected:
    virtual bool canStart() { return true; }

    /// Called with a growing count for as long as it answers true and no message waits.
    virtual bool onIdle(int /*count*/) { return false; }

    /// True when it has dealt with the message, which is then not dispatched.
    virtual bool preTranslateMessage(MSG&) { return false; }

private:
    void runIdle();

    std::wstring m_localisationKey;
    LANGID m_resourceLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_CAN);
};

/// Asks `getItem` for 0, 1, 2 ... until it gives null, so that items made on demand all exist. Gives their number.
template <class ItemGetter>
std::size_t countVirtualItems(ItemGetter&& getItem)
{
    std::size_t count = 0;
    while (getItem(count))
        ++count;
    return count;
}

} // namespace zentyr
