/*
 * Makes the concrete value grid for a kind, either from a kind code or from the next record of a
 * stream, and works out the level of the area pair that holds the object. Reading peeks at the
 * record's tag to choose the kind and the record form, has the factory make the definition, opens
 * the record and leaves the body to that definition. Both ways hand over an object only on
 * success. A new kind needs a case in both switches and a place in the range of isValueGridKind.
 */
#include "model/chart/RDValueGridDefinitionBase.h"

#include "model/areas/RDAreaPair.h"
#include "model/chart/ChartRecords.h"
#include "model/chart/RDCrossTabValueGridDefinition.h"
#include "model/chart/RDDetailValueGridDefinition.h"
#include "model/chart/RDGroupValueGridDefinition.h"
#include "model/chart/RDOlapValueGridDefinition.h"

#include <new>

namespace zentyr {

std::int16_t RDValueGridDefinitionBase::levelOf(const RDAreaPair* pair)
{
    // Area pairs number their groups from 0; levels count the report as 0 and the groups from 1.
    return pair && pair->getKind() == AreaPairKind::group ? static_cast<std::int16_t>(pair->getGroupNumber() + 1) : 0;
}

void RDValueGridDefinitionBase::setAreaPair(const RDAreaPair* pair)
{
    // The number is copied and the pair is not kept, so a later change of the pair's group number
    // does not reach the level by itself.
    m_level = levelOf(pair);
}

Status RDValueGridDefinitionBase::create(std::int32_t kind, RDReportDefinition* report,
                                         std::unique_ptr<RDValueGridDefinitionBase>& made)
{
    made.reset();
    // Tested on the full 32-bit code, before the cast to the 16-bit enum: 65536 would otherwise
    // wrap to 0 and make a detail grid.
    if (!isValueGridKind(kind))
        return Status::notSupported;
    try {
        switch (static_cast<ValueGridKind>(kind)) {
        case ValueGridKind::crossTab: made = std::make_unique<RDCrossTabValueGridDefinition>(report); return Status::ok;
        case ValueGridKind::group: made = std::make_unique<RDGroupValueGridDefinition>(report); return Status::ok;
        case ValueGridKind::detail: made = std::make_unique<RDDetailValueGridDefinition>(report); return Status::ok;
        case ValueGridKind::olap: made = std::make_unique<RDOlapValueGridDefinition>(report); return Status::ok;
        }
    } catch (const std::bad_alloc&) {
        return Status::memoryFull;
    }
    return Status::notSupported;
}

Status RDValueGridDefinitionBase::readNext(CSRecordStream& stream, RDReportDefinition* report,
                                           std::unique_ptr<RDValueGridDefinitionBase>& read)
{
    read.reset();
    RecordHeader next;
    // Peeking leaves the record unopened, so that openRecord below can open it in the form chosen
    // by its tag.
    RETURN_IF_ERROR(stream.peekRecordHeader(next));
    ValueGridKind kind{};
    RecordType first;
    switch (next.tag) {
    case ChartRecord::ValueGridTag::crossTab:
        kind = ValueGridKind::crossTab;
        first = ChartRecord::crossTabValueGrid;
        break;
    case ChartRecord::ValueGridTag::group:
        kind = ValueGridKind::group;
        first = RecordType{next.tag, ChartRecord::version, LengthWidth::dword, ChartRecord::documentEnd};
        break;
    case ChartRecord::ValueGridTag::detail:
        kind = ValueGridKind::detail;
        first = RecordType{next.tag, ChartRecord::version, LengthWidth::dword, ChartRecord::documentEnd};
        break;
    case ChartRecord::ValueGridTag::olap:
        kind = ValueGridKind::olap;
        first = RecordType{next.tag, ChartRecord::version, LengthWidth::dword, ChartRecord::documentEnd};
        break;
    default: return Status::notSupported;
    }
    // Held locally until the body has been read: an error on the way destroys the half-read
    // definition and leaves `read` empty.
    std::unique_ptr<RDValueGridDefinitionBase> made;
    RETURN_IF_ERROR(create(static_cast<std::int32_t>(kind), report, made));
    RETURN_IF_ERROR(stream.openRecord(first));
    RETURN_IF_ERROR(made->readRecordBody(stream));
    read = std::move(made);
    return Status::ok;
}

} // namespace zentyr
