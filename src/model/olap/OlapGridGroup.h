// What an OLAP grid's row and column groups share: the grid's group (Base, RDGridRow or RDGridColumn) showing one level
// of a dimension through an RDOlapGridGroupCondition. Neighbouring groups of one dimension form a dimension run. Form
// gives the records that stand around the group's in report files.
#pragma once

#include "model/grid/RDGridObjectDefinition.h"
#include "model/objects/RDReportObject.h"
#include "model/olap/RDOlapGridGroupCondition.h"
#include "support/streams/CSRecordStream.h"

#include <memory>

namespace zentyr {

class RDOlapDimensionFieldDefinition;

template <typename Base, typename Form>
class OlapGridGroup : public Base
{
public:
    RDOlapGridGroupCondition& olapCondition() const
    {
        return static_cast<RDOlapGridGroupCondition&>(*this->getCondition());
    }
    /// The dimension of the group's level field.
    RDOlapDimensionFieldDefinition* getDimension() const { return olapCondition().getDimensionField(); }
    /// Whether the group after this one in its list shows the same dimension.
    bool sameDimensionAsNext(std::size_t index) const
    {
        const auto& groups = Form::groups(*this->getDefinition());
        if (index + 1 >= groups.size())
            return false;
        const auto& next = static_cast<const OlapGridGroup&>(*groups[index + 1]);
        return next.getDimension() == getDimension();
    }
    /// The label loses its format, to take the level's again.
    Status resetLabels() { return this->setLabelFormat(nullptr); }

    /// The kind's record around the base row's or column's, then the condition and the heading objects, then the end.
    Status writeRecords(CSRecordStream& stream) const override
    {
        RETURN_IF_ERROR(stream.writeRecord(Form::start, [&] { return Base::writeRecords(stream); }));
        RETURN_IF_ERROR(olapCondition().writeRecords(stream));
        for (const RDReportObject* object : {this->getLabel(), this->getTotalLabel()}) {
            if (object)
                RETURN_IF_ERROR(object->writeRecords(stream));
        }
        return stream.writeRecord(Form::end);
    }
    Status readRecords(CSRecordStream& stream) override
    {
        RETURN_IF_ERROR(stream.readRecord(Form::start, [&] { return Base::readRecords(stream); }));
        RETURN_IF_ERROR(this->readObjects(stream));
        return stream.readRecord(Form::end);
    }

protected:
    OlapGridGroup() { this->setCondition(std::make_unique<RDOlapGridGroupCondition>()); }
    OlapGridGroup(RDGridObjectDefinition* definition, std::uint8_t position) : Base(definition, position)
    {
        this->setCondition(std::make_unique<RDOlapGridGroupCondition>());
    }
};

} // namespace zentyr
