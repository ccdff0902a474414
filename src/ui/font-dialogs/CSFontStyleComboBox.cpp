/*
 * Fills a combo box with the styles of one face and carries the chosen style to and from a
 * character format. The box itself is the only store: the weight and slant are packed into each
 * item's data and unpacked again on every read. fillStyles gathers the styles through a GDI
 * enumeration and hands them to insertStyle, which keeps the list sorted by weight. selectStyle
 * depends on that order, because it takes the first item heavy enough and then looks only at its
 * neighbours of the same weight.
 */
#include "ui/font-dialogs/CSFontStyleComboBox.h"

#include "framework/ResourceStrings.h"
#include "formats/highlighting/HighlightingMessages.h"

#include <vector>

namespace zentyr::ui {
namespace {

// Lies just above weightMask, so the two never overlap: bold italic is stored as 0x102BC, which is
// 700 (0x2BC) plus the flag.
constexpr LPARAM italicFlag = 0x10000;
constexpr int weightMask = 0xFFFF;
constexpr int regularWeight = FW_NORMAL;
constexpr int boldWeight = FW_BOLD;

struct FoundStyle
{
    std::wstring name;
    int weight;
    bool italic;
};

// Travels through the enumeration's LPARAM: the type to accept goes in, the styles found come out.
struct StyleSearch
{
    DWORD type;
    std::vector<FoundStyle> styles;
};

// Returns 1 for a skipped font too, since 0 would end the enumeration.
int CALLBACK collectStyle(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM search)
{
    auto& found = *reinterpret_cast<StyleSearch*>(search);
    // The three low bits are the raster, device and TrueType flags. They must match exactly, so a
    // font of the same name but of another type adds no styles.
    if ((type & 0x7) != found.type)
        return 1;
    // GDI passes a larger record that begins with the LOGFONTW, and the style name is found only
    // there.
    const auto& full = *reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    found.styles.push_back({full.elfStyle, static_cast<int>(font->lfWeight), font->lfItalic != 0});
    return 1;
}

// Names a style by two weights alone: up to 400 counts as regular and anything heavier as bold, so
// 500 upright gets the bold name.
StringId standardName(int weight, bool italic)
{
    if (weight <= regularWeight)
        return italic ? HighlightingText::italicFontStyle : HighlightingText::regularFontStyle;
    return italic ? HighlightingText::boldItalicFontStyle : HighlightingText::boldFontStyle;
}

int weightOf(LRESULT data)
{
    return static_cast<int>(data & weightMask);
}

bool italicOf(LRESULT data)
{
    return (data & italicFlag) != 0;
}

} // namespace

void CSFontStyleComboBox::insertStyle(const std::wstring& name, int weight, bool italic) const
{
    const auto count = static_cast<int>(SendMessageW(m_box, CB_GETCOUNT, 0, 0));
    // The first style of a name wins. The enumeration asks for every character set and can report
    // one style several times, which would otherwise repeat it in the list.
    if (SendMessageW(m_box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str())) >= 0)
        return;
    int at = count;
    for (int index = 0; index < count; ++index) {
        const LRESULT data = SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        const int itemWeight = weightOf(data);
        // An upright style goes before all items of its weight, an italic one after the uprights
        // but before the first italic. With 400, 400 italic and 700 in the list, another 400
        // italic goes in at index 1.
        if (itemWeight > weight || (itemWeight == weight && !italic) ||
            (itemWeight == weight && italic && italicOf(data))) {
            at = index;
            break;
        }
    }
    // CB_INSERTSTRING keeps the given position even in a sorted box, which CB_ADDSTRING would not.
    const auto index =
        SendMessageW(m_box, CB_INSERTSTRING, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0)
        SendMessageW(m_box, CB_SETITEMDATA, static_cast<WPARAM>(index), weight | (italic ? italicFlag : 0));
}

void CSFontStyleComboBox::fillStyles(HDC device, const std::wstring& face, DWORD fontType) const
{
    int weight = regularWeight;
    bool italic = false;
    // Read before the reset, which also drops the selection; the style is chosen again at the end
    // from the new face's list.
    const bool chosen = getSelectedStyle(weight, italic);
    SendMessageW(m_box, CB_RESETCONTENT, 0, 0);
    StyleSearch search{fontType & 0x7, {}};
    // The length must stay below LF_FACESIZE to leave room for the terminating null, which the
    // zeroed record supplies. A face that is only a raster font is not enumerated and ends up with
    // the standard styles.
    if (device && (fontType & (DEVICE_FONTTYPE | TRUETYPE_FONTTYPE)) && !face.empty() && face.size() < LF_FACESIZE) {
        LOGFONTW wanted{};
        wanted.lfCharSet = DEFAULT_CHARSET;
        face.copy(wanted.lfFaceName, face.size());
        EnumFontFamiliesExW(device, &wanted, &collectStyle, reinterpret_cast<LPARAM>(&search), 0);
    }
    for (const FoundStyle& style : search.styles)
        insertStyle(style.name.empty() ? loadString(standardName(style.weight, style.italic)) : style.name,
                    style.weight, style.italic);
    const auto count = SendMessageW(m_box, CB_GETCOUNT, 0, 0);
    const LRESULT first = count > 0 ? SendMessageW(m_box, CB_GETITEMDATA, 0, 0) : 0;
    // A single style counts as "only regular" when it is upright and no heavier than 400; a face
    // with just a bold style keeps its own list.
    const bool onlyRegular = count == 1 && weightOf(first) <= regularWeight && !italicOf(first);
    if (count == 0 || onlyRegular) {
        SendMessageW(m_box, CB_RESETCONTENT, 0, 0);
        for (const auto& [styleWeight, styleItalic] :
             {std::pair{regularWeight, false}, {regularWeight, true}, {boldWeight, false}, {boldWeight, true}}) {
            const std::wstring name = loadString(standardName(styleWeight, styleItalic));
            const auto index = SendMessageW(m_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            SendMessageW(m_box, CB_SETITEMDATA, static_cast<WPARAM>(index),
                         styleWeight | (styleItalic ? italicFlag : 0));
        }
    }
    if (chosen)
        selectStyle(weight, italic);
}

// Asked for 600 italic in a list of 400, 400 italic, 700 and 700 italic, the first loop stops at
// 700 and the second moves on to 700 italic.
void CSFontStyleComboBox::selectStyle(int weight, bool italic) const
{
    const auto count = static_cast<int>(SendMessageW(m_box, CB_GETCOUNT, 0, 0));
    if (count <= 0)
        return;
    int target = count - 1;
    for (int index = 0; index < count; ++index)
        if (weightOf(SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0)) >= weight) {
            target = index;
            break;
        }
    const int targetWeight = weightOf(SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(target), 0));
    // Stays the answer when no item of that weight has the wanted slant, so weight takes
    // precedence over slant.
    int chosen = target;
    for (int index = target; index < count; ++index) {
        const LRESULT data = SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        if (weightOf(data) != targetWeight)
            break;
        if (italicOf(data) == italic) {
            chosen = index;
            break;
        }
    }
    SendMessageW(m_box, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

bool CSFontStyleComboBox::getSelectedStyle(int& weight, bool& italic) const
{
    const auto index = SendMessageW(m_box, CB_GETCURSEL, 0, 0);
    // Set before the check, so that the caller has usable values even when the result is false.
    weight = regularWeight;
    italic = false;
    if (index < 0)
        return false;
    const LRESULT data = SendMessageW(m_box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    weight = weightOf(data);
    italic = italicOf(data);
    return true;
}

void CSFontStyleComboBox::getStyleInto(CSCharFormat& format) const
{
    int weight = regularWeight;
    bool italic = false;
    // The result is not needed: with nothing chosen, the regular upright defaults are written.
    getSelectedStyle(weight, italic);
    format.mask |= CSCharFormat::boldBit | CSCharFormat::italicBit;
    format.effects = italic ? format.effects | CSCharFormat::italicBit : format.effects & ~CSCharFormat::italicBit;
    format.weight = weight;
}

void CSFontStyleComboBox::setStyleFrom(const CSCharFormat& format) const
{
    // A mask that lacks either bit means the style is not known as a whole, so the selection is
    // cleared instead of showing half a style.
    constexpr std::uint32_t both = CSCharFormat::boldBit | CSCharFormat::italicBit;
    if ((format.mask & both) == both)
        selectStyle(format.weight, (format.effects & CSCharFormat::italicBit) != 0);
    else
        SendMessageW(m_box, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

} // namespace zentyr::ui
