// Whichever printer is the system's default. Without names of its own, it asks the system each time that it needs them.
#pragma once

#include "pages/printers/SpecificPrinter.h"

namespace zentyr {

class DefaultPrinter final : public SpecificPrinter
{
    DECLARE_PERSISTENT_CLASS(DefaultPrinter, SpecificPrinter)

public:
    explicit DefaultPrinter(PrinterNames names = {}, const DEVMODEW* settings = nullptr)
        : SpecificPrinter(std::move(names), settings)
    {}

    bool isDefaultPrinter() const override { return true; }
    PrinterNames getNames() const override;
    /// Both are completed by the driver.
    const DEVMODEW* getDevMode() override;
    DevMode makeDevModeCopy() const override;
    /// Has no names.
    std::optional<PrinterConnection> getConnection() override;

    Status writeRecords(CSRecordStream& stream) const override;
    Status serialize(CSArchive& archive) override;

private:
    void onSettingsChanged() override { m_completeSettings = {}; }
    Status readNames(CSRecordStream& /*stream*/) override { return Status::ok; }
    void onLoaded() override;

    DevMode m_completeSettings;
};

} // namespace zentyr
