// The colour names that HTML text may give in a "color" attribute or style property.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zentyr {

/// The colour of a name, as 0xRRGGBB, whatever the case of its letters; none for a name that is not in the table.
std::optional<std::uint32_t> findHtmlColourName(std::wstring_view name);

} // namespace zentyr
