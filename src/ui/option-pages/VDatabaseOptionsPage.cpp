/*
 * A table ties each control of the page to a field of DatabaseOptions, and m_controls carries the
 * values between the two. Loading copies the options into m_controls, and a data exchange moves
 * values between m_controls and the windows. saveToOptions works from m_controls and does not look
 * at the windows, so onKillActive reads them first and stores afterwards.
 */
#include "ui/option-pages/VDatabaseOptionsPage.h"

#include "ui/dialogs/ControlState.h"
#include "ui/resources/OptionPageIds.h"

#include <windows.h>

namespace zentyr::ui {
namespace {

/// The page asks the question the other way round: whether the server ignores the case of letters.
bool isCaseInsensitive(const DatabaseOptions& options)
{
    return !options.caseSensitiveSqlData;
}

// The exact inverse of isCaseInsensitive. Both must negate, or a load followed by a store would
// flip the option: a stored true shows as an unchecked box, and the unchecked box is stored as
// true again.
void setCaseInsensitive(DatabaseOptions& options, bool insensitive)
{
    options.caseSensitiveSqlData = !insensitive;
}

using Options = DatabaseOptions;
// Loading, exchanging and storing all run over these rows, so a new option needs a row here and a
// starting value in setPageDefaults.
constexpr ControlBinding<Options> databaseRows[] = {
    {databaseShowStoredProcedures, ControlKind::check, bound<Options, &Options::includeStoredProcedures>},
    {databaseShowSynonyms, ControlKind::check, bound<Options, &Options::includeSynonyms>},
    {databaseShowSystemTables, ControlKind::check, bound<Options, &Options::includeSystemTables>},
    {databaseShowTables, ControlKind::check, bound<Options, &Options::includeBaseTables>},
    {databaseShowViews, ControlKind::check, bound<Options, &Options::includeViews>},
    {databaseTableNameLike, ControlKind::text, bound<Options, &Options::tableNameLike>},
    {databaseOwnerNameLike, ControlKind::text, bound<Options, &Options::ownerNameLike>},
    {databaseShowName, ControlKind::radio, bound<Options, &Options::displayFieldBy>},
    {databaseSortFields, ControlKind::check, bound<Options, &Options::sortFieldNames>},
    {databaseSortTables, ControlKind::check, bound<Options, &Options::sortTableNames>},
    {databaseCaseInsensitive, ControlKind::check, bound<Options, &isCaseInsensitive, &setCaseInsensitive>},
    {databaseIndexSpeed, ControlKind::check, bound<Options, &Options::useIndexesForSpeed>},
    {databaseGroupingOnServer, ControlKind::check, bound<Options, &Options::groupingOnServer>},
    {databaseAsyncQuery, ControlKind::check, bound<Options, &Options::doAsyncQuery>},
    {databaseBrowseDistinct, ControlKind::check, bound<Options, &Options::browseDistinct>},
    {databaseVerifyOnFirstRefresh, ControlKind::check, bound<Options, &Options::verifyOnFirstRefresh>},
    {databaseVerifyStoredProcedures, ControlKind::check,
     bound<Options, &Options::verifyStoredProceduresOnFirstRefresh>},
    {databaseVerifyDriverUpgraded, ControlKind::check, bound<Options, &Options::verifyWhenDriverUpgraded>},
};

constexpr int patternEdits[] = {databaseTableNameLike, databaseOwnerNameLike};

/// What the page shows before it is loaded: every switch off but the sorting of tables, distinct browsing and the
/// two verifications on first refresh and after a driver upgrade.
void setPageDefaults(DatabaseOptions& defaults)
{
    defaults.includeStoredProcedures = false;
    defaults.includeSynonyms = false;
    defaults.includeSystemTables = false;
    defaults.includeBaseTables = false;
    defaults.includeViews = false;
    defaults.tableNameLike.clear();
    defaults.ownerNameLike.clear();
    defaults.displayFieldBy = DisplayFieldBy::name;
    defaults.sortFieldNames = false;
    defaults.sortTableNames = true;
    // The bound box shows the opposite, so true here leaves it unchecked.
    defaults.caseSensitiveSqlData = true;
    defaults.useIndexesForSpeed = false;
    defaults.groupingOnServer = false;
    defaults.doAsyncQuery = false;
    defaults.browseDistinct = true;
    defaults.verifyOnFirstRefresh = true;
    defaults.verifyStoredProceduresOnFirstRefresh = false;
    defaults.verifyWhenDriverUpgraded = true;
}

} // namespace

VDatabaseOptionsPage::VDatabaseOptionsPage(DatabaseOptions& options)
    : CSPropertyPage(databaseOptionsTemplate), m_options(options), m_controls(databaseRows)
{
    // The defaults live in a local object, so constructing the page leaves the caller's options as
    // they are.
    DatabaseOptions defaults;
    setPageDefaults(defaults);
    m_controls.load(defaults);
}

void VDatabaseOptionsPage::loadFromOptions()
{
    m_controls.load(m_options);
}

void VDatabaseOptionsPage::saveToOptions()
{
    const bool sortFields = m_controls.flag(databaseSortFields);
    const bool sortTables = m_controls.flag(databaseSortTables);
    // Both comparisons must run before applyTo, which overwrites the old switches. With a stored
    // false and a checked box the flag becomes true; after applyTo the two sides would be equal.
    m_options.fieldNameSortingChanged = m_options.sortFieldNames != sortFields;
    m_options.tableNameSortingChanged = m_options.sortTableNames != sortTables;
    // The patterns arrive here at their full length, so the cut below has to follow this call.
    m_controls.applyTo(m_options);
    // The group keeps a pattern in 128 characters.
    for (std::wstring* pattern : {&m_options.tableNameLike, &m_options.ownerNameLike})
        if (pattern->size() > DatabaseOptions::maxNamePatternLength)
            pattern->resize(DatabaseOptions::maxNamePatternLength);
}

Status VDatabaseOptionsPage::doDataExchange(DataExchange& exchange)
{
    // A failed exchange returns here and leaves the change counter alone. Filling the controls
    // does not count either, only reading them.
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (exchange.saving())
        ++m_options.changeCount;
    return Status::ok;
}

BOOL VDatabaseOptionsPage::onInitDialog()
{
    const BOOL result = CSPropertyPage::onInitDialog();
    // EM_LIMITTEXT restricts what the user types, not text that the program sets, so saveToOptions
    // still cuts a longer pattern that came from the options.
    for (int id : patternEdits)
        SendDlgItemMessageW(handle(), id, EM_LIMITTEXT, DatabaseOptions::maxNamePatternLength, 0);
    // The hidden box keeps its row in the table, which is how its value survives a load and a
    // store.
    ShowWindow(GetDlgItem(handle(), databaseAsyncQuery), SW_HIDE);
    enable(handle(), databaseGroupingOnServer, m_controls.flag(databaseIndexSpeed));
    return result;
}

bool VDatabaseOptionsPage::onKillActive()
{
    // When the controls cannot be read, the method returns before saveToOptions, so no half-read
    // values are stored.
    if (!updateData(true))
        return false;
    saveToOptions();
    return true;
}

bool VDatabaseOptionsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == databaseIndexSpeed && HIWORD(wParam) == BN_CLICKED) {
        onIndexSpeedClicked();
        result = 0;
        return true;
    }
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

void VDatabaseOptionsPage::onIndexSpeedClicked()
{
    // Reading first brings in the new state of the clicked box and the edits in the other
    // controls. Without it, updateData(false) below would put older values back over them.
    if (!updateData(true))
        return;
    enable(handle(), databaseGroupingOnServer, m_controls.flag(databaseIndexSpeed));
    // The value is cleared in m_controls and reaches the window only through updateData(false).
    // Checking the speed box thus gives an enabled, empty grouping box; unchecking it gives a
    // disabled, empty one.
    m_controls.set(databaseGroupingOnServer, OptionValue{});
    updateData(false);
}

} // namespace zentyr::ui
