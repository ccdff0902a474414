#include "export/ExportModuleRegistry.h"
#include "export/engine/DSPageExportEngine.h"
#include "tests/harness/StatusChecks.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

// The modules are found as the export options name them: a second letter "X" read as "2", and "u2f" as "ztxf_" when
// a newer module stands for the older name.
TEST(RecordModuleLookup, TheOptionsNamesFindTheRecordModulesAndTheirFormats)
{
    ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    ASSERT_OK(registry.ensure());
    struct Case
    {
        const wchar_t* name;
        std::uint32_t index;
        const wchar_t* module;
        ExportFormatKind kind;
    };
    for (const Case& each : {Case{L"UXFSEPV.DLL", 0, L"ztxf_sepv", ExportFormatKind::recordsFlat},
                             Case{L"UXFSEPV.DLL", 3, L"ztxf_sepv", ExportFormatKind::recordsFlat},
                             Case{L"UXFTEXT.DLL", 2, L"ztxf_text", ExportFormatKind::recordsFlat},
                             Case{L"UXFZT.DLL", 0, L"u2fzt", ExportFormatKind::reportFile},
                             Case{L"UXFHTML.DLL", 1, L"ztxf_html", ExportFormatKind::pages},
                             Case{L"UXFHTML.DLL", 2, L"ztxf_html", ExportFormatKind::pages},
                             Case{L"UXFHTML.DLL", 3, L"ztxf_html", ExportFormatKind::pages}}) {
        SCOPED_TRACE(each.name);
        FoundExportModules found;
        ASSERT_OK(registry.findModules(each.name, each.index, L"UXDDISK.DLL", 0, found));
        ASSERT_NE(found.format, nullptr);
        EXPECT_EQ(found.format->getLibraryBaseName(), each.module);
        const std::uint32_t index = found.formatEntry.index;
        const std::uint16_t kind = found.formatEntry.kind;
        EXPECT_EQ(index, each.index);
        EXPECT_EQ(kind, static_cast<std::uint16_t>(each.kind));
        EXPECT_EQ(found.format->getVersion(), 0x0806);
    }
    FoundExportModules found;
    EXPECT_NE(registry.findModules(L"UXFTEXT.DLL", 3, L"UXDDISK.DLL", 0, found), Status::ok);
}

// The entry found is whole to its last field, in either word size: the PDF module's ask for charts and maps as their
// metafiles alone reaches the page export's options.
TEST(RecordModuleLookup, TheFoundFormatEntryKeepsItsPictureForms)
{
    ExportModuleRegistry& registry = ExportModuleRegistry::instance();
    ASSERT_OK(registry.ensure());
    FoundExportModules found;
    ASSERT_OK(registry.findModules(L"UXFPDF.DLL", 0, L"UXDDISK.DLL", 0, found));
    ASSERT_NE(found.format, nullptr);
    EXPECT_EQ(found.format->getLibraryBaseName(), L"ztxf_pdf");
    const std::uint16_t pictures = found.formatEntry.pictures;
    EXPECT_EQ(pictures, static_cast<std::uint16_t>(FormatPictureFlag::metafiles));
    EpfOptions options;
    DSPageExportEngine::setEncapsulationOptions(options, found.formatEntry, found.format->getVersion());
    EXPECT_EQ(options.valueOf(EpfOption::chartPictures), static_cast<std::uint32_t>(EpfEncapsulation::metafiles));
    EXPECT_EQ(options.valueOf(EpfOption::mapPictures), static_cast<std::uint32_t>(EpfEncapsulation::metafiles));
}

} // namespace
} // namespace zentyr::test
