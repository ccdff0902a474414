/*
 * Builds a report from a data report's designer file and the data environment behind it. One
 * DataReportImport object serves one call: it parses both designs, adds the command's table, sets
 * the margins, then converts the sections in the order of the file. The table must come before the
 * sections, because groups and text boxes look up its fields through the field manager. The
 * sections share a group counter that headers raise and footers lower, so their order decides
 * which group a footer closes. A stop is logged or returned as a status, while a section without a
 * target is passed over and the import goes on.
 */
#include "document/designer/DataReportImport.h"

#include "database/DBDatabaseDefinition.h"
#include "database/environment/DataEnvironmentFileReader.h"
#include "database/environment/DataEnvironmentTables.h"
#include "document/RDReportDocument.h"
#include "document/designer/DataEnvironmentDesign.h"
#include "document/designer/DataReportDesign.h"
#include "document/designer/DesignImportLog.h"
#include "document/designer/DesignImportMessages.h"
#include "fields/RDDatabaseFieldDefinition.h"
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "framework/WaitCursor.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/groups/RDGroupAreaPair.h"
#include "model/groups/RDGroupOptions.h"
#include "model/objects/RDBoxObject.h"
#include "model/objects/RDLineObject.h"
#include "model/objects/field/RDFieldObject.h"
#include "model/objects/picture/RDOleItem.h"
#include "model/objects/picture/RDOleObject.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "support/strings/CSCharFormat.h"

#include <array>
#include <cstdio>

namespace zentyr {

namespace {

namespace Text = DesignImportText;

constexpr wchar_t groupingSuffix[] = L"_Grouping";
/// The names that the import gives the others of its groups: "group" marks the last group of a level, which a group
/// footer closes, and "field" each group before it.
constexpr wchar_t levelGroupName[] = L"group";
constexpr wchar_t fieldGroupName[] = L"field";
// In twips, so one point. Lines and boxes both take it, as the design record of a control carries
// no line width of its own.
constexpr Twips drawingLineWidth = 20;
/// A picture that could not be converted leaves a box of this back colour in its place.
constexpr COLORREF standInBackColour = 255;
// The "backStyle" that fills an object's background; finishObject takes any other value as no
// fill.
constexpr std::int32_t opaqueBackStyle = 1;
// An inch has 1440 twips and 72 points, which makes 20 twips to a point: a font of 10 points gets
// the size 200.
constexpr std::int32_t twipsPerPointOfFont = 1440 / 72;
/// Of the difference between a picture's size and its control's, this share (in hundredths) is cut off each side.
constexpr int croppedShare = 95;

// The number from the designer file is cast to this type without a range check. That is well
// defined because the underlying type is fixed, and a number with no enumerator, such as 6,
// matches no target, so its section is dropped.
enum class DesignSectionCode : std::int32_t {
    reportHeader = 1,
    pageHeader = 2,
    groupHeader = 3,
    detail = 4,
    groupFooter = 5,
    pageFooter = 7,
    reportFooter = 8,
};

// Ties a section code to the report area that takes its contents; "header" picks the first or the
// second section kind of the area pair.
struct SectionTarget
{
    DesignSectionCode code;
    AreaPairKind kind;
    bool header;
};

// The group codes 3 and 5 have no row here, since their target depends on how many groups exist at
// that moment; groupHeaderTarget and groupFooterTarget work it out.
constexpr SectionTarget plainTargets[] = {
    {DesignSectionCode::reportHeader, AreaPairKind::report, true},
    {DesignSectionCode::pageHeader, AreaPairKind::page, true},
    {DesignSectionCode::detail, AreaPairKind::detail, true},
    {DesignSectionCode::pageFooter, AreaPairKind::page, false},
    {DesignSectionCode::reportFooter, AreaPairKind::report, false},
};

/// "Alignment" 0, 1 and 2; any other value is taken as 0.
HorizontalAlignment alignmentOf(std::int32_t alignment)
{
    // The order is left, right, centred: 1 means right and 2 means centred, so the array must not
    // be sorted into the visual order.
    constexpr HorizontalAlignment alignments[] = {HorizontalAlignment::left, HorizontalAlignment::right,
                                                  HorizontalAlignment::centred};
    return alignment >= 0 && alignment < 3 ? alignments[alignment] : HorizontalAlignment::left;
}

/// "Object.BorderStyle" 0 to 5; any other value draws no line.
LineStyle lineStyleOf(std::int32_t borderStyle)
{
    // Values 4 and 5 fall back on the styles of 2 and 3, dashed and dotted.
    constexpr LineStyle styles[] = {LineStyle::noLine,     LineStyle::singleLine, LineStyle::dashedLine,
                                    LineStyle::dottedLine, LineStyle::dashedLine, LineStyle::dottedLine};
    return borderStyle >= 0 && borderStyle < 6 ? styles[borderStyle] : LineStyle::noLine;
}

/// The formula of a "FunctionType", for a table's field; none outside 0 to 7.
const wchar_t* functionTemplate(std::int32_t type)
{
    // These are function names of the formula language, put in front of the field by addFunction,
    // so they must stay spelled as that language knows them. Type 1 on the field Amount of a table
    // T gives Average({T.Amount}).
    constexpr const wchar_t* templates[] = {L"Sum",   L"Average",       L"Minimum", L"Maximum",
                                            L"Count", L"DistinctCount", L"StdDev",  L"Variance"};
    return type >= 0 && type < 8 ? templates[type] : nullptr;
}

// Keeps the bits as they are, so the default back colour -1 becomes 0xFFFFFFFF.
COLORREF colourOf(std::int32_t colour)
{
    return static_cast<COLORREF>(colour);
}

// Holds the state of one import. It keeps a reference to the document and a plain pointer to the
// host, so both must outlive it, and run is meant to be called once: the designs, the alias and
// the group counter are not reset.
class DataReportImport
{
public:
    DataReportImport(RDReportDocument& document, IDispatch* host, std::wstring_view path, std::int16_t environment)
        : m_document(document),
          m_report(*document.getReportDefinition()),
          m_host(host),
          m_path(path),
          m_workingEnvironment(environment),
          m_log(path)
    {}

    Status run();

private:
    Status readDesigns();
    Status addCommandTable();
    Status convertSection(const DataReportSection& designSection);
    RDSection* plainTarget(DesignSectionCode code) const;
    RDSection* groupHeaderTarget();
    RDSection* groupFooterTarget();
    RDGroupAreaPair* addGroup(const DesignCommand& command, const DesignField& field, SortDirection direction,
                              const wchar_t* othersName);
    Status convertControl(DataReportControl control, const DataReportSection& designSection, RDSection& section);
    RDReportObject* addTextBox(const DataReportControl& control, const DataReportSection& designSection,
                               RDSection& section, LogicalFont* font);
    RDReportObject* addFunction(const DataReportControl& control, const DataReportSection& designSection,
                                RDSection& section, LogicalFont* font);
    RDReportObject* addBox(const DataReportControl& control, RDSection& section, COLORREF lineColour);
    RDReportObject* addLine(const DataReportControl& control, RDSection& section);
    RDReportObject* addPicture(const DataReportControl& control, RDSection& section);
    RDReportObject* place(std::unique_ptr<RDReportObject> object, const DataReportControl& control, RDSection& section);
    void finishObject(RDReportObject& object, const DataReportControl& control, bool suppressed);
    LogicalFont* fontOf(const DesignFont& font) const;

    RDReportDocument& m_document;
    RDReportDefinition& m_report;
    IDispatch* m_host;
    std::wstring m_path;
    std::int16_t m_workingEnvironment;
    DesignImportLog m_log;
    DataReportDesign m_design;
    DataEnvironmentDesign m_environment;
    std::wstring m_environmentName;
    // The command's name: the report's data member without its grouping suffix. Set by readDesigns
    // and needed by addCommandTable.
    std::wstring m_dataMember;
    // Handed to the call that adds the table, and afterwards the table name under which addTextBox
    // looks up its fields.
    std::wstring m_alias;
    std::wstring m_environmentPath;
    // The number that the next group gets while headers are converted. Footers count it down
    // again, so it also tells where the search for the group to close begins.
    std::size_t m_groupCounter = 0;
};

// The steps depend on each other in this order: readDesigns finds the environment's name and path,
// addCommandTable needs both, and the sections need the table. The margins are copied as they
// stand, without a change of unit.
Status DataReportImport::run()
{
    RETURN_IF_ERROR(readDesigns());
    RETURN_IF_ERROR(addCommandTable());
    PageMargins margins;
    margins.left = m_design.leftMargin;
    margins.right = m_design.rightMargin;
    margins.top = m_design.topMargin;
    margins.bottom = m_design.bottomMargin;
    m_report.setPageMargins(margins);
    for (const DataReportSection& section : m_design.sections)
        RETURN_IF_ERROR(convertSection(section));
    return Status::ok;
}

// Follows a chain of three files: the designer file names a companion file, the companion holds
// the data environment's name, and that name leads to the environment's own designer file. Each
// link that fails is logged and stops the import before the report has been touched.
Status DataReportImport::readDesigns()
{
    DesignerFileReader reader;
    if (!reader.open(m_path)) {
        m_log.write(Text::couldNotOpen, {{m_path}});
        return DesignImportError::stopped;
    }
    m_design.parse(reader);
    reader.close();
    // The class id can be tested only after parsing, as it comes from the file's own text. Another
    // kind of designer file is turned away here.
    if (!IsEqualGUID(m_design.classId, dataReportDesignerClassId)) {
        m_log.write(Text::notADataReport, {{m_path}});
        return DesignImportError::stopped;
    }
    if (!m_design.binding.present) {
        m_log.write(Text::noDataEnvironment, {{m_path}});
        return DesignImportError::stopped;
    }
    if (!m_design.binding.readDataEnvironmentName(m_path)) {
        m_log.write(Text::missingFile, {{L"DataReport DSX"}, {withoutDesignerQuotes(m_design.binding.fileName)}});
        return DesignImportError::stopped;
    }
    // For a designer file "c:\designs\sales.dsr" and the extracted name "Env", the path becomes
    // "c:\designs\Env.dsr", because a name without a folder or drive is looked for beside the
    // designer file.
    m_environmentName = m_design.binding.extractedText;
    DesignFileBinding environmentFile{.fileName = m_environmentName + L".dsr"};
    m_environmentPath = environmentFile.resolvePath(m_path);
    if (!reader.open(m_environmentPath)) {
        m_log.write(Text::missingFile, {{L"DataEnvironment DSR"}, {m_environmentPath}});
        return DesignImportError::stopped;
    }
    m_environment.parse(reader);
    reader.close();
    // Cuts at the first occurrence of the suffix, so "Orders_Grouping" gives "Orders". When the
    // suffix is absent, find returns npos and substr keeps the whole text.
    m_dataMember = m_design.dataMember.substr(0, m_design.dataMember.find(groupingSuffix));
    return Status::ok;
}

// Adds the one table that the report reads, from either of two sources. Both take the same
// environment name, command and alias, so the rest of the import does not depend on which was
// used.
Status DataReportImport::addCommandTable()
{
    DBDatabaseDefinition& database = *m_report.getDatabaseDefinition();
    bool added = false;
    if (m_workingEnvironment == 0) {
        added = SUCCEEDED(addDataEnvironmentTableFromHost(database, m_host, m_environmentName, m_dataMember, m_alias));
    } else {
        // The cache file lies beside the environment's designer file and shares its name:
        // "c:\designs\Env.dsr" leads to "c:\designs\Env.DCA".
        const std::wstring cachePath = designerFolder(m_environmentPath) + m_environmentName + L".DCA";
        DataEnvironmentFileReader reader;
        if (failed(reader.openFile(cachePath, OpenFlags::read | OpenFlags::shareDenyWrite))) {
            m_log.write(Text::missingFile, {{L"DataEnvironment DCA"}, {cachePath}});
            return DesignImportError::stopped;
        }
        std::wstring tableName;
        added = reader.addCommandTable(database, m_environmentName, m_dataMember, m_alias, tableName);
        (void)reader.close();
    }
    // A failure of either source ends here with the same message. Without the table no field could
    // be found, so the import does not go on to the sections.
    if (!added) {
        m_log.write(Text::noDatabaseAccess);
        return DesignImportError::stopped;
    }
    return Status::ok;
}

RDSection* DataReportImport::plainTarget(DesignSectionCode code) const
{
    for (const SectionTarget& target : plainTargets) {
        if (target.code == code)
            return m_report.getSection(target.kind, 0, 0, target.header);
    }
    // A code outside the table has no target, and convertSection then drops the section together
    // with its controls.
    return nullptr;
}

// Inserts one group on a field of the command's table, named after the environment and the
// command: "Env" and "Orders" give "Env_Orders". The field is looked up before anything is
// inserted, so an unknown field leaves the report and the counter unchanged. The returned pair
// belongs to the report.
RDGroupAreaPair* DataReportImport::addGroup(const DesignCommand& command, const DesignField& field,
                                            SortDirection direction, const wchar_t* othersName)
{
    RDDatabaseFieldDefinition* groupField = nullptr;
    const std::wstring table = m_environmentName + L"_" + command.name;
    if (failed(m_report.getFieldManager()->getDatabaseField(field.name, table, groupField)) || !groupField)
        return nullptr;
    // The counter serves as the new group's number, so it may go up only after the insertion.
    RDGroupAreaPair& pair = m_report.insertGroupAreaPair(
        std::make_unique<RDGroupAreaPair>(static_cast<std::uint16_t>(m_groupCounter), m_report), false);
    RDGroupOptions options(groupField, 0, direction);
    // The name is more than a label: groupFooterTarget reads it back to tell which groups a
    // designer footer closes.
    options.setOthersName(othersName);
    pair.setGroupOptions(options);
    ++m_groupCounter;
    return &pair;
}

// Makes the groups for the next group header and returns the section that takes its controls. The
// counter tells the environment how many groups exist already, and the level found there says
// whether the command has grouping fields. Null, when no level, field or group is found, makes
// convertSection skip the section.
RDSection* DataReportImport::groupHeaderTarget()
{
    const DesignGroupLevel level = m_environment.getGroupLevel(static_cast<std::int32_t>(m_groupCounter));
    if (!level.command)
        return nullptr;
    const DesignCommand& command = *level.command;
    if (!level.grouping) {
        if (command.fields.empty())
            return nullptr;
        // A command without grouping gets a single group on its first field, in the original order
        // of the records.
        RDGroupAreaPair* pair = addGroup(command, command.fields.front(), SortDirection::original, levelGroupName);
        return pair ? m_report.getSection(AreaPairKind::group, 0, pair->getGroupNumber(), true) : nullptr;
    }
    // A group for each grouping field, the outer ones without height; the designer's section is the innermost.
    RDSection* target = nullptr;
    // Two grouping fields at counter 0 make group 0, named "field", and group 1, named "group".
    // The header of group 1 is returned. Without grouping fields the loop does not run and the
    // target stays null.
    for (std::size_t index = 0; index < command.groupingFields.size(); ++index) {
        const bool last = index + 1 == command.groupingFields.size();
        RDGroupAreaPair* pair = addGroup(command, command.groupingFields[index], SortDirection::ascending,
                                         last ? levelGroupName : fieldGroupName);
        if (!pair)
            return nullptr;
        target = m_report.getSection(AreaPairKind::group, 0, pair->getGroupNumber(), true);
        // The innermost header is set to 0 as well, but convertSection gives it the designer's
        // height straight afterwards.
        if (target)
            m_report.setSectionHeight(*target, 0);
    }
    return target;
}

// Finds the group that the next group footer closes, from the innermost outwards. Take group 0
// "group", group 1 "field" and group 2 "group", with the counter at 3: the first footer goes to
// group 2, the second skips group 1 and goes to group 0. A further footer finds the counter at 0
// and gets null.
RDSection* DataReportImport::groupFooterTarget()
{
    while (m_groupCounter > 0) {
        // Lowered before use, since the counter stands one past the last group. It keeps the
        // lowered value on return, so the next footer searches further out.
        --m_groupCounter;
        const RDGroupAreaPair* pair = m_report.getGroupAreaPair(m_groupCounter);
        if (pair && pair->getGroupOptions().getOthersName() == levelGroupName)
            return m_report.getSection(AreaPairKind::group, 0, m_groupCounter, false);
    }
    return nullptr;
}

// Picks the report section, gives it the designer's height and then converts its controls in file
// order. Choosing a group target changes the group counter, so it must happen once for each
// designer section.
Status DataReportImport::convertSection(const DataReportSection& designSection)
{
    const auto code = static_cast<DesignSectionCode>(designSection.sectionCode);
    RDSection* section = code == DesignSectionCode::groupHeader   ? groupHeaderTarget()
                         : code == DesignSectionCode::groupFooter ? groupFooterTarget()
                                                                  : plainTarget(code);
    if (!section)
        return Status::ok;
    m_report.setSectionHeight(*section, designSection.height, true);
    for (const DataReportControl& control : designSection.controls)
        RETURN_IF_ERROR(convertControl(control, designSection, *section));
    return Status::ok;
}

// Asks the font manager for a shared font that matches the design, and falls back on the default
// font for new field objects. The result is null when the report has no font manager, so callers
// have to allow for that.
LogicalFont* DataReportImport::fontOf(const DesignFont& font) const
{
    FontManager* fonts = m_report.getFontManager();
    if (!fonts)
        return nullptr;
    CSCharFormat format;
    format.mask = CSCharFormat::completeMask;
    format.faceName = font.name;
    format.size = static_cast<std::int32_t>(font.size) * twipsPerPointOfFont;
    format.weight = font.weight;
    // Bold is both a weight and an effect here: a weight of FW_BOLD (700) or more also sets the
    // bold bit, while 600 does not.
    format.effects = (font.italic ? CSCharFormat::italicBit : 0) | (font.underline ? CSCharFormat::underlineBit : 0) |
                     (font.strikethrough ? CSCharFormat::strikeOutBit : 0) |
                     (font.weight >= FW_BOLD ? CSCharFormat::boldBit : 0);
    LogicalFont* shared = fonts->getFontForCharFormat(format);
    return shared ? shared : getNewObjectDefaultFont(*fonts, NewObjectFontKind::field);
}

// Hands the object over to the report, at the control's rectangle. The returned pointer does not
// own it; it serves for the formatting that follows.
RDReportObject* DataReportImport::place(std::unique_ptr<RDReportObject> object, const DataReportControl& control,
                                        RDSection& section)
{
    const TwipsRect rect{control.left, control.top, control.left + control.width, control.top + control.height};
    return &m_report.insertObject(std::move(object), section, rect);
}

// Makes a field object for a bound text box. Null leaves the control out without stopping the
// import. The field is looked up under the alias of the added table; the table name from the
// binding goes only into the message.
RDReportObject* DataReportImport::addTextBox(const DataReportControl& control, const DataReportSection& designSection,
                                             RDSection& section, LogicalFont* font)
{
    std::wstring tableName;
    if (!m_environment.resolveDataBinding(control.dataMember, tableName))
        return nullptr;
    RDDatabaseFieldDefinition* field = nullptr;
    if (failed(m_report.getFieldManager()->getDatabaseField(control.dataField, m_alias, field)) || !field) {
        // An empty field name means that the text box was never bound, which gets a message of its
        // own rather than one that names an empty field.
        if (control.dataField.empty())
            m_log.write(Text::unboundTextBox, {{control.name}, {designSection.name}});
        else
            m_log.write(Text::invalidField, {{tableName}, {control.dataField}, {control.name}, {designSection.name}});
        return nullptr;
    }
    FieldObjectStyle style;
    if (!newFieldObjectStyle(field->getValueType(), font, colourOf(control.foreColour), style))
        return nullptr;
    return place(std::make_unique<RDFieldObject>(&section, *field, style), control, section);
}

// Turns a function control into a formula field, named after the control, and a field object that
// shows it. A function in the detail section or with an unknown type returns before the formula is
// added, so it leaves nothing behind.
RDReportObject* DataReportImport::addFunction(const DataReportControl& control, const DataReportSection& designSection,
                                              RDSection& section, LogicalFont* font)
{
    const wchar_t* function = functionTemplate(control.functionType);
    if (designSection.sectionCode == static_cast<std::int32_t>(DesignSectionCode::detail) || !function)
        return nullptr;
    RDFormulaFieldDefinition& formula = m_report.getFieldManager()->addFormulaField(control.name);
    std::wstring tableName;
    if (font && m_environment.resolveDataBinding(control.dataMember, tableName)) {
        m_report.setFormulaText(formula, std::wstring(function) + L"({" + tableName + L"." + control.dataField + L"})",
                                FormulaSyntax::zentyrScript);
        // A formula that does not compile is logged but stays in the report, and its field object
        // is still made when a style can be found for it.
        if (!formula.isCompiled()) {
            if (control.dataField.empty())
                m_log.write(Text::unboundFunction, {{control.name}, {designSection.name}});
            else
                m_log.write(Text::invalidFunction, {{control.name}, {designSection.name}});
        }
    }
    FieldObjectStyle style;
    if (!newFieldObjectStyle(formula.getValueType(), font, colourOf(control.foreColour), style))
        return nullptr;
    return place(std::make_unique<RDFieldObject>(&section, formula, style), control, section);
}

// Draws the rectangle of a shape, or the box that stands in for a picture. The line colour is a
// parameter because the callers pass the control's fore colour, whereas addLine uses its border
// colour.
RDReportObject* DataReportImport::addBox(const DataReportControl& control, RDSection& section, COLORREF lineColour)
{
    DrawingLayout layout;
    layout.section = &section;
    layout.start = {control.left, control.top};
    layout.endSection = &section;
    layout.end = {control.left + control.width, control.top + control.height};
    layout.lineStyle = lineStyleOf(control.borderStyle);
    layout.lineWidth = drawingLineWidth;
    layout.lineColour = lineColour;
    return place(std::make_unique<RDBoxObject>(layout), control, section);
}

RDReportObject* DataReportImport::addLine(const DataReportControl& control, RDSection& section)
{
    DrawingLayout layout;
    layout.section = &section;
    layout.start = {control.left, control.top};
    layout.endSection = &section;
    // A line runs along the longer side of its control.
    layout.end = control.width > control.height ? TwipsPoint{control.left + control.width, control.top}
                                                : TwipsPoint{control.left, control.top + control.height};
    layout.lineStyle = lineStyleOf(control.borderStyle);
    layout.lineWidth = drawingLineWidth;
    layout.lineColour = colourOf(control.borderColour);
    // The copy is flattened to the line itself, so that place gets a rectangle that fits it. A
    // control of 500 by 20 becomes a horizontal line of width 500 and height 0; one with equal
    // sides becomes a vertical line.
    DataReportControl along = control;
    along.width = layout.end.x - control.left;
    along.height = layout.end.y - control.top;
    return place(std::make_unique<RDLineObject>(layout), along, section);
}

// Writes the picture to a temporary file, loads it into an OLE item and places that in the
// section. Null tells convertControl to put a box there instead, so no object may have been placed
// by then.
RDReportObject* DataReportImport::addPicture(const DataReportControl& control, RDSection& section)
{
    DesignFileBinding picture = control.picture;
    if (!picture.present || !picture.extractPicture(m_path))
        return nullptr;
    const std::wstring file = picture.extractedText;
    auto item = std::make_unique<RDOleItem>(m_document);
    Status made = Status::ok;
    {
        WaitCursor waiting;
        made = item->createFromPictureFile(file);
    }
    // The item holds the picture now: the report needs the file no longer.
    DeleteFileW(file.c_str());
    // The outcome of loading is tested only after the file has been deleted, so a failed load
    // leaves no temporary file either.
    SIZE extent{};
    if (failed(made) || !item->getExtent(extent, DVASPECT_CONTENT))
        return nullptr;
    auto object = std::make_unique<RDOleObject>(&section, std::move(item));
    RDOleObject& placed = static_cast<RDOleObject&>(*place(std::move(object), control, section));
    const SIZE natural = twipsFromHundredthsMM(extent);
    // A picture 3000 twips wide in a control of 2000 is cropped by 1000 / 2 * 95 / 100 = 475 on
    // the left and on the right. A picture smaller than its control gives negative values.
    const Twips cropX = (natural.cx - control.width) / 2 * croppedShare / 100;
    const Twips cropY = (natural.cy - control.height) / 2 * croppedShare / 100;
    placed.setPictureGeometry(
        {natural.cx, natural.cy}, {cropX, cropY, cropX, cropY},
        TwipsRect{control.left, control.top, control.left + control.width, control.top + control.height});
    return &placed;
}

// Applies what the kinds of control have in common, starting from copies of the object's own
// adornment and format so that settings not named here are kept. It must run after the object has
// been placed in the report.
void DataReportImport::finishObject(RDReportObject& object, const DataReportControl& control, bool suppressed)
{
    RDAdornmentType border(object.getAdornment());
    border.fillStyle = control.backStyle == opaqueBackStyle ? FillStyle::solid : FillStyle::none;
    // A line has its style from its drawing layout. The four border sides are left alone, as they
    // would frame its rectangle.
    if (control.kind != static_cast<std::int32_t>(DataReportControlKind::line)) {
        const LineStyle style = lineStyleOf(control.borderStyle);
        border.leftLineStyle = border.rightLineStyle = border.topLineStyle = border.bottomLineStyle = style;
    }
    border.borderColour = colourOf(control.borderColour);
    border.backColour = colourOf(control.backColour);
    (void)m_report.setObjectAdornment(object, border);

    RDReportObjectFormat format(object.getObjectFormat());
    // The object stays in the report but is not shown. Its visibility condition is set to null
    // along with the flag.
    if (suppressed || !control.visible) {
        format.visible = false;
        format.conditions().set(FormatPropertyId::objectVisibility, nullptr);
    }
    format.horizontalAlignment = alignmentOf(control.alignment);
    (void)m_report.setObjectFormat(object, format);
}

// Takes the control by value because some cases change it before finishObject reads it. A null
// object means that the control was left out and is no error; only a label whose text object
// cannot be made ends the import.
Status DataReportImport::convertControl(DataReportControl control, const DataReportSection& designSection,
                                        RDSection& section)
{
    LogicalFont* font = fontOf(control.font);
    RDReportObject* made = nullptr;
    bool suppressed = false;
    switch (static_cast<DataReportControlKind>(control.kind)) {
    case DataReportControlKind::label: {
        std::unique_ptr<RDTextObject> text =
            RDTextObject::createTextObjectWithText(section, control.caption, font, colourOf(control.foreColour));
        if (!text)
            return Status::memoryFull;
        (void)text->setHorAlignment(alignmentOf(control.alignment));
        made = place(std::move(text), control, section);
        break;
    }
    case DataReportControlKind::textBox: made = addTextBox(control, designSection, section, font); break;
    case DataReportControlKind::line:
        // A transparent line is kept as a single line that does not print.
        if (control.borderStyle == 0) {
            // Changed before addLine, which takes the line style from the control.
            control.borderStyle = 1;
            suppressed = true;
        }
        made = addLine(control, section);
        break;
    case DataReportControlKind::shape:
        made = addBox(control, section, colourOf(control.foreColour));
        if (control.borderStyle == 0) {
            control.borderStyle = 1;
            suppressed = true;
        }
        break;
    case DataReportControlKind::image:
        made = addPicture(control, section);
        if (!made) {
            m_log.write(Text::graphicNotConverted, {{control.name}, {designSection.name}});
            made = addBox(control, section, colourOf(control.foreColour));
            control.backColour = static_cast<std::int32_t>(standInBackColour);
            control.backStyle = opaqueBackStyle;
            control.borderColour = 0;
            control.borderStyle = 1;
        }
        break;
    case DataReportControlKind::function: made = addFunction(control, designSection, section, font); break;
    // A kind that the import does not convert leaves no object and no log entry.
    default: return Status::ok;
    }
    if (made)
        finishObject(*made, control, suppressed);
    return Status::ok;
}

} // namespace

SIZE twipsFromHundredthsMM(SIZE size)
{
    // One inch is 2540 hundredths of a millimetre: 2540 * 567 / 1000 = 1440.18, rounded to 1440
    // twips. MulDiv keeps the product in 64 bits, so a large size does not overflow on the way.
    return {MulDiv(size.cx, 567, 1000), MulDiv(size.cy, 567, 1000)};
}

Status importDataReportDesign(RDReportDocument& document, IDispatch* hostData, std::wstring_view designPath,
                              std::int16_t workingEnvironment)
{
    // Both are dereferenced later without a test, the report definition already in the
    // constructor, so this check has to come first.
    if (!document.getReportDefinition() || !document.getReportDefinition()->getDatabaseDefinition())
        return reportError(Status::notSupported);
    DataReportImport import(document, hostData, designPath, workingEnvironment);
    return import.run();
}

} // namespace zentyr
