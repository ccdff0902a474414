#include "pages/text/rich/CSRichTextConverter.h"

#include "fields/RDFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/text/RDParagraphList.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/html/HtmlInterpreter.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/StreamMessages.h"
#include "support/strings/Strings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace zentyr {
namespace {

// The items of a run that the converter writes and reads.
constexpr DWORD runItems = CFM_FACE | CFM_SIZE | CFM_WEIGHT | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                           CFM_COLOR | CFM_HIDDEN | CFM_SPACING | CFM_CHARSET;

constexpr DWORD paragraphItems = PFM_ALIGNMENT | PFM_LINESPACING | PFM_STARTINDENT | PFM_OFFSET | PFM_RIGHTINDENT |
                                 PFM_TABSTOPS | PFM_RTLPARA | PFM_DONOTHYPHEN;

// bLineSpacingRule: single, one and a half and double lines; at least and exactly dyLineSpacing twips; and
// dyLineSpacing twentieths of a line.
enum class SpacingRule : BYTE { single = 0, oneAndHalf = 1, doubled = 2, atLeast = 3, exactly = 4, multiple = 5 };

// A 16.16 multiple of a line in twentieths of a line.
constexpr double multiplePerTwentieth = 65536.0 / 20.0;
constexpr std::int32_t oneAndHalfLines = 98304;
constexpr std::int32_t doubleLines = 131072;

// The alignment of a tab stop in bits 24 to 27 of its entry, the position below them.
constexpr LONG tabPositionBits = 0x00FFFFFF;
constexpr int tabAlignmentShift = 24;
constexpr LONG tabAlignmentBits = 0xF;

// The rectangle of the hidden control that reads RTF, off the screen.
constexpr RECT hiddenControlRect{-100, -100, -50, -5};
constexpr UINT converterControlId = 42;

// A control reads text into runs with this unless the text says otherwise: a face that every system has, in the
// regular weight (the control's own default is the system's bold face).
constexpr wchar_t defaultFace[] = L"Arial";
constexpr LONG defaultSize = 200;

std::string toMultiByteChecked(std::wstring_view text, BOOL& lossy)
{
    lossy = FALSE;
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(size, 0)), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, &lossy);
    return bytes;
}

// Groups nested deeper than this are refused: the control of some systems overruns its stack of formats on them.
constexpr std::size_t deepestRtfGroup = 32;

// How deep the groups of an RTF text nest; escaped braces are no groups. The bytes of binary data count too, since
// not every control skips them.
std::size_t groupDepthOf(std::string_view rtf)
{
    std::size_t depth = 0;
    std::size_t deepest = 0;
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        if (rtf[at] == '{')
            deepest = std::max(deepest, ++depth);
        else if (rtf[at] == '}')
            depth -= depth > 0 ? 1 : 0;
        else if (rtf[at] == '\\')
            ++at; // an escaped character, or the first letter of a control word
    }
    return deepest;
}

// Where the control word `word` (without its backslash) begins at `at`: not as the start of a longer word.
bool controlWordAt(std::string_view rtf, std::size_t at, std::string_view word)
{
    const std::size_t end = at + 1 + word.size();
    return rtf.substr(at).starts_with('\\') && rtf.substr(at + 1).starts_with(word) &&
           (end >= rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[end])));
}

// The position just past the group that opens at `open`, or the end of the text when it is never closed.
std::size_t groupEnd(std::string_view rtf, std::size_t open)
{
    std::size_t depth = 0;
    for (std::size_t at = open; at < rtf.size(); ++at) {
        if (rtf[at] == '\\')
            ++at;
        else if (rtf[at] == '{')
            ++depth;
        else if (rtf[at] == '}' && --depth == 0)
            return at + 1;
    }
    return rtf.size();
}

// A field, such as a link, shows its last result. Not every control reads field groups (Wine's drops them, and its
// text with them), so each one is handed over as a plain group of its result, which every control reads alike.
std::string withFieldResults(std::string rtf)
{
    constexpr std::string_view field = "field";
    constexpr std::string_view result = "fldrslt";
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        if (rtf[at] == '\\') {
            ++at;
            continue;
        }
        if (rtf[at] != '{' || !controlWordAt(rtf, at + 1, field))
            continue;
        const std::size_t end = groupEnd(rtf, at);
        std::size_t found = std::string::npos;
        for (std::size_t inner = at + 1; inner < end && found == std::string::npos; ++inner) {
            if (rtf[inner] == '\\')
                ++inner;
            else if (rtf[inner] == '{' && controlWordAt(rtf, inner + 1, result))
                found = inner;
        }
        if (found == std::string::npos)
            continue;
        // The result's own words and text, without its control word and the blank that ends it.
        std::size_t from = found + 2 + result.size();
        if (from < rtf.size() && rtf[from] == ' ')
            ++from;
        const std::size_t resultEnd = groupEnd(rtf, found);
        const std::size_t to = resultEnd > from && rtf[resultEnd - 1] == '}' ? resultEnd - 1 : resultEnd;
        const std::string shown = "{" + rtf.substr(from, to - from) + "}";
        // Scanning goes on inside the result, where a field may be nested.
        rtf.replace(at, end - at, shown);
    }
    return rtf;
}

// A line break within a paragraph ends a paragraph here (see readParagraphs). Not every control reads it (Wine's
// makes a blank of it), so each goes to the control as the paragraph's end, which keeps the paragraph's format.
std::string withLineBreaksAsParagraphEnds(std::string rtf)
{
    constexpr std::string_view lineBreak = "line";
    constexpr std::string_view paragraphEnd = "\\par";
    for (std::size_t at = 0; at < rtf.size(); ++at) {
        if (rtf[at] != '\\')
            continue;
        if (controlWordAt(rtf, at, lineBreak))
            rtf.replace(at, 1 + lineBreak.size(), paragraphEnd);
        ++at;
    }
    return rtf;
}

// RTF is 8-bit text. Characters of the system's code page go as they are; any other character goes as the control
// word of its Unicode value, so that none is lost to a question mark.
std::string rtfBytesOf(std::wstring_view text)
{
    BOOL lossy = FALSE;
    const std::string whole = toMultiByteChecked(text, lossy);
    if (!lossy)
        return whole;
    std::string bytes;
    for (const wchar_t c : text) {
        if (c < 0x80) {
            bytes += static_cast<char>(c);
            continue;
        }
        BOOL unmapped = FALSE;
        const std::string one = toMultiByteChecked(std::wstring_view(&c, 1), unmapped);
        bytes += unmapped || one.empty()
                     ? "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(c))) + "?"
                     : one;
    }
    return bytes;
}

bool endsParagraph(wchar_t c)
{
    return c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\x2029';
}

// Hides the control's updates while it lives.
class Frozen
{
public:
    explicit Frozen(const CSRichTextCtrl& control) : m_control(control) { m_control.sendMessage(WM_SETREDRAW, FALSE); }
    ~Frozen() { m_control.sendMessage(WM_SETREDRAW, TRUE); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;

private:
    const CSRichTextCtrl& m_control;
};

Status refused()
{
    return reportError(Status::notImplemented);
}

Status requireTextDocument(const CSRichTextCtrl& control)
{
    return control.getTextDocument() ? Status::ok : reportError(Status::notSupported);
}

// Writing

CHARFORMAT2W runFormat(const RDFontColour& look, std::int32_t spacing)
{
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = runItems;
    if (const LogicalFont* font = look.getFont()) {
        font->getFaceName().copy(format.szFaceName, LF_FACESIZE - 1);
        format.bPitchAndFamily = font->face().pitchAndFamily;
        format.yHeight = font->style().size;
        format.wWeight = font->style().weight;
        format.dwEffects = (font->style().weight >= FW_BOLD ? CFE_BOLD : 0) | (font->style().italic ? CFE_ITALIC : 0) |
                           (font->style().underline ? CFE_UNDERLINE : 0) |
                           (font->style().strikeOut ? CFE_STRIKEOUT : 0);
    } else {
        format.dwMask &= ~(CFM_FACE | CFM_SIZE | CFM_WEIGHT | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT);
    }
    format.bCharSet = DEFAULT_CHARSET;
    format.crTextColor = look.colour;
    format.sSpacing = static_cast<SHORT>(std::clamp<std::int32_t>(spacing, SHRT_MIN, SHRT_MAX));
    return format;
}

// Appends `text` at the end of the control, in `format` when one is given.
Status insertText(const CSRichTextCtrl& control, long at, std::wstring_view text, CHARFORMAT2W* format)
{
    control.setSel(at, at);
    if (format && !control.setSelectionCharFormat(*format))
        return refused();
    control.replaceSel(text);
    return Status::ok;
}

Status appendText(const CSRichTextCtrl& control, std::wstring_view text, CHARFORMAT2W* format)
{
    return insertText(control, control.getTextLength(), text, format);
}

Status hideKey(const CSRichTextCtrl& control, long start, long length)
{
    control.setSel(start, start + length);
    CHARFORMAT2W hidden{};
    hidden.cbSize = sizeof hidden;
    hidden.dwMask = CFM_HIDDEN;
    hidden.dwEffects = CFE_HIDDEN;
    return control.setSelectionCharFormat(hidden) ? Status::ok : refused();
}

BYTE tomAlignmentOf(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::centred: return PFA_CENTER;
    case HorizontalAlignment::right: return PFA_RIGHT;
    case HorizontalAlignment::justified: return PFA_JUSTIFY;
    default: return PFA_LEFT;
    }
}

LONG tabAlignmentOf(TabKind kind)
{
    switch (kind) {
    case TabKind::centre: return 1;
    case TabKind::right: return 2;
    case TabKind::decimal: return 3;
    default: return 0;
    }
}

PARAFORMAT2 paragraphFormat(const RDParagraph& paragraph)
{
    const ParagraphStyle& style = paragraph.style();
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = paragraphItems;
    format.wEffects = PFE_DONOTHYPHEN | (style.isRightToLeft() ? PFE_RTLPARA : 0);
    format.dxStartIndent = style.leftIndent + style.firstLineIndent;
    format.dxOffset = -style.firstLineIndent;
    format.dxRightIndent = style.rightIndent;
    format.wAlignment = tomAlignmentOf(style.alignment);
    if (style.lineSpacingType == LineSpacingType::exact) {
        format.bLineSpacingRule = static_cast<BYTE>(SpacingRule::exactly);
        format.dyLineSpacing = style.lineSpacing;
    } else {
        format.bLineSpacingRule = static_cast<BYTE>(SpacingRule::multiple);
        format.dyLineSpacing = static_cast<LONG>(style.lineSpacing / multiplePerTwentieth);
    }
    for (const RDTabStop& stop : paragraph.tabStops()) {
        if (format.cTabCount == MAX_TAB_STOPS)
            break;
        format.rgxTabs[format.cTabCount++] = (stop.position & tabPositionBits) | tabAlignmentOf(stop.kind)
                                                                                     << tabAlignmentShift;
    }
    return format;
}

// Reading

struct Run
{
    long start = 0;
    long end = 0;
    CHARFORMAT2W format{};
    bool hidden() const { return (format.dwEffects & CFE_HIDDEN) != 0; }
};

bool sameRun(const CHARFORMAT2W& a, const CHARFORMAT2W& b)
{
    const DWORD colourKind = CFE_AUTOCOLOR;
    return std::wstring_view(a.szFaceName) == std::wstring_view(b.szFaceName) && a.yHeight == b.yHeight &&
           a.wWeight == b.wWeight &&
           (a.dwEffects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_HIDDEN | colourKind)) ==
               (b.dwEffects & (CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT | CFE_HIDDEN | colourKind)) &&
           ((a.dwEffects & colourKind) || a.crTextColor == b.crTextColor) && a.sSpacing == b.sSpacing &&
           a.bPitchAndFamily == b.bPitchAndFamily;
}

// What tells the characters of two runs apart, as the text object model reads it of one character. Reading it moves
// no selection, which costs the control far more than reading a font.
struct CharacterLook
{
    std::wstring face;
    float size = 0;
    long weight = 0, italic = 0, underline = 0, strikeOut = 0, colour = 0, hidden = 0;
    float spacing = 0;

    bool operator==(const CharacterLook&) const = default;
};

std::optional<CharacterLook> lookAt(ITextDocument& document, long at)
{
    ComPtr<ITextRange> range;
    ComPtr<ITextFont> font;
    if (FAILED(document.Range(at, at + 1, range.put())) || FAILED(range->GetFont(font.put())))
        return std::nullopt;
    CharacterLook look;
    BSTR face = nullptr;
    const bool read = SUCCEEDED(font->GetName(&face)) && SUCCEEDED(font->GetSize(&look.size)) &&
                      SUCCEEDED(font->GetWeight(&look.weight)) && SUCCEEDED(font->GetItalic(&look.italic)) &&
                      SUCCEEDED(font->GetUnderline(&look.underline)) &&
                      SUCCEEDED(font->GetStrikeThrough(&look.strikeOut)) &&
                      SUCCEEDED(font->GetForeColor(&look.colour)) && SUCCEEDED(font->GetHidden(&look.hidden)) &&
                      SUCCEEDED(font->GetSpacing(&look.spacing));
    if (face)
        look.face = face;
    SysFreeString(face);
    return read ? std::optional(look) : std::nullopt;
}

CHARFORMAT2W formatAt(const CSRichTextCtrl& control, long at)
{
    control.setSel(at, at + 1);
    CHARFORMAT2W format{};
    control.getSelectionCharFormat(format);
    return format;
}

// The runs of equal formatting from `start` to `end`, found a character at a time: a control's report of what a
// longer selection has alike cannot be trusted for every item. Each run's whole format is read once, of its first
// character; where the text object model cannot tell the characters apart, the format of each one is read.
std::vector<Run> runsBetween(const CSRichTextCtrl& control, ITextDocument& document, long start, long end)
{
    std::vector<Run> runs;
    std::optional<CharacterLook> last;
    for (long at = start; at < end; ++at) {
        const std::optional<CharacterLook> look = lookAt(document, at);
        if (look && last && *look == *last) {
            runs.back().end = at + 1;
            continue;
        }
        const CHARFORMAT2W format = formatAt(control, at);
        if (!look && !runs.empty() && sameRun(runs.back().format, format))
            runs.back().end = at + 1;
        else
            runs.push_back({at, at + 1, format});
        last = look;
    }
    return runs;
}

std::optional<HorizontalAlignment> alignmentOf(WORD alignment)
{
    switch (alignment) {
    case PFA_LEFT: return HorizontalAlignment::left;
    case PFA_CENTER: return HorizontalAlignment::centred;
    case PFA_RIGHT: return HorizontalAlignment::right;
    case PFA_JUSTIFY: return HorizontalAlignment::justified;
    default: return std::nullopt;
    }
}

std::optional<TabKind> tabKindOf(LONG alignment)
{
    switch (alignment) {
    case 0: return TabKind::left;
    case 1: return TabKind::centre;
    case 2: return TabKind::right;
    case 3: return TabKind::decimal;
    default: return std::nullopt;
    }
}

Status readParagraphFormat(const CSRichTextCtrl& control, long start, RDParagraph& paragraph)
{
    control.setSel(start, start);
    PARAFORMAT2 format{};
    const DWORD mask = control.getParaFormat(format);
    ParagraphStyle& style = paragraph.style();
    style.readingOrder =
        (mask & PFM_RTLPARA) && (format.wEffects & PFE_RTLPARA) ? ReadingOrder::rightToLeft : ReadingOrder::leftToRight;
    style.leftIndent = format.dxStartIndent + format.dxOffset;
    style.firstLineIndent = -format.dxOffset;
    style.rightIndent = format.dxRightIndent;
    switch (static_cast<SpacingRule>(format.bLineSpacingRule)) {
    case SpacingRule::single:
        style.lineSpacingType = LineSpacingType::multiple, style.lineSpacing = singleLineSpacing;
        break;
    case SpacingRule::oneAndHalf:
        style.lineSpacingType = LineSpacingType::multiple, style.lineSpacing = oneAndHalfLines;
        break;
    case SpacingRule::doubled:
        style.lineSpacingType = LineSpacingType::multiple, style.lineSpacing = doubleLines;
        break;
    case SpacingRule::atLeast:
    case SpacingRule::exactly:
        // Some controls keep the sign by which RTF tells an exact spacing from an "at least" one.
        style.lineSpacingType = LineSpacingType::exact, style.lineSpacing = std::abs(format.dyLineSpacing);
        break;
    case SpacingRule::multiple:
        style.lineSpacingType = LineSpacingType::multiple;
        style.lineSpacing = static_cast<std::int32_t>(format.dyLineSpacing * multiplePerTwentieth);
        break;
    default: return refused();
    }
    const std::optional<HorizontalAlignment> alignment = alignmentOf(format.wAlignment);
    if (!alignment)
        return refused();
    style.alignment = *alignment;
    for (SHORT index = 0; index < std::min<SHORT>(format.cTabCount, MAX_TAB_STOPS); ++index) {
        const LONG entry = format.rgxTabs[index];
        const std::optional<TabKind> kind = tabKindOf(entry >> tabAlignmentShift & tabAlignmentBits);
        if (!kind)
            return refused();
        paragraph.addTabStop(*kind, entry & tabPositionBits);
    }
    return Status::ok;
}

} // namespace

Status CSRichTextConverter::loadParagraphs(CSRichTextCtrl& control, const RDParagraphList& paragraphs)
{
    RETURN_IF_ERROR(requireTextDocument(control));
    const DWORD eventMask = control.getEventMask();
    control.setEventMask(eventMask & ~ENM_UPDATE);
    // The text goes in at the end; the selection stays where the user had it.
    const CHARRANGE selection = control.getSel();
    Status status = Status::ok;
    {
        const Frozen frozen(control);
        const ComPtr<ITextDocument> document = control.getTextDocument();
        bool first = true;
        for (const auto& paragraph : paragraphs.paragraphs()) {
            status = loadParagraph(control, *document, *paragraph, first);
            first = false;
            if (failed(status))
                break;
        }
    }
    control.setSel(selection.cpMin, selection.cpMax);
    control.setEventMask(eventMask);
    return status;
}

Status CSRichTextConverter::loadParagraph(CSRichTextCtrl& control, ITextDocument& document,
                                          const RDParagraph& paragraph, bool first)
{
    if (!first)
        RETURN_IF_ERROR(appendText(control, L"\r", nullptr));
    for (const auto& element : paragraph.elements()) {
        if (const auto* field = dynamic_cast<const RDFieldElement*>(element.get())) {
            RETURN_IF_ERROR(loadField(control, document, *field));
        } else if (const auto* text = dynamic_cast<const RDTextElement*>(element.get())) {
            CHARFORMAT2W format = runFormat(text->getFontColour(), text->getCharacterSpacing());
            RETURN_IF_ERROR(appendText(control, text->text(), &format));
        } else {
            return reportError(Status::notSupported);
        }
    }
    // The paragraph that the text ends in is the one just loaded.
    const long end = control.getTextLength();
    control.setSel(end, end);
    PARAFORMAT2 format = paragraphFormat(paragraph);
    return control.setParaFormat(format) ? Status::ok : refused();
}

Status CSRichTextConverter::loadField(CSRichTextCtrl& control, ITextDocument& document, const RDFieldElement& field)
{
    long end = 0;
    return placeField(control, control, document, field, control.getTextLength(), end);
}

Status CSRichTextConverter::placeField(CSRichTextCtrl& control, CSRichTextCtrl& table, ITextDocument& document,
                                       const RDFieldElement& field, long start, long& end)
{
    RDFieldDefinition* definition = field.getField();
    if (!definition)
        return reportError(Status::notSupported);
    const std::wstring key = table.registerField(*definition, field.getFieldFormat(), field.getFontColour());
    if (key.empty())
        return reportError(Status::notSupported);
    const std::wstring shown = L"{" + key + definition->getDisplayName() + L"}";
    CHARFORMAT2W format = runFormat(field.getFontColour(), field.getCharacterSpacing());
    RETURN_IF_ERROR(insertText(control, start, shown, &format));
    RETURN_IF_ERROR(hideKey(control, start + 1, static_cast<long>(key.size())));
    end = start + static_cast<long>(shown.size());
    // A field kept in another control's table is anchored there, once its text has reached that control.
    ComPtr<ITextRange> range;
    if (&table == &control && SUCCEEDED(document.Range(start + 1, end, range.put())))
        control.findField(key)->setRange(std::move(range));
    return Status::ok;
}

Status CSRichTextConverter::readParagraphs(RDParagraphList& paragraphs, CSRichTextCtrl& control)
{
    paragraphs.removeAllParagraphs();
    const ComPtr<ITextDocument> document = control.getTextDocument();
    if (!document)
        return reportError(Status::notSupported);
    const Frozen frozen(control);
    const CHARRANGE selection = control.getSel();
    const std::wstring text = control.getText();
    // Every kind of break ends a paragraph, so that no text after a line break within a paragraph is lost.
    Status status = Status::ok;
    for (std::size_t start = 0; start <= text.size() && succeeded(status);) {
        std::size_t end = start;
        while (end < text.size() && !endsParagraph(text[end]))
            ++end;
        RDParagraph& paragraph = paragraphs.appendParagraph(std::make_unique<RDParagraph>(&m_report));
        status = readParagraph(control, *document, text, static_cast<long>(start), static_cast<long>(end), paragraph);
        start = end + 1;
    }
    control.setSel(selection.cpMin, selection.cpMax);
    return status;
}

Status CSRichTextConverter::readParagraph(CSRichTextCtrl& control, ITextDocument& document, const std::wstring& text,
                                          long start, long end, RDParagraph& paragraph)
{
    RETURN_IF_ERROR(readParagraphFormat(control, start, paragraph));
    std::vector<Run> runs = runsBetween(control, document, start, end);
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const Run& run = runs[index];
        std::wstring runText =
            text.substr(static_cast<std::size_t>(run.start), static_cast<std::size_t>(run.end - run.start));
        const bool fieldFollows = !run.hidden() && !runText.empty() && runText.back() == L'{' &&
                                  index + 1 < runs.size() && runs[index + 1].hidden();
        if (!fieldFollows) {
            RETURN_IF_ERROR(appendRun(paragraph, std::move(runText), run.format));
            continue;
        }
        runText.pop_back();
        const Run& keyRun = runs[index + 1];
        const std::wstring key =
            text.substr(static_cast<std::size_t>(keyRun.start), static_cast<std::size_t>(keyRun.end - keyRun.start));
        const CSRichTextFieldEntry* entry = control.findField(key);
        if (!entry || !entry->getField())
            return reportError(Status::notSupported);
        if (!runText.empty())
            RETURN_IF_ERROR(appendRun(paragraph, std::move(runText), run.format));
        auto element =
            std::make_unique<RDFieldElement>(entry->getField(), entry->getFontColour(), entry->getFieldFormat());
        // The field's opening brace holds its character spacing, as the text around it does.
        element->setCharacterSpacing(run.format.sSpacing);
        paragraph.appendElement(std::move(element));
        // The field's name and its closing brace belong to the field; what follows them in the run is text.
        const std::size_t close = text.find(L'}', static_cast<std::size_t>(keyRun.end));
        const long after =
            close == std::wstring::npos || close >= static_cast<std::size_t>(end) ? end : static_cast<long>(close) + 1;
        // The run that holds the closing brace goes on after it, and may itself open the next field.
        std::size_t next = index + 2;
        while (next < runs.size() && runs[next].end <= after)
            ++next;
        if (next < runs.size() && runs[next].start < after)
            runs[next].start = after;
        index = next - 1;
    }
    if (paragraph.elements().empty()) {
        control.setSel(start, start);
        CHARFORMAT2W format{};
        control.getSelectionCharFormat(format);
        RETURN_IF_ERROR(appendRun(paragraph, {}, format));
    }
    return Status::ok;
}

Status CSRichTextConverter::appendRun(RDParagraph& paragraph, std::wstring text, const CHARFORMAT2W& format) const
{
    LogicalFont* font = nullptr;
    RETURN_IF_ERROR(readFont(format, font));
    paragraph.appendElement(std::make_unique<RDTextElement>(std::move(text), font, colourOf(format), format.sSpacing));
    return Status::ok;
}

Status CSRichTextConverter::readFont(const CHARFORMAT2W& format, LogicalFont*& font) const
{
    CSCharFormat wanted;
    wanted.mask = CSCharFormat::completeMask;
    wanted.faceName = format.szFaceName;
    wanted.pitchAndFamily = format.bPitchAndFamily;
    wanted.size = format.yHeight;
    wanted.weight = format.wWeight != 0 ? format.wWeight : (format.dwEffects & CFE_BOLD ? FW_BOLD : FW_NORMAL);
    wanted.effects = (format.dwEffects & CFE_ITALIC ? CSCharFormat::italicBit : 0) |
                     (format.dwEffects & CFE_UNDERLINE ? CSCharFormat::underlineBit : 0) |
                     (format.dwEffects & CFE_STRIKEOUT ? CSCharFormat::strikeOutBit : 0);
    font = m_report.getFontManager()->getFontForCharFormat(wanted);
    return font ? Status::ok : reportError(Status::memoryFull);
}

COLORREF CSRichTextConverter::colourOf(const CHARFORMAT2W& format)
{
    // An automatic colour is the text colour of the window, which a report shows as black.
    return format.dwEffects & CFE_AUTOCOLOR || format.crTextColor >= 0x1000000 ? 0 : format.crTextColor;
}

Status CSRichTextConverter::insertField(CSRichTextCtrl& control, RDFieldDefinition& field,
                                        const RDFieldFormat& fieldFormat, const RDFontColour* fontColour)
{
    return insertField(control, control, field, fieldFormat, fontColour);
}

Status CSRichTextConverter::insertField(CSRichTextCtrl& control, CSRichTextCtrl& table, RDFieldDefinition& field,
                                        const RDFieldFormat& fieldFormat, const RDFontColour* fontColour)
{
    const ComPtr<ITextDocument> document = control.getTextDocument();
    if (!document)
        return reportError(Status::notSupported);
    control.replaceSel(L"");
    const long start = control.getSel().cpMin;
    RDFontColour look;
    if (fontColour) {
        look = *fontColour;
    } else {
        // The field takes the look of the text where it goes.
        CHARFORMAT2W format{};
        control.getSelectionCharFormat(format);
        LogicalFont* font = nullptr;
        RETURN_IF_ERROR(readFont(format, font));
        look = RDFontColour(font, colourOf(format));
    }
    long end = start;
    RETURN_IF_ERROR(placeField(control, table, *document, RDFieldElement(&field, look, fieldFormat), start, end));
    control.setSel(start, end);
    return Status::ok;
}

Status CSRichTextConverter::interpretRtf(RDParagraphList& paragraphs, std::wstring_view text)
{
    if (!m_reader.getSafeHwnd()) {
        // Where no desktop window can have children (a process without a display), a window that only takes
        // messages reads just as well.
        if (!m_reader.create(GetDesktopWindow(), hiddenControlRect, ES_MULTILINE, converterControlId) &&
            !m_reader.create(HWND_MESSAGE, hiddenControlRect, ES_MULTILINE, converterControlId))
            return reportError(Status::memoryFull);
        CHARFORMAT2W regular{};
        regular.dwMask = CFM_FACE | CFM_SIZE | CFM_WEIGHT | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                         CFM_COLOR | CFM_CHARSET;
        std::wstring_view(defaultFace).copy(regular.szFaceName, LF_FACESIZE - 1);
        regular.yHeight = defaultSize;
        regular.wWeight = FW_NORMAL;
        regular.dwEffects = CFE_AUTOCOLOR;
        regular.bCharSet = DEFAULT_CHARSET;
        m_reader.setDefaultCharFormat(regular);
    }
    // A text that does not begin as RTF does is taken as plain text, as the control of Windows itself does; it goes
    // in as it is, in UTF-16.
    const bool isRtf = text.starts_with(L"{\\rtf") || text.starts_with(L"{\\urtf");
    const std::string bytes =
        isRtf ? withLineBreaksAsParagraphEnds(withFieldResults(rtfBytesOf(text)))
              : std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    if (isRtf && groupDepthOf(bytes) > deepestRtfGroup) {
        paragraphs.removeAllParagraphs();
        return reportError(StreamError::badVersion);
    }
    bool streamFailed = false;
    const long read = m_reader.streamIn(isRtf ? SF_RTF : SF_TEXT | SF_UNICODE, bytes, streamFailed);
    if (streamFailed && read == 0) {
        paragraphs.removeAllParagraphs();
        return reportError(StreamError::badVersion);
    }
    return readParagraphs(paragraphs, m_reader);
}

Status CSRichTextConverter::interpretHtml(RDParagraphList& paragraphs, std::wstring_view text, LogicalFont& defaultFont)
{
    return interpretHtmlText(m_report, paragraphs, text, defaultFont);
}

Status CSRichTextConverter::copyAllFormatted(const CSRichTextCtrl& from, CSRichTextCtrl& to)
{
    RETURN_IF_ERROR(requireTextDocument(from));
    RETURN_IF_ERROR(requireTextDocument(to));
    const CHARRANGE selection = from.getSel();
    bool streamFailed = false;
    to.streamIn(SF_RTF, from.streamOut(SF_RTF), streamFailed);
    if (streamFailed)
        return refused();
    to.setSel(selection.cpMin, selection.cpMax);
    return Status::ok;
}

Status CSRichTextConverter::copySelectionFormatted(const CSRichTextCtrl& from, CSRichTextCtrl& to)
{
    RETURN_IF_ERROR(requireTextDocument(from));
    RETURN_IF_ERROR(requireTextDocument(to));
    const long lengthBefore = to.getTextLength();
    const CHARRANGE target = to.getSel();
    bool streamFailed = false;
    to.streamIn(SF_RTF | SFF_SELECTION, from.streamOut(SF_RTF | SFF_SELECTION), streamFailed);
    if (streamFailed)
        return refused();
    // What was selected has given way to what was inserted.
    const long end = target.cpMin + (to.getTextLength() - (lengthBefore - (target.cpMax - target.cpMin)));
    to.setSel(end, end);
    return Status::ok;
}

} // namespace zentyr
