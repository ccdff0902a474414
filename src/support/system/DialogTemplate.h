// Dialog templates of the resource module, and the change of font that double-byte systems need.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

/// A view of the resource, valid while its module is loaded; empty when there is none.
std::span<const std::byte> loadDialogTemplate(std::uint16_t id);

/// The size of a template in dialog units, and the font that it names (an empty face when it names none).
struct DialogTemplateMeasures
{
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::wstring face;
    std::uint16_t pointSize = 0;
    std::uint16_t weight = 0; ///< Of an extended template; 0 otherwise.
    bool italic = false;
    std::uint8_t charSet = DEFAULT_CHARSET;
};

/// Nothing when the template is cut short.
std::optional<DialogTemplateMeasures> readDialogTemplateMeasures(std::span<const std::byte> dialogTemplate);

/// What the system shows its dialogs in.
struct SystemDialogFont
{
    std::wstring face;
    std::uint16_t pointSize;
    bool isDoubleByte;

    static SystemDialogFont current();
};

/// A copy of a plain or extended template with the system's font, or nothing when the template serves as it is.
/// It is changed when it names no font, or when it names a stock Western one on a double-byte system.
std::optional<std::vector<std::byte>>
adaptDialogTemplateFont(std::span<const std::byte> dialogTemplate,
                        const SystemDialogFont& systemFont = SystemDialogFont::current());

} // namespace zentyr
