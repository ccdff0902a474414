#include "document/ReportSavedData.h"

#include "support/NotBuiltYet.h"

namespace zentyr {

// Nothing makes a data source so far, so the steps that walk the data sources have nothing to do.

bool ReportSavedData::hasDataSources() const
{
    return false;
}

void ReportSavedData::noteReportChange() {}

void ReportSavedData::discard() {}

void ReportSavedData::closeFiles() {}

Status ReportSavedData::checkBeforeSave(bool& worthSaving)
{
    worthSaving = hasDataSources();
    return Status::ok;
}

Status ReportSavedData::store(CSRecordStream&, SavedDataLocation)
{
    return notBuiltYet("DataSourceManager: storing saved data");
}

void ReportSavedData::skipStore() {}

Status ReportSavedData::confirmSave(bool)
{
    return Status::ok;
}

Status ReportSavedData::load(CSRecordStream&, SavedDataLocation, bool&)
{
    return notBuiltYet("DataSourceManager: loading saved data");
}

Status ReportSavedData::finishLoad(bool)
{
    return Status::ok;
}

} // namespace zentyr
