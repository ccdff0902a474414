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
