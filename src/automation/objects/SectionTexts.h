// The member of a section that places a text object in it, in the default font of new texts and as wide as the
// report's printer measures the text.
//
//     return SectionTexts(*section).addText(text, left, top, formatText, object);
#pragma once

#include "automation/objects/SectionPlacement.h"

namespace zentyr {

class SectionTexts
{
public:
    explicit SectionTexts(RDSection& section) : m_placement(section) {}

    /// Whether the text is formatted is only asked as a yes or no, or left out.
    AutomationResult addText(std::wstring_view text, LONG left, LONG top, const VARIANT& formatText,
                             ITextObject** object);

private:
    SectionPlacement m_placement;
};

} // namespace zentyr
