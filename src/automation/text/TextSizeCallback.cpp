#include "automation/text/TextSizeCallback.h"

#include "automation/text/TextObjectEditing.h"
#include "framework/Variant.h"

namespace zentyr {

void TextSizeCallback::requestResize(const RECT& rect)
{
    m_editing.tellTextSize(rect);
}

void TextSizeCallback::endEditing(bool save)
{
    // The editor that called has nobody to answer to: the call ends as the host's own would.
    (void)m_editing.deactivateTextObject(toVariantBool(save));
}

} // namespace zentyr
