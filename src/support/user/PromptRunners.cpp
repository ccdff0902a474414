/*
 * Looks runners up by a prompt's dynamic type, in one registry that is built on first use.
 */
#include "support/user/PromptRunners.h"

namespace zentyr {

const PromptRunner* PromptRunners::find(const UserPrompt& prompt) const
{
    const auto found = m_runners.find(typeid(prompt));
    return found == m_runners.end() ? nullptr : &found->second;
}

PromptRunners& promptRunners()
{
    static PromptRunners runners;
    return runners;
}

} // namespace zentyr
