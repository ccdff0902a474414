// The strings of the Editors page of the Options sheet.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::EditorOptionsText {

// The colour elements, in the order of the page's list.
DEFINE_STRING(comment, 17427, "Comment");
DEFINE_STRING(keyword, 17428, "Keyword");
DEFINE_STRING(text, 17429, "Text");
DEFINE_STRING(textSelection, 17430, "Text Selection");

DEFINE_STRING(sample, 17431, "AaBbCcXxYyZz");
DEFINE_STRING(resetFace, 25909, "Courier");
DEFINE_STRING(notAValidNumber, 4364, "This is not a valid number.");
DEFINE_STRING(sizeOutOfRange, 4365, "The number must be between 1 and 1638.");

} // namespace zentyr::ui::EditorOptionsText
