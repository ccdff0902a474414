#include "records/manager/ReadLimits.h"

#include <windows.h>

namespace zentyr {

void ReadLimits::updateElapsed()
{
    // Unsigned subtraction wraps as the tick count does.
    elapsed = static_cast<std::uint32_t>(GetTickCount()) - startTick;
}

} // namespace zentyr
