// The lists of a report's field definitions that a host walks, and adds to or deletes from: named formulas, SQL
// expressions and group names. Each holds only its document, and reads the field manager again on every call, so it
// shows the report as it is now. Items are the fields' own proxies: two reads of one item give one object.
//
// FieldDefinitionCollection is what the lists share; a list says what it lists through three functions:
//
//     static std::size_t countIn(const RDReportDefinition& report);
//     static Field* fieldAt(const RDReportDefinition& report, std::size_t index);   // from 0
//     static Field* findIn(const RDFieldManager& fields, std::wstring_view name);   // for Delete
#pragma once

#include "automation/AutomationMessages.h"
#include "automation/fields/KindProxies.h"
#include "automation/fields/RDPromptingVarFieldDefinitionProxy.h"
#include "automation/fields/RDRunningTotalFieldDefinitionProxy.h"
#include "automation/fields/RDSummaryFieldDefinitionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "interfaces/ZentyrReports.h"
#include "model/RDReportDefinition.h"
#include "support/com/Collection.h"
#include "support/com/ComErrors.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

namespace zentyr {

/// The hints with which a list tells the views of an addition and a removal.
struct FieldListHints
{
    ViewHint added;
    ViewHint removed;
};

template <class Derived, class Interface, class ItemInterface, class Field>
class FieldDefinitionCollection : public Collection<Derived, Interface>
{
public:
    explicit FieldDefinitionCollection(RDReportDocument& document)
        : Collection<Derived, Interface>(&document), m_document(&document)
    {}

    std::int32_t getCount() const override
    {
        const RDReportDefinition* report = definition();
        return report ? static_cast<std::int32_t>(Derived::countIn(*report)) : CSCollection::noCount;
    }

    ComPtr<IDispatch> getItem(std::int32_t position) const override
    {
        Field* field = Derived::fieldAt(*definition(), static_cast<std::size_t>(position) - 1);
        return field ? field->getProxyDispatch() : nullptr;
    }

    STDMETHODIMP get_Item(long index, ItemInterface** item) override
    {
        return this->call(item, [&]() -> HRESULT {
            if (!definition())
                return E_POINTER;
            std::int32_t position = 0;
            RETURN_IF_FAILED(this->readPosition(Variant(static_cast<int>(index)), position));
            Field* field = Derived::fieldAt(*definition(), static_cast<std::size_t>(position) - 1);
            return field ? returnValue(*field, item) : E_FAIL;
        });
    }

    STDMETHODIMP get_Parent(IReport** report) override
    {
        return this->call(report, [&] { return definition() ? queryReportOf(m_document, report) : E_POINTER; });
    }

protected:
    RDReportDocument& document() const { return *m_document; }
    RDReportDefinition* definition() const { return m_document->getReportDefinition(); }
    /// Only while there is a definition.
    RDFieldManager& fieldManager() const { return *definition()->getFieldManager(); }

    /// The first two checks of Add and Delete: a definition, and a document that accepts changes.
    HRESULT checkChangeable() const { return definition() ? checkAcceptsChanges(m_document) : E_POINTER; }

    /// Delete's search: an integer is a position, a text a name. `errors` is the interface of "Invalid Name.".
    HRESULT findForDelete(const VARIANT& index, REFIID errors, Field*& field) const
    {
        field = nullptr;
        if (isIntegerVariant(index)) {
            std::int32_t position = 0;
            RETURN_IF_FAILED(this->readPosition(index, position));
            field = Derived::fieldAt(*definition(), static_cast<std::size_t>(position) - 1);
        } else if (isStringVariant(index)) {
            field = Derived::findIn(fieldManager(), getStringFromVariant(index));
        }
        return field ? S_OK : comErrorFromStringId(errors, AutomationText::invalidName);
    }

    /// Delete's last steps: a field in use stays; one that is not goes, and the views and the mark are told.
    HRESULT removeUnused(Field& field, REFIID errors, const FieldListHints& hints) const
    {
        if (field.isUsed())
            return comErrorFromStringId(errors, AutomationText::fieldInUse);
        fieldManager().removeField(field);
        announce(hints.removed);
        return S_OK;
    }

    /// GetItemByName: the first field whose name is equal, whatever its letter case.
    HRESULT findByName(BSTR name, REFIID errors, ItemInterface** item) const
    {
        if (!definition())
            return E_POINTER;
        const std::wstring wanted = name ? std::wstring(name, SysStringLen(name)) : std::wstring();
        for (std::size_t index = 0; index < Derived::countIn(*definition()); ++index) {
            Field* field = Derived::fieldAt(*definition(), index);
            if (!field)
                return E_POINTER;
            if (compareStringsEx(NORM_IGNORECASE, field->getStoredName(), wanted) == CSTR_EQUAL)
                return returnValue(*field, item);
        }
        return comErrorFromStringId(errors, AutomationText::invalidName);
    }

    /// No change record, and so no entry in the history.
    void announce(ViewHint hint) const
    {
        m_document->updateViews(hint);
        m_document->setModified();
    }

private:
    RDReportDocument* m_document;
};

class CMFormulaFieldDefinitions final
    : public FieldDefinitionCollection<CMFormulaFieldDefinitions, IFormulaFieldDefinitions, IFormulaFieldDefinition,
                                       RDFormulaFieldDefinition>
{
    DECLARE_CLASS(CMFormulaFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    static RDFormulaFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);
    static RDFormulaFieldDefinition* findIn(const RDFieldManager& fields, std::wstring_view name);

    STDMETHODIMP Add(BSTR name, BSTR text, IFormulaFieldDefinition** field) override;
    STDMETHODIMP Delete(VARIANT index) override;
    STDMETHODIMP GetItemByName(BSTR name, IFormulaFieldDefinition** field) override;
};

class CMSQLExpressionFieldDefinitions final
    : public FieldDefinitionCollection<CMSQLExpressionFieldDefinitions, ISQLExpressionFieldDefinitions,
                                       ISQLExpressionFieldDefinition, RDSQLExpressionFieldDefinition>
{
    DECLARE_CLASS(CMSQLExpressionFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    static RDSQLExpressionFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);
    static RDSQLExpressionFieldDefinition* findIn(const RDFieldManager& fields, std::wstring_view name);

    STDMETHODIMP Add(BSTR name, BSTR text, ISQLExpressionFieldDefinition** field) override;
    STDMETHODIMP Delete(VARIANT index) override;
    STDMETHODIMP GetItemByName(BSTR name, ISQLExpressionFieldDefinition** field) override;
};

class CMRunningTotalFieldDefinitions final
    : public FieldDefinitionCollection<CMRunningTotalFieldDefinitions, IRunningTotalFieldDefinitions,
                                       IRunningTotalFieldDefinition, RDRunningTotalFieldDefinition>
{
    DECLARE_CLASS(CMRunningTotalFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    static RDRunningTotalFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);
    static RDRunningTotalFieldDefinition* findIn(const RDFieldManager& fields, std::wstring_view name);

    /// The name is compared as it is written: "Total" may stand beside "total".
    STDMETHODIMP Add(BSTR name, IRunningTotalFieldDefinition** field) override;
    STDMETHODIMP Delete(VARIANT index) override;
    STDMETHODIMP GetItemByName(BSTR name, IRunningTotalFieldDefinition** field) override;
};

/// Every parameter of the report, whatever supplies its value.
class CMParameterFieldDefinitions final
    : public FieldDefinitionCollection<CMParameterFieldDefinitions, IParameterFieldDefinitions,
                                       IParameterFieldDefinition, RDPromptingVarFieldDefinition>
{
    DECLARE_CLASS(CMParameterFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    static RDPromptingVarFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);
    static RDPromptingVarFieldDefinition* findIn(const RDFieldManager& fields, std::wstring_view name);

    STDMETHODIMP Add(BSTR name, ZTFieldValueType type, IParameterFieldDefinition** field) override;
    STDMETHODIMP Delete(VARIANT index) override;
    /// A subreport's name is not looked up: the search is in this list's report.
    STDMETHODIMP GetItemByName(BSTR name, VARIANT subreportName, IParameterFieldDefinition** field) override;
};

/// The summaries of groups and of the report; those of cross-tabs are not listed.
class CMSummaryFieldDefinitions final
    : public FieldDefinitionCollection<CMSummaryFieldDefinitions, ISummaryFieldDefinitions, ISummaryFieldDefinition,
                                       RDSummaryFieldDefinition>
{
    DECLARE_CLASS(CMSummaryFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    static RDSummaryFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);

    /// Finds or makes the summary. Changes of the list mark the report as modified, and end its undo history.
    STDMETHODIMP Add(long groupLevel, VARIANT field, ZTSummaryType type, VARIANT secondFieldOrFactor,
                     ISummaryFieldDefinition** summary) override;
    STDMETHODIMP Delete(VARIANT index) override;

    /// Whether the operation can summarise the field. A section's summaries are checked the same way.
    static bool isValidSummaryType(std::int32_t operation, const RDFieldDefinition& field);

private:
    HRESULT recordChange() const;
};

/// One group name a group, in group order; the list cannot be changed.
class CMGroupNameFieldDefinitions final
    : public FieldDefinitionCollection<CMGroupNameFieldDefinitions, IGroupNameFieldDefinitions,
                                       IGroupNameFieldDefinition, RDGroupNameFieldDefinition>
{
    DECLARE_CLASS(CMGroupNameFieldDefinitions, CSCollection)

public:
    using FieldDefinitionCollection::FieldDefinitionCollection;

    static std::size_t countIn(const RDReportDefinition& report);
    /// Null for a group whose options hold no group name.
    static RDGroupNameFieldDefinition* fieldAt(const RDReportDefinition& report, std::size_t index);
};

} // namespace zentyr
