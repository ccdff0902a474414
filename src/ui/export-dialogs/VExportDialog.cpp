/*
 * Offers the destinations and formats of the export modules in two lists and gives back the chosen
 * entries with their binders. Opening the dialog fills the registry's name maps if that is still
 * to be done, then makes a row from each name offered; a row carries a pointer to its
 * ExportListItem, which onOK resolves back to a binder and entry. Row numbers are kept in one
 * process-wide record, so a list that lacks the report-file row needs the numbers shifted.
 */
#include "ui/export-dialogs/VExportDialog.h"

#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "ui/export-dialogs/ExportDialogIds.h"
#include "ui/resources/UiResourceIds.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <utility>

namespace zentyr::ui {

using namespace export_ids;

namespace {

// Remembered between dialogs for the life of the process; the dialogs all run on the host's thread.
struct RememberedRows
{
    // Rows are zero-based, and -1 means none known. The report-file row is the one it had when
    // last listed; the flag tells whether the last list filled was one that may hold it.
    int format = 0;
    int destination = -1;
    int disk = -1;
    int reportFormat = -1;
    bool reportFormatListed = true;
};

RememberedRows remembered;

bool sameNoCase(std::wstring_view left, std::wstring_view right)
{
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::towlower(left[i]) != std::towlower(right[i]))
            return false;
    return true;
}

constexpr std::wstring_view diskModule = L"u2ddisk";
constexpr std::wstring_view reportFileModule = L"u2fzt";
// The database format by its older name and by the name of this system's module file.
constexpr std::wstring_view databaseModules[] = {L"u2fodbc", L"ztxf_odbc"};

// Null for a missing list or table; the caller keeps `i` below the list's count.
template <class Entry>
const Entry* listEntry(const ExportModuleList* list, std::uint16_t i)
{
    return list && list->entries ? static_cast<const Entry*>(list->entries[i]) : nullptr;
}

/// Gives every named entry of the binders to `remember`, which keeps the first module that offers a name.
template <class Entry, class Binders, class Remember, class Skip>
void rememberNames(const Binders& binders, Remember remember, Skip skip)
{
    for (const auto& binder : binders) {
        const ExportModuleList* list = binder->getList();
        const std::wstring moduleName = binder->getLibraryBaseName();
        for (std::uint16_t i = 0; list && i < list->count; ++i) {
            const Entry* entry = listEntry<Entry>(list, i);
            // An entry without a name could not be shown or looked up, so it is passed over.
            if (!entry || !entry->displayName || !*entry->displayName || skip(moduleName, entry->index))
                continue;
            (void)remember(entry->displayName, ExportListItem{entry->index, moduleName});
        }
    }
}

// The row stores the address of `item`, not a copy, so the item must stay in place while the list
// can be read.
void addRow(HWND list, const std::wstring& name, const ExportListItem& item)
{
    COMBOBOXEXITEMW row{};
    row.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_INDENT | CBEIF_LPARAM;
    // -1 appends, which keeps the rows in the order of insertion; the row counters of both fill
    // methods depend on that. The image and indent fields stay 0, so every row shows the first
    // picture.
    row.iItem = -1;
    row.pszText = const_cast<wchar_t*>(name.c_str());
    row.lParam = reinterpret_cast<LPARAM>(&item);
    SendMessageW(list, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row));
}

/// The entry of the binder's list with this index, or null.
template <class Entry, class Binder>
const Entry* entryWithIndex(Binder& binder, std::uint32_t index)
{
    const ExportModuleList* list = binder.getList();
    for (std::uint16_t i = 0; list && i < list->count; ++i)
        if (const Entry* entry = listEntry<Entry>(list, i); entry && entry->index == index)
            return entry;
    return nullptr;
}

/// A copy of a module's entry, its bytes past the entry's own size read as 0.
template <class Entry>
Entry copyEntry(const Entry& entry)
{
    Entry copy{};
    // The smaller of the two sizes is copied: if a module's entry has 24 bytes and ours 32, the
    // last 8 stay 0, and a longer one is cut off. Pointers in the copy still lead to the module's
    // own memory.
    std::memcpy(&copy, &entry, std::min<std::size_t>(entry.size, sizeof copy));
    copy.size = sizeof copy;
    return copy;
}

} // namespace

VExportDialog::VExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice)
    : CSDialog(exportTemplate, parent), m_document(document), m_choice(choice)
{
    // The lists are ComboBoxEx controls, whose window class must be registered before the dialog's
    // window is created.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_USEREX_CLASSES};
    InitCommonControlsEx(&classes);
}

VExportDialog::~VExportDialog()
{
    // The lists only borrow the image list, so it is released here; it is null if the dialog was
    // never initialised.
    if (m_images)
        ImageList_Destroy(m_images);
}

bool VExportDialog::isSubreport() const
{
    return &m_document.getMainDocument() != &m_document;
}

BOOL VExportDialog::onInitDialog()
{
    const BOOL focusFirst = CSDialog::onInitDialog();
    // Pictures 19 pixels wide, with pure green as the transparent colour.
    m_images = ImageList_LoadImageW(resourceModule(), MAKEINTRESOURCEW(exportListPicture), 19, 0, RGB(0, 255, 0),
                                    IMAGE_BITMAP, LR_CREATEDIBSECTION);
    for (int id : {destinationList, formatList})
        SendDlgItemMessageW(handle(), id, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
    // The rows come from the name maps, so these are built first. onCloseUp goes last because it
    // reads both selections, to fix the destination at once if the starting format is a database
    // one.
    buildNameMaps();
    fillDestinations();
    fillFormats();
    ExportModuleRegistry::instance().setDialogListsBuilt(true);
    onCloseUp();
    return focusFirst;
}

void VExportDialog::buildNameMaps()
{
    ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    // The maps outlive the dialog; once the flag is set, later dialogs reuse them.
    if (registry.areDialogListsBuilt())
        return;
    rememberNames<ExportDestinationEntry>(
        registry.destinations(),
        [&](const std::wstring& name, ExportListItem item) {
            return registry.rememberDestinationName(name, std::move(item));
        },
        [](const std::wstring&, std::uint32_t) { return false; });
    // The report file's second format is never offered.
    rememberNames<ExportFormatEntry>(
        registry.formats(),
        [&](const std::wstring& name, ExportListItem item) {
            return registry.rememberFormatName(name, std::move(item));
        },
        [](const std::wstring& module, std::uint32_t index) { return index == 1 && module == reportFileModule; });
}

void VExportDialog::fillDestinations()
{
    HWND list = GetDlgItem(handle(), destinationList);
    int selection = remembered.destination;
    int firstOther = -1;
    int row = 0;
    for (const auto& [name, item] : ExportModuleRegistry::instance().destinationNames()) {
        addRow(list, name, item);
        if (sameNoCase(item.moduleName, diskModule) && item.index == 0)
            remembered.disk = row;
        else if (firstOther == -1)
            firstOther = row;
        // The destination passed in, matched by its displayed name, wins over the remembered row.
        if (m_choice.destination && m_choice.destinationEntry.displayName &&
            name == m_choice.destinationEntry.displayName)
            selection = row;
        ++row;
    }
    // With neither, the disk file is preferred, then the first other row.
    if (selection < 0)
        selection = remembered.disk >= 0 ? remembered.disk : firstOther;
    SendMessageW(list, CB_SETCURSEL, selection, 0);
}

void VExportDialog::fillFormats()
{
    HWND list = GetDlgItem(handle(), formatList);
    const bool subreport = isSubreport();
    int row = 0;
    for (const auto& [name, item] : ExportModuleRegistry::instance().formatNames()) {
        const bool reportFile = sameNoCase(item.moduleName, reportFileModule);
        // Skipped before `row` is advanced, so that `row` counts only the rows shown.
        if (subreport && reportFile)
            continue;
        addRow(list, name, item);
        if (m_choice.format && m_choice.formatEntry.displayName && name == m_choice.formatEntry.displayName)
            remembered.format = row;
        if (reportFile)
            remembered.reportFormat = row;
        ++row;
    }
    int selection = remembered.format < 0 ? 0 : remembered.format;
    // With no report-file row ever seen, the flag is made to agree with this list and neither
    // shift below applies. Otherwise a subreport's row 0, being greater than -1, would be moved to
    // -1.
    if (remembered.reportFormat == -1)
        remembered.reportFormatListed = !subreport;
    // With no format passed in, the report file at row 3 and row 5 remembered, a subreport selects
    // row 4; the next main report finds 4 at or past 3 and goes back to 5.
    if (subreport && selection > remembered.reportFormat && remembered.reportFormatListed)
        --selection; // the report-file row that was there last time is gone
    if (!subreport && selection >= remembered.reportFormat && !remembered.reportFormatListed)
        ++selection; // the report-file row is back
    // A row remembered from a longer list (the report file's own, when it was last) would leave nothing selected.
    if (selection >= row)
        selection = row - 1;
    remembered.reportFormatListed = !subreport;
    remembered.format = selection;
    SendMessageW(list, CB_SETCURSEL, selection, 0);
}

// Sets `row` even when it returns null: -1 when nothing is selected. The pointer is the one addRow
// stored.
const ExportListItem* VExportDialog::selectedItem(int listId, int& row) const
{
    row = static_cast<int>(SendDlgItemMessageW(handle(), listId, CB_GETCURSEL, 0, 0));
    if (row < 0)
        return nullptr;
    const LRESULT data = SendDlgItemMessageW(handle(), listId, CB_GETITEMDATA, row, 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<const ExportListItem*>(data);
}

void VExportDialog::onCloseUp()
{
    int formatRow = -1, destinationRow = -1;
    const ExportListItem* format = selectedItem(formatList, formatRow);
    if (!format)
        return;
    // Kept as soon as the list closes, so it lasts even if the dialog is then cancelled; the
    // destination is remembered only in onOK.
    remembered.format = formatRow;
    if (!selectedItem(destinationList, destinationRow))
        return;
    HWND destinations = GetDlgItem(handle(), destinationList);
    if (std::ranges::any_of(databaseModules,
                            [&](std::wstring_view name) { return sameNoCase(format->moduleName, name); })) {
        // A database format fixes the destination to the disk file and locks the list. Choosing
        // another format unlocks it but leaves the disk row selected.
        if (remembered.disk >= 0)
            SendMessageW(destinations, CB_SETCURSEL, remembered.disk, 0);
        EnableWindow(destinations, FALSE);
    } else if (!IsWindowEnabled(destinations)) {
        EnableWindow(destinations, TRUE);
    }
}

void VExportDialog::onOK()
{
    const ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    int destinationRow = -1, formatRow = -1;

    // Cleared first, so a row that matches no binder leaves null and an empty entry; the dialog
    // still ends with IDOK.
    m_choice.destination = nullptr;
    m_choice.destinationEntry = {};
    if (const ExportListItem* item = selectedItem(destinationList, destinationRow)) {
        // A later binder of the same name replaces an earlier one.
        for (const auto& binder : registry.destinations()) {
            // An exact comparison is enough, since the item's module name came from this same
            // call. The binder pointer taken below is borrowed from the registry.
            if (binder->getLibraryBaseName() != item->moduleName)
                continue;
            if (const auto* entry = entryWithIndex<ExportDestinationEntry>(*binder, item->index)) {
                m_choice.destinationEntry = copyEntry(*entry);
                m_choice.destination = binder.get();
            }
        }
    }

    m_choice.format = nullptr;
    m_choice.formatEntry = {};
    if (const ExportListItem* item = selectedItem(formatList, formatRow)) {
        remembered.format = formatRow;
        const bool subreport = isSubreport();
        for (const auto& binder : registry.formats()) {
            const std::wstring name = binder->getLibraryBaseName();
            if (name != item->moduleName || (subreport && name == reportFileModule))
                continue;
            if (const auto* entry = entryWithIndex<ExportFormatEntry>(*binder, item->index)) {
                m_choice.formatEntry = copyEntry(*entry);
                m_choice.format = binder.get();
            }
        }
    }
    // -1 when nothing was selected, which makes the next dialog fall back to the disk file.
    remembered.destination = destinationRow;
    endDialog(IDOK);
}

bool VExportDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // Reacts when a drop-down closes, not to each row passed over while it is open.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP &&
        (LOWORD(wParam) == formatList || LOWORD(wParam) == destinationList)) {
        onCloseUp();
        result = 0;
        return true;
    }
    return CSDialog::handleMessage(message, wParam, lParam, result);
}

Status runExportDialog(HWND parent, RDReportDocument& document, FoundExportModules& choice)
{
    // The dialog clears and rewrites its choice, so it gets a copy; on an error from modalAnswer
    // the caller's choice is untouched.
    FoundExportModules working = choice;
    VExportDialog dialog(parent, document, working);
    RETURN_IF_ERROR(modalAnswer(dialog.doModal()));
    choice = working;
    return Status::ok;
}

void resetRememberedExportRows()
{
    // Back to the first format and no remembered destination; the registry's name maps are not
    // affected.
    remembered = {};
}

} // namespace zentyr::ui
