/*
 * findDatabaseFile runs the whole action: it settles the dialog's filter, has the user choose
 * files through DatabaseFileActions, and sends each path one of three ways. The node's section
 * decides first, then the file's extension. Filters come from a fixed table of drivers or, for a
 * driver not in it, from the types that the caller offers. chooseDatabaseFiles is a dialog that an
 * implementation of the actions can use, and it remembers the folder between calls.
 */
#include "ui/explorer-sources/DatabaseFileChoice.h"

#include "database/DBDatabaseDefinition.h"
#include "database/connections/LogonSettings.h"
#include "framework/ResourceStrings.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/Strings.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/explorer-sources/ExplorerSourcesMessages.h"

#include <array>

namespace zentyr::ui {
namespace {

/// A driver that reads files of its own kind, and the string table's ids of their filter.
struct DriverFiles
{
    std::wstring_view driver;
    unsigned description;
    unsigned pattern;
};

// driverFileFilter searches this table by module name; a driver without a row here gets the
// caller's file types instead.
constexpr std::array driverFiles = {
    DriverFiles{L"ztdb_p2bact3.dll", static_cast<unsigned>(ExplorerSourcesText::actFileType),
                static_cast<unsigned>(ExplorerSourcesText::actFilePattern)},
    DriverFiles{L"ztdb_p2bbde.dll", static_cast<unsigned>(ExplorerSourcesText::bdeFileType),
                static_cast<unsigned>(ExplorerSourcesText::bdeFilePattern)},
    DriverFiles{L"ztdb_p2bbtrv.dll", 26018, 26019},
    DriverFiles{L"ztdb_p2bxbse.dll", 26014, 26015},
    DriverFiles{L"ztdb_query.dll", 26024, 26025},
    DriverFiles{L"ztdb_dictionary.dll", 26026, 26027},
};
constexpr unsigned allFilesDescription = 26028;
constexpr unsigned allFilesPattern = 26029;

/// Open files that exist, several at once, without the read-only box, shared with other programs.
constexpr DWORD chooseFlags = OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_SHAREAWARE;
constexpr wchar_t queryFileExtension[] = L".qry";

// The colon counts as a separator too, so "C:a.dbf" gives "a.dbf" just as "C:\data\a.dbf" does.
std::wstring nameOf(const std::wstring& path)
{
    const std::size_t separator = path.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

} // namespace

// The pairs (A, *.a) and (B, *.b) give "A|*.a|B|*.b||" and a line break. An empty list would still
// add the ending, which is why findDatabaseFile calls this only when there are types.
void buildFileFilter(std::span<const FileFilterPair> pairs, std::wstring& text)
{
    for (const FileFilterPair& pair : pairs) {
        if (!text.empty())
            text += L'|';
        text += pair.description;
        text += L'|';
        text += pair.pattern;
    }
    text += L"||\n";
}

std::wstring tableString(unsigned id)
{
    return loadString(id);
}

std::optional<std::wstring> driverFileFilter(std::wstring_view driverModule, const FilterStrings& strings)
{
    for (const DriverFiles& files : driverFiles) {
        if (!equalsNoCase(files.driver, driverModule))
            continue;
        return strings(files.description) + L'|' + strings(files.pattern) + L'|' + strings(allFilesDescription) + L'|' +
               strings(allFilesPattern) + L"||";
    }
    return std::nullopt;
}

std::vector<std::wstring> chooseDatabaseFiles(const std::wstring& filter)
{
    CSFileDialog files(true, L"", L"", chooseFlags, filter, nullptr, FilePlace::withoutWebFolders);
    // The dialog's structure keeps a bare pointer to these characters, so the string must live
    // until doModal has returned.
    const std::wstring start = getLastBrowseFolder();
    if (!start.empty())
        files.structure().lpstrInitialDir = start.c_str();
    if (files.doModal() != IDOK)
        return {};
    std::vector<std::wstring> chosen = files.getPathNames();
    // The folder is remembered only after a confirmed choice, and from the first file alone.
    if (!chosen.empty())
        setLastBrowseFolder(chosen.front());
    return chosen;
}

int findDatabaseFile(DbItem& node, std::span<const FileFilterPair> allTypes, DatabaseFileActions& actions)
{
    std::wstring filter;
    if (const std::optional<std::wstring> own = driverFileFilter(node.getDriverName()))
        filter = *own;
    else if (!allTypes.empty())
        buildFileFilter(allTypes, filter);

    const std::wstring& section = node.getSectionName();
    const bool listsOnly = section == metadataQuerySection || section == dictionaryQuerySection;
    int kept = 0;
    for (const std::wstring& path : actions.chooseFiles(filter)) {
        // This test precedes the one for the extension, so in these two sections even a ".qry"
        // file is merely listed and never opened. `kept` stays 0.
        if (listsOnly) {
            actions.addFileItem(node, path, nameOf(path));
            continue;
        }
        if (!endsWith(path, queryFileExtension, Case::ignore)) {
            // The result is overwritten, not added up: if the first file is added and the second
            // fails, the action returns 0.
            kept = actions.openDatabaseFile(node, path) ? 1 : 0;
            continue;
        }
        // The report is needed only for query files, so its absence is noticed at the first of
        // them. Files handled before it stay added although 0 is returned.
        DBDatabaseDefinition* database = actions.database();
        if (!database) {
            actions.tellNoReport();
            return 0;
        }
        QEPropertyBagRef connection;
        if (const Status status = database->openQueryFile(path, {}, true, connection, false); failed(status)) {
            ignoreStatus(showError(status));
            return 0;
        }
        kept = actions.addConnection(node, connection) ? 1 : 0;
        // The owner is told even when no node was added, because opening the query file has
        // already succeeded in the report.
        actions.notifyOwner();
    }
    return kept;
}

} // namespace zentyr::ui
