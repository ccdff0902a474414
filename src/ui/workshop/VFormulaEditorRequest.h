// What a caller asks of the formula workshop: the formula, custom function or SQL expression to open, the report's
// field manager, and how to open it. The caller builds it, hands it to `editFormulaInWorkshop` and reads `formula`
// back afterwards: for a formatting formula that did not exist yet, the workshop makes it and stores it there.
//
//     VFormulaEditorRequest request(formula, fields, page.handle(), true, false);
//     request.format = {FormulaResultKind::boolean, FormatPropertyId::suppress, shownField};
//     request.formulaOwner = &object;
//     editFormulaInWorkshop(request);
//     slot.set(static_cast<RDFormulaFieldDefinition*>(request.formula));   // one use counted for the caller
//
// The request only names the objects it carries: they belong to the report, which outlives the call.
#pragma once

#include "formula/FormatPropertyId.h"
#include "support/errors/CSErrorInfo.h"

#include <windows.h>

#include <string>

namespace zentyr {
class CSObject;
class RDFieldDefinition;
class RDFieldManager;
class RDReportAlert;
} // namespace zentyr

namespace zentyr::ui {

/// The property that a formatting formula formats; a request with a result kind is a format request.
struct FormatFormulaArgs
{
    FormulaResultKind resultKind = FormulaResultKind::none;
    FormatPropertyId property = FormatPropertyId::none;
    /// The field that the formatted object shows, or null.
    RDFieldDefinition* shownField = nullptr;
};

struct VFormulaEditorRequest
{
    VFormulaEditorRequest(RDFieldDefinition* formulaToEdit, RDFieldManager* fields, HWND parent, bool single = false,
                          bool expert = false)
        : formula(formulaToEdit),
          fieldManager(fields),
          parentWindow(parent),
          preferExpert(expert),
          singleFormula(single)
    {}

    bool isFormatRequest() const { return format.resultKind != FormulaResultKind::none; }

    /// In and out: the object to open, or null; a format request gives back the formula that it made.
    RDFieldDefinition* formula;
    RDFieldManager* fieldManager;
    /// Null stands for the application's main window.
    HWND parentWindow;
    /// A plain formula opens in the formula expert rather than the text editor.
    bool preferExpert;
    /// Only the request's formula may be changed; the caller records the change.
    bool singleFormula;
    /// The alert whose condition or message is edited.
    std::wstring alertName;
    RDReportAlert* alert = nullptr;
    FormatFormulaArgs format;
    /// The format, object or section that owns a formatting formula.
    CSObject* formulaOwner = nullptr;
    /// The tree shows the formula as the current formula instead of finding it among the formatting formulas.
    bool skipFormattingFolder = false;
    CSObject* formatObject = nullptr;
    CSObject* formatContainer = nullptr;
    /// `formula` is new and is first added to the report as a command.
    bool isNew = false;
    /// The error of a failed check, shown as the workshop opens.
    CSErrorRef errorInfo;
};

} // namespace zentyr::ui
