/*
 * Supplies the shared DSPollClock that reads GetTickCount, as one object without state, built on
 * first use.
 */
#include "records/source/DSPollClock.h"

#include <windows.h>

namespace zentyr {
namespace {

class SystemClock final : public DSPollClock
{
public:
    std::uint32_t now() const override { return GetTickCount(); }
};

} // namespace

const DSPollClock& DSPollClock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace zentyr
