// RtfPageContent is what a rich-text document takes of one page: the lines of its objects' texts, each where it
// stands on the paper, with its runs' fonts and the way it aligns in its object; its pictures with their data; and
// the shapes that draw its sections' backgrounds, its lines and boxes, its objects' borders and its grids' fills and
// lines where the printed page draws them. RtfPageDrawer fills one from the page's records; RtfDocumentWriter writes
// it.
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
    /// A picture's item has no runs.
    std::optional<EpfPictureKey> picture;
};

struct RtfPicture
{
    EpfPictureForm form = EpfPictureForm::bitmap;
    std::vector<std::byte> bytes;
};

/// How a shape draws: a rectangle filled in its colour, or a line along the middle of its rectangle's length, as
/// thick as the rectangle is across, in a pattern.
enum class RtfShapeKind { filled, dashedLine, dottedLine };

/// The layers of a page, bottom first: the printed page fills the sections' backgrounds, then draws the boxes, the
/// lines, and the objects with their borders over them. A sub-page's layers lie over the page's objects before it.
enum class RtfLayer : std::uint8_t { background, boxes, lines, objects };

/// A rectangle of the page's drawing, behind the texts. Places are twips on the paper.
struct RtfShape
{
    EpfRect rect;
    std::uint32_t colour = 0;
    RtfShapeKind kind = RtfShapeKind::filled;
    /// The sub-page that holds it, counted over the page from 1; 0 on the page itself.
    std::uint32_t subPage = 0;
    RtfLayer layer = RtfLayer::objects;
};

struct RtfPageContent
{
    EpfPageGeometry geometry;
    EpfRect paper;
    bool sized = false;
    std::vector<RtfPageItem> items;
    std::map<EpfPictureKey, RtfPicture> pictures;
    /// In the order of the records; the writer stacks them by sub-page and layer.
    std::vector<RtfShape> shapes;
};

} // namespace zentyr
