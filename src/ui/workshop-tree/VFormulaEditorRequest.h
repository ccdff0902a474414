// What opens the formula workshop on a formula: the formula (replaced by the result), the report's field manager and
// the window to open over, with the context of the formula's place. The caller fills it; the workshop reads it and
// writes back `formula`.
//
//     VFormulaEditorRequest request(&formula, &fields, window, true, false);
//     request.alert = &alert;                   // a condition or message formula of an alert
//     request.errorInfo = getCurrentError();    // opened to show a failing formula
#pragma once

#include "support/errors/CSErrorInfo.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace zentyr {
class CSObject;
class RDFieldDefinition;
class RDFieldManager;
class RDReportAlert;
} // namespace zentyr

namespace zentyr::ui {

/// What a formatting formula computes: the result type, the property, and the property's description.
struct FormatFormulaArguments
{
    std::uint32_t resultType = 0;
    std::uint32_t propertyId = 0;
    std::uintptr_t description = 0;
};

/// The owner of a formatting formula, which may keep its formulas out of the workshop's Formatting Formulas folder.
class FormattingFormulaOwner
{
public:
    virtual ~FormattingFormulaOwner() = default;
    virtual bool excludesFromFormattingFolder() const { return false; }
};

struct VFormulaEditorRequest
{
    VFormulaEditorRequest(RDFieldDefinition* formula, RDFieldManager* fieldManager, HWND parentWindow,
                          bool singleFormula, bool preferExpert)
        : formula(formula),
          fieldManager(fieldManager),
          parentWindow(parentWindow),
          preferExpert(preferExpert),
          singleFormula(singleFormula)
    {}

    RDFieldDefinition* formula;
    RDFieldManager* fieldManager;
    HWND parentWindow;
    bool preferExpert;
    bool singleFormula;
    /// The name that the alert's dialog is about to give the alert, when it differs from its own.
    std::wstring alertName;
    RDReportAlert* alert = nullptr;
    bool alertFlag = true;
    FormatFormulaArguments formatArgs;
    FormattingFormulaOwner* formulaOwner = nullptr;
    bool skipFormattingFolder = false;
    CSObject* formatObject = nullptr;
    CSObject* formatContainer = nullptr;
    bool isNew = false;
    /// The error that the workshop was opened to show.
    CSErrorRef errorInfo;
};

} // namespace zentyr::ui
