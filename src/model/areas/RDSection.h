// One horizontal band of a report, and the owner of the report objects in it. Its area owns it.
//
// While the section is being formatted, setHeight and setSectionOptions write run-time values, which the getters prefer
// until formatting ends: the Format event changes one instance and leaves the design alone.
//
// These operations change the section and tell nobody, but for those on guidelines. To edit a report that is in use, go
// through RDReportDefinition. The seven kinds (SectionKinds.h) differ only by the rows of a table.
#pragma once

#include "model/RDNamedObjectWithProxy.h"
#include "model/areas/ObjectSearches.h"
#include "model/areas/PositionKeys.h"
#include "model/areas/RDSectionOptions.h"
#include "model/objects/RDReportObject.h"
#include "support/commands/RDSavedObject.h"
#include "support/drawing/Geometry.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace zentyr {

class RDArea;
class RDAreaPair;
class RDDrawingObject;
class RDGuideline;
class RDReportDefinition;
class RDVerticalRulerDefinition;

enum class DrawingOrderMove { forward = 0, toFront = 1, backward = 2, toBack = 3 };

/// What the data of a chart or map demand of the level that it stands at.
enum class LevelRule : std::uint16_t { anyLevel = 0, givenLevelIfInnermost = 1, givenLevel = 2, givenLevelOfGrid = 3 };

/// How the name of a group's section or pair names the field that it groups on.
enum class GroupingForm { displayName = 0, name = 1, formulaForm = 2 };

/// An object whose baseline is about to change, and the offset from its top at which the baseline is to count.
struct MovedObject
{
    const RDReportObject* object = nullptr;
    Twips baselineOffset = unsetTwips;
};

struct RemovedGuideline
{
    std::size_t index = 0;
    Twips position = 0;
};

class RDSection : public RDNamedObjectWithProxy, public ObjectSearches
{
    DECLARE_PERSISTENT_CLASS(RDSection, RDNamedObjectWithProxy)

public:
    using Objects = std::vector<std::unique_ptr<RDReportObject>>;

    /// An index of an object or a guideline that names none.
    static constexpr std::size_t noIndex = 0xFFFF;
    /// Room for one line of text.
    static constexpr Twips lineHeight = 220;

    /// A section that is about to be loaded.
    explicit RDSection(AreaPairKind kind = AreaPairKind::none, bool isHeader = true);
    RDSection(const RDSection&) = delete;
    RDSection& operator=(const RDSection&) = delete;
    ~RDSection() override;

    /// A new, named section of the area's kind for that place in it, which the caller then inserts.
    static std::unique_ptr<RDSection> create(RDArea& area, std::uint16_t index);
    std::unique_ptr<RDSection> createSibling(std::uint16_t index) const { return create(*m_area, index); }

    // Place. Each pointer is null for a section without an area.

    const RDSectionKey& getKey() const { return m_key; }
    AreaPairKind getAreaPairKind() const { return m_key.kind; }
    bool isHeader() const { return m_key.isHeader; }
    std::uint16_t getGroupNumber() const { return m_key.groupNumber; }
    std::uint16_t getSectionIndex() const { return m_key.sectionIndex; }
    /// For a section that is in no area's list: the area inserts it there.
    void setSectionIndex(std::uint16_t index) { m_key.sectionIndex = index; }

    RDArea* getArea() const { return m_area; }
    /// As its first section.
    void setArea(RDArea& area);
    RDAreaPair* getAreaPair() const;
    RDReportDefinition* getReportDefinition() const;
    ObjectDocument* getDocument() const override;

    /// 0 for the page and the report, 1 for the outermost group, and one more than the innermost for the details.
    int getLevel() const;
    bool matchesLevel(LevelRule rule, int level) const;
    // Only the sections of the report and of its groups have totals to show.
    bool canHoldSummaries() const;
    bool canHoldGrids() const { return canHoldSummaries(); }
    bool isEditableDetail() const { return m_key.kind == AreaPairKind::detail && !getSectionOptions().isLocked(); }

    bool isMultiColumn() const;
    /// That of a column, or else of the page between its margins.
    Twips getWidth() const;

    // Options and height

    RDSectionOptions& getSectionOptions() { return m_runtimeOptions ? *m_runtimeOptions : m_options; }
    const RDSectionOptions& getSectionOptions() const { return m_runtimeOptions ? *m_runtimeOptions : m_options; }
    /// The options of the design, whatever overrides them.
    const RDSectionOptions& designSectionOptions() const { return m_options; }
    void setSectionOptions(const RDSectionOptionsInstance& options);
    Twips getHeight() const { return m_runtimeHeight.value_or(m_height); }
    /// Unchecked: see RDReportDefinition::setSectionHeight.
    void setHeight(Twips height);

    bool isReadOnly() const { return getSectionOptions().readOnly; }
    bool isInheritedReadOnly() const { return getSectionOptions().inheritedReadOnly; }
    // These two go by the design, whatever overrides it.
    bool isSuppressIfBlank() const { return m_options.suppressIfBlank; }
    bool isShownWithArea() const;
    /// The section's own, or its area's.
    bool hasActiveSuppressFormula() const;
    void setConditionFormula(RDFormulaFieldDefinition* formula, FormatPropertyId property);
    RDFormulaFieldDefinition* getConditionFormula(FormatPropertyId property) const;

    // Formatting. Both its beginning and its end drop the run-time values of the section and of its objects.

    void beginFormatting();
    void endFormatting();
    bool isBeingFormatted() const { return m_state == State::formatting; }
    /// The report is being run, but this section is not being formatted just now. Ended by endFormatting.
    void enterRunMode() { m_state = State::running; }
    /// A Format event that nobody handles: beginFormatting and enterRunMode at once, whose reset is left out where
    /// nothing can have set a run-time value since the last one.
    void formatWithoutHandlers();
    bool isInDesign() const { return m_state == State::design; }
    void resetRuntimeOverrides();

    // Objects

    /// In drawing order: the last lies on top.
    const Objects& objects() const { return m_objects; }
    std::size_t getObjectCount() const { return m_objects.size(); }
    RDReportObject* getObjectAt(std::size_t index) const;  ///< null past the end
    int indexOfObject(const RDReportObject* object) const; ///< -1 when absent
    /// From left to right; null past the end.
    RDReportObject* objectByPositionOrder(std::size_t index) const;
    RDReportObject* findObject(const ObjectTest& fits) const override;

    RDReportObject& addObject(std::unique_ptr<RDReportObject> object);
    /// An index past the end appends.
    RDReportObject& insertObject(std::unique_ptr<RDReportObject> object, std::size_t index);
    /// Hands the object back; null when it is not in this section.
    std::unique_ptr<RDReportObject> removeObject(const RDReportObject& object);
    /// Lets the object give up what it keeps in the document, tells its dependents and destroys it.
    void deleteObject(RDReportObject& object);
    void deleteChartObjects();
    /// Keeps the order from left to right.
    void objectMoved(RDReportObject& object);

    // Lines, boxes and all other objects are three layers: a step passes only objects of the same. noIndex for none.
    std::size_t nextOfSameLayer(const RDReportObject& object) const;
    std::size_t previousOfSameLayer(const RDReportObject& object) const;
    bool isLastOfLayer(const RDReportObject& object) const { return nextOfSameLayer(object) == noIndex; }
    bool isFirstOfLayer(const RDReportObject& object) const { return previousOfSameLayer(object) == noIndex; }
    /// Gives the new index.
    std::size_t moveInDrawingOrder(RDReportObject& object, DrawingOrderMove move);

    /// Fills in all of the locator but its section, if the object lies in this one or in one of its grids.
    bool locateObject(const RDReportObject& object, RDObjectLocator& locator) const;
    RDReportObject* objectFromLocator(const RDObjectLocator& locator) const;

    /// The lines and boxes that end here, wherever they begin. They enter and remove themselves.
    const std::vector<RDDrawingObject*>& endingDrawingObjects() const { return m_endingDrawingObjects; }
    void addEndingDrawingObject(RDDrawingObject& object);
    void removeEndingDrawingObject(const RDDrawingObject& object) { std::erase(m_endingDrawingObjects, &object); }

    /// The formulas of the options, and then all that the objects refer to.
    void collectFieldReferences(FieldCollector& collector) const;
    // Each passes its call on to every object.
    void refreshTextLayouts();
    void refreshDefaultFormats();
    /// Gives a name to each object that has none yet.
    void makeObjectNamesUnique();

    // The room that the content needs

    /// A horizontal line counts with its top.
    Twips getLowestObjectBottom() const;
    /// Holds the objects with their borders, the ends of lines and boxes, and the guidelines that are in use or all.
    Twips getMinimumHeight(bool includeAllGuidelines = false) const;
    /// Lines and boxes do not make the section grow.
    void growToFitObjects();

    // Horizontal guidelines. A change is announced to the views, and marks the document as modified.

    /// Null while there is no guideline.
    RDVerticalRulerDefinition* getRuler() const { return m_ruler.get(); }
    std::size_t guidelineCount() const;
    RDGuideline* guidelineAt(std::size_t index) const;                ///< null past the end
    std::size_t indexOfGuideline(const RDGuideline& guideline) const; ///< noIndex when absent
    RDGuideline* guidelineWithMostAttachments() const;

    /// As the one of that order from the top, or the last for a negative one. What lies below makes room for it.
    RDGuideline& addGuideline(int order);
    RDGuideline& addGuidelineAt(Twips position, bool realign = false);
    /// The guideline alone: its objects stay.
    void moveGuideline(RDGuideline& guideline, Twips position);
    void deleteGuideline(RDGuideline& guideline);
    /// Without `all`, those that hold no object, and only where objects are placed freely.
    void removeGuidelines(bool all);
    /// Replaces the guidelines by one for each row of text, and attaches the text to them.
    void createGuidelines(bool fillGaps, bool realign);
    /// One for each line of text that fits between the position and the section's end.
    void fillGuidelinesBelow(Twips position, bool realign);
    void moveGuidelinesBelow(Twips y, Twips distance, MovedObject moved = {});
    /// Moves the objects below `y`, or only the text that is attached to a guideline. With `byBaseline`, text counts as
    /// lying at its baseline. The section may grow, and never shrinks.
    void insertSpace(Twips y, Twips distance, bool byBaseline, bool attachedOnly, MovedObject moved = {});
    /// Gives the guidelines below the content that it removed, the last first.
    std::vector<RemovedGuideline> fitHeightToContent(bool keepGuidelines);

    // Names for the user. A section that shares its area has a letter: "GH1a", "Group Header #1a: Orders.Region - A".

    std::wstring getShortName() const;
    /// `letter`, if given, stands in for the section's own.
    std::wstring getLongName(std::optional<std::wstring_view> letter = {}) const;
    std::wstring getDisplayName(std::optional<std::wstring_view> letter = {}) const;
    std::wstring getLongNameWithGrouping() const;

    // XML export

    RDXmlTag& getXmlTag() { return m_xmlTag; }
    const RDXmlTag& getXmlTag() const { return m_xmlTag; }
    /// The user has left the section and all in it out of the export.
    bool isXmlSuppressed() const { return m_xmlOption != 0; }
    void setXmlSuppressed(bool suppressed) { m_xmlOption = suppressed; }
    /// Gives the tag its default name, and enters that in the report.
    void assignXmlTagName();

    // Stored forms

    Status writeRecords(CSRecordStream& stream) const override;
    /// Reads the next section, of whatever kind. It must be of the area's.
    static Status readSection(CSRecordStream& stream, RDArea& area, std::unique_ptr<RDSection>& section);
    /// Loads the form of older report files.
    Status serialize(CSArchive& archive) override;
    Status writePageRecord(CSRecordStream& stream) const;

    // Snapshots for undo. The objects are kept apart, in `objects`, each in its clipboard form.
    Status writeToArchive(CSArchive& archive, RDSavedObjectArray& objects) const;
    /// Reads what follows the class.
    Status readFromArchive(CSArchive& archive, const RDSavedObjectArray& objects);
    Status writeCopy(CSFileBase& file, RDSavedObjectArray& objects) const;
    /// The guidelines alone, in the form of a copy: whether there are any, then each with its attachments by object
    /// index. Loading replaces the section's guidelines, and attaches the objects that stand at those indices.
    Status storeGuidelines(CSArchive& archive) const;
    Status loadGuidelines(CSArchive& archive);
    /// The caller inserts the section.
    static Status readCopy(CSFileBase& file, RDArea& area, const RDSavedObjectArray& objects,
                           std::unique_ptr<RDSection>& section);

protected:
    std::wstring getBaseName() const override;

private:
    friend class RDArea;

    enum class State { design, running, formatting };

    std::wstring getLetter() const;
    std::wstring formatName(StringId pattern, std::wstring_view letter) const;
    std::wstring formatLongName(std::optional<std::wstring_view> letter, GroupingForm form) const;

    void enterByPosition(RDReportObject& object);
    RDVerticalRulerDefinition& ensureRuler();
    void announceGuidelines() const;
    void createRowGuidelines(std::vector<RDReportObject*> texts, bool fillGaps);
    void fillAroundText(std::span<RDReportObject* const> texts);
    void addGuidelinesBelow(Twips position, bool realign);
    void changeHeight(Twips height);

    Status readKindRecord(CSRecordStream& stream, std::uint16_t tag);
    Status readObjects(CSRecordStream& stream, std::size_t count);
    Status restoreObjects(const RDSavedObjectArray& objects);
    Status loadKey(const std::function<Status()>& read);

    RDSectionKey m_key;
    RDArea* m_area = nullptr;
    Twips m_height = 0;
    RDSectionOptions m_options;
    Objects m_objects;
    std::vector<RDReportObject*> m_objectsByPosition;
    std::vector<RDDrawingObject*> m_endingDrawingObjects;
    std::unique_ptr<RDVerticalRulerDefinition> m_ruler;
    RDXmlTag m_xmlTag;
    std::uint16_t m_xmlOption = 0;

    State m_state = State::design;
    /// Run-time values are set only while the section is being formatted, on it or on an object in it: clear once
    /// they are reset, until the section is formatted again or takes in an object.
    bool m_mayHoldRuntimeOverrides = true;
    RefPtr<RDSectionOptions> m_runtimeOptions; ///< Shared with the formatted section, which outlives the override.
    std::optional<Twips> m_runtimeHeight;
};

/// "a" for 0, "z" for 25, then "aa", "ab" ...
std::wstring sectionLetters(unsigned index, bool upperCase = false);

/// Gives the tag of a band the name that the report's naming scheme calls for, and enters that in the report.
void nameXmlTag(RDXmlTag& tag, RDReportDefinition& report, std::wstring_view displayName, std::wstring_view fixedName);

} // namespace zentyr
