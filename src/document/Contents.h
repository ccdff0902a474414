// The stream "Contents" of a report document, and all that is written and read along with it. A writer or a reader
// serves one pass. docs/report-files.md lists the records.
#pragma once

#include "document/RDReportDocument.h"
#include "document/ReportSavedData.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

class ContentsWriter
{
public:
    /// Into the document's root storage, which the caller commits.
    static Status write(RDReportDocument& document);

private:
    ContentsWriter(RDReportDocument& document, CSFileBase& file);

    Status store();
    Status writeDocumentRecord();
    Status writeOutputSetting();
    Status writeSavedData();

    RDReportDocument& m_document;
    CSRecordStream m_stream;
    bool m_hasSavedData;
    SavedDataLocation m_savedData;
};

class ContentsReader
{
public:
    /// From the document's root storage.
    static Status read(RDReportDocument& document, bool discardSavedData);

    /// How a load ended, for the steps that every form of the Contents stream takes last.
    struct LoadEnd
    {
        bool hasSavedData = false;
        bool discardsSavedData = false;
        std::uint16_t saveOptions = 0;
        /// Whether the saved data, if any was read, is current.
        bool marksSavedDataCurrent = true;
    };

    /// Tells the view of the saved data, sets the save options, and drops what a file's subreports keep of theirs.
    static Status finishLoad(RDReportDocument& document, const LoadEnd& end);
    /// The document's save options as the word that `LoadEnd` takes, for a form that sets them as it reads.
    static std::uint16_t saveOptionsOf(const RDReportDocument& document);

private:
    ContentsReader(RDReportDocument& document, CSFileBase& file, bool discardSavedData);

    Status load();
    Status readDocumentRecord();
    Status readDefinition();
    Status readTrailingRecords();
    Status readOutputSetting();
    Status readSavedData();
    bool isSavedDataReadable() const;

    RDReportDocument& m_document;
    CSRecordStream m_stream;
    bool m_discardsSavedData;

    std::uint16_t m_saveOptions = 0;
    bool m_hasFormulaInterface = false;
    /// Set while the file has saved data that nothing has yet ruled out.
    bool m_hasSavedData = false;
    std::uint16_t m_savedDataSchema = 0xFFFF;
    SavedDataLocation m_savedData;
};

} // namespace zentyr
