/*
 * Lets a host list, add and delete the links that pass values of main report fields into a
 * subreport. Add resolves each field in its own report, takes the given parameter or makes one
 * together with a condition in the subreport's selection formula, and stores the link through the
 * main report. Add and Delete work only while the object's section is in design state, and both
 * discard the subreport's saved data once the links have changed. Items look up their link by
 * position, so a deletion can change what an existing item shows.
 */
#include "automation/objects/subreports/CMSubreportLinks.h"

#include "automation/arguments/FieldArgument.h"
#include "automation/proxies/RDSectionProxy.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "parameters/links/LinkParameters.h"
#include "parameters/links/LinkSelectionFormula.h"
#include "parameters/links/RDPromptingVarLinkItem.h"
#include "support/com/CSProxy.h"

namespace zentyr {
namespace {

/// A field that is already linked, or a parameter that already takes a link's value: the link that the host asks for
/// is there, so the answer is a success that says so, and no new link.
constexpr HRESULT alreadyLinked = ERROR_ALREADY_EXISTS;

/// The field that a host gives by its object or its name, if it is one of that report's.
bool resolveIn(const RDReportDefinition& report, const VARIANT& given, FieldArgument& argument)
{
    FLFormulaInterface* formulas = report.getFormulaInterface();
    // The lookup alone is not enough: an argument can name a field that belongs to another report,
    // and the last comparison turns that down.
    return formulas && getFieldFromVariant(*formulas, given, argument) && argument.field &&
           argument.field->getReportDefinition() == &report;
}

/// Records saved for the subreport were read for the values of the link parameters that it had: once they change, the
/// sets of records are no longer found by the right values, and are read again.
void discardSubreportData(RDSubreportObject& object)
{
    if (RDReportDocument* subreport = object.getSubreportDocument()) {
        subreport->discardSavedData(Subreports::include);
        subreport->getMainDocument().purgeReportParametersRegistry();
    }
}

HRESULT checkInDesign(const RDSubreportObject* object)
{
    if (!object)
        return E_POINTER;
    // An object without a section is refused with E_ACCESSDENIED, just like one whose section is
    // not in design state.
    const RDSection* section = object->getSection();
    return section && RDSectionProxy::editStateOf(*section) == EditState::design ? S_OK : E_ACCESSDENIED;
}

} // namespace

CMSubreportLinks::CMSubreportLinks(ObjectDocument* document, ISubreportObject& owner)
    : Collection(document), m_owner(&owner)
{}

RDSubreportObject* CMSubreportLinks::owner() const
{
    // The pointer held here keeps the automation object, not the report object behind it, so the
    // result has to be tested on every call.
    return getProxiedObject<RDSubreportObject>(m_owner.get());
}

std::int32_t CMSubreportLinks::getCount() const
{
    const RDSubreportObject* object = owner();
    return object ? static_cast<std::int32_t>(object->getLinkCount()) : noCount;
}

ComPtr<IDispatch> CMSubreportLinks::getItem(std::int32_t position) const
{
    // The position goes into the item unchecked and still counted from 1; get_Item and Add make
    // sure of it beforehand, and an item checks it again when it is read.
    const ComPtr<CMSubreportLink> link =
        makeComObject<CMSubreportLink>(getDocument(), *m_owner, static_cast<std::uint16_t>(position));
    ComPtr<IDispatch> item;
    if (FAILED(link->QueryInterface(__uuidof(IDispatch), item.putVoid())))
        return nullptr;
    return item;
}

HRESULT CMSubreportLinks::get_Item(LONG index, ISubreportLink** link)
{
    return call(link, [&]() -> HRESULT {
        if (!owner())
            return E_POINTER;
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        const ComPtr<CMSubreportLink> item =
            makeComObject<CMSubreportLink>(getDocument(), *m_owner, static_cast<std::uint16_t>(index));
        return item->QueryInterface(__uuidof(ISubreportLink), reinterpret_cast<void**>(link));
    });
}

HRESULT CMSubreportLinks::get_Parent(ISubreportObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        return owner() ? m_owner->QueryInterface(__uuidof(ISubreportObject), reinterpret_cast<void**>(parent))
                       : E_POINTER;
    });
}

HRESULT CMSubreportLinks::Add(VARIANT mainReportField, VARIANT subreportField, ISubreportLink** link)
{
    return call(link, [&]() -> AutomationResult {
        RDSubreportObject* object = owner();
        RETURN_IF_FAILED(checkInDesign(object));
        RDReportDefinition* subreport = object->getSubreportDefinition();
        RDReportDefinition& main = *object->getReportDefinition();
        // The field manager is needed further down to make a parameter, so its absence is found
        // before anything has changed.
        if (!subreport || !subreport->getFieldManager())
            return E_POINTER;

        // Uses taken by a lookup by name are given back when the arguments go.
        FieldArgument mainField;
        FieldArgument subField;
        if (!resolveIn(main, mainReportField, mainField) || !resolveIn(*subreport, subreportField, subField))
            return E_INVALIDARG;
        // A condition between values that cannot be compared would not compile, and the subreport could not run.
        if (!canBeLinked(mainField.field->getValueType(), subField.field->getValueType()))
            return E_INVALIDARG;
        const RDSubreportPromptingVarLinkObject* links = object->getLinks();
        // A main report field has at most one link. ERROR_ALREADY_EXISTS is a positive number, so
        // FAILED does not catch this answer: a host has to compare the code to learn that nothing
        // was added.
        if (links && links->findByMainField(*mainField.field))
            return alreadyLinked;

        // There are two ways to link. If the host names a parameter of the subreport, it takes the
        // value directly: select stays null and the selection formula is left alone. Any other
        // field becomes select, and a parameter is made to be compared with it.
        RDPromptingVarFieldDefinition* parameter = nullptr;
        RDFieldDefinition* select = nullptr;
        if (auto* given = dynamic_cast<RDPromptingVarFieldDefinition*>(subField.field)) {
            if (links && links->findByParameter(*given))
                return alreadyLinked;
            parameter = given;
        } else {
            select = subField.field;
            if (failed(createLinkParameter(*subreport->getFieldManager(), *mainField.field, select, links, parameter,
                                           LinkParameterMaker::automation)) ||
                !parameter)
                return E_OUTOFMEMORY;
            // The condition refers to the parameter, so it can be written only after the parameter
            // has been made.
            if (appendLinkCondition(*subreport, *select, *parameter) == Status::notSupported)
                return E_OUTOFMEMORY;
        }
        RETURN_IF_ERROR(main.setSubreportLink(*object, {parameter, mainField.field, select}));
        // This follows the stored link, so that an error from setSubreportLink returns with the
        // saved data still in place.
        discardSubreportData(*object);
        main.setModified();

        // The links are asked for again, because the pointer taken above can be null when this is
        // the subreport's first link.
        const RDSubreportPromptingVarLinkObject* updated = object->getLinks();
        const RDPromptingVarLinkItem* made = updated ? updated->findByMainField(*mainField.field) : nullptr;
        // The link has been stored by now, so not finding it is still a success, only without an
        // item to return.
        if (!made)
            return S_OK;
        // indexOf counts from 0 and items from 1: the link at index 2 is returned as item 3.
        return getItem(static_cast<std::int32_t>(updated->indexOf(*made)) + 1)
            ->QueryInterface(__uuidof(ISubreportLink), reinterpret_cast<void**>(link));
    });
}

HRESULT CMSubreportLinks::Delete(LONG index)
{
    return call([&]() -> AutomationResult {
        RDSubreportObject* object = owner();
        RETURN_IF_FAILED(checkInDesign(object));
        if (index < 1 || index > getCount())
            return DISP_E_BADINDEX;
        // The host's index 1 is link 0 of the object. The range was tested above, so the
        // subtraction cannot wrap.
        object->removeLink(static_cast<std::size_t>(index) - 1);
        discardSubreportData(*object);
        RDReportDefinition& main = *object->getReportDefinition();
        main.announceChange(ViewHint::subreportLinks);
        main.setModified();
        return S_OK;
    });
}

// One link

CMSubreportLink::CMSubreportLink(ObjectDocument* document, ISubreportObject& owner, std::uint16_t position)
    : Dual(document), m_owner(&owner), m_position(position)
{}

HRESULT CMSubreportLink::get_Parent(ISubreportObject** parent)
{
    return call(parent, [&]() -> HRESULT {
        return getProxiedObject<RDSubreportObject>(m_owner.get())
                   ? m_owner->QueryInterface(__uuidof(ISubreportObject), reinterpret_cast<void**>(parent))
                   : E_POINTER;
    });
}

// Finds the link anew for both field getters. After the first of three links is deleted, an item
// made for position 2 answers for what used to be the third link, and one made for position 3
// answers DISP_E_BADINDEX.
HRESULT CMSubreportLink::linkField(bool main, IFieldDefinition** field) const
{
    return call(field, [&]() -> HRESULT {
        const RDSubreportObject* object = getProxiedObject<RDSubreportObject>(m_owner.get());
        if (!object)
            return E_POINTER;
        // Position 0 is excluded first, since subtracting 1u from it would give the largest
        // unsigned number instead of a negative one.
        const RDPromptingVarLinkItem* item =
            object->getLinks() && m_position >= 1 ? object->getLinks()->getItem(m_position - 1u) : nullptr;
        if (!item)
            return DISP_E_BADINDEX;
        RDFieldDefinition* wanted = main ? item->getMainField() : item->getSelectField();
        // A link that Add made straight to a parameter was given no select field; for a link
        // without one, the subreport field is answered with E_INVALIDARG.
        if (!wanted)
            return E_INVALIDARG;
        return wanted->queryProxyInterface(__uuidof(IFieldDefinition), reinterpret_cast<void**>(field));
    });
}

HRESULT CMSubreportLink::get_MainReportField(IFieldDefinition** field)
{
    return linkField(true, field);
}

HRESULT CMSubreportLink::get_SubreportField(IFieldDefinition** field)
{
    return linkField(false, field);
}

} // namespace zentyr
