/*
 * Ties the formatting switches to the value names under which they are looked up.
 */
#include "support/options/FormatOptions.h"

namespace zentyr {

FormatOptions::FormatOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"TextualObjectsCanShrink", &textualObjectsCanShrink},
        {L"ThinningOutPageStartInfo", &thinningOutPageStartInfo},
    });
}

} // namespace zentyr
