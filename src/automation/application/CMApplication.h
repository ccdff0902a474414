// The Application object, which a host creates first. Its references own it, and each of its reports holds one.
#pragma once

#include "interfaces/DesignerApplication.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/CSConnectionHolder.h"
#include "support/com/CSDualWrapperObject.h"

#include <vector>

namespace zentyr {

/// What an Application knows of a report that it opened or made.
class ApplicationReport
{
public:
    /// Whether the report is being printed or exported.
    virtual HRESULT hasRunningJob(bool& running) = 0;

protected:
    ~ApplicationReport() = default;
};

class CMApplication final : public Dual<CSDualWrapperObject, IApplication>
{
    DECLARE_CLASS(CMApplication, CSDualWrapperObject)

public:
    CMApplication();
    ~CMApplication() override;

    STDMETHODIMP CanClose(VARIANT_BOOL* canClose) override;
    STDMETHODIMP GetVersion(short* version) override;

    /// The list does not own its reports: each removes itself.
    void addReport(ApplicationReport& report) { m_reports.push_back(&report); }
    void removeReport(ApplicationReport& report) { std::erase(m_reports, &report); }

    /// Whether any of its reports is being printed or exported.
    HRESULT hasRunningJob(bool& running) const;

    /// Gives the first answer of a sink that is not S_OK.
    HRESULT fireHelpRequested(DWORD helpData);

private:
    CSConnectionHolder<IDApplicationEvents> m_events{*this};
    std::vector<ApplicationReport*> m_reports;
};

} // namespace zentyr
