// What the text sheets edit of a selection of text and field objects, merged: the text options, the character format,
// the colour, the character spacing and the paragraph format on which the objects agree. A field counts by its font
// and colour, and by its string format's paragraph options, maximum lines and suppression of duplicates.
#pragma once

#include "model/objects/text/RDParagraphFormat.h"
#include "model/objects/text/RDTextObjectOptions.h"
#include "support/strings/CSCharFormat.h"

#include <windows.h>

#include <optional>
#include <span>

namespace zentyr {
class RDReportObject;
}

namespace zentyr::ui {

struct TextSelectionValues
{
    RDTextObjectOptions options;
    CSCharFormat charFormat;
    /// Missing where the objects differ.
    std::optional<COLORREF> colour;
    std::optional<std::int32_t> spacing;
    RDParagraphFormat paragraph;
    /// Every field of the selection shows a string or a memo, so the paragraph options apply.
    bool paragraphAllowed = true;
};

TextSelectionValues mergeTextValues(std::span<RDReportObject* const> objects);

/// The items of the edited character format that the opened one lacked or held otherwise: what the user changed.
std::uint32_t changedCharItems(const CSCharFormat& opened, const CSCharFormat& edited);
/// The groups of the edited paragraph format that the opened one lacked or held otherwise.
std::uint32_t changedParagraphGroups(const RDParagraphFormat& opened, const RDParagraphFormat& edited);

} // namespace zentyr::ui
