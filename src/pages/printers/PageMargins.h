// The four margins of a page, any of which may be left unset.
#pragma once

#include "support/Status.h"
#include "support/drawing/Geometry.h"

#include <array>

namespace zentyr {

class CSArchive;
class CSRecordStream;

struct PageMargins
{
    /// Far beyond any paper: some 300 metres.
    static constexpr Twips mostMarginTwips = Twips{1} << 24;

    Twips left = unsetTwips;
    Twips right = unsetTwips;
    Twips top = unsetTwips;
    Twips bottom = unsetTwips;

    bool operator==(const PageMargins&) const = default;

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

    /// Whether each margin is unset or lies within `mostMarginTwips` of the paper's edge, on either side. Margins read
    /// from a file must be, so that the sums and differences of page geometry stay within 32 bits.
    bool isPlausible() const;

    /// Within a record of the caller's. Given to a stream as an item, the margins would be taken for a rectangle,
    /// whose order is another.
    Status write(CSRecordStream& stream) const;
    Status read(CSRecordStream& stream);
    /// Stores or loads.
    Status serialize(CSArchive& archive);
};

} // namespace zentyr
