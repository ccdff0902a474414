/*
 * Shapes each paragraph into runs, breaks those into lines, and gathers the lines of all
 * paragraphs into one layout. A line walker made from that layout then draws it without measuring
 * line breaks again.
 */
#include "pages/text/TextFormatter.h"

#include "pages/text/layout/ComplexTextDrawer.h"
#include "pages/text/layout/LineBreaker.h"
#include "pages/text/layout/ParagraphShaper.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

namespace zentyr {

Status layOutText(RDParagraphList& content, CSDrawContext& context, Twips width, const TextFormatterOptions& options,
                  RefPtr<RDTextLayout>& layout)
{
    CSDrawContext& measuring = context.referenceContext() ? *context.referenceContext() : context;
    if (!measuring.attributeDc())
        return reportError(Status::notSupported);

    ParagraphShaper shaper(measuring, options.useGlyphIndexes);
    // Passed from the shaper to the line breaker for one paragraph at a time, so the two steps
    // must stay in the same loop.
    std::vector<ComplexTextRun> runs;
    TextLines lines;
    for (const auto& paragraph : content.paragraphs()) {
        RETURN_IF_ERROR(shaper.shapeParagraph(*paragraph, runs));
        LineBreaker(*paragraph, runs, measuring.getScale().x, width, options.singleLine, lines).breakIntoLines();
    }
    // The caller's pointer is first touched here, after the last step that can fail.
    layout = makeRef<ComplexTextLayout>(content, std::move(lines), options.pageRecordMode);
    layout->setSingleLine(options.singleLine);
    return Status::ok;
}

// The layout must come from layOutText, as its kind is not checked at run time.
std::unique_ptr<RDTextLineWalker> createLineWalker(RDTextLayout& layout, LinePosition start, std::size_t maxLines,
                                                   std::optional<COLORREF> colour)
{
    // layOutText makes no other kind.
    return std::make_unique<ComplexTextDrawer>(static_cast<ComplexTextLayout&>(layout), start, maxLines, colour);
}

} // namespace zentyr
