/*
 * Counts a sink's references down and destroys it at zero.
 */
#include "records/source/DSStatusSink.h"

namespace zentyr {

void DSStatusSink::release(DSStatusSink** holder) const
{
    if (--m_referenceCount != 0)
        return;
    if (holder)
        *holder = nullptr;
    delete this;
}

} // namespace zentyr
