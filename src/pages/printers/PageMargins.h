// The margins of a page, in the order in which reports store them. A margin that is unset follows the printer.
#pragma once

#include "support/drawing/Geometry.h"

#include <array>

namespace zentyr {

struct PageMargins
{
    Twips left = unsetTwips;
    Twips right = unsetTwips;
    Twips top = unsetTwips;
    Twips bottom = unsetTwips;

    static constexpr std::array<Twips PageMargins::*, 4> sides()
    {
        return {&PageMargins::left, &PageMargins::right, &PageMargins::top, &PageMargins::bottom};
    }

    constexpr bool isComplete() const
    {
        return std::ranges::none_of(sides(), [this](auto side) { return this->*side == unsetTwips; });
    }

    /// Takes each margin that the other has set.
    constexpr void mergeFrom(const PageMargins& other)
    {
        for (const auto side : sides()) {
            if (other.*side != unsetTwips)
                this->*side = other.*side;
        }
    }

    friend constexpr bool operator==(const PageMargins&, const PageMargins&) = default;
};

} // namespace zentyr
