// The designer's Save As: the user chooses a report file in the save dialog, and the report is written there in the
// current format. The dialog asks before it writes over a file and takes only a folder that exists; under the second
// working environment it is the dialog of a conversion ("Convert To"). The report stays on its own storage or file.
//
//     RETURN_IF_ERROR(saveReportAsChosenFile(document, environment));
#pragma once

#include "interfaces/DesignerReport.h"
#include "support/Status.h"

namespace zentyr {

class RDReportDocument;

/// Status::ok once the report is written; Status::userCancelled, reported as the whole of the failure, when the user
/// closed the dialog without a file; or the failure of the dialog or of the save.
Status saveReportAsChosenFile(RDReportDocument& document, ZTWorkingEnvironment environment);

} // namespace zentyr
