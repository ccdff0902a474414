// The archive that fills the Contents stream of a report of version 5.0 or 5.1, which the document reads but never
// writes. In order: the schema (0x500 to 0x502), the file version, the report's name and kind, for schema 0x502 a word
// that nothing uses, the report definition as an object, the print stamp, the formula interface, the document header
// (CSDoc::serialize), the save options, and the saved data of version 6 with the report's parameter values. The two
// identifiers of the newer form come from the side archive of id 0x610 when the file has one.
//
//     return ArchiveContentsReader::read(document, file, document.getOpenMode() == OpenMode::discardSavedData);
//
// docs/report-files.md writes the layout out.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSArchive;
class CSFileBase;
class RDReportDocument;

class ArchiveContentsReader
{
public:
    /// Reads the whole stream, from its beginning.
    static Status read(RDReportDocument& document, CSFileBase& file, bool discardSavedData);

    /// The same from an archive that stands at the schema.
    static Status read(RDReportDocument& document, CSArchive& archive, bool discardSavedData);

private:
    ArchiveContentsReader(RDReportDocument& document, CSArchive& archive, bool discardSavedData);

    Status load();
    Status readVersion();
    Status readIdentifiers();
    Status readDefinition();
    Status readHeader();
    Status readSavedData();
    Status skipSavedData();

    RDReportDocument& m_document;
    CSArchive& m_archive;
    bool m_discardsSavedData;

    std::uint16_t m_schema = 0;
    std::uint16_t m_saveOptions = 0;
    /// Set while the file has saved data that nothing has yet ruled out.
    bool m_hasSavedData = false;
    bool m_savedDataLoadable = true;
};

} // namespace zentyr
