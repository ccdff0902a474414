/*
 * Edits a copy of one report's option values and, when the copy ends up different, hands back a
 * single undoable command. The runner takes the values from the report and copies them; the dialog
 * holds a reference to the copy, which load shows in the controls and save reads back. Server
 * grouping, index use and null conversion depend on one another, and load, save and the two click
 * handlers keep them in step. The values reach the report only through applyTo, which the command
 * calls on execute and on undo.
 */
#include "ui/designer-dialogs/VReportOptionsDialog.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/ReportCommand.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "model/objects/RDReportPartLink.h"
#include "support/options/PasteReportPartInfoOptions.h"
#include "ui/designer-dialogs/DesignerDialogIds.h"
#include "ui/designer-dialogs/DesignerDialogMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {
namespace {

namespace Text = DesignerDialogText;

/// The check boxes that are loaded and saved but not shown.
constexpr std::array hiddenChecks{reportOptionsSaveData,     reportOptionsGroupTree, reportOptionsSuppressIfNoRecords,
                                  reportOptionsAsynchronous, reportOptionsAlerts,    reportOptionsReadOnly};

/// A check box that shows one value as it is.
struct PlainCheck
{
    int id;
    bool& (*value)(ReportOptionValues& values);
};

// Load sets and save reads every box listed here, hidden ones included, so a hidden option goes
// through the dialog unchanged. Boxes whose value depends on another control, or is stored
// inverted, are handled by name in load and save instead.
constexpr PlainCheck plainChecks[] = {
    {reportOptionsUseIndexes, [](ReportOptionValues& v) -> bool& { return v.options.useIndexForSpeed; }},
    {reportOptionsConvertOtherNulls,
     [](ReportOptionValues& v) -> bool& { return v.options.convertOtherNullsToDefault; }},
    {reportOptionsVerifyOnRefresh, [](ReportOptionValues& v) -> bool& { return v.options.verifyOnFirstRefresh; }},
    {reportOptionsVerifyProcedures,
     [](ReportOptionValues& v) -> bool& { return v.options.verifyStoredProceduresOnFirstRefresh; }},
    {reportOptionsSaveData, [](ReportOptionValues& v) -> bool& { return v.saveData; }},
    {reportOptionsGroupTree, [](ReportOptionValues& v) -> bool& { return v.options.createGroupTree; }},
    {reportOptionsSuppressIfNoRecords, [](ReportOptionValues& v) -> bool& { return v.suppressIfNoRecords; }},
    {reportOptionsAsynchronous, [](ReportOptionValues& v) -> bool& { return v.options.performQueriesAsynchronously; }},
    // Without the server's support the box is only disabled: what the report holds stays as it is.
    {reportOptionsSelectDistinct, [](ReportOptionValues& v) -> bool& { return v.options.selectDistinctRecords; }},
    {reportOptionsDistinctForBrowsing,
     [](ReportOptionValues& v) -> bool& { return v.options.selectDistinctDataForBrowsing; }},
    {reportOptionsShowAllHeaders, [](ReportOptionValues& v) -> bool& { return v.showAllHeaders; }},
    {reportOptionsSortLocally, [](ReportOptionValues& v) -> bool& { return v.alwaysSortLocally; }},
    {reportOptionsAlerts, [](ReportOptionValues& v) -> bool& { return v.displayAlertsOnRefresh; }},
    {reportOptionsImageColourDepth, [](ReportOptionValues& v) -> bool& { return v.retainImageColourDepth; }},
    {reportOptionsKeepGroupTogether,
     [](ReportOptionValues& v) -> bool& { return v.options.respectKeepGroupTogetherOnFirstPage; }},
};

/// The preview list runs from the largest zoom down: its entries are the zooms in reverse.
int previewEntryOf(PreviewZoom zoom)
{
    // The zoom with value 2 is entry 0, 1 is entry 1 and 0 is entry 2; previewZoomAt does the
    // reverse.
    return 2 - static_cast<int>(zoom);
}

PreviewZoom previewZoomAt(int entry)
{
    // A negative index, as for a list without a selection, is clamped to entry 0, which gives the
    // zoom with value 2. The clamp also keeps the cast within 0 to 2.
    return static_cast<PreviewZoom>(2 - std::clamp(entry, 0, 2));
}

/// "Country[USA]" becomes "Country[*]": the same part for every instance of its last level.
std::wstring widenLastInstance(const std::wstring& context)
{
    // Only a text that ends in an instance can be widened; "Country" comes back as it is. The size
    // test keeps the subtraction below from wrapping round for a lone "]".
    if (context.empty() || context.back() != L']' || context.size() < 2)
        return context;
    // The search starts in front of the closing bracket and runs backwards, so only the last level
    // changes: "Country[USA].City[Boston]" becomes "Country[USA].City[*]". Without an opening
    // bracket the text is returned unchanged.
    const std::size_t open = context.find_last_of(L'[', context.size() - 2);
    return open == std::wstring::npos ? context : context.substr(0, open) + L"[*]";
}

bool hasCapability(const RDReportDocument& document, Capability capability)
{
    const RDReportDefinition* report = document.getReportDefinition();
    const DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    return database && database->getCapability(capability);
}

/// OK's change: every value of the dialog at once, back to those from before on undo.
class ReportOptionsCommand final : public ReportCommand
{
public:
    ReportOptionsCommand(RDReportDocument& document, ReportOptionValues before, ReportOptionValues after)
        : ReportCommand(document), m_before(std::move(before)), m_after(std::move(after))
    {}

    bool canUndo() const override { return true; }
    Status execute() override { return apply(m_after); }
    Status undo() override { return apply(m_before); }

private:
    Status apply(const ReportOptionValues& values)
    {
        values.applyTo(getReportDocument());
        return Status::ok;
    }

    ReportOptionValues m_before;
    ReportOptionValues m_after;
};

} // namespace

// The values

ReportOptionValues ReportOptionValues::of(const RDReportDocument& document)
{
    // The document must have a report here, as it is dereferenced at once; the runner turns away a
    // document without one before it gets this far.
    const RDReportDefinition& report = *document.getReportDefinition();
    ReportOptionValues values;
    values.options = report.options();
    values.alwaysSortLocally = report.settings().alwaysSortLocally;
    values.displayAlertsOnRefresh = report.settings().displayAlertsOnRefresh;
    values.retainImageColourDepth = report.settings().retainImageColourDepth;
    values.readOnly = report.settings().readOnly;
    values.groupsOnServer = report.getPerformGroupingOnServer();
    values.suppressIfNoRecords = report.getSuppressPrintingIfNoRecords();
    values.showAllHeaders = report.getShowAllHeadersOnDrillDown();
    values.ignoresCase = report.isCaseInsensitiveCompare();
    values.saveData = document.getSaveDataWithReport();
    if (const RDReportPartLink* part = report.getInitialReportPart())
        values.reportPart = ReportPartSettings{part->getObjectName(), part->getDataContext()};
    return values;
}

// Writes the whole set, changed or not, which lets the same call make the change and take it back.
// The document must have a report, as for reading the values.
void ReportOptionValues::applyTo(RDReportDocument& document) const
{
    RDReportDefinition& report = *document.getReportDefinition();
    report.settings().readOnly = readOnly;
    report.options() = options;
    // Grouping on the server switches the conversion of nulls off, so the conversion is set after it.
    report.setPerformGroupingOnServer(groupsOnServer);
    report.options().convertNullFieldToDefault = options.convertNullFieldToDefault;
    document.setSaveDataWithReport(saveData);
    report.setSuppressPrintingIfNoRecords(suppressIfNoRecords);
    report.setShowAllHeadersOnDrillDown(showAllHeaders);
    report.settings().alwaysSortLocally = alwaysSortLocally;
    report.settings().displayAlertsOnRefresh = displayAlertsOnRefresh;
    report.settings().retainImageColourDepth = retainImageColourDepth;
    report.setCaseInsensitiveCompare(ignoresCase);
    // An empty optional removes the link. This is how undo takes away a link that the command
    // itself had created.
    if (!reportPart) {
        report.setInitialReportPart(nullptr);
        return;
    }
    // The link's other texts stay as they are.
    const RDReportPartLink* current = report.getInitialReportPart();
    // The new link starts as a copy of the current one, or blank, and takes over only the two
    // texts edited here. It is completed before it is handed over, because that call replaces the
    // link that current points to.
    auto part = current ? std::make_unique<RDReportPartLink>(*current, nullptr) : std::make_unique<RDReportPartLink>();
    part->setText(RDReportPartLink::Item::objectName, reportPart->objectName);
    part->setText(RDReportPartLink::Item::dataContext, reportPart->dataContext);
    report.setInitialReportPart(std::move(part));
}

// The dialog

VReportOptionsDialog::VReportOptionsDialog(const RDReportDocument& document, ReportOptionValues& values, HWND parent)
    : CSResizeDialog(reportOptionsTemplate, parent),
      m_document(document),
      m_values(values),
      m_pasteLink(reportOptionsPasteMenu, L"DROPDOWNARROW"),
      m_isMainReport(document.getParentDocument() == nullptr)
{}

BOOL VReportOptionsDialog::onInitDialog()
{
    HWND dialog = handle();
    m_pasteLink.attach(reportOptionsPasteLink, dialog);
    m_pasteLink.removeMenuItem(reportOptionsDesignViewPart);

    const PasteReportPartInfoOptions& paste = getPasteReportPartInfoOptions();
    m_hasPasteInfo = !paste.reportUri.empty() || !paste.objectName.empty();
    if (m_hasPasteInfo) {
        // Pasting needs a part copied from this very document, compared by the main document's
        // path. It also needs a preview context, unless the part has no data context at all: a
        // part with a data context but an empty preview context can't be pasted.
        m_pasteAllowed = paste.reportUri == m_document.getMainDocument().getPathName() &&
                         (!paste.previewDataContext.empty() || paste.dataContext.empty());
        m_pastedObjectName = paste.objectName;
        m_pastedPreviewContext = paste.previewDataContext;
        m_contextText = widenLastInstance(paste.previewDataContext);
        if (paste.previewDataContext.empty())
            m_pasteLink.removeMenuItem(reportOptionsPreviewPart);
    }
    // Hidden as well as disabled: applyReportPartRule may enable the data-context button again,
    // but nothing shows it.
    for (const int id : {reportOptionsObjectNameFormula, reportOptionsDataContextFormula}) {
        enable(dialog, id, false);
        show(dialog, id, false);
    }

    // A logon refused while the capabilities are asked for is asked for once.
    const RDReportDefinition* report = m_document.getReportDefinition();
    DBDatabaseDefinition* database = report ? report->getDatabaseDefinition() : nullptr;
    if (database)
        database->beginQuietLogon();
    // Load does not fill these two boxes, but save reads them. Left blank here, they would wipe
    // the existing link's texts on OK.
    if (m_values.reportPart) {
        setItemText(dialog, reportOptionsObjectName, m_values.reportPart->objectName);
        setItemText(dialog, reportOptionsDataContext, m_values.reportPart->dataContext);
    }
    const BOOL result = CSResizeDialog::onInitDialog();
    if (database)
        database->endQuietLogon();

    for (const int id : hiddenChecks)
        show(dialog, id, false);
    if (m_values.options.convertDateTimeType == DateTimeConversion::keep) {
        show(dialog, reportOptionsDateTime, false);
        show(dialog, reportOptionsDateTimeLabel, false);
    }
    check(dialog, reportOptionsReadOnly, m_values.readOnly);
    applyReportPartRule();
    return result;
}

Status VReportOptionsDialog::doDataExchange(DataExchange& exchange)
{
    exchange.saving() ? save() : load();
    return Status::ok;
}

bool VReportOptionsDialog::canGroupOnServer() const
{
    return hasCapability(m_document, Capability::pushDownGrouping);
}

void VReportOptionsDialog::load()
{
    HWND dialog = handle();
    const RDReportOptions& options = m_values.options;
    const bool readOnly = m_values.readOnly;
    SendDlgItemMessageW(dialog, reportOptionsDateTime, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageW(dialog, reportOptionsPreviewZoom, CB_RESETCONTENT, 0, 0);
    // Entry order carries meaning: the position is cast to and from DateTimeConversion, here and
    // in save, so the entries must follow its values.
    for (const StringId entry : {Text::dateTimeToString, Text::dateTimeToDate, Text::dateTimeToDateTime})
        addComboText(dialog, reportOptionsDateTime, entry);
    for (const StringId entry : {Text::previewFullSize, Text::previewFitWidth, Text::previewFitPage})
        addComboText(dialog, reportOptionsPreviewZoom, entry);
    for (const PlainCheck& row : plainChecks)
        check(dialog, row.id, row.value(m_values));

    // Grouping on the server needs index use, and either a server that can do it or a report that
    // does it already. The second case is tested first, so such a report keeps its tick even where
    // the capability is missing, and the database isn't asked.
    const bool grouping = options.useIndexForSpeed && (m_values.groupsOnServer || canGroupOnServer());
    check(dialog, reportOptionsGroupOnServer, grouping && m_values.groupsOnServer);
    enable(dialog, reportOptionsGroupOnServer, grouping && !readOnly);
    // The box is read back instead of the value, because the two can differ: with index use off,
    // groupsOnServer may be true while the box is clear.
    const bool groupsOnServer = isChecked(dialog, reportOptionsGroupOnServer);
    // Server grouping and null conversion exclude each other, so a ticked grouping box clears and
    // greys this one.
    check(dialog, reportOptionsConvertDatabaseNulls, !groupsOnServer && options.convertNullFieldToDefault);
    enable(dialog, reportOptionsConvertDatabaseNulls, !groupsOnServer && !readOnly);
    enable(dialog, reportOptionsSelectDistinct, hasCapability(m_document, Capability::selectDistinct) && !readOnly);

    selectCombo(dialog, reportOptionsDateTime, static_cast<int>(options.convertDateTimeType));
    selectCombo(dialog, reportOptionsPreviewZoom, previewEntryOf(options.previewPagesStartWith));
    check(dialog, reportOptionsCaseInsensitive, !options.caseSensitiveSQLData);
    enable(dialog, reportOptionsDateTime, !readOnly);
    applyReportPartRule();
}

void VReportOptionsDialog::save()
{
    HWND dialog = handle();
    RDReportOptions& options = m_values.options;
    m_values.readOnly = isChecked(dialog, reportOptionsReadOnly);
    // This loop must come before the grouping lines, which rely on the index option it has just
    // written.
    for (const PlainCheck& row : plainChecks)
        row.value(m_values) = isChecked(dialog, row.id);
    options.convertNullFieldToDefault = isChecked(dialog, reportOptionsConvertDatabaseNulls);
    // A tick counts only together with index use. Say the box is ticked and index use is off:
    // groupsOnServer becomes false and the null conversion keeps the state of its box.
    m_values.groupsOnServer = options.useIndexForSpeed && isChecked(dialog, reportOptionsGroupOnServer);
    if (m_values.groupsOnServer)
        options.convertNullFieldToDefault = false;
    if (const int at = comboIndex(dialog, reportOptionsDateTime); at >= 0)
        options.convertDateTimeType = static_cast<DateTimeConversion>(at);
    options.previewPagesStartWith = previewZoomAt(comboIndex(dialog, reportOptionsPreviewZoom));
    options.caseSensitiveSQLData = !isChecked(dialog, reportOptionsCaseInsensitive);
    m_values.ignoresCase = !options.caseSensitiveSQLData;

    // Report-part settings are made only for a name or a context; those that exist take the texts, empty or not.
    ReportPartSettings part{itemText(dialog, reportOptionsObjectName), itemText(dialog, reportOptionsDataContext)};
    if (m_values.reportPart || !part.objectName.empty() || !part.dataContext.empty())
        m_values.reportPart = std::move(part);
}

// The report-part boxes can be edited only in a main report that isn't read-only; the paste button
// also needs a part that may be pasted. The rule reads m_values and not the check box, so the
// read-only value must be stored before the call.
void VReportOptionsDialog::applyReportPartRule()
{
    HWND dialog = handle();
    const bool editable = m_isMainReport && !m_values.readOnly;
    for (const int id : {reportOptionsObjectName, reportOptionsDataContext, reportOptionsDataContextFormula})
        enable(dialog, id, editable);
    enable(dialog, reportOptionsPasteLink, editable && m_pasteAllowed);
}

// A click either way drops the grouping tick, so the user has to choose grouping anew after
// turning index use on. With grouping off, null conversion becomes available again.
void VReportOptionsDialog::onUseIndexes()
{
    HWND dialog = handle();
    enable(dialog, reportOptionsGroupOnServer, isChecked(dialog, reportOptionsUseIndexes) && canGroupOnServer());
    check(dialog, reportOptionsGroupOnServer, false);
    enable(dialog, reportOptionsConvertDatabaseNulls, true);
}

// The null conversion tick goes in both directions: turning grouping off makes the box usable but
// doesn't bring an earlier tick back.
void VReportOptionsDialog::onGroupOnServer()
{
    HWND dialog = handle();
    enable(dialog, reportOptionsConvertDatabaseNulls, !isChecked(dialog, reportOptionsGroupOnServer));
    check(dialog, reportOptionsConvertDatabaseNulls, false);
}

// Only the context entry gives the widened text. For a preview context of "Country[USA]" it pastes
// "Country[*]", while the button's face, which arrives as -1, and the other entries paste
// "Country[USA]".
void VReportOptionsDialog::onPasteLink(int command)
{
    if (!m_pasteAllowed || !m_hasPasteInfo)
        return;
    HWND dialog = handle();
    setItemText(dialog, reportOptionsObjectName, m_pastedObjectName);
    setItemText(dialog, reportOptionsDataContext,
                command == reportOptionsContextPart ? m_contextText : m_pastedPreviewContext);
}

void VReportOptionsDialog::onFormulaButton()
{
    // The buttons are never shown; the workshop they open changes neither text.
    const RDReportDefinition* report = m_document.getReportDefinition();
    VFormulaEditorRequest request(nullptr, report ? report->getFieldManager() : nullptr, handle(), true, false);
    editFormulaInWorkshop(request);
}

bool VReportOptionsDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The larger structure is read only once code and control match, since lParam of other
        // notifications points to something else.
        if (header->code == dropDownButtonNotification && header->idFrom == reportOptionsPasteLink) {
            const auto* notice = reinterpret_cast<const DropDownButtonNotify*>(lParam);
            onPasteLink(notice->fromMenu ? notice->command : -1);
            result = 0;
            return true;
        }
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case reportOptionsUseIndexes: onUseIndexes(); return true;
        case reportOptionsGroupOnServer: onGroupOnServer(); return true;
        case reportOptionsReadOnly:
            // Stored at once, ahead of OK, because applyReportPartRule goes by the value.
            m_values.readOnly = isChecked(handle(), reportOptionsReadOnly);
            applyReportPartRule();
            return true;
        case reportOptionsObjectNameFormula:
        case reportOptionsDataContextFormula: onFormulaButton(); return true;
        default: break;
        }
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

// The runner

Status runReportOptionsDialog(DesignerDialogRequest& request)
{
    if (!request.document.getReportDefinition())
        return reportError(Status::notSupported);
    const ReportOptionValues before = ReportOptionValues::of(request.document);
    ReportOptionValues after = before;
    VReportOptionsDialog dialog(request.document, after, request.owner);
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    if (auto* options = dynamic_cast<ReportOptionsRequest*>(&request)) {
        const RDReportOptions& was = before.options;
        const RDReportOptions& now = after.options;
        options->dateTimeChanged = was.convertDateTimeType != now.convertDateTimeType;
        // Six options feed this flag, and one that differs is enough; the date-time conversion is
        // reported apart, in the flag above.
        options->recordsChanged = was.convertNullFieldToDefault != now.convertNullFieldToDefault ||
                                  was.useIndexForSpeed != now.useIndexForSpeed ||
                                  was.selectDistinctRecords != now.selectDistinctRecords ||
                                  before.alwaysSortLocally != after.alwaysSortLocally ||
                                  was.convertOtherNullsToDefault != now.convertOtherNullsToDefault ||
                                  was.respectKeepGroupTogetherOnFirstPage != now.respectKeepGroupTogetherOnFirstPage;
    }
    // Equal sets leave the request without a command, so an OK without changes adds nothing to
    // undo. This comes last because it moves the new values away, and the comparisons above still
    // read them.
    if (after != before)
        request.command = std::make_unique<ReportOptionsCommand>(request.document, before, std::move(after));
    return Status::ok;
}

} // namespace zentyr::ui
