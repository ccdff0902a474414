// What the formatted objects that show paragraphs (text objects and string fields) share: laying the paragraphs out
// on the report printer's context, the texts of the lines placed on a page, and the plain text of the paragraphs.
#pragma once

#include "model/objects/text/RDTextLayout.h"

#include <string>
#include <vector>

namespace zentyr {

class CSDrawContext;
class EpfPageWriter;
class RDReportDefinition;

/// Lays `content` out at `width`. `singleLine` fills the one line that the object has room for. "Not supported." when
/// neither the context nor the one it refers to has a device to measure on.
Status layOutParagraphs(RDParagraphList& content, CSDrawContext& context, Twips width, bool singleLine,
                        const RDReportDefinition* report, RefPtr<RDTextLayout>& layout);

/// The characters of `count` lines from `start` on, one string a line; tabs stay tabs.
std::vector<std::wstring> lineTexts(const RDTextLayout& layout, LinePosition start, std::size_t count);

/// The number of the line after `count` lines from `start` on, as a position.
LinePosition positionAfter(const RDTextLayout& layout, LinePosition start, std::size_t count);

} // namespace zentyr

namespace zentyr {

/// The lines from `start` that fit `room` at the end of a page. None fit unless `force`, which places one.
LineFit fitAtPageEnd(const RDTextLayout& layout, LinePosition start, Twips room, bool force);

} // namespace zentyr

namespace zentyr {

/// Searches the plain text of `content` from `position` on, and moves that to the match.
bool findInParagraphs(const RDParagraphList* content, std::wstring_view text, std::int32_t& position, bool matchCase,
                      bool wholeWord);
/// Registers the font and colour of every element that shows something.
void registerElementFonts(EpfPageWriter& writer, const RDParagraphList& content);

} // namespace zentyr

namespace zentyr {

/// Where a text shown as laid-out lines is cut at the end of a page.
struct PFTextCut
{
    enum class Kind {
        none,     ///< nothing of it fits
        byOffset, ///< its lines end above the cut: only the rest of its box goes on
        atLine,   ///< the next page goes on with a line
    };
    Kind kind = Kind::none;
    Twips height = 0;          ///< what this page shows of the lines, or of the box
    LinePosition next{};       ///< the line with which the next page starts
    Twips offset = 0;          ///< how much of the object the pages up to this one show
    std::size_t lineCount = 0; ///< lines on this page, for a cut at a line
};

struct PFTextCutRequest
{
    const RDTextLayout* layout = nullptr;
    LinePosition start{};
    Twips top = 0; ///< of the object, in the coordinates of the limit
    Twips limit = 0;
    Twips bottomBorder = 0;    ///< what its border takes below it
    Twips placed = 0;          ///< shown on earlier pages
    bool byOffsetOnly = false; ///< the object only goes on with the rest of its box
    bool force = false;        ///< one line at least, at the top of a page
};

PFTextCut cutText(const PFTextCutRequest& request);

} // namespace zentyr
