// What a cross-tab's row and column groups share: the grid's group (Base, RDGridRow or RDGridColumn) with a
// cross-tab condition (group options and the two suppress flags) and the summary labels of the axis that Form names.
// Form gives the axis and the records that stand around the group's in report files.
#pragma once

#include "model/crosstab/CrossTabGroupForms.h"

namespace zentyr {

template <typename Base, typename Form>
class CrossTabGroup : public Base
{
public:
    RDCrossTabGroupCondition& crossTabCondition() const { return m_parts.condition(); }
    const RDGroupOptions& getGroupOptions() const { return crossTabCondition().getGroupOptions(); }
    void setGroupOptions(const RDGroupOptions& options) { crossTabCondition().setGroupOptions(options); }
    SummaryLabels& labels() { return m_parts.labels(); }
    const SummaryLabels& labels() const { return m_parts.labels(); }
    /// The object of summary `index` in the group's first cell, or null.
    RDReportObject* firstCellObject(std::size_t index) const { return m_parts.firstCellObject(index); }
    void sizeLabels() const { m_parts.sizeLabels(); }
    void positionLabels(Twips across) const { m_parts.positionLabels(across); }
    /// The width of a row's label i (the height of a column's) with the group's spacing around it; 0 without it.
    Twips getLabelColumnWidth(std::size_t index) const
        requires(Form::axis == LabelAxis::rows)
    {
        return m_parts.getLabelExtent(index);
    }
    Twips getLabelRowHeight(std::size_t index) const
        requires(Form::axis == LabelAxis::columns)
    {
        return m_parts.getLabelExtent(index);
    }

    void setPosition(std::uint8_t position) override
    {
        Base::setPosition(position);
        crossTabCondition().attach(*this);
    }
    /// Every group of the kind has a total of its own but the innermost, whose total is the cell of the one around
    /// it; the grand total alone has its own.
    bool hasTotalLabelAt(std::size_t index) const override { return m_parts.hasOwnTotal(index); }
    ValueBytes makeGroupValue(const ValueBytes& value, bool others, const ValueBytes& own) const override
    {
        return m_parts.makeGroupValue(value, others, own);
    }
    bool ownsObject(const RDReportObject& object) const override
    {
        return labels().contains(object) || Base::ownsObject(object);
    }
    bool getObjectRef(const RDReportObject& object, std::uint16_t& selector) const override
    {
        return m_parts.getObjectRef(object, selector) || Base::getObjectRef(object, selector);
    }
    RDReportObject* getObjectByRef(std::uint16_t selector) const override
    {
        RDReportObject* label = m_parts.getObjectByRef(selector);
        return label ? label : Base::getObjectByRef(selector);
    }
    Status setSection(RDSection* section) override
    {
        RETURN_IF_ERROR(m_parts.setSection(section));
        return Base::setSection(section);
    }

    Status writeRecords(CSRecordStream& stream) const override
    {
        return m_parts.writeRecords(stream, Form::start, Form::end,
                                    [this](CSRecordStream& out) { return Base::writeRecords(out); });
    }
    Status readRecords(CSRecordStream& stream) override
    {
        return m_parts.readRecords(stream, Form::start, Form::end,
                                   [this](CSRecordStream& in) { return Base::readRecords(in); });
    }
    Status store(CSArchive& archive) const override
    {
        RETURN_IF_ERROR(Base::store(archive));
        return m_parts.storeLabels(archive);
    }
    Status load(CSArchive& archive) override
    {
        RETURN_IF_ERROR(Base::load(archive));
        return m_parts.loadLabels(archive);
    }
    /// The form of older report files, in which the options stand where the condition does.
    Status serialize(CSArchive& archive) override
    {
        return this->serializeLegacyWithOptions(archive, crossTabCondition().groupOptions());
    }

protected:
    /// For a reader.
    CrossTabGroup() { this->setCondition(std::make_unique<RDCrossTabGroupCondition>()); }
    CrossTabGroup(RDGridObjectDefinition* definition, std::uint8_t position) : Base(definition, position)
    {
        this->setCondition(std::make_unique<RDCrossTabGroupCondition>());
    }

private:
    CrossTabGroupParts m_parts{*this, Form::axis};
};

} // namespace zentyr
