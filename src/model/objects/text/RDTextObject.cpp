// A text object's content, layout and options. Its formats are in TextObjectFormats.cpp, its stored forms in
// TextObjectStorage.cpp.
#include "model/objects/text/RDTextObject.h"
#include "model/objects/ObjectKinds.h"
#include "pages/formatted/PFFormattedTextObject.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/objects/ObjectClassIds.h"
#include "model/objects/ObjectMessages.h"
#include "pages/printers/Printer.h"
#include "pages/text/RDFieldElement.h"
#include "pages/text/RDParagraph.h"
#include "pages/text/RDTextElement.h"
#include "pages/text/TextFormatter.h"
#include "support/NotBuiltYet.h"
#include "support/changes/CSSnapshotChangeData.h"

#include <algorithm>

namespace zentyr {

// Holds a reference-counted paragraph list and a cached layout of it, and keeps the two in step.
// Edits drop the cached layout, and either build it again through layOut or leave that to
// ensureLayout, which baseline and drawing call first. The object registers as a dependent of its
// list, so changes to embedded fields reach onDependencyChanged, which updates the layout and
// announces the change. While an instance is being formatted, setters for the text and two options
// write to m_overrides, which the getters prefer until clearRuntimeOverrides empties it.
RDTextObject::RDTextObject() = default;

RDTextObject::RDTextObject(RDSection* section) : RDReportObject(section) {}

RDTextObject::~RDTextObject()
{
    // The list is shared and may outlive this object, so the object must take itself off the
    // list's dependents here.
    attachContent(nullptr);
}

// The object returns without a layout; the first call that needs one builds it through
// ensureLayout.
std::unique_ptr<RDTextObject> RDTextObject::createTextObject(RDSection& section, std::wstring_view text)
{
    auto object = std::make_unique<RDTextObject>(&section);
    object->initDefaultContent(text, NewObjectFontKind::text);
    return object;
}

std::unique_ptr<RDTextObject> RDTextObject::createTextObjectWithText(RDSection& section, std::wstring_view text,
                                                                     LogicalFont* font, COLORREF colour)
{
    auto object = std::make_unique<RDTextObject>(&section);
    object->initContent(text, font, colour);
    return object;
}

// Content

void RDTextObject::setContent(RDParagraphList* content)
{
    attachContent(content);
    // Taking content away, or setting it on an object that has no report, marks nothing as
    // modified.
    if (const RDReportDefinition* report = getReportDefinition(); report && content)
        report->setModified();
}

// Swaps the list and the dependency registration together, without marking the report. Attaching
// the list that is already held takes the registration off and puts it back, so the object stays
// registered once.
void RDTextObject::attachContent(RDParagraphList* content)
{
    // The layout may be all that keeps the new content alive.
    RefPtr<RDParagraphList> next(content);
    m_layout.reset();
    if (m_content)
        m_content->removeDependent(*this);
    m_content = std::move(next);
    if (m_content)
        m_content->addDependent(*this);
}

void RDTextObject::initContent(std::wstring_view text, LogicalFont* font, COLORREF colour)
{
    // Existing content is kept, and the new text then follows it in a paragraph of its own. A
    // caller that wants to replace the text has to detach the old list first, as setText does.
    if (!m_content)
        setContent(makeRef<RDParagraphList>().get());
    m_layout.reset();
    // Appending text goes on in the last paragraph, so there has to be one first. For two lines of
    // text, this paragraph takes the first and appendTextWithFont adds another for the second.
    m_content->appendParagraph(std::make_unique<RDParagraph>(getReportDefinition()));
    // It fails only without a paragraph.
    ignoreStatus(m_content->appendTextWithFont(text, font, colour, 0, TrailingBreak::drop));
}

void RDTextObject::initDefaultContent(std::wstring_view text, NewObjectFontKind kind)
{
    initContent(text, getDefaultFont(kind), getNewObjectOptions().getFontColour(kind));
}

std::vector<RDParagraphElement*> RDTextObject::elements() const
{
    return m_content ? m_content->elements() : std::vector<RDParagraphElement*>();
}

std::vector<RDFieldElement*> RDTextObject::fieldElements() const
{
    return m_content ? m_content->fieldElements() : std::vector<RDFieldElement*>();
}

std::span<const std::unique_ptr<RDParagraph>> RDTextObject::paragraphs() const
{
    return m_content ? m_content->paragraphs() : std::span<const std::unique_ptr<RDParagraph>>();
}

// Layout

Status RDTextObject::layOut(bool fitHeight, RefPtr<RDTextLayout>& layout) const
{
    // Whatever happens, a layout of the text as it was must not stay.
    layout.reset();
    const RDReportDefinition* report = getReportDefinition();
    Printer* printer = report ? report->getPrinter() : nullptr;
    // This still counts as success, so callers must check the layout for null as well as the
    // status.
    if (!m_content || !printer || !printer->isValid())
        return Status::ok;

    TwipsSize room = getSize();
    // Any rotation other than 0 swaps the sides: an object 3000 wide and 400 high has its lines
    // broken at 400, and 3000 is the height tested for a single line.
    if (getObjectFormat().rotation != 0)
        std::swap(room.width, room.height);

    TextFormatterOptions options{.useGlyphIndexes = report->hasComplexScriptSupport()};
    RETURN_IF_ERROR(layOutText(*m_content, printer->getDC(), room.width, options, layout));
    // Whether only one line fits is known only from a finished layout, so the text is first laid
    // out normally and then, if needed, a second time as a single line that replaces the first
    // result.
    if (!fitHeight || !layout->fitsOneLine(room.height))
        return Status::ok;
    options.singleLine = true;
    return layOutText(*m_content, printer->getDC(), room.width, options, layout);
}

Status RDTextObject::updateParagraphs(bool fitHeight)
{
    return layOut(fitHeight, m_layout);
}

void RDTextObject::refreshTextLayout()
{
    // Without a layout the next use tries again, and reports the failure.
    ignoreStatus(updateParagraphs());
}

void RDTextObject::relayoutFields()
{
    if (hasEmbeddedField())
        refreshTextLayout();
}

// Works in const methods because m_layout is mutable. A layout that exists is taken as current, so
// any change to the content has to reset it or lay the text out again.
Status RDTextObject::ensureLayout() const
{
    return m_layout ? Status::ok : layOut(true, m_layout);
}

void RDTextObject::setSize(TwipsSize size)
{
    // An unchanged size keeps the present layout and saves the work of breaking the lines again.
    if (size == getSize())
        return;
    RDReportObject::setSize(size);
    refreshTextLayout();
}

std::optional<TwipsSize> RDTextObject::getNaturalSize() const
{
    const LogicalFont* font = getDefaultFont(NewObjectFontKind::text);
    if (!font)
        return std::nullopt;
    // The product is formed in 64 bits and then limited to the range of a length. With an average
    // width of 120, 10 characters give 1200. Paragraph breaks are not counted, but field names and
    // their braces are.
    const auto length = static_cast<std::int64_t>(getText(false).size());
    return TwipsSize{saturatedLength(length * font->metrics().averageCharWidth), font->metrics().height};
}

std::optional<Twips> RDTextObject::getBaseline() const
{
    // Three cases fall through to the default font's ascent: a failed layout, no layout at all,
    // and a layout without lines. If there is no default font either, the baseline is 0.
    if (succeeded(ensureLayout()) && m_layout && m_layout->getFirstAscent() != unsetTwips)
        return m_layout->getFirstAscent();
    const LogicalFont* font = getDefaultFont(NewObjectFontKind::text);
    return font ? font->metrics().ascent : 0;
}

Status RDTextObject::drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour)
{
    RETURN_IF_ERROR(ensureLayout());
    // Without content or a usable printer there is nothing to draw, and that is not an error.
    if (!m_layout)
        return Status::ok;
    return createLineWalker(*m_layout, {}, 0, colour)
        ->draw(context, getRect().movedBy(offset), getObjectFormat().rotation);
}

Status RDTextObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow&)
{
    formatted = std::make_unique<PFFormattedTextObject>(*this, nullptr);
    return Status::ok;
}

// Text

std::wstring RDTextObject::getText(bool withBreaks) const
{
    // The overriding text is returned as it was set, whatever withBreaks says.
    if (m_overrides.text && isBeingFormatted())
        return *m_overrides.text;
    return m_content ? m_content->getText(withBreaks) : std::wstring();
}

Status RDTextObject::setText(std::wstring_view text)
{
    // The design text and its layout stay untouched here; the override lasts until
    // clearRuntimeOverrides.
    if (isBeingFormatted()) {
        m_overrides.text = text;
        return Status::ok;
    }

    m_layout.reset();
    // The first paragraph is kept for its format, and its elements are removed from the back so
    // that the remaining indexes stay valid. If it has no element there is no look to carry on, so
    // a new list is started with the default font and colour.
    if (firstElement()) {
        m_content->truncate(1);
        RDParagraph& paragraph = *m_content->getParagraph(0);
        // The last to go leaves an empty run, which hands its look on.
        for (std::size_t index = paragraph.elements().size(); index-- > 0;)
            paragraph.removeElementAt(index);
        RETURN_IF_ERROR(m_content->appendText(text, TrailingBreak::drop));
    } else {
        attachContent(nullptr);
        initDefaultContent(text, NewObjectFontKind::text);
    }
    return updateParagraphs();
}

RDFieldElement* RDTextObject::getFieldElement(std::size_t index) const
{
    const std::vector<RDFieldElement*> fields = fieldElements();
    return index < fields.size() ? fields[index] : nullptr;
}

// Finds the element by address, not by equal content. The layout is dropped before the element
// goes, and the search ends at once because the paragraph's elements have changed. Callers that
// need measures lay the text out afterwards.
bool RDTextObject::removeElement(const RDParagraphElement& element)
{
    for (const auto& paragraph : paragraphs()) {
        const auto held = paragraph->elements();
        const auto found = std::ranges::find(held, &element, &std::unique_ptr<RDParagraphElement>::get);
        if (found != held.end()) {
            m_layout.reset();
            paragraph->removeElementAt(static_cast<std::size_t>(found - held.begin()));
            return true;
        }
    }
    return false;
}

bool RDTextObject::removeFieldElement(std::size_t index)
{
    const RDFieldElement* element = getFieldElement(index);
    return element && removeElement(*element);
}

// Embedded fields

void RDTextObject::collectFieldReferences(FieldCollector& collector) const
{
    RDReportObject::collectFieldReferences(collector);
    if (m_content)
        m_content->collectFieldReferences(collector);
}

// One embedded field that meets the condition is enough. Elements without a field are passed over,
// and a text without fields gives false.
bool RDTextObject::isExportedWhenHidden() const
{
    return std::ranges::any_of(fieldElements(), [](const RDFieldElement* element) {
        return element->getField() && element->getField()->dependsOnSinglyUsedDatabaseField();
    });
}

Status RDTextObject::setContainerSection(RDSection* section)
{
    if (section == getSection())
        return Status::ok;
    // The base class moves first; if it refuses, the embedded fields are left as they were. A null
    // section detaches the object and does not touch the content.
    RETURN_IF_ERROR(RDReportObject::setContainerSection(section));
    return m_content && section ? m_content->moveToSection(*section) : Status::ok;
}

void RDTextObject::refreshDefaultFormats()
{
    bool hasChanged = false;
    for (RDFieldElement* element : fieldElements()) {
        // The flag is read before the element is refreshed, and every element is refreshed whether
        // or not the flag is already set. If one of three fields uses the system defaults, the
        // text is laid out and announced once, after the loop.
        hasChanged = hasChanged || element->getFieldFormat().common().useSystemDefaults;
        element->refreshDefaultFormats();
    }
    if (hasChanged) {
        refreshTextLayout();
        announceChange(ViewHint::objectContent, CSOwnedChangeData(*this));
    }
}

void RDTextObject::onDependencyChanged(CSObject& /*sender*/, Notice notice, NoticeData data)
{
    if (notice != Notice::paragraphElementChanged)
        return;

    // The data may be read as an ElementChange only for this notice, so the check above has to
    // come first.
    const auto& change = *reinterpret_cast<const ElementChange*>(data);
    if (change.notice == Notice::senderDestroyed || change.notice == Notice::fieldRemoved) {
        // Only fields send these.
        removeElement(change.element);
        refreshTextLayout();
        announceChange(ViewHint::objectContent, CSSnapshotChangeData(*this));
    } else if (change.notice == Notice::fieldNameChanged) {
        refreshTextLayout();
        announceChange(ViewHint::objectContent, CSOwnedChangeData(*this));
    }
}

// Options

bool RDTextObject::getSuppressIfDuplicated() const
{
    // An override of false also wins over a design value of true, because value_or asks whether an
    // override is set, not what it holds.
    return m_overrides.suppressIfDuplicated.value_or(m_settings.suppressIfDuplicated);
}

void RDTextObject::setSuppressIfDuplicated(bool suppress)
{
    if (isBeingFormatted())
        m_overrides.suppressIfDuplicated = suppress;
    else
        m_settings.suppressIfDuplicated = suppress;
}

std::uint16_t RDTextObject::getMaxNumberOfLines() const
{
    return m_overrides.maxNumberOfLines.value_or(m_settings.maxNumberOfLines);
}

void RDTextObject::setMaxNumberOfLines(std::uint16_t count)
{
    if (isBeingFormatted())
        m_overrides.maxNumberOfLines = count;
    else
        m_settings.maxNumberOfLines = count;
}

// The line limit and duplicate suppression are the values in effect, overrides included; blank
// line suppression is the design value, as it has no override.
RDTextObjectOptions RDTextObject::getOptions() const
{
    return {.mask = RDTextObjectOptions::completeMask,
            .maxNumberOfLines = getMaxNumberOfLines(),
            .suppressIfDuplicated = getSuppressIfDuplicated(),
            .suppressEmbeddedFieldBlankLines = m_settings.suppressEmbeddedFieldBlankLines};
}

// Options whose bit is missing from the mask keep their values. During formatting the first two go
// to the overrides, while the blank line option changes the design itself.
void RDTextObject::setOptions(const RDTextObjectOptions& options)
{
    if (options.mask & RDTextObjectOptions::maxNumberOfLinesBit)
        setMaxNumberOfLines(options.maxNumberOfLines);
    if (options.mask & RDTextObjectOptions::suppressIfDuplicatedBit)
        setSuppressIfDuplicated(options.suppressIfDuplicated);
    if (options.mask & RDTextObjectOptions::suppressBlankLinesBit)
        m_settings.suppressEmbeddedFieldBlankLines = options.suppressEmbeddedFieldBlankLines;
}

void RDTextObject::clearRuntimeOverrides()
{
    // A size that was set for one instance has laid the text out for it.
    if (hasRuntimeSize())
        m_layout.reset();
    m_overrides = {};
    RDReportObject::clearRuntimeOverrides();
}

// What kind of object it is

std::wstring RDTextObject::getBaseName() const
{
    return isInGridSectionHeading() ? L"" : RDReportObject::getBaseName();
}

bool RDTextObject::hasObjectFormatText(std::wstring& text) const
{
    return describeAs(ObjectText::textObject, text);
}

RDReportObject* RDTextObject::getContainingObject() const
{
    // The heading is the holder of this text's container, and the answer is the object that
    // contains the heading, not the heading itself.
    const RDReportObject* heading = isInGridSectionHeading() ? getContainerRef()->getHolder() : nullptr;
    return heading ? heading->getContainingObject() : nullptr;
}

bool RDTextObject::allowsMove() const
{
    // A text in a grid's section heading moves only if the heading has a containing object and
    // that object may move. The object's own conditions in the base class apply as well.
    if (isInGridSectionHeading() && !(getContainingObject() && getContainingObject()->allowsMove()))
        return false;
    return RDReportObject::allowsMove();
}

const ObjectKindRow& RDTextObject::kind() const
{
    return ObjectKinds::text;
}

} // namespace zentyr
