// The schema of the XML export's form, as docs/xml-export.xsd holds it; the module writes it beside the data.
#pragma once

#include <string_view>

namespace zentyr {

std::string_view xmlExportSchema();

} // namespace zentyr
