// The size in pixels at which the system would make a dialog from a template: its dialog units turned by the base
// units of the font that it names (or of the system's font when it names none).
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <span>

namespace zentyr::ui {

/// Nothing when the template cannot be read.
std::optional<SIZE> dialogTemplatePixels(std::span<const std::byte> dialogTemplate);

} // namespace zentyr::ui
