/*
 * Edits a copy of the database options, so that the options themselves change only when `save` is
 * called. `load` fills the copy, a table of bindings moves three of its texts to and from the
 * edits, and Browse writes a chosen folder into both the copy and its edit.
 */
#include "ui/option-pages/VDataSourceDefaultsPage.h"

#include "database/connections/LogonSettings.h"
#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"
#include "ui/controls/CSFolderBrowser.h"
#include "ui/dialogs/DataExchange.h"
#include "ui/option-pages/DataSourceDefaultsIds.h"
#include "ui/option-pages/DataSourceDefaultsMessages.h"

namespace zentyr::ui {
namespace {

using Values = DataSourceDefaults;
// The two module paths have no row here, so they pass from `load` to `save` unchanged.
constexpr ControlBinding<Values> defaultsRows[] = {
    {dataSourceDefaultsDirectoryEdit, ControlKind::text, bound<Values, &Values::dataDirectory>},
    {dataSourceDefaultsFilterEdit, ControlKind::text, bound<Values, &Values::databaseSelector>},
    {dataSourceDefaultsDictionaryEdit, ControlKind::text, bound<Values, &Values::defaultDictionary>},
};

/// The default dictionary's row, which the page does not offer.
constexpr int hiddenControls[] = {dataSourceDefaultsDictionaryEdit, dataSourceDefaultsDictionaryBrowse,
                                  dataSourceDefaultsDictionaryLabel};

} // namespace

VDataSourceDefaultsPage::VDataSourceDefaultsPage()
    : CSPropertyPage(dataSourceDefaultsTemplate), m_controls(defaultsRows)
{}

void VDataSourceDefaultsPage::load(const DatabaseOptions& options)
{
    // `save` writes all five values back, so each must be copied here; one left out would
    // overwrite its option with an empty text.
    m_values = {.dataDirectory = options.dataDirectory,
                .databaseSelector = options.databaseSelector,
                .defaultDictionary = options.defaultDictionary,
                .databaseModulePath = options.databaseModulePath,
                .commandModulePath = options.commandModulePath};
}

void VDataSourceDefaultsPage::save(DatabaseOptions& options) const
{
    // Compared before the assignment below, which would make both sides equal. Case is ignored:
    // going from "Data" to "DATA" keeps the last browse folder, going to "Data2" resets it.
    if (!equalsNoCase(m_values.dataDirectory, options.dataDirectory))
        resetLastBrowseFolder();
    options.dataDirectory = m_values.dataDirectory;
    options.databaseSelector = m_values.databaseSelector;
    options.defaultDictionary = m_values.defaultDictionary;
    options.databaseModulePath = m_values.databaseModulePath;
    options.commandModulePath = m_values.commandModulePath;
}

BOOL VDataSourceDefaultsPage::onInitDialog()
{
    CSPropertyPage::onInitDialog();
    // The controls are hidden, not removed: the dictionary edit still has its row in the bindings,
    // so its value goes through the exchange like the others.
    for (const int id : hiddenControls)
        ShowWindow(GetDlgItem(handle(), id), SW_HIDE);
    return TRUE;
}

Status VDataSourceDefaultsPage::doDataExchange(DataExchange& exchange)
{
    return m_controls.exchangeWith(exchange, m_values);
}

bool VDataSourceDefaultsPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const auto onControl = [this](int id, int code) {
        if (id == dataSourceDefaultsBrowseButton && code == BN_CLICKED)
            onBrowse();
    };
    if (dispatchControlCommand(message, wParam, lParam, result, onControl))
        return true;
    return CSPropertyPage::handleMessage(message, wParam, lParam, result);
}

void VDataSourceDefaultsPage::onBrowse()
{
    HWND edit = GetDlgItem(handle(), dataSourceDefaultsDirectoryEdit);
    // Browsing starts from the text now in the edit, which may be newer than `m_values` if the
    // user has typed since the last exchange.
    CSFolderBrowser folders(windowText(edit), loadString(DataSourceDefaultsText::chooseDirectoryTitle), handle());
    // A cancelled browse or an empty path leaves both the edit and the stored directory as they
    // were.
    if (!folders.browse() || folders.path().empty())
        return;
    m_values.dataDirectory = folders.path();
    SetWindowTextW(edit, m_values.dataDirectory.c_str());
}

} // namespace zentyr::ui
