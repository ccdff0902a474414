// The "Data Source Defaults" page of the program's Options sheet: the folder in which file databases are looked for
// first, and the file types that the dialog of database files offers. The sheet fills the page from the database
// options (`load`) before it shows and writes them back (`save`) after OK; a new data directory makes the next file
// choice start there.
//
//     VDataSourceDefaultsPage page;
//     page.load(getDatabaseOptions());
//     ... the sheet runs, OK ...
//     page.save(getDatabaseOptions());
#pragma once

#include "support/options/DatabaseOptions.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlBindings.h"

#include <string>

namespace zentyr::ui {

/// What the page holds of the database options.
struct DataSourceDefaults
{
    std::wstring dataDirectory;
    std::wstring databaseSelector;
    std::wstring defaultDictionary;
    /// Kept as they are: the page shows them not.
    std::wstring databaseModulePath;
    std::wstring commandModulePath;
};

class VDataSourceDefaultsPage final : public CSPropertyPage
{
public:
    VDataSourceDefaultsPage();

    void load(const DatabaseOptions& options);
    void save(DatabaseOptions& options) const;
    const DataSourceDefaults& values() const { return m_values; }

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onBrowse();

    DataSourceDefaults m_values;
    BoundControls<DataSourceDefaults> m_controls;
};

} // namespace zentyr::ui
