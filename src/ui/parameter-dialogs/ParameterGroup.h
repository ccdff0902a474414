// A group of Boolean parameters that the Enter Parameter Values dialog asks for as one: the members (the prompted
// Boolean parameters of one document with the same group number, in prompt order), the texts that name them in the
// combo box, and the writing of the answer into the members' value sets. In an exclusive group one member is true.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zentyr {
class DSPromptingVarValue;
class RDPromptingVarFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

/// A grouped Boolean parameter.
bool isGroupedBoolean(const RDPromptingVarFieldDefinition& parameter);

class ParameterGroup
{
public:
    /// The group of `shown` among `sets`.
    ParameterGroup(std::span<DSPromptingVarValue* const> sets, const DSPromptingVarValue& shown);

    bool isExclusive() const { return m_exclusive; }
    const std::vector<DSPromptingVarValue*>& members() const { return m_members; }
    /// The prompt of each member; one without a prompt shows "(" its name ")", and prompts that two members share are
    /// told apart by " (" name ")".
    std::vector<std::wstring> memberTexts() const;
    /// The member's value: its first discrete value, else its parameter's first default value; false without one.
    bool isTrue(std::size_t member) const;

    /// Sets the members in `trueMembers` to true and the others to false; members that take null become null while
    /// `null` is on. An exclusive group that ends with no true member gets its first member true (unless that member
    /// takes null and is null).
    void commit(const std::vector<std::size_t>& trueMembers, bool null);

private:
    std::vector<DSPromptingVarValue*> m_members;
    bool m_exclusive = true;
};

} // namespace zentyr::ui
