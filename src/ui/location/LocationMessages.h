// The strings of the data source location dialogs.
#pragma once

#include "framework/ResourceStrings.h"
#include "support/Status.h"

namespace zentyr::ui::LocationText {

// VCurrentSourceTree labels its root and folders with this and the next two strings, loading them
// anew each time the tree is built.
DEFINE_STRING(reportRoot, 17049, "report");
DEFINE_STRING(subreportsFolder, 16374, "Subreports");
DEFINE_STRING(propertiesFolder, 16373, "Properties");
DEFINE_STRING(noMatchFound, 20406,
              "Some tables could not be replaced, as no match was found in the new data source.  Please specify the "
              "table required for any unmodified tables.");

} // namespace zentyr::ui::LocationText
