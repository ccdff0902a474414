// The Font page of the Format Editor's text and field sheets: one character format (face, style, size, strikeout,
// underline), a text colour, the character spacing and the six condition formulas of the state's font and colour,
// with a sample. What a selection does not share starts blank (an empty face or size, no style, a three-state box, no
// colour, an empty spacing) and stays so unless the user sets it. The face and size lists are those of the report's
// printer.
//
//     VFontFormatPage font(sheet);
//     font.initFont(state, fields, fontManager, printerDc, {colour, charFormat, spacing});
//     ... after OK: const FontPageValues values = font.values();
#pragma once

#include "support/strings/CSCharFormat.h"
#include "ui/controls/colour/CColourPicker.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include <cstdint>
#include <string>

namespace zentyr {
class FontManager;
}

namespace zentyr::ui {

class CSFontNameComboBox;

/// A colour that is mixed over a selection (the picker shows it as no colour), and a spacing that is.
inline constexpr COLORREF mixedColour = noPickerColour;
inline constexpr std::int32_t mixedSpacing = static_cast<std::int32_t>(0x80000000);

struct FontPageValues
{
    COLORREF colour = RGB(0, 0, 0);
    /// Its mask marks what the objects share, and what the user set.
    CSCharFormat charFormat;
    /// Twips.
    std::int32_t spacing = 0;
};

class VFontFormatPage final : public VFormatEditorPage
{
public:
    explicit VFontFormatPage(VObjectPropertySheet& sheet);

    /// `fields` null shows no formula buttons; `printerDc` null lists no faces or sizes.
    void initFont(VFormatObjectState* state, RDFieldManager* fields, FontManager* fonts, HDC printerDc,
                  const FontPageValues& values);
    const FontPageValues& values() const { return m_values; }
    /// Whether the page was ever shown.
    bool wasInitialised() const { return m_initialised; }

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void loadControls();
    void fillFaceLists();
    /// The format takes the listed face with its character set.
    void takeFace(const CSFontNameComboBox& faces, const std::wstring& face);
    void onControl(int id, int code);
    /// The size that the size box tells after each edit and choice, in twips, or emptySize.
    void onSizeChanged(std::int32_t size);
    void onSizeListOpened();
    /// Tells the user when the size is not one that a font can have.
    bool refusesSize(std::int32_t size) const;
    void onEffectClicked(int id, std::uint32_t bit);
    void updateSample();
    void editFormula(int buttonId);
    void showFormulaButtons();

    FontManager* m_fonts = nullptr;
    HDC m_printerDc = nullptr;
    FontPageValues m_values;
    /// Points, one decimal; blank when mixed or not set.
    double m_spacingPoints = 0;
    bool m_spacingBlank = false;
    bool m_initialised = false;
    FormatControls m_formulas;
    CColourPicker m_colourPicker;
};

} // namespace zentyr::ui
