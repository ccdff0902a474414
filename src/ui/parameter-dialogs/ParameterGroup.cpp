/*
 * Gathers the grouped Boolean value sets that belong with one shown parameter, names them for
 * display and writes an answer back into them. The constructor fixes the membership, and the other
 * methods address members by their index in that list. The group holds plain pointers and owns
 * none of the value sets, so these must outlive it.
 */
#include "ui/parameter-dialogs/ParameterGroup.h"

#include "fields/RDFieldManager.h"
#include "fields/kinds/RDPromptingVarFieldDefinition.h"
#include "parameters/DSPromptingVarValue.h"

#include <algorithm>
#include <cstdint>

namespace zentyr::ui {
namespace {

// Static storage keeps the addresses that commit passes to setDiscreteValue valid after it
// returns.
constexpr std::int16_t booleanTrue = -1;
constexpr std::int16_t booleanFalse = 0;

// Drops the first character of the name, which must not be empty: substr(1) throws on an empty
// string.
std::wstring nameOf(const RDPromptingVarFieldDefinition& parameter)
{
    return parameter.getName().substr(1);
}

} // namespace

bool isGroupedBoolean(const RDPromptingVarFieldDefinition& parameter)
{
    return parameter.getValueType() == ValueType::boolean && parameter.options().isPlacedInGroup;
}

ParameterGroup::ParameterGroup(std::span<DSPromptingVarValue* const> sets, const DSPromptingVarValue& shown)
{
    // The shown set must have a field; entries of the span may be null or lack one and are passed
    // over.
    const RDPromptingVarFieldDefinition& first = *shown.getPromptingVarField();
    m_exclusive = first.options().isGroupExclusive;
    for (DSPromptingVarValue* set : sets) {
        const RDPromptingVarFieldDefinition* field = set ? set->getPromptingVarField() : nullptr;
        if (field && isGroupedBoolean(*field) && field->getOwner() == first.getOwner() &&
            field->options().groupNumber == first.options().groupNumber)
            m_members.push_back(set);
    }
}

std::vector<std::wstring> ParameterGroup::memberTexts() const
{
    std::vector<std::wstring> texts;
    for (std::size_t index = 0; index < m_members.size(); ++index) {
        const RDPromptingVarFieldDefinition& field = *m_members[index]->getPromptingVarField();
        std::wstring text = field.getPrompt().empty() ? L"(" + nameOf(field) + L")" : field.getPrompt();
        // Texts and members share their indexes, so the position of an equal text also finds its
        // member. If A and B both prompt "Ship", the stored text becomes "Ship (A)" and the new
        // one "Ship (B)".
        const auto earlier = std::ranges::find(texts, text);
        if (earlier != texts.end()) {
            const auto other = static_cast<std::size_t>(earlier - texts.begin());
            *earlier += L" (" + nameOf(*m_members[other]->getPromptingVarField()) + L")";
            text += L" (" + nameOf(field) + L")";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

bool ParameterGroup::isTrue(std::size_t member) const
{
    const DSPromptingVarValue& set = *m_members[member];
    const void* value = set.getDiscreteValue(0);
    if (!value && set.getPromptingVarField()->getNumberOfDefaultValues() > 0)
        value = set.getPromptingVarField()->getNthDefaultValue(0);
    // Any value other than 0 counts as true, not only -1.
    return value && *static_cast<const std::int16_t*>(value) != booleanFalse;
}

void ParameterGroup::commit(const std::vector<std::size_t>& trueMembers, bool null)
{
    bool anyTrue = false;
    for (std::size_t index = 0; index < m_members.size(); ++index) {
        DSPromptingVarValue& set = *m_members[index];
        // A member that takes null skips the rest of the loop and so never counts as true; one
        // that does not is written as true or false even while null is on.
        if (null && set.getPromptingVarField()->allowsNull()) {
            set.setDiscreteValue(nullptr);
            continue;
        }
        const bool on = std::ranges::find(trueMembers, index) != trueMembers.end();
        anyTrue = anyTrue || on;
        set.setDiscreteValue(on ? &booleanTrue : &booleanFalse);
    }
    // With three exclusive members, no true index and null off, all three are written as 0 and
    // then the first again as -1.
    if (!m_exclusive || anyTrue || m_members.empty())
        return;
    DSPromptingVarValue& first = *m_members.front();
    if (first.getPromptingVarField()->allowsNull() && first.isNullValue())
        return;
    first.setDiscreteValue(&booleanTrue);
}

} // namespace zentyr::ui
