// The module's one application object: it starts and stops the module, lists the Application objects that hosts have
// made, and ends the state that the process's reports share when the last of those goes.
#pragma once

#include "automation/module/CSResourceLibrary.h"
#include "designer/interfaces/HostDesignContext.h"
#include "framework/ComPtr.h"
#include "interfaces/ZentyrReports.h"
#include "support/system/CSWinApp.h"
#include "support/user/DesktopUser.h"

#include <memory>
#include <vector>

namespace zentyr {

class CMApplication;

/// Its operations take the automation mutex, which guards all of its state.
class CDesignRunTimeApp final : public CSWinApp
{
public:
    CDesignRunTimeApp();

    bool InitInstance() override;
    void ExitInstance() override;

    std::wstring getResourceModulePrefix() const override { return L"ztdesrt_res_"; }
    const GUID& getTypeLibID() const override { return LIBID_ZTDESRT; }

    /// Neither holds a reference: an Application adds itself when it is made, and removes itself when it goes.
    void addApplication(CMApplication& application);
    void removeApplication(CMApplication& application) noexcept;

    /// `canClose` becomes false if any report of any Application is being printed or exported.
    HRESULT isIdle(bool& canClose) const;

    /// Passes a request for help to the host of the newest Application, if there is one.
    void requestHelp(DWORD helpData) const;

    /// Kept where the dialogs read it.
    ZTWorkingEnvironment workingEnvironment() const { return HostDesignContext::current().getWorkingEnvironment(); }
    void setWorkingEnvironment(ZTWorkingEnvironment environment)
    {
        HostDesignContext::current().setWorkingEnvironment(environment);
    }

private:
    void loadLanguageResources();
    void createSharedQueryEngine();
    void shutDownSharedState();

    DesktopUser m_user;
    std::unique_ptr<CSResourceLibrary> m_languageModule;
    std::vector<CMApplication*> m_applications;
    /// Never called: it keeps the query engine loaded for as long as there is an Application.
    ComPtr<IUnknown> m_sharedQueryEngine;
};

/// Made on first use, and there until `stopModule`.
CDesignRunTimeApp& theApp();

/// Runs the application object's start-up unless it has run. False if the module cannot serve.
bool startModule();

enum class ModuleEnd { unload, processExit };

void stopModule(ModuleEnd end) noexcept;

} // namespace zentyr
