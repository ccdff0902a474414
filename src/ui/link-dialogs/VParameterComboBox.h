// The combo of the subreport parameter that takes a link's value: a field combo whose entries are the subreport's
// parameters, behind the proposal of the parameter that a link would make.
#pragma once

#include "ui/link-dialogs/VFieldComboBox.h"

namespace zentyr::ui::links {

class VParameterComboBox final : public VFieldComboBox
{};

} // namespace zentyr::ui::links
