#include "pages/text/rich/CSRichTextFieldEntry.h"

namespace zentyr {

std::optional<CHARRANGE> CSRichTextFieldEntry::getExtent() const
{
    long start = 0;
    long end = 0;
    if (!m_range || FAILED(m_range->GetStart(&start)) || FAILED(m_range->GetEnd(&end)) || start >= end)
        return std::nullopt;
    return CHARRANGE{start - 1, end};
}

} // namespace zentyr
