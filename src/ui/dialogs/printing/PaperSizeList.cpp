/*
 * Fills a combo box with the offered paper sizes and reads the selected one back. Entries are
 * found by the paper code in their item data, not by position or text, so the lookup holds even
 * where the box sorts its names.
 */
#include "ui/dialogs/printing/PaperSizeList.h"

#include "framework/ResourceStrings.h"
#include "ui/UiMessages.h"

namespace zentyr::ui {

const OfferedPaperSize offeredPaperSizes[5] = {
    {DMPAPER_A4, paperA4},       {DMPAPER_A5, paperA5},         {DMPAPER_B5, paperB5},
    {DMPAPER_LEGAL, paperLegal}, {DMPAPER_LETTER, paperLetter},
};

namespace {

bool selectCode(HWND sizeList, short code)
{
    const auto count = SendMessageW(sizeList, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index)
        if (SendMessageW(sizeList, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == code) {
            SendMessageW(sizeList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
            return true;
        }
    return false;
}

} // namespace

void fillPaperSizes(HWND sizeList, short wanted)
{
    SendMessageW(sizeList, CB_RESETCONTENT, 0, 0);
    for (const OfferedPaperSize& size : offeredPaperSizes) {
        const std::wstring name = loadString(size.name);
        const auto index = SendMessageW(sizeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // A negative index means that the entry was not added, so there is nothing to attach a
        // code to.
        if (index >= 0)
            SendMessageW(sizeList, CB_SETITEMDATA, static_cast<WPARAM>(index), size.code);
    }
    // A code outside the five, such as 0, matches no entry and falls back to Letter.
    if (!selectCode(sizeList, wanted))
        static_cast<void>(selectCode(sizeList, DMPAPER_LETTER));
}

std::optional<short> selectedPaperSize(HWND sizeList)
{
    const auto index = SendMessageW(sizeList, CB_GETCURSEL, 0, 0);
    // CB_ERR, which is negative, is the answer when nothing is selected.
    if (index < 0)
        return std::nullopt;
    return static_cast<short>(SendMessageW(sizeList, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

} // namespace zentyr::ui
