// Turns paragraphs into shaped runs, measured on one context. It lives for the length of one layout.
#pragma once

#include "pages/text/RDParagraph.h"
#include "pages/text/layout/ComplexTextRun.h"
#include "pages/text/layout/ShapingCache.h"

#include <map>

namespace zentyr {

class ParagraphShaper
{
public:
    ParagraphShaper(CSDrawContext& context, bool useGlyphIndexes)
        : m_context(context), m_useGlyphIndexes(useGlyphIndexes)
    {}

    /// In logical order. There is always at least one.
    Status shapeParagraph(const RDParagraph& paragraph, std::vector<ComplexTextRun>& runs);

private:
    /// Where the runs that are being made come from, and where they go.
    struct Source
    {
        const RDParagraphElement& element;
        std::uint32_t index;
        std::vector<ComplexTextRun>& runs;
    };

    Status itemize(bool rightToLeft);
    Status addRuns(const Source& source, std::wstring_view text, SCRIPT_ANALYSIS analysis);
    Status addTextRun(const Source& source, std::wstring_view text, SCRIPT_ANALYSIS analysis);
    bool needsCharacters(const RDParagraphElement& element, std::wstring_view text) const;
    ShapingCache& cacheOf(const LogicalFont& font);

    CSDrawContext& m_context;
    bool m_useGlyphIndexes;
    std::wstring m_text;
    std::vector<std::size_t> m_elementEnds;
    std::vector<SCRIPT_ITEM> m_items; ///< The last one marks the end of the text.
    /// For fonts that are measured on another device than their own printer.
    std::map<const LogicalFont*, ShapingCache> m_foreignCaches;
};

} // namespace zentyr
