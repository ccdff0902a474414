// Writes the designer files of a data report and of its data environment (".dsr", text), the data report's companion
// file (".dsx") and pictures in it, by hand, for the import's tests and the stress driver's seeds. No such file exists
// here: the text below, written from the grammar beside it, is the judge.
//
// A designer file is lines of tokens; "Key = value" assigns, a block runs from "BeginProperty Name [{class id}]" to
// "EndProperty", the whole design from "Begin {class id} Name" to "End", and "Attribute" lines follow it:
//
//     VERSION 5.00
//     Begin {78E93846-85FD-11D0-8487-00A0C90DC8A9} Report
//        Bindings = "Report.dsx":0000          companion file and the offset of its data-environment name
//        DataMember = "Command"                  the command that the report reads
//        LeftMargin = 1440 (TopMargin, RightMargin, BottomMargin)
//        BeginProperty Font {class id} ... EndProperty
//        NumSections = 2
//        SectionCode0 = 1                        1 report header, 2 page header, 3 group header, 4 detail,
//        BeginProperty Section0 {class id}       5 group footer, 7 page footer, 8 report footer
//           Name = "Section1"
//           Object.Height = 400
//           NumControls = 1
//           ItemType0 = 3                        3 label, 4 text box, 5 line, 6 shape, 7 image, 13 function
//           BeginProperty Item0 {class id}
//              Name = "Label1"  Object.Left/Top/Width/Height, Object.Caption, DataMember, DataField, ...
//              BeginProperty Font {class id} Name, Size, Weight, Italic, Underline, Strikethrough EndProperty
//           EndProperty
//        EndProperty
//     End
//     Attribute VB_Name = "Report"
//
// Indexes count from 0 in the data report's file and from 1 in the data environment's:
//
//     Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} Environment
//        NumConnections = 1
//        BeginProperty Connection1
//           ConnectionName = "Connection1"
//           ConnectionSource = "Provider=...;Data Source=..."
//        EndProperty
//        NumRecordsets = 1
//        BeginProperty Recordset1
//           CommandName = "Command1"  CommandText = "select ..."
//           Grouping = True  GroupingName = "Command1_Grouping"  ParentCommandName, RelateToParent
//           NumFields = 2  BeginProperty Field1 Name, Caption, Type, Size EndProperty ...
//           NumGroups = 1  BeginProperty Grouping1 Name ... EndProperty
//        EndProperty
//     End
//
// The companion file (".dsx") holds at a binding's offset: two 32-bit values, one byte n and n bytes of 8-bit text
// (the data-environment name); a picture's binding points at 24 bytes, the picture's length (4) and the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zentyr::test {

struct DsrFont
{
    std::string name = "Arial";
    std::string size = "9.75";
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
};

struct DsrControl
{
    int kind = 3;
    std::string name;
    int left = 0;
    int top = 0;
    int width = 1000;
    int height = 300;
    std::string caption;
    std::string dataMember;
    std::string dataField;
    /// Written only when not negative.
    int borderStyle = -1;
    int backStyle = 0;
    int backColour = -1;
    int borderColour = 0;
    int foreColour = 0;
    int alignment = 0;
    int functionType = 0;
    bool visible = true;
    /// "file":offset, written when not empty.
    std::string picture;
    DsrFont font;
};

struct DsrSection
{
    int code = 4;
    std::string name;
    int height = 300;
    std::vector<DsrControl> controls;
};

struct DsrReport
{
    std::string classId = "{78E93846-85FD-11D0-8487-00A0C90DC8A9}";
    std::string name = "DataReport1";
    /// Written when not empty, as it stands (say "\"DataReport1.dsx\":0000").
    std::string bindings = "\"DataReport1.dsx\":0000";
    std::string dataMember;
    int leftMargin = 1440;
    int topMargin = 1440;
    int rightMargin = 1440;
    int bottomMargin = 1440;
    std::vector<DsrSection> sections;
};

struct DsrField
{
    std::string name;
    int type = 3;
    int size = 4;
};

struct DsrCommand
{
    std::string name;
    std::string text;
    std::string parentName;
    bool grouping = false;
    std::string groupingName;
    std::vector<DsrField> fields;
    std::vector<DsrField> groupingFields;
};

struct DsrConnection
{
    std::string name;
    std::string source;
};

struct DsrEnvironment
{
    std::string name = "DataEnvironment1";
    std::vector<DsrConnection> connections;
    std::vector<DsrCommand> commands;
};

inline std::string dsrQuoted(const std::string& text)
{
    return "\"" + text + "\"";
}

inline void dsrLine(std::string& out, int depth, const std::string& key, const std::string& value)
{
    out += std::string(static_cast<std::size_t>(depth) * 3, ' ') + key;
    out += std::string(key.size() < 16 ? 16 - key.size() : 1, ' ') + "=   " + value + "\r\n";
}

inline void dsrText(std::string& out, int depth, const std::string& text)
{
    out += std::string(static_cast<std::size_t>(depth) * 3, ' ') + text + "\r\n";
}

inline void dsrFont(std::string& out, int depth, const DsrFont& font)
{
    dsrText(out, depth, "BeginProperty Font {0BE35203-8F91-11CE-9DE3-00AA004BB851} ");
    dsrLine(out, depth + 1, "Name", dsrQuoted(font.name));
    dsrLine(out, depth + 1, "Size", font.size);
    dsrLine(out, depth + 1, "Charset", "0");
    dsrLine(out, depth + 1, "Weight", std::to_string(font.weight));
    dsrLine(out, depth + 1, "Underline", font.underline ? "-1  'True" : "0   'False");
    dsrLine(out, depth + 1, "Italic", font.italic ? "-1  'True" : "0   'False");
    dsrLine(out, depth + 1, "Strikethrough", font.strikethrough ? "-1  'True" : "0   'False");
    dsrText(out, depth, "EndProperty");
}

inline std::string dataReportText(const DsrReport& report)
{
    std::string out = "VERSION 5.00\r\n";
    dsrText(out, 0, "Begin " + report.classId + " " + report.name + " ");
    if (!report.bindings.empty())
        dsrLine(out, 1, "Bindings", report.bindings);
    dsrLine(out, 1, "Caption", dsrQuoted(report.name));
    dsrLine(out, 1, "ClientHeight", "8700");
    dsrLine(out, 1, "_ExtentX", "20108");
    dsrLine(out, 1, "_Version", "393216");
    if (!report.dataMember.empty())
        dsrLine(out, 1, "DataMember", dsrQuoted(report.dataMember));
    dsrText(out, 1, "_DesignerVersion=   100682755");
    dsrLine(out, 1, "GridX", "10");
    dsrLine(out, 1, "LeftMargin", std::to_string(report.leftMargin));
    dsrLine(out, 1, "RightMargin", std::to_string(report.rightMargin));
    dsrLine(out, 1, "TopMargin", std::to_string(report.topMargin));
    dsrLine(out, 1, "BottomMargin", std::to_string(report.bottomMargin));
    dsrFont(out, 1, DsrFont{});
    dsrLine(out, 1, "NumSections", std::to_string(report.sections.size()));
    for (std::size_t s = 0; s < report.sections.size(); ++s) {
        const DsrSection& section = report.sections[s];
        const std::string index = std::to_string(s);
        dsrLine(out, 1, "SectionCode" + index, std::to_string(section.code));
        dsrText(out, 1, "BeginProperty Section" + index + " {1C13A8E0-A0B6-11D0-848E-00A0C90DC8A9} ");
        dsrLine(out, 2, "_Version", "393216");
        dsrLine(out, 2, "Name", dsrQuoted(section.name));
        dsrLine(out, 2, "Object.Height", std::to_string(section.height));
        dsrLine(out, 2, "NumControls", std::to_string(section.controls.size()));
        for (std::size_t c = 0; c < section.controls.size(); ++c) {
            const DsrControl& control = section.controls[c];
            const std::string item = std::to_string(c);
            dsrLine(out, 2, "ItemType" + item, std::to_string(control.kind));
            dsrText(out, 2, "BeginProperty Item" + item + " {1C13A8E2-A0B6-11D0-848E-00A0C90DC8A9} ");
            dsrLine(out, 3, "_Version", "393216");
            dsrLine(out, 3, "Name", dsrQuoted(control.name));
            dsrLine(out, 3, "Object.Left", std::to_string(control.left));
            dsrLine(out, 3, "Object.Top", std::to_string(control.top));
            dsrLine(out, 3, "Object.Width", std::to_string(control.width));
            dsrLine(out, 3, "Object.Height", std::to_string(control.height));
            if (control.backColour != -1)
                dsrLine(out, 3, "BackColor", std::to_string(control.backColour));
            dsrLine(out, 3, "BackStyle", std::to_string(control.backStyle));
            dsrLine(out, 3, "BorderColor", std::to_string(control.borderColour));
            if (control.borderStyle >= 0)
                dsrLine(out, 3, "Object.BorderStyle", std::to_string(control.borderStyle));
            dsrLine(out, 3, "ForeColor", std::to_string(control.foreColour));
            if (!control.visible)
                dsrLine(out, 3, "Object.Visible", "0   'False");
            if (!control.dataMember.empty())
                dsrLine(out, 3, "DataMember", dsrQuoted(control.dataMember));
            if (!control.dataField.empty())
                dsrLine(out, 3, "DataField", dsrQuoted(control.dataField));
            if (control.alignment != 0)
                dsrLine(out, 3, "Alignment", std::to_string(control.alignment) + "   'Right Justify");
            if (!control.caption.empty())
                dsrLine(out, 3, "Object.Caption", dsrQuoted(control.caption));
            if (control.functionType != 0)
                dsrLine(out, 3, "FunctionType", std::to_string(control.functionType));
            if (!control.picture.empty())
                dsrLine(out, 3, "Picture", control.picture);
            dsrFont(out, 3, control.font);
            dsrText(out, 2, "EndProperty");
        }
        dsrText(out, 1, "EndProperty");
    }
    dsrText(out, 0, "End");
    dsrText(out, 0, "Attribute VB_Name = " + dsrQuoted(report.name));
    dsrText(out, 0, "Attribute VB_GlobalNameSpace = False");
    dsrText(out, 0, "Attribute VB_Creatable = True");
    dsrText(out, 0, "Attribute VB_PredeclaredId = True");
    dsrText(out, 0, "Attribute VB_Exposed = False");
    return out;
}

inline void dsrFields(std::string& out, const std::string& block, const std::vector<DsrField>& fields)
{
    for (std::size_t f = 0; f < fields.size(); ++f) {
        dsrText(out, 2, "BeginProperty " + block + std::to_string(f + 1));
        dsrLine(out, 3, "Precision", "0");
        dsrLine(out, 3, "Size", std::to_string(fields[f].size));
        dsrLine(out, 3, "Scale", "0");
        dsrLine(out, 3, "Type", std::to_string(fields[f].type));
        dsrLine(out, 3, "Name", dsrQuoted(fields[f].name));
        dsrLine(out, 3, "Caption", dsrQuoted(fields[f].name));
        dsrText(out, 2, "EndProperty");
    }
}

inline std::string dataEnvironmentText(const DsrEnvironment& environment)
{
    std::string out = "VERSION 5.00\r\n";
    dsrText(out, 0, "Begin {C0E45035-5775-11D0-B388-00A0C9055D8E} " + environment.name + " ");
    dsrLine(out, 1, "ClientHeight", "6000");
    dsrLine(out, 1, "FolderFlags", "1");
    dsrLine(out, 1, "TypeLibGuid", "\"{D7133993-3B5A-4667-B63B-749EF16A1840}\"");
    dsrLine(out, 1, "_Version", "393216");
    dsrLine(out, 1, "NumConnections", std::to_string(environment.connections.size()));
    for (std::size_t c = 0; c < environment.connections.size(); ++c) {
        const DsrConnection& connection = environment.connections[c];
        dsrText(out, 1, "BeginProperty Connection" + std::to_string(c + 1));
        dsrLine(out, 2, "ConnectionName", dsrQuoted(connection.name));
        dsrLine(out, 2, "ConnDispId", std::to_string(1001 + c));
        dsrLine(out, 2, "SourceOfData", "3");
        dsrLine(out, 2, "ConnectionSource", dsrQuoted(connection.source));
        dsrLine(out, 2, "Expanded", "-1  'True");
        dsrLine(out, 2, "QuoteChar", "96");
        dsrLine(out, 2, "SeparatorChar", "46");
        dsrText(out, 1, "EndProperty");
    }
    dsrLine(out, 1, "NumRecordsets", std::to_string(environment.commands.size()));
    for (std::size_t c = 0; c < environment.commands.size(); ++c) {
        const DsrCommand& command = environment.commands[c];
        dsrText(out, 1, "BeginProperty Recordset" + std::to_string(c + 1));
        dsrLine(out, 2, "CommandName", dsrQuoted(command.name));
        dsrLine(out, 2, "CommDispId", std::to_string(1002 + c));
        dsrLine(out, 2, "RsDispId", std::to_string(1008 + c));
        dsrLine(out, 2, "CommandText", dsrQuoted(command.text));
        dsrLine(out, 2, "CommandType", "1");
        if (!command.parentName.empty()) {
            dsrLine(out, 2, "RelateToParent", "-1  'True");
            dsrLine(out, 2, "ParentCommandName", dsrQuoted(command.parentName));
        }
        if (command.grouping)
            dsrLine(out, 2, "Grouping", "-1  'True");
        if (!command.groupingName.empty())
            dsrLine(out, 2, "GroupingName", dsrQuoted(command.groupingName));
        dsrLine(out, 2, "IsRSReturning", "-1  'True");
        dsrLine(out, 2, "NumFields", std::to_string(command.fields.size()));
        dsrFields(out, "Field", command.fields);
        dsrLine(out, 2, "NumGroups", std::to_string(command.groupingFields.size()));
        dsrFields(out, "Grouping", command.groupingFields);
        dsrLine(out, 2, "ParamCount", "0");
        dsrLine(out, 2, "RelationCount", "0");
        dsrLine(out, 2, "AggregateCount", "0");
        dsrText(out, 1, "EndProperty");
    }
    dsrText(out, 0, "End");
    dsrText(out, 0, "Attribute VB_Name = " + dsrQuoted(environment.name));
    return out;
}

/// A companion file whose offset 0 names the data environment: two 32-bit values, the name's length (1) and its
/// 8-bit text.
inline std::vector<std::uint8_t> dataReportCompanion(const std::string& environmentName)
{
    std::vector<std::uint8_t> bytes = {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00};
    bytes.push_back(static_cast<std::uint8_t>(environmentName.size()));
    bytes.insert(bytes.end(), environmentName.begin(), environmentName.end());
    return bytes;
}

/// Appends a picture to a companion file, as its binding finds it: 24 bytes not read, the picture's length (4, little
/// endian) and the picture. Gives the offset of the 24 bytes.
inline std::uint32_t appendCompanionPicture(std::vector<std::uint8_t>& companion,
                                            const std::vector<std::uint8_t>& picture)
{
    const auto offset = static_cast<std::uint32_t>(companion.size());
    companion.insert(companion.end(), 24, 0x00);
    const auto length = static_cast<std::uint32_t>(picture.size());
    for (int shift = 0; shift < 32; shift += 8)
        companion.push_back(static_cast<std::uint8_t>(length >> shift));
    companion.insert(companion.end(), picture.begin(), picture.end());
    return offset;
}

} // namespace zentyr::test
