// Asks which property of an object, section or area a new formatting formula is for: the list holds the properties of
// the target that can take a formula and have none yet, as the kind of target, the kind of object and the value type
// of the field it shows allow them.
//
//     VNewFormattingFormulaDialog ask(parent, FormattingTarget::of(object), existingNames);
//     if (ask.doModal() == IDOK) createFormattingFormula(fields, {}, ask.resultKind(), ask.property(), &object);
//
// `formattingCandidates` is the list itself, in the dialog's order, for whoever needs it without the window.
#pragma once

#include "formula/FormatPropertyId.h"
#include "ui/dialogs/CSResizeDialog.h"

#include <string>
#include <vector>

namespace zentyr {
class RDArea;
class RDReportObject;
class RDSection;
} // namespace zentyr

namespace zentyr::ui {

/// What a formatting formula formats: one of the three.
struct FormattingTarget
{
    RDArea* area = nullptr;
    RDSection* section = nullptr;
    RDReportObject* object = nullptr;
};

/// The properties of the target that may take a formatting formula, in the order that the dialog lists them.
std::vector<FormatPropertyId> formattingCandidates(const FormattingTarget& target);

class VNewFormattingFormulaDialog final : public CSResizeDialog
{
public:
    /// `existingNames` are the names of the formatting formulas that the target has already.
    VNewFormattingFormulaDialog(HWND parent, FormattingTarget target, std::vector<std::wstring> existingNames);

    /// After OK: the property chosen and the result its formula must give.
    FormatPropertyId property() const { return m_property; }
    FormulaResultKind resultKind() const { return m_resultKind; }

protected:
    BOOL onInitDialog() override;
    void onOK() override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void enableOK() const;

    FormattingTarget m_target;
    std::vector<std::wstring> m_existingNames;
    FormatPropertyId m_property = FormatPropertyId::none;
    FormulaResultKind m_resultKind = FormulaResultKind::none;
};

} // namespace zentyr::ui
