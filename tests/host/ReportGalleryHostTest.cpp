// A new report started from an existing one in the report gallery, driven by control id from a host's designer
// interface: a report file opens into the host's report, a data report's designer file is imported, and a file that
// is neither leaves a blank report to design after saying why.

#include "framework/Bstr.h"
#include "framework/Variant.h"
#include "tests/harness/DesignCacheFiles.h"
#include "tests/harness/DesignerFiles.h"
#include "tests/harness/SqliteFixture.h"
#include "tests/harness/StorageInMemory.h"
#include "tests/harness/TempFolder.h"
#include "tests/host/DesignerHost.h"
#include "tests/host/PrintedWords.h"
#include "tests/ui/DialogDriver.h"
#include "ui/gallery/GalleryIds.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <deque>

namespace zentyr::test {
namespace {

/// What the file dialog is given each time the gallery's "From an Existing Report" opens it: a path typed into it, or
/// an empty one for Cancel. A message box that follows the last path is read and closed.
class ExistingReportChoices
{
public:
    explicit ExistingReportChoices(std::vector<std::wstring> answers) : m_answers(answers.begin(), answers.end()) {}

    /// Drives the gallery and the file dialogs until the answers are used up; the member's answer.
    HRESULT run(IDReport& designer, VARIANT_BOOL& cancelled)
    {
        nextGallery();
        cancelled = 1;
        const HRESULT answer = designer.reportExpert(0, nullptr, Variant(), &cancelled);
        m_drivers.clear(); // what comes after the member is not theirs to drive
        return answer;
    }

    std::size_t galleriesShown() const { return m_galleriesShown; }
    /// The file types that the first file dialog offered.
    const std::vector<std::wstring>& fileTypes() const { return m_fileTypes; }
    /// The caption and the text of the message box that followed the last file, if any.
    const std::pair<std::wstring, std::wstring>& message() const { return m_message; }

private:
    void nextGallery()
    {
        auto& gallery = m_drivers.emplace_back();
        gallery.then([this](HWND dialog) {
            ++m_galleriesShown;
            DialogDriver::click(dialog, galleryExistingRadio);
            nextFileDialog();
            DialogDriver::click(dialog, IDOK);
        });
        gallery.startOnNextDialog();
    }

    void nextFileDialog()
    {
        auto& files = m_drivers.emplace_back();
        files.then([this](HWND frame) {
            constexpr int fileTypesCombo = 1136;
            if (m_fileTypes.empty())
                m_fileTypes = DialogDriver::entries(frame, fileTypesCombo);
            if (m_answers.empty())
                return DialogDriver::click(frame, IDCANCEL);
            const std::wstring answer = m_answers.front();
            m_answers.pop_front();
            if (answer.empty()) {
                nextGallery();
                return DialogDriver::click(frame, IDCANCEL);
            }
            if (m_answers.empty()) {
                auto& box = m_drivers.emplace_back();
                box.then([this](HWND shown) {
                    wchar_t caption[128]{};
                    GetWindowTextW(shown, caption, 128);
                    m_message = {caption, DialogDriver::text(shown, 0xFFFF)};
                    DialogDriver::click(shown, IDOK);
                });
                box.startOnNextDialog();
            }
            typeIntoFileDialog(frame, answer);
        });
        files.startOnNextDialog();
    }

    std::deque<std::wstring> m_answers;
    std::deque<DialogDriver> m_drivers;
    std::size_t m_galleriesShown = 0;
    std::vector<std::wstring> m_fileTypes;
    std::pair<std::wstring, std::wstring> m_message;
};

class ReportGalleryHost : public SavingDesignerTest
{
protected:
    /// A report as a designer host makes one: in the storage that the host gives it, empty until the report expert
    /// lays it out.
    struct ContainedReport
    {
        ComPtr<IStorage> storage = storageInMemory();
        ComPtr<IPersistStorage> persist;
        ComPtr<IReport> report;
        ComPtr<IDReport> designer;
    };

    ContainedReport containedReport() const
    {
        ContainedReport made;
        EXPECT_EQ(host.server().createReport(IID_IPersistStorage, made.persist.putVoid()), S_OK);
        if (made.persist && made.storage)
            EXPECT_EQ(made.persist->InitNew(made.storage.get()), S_OK) << takeHostError();
        made.report = queryInterface<IReport>(made.persist.get());
        made.designer = queryInterface<IDReport>(made.persist.get());
        return made;
    }

    SqliteFixture data{"CREATE TABLE sales(id INTEGER, region TEXT, amount DECIMAL(10,2));"
                       "INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30);"};
    TempFolder folder;
};

TEST_F(ReportGalleryHost, AnExistingReportOpensObjectForObjectAndACancelledChoiceShowsTheGalleryAgain)
{
    // The existing report: a table, a text and a box, made by the same host and saved; the judge is that file as the
    // application opens it.
    ComPtr<IReport> existing;
    ASSERT_EQ(host.application().NewReport(existing.put()), S_OK);
    ASSERT_EQ(addFileTable(*existing, data.path(), L"sales"), S_OK) << takeHostError();
    const ComPtr<ISection> header = sectionOfArea(*existing, L"RH");
    ASSERT_TRUE(header);
    ComPtr<ITextObject> text;
    ASSERT_EQ(header->AddTextObject(Bstr(L"Sales by region").get(), 120, 60, Variant::missing(), text.put()), S_OK);
    ComPtr<IBoxObject> box;
    ASSERT_EQ(header->AddBoxObject(0, 0, 2880, 400, Variant::missing(), box.put()), S_OK);
    const std::wstring path = folder.file(L"existing.rpt");
    ASSERT_EQ(existing->Save(Bstr(path).get()), S_OK) << takeHostError();
    ComPtr<IReport> reread;
    ASSERT_EQ(host.application().OpenReport(Bstr(path).get(), Variant::missing(), reread.put()), S_OK);
    const SavedStreams expected = plainRecordStreams(savedCopyOf(*queryInterface<IDReport>(reread.get())));
    ASSERT_FALSE(expected.empty());

    const ContainedReport opened = containedReport();
    ASSERT_TRUE(opened.designer);
    ExistingReportChoices choices({L"", path});
    VARIANT_BOOL cancelled = 1;
    ASSERT_EQ(choices.run(*opened.designer, cancelled), S_OK) << takeHostError();
    EXPECT_EQ(cancelled, 0) << "a report was opened";
    EXPECT_EQ(choices.message().second, L"");
    EXPECT_EQ(choices.galleriesShown(), 2u) << "the cancelled file dialog gave the gallery back";
    EXPECT_EQ(choices.fileTypes(), (std::vector<std::wstring>{L"Zentyr Reports (*.rpt)", L"MS Data Report (*.dsr)"}));
    EXPECT_EQ(plainRecordStreams(savedCopyOf(*opened.designer)), expected);
    EXPECT_THAT(printedWords(*opened.report, folder.file(L"opened.pdf")), testing::Contains("region"));
}

TEST_F(ReportGalleryHost, ADataReportDesignerFileIsImportedWhateverTheCaseOfItsExtension)
{
    WorkingEnvironment environment(*designer, ztVS7); // the data environment comes from its cache file
    DsrReport design;
    design.dataMember = "Sales";
    DsrControl region{.kind = 4, .name = "Region", .width = 1500, .dataMember = "Sales"};
    region.dataField = "region";
    DsrControl amount{.kind = 4, .name = "Amount", .left = 2000, .width = 1500, .dataMember = "Sales"};
    amount.dataField = "amount";
    design.sections = {{.code = 4, .name = "Detail", .height = 280, .controls = {region, amount}}};
    DsrEnvironment dataEnvironment{.name = "Shop"};
    dataEnvironment.connections = {{"Connection1", "unused in the designer file"}};
    dataEnvironment.commands = {
        {.name = "Sales", .text = "select region, amount from sales", .fields = {{"region"}, {"amount"}}}};
    DesignCacheFile cache;
    cache.environmentName = L"Shop";
    cache.connections = {{.name = L"Connection1", .connectionString = L"Provider=SQLite;Data Source=" + data.path()}};
    cache.commands = {{.name = L"Sales",
                       .commandText = L"select region, amount from sales order by id",
                       .connectionName = L"Connection1",
                       .fields = {L"region", L"amount"}}};
    const auto writeText = [&](const wchar_t* name, const std::string& text) {
        writeFileBytes(folder.file(name), std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    writeText(L"DataReport1.DSR", dataReportText(design));
    writeText(L"Shop.dsr", dataEnvironmentText(dataEnvironment));
    writeFileBytes(folder.file(L"DataReport1.dsx"), dataReportCompanion("Shop"));
    writeFileBytes(folder.file(L"Shop.DCA"), cache.bytes());

    ExistingReportChoices choices({folder.file(L"DataReport1.DSR")});
    VARIANT_BOOL cancelled = 1;
    ASSERT_EQ(choices.run(*designer, cancelled), S_OK) << takeHostError();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(choices.message().second, L"");

    const std::vector<std::string> words = printedWords(host.report(), folder.file(L"imported.pdf"));
    std::vector<double> printed = figuresOf(words);
    std::ranges::sort(printed);
    // Each amount of the command's rows, in the detail section that is the design's only one.
    EXPECT_EQ(printed, data.numbers("SELECT amount FROM sales ORDER BY amount"));
    for (const std::string& name : data.rows("SELECT region FROM sales"))
        EXPECT_THAT(words, testing::Contains(name));
}

TEST_F(ReportGalleryHost, AFileThatIsNoReportSaysWhyAndLeavesABlankReportToDesign)
{
    const std::wstring path = folder.file(L"notes.rpt");
    const std::string notes = "not a report";
    writeFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(notes.data()), notes.size()));

    const ContainedReport blank = containedReport();
    ASSERT_TRUE(blank.designer);
    ExistingReportChoices choices({path});
    VARIANT_BOOL cancelled = 1;
    ASSERT_EQ(choices.run(*blank.designer, cancelled), S_OK) << takeHostError();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(choices.message().first, L"Error In Report Expert");
    EXPECT_FALSE(choices.message().second.empty());
    // The report can be designed and run: it has its areas, takes a table and prints.
    ASSERT_TRUE(sectionOfArea(*blank.report, L"D")) << "the blank report has its default areas";
    const ComPtr<ISection> header = sectionOfArea(*blank.report, L"RH");
    ASSERT_TRUE(header);
    ASSERT_EQ(addFileTable(*blank.report, data.path(), L"sales"), S_OK) << takeHostError();
    ComPtr<ITextObject> text;
    ASSERT_EQ(header->AddTextObject(Bstr(L"Figures").get(), 0, 0, Variant::missing(), text.put()), S_OK);
    EXPECT_THAT(printedWords(*blank.report, folder.file(L"blank.pdf")), testing::Contains("Figures"));
}

} // namespace
} // namespace zentyr::test
