/*
 * Registers the module's one application object, runs its start-up and shut-down steps, and pumps
 * the calling thread's messages. The pumping peeks at the queue to choose between idle work and
 * pumpMessage, so idle work gives way once a message waits. A quit message ends the pumping and
 * goes back into the queue.
 */
#include "support/system/CSWinApp.h"

#include "support/errors/ErrorChain.h"
#include "support/system/CSLibrary.h"
#include "support/system/Locale.h"
#include "support/system/SettingsKey.h"
#include "support/tracing/CSTraceLog.h"
#include "support/user/MessageBoxes.h"

#include <utility>

namespace zentyr {

namespace {

/// Posted only to wake a message loop for its idle work.
constexpr UINT idleKickMessage = 0x036A;

constexpr std::size_t maxLocalizedValueBytes = 255;

/// The letters of an abbreviation such as "ENU" that name the language; the last names the country.
constexpr std::size_t languageLetters = 2;

constinit CSWinApp* theInstance = nullptr;

bool isMessageWaiting()
{
    // Peeking also delivers messages sent from other threads, so window procedures may run here.
    MSG message;
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
}

} // namespace

CSWinApp::CSWinApp(std::wstring localisationKey) : m_localisationKey(std::move(localisationKey))
{
    theInstance = this;
}

CSWinApp::~CSWinApp()
{
    // A newer object may have taken the place, and must keep it.
    if (theInstance == this)
        theInstance = nullptr;
}

CSWinApp* CSWinApp::instance()
{
    return theInstance;
}

bool CSWinApp::InitInstance()
{
    if (!preloadMemoryMessage() || !canStart())
        return false;
    // The search for a language module leaves its misses on the chain.
    clearCurrentError();
    readTraceSettings();
    return true;
}

void CSWinApp::ExitInstance()
{
    CSLibrary::unloadAll();
    clearCurrentError();
}

bool CSWinApp::getLocalizedValue(std::wstring& value) const
{
    if (m_localisationKey.empty())
        return false;
    const SettingsKey key = SettingsKey::open(HKEY_LOCAL_MACHINE, m_localisationKey);
    for (const LCID locale : {userDefaultLocale(), LCID{LANG_ENGLISH}}) {
        std::wstring abbreviation;
        if (!getLanguageAbbreviation(abbreviation, locale))
            continue;
        // For "ENU" the names tried are "ENU" and then "EN". A value of another type or too long
        // is passed over, and the search goes on.
        for (const std::wstring& name : {abbreviation, abbreviation.substr(0, languageLetters)}) {
            const auto stored = key.readValue(name);
            if (stored && stored->type == REG_SZ && stored->bytes.size() <= maxLocalizedValueBytes) {
                value = stored->asText();
                return true;
            }
        }
    }
    return false;
}

bool CSWinApp::pumpMessage()
{
    MSG message{};
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
        // GetMessageW has taken the quit message off the queue. It also gives -1 on failure, when
        // there is nothing to post again.
        if (message.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (message.message != idleKickMessage && !preTranslateMessage(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

void CSWinApp::runIdleAndPump()
{
    runIdle();
    // pumpMessage's answer must end this loop, because the quit message it posts again is still
    // waiting.
    while (isMessageWaiting() && pumpMessage()) {
    }
}

bool CSWinApp::pumpOnce()
{
    if (!isMessageWaiting())
        runIdle();
    else if (!pumpMessage())
        return false;
    return isMessageWaiting();
}

void CSWinApp::runIdle()
{
    int count = 0;
    while (!isMessageWaiting() && onIdle(count))
        ++count;
}

} // namespace zentyr
