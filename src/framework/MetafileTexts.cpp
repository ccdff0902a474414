#include "framework/MetafileTexts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zentyr {

bool isMetafileContext(HDC dc)
{
    const DWORD type = GetObjectType(dc);
    return type == OBJ_ENHMETADC || type == OBJ_METADC;
}

void writeMetafileTexts(HDC dc, std::span<const MetafileText> texts, const wchar_t* face)
{
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    for (const MetafileText& each : texts) {
        const int length =
            MultiByteToWideChar(CP_UTF8, 0, each.text.data(), static_cast<int>(each.text.size()), nullptr, 0);
        if (length <= 0)
            continue;
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, each.text.data(), static_cast<int>(each.text.size()), wide.data(), length);
        // Escapement in tenths of a degree, counter-clockwise.
        const int turn = static_cast<int>(std::lround(-each.angle * 1800 / std::numbers::pi));
        const HFONT font = CreateFontW(-std::max(1, static_cast<int>(std::lround(each.size))), 0, turn, turn,
                                       each.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                                       each.face.empty() ? face : each.face.c_str());
        const HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, each.colour);
        ExtTextOutW(dc, static_cast<int>(std::lround(each.x)), static_cast<int>(std::lround(each.y)), 0, nullptr,
                    wide.data(), static_cast<UINT>(length), nullptr);
        SelectObject(dc, old);
        DeleteObject(font);
    }
    RestoreDC(dc, saved);
}

} // namespace zentyr
