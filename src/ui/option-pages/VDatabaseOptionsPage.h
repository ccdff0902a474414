// The "Database" page of the designer's Options sheet: how tables and fields are captioned and sorted in the database
// dialogs, which kinds of objects the data explorer lists and which name patterns filter them, and the switches of
// server-side processing and verification. It holds one value per control, bound to its field of the database options
// by the page's table; a sheet fills them from the option group before the page shows and writes them back after OK.
//
//     VDatabaseOptionsPage database(getDatabaseOptions());
//     database.loadFromOptions();
//     sheet.addPage(database);
//     if (sheet.doModal() == IDOK)
//         database.saveToOptions();
//
// Leaving the page stores it in the group as well. Each store from the page raises the group's change counter, and a
// store notes in the group whether either sort switch changed. The server is asked to group only when indexes or the
// server are used for speed: the grouping box is enabled by that one and cleared whenever it is clicked. The
// asynchronous query's box is hidden, and its value kept. A name pattern holds at most 128 characters.
#pragma once

#include "support/options/DatabaseOptions.h"
#include "ui/dialogs/CSPropertySheet.h"
#include "ui/dialogs/ControlBindings.h"

namespace zentyr::ui {

class VDatabaseOptionsPage : public CSPropertyPage
{
public:
    /// The page edits `options`, which outlives it. It starts with the page's own defaults until it is loaded.
    explicit VDatabaseOptionsPage(DatabaseOptions& options);

    void loadFromOptions();
    void saveToOptions();

protected:
    BOOL onInitDialog() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void onIndexSpeedClicked();

    DatabaseOptions& m_options;
    BoundControls<DatabaseOptions> m_controls;
};

} // namespace zentyr::ui
