#include "ui/edit/FormulaColourer.h"

#include "formula/FormulaSource.h"
#include "formula/syntax/FLScanner.h"
#include "ui/edit/EditLangConfig.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// The scanner, opened up for reading tokens without a parser.
class TokenReader : public FLScanner
{
public:
    TokenReader(FLFormulaInterface& host, const FormulaSource& source) : FLScanner(host, source) {}
    using FLScanner::nextToken;
    using FLScanner::token;
};

bool isBlank(wchar_t character)
{
    return character == L' ' || character == L'\t';
}

/// Appends a run, joining it to the run before when the style is the same.
void addRun(std::vector<ColourRun>& runs, std::int32_t start, std::int32_t end, std::uint16_t style)
{
    if (end <= start)
        return;
    if (!runs.empty() && runs.back().style == style && runs.back().start + runs.back().length == start) {
        runs.back().length += end - start;
        return;
    }
    runs.push_back({start, end - start, style});
}

std::uint16_t styleOr(const CSSECEditLangConfig& config, std::wstring_view name, std::uint16_t otherwise)
{
    const int style = config.findStyle(name);
    return style >= 0 ? static_cast<std::uint16_t>(style) : otherwise;
}

} // namespace

FormulaColourer::FormulaColourer(FLFormulaInterface& host, FormulaSyntax syntax, const CSSECEditLangConfig& config)
    : m_host(host), m_syntax(syntax), m_config(config)
{}

FormulaColourer::Styles FormulaColourer::styles() const
{
    const std::uint16_t text = styleOr(m_config, L"Text", 0);
    return {text, styleOr(m_config, L"Keyword", text), styleOr(m_config, L"Comment", text)};
}

/// A name that the scanner resolves to a word of the language, less the words that the editor left out of the
/// configuration's keywords when it gave any.
bool FormulaColourer::isKeyword(std::wstring_view name) const
{
    return m_config.keywordCount() == 0 || m_config.findKeywordNoCase(name) >= 0;
}

std::vector<ColourRun> FormulaColourer::colourLine(std::wstring_view line) const
{
    const Styles style = styles();
    std::vector<ColourRun> runs;
    const auto length = static_cast<std::int32_t>(line.size());
    FormulaSource source;
    source.syntax = m_syntax;
    std::int32_t base = 0;
    while (base < length) {
        source.text = line.substr(static_cast<std::size_t>(base));
        TokenReader reader(m_host, source);
        std::int32_t end = base;
        for (reader.nextToken();; reader.nextToken()) {
            const FLToken& token = reader.token();
            const std::int32_t start = base + static_cast<std::int32_t>(token.span.start);
            // What lies between two tokens is blanks, or a comment that the scanner passed over.
            const auto gap = line.substr(static_cast<std::size_t>(end), static_cast<std::size_t>(start - end));
            const auto firstMark = std::ranges::find_if_not(gap, isBlank) - gap.begin();
            addRun(runs, end, end + static_cast<std::int32_t>(firstMark), style.text);
            addRun(runs, end + static_cast<std::int32_t>(firstMark), start, style.comment);
            end = std::min(base + static_cast<std::int32_t>(token.span.end), length);

            if (token.kind == NodeKind::endOfText || token.kind == NodeKind::lineEnd)
                break;
            if (token.kind == NodeKind::invalid) {
                // The scanner stops at an error: the bad part is text, and scanning goes on after it.
                end = std::max(end, start + 1);
                addRun(runs, start, end, style.text);
                break;
            }
            if (token.kind == NodeKind::remWord) {
                addRun(runs, start, end, style.keyword);
                addRun(runs, end, length, style.comment);
                end = length;
                break;
            }
            const bool isName = token.kind != NodeKind::identifier && token.kind != NodeKind::variable &&
                                !token.name.empty() && token.kind != NodeKind::field;
            const bool keyword =
                (isName || token.kind == NodeKind::boolean) &&
                isKeyword(line.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
            addRun(runs, start, end, keyword ? style.keyword : style.text);
        }
        base = end;
    }
    return runs;
}

std::vector<ColourRun> BlockColourer::colourLine(std::wstring_view line) const
{
    const std::uint16_t text = styleOr(m_config, L"Text", 0);
    const std::uint16_t keyword = styleOr(m_config, L"Keyword", text);
    std::vector<ColourRun> runs;
    const auto length = static_cast<std::int32_t>(line.size());
    std::int32_t index = 0;
    while (index < length) {
        // The longest delimiter that opens here: its prefixes are marked, so the walk stops where none can follow.
        const EditBlockDelimiter* block = nullptr;
        for (std::int32_t end = index + 1; end <= length; ++end) {
            const auto candidate = line.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(end - index));
            if (!m_config.isDelimiterText(candidate))
                break;
            if (const EditBlockDelimiter* found = m_config.findDelimiter(candidate))
                block = found;
        }
        if (block) {
            const std::size_t from = static_cast<std::size_t>(index) + block->opening.size();
            const std::size_t close =
                block->closing.empty() ? std::wstring_view::npos : line.find(block->closing, from);
            const std::int32_t end =
                close == std::wstring_view::npos ? length : static_cast<std::int32_t>(close + block->closing.size());
            addRun(runs, index, end, block->style);
            index = end;
            continue;
        }
        const auto isWordPart = [&](std::int32_t at) {
            const wchar_t character = line[static_cast<std::size_t>(at)];
            return !isBlank(character) && !m_config.inSet(EditCharacterSet::delimiters, character);
        };
        std::int32_t end = index + 1;
        if (isWordPart(index)) {
            while (end < length && isWordPart(end))
                ++end;
            const auto word = line.substr(static_cast<std::size_t>(index), static_cast<std::size_t>(end - index));
            addRun(runs, index, end, m_config.findKeywordNoCase(word) >= 0 ? keyword : text);
        } else {
            addRun(runs, index, end, text);
        }
        index = end;
    }
    return runs;
}

} // namespace zentyr::ui
