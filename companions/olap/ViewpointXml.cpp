// The state of a viewpoint as an XML element:
//
//     <viewpoint version="1">
//       <axis number="2"><dimension name="Customer"/></axis>
//       <selection dimension="Customer" default="0" level="0">
//         <member name="[Customer]@North"/><expanded name="[Customer]@North" depth="-1"/>
//       </selection>
//       <current dimension="Time" member="[Time]@2022@3"/>
//       <total axis="2" caption="Total" type="2" kind="2"/>
//       <suppress axis="2"/>
//     </viewpoint>
//
// Loading reads the whole element before it changes anything, so that a damaged one changes nothing; names that the
// cube no longer has are passed over.
#include "companions/olap/EngineError.h"
#include "companions/olap/Viewpoint.h"
#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <cwchar>

namespace zentyr::olap {
namespace {

// Shared by elementName, which tells it to the caller, and by load and readState, which refuse an
// element with another tag.
constexpr wchar_t rootName[] = L"viewpoint";
// Written by save and compared as text, not as a number, so "01" is refused as much as "2". A new
// value here makes load refuse the states saved with the old one.
constexpr wchar_t stateVersion[] = L"1";

// `why` is a clause without capital or full stop, since it is set into the middle of a sentence.
HRESULT badState(std::wstring_view why)
{
    return failWith(E_INVALIDARG, L"The state of the viewpoint cannot be read: " + std::wstring(why) + L".");
}

// Makes the child through the parent's own document and appends it only after its attributes are
// set, so a failed attribute leaves no half-made child in the parent. Children appended by earlier
// calls stay there. `made` is for callers that go on to add elements below the new one.
HRESULT addChild(IXMLDOMElement& parent, const wchar_t* name,
                 std::initializer_list<std::pair<const wchar_t*, std::wstring>> attributes,
                 ComPtr<IXMLDOMElement>* made = nullptr)
{
    ComPtr<IXMLDOMDocument> document;
    ComPtr<IXMLDOMElement> child;
    if (FAILED(parent.get_ownerDocument(document.put())) || !document ||
        FAILED(document->createElement(Bstr(name).get(), child.put())))
        return failWith(E_FAIL, L"The state of the viewpoint cannot be written.");
    for (const auto& [attribute, value] : attributes)
        if (FAILED(child->setAttribute(Bstr(attribute).get(), Variant(value))))
            return failWith(E_FAIL, L"The state of the viewpoint cannot be written.");
    ComPtr<IXMLDOMNode> appended;
    if (FAILED(parent.appendChild(child.get(), appended.put())))
        return failWith(E_FAIL, L"The state of the viewpoint cannot be written.");
    if (made)
        *made = child;
    return S_OK;
}

std::optional<std::wstring> attribute(IXMLDOMElement& element, const wchar_t* name)
{
    Variant value;
    // A missing attribute is answered with S_FALSE, which is a success code, so the test is
    // against S_OK and not FAILED.
    if (element.getAttribute(Bstr(name).get(), value.put()) != S_OK || value.type() != VT_BSTR)
        return std::nullopt;
    return std::wstring(bstrView(value.bstrVal));
}

std::optional<long> numberAttribute(IXMLDOMElement& element, const wchar_t* name)
{
    const std::optional<std::wstring> text = attribute(element, name);
    // Without the test for empty text, wcstol would stop at the terminator at once and "" would
    // read as 0. Eleven characters are enough for the longest 32-bit number, "-2147483648".
    if (!text || text->empty() || text->size() > 11)
        return std::nullopt;
    wchar_t* end = nullptr;
    const long number = std::wcstol(text->c_str(), &end, 10);
    // The whole text must be a number: for "12a" the conversion stops at the "a", and the result
    // is nullopt and not 12.
    return *end == 0 ? std::optional<long>(number) : std::nullopt;
}

// A tag that cannot be read comes back empty. It then matches no tag that readState knows, so a
// root is refused and a child passed over.
std::wstring tagOf(IXMLDOMElement& element)
{
    BSTR tag = nullptr;
    if (FAILED(element.get_tagName(&tag)))
        return L"";
    std::wstring text(bstrView(tag));
    // The DOM hands over ownership of the string, so it is freed here, after its text has been
    // copied.
    SysFreeString(tag);
    return text;
}

std::vector<ComPtr<IXMLDOMElement>> childElements(IXMLDOMElement& element)
{
    std::vector<ComPtr<IXMLDOMElement>> children;
    ComPtr<IXMLDOMNodeList> nodes;
    long count = 0;
    if (FAILED(element.get_childNodes(nodes.put())) || !nodes || FAILED(nodes->get_length(&count)))
        return children;
    for (long index = 0; index < count; ++index) {
        ComPtr<IXMLDOMNode> node;
        ComPtr<IXMLDOMElement> child;
        // Text and comments between the elements are nodes too, but do not answer to
        // IXMLDOMElement, so an indented document reads like one without white space.
        if (SUCCEEDED(nodes->get_item(index, node.put())) && node &&
            SUCCEEDED(node->QueryInterface(IID_IXMLDOMElement, child.putVoid())))
            children.push_back(child);
    }
    return children;
}

/// Reads a state into a copy of `state`; the copy is only kept when all of it could be read.
HRESULT readState(IXMLDOMElement& root, ViewpointState& state)
{
    if (tagOf(root) != rootName || attribute(root, L"version") != std::wstring(stateVersion))
        return badState(L"it is not the state of a viewpoint of this version");
    CubeMembers& members = state.members();
    // Each early return below drops this copy and leaves `state` as it was. The copy points to the
    // same CubeMembers, so it needs no rebind, and what is looked up through `members` holds for
    // both.
    ViewpointState read = state;
    // The dimensions that an axis element has already placed. The first place wins: a dimension
    // listed under axis 2 and again under axis 1 stays on axis 2.
    std::vector<std::size_t> placed;
    for (const ComPtr<IXMLDOMElement>& child : childElements(root)) {
        const std::wstring tag = tagOf(*child);
        // Only selections and current members use this. When the cube has no such dimension their
        // conditions fail, no other branch takes the element, and the loop goes on to the next.
        const std::optional<std::size_t> dimension =
            members.findDimension(attribute(*child, L"dimension").value_or(L""));
        if (tag == L"axis") {
            const std::optional<long> number = numberAttribute(*child, L"number");
            // ViewpointState::axis takes one off the number to index an array of three, so nothing
            // outside 1 to 3 may get through.
            if (!number || *number < 1 || *number > 3)
                return badState(L"an axis has no number from 1 to 3");
            for (const ComPtr<IXMLDOMElement>& entry : childElements(*child))
                if (const std::optional<std::size_t> found =
                        members.findDimension(attribute(*entry, L"name").value_or(L""));
                    found && std::ranges::find(placed, *found) == placed.end()) {
                    placed.push_back(*found);
                    // The names come from the outermost in, as save wrote them, and each goes to
                    // the end of its axis, so the order of the elements becomes the order of the
                    // dimensions.
                    if (FAILED(read.moveDimension(*found, *number, olapPositionEnd)))
                        return badState(L"an axis cannot take its dimension");
                }
        } else if (tag == L"selection" && dimension) {
            SelectionState selection;
            // Only the text "0" makes a selection its own; a missing attribute counts as the
            // default.
            selection.isDefault = attribute(*child, L"default") != std::wstring(L"0");
            const std::optional<long> level = numberAttribute(*child, L"level");
            // Level 0 means that no level is chosen and the levels count from 1, so the count
            // itself is allowed: with three levels, 0 to 3 pass and 4 is refused. The attribute
            // must be there even for a default selection.
            if (!level || *level < 0 || static_cast<std::size_t>(*level) > members.levelCount(*dimension))
                return badState(L"a selection names a level that its dimension does not have");
            selection.level = static_cast<std::size_t>(*level);
            for (const ComPtr<IXMLDOMElement>& entry : childElements(*child)) {
                const std::optional<std::wstring> name = attribute(*entry, L"name");
                // Checked before the tag, so a nameless child of any kind refuses the state. The
                // names themselves are stored as they stand, without being looked up in the cube.
                if (!name)
                    return badState(L"a member of a selection has no name");
                if (tagOf(*entry) == L"member")
                    selection.members.push_back(*name);
                else if (tagOf(*entry) == L"expanded")
                    selection.expanded[*name] = numberAttribute(*entry, L"depth").value_or(-1);
            }
            read.selection(*dimension) = std::move(selection);
        } else if (tag == L"current" && dimension) {
            CubeMember member;
            // A failed lookup ends the loading with its own error, while a success other than S_OK
            // only passes the element over.
            if (HRESULT result = members.find(attribute(*child, L"member").value_or(L""), member); FAILED(result))
                return result;
            else if (result == S_OK && member.dimension == *dimension)
                read.setCurrentMember(member);
        } else if (tag == L"total") {
            const std::optional<long> axis = numberAttribute(*child, L"axis");
            const std::optional<long> type = numberAttribute(*child, L"type");
            const std::optional<long> kind = numberAttribute(*child, L"kind");
            // Totals are held for the columns and rows only, in an array of two, so axis 3 is
            // refused here although an axis element may have it.
            if (!axis || *axis < 1 || *axis > 2 || !type || *type < 1 || *type > 3 || !kind)
                return badState(L"a total has no axis, type or kind");
            read.totals(*axis).push_back({attribute(*child, L"caption").value_or(L""), *type, *kind});
        } else if (tag == L"suppress") {
            const std::optional<long> axis = numberAttribute(*child, L"axis");
            if (!axis || *axis < 1 || *axis > 2)
                return badState(L"only the columns and the rows suppress empty members");
            read.setSuppressEmpty(*axis, true);
        }
    }
    // From here on nothing can be refused. The call of changed() is needed because selection() and
    // totals() hand out references, and writing through those does not by itself drop the
    // positions and cells worked out before.
    state = std::move(read);
    state.changed();
    return S_OK;
}

/// The attributes and children of one element given to another, as a state that is kept until it can be applied.
HRESULT copyElement(IXMLDOMElement& from, IXMLDOMElement& to)
{
    const auto failed = [] { return failWith(E_FAIL, L"The state of the viewpoint cannot be written."); };
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    long count = 0;
    if (FAILED(from.get_attributes(attributes.put())) || !attributes || FAILED(attributes->get_length(&count)))
        return failed();
    for (long i = 0; i < count; ++i) {
        ComPtr<IXMLDOMNode> attribute;
        Bstr name;
        Variant value;
        if (FAILED(attributes->get_item(i, attribute.put())) || !attribute ||
            FAILED(attribute->get_nodeName(name.put())) || FAILED(attribute->get_nodeValue(value.put())) ||
            FAILED(to.setAttribute(name.get(), value)))
            return failed();
    }
    // S_FALSE with a null child is the answer for an element without children; it is no failure,
    // and the loop below does not run.
    ComPtr<IXMLDOMNode> child;
    if (FAILED(from.get_firstChild(child.put())))
        return failed();
    while (child) {
        ComPtr<IXMLDOMNode> copy;
        ComPtr<IXMLDOMNode> appended;
        ComPtr<IXMLDOMNode> next;
        // A deep clone is appended and not the child itself, because appendChild would move the
        // child out of `from` and the pending state would lose it. The next sibling is likewise
        // asked of the original, which is still in its place.
        if (FAILED(child->cloneNode(VARIANT_TRUE, copy.put())) || FAILED(to.appendChild(copy.get(), appended.put())) ||
            FAILED(child->get_nextSibling(next.put())))
            return failed();
        child = next;
    }
    return S_OK;
}

} // namespace

// The caller has to name the element so before it calls save, which fills in attributes and
// children but does not check the tag.
HRESULT Viewpoint::elementName(BSTR* name)
{
    return returnBstr(rootName, name);
}

// Writes straight into the caller's element and stops at the first failure, so what was added
// before it stays there. Whatever is written here has to satisfy the checks of readState.
HRESULT Viewpoint::save(IXMLDOMElement* element, long, long)
{
    return comBoundary([&]() -> HRESULT {
        if (!element)
            return E_POINTER;
        ViewpointCore* core = this->core();
        // A viewpoint that is not open yet keeps the state that it was given, and saves that.
        if (!core && m_pendingState)
            return copyElement(*m_pendingState, *element);
        if (!core)
            return failWith(E_UNEXPECTED, L"The viewpoint is not open and has no state to save.");
        if (FAILED(element->setAttribute(Bstr(L"version").get(), Variant(stateVersion))))
            return failWith(E_FAIL, L"The state of the viewpoint cannot be written.");
        ViewpointState& state = core->state;
        CubeMembers& members = core->members;
        // An axis without dimensions is written as well, as an empty element.
        for (long axis = 1; axis <= 3; ++axis) {
            ComPtr<IXMLDOMElement> axisElement;
            if (HRESULT result = addChild(*element, L"axis", {{L"number", std::to_wstring(axis)}}, &axisElement);
                FAILED(result))
                return result;
            for (const std::size_t dimension : state.axis(axis))
                if (HRESULT result =
                        addChild(*axisElement, L"dimension", {{L"name", members.dimensionName(dimension)}});
                    FAILED(result))
                    return result;
        }
        // Covers each dimension of the cube, whichever axis it stands on, and default selections
        // too, always with the level that readState insists on.
        for (std::size_t dimension = 0; dimension < members.dimensionCount(); ++dimension) {
            const SelectionState& selection = state.selection(dimension);
            ComPtr<IXMLDOMElement> selectionElement;
            if (HRESULT result = addChild(*element, L"selection",
                                          {{L"dimension", members.dimensionName(dimension)},
                                           {L"default", selection.isDefault ? L"1" : L"0"},
                                           {L"level", std::to_wstring(selection.level)}},
                                          &selectionElement);
                FAILED(result))
                return result;
            for (const std::wstring& member : selection.members)
                if (HRESULT result = addChild(*selectionElement, L"member", {{L"name", member}}); FAILED(result))
                    return result;
            for (const auto& [member, depth] : selection.expanded)
                if (HRESULT result = addChild(*selectionElement, L"expanded",
                                              {{L"name", member}, {L"depth", std::to_wstring(depth)}});
                    FAILED(result))
                    return result;
            // Kept also for a dimension that is not on the slicer now, so that its member is known
            // when it is moved there.
            if (HRESULT result = addChild(*element, L"current",
                                          {{L"dimension", members.dimensionName(dimension)},
                                           {L"member", state.currentMember(dimension).uniqueName}});
                FAILED(result))
                return result;
        }
        for (long axis = 1; axis <= 2; ++axis)
            for (const AxisTotal& total : state.totals(axis))
                if (HRESULT result = addChild(*element, L"total",
                                              {{L"axis", std::to_wstring(axis)},
                                               {L"caption", total.caption},
                                               {L"type", std::to_wstring(total.type)},
                                               {L"kind", std::to_wstring(total.kind)}});
                    FAILED(result))
                    return result;
        for (long axis = 1; axis <= 2; ++axis)
            if (state.suppressEmpty(axis))
                if (HRESULT result = addChild(*element, L"suppress", {{L"axis", std::to_wstring(axis)}});
                    FAILED(result))
                    return result;
        return S_OK;
    });
}

// While the viewpoint is not open, success means only that the tag and version fit; damage further
// in is reported when the state is applied. A second load before that replaces the first.
HRESULT Viewpoint::load(IXMLDOMElement* element, long)
{
    return comBoundary([&]() -> HRESULT {
        if (!element)
            return E_POINTER;
        if (tagOf(*element) != rootName || attribute(*element, L"version") != std::wstring(stateVersion))
            return badState(L"it is not the state of a viewpoint of this version");
        // The element is held, not copied, so a change that the caller makes to it before it is
        // applied counts.
        m_pendingState = element;
        return m_core ? applyPendingState() : S_OK;
    });
}

// Does nothing, successfully, unless there are both a pending state and an open core.
HRESULT Viewpoint::applyPendingState()
{
    if (!m_pendingState || !m_core)
        return S_OK;
    // Taken out before it is read, so a state that is refused is not tried again and save turns to
    // the live state from then on.
    ComPtr<IXMLDOMElement> element = std::move(m_pendingState);
    m_pendingState = nullptr;
    // A restored state reads what it shows from the cube as it is now: the facts may have changed since the members
    // and cells were read.
    m_core->members.forget();
    m_core->state.forgetCells();
    // Has to come after the members are forgotten, since it already looks up the current members
    // through them. If it fails, the old layout stays, but its members and cells are read anew.
    return readState(*element, m_core->state);
}

} // namespace zentyr::olap
