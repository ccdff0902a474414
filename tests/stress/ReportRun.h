// Opens, runs and exports reports through the automation objects, as a host would.
#pragma once

#include "framework/ComPtr.h"
#include "interfaces/ZentyrReports.h"

#include <string>

namespace zentyr::stress {

enum class RunOutcome { report, error };

/// One application for the life of the program, which installs the proxies that its objects need.
class ReportHost
{
public:
    ReportHost();
    ~ReportHost();
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;

    /// Opens the report and exports it in the format given (a ZTExportFormatType) to `output`, then closes it.
    RunOutcome openAndExport(const std::wstring& file, int format, const std::wstring& output);
    /// Imports the report as a subreport into the header of a new one, which it then exports. A report that holds
    /// subreports becomes one with nested subreports while it is read.
    RunOutcome importAndExport(const std::wstring& file, int format, const std::wstring& output);

    /// A report opened `asCopy` does not hold its file open, and can be saved over it.
    ComPtr<IReport> open(const std::wstring& file, bool asCopy = false);
    HRESULT exportTo(IReport& report, int format, const std::wstring& output);

    /// The formats that the runs take turns at.
    static const int exportFormats[4];

    /// What the last failure said.
    const std::wstring& lastError() const { return m_lastError; }

private:
    void takeError(HRESULT result);

    ComPtr<IApplication> m_application;
    std::wstring m_lastError;
};

} // namespace zentyr::stress
