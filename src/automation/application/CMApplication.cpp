#include "automation/application/CMApplication.h"

#include "automation/module/CDesignRunTimeApp.h"

namespace zentyr {
namespace {

/// 9.0: hosts test for the version of the object model, which is older than the module's.
constexpr short objectModelVersion = 0x0900;

} // namespace

CMApplication::CMApplication()
{
    theApp().addApplication(*this);
}

CMApplication::~CMApplication()
{
    theApp().removeApplication(*this);
}

HRESULT CMApplication::CanClose(VARIANT_BOOL* canClose)
{
    return call(canClose, [&] {
        bool idle = false;
        RETURN_IF_FAILED(theApp().isIdle(idle));
        return returnValue(idle, canClose);
    });
}

HRESULT CMApplication::GetVersion(short* version)
{
    return answer(version, [] { return objectModelVersion; });
}

HRESULT CMApplication::hasRunningJob(bool& running) const
{
    running = false;
    for (auto report = m_reports.begin(); report != m_reports.end() && !running; ++report)
        RETURN_IF_FAILED((*report)->hasRunningJob(running));
    return S_OK;
}

HRESULT CMApplication::fireHelpRequested(DWORD helpData)
{
    // A sink may release the host's last reference.
    const ComPtr<CMApplication> self(this);
    return m_events.fire([&](IDApplicationEvents& sink) { return sink.helpRequested(helpData); });
}

} // namespace zentyr
