// The end of what the reports of a process share: caches, loaded libraries, options.
#pragma once

namespace zentyr {

/// Runs when the last Application object goes. Each owner builds its state again when it is next needed.
void releaseSharedState() noexcept;

} // namespace zentyr
