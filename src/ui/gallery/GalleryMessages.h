// The strings of the report gallery: the experts' names and descriptions, at the offsets of their rows.
#pragma once

#include "support/Status.h"

namespace zentyr::ui {

DEFINE_STRING(standardExpertName, 24352, "Standard");
DEFINE_STRING(crossTabExpertName, 24355, "Cross-Tab");
DEFINE_STRING(mailLabelExpertName, 24357, "Mail Label");
DEFINE_STRING(documentImportExpertName, 24360, "Document Import Tool");
DEFINE_STRING(standardExpertDescription, 24366, "Guides the creation of a typical report.");
DEFINE_STRING(crossTabExpertDescription, 24369, "Guides the creation of a report that contains a summarized grid.");
DEFINE_STRING(mailLabelExpertDescription, 24371,
              "Guides the creation of a report with multiple columns. Commonly used to create a sheet of address "
              "labels.");
DEFINE_STRING(documentImportExpertDescription, 24374,
              "Guides the creation of a report based on a text file from a legacy reporting system.");

} // namespace zentyr::ui
