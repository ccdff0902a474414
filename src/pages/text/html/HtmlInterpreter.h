// Reads the HTML text of a text object or string field as paragraphs of runs.
//
// The text is parsed by HTML Tidy and the body of its tree is walked. A small, fixed set of tags, attributes and style
// properties decides each run's font, colour, and its paragraph's alignment and reading direction; everything else in
// the HTML is passed over, and its text is kept in the formatting around it. Block elements (div, p, li, tr, br,
// center, h1 to h6) begin and end paragraphs; text inside script and object elements is dropped.
//
// Sizes are in twips. The size levels of the size attribute and of the headings are steps of the default font's size.
#pragma once

#include "support/Status.h"

#include <string_view>

namespace zentyr {

class LogicalFont;
class RDParagraphList;
class RDReportDefinition;

/// Appends the paragraphs of `html` to `paragraphs`, which owns them for `report`, whose font manager gives the fonts.
/// Runs start in `defaultFont` and black. "Memory full." when the parser gives no document with an html element that
/// holds a body; then nothing is added.
Status interpretHtmlText(RDReportDefinition& report, RDParagraphList& paragraphs, std::wstring_view html,
                         LogicalFont& defaultFont);

} // namespace zentyr
