// The Subreport tab of the Insert Subreport dialog: where the new subreport comes from. It is one of the host's
// report designers (or a report of the host's project), an existing report file, or a new report that the report
// wizard makes. The page builds the new subreport document while the dialog is open, as a subreport document of the
// main report; the one it opened before goes whenever the source changes, and every one goes on Cancel.
//
// The sheet asks it whether its source is complete (the OK button follows), checks the source before the Link tab
// and at OK (`checkSource`, which shows the message and focuses the field at fault), and takes the document after OK.
#pragma once

#include "framework/ComPtr.h"
#include "framework/HostMode.h"
#include "ui/dialogs/VWizardPageDialog.h"

#include <oaidl.h>

#include <functional>
#include <string>
#include <vector>

namespace zentyr {
class RDReportDocument;
}

namespace zentyr::ui {

enum class SubreportSource { designer = 0, file = 1, wizard = 2 };

class VInsertSubreportPage final : public VWizardPageDialog
{
public:
    /// The longest name of a new report.
    static constexpr int maxReportNameLength = 256;

    VInsertSubreportPage(HWND sheet, RDReportDocument& mainDocument);
    ~VInsertSubreportPage() override;

    /// The host's report designers: objects with a "Name", whose "Designer" can "SaveReport" to a path.
    void setDesigners(std::vector<ComPtr<IDispatch>> designers);
    /// The paths of the reports of the host's project, offered instead of the designers.
    void setProjectReports(std::vector<std::wstring> paths);
    void setHostObject(IDispatch* host) { m_hostObject = host; }
    /// The development environment's designer is told that a report taken from its list loses its event code.
    void setHostMode(HostMode mode) { m_hostMode = mode; }

    /// Told before a document of the page goes, or when the source changes to that of `next` (null: none yet), so
    /// that links made for another document are dropped.
    std::function<void(RDReportDocument* next)> onSourceChanged;
    /// Told when the completeness of the source may have changed.
    std::function<void()> onStateChanged;

    SubreportSource source() const { return m_source; }
    bool isOnDemand() const { return m_onDemand; }
    /// Whether OK can be pressed: the chosen source names a report.
    bool isComplete() const;
    /// Opens or checks the chosen source, as the Link tab and OK need it; false after a message.
    bool checkSource();
    /// The new subreport's document for the chosen source, or null.
    RDReportDocument* newSubreportDocument() const;
    /// The one chosen stays; the other goes.
    void keepOnlyChosen();
    /// Every document of the page goes (Cancel).
    void discardDocuments();

    /// The text that the project list shows for each path: the paths without their common start.
    static std::vector<std::wstring> projectEntryTexts(const std::vector<std::wstring>& paths);

protected:
    BOOL onInitDialog() override;
    void onOK() override {}
    void onCancel() override {}
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool hasList() const { return m_projectMode ? !m_projectReports.empty() : !m_designers.empty(); }
    void chooseSource(SubreportSource source);
    void updateControls();
    void onFileNameEdited();
    void browse();
    void runWizard();
    bool checkNewName(bool needWizardDocument);
    bool openReportFile(const std::wstring& path);
    void tellEventCodeLost();
    bool openFromList();
    void discardOpened();
    bool fail(StringId message, int focusId);

    RDReportDocument& m_main;
    SubreportSource m_source = SubreportSource::designer;
    bool m_onDemand = false;
    std::wstring m_fileName;
    std::wstring m_newName;
    RDReportDocument* m_wizardDocument = nullptr;
    RDReportDocument* m_opened = nullptr;
    std::wstring m_openedPath;
    std::vector<ComPtr<IDispatch>> m_designers;
    std::vector<std::wstring> m_projectReports;
    bool m_projectMode = false;
    ComPtr<IDispatch> m_hostObject;
    HostMode m_hostMode = HostMode::other;
};

/// Opens the report at `path` as a new subreport document of the main document, its page header and footer turned
/// into report header and footer sections, named after its file with a counter when the name is taken. Null when it
/// cannot be opened.
RDReportDocument* createSubreportDocument(RDReportDocument& main, const std::wstring& path);

} // namespace zentyr::ui
