// The members of the report's designer interface for the report expert and the style expert, with the host's data
// and design context that the expert reads.
//
// DesignerReport owns the family and passes these members to it; each runs in the call frame of DesignerMembers.
#pragma once

#include "designer/interfaces/report/DesignerMembers.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zentyr {

class DesignerExpertMembers final : public DesignerMembers
{
public:
    /// `addTypeInfoMembers` brings the members of the report's run-time class up to date, when it has one.
    DesignerExpertMembers(RDReportDocument& document, WorkingEnvironmentAccess& environment,
                          std::function<HRESULT()> addTypeInfoMembers);

    HRESULT reportExpert(UINT window, IDispatch* data, VARIANT designers, VARIANT_BOOL* cancelled);
    HRESULT reenterReportExpert(UINT window, IDispatch* components, VARIANT designers);
    HRESULT styleExpert(UINT window);

private:
    /// Keeps the host's data object or, without one, its list of designers, for the dialogs that follow.
    HRESULT takeHostsDesignContext(IDispatch* data, const VARIANT& designers);
    /// The report creation wizard of the gallery's choice, whose choices make the report when the user finishes; a
    /// cancelled wizard leaves the report blank and says so, and one that fails says why and leaves it blank.
    HRESULT runWizard(HWND owner, std::int32_t kind, VARIANT_BOOL& cancelled);
    /// The report file, or data report designer file, that the user chooses; userCancelled when none.
    Status chooseExistingReport(HWND owner, std::wstring& path);
    /// Replaces the report with the file's, or with the one imported from a data report's designer file.
    Status openExistingReport(const std::wstring& path);
    /// Shows the message of the current error under the expert's caption.
    static void showExpertError(HWND owner);
    /// Makes sure the host has a report to design after a report that could not be opened or built.
    HRESULT closeWithUsableReport();
    HRESULT addTypeInfoMembers();

    std::function<HRESULT()> m_addTypeInfoMembers;
};

} // namespace zentyr
