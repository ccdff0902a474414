/*
 * Checks how printers are created, stored and chosen, along with the paper sizes and system
 * entries they rest on. Small helpers supply landscape A4 settings and turn a printer into record
 * bytes, and several tests compare printers through those bytes. Two tests depend on the machine:
 * one is skipped where a default printer exists, the other where no printer can be installed. The
 * dialog test swaps in its own dialogs for a while and puts the previous ones back.
 */
#include "pages/fonts/FontManager.h"
#include "pages/printers/DefaultPrinter.h"
#include "pages/printers/PaperSizes.h"
#include "pages/printers/PrinterDialogs.h"
#include "pages/printers/Spooler.h"
#include "pages/printers/UnPrinter.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"
#include "tests/harness/TempFolder.h"

#include <filesystem>
#include <fstream>

namespace zentyr::test {
namespace {

// Readers of a device mode go by dmFields, so both flags must be set for the orientation and the
// paper size to count.
DevMode landscapeA4()
{
    DevMode settings = newDevMode();
    settings->dmFields = DM_ORIENTATION | DM_PAPERSIZE;
    settings->dmOrientation = DMORIENT_LANDSCAPE;
    settings->dmPaperSize = DMPAPER_A4;
    return settings;
}

Status readPrinter(std::span<const std::byte> bytes, std::unique_ptr<Printer>& printer)
{
    return loadRecords(bytes, [&](CSRecordStream& stream) { return Printer::readPrinterRecord(stream, printer); });
}

std::vector<std::byte> recordsOf(const Printer& printer)
{
    return storedRecords([&](CSRecordStream& stream) { return printer.writeRecords(stream); });
}

TEST(Printers, WithoutAnyTheDisplayStandsIn)
{
    // The display stands in only when the system names no default printer, so the expectations
    // below cannot be checked on a machine that has one.
    if (hasDefaultPrinterEntry())
        GTEST_SKIP() << "This machine has a printer.";
    EXPECT_FALSE(Printer::createDefaultPrinter(PrinterFallback::none));
    EXPECT_FALSE(Printer::createPrinter({L"winspool", L"No Such Printer", L"LPT9:"}, nullptr, true));
    EXPECT_EQ(Printer::createDefaultPrinter()->getPaperSize(), (TwipsSize{12240, 15840}));

    const auto printer = Printer::createDefaultPrinterWithMode(landscapeA4().get());
    EXPECT_FALSE(printer->isRealPrinter());
    EXPECT_TRUE(printer->isValid());
    EXPECT_FALSE(printer->createPrintingDC());
    // Landscape swaps the sides, so the longer one, 16839, is the width.
    EXPECT_EQ(printer->getPaperSize(), (TwipsSize{16839, 11907}));
}

TEST(Printers, AnAbsentOneIsReadAndWrittenUnchanged)
{
    const auto bytes = fromHex("8003 000D 0001 'drv' 00 'Dev' 00 'P:' 00  8007 0008 00000003 0002 0009  0004");
    std::unique_ptr<Printer> printer;
    ASSERT_OK(readPrinter(bytes, printer));
    EXPECT_FALSE(printer->isValid());
    EXPECT_EQ(toHex(recordsOf(*printer)), toHex(bytes));

    // The copy goes through the archive and is then written as records, so equal bytes show that
    // the archive keeps all that the records hold.
    const auto archived = storedArchive([&](CSArchive& archive) { return printer->serialize(archive); });
    SpecificPrinter copy;
    ASSERT_OK(loadArchive(archived, [&](CSArchive& archive) { return copy.serialize(archive); }));
    EXPECT_EQ(toHex(recordsOf(copy)), toHex(bytes));

    // The pointer still holds the printer read above when the loop starts. A failed reading has to
    // empty it, not leave the old printer in place.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(readPrinter(std::span(bytes).first(length), printer), Status::ok) << length;
        EXPECT_FALSE(printer);
    }
    EXPECT_EQ(readPrinter(fromHex("8007 0004 00000000"), printer), Status::notSupported);
}

TEST(Printers, ValuesThatOlderVersionsStoredAreDropped)
{
    const auto bytes = fromHex("0005 0100  01000002 0200 07000000  2A");
    UnPrinter printer;
    std::uint8_t next = 0;
    ASSERT_OK(loadArchive(
        bytes, [&](CSArchive& archive) { return archive.read([&] { return printer.serialize(archive); }, next); }));
    // The byte after the printer is read in the same pass. Getting 2A shows that the dropped
    // values were still consumed and the archive stands at the right place.
    EXPECT_EQ(next, 0x2A);
    EXPECT_EQ(printer.getSettings()->dmFields, DWORD{DM_ORIENTATION});
}

TEST(PaperSizes, DimensionsWithinAMillimetreBecomeTheirCode)
{
    // Sizes are in tenths of a millimetre. 2105 by 2975 is half a millimetre off A4 on each side
    // and still becomes A4, while 2100 by 2990 is two millimetres too long and stays custom.
    const short cases[][3] = {{2100, 2970, DMPAPER_A4},          {2105, 2975, DMPAPER_A4},
                              {2100, 2990, customPaperCode},     {2413, 3048, DMPAPER_LETTER_EXTRA},
                              {2413, 3810, DMPAPER_LEGAL_EXTRA}, {2159, 3302, DMPAPER_FOLIO}};
    for (const auto [width, length, code] : cases) {
        DevMode settings = newDevMode();
        settings->dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
        settings->dmPaperWidth = width;
        settings->dmPaperLength = length;
        reduceToStandardPaper(*settings);
        EXPECT_EQ(settings->dmPaperSize, code) << width << " by " << length;
        // Once a code is found the length is cleared, so code and dimensions cannot contradict
        // each other. A custom size keeps its length.
        EXPECT_EQ(settings->dmPaperLength, code == customPaperCode ? length : 0);
    }
    EXPECT_EQ(getStandardPaperSize(DMPAPER_B4), (TwipsSize{14175, 20071}));
    EXPECT_EQ(getStandardPaperSize(DMPAPER_ENV_B6), (TwipsSize{9979, 7087}));
    // Downwards, 2000 less the printable 1700 and the offset 100 leaves 200. Across, the printable
    // 1200 exceeds the paper's 1000 and the offset is -10, so both margins would be negative and
    // become 0.
    EXPECT_EQ(marginsAround({1000, 2000}, {1200, 1700}, {-10, 100}), (PageMargins{0, 0, 100, 200}));
}

TEST(PrinterNames, EntriesOfTheSystemAreParsed)
{
    // The entry gives the device first, but PrinterNames starts with the driver. Spaces at the
    // start of a part are dropped, while the one after "Dev" stays. An entry without a port is
    // refused.
    EXPECT_EQ(parseDeviceEntry(L"  Dev ,Drv, LPT1:"), (PrinterNames{L"Drv", L"Dev ", L"LPT1:"}));
    EXPECT_FALSE(parseDeviceEntry(L"Dev,Drv"));

    // A port that the entry lists is kept as it was asked for, whatever its case. COM1: is not
    // listed, so the first port, LPT1:, takes its place.
    for (const auto& [asked, port] : {std::pair{L"file:", L"file:"}, {L"COM1:", L"LPT1:"}}) {
        PrinterNames names{L"old", L"Dev", asked};
        EXPECT_TRUE(applyDevicesEntry(L"Drv,LPT1:,FILE:", names));
        EXPECT_EQ(names, (PrinterNames{L"Drv", L"Dev", port}));
        EXPECT_FALSE(applyDevicesEntry(L"Drv,", names));
    }
}

TEST(PrinterSetup, WhatTheDialogLeavesBecomesThePrinter)
{
    struct Dialogs final : PrinterDialogs
    {
        // The choice is left untouched, so an accepted dialog must yield a printer equal to the
        // current one.
        PrinterSetupResult runSetupDialog(HWND, PrinterChoice&) override { return result; }
        Status runPrintDialog(HWND, PrinterChoice&, PrintRequest&) override { return Status::userCancelled; }
        PrinterSetupResult result = PrinterSetupResult::accepted;
    } dialogs;
    // Declared after the dialogs, so it runs before they are destroyed, also when an ASSERT leaves
    // the test early. Otherwise the installed pointer would outlive the object.
    const ScopeExit restore([previous = installPrinterDialogs(&dialogs)] { installPrinterDialogs(previous); });

    SpecificPrinter named({L"drv", L"Dev", L"P:"}, landscapeA4().get());
    UnPrinter none(landscapeA4().get());
    std::unique_ptr<Printer> chosen;
    for (Printer* current : std::initializer_list<Printer*>{&named, &none}) {
        ASSERT_OK(printerSetup(nullptr, current, chosen));
        EXPECT_EQ(toHex(recordsOf(*chosen)), toHex(recordsOf(*current)));
    }
    dialogs.result = PrinterSetupResult::cancelled;
    EXPECT_EQ(printerSetup(nullptr, &named, chosen), Status::userCancelled);
}

/// A PostScript printer, which only Wine lets a test make.
class InstalledPrinter : public testing::Test
{
protected:
    void SetUp() override
    {
        // The description measures in points of 1/72 inch. The A4 page leaves 18 points free on
        // all four sides: 595 less 577 and 842 less 824 are also 18.
        std::wstring description = m_folder.file(L"test.ppd");
        std::ofstream(std::filesystem::path(description))
            << "*PPD-Adobe: \"4.3\"\n*NickName: \"Test\"\n*DefaultResolution: 600dpi\n*DefaultPageSize: Letter\n"
               "*PageSize Letter/Letter: \"\"\n*PageSize A4/A4: \"\"\n"
               "*ImageableArea Letter/Letter: \"18 36 594 756\"\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
               "*PaperDimension Letter/Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";
        // The structures below take pointers to writable text, so each string is a local variable
        // that lives until the calls are done.
        std::wstring module = L"wineps.drv";
        std::wstring dataType = L"RAW";
        DRIVER_INFO_3W driver{};
        driver.cVersion = 3;
        driver.pName = name.data();
        driver.pDriverPath = driver.pConfigFile = module.data();
        driver.pDataFile = description.data();
        driver.pDefaultDataType = dataType.data();
        AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&driver), APD_COPY_NEW_FILES | APD_COPY_FROM_DIRECTORY);

        std::wstring port = L"FILE:";
        std::wstring processor = L"WinPrint";
        PRINTER_INFO_2W info{};
        info.pPrinterName = info.pDriverName = name.data();
        info.pDatatype = dataType.data();
        info.pPortName = port.data();
        info.pPrintProcessor = processor.data();
        // A null handle decides the skip, whichever of the two installation steps did not work.
        m_printer.reset(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
        if (!m_printer)
            GTEST_SKIP() << "No printer can be installed here: " << GetLastError();
    }

    // Runs after a skipped set-up too, hence the test of the handle. The printer goes first, since
    // a driver still used by a printer cannot be deleted.
    ~InstalledPrinter() override
    {
        if (m_printer)
            DeletePrinter(m_printer.get());
        DeletePrinterDriverW(nullptr, nullptr, name.data());
    }

    std::wstring name = L"Zentyr Test Printer";

private:
    TempFolder m_folder;
    SpoolerHandle m_printer;
};

TEST_F(InstalledPrinter, TakesTheSettingsOfTheReport)
{
    const auto printer = Printer::createPrinter({L"C:\\elsewhere.dll", name, L"FILE:"}, landscapeA4().get(), true);
    ASSERT_TRUE(printer);
    // The A4 height of 842 points is 16840 twips, and 18 points of margin are 360. The tolerance
    // leaves room for rounding to device pixels.
    EXPECT_NEAR(printer->getPaperSize().width, 16839, 20);
    EXPECT_NEAR(printer->getPrinterMargins().left, 360, 20);
    // The driver asked for is another one, yet the description carries the installed driver, which
    // the set-up named like the printer.
    EXPECT_EQ(printer->getDescription()->names.driver, name);

    FontManager fonts(printer.get());
    EXPECT_NEAR(fonts.getFont({L"Arial"}, {.size = 200})->metrics().height, 225, 15);
    const DcHandle job = printer->createPrintingDC();
    EXPECT_TRUE(printer->resetForJob(job.get(), 3, true));
}

} // namespace
} // namespace zentyr::test
