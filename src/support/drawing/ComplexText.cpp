/*
 * Shapes a line of text once through Uniscribe and keeps the analysis, so that drawing and
 * measuring work from the same result. The constructor of ShapedString leaves a null handle for
 * empty text or a failed analysis; draw and size test that handle, and the destructor frees what
 * it holds. The free functions each build a ShapedString for the length of one call.
 */
#include "support/drawing/ComplexText.h"

#include <usp10.h>

#include <optional>

namespace zentyr {

namespace {

// ScriptStringAnalyse takes this in place of a character set when the text is Unicode.
constexpr int unicodeCharset = -1;
/// The scale of a tab definition whose stops are in device units.
constexpr int deviceUnitTabScale = 4;

/// Read once for the whole process.
const std::optional<SCRIPT_DIGITSUBSTITUTE>& userDigitSubstitution()
{
    static const auto recorded = []() -> std::optional<SCRIPT_DIGITSUBSTITUTE> {
        SCRIPT_DIGITSUBSTITUTE substitution{};
        if (FAILED(ScriptRecordDigitSubstitution(LOCALE_USER_DEFAULT, &substitution)))
            return std::nullopt;
        return substitution;
    }();
    return recorded;
}

} // namespace

ShapedString::ShapedString(HDC dc, std::wstring_view text, const ShapingOptions& options)
{
    if (text.empty())
        return;

    const DWORD flags = SSA_GLYPHS | SSA_FALLBACK | SSA_LINK | (options.expandTabs ? SSA_TAB : 0) |
                        (options.forMetafile ? SSA_METAFILE : 0);

    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    // The control and state hold the user's settings only if this succeeds; otherwise the analysis
    // gets null for both.
    const bool substitute = options.substituteDigits && userDigitSubstitution() &&
                            SUCCEEDED(ScriptApplyDigitSubstitution(&*userDigitSubstitution(), &control, &state));

    // The last zero is the tab origin, so stops count from the start of the text. The cast is
    // there because the structure takes a pointer to non-const stops.
    SCRIPT_TABDEF tabs{static_cast<int>(options.tabStops.size()), deviceUnitTabScale,
                       const_cast<int*>(options.tabStops.data()), 0};

    const int length = static_cast<int>(text.size());
    // Shaping can yield more glyphs than characters, so there is room for half as many again and
    // one: 10 characters get 16.
    const int glyphRoom = length + length / 2 + 1;
    // The library reads one advance for each character, so a shorter span is ignored rather than
    // read past its end.
    const int* advances = options.advances.size() >= text.size() ? options.advances.data() : nullptr;
    if (FAILED(ScriptStringAnalyse(dc, text.data(), length, glyphRoom, unicodeCharset, flags, 0,
                                   substitute ? &control : nullptr, substitute ? &state : nullptr, advances,
                                   options.expandTabs ? &tabs : nullptr, nullptr, &m_analysis)))
        m_analysis = nullptr;
}

ShapedString::~ShapedString()
{
    if (m_analysis)
        ScriptStringFree(&m_analysis);
}

bool ShapedString::draw(POINT position, UINT options, const RECT* clip) const
{
    return m_analysis && SUCCEEDED(ScriptStringOut(m_analysis, position.x, position.y, options, clip, 0, 0, FALSE));
}

SIZE ShapedString::size() const
{
    const SIZE* size = m_analysis ? ScriptString_pSize(m_analysis) : nullptr;
    return size ? *size : SIZE{};
}

bool textOutComplex(HDC dc, POINT position, std::wstring_view text, const RECT* clip, UINT options)
{
    return ShapedString(dc, text).draw(position, options, clip);
}

int tabbedTextOutComplex(HDC dc, POINT position, std::wstring_view text, std::span<const int> tabStops, UINT options)
{
    const ShapedString shaped(dc, text, {.expandTabs = true, .tabStops = tabStops});
    return shaped.draw(position, options, nullptr) ? shaped.size().cx : 0;
}

SIZE getTabbedTextExtentComplex(HDC dc, std::wstring_view text, std::span<const int> tabStops)
{
    return ShapedString(dc, text, {.expandTabs = true, .tabStops = tabStops}).size();
}

} // namespace zentyr
