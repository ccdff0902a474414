// The repository's command objects (interfaces/RepositoryCommands.h): a command, the description of its connection
// and its parameters, which keep what they are given for whoever asks again.
#pragma once

#include "framework/ClassFactory.h"

#include <span>

namespace zentyr::repository {

std::span<const CreatableClass> commandClasses();
/// In the order of the classes.
std::span<const wchar_t* const> commandClassNames();

} // namespace zentyr::repository
