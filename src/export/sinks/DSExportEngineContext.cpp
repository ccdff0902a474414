/*
 * Reads the count from the nested engine, or 0 without one.
 */
#include "export/sinks/DSExportEngineContext.h"

#include "export/engine/DSExportEngine.h"

namespace zentyr {

std::uint32_t DSExportEngineContext::getCounter() const
{
    return engine ? engine->getCounter() : 0;
}

} // namespace zentyr
