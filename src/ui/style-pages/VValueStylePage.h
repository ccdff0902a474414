// What the Number and the Date and Time pages of the Format Editor share: a list of predefined styles with a "Custom
// Style" entry, the entry of the style that the edited formats are, chosen again each time the page is shown, and the
// warning that choosing a style drops the formats' condition formulas.
//
// The derived page fills the list, finds and applies its styles, and keeps the copies of its formats that the custom
// entry gives back:
//
//     int findEntry() const override { return entryOfStyle(m_styles.findStyle(...)); }
//     void applyEntry(int entry) override { m_styles.applyStyle(...); }
#pragma once

#include "ui/format-dialogs/VObjectPropertySheet.h"

namespace zentyr::ui {

class VValueStylePage : public VFormatEditorPage
{
public:
    VValueStylePage(VObjectPropertySheet& sheet, unsigned templateId) : VFormatEditorPage(sheet, templateId) {}

protected:
    /// Adds the predefined entries; their count is the index of the custom entry.
    virtual int fillList() = 0;
    /// The entry of the style that the formats are: customStyleIndex or undeterminedStyleIndex for none.
    virtual int findEntry() const = 0;
    virtual void applyEntry(int entry) = 0;
    virtual void saveCopies() = 0;
    virtual void restoreCopies() = 0;
    virtual bool formatsHaveFormulas() const = 0;
    /// Shows the formats in the page's other controls.
    virtual void showFormats() {}

    BOOL onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    /// A control of the derived page; the list, the button and the sample are the base's.
    virtual void onControl(int id, int code);

    void selectMatchingEntry();
    /// Shows the custom style sheet of the formats, which changes them in place.
    virtual void runCustomSheet() = 0;
    void redrawSample();
    void noteFormulasAtStart() { m_hasFormulas = formatsHaveFormulas(); }

private:
    void onEntryChosen();
    void onCustomize();

    int m_customIndex = 0;
    bool m_hasFormulas = false;
    bool m_warnFormulas = false;
};

} // namespace zentyr::ui
