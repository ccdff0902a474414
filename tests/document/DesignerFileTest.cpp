// The designer files of a data report and its data environment, read into their records. The files are written by
// tests/harness/DesignerFiles.h or by hand below; the records must say what the text says.
#include "document/designer/DataEnvironmentDesign.h"
#include "document/designer/DataReportDesign.h"
#include "tests/harness/DesignerFiles.h"
#include "tests/harness/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zentyr::test {
namespace {

// Each test gets a temporary folder of its own. A text is written there as design.dsr, a
// DesignerFileReader is opened on it and the design parses itself from that reader, so a test
// deals with the finished records. Both read helpers use the same file name: a second read in one
// test overwrites the text of the first, whose records have by then been returned by value and no
// longer need the file.
class DesignerFile : public ::testing::Test
{
protected:
    // The bytes of the text go out as they stand, so the test decides where a line ends and
    // whether it ends in a line feed alone or in a carriage return and a line feed. The test of
    // long lines depends on that to the byte.
    std::wstring write(const std::string& text, const wchar_t* name = L"design.dsr")
    {
        const std::wstring path = m_folder.file(name);
        writeFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return path;
    }

    // A failed open is recorded with EXPECT_TRUE because the fatal ASSERT_TRUE can return only
    // from a function without a result. The parse therefore runs even after a failed open.
    DataReportDesign readReport(const std::string& text)
    {
        DesignerFileReader reader;
        EXPECT_TRUE(reader.open(write(text)));
        DataReportDesign design;
        design.parse(reader);
        // Closed before returning, because the next call in the same test writes design.dsr anew.
        reader.close();
        return design;
    }

    // Works as readReport() does with the other kind of design; the reader is set up the same way
    // for both.
    DataEnvironmentDesign readEnvironment(const std::string& text)
    {
        DesignerFileReader reader;
        EXPECT_TRUE(reader.open(write(text)));
        DataEnvironmentDesign design;
        design.parse(reader);
        reader.close();
        return design;
    }

    TempFolder m_folder;
};

// The values differ from field to field, so that two values read into each other's place show up:
// the four margins, for example, are 720, 360, 1080 and 1440. What is not set here is left to the
// defaults of the Dsr records.
DsrReport salesReport()
{
    DsrReport report;
    report.dataMember = "Sales_Grouping";
    report.leftMargin = 720;
    report.topMargin = 360;
    report.rightMargin = 1080;
    report.bottomMargin = 1440;
    DsrControl label{.kind = 3, .name = "Title", .left = 100, .top = 50, .width = 4000, .height = 400};
    label.caption = "Sales by region";
    label.font = {.name = "Times New Roman", .size = "12", .weight = 700, .italic = true};
    DsrControl field{.kind = 4, .name = "Amount", .left = 2000, .width = 1500, .dataMember = "Sales"};
    field.dataField = "amount";
    field.alignment = 1;
    DsrControl line{.kind = 5, .name = "Rule", .top = 280, .width = 6000, .height = 0};
    DsrControl shape{.kind = 6, .name = "Frame", .width = 6000, .height = 500, .borderStyle = 0};
    DsrControl total{.kind = 13, .name = "Total", .left = 2000, .dataMember = "Sales", .dataField = "amount"};
    total.functionType = 4;
    total.visible = false;
    // The controls are copied into the lists, so a change to one of them has to come before this
    // assignment. Their order matters too, since the checks address them by position: the line is
    // control 1 of Detail and the total is control 1 of ReportFooter.
    report.sections = {
        {.code = 1, .name = "ReportHeader", .height = 600, .controls = {label}},
        {.code = 4, .name = "Detail", .height = 300, .controls = {field, line}},
        {.code = 8, .name = "ReportFooter", .height = 500, .controls = {shape, total}},
    };
    return report;
}

// Compares the sixteen bytes as they lie in memory, without a text form or a GUID constant in
// between. The array is taken by reference together with its length, so a list of another length
// does not compile instead of being read past its end.
bool sameBytes(const GUID& guid, const std::uint8_t (&bytes)[16])
{
    return std::memcmp(&guid, bytes, 16) == 0;
}

// The report makes a round trip: dataReportText() writes the records of salesReport() as text, and
// the parse must bring the same values back from it.
TEST_F(DesignerFile, ADataReportIsReadWithItsBindingMarginsSectionsAndControls)
{
    const DataReportDesign design = readReport(dataReportText(salesReport()));

    // The class id's first three groups are stored least significant byte first.
    constexpr std::uint8_t classId[16] = {0x46, 0x38, 0xE9, 0x78, 0xFD, 0x85, 0xD0, 0x11,
                                          0x84, 0x87, 0x00, 0xA0, 0xC9, 0x0D, 0xC8, 0xA9};
    // The bytes are checked on their own first, so that the comparison with the constant on the
    // next line also proves the constant.
    EXPECT_TRUE(sameBytes(design.classId, classId));
    EXPECT_TRUE(IsEqualGUID(design.classId, dataReportDesignerClassId));
    EXPECT_EQ(design.name, L"DataReport1");
    EXPECT_EQ(design.attributes.fileVersion, 5.0);
    EXPECT_TRUE(design.binding.present);
    // The file name of a binding keeps its quotation marks, unlike a caption or the name of a
    // section, which lose theirs.
    EXPECT_EQ(design.binding.fileName, L"\"DataReport1.dsx\"");
    EXPECT_EQ(design.binding.offset, 0u);
    EXPECT_EQ(design.dataMember, L"Sales_Grouping");
    EXPECT_EQ(design.designerVersion, 100682755); // written against its equals sign
    EXPECT_EQ(design.version, 393216);
    EXPECT_EQ(design.extentX, 20108);
    EXPECT_EQ(design.clientWidth, 6765); // not in the file: its default
    EXPECT_EQ(design.leftMargin, 720);
    EXPECT_EQ(design.topMargin, 360);
    EXPECT_EQ(design.rightMargin, 1080);
    EXPECT_EQ(design.bottomMargin, 1440);
    EXPECT_EQ(design.font.size, 9.75);
    // The attribute lines follow "End", which ends the reading.
    EXPECT_EQ(design.attributes.moduleName, L"");

    // The loop and the controls below index into the sections, so a wrong number of them has to
    // stop the test here.
    ASSERT_EQ(design.sectionCount, 3);
    ASSERT_EQ(design.sections.size(), 3u);
    const int codes[] = {1, 4, 8};
    const wchar_t* names[] = {L"ReportHeader", L"Detail", L"ReportFooter"};
    const int heights[] = {600, 300, 500};
    for (std::size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(design.sections[s].sectionCode, codes[s]);
        EXPECT_EQ(design.sections[s].name, names[s]);
        EXPECT_EQ(design.sections[s].height, heights[s]);
        EXPECT_EQ(design.sections[s].version, 393216);
    }

    // at() throws when the section holds no such control, which fails the test; an index out of
    // range would be undefined behaviour.
    const DataReportControl& label = design.sections[0].controls.at(0);
    EXPECT_EQ(label.kind, 3);
    EXPECT_EQ(label.name, L"Title");
    EXPECT_EQ(label.caption, L"Sales by region");
    EXPECT_EQ(label.left, 100);
    EXPECT_EQ(label.top, 50);
    EXPECT_EQ(label.width, 4000);
    EXPECT_EQ(label.height, 400);
    EXPECT_EQ(label.backColour, -1);
    EXPECT_EQ(label.font.name, L"Times New Roman");
    EXPECT_EQ(label.font.size, 12.0);
    EXPECT_EQ(label.font.weight, 700);
    EXPECT_TRUE(label.font.italic);
    // salesReport() sets neither the underline nor the visibility of the label. The total at the
    // end is the one control that it hides.
    EXPECT_FALSE(label.font.underline);
    EXPECT_TRUE(label.visible);

    const DataReportControl& field = design.sections[1].controls.at(0);
    EXPECT_EQ(field.kind, 4);
    EXPECT_EQ(field.dataMember, L"Sales");
    EXPECT_EQ(field.dataField, L"amount");
    EXPECT_EQ(field.alignment, 1); // a trailing comment is ignored
    EXPECT_EQ(field.borderStyle, 0);
    // A line starts with a single border; a shape's own line says none.
    EXPECT_EQ(design.sections[1].controls.at(1).borderStyle, 1);
    EXPECT_EQ(design.sections[2].controls.at(0).kind, 6);
    EXPECT_EQ(design.sections[2].controls.at(0).borderStyle, 0);
    const DataReportControl& total = design.sections[2].controls.at(1);
    EXPECT_EQ(total.kind, 13);
    EXPECT_EQ(total.functionType, 4);
    EXPECT_FALSE(total.visible);
}

// One text holds a line for each form of a value, good and bad. A bad one does not stop the parse:
// it gives zero, a cut value or the default, and the lines after it are read as usual.
TEST_F(DesignerFile, ValuesAreReadInTheirForms)
{
    const DataReportDesign design = readReport("Begin \"{78E93846-85FD-11D0-8487-00A0C90DC8A9}\" R\n"
                                               "   Caption = \"Three    spaced\t\twords\"  'comment\n"
                                               "   ClientHeight=   8000\n"
                                               "   ClientLeft=9999\n"
                                               "   ClientTop = &H80000005&\n"
                                               "   ClientWidth = abc\n"
                                               "   StartUpPosition = 70000\n"
                                               "   DataMember = \"\"\n"
                                               "   Bindings = \"C:\\Designs\\R.dsx\":01A0\n"
                                               "   GridX\n"
                                               "   BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851}\n"
                                               "      Name = Courier\n"
                                               "      Size = 10.5\n"
                                               "      Underline = 0   'False\n"
                                               "      Italic = -1   'True\n"
                                               "      Strikethrough = tRUE\n"
                                               "   EndProperty\n"
                                               "End\n");
    EXPECT_TRUE(IsEqualGUID(design.classId, dataReportDesignerClassId)); // quotes removed
    // The run of four spaces and the run of two tabs each come back as one space, and the comment
    // after the closing quotation mark is gone.
    EXPECT_EQ(design.caption, L"Three spaced words");
    // The equals sign may stand against its key as long as the value is a token of its own.
    EXPECT_EQ(design.clientHeight, 8000);
    // A key, its equals sign and its value in one token lose the value.
    EXPECT_EQ(design.clientLeft, 1560);
    EXPECT_EQ(design.clientTop, 0); // decimal only
    // A value that is there but is no number gives 0, not the default of 6765 that stays when the
    // line is absent.
    EXPECT_EQ(design.clientWidth, 0);
    // The value is narrowed to sixteen bits and not held at the limit: 70000 - 65536 leaves 4464.
    EXPECT_EQ(design.startUpPosition, static_cast<std::int16_t>(70000));
    EXPECT_EQ(design.dataMember, L"");
    // A drive's colon inside the quotes cuts the name there.
    EXPECT_EQ(design.binding.fileName, L"\"C");
    // The 01A0 after the second colon has no effect; read as an offset it would give 416.
    EXPECT_EQ(design.binding.offset, 0u);
    EXPECT_EQ(design.gridX, 10); // no value: the default stays
    EXPECT_EQ(design.font.name, L"Courier");
    EXPECT_EQ(design.font.size, 10.5);
    // The three flags show the forms of a truth value: 0 and -1, each with a comment behind it,
    // and the word itself in mixed case.
    EXPECT_FALSE(design.font.underline);
    EXPECT_TRUE(design.font.italic);
    EXPECT_TRUE(design.font.strikethrough);

    // The offset after the colon is hexadecimal and may be written in small letters: ff is 255.
    // The class id {x} is no GUID, yet the lines after it are still read.
    const DataReportDesign other = readReport("Begin {x} R\n   Bindings = R.dsx:ff\nEnd\n");
    EXPECT_EQ(other.binding.fileName, L"R.dsx");
    EXPECT_EQ(other.binding.offset, 0xFFu);
    // The binding counts as present even without a colon; its offset is then the constant
    // noOffset.
    const DataReportDesign bare = readReport("Begin {x} R\n   Bindings = R.dsx\nEnd\n");
    EXPECT_TRUE(bare.binding.present);
    EXPECT_EQ(bare.binding.offset, DesignFileBinding::noOffset);
}

TEST_F(DesignerFile, ABlankLineEndsItsBlockAndIndexesOutsideTheArraysAreDropped)
{
    // The arrays are made when their counts are read, so NumSections = 2 admits the indexes 0 and
    // 1 from that line on. The code for 0, which comes too early, the code for 7 and the block of
    // Section9 are lost without an error. NumControls works the same way inside a section: of the
    // lines for items 0 and 5, those for 0 are kept.
    const DataReportDesign design = readReport("Begin {78E93846-85FD-11D0-8487-00A0C90DC8A9} R\n"
                                               "   SectionCode0 = 4\n" // before its count: dropped
                                               "   NumSections = 2\n"
                                               "   SectionCode1 = 8\n"
                                               "   SectionCode7 = 3\n"
                                               "   BeginProperty Section0 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "      Name = \"First\"\n"
                                               "      NumControls = 2\n"
                                               "      ItemType0 = 3\n"
                                               "      ItemType5 = 6\n"
                                               "      BeginProperty Item5 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "         Name = \"Outside\"\n"
                                               "      EndProperty\n"
                                               "      BeginProperty Item0 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "         Name = \"Label\"\n"
                                               "      EndProperty\n"
                                               "\n"
                                               "      ItemType1 = 6\n"
                                               "      BeginProperty Item1 {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "         Name = \"Late\"\n"
                                               "      EndProperty\n"
                                               "   EndProperty\n"
                                               "   BeginProperty Section1 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "      Name = \"Second\"\n"
                                               "      NumControls = 2000000000\n"
                                               "   EndProperty\n"
                                               "   BeginProperty Section9 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}\n"
                                               "      Name = \"Ninth\"\n"
                                               "   EndProperty\n"
                                               "End\n");
    // Two sections, as the count says, though the text has three section blocks.
    ASSERT_EQ(design.sections.size(), 2u);
    // The dropped line leaves the code at its starting value, while the block of the same section
    // is still read into this record.
    EXPECT_EQ(design.sections[0].sectionCode, 0);
    EXPECT_EQ(design.sections[1].sectionCode, 8);
    EXPECT_EQ(design.sections[0].name, L"First");
    // The size comes from NumControls and not from the blocks, so the second control exists
    // although its own lines never reached it.
    ASSERT_EQ(design.sections[0].controls.size(), 2u);
    EXPECT_EQ(design.sections[0].controls[0].name, L"Label");
    EXPECT_EQ(design.sections[0].controls[0].kind, 3);
    // The blank line ended the section's block: the rest of its lines were read at the report's level.
    EXPECT_EQ(design.sections[0].controls[1].kind, 0);
    EXPECT_EQ(design.sections[0].controls[1].name, L"");
    // The EndProperty left over from Section0 after the blank line does not end the report:
    // Section1 is still found and read.
    EXPECT_EQ(design.sections[1].name, L"Second");
    // A count that no file could fill makes no array; the count stays as read.
    EXPECT_EQ(design.sections[1].controlCount, 2000000000);
    EXPECT_TRUE(design.sections[1].controls.empty());
}

// A line longer than the reader takes at once is cut there, and its rest is read as the following line: here a data
// member. A rest of blanks, or the line feed alone after a line of exactly that length, is no line: it does not end
// the section's block as a blank line does, so the height after it is still the section's.
TEST_F(DesignerFile, TheRestOfALongLineIsReadAsTheFollowingLine)
{
    // Start and filler together have exactly maxLineBytes bytes, so the cut falls just behind the
    // filler. The DataMember text that follows on the same line is then the beginning of the next
    // piece.
    const std::string start = "   Caption = \"";
    const std::string filler(maxLineBytes - start.size(), 'x');
    const std::string name = "      Name = \"";
    // Fills its piece to the last byte as well, so that the blanks and the line end behind it are
    // left as a rest of their own.
    const std::string longName(maxLineBytes - name.size(), 'n');
    // One byte shorter, to leave room for the closing quotation mark: the key, this name and the
    // mark make up maxLineBytes, and just the line feed is left over.
    const std::string exactName(maxLineBytes - name.size() - 1, 'e');
    const std::string section = "   BeginProperty Section0 {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9}\n";
    std::string second = section;
    // The first 0 in the line is the index of Section0; the zeros of the id come after it and stay
    // as they are.
    second.replace(second.find('0'), 1, "1");
    const std::string text = "Begin {78E93846-85FD-11D0-8487-00A0C90DC8A9} R\n"
                             "   NumSections = 2\n"
                             "   SectionCode0 = 4\n" +
                             start + filler + "DataMember = \"Tail\"\n" + section + name + longName +
                             "   \r\n"
                             "      Object.Height = 500\n"
                             "   EndProperty\n" +
                             second + name + exactName + "\"\n" +
                             "      Object.Height = 600\n"
                             "   EndProperty\n"
                             "End\n";
    const DataReportDesign design = readReport(text);
    // The piece has no closing quotation mark, so the opening one is not taken off and stays as
    // part of the caption.
    EXPECT_EQ(design.caption, L"\"" + std::wstring(filler.begin(), filler.end())) << "the line as far as it was cut";
    EXPECT_EQ(design.dataMember, L"Tail");
    ASSERT_EQ(design.sections.size(), 2u);
    EXPECT_EQ(design.sections[0].sectionCode, 4);
    EXPECT_EQ(design.sections[0].name, L"\"" + std::wstring(longName.begin(), longName.end()));
    EXPECT_EQ(design.sections[0].height, 500) << "read in the section's block";
    // Here both quotation marks lie within the piece, so they are removed as usual.
    EXPECT_EQ(design.sections[1].name, std::wstring(exactName.begin(), exactName.end()));
    EXPECT_EQ(design.sections[1].height, 600) << "read in the section's block";
}

TEST_F(DesignerFile, ADataEnvironmentIsReadWithItsConnectionsCommandsAndTheirFields)
{
    DsrEnvironment environment{.name = "Shop"};
    environment.connections = {{"Connection1", "Provider=MSDASQL.1;Data Source=shop"}, {"Other", "DSN=other"}};
    // Sales names Regions as its parent and is also grouped, by two fields that are listed apart
    // from its own. The group levels and table names checked at the end follow from these
    // relations.
    environment.commands = {
        {.name = "Regions", .text = "select * from regions", .fields = {{"region"}, {"manager", 200, 50}}},
        {.name = "Sales",
         .text = "select   region, amount from sales",
         .parentName = "Regions",
         .grouping = true,
         .groupingName = "Sales_Grouping",
         .fields = {{"region"}, {"amount", 5, 8}},
         .groupingFields = {{"region"}, {"year"}}},
    };
    // The search for the final End relies on the line ends of dataEnvironmentText(), a carriage
    // return and a line feed. An EndProperty line does not match, because its End is followed by
    // another letter. The blocks of the commands are numbered from 1, unlike the sections of a
    // report, so with two commands both 0 and 3 lie outside.
    std::string text = dataEnvironmentText(environment);
    // A block of index 0 and one past the count are dropped.
    text.insert(text.find("End\r\n"),
                "   BeginProperty Recordset0\r\n      CommandName = \"Zero\"\r\n   EndProperty\r\n"
                "   BeginProperty Recordset3\r\n      CommandName = \"Three\"\r\n   EndProperty\r\n");
    const DataEnvironmentDesign design = readEnvironment(text);

    EXPECT_EQ(design.name, L"Shop");
    EXPECT_EQ(design.folderFlags, 1);
    constexpr std::uint8_t typeLibrary[16] = {0x93, 0x39, 0x13, 0xD7, 0x5A, 0x3B, 0x67, 0x46,
                                              0xB6, 0x3B, 0x74, 0x9E, 0xF1, 0x6A, 0x18, 0x40};
    EXPECT_TRUE(sameBytes(design.typeLibraryId, typeLibrary));
    ASSERT_EQ(design.connections.size(), 2u);
    EXPECT_EQ(design.connections[0].name, L"Connection1");
    // The value has equals signs and a blank of its own, and they survive: what counts is the
    // equals sign behind the key.
    EXPECT_EQ(design.connections[0].connectionSource, L"Provider=MSDASQL.1;Data Source=shop");
    EXPECT_EQ(design.connections[0].dispatchId, 1001);
    EXPECT_EQ(design.connections[0].quoteCharacter, 96);
    EXPECT_TRUE(design.connections[0].expanded);
    EXPECT_EQ(design.connections[1].connectionSource, L"DSN=other");

    ASSERT_EQ(design.commands.size(), 2u);
    // A reference to the element itself and not a copy, because the group levels below are
    // compared by address with the commands inside the design.
    const DesignCommand& regions = design.commands[0];
    EXPECT_EQ(regions.name, L"Regions");
    EXPECT_EQ(regions.commandType, 1);
    EXPECT_FALSE(regions.grouping);
    ASSERT_EQ(regions.fields.size(), 2u);
    EXPECT_EQ(regions.fields[1].name, L"manager");
    EXPECT_EQ(regions.fields[1].type, 200);
    EXPECT_EQ(regions.fields[1].size, 50);
    const DesignCommand& sales = design.commands[1];
    // The three blanks after the first word come back as one, as they do in a caption.
    EXPECT_EQ(sales.commandText, L"select region, amount from sales");
    EXPECT_EQ(sales.parentCommandName, L"Regions");
    EXPECT_TRUE(sales.relateToParent);
    EXPECT_TRUE(sales.grouping);
    EXPECT_EQ(sales.groupingName, L"Sales_Grouping");
    // The two grouping fields are kept apart from the command's own fields, and each of them makes
    // a level of its own below.
    ASSERT_EQ(sales.groupingFields.size(), 2u);
    EXPECT_EQ(sales.groupingFields[1].name, L"year");
    EXPECT_EQ(sales.parameterCount, 0);
    EXPECT_TRUE(sales.parameters.empty());

    // The groups: Regions by its first field, then one level for each of the grouped command's grouping fields, then
    // the grouped command itself.
    EXPECT_EQ(design.getGroupLevel(0).command, &regions);
    EXPECT_FALSE(design.getGroupLevel(0).grouping);
    // One level for Regions, two for the grouping by region and year and one for Sales itself make
    // four, numbered 0 to 3.
    EXPECT_EQ(design.getGroupLevel(1).command, &sales);
    EXPECT_TRUE(design.getGroupLevel(1).grouping);
    EXPECT_TRUE(design.getGroupLevel(2).grouping);
    EXPECT_EQ(design.getGroupLevel(3).command, &sales);
    EXPECT_FALSE(design.getGroupLevel(3).grouping);
    // An index past the last level is allowed and is answered with a level that has no command, so
    // a caller can count up until it meets one.
    EXPECT_EQ(design.getGroupLevel(4).command, nullptr);

    // A binding is looked up both among the names of the groupings and among those of the
    // commands. The table is named after the environment and the command, so Sales_Grouping leads
    // to Shop_Sales and not to a table named after the grouping.
    std::wstring table;
    EXPECT_TRUE(design.resolveDataBinding(L"Sales_Grouping", table));
    EXPECT_EQ(table, L"Shop_Sales");
    EXPECT_TRUE(design.resolveDataBinding(L"Regions", table));
    EXPECT_EQ(table, L"Shop_Regions");
    // The lookup distinguishes capital from small letters, so this name finds nothing although
    // Regions exists.
    EXPECT_FALSE(design.resolveDataBinding(L"regions", table));
}

TEST_F(DesignerFile, AMissingFileDoesNotOpenAndAnEmptyOneLeavesTheDefaults)
{
    DesignerFileReader reader;
    EXPECT_FALSE(reader.open(m_folder.file(L"missing.dsr")));
    // A file without a single byte still opens, which readReport() checks. The parse then finds no
    // Begin line and leaves the design as it was constructed.
    const DataReportDesign empty = readReport("");
    EXPECT_EQ(empty.reportWidth, 7500);
    EXPECT_TRUE(empty.sections.empty());
    EXPECT_FALSE(empty.binding.present);
}

} // namespace
} // namespace zentyr::test
