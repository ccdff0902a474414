/*
 * Gives scripting hosts a report section as an automation object: its name, size, options,
 * condition formulas and report objects, and the Format event that hosts can connect to. A setter
 * hands a rule and a set of small steps to setProperty, and the steps share locals of the setter,
 * so what one step works out the next one uses. Section options are changed on a copy that is then
 * given back whole, while condition formulas are changed in place, in the section's options or its
 * area's. Objects are added through a short-lived family object made for the one call. While the
 * Format event is being fired the section counts as being formatted, which is what lets a
 * handler's setters through for that formatting.
 */
#include "automation/proxies/RDSectionProxy.h"

#include "automation/proxies/Renaming.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/collections/CMReportObjects.h"
#include "automation/collections/ReportLayout.h"
#include "automation/objects/SectionObjectFamilies.h"
#include "document/RDReportDocument.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/GeneratedFormulaText.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/changes/ObjectChanges.h"
#include "model/changes/SectionChanges.h"
#include "support/com/VariantArguments.h"
#include "support/strings/Strings.h"

#include <olectl.h>

namespace zentyr {
namespace {

using Property = FormatPropertyId;

// Dispatch ids of the section's members. They go into the setter rules, are the keys of optionRows
// and are what a property browser passes to MapPropertyToCategory, so they must agree with the
// interface's own ids.
enum SectionMember : DISPID {
    nameId = -800,
    widthId = 104,
    heightId = 105,
    backColorId = 112,
    suppressId = 114,
    keepTogetherId = 116,
    newPageBeforeId = 193,
    newPageAfterId = 194,
    resetPageNumberAfterId = 195,
    printAtBottomOfPageId = 196,
    underlaySectionId = 197,
    suppressIfBlankId = 198,
    cssClassId = 549,
    conditionFormulaId = 759,
};

constexpr DISPID formatEventId = 1;

/// Options change for this formatting only while the Format event runs, and are then not recorded.
constexpr SetterRule optionRule(DISPID member)
{
    return {member, EditPermission::designOrFormatting, EditGate::afterChecks, HistoryEntry::afterChange,
            WhileFormatting::unrecorded};
}

// Unlike the options, the name asks for the design permission alone, so a Format handler cannot
// rename its section.
constexpr SetterRule nameRule{nameId, EditPermission::design, EditGate::afterChecks, HistoryEntry::afterChange};
/// The height enters the history before it changes, and is recorded while formatting too; setSectionHeight tells the
/// views and marks the report itself.
constexpr SetterRule heightRule{heightId,
                                EditPermission::designOrFormatting,
                                EditGate::afterChecks,
                                HistoryEntry::beforeChange,
                                WhileFormatting::recorded,
                                ModifiedMark::none};
/// A formula is part of the design however the section is being used: no permission and no sinks are asked, and it
/// marks the report and ends the undo history as any other change does, but while formatting.
constexpr SetterRule conditionFormulaRule{conditionFormulaId, EditPermission::unchecked, EditGate::none,
                                          HistoryEntry::afterChange, WhileFormatting::unrecorded};

// Ties an on/off property to the option that stores it and to the condition formula that can
// override it.
struct SectionOptionRow
{
    DISPID member;
    bool RDSectionOptionsInstance::* option;
    // Set where the property says the opposite of the stored option: Suppress = True is stored as
    // visible = false. A change writes value != isInverted, which leaves the value as it is when
    // this is false and flips it when this is true.
    bool isInverted;
    Property formula;
};

constexpr SectionOptionRow optionRows[] = {
    {suppressId, &RDSectionOptionsInstance::visible, true, Property::sectionVisibility},
    {newPageBeforeId, &RDSectionOptionsInstance::newPageBefore, false, Property::newPageBefore},
    {newPageAfterId, &RDSectionOptionsInstance::newPageAfter, false, Property::newPageAfter},
    {keepTogetherId, &RDSectionOptionsInstance::keepTogether, false, Property::keepAreaOrSectionTogether},
    {resetPageNumberAfterId, &RDSectionOptionsInstance::resetPageNumberAfter, false, Property::resetPageNAfter},
    {printAtBottomOfPageId, &RDSectionOptionsInstance::printAtBottomOfPage, false, Property::printAtBottomOfPage},
    {underlaySectionId, &RDSectionOptionsInstance::underlaySection, false, Property::underlaySection},
    {suppressIfBlankId, &RDSectionOptionsInstance::suppressIfBlank, false, Property::suppressBlankSection},
};

// The member must be one of the ids in optionRows, because the result of the search is
// dereferenced without a test for the end. A new property that goes through putOption needs its
// row there first.
const SectionOptionRow& optionRow(DISPID member)
{
    return *std::ranges::find(optionRows, member, &SectionOptionRow::member);
}

/// Where the condition formulas of a section live: four of them are its area's.
struct SectionConditionRow
{
    // Chooses the options that hold the formula: the area's when true, the section's own when
    // false. holderOf reads it.
    bool isAreas;
    Property formula;
    // Asked of the options that hold the formula before a host may set it; reading a formula does
    // not ask it.
    bool (RDSectionOptionsInstance::*isAvailable)() const;
};

// The position of a row is the number by which hosts name the formula: 0 is the section's
// visibility, 1 is printing at the bottom of the page and 8 is the background colour. The numbers
// that conditionFormulaTypeFromName returns index the same table, so moving or inserting a row
// changes the meaning of both.
constexpr SectionConditionRow conditionRows[] = {
    {false, Property::sectionVisibility, &RDSectionOptionsInstance::canEditSuppress},
    {true, Property::printAtBottomOfPage, &RDSectionOptionsInstance::canEditPrintAtBottomOfPage},
    {true, Property::newPageAfter, &RDSectionOptionsInstance::canEditNewPageAfter},
    {true, Property::newPageBefore, &RDSectionOptionsInstance::canEditNewPageBefore},
    {false, Property::keepAreaOrSectionTogether, &RDSectionOptionsInstance::canEditKeepTogether},
    {false, Property::suppressBlankSection, &RDSectionOptionsInstance::canEditSuppressIfBlank},
    {true, Property::resetPageNAfter, &RDSectionOptionsInstance::canEditResetPageNumberAfter},
    {false, Property::underlaySection, &RDSectionOptionsInstance::canEditUnderlaySection},
    {false, Property::sectionBackColor, &RDSectionOptionsInstance::canEditSectionOption},
};

/// The row of a formula given by its number or its option's name.
HRESULT findSectionConditionRow(const VARIANT& name, const SectionConditionRow*& row)
{
    std::int32_t type = 0;
    if (isIntegerVariant(name))
        type = getIntegerFromVariant(name);
    else if (isStringVariant(name))
        RETURN_IF_FAILED(RDSectionOptions::conditionFormulaTypeFromName(getStringFromVariant(name), type));
    else
        return DISP_E_TYPEMISMATCH;
    // A number outside the table is no failure here: 8 gives the last row, while 9 or -1 gives a
    // null row with S_OK. Callers must test the row themselves, and they answer a null one with
    // invalidFormulaName. The test for a negative number comes first because the cast to size_t
    // would turn it into a huge one.
    row = type >= 0 && static_cast<std::size_t>(type) < std::size(conditionRows) ? &conditionRows[type] : nullptr;
    return S_OK;
}

// Returns the live options, not a copy, so a formula put into them takes effect at once. For an
// area's row, sections with the same area get the same options, and a formula set through one of
// them is read back through the others.
RDSectionOptions& holderOf(RDSection& section, const SectionConditionRow& row)
{
    return row.isAreas ? section.getArea()->getOptions() : section.getSectionOptions();
}

// The standard negative category numbers of ICategorizeProperties. A browser has its own names for
// these, which is why GetCategoryName has none to give.
constexpr LONG miscCategory = -2;
constexpr LONG positionCategory = -4;
constexpr LONG appearanceCategory = -5;
constexpr LONG behaviorCategory = -6;

constexpr DISPID behaviorMembers[] = {suppressId,        keepTogetherId,         newPageBeforeId,
                                      newPageAfterId,    resetPageNumberAfterId, printAtBottomOfPageId,
                                      underlaySectionId, suppressIfBlankId,      cssClassId};

} // namespace

RDSectionProxy::FormatEventPoint::FormatEventPoint(CSCOMObject& owner)
    : ConnectionPoint(owner.enableConnectionPoints(), __uuidof(ISectionEvent))
{}

// A sink that knows ISectionEvent is taken under that interface, and a plain scripting sink under
// IDispatch; one with neither yields null. Whatever is returned must be callable as IDispatch,
// because fireFormatEvent casts the stored pointer to it without another query.
ComPtr<IUnknown> RDSectionProxy::FormatEventPoint::querySinkInterface(IUnknown& sink)
{
    if (ComPtr<IUnknown> events = queryInterface<ISectionEvent>(&sink))
        return events;
    return queryInterface<IDispatch>(&sink);
}

void RDSectionProxy::FormatEventPoint::onAdvise(bool)
{
    // An export that knew the section to have no handler asks again from its next section on.
    noteFormatHandlersChanged();
}

RDSectionProxy::RDSectionProxy(RDSection& section) : EditableProxy(section)
{
    // A section with an automation object is locked by its Format event even without handlers.
    noteFormatHandlersChanged();
}

// Formatting is tested before design, so a section whose Format event is running reports
// formatting whatever isInDesign says. A section in neither state is locked.
EditState RDSectionProxy::editStateOf(const RDSection& section)
{
    if (section.isBeingFormatted())
        return EditState::formatting;
    return section.isInDesign() ? EditState::design : EditState::locked;
}

// Null when the proxy's document is of another class, so callers need a fallback, as
// put_ConditionFormula has for the formula syntax.
RDReportDocument* RDSectionProxy::document() const
{
    return dynamic_cast<RDReportDocument*>(getDocument());
}

// Finds a section from what a host passed: a section's automation object, a position counted from
// 1, a name, or a code name. In a report of three sections, 3 gives the one at index 2, while 0
// and 4 are DISP_E_BADINDEX. An object that stands for no section is E_INVALIDARG, and any other
// type of value is DISP_E_TYPEMISMATCH. The section is left null on every failure.
HRESULT RDSectionProxy::resolveSectionVariant(const RDReportDefinition& report, const VARIANT& given,
                                              RDSection*& section)
{
    section = nullptr;
    if (isDispatchVariant(given) || isUnknownVariant(given)) {
        IUnknown* object = isDispatchVariant(given) ? getDispatchFromVariant(given) : getUnknownFromVariant(given);
        section = getProxiedObject<RDSection>(object);
        return section ? S_OK : E_INVALIDARG;
    }
    // Stays -1 when a text matches no name and no code name, and the range check below then turns
    // that into DISP_E_BADINDEX.
    int position = -1;
    if (isIntegerVariant(given)) {
        position = getIntegerFromVariant(given);
    } else if (isStringVariant(given)) {
        const std::wstring text = getStringFromVariant(given);
        if (text.empty())
            return DISP_E_BADINDEX;
        // Names are tried before code names, in the order of the sections, so the first of two
        // sections with an equal name is the one found. The index is raised by 1 to fit the
        // positions that hosts use.
        const auto& order = report.sectionOrder();
        const auto named = std::ranges::find_if(
            order, [&](const RDSection* each) { return compareStringsEx(0, each->getName(), text) == CSTR_EQUAL; });
        // A text that starts with a digit and is no section's name ends here, without a look at
        // the code names. The text "2" is therefore not read as position 2; it finds a section
        // only if one has that name.
        if (named != order.end())
            position = static_cast<int>(named - order.begin()) + 1;
        else if (text.front() >= L'0' && text.front() <= L'9')
            return DISP_E_BADINDEX;
        else if (const RDSection* coded = findSectionByCodeName(report, text))
            position = report.indexOfSection(coded) + 1;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    if (position < 1 || static_cast<std::size_t>(position) > report.sectionOrder().size())
        return DISP_E_BADINDEX;
    section = report.getSectionAt(static_cast<std::size_t>(position) - 1);
    return S_OK;
}

// Runs the section's Format handlers, one after the other. The proxy must still have its section
// on entry. The result says whether any sink was connected, not whether a handler succeeded.
bool RDSectionProxy::fireFormatEvent(IDispatch* formattingInfo)
{
    RDSection& section = *target();
    // From here editStateOf reports formatting, so the handlers' own calls to the setters pass for
    // this formatting. It has to come before the first Invoke.
    section.beginFormatting();
    // A copy that holds a reference to each sink, so a handler that connects or disconnects sinks
    // while the event runs does not disturb the loop.
    const std::vector<ComPtr<IUnknown>> sinks = m_formatSinks.sinks();
    for (const ComPtr<IUnknown>& sink : sinks) {
        Variant argument(formattingInfo);
        DISPPARAMS parameters{&argument, nullptr, 1, 0};
        // A sink that fails does not keep the others from hearing.
        static_cast<void>(static_cast<IDispatch*>(sink.get())
                              ->Invoke(formatEventId, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                       nullptr, nullptr, nullptr));
    }
    // Asked again because a handler may have cost the proxy its section. The reference taken at
    // the start is then no longer used, and no run mode is entered.
    if (target())
        section.enterRunMode();
    return !sinks.empty();
}

// Name, size, place

HRESULT RDSectionProxy::get_Name(BSTR* name)
{
    return read(name, [](RDSection& section) { return section.getName(); });
}

// The steps get the section through a function rather than a reference, so they look up the
// proxy's current target at the moment they run.
HRESULT RDSectionProxy::put_Name(BSTR name)
{
    return setProperty(nameRule, renameSteps<RDSection>([this] { return target(); }, name));
}

HRESULT RDSectionProxy::get_Height(LONG* height)
{
    return read(height, &RDSection::getHeight);
}

HRESULT RDSectionProxy::put_Height(LONG height)
{
    return setProperty(heightRule, {.apply = [&]() -> AutomationResult {
                           RDSection& section = *target();
                           // A height below the minimum is raised to it without an error: with a
                           // minimum of 300 twips, a host that sets 200 reads back 300. Zero and
                           // negative values end at the minimum in the same way.
                           section.getReportDefinition()->setSectionHeight(
                               section, std::max<Twips>(height, section.getMinimumHeight()), false);
                           return S_OK;
                       }});
}

HRESULT RDSectionProxy::get_Width(LONG* width)
{
    return read(width, &RDSection::getWidth);
}

HRESULT RDSectionProxy::get_MinimumHeight(LONG* height)
{
    return read(height, [](RDSection& section) { return section.getMinimumHeight(); });
}

HRESULT RDSectionProxy::get_ReportObjects(IReportObjects** objects)
{
    return call(objects, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        // Each call makes a new collection object over the same section, so two reads of the
        // property give a host two different objects. The collection is built on this proxy's
        // ISection, not on the model's section.
        return returnValue(
            makeComObject<CMReportObjects>(getDocument(), *static_cast<ISection*>(const_cast<RDSectionProxy*>(this))),
            objects);
    });
}

HRESULT RDSectionProxy::get_Parent(IArea** area)
{
    return read(area, [](RDSection& section) { return section.getArea(); });
}

HRESULT RDSectionProxy::get_Number(short* number)
{
    // Counted from 0, as in the report's own section order, while resolveSectionVariant takes
    // positions counted from 1.
    return read(number, [](RDSection& section) { return section.getReportDefinition()->indexOfSection(&section); });
}

// Options

void RDSectionProxy::announceOptions(bool isSuppress) const
{
    // The change lives on the stack and goes to the views by address, so it is valid during
    // updateViews and no longer. isSuppress is true for the Suppress property alone.
    RDSectionChange change(*target(), isSuppress);
    target()->getReportDefinition()->updateViews(ViewHint::sections, &change);
}

HRESULT RDSectionProxy::putOption(DISPID member, bool value) const noexcept
{
    // The copy is filled by isUnchanged and then used by apply, so these two steps depend on
    // running in that order. Suppress = True looks for visible == false; if visible is still true,
    // apply stores false.
    const SectionOptionRow& row = optionRow(member);
    std::optional<RDSectionOptions> copy;
    return setProperty(optionRule(member), {
                                               .isUnchanged =
                                                   [&] {
                                                       copy.emplace();
                                                       copy->assign(target()->getSectionOptions());
                                                       // A value counts as unchanged only if no formula
                                                       // governs the option. Setting the value that is
                                                       // already stored therefore still goes on to apply
                                                       // when there is a formula, and removes it.
                                                       return (*copy).*row.option == (value != row.isInverted) &&
                                                              !copy->hasFormula(row.formula);
                                                   },
                                               .apply = [&]() -> AutomationResult {
                                                   (*copy).*row.option = value != row.isInverted;
                                                   // The fixed value replaces the formula, which would
                                                   // otherwise go on deciding the option.
                                                   copy->setConditionFormula(nullptr, row.formula);
                                                   target()->setSectionOptions(*copy);
                                                   return S_OK;
                                               },
                                               .announce = [&] { announceOptions(member == suppressId); },
                                           });
}

// Writes the getter and setter of an on/off option. The getter takes the option and its inversion
// from the macro's arguments, while the setter finds them in optionRows by id, so the two must
// agree or a property would not read back what was set. Any value other than VARIANT_FALSE counts
// as true, so 1 works as well as VARIANT_TRUE.
#define ZENTYR_SECTION_OPTION(Member, id, option, inverted)                                                            \
    HRESULT RDSectionProxy::get_##Member(VARIANT_BOOL* value)                                                          \
    {                                                                                                                  \
        return read(value, [](RDSection& section) { return section.getSectionOptions().option != (inverted); });       \
    }                                                                                                                  \
    HRESULT RDSectionProxy::put_##Member(VARIANT_BOOL value)                                                           \
    {                                                                                                                  \
        return putOption(id, value != VARIANT_FALSE);                                                                  \
    }

ZENTYR_SECTION_OPTION(Suppress, suppressId, visible, true)
ZENTYR_SECTION_OPTION(NewPageBefore, newPageBeforeId, newPageBefore, false)
ZENTYR_SECTION_OPTION(NewPageAfter, newPageAfterId, newPageAfter, false)
ZENTYR_SECTION_OPTION(KeepTogether, keepTogetherId, keepTogether, false)
ZENTYR_SECTION_OPTION(ResetPageNumberAfter, resetPageNumberAfterId, resetPageNumberAfter, false)
ZENTYR_SECTION_OPTION(PrintAtBottomOfPage, printAtBottomOfPageId, printAtBottomOfPage, false)
ZENTYR_SECTION_OPTION(UnderlaySection, underlaySectionId, underlaySection, false)
ZENTYR_SECTION_OPTION(SuppressIfBlank, suppressIfBlankId, suppressIfBlank, false)

#undef ZENTYR_SECTION_OPTION

HRESULT RDSectionProxy::get_BackColor(OLE_COLOR* colour)
{
    return read(colour, [](RDSection& section) { return section.getSectionOptions().backColour; });
}

HRESULT RDSectionProxy::put_BackColor(OLE_COLOR colour)
{
    // Filled by validate, then compared by isUnchanged and stored by apply. A system colour is
    // turned into the RGB value it has at this moment, so get_BackColor returns that value and the
    // section does not follow later changes of the system colours. A colour that cannot be
    // translated ends the call with the error of OleTranslateColor.
    COLORREF converted = 0;
    std::optional<RDSectionOptions> copy;
    return setProperty(
        optionRule(backColorId),
        {
            .validate = [&]() -> AutomationResult { return OleTranslateColor(colour, nullptr, &converted); },
            .isUnchanged =
                [&] {
                    copy.emplace();
                    copy->assign(target()->getSectionOptions());
                    // As with the on/off options, an equal colour is still applied when a formula
                    // governs it, so that the formula goes.
                    return copy->backColour == converted && !copy->hasFormula(Property::sectionBackColor);
                },
            .apply = [&]() -> AutomationResult {
                copy->backColour = converted;
                copy->setConditionFormula(nullptr, Property::sectionBackColor);
                target()->setSectionOptions(*copy);
                return S_OK;
            },
            .announce = [&] { announceOptions(false); },
        });
}

HRESULT RDSectionProxy::get_CssClass(BSTR* cssClass)
{
    return read(cssClass, [](RDSection& section) { return section.getSectionOptions().cssClass; });
}

HRESULT RDSectionProxy::put_CssClass(BSTR cssClass)
{
    // There is no isUnchanged step, so setting the same class again takes the whole path, and the
    // copy of the options is made in apply itself.
    return setProperty(optionRule(cssClassId), {
                                                   .apply = [&]() -> AutomationResult {
                                                       RDSectionOptions copy;
                                                       copy.assign(target()->getSectionOptions());
                                                       // A null BSTR clears the class, just as an empty
                                                       // string does.
                                                       copy.cssClass = cssClass ? cssClass : L"";
                                                       copy.setConditionFormula(nullptr, Property::cssClassText);
                                                       target()->setSectionOptions(copy);
                                                       return S_OK;
                                                   },
                                                   .announce = [&] { announceOptions(false); },
                                               });
}

// Condition formulas

HRESULT RDSectionProxy::get_ConditionFormula(VARIANT name, BSTR* text)
{
    // A formula that the options do not have reads as an empty string with S_OK. Unlike the
    // setter, this does not ask whether the formula is available, so a host can read one that it
    // may not set.
    return call(text, [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        const SectionConditionRow* row = nullptr;
        RETURN_IF_FAILED(findSectionConditionRow(name, row));
        if (!row)
            return AutomationText::invalidFormulaName;
        const RDFormulaFieldDefinition* formula = holderOf(*target(), *row).getConditionFormula(row->formula);
        return copyStringToBstr(text, formula ? formula->getText() : std::wstring());
    });
}

HRESULT RDSectionProxy::put_ConditionFormula(VARIANT name, BSTR text)
{
    // Found by validate and used by apply, which relies on it being non-null by then.
    const SectionConditionRow* row = nullptr;
    return setProperty(
        conditionFormulaRule,
        {
            .validate = [&]() -> AutomationResult {
                RETURN_IF_FAILED(findSectionConditionRow(name, row));
                // The question goes to the options that would hold the formula: for number 1 the
                // area's options are asked canEditPrintAtBottomOfPage, for number 0 the section's
                // are asked canEditSuppress. An unknown number and an unavailable formula get the
                // same error.
                if (!row || !(holderOf(*target(), *row).*(row->isAvailable))())
                    return AutomationText::invalidFormulaName;
                return S_OK;
            },
            .apply = [&]() -> AutomationResult {
                RDSectionOptions& options = holderOf(*target(), *row);
                RDReportDefinition& report = *target()->getReportDefinition();
                RDFormulaFieldDefinition* formula = options.getConditionFormula(row->formula);
                // A missing formula is first created with an empty text and attached to the
                // options, and then takes the same path as an existing one, which keeps its field
                // definition and gets a new text. The result kind is fixed at creation: a colour
                // for the background, a boolean for the other rows.
                if (!formula) {
                    const FormulaResultKind kind = row->formula == Property::sectionBackColor
                                                       ? FormulaResultKind::backgroundColour
                                                       : FormulaResultKind::boolean;
                    formula = &createFormattingFormula(*report.getFieldManager(), {}, kind, row->formula, target());
                    options.setConditionFormula(formula, row->formula);
                }
                // In the syntax in which the host writes its formulas.
                const RDReportDocument* owner = document();
                report.setFormulaText(*formula, text ? text : L"",
                                      owner ? owner->getAutomationFormulaSyntax() : FormulaSyntax::zentyrScript);
                return S_OK;
            },
            .announce = [&] { announceOptions(false); },
        });
}

// Objects: added and deleted by the family of each kind, over the section's placement.

template <class Family, class Out, class Add>
HRESULT RDSectionProxy::addTo(Out** object, Add&& add) const noexcept
{
    // The section is checked before it is dereferenced to make the family, and a failed check ends
    // the call before anything is added. The family lives for this one call, so it must not be
    // kept by what it creates.
    return call(object, [&]() -> AutomationResult {
        RDSection* section = target();
        RETURN_IF_FAILED(SectionPlacement::checkTakesObjects(section));
        Family family(*section);
        return add(family);
    });
}

HRESULT RDSectionProxy::AddFieldObject(VARIANT field, LONG left, LONG top, IFieldObject** object)
{
    return addTo<SectionFields>(object,
                                [&](SectionFields& fields) { return fields.addField(field, left, top, object); });
}

HRESULT RDSectionProxy::AddSummaryFieldObject(VARIANT field, ZTSummaryType given, LONG left, LONG top,
                                              VARIANT secondFieldOrFactor, IFieldObject** object)
{
    const std::int32_t operation = enumArgument(given);
    return addTo<SectionFields>(object, [&](SectionFields& fields) {
        return fields.addSummary(field, operation, left, top, secondFieldOrFactor, object);
    });
}

HRESULT RDSectionProxy::AddUnboundFieldObject(ZTFieldValueType given, LONG left, LONG top, IFieldObject** object)
{
    const std::int32_t automationType = enumArgument(given);
    return addTo<SectionFields>(
        object, [&](SectionFields& fields) { return fields.addUnbound(automationType, left, top, object); });
}

HRESULT RDSectionProxy::AddSpecialVarFieldObject(ZTSpecialVarType given, LONG left, LONG top, IFieldObject** object)
{
    const std::int32_t type = static_cast<std::int32_t>(given);
    return addTo<SectionFields>(object,
                                [&](SectionFields& fields) { return fields.addSpecialVar(type, left, top, object); });
}

HRESULT RDSectionProxy::AddTextObject(BSTR text, LONG left, LONG top, VARIANT formatText, ITextObject** object)
{
    // A view of the caller's string, not a copy, which is enough because the text is used within
    // this call. A null BSTR gives an empty text, and a string with a null character inside ends
    // there.
    const std::wstring_view words = text ? std::wstring_view(text) : std::wstring_view();
    return addTo<SectionTexts>(
        object, [&](SectionTexts& texts) { return texts.addText(words, left, top, formatText, object); });
}

HRESULT RDSectionProxy::AddLineObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
                                      ILineObject** object)
{
    return addTo<SectionDrawings>(object, [&](SectionDrawings& drawings) {
        return drawings.addLine(left, top, right, bottom, endSection, object);
    });
}

HRESULT RDSectionProxy::AddBoxObject(LONG left, LONG top, LONG right, LONG bottom, VARIANT endSection,
                                     IBoxObject** object)
{
    return addTo<SectionDrawings>(object, [&](SectionDrawings& drawings) {
        return drawings.addBox(left, top, right, bottom, endSection, object);
    });
}

HRESULT RDSectionProxy::AddBlobFieldObject(VARIANT field, LONG left, LONG top, IBlobFieldObject** object)
{
    return addTo<SectionPictures>(
        object, [&](SectionPictures& pictures) { return pictures.addBlobField(field, left, top, object); });
}

HRESULT RDSectionProxy::AddPictureObject(BSTR path, LONG left, LONG top, IZTOleObject** object)
{
    return addTo<SectionPictures>(
        object, [&](SectionPictures& pictures) { return pictures.addPicture(bstrView(path), left, top, object); });
}

HRESULT RDSectionProxy::AddSubreportObject(BSTR name, LONG left, LONG top, ISubreportObject** object)
{
    return addTo<SectionSubreports>(
        object, [&](SectionSubreports& subreports) { return subreports.addNew(name, left, top, object); });
}

HRESULT RDSectionProxy::ImportSubreport(BSTR fileName, LONG left, LONG top, ISubreportObject** object)
{
    return addTo<SectionSubreports>(
        object, [&](SectionSubreports& subreports) { return subreports.addImported(fileName, left, top, object); });
}

HRESULT RDSectionProxy::DeleteObject(VARIANT reportObject)
{
    return call([&]() -> HRESULT {
        RDSection* section = target();
        // The same check as for adding, made before the section is dereferenced.
        RETURN_IF_FAILED(SectionPlacement::checkTakesObjects(section));
        return SectionDeletion(*section).deleteObject(reportObject);
    });
}

HRESULT RDSectionProxy::AddCrossTabObject(LONG left, LONG top, ICrossTabObject** object)
{
    return addTo<SectionCrossTabs>(
        object, [&](SectionCrossTabs& crossTabs) { return crossTabs.addCrossTab(left, top, object); });
}

HRESULT RDSectionProxy::AddGraphObject(ZTGraphDataType graphDataType, LONG left, LONG top, VARIANT pCrossTabObject,
                                       IGraphObject** object)
{
    return addTo<SectionCharts>(object, [&](SectionCharts& charts) {
        return charts.addChart(graphDataType, left, top, pCrossTabObject, object);
    });
}

IUnknown* RDSectionProxy::findInterface(REFIID interfaceId)
{
    // The designer's interfaces are looked up first, so for an id that both know the designer's
    // answer wins.
    if (IUnknown* found = m_designer.findInterface(interfaceId))
        return found;
    return EditableProxy::findInterface(interfaceId);
}

// Property browsers

HRESULT RDSectionProxy::MapPropertyToCategory(DISPID member, LONG* category)
{
    if (!category)
        return E_POINTER;
    // An id that is not listed, such as that of the name or the width, falls into the
    // miscellaneous category instead of failing. A new option needs an entry in behaviorMembers to
    // appear beside the others.
    if (member == heightId)
        *category = positionCategory;
    else if (member == backColorId)
        *category = appearanceCategory;
    else if (std::ranges::find(behaviorMembers, member) != std::end(behaviorMembers))
        *category = behaviorCategory;
    else
        *category = miscCategory;
    return S_OK;
}

// Succeeds with a null name for every category, and accepts a null pointer too.
HRESULT RDSectionProxy::GetCategoryName(LONG, LCID, BSTR* name)
{
    if (name)
        *name = nullptr;
    return S_OK;
}

} // namespace zentyr
