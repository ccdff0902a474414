/*
 * Writes UTF-8 texts to a device context as characters, each through a GDI font made for it and
 * deleted straight after. The context's state is saved before the first text and restored after
 * the last, so the mode, alignment and colours set in between do not reach the caller.
 */
#include "framework/MetafileTexts.h"

#include "framework/KeptFonts.h"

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
        // The size is passed, so the count includes no terminating zero. An empty text gives 0 and
        // is skipped.
        if (length <= 0)
            continue;
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, each.text.data(), static_cast<int>(each.text.size()), wide.data(), length);
        // Escapement in tenths of a degree, counter-clockwise.
        const int turn = static_cast<int>(std::lround(-each.angle * 1800 / std::numbers::pi));
        LOGFONTW described{};
        // A negative height asks for the em height, not the cell height: size 12.4 gives -12, and
        // a tiny size still gives -1, since 0 would mean a default height. A quarter turn
        // clockwise (pi/2) makes `turn` -900.
        described.lfHeight = -std::max(1, static_cast<int>(std::lround(each.size)));
        described.lfEscapement = turn;
        described.lfOrientation = turn;
        described.lfWeight = each.bold ? FW_BOLD : FW_NORMAL;
        described.lfCharSet = DEFAULT_CHARSET;
        described.lfOutPrecision = OUT_TT_ONLY_PRECIS;
        described.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        described.lfQuality = ANTIALIASED_QUALITY;
        described.lfPitchAndFamily = DEFAULT_PITCH;
        lstrcpynW(described.lfFaceName, each.face.empty() ? face : each.face.c_str(), LF_FACESIZE);
        // Every chart writes its texts in the same few fonts: they stay loaded from one to the next.
        keepFontLoaded(described);
        const HFONT font = CreateFontIndirectW(&described);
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
