#include "automation/report/CMReport.h"

#include "support/NotBuiltYet.h"

// The members whose objects are made elsewhere: the page engine.

namespace zentyr {

HRESULT CMReport::get_PageEngine(IPageEngine**)
{
    return unbuilt("the page engine");
}

} // namespace zentyr
