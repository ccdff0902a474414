/*
 * Judges from a report's database definition whether its tables come from more than one source
 * and, if so, shows an information box with a text of advice.
 */
#include "designer/wizard/SeveralSourcesWarning.h"

#include "database/DBDatabaseDefinition.h"
#include "designer/wizard/WizardMessages.h"
#include "framework/ResourceStrings.h"
#include "support/user/MessageBoxes.h"

namespace zentyr {

bool readsSeveralSources(const DBDatabaseDefinition& database)
{
    // A single table never counts, whatever its connection or kind.
    return database.getTableCount() >= 2 && (database.usesSeveralConnections() || !database.allTablesQueryable());
}

void warnOfSeveralSources(const DBDatabaseDefinition* database)
{
    // No database definition means no warning.
    if (!database || !readsSeveralSources(*database))
        return;
    const std::wstring advice = loadString(WizardText::noServerWork);
    showResourceMessageBox(WizardText::databaseWarning,
                           database->usesSeveralDrivers() ? WizardText::severalDrivers : WizardText::severalSources,
                           MB_OK | MB_ICONINFORMATION, advice);
}

} // namespace zentyr
