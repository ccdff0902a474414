// The names of the XML export's files: the document where the destination puts it, the schema beside it named after
// the block's XML file name, or after the document without one, never after the report's title; and through mail the
// attachments named so.
#include "tests/export/job/DefaultMailClient.h"
#include "tests/exportformats/ExportFormatFixtures.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace zentyr::test {
namespace {

constexpr std::int32_t xmlFormat = 37, toMail = 2;

std::set<std::wstring> filesIn(const TempFolder& folder)
{
    std::set<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file(L"")))
        names.insert(entry.path().filename().wstring());
    return names;
}

TEST(XmlFileNames, TheSchemaIsNamedAfterTheXmlFileNameElseAfterTheDocumentAndStaysInTheDocumentsFolder)
{
    SqliteFixture data(ordersSql);
    struct Case
    {
        const wchar_t* xmlFileName;
        std::set<std::wstring> written;
    };
    const Case cases[] = {
        {L"", {L"orders.xml", L"orders.xsd"}},
        {L"C:\\elsewhere\\Sales – März.xml", {L"orders.xml", L"Sales – März.xsd"}},
        // A name that climbs out of the folder counts only for its last part.
        {L"..\\..\\escape.xml", {L"orders.xml", L"escape.xsd"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << std::filesystem::path(each.xmlFileName).string());
        RegionReport regions(data);
        TempFolder folder;
        ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, xmlFormat, folder.file(L"orders.xml"),
                                            [&](DSExportOptions& options) {
                                                options.xmlFileName = each.xmlFileName;
                                                options.xmlAllowMultipleFiles = true;
                                            }))
            << errorChainText();
        EXPECT_EQ(filesIn(folder), each.written);
        const auto schema =
            std::ranges::find_if(each.written, [](const std::wstring& name) { return name.ends_with(L".xsd"); });
        EXPECT_NE(fileText(folder.file(*schema)).find("<xs:element name=\"Report\""), std::string::npos);
    }
}

TEST(XmlFileNames, MailedTheAttachmentsCarryTheXmlFileNameAndItsSchemasName)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    const DefaultMailClient client;
    TempFolder folder;
    const std::wstring record = client.recordIn(folder);
    ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, xmlFormat, L"", [&](DSExportOptions& options) {
        EXPECT_HRESULT_SUCCEEDED(options.putDestinationType(toMail));
        options.mailToList = L"ana@example.com";
        options.xmlFileName = L"C:\\exports\\regions.xml";
        options.xmlAllowMultipleFiles = true;
    })) << errorChainText();
    const std::wstring mail = recordedMail(record);
    EXPECT_NE(mail.find(L"attachment: regions.xml\nattachment: regions.xsd\n"), std::wstring::npos) << mail;
    EXPECT_NE(fileText(record + L".1").find("<Report>"), std::string::npos);
}

} // namespace
} // namespace zentyr::test
