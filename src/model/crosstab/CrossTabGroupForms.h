// The parts that a cross-tab's row and column groups share: their condition, their summary labels and their record
// form. Each group is its grid base's record nested in the kind's own, with the label count after it; then the
// condition's records, the group's heading objects and the labels; then the kind's closing record.
#pragma once

#include "model/crosstab/RDCrossTabGroupCondition.h"
#include "model/crosstab/SummaryLabels.h"
#include "model/grid/RDGridGroup.h"
#include "support/streams/CSRecordStream.h"

#include <functional>

namespace zentyr {

class CSArchive;

/// What the row or the column adds to its grid base.
class CrossTabGroupParts
{
public:
    CrossTabGroupParts(RDGridGroup& group, LabelAxis axis) : m_group(group), m_axis(axis) {}

    LabelAxis axis() const { return m_axis; }
    SummaryLabels& labels() { return m_labels; }
    const SummaryLabels& labels() const { return m_labels; }
    /// The group's condition, which the group made a cross-tab one.
    RDCrossTabGroupCondition& condition() const;

    /// Whether the group at entry `index` of its kind has a total of its own: all but the innermost, whose total is
    /// the cell of the group around it, unless there is only the grand total.
    bool hasOwnTotal(std::size_t index) const;
    /// A group in specified order groups by the number of its named group, and the heading of the other records has
    /// no value: both show their names, where the label shows text. A record of no named group that keeps its own
    /// group shows its own value, the heading's second. Any other heading shows its value.
    ValueBytes makeGroupValue(const ValueBytes& value, bool others, const ValueBytes& own) const;

    /// The selector of a label in the group's objects follows those of the two heading objects.
    static constexpr std::uint16_t firstLabelSelector = firstKindObjectSelector;
    bool getObjectRef(const RDReportObject& object, std::uint16_t& selector) const;
    RDReportObject* getObjectByRef(std::uint16_t selector) const;
    Status setSection(RDSection* section);

    using BaseWriter = std::function<Status(CSRecordStream&)>;
    Status writeRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                        const BaseWriter& writeBase) const;
    Status readRecords(CSRecordStream& stream, const RecordType& start, const RecordType& end,
                       const BaseWriter& readBase);
    /// After the base group's copy: the labels.
    Status storeLabels(CSArchive& archive) const { return m_labels.store(archive); }
    Status loadLabels(CSArchive& archive);

    /// The object of summary `index` in the group's first cell, or null.
    RDReportObject* firstCellObject(std::size_t index) const;
    /// Rows: every label as wide as the widest and each as high as its summary's object in the group's first cell.
    /// Columns: each as wide as that object and every label as high as the tallest.
    void sizeLabels() const;
    /// Each label beside (rows) or above (columns) its summary's object in the group's first cell, within the group's
    /// spacing from `across`: the left of the label column (rows) or the top of the label row (columns).
    void positionLabels(Twips across) const;
    /// Label i's width (rows) or height (columns) with the group's spacing on both sides; 0 without label i.
    Twips getLabelExtent(std::size_t index) const;

private:
    /// The condition's records, the group's heading objects, then each label's records.
    Status writeLabels(CSRecordStream& stream) const;
    /// The group's heading objects, then `count` labels from their records.
    Status readLabels(CSRecordStream& stream, std::size_t count);

    RDGridGroup& m_group;
    LabelAxis m_axis;
    SummaryLabels m_labels;
};

} // namespace zentyr
