/*
 * Gathers settings from several option groups into one `ReportingOptions`, so that a single
 * binding table can serve the whole page, and spreads them out again on the way back. `load` fills
 * that struct and the bound controls, `doDataExchange` moves the bound values to and from the
 * window, and `store` writes them to the groups. Grouping on the server is read with the rest but
 * never written; it decides whether the check box for database nulls can be used.
 */
#include "ui/option-pages/VReportingOptionsPage.h"

#include "model/NewObjectOptions.h"
#include "support/options/DatabaseOptions.h"
#include "support/options/FormulaWorkshopOptions.h"
#include "support/options/ReportViewOptions.h"
#include "support/options/SavedDataOptions.h"
#include "ui/dialogs/ControlState.h"
#include "ui/resources/OptionPageIds.h"

namespace zentyr::ui {
namespace {

DEFINE_STRING(reportSyntax, 24223, "Zentyr Syntax");
DEFINE_STRING(basicSyntax, 24224, "Basic Syntax");

/// The syntaxes that the combo box offers; a stored one past them shows as the first.
constexpr std::int32_t syntaxCount = 2;

using Options = ReportingOptions;
// Each row ties a control to a member of the struct, not to an option group. A new setting
// therefore needs a row here and its own copying in `load` and `store`.
constexpr ControlBinding<Options> rows[] = {
    {reportingConvertDatabaseNulls, ControlKind::check, bound<Options, &Options::convertDatabaseNulls>},
    {reportingConvertOtherNulls, ControlKind::check, bound<Options, &Options::convertOtherNulls>},
    {reportingAlwaysSortLocally, ControlKind::check, bound<Options, &Options::alwaysSortLocally>},
    {reportingShowAllHeaders, ControlKind::check, bound<Options, &Options::showAllHeadersOnDrillDown>},
    {reportingDiscardSavedData, ControlKind::check, bound<Options, &Options::discardSavedData>},
    {reportingKeepColourDepth, ControlKind::check, bound<Options, &Options::keepImageColourDepth>},
    {reportingSavePreview, ControlKind::check, bound<Options, &Options::savePreviewPicture>},
    {reportingReimportSubreports, ControlKind::check, bound<Options, &Options::reimportSubreports>},
    {reportingFormulaLanguage, ControlKind::choice, bound<Options, &Options::formulaSyntax>},
};

} // namespace

VReportingOptionsPage::VReportingOptionsPage() : CSPropertyPage(reportingOptionsTemplate), m_controls(rows)
{
    m_controls.load(m_values);
}

// Starts from the groups each time, so values left from an earlier run of the sheet do not survive
// for the settings copied here.
void VReportingOptionsPage::load()
{
    const DatabaseOptions& database = getDatabaseOptions();
    m_values.convertDatabaseNulls = database.convertDatabaseNullToDefault;
    m_values.convertOtherNulls = database.convertOtherNullsToDefault;
    m_values.alwaysSortLocally = database.alwaysSortLocally;
    m_values.showAllHeadersOnDrillDown = database.showAllHeadersOnDrillDown;
    // Kept outside the table because no control shows it; `onSetActive` uses it.
    m_groupingOnServer = database.groupingOnServer;
    const SavedDataOptions& savedData = getSavedDataOptions();
    m_values.discardSavedData = savedData.discardSavedDataOnOpen;
    m_values.keepImageColourDepth = savedData.keepImageColourDepth;
    m_values.savePreviewPicture = getReportViewOptions().saveThumbnail;
    m_values.formulaSyntax = getFormulaWorkshopOptions().formulaLanguageSyntax;
    m_controls.load(m_values);
}

void VReportingOptionsPage::store() const
{
    // Works on a copy, since the method is const: the bound values are laid over it, and
    // `m_values` stays as it was loaded.
    ReportingOptions values = m_values;
    m_controls.applyTo(values);
    DatabaseOptions& database = getDatabaseOptions();
    database.convertDatabaseNullToDefault = values.convertDatabaseNulls;
    database.convertOtherNullsToDefault = values.convertOtherNulls;
    database.alwaysSortLocally = values.alwaysSortLocally;
    database.showAllHeadersOnDrillDown = values.showAllHeadersOnDrillDown;
    SavedDataOptions& savedData = getSavedDataOptions();
    savedData.discardSavedDataOnOpen = values.discardSavedData;
    savedData.keepImageColourDepth = values.keepImageColourDepth;
    getReportViewOptions().saveThumbnail = values.savePreviewPicture;
    getNewObjectOptions().reimportSubreportsOnFileOpen = values.reimportSubreports;
    // The option takes a 16-bit number while the bound choice has 32 bits. The syntaxes offered
    // are 0 and 1, which fit.
    getFormulaWorkshopOptions().formulaLanguageSyntax = static_cast<std::int16_t>(values.formulaSyntax);
}

BOOL VReportingOptionsPage::onInitDialog()
{
    HWND page = handle();
    // Emptied first, so that the two entries added next are the only ones. They are added in the
    // order of their stored numbers, report syntax 0 and Basic 1.
    SendDlgItemMessageW(page, reportingFormulaLanguage, CB_RESETCONTENT, 0, 0);
    addComboText(page, reportingFormulaLanguage, reportSyntax);
    addComboText(page, reportingFormulaLanguage, basicSyntax);
    // A stored 2 or -1 has no entry in the list and becomes 0. This is done before the base class
    // is called, so the page opens with a valid choice.
    if (m_controls.number(reportingFormulaLanguage) < 0 || m_controls.number(reportingFormulaLanguage) >= syntaxCount)
        m_controls.set(reportingFormulaLanguage, {.number = 0});
    m_controls.set(reportingReimportSubreports,
                   {.number = getNewObjectOptions().reimportSubreportsOnFileOpen ? 1.0 : 0.0});
    return CSPropertyPage::onInitDialog();
}

bool VReportingOptionsPage::onSetActive()
{
    // The bound value is cleared before `updateData(false)` carries it to the window; in the other
    // order the box would still show the old check. The cleared value is also what `store` writes.
    if (m_groupingOnServer)
        m_controls.set(reportingConvertDatabaseNulls, {.number = 0});
    updateData(false);
    enable(handle(), reportingConvertDatabaseNulls, !m_groupingOnServer);
    return CSPropertyPage::onSetActive();
}

Status VReportingOptionsPage::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchange(exchange);
}

} // namespace zentyr::ui
