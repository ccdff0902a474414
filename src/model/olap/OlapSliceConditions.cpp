#include "model/olap/OlapSliceConditions.h"

namespace zentyr {

std::size_t findSliceByKey(const SliceConditions& conditions, std::wstring_view key)
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const auto& condition = conditions[i];
        if (condition && (condition->getDimensionKey() == key || condition->getDimensionName() == key))
            return i;
    }
    return std::wstring_view::npos;
}

std::size_t findSliceByField(const SliceConditions& conditions, const RDFieldDefinition* dimension)
{
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        if (conditions[i] && conditions[i]->getDimensionField() == dimension)
            return i;
    }
    return std::wstring_view::npos;
}

Status copySliceConditions(SliceConditions& target, const SliceConditions& source)
{
    target.clear();
    for (const auto& condition : source) {
        if (!condition)
            continue;
        std::unique_ptr<RDOlapGridQualifyDimCondition> copy;
        RETURN_IF_ERROR(condition->clone(copy));
        target.push_back(std::move(copy));
    }
    return Status::ok;
}

bool sameSliceConditions(const SliceConditions& a, const SliceConditions& b)
{
    if (a.size() != b.size())
        return false;
    for (const auto& condition : a) {
        if (!condition)
            continue;
        const std::size_t match = findSliceByKey(b, condition->getDimensionKey());
        if (match == std::wstring_view::npos || b[match]->getMemberName() != condition->getMemberName())
            return false;
    }
    return true;
}

} // namespace zentyr
