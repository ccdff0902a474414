// RtfPageContent is what a rich-text document takes of one page: the lines of its objects' texts, each where it
// stands on the paper, with its runs' fonts, the way it aligns in its object and the border around it; and its
// pictures with their data. RtfPageDrawer fills one from the page's records; RtfDocumentWriter writes it.
#pragma once

#include "companions/export/pagefile/EpfPageDrawer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zentyr {

enum class RtfAlignment { left, centred, right };

/// Characters in one font.
struct RtfRun
{
    std::string text; ///< UTF-8
    EpfFont font;
};

/// One line of an object's text, or one picture, where the page puts it. Places are twips on the paper.
struct RtfPageItem
{
    double x = 0, y = 0; ///< the top left of the line's box
    double width = 0;    ///< the room that the object gives the line
    double height = 0;   ///< the line's height
    RtfAlignment alignment = RtfAlignment::left;
    std::vector<RtfRun> runs;
    /// The object's border, drawn around the line's characters.
    std::optional<EpfBorder> border;
    /// A picture's item has no runs.
    std::optional<EpfPictureKey> picture;
};

struct RtfPicture
{
    EpfPictureForm form = EpfPictureForm::bitmap;
    std::vector<std::byte> bytes;
};

struct RtfPageContent
{
    EpfPageGeometry geometry;
    EpfRect paper;
    bool sized = false;
    std::vector<RtfPageItem> items;
    std::map<EpfPictureKey, RtfPicture> pictures;
};

} // namespace zentyr
