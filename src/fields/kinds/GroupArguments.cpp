#include "fields/kinds/GroupArguments.h"

#include "fields/RDFieldDefinition.h"
#include "model/groups/RDGroupAreaPair.h"

namespace zentyr {

RDFieldDefinition* conditionFieldOf(const RDAreaPair* pair)
{
    const auto* group = objectCast<RDGroupAreaPair>(pair);
    return group ? group->getGroupOptions().getConditionField() : nullptr;
}

std::wstring groupArgumentsOf(const RDAreaPair* pair, std::wstring (RDFieldDefinition::*form)() const)
{
    const RDFieldDefinition* field = conditionFieldOf(pair);
    const std::wstring name = field ? (field->*form)() : std::wstring();
    if (name.empty())
        return name;

    const GroupCondition condition = static_cast<const RDGroupAreaPair*>(pair)->getGroupOptions().getGroupCondition();
    const std::wstring word(getGroupConditionName(field->getValueType(), condition));
    return word.empty() ? name : name + L", \"" + word + L'"';
}

} // namespace zentyr
