// One row of the constant catalogues behind the function and operator trees. A catalogue is a span of rows in tree
// order: the level says the depth (0 the root, 1 a category, 2 and 3 below), and a row is a group when the row after
// it lies deeper. A row's shown text is the string-table text of its id where it has one, else its own text.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zentyr::ui {

/// Which formula syntaxes offer a row of a catalogue that both share.
enum class CatalogueSyntax : std::uint8_t {
    both,
    zentyrScript,
    dedudOvovoz,
};

/// The picture of a category row: the one image that a tree's setImage adds.
inline constexpr int categoryImage = 1;
inline constexpr int noImage = -1;

struct CatalogueRow
{
    std::uint16_t level = 0;
    std::uint32_t stringId = 0; ///< 0: `text` is shown as it stands
    std::wstring_view text;
    std::wstring_view insertion; ///< with "!" where the caret goes; empty for categories and groups
    int image = noImage;
    std::uint32_t helpId = 0;
    std::wstring_view aliases; ///< names each followed by ";", which F1 finds this row by
};

using Catalogue = std::span<const CatalogueRow>;

} // namespace zentyr::ui
