// Breaking a string value into the lines that fit its field object, and continuing it in a further fragment on the
// next page when the lines do not fit the page.
#include "formats/field/RDStringFieldFormat.h"
#include "formats/object/RDFontColour.h"
#include "formats/valuetext/FormattedValueText.h"
#include "support/drawing/CSDrawContext.h"
#include "support/errors/ErrorChain.h"

#include <algorithm>
#include <limits>

namespace zentyr {
namespace {

/// Of a string that is not broken into lines, and of one line.
constexpr std::size_t longestUnbrokenText = 32766;

bool isBlankCharacter(wchar_t character)
{
    return character != L'\0' && isSpace(character) && !isLineBreak(character);
}

enum class TokenKind { lineBreak, blanks, word };

struct Token
{
    std::size_t start = 0;
    std::size_t length = 0;
    TokenKind kind = TokenKind::word;
};

/// The token at `position`: a line break (CR LF and LF CR are one), a run of blanks, or a word. Tabs in a run of blanks
/// become spaces in the text itself, since they are printed as spaces.
bool nextToken(std::wstring& text, std::size_t position, Token& token)
{
    if (position >= text.size() || text[position] == L'\0')
        return false;
    token.start = position;
    if (const std::size_t breakLength = lineBreakLength(std::wstring_view(text).substr(position))) {
        token = {position, breakLength, TokenKind::lineBreak};
        return true;
    }
    std::size_t end = position;
    if (isBlankCharacter(text[position])) {
        for (; end < text.size() && isBlankCharacter(text[end]); ++end)
            if (isTab(text[end]))
                text[end] = L' ';
        token = {position, end - position, TokenKind::blanks};
        return true;
    }
    while (end < text.size() && text[end] != L'\0' && !isBlankCharacter(text[end]) && !isLineBreak(text[end]))
        ++end;
    token = {position, end - position, TokenKind::word};
    return true;
}

/// A blank run fits whole. Of a word, the longest beginning that fits, and at least one character.
std::size_t charactersThatFit(std::wstring_view token, TokenKind kind, CSDrawContext& context, Twips width)
{
    if (kind == TokenKind::blanks)
        return token.size();
    for (std::size_t count = 1; count < token.size(); ++count)
        if (context.getTextExtent(token.substr(0, count + 1)).width > width)
            return count;
    return token.size();
}

/// A line keeps where it starts in the text in 16 bits; a later start is held at the last offset.
std::uint16_t offsetInText(std::size_t position)
{
    return static_cast<std::uint16_t>(std::min<std::size_t>(position, std::numeric_limits<std::uint16_t>::max()));
}

/// A line of `length` characters from `start`. A line that was wrapped loses the blanks at its end; one that reaches
/// the end of the text counts as ending with a break.
FormattedTextRun makeLine(std::wstring_view text, std::size_t start, std::size_t length, bool endsWithBreak)
{
    FormattedTextRun line;
    line.sourceOffset = offsetInText(start);
    const std::size_t end = std::min(start + length, text.size());
    line.endsWithBreak = endsWithBreak || length == 0 || end >= text.size() || text[end] == L'\0';
    std::size_t kept = end;
    if (!line.endsWithBreak)
        while (kept > start && isBlankCharacter(text[kept - 1]))
            --kept;
    line.text.assign(text.substr(start, kept - start));
    return line;
}

} // namespace

bool FormattedValueText::linesFit(Twips availableHeight, const TwipsSize& size, Twips lineHeight)
{
    const std::int64_t height = static_cast<std::int64_t>(lines.size()) * lineHeight;
    if (!canGrow && height > size.height) {
        if (size.height > availableHeight)
            overflowed = true;
        return false;
    }
    if (height <= availableHeight)
        return true;
    overflowed = true;
    return false;
}

bool FormattedValueText::maxLinesReached(std::uint16_t maxLines) const
{
    return maxLines != 0 && canGrow && lines.size() + linesBefore == maxLines;
}

bool FormattedValueText::lastLineEndedWithBreak() const
{
    return lines.empty() || lines.back().endsWithBreak;
}

Status FormattedValueText::formatString(std::wstring_view source, const RDStringFieldFormatInstance& format,
                                        ValueFrame& frame)
{
    lines.clear();
    CSDrawContext* context = frame.drawContext;
    TwipsSize& size = frame.size;
    if (size.width == 0 || (size.height == 0 && !canGrow) || !context) {
        valueText = left(source, longestUnbrokenText);
        return Status::ok;
    }
    const LogicalFont* font = m_fontColour ? m_fontColour->getFont() : nullptr;
    if (!font || !context->setFont(font))
        return reportError(Status::noSystemResources);

    firstLineIndent = format.firstLineIndent;
    leftIndent = format.leftIndent;
    rightIndent = format.rightIndent;
    const std::uint16_t maxLines = format.maxNumberOfLines;
    const Twips lineHeight = font->metrics().height + font->metrics().externalLeading;
    const bool continuing = startOffset != 0;
    std::wstring text(source);

    if (!canGrow && size.height <= lineHeight + lineHeight / 2) {
        std::wstring_view first = text;
        first = first.substr(0, std::min(first.find_first_of(L"\r\n"), longestUnbrokenText));
        FormattedTextRun line;
        line.text.assign(first);
        std::ranges::replace(line.text, L'\t', L' ');
        lines.push_back(std::move(line));
        return Status::ok;
    }

    std::size_t position = startOffset;
    std::size_t lineStart = position; // where the characters placed on the current line begin
    std::size_t placedEnd = position; // and end
    Twips x = firstLineIndent;
    std::int64_t used = 0;
    bool stopped = false;
    const auto newLine = [&](std::size_t nextStart) {
        x = leftIndent;
        used += lineHeight;
        lineStart = placedEnd = nextStart;
        return !linesFit(frame.availableHeight, size, lineHeight) || maxLinesReached(maxLines);
    };

    Token token;
    while (!stopped && nextToken(text, position, token)) {
        const std::wstring_view piece = std::wstring_view(text).substr(token.start, token.length);
        if (token.kind == TokenKind::blanks && placedEnd == lineStart && !lastLineEndedWithBreak()) {
            position = lineStart = placedEnd = token.start + token.length;
            startOffset = offsetInText(position);
            continue;
        }
        if (token.kind == TokenKind::lineBreak) {
            lines.push_back(makeLine(text, lineStart, placedEnd - lineStart, true));
            stopped = newLine(token.start + token.length);
            if (stopped)
                break;
        } else {
            const Twips width = context->getTextExtent(piece).width;
            if (std::int64_t{x} + width + rightIndent <= size.width) {
                x += width;
                placedEnd = token.start + token.length;
            } else {
                const bool onlyToken = x == leftIndent || placedEnd == lineStart;
                if (onlyToken || (!canGrow && size.height - used <= lineHeight)) {
                    const std::size_t fit =
                        charactersThatFit(piece, token.kind, *context, size.width - rightIndent - x);
                    lines.push_back(makeLine(text, lineStart, token.start + fit - lineStart, false));
                    stopped = newLine(token.start + fit);
                    position = token.start + fit;
                } else {
                    lines.push_back(makeLine(text, lineStart, placedEnd - lineStart, false));
                    stopped = newLine(token.start);
                    position = token.start;
                }
                startOffset = offsetInText(position);
                continue;
            }
        }
        position = token.start + token.length;
        startOffset = offsetInText(position);
    }
    if (!stopped && (placedEnd > lineStart || lines.empty())) {
        lines.push_back(makeLine(text, lineStart, placedEnd - lineStart, false));
        used += lineHeight;
    }

    if (continuing)
        size.height -= usedHeight;
    const Twips usedTwips = static_cast<Twips>(std::min<std::int64_t>(used, INT32_MAX));
    if ((canGrow && usedTwips > size.height) || (overflowed && usedTwips < size.height))
        size.height = usedTwips;
    return Status::ok;
}

Status FormattedValueText::truncateToFit(const ValueFrame& frame)
{
    CSDrawContext* context = frame.drawContext;
    if (canGrow || !context)
        return Status::ok;
    const Twips width = frame.size.width;
    const auto cut = [&](std::wstring& text) {
        const std::optional<CSDrawContext::Fit> fit = context->fitCharacters(text, width);
        if (!fit)
            return;
        std::size_t count = fit->count;
        // A character that shows in part is kept, to be drawn clipped.
        if (fit->width < width && count < text.size())
            ++count;
        text.resize(count);
    };
    if (lines.size() == 1)
        cut(lines.front().text);
    if (!valueText.empty())
        cut(valueText);
    return Status::ok;
}

} // namespace zentyr
