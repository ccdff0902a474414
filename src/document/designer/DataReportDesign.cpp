/*
 * Reads the text of a data report designer into a report record that holds sections, which in turn
 * hold controls. Assignment lines go through one key table per record type, and nested blocks go
 * to the entry whose number they carry. Some facts about an entry stand outside its own block: the
 * report gives each section its code, and the section gives each control its kind. Counts have to
 * come before the numbered lines and blocks, since these only fill entries that already exist.
 */
#include "document/designer/DataReportDesign.h"

namespace zentyr {

namespace {

using Control = DataReportControl;
using Reader = DesignerFileReader;

// One table serves every kind of control, so a control simply keeps the defaults of the keys its
// kind doesn't use. The kind itself isn't here, because it is read from the section's ItemType
// lines. The Object. prefix is part of a key and has to stay. Picture goes to the picture member,
// which reads its own value.
constexpr DesignKey<Control> controlKeys[] = {
    {L"_Version", [](Reader& r, Control& c) { r.readIntegerValue(c.version); }},
    {L"Name", [](Reader& r, Control& c) { r.readStringValue(c.name); }},
    {L"Object.Left", [](Reader& r, Control& c) { r.readIntegerValue(c.left); }},
    {L"Object.Top", [](Reader& r, Control& c) { r.readIntegerValue(c.top); }},
    {L"Object.Width", [](Reader& r, Control& c) { r.readIntegerValue(c.width); }},
    {L"Object.Height", [](Reader& r, Control& c) { r.readIntegerValue(c.height); }},
    {L"BackColor", [](Reader& r, Control& c) { r.readIntegerValue(c.backColour); }},
    {L"BackStyle", [](Reader& r, Control& c) { r.readIntegerValue(c.backStyle); }},
    {L"BorderColor", [](Reader& r, Control& c) { r.readIntegerValue(c.borderColour); }},
    {L"Object.BorderStyle", [](Reader& r, Control& c) { r.readIntegerValue(c.borderStyle); }},
    {L"ForeColor", [](Reader& r, Control& c) { r.readIntegerValue(c.foreColour); }},
    {L"CanGrow", [](Reader& r, Control& c) { r.readBooleanValue(c.canGrow); }},
    {L"Object.Visible", [](Reader& r, Control& c) { r.readBooleanValue(c.visible); }},
    {L"DataMember", [](Reader& r, Control& c) { r.readStringValue(c.dataMember); }},
    {L"DataField", [](Reader& r, Control& c) { r.readStringValue(c.dataField); }},
    {L"Alignment", [](Reader& r, Control& c) { r.readIntegerValue(c.alignment); }},
    {L"RightToLeft", [](Reader& r, Control& c) { r.readBooleanValue(c.rightToLeft); }},
    {L"Object.Caption", [](Reader& r, Control& c) { r.readStringValue(c.caption); }},
    {L"FunctionType", [](Reader& r, Control& c) { r.readIntegerValue(c.functionType); }},
    {L"Picture", [](Reader& r, Control& c) { c.picture.read(r); }},
    {L"PictureAlignment", [](Reader& r, Control& c) { r.readIntegerValue(c.pictureAlignment); }},
    {L"SizeMode", [](Reader& r, Control& c) { r.readIntegerValue(c.sizeMode); }},
    {L"Shape", [](Reader& r, Control& c) { r.readIntegerValue(c.shape); }},
    {L"Slant", [](Reader& r, Control& c) { r.readIntegerValue(c.slant); }},
};

// The section's code is missing here because it comes from a SectionCode line of the report, not
// from the section's block.
constexpr DesignKey<DataReportSection> sectionKeys[] = {
    {L"_Version", [](Reader& r, DataReportSection& s) { r.readIntegerValue(s.version); }},
    {L"Name", [](Reader& r, DataReportSection& s) { r.readStringValue(s.name); }},
    {L"Object.Height", [](Reader& r, DataReportSection& s) { r.readIntegerValue(s.height); }},
    {L"NumControls",
     [](Reader& r, DataReportSection& s) {
         // Makes the controls that both the ItemType lines and the Item blocks look up; with none
         // made, both find no entry.
         if (r.readIntegerValue(s.controlCount))
             makeDesignEntries(r, s.controlCount, s.controls);
     }},
};

// Bindings is handed to its own record, while the other keys store a plain value or make the
// sections. StartUpPosition is the one 16-bit value among them.
constexpr DesignKey<DataReportDesign> reportKeys[] = {
    {L"Bindings", [](Reader& r, DataReportDesign& d) { d.binding.read(r); }},
    {L"Caption", [](Reader& r, DataReportDesign& d) { r.readStringValue(d.caption); }},
    {L"ClientHeight", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.clientHeight); }},
    {L"ClientLeft", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.clientLeft); }},
    {L"ClientTop", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.clientTop); }},
    {L"ClientWidth", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.clientWidth); }},
    {L"StartUpPosition", [](Reader& r, DataReportDesign& d) { r.readShortValue(d.startUpPosition); }},
    {L"_ExtentX", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.extentX); }},
    {L"_ExtentY", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.extentY); }},
    {L"_Version", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.version); }},
    {L"_DesignerVersion", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.designerVersion); }},
    {L"ReportWidth", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.reportWidth); }},
    {L"GridX", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.gridX); }},
    {L"GridY", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.gridY); }},
    {L"TopMargin", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.topMargin); }},
    {L"LeftMargin", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.leftMargin); }},
    {L"BottomMargin", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.bottomMargin); }},
    {L"RightMargin", [](Reader& r, DataReportDesign& d) { r.readIntegerValue(d.rightMargin); }},
    {L"DataMember", [](Reader& r, DataReportDesign& d) { r.readStringValue(d.dataMember); }},
    {L"NumSections",
     [](Reader& r, DataReportDesign& d) {
         // Has to come before the SectionCode lines and the Section blocks, which don't add
         // sections themselves.
         if (r.readIntegerValue(d.sectionCount))
             makeDesignEntries(r, d.sectionCount, d.sections);
     }},
};

// The data report's indexes count from 0.
constexpr std::int32_t firstIndex = 0;

} // namespace

void DataReportControl::parse(DesignerFileReader& reader)
{
    std::wstring first;
    std::wstring block;
    // Fonts and data formats are nested blocks that read their own EndProperty, so the one that
    // stops this loop is the control's.
    while (reader.readLine(first) && first != L"EndProperty") {
        if (reader.isAssignment()) {
            readDesignKey<Control>(reader, *this, controlKeys, first);
        } else if (first == L"BeginProperty" && reader.readToken(block)) {
            if (block == L"Font") {
                // The class id stands on the BeginProperty line behind the block's name, so it has
                // to be read before font.parse moves on to the following lines.
                reader.readGuid(font.classId);
                font.parse(reader);
            } else if (block == L"DataFormat") {
                reader.readGuid(dataFormat.classId);
                dataFormat.parse(reader);
            }
        }
    }
}

void DataReportSection::parse(DesignerFileReader& reader)
{
    std::wstring first;
    std::int16_t index = 0;
    while (reader.readLine(first) && first != L"EndProperty") {
        if (reader.isAssignment()) {
            // The fixed keys are tried first. A numbered key such as ItemType0 isn't in the table,
            // so it falls through to the match below, which needs the reader still at the key.
            if (readDesignKey<DataReportSection>(reader, *this, sectionKeys, first))
                continue;
            if (reader.matchIndexedName(L"ItemType", index)) {
                // ItemType0 belongs to controls[0]. The result is null when the number lies
                // outside the array.
                DataReportControl* control = designEntry(controls, index, firstIndex);
                std::int32_t kind = 0;
                // The value is read even when there is no control for it; either failure leaves
                // the section's controls as they were.
                if (!reader.readIntegerValue(kind) || !control)
                    continue;
                // An ItemType line has to come before the Item block of its control: the border
                // style set below would otherwise replace the one read from the block.
                control->kind = kind;
                // Lines and shapes start with a single border; the control's block may say otherwise.
                if (kind == static_cast<std::int32_t>(DataReportControlKind::line) ||
                    kind == static_cast<std::int32_t>(DataReportControlKind::shape))
                    control->borderStyle = 1;
            }
        } else if (first == L"BeginProperty" && reader.advance() && reader.matchIndexedName(L"Item", index)) {
            // Takes the class id and the lines of an item outside the array, so that the item's
            // EndProperty isn't mistaken for the end of the section.
            DataReportControl dropped;
            DataReportControl* control = designEntry(controls, index, firstIndex);
            DataReportControl& target = control ? *control : dropped;
            // Read before parse, whose first readLine leaves the BeginProperty line and with it
            // the class id.
            reader.readGuid(target.classId);
            target.parse(reader);
        }
    }
}

void DataReportDesign::parse(DesignerFileReader& reader)
{
    std::int16_t index = 0;
    const auto assignment = [&](std::wstring_view key) {
        // A key that the table takes ends here, as does one that is neither in the table nor a
        // numbered SectionCode.
        if (readDesignKey<DataReportDesign>(reader, *this, reportKeys, key) ||
            !reader.matchIndexedName(L"SectionCode", index))
            return;
        std::int32_t code = 0;
        // A line SectionCode2 = 5 sets the code of sections[2] to 5, provided NumSections made at
        // least three sections. Otherwise the value is read and dropped.
        DataReportSection* section = designEntry(sections, index, firstIndex);
        if (reader.readIntegerValue(code) && section)
            section->sectionCode = code;
    };
    const auto block = [&] {
        // The reader stands at the block's name, and Font is compared as a whole word because a
        // report has one font without a number.
        if (reader.current() == L"Font") {
            reader.readGuid(font.classId);
            font.parse(reader);
        } else if (reader.matchIndexedName(L"Section", index)) {
            // Takes a section outside the array together with its controls, so that the reader
            // still ends up behind the whole block.
            DataReportSection dropped;
            DataReportSection* section = designEntry(sections, index, firstIndex);
            DataReportSection& target = section ? *section : dropped;
            reader.readGuid(target.classId);
            target.parse(reader);
        }
    };
    // parseDesign runs the loop over the lines and uses the two lambdas for what is particular to
    // a report. They share index, which each of them reads only right after its own match.
    parseDesign(reader, classId, name, attributes, assignment, block);
}

} // namespace zentyr
