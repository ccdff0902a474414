/*
 * Finds the font in a dialog template, reads the template's measures, and makes a copy that uses
 * the system's dialog font. The bytes are first copied into words, with a zero byte added if their
 * number is odd. findFont then walks the fields of varying length to the font, and replaceFont
 * rebuilds the words around that place. The indexing after findFont relies on its success, which
 * proves that the header and the font lie within the words.
 */
#include "support/system/DialogTemplate.h"

#include "framework/Handles.h"
#include "framework/ResourceStrings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zentyr {

namespace {

// A template is a run of 16-bit words: a fixed header; the menu, class and title; with DS_SETFONT the font's numbers
// and face; then, from the next 32-bit boundary, the controls. Positions and lengths here count words.
using Words = std::wstring;

struct TemplateKind
{
    std::size_t headerLength;
    std::size_t stylePosition;
    std::size_t fontNumbers; ///< The point size; in an extended template also weight, italic and character set.
};

// The low word of the style, which holds DS_SETFONT, is word 0 of a plain header. In an extended
// one the version, signature, help id and extended style come first: 1 + 1 + 2 + 2 = 6.
constexpr TemplateKind plainTemplate{9, 0, 1};
constexpr TemplateKind extendedTemplate{13, 6, 3};
constexpr std::size_t signaturePosition = 1;
constexpr wchar_t extendedSignature = 0xFFFF;

/// In place of a name, says that a one-word number follows.
constexpr wchar_t ordinalMark = 0xFFFF;

constexpr std::wstring_view stockFaces[] = {L"MS Shell Dlg", L"MS Sans Serif", L"Helv"};
constexpr std::uint16_t stockPointSize = 8;

struct FontPlace
{
    TemplateKind kind;
    std::size_t start;
    std::size_t end; ///< Equal to `start` when there is no font.
};

std::size_t roundUpToEven(std::size_t position)
{
    return position + position % 2;
}

bool skipText(const Words& words, std::size_t& position)
{
    // With no terminator left, find gives npos and position wraps to 0, so it must not be used
    // after false.
    const std::size_t terminator = words.find(L'\0', position);
    position = terminator + 1;
    return terminator != Words::npos;
}

bool skipNameOrOrdinal(const Words& words, std::size_t& position)
{
    if (position >= words.size() || words[position] != ordinalMark)
        return skipText(words, position);
    // This may step past the end of a truncated template; the skip of the title then finds no
    // terminator and fails.
    position += 2;
    return true;
}

std::optional<FontPlace> findFont(const Words& words)
{
    if (words.size() <= signaturePosition)
        return std::nullopt;
    const TemplateKind kind = words[signaturePosition] == extendedSignature ? extendedTemplate : plainTemplate;
    std::size_t start = kind.headerLength;
    if (!skipNameOrOrdinal(words, start) || !skipNameOrOrdinal(words, start) || !skipText(words, start))
        return std::nullopt;
    if ((words[kind.stylePosition] & DS_SETFONT) == 0)
        return FontPlace{kind, start, start};

    std::size_t end = start + kind.fontNumbers;
    return skipText(words, end) ? std::optional(FontPlace{kind, start, end}) : std::nullopt;
}

Words replaceFont(const Words& words, const FontPlace& place, std::wstring_view face, std::uint16_t pointSize)
{
    // Without a font the copy stops at start, and the resize adds the font's numbers as zeros.
    // With one, an extended template keeps its weight, italic and character set.
    Words result = words.substr(0, std::min(place.end, place.start + place.kind.fontNumbers));
    result.resize(place.start + place.kind.fontNumbers);
    result[place.kind.stylePosition] |= DS_SETFONT;
    result[place.start] = pointSize;
    result.append(face).push_back(L'\0');
    // The controls begin on an even word before and after. In a plain template without a font,
    // with start at 15 and the face "System", 15 + 1 + 7 = 23 words are padded to 24, and the
    // controls are taken from word 16.
    result.resize(roundUpToEven(result.size()));
    return result.append(words, std::min(words.size(), roundUpToEven(place.end)));
}

} // namespace

std::span<const std::byte> loadDialogTemplate(std::uint16_t id)
{
    const HMODULE module = resourceModule();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG);
    const void* data = resource ? LockResource(LoadResource(module, resource)) : nullptr;
    // The span views the module's own memory, so it lasts while the module stays loaded; it is
    // empty when the resource is not found.
    return {static_cast<const std::byte*>(data), data ? SizeofResource(module, resource) : 0};
}

std::optional<DialogTemplateMeasures> readDialogTemplateMeasures(std::span<const std::byte> dialogTemplate)
{
    // The width and height are the last two words of the fixed header of either kind of template.
    Words words(roundUpToEven(dialogTemplate.size()) / sizeof(wchar_t), L'\0');
    std::ranges::copy(dialogTemplate, reinterpret_cast<std::byte*>(words.data()));
    const auto place = findFont(words);
    if (!place)
        return std::nullopt;
    DialogTemplateMeasures measures;
    measures.width = static_cast<std::int16_t>(words[place->kind.headerLength - 2]);
    measures.height = static_cast<std::int16_t>(words[place->kind.headerLength - 1]);
    if (place->end == place->start)
        return measures;
    measures.pointSize = words[place->start];
    if (place->kind.fontNumbers == extendedTemplate.fontNumbers) {
        // The third number packs the italic flag into its low byte and the character set into its
        // high byte.
        measures.weight = words[place->start + 1];
        measures.italic = (words[place->start + 2] & 0xFF) != 0;
        measures.charSet = static_cast<std::uint8_t>(words[place->start + 2] >> 8);
    }
    measures.face = &words[place->start + place->kind.fontNumbers];
    return measures;
}

SystemDialogFont SystemDialogFont::current()
{
    constexpr int pointsPerInch = 72;
    SystemDialogFont font{L"System", 10, GetSystemMetrics(SM_DBCSENABLED) != 0};
    LOGFONTW description{};
    const WindowDc screen;
    if (screen && GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof description, &description) != 0) {
        font.face = description.lfFaceName;
        // Pixels become points, rounded: a height of 11 at 96 pixels an inch is 11 * 72 / 96 =
        // 8.25, so 8.
        font.pointSize = static_cast<std::uint16_t>(
            MulDiv(std::abs(description.lfHeight), pointsPerInch, GetDeviceCaps(screen.get(), LOGPIXELSY)));
    }
    return font;
}

std::optional<std::vector<std::byte>> adaptDialogTemplateFont(std::span<const std::byte> dialogTemplate,
                                                              const SystemDialogFont& systemFont)
{
    Words words(roundUpToEven(dialogTemplate.size()) / sizeof(wchar_t), L'\0');
    std::ranges::copy(dialogTemplate, reinterpret_cast<std::byte*>(words.data()));
    const auto place = findFont(words);
    if (!place)
        return std::nullopt;

    std::uint16_t pointSize = systemFont.pointSize;
    if (place->end != place->start) {
        const std::wstring_view face = &words[place->start + place->kind.fontNumbers];
        // A template with a font of its own is adapted only on a double-byte system, and only if
        // it names a stock face in exactly this spelling. One without a font is adapted on any
        // system.
        if (!systemFont.isDoubleByte || std::ranges::count(stockFaces, face) == 0)
            return std::nullopt;
        // Only the stock size gives way to the system's: where that is 9, a template's 8 becomes 9
        // and its 10 stays 10.
        if (words[place->start] != stockPointSize)
            pointSize = words[place->start];
    }

    const Words adapted = replaceFont(words, *place, systemFont.face, pointSize);
    const auto bytes = std::as_bytes(std::span(adapted));
    return std::vector(bytes.begin(), bytes.end());
}

} // namespace zentyr
