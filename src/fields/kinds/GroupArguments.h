// How formulas name a group of the report.
#pragma once

#include <string>

namespace zentyr {

class RDAreaPair;
class RDFieldDefinition;

/// Null unless the pair is a group's, and has a field.
RDFieldDefinition* conditionFieldOf(const RDAreaPair* pair);

/// `{Orders.Date}, "weekly"`, with the field in the form given. Empty without a field.
std::wstring groupArgumentsOf(const RDAreaPair* pair, std::wstring (RDFieldDefinition::*form)() const);

} // namespace zentyr
