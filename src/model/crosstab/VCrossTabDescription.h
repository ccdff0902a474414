// The view form of a cross-tab's working description: the form that the Cross-Tab Expert's pages, the report wizard
// and the automation surface edit. Each group holds its own copy of its group options and each summarized field holds
// a use of its fields, so the form keeps them alive while it lives.
//
// Its user makes it empty, or has the cross-tab definition fill it, edits it, and turns it into the detached form for
// the edit that it makes (makeDetached) before destroying it.
//
//     VCrossTabDescription view;
//     RETURN_IF_ERROR(view.appendGroupDescription(RDGroupOptions(&region), -1, L"", 0, view.rowGroups()));
//     RETURN_IF_ERROR(view.addSummarizedField({.field = &amount}));
//     RETURN_IF_ERROR(view.makeDetached(detached));
#pragma once

#include "fields/FieldUse.h"
#include "model/crosstab/CrossTabDescription.h"
#include "model/groups/RDGroupOptions.h"

namespace zentyr {

class VCrossTabGroupDescription final : public CSObject
{
    DECLARE_CLASS(VCrossTabGroupDescription, CSObject)

public:
    VCrossTabGroupDescription(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                              std::int32_t groupValue)
        : groupOptions(options), colour(colour), groupValue(groupValue), alias(alias)
    {}

    RDGroupOptions groupOptions; ///< A copy of its own, not attached to any report.
    std::int32_t colour = noDescriptionColour;
    std::int32_t groupValue = 0; ///< Carried unchanged; 0 for new groups.
    std::wstring alias;
};

class VCrossTabSummarizedField final : public CSObject
{
    DECLARE_CLASS(VCrossTabSummarizedField, CSObject)

public:
    /// Takes a use of each field that it is given.
    explicit VCrossTabSummarizedField(const SummarizedFieldValues& values);

    /// The fields are those that this element holds.
    SummarizedFieldValues values() const;
    void setField(RDFieldDefinition* field) { m_field.reset(field); }
    void setSecondField(RDFieldDefinition* field) { m_secondField.reset(field); }

    SummaryOperation operation = SummaryOperation::sum;
    std::uint16_t parameter = 0;
    CrossTabPercentage percentage = CrossTabPercentage::none;
    std::uint16_t percentageOf = 0;

private:
    FieldUse m_field;
    FieldUse m_secondField;
};

/// From the object's format and the section that holds the cross-tab; carried, never converted.
struct CrossTabPlacementWords
{
    std::uint16_t objectFormatWord = 0;
    std::uint16_t firstSectionWord = 0;
    std::uint16_t secondSectionWord = 0;
};

class VCrossTabDescription final : public CSObject
{
    DECLARE_CLASS(VCrossTabDescription, CSObject)

public:
    using Groups = std::vector<std::unique_ptr<VCrossTabGroupDescription>>;
    using Summaries = std::vector<std::unique_ptr<VCrossTabSummarizedField>>;

    VCrossTabDescription() = default;
    /// A deep copy: the group options are copied and the fields take new uses.
    VCrossTabDescription(const VCrossTabDescription& other);
    VCrossTabDescription& operator=(const VCrossTabDescription&) = delete;

    /// Deletes the groups, the summaries and the format lists; the options keep their values.
    void clear();

    // Outermost first; the grand totals are not among them.
    Groups& columnGroups() { return m_columnGroups; }
    const Groups& columnGroups() const { return m_columnGroups; }
    Groups& rowGroups() { return m_rowGroups; }
    const Groups& rowGroups() const { return m_rowGroups; }
    Summaries& summarizedFields() { return m_summaries; }
    const Summaries& summarizedFields() const { return m_summaries; }

    /// Appends to `target`, which is the column or the row list of this description.
    Status appendGroupDescription(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                                  std::int32_t groupValue, Groups& target);
    Status addSummarizedField(const SummarizedFieldValues& values);

    CrossTabDescriptionOptions& options() { return m_options; }
    const CrossTabDescriptionOptions& options() const { return m_options; }

    void setShowGridLines(bool show, std::int32_t value)
    {
        m_options.showGridLines = show;
        m_options.gridStyleValue = value;
    }
    void getShowGridLines(bool& show, std::int32_t& value) const
    {
        show = m_options.showGridLines;
        value = m_options.gridStyleValue;
    }
    void setShowCellMargins(bool show) { m_options.showCellMargins = show; }
    bool getShowCellMargins() const { return m_options.showCellMargins; }

    // The setters replace a list with copies of the elements given.
    const std::vector<GroupInGridFmtOptions>& getRowGroupFormats() const { return m_options.rowGroupFormats; }
    void setRowGroupFormats(std::span<const GroupInGridFmtOptions> formats);
    const std::vector<GroupInGridFmtOptions>& getColumnGroupFormats() const { return m_options.columnGroupFormats; }
    void setColumnGroupFormats(std::span<const GroupInGridFmtOptions> formats);
    const std::vector<ObjectInGridFmtOptions>& getCellFormats() const { return m_options.cellFormats; }
    void setCellFormats(std::span<const ObjectInGridFmtOptions> formats);

    CrossTabPlacementWords& placementWords() { return m_placementWords; }
    const CrossTabPlacementWords& placementWords() const { return m_placementWords; }

    /// Writes the whole description into `target`'s lists and options. After a failure the elements made before it
    /// stay in the target.
    Status makeDetached(CrossTabDescription& target) const;

private:
    Groups m_columnGroups;
    Groups m_rowGroups;
    Summaries m_summaries;
    CrossTabDescriptionOptions m_options;
    CrossTabPlacementWords m_placementWords;
};

} // namespace zentyr
