// The import of a data report's designer file: the designer files, the companion file and the data environment's
// cache file are written by tests/harness/DesignerFiles.h and DesignCacheFiles.h; the report that it makes is judged
// object by object against the file, and its figures by SQL.
#include "database/DBDatabaseDefinition.h"
#include "document/designer/DataReportImport.h"
#include "document/designer/DesignImportLog.h"
#include "document/designer/DesignImportMessages.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "interfaces/ExportOptionBlocks.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/LogicalFont.h"
#include "support/ApplicationName.h"
#include "tests/export/engine/RecordExportFixture.h"
#include "tests/harness/DesignCacheFiles.h"
#include "tests/harness/DesignerFiles.h"
#include "tests/support/drawing/TestCanvas.h"
#include "tests/harness/DevelopmentHost.h"
#include "tests/harness/PostgresFixture.h"
#include "tests/harness/ScriptedUser.h"

namespace zentyr::test {
namespace {

/// A bitmap of 64 x 48 pixels, 24 bits each: the file header (size, pixels at 54), the information header, and the
/// rows of 192 bytes.
std::vector<std::uint8_t> bitmap()
{
    // The row of 64 pixels takes 64 * 3 = 192 bytes, already a multiple of four, so the rows need
    // no padding. Another width could need some, and then pixelBytes and the loop below would both
    // have to count it. Here pixelBytes is 9,216 and size 9,270.
    constexpr std::uint32_t width = 64, height = 48, pixelBytes = width * height * 3, size = 54 + pixelBytes;
    // Appends the value lowest byte first, whatever the byte order of the machine: 2,835, which is
    // 0x0B13, becomes 13 0B 00 00.
    const auto le32 = [](std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    std::vector<std::uint8_t> bytes = {'B', 'M'};
    le32(bytes, size);
    le32(bytes, 0);
    le32(bytes, 54);
    le32(bytes, 40);
    le32(bytes, width);
    le32(bytes, height);
    // Two 16-bit fields, one plane and 24 bits a pixel, which le32 would write too wide.
    bytes.insert(bytes.end(), {1, 0, 24, 0});
    le32(bytes, 0);
    le32(bytes, pixelBytes);
    le32(bytes, 2835); // 72 pixels an inch
    le32(bytes, 2835);
    le32(bytes, 0);
    le32(bytes, 0);
    // Each pixel is blue, green, red. The cast keeps the low byte of the counter, so blue starts
    // again at 0 after every 256 pixels, that is every four rows.
    for (std::uint32_t pixel = 0; pixel < width * height; ++pixel)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(pixel), 0x80, 0xFF});
    return bytes;
}

// Keeps the designer files as plain structures that a test may alter before anything reaches the
// disk. The constructor describes one complete import, a test changes what it is about, and
// import() or writeFiles() then writes the files. A change made after that has no effect until
// they are written again.
class DataReportImport : public testing::Test
{
public:
    DataReportImport()
    {
        report->setFieldDatabase(nullptr);
        // The text here is no connection string. The one that opens the database stands in the
        // cache below, so a report that prints its figures has taken it from there.
        environment.connections = {{"Connection1", "unused in the designer file"}};
        // This text has no order by, while the cache's has one by id. The expected lines list the
        // amounts of a region by id, an order that only the cache's text asks for.
        environment.commands = {{.name = "Sales",
                                 .text = "select region, amount from sales",
                                 .grouping = true,
                                 .groupingName = "Sales_Grouping",
                                 .fields = {{"region"}, {"amount"}},
                                 .groupingFields = {{"region"}}}};
        // Has to be the name that the companion gives, Shop. With another name here the file is
        // found but the import stops for want of a database, as the case "no cache" shows.
        cache.environmentName = L"Shop";
        cache.connections = {
            {.name = L"Connection1", .connectionString = L"Provider=SQLite;Data Source=" + data.path()}};
        cache.commands = {{.name = L"Sales",
                           .commandText = L"select region, amount from sales order by id",
                           .connectionName = L"Connection1",
                           .fields = {L"region", L"amount"}}};
        // The companion names the data environment, and the import looks for that name with .dsr
        // beside the report. The pictures are appended behind it, and the offsets returned are
        // what the picture properties of the controls refer to.
        companion = dataReportCompanion("Shop");
        pictureOffset = appendCompanionPicture(companion, bitmap());
        // Only the signature of a GIF and two zero bytes: enough to be neither a bitmap nor a
        // JPEG, which is what makes the import log the control Other and draw a box for it.
        otherPictureOffset = appendCompanionPicture(companion, {'G', 'I', 'F', '8', '9', 'a', 0, 0});

        design.dataMember = "Sales_Grouping";
        // Four different values, so that two margins taken for each other would show in the test.
        design.leftMargin = 720;
        design.topMargin = 360;
        design.rightMargin = 1080;
        design.bottomMargin = 1440;
        DsrControl title{.kind = 3, .name = "Title", .left = 100, .top = 50, .width = 4000, .height = 400};
        title.caption = "Sales by region";
        title.alignment = 2;
        title.foreColour = 0x0000FF;
        // The size is text with a fraction, of which the import keeps the whole points: 12.75
        // becomes 12, or 240 in the twentieths that the font's style holds.
        title.font = {.name = "Times New Roman", .size = "12.75", .weight = 700, .italic = true};
        DsrControl region{.kind = 4, .name = "Region", .width = 1500, .dataMember = "Sales_Grouping"};
        region.dataField = "region";
        // No height is given, and the test expects an object 300 high in a section of 280: neither
        // is fitted to the other.
        DsrControl amount{.kind = 4, .name = "Amount", .left = 2000, .width = 1500, .dataMember = "Sales"};
        amount.dataField = "amount";
        amount.alignment = 1;
        // A function in the detail section makes neither an object nor a formula field, and it
        // isn't logged either: the test without problems keeps this control and still expects the
        // line of success.
        DsrControl detailSum{.kind = 13, .name = "DetailSum", .left = 4000, .dataMember = "Sales"};
        detailSum.dataField = "amount";
        DsrControl total{.kind = 13, .name = "Total", .left = 2000, .width = 1500, .dataMember = "Sales"};
        total.dataField = "amount";
        // The height of 100 is there to be ignored: the line is expected to run level from (0, 10)
        // to (6000, 10).
        DsrControl rule{.kind = 5, .name = "Rule", .top = 10, .width = 6000, .height = 100, .borderStyle = 0};
        rule.borderColour = 0x00FF00;
        DsrControl frame{.kind = 6, .name = "Frame", .width = 6000, .height = 500, .borderStyle = 0};
        frame.foreColour = 0x112233;
        DsrControl logo{.kind = 7, .name = "Logo", .left = 6500, .width = 600, .height = 400};
        logo.picture = "\"DataReport1.dsx\":" + hex(pictureOffset);
        DsrControl other{.kind = 7, .name = "Other", .left = 7000, .width = 300, .height = 300};
        other.picture = "\"DataReport1.dsx\":" + hex(otherPictureOffset);
        // The tests reach into this list by position. sections[0] holds title, logo and other in
        // that order, with other last so that pop_back() takes away the one control that gives a
        // problem; sections[4] is the footer of the group. The section of code 6 has no
        // counterpart among the areas checked, and no log line is expected for it.
        design.sections = {
            {.code = 1, .name = "ReportHeader", .height = 600, .controls = {title, logo, other}},
            {.code = 2, .name = "PageHeader", .height = 250},
            {.code = 3, .name = "RegionHeader", .height = 320, .controls = {region}},
            {.code = 4, .name = "Detail", .height = 280, .controls = {amount, detailSum}},
            {.code = 5, .name = "RegionFooter", .height = 300, .controls = {total}},
            {.code = 7, .name = "PageFooter", .height = 200},
            {.code = 8, .name = "ReportFooter", .height = 700, .controls = {rule, frame}},
            {.code = 6, .name = "Unknown", .height = 100},
        };
    }

    // At least four upper-case digits, padded with zeros, and more if the offset needs them: 45
    // gives 002D, 70,000 gives 11170. This is the form of the number after the colon in a picture
    // property.
    static std::string hex(std::uint32_t value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%04X", value);
        return text;
    }

    // Writes all four files anew each time, so whatever an earlier call left under these names is
    // replaced. A test that wants the cache file missing has to delete it after this call, not
    // before.
    void writeFiles()
    {
        writeText(folder.file(L"DataReport1.dsr"), dataReportText(design));
        writeText(folder.file(L"Shop.dsr"), dataEnvironmentText(environment));
        writeFileBytes(folder.file(L"DataReport1.dsx"), companion);
        writeFileBytes(folder.file(L"Shop.DCA"), cache.bytes());
    }

    // The bytes go out as they are, without a terminating zero and without any change of line
    // ends.
    static void writeText(const std::wstring& path, const std::string& text)
    {
        writeFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // Environment 1 with no host object makes the import read the cache file; 0 asks the host's
    // data environment instead. The parameter hides the member of the same name in here, but
    // writeFiles() still sees the member.
    Status import(std::int16_t environment = 1)
    {
        writeFiles();
        return importDataReportDesign(*report.document, nullptr, designPath(), environment);
    }

    std::wstring designPath() const { return folder.file(L"DataReport1.dsr"); }

    // The log lies beside the designer file under the same stem. It is read as bytes, so the
    // comparisons see its \r\n as well.
    std::string logText() const
    {
        const std::vector<std::uint8_t> bytes = readFileBytes(folder.file(L"DataReport1.log"));
        return std::string(bytes.begin(), bytes.end());
    }

    // Gives the objects in the order of the section's index, among them any of a class derived
    // from Object. The section keeps the ownership, so the pointers are good only as long as the
    // report holds the objects.
    template <class Object>
    std::vector<Object*> objectsOf(const RDSection& section) const
    {
        std::vector<Object*> found;
        for (std::size_t index = 0; index < section.getObjectCount(); ++index)
            if (auto* typed = dynamic_cast<Object*>(section.getObjectAt(index)))
                found.push_back(typed);
        return found;
    }

    // The amounts are whole quarters, which binary fractions hold exactly, so the sum is 62.00
    // without a rounding error. The regions come unsorted, so only a report that groups and sorts
    // them prints East, North, South.
    SqliteFixture data{R"(
        CREATE TABLE sales(id INTEGER, region TEXT, amount DECIMAL(10,2));
        INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75),
                                 (5, 'South', 1.5))"};
    // Members are destroyed from the last to the first, so the report goes while the folder and
    // the database that it was made from still exist. Keep both above it.
    TempFolder folder;
    ScriptedUser user;
    TestReport report;
    DsrReport design;
    DsrEnvironment environment{.name = "Shop"};
    DesignCacheFile cache;
    // New pictures may be appended without moving the old ones, so the two offsets below stay
    // right. Building the companion afresh drops the pictures, and the offsets then lead nowhere.
    std::vector<std::uint8_t> companion;
    std::uint32_t pictureOffset = 0;
    std::uint32_t otherPictureOffset = 0;
};

/// The report's tab-separated text, line by line.
std::vector<std::string> textLinesOf(RDReportDocument& document)
{
    constexpr std::uint32_t tabSeparatedText = 1;
    RecordExport run;
    // An ASSERT needs a function returning void. After a failure the run goes on with whatever
    // output there is, and the comparison of the caller fails too.
    EXPECT_OK(run.run(document, L"ztxf_text", tabSeparatedText, nullptr)) << errorChainText();
    return linesOf(run.output);
}

/// What the imported report prints, by SQL: its title, then each region with its amounts in the order of the
/// command, each followed by the function of its group footer, the sum of all amounts.
template <class Database>
std::vector<std::string> expectedLines(const Database& database)
{
    // For the rows of the fixture this gives twelve lines: the title; East, 10.75, 62.00; North,
    // 12.50, 30.00, 62.00; South, 7.25, 1.50, 62.00.
    std::vector<std::string> lines = {"Sales by region"};
    // FM takes away the padding that to_char would put before the number, and the two zeros keep
    // both decimals, so 1.5 comes out as 1.50.
    const TextRows total = database.rows("SELECT to_char(sum(amount), 'FM999990.00') FROM sales");
    for (const std::string& region : database.rows("SELECT DISTINCT region FROM sales ORDER BY region")) {
        lines.push_back(region);
        for (const std::string& amount : database.rows(
                 "SELECT to_char(amount, 'FM999990.00') FROM sales WHERE region = '" + region + "' ORDER BY id"))
            lines.push_back(amount);
        lines.push_back(total.at(0));
    }
    return lines;
}

/// SQLite has no to_char: the same figures through printf.
struct SqliteFigures
{
    const SqliteFixture& data;
    TextRows rows(std::string sql) const
    {
        // Every turn replaces one to_char, so the loop ends when none is left. 8 is the length of
        // "to_char(" and 16 that of the format with its comma and bracket: "to_char(sum(amount),
        // 'FM999990.00')" becomes "printf('%.2f', sum(amount))". Only this one format is looked
        // for, so a new query has to use it as well.
        for (std::size_t at; (at = sql.find("to_char(")) != std::string::npos;) {
            const std::size_t comma = sql.find(", 'FM999990.00')", at);
            sql = sql.substr(0, at) + "printf('%.2f', " + sql.substr(at + 8, comma - at - 8) + ")" +
                  sql.substr(comma + 16);
        }
        return data.rows(sql);
    }
};

TEST_F(DataReportImport, TheReportRunsAndPrintsWhatSqlGivesAndItsFirstSaveKeepsIt)
{
    ASSERT_OK(import());
    const std::vector<std::string> expected = expectedLines(SqliteFigures{data});
    EXPECT_EQ(textLinesOf(*report.document), expected);

    const std::wstring saved = folder.file(L"imported.rpt");
    ASSERT_OK(report.document->saveDocument(saved, SaveKind::copy));
    // A second document that has seen nothing of the import: the connection, the grouping and the
    // formula have to come out of the saved file for the lines to be equal.
    const auto reopened = RDReportDocument::create();
    ASSERT_OK(reopened->openDocument(saved));
    EXPECT_EQ(textLinesOf(*reopened), expected);
}

TEST_F(DataReportImport, EachSectionAndControlBecomesItsAreaAndObject)
{
    ASSERT_OK(import());
    const PageMargins& margins = report->getStoredMargins();
    EXPECT_EQ(margins.left, 720);
    EXPECT_EQ(margins.top, 360);
    EXPECT_EQ(margins.right, 1080);
    EXPECT_EQ(margins.bottom, 1440);

    ASSERT_EQ(report->getGroupCount(), 1u);
    const RDGroupOptions& group = report->getGroupAreaPair(0)->getGroupOptions();
    EXPECT_EQ(group.getConditionField(), &report.column(L"Shop_Sales.region"));
    EXPECT_EQ(group.getSortDirection(), SortDirection::ascending);
    EXPECT_EQ(group.getOthersName(), L"group");
    const RDSection& groupHeader = report.section(AreaPairKind::group, true, 0);
    const RDSection& groupFooter = report.section(AreaPairKind::group, false, 0);
    // The heights all differ, so a section put into the wrong area would be noticed.
    const std::pair<const RDSection*, Twips> heights[] = {{&report.section(AreaPairKind::report), 600},
                                                          {&report.section(AreaPairKind::page), 250},
                                                          {&groupHeader, 320},
                                                          {&report.detail(), 280},
                                                          {&groupFooter, 300},
                                                          {&report.section(AreaPairKind::page, false), 200},
                                                          {&report.section(AreaPairKind::report, false), 700}};
    for (const auto& [section, height] : heights)
        EXPECT_EQ(section->getHeight(), height) << toMultiByte(section->getShortName());

    const std::vector<RDTextObject*> texts = objectsOf<RDTextObject>(report.section(AreaPairKind::report));
    ASSERT_EQ(texts.size(), 1u);
    const RDTextObject* title = texts[0];
    EXPECT_EQ(title->getText(false), L"Sales by region");
    // The file gives place and size, the object keeps edges: 100 + 4000 = 4100 and 50 + 400 = 450.
    EXPECT_EQ(title->getRect(), (TwipsRect{100, 50, 4100, 450}));
    EXPECT_EQ(title->getHorAlignment(), HorizontalAlignment::centred);
    EXPECT_EQ(title->getTextColour(), COLORREF{0x0000FF});
    ASSERT_TRUE(title->getFont());
    EXPECT_EQ(title->getFont()->getFaceName(), L"Times New Roman");
    EXPECT_EQ(title->getFont()->style().size, 12 * 20); // 12.75 points, truncated
    EXPECT_EQ(title->getFont()->style().weight, 700);
    EXPECT_TRUE(title->getFont()->style().italic);

    const std::vector<RDFieldObject*> headerFields = objectsOf<RDFieldObject>(groupHeader);
    ASSERT_EQ(headerFields.size(), 1u);
    // The control is bound to the grouping, Sales_Grouping, yet its field has to be the column of
    // the command's own table, the same that the group is made on.
    EXPECT_EQ(headerFields[0]->getFieldDefinition(), &report.column(L"Shop_Sales.region"));
    // The function of the detail section is passed over.
    const std::vector<RDFieldObject*> details = objectsOf<RDFieldObject>(report.detail());
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0]->getFieldDefinition(), &report.column(L"Shop_Sales.amount"));
    EXPECT_EQ(details[0]->getObjectFormat().horizontalAlignment, HorizontalAlignment::right);
    EXPECT_EQ(details[0]->getRect(), (TwipsRect{2000, 0, 3500, 300}));
    EXPECT_FALSE(report.fields().findFormulaField(L"DetailSum"));

    const std::vector<RDFieldObject*> footerFields = objectsOf<RDFieldObject>(groupFooter);
    ASSERT_EQ(footerFields.size(), 1u);
    const auto* total = dynamic_cast<RDFormulaFieldDefinition*>(footerFields[0]->getFieldDefinition());
    ASSERT_TRUE(total);
    // The formula field takes the name of the control, by which it is found here.
    EXPECT_EQ(total, report.fields().findFormulaField(L"Total"));
    // The sum names no group, so it runs over the whole report: each group footer prints 62.00 and
    // not the total of its region.
    EXPECT_EQ(total->getText(), L"Sum({Shop_Sales.amount})");
    EXPECT_TRUE(total->isCompiled());

    // A transparent line prints as no line at all: a single line, suppressed; so does a transparent shape.
    const RDSection& reportFooter = report.section(AreaPairKind::report, false);
    const std::vector<RDLineObject*> lines = objectsOf<RDLineObject>(reportFooter);
    ASSERT_EQ(lines.size(), 1u);
    const RDLineObject* rule = lines[0];
    EXPECT_EQ(rule->getPosition(), (TwipsPoint{0, 10}));
    EXPECT_EQ(rule->getEndPoint(), (TwipsPoint{6000, 10}));
    EXPECT_EQ(rule->getLineStyle(), LineStyle::singleLine);
    EXPECT_EQ(rule->getAdornment().borderColour, COLORREF{0x00FF00});
    EXPECT_FALSE(rule->getObjectFormat().visible);
    const std::vector<RDBoxObject*> boxes = objectsOf<RDBoxObject>(reportFooter);
    ASSERT_EQ(boxes.size(), 1u);
    const RDBoxObject* frame = boxes[0];
    EXPECT_FALSE(frame->getObjectFormat().visible);
    EXPECT_EQ(frame->getRect(), (TwipsRect{0, 0, 6000, 500}));
    const RDAdornmentType& frameBorder = frame->getAdornment();
    for (const LineStyle side :
         {frameBorder.leftLineStyle, frameBorder.rightLineStyle, frameBorder.topLineStyle, frameBorder.bottomLineStyle})
        EXPECT_EQ(side, LineStyle::singleLine);
    EXPECT_EQ(frameBorder.fillStyle, FillStyle::none);

    // The bitmap, cut by 95 hundredths of half of what its own size has beyond its control's on each side.
    const std::vector<RDOleObject*> pictures = objectsOf<RDOleObject>(report.section(AreaPairKind::report));
    ASSERT_EQ(pictures.size(), 1u);
    const RDOleObject* logo = pictures[0];
    ASSERT_TRUE(logo->getItem());
    SIZE extent{};
    ASSERT_TRUE(logo->getItem()->getExtent(extent, DVASPECT_CONTENT));
    // 1,000 hundredths of a millimetre are 567 twips, and the 500 rounds to the nearest: an extent
    // of 2,258 gives 1,280.
    const Twips naturalWidth = static_cast<Twips>((extent.cx * 567 + 500) / 1000);
    const Twips naturalHeight = static_cast<Twips>((extent.cy * 567 + 500) / 1000);
    // Without a natural width beyond the control's there would be nothing to cut, and the figures
    // below would prove nothing.
    ASSERT_GT(naturalWidth, 600);
    // Halve first, then take the 95 hundredths, each division dropping its fraction. A natural
    // width of 1,280 gives 680 / 2 = 340 and a cut of 323 on each side.
    EXPECT_EQ(logo->getCropping().cropLeft, (naturalWidth - 600) / 2 * 95 / 100);
    EXPECT_EQ(logo->getCropping().cropRight, (naturalWidth - 600) / 2 * 95 / 100);
    EXPECT_EQ(logo->getCropping().cropTop, (naturalHeight - 400) / 2 * 95 / 100);
    EXPECT_EQ(logo->getCropping().cropBottom, (naturalHeight - 400) / 2 * 95 / 100);
    // The cutting leaves the object exactly as large as the control.
    EXPECT_EQ(logo->getRect(), (TwipsRect{6500, 0, 7100, 400}));
    // A picture in another form leaves a red box.
    const std::vector<RDBoxObject*> standIns = objectsOf<RDBoxObject>(report.section(AreaPairKind::report));
    ASSERT_EQ(standIns.size(), 1u);
    const RDBoxObject* other = standIns[0];
    // A COLORREF has red in its lowest byte, so 255 is full red.
    EXPECT_EQ(other->getAdornment().backColour, COLORREF{255});
    EXPECT_EQ(other->getAdornment().fillStyle, FillStyle::solid);
    EXPECT_EQ(other->getAdornment().topLineStyle, LineStyle::singleLine);
    EXPECT_EQ(other->getAdornment().borderColour, COLORREF{0});

    EXPECT_EQ(logText(), "Included graphic 'Other' in section 'ReportHeader' couldn't be converted.\r\n");
    // However many lines the log has, the user sees one message, which names the log file.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text,
              L"DSR Import found problems. Check log file for details.\n(" + folder.file(L"DataReport1.log") + L")");
    EXPECT_EQ(user.messages[0].caption, applicationName());
}

TEST_F(DataReportImport, WithoutProblemsNothingIsShownAndTheLogSaysSo)
{
    design.sections[0].controls.pop_back();
    ASSERT_OK(import());
    EXPECT_TRUE(user.messages.empty());
    // The line of success ends without \r\n, unlike the lines of problems.
    EXPECT_EQ(logText(), "DSR Import finished successfully.");
    // The picture's temporary file went once the report held the picture.
    wchar_t temporary[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temporary), 0u);
    // The search covers the whole temporary folder, not only names that the import gives, so the
    // test needs a folder that holds no such pictures.
    for (const wchar_t* pattern : {L"*.bmp", L"*.jpg"}) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW((std::wstring(temporary) + pattern).c_str(), &found);
        // The name is filled in only when the search finds a file, and the message is put together
        // only when the check fails, which is the same case.
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << toMultiByte(found.cFileName);
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
    }
}

TEST_F(DataReportImport, AJpegPictureBecomesAnOleObjectOfThatPictureAndOneWithoutItsJfifHeaderABox)
{
    // 30 x 32 pixels at 96 an inch, its top left quarter black and the rest white; the other begins with an Adobe
    // header where the import looks for the JFIF one.
    const std::vector<std::uint8_t> jpeg = readFileBytes(fixturePath(L"pictures\\grey.jpg"));
    const std::vector<std::uint8_t> adobe = readFileBytes(fixturePath(L"pictures\\inks.jpg"));
    ASSERT_GE(jpeg.size(), 4u);
    // Both files are checked first, since the test rests on this difference: after the start
    // marker FF D8 one goes on with FF E0, the other with FF EE.
    ASSERT_EQ(std::vector(jpeg.begin(), jpeg.begin() + 4), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
    ASSERT_GE(adobe.size(), 4u);
    ASSERT_EQ(std::vector(adobe.begin(), adobe.begin() + 4), (std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xEE}));
    DsrControl& photo = design.sections[0].controls[1];
    // The picture's natural size is about 450 by 480 twips, less than the logo's width of 600, so
    // the control is made smaller to leave something to cut: (450 - 200) / 2 = 125 gives 118 at
    // the sides, (480 - 200) / 2 = 140 gives 133 above and below.
    photo.width = 200;
    photo.height = 200;
    photo.picture = "\"DataReport1.dsx\":" + hex(appendCompanionPicture(companion, jpeg));
    design.sections[0].controls[2].picture = "\"DataReport1.dsx\":" + hex(appendCompanionPicture(companion, adobe));
    ASSERT_OK(import());
    EXPECT_EQ(logText(), "Included graphic 'Other' in section 'ReportHeader' couldn't be converted.\r\n");
    EXPECT_EQ(objectsOf<RDBoxObject>(report.section(AreaPairKind::report)).size(), 1u);

    const std::vector<RDOleObject*> pictures = objectsOf<RDOleObject>(report.section(AreaPairKind::report));
    ASSERT_EQ(pictures.size(), 1u);
    RDOleObject& placed = *pictures[0];
    ASSERT_TRUE(placed.getItem());
    SIZE extent{};
    ASSERT_TRUE(placed.getItem()->getExtent(extent, DVASPECT_CONTENT));
    // Hundredths of a millimetre: 30 / 96 and 32 / 96 of 2,540.
    EXPECT_NEAR(extent.cx, 794, 1);
    EXPECT_NEAR(extent.cy, 847, 1);
    const Twips naturalWidth = static_cast<Twips>((extent.cx * 567 + 500) / 1000);
    const Twips naturalHeight = static_cast<Twips>((extent.cy * 567 + 500) / 1000);
    EXPECT_EQ(placed.getCropping().cropLeft, (naturalWidth - 200) / 2 * 95 / 100);
    EXPECT_EQ(placed.getCropping().cropRight, (naturalWidth - 200) / 2 * 95 / 100);
    EXPECT_EQ(placed.getCropping().cropTop, (naturalHeight - 200) / 2 * 95 / 100);
    EXPECT_EQ(placed.getCropping().cropBottom, (naturalHeight - 200) / 2 * 95 / 100);
    EXPECT_EQ(placed.getRect(), (TwipsRect{6500, 0, 6700, 200}));

    // The item holds the decoded picture: drawn at its pixel size, each quarter keeps its grey.
    const TestCanvas canvas;
    // A target of 30 by 32 puts one pixel of the picture on one of the canvas, so the places below
    // can be given in the picture's own pixels.
    ASSERT_TRUE(placed.getItem()->draw(canvas.dc(), {0, 0, 30, 32}, DVASPECT_CONTENT));
    // GDI may hold drawing calls back in a batch; they have to be carried out before the pixels
    // are read.
    GdiFlush();
    // One place in the black quarter and one in the white part, both well away from the border
    // between them, where the compression may blur the grey.
    for (const auto& [x, y, colour] : {std::tuple{3, 3, RGB(0, 0, 0)}, std::tuple{26, 28, RGB(255, 255, 255)}}) {
        const COLORREF drawn = canvas.pixel(x, y);
        // Red, green and blue are compared one by one, with a tolerance of 8 because JPEG doesn't
        // keep exact values.
        for (const int shift : {0, 8, 16})
            EXPECT_NEAR(LOBYTE(drawn >> shift), LOBYTE(colour >> shift), 8)
                << x << ", " << y << ": " << std::hex << drawn;
    }
}

TEST_F(DataReportImport, AGroupingCommandOfThreeFieldsMakesThreeNestedGroupsAndItsFooterTheInnermost)
{
    environment.commands[0].groupingFields = {{"region"}, {"id"}, {"amount"}};
    // The second grouping field needs a column id, which the fixture's command text doesn't
    // select. The cache's own list of fields stays at region and amount.
    cache.commands[0].commandText = L"select id, region, amount from sales order by id";
    ASSERT_OK(import());
    ASSERT_EQ(report->getGroupCount(), 3u);
    const wchar_t* columns[] = {L"Shop_Sales.region", L"Shop_Sales.id", L"Shop_Sales.amount"};
    // Only the innermost group, the one that has the designer's header and footer, is named
    // "group"; those around it are named "field".
    const wchar_t* names[] = {L"field", L"field", L"group"};
    // The file has a single group header, whose height of 320 goes to the innermost group. The
    // outer headers are left at 0.
    const Twips heights[] = {0, 0, 320};
    for (std::uint16_t level = 0; level < 3; ++level) {
        const RDGroupOptions& options = report->getGroupAreaPair(level)->getGroupOptions();
        EXPECT_EQ(options.getConditionField(), &report.column(columns[level])) << level;
        EXPECT_EQ(options.getOthersName(), names[level]) << level;
        EXPECT_EQ(report.section(AreaPairKind::group, true, level).getHeight(), heights[level]) << level;
    }
    EXPECT_EQ(objectsOf<RDFieldObject>(report.section(AreaPairKind::group, true, 2)).size(), 1u);
    EXPECT_EQ(objectsOf<RDFieldObject>(report.section(AreaPairKind::group, false, 2)).size(), 1u);
    EXPECT_EQ(report.section(AreaPairKind::group, false, 2).getHeight(), 300);
    EXPECT_TRUE(objectsOf<RDFieldObject>(report.section(AreaPairKind::group, false, 0)).empty());
}

TEST_F(DataReportImport, ProblemsOfSingleControlsAreLoggedAndTheRestIsBuilt)
{
    // Five ways of being wrong: a text box without a field, one with an unknown field, one on an
    // unknown command, a function without a field and one with an unknown field.
    DsrControl unbound{.kind = 4, .name = "Unbound", .dataMember = "Sales"};
    DsrControl invalid{.kind = 4, .name = "Invalid", .dataMember = "Sales", .dataField = "nosuch"};
    DsrControl elsewhere{.kind = 4, .name = "Elsewhere", .dataMember = "NoCommand", .dataField = "region"};
    DsrControl emptyFunction{.kind = 13, .name = "Empty", .dataMember = "Sales"};
    DsrControl badFunction{.kind = 13, .name = "Bad", .dataMember = "Sales", .dataField = "nosuch"};
    // Takes the GIF picture out, whose line would otherwise stand in the log too.
    design.sections[0].controls.pop_back();
    design.sections[4].controls = {unbound, invalid, elsewhere, emptyFunction, badFunction};
    ASSERT_OK(import());
    // The lines follow the order of the controls. The text box Elsewhere, bound to a command that
    // isn't there, is passed over without one.
    EXPECT_EQ(logText(), "Unbound TextBox 'Unbound' in section 'RegionFooter'.\r\n"
                         "Invalid field Shop_Sales.nosuch in TextBox 'Invalid'  in section 'RegionFooter'.\r\n"
                         "Function 'Empty' has unbound field in section 'RegionFooter'.\r\n"
                         "Function 'Bad'  is invalid in section 'RegionFooter'.\r\n");
    // Each function keeps its field object all the same.
    EXPECT_EQ(objectsOf<RDFieldObject>(report.section(AreaPairKind::group, false, 0)).size(), 2u);
    EXPECT_EQ(user.messages.size(), 1u);
}

TEST_F(DataReportImport, AStopIsLoggedAndLeavesTheReportWithoutTable)
{
    struct Case
    {
        const char* what;
        // Changes one thing in the fixture it is given. The fixture's members have to be public
        // for this: a test class can't reach protected members through a reference to its base.
        std::function<void(DataReportImport&)> damage;
        std::wstring line;
    };
    const std::wstring dsr = folder.file(L"DataReport1.dsr");
    const Case cases[] = {
        {"another class id", [](DataReportImport& t) { t.design.classId = "{78E93846-85FD-11D0-8487-00A0C90DC8AA}"; },
         dsr + L" isn't a Data Report file.\r\n"},
        {"no binding", [](DataReportImport& t) { t.design.bindings.clear(); },
         dsr + L" doesn't have a valid Data Environment.\r\n"},
        {"no companion", [](DataReportImport& t) { t.design.bindings = "\"Missing.dsx\":0000"; },
         L"Missing DataReport DSX File Missing.dsx.\r\n"},
        {"no data environment", [](DataReportImport& t) { t.companion = dataReportCompanion("Gone"); },
         L"Missing DataEnvironment DSR File " + folder.file(L"Gone.dsr") + L".\r\n"},
        {"no cache", [](DataReportImport& t) { t.cache.environmentName = L"Other"; },
         L"Could not access the database from the Data Environment. Check your Data Environment.\r\n"},
        {"no command", [](DataReportImport& t) { t.design.dataMember = "Orders"; },
         L"Could not access the database from the Data Environment. Check your Data Environment.\r\n"},
    };
    for (const Case& test : cases) {
        // Each case gets a report of its own, so the counts of tables and groups below can't come
        // from the case before.
        TestReport fresh;
        fresh->setFieldDatabase(nullptr);
        DataReportImport& self = *this;
        // The copies are taken before the damage and put back at the end of the turn, so each case
        // differs from the complete import in one point only.
        const DsrReport keptDesign = design;
        const std::vector<std::uint8_t> keptCompanion = companion;
        const DesignCacheFile keptCache = cache;
        test.damage(self);
        // Has to follow the damage, which so far is only in memory.
        writeFiles();
        EXPECT_EQ(importDataReportDesign(*fresh.document, nullptr, designPath(), 1), DesignImportError::stopped)
            << test.what;
        // The whole log is compared, so it may hold nothing from the case before: each import
        // starts it anew.
        EXPECT_EQ(logText(), toMultiByte(test.line)) << test.what;
        EXPECT_EQ(fresh->getDatabaseDefinition()->getTableCount(), 0u) << test.what;
        EXPECT_EQ(fresh->getGroupCount(), 0u) << test.what;
        design = keptDesign;
        companion = keptCompanion;
        cache = keptCache;
    }

    // The files on disk are still those of the last case, with its unknown command, since only the
    // structures were put back. The missing cache file is reported all the same, so it is noticed
    // before the command is looked for.
    DeleteFileW(folder.file(L"Shop.DCA").c_str());
    // Calls the importer directly, because import() would write the deleted file again.
    EXPECT_EQ(importDataReportDesign(*report.document, nullptr, designPath(), 1), DesignImportError::stopped);
    EXPECT_EQ(logText(), "Missing DataEnvironment DCA File " + toMultiByte(folder.file(L"Shop.DCA")) + ".\r\n");
    const std::wstring missing = folder.file(L"Missing.dsr");
    EXPECT_EQ(importDataReportDesign(*report.document, nullptr, missing, 1), DesignImportError::stopped);
    // The log takes its name from the file asked for, even when that file can't be opened.
    const std::vector<std::uint8_t> log = readFileBytes(folder.file(L"Missing.log"));
    EXPECT_EQ(std::string(log.begin(), log.end()), "Could not open " + toMultiByte(missing) + "\r\n");
}

TEST_F(DataReportImport, ACommandOnPostgresqlPrintsWhatTheServerGives)
{
    REQUIRE_POSTGRES();
    // The same rows as in the SQLite fixture, so both databases lead to the same twelve lines.
    const PostgresFixture server(R"(
        CREATE TABLE sales(id INTEGER, region TEXT, amount NUMERIC(10,2));
        INSERT INTO sales VALUES (1, 'North', 12.5), (2, 'South', 7.25), (3, 'North', 30), (4, 'East', 10.75),
                                 (5, 'South', 1.5))");
    // MSDASQL is the OLE DB provider for ODBC, hence the data source name; the catalog then picks
    // the database that the fixture made.
    std::wstring connection = L"Provider=MSDASQL.1;";
    appendConnectionItem(connection, L"DSN", PostgresFixture::dataSource());
    appendConnectionItem(connection, L"Initial Catalog", server.database());
    appendConnectionItem(connection, L"User ID", PostgresFixture::user());
    appendConnectionItem(connection, L"Password", PostgresFixture::password());
    cache.connections[0].connectionString = connection;
    ASSERT_OK(import());
    // The server knows to_char itself, so the queries go to it unchanged.
    EXPECT_EQ(textLinesOf(*report.document), expectedLines(server));
}

TEST_F(DataReportImport, InTheFirstWorkingEnvironmentTheHostsDataEnvironmentGivesTheTable)
{
    const Variant components =
        hostComponents({{.name = L"Shop",
                         .connections = {{L"Connection1", L"Provider=SQLite;Data Source=" + data.path()}},
                         .commands = {{.name = L"Sales",
                                       .connectionName = L"Connection1",
                                       .shapeText = L"select region, amount from sales order by id"}}}});
    writeFiles();
    // With the cache file gone, the table can only have come from the host's components.
    DeleteFileW(folder.file(L"Shop.DCA").c_str());
    ASSERT_OK(importDataReportDesign(*report.document, dispatchOf(components), designPath(), 0));
    EXPECT_EQ(textLinesOf(*report.document), expectedLines(SqliteFigures{data}));

    TestReport withoutHost;
    withoutHost->setFieldDatabase(nullptr);
    // Without a host the same call stops, and the log complains of the database, not of the
    // missing cache file, which environment 0 doesn't ask for.
    EXPECT_EQ(importDataReportDesign(*withoutHost.document, nullptr, designPath(), 0), DesignImportError::stopped);
    EXPECT_EQ(logText(), "Could not access the database from the Data Environment. Check your Data Environment.\r\n");
}

TEST(DataReportImportSizes, HundredthsOfAMillimetreAreTwips)
{
    // 2,540 hundredths of a millimetre are an inch, or 1,440 twips; 1,000 are 566.9, which rounds
    // to 567.
    const SIZE twips = twipsFromHundredthsMM({2540, 1000});
    EXPECT_EQ(twips.cx, 1440);
    EXPECT_EQ(twips.cy, 567);
    EXPECT_EQ(twipsFromHundredthsMM({1, -1}).cx, 1); // 0.567 rounds up
    // The path is cut where the extension first stands, here in the folder's name, and everything
    // after that is dropped. The log of such a report therefore lies beside the folder, not in it.
    EXPECT_EQ(designImportLogPath(L"c:\\a.dsr\\b.dsr"), L"c:\\a.log");
}

} // namespace
} // namespace zentyr::test
