// Exchanges paragraphs and their elements with the repository's object model.
#include "formats/object/ExternalProperties.h"
#include "model/RDReportDefinition.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"

#include <algorithm>

namespace zentyr {

namespace {

/// Calls `visit` with each item of a collection, which may be null.
template <class Item, class Visit>
HRESULT forEachItem(IExternalList* collection, Visit visit)
{
    // A null collection leaves the count at 0, so the loop does not run and the result is S_OK. A
    // paragraph without elements or tab stops needs no case of its own in the callers.
    LONG count = 0;
    if (collection)
        RETURN_IF_FAILED(collection->get_Count(&count));
    // The count is taken once, before the walk, and the first failure ends it. Items visited
    // before that failure have already taken effect, so a caller that needs all or nothing must
    // gather into a local, as importTabStops does.
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IUnknown> unknown;
        RETURN_IF_FAILED(collection->get_Item(index, unknown.put()));
        ComPtr<Item> item;
        // The collection hands out plain IUnknown pointers. `visit` runs only after the query for
        // Item has succeeded, so the visitors use the item without a check of their own.
        RETURN_IF_FAILED(queryExternal(unknown.get(), item, E_FAIL));
        RETURN_IF_FAILED(visit(item));
    }
    return S_OK;
}

// Builds the whole collection first and puts it on the target last, so a failure on the way leaves
// the target's elements as they were. An empty paragraph returns before that and does not touch
// them either.
HRESULT exportElements(const RDParagraph& paragraph, IExternalParagraph& target)
{
    if (paragraph.elements().empty())
        return S_OK;
    ComPtr<IExternalElements> collection;
    RETURN_IF_FAILED(collection.createInstance(ExternalClass::elements, externalClassContext));
    for (const auto& element : paragraph.elements()) {
        // An element that gives no class has no counterpart in the model and is left out without
        // an error. If that holds for all of them, the target still gets a collection, but an
        // empty one.
        const std::optional<CLSID> classId = element->getModelClassId();
        if (!classId)
            continue;
        ComPtr<IExternalElement> external;
        RETURN_IF_FAILED(external.createInstance(*classId, externalClassContext));
        // The call is virtual, so each kind of element fills in its own properties. It is filled
        // before it joins the collection, so an element whose export fails is not added.
        RETURN_IF_FAILED(element->exportToModel(external.get()));
        RETURN_IF_FAILED(collection->Add(external.get()));
    }
    return target.put_Elements(collection.get());
}

// Follows the pattern of exportElements: nothing is put for an empty list, and otherwise the
// collection is attached only once every stop is complete.
HRESULT exportTabStops(std::span<const RDTabStop> stops, IExternalParagraph& target)
{
    if (stops.empty())
        return S_OK;
    ComPtr<IExternalTabStops> collection;
    RETURN_IF_FAILED(collection.createInstance(ExternalClass::tabStops, externalClassContext));
    for (const RDTabStop& stop : stops) {
        ComPtr<IExternalTabStop> external;
        RETURN_IF_FAILED(external.createInstance(ExternalClass::tabStop, externalClassContext));
        RETURN_IF_FAILED(external->put_Position(stop.position));
        RETURN_IF_FAILED(external->put_Alignment(toExternalAlignment(stop.kind)));
        RETURN_IF_FAILED(collection->Add(external.get()));
    }
    return target.put_TabStops(collection.get());
}

// Alignment and reading order are properties of the paragraph itself, while spacing and indents
// belong to a separate format object. importStyle reads them back from the same two places.
HRESULT exportStyle(const ParagraphStyle& style, IExternalParagraph& target)
{
    RETURN_IF_FAILED(target.put_Alignment(toExternalAlignment(style.alignment)));
    RETURN_IF_FAILED(target.put_ReadingOrder(static_cast<LONG>(style.readingOrder)));

    // A new format object replaces whatever the target had, so each spacing and indent value of
    // the style has to be set here before it is attached.
    ComPtr<IExternalParagraphFormat> format;
    RETURN_IF_FAILED(format.createInstance(ExternalClass::paragraphFormat, externalClassContext));
    RETURN_IF_FAILED(format->put_LineSpacing(style.lineSpacing));
    RETURN_IF_FAILED(format->put_LineSpacingType(static_cast<LONG>(style.lineSpacingType)));
    RETURN_IF_FAILED(format->put_FirstLineIndent(style.firstLineIndent));
    RETURN_IF_FAILED(format->put_LeftIndent(style.leftIndent));
    RETURN_IF_FAILED(format->put_RightIndent(style.rightIndent));
    return target.put_Format(format.get());
}

// Reads into a local list and replaces `stops` only at the end, so a failure keeps the old stops.
// A null collection is no failure: it gives an empty list and so clears them.
HRESULT importTabStops(IExternalParagraph& source, std::vector<RDTabStop>& stops)
{
    ComPtr<IExternalTabStops> collection;
    RETURN_IF_FAILED(source.get_TabStops(collection.put()));
    std::vector<RDTabStop> imported;
    RETURN_IF_FAILED(forEachItem<IExternalTabStop>(collection.get(), [&](const ComPtr<IExternalTabStop>& external) {
        RDTabStop& stop = imported.emplace_back();
        RETURN_IF_FAILED(getExternal(external, &IExternalTabStop::get_Position, stop.position));
        RETURN_IF_FAILED(getExternal(external, &IExternalTabStop::get_Alignment, stop.kind));
        // The value comes from another component and may be no member of the enumeration, so it
        // goes through the range check before it is kept.
        stop.kind = withinExternalRange(stop.kind);
        return S_OK;
    }));
    // The model may list its stops in any order, while the paragraph keeps them by ascending
    // position: stops at 1440 and 720 are kept as 720, 1440.
    std::ranges::sort(imported, {}, &RDTabStop::position);
    stops = std::move(imported);
    return S_OK;
}

// Writes straight into `style`, unlike importTabStops, so a failure halfway leaves the values read
// up to then in place.
HRESULT importStyle(const ComPtr<IExternalParagraph>& source, ParagraphStyle& style)
{
    RETURN_IF_FAILED(getExternal(source, &IExternalParagraph::get_Alignment, style.alignment));
    style.alignment = withinExternalRange(style.alignment);
    RETURN_IF_FAILED(getExternal(source, &IExternalParagraph::get_ReadingOrder, style.readingOrder));

    using Format = IExternalParagraphFormat;
    ComPtr<Format> format;
    RETURN_IF_FAILED(source->get_Format(format.put()));
    // Without a format object the spacing and indents keep their present values, and the import
    // still succeeds.
    if (!format)
        return S_OK;
    // The model gives the spacing as a double while the style holds a 32-bit integer, so it passes
    // through a local and a conversion instead of being read directly into the style.
    double spacing = 0;
    RETURN_IF_FAILED(format->get_LineSpacing(&spacing));
    style.lineSpacing = fromOptionValue<std::int32_t>({.number = spacing});
    RETURN_IF_FAILED(getExternal(format, &Format::get_LineSpacingType, style.lineSpacingType));
    RETURN_IF_FAILED(getExternal(format, &Format::get_FirstLineIndent, style.firstLineIndent));
    RETURN_IF_FAILED(getExternal(format, &Format::get_LeftIndent, style.leftIndent));
    return getExternal(format, &Format::get_RightIndent, style.rightIndent);
}

} // namespace

// Handles only what all elements share, the font and colour. Derived classes call this first and
// then add their own properties to the same object.
HRESULT RDParagraphElement::exportToModel(IUnknown* element) const
{
    ComPtr<IExternalElement> external;
    RETURN_IF_FAILED(queryExternal(element, external));
    ComPtr<IExternalFontColour> fontColour;
    RETURN_IF_FAILED(fontColour.createInstance(ExternalClass::fontColour, externalClassContext));
    RETURN_IF_FAILED(m_fontColour->exportToExternal(fontColour.get()));
    return external->put_FontColour(fontColour.get());
}

HRESULT RDParagraphElement::importFromModel(IUnknown* element, KeptCharacterFormat kept, RDReportDefinition* report)
{
    ComPtr<IExternalElement> external;
    RETURN_IF_FAILED(queryExternal(element, external));
    // The report supplies the font manager for the import below. The check comes before anything
    // is changed, so an element without a report stays as it was.
    if (!report)
        return E_FAIL;
    ComPtr<IExternalFontColour> fontColour;
    RETURN_IF_FAILED(external->get_FontColour(fontColour.put()));
    // `kept` is handed down to the font import in its two parts, the mask of font properties and
    // the colour.
    return m_fontColour->importFromExternal(fontColour.get(), report->getFontManager(), kept.fontMask, kept.colour);
}

std::optional<CLSID> RDTextElement::getModelClassId() const
{
    return ExternalClass::textElement;
}

HRESULT RDTextElement::exportToModel(IUnknown* element) const
{
    RETURN_IF_FAILED(RDParagraphElement::exportToModel(element));
    ComPtr<IExternalTextElement> external;
    RETURN_IF_FAILED(queryExternal(element, external));
    RETURN_IF_FAILED(external->put_Text(Bstr(m_text).get()));
    return external->put_CharacterSpacing(m_characterSpacing);
}

// The shared font and colour come first, so if they cannot be imported, the text and the character
// spacing are not touched.
HRESULT RDTextElement::importFromModel(IUnknown* element, KeptCharacterFormat kept, RDReportDefinition* report)
{
    RETURN_IF_FAILED(RDParagraphElement::importFromModel(element, kept, report));
    ComPtr<IExternalTextElement> external;
    RETURN_IF_FAILED(queryExternal(element, external));
    RETURN_IF_FAILED(getExternal(external, &IExternalTextElement::get_Text, m_text));
    return getExternal(external, &IExternalTextElement::get_CharacterSpacing, m_characterSpacing);
}

// The three steps write to the target one after another, and the first failure ends the export.
// Steps already done are not taken back.
HRESULT RDParagraph::exportToModel(IUnknown* paragraph) const
{
    ComPtr<IExternalParagraph> external;
    RETURN_IF_FAILED(queryExternal(paragraph, external));
    RETURN_IF_FAILED(exportElements(*this, *external));
    RETURN_IF_FAILED(exportTabStops(m_tabStops, *external));
    return exportStyle(m_style, *external);
}

// Elements, tab stops and style are replaced in turn, so a failure in a later step leaves the new
// elements beside the old stops or style.
HRESULT RDParagraph::importFromModel(IUnknown* paragraph, KeptCharacterFormat kept)
{
    ComPtr<IExternalParagraph> external;
    RETURN_IF_FAILED(queryExternal(paragraph, external));
    ComPtr<IExternalElements> elements;
    RETURN_IF_FAILED(external->get_Elements(elements.put()));
    RETURN_IF_FAILED(importElements(elements.get(), kept));
    RETURN_IF_FAILED(importTabStops(*external, m_tabStops));
    return importStyle(external, m_style);
}

// Matches items to the present elements by position and updates those in place, so they remain the
// same objects. With three elements and two items, the items go to positions 0 and 1 and the
// element at 2 is removed; with four items, the last one becomes a new text element.
HRESULT RDParagraph::importElements(IExternalList* collection, KeptCharacterFormat kept)
{
    std::size_t count = 0;
    RETURN_IF_FAILED(forEachItem<IExternalTextElement>(collection, [&](const ComPtr<IExternalTextElement>& external) {
        // `count` goes up for every item, also for one that meets an element that is not text.
        // Such an element keeps its place and its contents, and the item is passed over.
        if (RDParagraphElement* existing = getElement(count++))
            return existing->isTextElement() ? existing->importFromModel(external.get(), kept, m_report) : S_OK;

        auto added = std::make_unique<RDTextElement>();
        // The import runs before the paragraph takes the element, so one that fails is destroyed
        // here and never becomes part of the paragraph.
        RETURN_IF_FAILED(added->importFromModel(external.get(), kept, m_report));
        addElement(std::move(added));
        return S_OK;
    }));
    // Only reached when every item succeeded. Removing from the back keeps the lower indexes valid
    // while the list shrinks, and the test against `count` before the decrement keeps the unsigned
    // index from passing below zero.
    for (std::size_t index = m_elements.size(); index > count; --index)
        removeElementAt(index - 1);
    return S_OK;
}

} // namespace zentyr
