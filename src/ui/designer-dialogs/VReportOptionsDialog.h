// Report Options: how one report converts and fetches its data, what it hands to the database server, how it is
// verified and previewed, and the report part that it shows first. The dialog edits a copy of the values; OK gives
// them to the report as one command, which undoes to the values from before.
//
//     ReportOptionValues values = ReportOptionValues::of(document);
//     VReportOptionsDialog dialog(document, values, owner);
//     if (dialog.doModal() == IDOK) ... values holds the user's choices
#pragma once

#include "model/RDReportOptions.h"
#include "ui/controls/buttons/CSDropDownButton.h"
#include "ui/dialogs/CSResizeDialog.h"

#include <optional>
#include <string>

namespace zentyr {
class RDReportDocument;
struct DesignerDialogRequest;
} // namespace zentyr

namespace zentyr::ui {

/// The object name and data context of the report part that the report shows first.
struct ReportPartSettings
{
    std::wstring objectName;
    std::wstring dataContext;

    bool operator==(const ReportPartSettings&) const = default;
};

/// Everything that the dialog edits, as the report and its document hold it.
struct ReportOptionValues
{
    RDReportOptions options;
    bool alwaysSortLocally = false;
    bool displayAlertsOnRefresh = true;
    bool retainImageColourDepth = false;
    bool readOnly = false;
    bool groupsOnServer = false;
    bool suppressIfNoRecords = false;
    bool showAllHeaders = false;
    /// The report's own string comparison, which follows the server's case option.
    bool ignoresCase = false;
    bool saveData = false;
    /// None while the report has no report-part settings.
    std::optional<ReportPartSettings> reportPart;

    static ReportOptionValues of(const RDReportDocument& document);
    void applyTo(RDReportDocument& document) const;
    bool operator==(const ReportOptionValues&) const = default;
};

class VReportOptionsDialog final : public CSResizeDialog
{
public:
    VReportOptionsDialog(const RDReportDocument& document, ReportOptionValues& values, HWND parent);

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void load();
    void save();
    bool canGroupOnServer() const;
    void applyReportPartRule();
    void onUseIndexes();
    void onGroupOnServer();
    void onPasteLink(int command);
    void onFormulaButton();

    const RDReportDocument& m_document;
    ReportOptionValues& m_values;
    CSDropDownButton m_pasteLink;
    bool m_isMainReport;
    bool m_pasteAllowed = false;
    bool m_hasPasteInfo = false;
    std::wstring m_pastedObjectName;
    std::wstring m_pastedPreviewContext;
    /// The preview data context with its last instance widened to every instance: "Country[*]".
    std::wstring m_contextText;
};

/// The runner of the designer's Report Options: OK's command, and what the member does after it.
Status runReportOptionsDialog(DesignerDialogRequest& request);

} // namespace zentyr::ui
