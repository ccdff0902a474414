/*
 * Answers a host's design-time calls on one section: names and limits, inserts, pastes, merges,
 * deletes and height changes. A call passes through call(), which finds the section behind the
 * proxy again, then checks its arguments and looks up the section's document. Getters answer from
 * the section at once; edits build a command and hand it to the document's history. Sizes the host
 * does not give come from the report's own designer interface or from the default size table. The
 * subreport inserts first run a dialog whose choice feeds the command.
 */
#include "designer/interfaces/DesignerSection.h"

#include "designer/UnboundFields.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/RDClearObjectsCommand.h"
#include "designer/commands/objects/RDInsertFieldCommand.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/sections/RDSectionHeightCommand.h"
#include "designer/commands/sections/SectionCommands.h"
#include "designer/commands/objects/RDSubreportContentsCommand.h"
#include "designer/interfaces/DefaultObjectSizes.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/interfaces/FieldHeadings.h"
#include "designer/interfaces/GetterAnswer.h"
#include "designer/links/SubreportDialogs.h"
#include "support/commands/CSCommandGroup.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldManager.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/areas/RDSectionOptions.h"
#include "fields/RDFieldDefinition.h"
#include "model/ObjectRoles.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSCOMObject.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"

#include <array>

namespace zentyr {
namespace {

/// What a list of a host's designers may be: missing, empty, by reference, or an array of variants or objects.
bool isDesignersList(const VARIANT& designers)
{
    // An automation client passes VT_ERROR for an omitted optional argument. A by-reference value
    // is accepted whatever it points to, because readArray looks inside it later: VT_BYREF | VT_I4
    // passes here and then yields no elements, while a plain VT_I4 is refused.
    switch (designers.vt) {
    case VT_EMPTY:
    case VT_ERROR: // missing
    case VT_NULL:
    case VT_ARRAY | VT_VARIANT:
    case VT_ARRAY | VT_DISPATCH: return true;
    default: return (designers.vt & VT_BYREF) != 0;
    }
}

/// How far right of and below the drop point a new subreport's frame starts.
constexpr Twips subreportDropOffset = 40;

/// Calls `take` with each element of a list that a host gives: an array of variants or of objects, by value or by
/// reference. Nothing for a missing list.
template <typename Take>
void readArray(const VARIANT& list, Take take)
{
    // Script hosts often pass a variable as a reference to a variant, so one such level is
    // unwrapped before the type is looked at.
    const VARIANT* value = &list;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal)
        value = value->pvarVal;
    // With the by-reference bit removed, VT_BYREF | VT_ARRAY | VT_BSTR and VT_ARRAY | VT_BSTR take
    // the same path. The unmasked value->vt is still needed below to choose between pparray and
    // parray.
    const VARTYPE type = value->vt & ~VT_BYREF;
    if (!(type & VT_ARRAY))
        return;
    SAFEARRAY* array = (value->vt & VT_BYREF) ? (value->pparray ? *value->pparray : nullptr) : value->parray;
    // Safe array bounds are inclusive and need not start at 0: bounds 1 and 3 give three elements.
    // An empty array has an upper bound one below its lower one, so the loop does not run.
    LONG low = 0, high = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &low)) ||
        FAILED(SafeArrayGetUBound(array, 1, &high)))
        return;
    // SafeArrayGetElement hands out a copy: a string is duplicated and an object gets a further
    // reference. The element therefore belongs to this loop, and `take` sees it only until
    // VariantClear; whatever must outlive the call needs its own copy or reference.
    for (LONG index = low; index <= high; ++index) {
        VARIANT element;
        VariantInit(&element);
        if ((type & ~VT_ARRAY) == VT_VARIANT) {
            if (FAILED(SafeArrayGetElement(array, &index, &element)))
                continue;
        } else if ((type & ~VT_ARRAY) == VT_DISPATCH) {
            // The type is set by hand because an array of objects yields a bare pointer. Without
            // it, VariantClear would take the variant for empty and leak the reference.
            element.vt = VT_DISPATCH;
            if (FAILED(SafeArrayGetElement(array, &index, &element.pdispVal)))
                continue;
        } else if ((type & ~VT_ARRAY) == VT_BSTR) {
            element.vt = VT_BSTR;
            if (FAILED(SafeArrayGetElement(array, &index, &element.bstrVal)))
                continue;
        }
        // An array of any other element type, such as VT_I4, still reaches this point once per
        // element, with the variant left VT_EMPTY. The callbacks therefore test vt before reading
        // a value.
        take(element);
        VariantClear(&element);
    }
}

// The report document that holds the section, or null when there is none or it is of another
// class. Edits answer null with E_POINTER, reportDesigner with E_NOINTERFACE, and getFullName
// falls back to the section's plain name.
RDReportDocument* documentOf(const RDSection& section)
{
    return dynamic_cast<RDReportDocument*>(section.getDocument());
}

/// The section given for a line's or box's end, or the line's own section.
const RDSection& endSectionOf(ISection* given, const RDSection& section)
{
    const RDSection* end = getProxiedObject<RDSection>(given);
    return end ? *end : section;
}

} // namespace

// Runs the body inside automationCall with the section that the proxy targets now. The target is
// read on each call and not kept, so a section that has gone gives E_POINTER and the body never
// sees a null.
HRESULT DesignerSection::call(const std::function<HRESULT(RDSection&)>& body)
{
    return automationCall(__uuidof(IDSection), [&]() -> HRESULT {
        RDSection* section = dynamic_cast<RDSection*>(m_proxy.getTarget());
        return section ? body(*section) : E_POINTER;
    });
}

// The position and the section travel in the request, since there is no object yet that the dialog
// could be opened on. The request lives only as long as this call.
HRESULT DesignerSection::openDialogAt(DialogId id, RDSection& section, UINT window, LONG left, LONG top)
{
    RDReportDocument* document = documentOf(section);
    if (!document)
        return E_POINTER;
    DesignerDialogRequest request(*document, ownerWindow(window));
    request.section = &section;
    request.left = left;
    request.top = top;
    return fromStatus(openDesignerDialog(id, request));
}

// Errors are reported under IDSection. changeSectionHeight does not use this helper, as it reports
// its errors under ISection.
HRESULT DesignerSection::fromStatus(Status status)
{
    return comErrorFromStatus(__uuidof(IDSection), status);
}

// The last step of every edit here but changeSectionHeight, which calls the history directly. The
// command passes to the history, so a caller must read what it needs from it beforehand.
HRESULT DesignerSection::performConfirmed(RDSection& section, std::unique_ptr<CSCommand> command)
{
    RDReportDocument* document = documentOf(section);
    if (!document)
        return E_POINTER;
    return fromStatus(document->history().doCommandConfirmed(std::move(command)));
}

// Gets the report's designer interface through the report's automation object, which the inserts
// ask for default object sizes. On success the ComPtr holds the reference and releases it when the
// caller returns.
HRESULT DesignerSection::reportDesigner(RDSection& section, ComPtr<IDReport>& designer)
{
    const RDReportDocument* document = documentOf(section);
    CSCOMObject* report = document ? document->getAutomationObject() : nullptr;
    if (!report)
        return E_NOINTERFACE;
    return report->QueryInterface(__uuidof(IDReport), designer.putVoid());
}

// Names and limits

STDMETHODIMP DesignerSection::getLongDescription(BSTR* text)
{
    // The result is cleared before the name is copied, so that a failure leaves the host a null
    // string and not an undefined pointer it might free. A string that is returned is the host's
    // to free.
    return call([&](RDSection& section) -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return copyStringToBstr(text, section.getLongName());
    });
}

STDMETHODIMP DesignerSection::getShortDescription(BSTR* text)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        return copyStringToBstr(text, section.getShortName());
    });
}

STDMETHODIMP DesignerSection::getAbbreviation(BSTR* text)
{
    // The code name ("GH1a") is the short name that the section gives itself.
    return getShortDescription(text);
}

// A section's name alone does not tell a subreport's sections from the main report's. In a
// subreport the name of the object that shows it is put in front: object "Sub1" and section
// "Details" give "Sub1_Details". The object is found by comparing document pointers in the main
// report; if none matches, the plain name is returned.
STDMETHODIMP DesignerSection::getFullName(BSTR* name)
{
    return call([&](RDSection& section) -> HRESULT {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        std::wstring full = section.getName();
        RDReportDocument* document = documentOf(section);
        if (document && document->isSubdocument())
            if (const RDReportDefinition* main = document->getMainDocument().getReportDefinition())
                for (SubreportRole* subreport : main->subreportObjects())
                    if (subreport->getSubreportDocument() == document)
                        full = subreport->asReportObject().getName() + L"_" + section.getName();
        return copyStringToBstr(name, full);
    });
}

STDMETHODIMP DesignerSection::getMinimumSectionHeight(LONG* height)
{
    return call([&](RDSection& section) { return answerGetter(height, [&] { return section.getMinimumHeight(); }); });
}

STDMETHODIMP DesignerSection::canInsertSummaryField(VARIANT_BOOL* can)
{
    return call([&](RDSection& section) {
        return answerGetter(can, [&] { return static_cast<VARIANT_BOOL>(section.canHoldSummaries() ? 1 : 0); });
    });
}

STDMETHODIMP DesignerSection::canInsertChart(ZTGraphDataType type, short groupNumber, VARIANT_BOOL* can)
{
    return call([&](RDSection& section) {
        return answerGetter(can, [&] {
            // A chart of group level n goes where the chart expert puts it: the report's header or footer for level
            // 0, else those of group n - 1. A chart of groups needs a group at its level to draw.
            const RDReportDefinition* report = section.getReportDefinition();
            // With two groups, a group chart at level 1 passes the count test (1 < 2), but at
            // level 2 it fails (2 < 2). A report without groups refuses group charts even at level
            // 0, while other chart types skip the count and depend on the placement alone. A
            // negative level is refused for all types.
            const bool placed = section.matchesLevel(LevelRule::givenLevel, groupNumber);
            const bool hasData = type != ztGroupGraph || (report && groupNumber < report->getGroupCount());
            return static_cast<VARIANT_BOOL>(placed && hasData && groupNumber >= 0 ? 1 : 0);
        });
    });
}

// Edits

STDMETHODIMP DesignerSection::changeSectionHeight(LONG height)
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // A height below the minimum is raised and not refused: with a minimum of 300, a request
        // for 120 gives 300. Negative heights end at the minimum in the same way.
        const Twips lowest = section.getMinimumHeight(false);
        // Guidelines are followed only where the section does not use free-form placement.
        const bool followGuidelines = !section.getSectionOptions().freeFormPlacement;
        auto command = std::make_unique<RDSectionHeightCommand>(*document, section, std::max<Twips>(height, lowest),
                                                                followGuidelines);
        // This goes through doCommand and not doCommandConfirmed, so this edit does not ask for
        // confirmation first.
        return comErrorFromStatus(__uuidof(ISection), document->history().doCommand(std::move(command)));
    });
}

STDMETHODIMP DesignerSection::insertFieldObject(IFieldDefinition* field, LONG left, LONG top)
{
    return call([&](RDSection& section) -> HRESULT {
        // The conversion yields null when the host's field is not backed by one of our
        // definitions; that is answered with E_INVALIDARG below, after the check that the document
        // and report are there.
        RDFieldDefinition* definition = getProxiedObject<RDFieldDefinition>(field);
        RDReportDocument* document = documentOf(section);
        RDReportDefinition* report = section.getReportDefinition();
        if (!document || !report)
            return E_POINTER;
        // A field of another report is none of this one's: it would be saved against this report's lists.
        if (!definition || definition->getReportDefinition() != report)
            return E_INVALIDARG;
        // The same kind selects both the font and the font colour further down, so the two
        // settings stay paired.
        const NewObjectFontKind kind = definition->getFieldKind() == FieldKind::groupName
                                           ? NewObjectFontKind::groupNameField
                                           : NewObjectFontKind::field;
        NewObjectOptions& options = getNewObjectOptions();
        const bool withHeading = wantsFieldHeading(section);
        // The heading choice is made first because it enters the measurement, and the command must
        // get the same value. If nothing can be measured, the whole default size is used.
        TwipsSize size = DefaultObjectSizes::measureField(*report, *definition, withHeading)
                             .value_or(DefaultObjectSizes::unmeasured);
        // Width and height are replaced separately, so that one missing measure does not discard
        // the other: a measured 0 by 240 becomes the default width by 240. Without this an object
        // could be inserted with no extent.
        if (size.width == 0)
            size.width = DefaultObjectSizes::unmeasured.width;
        if (size.height == 0)
            size.height = DefaultObjectSizes::unmeasured.height;
        return performConfirmed(
            section, std::make_unique<RDInsertFieldCommand>(*document, *definition, options.getFont(kind), section,
                                                            TwipsRect{left, top, left + size.width, top + size.height},
                                                            withHeading, options.getFontColour(kind)));
    });
}

STDMETHODIMP DesignerSection::insertTextObject(LONG left, LONG top)
{
    return call([&](RDSection& section) -> HRESULT {
        ComPtr<IDReport> designer;
        RETURN_IF_FAILED(reportDesigner(section, designer));
        LONG width = 0;
        LONG height = 0;
        // The host gives only a corner, so the designer's default size completes the rectangle:
        // left 100 with width 2000 gives right 2100. The object starts with empty text.
        RETURN_IF_FAILED(designer->getTextObjectDefaultSize(&width, &height));
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        return performConfirmed(
            section, std::make_unique<RDInsertTextObjectCommand>(*document, section, std::wstring(),
                                                                 TwipsRect{left, top, left + width, top + height},
                                                                 std::wstring(), HorizontalAlignment::byValueType));
    });
}

STDMETHODIMP DesignerSection::insertSpecialVarObject(ZTSpecialVarType type, LONG left, LONG top)
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDefinition* report = section.getReportDefinition();
        RDFieldManager* fields = report ? report->getFieldManager() : nullptr;
        if (!fields)
            return E_POINTER;
        RDSpecialVarFieldDefinition* special = nullptr;
        // The type is passed on without a range check here; the field manager's status decides,
        // and a failure is returned before `special` is used.
        if (const Status status = fields->getSpecialVarField(static_cast<SpecialVarType>(type), special);
            failed(status))
            return fromStatus(status);
        const ComPtr<IFieldDefinition> definition = special->getProxyInterface<IFieldDefinition>();
        if (!definition)
            return E_NOINTERFACE;
        // Going through insertFieldObject gives a special field the same ownership check, size,
        // font and heading as any other field. It needs an interface and not the definition
        // itself, and it finds the section anew through its own call().
        return insertFieldObject(definition.get(), left, top);
    });
}

STDMETHODIMP DesignerSection::DeleteObject(IReportObject* object)
{
    return call([&](RDSection& section) -> HRESULT {
        const RDReportObject* target = getProxiedObject<RDReportObject>(object);
        RDReportDocument* document = documentOf(section);
        // The object is checked before the document, so an argument that is not one of our report
        // objects gives E_INVALIDARG even when the document is missing too.
        if (!target)
            return E_INVALIDARG;
        if (!document)
            return E_POINTER;
        return performConfirmed(section,
                                makeClearCommand(*document, *target, clearNormalisesSection(*target, section)));
    });
}

STDMETHODIMP DesignerSection::insertLineObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection)
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // The right and bottom values go in twice: as the corner of the rectangle and as the end
        // point that belongs to the end section. Without a given end section, the line ends in the
        // section where it starts.
        return performConfirmed(section, std::make_unique<RDInsertLineCommand>(
                                             *document, section, TwipsRect{left, top, right, bottom},
                                             endSectionOf(endSection, section), TwipsPoint{right, bottom}));
    });
}

STDMETHODIMP DesignerSection::insertBoxObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection)
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // A box uses the same pairing of end section and end point as a line, so it can reach into
        // a later section.
        return performConfirmed(section, std::make_unique<RDInsertBoxCommand>(
                                             *document, section, TwipsRect{left, top, right, bottom},
                                             endSectionOf(endSection, section), TwipsPoint{right, bottom}));
    });
}

STDMETHODIMP DesignerSection::insertOleObject(LONG left, LONG top)
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        RDReportDefinition* report = section.getReportDefinition();
        if (!document || !report)
            return E_POINTER;
        // Tested before the item is taken, because the lines below use the item without a null
        // check. With nothing pending, the call returns with the report unchanged.
        if (!report->getPendingOleItem())
            return E_INVALIDARG;
        // The pending item goes to the command, and the report no longer holds it.
        std::unique_ptr<RDOleItem> item = report->setPendingOleItem(nullptr);
        // The default size stands unless the OLE object exists and reports its extent. OLE gives
        // extents in hundredths of a millimetre, so they are converted: 2540 units are one inch,
        // which is 1440 twips.
        TwipsSize size = DefaultObjectSizes::oleWithoutExtent;
        SIZEL extent{};
        if (IOleObject* object = item->getObject(); object && SUCCEEDED(object->GetExtent(DVASPECT_CONTENT, &extent)))
            size = {DefaultObjectSizes::fromHimetric(extent.cx), DefaultObjectSizes::fromHimetric(extent.cy)};
        return performConfirmed(section, std::make_unique<RDInsertPictureCommand>(
                                             *document, std::move(item), section,
                                             TwipsRect{left, top, left + size.width, top + size.height}));
    });
}

STDMETHODIMP DesignerSection::insertCrossTab(UINT window, LONG left, LONG top)
{
    // No command is built here; the expert gets the section and drop point, and its status is the
    // answer.
    return call([&](RDSection& section) { return openDialogAt(DialogId::crossTabExpert, section, window, left, top); });
}

STDMETHODIMP DesignerSection::insertSubreport(UINT parent, LONG left, LONG top, VARIANT designers,
                                              IDispatch* hostObject)
{
    return call([&](RDSection& section) -> HRESULT {
        // The list is checked before the dialog opens, so a wrong argument does not cost the user
        // a dialog.
        if (!isDesignersList(designers))
            return DISP_E_TYPEMISMATCH;
        InsertSubreportChoice choice;
        // An element that is not an object is entered as null and not dropped, so the entries
        // after it do not move up.
        readArray(designers, [&](const VARIANT& element) {
            choice.designers.push_back(element.vt == VT_DISPATCH ? element.pdispVal : nullptr);
        });
        choice.hostObject = hostObject;
        return insertChosenSubreport(section, parent, left, top, choice);
    });
}

STDMETHODIMP DesignerSection::insertSubreport2(UINT parent, LONG left, LONG top, VARIANT projectReports)
{
    return call([&](RDSection& section) -> HRESULT {
        // Any list of reports will do: one name, names, or none; what is not a name is passed over.
        InsertSubreportChoice choice;
        // Set even when the list turns out empty; this is what tells the dialog apart from the one
        // that insertSubreport opens.
        choice.projectMode = true;
        const auto takeName = [&](const VARIANT& element) {
            // A null BSTR stands for an empty string in automation and is passed over. Otherwise
            // the length comes from SysStringLen and not from a terminator, and the name is
            // copied, so it outlives the host's argument.
            if (element.vt == VT_BSTR && element.bstrVal)
                choice.projectReports.emplace_back(element.bstrVal, SysStringLen(element.bstrVal));
        };
        // Unwrapped here only to recognise a single name. readArray receives the original
        // argument, as it does its own unwrapping.
        const VARIANT& reports = projectReports.vt == (VT_BYREF | VT_VARIANT) && projectReports.pvarVal
                                     ? *projectReports.pvarVal
                                     : projectReports;
        if (reports.vt == VT_BSTR)
            takeName(reports);
        else if (reports.vt == (VT_BYREF | VT_BSTR) && reports.pbstrVal) {
            // This variant only borrows the host's string. It must not be cleared, or the string
            // would be freed under its owner.
            VARIANT name{};
            name.vt = VT_BSTR;
            name.bstrVal = *reports.pbstrVal;
            takeName(name);
        } else
            readArray(projectReports, takeName);
        return insertChosenSubreport(section, parent, left, top, choice);
    });
}

// The shared end of both subreport inserts. `choice` carries the callers' lists into the dialog
// and brings back the subreport, its links and the on-demand setting. Nothing is inserted until
// the dialog has returned a subreport.
HRESULT DesignerSection::insertChosenSubreport(RDSection& section, UINT parent, LONG left, LONG top,
                                               InsertSubreportChoice& choice)
{
    RDReportDocument* document = documentOf(section);
    if (!document)
        return E_POINTER;
    // The dialog works on the main document, while the insertion below is made in the section's
    // own document.
    RDReportDocument& main = document->getMainDocument();
    // The window handle arrives as a 32-bit UINT. The step through LONG_PTR widens it to pointer
    // size before it is reinterpreted, which 64-bit builds need.
    RETURN_IF_FAILED(
        fromStatus(runInsertSubreportDialog(reinterpret_cast<HWND>(static_cast<LONG_PTR>(parent)), main, choice)));
    // A cancelled dialog counts as success, so the host cannot tell it from an insertion by the
    // return value.
    if (!choice.subreport)
        return S_OK; // cancelled
    ComPtr<IDReport> designer;
    RETURN_IF_FAILED(reportDesigner(section, designer));
    LONG width = 0;
    LONG height = 0;
    // The default size applies to the frame before it is shifted: left 1000 with width 2000 gives
    // a frame from 1040 to 3040, so the offset moves it without enlarging it.
    RETURN_IF_FAILED(designer->getSubreportDefaultSize(&width, &height));
    // The subreport stands a little below and to the right of where it was dropped.
    const TwipsRect rect =
        TwipsRect{left, top, left + width, top + height}.movedBy({subreportDropOffset, subreportDropOffset});
    // The links are moved out of `choice`, which must not be read for them afterwards.
    return performConfirmed(
        section, std::make_unique<RDInsertSubreportCommand>(*document, section, rect, *choice.subreport,
                                                            getNewObjectOptions().getFont(NewObjectFontKind::field),
                                                            choice.onDemand, std::move(choice.links)));
}

STDMETHODIMP DesignerSection::insertSectionBelow()
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document || !section.getArea())
            return E_POINTER;
        // The position is counted within the section's area, so a new section below index 0 goes
        // in at index 1. The addition is done in int, hence the cast back to 16 bits.
        const auto below = static_cast<std::uint16_t>(section.getSectionIndex() + 1);
        return performConfirmed(section,
                                std::make_unique<RDInsertSectionCommand>(*document, *section.getArea(), below));
    });
}

STDMETHODIMP DesignerSection::mergeSectionBelow()
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // The same rule as in changeSectionHeight: a section with free-form placement does not
        // follow guidelines.
        const bool followGuidelines = !section.getSectionOptions().freeFormPlacement;
        return performConfirmed(section,
                                std::make_unique<RDMergeSectionCommand>(*document, section, false, followGuidelines));
    });
}

STDMETHODIMP DesignerSection::deleteSection()
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // Handing over the command is the last step, and performConfirmed fetches the document
        // before running it. Keep that order: the section should not be read once its deletion has
        // run.
        return performConfirmed(section, std::make_unique<RDDeleteSectionCommand>(*document, section));
    });
}

STDMETHODIMP DesignerSection::showHideSection()
{
    return call([&](RDSection& section) -> HRESULT {
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // The host passes no wanted state; which way the section changes is left to the command.
        return performConfirmed(section, std::make_unique<RDShowHideSectionCommand>(*document, section));
    });
}

STDMETHODIMP DesignerSection::pasteObject(LONG left, LONG top, LONG right, LONG bottom, ISection* endSection,
                                          LONG endRight, LONG endBottom)
{
    return call([&](RDSection& section) -> HRESULT {
        // An empty or unavailable clipboard gives S_FALSE. That is a success code, so a host that
        // tests only for failure sees no error and must compare the value to learn that nothing
        // was pasted.
        ComPtr<IDataObject> clipboard;
        if (FAILED(OleGetClipboard(clipboard.put())) || !clipboard)
            return S_FALSE;
        RDReportDocument* document = documentOf(section);
        if (!document)
            return E_POINTER;
        // Unlike the line and box inserts, a missing end section is not replaced by this section:
        // the command receives null and can tell that none was given.
        return pasteFrom(*document, section, *clipboard, TwipsRect{left, top, right, bottom},
                         getProxiedObject<RDSection>(endSection), TwipsPoint{endRight, endBottom});
    });
}

// Takes any data object and not the clipboard itself, so the source of the data is the caller's
// concern.
HRESULT DesignerSection::pasteFrom(RDReportDocument& document, RDSection& section, IDataObject& data,
                                   const TwipsRect& rect, const RDSection* endSection, TwipsPoint end)
{
    return performConfirmed(
        section, std::make_unique<RDInsertDataObjectCommand>(document, data, section, rect, endSection, end));
}

STDMETHODIMP DesignerSection::insertUnboundField(LONG left, LONG top, ZTFieldValueType type)
{
    return call([&](RDSection& section) -> HRESULT {
        // Only value types listed in the unbound field table are accepted. The entry found
        // supplies both the base of the name and the type for the command.
        const UnboundFieldType* unbound = findUnboundFieldType(type);
        if (!unbound)
            return E_INVALIDARG;
        RDReportDocument* document = documentOf(section);
        RDReportDefinition* report = section.getReportDefinition();
        if (!document || !report)
            return E_POINTER;
        // An empty result means that no name could be made, and the call stops before anything
        // enters the history.
        const std::wstring name = makeUnboundFieldName(*report, unbound->name);
        if (name.empty())
            return E_OUTOFMEMORY;
        const LOGFONTW& font = getNewObjectOptions().getFont(NewObjectFontKind::field);
        const bool withHeading = wantsFieldHeading(section);
        ComPtr<IDReport> designer;
        RETURN_IF_FAILED(reportDesigner(section, designer));
        LONG width = 0;
        LONG height = 0;
        // The size is asked for by value type, since the field does not exist yet and there is no
        // definition to measure as insertFieldObject does.
        RETURN_IF_FAILED(designer->getUnboundFieldDefaultSize(type, &width, &height));
        // The new object answers to the field's name. The command gives it that name: a change of the name through
        // the automation surface would empty the history that the insertion has just entered.
        return performConfirmed(section, std::make_unique<RDInsertFormulaFieldCommand>(
                                             *document, ObjectCommandText::insertField, name, unbound->type, font,
                                             section, TwipsRect{left, top, left + width, top + height}, withHeading));
    });
}

// It still goes through call(), so a section that has gone answers E_POINTER here as in the other
// members.
STDMETHODIMP DesignerSection::insertHyperLinks(UINT /*window*/, LONG /*left*/, LONG /*top*/)
{
    // What a hyperlink insertion would place is given nowhere: the member changes nothing and succeeds.
    return call([](RDSection&) { return S_OK; });
}

} // namespace zentyr
