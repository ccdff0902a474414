/*
 * Resolves the default printer's names and settings when they are asked for. Settings without a
 * driver part are completed by the driver, and getDevMode keeps the result until the settings
 * change. Loading settings fixes the names too.
 */
#include "pages/printers/DefaultPrinter.h"

#include "support/streams/CSArchive.h"

namespace zentyr {

PrinterNames DefaultPrinter::getNames() const
{
    return m_names.device.empty() ? getDefaultPrinterNames().value_or(PrinterNames{}) : m_names;
}

const DEVMODEW* DefaultPrinter::getDevMode()
{
    if (m_settings.hasDriverPart())
        return getSettings();
    // Completion that yields nothing is tried again on the next call; this call then returns null.
    if (!m_completeSettings)
        m_completeSettings = makeDevModeCopy();
    return m_completeSettings.get();
}

DevMode DefaultPrinter::makeDevModeCopy() const
{
    if (m_settings.hasDriverPart())
        return copyDevMode(getSettings());
    // newDevMode gives a block even for null, so a printer without settings gets its driver's
    // defaults.
    return makeDevModeForPrinter(getDeviceName(), newDevMode(getSettings()).get());
}

std::optional<PrinterConnection> DefaultPrinter::getConnection()
{
    return PrinterConnection{.settings = copyDevMode(getSettings())};
}

Status DefaultPrinter::writeRecords(CSRecordStream& stream) const
{
    return writePrinterRecords(stream, RecordTag::defaultPrinter);
}

void DefaultPrinter::onLoaded()
{
    // Settings are completed for one driver, so from now on the printer stays the same.
    if (m_settings)
        m_names = getDefaultPrinterNames().value_or(PrinterNames{});
}

Status DefaultPrinter::serialize(CSArchive& archive)
{
    // The names of a SpecificPrinter are not stored.
    RETURN_IF_ERROR(Printer::serialize(archive));
    RETURN_IF_ERROR(transferLegacyVersion(archive));
    if (archive.isLoading())
        onLoaded();
    return Status::ok;
}

} // namespace zentyr
