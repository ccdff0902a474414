// Who hosts the designer: its development environment's designer host, or anything else. A few dialogs speak
// differently to the development environment.
#pragma once

#include <cstdint>

namespace zentyr {

enum class HostMode : std::int16_t { developmentDesigner = 0, other = 1 };

} // namespace zentyr
