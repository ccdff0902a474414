/*
 * Holds the process's one context, created on first use, and empties its three host-supplied
 * values.
 */
#include "designer/interfaces/HostDesignContext.h"

namespace zentyr {

HostDesignContext& HostDesignContext::current()
{
    static HostDesignContext context;
    return context;
}

void HostDesignContext::clear()
{
    m_dataObject = nullptr;
    m_designers = Variant();
    m_dataSets = Variant();
}

} // namespace zentyr
