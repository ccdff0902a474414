// The export options object of a report that has no definition: every member answers that first, whatever the value.

#include "automation/report/CMExportOptions.h"
#include "document/RDReportDocument.h"
#include "framework/Bstr.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

TEST(ExportOptionsObject, WithoutADefinitionEveryMemberIsEPointerBeforeItsValueIsJudged)
{
    const RefPtr<RDReportDocument> document = RDReportDocument::create();
    ASSERT_EQ(document->getReportDefinition(), nullptr);
    const auto options = makeComObject<CMExportOptions>(*document);
    EXPECT_EQ(options->put_ExcelAreaType(static_cast<ZTAreaKind>(6)), E_POINTER);
    EXPECT_EQ(options->put_ExchangeDestinationType(static_cast<ZTExchangeDestinationType>(5)), E_POINTER);
    EXPECT_EQ(options->put_FormatType(static_cast<ZTExportFormatType>(41)), E_POINTER);
    EXPECT_EQ(options->put_ExcelAreaGroupNumber(-1), E_POINTER);
    Bstr name;
    EXPECT_EQ(options->get_FormatDllName(name.put()), E_POINTER);
    EXPECT_EQ(options->Reset(), E_POINTER);
}

} // namespace
} // namespace zentyr::test
