// What a section that is left alone in its area does with its page breaks when the other section goes.
#pragma once

namespace zentyr {

enum class LoneSection : bool {
    givesBreaks, ///< It gives them to the area, where the user finds them from then on.
    keepsBreaks, ///< It keeps them: the area is as it was with that one section (an undo), or only for a moment (a
                 ///< move).
};

} // namespace zentyr
