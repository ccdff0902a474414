#include "pages/printers/PageMargins.h"

#include "pages/printers/Printer.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

Status PageMargins::write(CSRecordStream& stream) const
{
    return stream.write(left, right, top, bottom);
}

Status PageMargins::read(CSRecordStream& stream)
{
    return stream.read(left, right, top, bottom);
}

Status PageMargins::serialize(CSArchive& archive)
{
    RETURN_IF_ERROR(Printer::transferLegacyVersion(archive));
    return archive.transfer(left, right, top, bottom);
}

} // namespace zentyr
