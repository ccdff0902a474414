// The records of changes to fields and alerts. Each lives on its sender's stack for one notification.
#pragma once

#include "formula/FormulaKind.h"
#include "model/changes/ChangeInterfaces.h"
#include "support/changes/CSChangeData.h"

#include <string>

namespace zentyr {

class RDFieldDefinition;
class RDReportAlert;

/// A field has a new text or, if the layout is not affected, a new name.
class RDFieldChange : public CSChangeData
{
public:
    RDFieldChange(RDFieldDefinition& field, std::wstring oldText, bool affectsLayout)
        : CSChangeData(affectsLayout), field(field), oldText(std::move(oldText))
    {}

    RDFieldDefinition& field;
    const std::wstring oldText;

protected:
    HRESULT answerOldText(BSTR* result) const;
    /// Under the interface of the field's kind, or else as an IFieldDefinition.
    HRESULT answerField(void** result, bool asItsKind) const;
};

template <class Interface, bool affectsLayout>
class FieldTextChange : public ChangeRecord<RDFieldChange, Interface>
{
public:
    FieldTextChange(RDFieldDefinition& field, std::wstring oldText)
        : FieldTextChange::ChangeRecord(field, std::move(oldText), affectsLayout)
    {}

protected:
    HRESULT STDMETHODCALLTYPE getText(BSTR* result) override { return this->answerOldText(result); }
    HRESULT STDMETHODCALLTYPE getFieldDefinition(void** result) override { return this->answerField(result, true); }
};

template <class Interface>
class FieldUseChange final : public ChangeRecord<RDFieldChange, Interface>
{
public:
    explicit FieldUseChange(RDFieldDefinition& field) : FieldUseChange::ChangeRecord(field, std::wstring(), false) {}

private:
    HRESULT STDMETHODCALLTYPE getFieldDefinition(void** result) override { return this->answerField(result, false); }
};

class RDFormulaTextChange final : public FieldTextChange<IFormulaTextChange, true>
{
public:
    using FieldTextChange::FieldTextChange;

    bool madeDataStale = false;

private:
    /// The text before the change; the document also takes the formula's syntax as the one last read.
    HRESULT STDMETHODCALLTYPE getText(BSTR* result) override;
};

using RDFormulaNameChange = FieldTextChange<IFormulaNameChange, false>;
using RDParameterNameChange = FieldTextChange<IParameterNameChange, false>;
using RDRunningTotalNameChange = FieldTextChange<IRunningTotalNameChange, false>;
using RDSQLExpressionNameChange = FieldTextChange<ISQLExpressionNameChange, false>;
using RDSQLExpressionTextChange = FieldTextChange<ISQLExpressionTextChange, true>;
using RDFieldFirstUseChange = FieldUseChange<IFieldFirstUseChange>;
using RDFieldLastUseChange = FieldUseChange<IFieldLastUseChange>;

/// A designer action's change of a parameter, with the two texts that the action gives.
class RDParameterActionChange final : public ChangeRecord<RDFieldChange, IParameterActionChange>
{
public:
    RDParameterActionChange(RDFieldDefinition& parameter, std::wstring text, std::wstring secondText)
        : ChangeRecord(parameter, std::move(text), false), secondText(std::move(secondText))
    {}

    const std::wstring secondText;

private:
    HRESULT STDMETHODCALLTYPE getFieldDefinition(void** result) override { return answerField(result, true); }
    HRESULT STDMETHODCALLTYPE getText(BSTR* result) override { return answerOldText(result); }
    HRESULT STDMETHODCALLTYPE getText2(BSTR* result) override;
};

class RDCustomFunctionNameChange final : public RDFieldChange
{
public:
    RDCustomFunctionNameChange(RDFieldDefinition& function, std::wstring oldName)
        : RDFieldChange(function, std::move(oldName), false)
    {}
};

class RDCustomFunctionTextChange final : public RDFieldChange
{
public:
    RDCustomFunctionTextChange(RDFieldDefinition& function, std::wstring oldText, FormulaSyntax oldSyntax)
        : RDFieldChange(function, std::move(oldText), true), oldSyntax(oldSyntax)
    {}

    const FormulaSyntax oldSyntax;
};

class RDAlertNameChange final : public CSChangeData
{
public:
    RDAlertNameChange(RDReportAlert& alert, std::wstring newName)
        : CSChangeData(false), alert(alert), newName(std::move(newName))
    {}

    RDReportAlert& alert;
    const std::wstring newName;
};

} // namespace zentyr
