// Times the Data Explorer over a database of many tables: opening the dialog, opening the connection (its tables are
// listed and shown), picking a table, and opening the connection's branch again. Each figure is the wall time of the
// user's one action, from the call to the tree's answer, with the dialog drawn. scripts/bench --explorer runs it.
//
//     explorer_bench.exe [TABLES]
#include "database/engine/QEPropertyBagRef.h"
#include "support/errors/ErrorChain.h"
#include "support/options/DatabaseOptions.h"
#include "ui/explorer/ExplorerDialogIds.h"
#include "ui/explorer/ExplorerObjects.h"
#include "ui/explorer/VDataExplorerDialog.h"

#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace zentyr;
using namespace zentyr::ui;

namespace {

constexpr int defaultTables = 10000;
// An odd number, so that the median is a figure really measured.
constexpr int runs = 3;

// Handles the messages already waiting and returns once the queue is empty. Called between the
// timed actions, it keeps work that one of them posted out of the time of the next.
void pump()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

/// The seconds that the action takes, drawing included.
double timed(HWND window, const std::function<void()>& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    // Paints at once what the action left invalid, instead of leaving it to the message loop after
    // the clock has stopped. Callers pass null where there is no window to draw or the action
    // draws it itself.
    UpdateWindow(window);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Makes a database of empty tables named t0, t1 and so on. Any file left at the path is deleted
// first, as CREATE TABLE fails on a name that exists.
bool makeDatabase(const std::wstring& path, int tables)
{
    DeleteFileW(path.c_str());
    sqlite3* database = nullptr;
    if (sqlite3_open16(path.c_str(), &database) != SQLITE_OK)
        return false;
    // One transaction around all the tables spares SQLite a commit for each of them.
    std::string sql = "BEGIN;";
    for (int index = 0; index < tables; ++index)
        sql += "CREATE TABLE t" + std::to_string(index) + "(id INTEGER, amount NUMERIC);";
    sql += "COMMIT;";
    const bool made = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(database);
    return made;
}

// Looks through one level only, comparing whole texts; a null parent means the top level. Gives
// null when no item matches. The walk is linear, so the calls stay outside the timed actions.
HTREEITEM childNamed(const VDataExplorerTree& tree, HTREEITEM parent, const std::wstring& text)
{
    for (HTREEITEM item = parent ? tree.getChildItem(parent) : tree.getRootItem(); item;
         item = tree.getNextSiblingItem(item)) {
        if (tree.getItemText(item) == text)
            return item;
    }
    return nullptr;
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (FAILED(OleInitialize(nullptr)))
        return 1;
    InitCommonControls();
    // _wtoi gives 0 for text that is no number, so at least one table is made and the table picked
    // later, t0 in that case, exists.
    const int tables = argc > 1 ? std::max(1, _wtoi(argv[1])) : defaultTables;
    wchar_t folder[MAX_PATH]{};
    GetTempPathW(MAX_PATH, folder);
    // GetTempPathW ends the folder with a backslash, so the name follows directly.
    const std::wstring path = std::wstring(folder) + L"explorer_bench.db";
    if (!makeDatabase(path, tables)) {
        std::fprintf(stderr, "The database could not be made.\n");
        return 1;
    }
    std::wstring text;
    appendConnectionItem(text, QEPropertyName::dataFile, path);
    QEPropertyBagRef connection;
    // The connection is opened once, before any clock starts, and all the runs share it.
    if (failed(QEPropertyBagRef::create(text, connection)) || failed(connection.openConnection())) {
        std::fprintf(stderr, "The database could not be opened.\n");
        return 1;
    }

    // All of them, past the options' limit of what a connection lists.
    getDatabaseOptions().maxTables = 0;
    std::vector<double> opening, listing, modelOnly, floor, picking, reopening;
    for (int run = 0; run < runs; ++run) {
        // The listing alone, into the model, without a tree to show it.
        {
            // The block ends the lives of the filler and its item before the model is released
            // below.
            DataExplorerContext context;
            DataExplorerFiller filler(context);
            DbItem item(ExplorerRoot::get().objectFor(connection));
            modelOnly.push_back(timed(nullptr, [&] { filler.fillItem(item, 0, false); }));
        }
        // Drops what the listing above put into the model, so that the dialog has to list the
        // tables itself.
        releaseDataExplorerModel();
        VDataExplorerDialog dialog({.mode = ExplorerMode::logOn}, nullptr);
        HWND window = nullptr;
        // The window does not exist yet when timed is called, so null is passed and the action
        // does its own drawing. A failed create leaves window null, which the check below catches.
        opening.push_back(timed(nullptr, [&] {
            if (failed(dialog.create(nullptr)))
                return;
            window = dialog.handle();
            ShowWindow(window, SW_SHOW);
            UpdateWindow(window);
        }));
        if (!window) {
            std::fprintf(stderr, "The dialog could not be opened.\n");
            return 1;
        }
        pump();
        VDataExplorerTree& tree = dialog.tree();
        HTREEITEM current = childNamed(tree, nullptr, L"Current Connections");
        // The connection is shown under the path of its file. Were its parent not found, this
        // would search the top level, and the check below covers that case too.
        HTREEITEM sales = childNamed(tree, current, path);
        if (!sales) {
            std::fprintf(stderr, "The connection is not shown.\n");
            return 1;
        }
        listing.push_back(timed(window, [&] { tree.expandItem(sales, true); }));
        pump();
        // The middle table, t5000 of 10000, is looked up before the clock starts, so that only the
        // selection is timed.
        HTREEITEM middle = childNamed(tree, sales, L"t" + std::to_wstring(tables / 2));
        picking.push_back(timed(window, [&] { tree.selectItem(middle, true); }));
        pump();
        // Closes the branch again, so that the last timing has something to open.
        tree.expandItem(sales, false);
        pump();
        // The floor: the system's tree control alone taking as many items under one collapsed item, drawing off.
        {
            // This is the dialog's own tree control, reached by its handle and filled past the
            // dialog's classes. The items added here must be gone before the branch is opened
            // again.
            HWND plain = GetDlgItem(window, dataExplorerTree);
            TVINSERTSTRUCTW insert{.hParent = TVI_ROOT, .hInsertAfter = TVI_LAST};
            insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
            insert.item.pszText = const_cast<wchar_t*>(L"floor");
            insert.item.cChildren = 1;
            HTREEITEM top = TreeView_InsertItem(plain, &insert);
            floor.push_back(timed(window, [&] {
                // With redrawing off, the control does not paint after each insertion; the single
                // painting comes at the end, from timed.
                SendMessageW(plain, WM_SETREDRAW, FALSE, 0);
                std::wstring text;
                for (int index = 0; index < tables; ++index) {
                    text = L"t" + std::to_wstring(index);
                    TVINSERTSTRUCTW child{.hParent = top, .hInsertAfter = TVI_LAST};
                    // The image and parameter fields stay zero, but the mask has the control take
                    // them with each item, as for a full one.
                    child.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
                    // The control copies the text as it inserts the item, so one string serves
                    // them all.
                    child.item.pszText = text.data();
                    TreeView_InsertItem(plain, &child);
                }
                TreeView_Expand(plain, top, TVE_EXPAND);
                SendMessageW(plain, WM_SETREDRAW, TRUE, 0);
                // Nothing was painted while redrawing was off, so the whole control is marked for
                // the UpdateWindow that follows within the time.
                InvalidateRect(plain, nullptr, TRUE);
            }));
            TreeView_Expand(plain, top, TVE_COLLAPSE);
            // Deleting the top item takes all its children with it.
            TreeView_DeleteItem(plain, top);
            pump();
        }
        // The same call as the first expansion, but on a branch that was filled before; the two
        // figures show what the first filling costs.
        reopening.push_back(timed(window, [&] { tree.expandItem(sales, true); }));
        pump();
        DestroyWindow(window);
        pump();
    }
    // The order matters: the model goes while the connection is still open, and the connection is
    // logged off before the file is deleted, as Windows does not delete a file that SQLite holds
    // open.
    releaseDataExplorerModel();
    ignoreStatus(connection.logOff(true));
    DeleteFileW(path.c_str());

    // The figures are printed as a Markdown table, ready to be pasted into a document.
    std::printf("| action, %d tables | median of %d |\n|---|---|\n", tables, runs);
    std::printf("| opening the Data Explorer | %.3f s |\n", median(opening));
    std::printf("| opening the connection: its tables listed and shown | %.3f s |\n", median(listing));
    std::printf("| of which the listing into the model, without the tree | %.3f s |\n", median(modelOnly));
    std::printf("| the tree control alone taking as many items | %.3f s |\n", median(floor));
    std::printf("| picking a table | %.3f s |\n", median(picking));
    std::printf("| opening the connection again | %.3f s |\n", median(reopening));
    return 0;
}
