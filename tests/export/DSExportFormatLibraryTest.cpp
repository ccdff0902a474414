/*
 * Checks how export modules are matched by name, bound on first use and driven through a whole
 * job. Name matching comes first, because the module enumeration and the registry lookups rely on
 * a table's older name leading to a newer file. One test then takes bytes from the page writer
 * through the PDF module's job calls into a string that collects the output. The others check what
 * a binder answers when its module is absent or lacks entry points, and what the registry reports
 * for unknown names. The tests need the built modules in their own folder.
 */
#include "export/DSExportFormatLibrary.h"
#include "pages/pagefile/EpfPageWriter.h"
#include "export/ExportModuleRegistry.h"
#include "export/ExportMessages.h"
#include "framework/ResourceStrings.h"
#include "support/files/CSMemFile.h"
#include "support/errors/ErrorChain.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(ExportModuleNames, ATableNameFindsTheNewerModuleFile)
{
    struct Case
    {
        const wchar_t* moduleName;
        const wchar_t* fileName;
        bool same;
    };
    // Folder, letter case and a missing extension make no difference, and the older prefixes stand
    // for the newer one: UXFPDF.DLL and u2fpdf both match ztxf_pdf.dll. The rest of the name must
    // still agree, so sepv is refused, and so is the unknown prefix in xxfpdf. The bare "u2"
    // covers a name too short to hold a whole prefix.
    const Case cases[] = {
        {L"UXFPDF.DLL", L"C:\\Program Files\\Zentyr\\ztxf_pdf.dll", true},
        {L"u2fpdf", L"ZTXF_PDF.DLL", true},
        {L"UXFPDF.DLL", L"u2fpdf.dll", true},
        {L"uXfpdf.dll", L"u2fpdf.dll", true},
        {L"UXDDISK.DLL", L"u2ddisk.dll", true},
        {L"UXFPDF.DLL", L"ztxf_sepv.dll", false},
        {L"xxfpdf.dll", L"ztxf_pdf.dll", false},
        {L"u2", L"u2.dll", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSameFormatModule(c.moduleName, c.fileName), c.same) << c.moduleName << L" " << c.fileName;
}

// The tests' folder holds the modules that the build makes.
TEST(ExportFormatModules, AreFoundBesideTheServerAndBoundByName)
{
    // The pattern is written in the older naming, yet the module expected from it is ztxf_pdf.dll,
    // so the enumeration has to cover the newer names as well.
    const auto binders = enumerateFormatModules(L"u2f*.dll", exportServerVersion);
    std::vector<std::wstring> names;
    for (const auto& binder : binders)
        names.push_back(binder->getLibraryBaseName());
    // Exactly one: a module reached by both its older and newer name must not be listed twice.
    // This has to be an ASSERT, because the search below dereferences its result without comparing
    // it with the end.
    ASSERT_EQ(std::ranges::count(names, L"ztxf_pdf"), 1) << names.size();

    DSExportFormatLibrary& pdf =
        **std::ranges::find_if(binders, [](const auto& binder) { return binder->getLibraryBaseName() == L"ztxf_pdf"; });
    // Has to stay ahead of getVersion, which is the call that triggers the load.
    EXPECT_FALSE(pdf.isLoaded()) << "a binder loads on first use";
    EXPECT_EQ(pdf.getVersion(), 0x0806);
    EXPECT_TRUE(pdf.isLoaded());
    EXPECT_TRUE(pdf.hasProcessMemPage());
    EXPECT_FALSE(pdf.hasProcessRecordEx());
    EXPECT_EQ(pdf.callerFreesEncodedOptions(), 0);
    const ExportModuleList* list = pdf.getList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 1);
}

// Collects what the module writes. The callbacks are static because the callback table takes plain
// function pointers; the object itself travels as the context.
struct Output
{
    // Gives back the file number it was passed and leaves the pointer argument unwritten. Since
    // write ignores the number, all output lands in one string.
    static std::int32_t __stdcall open(void*, std::uint16_t file, std::uint32_t, std::uint32_t*) { return file; }
    static std::int32_t __stdcall write(void* context, std::uint16_t, const void* data, std::uint32_t length)
    {
        // Appended by length, not as a terminated string, because PDF data may contain zero bytes.
        static_cast<Output*>(context)->bytes.append(static_cast<const char*>(data), length);
        return 0;
    }
    std::string bytes;
};

// The server's page writer and the PDF module meet: an empty page from the writer becomes a page of a PDF.
TEST(ExportFormatModules, APageFromThePageWriterBecomesAPdfPage)
{
    CSMemFile file;
    {
        // The writer lives only in this block, so it is destroyed before the file's bytes are read
        // below.
        auto writer = EpfPageWriter::create(file);
        ASSERT_TRUE(writer);
        ASSERT_OK(writer->writePageStart());
        ASSERT_OK(writer->writePageHeader({}));
        ASSERT_OK(writer->writePageDescription(nullptr));
        ASSERT_OK(writer->writePageHeadEnd());
        ASSERT_OK(writer->writePageCounts(0));
        ASSERT_OK(writer->writeDefinitionObjects());
        ASSERT_OK(writer->writeGroupPaths());
        ASSERT_OK(writer->writeSections());
        // Sizes are in twips, 20 to a point: 11906 / 20 = 595.3 and 16838 / 20 = 841.9, the
        // MediaBox expected at the end.
        ASSERT_OK(writer->writePageGeometry({.pageWidth = 11906,
                                             .pageHeight = 16838,
                                             .leftMargin = 567,
                                             .topMargin = 567,
                                             .rightMargin = 567,
                                             .bottomMargin = 567,
                                             .pageNumber = 1}));
        ASSERT_OK(writer->writePageBodyEnd());
        ASSERT_OK(writer->writeNestedPages());
        ASSERT_OK(writer->writeClosingRecords());
        ASSERT_OK(writer->writePageEnd());
    }

    DSExportFormatLibrary pdf(moduleFolder() + L"ztxf_pdf.dll", exportServerVersion);
    ExportJob job = nullptr;
    const void* information = nullptr;
    // Left at its defaults, it names no page ranges: the module then counts 0 ranges and still
    // reports page 1 as needed.
    const ExportPageRangeOptions everyPage;
    ASSERT_EQ(
        pdf.initJob(nullptr, nullptr, 0, reinterpret_cast<const ExportOptionBlock*>(&everyPage), &job, &information),
        0);
    Output output;
    ExportEngineCallbacks callbacks;
    // Must be the address of the Output, since write casts the context straight back to that type.
    callbacks.context = &output;
    callbacks.openOutput = &Output::open;
    callbacks.writeOutput = &Output::write;
    ASSERT_EQ(pdf.startJob(job, &callbacks), 0);
    EXPECT_EQ(pdf.getNPageRanges(job), 0);
    // Starts at 0 so that the 1 expected below can only come from the module.
    std::int32_t needed = 0;
    ASSERT_EQ(pdf.pageNeeded(job, 1, needed), 0);
    EXPECT_EQ(needed, 1);

    const auto bytes = file.bytes();
    // Movable memory is known by a handle, so it is locked to get a pointer for the copy and
    // unlocked before the handle is passed on. The length goes along separately, as a global block
    // may be larger than was asked for.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    EXPECT_EQ(pdf.processMemPage(job, 1, true, memory, static_cast<std::uint32_t>(bytes.size())), 0)
        << pdf.getErrorText(job);
    // The caller still owns the block after processMemPage and frees it here.
    GlobalFree(memory);
    EXPECT_EQ(pdf.endJob(job), 0);
    EXPECT_EQ(pdf.termJob(job, false), 0);

    EXPECT_TRUE(output.bytes.starts_with("%PDF-"));
    // A4 in points: the writer's printable size with the margins.
    EXPECT_NE(output.bytes.find("/MediaBox [ 0 0 595.3 841.9 ]"), std::string::npos);
}

TEST(ExportFormatModules, AModuleThatCannotBeBoundIsNeverCalled)
{
    // Not there: the file is looked for again on the next use.
    DSExportFormatLibrary missing(moduleFolder() + L"ztxf_none.dll", exportServerVersion);
    EXPECT_EQ(missing.load(), LibraryError::notFound);
    // An absent file is not held against the binder, unlike the module without entry points below,
    // whose refusal is remembered.
    EXPECT_FALSE(missing.hasFailed());
    ExportJob job = nullptr;
    EXPECT_EQ(missing.initJob(nullptr, nullptr, 0, nullptr, &job, nullptr), DSExportFormatLibrary::unavailable);
    EXPECT_EQ(missing.getVersion(), 0);
    EXPECT_EQ(missing.getList(), nullptr);
    EXPECT_EQ(missing.getErrorText(nullptr), nullptr);
    std::uint32_t first = 0, last = 0;
    EXPECT_EQ(missing.getNthPageRange(nullptr, 0, first, last), DSExportFormatLibrary::unavailable);
    // Even without a module the first page is set to 1, replacing the 0 it started with.
    EXPECT_EQ(first, 1u);

    // A module without the format entry points: refused once, and at once after that.
    DSExportFormatLibrary other(moduleFolder() + L"ufmanager.dll", exportServerVersion);
    // create makes a binder of its own from the name, so the load of `other` below is still that
    // object's first.
    EXPECT_EQ(DSExportFormatLibrary::create(other.name(), exportServerVersion), nullptr);
    EXPECT_EQ(other.load(), LibraryError::invalid);
    ASSERT_TRUE(getCurrentError());
    EXPECT_TRUE(getCurrentError()->hasCode(ExportError::missingEntryPoint));
    EXPECT_TRUE(other.hasFailed());
    // The first load answered invalid; the repeat answers refused, which shows that the outcome
    // was kept.
    EXPECT_EQ(other.load(), LibraryError::refused);
    EXPECT_EQ(other.endJob(nullptr), DSExportFormatLibrary::unavailable);

    // A destination that lacks its entry points is refused as one that cannot run here, and never called.
    DSExportDestinationLibrary destination(moduleFolder() + L"ufmanager.dll", exportServerVersion);
    EXPECT_EQ(DSExportDestinationLibrary::create(destination.name(), exportServerVersion), nullptr);
    EXPECT_EQ(destination.load(), LibraryError::refused);
    EXPECT_TRUE(destination.hasFailed());
    EXPECT_EQ(destination.deliver(nullptr, nullptr), DSExportDestinationLibrary::unavailable);
    EXPECT_EQ(destination.getList(), nullptr);
}

} // namespace
} // namespace zentyr::test

namespace zentyr::test {
namespace {

TEST(ExportModuleRegistry, AnExportNamesItsFormatByTheOlderModuleName)
{
    const auto formats = enumerateFormatModules(L"u2f*.dll", exportServerVersion);
    struct Case
    {
        const wchar_t* module;
        std::uint32_t index;
        bool found;
    };
    // The PDF module lists a single format, so index 0 is found and index 1 is not, though the
    // module name matches.
    for (const Case& c : {Case{L"UXFPDF.DLL", 0, true}, Case{L"u2fpdf.dll", 0, true}, Case{L"UXFPDF.DLL", 1, false},
                          Case{L"UXFCSV.DLL", 0, false}}) {
        DSExportFormatLibrary* binder = nullptr;
        ExportFormatEntry entry;
        EXPECT_EQ(findFormatEntry(formats, c.module, c.index, binder, entry), c.found) << c.module << c.index;
        if (c.found) {
            ASSERT_NE(binder, nullptr);
            EXPECT_EQ(binder->getLibraryBaseName(), L"ztxf_pdf");
            const std::uint16_t kind = entry.kind;
            EXPECT_EQ(kind, static_cast<std::uint16_t>(ExportFormatKind::pages));
        }
    }
}

// The tests' folder holds the format modules and the disk destination that the build makes.
TEST(ExportModuleRegistry, FindsTheModulesOfAnExportByTheNamesOfTheTables)
{
    ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    // The registry is a shared instance and is filled here, before the lookups.
    ASSERT_OK(registry.ensure());
    EXPECT_TRUE(registry.isInitialised());

    FoundExportModules found;
    ASSERT_OK(registry.findModules(L"UXFPDF.DLL", 0, L"UXDDISK.DLL", 0, found));
    ASSERT_NE(found.format, nullptr);
    EXPECT_EQ(found.format->getLibraryBaseName(), L"ztxf_pdf");
    ASSERT_NE(found.destination, nullptr);
    EXPECT_EQ(found.destination->getLibraryBaseName(), L"u2ddisk");
    EXPECT_EQ(found.destination->getVersion(), 0x0500);

    // A missing destination is no failure of the lookup; a missing format is.
    ASSERT_OK(registry.findModules(L"UXFPDF.DLL", 0, L"UXDVIM.DLL", 0, found));
    // `found` still held the disk destination from the first lookup, so null here also shows that
    // a lookup clears what it cannot find.
    EXPECT_EQ(found.destination, nullptr);
    // The disk destination exists, so only the format can cause this failure. The status says that
    // the lookup failed; the error chain carries the more exact code.
    EXPECT_EQ(registry.findModules(L"UXFWKS.DLL", 0, L"UXDDISK.DLL", 0, found), ExportError::lookupFailed);
    EXPECT_TRUE(getCurrentError()->hasCode(ExportError::formatNotFound));
}

} // namespace
} // namespace zentyr::test
