// OptionDialog shows a format module's own options dialog, from a template in the module's resources, over an option
// block: a table of rows binds each control to a field of the block, so that loading the controls, reading them back
// and checking them is the table's, and a module writes only its template, its ids and its rows.
//
// Fields are found by their offsets, as the blocks are packed and a field may stand at an odd place. A whole number
// whose control is disabled keeps its value; one out of its range, or one that the dialog's own check refuses, keeps
// the dialog open with that control selected, and the system's warning sounds.
//
//     constexpr OptionRow rows[] = {
//         {allPagesRadio, OptionControl::radioWhenClear, offsetof(ExportPageRangeOptions, hasRange)},
//         {firstPageEdit, OptionControl::wholeNumber, offsetof(ExportPageRangeOptions, firstPage), 1, 65535,
//         pagesRadio},
//     };
//     const ExportResult chosen = runOptionDialog(parent, pageRangeDialog, L"Rich Text Options", rows, block, nullptr);
#pragma once

#include "companions/export/common/ModuleJob.h"
#include "interfaces/ExportModule.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

enum class OptionControl {
    check,          ///< checked when the 32-bit field is not 0
    radioWhenSet,   ///< a radio button checked when the 32-bit field is not 0; choosing it sets the field to 1
    radioWhenClear, ///< a radio button checked when the 32-bit field is 0; choosing it sets the field to 0
    wholeNumber,    ///< an edit of a 32-bit field within [least, most]
};

struct OptionRow
{
    int id = 0;
    OptionControl control = OptionControl::check;
    std::size_t offset = 0;
    std::uint32_t least = 0, most = 0;
    /// The check box or radio button that must be checked for the control to be enabled; 0 for always.
    int enabledBy = 0;
};

/// What a dialog checks beyond each row's range: the id of the control at fault in the block chosen, or 0.
using OptionCheck = int (*)(std::span<const std::byte> block);

/// Shows the dialog of template `templateId` of the module that holds this code, over `parent`, with the title given,
/// on `block`, which must hold every field that the rows name. OK leaves the choice in `block`: ok; cancel leaves it
/// as it was: cancelled. A dialog that cannot be shown is a failure, with its text in `error`.
ExportResult runOptionDialog(HWND parent, int templateId, const std::wstring& title, std::span<const OptionRow> rows,
                             OptionCheck check, std::vector<std::byte>& block, std::wstring& error);

/// The 32-bit field at `offset` of a block.
inline std::uint32_t optionField(std::span<const std::byte> block, std::size_t offset)
{
    std::uint32_t value = 0;
    if (offset + sizeof value <= block.size())
        std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

} // namespace zentyr
