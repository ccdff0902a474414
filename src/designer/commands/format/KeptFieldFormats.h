// The field formats of some field objects, kept as they stand before a command changes them and given back whole on
// its undo, their condition formulas at the places that they had among the report's formulas.
//
//     RETURN_IF_ERROR(m_keptFormats.keep(fields, cellObjects)); // each time the command runs forward
//     ... // the command changes the formats
//     RETURN_IF_ERROR(m_keptFormats.giveBack(fields, cellObjects));
//
// The formats are kept as bytes: a live copy holds copies of its formulas, which the report would save with its own
// for as long as the command lives.
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zentyr {

class RDFieldManager;
class RDFieldObject;

class KeptFieldFormats
{
public:
    /// Forgets what was kept before. A null object, or one without a field format, keeps nothing. Status::memoryFull
    /// when a format cannot be kept, and then nothing is.
    Status keep(RDFieldManager& fields, std::span<RDFieldObject* const> objects);
    /// The same objects, in the same order. Status::notSupported when they are not those kept, before any change.
    Status giveBack(RDFieldManager& fields, std::span<RDFieldObject* const> objects);

    bool empty() const { return m_formats.empty(); }
    void clear() { m_formats.clear(); }

private:
    struct Kept
    {
        HeapSnapshot bytes; ///< Empty for an object that had no field format.
        std::vector<std::uint16_t> formulaPlaces;
    };

    std::vector<Kept> m_formats;
};

} // namespace zentyr
