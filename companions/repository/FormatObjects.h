// The format objects of the repository's object model (interfaces/ExternalFormatObjects.h), which keep what they are
// given for whoever asks again.
#pragma once

#include "framework/ClassFactory.h"

#include <span>

namespace zentyr::repository {

std::span<const CreatableClass> formatClasses();
/// In the order of the classes.
std::span<const wchar_t* const> formatClassNames();

} // namespace zentyr::repository
