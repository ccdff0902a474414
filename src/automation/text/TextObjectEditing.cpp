/*
 * Runs a rich text editor over a text object and turns what it holds into undoable commands on the
 * report document. Host calls pass through call, which finds the text object again, and those that
 * need an open editor go on through withEditor. One editor serves both ways of opening: m_editing
 * records that activation has claimed it, and so decides whether the end of a drag may close it.
 * Text reaches the report through commit, either at deactivation with save or straight after a
 * dropped field. The object is also the target of the font descriptions it hands out, which reach
 * whatever editor is open at that moment.
 */
#include "automation/text/TextObjectEditing.h"
#include "automation/AutomationMessages.h"

#include "designer/commands/text/RDEditTextCommand.h"
#include "document/RDReportDocument.h"
#include "formats/object/RDAdornmentType.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "framework/ResourceStrings.h"
#include "framework/Variant.h"
#include "framework/WaitCursor.h"
#include "fields/RDFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/SpecialVarType.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectClipboard.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/text/RDParagraphList.h"
#include "formats/field/RDDefaultFieldFormats.h"
#include "model/objects/text/RDTextObject.h"
#include "model/objects/text/RDTextObjectInCrossTab.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"
#include "support/com/AutomationCall.h"
#include "support/com/CSProxy.h"
#include "support/com/ComErrors.h"
#include "support/user/DialogRegistry.h"
#include "ui/controls/filedialog/CSFileDialog.h"
#include "ui/dialogs/Dialog.h"
#include "support/commands/CommandHistory.h"

namespace zentyr {
namespace {

// Splits an optional name into a flag and a string that the caller must free. Without a name the
// flag is false and the string null, which is a success; a null string for a name that does exist
// means that the allocation failed.
HRESULT giveName(const std::optional<std::wstring>& name, VARIANT_BOOL* can, BSTR* text)
{
    if (!can || !text)
        return E_POINTER;
    *can = toVariantBool(name.has_value());
    *text = name ? SysAllocString(name->c_str()) : nullptr;
    return name && !*text ? E_OUTOFMEMORY : S_OK;
}

// Null when the text has no document or belongs to one that is no report document, so callers that
// need the document must test the result.
RDReportDocument* documentOf(const RDTextObject& text)
{
    return dynamic_cast<RDReportDocument*>(text.getDocument());
}

/// The window that a member's argument names.
HWND windowOf(UINT window)
{
    // The handle comes as a 32-bit UINT. It is widened to the size of a pointer first, with zeros
    // in the upper half on 64-bit Windows, and only then reinterpreted.
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
}

} // namespace

TextObjectEditing::~TextObjectEditing()
{
    // The object's automation object goes: what was typed is dropped.
    closeEditor();
}

// The object is looked up inside the automation frame on each call and never kept, so a target
// that is gone, or that is no text object, ends in E_POINTER before the body runs.
HRESULT TextObjectEditing::call(const std::function<HRESULT(RDTextObject&)>& body)
{
    return automationCall(__uuidof(IDEditTextObject), [&]() -> HRESULT {
        RDTextObject* text = dynamic_cast<RDTextObject*>(m_proxy.getTarget());
        return text ? body(*text) : E_POINTER;
    });
}

// The object is tested before the editor: a vanished object gives E_POINTER even when no editor is
// open. Without an editor the body does not run, so its argument checks do not either, and a null
// result pointer then still gets S_OK.
HRESULT TextObjectEditing::withEditor(const std::function<HRESULT(RDTextObject&, CSRichTextEditor&)>& body)
{
    return call([&](RDTextObject& text) { return m_editor ? body(text, *m_editor) : S_OK; });
}

HRESULT TextObjectEditing::act(void (CSRichTextEditor::*operation)())
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) {
        (editor.*operation)();
        return S_OK;
    });
}

// Takes the question as a pointer to a const member, so that canCopy and canClear share one null
// check and one conversion to VARIANT_BOOL.
HRESULT TextObjectEditing::answer(bool (CSRichTextEditor::*question)() const, VARIANT_BOOL* result)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        if (!result)
            return E_POINTER;
        *result = toVariantBool((editor.*question)());
        return S_OK;
    });
}

HRESULT TextObjectEditing::openEditor(RDTextObject& text, UINT window, const RECT& rect, short numerator,
                                      short denominator)
{
    // An open editor is kept as it is, and the window, rectangle and zoom of this call are
    // ignored. This is how activation takes over an editor that startTracking opened.
    if (m_editor)
        return S_OK;
    RDReportDefinition* report = text.getReportDefinition();
    if (!report)
        return E_POINTER;
    // Held in a local until the text is loaded: a failure of activate or loadText destroys it on
    // return and leaves m_editor empty, so a later call can try again.
    auto editor = std::make_unique<CSRichTextEditor>();
    const COLORREF background = text.getAdornment().backColour;
    // The "no colour" value of the adornment becomes an empty optional, so that it is not taken
    // for a real colour.
    const std::optional<COLORREF> shown =
        background == noBackColour ? std::nullopt : std::optional<COLORREF>(background);
    if (!editor->activate(windowOf(window), *report, rect, static_cast<std::uint16_t>(numerator),
                          static_cast<std::uint16_t>(denominator), text.getWidth(), shown))
        return E_FAIL;
    // A text object without content opens as an empty editor; that is no error.
    if (const RDParagraphList* content = text.getContent())
        RETURN_IF_FAILED(comErrorFromStatus(__uuidof(IDEditTextObject), editor->loadText(*content)));
    m_editor = std::move(editor);
    return S_OK;
}

// Leaves the editor open, so the host can go on typing after a dropped field has been committed.
// Each later commit is a further command in the history.
HRESULT TextObjectEditing::commit(RDTextObject& text, CSRichTextEditor& editor)
{
    const RefPtr<RDParagraphList> content = editor.saveText();
    if (!content)
        return S_OK;
    RDReportDocument* document = documentOf(text);
    if (!document)
        return E_POINTER;
    // Going through the document's history, and not changing the object directly, is what lets the
    // user undo the edit.
    return comErrorFromStatus(
        __uuidof(IDEditTextObject),
        document->history().doCommandConfirmed(std::make_unique<RDEditTextCommand>(*document, text, content)));
}

void TextObjectEditing::closeEditor()
{
    // The editor goes first because it holds a plain pointer to the callback as its owner and may
    // still call it while it is being destroyed.
    m_editor.reset();
    m_sizeCallback.reset();
    m_editing = false;
}

// Keeps the proxy by reference and asks it for the text object on each call, so the proxy must
// live as long as this object. Connection points are enabled on it here, before the text-size
// point is built on the container.
TextObjectEditing::TextObjectEditing(IUnknown& outer, CSProxy& proxy)
    : InnerObject(outer), m_proxy(proxy), m_textSize(proxy.enableConnectionPoints(), __uuidof(IDTextSizeEvents))
{}

void TextObjectEditing::tellTextSize(const RECT& requested)
{
    // Called from the editor's side and not through call, so it makes its own checks: the object
    // may have gone, may not be allowed to grow, or may have no editor to convert the size with.
    const auto* text = dynamic_cast<const RDTextObject*>(m_proxy.getTarget());
    if (!text || !text->canGrow() || !m_editor)
        return;
    const RECT size = m_editor->toTwips(requested);
    // Hosts hear an extent and not a position: a converted rectangle from 100 to 2980 across is
    // told as a width of 2880 twips, which is two inches.
    const LONG width = size.right - size.left;
    const LONG height = size.bottom - size.top;
    for (const ComPtr<IUnknown>& each : m_textSize.sinks()) {
        ComPtr<IDTextSizeEvents> sink;
        // A sink that lacks the interface ends the round just as one that returns a failure does,
        // so the hosts after it are not told.
        if (FAILED(each->QueryInterface(__uuidof(IDTextSizeEvents), sink.putVoid())) ||
            FAILED(sink->textSizeChanged(width, height)))
            return;
    }
}

// IDTextObject2

STDMETHODIMP TextObjectEditing::activateTextObject(UINT window, LONG left, LONG top, LONG right, LONG bottom,
                                                   short numerator, short denominator, IDEditTextObject** editor)
{
    return call([&](RDTextObject& text) -> HRESULT {
        if (!editor)
            return E_POINTER;
        // The editor must be open before setOwner is called on it below. If the query that follows
        // fails, the editor stays open but unclaimed, since m_editing is not yet set, and
        // stopTracking can still close it.
        RETURN_IF_FAILED(openEditor(text, window, {left, top, right, bottom}, numerator, denominator));
        RETURN_IF_FAILED(QueryInterface(__uuidof(IDEditTextObject), reinterpret_cast<void**>(editor)));
        // Connected once for each editor: a second activation finds the callback in place and only
        // hands out the interface again. The callback is stored in the member before the editor
        // learns of it, so it is in place when the first request comes.
        if (!m_sizeCallback) {
            m_sizeCallback = std::make_unique<TextSizeCallback>(*this);
            // The editor asks for its size at once.
            m_editor->setOwner(m_sizeCallback.get());
        }
        // From here on stopTracking leaves the editor alone, even if it was startTracking that
        // opened it.
        m_editing = true;
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::isTextObjectInCrossTab(VARIANT_BOOL* inCrossTab)
{
    return call([&](RDTextObject& text) -> HRESULT {
        if (!inCrossTab)
            return E_POINTER;
        *inCrossTab = dynamic_cast<const RDTextObjectInCrossTab*>(&text) ? 1 : 0;
        return S_OK;
    });
}

// Gives the interface of the cross-tab that holds the text, with a reference for the caller to
// release. A text outside a cross-tab, or one whose owner is not set, answers E_NOINTERFACE.
STDMETHODIMP TextObjectEditing::getTextObjectInCrossTabParent(IUnknown** crossTab)
{
    return call([&](RDTextObject& text) -> HRESULT {
        if (!crossTab)
            return E_POINTER;
        const auto* member = dynamic_cast<const RDTextObjectInCrossTab*>(&text);
        RDReportObject* owner = member ? member->getOwner() : nullptr;
        if (!owner)
            return E_NOINTERFACE;
        return owner->queryProxyInterface(__uuidof(ICrossTabObject), reinterpret_cast<void**>(crossTab));
    });
}

// IDEditTextObject

STDMETHODIMP TextObjectEditing::deactivateTextObject(VARIANT_BOOL save)
{
    // Uses call and not withEditor because the body takes the editor out of its member, and a
    // reference to the open editor must not be relied on after that.
    return call([&](RDTextObject& text) -> HRESULT {
        if (!m_editor)
            return S_OK;
        // Gone after the editor, which may be calling it.
        const std::unique_ptr<TextSizeCallback> callback = std::move(m_sizeCallback);
        // Locals are destroyed in reverse order, so this one, declared second, goes before the
        // callback. Both members are empty before commit runs, so anything that the command sets
        // off finds no open editor here; if the commit fails, the editor is closed all the same.
        const std::unique_ptr<CSRichTextEditor> editor = std::move(m_editor);
        m_editing = false;
        return save ? commit(text, *editor) : S_OK;
    });
}

STDMETHODIMP TextObjectEditing::setFocus()
{
    return act(&CSRichTextEditor::setFocus);
}

STDMETHODIMP TextObjectEditing::changeZoom(LONG left, LONG top, LONG right, LONG bottom, short numerator,
                                           short denominator)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) {
        // The zoom is set before the window is moved, so the editor already has the new scale when
        // the move resizes and repaints it. MoveWindow takes a width and a height: left 10 and
        // right 210 give 200.
        editor.changeZoom(static_cast<std::uint16_t>(numerator), static_cast<std::uint16_t>(denominator));
        if (HWND window = editor.control().getSafeHwnd())
            MoveWindow(window, left, top, right - left, bottom - top, TRUE);
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::canUndo(VARIANT_BOOL* can, BSTR* name)
{
    return withEditor(
        [&](RDTextObject&, CSRichTextEditor& editor) { return giveName(editor.getUndoName(), can, name); });
}

STDMETHODIMP TextObjectEditing::canRedo(VARIANT_BOOL* can, BSTR* name)
{
    return withEditor(
        [&](RDTextObject&, CSRichTextEditor& editor) { return giveName(editor.getRedoName(), can, name); });
}

STDMETHODIMP TextObjectEditing::performUndo()
{
    return act(&CSRichTextEditor::performUndo);
}

STDMETHODIMP TextObjectEditing::performRedo()
{
    return act(&CSRichTextEditor::performRedo);
}

STDMETHODIMP TextObjectEditing::canCopy(VARIANT_BOOL* can)
{
    return answer(&CSRichTextEditor::canCopy, can);
}

STDMETHODIMP TextObjectEditing::canCut(VARIANT_BOOL* can)
{
    // Cutting is offered exactly when copying is, since both need something to take.
    return canCopy(can);
}

STDMETHODIMP TextObjectEditing::performCopy()
{
    return act(&CSRichTextEditor::performCopy);
}

STDMETHODIMP TextObjectEditing::performCut()
{
    return act(&CSRichTextEditor::performCut);
}

STDMETHODIMP TextObjectEditing::canPaste(UINT clipboardFormat, VARIANT_BOOL* can)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        if (!can)
            return E_POINTER;
        *can = toVariantBool(editor.canPaste(clipboardFormat));
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::performPaste(UINT clipboardFormat)
{
    return withEditor([&](RDTextObject& text, CSRichTextEditor& editor) -> HRESULT {
        // A field object copied from the report goes into the text as an embedded field, in its formats.
        ComPtr<IDataObject> clipboard;
        // Empty when the clipboard cannot be opened, gives no data object or holds no object
        // descriptor; the paste then takes the ordinary way below.
        const std::optional<ObjectDescriptor> descriptor =
            SUCCEEDED(OleGetClipboard(clipboard.put())) && clipboard ? readObjectDescriptor(*clipboard) : std::nullopt;
        std::unique_ptr<RDReportObject> copied;
        // The field object is rebuilt only to read its field, format and colour, and is dropped at
        // the end of the call; it never joins the section. If the rebuild fails, or one of the
        // three is missing, the ordinary paste runs instead. A failure of dropField itself is
        // returned without that second try.
        if (descriptor && descriptor->isField && text.getSection() &&
            succeeded(createFromClipboardData(*clipboard, *text.getSection(), copied))) {
            const auto* field = dynamic_cast<const RDFieldObject*>(copied.get());
            if (field && field->getFieldDefinition() && field->getFieldFormatOptions() && field->getFontColour())
                return comErrorFromStatus(__uuidof(IDEditTextObject),
                                          editor.dropField(*field->getFieldDefinition(),
                                                           *field->getFieldFormatOptions(), field->getFontColour()));
        }
        // Unlike dropField of this class, a paste is not committed: it stays in the editor until
        // something commits it.
        return comErrorFromStatus(__uuidof(IDEditTextObject), editor.performPaste(clipboardFormat));
    });
}

STDMETHODIMP TextObjectEditing::performInsertFiles(UINT window)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        ui::CSFileDialog files(true, L"", L"", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                               loadString(AutomationText::insertFileFilter), windowOf(window),
                               ui::FilePlace::withoutWebFolders);
        // Closing the dialog by a cancel is a success for the host, with the text unchanged; other
        // answers than ok are reported as errors.
        if (const Status answer = ui::modalAnswer(files.doModal()); answer != Status::ok)
            return answer == Status::userCancelled ? S_OK : comErrorFromStatus(__uuidof(IDEditTextObject), answer);
        // Made after the dialog has closed, so the wait cursor covers the reading of the file and
        // not the user's choice.
        const WaitCursor waiting;
        return comErrorFromStatus(__uuidof(IDEditTextObject), editor.insertFromFile(files.getPathName()));
    });
}

STDMETHODIMP TextObjectEditing::getFontDesc(ICSFontDescription** description)
{
    // The description is given this object and not the editor, so it can outlast the editor: once
    // that is closed, a change made through it reaches no text. The detached pointer carries the
    // reference that the caller must release.
    return withEditor([&](RDTextObject& text, CSRichTextEditor&) -> HRESULT {
        if (!description)
            return E_POINTER;
        *description =
            makeComObject<CMCSFontDescription>(documentOf(text), static_cast<CharFormatTarget&>(*this)).detach();
        return *description ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP TextObjectEditing::setFontDesc(ICSFontDescription* description)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        if (!description)
            return E_POINTER;
        Bstr face;
        BYTE pitchAndFamily = 0;
        LONG fontType = 0;
        LONG size = 0;
        LONG effects = 0;
        LONG weight = 0;
        // All the values are read before the editor is touched, so a getter that fails leaves the
        // selection as it was.
        RETURN_IF_FAILED(description->get_faceName(face.put()));
        RETURN_IF_FAILED(description->get_PitchAndFamily(&pitchAndFamily));
        RETURN_IF_FAILED(description->get_FontType(&fontType));
        RETURN_IF_FAILED(description->get_Size(&size));
        RETURN_IF_FAILED(description->get_Effects(&effects));
        RETURN_IF_FAILED(description->get_Weight(&weight));
        CSCharFormat format;
        // The description's own mask is not read: here the complete format is applied. This
        // differs from a put on the description, which sends the mask stored there.
        format.mask = CSCharFormat::completeMask;
        format.faceName = std::wstring(face.view());
        format.pitchAndFamily = pitchAndFamily;
        format.faceData = static_cast<std::uint32_t>(fontType);
        format.size = size;
        // Bits outside effectBits are cleared, so the host cannot pass other flags on to the
        // editor along with the effects.
        format.effects = static_cast<std::uint32_t>(effects) & CSCharFormat::effectBits;
        format.weight = weight;
        editor.setFontDesc(format);
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::toggleSelectionBold()
{
    return act(&CSRichTextEditor::toggleSelectionBold);
}

STDMETHODIMP TextObjectEditing::toggleSelectionUnderline()
{
    return act(&CSRichTextEditor::toggleSelectionUnderline);
}

STDMETHODIMP TextObjectEditing::toggleSelectionItalics()
{
    return act(&CSRichTextEditor::toggleSelectionItalics);
}

STDMETHODIMP TextObjectEditing::getSelectionAlignment(ZTAlignment* alignment)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        if (!alignment)
            return E_POINTER;
        *alignment = static_cast<ZTAlignment>(editor.getSelectionAlignment());
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::setSelectionAlignment(ZTAlignment alignment)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        // The host's number is not checked here; the editor refuses what it cannot apply, and the
        // host gets E_INVALIDARG.
        return editor.setSelectionAlignment(static_cast<EditorAlignment>(alignment)) ? S_OK : E_INVALIDARG;
    });
}

STDMETHODIMP TextObjectEditing::setSize(LONG width, LONG height)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) {
        editor.setSize(width, height);
        return S_OK;
    });
}

// Opens an editor for the length of a drag. If one is open already, it is used as it stands, and
// neither its drag handling nor the focus is changed.
STDMETHODIMP TextObjectEditing::startTracking(UINT window, LONG left, LONG top, LONG right, LONG bottom,
                                              short numerator, short denominator)
{
    return call([&](RDTextObject& text) -> HRESULT {
        if (m_editor)
            return S_OK;
        RETURN_IF_FAILED(openEditor(text, window, {left, top, right, bottom}, numerator, denominator));
        m_editor->stopDragDrop();
        m_editor->setFocus();
        return S_OK;
    });
}

STDMETHODIMP TextObjectEditing::tracking(LONG x, LONG y)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) {
        editor.setCaretAtPoint({x, y});
        return S_OK;
    });
}

// Accepts either a field definition or a field object placed in a report, inserts it and commits
// at once, so a drop is in the report even if the editor is later closed without saving.
STDMETHODIMP TextObjectEditing::dropField(VARIANT field)
{
    return withEditor([&](RDTextObject& text, CSRichTextEditor& editor) -> HRESULT {
        // Script hosts often pass a variant that refers to another variant. One such level is
        // followed: a reference to a VT_DISPATCH variant is treated as that variant, while a
        // number such as VT_I4 ends in E_INVALIDARG.
        const VARIANT& given = field.vt == (VT_BYREF | VT_VARIANT) && field.pvarVal ? *field.pvarVal : field;
        IUnknown* object = nullptr;
        switch (given.vt) {
        case VT_UNKNOWN:
        // One case reads both kinds: IDispatch derives from IUnknown, and the two pointers share
        // the same storage in the union. The reference is only borrowed from the caller.
        case VT_DISPATCH: object = given.punkVal; break;
        case VT_BYREF | VT_UNKNOWN:
        case VT_BYREF | VT_DISPATCH: object = given.ppunkVal ? *given.ppunkVal : nullptr; break;
        default: return E_INVALIDARG;
        }
        // A field of another report is none of this one's: the text would be saved against this report's lists.
        const RDReportDefinition* report = text.getReportDefinition();
        const auto ours = [&](const RDFieldDefinition* field) {
            return field && field->getReportDefinition() == report;
        };
        Status status = Status::ok;
        if (RDFieldDefinition* definition = getProxiedObject<RDFieldDefinition>(object); ours(definition)) {
            // A field of its own shows in the default format of its type, and in the look of the text where it goes.
            RDFieldFormat format;
            getDefaultFieldFormats().applyToFieldFormat(format, definition->getValueType());
            status = editor.dropField(*definition, format, nullptr);
        } else if (const auto* shown = getProxiedObject<RDFieldObject>(object);
                   shown && ours(shown->getFieldDefinition()) && shown->getFieldFormatOptions() &&
                   shown->getFontColour()) {
            status =
                editor.dropField(*shown->getFieldDefinition(), *shown->getFieldFormatOptions(), shown->getFontColour());
        } else {
            return E_INVALIDARG;
        }
        // A failed drop returns here, so no command is made for it.
        RETURN_IF_FAILED(comErrorFromStatus(__uuidof(IDEditTextObject), status));
        return commit(text, editor);
    });
}

STDMETHODIMP TextObjectEditing::stopTracking()
{
    // Ends the drag. Only an editor that was never activated is closed, and without saving; fields
    // dropped during the drag were committed by dropField already.
    return call([&](RDTextObject&) {
        if (!m_editing)
            closeEditor();
        return S_OK;
    });
}

/// The sheet's answer to the host: a cancel is no failure, and a sheet that is not installed answers "Not
/// implemented." with its name; no host relies on a cancel in its place.
HRESULT TextObjectEditing::openFormatSheet(DialogId id, DialogRequest& request)
{
    // Runs the sheet while the caller's request is still on its stack; the request refers to the
    // open editor.
    const Status status = dialogRegistry().run(id, request);
    return status == Status::userCancelled ? S_OK : comErrorFromStatus(__uuidof(IDEditTextObject), status);
}

STDMETHODIMP TextObjectEditing::formatText(UINT window)
{
    return withEditor([&](RDTextObject& text, CSRichTextEditor& editor) {
        TextFormatRequest request(windowOf(window), text, editor, TextFormatPage::font);
        return openFormatSheet(DialogId::textFormat, request);
    });
}

STDMETHODIMP TextObjectEditing::hasEmbeddedFieldSelected(VARIANT_BOOL* selected, BSTR* name)
{
    return withEditor([&](RDTextObject&, CSRichTextEditor& editor) -> HRESULT {
        if (!selected || !name)
            return E_POINTER;
        // The selection may hold no field entry, or an entry whose field is not set. Both count as
        // "none selected" and give a null name with S_OK.
        const CSRichTextFieldEntry* entry = editor.getSelectedField();
        const RDFieldDefinition* field = entry ? entry->getField() : nullptr;
        if (!field) {
            *selected = 0;
            *name = nullptr;
            return S_OK;
        }
        *selected = VARIANT_TRUE;
        *name = SysAllocString(field->getName().c_str());
        return *name ? S_OK : E_OUTOFMEMORY;
    });
}

STDMETHODIMP TextObjectEditing::formatEmbeddedField(UINT window)
{
    return withEditor([&](RDTextObject& text, CSRichTextEditor& editor) -> HRESULT {
        CSRichTextFieldEntry* entry = editor.getSelectedField();
        const RDFieldDefinition* field = entry ? entry->getField() : nullptr;
        // With no embedded field selected there is nothing to format, and no sheet opens.
        if (!field)
            return S_OK;
        // A text field is formatted as the text around it is, from the sheet's Paragraph page.
        if (isTextType(field->getValueType())) {
            TextFormatRequest request(windowOf(window), text, editor, TextFormatPage::paragraph);
            return openFormatSheet(DialogId::textFormat, request);
        }
        EmbeddedFieldFormatRequest request(windowOf(window), text, editor, *entry, field->getValueType());
        return openFormatSheet(DialogId::embeddedFieldFormat, request);
    });
}

STDMETHODIMP TextObjectEditing::canClear(VARIANT_BOOL* can)
{
    return answer(&CSRichTextEditor::canClear, can);
}

STDMETHODIMP TextObjectEditing::performClear()
{
    return act(&CSRichTextEditor::performClear);
}

// Finds the report's field for the given special variable and hands it to dropField as a variant,
// so the insertion and the commit are the same as for a field dropped by the host.
STDMETHODIMP TextObjectEditing::dropSpecialVarField(ZTSpecialVarType given)
{
    ComPtr<IDispatch> proxy;
    RETURN_IF_FAILED(call([&](RDTextObject& text) -> HRESULT {
        const auto type = static_cast<std::int32_t>(given);
        // The number from the host is checked before it becomes a SpecialVarType: below printDate
        // or above pageNofM it is refused, and the field manager is not asked.
        if (type < static_cast<std::int32_t>(SpecialVarType::printDate) ||
            type > static_cast<std::int32_t>(SpecialVarType::pageNofM))
            return E_INVALIDARG;
        RDReportDefinition* report = text.getReportDefinition();
        if (!report)
            return E_POINTER;
        RDSpecialVarFieldDefinition* special = nullptr;
        RETURN_IF_FAILED(comErrorFromStatus(
            __uuidof(IDEditTextObject),
            report->getFieldManager()->getSpecialVarField(static_cast<SpecialVarType>(type), special)));
        proxy = special->getProxyDispatch();
        return proxy ? S_OK : E_OUTOFMEMORY;
    }));
    VARIANT field{};
    field.vt = VT_DISPATCH;
    // The variant borrows the pointer and must not be cleared; proxy holds the reference until
    // dropField has returned. Without an open editor dropField does nothing and answers S_OK.
    field.pdispVal = proxy.get();
    return dropField(field);
}

// The font description's target

CSCharFormat TextObjectEditing::getSelectionFormat() const
{
    // Without an editor, or when the editor gives no format, a default one is returned, so a new
    // description can always be filled.
    if (!m_editor)
        return {};
    return m_editor->getFontDesc().value_or(CSCharFormat{});
}

void TextObjectEditing::applySelectionFormat(const CSCharFormat& format)
{
    // A description may still be changed after its editor has closed; the change is then kept in
    // the description alone.
    if (m_editor)
        m_editor->setFontDesc(format);
}

} // namespace zentyr
