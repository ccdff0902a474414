/*
 * Gives hosts the members that a subreport object has beyond other report objects: its name, its
 * report, its links, its caption and text colour formulas, and reading it again from its source.
 * Most members first reach the subreport's document or the target, and answer E_POINTER if it has
 * gone. The two ReimportSubreport methods share reimport() and differ in whether the user is
 * asked. Condition formula types that are not the subreport's own are passed on to
 * RDReportObjectProxy.
 */
#include "automation/objects/subreports/RDSubreportObjectProxy.h"

#include "automation/AutomationMessages.h"
#include "automation/objects/subreports/CMSubreportLinks.h"
#include "automation/objects/subreports/SubreportMessages.h"
#include "automation/proxies/PropertySetter.h"
#include "automation/report/CMReport.h"
#include "designer/links/SubreportDialogs.h"
#include "document/RDReportDocument.h"
#include "formats/ConditionFormulaTypes.h"
#include "formats/GeneratedFormulaText.h"
#include "formats/object/RDFontColour.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"
#include "support/commands/CSCommandGroup.h"
#include "support/strings/StringTable.h"
#include "support/user/MessageBoxes.h"
#include "support/com/VariantArguments.h"

namespace zentyr {
namespace {

enum SubreportMember : DISPID {
    subreportNameId = 158,
};

// Governs only the name setter; put_SubreportName supplies the steps that are run under it.
constexpr SetterRule subreportNameRule{subreportNameId, EditPermission::design, EditGate::afterChecks,
                                       HistoryEntry::afterChange};

/// The condition formulas of a subreport object beyond those of any object.
enum class SubreportCondition : std::int32_t {
    // This number is also cast to ConditionFormulaType for the font colour, so it has to stay
    // equal to that enumeration's value.
    textColour = 180,
    onDemandCaption = 220,
    previewTabCaption = 221,
};

/// Object-format formulas for options that a subreport object does not have.
constexpr std::int32_t refusedFormatTypes[] = {66, 67, 68};

// Tells the two caption formulas apart from the rest: 220 and 221 give a property, and any other
// type, the text colour included, gives nothing.
std::optional<FormatPropertyId> captionProperty(std::int32_t type)
{
    if (type == static_cast<std::int32_t>(SubreportCondition::onDemandCaption))
        return FormatPropertyId::onDemandSubreport;
    if (type == static_cast<std::int32_t>(SubreportCondition::previewTabCaption))
        return FormatPropertyId::subreportTabText;
    return std::nullopt;
}

// Decides whether a type is dealt with here or by the base class. The refused types count as own
// on purpose: 66 is kept from the base class, matches no case in the getter or setter, and so ends
// as E_INVALIDARG.
bool isOwnCondition(std::int32_t type)
{
    return captionProperty(type) || type == static_cast<std::int32_t>(SubreportCondition::textColour) ||
           std::ranges::find(refusedFormatTypes, type) != std::end(refusedFormatTypes);
}

} // namespace

RDSubreportObjectProxy::RDSubreportObjectProxy(RDSubreportObject& object) : RDReportObjectMembers(object) {}

HRESULT RDSubreportObjectProxy::subreportDocument(RDReportDocument*& document) const
{
    // S_OK also means that target() is not null, which callers rely on when they use the target
    // straight afterwards.
    document = target() ? target()->getSubreportDocument() : nullptr;
    return document ? S_OK : E_POINTER;
}

HRESULT RDSubreportObjectProxy::get_SubreportName(BSTR* name)
{
    return call(name, [&]() -> HRESULT {
        RDReportDocument* subreport = nullptr;
        RETURN_IF_FAILED(subreportDocument(subreport));
        return copyStringToBstr(name, subreport->getReportName());
    });
}

HRESULT RDSubreportObjectProxy::put_SubreportName(BSTR name)
{
    // A null BSTR is a valid empty string in COM; here it becomes an empty name, which the
    // validation refuses.
    const std::wstring given = name ? name : L"";
    // Filled by apply just before the name changes and read by announce, so it has to live outside
    // both lambdas.
    std::wstring oldName;
    return setProperty(subreportNameRule,
                       {
                           .validate = [&]() -> AutomationResult {
                               RDReportDocument* subreport = nullptr;
                               RETURN_IF_FAILED(subreportDocument(subreport));
                               // Names are checked through the main document, because the
                               // subreports of one report share their names' scope.
                               if (given.empty() || subreport->getMainDocument().isSubreportNameUsed(given, subreport))
                                   return AutomationText::invalidSubreportName;
                               return S_OK;
                           },
                           .apply = [&]() -> AutomationResult {
                               // There is no null test here: apply depends on validate having
                               // found the document.
                               RDReportDocument& subreport = *target()->getSubreportDocument();
                               oldName = subreport.getReportName();
                               subreport.setReportName(given);
                               return S_OK;
                           },
                           .announce =
                               [&] {
                                   RDSubreportObject& object = *target();
                                   // The change lives on the stack, so views may use the pointer
                                   // only during updateViews and must not keep it.
                                   RDObjectNameChange change(object, oldName);
                                   object.getReportDefinition()->updateViews(ViewHint::subreportName, &change);
                               },
                       });
}

HRESULT RDSubreportObjectProxy::OpenSubreport(IReport** report)
{
    return call(report, [&]() -> HRESULT {
        RDReportDocument* subreport = nullptr;
        RETURN_IF_FAILED(subreportDocument(subreport));
        CMReport& opened = CMReport::attachTo(*subreport);
        auto* main = dynamic_cast<RDReportDocument*>(target()->getReportDefinition()->getReportDocument());
        CMApplication* application = main ? CMReport::attachTo(*main).getApplication() : nullptr;
        // An application that the subreport's report object already has is kept; otherwise it
        // takes over the main report's, if that one has any.
        if (!opened.getApplication() && application)
            opened.setApplication(*application);
        return opened.QueryInterface(__uuidof(IReport), reinterpret_cast<void**>(report));
    });
}

HRESULT RDSubreportObjectProxy::get_EnableOnDemand(VARIANT_BOOL* onDemand)
{
    return read(onDemand, &RDSubreportObject::isOnDemand);
}

HRESULT RDSubreportObjectProxy::get_Links(ISubreportLinks** links)
{
    return call(links, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        // The collection gets this automation object as its owner, and goes back through it to the
        // subreport object on each call.
        const ComPtr<CMSubreportLinks> collection = makeComObject<CMSubreportLinks>(
            getDocument(), static_cast<ISubreportObject&>(const_cast<RDSubreportObjectProxy&>(*this)));
        return collection->QueryInterface(__uuidof(ISubreportLinks), reinterpret_cast<void**>(links));
    });
}

HRESULT RDSubreportObjectProxy::ReimportSubreport(VARIANT_BOOL* reimported)
{
    return call(reimported, [&]() -> AutomationResult {
        *reimported = VARIANT_FALSE;
        bool done = false;
        // reimport() leaves its result unbound to an interface, so that each of its two callers
        // can convert it for the interface that the host called.
        RETURN_IF_FAILED(reimport(false, done).toHResult(__uuidof(ISubreportObject)));
        *reimported = done ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    });
}

// Reads the subreport again from its source. S_OK does not mean that it was read: a source that
// needs no reading, a file the user did not locate and a question answered with no all return S_OK
// with reimported false. Callers have to pass on the flag as well as the result.
AutomationResult RDSubreportObjectProxy::reimport(bool asksFirst, bool& reimported) const
{
    reimported = false;
    RDReportDocument* subreport = nullptr;
    RETURN_IF_FAILED(subreportDocument(subreport));
    RDReportSourceRef& source = subreport->sourceRef();
    // Only the asking form looks for a missing file, and only for a source that has a location
    // outside the repository.
    if (asksFirst && !source.isRepositoryLocation() && source.hasLocation() && !source.sourceFileExists()) {
        if (!source.relocate())
            return S_OK;
        // The source reference has changed by now, so the subreport stays marked as modified even
        // if the user then declines the question below.
        subreport->setModified();
    }
    if (!source.hasLocation())
        return SubreportAutomationText::cannotReimport;
    // A file that is not there, or a repository object that says so, cannot be read again now.
    if (!source.needsReimport(ReimportOccasion::onRequest))
        return S_OK;
    if (asksFirst) {
        const std::wstring question = loadString(SubreportAutomationText::cannotBeUndone) +
                                      loadString(SubreportAutomationText::previewsWillClose);
        if (showMessageBox(nullptr, question, {}, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return S_OK;
    }
    // The main document carries out the refresh. Its result tells whether anything was really
    // replaced, and that is what the caller learns.
    RDReportDocument& main = subreport->getMainDocument();
    RDReportDocument::SubreportRefresh result;
    RETURN_IF_ERROR(main.refreshSubreport(*target(), ReimportOccasion::onRequest, result));
    reimported = result.refreshed;
    return S_OK;
}

HRESULT RDSubreportObjectProxy::get_ConditionFormula(VARIANT formulaType, BSTR* text)
{
    std::int32_t type = 0;
    const HRESULT read = readConditionTypeArgument(formulaType, type);
    // An argument that could not be read does not go to the base class: its error is returned
    // below, after the test for the target.
    if (SUCCEEDED(read) && !isOwnCondition(type))
        return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
    return call(text, [&]() -> HRESULT {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(read);
        const RDSubreportObject& object = *target();
        const RDFormulaFieldDefinition* formula = nullptr;
        if (const std::optional<FormatPropertyId> caption = captionProperty(type))
            formula = object.getConditionFormula(*caption);
        else if (type == static_cast<std::int32_t>(SubreportCondition::textColour) && object.getFontColour())
            formula = object.getFontColour()->getConditionFormula(
                propertyOfConditionFormulaType(static_cast<ConditionFormulaType>(type)));
        else
            return E_INVALIDARG;
        // A condition that has no formula is a success with an empty text, not an error.
        return copyStringToBstr(text, formula ? formula->getText() : std::wstring());
    });
}

HRESULT RDSubreportObjectProxy::put_ConditionFormula(VARIANT formulaType, BSTR text)
{
    std::int32_t type = 0;
    const HRESULT read = readConditionTypeArgument(formulaType, type);
    if (SUCCEEDED(read) && !isOwnCondition(type))
        return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
    // Null and empty text mean the same: for a caption, both remove its formula.
    const std::wstring given = text ? text : L"";
    return call([&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RETURN_IF_FAILED(read);
        RDSubreportObject& object = *target();
        if (type == static_cast<std::int32_t>(SubreportCondition::textColour)) {
            // The condition is set on a copy, starting from a default font colour if the object
            // has none, and the object gets the copy only after that succeeded.
            RDFontColour copy(object.getFontColour() ? *object.getFontColour() : RDFontColour());
            RETURN_IF_FAILED(setCompiledCondition(copy, static_cast<ConditionFormulaType>(type), given));
            return object.setFontColour(copy);
        }
        const std::optional<FormatPropertyId> caption = captionProperty(type);
        if (!caption)
            return E_INVALIDARG;
        RDReportDefinition& report = *object.getReportDefinition();
        // The host's text is read in the syntax chosen on the document; if the report's document
        // is of another kind, zentyrScript applies.
        const auto* document = dynamic_cast<const RDReportDocument*>(report.getDocument());
        const FormulaSyntax syntax = document ? document->getAutomationFormulaSyntax() : FormulaSyntax::zentyrScript;
        if (given.empty()) {
            object.setConditionFormula(nullptr, *caption);
            return S_OK;
        }
        RDFormulaFieldDefinition& formula =
            createFormattingFormula(*report.getFieldManager(), {}, FormulaResultKind::string, *caption, &object);
        // The new formula is not yet used by the object, so a use is held while its text is set
        // and compiled. It ends with this scope, on failure too; by then a caption that compiled
        // has been set on the object.
        FieldUse keep(&formula);
        report.setFormulaText(formula, given, syntax);
        // A caption that does not compile leaves the object as it was.
        RETURN_IF_ERROR(formula.compile());
        object.setConditionFormula(&formula, *caption);
        return S_OK;
    });
}

// IDSubreportObject

HRESULT RDSubreportObjectProxy::updateSubreportLinks(UINT parentWindow)
{
    return automationCall(__uuidof(IDSubreportObject), [&]() -> AutomationResult {
        if (!target())
            return E_POINTER;
        RDSubreportObject& object = *target();
        RDReportDefinition* report = object.getReportDefinition();
        auto* document = report ? dynamic_cast<RDReportDocument*>(report->getDocument()) : nullptr;
        if (!document)
            return E_POINTER;
        std::unique_ptr<CSCommandGroup> links;
        // The window handle arrives as a 32-bit UINT, which is enough because Windows handles have
        // only 32 significant bits; LONG_PTR widens it to the size of a pointer first.
        RETURN_IF_ERROR(runSubreportLinksDialog(reinterpret_cast<HWND>(static_cast<LONG_PTR>(parentWindow)), *report,
                                                &object, links));
        // The dialog can end without a command group, and then nothing is changed and the call
        // succeeds. Otherwise all its changes go to the document as one command, which the
        // document takes over.
        if (links)
            RETURN_IF_ERROR(document->doCommand(std::move(links)));
        return S_OK;
    });
}

HRESULT RDSubreportObjectProxy::ReimportSubreport(BOOL* reimported)
{
    return automationCall(__uuidof(IDSubreportObject), [&]() -> AutomationResult {
        if (!reimported)
            return E_POINTER;
        *reimported = FALSE;
        bool done = false;
        // This form asks the user: it can offer to locate a missing file, and it wants a yes
        // before the subreport is replaced.
        RETURN_IF_FAILED(reimport(true, done).toHResult(__uuidof(IDSubreportObject)));
        *reimported = done ? TRUE : FALSE;
        return S_OK;
    });
}

HRESULT RDSubreportObjectProxy::canReimportSubreport(BOOL* can)
{
    return automationCall(__uuidof(IDSubreportObject), [&]() -> AutomationResult {
        if (!can)
            return E_POINTER;
        *can = FALSE;
        // Only the presence of a location is tested, not whether the source can be reached, so a
        // TRUE here can still be followed by a reimport that gives FALSE.
        RDReportDocument* subreport = nullptr;
        RETURN_IF_FAILED(subreportDocument(subreport));
        *can = subreport->sourceRef().hasLocation() ? TRUE : FALSE;
        return S_OK;
    });
}

} // namespace zentyr
