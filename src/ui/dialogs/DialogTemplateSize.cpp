/*
 * Works out a template's pixel size without making the dialog. The template's measures give its
 * font and its size in dialog units; the font is measured on the screen's device context, and the
 * two base units found there scale the width and height. Where the font cannot be measured, the
 * system's base units stand in.
 */
#include "ui/dialogs/DialogTemplateSize.h"

#include "framework/Handles.h"
#include "support/system/DialogTemplate.h"

namespace zentyr::ui {

namespace {

// A dialog unit is a quarter of the font's average character width and an eighth of its height.
constexpr int horizontalUnitsPerCharacter = 4;
constexpr int verticalUnitsPerCharacter = 8;
constexpr int pointsPerInch = 72;
constexpr wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int lettersOfEachCase = 26;

struct BaseUnits
{
    int x;
    int y;
};

BaseUnits fontBaseUnits(const DialogTemplateMeasures& measures)
{
    const LONG systemUnits = GetDialogBaseUnits();
    const BaseUnits system{LOWORD(systemUnits), HIWORD(systemUnits)};
    if (measures.face.empty())
        return system;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return system;
    LOGFONTW description{};
    // A negative height asks for the character height without internal leading: 8 points at 96
    // dots an inch give -11.
    description.lfHeight = -MulDiv(measures.pointSize, GetDeviceCaps(screen, LOGPIXELSY), pointsPerInch);
    description.lfWeight = measures.weight;
    description.lfItalic = measures.italic;
    description.lfCharSet = measures.charSet;
    measures.face.copy(description.lfFaceName, LF_FACESIZE - 1);
    const FontHandle font(CreateFontIndirectW(&description));
    BaseUnits units = system;
    if (font) {
        HGDIOBJ previous = SelectObject(screen, font.get());
        TEXTMETRICW metrics{};
        SIZE extent{};
        // This is the average letter width, rounded: an extent of 338 over 52 letters is 6.5, and
        // (13 + 1) / 2 gives 7.
        if (GetTextMetricsW(screen, &metrics) &&
            GetTextExtentPoint32W(screen, alphabet, 2 * lettersOfEachCase, &extent))
            units = {(extent.cx / lettersOfEachCase + 1) / 2, metrics.tmHeight};
        // A font must not be deleted while it is selected, so the old one returns before `font`
        // goes out of scope.
        SelectObject(screen, previous);
    }
    ReleaseDC(nullptr, screen);
    return units;
}

} // namespace

std::optional<SIZE> dialogTemplatePixels(std::span<const std::byte> dialogTemplate)
{
    const auto measures = readDialogTemplateMeasures(dialogTemplate);
    if (!measures)
        return std::nullopt;
    const BaseUnits units = fontBaseUnits(*measures);
    return SIZE{MulDiv(measures->width, units.x, horizontalUnitsPerCharacter),
                MulDiv(measures->height, units.y, verticalUnitsPerCharacter)};
}

} // namespace zentyr::ui
