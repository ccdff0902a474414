// The texts that an enhanced metafile writes as characters, each with the face and the height of the font it is
// written in.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace zentyr::test {

struct FacedText
{
    std::wstring text;
    std::wstring face;
    /// The font's height in the metafile's units, as its record gives it, without its sign.
    long height = 0;
};

inline std::vector<FacedText> textsWithFaces(HENHMETAFILE picture)
{
    struct Reading
    {
        std::map<DWORD, LOGFONTW> fonts; // by the metafile's handle of each
        LOGFONTW font{};
        std::vector<FacedText> texts;
    } reading;
    EnumEnhMetaFile(
        nullptr, picture,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) CALLBACK -> int {
            Reading& reading = *reinterpret_cast<Reading*>(data);
            if (record->iType == EMR_EXTCREATEFONTINDIRECTW) {
                const auto* font = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
                reading.fonts[font->ihFont] = font->elfw.elfLogFont;
            } else if (record->iType == EMR_SELECTOBJECT) {
                const auto found = reading.fonts.find(reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject);
                if (found != reading.fonts.end())
                    reading.font = found->second;
            } else if (record->iType == EMR_EXTTEXTOUTW) {
                const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
                if (!(text->emrtext.fOptions & ETO_GLYPH_INDEX))
                    reading.texts.push_back(
                        {std::wstring(reinterpret_cast<const wchar_t*>(reinterpret_cast<const char*>(record) +
                                                                       text->emrtext.offString),
                                      text->emrtext.nChars),
                         reading.font.lfFaceName, std::labs(reading.font.lfHeight)});
            }
            return 1;
        },
        &reading, nullptr);
    return reading.texts;
}

} // namespace zentyr::test
