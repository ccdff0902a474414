// The printer that a report's pages are laid out for, with its settings. The main report's definition owns it.
//
// All text is measured on the drawing context of `getDC`. There are three kinds: SpecificPrinter, DefaultPrinter, and
// for a machine without printers UnPrinter, which measures on the display. A printer sends Notice::senderDestroyed.
// One thread only.
#pragma once

#include "pages/fonts/LogicalFont.h"
#include "pages/printers/DevMode.h"
#include "pages/printers/PageMargins.h"
#include "pages/printers/PrinterNames.h"
#include "support/drawing/CSDrawContext.h"

#include <map>
#include <memory>
#include <optional>

namespace zentyr {

/// What a factory gives when no printer can be opened: an UnPrinter, or null.
enum class PrinterFallback { display, none };

/// A printer's names and a copy of its settings.
struct PrinterConnection
{
    PrinterNames names = {};
    DevMode settings = {};
};

class Printer : public CSObjectWithDependencies
{
    DECLARE_PERSISTENT_CLASS(Printer, CSObjectWithDependencies)

public:
    explicit Printer(const DEVMODEW* settings = nullptr);
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer() override;

    static std::unique_ptr<Printer> createDefaultPrinter(PrinterFallback fallback = PrinterFallback::display);
    static std::unique_ptr<Printer> createDefaultPrinterWithMode(const DEVMODEW* settings,
                                                                 PrinterFallback fallback = PrinterFallback::display);
    /// With `exact` the names are taken as they are, and the result is null if they do not open. Without it they are
    /// completed from the system's list, and the default printer or the display stands in. No device means the default.
    static std::unique_ptr<Printer> createPrinter(PrinterNames names, const DEVMODEW* settings, bool exact);

    virtual bool isRealPrinter() const { return false; }
    virtual bool isDefaultPrinter() const { return false; }

    // Contexts

    /// Opens the printer on first use. If that fails the context has no device context, and stays so until ensureDC.
    CSDrawContext& getDC();
    /// Whether the printer is open, or can be opened now.
    bool ensureDC();
    bool isValid() { return ensureDC(); }
    /// Leaves the drawing context without a font, but does not open the printer for that.
    void deselectFont();

    /// Each is empty on failure. The last has 1440 logical units to the inch.
    DcHandle createPrintingDC() { return createDCOrIC(ContextKind::printing); }
    DcHandle createMeasuringIC() { return createDCOrIC(ContextKind::measuring); }
    DcHandle createTwipsIC();

    /// Tells a printing context how many copies the job wants.
    virtual bool resetForJob(HDC /*dc*/, int /*copies*/, bool /*collate*/) { return false; }

    // What the printer can do

    virtual TwipsSize getPaperSize();
    /// The edges of the paper on which nothing can be printed.
    virtual PageMargins getPrinterMargins();
    virtual int getMaxCopies() { return 1; }
    virtual bool isCollateSupported() { return false; }
    virtual bool usesBlackIceDriver() { return false; }
    /// The face of that name, in any letter case, if the printer has it. The faces are listed once.
    const FontFace* findFace(std::wstring_view name);

    // Names and settings

    /// What createPrinter needs to make this printer again.
    virtual std::optional<PrinterConnection> getConnection() { return std::nullopt; }
    /// The same for the user, with the driver's description for its name.
    virtual std::optional<PrinterConnection> getDescription() { return std::nullopt; }

    /// As they are held and stored; may be null.
    const DEVMODEW* getSettings() const { return m_settings.get(); }
    /// Both copy the settings, and say whether there were any. They count for the contexts made from then on.
    bool setDevMode(const DEVMODEW* settings);
    bool setDevModeFromHandle(HGLOBAL settings) { return setDevMode(DevMode::fromHandle(settings).get()); }
    /// For the common dialogs; each may be empty.
    virtual GlobalMemory makeDevNames() { return {}; }
    GlobalMemory makeDevModeHandle() const { return m_settings.toHandle(); }

    /// Reduces the paper choice to a code, or to dimensions where no code serves.
    virtual void standardisePaperSize(DEVMODEW& settings);

    // Stored forms. A printer that has been read is not yet open.

    static Status readPrinterRecord(CSRecordStream& stream, std::unique_ptr<Printer>& printer);
    /// Stores or loads.
    Status serialize(CSArchive& archive) override;
    /// The word that opens each class's part of that form.
    static Status transferLegacyVersion(CSArchive& archive);

protected:
    enum class ContextKind { measuring, printing };

    /// The tags of the records that open each kind of printer. The record that closes it has the next.
    enum class RecordTag : std::uint16_t { defaultPrinter = 1, specificPrinter = 3, unPrinter = 5 };

    virtual DcHandle createDCOrIC(ContextKind /*kind*/) { return {}; }
    /// The zoom at which the drawing context measures on the information context `dc`: the device's own units, unless
    /// they are too coarse for a page's widths.
    virtual Zoom measuringZoom(HDC /*dc*/) const { return {}; }
    virtual void onSettingsChanged() {}

    /// `names` are written if they are given.
    Status writePrinterRecords(CSRecordStream& stream, RecordTag tag, const PrinterNames* names = nullptr) const;
    /// The names in the opening record, and what follows from the settings once they are read.
    virtual Status readNames(CSRecordStream& /*stream*/) { return Status::ok; }
    virtual void onLoaded() {}

    DevMode m_settings;

private:
    Status readRecords(CSRecordStream& stream, RecordTag tag);
    void takeLoadedSettings(DevMode settings);

    DcHandle m_informationContext;
    CSDrawContext m_context;
    bool m_failedToOpen = false;
    std::optional<std::map<std::wstring, FontFace>> m_faces; ///< By their names in upper case.
};

/// The margins that a printable area leaves on its page; never negative.
PageMargins marginsAround(TwipsSize page, TwipsSize printableArea, TwipsSize printableOffset);

} // namespace zentyr
