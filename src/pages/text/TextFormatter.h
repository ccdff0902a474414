// Breaks a text into lines, and makes what draws them or writes them as page records.
//
//     RefPtr<RDTextLayout> layout;
//     RETURN_IF_ERROR(layOutText(content, printer.getDC(), width, {}, layout));
//     RETURN_IF_ERROR(createLineWalker(*layout)->draw(screen, rect, rotation));
//
// Text is measured once, usually on the printer, and keeps its line breaks on whatever it is drawn. The engine behind
// these two functions is in layout/.
#pragma once

#include "model/objects/text/RDTextLayout.h"

#include <memory>
#include <optional>

namespace zentyr {

/// Which of the two sets of tags the page records of the lines have.
enum class PageRecordMode { standard = 0, alternate = 1 };

struct TextFormatterOptions
{
    PageRecordMode pageRecordMode = PageRecordMode::standard;
    /// Fills each line to just beyond its edge, instead of to the last whole word.
    bool singleLine = false;
    /// Without this, text is measured and drawn by its characters, which suits only scripts that need no shaping.
    bool useGlyphIndexes = true;
};

/// Measures on the context's reference if it has one. Status::notSupported when there is no device context to measure
/// on. After a failure the layout is left as it was.
Status layOutText(RDParagraphList& content, CSDrawContext& context, Twips width, const TextFormatterOptions& options,
                  RefPtr<RDTextLayout>& layout);

/// A `maxLines` of 0 is no limit. Without a colour, each run has its own.
std::unique_ptr<RDTextLineWalker> createLineWalker(RDTextLayout& layout, LinePosition start = {},
                                                   std::size_t maxLines = 0,
                                                   std::optional<COLORREF> colour = std::nullopt);

} // namespace zentyr
