// The "Fonts" page of the program's Options sheet: the font and colour that each kind of new report object gets, each
// edited in the font dialog with a colour, which offers the faces and sizes of the default printer. The page works on
// copies: the sheet fills them (`loadFromOptions`) before it shows and writes them back (`storeToOptions`) after OK,
// so that Cancel on the sheet leaves every font as it was.
//
//     VDefaultFontsPage page;
//     page.loadFromOptions();
//     ... the sheet runs, OK ...
//     page.storeToOptions();
#pragma once

#include "model/NewObjectOptions.h"
#include "ui/dialogs/CSPropertySheet.h"

#include <array>
#include <memory>

namespace zentyr {
class Printer;
}

namespace zentyr::ui {

class VDefaultFontsPage final : public CSPropertyPage
{
public:
    VDefaultFontsPage();
    ~VDefaultFontsPage() override;

    void loadFromOptions();
    void storeToOptions() const;

    /// The working copies of a kind.
    const LOGFONTW& font(NewObjectFontKind kind) const { return m_fonts.at(static_cast<std::size_t>(kind)); }
    COLORREF colour(NewObjectFontKind kind) const { return m_colours.at(static_cast<std::size_t>(kind)); }

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    static constexpr std::size_t kindCount = 6;

    void editFont(NewObjectFontKind kind);

    std::array<LOGFONTW, kindCount> m_fonts{};
    std::array<COLORREF, kindCount> m_colours{};
    std::unique_ptr<Printer> m_printer; ///< Made on the first button pressed.
};

} // namespace zentyr::ui
