// The base of the designer's plain dialogs.
//
// It adds one thing to `Dialog`: with visual styles, a dialog that has controls standing on a tab control paints them
// over the themed tab pane rather than the plain dialog colour. A derived dialog opts in by naming the tab control,
// the static texts on it and the buttons on it (lists ended by 0, constant data of the derived class). Each button gets
// a pattern brush cut from the pane behind it; the static texts are drawn transparent. Without visual styles, or when
// any piece is missing, the dialog keeps the plain colours and nothing is reported.
#pragma once

#include "framework/Handles.h"
#include "ui/dialogs/Dialog.h"

#include <vector>

namespace zentyr::ui {

class CSDialog : public Dialog
{
public:
    CSDialog(unsigned templateId, HWND parent) : Dialog(templateId, parent) {}
    CSDialog(const DLGTEMPLATE* dialogTemplate, HWND parent) : Dialog(dialogTemplate, parent) {}

    bool isThemed() const { return m_themed; }
    /// One brush a button of `getTabButtonIds`, in order (an entry may be empty); empty when none were made.
    const std::vector<BrushHandle>& tabBrushes() const { return m_tabBrushes; }

protected:
    virtual unsigned getTabControlId() const { return 0; }
    virtual const unsigned* getTabStaticIds() const { return nullptr; }
    virtual const unsigned* getTabButtonIds() const { return nullptr; }

    BOOL onInitDialog() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    /// The colour answer for a control: what the plain dialog gives unless the control stands on the tab pane.
    HBRUSH answerControlColour(HDC dc, HWND control, HBRUSH plainAnswer) const;

private:
    void buildTabBrushes();
    BrushHandle brushForControl(HWND control, HWND tabControl, HDC pane) const;

    std::vector<BrushHandle> m_tabBrushes;
    bool m_themed = false;
};

bool listHoldsId(const unsigned* ids, unsigned id);

} // namespace zentyr::ui
