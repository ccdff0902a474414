// The section heading of an OLAP grid: the labels that name the slice beside the grid, one element for each slice
// dimension that the user chose to show, laid out in lines that wrap within the heading's width, above the grid or to
// its left.
//
//     auto heading = RDOlapGridSectionHeadingObject::createForGrid(grid);   // in the grid's section, at its origin
//     heading->applySliceFieldList(list, false);                            // the dimensions shown and the gaps
//     heading->layoutLines();                                               // the grid's recalcLayout does this
//
// In the designer a label shows its dimension's caption. On the page a label over report fields (the slice
// condition's level fields) shows the first of their values that is not empty; a label of a slice on one member shows
// that member's text. The heading remembers, by dimension, the look that the user gave each label, so that a label
// keeps it when the elements are built again.
#pragma once

#include "fields/FieldUse.h"
#include "model/objects/RDReportObject.h"
#include "model/olap/OlapSliceConditions.h"
#include "model/olap/RDOlapSliceFieldList.h"

#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDOlapGridObject;
class RDOlapGridSectionHeadingObject;
class RDTextObject;

/// One shown slice dimension: a copy of the grid's slice condition for it and the label that names it.
class RDSectHeadElement final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDSectHeadElement, CSObject)

public:
    RDSectHeadElement();
    explicit RDSectHeadElement(std::unique_ptr<RDOlapGridQualifyDimCondition> condition);
    ~RDSectHeadElement() override;

    RDOlapGridQualifyDimCondition* getCondition() const { return m_condition.get(); }
    RDOlapDimensionFieldDefinition* getDimensionField() const;
    RDTextObject* getTextObject() const { return m_textObject.get(); }
    void setTextObject(std::unique_ptr<RDTextObject> label);
    std::unique_ptr<RDTextObject> releaseTextObject();
    const std::vector<FieldUse>& getFields() const { return m_fields; }
    const std::wstring& getDimensionCaption() const { return m_dimensionCaption; }
    void setDimensionCaption(std::wstring caption) { m_dimensionCaption = std::move(caption); }

    /// The dimension's caption for an element over level fields, else the text of the dimension's current member.
    Status getDisplayText(std::uint16_t memberLabelKind, std::wstring& text);
    /// Only a label of one paragraph holding one text element takes another text; false for any other.
    bool setText(std::wstring_view text);
    /// Around a drawing in the designer: an element of one member shows its dimension's caption meanwhile.
    void showDesignText();
    void restoreDesignText();

    /// The fields whose values the label shows on the page; nothing for a condition without level fields.
    Status rebuildFields(const RDOlapGridSectionHeadingObject& heading);
    /// The field's index; a field already held is not taken twice.
    std::size_t addField(RDFieldDefinition* field);
    /// For an element read without its fields: a member's text from the cube, else the fields again.
    Status refreshFromCube(const RDOlapGridSectionHeadingObject& heading);
    /// Replaces the condition, and the label's text when it shows a member.
    Status setCondition(std::unique_ptr<RDOlapGridQualifyDimCondition> condition,
                        const RDOlapGridSectionHeadingObject& heading);
    /// Gives the condition back, leaving the element without one.
    std::unique_ptr<RDOlapGridQualifyDimCondition> releaseCondition() { return std::move(m_condition); }

    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& stream) const override;

private:
    bool showsMember() const;
    Status memberText(const RDOlapGridSectionHeadingObject& heading, std::wstring& text) const;

    std::unique_ptr<RDOlapGridQualifyDimCondition> m_condition;
    std::vector<FieldUse> m_fields;
    std::unique_ptr<RDTextObject> m_textObject;
    std::wstring m_savedText;
    std::wstring m_dimensionCaption;
};

/// The look that the user gave the label of one dimension, kept by the dimension field's name.
class RDSectHeadDimFmtInfo final : public CSObject
{
    DECLARE_PERSISTENT_CLASS(RDSectHeadDimFmtInfo, CSObject)

public:
    /// With default formats.
    RDSectHeadDimFmtInfo();
    explicit RDSectHeadDimFmtInfo(std::wstring dimensionFieldName);
    ~RDSectHeadDimFmtInfo() override;

    struct Look
    {
        const RDReportObjectFormat* objectFormat = nullptr;
        const RDFontColour* fontColour = nullptr;
        const RDAdornmentType* adornment = nullptr;
        TwipsSize size;
    };

    static Status createDimFmtInfo(std::unique_ptr<RDSectHeadDimFmtInfo>& info, std::wstring name, const Look& look);
    /// Keeps copies of the formats given.
    Status setFormats(const Look& look);

    const std::wstring& getDimensionFieldName() const { return m_dimensionFieldName; }
    RDReportObjectFormat* getObjectFormat() const { return m_objectFormat.get(); }
    RDFontColour* getFontColour() const { return m_fontColour; }
    RDAdornmentType* getAdornment() const { return m_adornment.get(); }
    TwipsSize getSize() const { return m_size; }

    Status serialize(CSArchive& archive) override;
    Status writeRecords(CSRecordStream& stream) const override;

private:
    void releaseFontColour();

    std::wstring m_dimensionFieldName;
    std::unique_ptr<RDReportObjectFormat> m_objectFormat;
    RDFontColour* m_fontColour = nullptr; // one reference held
    std::unique_ptr<RDAdornmentType> m_adornment;
    TwipsSize m_size;

    friend class OlapHeadingStorage;
    friend class RDOlapGridSectionHeadingObject;
};

/// One line of a heading's layout: the labels that it shows, left to right.
class RDSectHeadLine final : public CSObject
{
public:
    RDSectHeadLine(const RDOlapGridSectionHeadingObject* heading, Twips height, Twips x, Twips y)
        : m_heading(heading), m_height(height), m_x(x), m_y(y)
    {}

    RDTextObject* getObject(std::size_t index) const { return m_objects[index]; }
    const std::vector<RDTextObject*>& objects() const { return m_objects; }
    bool addObject(RDTextObject* label);
    std::uint16_t getIndex() const;

    Twips getHeight() const { return m_height; }
    Twips getUsedWidth() const { return m_usedWidth; }
    TwipsPoint getPlace() const { return {m_x, m_y}; }

    Status writeRecords(CSRecordStream& stream) const override;

private:
    const RDOlapGridSectionHeadingObject* m_heading;
    std::vector<RDTextObject*> m_objects;
    Twips m_height = 0;
    Twips m_usedWidth = 0;
    Twips m_x = 0;
    Twips m_y = 0;

    friend class RDOlapGridSectionHeadingObject;
    friend class OlapHeadingStorage;
};

class RDOlapGridSectionHeadingObject final : public RDReportObject
{
    DECLARE_PERSISTENT_CLASS(RDOlapGridSectionHeadingObject, RDReportObject)

public:
    /// The size that a heading takes when it is placed anew: wide above the grid, narrow beside it.
    static constexpr TwipsSize defaultSizeAbove{8640, 1440};
    static constexpr TwipsSize defaultSizeBeside{1640, 1440};
    static constexpr std::int32_t defaultGap = RDOlapSliceFieldList::defaultGap;
    static constexpr Twips defaultLabelWidth = 1440;

    RDOlapGridSectionHeadingObject();
    RDOlapGridSectionHeadingObject(RDSection* section, RDOlapGridObject* grid);
    explicit RDOlapGridSectionHeadingObject(RDOlapGridObject* grid);
    ~RDOlapGridSectionHeadingObject() override;

    /// In the grid's section, held by the grid at its origin.
    static Status createForGrid(RDOlapGridObject& grid, std::unique_ptr<RDOlapGridSectionHeadingObject>& heading);
    Status attachToGrid();

    const ObjectKindRow& kind() const override;
    RDOlapGridObject* getGridObject() const { return m_gridObject; }
    void setGridObject(RDOlapGridObject* grid) { m_gridObject = grid; }
    const SliceConditions* gridSliceConditions() const;

    // Settings

    OlapHeadingPlacement getPlacement() const { return static_cast<OlapHeadingPlacement>(m_placementKind); }
    std::int32_t getPlacementKind() const { return m_placementKind; }
    std::int32_t getHorizontalGap() const { return m_horizontalGap; }
    std::int32_t getVerticalGap() const { return m_verticalGap; }
    Twips getHeadingWidth() const { return m_headingWidth; }
    std::uint16_t getOptionFlag() const { return m_optionFlag; }
    std::uint16_t getMemberLabelKind() const;

    Status getSliceFieldList(RDOlapSliceFieldList& list) const;
    Status applySliceFieldList(const RDOlapSliceFieldList& list, bool force);

    // Elements

    const std::vector<std::unique_ptr<RDSectHeadElement>>& elements() const { return m_elements; }
    const std::vector<std::unique_ptr<RDSectHeadDimFmtInfo>>& dimensionFormatInfos() const
    {
        return m_dimensionFormatInfos;
    }
    RDSectHeadDimFmtInfo* findFormatInfo(const RDFieldDefinition* dimensionField) const;
    RDSectHeadElement* findElementByTextObject(const RDReportObject& object) const;
    Status createElementTextObject(std::wstring_view text, std::unique_ptr<RDTextObject>& label) const;
    Status buildElementTexts();
    Status rebuildElements(const std::vector<FieldUse>& dimensionFields);
    /// Remembers the present look of every element's label, by its dimension.
    Status updateFormatsFromElements();
    /// Forgets the looks of the dimensions that no longer slice the grid.
    void removeAbsentFormats(const SliceConditions& conditions);
    Status syncElementsWithGrid(const SliceConditions& conditions, bool deleteElements);
    Status resynchronise(bool deleteElements);
    Status updateAfterLayoutChange();
    void copyParameterValuesTo(SliceConditions& conditions) const;
    void setParameterValueByName(std::wstring_view name, std::wstring value);

    // Layout

    const std::vector<std::unique_ptr<RDSectHeadLine>>& lines() const { return m_lines; }
    RDSectHeadLine* getLine(std::size_t index) const { return m_lines[index].get(); }
    std::uint16_t getLineIndex(const RDSectHeadLine& line) const;
    void layoutLines();
    void placeElements();
    void fitWidthToElements();
    void resizeBy(Twips widthChange, Twips heightChange);
    /// `widthChange` comes back cut to what the label can take.
    TwipsRect resizeHeadingPart(RDReportObject& object, Twips& widthChange, Twips heightChange);
    /// The label under the point with its element's index, or the heading itself with -1; false outside.
    bool hitTestHeading(TwipsPoint point, std::ptrdiff_t& index, RDReportObject*& object) const;

    // Labels of the older stored form that were replaced while the report was read

    std::vector<std::unique_ptr<RDReportObject>>& replacedObjects() { return m_replacedObjects; }
    void deleteReplacedObjects();

    // The report object's part

    Status writeRecords(CSRecordStream& stream) const override;
    /// Record 84 of a page file's definition objects: the object's place, its format's text and its name.
    Status writePageRecord(CSRecordStream& stream) override;
    Status store(CSArchive& archive) const override;
    /// After the class that `store` wrote, into a heading whose grid is set; the element indexes name `conditions`.
    /// A snapshot without lines gets labels built from the elements.
    Status loadHeadingFromClipboard(CSArchive& archive, const SliceConditions& conditions);

    RDReportObject* getContainingObject() const override;
    bool containsObject(const RDReportObject& object) const override;
    bool locateObject(const RDReportObject& object, RDObjectLocator& locator) const override;
    RDReportObject* findNested(const RDObjectLocator& locator) const override;
    Status setContainerSection(RDSection* section) override;
    void refreshTextLayout() override;
    bool hasObjectFormatText(std::wstring& text) const override;
    /// The name of the heading in lists of the report's objects.
    std::wstring getDisplayName() const;
    std::wstring getBaseName() const override { return {}; }
    /// Placed, each label as in the designer, showing its dimension's caption meanwhile; nothing of the heading's own.
    Status drawContent(CSDrawContext& context, TwipsSize offset, std::optional<COLORREF> colour) override;
    /// The fields that the labels show on the page, while the grid labels its members; not the heading's formats.
    void collectFieldReferences(FieldCollector& collector) const override;
    /// A PFFormattedOlapGridSectionHeadingObject, whose rows the formatted grid formats.
    Status createFormattedObject(std::unique_ptr<PFFormattedReportObject>& formatted, DSRecordWindow& window) override;

private:
    void destroyLines();
    void clearElements();
    /// The grid's slice condition whose dimension is the element's; null when none.
    const RDOlapGridQualifyDimCondition* findGridCondition(const RDSectHeadElement& element,
                                                           const SliceConditions& conditions) const;

    std::vector<std::unique_ptr<RDSectHeadLine>> m_lines;
    RDOlapGridObject* m_gridObject = nullptr;
    std::vector<std::unique_ptr<RDSectHeadElement>> m_elements;
    std::vector<std::unique_ptr<RDSectHeadDimFmtInfo>> m_dimensionFormatInfos;
    std::int32_t m_placementKind = static_cast<std::int32_t>(OlapHeadingPlacement::above);
    std::int32_t m_horizontalGap = defaultGap;
    std::int32_t m_verticalGap = defaultGap;
    Twips m_headingWidth = 0;
    std::uint16_t m_optionFlag = 0;
    std::vector<std::unique_ptr<RDReportObject>> m_replacedObjects;

    friend class OlapHeadingStorage;
};

} // namespace zentyr
