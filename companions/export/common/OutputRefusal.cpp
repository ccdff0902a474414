#include "companions/export/common/OutputRefusal.h"

namespace zentyr {

std::wstring outputRefusalText(std::int32_t answer, std::wstring what)
{
    switch (static_cast<OutputAnswer>(answer)) {
    case OutputAnswer::diskFull: return what + L" Disk full.";
    case OutputAnswer::memoryFull: return what + L" Memory full.";
    default: return what;
    }
}

} // namespace zentyr
