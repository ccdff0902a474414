// Where a report's contents came from: the file or repository object that a subreport was imported from, and the
// stamps that tell whether that has changed since. Each report document holds one.
#pragma once

#include "support/Status.h"
#include "support/dates/Dates.h"

#include <string>
#include <string_view>

namespace zentyr {

class CSRecordStream;
class RDReportDocument;

enum class ReimportOccasion { onOpening, onRequest };

class RDReportSourceRef
{
public:
    struct Stamp
    {
        DayNumber date = 0;
        SecondOfDay time = 0;

        bool operator==(const Stamp&) const = default;
    };

    /// The source's stamp is now, and re-importing is as the user's options say.
    explicit RDReportSourceRef(std::wstring_view location = {});

    const std::wstring& getLocation() const { return m_location; }
    /// A path on a network drive is kept in the form that names the share.
    void setLocation(std::wstring_view path);
    bool hasLocation() const { return !m_location.empty(); }
    bool isRepositoryLocation() const;
    /// What follows the scheme of a repository location: the repository's id of the report. Empty for a file.
    std::wstring repositoryObjectId() const;
    bool sourceFileExists() const;

    bool reimportsOnOpening() const { return m_reimportsOnOpening; }
    void setReimportsOnOpening(bool reimports) { m_reimportsOnOpening = reimports; }
    bool needsReimport(ReimportOccasion occasion) const;

    /// When the source document was last changed, as it says itself.
    void takeSourceStamp(const RDReportDocument& source);
    bool sourceStampDiffers(Stamp stamp) const { return stamp != m_sourceStamp; }

    /// When the source's file was last written.
    void takeFileStamp(const std::wstring& path);
    void setFileStamp(Stamp stamp) { m_fileStamp = stamp; }
    bool fileStampDiffers(Stamp stamp) const { return stamp != m_fileStamp; }

    Status openSource(RDReportDocument& document) const;
    /// Asks the user to find a report that is not where it was. Empty when the user declines.
    static std::wstring locateMissingSource(std::wstring_view location);
    bool relocate();

    Status writeRecords(CSRecordStream& stream) const;
    /// StreamError::recordNotFound for a file from before this record.
    Status readRecord(CSRecordStream& stream);

    bool operator==(const RDReportSourceRef&) const = default;

private:
    std::wstring m_location;
    bool m_reimportsOnOpening;
    Stamp m_sourceStamp;
    Stamp m_fileStamp;
};

} // namespace zentyr
