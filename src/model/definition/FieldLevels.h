// The level of grouping at which a field has one value: 0 for the whole report, 1 for the outermost group, and so on.
#pragma once

#include <cstdint>
#include <optional>

namespace zentyr {

class RDFieldDefinition;

/// Of a summary or a group name; no other field belongs to a level by itself.
std::optional<std::uint16_t> groupLevelOf(const RDFieldDefinition& field);

} // namespace zentyr
