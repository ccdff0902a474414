// The texts of OLAP grids that may be missing rather than empty (a dimension's unique name, a cube's name), and their
// archived form: a word that is 1 for a missing text, then the text when there is one.
#pragma once

#include "support/streams/CSArchive.h"

#include <optional>
#include <string>

namespace zentyr {

using OptionalText = std::optional<std::wstring>;

Status storeOptionalText(CSArchive& archive, const OptionalText& text);
Status loadOptionalText(CSArchive& archive, OptionalText& text);

} // namespace zentyr

namespace zentyr::OlapText {

/// What a section heading whose format gives it no text is called.
DEFINE_STRING(olapLabels, 17522, "OLAP Labels");

} // namespace zentyr::OlapText
