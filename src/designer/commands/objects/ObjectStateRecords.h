// The formatting and contents of one field or text object, written into an archive and read back into the object that
// stands at the same place, so that a grid that has rebuilt its objects can be put back as it was. The records carry no
// identity: the caller writes objects in a fixed order and reads them back in the same order.
#pragma once

#include "support/Status.h"

#include <memory>

namespace zentyr {

class CSArchive;
class RDFormatOptionsBase;
class RDFieldManager;
class RDFieldObject;
class RDReportObject;
class RDTextObject;

Status writeTextObjectState(CSArchive& archive, const RDTextObject& object);
/// Rebuilds the paragraphs once, after every value is set.
Status readTextObjectState(CSArchive& archive, RDFieldManager& context, RDTextObject& object);

Status writeFieldObjectState(CSArchive& archive, const RDFieldObject& object);
/// A failure among the highlighting items leaves the formats already read in place and the items as they were.
Status readFieldObjectState(CSArchive& archive, RDFieldManager& context, RDFieldObject& object);

// The steps, for other record writers.

/// The object format, the border and the size.
Status writeCommonObjectState(CSArchive& archive, const RDReportObject& object);
Status readCommonObjectState(CSArchive& archive, RDFieldManager& context, RDReportObject& object);
/// The class's reference, then the format's archive form.
Status writeClassObject(CSArchive& archive, const RDFormatOptionsBase& format);
/// Status::notSupported for a class that cannot be made, or one that is no format.
Status readClassObject(CSArchive& archive, RDFieldManager& context, std::unique_ptr<RDFormatOptionsBase>& format);
Status writeTextContents(CSArchive& archive, const RDTextObject& object);
Status readTextContents(CSArchive& archive, RDTextObject& object);

} // namespace zentyr
