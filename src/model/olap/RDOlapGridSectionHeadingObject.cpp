/*
 * Builds, lays out and draws the heading that shows the dimensions slicing an OLAP grid, one text
 * label for each. An element owns a copy of the grid's slice condition and its label; lines only
 * point at the labels, so they must be dropped or purged before a label dies. Applying a field
 * list remembers the labels' looks by dimension name, remakes the elements from the grid's
 * conditions, and gives the looks back to the new labels. Laying out wraps the labels into lines
 * and sizes the heading, and placing turns those lines into positions, so it has to come second.
 * After the grid's slices change, resynchronising refreshes or removes elements by dimension key.
 */
#include "model/olap/RDOlapGridSectionHeadingObject.h"

#include "fields/FieldCollector.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldDefinition.h"
#include "fields/kinds/RDOlapDimensionFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/Bstr.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/ObjectRecords.h"
#include "model/objects/RDContainerRef.h"
#include "model/objects/text/RDParagraphList.h"
#include "model/objects/text/RDTextObject.h"
#include "model/RDReportDefinition.h"
#include "model/olap/OlapMemberNames.h"
#include "model/olap/OlapTableViewNames.h"
#include "model/olap/OlapTexts.h"
#include "model/olap/RDOlapGridObject.h"
#include "olap/OlapMessages.h"
#include "pages/grid/PFFormattedOlapGridSectionHeadingObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/commands/RDObjectLocator.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"

#include <algorithm>

namespace zentyr {
namespace {

/// The caption that the engine gives the dimension.
Status dimensionCaption(IOlapDimension& dimension, std::wstring& caption)
{
    // A call that succeeds but hands back no descriptor counts as a failure too. The caller's
    // caption is written only once every call has succeeded.
    ComPtr<IOlapDescriptor> descriptor;
    Bstr text;
    if (FAILED(dimension.descriptor(descriptor.put())) || !descriptor || FAILED(descriptor->caption(text.put())))
        return reportError(OlapError::readingMetaDataFailed);
    caption = text.str();
    return Status::ok;
}

/// The text of the member that slices the cube by the dimension, as the grid labels members.
Status currentMemberText(IOlapDimension& dimension, std::uint16_t memberLabelKind, std::wstring& text)
{
    // A dimension with no current member is an error here, not an empty text, so callers never put
    // an empty label in its place by mistake.
    ComPtr<IOlapMember> member;
    if (FAILED(dimension.getCurrentMember(member.put())) || !member)
        return reportError(Status::notSupported);
    return getMemberText(*member, getMemberDisplayKind(dimension, memberLabelKind != 0), text);
}

// This test decides what an element shows: with level fields the label carries the dimension's
// caption and the fields are tracked; without them it carries the text of the slicing member.
bool hasLevelFields(const RDOlapGridQualifyDimCondition& condition)
{
    return !condition.getLevelFields().empty();
}

} // namespace

// Elements

RDSectHeadElement::RDSectHeadElement() = default;

RDSectHeadElement::RDSectHeadElement(std::unique_ptr<RDOlapGridQualifyDimCondition> condition)
    : m_condition(std::move(condition))
{}

RDSectHeadElement::~RDSectHeadElement() = default;

RDOlapDimensionFieldDefinition* RDSectHeadElement::getDimensionField() const
{
    return m_condition ? m_condition->getDimensionField() : nullptr;
}

// Takes ownership and destroys the label held before, so no line may still point at the old one.
void RDSectHeadElement::setTextObject(std::unique_ptr<RDTextObject> label)
{
    m_textObject = std::move(label);
}

// Leaves the element without a label. The caller becomes the owner and decides how long the label
// lives.
std::unique_ptr<RDTextObject> RDSectHeadElement::releaseTextObject()
{
    return std::move(m_textObject);
}

bool RDSectHeadElement::showsMember() const
{
    return m_condition && !hasLevelFields(*m_condition);
}

// Needs a condition, since m_condition is used untested; refreshFromCube and setCondition check
// for one before they call. Without an engine dimension it fails and leaves the text alone.
Status RDSectHeadElement::memberText(const RDOlapGridSectionHeadingObject& heading, std::wstring& text) const
{
    ComPtr<IOlapDimension> dimension;
    m_condition->getEngineDimension(dimension);
    if (!dimension)
        return reportError(Status::notSupported);
    return currentMemberText(*dimension, heading.getMemberLabelKind(), text);
}

Status RDSectHeadElement::getDisplayText(std::uint16_t memberLabelKind, std::wstring& text)
{
    ComPtr<IOlapDimension> dimension;
    // Without a condition the dimension stays null and the test below ends the call, so the later
    // use of *m_condition is reached only when there is one.
    if (m_condition)
        m_condition->getEngineDimension(dimension);
    if (!dimension)
        return reportError(Status::notSupported);
    std::wstring caption;
    RETURN_IF_ERROR(dimensionCaption(*dimension, caption));
    // The caption is remembered in both cases, even when the label goes on to show the member's
    // text.
    m_dimensionCaption = caption;
    if (hasLevelFields(*m_condition)) {
        text = std::move(caption);
        return Status::ok;
    }
    return currentMemberText(*dimension, memberLabelKind, text);
}

// Replaces the text only while the label holds exactly one paragraph with one element. A label
// with, say, two paragraphs or an added field keeps its content, and false is returned; most
// callers here ignore that result.
bool RDSectHeadElement::setText(std::wstring_view text)
{
    if (!m_textObject)
        return false;
    const RDParagraphList* content = m_textObject->getContent();
    if (!content || content->paragraphs().size() != 1 || content->elements().size() != 1)
        return false;
    return succeeded(m_textObject->setText(text));
}

// Swaps the member's text for the dimension's caption while the designer draws. It must be paired
// with restoreDesignText, which puts back the text saved here; calling it twice in a row would
// save the caption over the member's text.
void RDSectHeadElement::showDesignText()
{
    if (!showsMember() || !m_textObject)
        return;
    m_savedText = m_textObject->getText();
    std::wstring text;
    ComPtr<IOlapDimension> dimension;
    m_condition->getEngineDimension(dimension);
    // Without a cube connection, or when its caption can't be read, the name held by the condition
    // stands in, so the label can be drawn offline.
    if (!dimension || failed(dimensionCaption(*dimension, text)))
        text = m_condition->getDimensionName();
    setText(text);
}

// Acts under the same showsMember test as showDesignText, so the condition must not change between
// the two calls.
void RDSectHeadElement::restoreDesignText()
{
    if (showsMember())
        setText(m_savedText);
}

// Holds each field once and returns its place. Adding A, B and then A again gives 0, 1 and 0.
std::size_t RDSectHeadElement::addField(RDFieldDefinition* field)
{
    const auto found =
        std::find_if(m_fields.begin(), m_fields.end(), [field](const FieldUse& held) { return held.get() == field; });
    if (found != m_fields.end())
        return static_cast<std::size_t>(found - m_fields.begin());
    m_fields.emplace_back(field);
    return m_fields.size() - 1;
}

// Remakes the list of fields from the condition's level fields. It asks the heading for the
// report, the field manager and the label kind, so the heading must already know its grid for the
// long-text choice to come out right.
Status RDSectHeadElement::rebuildFields(const RDOlapGridSectionHeadingObject& heading)
{
    if (!m_condition || !hasLevelFields(*m_condition))
        return Status::ok;
    m_fields.clear();
    // In a report over a cube's table view, a label that names members by their texts shows a level's long texts,
    // which its long-text column holds; one that shows unique names keeps the level's own column.
    const RDReportDefinition* report = heading.getReportDefinition();
    RDFieldManager* fields = heading.getFieldManager();
    const std::uint16_t memberLabelKind = heading.getMemberLabelKind();
    ComPtr<IOlapDimension> dimension;
    m_condition->getEngineDimension(dimension);
    // Without an engine dimension the kind follows from the label setting alone: 0 gives unique
    // names and any other value gives captions.
    const OlapMemberDisplayKind displayKind =
        dimension ? getMemberDisplayKind(*dimension, memberLabelKind != 0)
                  : (memberLabelKind != 0 ? OlapMemberDisplayKind::caption : OlapMemberDisplayKind::uniqueName);
    const bool showsLongTexts = report && fields && report->isOlapReport() && memberLabelKind != 0 &&
                                displayKind != OlapMemberDisplayKind::uniqueName;
    for (RDFieldDefinition* field : m_condition->getLevelFields()) {
        if (showsLongTexts && field && field->isDatabaseField() &&
            fieldMatchesSliceDimension(m_condition.get(), field)) {
            // The long-text field is looked up only for a database field that belongs to this
            // element's own dimension; other fields are added as they are. A failed lookup ends
            // the rebuild with the fields before it already added.
            RDDatabaseFieldDefinition* longField = nullptr;
            RETURN_IF_ERROR(
                findGenerationDatabaseField(*fields, static_cast<const RDDatabaseFieldDefinition&>(*field), longField));
            field = longField;
        }
        addField(field);
    }
    return Status::ok;
}

// Brings the label up to date with the cube. A missing condition or engine dimension is no error:
// the label keeps the text it has.
Status RDSectHeadElement::refreshFromCube(const RDOlapGridSectionHeadingObject& heading)
{
    if (!m_condition)
        return Status::ok;
    if (hasLevelFields(*m_condition)) {
        // A field that can't be rebuilt doesn't stop the refresh, whereas a member text that can't
        // be read is reported below.
        ignoreStatus(rebuildFields(heading));
        return Status::ok;
    }
    ComPtr<IOlapDimension> dimension;
    m_condition->getEngineDimension(dimension);
    if (!dimension)
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(memberText(heading, text));
    setText(text);
    return Status::ok;
}

// Takes over the new condition and updates what depends on it. The old condition is gone even when
// a later step fails, so an error doesn't mean that the element is unchanged.
Status RDSectHeadElement::setCondition(std::unique_ptr<RDOlapGridQualifyDimCondition> condition,
                                       const RDOlapGridSectionHeadingObject& heading)
{
    m_condition = std::move(condition);
    RETURN_IF_ERROR(rebuildFields(heading));
    if (!m_condition || hasLevelFields(*m_condition))
        return Status::ok;
    std::wstring text;
    RETURN_IF_ERROR(memberText(heading, text));
    setText(text);
    return Status::ok;
}

Status RDSectHeadElement::serialize(CSArchive& /*archive*/)
{
    return Status::ok;
}

Status RDSectHeadElement::writeRecords(CSRecordStream& /*stream*/) const
{
    return Status::ok;
}

// Remembered looks

RDSectHeadDimFmtInfo::RDSectHeadDimFmtInfo() : RDSectHeadDimFmtInfo(std::wstring()) {}

// Starts with default formats in place, so a look that was never set can still be applied to a
// label.
RDSectHeadDimFmtInfo::RDSectHeadDimFmtInfo(std::wstring dimensionFieldName)
    : m_dimensionFieldName(std::move(dimensionFieldName)),
      m_objectFormat(std::make_unique<RDReportObjectFormat>()),
      m_fontColour(new RDFontColour()),
      m_adornment(std::make_unique<RDAdornmentType>())
{}

RDSectHeadDimFmtInfo::~RDSectHeadDimFmtInfo()
{
    releaseFontColour();
}

// The colour is held by a plain pointer that this object owns. It is set to null after the delete
// so that a second release, as from the destructor, does nothing.
void RDSectHeadDimFmtInfo::releaseFontColour()
{
    delete m_fontColour;
    m_fontColour = nullptr;
}

// The caller's pointer is replaced only after the formats have been copied, so a failure leaves it
// as it was.
Status RDSectHeadDimFmtInfo::createDimFmtInfo(std::unique_ptr<RDSectHeadDimFmtInfo>& info, std::wstring name,
                                              const Look& look)
{
    auto made = std::make_unique<RDSectHeadDimFmtInfo>(std::move(name));
    RETURN_IF_ERROR(made->setFormats(look));
    info = std::move(made);
    return Status::ok;
}

// Copies the look, with defaults for its absent parts. The old formats are freed before the new
// ones are copied, so the look must not point at this object's own formats.
Status RDSectHeadDimFmtInfo::setFormats(const Look& look)
{
    m_objectFormat.reset();
    m_adornment.reset();
    releaseFontColour();
    m_objectFormat = look.objectFormat ? std::make_unique<RDReportObjectFormat>(*look.objectFormat)
                                       : std::make_unique<RDReportObjectFormat>();
    m_adornment =
        look.adornment ? std::make_unique<RDAdornmentType>(*look.adornment) : std::make_unique<RDAdornmentType>();
    m_fontColour = look.fontColour ? new RDFontColour(*look.fontColour) : new RDFontColour();
    m_size = look.size;
    return Status::ok;
}

Status RDSectHeadDimFmtInfo::serialize(CSArchive& /*archive*/)
{
    return Status::ok;
}

// Lines

bool RDSectHeadLine::addObject(RDTextObject* label)
{
    // The line borrows the label and its element owns it. Whoever frees a label has to take it out
    // of the lines first, as syncElementsWithGrid does, or drop the lines, as rebuildElements
    // does.
    m_objects.push_back(label);
    return true;
}

// Gives 0 for a line without a heading, and also for one its heading doesn't hold, so 0 alone
// doesn't prove that this is the first line.
std::uint16_t RDSectHeadLine::getIndex() const
{
    return m_heading ? m_heading->getLineIndex(*this) : 0;
}

// The heading

RDOlapGridSectionHeadingObject::RDOlapGridSectionHeadingObject()
{
    // The heading has no extent until a field list is applied or its lines are laid out.
    setSize({0, 0});
}

RDOlapGridSectionHeadingObject::RDOlapGridSectionHeadingObject(RDSection* section, RDOlapGridObject* grid)
    : RDReportObject(section), m_gridObject(grid)
{
    setSize({0, 0});
}

RDOlapGridSectionHeadingObject::RDOlapGridSectionHeadingObject(RDOlapGridObject* grid) : m_gridObject(grid)
{
    setSize({0, 0});
}

RDOlapGridSectionHeadingObject::~RDOlapGridSectionHeadingObject()
{
    // Popping from the back fixes the order, last element first, which destroying the vector as a
    // whole would not promise.
    while (!m_elements.empty())
        m_elements.pop_back();
    destroyLines();
    while (!m_dimensionFormatInfos.empty())
        m_dimensionFormatInfos.pop_back();
    deleteReplacedObjects();
}

const ObjectKindRow& RDOlapGridSectionHeadingObject::kind() const
{
    return ObjectKinds::olapGridSectionHeading;
}

// The result is cleared first and filled only when the heading is attached, so after a failure the
// caller holds null.
Status RDOlapGridSectionHeadingObject::createForGrid(RDOlapGridObject& grid,
                                                     std::unique_ptr<RDOlapGridSectionHeadingObject>& heading)
{
    heading.reset();
    auto made = std::make_unique<RDOlapGridSectionHeadingObject>(grid.getSection(), &grid);
    RETURN_IF_ERROR(made->attachToGrid());
    heading = std::move(made);
    return Status::ok;
}

// Places the heading in the grid through a container reference at offset (0, 0). placeElements
// later reads that offset as the origin for the lines and labels.
Status RDOlapGridSectionHeadingObject::attachToGrid()
{
    if (!m_gridObject)
        return reportError(Status::notSupported);
    auto reference = std::make_unique<RDGridObjectContainerRef>(*m_gridObject, TwipsPoint{0, 0});
    setContainerRef(std::move(reference));
    return Status::ok;
}

// Null when there is no grid or the grid has no definition yet. The conditions belong to the
// definition, so the pointer is not to be kept across a change of it.
const SliceConditions* RDOlapGridSectionHeadingObject::gridSliceConditions() const
{
    return m_gridObject && m_gridObject->getDefinition() ? &m_gridObject->olapDefinition().sliceConditions() : nullptr;
}

// Falls back to 0 without a grid or definition, which is also the value that makes
// collectFieldReferences report nothing.
std::uint16_t RDOlapGridSectionHeadingObject::getMemberLabelKind() const
{
    return m_gridObject && m_gridObject->getDefinition() ? m_gridObject->olapDefinition().getMemberLabelKind() : 0;
}

// The counterpart of applySliceFieldList: it writes the same four settings and one field for each
// element, in element order. An element without a condition contributes a null field.
Status RDOlapGridSectionHeadingObject::getSliceFieldList(RDOlapSliceFieldList& list) const
{
    list.mode = m_placementKind;
    list.firstValue = m_verticalGap;
    list.secondValue = m_horizontalGap;
    list.flag = m_optionFlag;
    list.fields.clear();
    for (const auto& element : m_elements)
        list.fields.emplace_back(element->getDimensionField());
    return Status::ok;
}

// Takes the settings, remakes the elements and then settles the size. The settings are stored
// first, so they stay changed even if the elements can't be made.
Status RDOlapGridSectionHeadingObject::applySliceFieldList(const RDOlapSliceFieldList& list, bool force)
{
    m_verticalGap = list.firstValue;
    m_horizontalGap = list.secondValue;
    const bool kindChanged = m_placementKind != list.mode || force;
    m_placementKind = list.mode;
    m_optionFlag = list.flag;
    // Whether the heading was laid out is asked before the elements, and with them its lines, are made again.
    const bool hadLines = !m_lines.empty();
    RETURN_IF_ERROR(rebuildElements(list.fields));
    // The default size is used only for a new placement, a forced call or a heading that had no
    // lines. Otherwise the present width stays, so that a size the user gave survives a change of
    // fields.
    if (kindChanged || !hadLines) {
        setSize(getPlacement() == OlapHeadingPlacement::above ? defaultSizeAbove : defaultSizeBeside);
        m_headingWidth = getWidth();
    }
    // A heading above the grid is widened to match it: 1000 wide over a grid of 5000 gives a
    // change of 4000. The call also lays the lines out, which shrinks the heading again if all
    // labels fit on one line.
    if (getPlacement() == OlapHeadingPlacement::above && m_gridObject && m_gridObject->getWidth() > getWidth()) {
        Twips widthChange = m_gridObject->getWidth() - getWidth();
        resizeHeadingPart(*this, widthChange, 0);
    }
    fitWidthToElements();
    return Status::ok;
}

// Elements and their labels

RDSectHeadDimFmtInfo* RDOlapGridSectionHeadingObject::findFormatInfo(const RDFieldDefinition* dimensionField) const
{
    if (!dimensionField)
        return nullptr;
    const std::wstring name = dimensionField->getName();
    for (const auto& info : m_dimensionFormatInfos) {
        if (info->getDimensionFieldName() == name)
            return info.get();
    }
    return nullptr;
}

// Compares identity, not content, and gives null for an object that is no label of this heading.
RDSectHeadElement* RDOlapGridSectionHeadingObject::findElementByTextObject(const RDReportObject& object) const
{
    for (const auto& element : m_elements) {
        if (element->getTextObject() == &object)
            return element.get();
    }
    return nullptr;
}

// Makes a label with the default width and one font line's height, or height 0 without a font. It
// needs a section, because the text object is created in one.
Status RDOlapGridSectionHeadingObject::createElementTextObject(std::wstring_view text,
                                                               std::unique_ptr<RDTextObject>& label) const
{
    label.reset();
    RDSection* section = getSection();
    if (!section)
        return reportError(Status::notSupported);
    std::unique_ptr<RDTextObject> made = RDTextObject::createTextObject(*section, text);
    const LogicalFont* font = made->getFont();
    made->setSize({defaultLabelWidth, font ? font->metrics().height : 0});
    auto reference = std::make_unique<RDGridSectionHeadingContainerRef>(
        const_cast<RDOlapGridSectionHeadingObject&>(*this), TwipsPoint{0, 0});
    made->setContainerRef(std::move(reference));
    made->setName(L"");
    label = std::move(made);
    return Status::ok;
}

// Makes every element's label anew. A remembered look is applied over the defaults, its size
// included, so a label that had been resized comes back at that size. A failure leaves the later
// elements without new labels.
Status RDOlapGridSectionHeadingObject::buildElementTexts()
{
    for (const auto& element : m_elements) {
        std::wstring text;
        RETURN_IF_ERROR(element->getDisplayText(getMemberLabelKind(), text));
        std::unique_ptr<RDTextObject> label;
        RETURN_IF_ERROR(createElementTextObject(text, label));
        if (const RDSectHeadDimFmtInfo* info = findFormatInfo(element->getDimensionField())) {
            if (info->getObjectFormat())
                RETURN_IF_ERROR(label->setObjectFormat(*info->getObjectFormat()));
            if (info->getAdornment())
                RETURN_IF_ERROR(label->setAdornment(*info->getAdornment()));
            if (info->getFontColour())
                label->applyFontColour(*info->getFontColour());
            label->setSize(info->getSize());
        }
        // The layout of the paragraphs is redone after the formats and before the label is handed
        // over; a failure there doesn't cost the heading its label.
        ignoreStatus(label->updateParagraphs(true));
        element->setTextObject(std::move(label));
    }
    return Status::ok;
}

Status RDOlapGridSectionHeadingObject::rebuildElements(const std::vector<FieldUse>& dimensionFields)
{
    // The looks have to be read before clearElements destroys the labels that carry them.
    RETURN_IF_ERROR(updateFormatsFromElements());
    // The lines point at the labels that go with the elements; the grid lays the heading out again.
    destroyLines();
    clearElements();
    const SliceConditions* conditions = gridSliceConditions();
    for (const FieldUse& field : dimensionFields) {
        // Without a grid definition the place is npos, so the test below ends the call before
        // conditions is used. A field that slices no dimension of the grid is refused the same
        // way, and the elements made so far stay, still without labels.
        const std::size_t place = conditions ? findSliceByField(*conditions, field.get()) : std::wstring_view::npos;
        if (place == std::wstring_view::npos)
            return reportError(Status::notSupported);
        std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
        // The element gets its own copy, so a change to it doesn't touch the grid's condition.
        RETURN_IF_ERROR((*conditions)[place]->clone(copy));
        auto element = std::make_unique<RDSectHeadElement>(std::move(copy));
        RETURN_IF_ERROR(element->rebuildFields(*this));
        m_elements.push_back(std::move(element));
    }
    return buildElementTexts();
}

// Remembers each label's look under its dimension's name, updating an entry that exists and adding
// one otherwise. Elements without a label or a dimension field are passed over.
Status RDOlapGridSectionHeadingObject::updateFormatsFromElements()
{
    FontManager* fonts = getFontManager();
    for (const auto& element : m_elements) {
        const RDTextObject* label = element->getTextObject();
        const RDFieldDefinition* dimension = element->getDimensionField();
        if (!label || !dimension)
            continue;
        // Stays a default colour when the font can't be found. When the font is known but the
        // characters share no single colour, black is used.
        RDFontColour fontColour;
        const CharacterStyle style = label->getCommonCharFormat();
        if ((style.format.mask & CSCharFormat::completeMask) != 0 && fonts) {
            if (LogicalFont* font = fonts->getFontForCharFormat(style.format))
                fontColour = RDFontColour(font, style.colour.value_or(RGB(0, 0, 0)));
        }
        // The look only points at the label's formats and the local colour; setFormats copies them
        // before either goes away.
        const RDSectHeadDimFmtInfo::Look look{&label->getObjectFormat(), &fontColour, &label->getAdornment(),
                                              label->getSize()};
        if (RDSectHeadDimFmtInfo* info = findFormatInfo(dimension)) {
            RETURN_IF_ERROR(info->setFormats(look));
            continue;
        }
        std::unique_ptr<RDSectHeadDimFmtInfo> info;
        RETURN_IF_ERROR(RDSectHeadDimFmtInfo::createDimFmtInfo(info, dimension->getName(), look));
        m_dimensionFormatInfos.push_back(std::move(info));
    }
    return Status::ok;
}

// Forgets the looks of dimensions that no longer slice the grid, so one that returns later starts
// with the default look.
void RDOlapGridSectionHeadingObject::removeAbsentFormats(const SliceConditions& conditions)
{
    std::erase_if(m_dimensionFormatInfos, [&conditions](const auto& info) {
        return findSliceByKey(conditions, info->getDimensionFieldName()) == std::wstring_view::npos;
    });
}

// Matches by dimension key, since the element holds a copy and not the grid's own condition. Null
// means that the element has no condition or that its dimension no longer slices the grid.
const RDOlapGridQualifyDimCondition*
RDOlapGridSectionHeadingObject::findGridCondition(const RDSectHeadElement& element,
                                                  const SliceConditions& conditions) const
{
    const RDOlapGridQualifyDimCondition* own = element.getCondition();
    if (!own)
        return nullptr;
    const std::size_t place = findSliceByKey(conditions, own->getDimensionKey());
    return place == std::wstring_view::npos ? nullptr : conditions[place].get();
}

Status RDOlapGridSectionHeadingObject::syncElementsWithGrid(const SliceConditions& conditions, bool deleteElements)
{
    // Runs backwards so that an erase moves only elements already seen: with A, B and C, removing
    // B at 1 moves C there, and the loop goes on with A at 0.
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        RDSectHeadElement& element = *m_elements[i];
        if (const RDOlapGridQualifyDimCondition* condition = findGridCondition(element, conditions)) {
            std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
            RETURN_IF_ERROR(condition->clone(copy));
            RETURN_IF_ERROR(element.setCondition(std::move(copy), *this));
            continue;
        }
        // An element of a dimension that no longer slices the grid goes. Its label leaves the lines at once, which
        // are laid out again only later; unless the element is to be deleted, only its condition goes, and the label
        // is kept with the replaced objects.
        std::unique_ptr<RDSectHeadElement> taken = std::move(m_elements[i]);
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(i));
        if (const RDTextObject* label = taken->getTextObject()) {
            for (const auto& line : m_lines)
                std::erase(line->m_objects, label);
        }
        if (!deleteElements) {
            taken->releaseCondition();
            if (std::unique_ptr<RDTextObject> label = taken->releaseTextObject())
                m_replacedObjects.push_back(std::move(label));
        }
    }
    return Status::ok;
}

Status RDOlapGridSectionHeadingObject::resynchronise(bool deleteElements)
{
    const SliceConditions* conditions = gridSliceConditions();
    if (!conditions)
        return reportError(Status::notSupported);
    removeAbsentFormats(*conditions);
    return syncElementsWithGrid(*conditions, deleteElements);
}

// Does nothing while every element still finds its dimension in the grid, which also holds for a
// heading without elements. Otherwise the lines go and the lost elements are removed.
Status RDOlapGridSectionHeadingObject::updateAfterLayoutChange()
{
    const SliceConditions* conditions = gridSliceConditions();
    if (!conditions)
        return reportError(Status::notSupported);
    const bool allFound = std::all_of(m_elements.begin(), m_elements.end(), [this, conditions](const auto& element) {
        return findGridCondition(*element, *conditions) != nullptr;
    });
    if (allFound)
        return Status::ok;
    destroyLines();
    // Labels kept from an earlier change are freed first, so afterwards the list holds only those
    // replaced by this call.
    m_replacedObjects.clear();
    // The status is held back so that the remembered looks are cleared even when resynchronising
    // fails.
    const Status status = resynchronise(false);
    m_dimensionFormatInfos.clear();
    return status;
}

// Carries the elements' parameter values over to the given conditions by dimension key. Elements
// whose dimension is not among them are skipped, and conditions without an element keep their
// value.
void RDOlapGridSectionHeadingObject::copyParameterValuesTo(SliceConditions& conditions) const
{
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        const RDOlapGridQualifyDimCondition* own = m_elements[i]->getCondition();
        if (!own)
            continue;
        if (const std::size_t place = findSliceByKey(conditions, own->getDimensionKey());
            place != std::wstring_view::npos)
            conditions[place]->setParameterValue(own->getParameterValue());
    }
}

// Only the last element with this parameter name gets the value, because the search runs from the
// back and stops at the first match. An unknown name changes nothing.
void RDOlapGridSectionHeadingObject::setParameterValueByName(std::wstring_view name, std::wstring value)
{
    for (std::size_t i = m_elements.size(); i-- > 0;) {
        RDOlapGridQualifyDimCondition* own = m_elements[i]->getCondition();
        if (own && own->getParameterName() == name) {
            own->setParameterValue(std::move(value));
            return;
        }
    }
}

void RDOlapGridSectionHeadingObject::clearElements()
{
    while (!m_elements.empty())
        m_elements.pop_back();
}

// Layout

void RDOlapGridSectionHeadingObject::destroyLines()
{
    while (!m_lines.empty())
        m_lines.pop_back();
}

std::uint16_t RDOlapGridSectionHeadingObject::getLineIndex(const RDSectHeadLine& line) const
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].get() == &line)
            return static_cast<std::uint16_t>(i);
    }
    return 0;
}

// Fills lines from left to right and starts a new one when a label would pass the limit. It sets
// sizes and line membership only; placeElements gives the labels their positions.
void RDOlapGridSectionHeadingObject::layoutLines()
{
    destroyLines();
    if (m_elements.empty() || getPlacement() == OlapHeadingPlacement::none) {
        setSize({0, 0});
        return;
    }
    const Twips gap = m_horizontalGap;
    // Each label takes a gap on its left, and the line's last gap is held back here. With a width
    // of 1000 and a gap of 100 the limit is 900: a label 400 wide ends at 500, and a second would
    // end at 1000, so it wraps.
    const Twips limit = m_headingWidth - gap;
    Twips y = m_verticalGap;
    Twips x = 0;
    Twips lineHeight = 0;
    auto line = std::make_unique<RDSectHeadLine>(this, 0, 0, 0);
    // Moves the line into the list, which leaves the variable null; a new line has to be made
    // before another label is added.
    const auto close = [&] {
        line->m_height = lineHeight;
        line->m_usedWidth = gap + x;
        m_lines.push_back(std::move(line));
    };
    for (const auto& element : m_elements) {
        RDTextObject* label = element->getTextObject();
        if (!label)
            continue;
        TwipsRect outer = label->getOuterRect();
        Twips width = outer.width();
        const Twips height = outer.height();
        // A label too wide for the heading is narrowed to leave a gap on both sides. The borders
        // are taken off because setSize expects the size without them: an outer width of 800 with
        // borders of 30 means a width of 770.
        if (width + 2 * gap > getWidth()) {
            const Twips borders = width - label->getWidth();
            width = getWidth() - 2 * gap;
            label->setSize({width - borders, label->getHeight()});
        }
        const Twips end = x + gap + width;
        if (end > limit) {
            close();
            y += m_verticalGap + lineHeight;
            line = std::make_unique<RDSectHeadLine>(this, 0, 0, 0);
            x = gap + width;
            lineHeight = height;
        } else {
            x = end;
            lineHeight = std::max(lineHeight, height);
        }
        line->addObject(label);
    }
    // The last line is still open when the loop ends and would be lost without this.
    close();
    setSize({getWidth(), y + lineHeight + m_verticalGap});
    // A single line draws the heading in to the width it uses, and that becomes the width later
    // layouts wrap at. With several lines the width is kept.
    if (m_lines.size() == 1) {
        setSize({m_lines.front()->m_usedWidth, getHeight()});
        m_headingWidth = getWidth();
    }
}

// Needs the lines from layoutLines and walks them with the same gaps, so the labels fill exactly
// the space measured there.
void RDOlapGridSectionHeadingObject::placeElements()
{
    // Places are offsets from the grid's top-left corner, where the heading's bordered rectangle starts.
    const TwipsRect outer = getOuterRect();
    // Moves the heading so that its outer rectangle starts at (0, 0). A position of 100 with an
    // outer left of 85 becomes 15, the width of the border; a second call changes nothing.
    setPosition({getPosition().x - outer.left, getPosition().y - outer.top});
    const TwipsPoint topLeft = getContainerRef() ? getContainerRef()->getOffset() : getPosition();
    Twips y = topLeft.y;
    for (const auto& line : m_lines) {
        y += m_verticalGap;
        line->m_x = topLeft.x;
        line->m_y = y;
        Twips x = topLeft.x;
        for (RDTextObject* label : line->objects()) {
            x += m_horizontalGap;
            const TwipsRect labelOuter = label->getOuterRect();
            // A label's position lies inside its borders while x runs along outer edges, so the
            // border's share is added back.
            const Twips left = label->getPosition().x - labelOuter.left;
            const Twips top = label->getPosition().y - labelOuter.top;
            label->setPosition({x + left, y + top});
            x += labelOuter.width();
        }
        y += line->m_height;
    }
}

// Only ever widens: the heading ends up at least as wide as its widest label with a gap on each
// side.
void RDOlapGridSectionHeadingObject::fitWidthToElements()
{
    Twips widest = 0;
    for (const auto& element : m_elements) {
        if (const RDTextObject* label = element->getTextObject())
            widest = std::max(widest, label->getOuterRect().width());
    }
    setSize({std::max(getWidth(), widest + 2 * m_horizontalGap), getHeight()});
}

// The wrapping width is taken after the fit, so asking for less than the widest label needs
// doesn't leave a limit that label can't meet.
void RDOlapGridSectionHeadingObject::resizeBy(Twips widthChange, Twips heightChange)
{
    setSize({getWidth() + widthChange, getHeight() + heightChange});
    fitWidthToElements();
    m_headingWidth = getWidth();
}

// Resizes the heading or one of its labels, lays the lines out again and returns the new outer
// rectangle. widthChange comes back cut to what a label could really take.
TwipsRect RDOlapGridSectionHeadingObject::resizeHeadingPart(RDReportObject& object, Twips& widthChange,
                                                            Twips heightChange)
{
    if (&object == this) {
        resizeBy(widthChange, heightChange);
    } else {
        const bool single = m_elements.size() == 1;
        // With one label the heading follows it, and the order matters. Growing, the heading goes
        // first: at 1000 wide with gaps of 100, a borderless label of 800 has no room until the
        // heading has grown.
        if (single && widthChange > 0)
            resizeBy(widthChange, heightChange);
        const TwipsSize before = object.getSize();
        const Twips borders = object.getOuterRect().width() - before.width;
        const Twips most = getWidth() - 2 * m_horizontalGap - borders;
        if (before.width + widthChange > most)
            widthChange = most - before.width;
        object.setSize({before.width + widthChange, before.height + heightChange});
        // Shrinking, the label goes first, since fitWidthToElements would hold the heading at the
        // label's old width.
        if (single && widthChange < 0)
            resizeBy(widthChange, heightChange);
    }
    layoutLines();
    return getOuterRect();
}

// Outside the heading it gives false, null and -1. On a label it gives that label and its
// element's index; elsewhere inside, the heading itself with index -1, so a true result doesn't
// promise a valid index.
bool RDOlapGridSectionHeadingObject::hitTestHeading(TwipsPoint point, std::ptrdiff_t& index,
                                                    RDReportObject*& object) const
{
    object = nullptr;
    index = -1;
    if (!getOuterRect().contains(point))
        return false;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        RDTextObject* label = m_elements[i]->getTextObject();
        if (label && label->getOuterRect().contains(point)) {
            index = static_cast<std::ptrdiff_t>(i);
            object = label;
            return true;
        }
    }
    object = const_cast<RDOlapGridSectionHeadingObject*>(this);
    return true;
}

void RDOlapGridSectionHeadingObject::deleteReplacedObjects()
{
    while (!m_replacedObjects.empty())
        m_replacedObjects.pop_back();
}

// The report object's part

RDReportObject* RDOlapGridSectionHeadingObject::getContainingObject() const
{
    return m_gridObject;
}

bool RDOlapGridSectionHeadingObject::containsObject(const RDReportObject& object) const
{
    return findElementByTextObject(object) != nullptr;
}

// The locator's row holds the element's index, not its line, so it stays right when the labels
// wrap differently. findNested reads it back the same way.
bool RDOlapGridSectionHeadingObject::locateObject(const RDReportObject& object, RDObjectLocator& locator) const
{
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        if (m_elements[i]->getTextObject() == &object) {
            locator.row = static_cast<std::uint16_t>(i);
            locator.isAuxiliary = true;
            return true;
        }
    }
    return false;
}

RDReportObject* RDOlapGridSectionHeadingObject::findNested(const RDObjectLocator& locator) const
{
    if (locator.row == RDObjectLocator::none || locator.row >= m_elements.size())
        return nullptr;
    return m_elements[locator.row]->getTextObject();
}

// The labels have to follow the heading into the new section. A failure stops at that label, with
// the heading and the earlier labels already moved.
Status RDOlapGridSectionHeadingObject::setContainerSection(RDSection* section)
{
    RETURN_IF_ERROR(RDReportObject::setContainerSection(section));
    for (const auto& element : m_elements) {
        if (RDTextObject* label = element->getTextObject())
            RETURN_IF_ERROR(label->setContainerSection(section));
    }
    return Status::ok;
}

void RDOlapGridSectionHeadingObject::refreshTextLayout()
{
    for (const auto& element : m_elements) {
        if (RDTextObject* label = element->getTextObject())
            label->refreshTextLayout();
    }
}

Status RDOlapGridSectionHeadingObject::drawContent(CSDrawContext& context, TwipsSize offset,
                                                   std::optional<COLORREF> colour)
{
    if (getPlacement() == OlapHeadingPlacement::none)
        return Status::ok;
    for (const auto& element : m_elements) {
        RDTextObject* label = element->getTextObject();
        if (!label)
            continue;
        element->showDesignText();
        // The result is kept until the design text has been taken back; returning at once on a
        // failure would leave the caption in the label for good.
        const Status drawn = label->drawInDesigner(context, offset, colour.has_value());
        element->restoreDesignText();
        RETURN_IF_ERROR(drawn);
    }
    return Status::ok;
}

void RDOlapGridSectionHeadingObject::collectFieldReferences(FieldCollector& collector) const
{
    // With label kind 0 the labels need no field values, so none of the elements' fields are
    // reported as used.
    if (getMemberLabelKind() == 0)
        return;
    for (const auto& element : m_elements)
        for (const FieldUse& field : element->getFields())
            collector.add(field.get());
}

Status RDOlapGridSectionHeadingObject::createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted,
                                                             DSRecordWindow&)
{
    formatted = std::make_unique<PFFormattedOlapGridSectionHeadingObject>(*this, nullptr);
    return Status::ok;
}

Status RDOlapGridSectionHeadingObject::writePageRecord(CSRecordStream& stream)
{
    std::wstring formatText;
    // Asks the base class on purpose: the override below would put its default text into the
    // record when the object has no format text of its own.
    RDReportObject::hasObjectFormatText(formatText);
    return stream.writeRecord(
        ObjectFileRecord::inPages(*kind().pageTag), [&] { return RDReportObject::writePageRecord(stream); }, formatText,
        getName());
}

// Falls back to a general text when the base has none or an empty one, so the answer is always
// true and getDisplayName needn't check it.
bool RDOlapGridSectionHeadingObject::hasObjectFormatText(std::wstring& text) const
{
    if (RDReportObject::hasObjectFormatText(text) && !text.empty())
        return true;
    text = formatMessageText(OlapText::olapLabels);
    return true;
}

std::wstring RDOlapGridSectionHeadingObject::getDisplayName() const
{
    std::wstring text;
    hasObjectFormatText(text);
    return text;
}

} // namespace zentyr
