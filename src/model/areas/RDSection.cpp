// A section's place, options, height and names.
#include "model/areas/RDSection.h"

#include "model/RDReportDefinition.h"
#include "model/areas/SectionKinds.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/guidelines/RDRulerDefinition.h"
#include "model/objects/RDDrawingObject.h"
#include "support/collections/Collections.h"
#include "support/strings/StringTable.h"

namespace zentyr {
namespace {

// In twips, twenty to the point: 600 is 30 points, against 11 for the lineHeight of 220 that the
// other kinds start with.
constexpr Twips titleSectionHeight = 600;

} // namespace

RDSection::RDSection(AreaPairKind kind, bool isHeader) : m_key{{{kind}, isHeader}}, m_options(kind, isHeader, true) {}

// Dependents are told first, while the section still has its objects and its ruler.
RDSection::~RDSection()
{
    notifyDependents(Notice::senderDestroyed);
    // The list is emptied before the loop, because drawing objects remove themselves from it
    // through removeEndingDrawingObject, and erasing from the vector being walked would invalidate
    // the iteration.
    for (RDDrawingObject* object : std::exchange(m_endingDrawingObjects, {}))
        object->setEndSection(nullptr);
    m_ruler.reset();
    // These pointers own nothing, so they go before the objects they point to.
    m_objectsByPosition.clear();
    deleteAll(m_objects);
}

// Gives null when the area's key matches no row of the section kinds. The row picks the runtime
// class to create, and the area supplies the group number and the side.
std::unique_ptr<RDSection> RDSection::create(RDArea& area, std::uint16_t index)
{
    const SectionKind* kind = findSectionKind(area.getKey());
    if (!kind)
        return nullptr;

    auto section = objectCast<RDSection>(kind->runtimeClass->createObject());
    section->setArea(area);
    // Has to follow setArea, which puts the index back to 0.
    section->m_key.sectionIndex = index;
    const bool isTitle = kind->pairKind == AreaPairKind::page || kind->pairKind == AreaPairKind::report;
    section->m_height = isTitle ? titleSectionHeight : lineHeight;
    // Taken over from the area as it is now; nothing here follows a later change of the area.
    section->m_options.inheritedReadOnly = area.isReadOnly();
    // Now rather than on demand, so that the names are numbered in the order of making.
    section->uniqueName().get();
    return section;
}

// Place

void RDSection::setArea(RDArea& area)
{
    m_area = &area;
    // The kind is not copied: the section keeps the one it was constructed with, so the area has
    // to be of the same kind.
    m_key.groupNumber = area.getGroupNumber();
    m_key.isHeader = area.isHeader();
    m_key.sectionIndex = 0;
}

RDAreaPair* RDSection::getAreaPair() const
{
    return m_area ? m_area->getAreaPair() : nullptr;
}

RDReportDefinition* RDSection::getReportDefinition() const
{
    return m_area ? m_area->getReportDefinition() : nullptr;
}

ObjectDocument* RDSection::getDocument() const
{
    return m_area ? m_area->getDocument() : nullptr;
}

int RDSection::getLevel() const
{
    // Group numbers count from 0 and levels from 1. With three groups, group number 2 is at level
    // 3 and the details are at level 4. Details without a report fall back to 0.
    if (m_key.kind == AreaPairKind::group)
        return m_key.groupNumber + 1;
    const RDReportDefinition* report = getReportDefinition();
    return m_key.kind == AreaPairKind::detail && report ? report->getGroupCount() + 1 : 0;
}

bool RDSection::matchesLevel(LevelRule rule, int level) const
{
    if (!canHoldSummaries())
        return false;
    switch (rule) {
    case LevelRule::anyLevel: return true;
    case LevelRule::givenLevelIfInnermost:
        // Only the innermost group is held to the level: with three groups, number 2 must be asked
        // for level 3, while numbers 0 and 1 pass for any level. The report is used unchecked, so
        // the section must be in an area that has one.
        return m_key.groupNumber + 1 != getReportDefinition()->getGroupCount() || getLevel() == level;
    case LevelRule::givenLevel:
    case LevelRule::givenLevelOfGrid: return getLevel() == level;
    }
    return false;
}

bool RDSection::canHoldSummaries() const
{
    return m_key.kind == AreaPairKind::report || m_key.kind == AreaPairKind::group;
}

bool RDSection::isMultiColumn() const
{
    return m_area && m_area->isMultiColumn();
}

Twips RDSection::getWidth() const
{
    const RDReportDefinition* report = getReportDefinition();
    if (!report)
        return 0;
    // A column width of 0 means that none is set, and the width between the page margins then
    // counts even for a multi-column section.
    if (const Twips columnWidth = report->settings().kindLayout.detailWidth; columnWidth != 0 && isMultiColumn())
        return columnWidth;

    PageMargins margins;
    report->getPageMargins(margins);
    return report->getLogicalPageSize().width - margins.left - margins.right;
}

// Options and height

void RDSection::setSectionOptions(const RDSectionOptionsInstance& options)
{
    // Being in run mode is not enough: outside formatting, the design itself is changed.
    if (!isBeingFormatted()) {
        m_options.assign(options);
        return;
    }
    // Created on the first change of a formatting pass; further changes in the same pass go into
    // the same object.
    if (!m_runtimeOptions)
        m_runtimeOptions = makeCountedFormat<RDSectionOptions>();
    m_runtimeOptions->assign(options);
}

void RDSection::setHeight(Twips height)
{
    if (isBeingFormatted())
        m_runtimeHeight = height;
    else
        m_height = height;
}

bool RDSection::isShownWithArea() const
{
    return m_options.visible && m_area && m_area->getOptions().visible;
}

bool RDSection::hasActiveSuppressFormula() const
{
    return getSectionOptions().hasActiveSuppressFormula() ||
           (m_area && m_area->getOptions().hasActiveSuppressFormula());
}

void RDSection::setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property)
{
    // Goes to whichever options are current. Once a run-time override exists, the formula is set
    // on that and is lost with it at the next reset.
    getSectionOptions().setConditionFormula(formula, property);
}

RDFormulaFieldDefinition* RDSection::getConditionFormula(FormatPropertyId property) const
{
    return getSectionOptions().getConditionFormula(property);
}

// Formatting

void RDSection::beginFormatting()
{
    // The reset comes first because it clears m_mayHoldRuntimeOverrides, which must be set during
    // formatting: the setters do not set it themselves.
    resetRuntimeOverrides();
    m_state = State::formatting;
    m_mayHoldRuntimeOverrides = true;
}

void RDSection::formatWithoutHandlers()
{
    // Saves walking all objects for each unhandled event. If the flag were clear while an override
    // existed, the old value would carry over into this instance.
    if (m_mayHoldRuntimeOverrides)
        resetRuntimeOverrides();
    m_state = State::running;
}

void RDSection::endFormatting()
{
    m_state = State::design;
    resetRuntimeOverrides();
}

void RDSection::resetRuntimeOverrides()
{
    // Only this section's reference is dropped. A formatted section that shares the options keeps
    // them unchanged, since the next override creates a new object.
    m_runtimeOptions.reset();
    m_runtimeHeight.reset();
    for (const auto& object : m_objects)
        object->clearRuntimeOverrides();
    m_mayHoldRuntimeOverrides = false;
}

// Names

std::wstring sectionLetters(unsigned index, bool upperCase)
{
    constexpr unsigned letterCount = 26;
    const wchar_t first = upperCase ? L'A' : L'a';

    std::wstring letters;
    do {
        letters.insert(letters.begin(), static_cast<wchar_t>(first + index % letterCount));
        index /= letterCount;
    } while (index > letterCount);
    // The remaining quotient counts from 1, hence the minus one: 27 leaves "b" and a quotient of
    // 1, which puts "a" in front for "ab". For 0 to 25 the quotient is 0 and one letter is enough.
    if (index != 0)
        letters.insert(letters.begin(), static_cast<wchar_t>(first + index - 1));
    return letters;
}

std::wstring RDSection::getLetter() const
{
    // A section alone in its area needs no letter to tell it apart. One without an area still gets
    // the letter of its index.
    return m_area && m_area->getSectionCount() == 1 ? std::wstring() : sectionLetters(m_key.sectionIndex);
}

std::wstring RDSection::formatName(StringId pattern, std::wstring_view letter) const
{
    // Patterns of group sections take the level before the letter, the others the letter alone, so
    // the string table has to match the kind.
    return m_key.kind == AreaPairKind::group ? formatMessageText(pattern, getLevel(), letter)
                                             : formatMessageText(pattern, letter);
}

std::wstring RDSection::formatLongName(std::optional<std::wstring_view> letter, GroupingForm form) const
{
    const SectionKind* kind = findSectionKind(m_key);
    if (!kind)
        return {};
    // A letter that is passed in, even an empty one, replaces the section's own; only nullopt
    // falls back to getLetter.
    const std::wstring name = formatName(kind->longName, letter ? std::wstring(*letter) : getLetter());
    const auto* group = objectCast<RDGroupAreaPair>(getAreaPair());
    return group ? group->appendGroupingDescription(name, form) : name;
}

std::wstring RDSection::getShortName() const
{
    const SectionKind* kind = findSectionKind(m_key);
    return kind ? formatName(kind->shortName, getLetter()) : std::wstring();
}

std::wstring RDSection::getLongName(std::optional<std::wstring_view> letter) const
{
    return formatLongName(letter, GroupingForm::name);
}

std::wstring RDSection::getDisplayName(std::optional<std::wstring_view> letter) const
{
    // Mind the enumerators: the display name uses formulaForm, while GroupingForm::displayName
    // serves getLongNameWithGrouping.
    return formatLongName(letter, GroupingForm::formulaForm);
}

std::wstring RDSection::getLongNameWithGrouping() const
{
    return formatLongName({}, GroupingForm::displayName);
}

std::wstring RDSection::getBaseName() const
{
    const SectionKind* kind = findSectionKind(m_key);
    return std::wstring(kind ? kind->baseName : L"Section");
}

void RDSection::assignXmlTagName()
{
    // Needs a section that is in an area with a report, as neither is checked.
    nameXmlTag(m_xmlTag, *getReportDefinition(), getDisplayName(), L"FormattedSection");
    // The mark is only ever set here, so calling this again does not lift an earlier one.
    if (m_key.kind == AreaPairKind::page || m_area->isXmlSuppressed())
        m_xmlTag.setSkipped(true);
}

void nameXmlTag(RDXmlTag& tag, RDReportDefinition& report, std::wstring_view displayName, std::wstring_view fixedName)
{
    const bool usesDisplayNames = report.settings().xml.usesDisplayNames();
    // Only names made from display names are made unique; the fixed name is shared by all bands
    // that pass the same one.
    tag.setName(usesDisplayNames ? report.makeUniqueXmlName(displayName) : std::wstring(fixedName));
    report.registerXmlName(tag.getName());
}

} // namespace zentyr
