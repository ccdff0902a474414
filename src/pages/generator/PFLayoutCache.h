// What page generation needs of every report object of a section before laying it out, worked out once for each
// formatting context: where the object sits, how tall it is with its border, whether its geometry can change while
// it is formatted, and its format when that does not depend on the record. Each object is paired with its format as
// evaluated for the current record, in two orders: the objects' own, and the placement order in which the objects
// that can change the section's size come first.
//
//     const PFSectionLayout* layout = nullptr;
//     RETURN_IF_ERROR(context.getLayoutCache().getSectionLayout(section, layout));
//     for (PFReportObjectAndFormat* pair : layout->getPairs(counting))
//         RETURN_IF_ERROR(pair->evaluateFormat(window));
#pragma once

#include "formats/object/RDReportObjectFormat.h"
#include "support/drawing/Geometry.h"
#include "support/objects/CSSortableObject.h"
#include "support/objects/RefPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zentyr {

class DSRecordWindow;
class RDArea;
class RDReportObject;
class RDReportObjectFormatInstance;
class RDSection;
class RDFieldDefinition;

/// One report object of a section, as the section formatter sees it.
class PFObjectPlacement final : public CSObject
{
    DECLARE_CLASS(PFObjectPlacement, CSObject)

public:
    /// Fills every field; the format is evaluated now when it has no condition formulas.
    static Status create(const RDReportObject& object, std::unique_ptr<PFObjectPlacement>& placement);

    const RDReportObject& getReportObject() const { return *m_object; }
    bool hasConditionalGeometry() const { return m_conditionalGeometry; }
    bool grows() const { return m_grows; }
    bool hasVariableGeometry() const { return m_conditionalGeometry || m_grows; }
    bool keepsTogether() const { return m_keepTogether; }
    bool hasConditions() const { return m_hasConditions; }
    bool conditionsUseFieldValue() const { return m_conditionsUseValue; }
    const RDReportObjectFormatInstance* getPreEvaluatedFormat() const { return m_preEvaluated.get(); }
    const TwipsRect& getRect() const { return m_rect; }
    const TwipsRect& getOuterRect() const { return m_outer; }
    /// The top of the outer rectangle in the section.
    Twips getTop() const { return m_top; }
    Twips getBottom() const { return m_top + m_height; }
    Twips getX() const { return m_x; }
    Twips getHeight() const { return m_height; }

private:
    explicit PFObjectPlacement(const RDReportObject& object) : m_object(&object) {}

    const RDReportObject* m_object;
    bool m_conditionalGeometry = false;
    bool m_grows = false;
    bool m_keepTogether = false;
    bool m_conditionsUseValue = false;
    bool m_hasConditions = false;
    RefPtr<const RDReportObjectFormatInstance> m_preEvaluated;
    TwipsRect m_rect{};
    TwipsRect m_outer{};
    Twips m_x = 0;
    Twips m_top = 0;
    Twips m_height = 0;
};

/// A report object and its format for the current record. Sorted lists of these keep the order of insertion.
class PFReportObjectAndFormat : public CSSortableObject
{
    DECLARE_CLASS(PFReportObjectAndFormat, CSSortableObject)

public:
    explicit PFReportObjectAndFormat(const PFObjectPlacement& placement) : m_placement(&placement) {}

    const PFObjectPlacement& getPlacement() const { return *m_placement; }
    const RDReportObject& getReportObject() const { return m_placement->getReportObject(); }
    const RDReportObjectFormatInstance* getFormat() const { return m_format.get(); }
    void setFormat(const RDReportObjectFormatInstance* format)
    {
        m_format = RefPtr<const RDReportObjectFormatInstance>(format);
    }
    /// The pre-evaluated format, or the conditions evaluated for the window's current record (reading the object's
    /// own field value first when they use it).
    Status evaluateFormat(DSRecordWindow& window);
    bool isSplitMarked() const { return m_split; }
    void setSplitMarked(bool on) { m_split = on; }

    bool isLessThan(const CSSortableObject& /*other*/) const override { return false; }

private:
    const PFObjectPlacement* m_placement;
    RefPtr<const RDReportObjectFormatInstance> m_format;
    bool m_split = false;
};

/// The placement order: objects with variable geometry first, then from the lowest bottom to the highest.
class PFSortedReportObjectAndFormat final : public PFReportObjectAndFormat
{
    DECLARE_CLASS(PFSortedReportObjectAndFormat, PFReportObjectAndFormat)

public:
    using PFReportObjectAndFormat::PFReportObjectAndFormat;

    bool isLessThan(const CSSortableObject& other) const override;
};

/// Inserts after every element that is not greater than `item`, so that equal ones keep their order.
void insertSorted(std::vector<PFReportObjectAndFormat*>& list, PFReportObjectAndFormat& item);

/// A subreport object of a section and those of its subreport's fields that take the parent's formula variables.
struct PFSubreportVariablesEntry
{
    const RDReportObject* subreport = nullptr;
    std::vector<const RDFieldDefinition*> fields;
};

/// The objects of one section, without its lines and boxes, which page generation lays out as spanning pieces.
class PFSectionLayout final : public CSObject
{
    DECLARE_CLASS(PFSectionLayout, CSObject)

public:
    static Status create(const RDSection& section, std::unique_ptr<PFSectionLayout>& layout);

    const RDSection& getSection() const { return *m_section; }
    /// In placement order with the flag, else in the objects' order.
    const std::vector<PFReportObjectAndFormat*>& getPairs(bool placementOrder) const
    {
        return placementOrder ? m_sorted : m_ordered;
    }
    bool keepsTogether() const { return m_keepTogether; }
    bool suppressesIfBlank() const { return m_suppressIfBlank; }
    bool hasConditionalOptions() const { return m_conditionalOptions; }
    bool hasVariableObjects() const { return m_variableObjects; }
    bool needsFullFormatting() const { return m_conditionalOptions || m_variableObjects; }
    const std::vector<const RDReportObject*>& subreports() const { return m_subreports; }
    const std::vector<PFSubreportVariablesEntry>& subreportVariables() const { return m_subreportVariables; }
    /// The formulas of `subreport` that take this report's shared variables; null when it has none.
    const std::vector<const RDFieldDefinition*>* findSubreportVariables(const RDReportObject& subreport) const;

private:
    explicit PFSectionLayout(const RDSection& section) : m_section(&section) {}
    void addSubreport(const RDReportObject& subreport);

    const RDSection* m_section;
    std::vector<std::unique_ptr<PFObjectPlacement>> m_placements;
    bool m_keepTogether = false;
    bool m_suppressIfBlank = false;
    bool m_conditionalOptions = false;
    bool m_variableObjects = false;
    std::vector<std::unique_ptr<PFReportObjectAndFormat>> m_pairs;
    std::vector<PFReportObjectAndFormat*> m_ordered;
    std::vector<PFReportObjectAndFormat*> m_sorted;
    std::vector<const RDReportObject*> m_subreports;
    bool m_sharesVariables = false;
    std::vector<PFSubreportVariablesEntry> m_subreportVariables;
};

/// The chart and cross-tab objects of an area that page generation must prepare.
struct PFAreaLayout
{
    const RDArea* area = nullptr;
    std::vector<const RDReportObject*> charts;
    std::vector<const RDReportObject*> crossTabs;
    bool needsInstanceData = false;
};

/// The layouts of a formatting context, built for a whole area at first use.
class PFLayoutCache
{
public:
    Status getSectionLayout(const RDSection& section, const PFSectionLayout*& layout);
    Status getAreaLayout(const RDArea& area, const PFAreaLayout*& layout);
    /// Drops every layout: pages are formatted again from page 1, or a Format event changed the report.
    void clear();
    bool empty() const { return m_sections.empty() && m_areas.empty(); }

private:
    Status buildArea(const RDArea& area);

    std::vector<std::unique_ptr<PFAreaLayout>> m_areas;
    std::vector<std::unique_ptr<PFSectionLayout>> m_sections;
};

} // namespace zentyr
