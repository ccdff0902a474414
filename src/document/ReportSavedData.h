// The saved records of one report document, and their share in that document's loading and saving. The document owns
// it, and calls the steps below at their places in its own work.
#pragma once

#include "support/Status.h"

#include <cstdint>

namespace zentyr {

class CSRecordStream;
class ParameterDataSources;
class RDReportDocument;

/// Where the saved data of a file is, and in which form.
struct SavedDataLocation
{
    static constexpr std::uint16_t currentFormat = 0x1001;

    std::uint32_t streamId = 0;
    std::uint16_t format = currentFormat;
};

class ReportSavedData
{
public:
    explicit ReportSavedData(RDReportDocument& document) : m_document(document) {}

    bool hasDataSources() const;
    /// Null while the document has no manager of data sources.
    ParameterDataSources* getDataSources() const { return m_dataSources; }
    void setDataSources(ParameterDataSources* dataSources) { m_dataSources = dataSources; }

    /// The report has been marked as modified.
    void noteReportChange();
    /// Drops this report's records, not those of its subreports.
    void discard();
    /// Lets go of every stream in the document's storage.
    void closeFiles();

    // Saving

    /// On the main report: brings the records of the whole tree up to date if it can, and tells whether they are then
    /// worth saving. Fails only with Status::userCancelled.
    Status checkBeforeSave(bool& worthSaving);
    /// Writes the records, the parameter values and the grids; the last of them into `contents`.
    Status store(CSRecordStream& contents, SavedDataLocation location);
    /// Stands for `store` in a save without the data.
    void skipStore();
    /// After the whole tree is safely in its file.
    Status confirmSave(bool adoptedFile);

    // Loading

    /// Records or parameter values that cannot be read only leave `loaded` false.
    Status load(CSRecordStream& contents, SavedDataLocation location, bool& loaded);
    /// After every load, with or without data.
    Status finishLoad(bool loaded);

private:
    [[maybe_unused]] RDReportDocument& m_document;
    ParameterDataSources* m_dataSources = nullptr;
};

} // namespace zentyr
