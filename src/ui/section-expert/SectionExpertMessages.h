// The strings of the Section Expert.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::SectionExpertText {

DEFINE_STRING(caption, 17118, "Section Expert");
DEFINE_STRING(sectionsLabel, 17053, "Sections:");
DEFINE_STRING(insertButton, 17056, "&Insert");
DEFINE_STRING(deleteButton, 17058, "&Delete");
DEFINE_STRING(mergeButton, 17059, "&Merge");

} // namespace zentyr::ui::SectionExpertText
