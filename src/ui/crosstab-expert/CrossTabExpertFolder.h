// The Cross-Tab Expert's entry in the dialog registry: Insert Cross-Tab and Format Cross-Tab.
#pragma once

namespace zentyr::ui {

void installCrossTabExpertFolder(bool on);

} // namespace zentyr::ui
