#include "pages/formatted/PFLaidOutText.h"

#include "export/EpfPageWriter.h"
#include "model/RDReportDefinition.h"
#include "pages/text/RDParagraphElement.h"
#include "pages/text/TextFormatter.h"
#include "pages/text/layout/ComplexTextLayout.h"
#include "support/drawing/CSDrawContext.h"

namespace zentyr {

Status layOutParagraphs(RDParagraphList& content, CSDrawContext& context, Twips width, bool singleLine,
                        const RDReportDefinition* report, RefPtr<RDTextLayout>& layout)
{
    // The formatter measures on the context's reference when it has one, and fails without a device to measure on.
    const TextFormatterOptions options{.pageRecordMode = PageRecordMode::standard,
                                       .singleLine = singleLine,
                                       .useGlyphIndexes = !report || report->hasComplexScriptSupport()};
    return layOutText(content, context, width, options, layout);
}

std::vector<std::wstring> lineTexts(const RDTextLayout& layout, LinePosition start, std::size_t count)
{
    std::vector<std::wstring> texts;
    const auto* complex = dynamic_cast<const ComplexTextLayout*>(&layout);
    if (!complex)
        return texts;
    const TextLines& lines = complex->text();
    const std::size_t first = layout.lineNumberOf(start);
    for (std::size_t number = first; number < lines.lines.size() && number < first + count; ++number) {
        std::wstring text;
        for (const ComplexTextRun& run : lines.lines[number].runs.of(lines.runs))
            text += run.isTab ? std::wstring(1, L'\t') : std::wstring(run.text());
        texts.push_back(std::move(text));
    }
    return texts;
}

LinePosition positionAfter(const RDTextLayout& layout, LinePosition start, std::size_t count)
{
    return layout.positionOfLine(layout.lineNumberOf(start) + count);
}

} // namespace zentyr

namespace zentyr {

LineFit fitAtPageEnd(const RDTextLayout& layout, LinePosition start, Twips room, bool force)
{
    LineFit fit = layout.fitLines(room, FitMode::pageEnd, start);
    if ((fit.lineCount == 0 || fit.height == 0) && force && layout.lineNumberOf(start) < layout.getLineCount()) {
        fit.lineCount = 1;
        fit.height = layout.getHeightBetween(start, start, LineEdge::bottom);
    } else if (fit.height == 0) {
        fit.lineCount = 0;
    }
    return fit;
}

} // namespace zentyr

namespace zentyr {

bool findInParagraphs(const RDParagraphList* content, std::wstring_view text, std::int32_t& position, bool matchCase,
                      bool wholeWord)
{
    if (!content || position < 0)
        return false;
    const std::optional<std::size_t> found =
        content->findText(text, static_cast<std::size_t>(position), matchCase, wholeWord);
    if (!found)
        return false;
    position = static_cast<std::int32_t>(*found);
    return true;
}

void registerElementFonts(EpfPageWriter& writer, const RDParagraphList& content)
{
    for (const RDParagraphElement* element : content.elements())
        if (!element->isTagElement())
            writer.addFontColour(&element->getFontColour());
}

} // namespace zentyr

namespace zentyr {

PFTextCut cutText(const PFTextCutRequest& request)
{
    PFTextCut cut;
    const auto byOffset = [&] {
        cut.kind = PFTextCut::Kind::byOffset;
        cut.height = request.limit - request.top - request.bottomBorder;
        cut.offset = cut.height + request.placed;
        cut.next = request.start;
        return cut;
    };
    if (request.byOffsetOnly)
        return byOffset();
    if (request.top >= request.limit || !request.layout)
        return cut;
    const RDTextLayout& layout = *request.layout;
    if (std::int64_t{request.top} + layout.getHeightBetween(request.start) + request.bottomBorder <= request.limit)
        return byOffset();
    const LineFit fit = fitAtPageEnd(layout, request.start, request.limit - request.top - request.bottomBorder,
                                     request.force && request.top == 0);
    if (fit.lineCount == 0)
        return cut;
    cut.kind = PFTextCut::Kind::atLine;
    cut.height = fit.height;
    cut.lineCount = fit.lineCount;
    cut.next = positionAfter(layout, request.start, fit.lineCount);
    cut.offset = fit.height + request.placed;
    return cut;
}

} // namespace zentyr
