// The detached form of a cross-tab's working description: its row and column groups, its summarized fields and the
// options of its style, with every group's options and every summary's field references written into byte blocks of
// their own. It keeps no field alive and can outlive the report objects that it was taken from, so an undoable edit
// holds one as its state before and after.
//
// Made from the view form (VCrossTabDescription::makeDetached) or filled by the cross-tab definition; whoever makes it
// owns it. A cross-tab is rebuilt from it by restoring each group's options and each summary from its block.
//
//     CrossTabDescription before;
//     RETURN_IF_ERROR(view.makeDetached(before));
//     RETURN_IF_ERROR(before.getRowGroups()[0]->restoreGroupOptions(fields, options));
#pragma once

#include "fields/SummaryKey.h"
#include "model/crosstab/CrossTabDescriptionOptions.h"
#include "support/objects/CSObject.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace zentyr {

class RDFieldDefinition;
class RDFieldManager;
class RDGroupOptions;

/// What a summarized field of a cross-tab is.
struct SummarizedFieldValues
{
    RDFieldDefinition* field = nullptr;
    SummaryOperation operation = SummaryOperation::sum;
    std::uint16_t parameter = 0;              ///< the P of a percentile, the N of an Nth value
    RDFieldDefinition* secondField = nullptr; ///< of the operations that take two fields; may be null
    CrossTabPercentage percentage = CrossTabPercentage::none;
    std::uint16_t percentageOf = 0; ///< which row or column group's total is 100
};

/// One row or column group, with its options in a block.
class CrossTabGroupDescription final : public CSObject
{
    DECLARE_CLASS(CrossTabGroupDescription, CSObject)

public:
    CrossTabGroupDescription() = default;

    /// Replaces the block.
    Status storeGroupOptions(const RDGroupOptions& options);
    /// Reads the block into `target`, with the fields of `fields`; an empty block leaves the target as it is.
    Status restoreGroupOptions(RDFieldManager& fields, RDGroupOptions& target) const;
    bool hasGroupOptions() const { return !m_block.empty(); }

    std::int32_t colour = noDescriptionColour;
    std::int32_t groupValue = 0; ///< Carried unchanged.
    std::wstring alias;          ///< The group's name in formulas.

private:
    std::vector<std::byte> m_block;
};

/// One summarized field, with its references in a block.
class CrossTabSummarizedField final : public CSObject
{
    DECLARE_CLASS(CrossTabSummarizedField, CSObject)

public:
    CrossTabSummarizedField() = default;

    /// Writes the references, without holding the fields.
    Status store(const SummarizedFieldValues& values);
    /// Finds each field in `fields` and gives it one more use, which the caller takes over. An empty block hands out
    /// nothing.
    Status restore(RDFieldManager& fields, SummarizedFieldValues& values) const;
    bool isEmpty() const { return m_block.empty(); }

private:
    std::vector<std::byte> m_block;
};

class CrossTabDescription : public CSObject
{
    DECLARE_CLASS(CrossTabDescription, CSObject)

public:
    using Groups = std::vector<std::unique_ptr<CrossTabGroupDescription>>;
    using Summaries = std::vector<std::unique_ptr<CrossTabSummarizedField>>;

    CrossTabDescription() = default;
    /// A deep copy; the blocks are duplicated.
    CrossTabDescription(const CrossTabDescription& other) { *this = other; }
    CrossTabDescription& operator=(const CrossTabDescription& other);

    /// Deletes the groups, the summaries and the format lists; the options keep their values.
    void clear();

    // The lists, outermost group first; the grand totals are not among the groups.
    virtual const Groups& getColumnGroups() const { return m_columnGroups; }
    virtual const Groups& getRowGroups() const { return m_rowGroups; }
    virtual const Summaries& getSummarizedFields() const { return m_summaries; }
    /// Each setter deletes the elements that were there and takes over those given.
    virtual void setColumnGroups(Groups groups) { m_columnGroups = std::move(groups); }
    virtual void setRowGroups(Groups groups) { m_rowGroups = std::move(groups); }
    virtual void setSummarizedFields(Summaries summaries) { m_summaries = std::move(summaries); }

    /// Each appends the element, or nothing when its block cannot be written.
    Status addColumnGroup(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                          std::int32_t groupValue);
    Status addRowGroup(const RDGroupOptions& options, std::int32_t colour, std::wstring_view alias,
                       std::int32_t groupValue);
    Status addSummarizedField(const SummarizedFieldValues& values);
    /// The elements that makeDetached has made.
    void appendColumnGroup(std::unique_ptr<CrossTabGroupDescription> group);
    void appendRowGroup(std::unique_ptr<CrossTabGroupDescription> group);
    void appendSummarizedField(std::unique_ptr<CrossTabSummarizedField> summary);

    CrossTabDescriptionOptions& options() { return m_options; }
    const CrossTabDescriptionOptions& options() const { return m_options; }

private:
    Groups m_columnGroups;
    Groups m_rowGroups;
    Summaries m_summaries;
    CrossTabDescriptionOptions m_options;
};

} // namespace zentyr
