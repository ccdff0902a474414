// A user of the Export dialog, driven by control id: the rows of its two lists and a pick in one; a user who chooses
// PDF and the disk and then, in the disk module's Save As, names a file or presses Escape; and one who picks any format
// and destination and answers the dialogs that they show.
#pragma once

#include "tests/ui/DialogDriver.h"
#include "ui/export-dialogs/ExportDialogIds.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr::test {

inline std::wstring exportRowText(HWND dialog, int id, int row)
{
    wchar_t buffer[256]{};
    COMBOBOXEXITEMW item{};
    item.mask = CBEIF_TEXT;
    item.iItem = row;
    item.pszText = buffer;
    item.cchTextMax = 256;
    SendDlgItemMessageW(dialog, id, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return buffer;
}

struct ExportListState
{
    std::vector<std::wstring> rows;
    int selected = -1;
    bool enabled = false;
};

inline ExportListState exportListState(HWND dialog, int id)
{
    ExportListState state;
    const int count = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        state.rows.push_back(exportRowText(dialog, id, row));
    state.selected = static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
    state.enabled = IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
    return state;
}

inline int exportRowOf(const ExportListState& list, std::wstring_view name)
{
    for (std::size_t row = 0; row < list.rows.size(); ++row)
        if (list.rows[row] == name)
            return static_cast<int>(row);
    return -1;
}

/// What a user's pick in a drop-down list tells the dialog once the list closes.
inline void pickExportRow(HWND dialog, int id, int row)
{
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, CB_SETCURSEL, row, 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_CLOSEUP), reinterpret_cast<LPARAM>(list));
}

/// The file name field of the system's Save As dialog: a combo box in the explorer style, an edit in the old one.
inline HWND saveAsNameField(HWND dialog)
{
    constexpr int explorerFileName = 0x47C; // cmb13
    constexpr int oldFileName = 0x480;      // edt1
    HWND field = GetDlgItem(dialog, explorerFileName);
    return field ? field : GetDlgItem(dialog, oldFileName);
}

/// Picks the format of that name and the disk file in the Export dialog.
inline void pickFormatOnDisk(HWND dialog, std::wstring_view format)
{
    const int row = exportRowOf(exportListState(dialog, ui::export_ids::formatList), format);
    const int disk = exportRowOf(exportListState(dialog, ui::export_ids::destinationList), L"Disk file");
    ASSERT_GE(row, 0);
    ASSERT_GE(disk, 0);
    pickExportRow(dialog, ui::export_ids::formatList, row);
    pickExportRow(dialog, ui::export_ids::destinationList, disk);
}

/// A user in the Export dialog who chooses PDF and the disk and presses Enter, then, in the disk module's Save As,
/// either names `target` or presses Escape (an empty `target`). What the Save As showed is noted.
struct PdfToDiskUser
{
    /// `range`, when given, answers the PDF module's page-range dialog before its OK.
    PdfToDiskUser(DialogDriver& exportDialog, std::wstring target, DialogDriver::Step range = {})
        : target(std::move(target))
    {
        pageRange.then([this, range = std::move(range)](HWND dialog) {
            if (range)
                range(dialog);
            saveAs.startOnNextDialog();
            DialogDriver::click(dialog, IDOK);
        });
        saveAs.then([this](HWND dialog) {
            wchar_t title[64]{};
            GetWindowTextW(dialog, title, 64);
            saveAsTitle = title;
            HWND field = saveAsNameField(dialog);
            ASSERT_NE(field, nullptr);
            wchar_t name[MAX_PATH]{};
            GetWindowTextW(field, name, MAX_PATH);
            suggested = name;
            if (this->target.empty()) {
                HWND edit = FindWindowExW(field, nullptr, L"Edit", nullptr);
                DialogDriver::keyIn(edit ? edit : field, VK_ESCAPE);
                return;
            }
            SetWindowTextW(field, this->target.c_str());
            DialogDriver::click(dialog, IDOK);
        });
        exportDialog.startOnNextDialog();
        exportDialog.then([](HWND dialog) { pickFormatOnDisk(dialog, L"Acrobat Format (PDF)"); });
        exportDialog.then([this](HWND dialog) {
            pageRange.startOnNextDialog();
            DialogDriver::keyIn(GetDlgItem(dialog, IDOK), VK_RETURN);
        });
    }

    std::wstring target;
    DialogDriver pageRange, saveAs;
    std::wstring saveAsTitle, suggested;
};

/// A user of a prompted export who picks `format` and `destination` in the Export dialog, answers the format module's
/// options dialog in the steps of `formatAnswers` (none for a format without one), each after the dialog has handled
/// the one before, and then the destination's dialog in those of `destinationAnswers` (none where it shows none). The
/// title of each dialog is noted.
struct PromptedExportUser
{
    PromptedExportUser(DialogDriver& exportDialog, std::wstring format, std::wstring destination,
                       std::vector<DialogDriver::Step> formatAnswers,
                       std::vector<DialogDriver::Step> destinationAnswers)
    {
        const bool asksForMore = !destinationAnswers.empty();
        if (asksForMore) {
            destinationDialog.then([this](HWND dialog) { destinationTitle = titleOf(dialog); });
            for (DialogDriver::Step& answer : destinationAnswers)
                destinationDialog.then(std::move(answer));
        }
        const bool hasOptions = !formatAnswers.empty();
        if (hasOptions) {
            options.then([this, asksForMore](HWND dialog) {
                optionsTitle = titleOf(dialog);
                if (asksForMore)
                    destinationDialog.startOnNextDialog();
            });
            for (DialogDriver::Step& answer : formatAnswers)
                options.then(std::move(answer));
        }
        exportDialog.startOnNextDialog();
        exportDialog.then([format = std::move(format), destination = std::move(destination)](HWND dialog) {
            const int row = exportRowOf(exportListState(dialog, ui::export_ids::formatList), format);
            ASSERT_GE(row, 0) << "no format row of that name";
            pickExportRow(dialog, ui::export_ids::formatList, row);
            if (destination.empty())
                return;
            const int to = exportRowOf(exportListState(dialog, ui::export_ids::destinationList), destination);
            ASSERT_GE(to, 0) << "no destination row of that name";
            pickExportRow(dialog, ui::export_ids::destinationList, to);
        });
        exportDialog.then([this, hasOptions, asksForMore](HWND dialog) {
            if (hasOptions)
                options.startOnNextDialog();
            else if (asksForMore)
                destinationDialog.startOnNextDialog();
            DialogDriver::keyIn(GetDlgItem(dialog, IDOK), VK_RETURN);
        });
    }

    static std::wstring titleOf(HWND dialog)
    {
        wchar_t title[64]{};
        GetWindowTextW(dialog, title, 64);
        return title;
    }

    DialogDriver options, destinationDialog;
    std::wstring optionsTitle, destinationTitle;
};

/// The Save As step of the disk destination: names `target`.
inline DialogDriver::Step nameFile(std::wstring target)
{
    return [target = std::move(target)](HWND dialog) {
        SetWindowTextW(saveAsNameField(dialog), target.c_str());
        DialogDriver::click(dialog, IDOK);
    };
}

/// A user who picks a format of the HTML module and the disk, answers its options dialog in the steps of `answers`,
/// and names `target` in the Save As.
struct HtmlToDiskUser : PromptedExportUser
{
    HtmlToDiskUser(DialogDriver& exportDialog, std::wstring target, std::vector<DialogDriver::Step> answers)
        : PromptedExportUser(exportDialog, L"HTML 4.0", L"Disk file", std::move(answers), {nameFile(std::move(target))})
    {}
};

} // namespace zentyr::test
