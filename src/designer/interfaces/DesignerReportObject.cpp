/*
 * Gives the designer its view of one report object: its bounds, drawing, format dialogs, font,
 * alignment, order in the section, clipboard and repository link. Each interface member runs its
 * body through `call`, which finds the object behind the proxy anew, so nothing about the object
 * is kept between calls. Most changes become commands in the document's history by way of
 * `performConfirmed` or a dialog request; the line box setters write to the object directly. After
 * a format dialog the look taken before it is compared with the look after it, and property
 * browsers are told the differences.
 */
#include "designer/interfaces/DesignerReportObject.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/ObjectLookCommands.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "designer/commands/text/TextFormatCommands.h"
#include "designer/interfaces/DesignerDialogRequest.h"
#include "designer/commands/objects/RDMoveObjectCommand.h"
#include "designer/commands/objects/RDResizeObjectCommand.h"
#include "designer/links/SubreportDialogs.h"
#include "interfaces/DesignerReport.h"
#include "formats/object/RDAdornmentType.h"
#include "document/DesignHelpers.h"
#include "document/RDReportDocument.h"
#include "framework/ComObject.h"
#include "framework/DataObject.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDSection.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "pages/printers/Printer.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/com/ReturnValue.h"
#include "support/commands/CSCommandGroup.h"
#include "support/drawing/CSDrawContext.h"

#include <array>
#include <string_view>

namespace zentyr {
namespace {

/// The commands that take an object forward or back among those of its section, by direction.
constexpr std::array<ObjectOrderChange, 4> orderChanges = {
    ObjectOrderChange::moveForward, ObjectOrderChange::moveBackward, ObjectOrderChange::moveToFront,
    ObjectOrderChange::moveToBack};

// Guards the index into `orderChanges`. That lookup relies on `ztMoveForward` being 0 and on the
// directions running in the order of the array, so a new direction needs an entry there at the
// same position.
bool isOrderDirection(ZTObjectMoveDirection direction)
{
    // A COM caller can pass any integer for the enumeration, so both ends are tested.
    return direction >= ztMoveForward && direction <= ztMoveToBack;
}

// Does not test the pointers; callers refuse a null one first, so that either all four edges are
// stored or none.
void storeRect(const TwipsRect& rect, LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    *left = rect.left;
    *top = rect.top;
    *right = rect.right;
    *bottom = rect.bottom;
}

// Null when the object has no document or one of another class. Callers differ in what they make
// of that: most answer E_POINTER, `formatObject` answers S_OK, and `copyToClipboard` goes on
// without the report's path.
RDReportDocument* documentOf(const RDReportObject& object)
{
    return dynamic_cast<RDReportDocument*>(object.getDocument());
}

/// What a format dialog may change of an object that is neither a field, a text nor a drawing, as its browsers see it.
struct ObjectLook
{
    // Held by value and not by reference, so that a look taken before a dialog still shows the old
    // state once the command has changed the object.
    COLORREF backColour;
    COLORREF borderColour;
    std::array<LineStyle, 4> lines; ///< Left, top, right, bottom.
    bool dropShadow;
    bool tightHorizontal;
    bool splitBorder;
    bool visible;
    bool keepTogether;
};

// The values are matched to the fields of ObjectLook by position. Several neighbours are plain
// bools, so a field moved in one place alone would compile and report the wrong property.
ObjectLook lookOf(const RDReportObject& object)
{
    const RDAdornmentType& border = object.getAdornment();
    const RDReportObjectFormat& format = object.getObjectFormat();
    return {border.backColour,
            border.borderColour,
            {border.leftLineStyle, border.topLineStyle, border.rightLineStyle, border.bottomLineStyle},
            border.dropShadow,
            border.tightHorizontal,
            format.splitBorder,
            format.visible,
            format.keepTogether};
}

/// Tells the browsers which properties a format dialog's command changed, and the position always.
void notifyLookChanged(CSProxy& proxy, const ObjectLook& before, const RDReportObject& object)
{
    // Read after the command has run; the caller has to take `before` ahead of the dialog, or no
    // difference would be found.
    const ObjectLook after = lookOf(object);
    const auto notifyIf = [&](bool changed, DISPID member) {
        if (changed)
            proxy.onTargetPropertyChanged(member);
    };
    notifyIf(before.backColour != after.backColour, 112);
    notifyIf(before.borderColour != after.borderColour, 113);
    // Runs in the order of `lines` (left, top, right, bottom), and the member ids are not
    // ascending in that order. A change of the top line alone is side 1 and so reports 108, not
    // 107.
    constexpr std::array<DISPID, 4> lineMembers = {106, 108, 107, 109};
    for (std::size_t side = 0; side < lineMembers.size(); ++side)
        notifyIf(before.lines[side] != after.lines[side], lineMembers[side]);
    notifyIf(before.dropShadow != after.dropShadow, 111);
    notifyIf(before.tightHorizontal != after.tightHorizontal, 110);
    notifyIf(before.splitBorder != after.splitBorder, 115);
    notifyIf(before.visible != after.visible, 114);
    // As an example, a dialog that only switches the drop shadow on reports 111 and then 102 to
    // 105.
    notifyIf(before.keepTogether != after.keepTogether, 116);
    // The position is told always: left, top, width and height.
    for (const DISPID member : {102, 103, 104, 105})
        proxy.onTargetPropertyChanged(member);
}

} // namespace

// The common frame of the members. The target is looked up on each call, and when the proxy has
// none, or one that is not a report object, the answer is E_POINTER and the body does not run.
// Bodies can therefore rely on the reference, but only until something they run may remove the
// object.
HRESULT DesignerReportObject::call(const std::function<HRESULT(RDReportObject&)>& body)
{
    return automationCall(__uuidof(IDReportObject), [&]() -> HRESULT {
        RDReportObject* object = dynamic_cast<RDReportObject*>(m_proxy.getTarget());
        return object ? body(*object) : E_POINTER;
    });
}

// Fills in the object and leaves the section and the selection of the request empty. A cancelled
// dialog comes back as S_OK, so callers cannot tell it from one that made a change.
HRESULT DesignerReportObject::openDialogOn(DialogId id, RDReportObject& object, UINT window)
{
    RDReportDocument* document = documentOf(object);
    if (!document)
        return E_POINTER;
    DesignerDialogRequest request(*document, ownerWindow(window));
    request.object = &object;
    return fromStatus(openDesignerDialog(id, request));
}

// Sets the error information in the name of IDReportObject; `formatSubreport` is the exception and
// reports under IDReport.
HRESULT DesignerReportObject::fromStatus(Status status)
{
    return comErrorFromStatus(__uuidof(IDReportObject), status);
}

// Takes over the command. If it cannot be undone, the user is asked first whether the history may
// go, so the change may also be declined here.
HRESULT DesignerReportObject::performConfirmed(RDReportDocument& document, std::unique_ptr<CSCommand> command)
{
    return fromStatus(document.history().doCommandConfirmed(std::move(command)));
}

// Geometry

STDMETHODIMP DesignerReportObject::getFullRect(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    // Gives the outer rectangle, while `getContentRect` gives the object's own.
    return call([&](RDReportObject& object) -> HRESULT {
        if (!left || !top || !right || !bottom)
            return E_POINTER;
        storeRect(object.getOuterRect(), left, top, right, bottom);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::getContentRect(LONG* left, LONG* top, LONG* right, LONG* bottom)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!left || !top || !right || !bottom)
            return E_POINTER;
        storeRect(object.getRect(), left, top, right, bottom);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::getObjectBaseline(LONG* baseline)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!baseline)
            return E_POINTER;
        *baseline = object.getBaselineOrHeight();
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::canMove(VARIANT_BOOL* can)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!can)
            return E_POINTER;
        *can = object.allowsMove() ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::canResize(VARIANT_BOOL* can)
{
    return call([&](RDReportObject& object) -> HRESULT {
        // One free direction is enough: an object of fixed width whose height may change can be
        // resized.
        if (!can)
            return E_POINTER;
        *can = object.allowsWidthChange() || object.allowsHeightChange() ? 1 : 0;
        return S_OK;
    });
}

// The new bounds are edges, not a size, and are handed to the command untested. `canResize` is not
// asked here either, so a caller that wants its answer has to ask beforehand.
STDMETHODIMP DesignerReportObject::changeObjectBounds(LONG left, LONG top, LONG right, LONG bottom,
                                                      ISection* endSection, LONG endX, LONG endY)
{
    return call([&](RDReportObject& object) -> HRESULT {
        RDReportDocument* document = documentOf(object);
        if (!document)
            return E_POINTER;
        // The end section is optional. When none is found, `endX` and `endY` are ignored and the
        // command gets a default point, since a position means nothing without its section.
        const RDSection* end = getProxiedObject<RDSection>(endSection);
        return performConfirmed(*document, std::make_unique<RDResizeObjectCommand>(
                                               *document, object,
                                               ResizeRequest{.rect = {left, top, right, bottom},
                                                             .endSection = end,
                                                             .end = end ? TwipsPoint{endX, endY} : TwipsPoint{}}));
    });
}

STDMETHODIMP DesignerReportObject::moveObject(ISection* section, LONG x, LONG y, ISection* endSection, LONG endX,
                                              LONG endY)
{
    // Unlike the end section, the target section is required: without one the answer is
    // E_INVALIDARG. The document is tested first, so E_POINTER wins when both are lacking.
    return call([&](RDReportObject& object) -> HRESULT {
        RDReportDocument* document = documentOf(object);
        const RDSection* to = getProxiedObject<RDSection>(section);
        if (!document)
            return E_POINTER;
        if (!to)
            return E_INVALIDARG;
        const RDSection* end = getProxiedObject<RDSection>(endSection);
        return performConfirmed(*document, std::make_unique<RDMoveObjectCommand>(
                                               *document, object,
                                               MoveRequest{.section = to,
                                                           .to = {x, y},
                                                           .endSection = end,
                                                           .end = end ? TwipsPoint{endX, endY} : TwipsPoint{}}));
    });
}

// While the section is formatted these change the run-time copy, which the next formatting drops.

STDMETHODIMP DesignerReportObject::setLineBoxWidth(LONG width)
{
    return call([&](RDReportObject& object) -> HRESULT {
        // Written to the object without a command, so this leaves no step in the history to undo.
        // The same holds for the height and the top.
        object.setWidth(width);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::setLineBoxHeight(LONG height)
{
    return call([&](RDReportObject& object) -> HRESULT {
        object.setHeight(height);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::setLineBoxTop(LONG top)
{
    return call([&](RDReportObject& object) -> HRESULT {
        object.setTop(top);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::drawObject(UINT_PTR deviceContext, short scaleNumerator, short scaleDenominator,
                                              LONG x, LONG y)
{
    return call([&](RDReportObject& object) -> HRESULT {
        // With no device context or no valid printer there is nothing to draw or to measure with,
        // and the answer is S_OK. This comes before the test of the scale, so a bad scale is
        // reported only when drawing is possible.
        const RDReportDefinition* report = object.getReportDefinition();
        Printer* printer = report ? report->getPrinter() : nullptr;
        if (!deviceContext || !printer || !printer->isValid())
            return S_OK;
        // Has to precede the casts below: -1 would turn into 65535 as a 16-bit unsigned number,
        // and a denominator of 0 would leave no usable scale. Positive shorts, up to 32767, fit
        // unchanged.
        if (scaleNumerator <= 0 || scaleDenominator <= 0)
            return E_INVALIDARG;
        // The printer's context measures, so that the design shows the lines that print.
        CSDrawContext context(
            DeviceContext(reinterpret_cast<HDC>(deviceContext), printer->getDC().outputDc()),
            Zoom{static_cast<std::uint16_t>(scaleNumerator), static_cast<std::uint16_t>(scaleDenominator)});
        return fromStatus(object.drawInDesigner(context, TwipsSize{x, y}, false));
    });
}

// Format dialogs. The subreport's Format Editor, when it is not there, closes as if cancelled, which changes nothing
// and tells no property browser; the Format Editor of the other kinds answers "Not implemented." for a sheet that is
// not built.

STDMETHODIMP DesignerReportObject::formatObject(UINT window)
{
    return call([&](RDReportObject& object) -> HRESULT {
        RDReportDocument* document = documentOf(object);
        if (!document)
            return S_OK;
        // Taken before either dialog opens, because the command changes the object in place.
        const ObjectLook before = lookOf(object);
        if (auto* subreport = dynamic_cast<RDSubreportObject*>(&object)) {
            std::unique_ptr<CSCommand> command;
            // A failed dialog and one without a command both end here with S_OK, before the
            // browsers are told anything.
            if (failed(runSubreportFormatDialog(reinterpret_cast<HWND>(UINT_PTR{window}), *subreport, command)) ||
                !command)
                return S_OK;
            // The answer is S_OK whatever the command does: the browsers learn what changed, if anything did.
            ignoreStatus(document->history().doCommandConfirmed(std::move(command)));
        } else {
            // A failure, such as a dialog that is not installed, returns before the notifications.
            // A cancelled dialog does not: it arrives as S_OK, so the browsers are told the
            // position although nothing changed.
            RETURN_IF_FAILED(openDialogOn(DialogId::formatObjects, object, window));
        }
        // The target is asked for again because the command may have removed or replaced the
        // object; `object` must not be used after the dialog.
        if (auto* still = dynamic_cast<RDReportObject*>(m_proxy.getTarget()))
            notifyLookChanged(m_proxy, before, *still);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::formatChart(UINT window)
{
    return call([&](RDReportObject& object) { return openDialogOn(DialogId::chartFormat, object, window); });
}

STDMETHODIMP DesignerReportObject::formatCrossTab(UINT window)
{
    return call([&](RDReportObject& object) { return openDialogOn(DialogId::crossTabFormat, object, window); });
}

// Edits the links of a subreport, not its look, which `formatObject` handles. The dialog fills
// `links` with a group of commands that runs as one change.
STDMETHODIMP DesignerReportObject::formatSubreport(UINT window)
{
    return call([&](RDReportObject& object) -> HRESULT {
        auto* subreport = dynamic_cast<RDSubreportObject*>(&object);
        RDReportDocument* document = documentOf(object);
        if (!document)
            return E_POINTER;
        // Another kind of object has no links to edit: nothing happens, as after a cancelled dialog.
        if (!subreport)
            return S_OK;
        RDReportDefinition* report = object.getReportDefinition();
        if (!report)
            return E_POINTER;
        std::unique_ptr<CSCommandGroup> links;
        // Errors here carry the interface id of IDReport, so the member's own `fromStatus` does
        // not serve.
        const auto result = [](Status status) { return comErrorFromStatus(__uuidof(IDReport), status); };
        RETURN_IF_FAILED(
            result(runSubreportLinksDialog(reinterpret_cast<HWND>(UINT_PTR{window}), *report, subreport, links)));
        // No group means that the dialog left nothing to change, which counts as success and adds
        // no step to the history.
        return links ? result(document->history().doCommandConfirmed(std::move(links))) : S_OK;
    });
}

// Font and alignment

STDMETHODIMP DesignerReportObject::getAlignment(ZTAlignment* alignment)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!alignment)
            return E_POINTER;
        if (!object.isField())
            return S_OK;
        ComPtr<IFieldObject> field;
        // Asks the automation object that shares this one's identity, so the designer gets the
        // same alignment as a caller of IFieldObject.
        RETURN_IF_FAILED(outer().QueryInterface(IID_IFieldObject, field.putVoid()));
        return field->get_HorAlignment(alignment);
    });
}

STDMETHODIMP DesignerReportObject::getFont(IDispatch** font)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!font)
            return E_POINTER;
        *font = nullptr;
        // Receives the font with the reference that `get_Font` adds, and passes it on to the
        // caller, who releases it. `*font` is set only after success, so it stays null on a
        // failure, and also for an object that is neither field nor text.
        IFontDisp* given = nullptr;
        if (object.isField()) {
            ComPtr<IFieldObject> field;
            RETURN_IF_FAILED(outer().QueryInterface(IID_IFieldObject, field.putVoid()));
            RETURN_IF_FAILED(field->get_Font(&given));
        } else if (object.isText()) {
            ComPtr<ITextObject> text;
            RETURN_IF_FAILED(outer().QueryInterface(IID_ITextObject, text.putVoid()));
            RETURN_IF_FAILED(text->get_Font(&given));
        }
        *font = given;
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::setAlignment(ZTAlignment alignment)
{
    return call([&](RDReportObject& object) -> HRESULT {
        RDReportDocument* document = documentOf(object);
        if (!document)
            return E_POINTER;
        // The cast below takes the number over as it is, so the two enumerations must agree in
        // their values, and numbers outside the range must be refused before it.
        if (alignment < ztDefaultAlign || alignment > ztJustified)
            return E_INVALIDARG;
        const auto horizontal = static_cast<HorizontalAlignment>(alignment);
        if (object.isField()) {
            // A copy of the whole format with one value replaced: the command sets a complete
            // format, so starting from the current one keeps the object's other settings.
            RDReportObjectFormat format(object.getObjectFormat());
            format.horizontalAlignment = horizontal;
            return performConfirmed(*document,
                                    std::make_unique<RDChangeObjectFormatCommand>(*document, object, format));
        }
        // Anything that is not a field takes this path, where the alignment belongs to the text
        // and not to the object's format.
        return performConfirmed(*document, std::make_unique<RDTextAlignmentCommand>(*document, object, horizontal));
    });
}

STDMETHODIMP DesignerReportObject::setFont(IDispatch* font)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!font)
            return E_POINTER;
        ComPtr<IFont> standardFont;
        // An object that is no standard font is refused here with the error of the query, before
        // anything has changed.
        RETURN_IF_FAILED(font->QueryInterface(IID_IFont, standardFont.putVoid()));
        RDReportDocument* document = documentOf(object);
        // Fonts come from the main document's definition, so an object inside a subreport uses the
        // same font manager as the rest of the report.
        const RDReportDefinition* main = document ? document->getMainDocument().getReportDefinition() : nullptr;
        FontManager* fonts = main ? main->getFontManager() : nullptr;
        // Null when the document, its definition or the font manager is lacking, or when no font
        // could be had. The one test that follows covers these cases, which is why `*document` can
        // be used below without a test of its own.
        const LogicalFont* shared = fonts ? fonts->getFontForOleFont(*standardFont) : nullptr;
        if (!shared)
            return E_OUTOFMEMORY;
        // The font object given is the one whose later changes reach the object.
        RETURN_IF_FAILED(m_proxy.keepFontObject(*font));
        // The object keeps its colour.
        const CSCharFormat format = shared->getCharFormat();
        if (object.isField())
            return performConfirmed(*document, std::make_unique<RDChangeFontCommand>(*document, object, format));
        return performConfirmed(*document, std::make_unique<RDTextFontCommand>(*document, object, format));
    });
}

// Drawing order

STDMETHODIMP DesignerReportObject::canMoveObjectOrder(ZTObjectMoveDirection direction, VARIANT_BOOL* can)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!can)
            return E_POINTER;
        const RDSection* section = object.getSection();
        if (!isOrderDirection(direction) || !section)
            return S_OK;
        const bool towardsTheFront = direction == ztMoveForward || direction == ztMoveToFront;
        // The last object of a layer is the one in front. With A, B and C in that order, C cannot
        // go forward nor A backward, B can do both, and an object alone in its layer can do
        // neither.
        const bool anotherThere = towardsTheFront ? !section->isLastOfLayer(object) : !section->isFirstOfLayer(object);
        *can = anotherThere && object.allowsMove() ? 1 : 0;
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::moveObjectOrder(ZTObjectMoveDirection direction)
{
    return call([&](RDReportObject& object) -> HRESULT {
        // An unknown direction does nothing and is no failure. The test also keeps the index into
        // `orderChanges` below within the array.
        if (!isOrderDirection(direction))
            return S_OK;
        RDReportDocument* document = documentOf(object);
        if (!document)
            return E_POINTER;
        return performConfirmed(*document, std::make_unique<RDChangeObjectOrderCommand>(
                                               *document, object, orderChanges[static_cast<std::size_t>(direction)]));
    });
}

// The clipboard and the repository

STDMETHODIMP DesignerReportObject::copyToClipboard()
{
    return call([&](RDReportObject& object) -> HRESULT {
        // The call that follows needs its `zentyr::`: inside this member the plain name would find
        // the member itself, which hides the free function that renders the object.
        const auto data = makeComObject<DataObject>();
        // An object that cannot render leaves the clipboard as it was.
        if (failed(zentyr::copyToClipboard(object, *data)))
            return S_OK;
        // OLE holds its own reference to the data object, so it outlives `data`. The report part
        // is stored only after this succeeds, so that it does not describe an object that never
        // reached the clipboard.
        RETURN_IF_FAILED(OleSetClipboard(data.get()));
        ReportPartInfo part;
        // Names the main document's file, also for an object in a subreport. Without a document
        // the path stays empty and the rest is stored all the same.
        if (const RDReportDocument* document = documentOf(object))
            part.reportUri = document->getMainDocument().getPathName();
        part.objectName = object.getName();
        part.dataContext = buildDataContextFormula(&object, false);
        storePasteReportPartInfo(part);
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::getToolTipText(BSTR* text)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        // Allocates a new string, which the caller frees; the null stored before it is what the
        // caller finds if the copy fails.
        return copyStringToBstr(text, object.getToolTipText());
    });
}

STDMETHODIMP DesignerReportObject::isConnectedToRepository(VARIANT_BOOL* connected)
{
    return call([&](RDReportObject& object) -> HRESULT {
        if (!connected)
            return E_POINTER;
        // Only a kind that the repository holds can be linked to it; a heading follows its field instead.
        CLSID repositoryClass{};
        // Both conditions have to hold before the link counts: a field heading answers 0 even if
        // it carries a repository id.
        const bool heldKind = SUCCEEDED(object.getRepositoryClassId(repositoryClass)) && !object.isFieldHeading();
        *connected = heldKind && !object.getRepositoryLink().objectId.empty() ? VARIANT_TRUE : 0;
        return S_OK;
    });
}

STDMETHODIMP DesignerReportObject::disconnectRepository()
{
    return call([&](RDReportObject& object) -> HRESULT {
        // A copy, not a reference, so the id stays whole for the command whatever happens to the
        // object's link. An empty id means that there is no link, and returning then avoids a step
        // in the history that would change nothing.
        const std::wstring repositoryId = object.getRepositoryLink().objectId;
        if (repositoryId.empty())
            return S_OK;
        RDReportDocument* document = documentOf(object);
        if (!document)
            return E_POINTER;
        // Without asking: the link can be made again by undo.
        return fromStatus(
            document->doCommand(std::make_unique<RDDisconnectFromRepositoryCommand>(*document, repositoryId, object)));
    });
}

} // namespace zentyr
