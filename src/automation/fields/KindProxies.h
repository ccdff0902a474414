// The proxies of the smaller kinds of field: database fields, named formulas, SQL expressions, group names and special
// fields. A formula's text is read in the document's syntax for automation, and reading one tells the document which
// syntax the host was handed.
#pragma once

#include "automation/fields/RDFieldDefinitionProxy.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDGroupNameFieldDefinition.h"
#include "fields/kinds/RDSQLExpressionFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"

namespace zentyr {

/// E_ACCESSDENIED while a job reads or prints the document, E_POINTER without one.
HRESULT checkAcceptsChanges(ObjectDocument* document);

/// The body of a `Check`: the compiler's message of a failing status, and S_OK whether or not it compiles.
HRESULT reportCheck(Status status, VARIANT_BOOL* ok, BSTR* errorText);

/// A field's own proxy, which also answers IFieldDefinition.
template <class TargetClass, class Interface, ZTFieldKind kind>
using KindProxy = FieldDefinitionMembers<TargetClass, Interface, kind, RDFieldDefinitionProxy>;

class RDDatabaseFieldDefinitionProxy final
    : public KindProxy<RDDatabaseFieldDefinition, IDatabaseFieldDefinition, ztDatabaseField>
{
    DECLARE_CLASS(RDDatabaseFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_DatabaseFieldName(BSTR* name) override;
    STDMETHODIMP get_TableAliasName(BSTR* name) override;
    STDMETHODIMP get_DatabaseFieldDisplayName(BSTR* name) override;
};

class RDFormulaFieldDefinitionProxy final
    : public KindProxy<RDFormulaFieldDefinition, IFormulaFieldDefinition, ztFormulaField>
{
    DECLARE_CLASS(RDFormulaFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_FormulaFieldName(BSTR* name) override;
    STDMETHODIMP get_Text(BSTR* text) override;
    STDMETHODIMP put_Text(BSTR text) override;
    STDMETHODIMP Check(VARIANT_BOOL* ok, BSTR* errorText) override;
};

class RDSQLExpressionFieldDefinitionProxy final
    : public KindProxy<RDSQLExpressionFieldDefinition, ISQLExpressionFieldDefinition, ztSQLExpressionField>
{
    DECLARE_CLASS(RDSQLExpressionFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_SQLExpressionFieldName(BSTR* name) override;
    STDMETHODIMP get_Text(BSTR* text) override;
    STDMETHODIMP put_Text(BSTR text) override;
    STDMETHODIMP Check(VARIANT_BOOL* ok, BSTR* errorText) override;
};

class RDGroupNameFieldDefinitionProxy final
    : public KindProxy<RDGroupNameFieldDefinition, IGroupNameFieldDefinition, ztGroupNameField>
{
    DECLARE_CLASS(RDGroupNameFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    /// Answers also once the field has gone.
    STDMETHODIMP get_Kind(ZTFieldKind* kind) override;
    STDMETHODIMP get_GroupNameFieldName(BSTR* name) override;
    STDMETHODIMP get_GroupNumber(short* number) override;
    STDMETHODIMP get_GroupNameConditionFormula(BSTR* text) override;
    STDMETHODIMP put_GroupNameConditionFormula(BSTR text) override;
};

class RDSpecialVarFieldDefinitionProxy final
    : public KindProxy<RDSpecialVarFieldDefinition, ISpecialVarFieldDefinition, ztSpecialVarField>
{
    DECLARE_CLASS(RDSpecialVarFieldDefinitionProxy, RDFieldDefinitionProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_specialVarType(ZTSpecialVarType* type) override;
};

} // namespace zentyr
