#include "automation/module/CDesignRunTimeApp.h"

#include "automation/application/CMApplication.h"
#include "automation/module/SharedState.h"
#include "automation/proxies/ProxyTable.h"
#include "framework/ResourceStrings.h"
#include "database/engine/QueryEngineHolder.h"
#include "charts/ChartLibrary.h"
#include "model/chart/DSChartInterface.h"
#include "model/map/MapDrawingLock.h"
#include "support/files/TempFileOwners.h"
#include "support/errors/ErrorChain.h"
#include "support/ApplicationName.h"
#include "support/system/Platform.h"
#include "support/system/SettingsKey.h"
#include "ui/UiDialogs.h"

#include <utility>

namespace zentyr {
namespace {

constexpr wchar_t helpSettingsKey[] = L"Software\\Halvorn\\10.0\\Zentyr Reports\\Help";
constexpr wchar_t eventSourceKey[] = L"System\\CurrentControlSet\\Services\\EventLog\\Application\\Zentyr_DVK";
constexpr std::uint32_t languageModuleVersion = 0x0A000000;

constinit std::unique_ptr<CDesignRunTimeApp> application;
constinit bool started = false;

/// Names this module as the message file of our event-log source. Only an administrator's process is allowed to.
void registerEventSource()
{
    if (isWindowsNT())
        SettingsKey::create(HKEY_LOCAL_MACHINE, eventSourceKey).writeText(L"EventMessageFile", modulePath());
}

} // namespace

CDesignRunTimeApp::CDesignRunTimeApp() : CSWinApp(helpSettingsKey) {}

bool CDesignRunTimeApp::InitInstance()
{
    const AutomationLock lock;
    // The name is fixed before a language module can translate it: the settings are kept under it.
    if (applicationName().empty())
        return false;
    loadLanguageResources();
    registerEventSource();
    if (!CSWinApp::InitInstance())
        return false;
    // What processes that were killed while they exported or saved left in the temporary folder.
    sweepAbandonedTempFiles();
    // The help that the user asks for goes to the host, through the Application that it made last.
    m_user.setHelp([this](std::uint32_t topic) { requestHelp(topic); });
    installUserInterface(&m_user);
    ui::installDialogs(true);
    installAutomationProxies();
    return true;
}

void CDesignRunTimeApp::ExitInstance()
{
    releaseMapDrawingLock();
    uninstallAutomationProxies();
    ui::installDialogs(false);
    installUserInterface(nullptr);
    setLanguageModule(nullptr);
    m_languageModule.reset();
    // What the chart interface keeps of the engine goes before the engine does.
    DSChartInterface::releaseLibraryItems();
    (void)unloadChartDialogLibrary();
    (void)unloadChartLibrary(1);
    CSWinApp::ExitInstance();
}

void CDesignRunTimeApp::loadLanguageResources()
{
    LANGID language = LANG_NEUTRAL;
    std::unique_ptr<CSResourceLibrary> library;
    // Without a language module the server's own resources serve.
    if (failed(
            loadResourceModule(library, moduleFolder() + getResourceModulePrefix(), languageModuleVersion, language)))
        return;
    setLanguageModule(library->handle());
    setResourceLanguage(language);
    m_languageModule = std::move(library);
}

void CDesignRunTimeApp::addApplication(CMApplication& added)
{
    const AutomationLock lock;
    m_applications.push_back(&added);
    if (m_applications.size() == 1)
        createSharedQueryEngine();
}

void CDesignRunTimeApp::removeApplication(CMApplication& removed) noexcept
{
    const AutomationLock lock;
    std::erase(m_applications, &removed);
    if (m_applications.empty())
        shutDownSharedState();
}

HRESULT CDesignRunTimeApp::isIdle(bool& canClose) const
{
    const AutomationLock lock;
    bool running = false;
    for (auto each = m_applications.begin(); each != m_applications.end() && !running; ++each)
        RETURN_IF_FAILED((*each)->hasRunningJob(running));
    canClose = !running;
    return S_OK;
}

void CDesignRunTimeApp::requestHelp(DWORD helpData) const
{
    const AutomationLock lock;
    if (!m_applications.empty())
        m_applications.back()->fireHelpRequested(helpData);
}

void CDesignRunTimeApp::createSharedQueryEngine()
{
    // A failure is reported when a report first needs an engine; an Application is of use without one.
    ComPtr<IQueryEngine> engine;
    if (failed(createQueryEngine(engine)))
        clearCurrentError();
    m_sharedQueryEngine = std::move(engine);
}

void CDesignRunTimeApp::shutDownSharedState()
{
    m_sharedQueryEngine.reset();
    releaseSharedState();
}

CDesignRunTimeApp& theApp()
{
    const AutomationLock lock;
    if (!application)
        application = std::make_unique<CDesignRunTimeApp>();
    return *application;
}

bool startModule()
{
    const AutomationLock lock;
    if (!started)
        started = theApp().InitInstance();
    return started;
}

void stopModule(ModuleEnd end) noexcept
{
    // No lock: nobody can be inside a module that is being unloaded, and at exit its holder may have been ended.
    if (end == ModuleEnd::processExit) {
        // The modules that it holds may have gone before us, and the system takes everything back.
        static_cast<void>(application.release());
        return;
    }
    if (application)
        application->ExitInstance();
    application.reset();
    started = false;
}

} // namespace zentyr
