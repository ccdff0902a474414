/*
 * Saves, restores, copies and connects engine objects that are nested in one another, each having
 * the next one out as its parent. stepUp is the single step on which the walks for the root, the
 * count and the copy rest. An object's state travels as XML text: saveEngineState makes it and
 * restoreEngineState loads it into a new object. Files hold a count and then the states from the
 * outermost inward, so that reading can open each object on the one before. createOlapViewpoint
 * does that linking, always at the root of the chain it is given.
 */
#include "olap/OlapEngineState.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "olap/OlapMessages.h"
#include "olap/RDOlapCubeInfo.h"
#include "support/errors/ErrorChain.h"
#include "support/streams/CSArchive.h"

#include <limits>
#include <vector>

// The system's headers name these interfaces without their identifiers.
__CRT_UUID_DECL(IXMLDOMDocument, 0x2933BF81, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)
__CRT_UUID_DECL(IXMLDOMElement, 0x2933BF86, 0x7B36, 0x11D2, 0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60)

namespace zentyr {
namespace {

// The system's XML document, whatever version of its parser is installed.
constexpr CLSID xmlDocumentClassId = {0x2933BF90, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

constexpr wchar_t viewpointNamePrefix[] = L"ztwViewpoint";
/// The number of the process's viewpoint names that comes next. Only createOlapViewpoint reads and changes it.
std::uint32_t nextViewpointNumber = 0;
constexpr std::uint32_t exhaustedViewpointNumber = std::numeric_limits<std::uint32_t>::max();

Status createXmlDocument(ComPtr<IXMLDOMDocument>& document, Status failure)
{
    return SUCCEEDED(document.createInstance(xmlDocumentClassId, CLSCTX_ALL)) ? Status::ok : reportError(failure);
}

/// One step up: the parent's object interface, or empty at the top. A nested object without a parent is a top too.
Status stepUp(IOlapObject& object, ComPtr<IOlapObject>& parent, bool& isTop)
{
    long kind = static_cast<long>(OlapObjectKind::nested); // a failing question counts as nested
    static_cast<void>(object.kind(&kind));
    // An object of any other kind is a top without its parent being asked for; the parent argument
    // is then left as it came, so callers pass an empty one.
    isTop = kind != static_cast<long>(OlapObjectKind::nested);
    if (isTop)
        return Status::ok;
    RETURN_IF_ERROR(getEngineParent(&object, parent));
    isTop = !parent;
    return Status::ok;
}

Status writeChainStates(IOlapObject& object, CSArchive& archive)
{
    ComPtr<IOlapObject> parent;
    bool isTop = false;
    if (failed(stepUp(object, parent, isTop)))
        return Status::notSupported;
    // The parent's states go first. For A inside B inside C the order in the archive is C, B, A,
    // which readEngineStateChain depends on.
    if (!isTop)
        RETURN_IF_ERROR(writeChainStates(*parent, archive));
    std::wstring text;
    RETURN_IF_ERROR(saveEngineState(object, text));
    return archive.writeBSTR(Bstr(text).get());
}

} // namespace

// An object without a parent is a success with an empty result, so callers must test the pointer
// as well as the status.
Status getEngineParent(IOlapObject* object, ComPtr<IOlapObject>& parent)
{
    parent = nullptr;
    if (!object)
        return Status::notSupported;
    Variant value;
    if (FAILED(object->parent(value.put())))
        return reportError(OlapError::savingFailed);
    if (value.type() == VT_EMPTY)
        return Status::ok;
    if (value.type() != VT_DISPATCH || !value.pdispVal)
        return reportError(OlapError::savingFailed);
    parent = queryInterface<IOlapObject>(value.pdispVal);
    return parent ? Status::ok : reportError(OlapError::savingFailed);
}

Status getRootEngineObject(IOlapObject* object, ComPtr<IOlapObject>& root)
{
    if (!object)
        return reportError(OlapError::cannotOpenCube);
    ComPtr<IOlapObject> current(object);
    for (;;) {
        ComPtr<IOlapObject> parent;
        bool isTop = false;
        RETURN_IF_ERROR(stepUp(*current, parent, isTop));
        if (isTop)
            break;
        current = parent;
    }
    // Set only at the end, so a failed walk leaves the caller's pointer alone. An object that is a
    // top itself is its own root.
    root = current;
    return Status::ok;
}

Status countEngineChain(IOlapObject& object, std::uint16_t& count)
{
    count = 1;
    ComPtr<IOlapObject> current(&object);
    for (;;) {
        ComPtr<IOlapObject> parent;
        bool isTop = false;
        RETURN_IF_ERROR(stepUp(*current, parent, isTop));
        if (isTop)
            return Status::ok;
        // The count is stored in 16 bits; one more than 65535 would wrap to 0, so a longer chain
        // fails instead.
        if (count == std::numeric_limits<std::uint16_t>::max())
            return reportError(OlapError::savingFailed);
        ++count;
        current = parent;
    }
}

Status createOlapViewpoint(IDispatch* source, IOlapObject& target)
{
    if (!source)
        return reportError(OlapError::cannotOpenCube);
    ComPtr<IOlapObject> top;
    // The source is opened on the target's root and not on the target, so a whole chain can be
    // handed in by its innermost object.
    RETURN_IF_ERROR(getRootEngineObject(&target, top));
    for (;;) {
        const std::wstring name = viewpointNamePrefix + std::to_wstring(nextViewpointNumber);
        // The number moves on even when its name turns out to be taken. At the limit it goes back
        // to 0 and this call fails, which also keeps the loop from running for ever.
        if (++nextViewpointNumber == exhaustedViewpointNumber) {
            nextViewpointNumber = 0;
            return reportError(OlapError::cannotOpenCube);
        }
        // Only E_INVALIDARG leads to another try: with the number at 5, a refused ztwViewpoint5 is
        // followed by ztwViewpoint6. Any other result, a failure included, ends the search, and
        // the open below decides.
        if (top->reserveName(Bstr(name).get()) != E_INVALIDARG)
            break;
    }
    VARIANT sourceValue{};
    sourceValue.vt = VT_DISPATCH;
    sourceValue.pdispVal = source; // lent, as the engine takes its own reference
    VARIANT noState{};
    if (FAILED(top->open(sourceValue, static_cast<long>(OlapOpenMode::nested),
                         static_cast<long>(OlapOpenLayout::keepOwn), noState, 0)))
        return reportComError(OlapError::cannotOpenCube);
    return Status::ok;
}

Status createEngineObject(ComPtr<IOlapObject>& object)
{
    return SUCCEEDED(object.createInstance(olapViewpointClassId)) ? Status::ok : reportError(OlapError::cannotOpenCube);
}

Status saveEngineState(IUnknown& object, std::wstring& text)
{
    const auto persist = queryInterface<IOlapXmlPersist>(&object);
    if (!persist)
        return reportError(OlapError::savingFailed);
    ComPtr<IXMLDOMDocument> document;
    RETURN_IF_ERROR(createXmlDocument(document, OlapError::savingFailed));
    Bstr name;
    ComPtr<IXMLDOMElement> element;
    ComPtr<IXMLDOMNode> appended;
    Bstr xml;
    // The order matters: the object names its element, fills it, and only after the element is
    // appended does the document's XML contain it. The first failure skips the rest.
    if (FAILED(persist->elementName(name.put())) || FAILED(document->createElement(name.get(), element.put())) ||
        FAILED(persist->save(element.get(), static_cast<long>(OlapSaveScope::whole), 0)) ||
        FAILED(document->appendChild(element.get(), appended.put())) || FAILED(document->get_xml(xml.put())))
        return reportError(OlapError::savingFailed);
    text = xml.str();
    return Status::ok;
}

Status restoreEngineState(IUnknown& object, const std::wstring& text)
{
    ComPtr<IXMLDOMDocument> document;
    RETURN_IF_ERROR(createXmlDocument(document, OlapError::loadingFailed));
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ComPtr<IXMLDOMNode> child;
    // Text that is not well formed can come back as S_FALSE, which FAILED does not catch, hence
    // the test of the flag too. The first child must be the root element itself; an XML
    // declaration before it would be that child and make the load fail.
    if (FAILED(document->loadXML(Bstr(text).get(), &loaded)) || loaded != VARIANT_TRUE ||
        document->get_firstChild(child.put()) != S_OK || !child)
        return reportError(OlapError::loadingFailed);
    const auto persist = queryInterface<IOlapXmlPersist>(&object);
    const auto element = queryInterface<IXMLDOMElement>(child.get());
    if (!persist || !element || FAILED(persist->load(element.get(), 0)))
        return reportError(OlapError::loadingFailed);
    return Status::ok;
}

bool readRootAttribute(const std::wstring& xml, const wchar_t* attribute, std::wstring& value)
{
    ComPtr<IXMLDOMDocument> document;
    VARIANT_BOOL loaded = VARIANT_FALSE;
    ComPtr<IXMLDOMNode> child;
    // Unlike restoreEngineState, this reports no error: an empty text, bad XML or a missing
    // attribute just gives false, with the value unchanged.
    if (xml.empty() || FAILED(document.createInstance(xmlDocumentClassId, CLSCTX_ALL)) ||
        FAILED(document->loadXML(Bstr(xml).get(), &loaded)) || loaded != VARIANT_TRUE ||
        document->get_firstChild(child.put()) != S_OK || !child)
        return false;
    const auto element = queryInterface<IXMLDOMElement>(child.get());
    Variant read;
    if (!element || element->getAttribute(Bstr(attribute).get(), read.put()) != S_OK || read.type() != VT_BSTR)
        return false;
    value = bstrView(read.bstrVal);
    return true;
}

bool isEngineChainOpen(IOlapObject& object)
{
    ComPtr<IOlapObject> top;
    if (failed(getRootEngineObject(&object, top)))
        return false;
    // The root's parent is what it was opened on, such as a connection. A chain whose root has
    // none counts as closed.
    Variant source;
    return SUCCEEDED(top->parent(source.put())) && source.type() == VT_DISPATCH && source.pdispVal;
}

Status EngineReadScope::open()
{
    // Without an undo manager there is nothing to group, and close then finds no unit and succeeds
    // as well.
    if (!m_manager)
        return Status::ok;
    ComPtr<IOleParentUndoUnit> unit;
    if (FAILED(unit.createInstance(olapParentUndoUnitClassId)) || FAILED(m_manager->Open(unit.get())))
        return reportError(OlapError::undoFailed);
    // Kept only after the manager has accepted it, so that close never ends a unit that was not
    // opened.
    m_unit = unit;
    return Status::ok;
}

Status EngineReadScope::close()
{
    if (!m_unit)
        return Status::ok;
    // The member is emptied before the manager is called, so a second close does nothing, even
    // after a failure.
    const ComPtr<IOleParentUndoUnit> unit = std::move(m_unit);
    m_unit = nullptr;
    // FALSE tells the manager to discard the unit, so whatever was recorded in it does not reach
    // the undo stack.
    return SUCCEEDED(m_manager->Close(unit.get(), FALSE)) ? Status::ok : reportError(OlapError::undoFailed);
}

Status writeEngineStateChain(IOlapObject& object, CSArchive& archive)
{
    std::uint16_t count = 0;
    // Counted before the first write, so a chain that cannot be walked leaves the archive
    // untouched.
    if (failed(countEngineChain(object, count)))
        return Status::notSupported;
    RETURN_IF_ERROR(archive.writeWord(count));
    return writeChainStates(object, archive);
}

Status cloneEngineChain(IOlapObject& object, RDOlapCubeInfo& cube, ComPtr<IOlapObject>& copy)
{
    copy = nullptr;
    ComPtr<IOlapObject> first;
    ComPtr<IOlapObject> child;
    ComPtr<IOlapObject> source(&object);
    // Goes from the given object outward, the reverse of reading a file. For A inside B, the copy
    // of A is made first, then that of B, and the copy of A is opened on it.
    for (;;) {
        std::wstring state;
        RETURN_IF_ERROR(saveEngineState(*source, state));
        ComPtr<IOlapObject> made;
        if (failed(createEngineObject(made)))
            return reportError(OlapError::loadingFailed);
        RETURN_IF_ERROR(restoreEngineState(*made, state));
        // The child was made in the round before and has not been opened on anything yet, so it is
        // still its own root and the link lands on it.
        if (child)
            RETURN_IF_ERROR(createOlapViewpoint(made.get(), *child));
        else
            first = made;
        child = made;
        ComPtr<IOlapObject> parent;
        bool isTop = false;
        RETURN_IF_ERROR(stepUp(*source, parent, isTop));
        if (isTop)
            break;
        source = parent;
    }
    ComPtr<IOlapConnection> connection;
    RETURN_IF_ERROR(cube.logon(connection));
    if (!connection)
        return reportError(OlapError::cannotOpenCube);
    // By now the copies are linked, so going up from the first one reaches the outermost, and that
    // is the one that gets the connection. The caller's pointer is set only after this has worked.
    RETURN_IF_ERROR(createOlapViewpoint(connection.get(), *first));
    copy = first;
    return Status::ok;
}

Status readEngineStateChain(CSArchive& archive, ComPtr<IOlapObject>& object)
{
    std::uint16_t count = 0;
    RETURN_IF_ERROR(archive.readWord(count));
    ComPtr<IOlapObject> previous;
    for (std::uint16_t i = 0; i < count; ++i) {
        ComPtr<IOlapObject> made;
        RETURN_IF_ERROR(createEngineObject(made));
        Bstr text;
        RETURN_IF_ERROR(archive.readBSTR(text));
        RETURN_IF_ERROR(restoreEngineState(*made, text.str()));
        // Here the object read before is the source and the new one the target, as the outer
        // states come first.
        if (previous)
            RETURN_IF_ERROR(createOlapViewpoint(previous.get(), *made));
        previous = made;
    }
    // The last one read is the innermost, the object that was given for writing. A count of 0
    // gives an empty pointer with success. No logon is made here, so the root is left without a
    // connection.
    object = previous;
    return Status::ok;
}

} // namespace zentyr
