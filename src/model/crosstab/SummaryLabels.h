// The summary labels of one row or column group of a cross-tab: one text a summarized field, reading the field's name,
// in summary order. They exist only while the cross-tab shows labels and its summaries run along this kind of group
// (stacked summaries put them in the rows, side-by-side ones in the columns). The group owns its labels.
//
//     RETURN_IF_ERROR(labels.build(crossTab, names, LabelAxis::rows));
#pragma once

#include "model/objects/text/RDTextObjectInCrossTab.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class CSArchive;
class CSRecordStream;
class ObjectInGridFmtOptions;
class RDGridObject;

/// Which kind of group carries the labels; each has its alignment and width rule.
enum class LabelAxis { rows, columns };

class SummaryLabels
{
public:
    using Label = RDTextObjectInCrossTab;

    /// The least width of a row's label, and the most of a column's before the cell's field widens it.
    static constexpr Twips widthLimit = 1440;

    std::size_t getLabelCount() const { return m_labels.size(); }
    bool isEmpty() const { return m_labels.empty(); }
    /// Null out of range.
    Label* getLabel(std::size_t index) const { return index < m_labels.size() ? m_labels[index].get() : nullptr; }
    std::span<const std::unique_ptr<Label>> all() const { return m_labels; }
    bool contains(const RDReportObject& object) const;
    std::optional<std::size_t> indexOf(const RDReportObject& object) const;

    /// One label a name, after removing all; a failure removes all again. The labels take the look of the level's
    /// label format of the grid's style, where it has one.
    Status buildLabels(RDGridObject& grid, std::span<const std::wstring> names, LabelAxis axis,
                       const ObjectInGridFmtOptions* format = nullptr);
    /// Status::notSupported for an index past the end.
    Status insertLabel(RDGridObject& grid, std::size_t index, const std::wstring& name, LabelAxis axis,
                       const ObjectInGridFmtOptions* format = nullptr);
    Status removeLabel(std::size_t index);
    void swapLabels(std::size_t a, std::size_t b);
    void clearLabels() { m_labels.clear(); }

    /// Each label's records, in order.
    Status writeRecords(CSRecordStream& stream) const;
    /// `count` labels, bound to the grid, which lies in its section.
    Status readRecords(CSRecordStream& stream, RDGridObject& grid, std::size_t count);
    /// The count, and each label's copy with its position and size.
    Status store(CSArchive& archive) const;
    Status load(CSArchive& archive, RDGridObject& grid);

private:
    /// A row label inserted among others takes the first one's width; else its width follows its name.
    Status makeLabel(RDGridObject& grid, const std::wstring& name, LabelAxis axis, const ObjectInGridFmtOptions* format,
                     bool inserted, std::unique_ptr<Label>& label) const;

    std::vector<std::unique_ptr<Label>> m_labels;
};

} // namespace zentyr
