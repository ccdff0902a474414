/*
 * Ties the details of the last copied report part to stored value names, and blanks most of them
 * at shutdown.
 */
#include "support/options/PasteReportPartInfoOptions.h"

namespace zentyr {

PasteReportPartInfoOptions::PasteReportPartInfoOptions() : CSOptionGroup(sectionName)
{
    bind({
        {L"Report URI", &reportUri},
        {L"Object Name", &objectName},
        {L"Enterprise Report Identifier", &repositoryReportIdentifier},
        {L"Data Context", &dataContext},
        {L"Preview Data Context", &previewDataContext},
        {L"Report object PackageID", &packageId},
    });
}

// Returns the package to -1, its initial value; the repository report identifier is left as it is.
void PasteReportPartInfoOptions::prepareForShutDown()
{
    reportUri.clear();
    objectName.clear();
    dataContext.clear();
    previewDataContext.clear();
    packageId = noPackage;
}

} // namespace zentyr
