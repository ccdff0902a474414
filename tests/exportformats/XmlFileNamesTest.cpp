// The names of the XML export's files: the document where the destination puts it, the schema beside it named after
// the block's XML file name, or after the document without one, never after the report's title; and through mail the
// attachments named so.
#include "tests/exportformats/MailedExport.h"

#include <algorithm>
#include <set>

namespace zentyr::test {
namespace {

constexpr std::int32_t xmlFormat = 37;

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
        SCOPED_TRACE(testing::Message() << each.xmlFileName);
        RegionReport regions(data);
        TempFolder folder;
        ASSERT_HRESULT_SUCCEEDED(exportWith(*regions.report.document, xmlFormat, folder.file(L"orders.xml"),
                                            [&](DSExportOptions& options) {
                                                options.xmlFileName = each.xmlFileName;
                                                options.xmlAllowMultipleFiles = true;
                                            }))
            << errorChainText();
        const std::vector<std::wstring> written = folder.contents();
        EXPECT_EQ(std::set<std::wstring>(written.begin(), written.end()), each.written);
        const auto schema =
            std::ranges::find_if(each.written, [](const std::wstring& name) { return name.ends_with(L".xsd"); });
        EXPECT_NE(fileText(folder.file(*schema)).find("<xs:element name=\"Report\""), std::string::npos);
    }
}

TEST(XmlFileNames, MailedTheAttachmentsCarryTheXmlFileNameAndItsSchemasName)
{
    SqliteFixture data(ordersSql);
    RegionReport regions(data);
    TempFolder folder;
    const std::wstring record = mailedExport(*regions.report.document, xmlFormat, folder, [](DSExportOptions& options) {
        options.xmlFileName = L"C:\\exports\\regions.xml";
        options.xmlAllowMultipleFiles = true;
    });
    const std::wstring mail = recordedMail(record);
    EXPECT_NE(mail.find(L"attachment: regions.xml\nattachment: regions.xsd\n"), std::wstring::npos) << mail;
    EXPECT_NE(fileText(record + L".1").find("<Report>"), std::string::npos);
}

} // namespace
} // namespace zentyr::test
