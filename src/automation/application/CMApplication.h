// The Application object, which a host creates first. Its references own it, and each of its reports holds one.
#pragma once

#include "interfaces/DesignerApplication.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSConnectionHolder.h"
#include "support/com/CSDualWrapperObject.h"

#include <initializer_list>
#include <vector>

namespace zentyr {

/// What an Application knows of a report that it opened or made.
class ApplicationReport
{
public:
    /// Whether the report is being printed or exported.
    virtual HRESULT hasRunningJob(bool& running) = 0;
    /// The user's locale (the default field formats have been read from it again) or the system's settings have
    /// changed.
    virtual void onSettingsChanged(bool localeChanged, bool systemChanged) = 0;

protected:
    ~ApplicationReport() = default;
};

class CMApplication final : public Dual<CSDualWrapperObject, IApplication, IDApplication>
{
    DECLARE_CLASS(CMApplication, CSDualWrapperObject)

public:
    CMApplication();
    ~CMApplication() override;

    STDMETHODIMP OpenReport(BSTR fileName, VARIANT openMethod, IReport** report) override;
    STDMETHODIMP CanClose(VARIANT_BOOL* canClose) override;
    STDMETHODIMP LogOnServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                             VARIANT password) override;
    STDMETHODIMP LogOffServer(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId,
                              VARIANT password) override;
    STDMETHODIMP SetMorePrintEngineErrorMessages(VARIANT_BOOL more) override;
    STDMETHODIMP SetMatchLogOnInfo(VARIANT_BOOL match) override;
    STDMETHODIMP NewReport(IReport** report) override;
    STDMETHODIMP GetVersion(short* version) override;
    STDMETHODIMP LogOnServerEx(BSTR dllName, BSTR serverName, VARIANT databaseName, VARIANT userId, VARIANT password,
                               VARIANT serverType, VARIANT connectionString) override;
    STDMETHODIMP LogOnServerWithPrivateInfo(BSTR dllName, VARIANT privateInfo) override;
    STDMETHODIMP RunReportWizard(IReport* report, VARIANT dataSource) override;

    STDMETHODIMP settingChanged(BSTR section) override;
    STDMETHODIMP openReport(BSTR fileName, IReport** report) override;
    STDMETHODIMP openReportAs(BSTR fileName, BSTR name, IReport** report) override;

    /// The list does not own its reports: each removes itself.
    void addReport(ApplicationReport& report) { m_reports.push_back(&report); }
    void removeReport(ApplicationReport& report) { std::erase(m_reports, &report); }

    /// Whether any of its reports is being printed or exported.
    HRESULT hasRunningJob(bool& running) const;

    /// Gives the first answer of a sink that is not S_OK.
    HRESULT fireHelpRequested(DWORD helpData);

    /// The Application's own form of an error: "Memory full." and "Not implemented." as their HRESULTs, any other
    /// status as the oldest error of its chain, whether that has a message or not.
    static HRESULT raiseStatusError(REFIID interfaceId, Status status) noexcept;

private:
    /// What LogOnServer and its kin share: a logon or logoff needs nothing to be printing, a driver and a server, and
    /// texts where texts are given.
    HRESULT checkLogon(BSTR dllName, BSTR serverName, std::initializer_list<const VARIANT*> texts) const;

    CSConnectionHolder<IDApplicationEvents> m_events{*this};
    std::vector<ApplicationReport*> m_reports;
};

} // namespace zentyr
