// The registry of the dialogs that answer prompts: for each type of prompt (a class derived from UserPrompt), the
// runner that shows its dialog. Each folder of dialogs installs its runners at start-up, and the desktop user asks the
// registry for the runner of a prompt's type; a prompt whose dialog is not installed is not answered.
//
//     promptRunners().install<LogonPrompt>([](LogonPrompt& sheet) { return runLogonSheet(sheet); });
//     ...
//     if (const PromptRunner* runner = promptRunners().find(prompt))
//         return (*runner)(prompt);
//
// It is filled and read on the host's thread. A runner stays installed until it is removed or replaced.
#pragma once

#include "support/user/UserInterface.h"

#include <functional>
#include <typeindex>
#include <utility>
#include <unordered_map>

namespace zentyr {

/// Shows a prompt's dialog: Status::ok with the answer in the prompt, or Status::userCancelled.
using PromptRunner = std::function<Status(UserPrompt&)>;

class PromptRunners
{
public:
    /// Installs the runner of prompts of the type, in place of any before it.
    template <class Prompt>
    void install(std::function<Status(Prompt&)> run)
    {
        static_assert(std::is_base_of_v<UserPrompt, Prompt>);
        // Only a prompt of this very type is handed to it.
        m_runners[typeid(Prompt)] = [run = std::move(run)](UserPrompt& prompt) {
            return run(static_cast<Prompt&>(prompt));
        };
    }

    template <class Prompt>
    void remove()
    {
        m_runners.erase(typeid(Prompt));
    }

    /// What a folder's start-up (`on`) and shut-down call: installs the runner, or removes the one of the type.
    template <class Prompt>
    void installOrRemove(bool on, std::function<Status(Prompt&)> run)
    {
        if (on)
            install<Prompt>(std::move(run));
        else
            remove<Prompt>();
    }

    /// The runner for the prompt's own type; null when none is installed, also for a type that derives from one that
    /// has a runner.
    const PromptRunner* find(const UserPrompt& prompt) const;

private:
    std::unordered_map<std::type_index, PromptRunner> m_runners;
};

/// The process's registry.
PromptRunners& promptRunners();

} // namespace zentyr
