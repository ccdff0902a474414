// A printer that the report names. It may well be missing on this machine: then it does not open, but is still stored.
#pragma once

#include "pages/printers/Printer.h"

namespace zentyr {

class SpecificPrinter : public Printer
{
    DECLARE_PERSISTENT_CLASS(SpecificPrinter, Printer)

public:
    explicit SpecificPrinter(PrinterNames names = {}, const DEVMODEW* settings = nullptr)
        : Printer(settings), m_names(std::move(names))
    {}

    /// The names under which a context would be created now.
    virtual PrinterNames getNames() const { return m_names; }
    std::wstring getDeviceName() const { return getNames().device; }
    std::wstring getPortName() const { return getNames().port; }
    /// What the spooler calls the driver; empty if it does not say.
    const std::wstring& getDriverDescription();

    /// Lent until the settings change; may be null.
    virtual const DEVMODEW* getDevMode() { return getSettings(); }
    virtual DevMode makeDevModeCopy() const { return copyDevMode(getSettings()); }

    bool isRealPrinter() const override { return true; }
    bool resetForJob(HDC dc, int copies, bool collate) override;
    int getMaxCopies() override;
    bool isCollateSupported() override;
    bool usesBlackIceDriver() override;
    std::optional<PrinterConnection> getConnection() override;
    std::optional<PrinterConnection> getDescription() override;
    GlobalMemory makeDevNames() override { return makeDevNamesBlock(m_names, isDefaultPrinter()); }
    void standardisePaperSize(DEVMODEW& settings) override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status serialize(CSArchive& archive) override;

protected:
    DcHandle createDCOrIC(ContextKind kind) override;
    Status readNames(CSRecordStream& stream) override;

    PrinterNames m_names;

private:
    void confirmNames();

    std::optional<std::wstring> m_driverDescription;
};

} // namespace zentyr
