// The automation objects of field definitions. Every kind's interface begins with the same members, which
// FieldDefinitionMembers writes once for any of them; RDFieldDefinitionProxy is the proxy of a field of no kind of its
// own, and the base of the kinds' proxies, which therefore also answer IFieldDefinition.
//
// A proxy finds its field again on every call: once the field has gone, every member answers E_POINTER. A field's value
// is known only while the report formats a record for a host's event; at any other time it is empty.
#pragma once

#include "automation/fields/FieldValues.h"
#include "fields/RDFieldDefinition.h"
#include "formula/FLFormulaInterface.h"
#include "interfaces/ZentyrReports.h"
#include "support/com/Proxy.h"

namespace zentyr {

class RDReportDocument;

/// Private to the module: the field's own name, without the braces of its formula form.
struct IFieldDefinitionName : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE getName(BSTR* name) = 0;
};

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IFieldDefinitionName, 0x2B78E406, 0xE7D0, 0x49BF, 0x8F, 0x16, 0xCF, 0xD6, 0x32, 0x4D, 0xB3,
                0x07)

namespace zentyr {

/// The value of a field at a record of the document's formatting event, as a host sees it; empty outside one.
/// In an automation call: a failure of the records is raised under the call's interface.
AutomationResult getFieldValue(const RDFieldDefinition* field, RecordPosition position, VARIANT* value);

/// The report's automation object as an IReport.
HRESULT queryReportOf(ObjectDocument* document, IReport** report) noexcept;

/// The kind that IFieldDefinition's `Kind` answers; 0 for a kind that the type library does not name.
ZTFieldKind automationKindOf(const RDFieldDefinition& field);

/// The members that every field's interface begins with, for `Interface`. `kind` is the constant that the interface's
/// `Kind` answers, or 0 to ask the field.
template <class TargetClass, class Interface, ZTFieldKind kind, class Base, class... Others>
class FieldDefinitionMembers : public Proxy<TargetClass, Interface, Base, Others...>
{
    using Members = Proxy<TargetClass, Interface, Base, Others...>;

public:
    using Members::Members;

    STDMETHODIMP get_Kind(ZTFieldKind* result) override
    {
        if constexpr (kind != 0) {
            return this->read(result, [](const TargetClass&) { return kind; });
        } else {
            if (!result)
                return E_POINTER;
            // A kind that the type library does not name leaves the host's variable as it was.
            return this->withTarget([&](const TargetClass& field) {
                const ZTFieldKind known = automationKindOf(field);
                if (known != 0)
                    *result = known;
            });
        }
    }

    STDMETHODIMP get_ValueType(ZTFieldValueType* type) override
    {
        return this->read(type, [](const TargetClass& field) { return toAutomationValueType(field.getValueType()); });
    }

    STDMETHODIMP get_NumberOfBytes(short* bytes) override
    {
        return this->read(bytes, [](const TargetClass& field) { return static_cast<short>(field.getLength()); });
    }

    STDMETHODIMP get_Name(BSTR* name) override
    {
        return this->read(name, [](const TargetClass& field) { return formulaFormOf(field); });
    }

    STDMETHODIMP get_Value(VARIANT* value) override { return valueAt(RecordPosition::current, value); }
    STDMETHODIMP get_PreviousValue(VARIANT* value) override { return valueAt(RecordPosition::previous, value); }
    STDMETHODIMP get_NextValue(VARIANT* value) override { return valueAt(RecordPosition::next, value); }

    STDMETHODIMP get_Parent(IReport** report) override
    {
        return this->call(report,
                          [&] { return this->target() ? queryReportOf(this->getDocument(), report) : E_POINTER; });
    }

protected:
    /// What `Name` answers: the formula form, or nothing for a field without a name.
    static std::wstring formulaFormOf(const RDFieldDefinition& field)
    {
        return field.getName().empty() ? std::wstring() : field.getFormulaForm();
    }

private:
    HRESULT valueAt(RecordPosition position, VARIANT* value) const noexcept
    {
        return this->call(value, [&] { return getFieldValue(this->target(), position, value); });
    }
};

class RDFieldDefinitionProxy
    : public FieldDefinitionMembers<RDFieldDefinition, IFieldDefinition, ZTFieldKind{}, CSProxy, IFieldDefinitionName>
{
    DECLARE_CLASS(RDFieldDefinitionProxy, CSProxy)

public:
    using FieldDefinitionMembers::FieldDefinitionMembers;

    STDMETHODIMP get_UseCount(long* count) override;
    STDMETHODIMP getName(BSTR* name) override;
};

} // namespace zentyr
