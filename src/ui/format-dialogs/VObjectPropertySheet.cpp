/*
 * Runs the Format Editor over report objects and holds what its sheets and pages share. run
 * prepares the state and pages, shows the sheet modally, and after OK asks makeCommand for a
 * command with the differences. The working format and border are the baseline and stay apart from
 * the state that the pages edit; comparing the two tells what changed. Derived sheets replace
 * createObjectState, addPages or makeCommand, while prepare keeps their order: state, formula
 * context, pages. The page code at the end covers formula buttons and a Font page that edits the
 * sheet's shared font state.
 */
#include "ui/format-dialogs/VObjectPropertySheet.h"

#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "document/RDReportDocument.h"
#include "framework/ResourceStrings.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "fields/kinds/RDSpecialVarFieldDefinition.h"
#include "model/NewObjectOptions.h"
#include "model/RDReportDefinition.h"
#include "model/areas/RDAreaPair.h"
#include "model/areas/RDSection.h"
#include "model/chart/RDAnalysisObject.h"
#include "model/chart/ValueGridKind.h"
#include "model/objects/ObjectKinds.h"
#include "model/objects/RDReportObject.h"
#include "model/objects/RDReportPartLink.h"
#include "pages/fonts/FontManager.h"
#include "support/NotBuiltYet.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "pages/printers/Printer.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDReportObjectFormat.h"
#include "support/commands/CSCommand.h"
#include "support/errors/ErrorChain.h"
#include "support/strings/StringTable.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/CSColourDialog.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/FormatDialogIds.h"
#include "ui/format-dialogs/FormatDialogMessages.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/ValueFormatPages.h"
#include "ui/format-pages/VBorderFormatPage.h"
#include "ui/format-pages/VCommonFormatPage.h"
#include "ui/format-pages/VHyperlinkFormatPage.h"
#include "ui/workshop/FormulaWorkshop.h"

#include <algorithm>
#include <limits>
#include <string>

namespace zentyr::ui {

// The caller owns the new font, and the stored LOGFONT stays as it was, since only a copy is
// resized.
FontHandle FormatFontState::makeFont(int pixelHeight) const
{
    LOGFONTW shown = font;
    // In Windows a negative height asks for the character height without internal leading: 16
    // pixels becomes -16. The zero width below lets Windows choose the width that suits that
    // height.
    shown.lfHeight = -pixelHeight;
    shown.lfWidth = 0;
    return FontHandle(CreateFontIndirectW(&shown));
}

namespace {

/// The font of samples: the default font of new fields, in the report's fonts.
LogicalFont* defaultSampleFont(const RDReportObject* object)
{
    // Null when there is no object or it has no font manager; createObjectState then refuses to
    // build a state.
    FontManager* fonts = object ? object->getFontManager() : nullptr;
    return fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::field) : nullptr;
}

/// Every object but subreports, grids, OLAP headings and objects inside cross-tabs may repeat on horizontal pages.
bool allowsRepeatOnHorizontalPages(const RDReportObject* object)
{
    const ObjectKind code = object->kind().code;
    return !object->isSubreport() && !object->isGrid() && code != ObjectKind::olapGridSectionHeading &&
           !object->isFieldInCrossTab() && code != ObjectKind::textInCrossTab;
}

/// A field of a group that shows a field of those kinds, or a chart or map of the report's groups.
bool drillsDown(const RDReportObject& object)
{
    if (object.isAnalysisObject()) {
        // An analysis object is judged by its value grid alone; the section and field tests below
        // are for fields.
        const auto* analysis = dynamic_cast<const RDAnalysisObject*>(&object);
        return analysis && analysis->getAnalysisValueGridKind() == ValueGridKind::group;
    }
    const RDSection* section = object.getSection();
    const RDFieldDefinition* field = object.isField() ? object.getFieldDefinition() : nullptr;
    // A field counts only inside a group's area pair, so the same summary field in the report
    // footer does not drill down.
    if (!field || !section || section->getAreaPairKind() != AreaPairKind::group)
        return false;
    const FieldKind kind = field->getFieldKind();
    return kind == FieldKind::database || kind == FieldKind::formula || kind == FieldKind::summary ||
           kind == FieldKind::groupName;
}

/// The pair that a drill-down from the pair shows: a group's next lower group or the details, the report's first
/// group; none for the page, the details, or a report without groups.
const RDAreaPair* drillDownTarget(const RDAreaPair& pair)
{
    const RDReportDefinition* report = pair.getReportDefinition();
    if (!report || (pair.getKind() != AreaPairKind::group && pair.getKind() != AreaPairKind::report))
        return nullptr;
    // With the pairs report, group A, group B, details: the report leads to A, A to B, and B to
    // the details. The last pair has no successor, and a pair missing from the list gives a
    // negative index, which must be tested before the cast to an unsigned type.
    const int index = report->indexOfAreaPair(&pair);
    const auto& pairs = report->areaPairs();
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= pairs.size())
        return nullptr;
    const RDAreaPair* next = pairs[static_cast<std::size_t>(index) + 1].get();
    // From the report pair only a group will do: in a report without groups the next pair is not a
    // group, and nothing is returned.
    return pair.getKind() == AreaPairKind::report && next->getKind() != AreaPairKind::group ? nullptr : next;
}

} // namespace

bool showsHorizontalPageNumber(const RDFieldDefinition* field)
{
    // A null field is fine here, since dynamic_cast of a null pointer gives null and the result is
    // false.
    const auto* special = dynamic_cast<const RDSpecialVarFieldDefinition*>(field);
    return special && special->getType() == SpecialVarType::horizontalPageNumber;
}

// Gives a list only when all objects sit in the same area pair and each of them drills down; a
// single one that does not empties the list. The list has one category for each section of the
// target's header and then of its footer.
DrillDownList buildDrillDownList(std::span<RDReportObject* const> objects)
{
    if (objects.empty())
        return {};
    const RDSection* firstSection = objects.front()->getSection();
    const RDAreaPair* pair = firstSection ? firstSection->getAreaPair() : nullptr;
    if (!pair || !std::ranges::all_of(objects, [pair](const RDReportObject* object) {
            return object->getSection() && object->getSection()->getAreaPair() == pair && drillsDown(*object);
        }))
        return {};
    const RDAreaPair* target = drillDownTarget(*pair);
    if (!target)
        return {};
    DrillDownList list;
    for (const RDArea* area : {target->getHeaderArea(), target->getFooterArea()}) {
        if (!area)
            continue;
        for (const auto& section : area->sections()) {
            // Sections that do not show with their area, or that hold no objects, get no category.
            // A section that holds only subreports or hidden objects still gets one, with no
            // fields in it.
            if (!section->isShownWithArea() || section->getObjectCount() == 0)
                continue;
            DrillDownCategory& category = list.emplace_back();
            category.name = section->getName();
            for (const auto& object : section->objects())
                if (!object->isSubreport() && object->getObjectFormat().visible)
                    category.fields.push_back(object->getName());
        }
    }
    return list;
}

// Takes no document and no objects; with an empty object list prepare builds neither state nor
// pages, so a sheet made this way has to bring its own.
VObjectPropertySheet::VObjectPropertySheet(HWND parent) : CSPropertySheet(loadString(formatEditorCaption), parent) {}

VObjectPropertySheet::VObjectPropertySheet(std::wstring caption, HWND parent)
    : CSPropertySheet(std::move(caption), parent)
{}

// Copies the object's format and border as the baseline for makeCommand, so the object itself is
// not changed while the sheet is open.
VObjectPropertySheet::VObjectPropertySheet(RDReportDocument& document, RDReportObject& object, HWND parent,
                                           FormatStartPage start)
    : CSPropertySheet(loadString(formatEditorCaption), parent),
      m_document(&document),
      m_objects{&object},
      m_workingFormat(std::make_unique<RDReportObjectFormat>(object.getObjectFormat())),
      m_workingBorder(std::make_unique<RDAdornmentType>(object.getAdornment())),
      m_canGrowAllowed(object.canGrowApplies()),
      m_start(start)
{}

// The merged formats must carry clear option bits where the objects differ, since this class does
// not compare the objects' formats again.
VObjectPropertySheet::VObjectPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                           const RDReportObjectFormat& mergedFormat,
                                           const RDAdornmentType& mergedBorder, bool canGrowAllowed, HWND parent,
                                           FormatStartPage start)
    : CSPropertySheet(loadString(formatEditorCaption), parent),
      m_document(&document),
      m_objects(std::move(objects)),
      m_workingFormat(std::make_unique<RDReportObjectFormat>(mergedFormat)),
      m_workingBorder(std::make_unique<RDAdornmentType>(mergedBorder)),
      m_canGrowAllowed(canGrowAllowed),
      m_start(start)
{}

VObjectPropertySheet::~VObjectPropertySheet() = default;

// One object inside a cross-tab or in a grid's section heading is enough to lock the whole
// selection.
bool VObjectPropertySheet::anyObjectLocked() const
{
    return std::ranges::any_of(m_objects, [](const RDReportObject* object) {
        const ObjectKind code = object->kind().code;
        return object->isFieldInCrossTab() || code == ObjectKind::textInCrossTab ||
               code == ObjectKind::olapGridSectionHeading || object->isInGridSectionHeading();
    });
}

// Returns ok in several cases that leave no command: when prepare declines, after Cancel, and when
// nothing changed. Only a sheet that cannot be shown, or a failing makeCommand, gives another
// status.
Status VObjectPropertySheet::run()
{
    m_command.reset();
    if (!prepare())
        return Status::ok;
    const INT_PTR result = doModal();
    // A result of -1 means that Windows could not create the sheet, which is not the same as
    // Cancel.
    if (result == -1)
        return reportError(windowNotCreated);
    if (result != IDOK)
        return Status::ok;
    const Status made = makeCommand(m_command);
    // Drops whatever a failed makeCommand left behind, so m_command is never half made.
    if (made != Status::ok)
        m_command.reset();
    return made;
}

// The state must exist first, because the steps after it write into it and the pages receive a
// pointer to it.
bool VObjectPropertySheet::prepare()
{
    if (m_objects.empty())
        return true;
    if (!createObjectState())
        return false;
    // Only a single object has a name to edit; for a selection the name stays empty, and
    // makeCommand makes no rename.
    if (!isMultiple())
        m_state->objectName = m_objects.front()->getName();
    // The formula buttons' formulas belong to the report's fields and to the (first) object.
    RDReportObject& first = *m_objects.front();
    setFormulaContext({.fields = first.getFieldManager(),
                       .owner = &first,
                       .shownField = first.getFieldDefinition(),
                       .multiple = isMultiple()});
    // One object that may not repeat switches the option off for the whole selection.
    m_state->repeatAllowed = std::ranges::all_of(m_objects, &allowsRepeatOnHorizontalPages);
    m_state->horizontalPageNumber = std::ranges::all_of(m_objects, [](const RDReportObject* object) {
        return object->isField() && showsHorizontalPageNumber(object->getFieldDefinition());
    });
    return addPages();
}

// Objects edited here are not formatted as fields, so the sample uses the default field font in
// black.
bool VObjectPropertySheet::createObjectState()
{
    LogicalFont* font = defaultSampleFont(firstObject());
    if (!font)
        return false;
    const RDFontColour fontColour(font, RGB(0, 0, 0));
    if (!isMultiple()) {
        m_state = VFormatObjectState::createForObject(*m_objects.front(), fontColour);
        // The factory copied the object's format; the baseline's copy replaces it, so that the
        // state and the baseline start out equal.
        m_state->format = std::make_unique<RDReportObjectFormat>(*m_workingFormat);
        m_state->border = std::make_unique<RDAdornmentType>(*m_workingBorder);
    } else {
        m_state = VFormatObjectState::createForSelection(*m_workingFormat, *m_workingBorder, fontColour,
                                                         FormatObjectKind::selection, m_canGrowAllowed);
    }
    return m_state != nullptr;
}

// Remembers the template of the page that the caller asked to open on. If that page is never
// added, no start page is recorded.
void VObjectPropertySheet::addFormatPage(CSPropertyPage& page, FormatStartPage code)
{
    addPage(page);
    if (code == m_start)
        m_startPageTemplateId = page.pageTemplateId();
}

bool VObjectPropertySheet::addPages()
{
    return addCommonAndBorderPages() && addHyperlinkPage();
}

RDFieldManager* VObjectPropertySheet::fieldManager() const
{
    return firstObject() ? firstObject()->getFieldManager() : nullptr;
}

// prepareReportPartLink has to come first: it may clear the hyperlink option, and that bit is
// tested further down.
bool VObjectPropertySheet::addHyperlinkPage(bool stringFields)
{
    RDReportObject* first = firstObject();
    if (!m_state->reportPartLink && first)
        prepareReportPartLink();
    m_hyperlinkPage = std::make_unique<VHyperlinkFormatPage>(*this);
    if (m_state)
        m_hyperlinkPage->setDrillDownList(buildDrillDownList(m_objects));
    // With several objects the page gets no report object, because no single one stands for all of
    // them.
    m_hyperlinkPage->setReportObject(isMultiple() ? nullptr : first);
    addFormatPage(*m_hyperlinkPage, FormatStartPage::hyperlink);
    if (m_document) {
        const std::wstring& path = m_document->getPathName();
        // A report without a path is named by its report name instead.
        m_hyperlinkPage->setReportLocation(path.empty() ? m_document->getReportName() : path);
        m_hyperlinkPage->setReportPartsAllowed(!m_document->isSubdocument());
    }
    // A selection whose hyperlinks differ opens on the mixed kind.
    if (!m_state->format->hasOption(ObjectOption::hyperlink)) {
        // Both copies get the mixed kind, so that opening the page does not itself make the state
        // differ from the baseline.
        m_workingFormat->hyperlinkType = HyperlinkType::mixed;
        m_state->format->hyperlinkType = HyperlinkType::mixed;
    }
    m_hyperlinkPage->setGrid(first && first->isGrid());
    m_hyperlinkPage->setStringFields(stringFields);
    return m_hyperlinkPage->init(m_state.get(), fieldManager());
}

// Decides whether the objects agree on their link. They do when none has one, or when all links
// match in URI, object name and data context; a single object therefore always agrees with itself.
void VObjectPropertySheet::prepareReportPartLink()
{
    RDReportObject& first = *m_objects.front();
    // An empty link counts as no link, so an object that carries one agrees with an object that
    // has none.
    const auto linkOf = [](const RDReportObject* object) {
        const RDReportPartLink* link = object->getReportPartLink();
        return link && !link->isEmpty() ? link : nullptr;
    };
    const RDReportPartLink* firstLink = linkOf(&first);
    const bool shared = std::ranges::all_of(m_objects, [&](const RDReportObject* object) {
        const RDReportPartLink* link = linkOf(object);
        // Without a link on one side, both must lack it: if the first object has a link and the
        // second has none, this gives false and the page opens as mixed.
        if (!firstLink || !link)
            return !firstLink && !link;
        return link->getReportUri() == firstLink->getReportUri() &&
               link->getObjectName() == firstLink->getObjectName() &&
               link->getDataContext() == firstLink->getDataContext();
    });
    if (shared) {
        m_state->setReportPartLinkFor(first);
        return;
    }
    // The objects' links differ: the page opens on the mixed kind, and a link chosen there is new.
    m_state->format->setOptionMask(m_state->format->getOptionMask() & ~ObjectOption::hyperlink);
    m_state->reportPartLink = std::make_unique<RDReportPartLink>(&first);
}

// Removes the page and adds it again, which puts it behind any page added since. It does nothing
// while the page has not been made or is not in the sheet.
void VObjectPropertySheet::moveHyperlinkPageLast()
{
    if (!m_hyperlinkPage || pageIndex(*m_hyperlinkPage) < 0)
        return;
    removePage(*m_hyperlinkPage);
    addPage(*m_hyperlinkPage);
}

FontManager* VObjectPropertySheet::fontManager() const
{
    return firstObject() ? firstObject()->getFontManager() : nullptr;
}

HDC VObjectPropertySheet::printerDc() const
{
    const RDReportDefinition* report = firstObject() ? firstObject()->getReportDefinition() : nullptr;
    Printer* printer = report ? report->getPrinter() : nullptr;
    // Null when there is no report, no printer or no valid one, so users of the device context
    // must be ready to go without it.
    return printer && printer->isValid() ? printer->getDC().outputDc() : nullptr;
}

// Finds the smallest extent along the line of text. An object 2000 wide and 300 high counts as
// 2000, but as 300 once it is rotated by 90 or 270.
std::int32_t VObjectPropertySheet::minObjectWidth() const
{
    std::int32_t narrowest = std::numeric_limits<std::int32_t>::max();
    for (const RDReportObject* object : m_objects) {
        // A rotation set in the state wins over the object's own, so a rotation chosen on a page
        // counts before any command has run.
        const bool rotationSet = m_state && m_state->format->hasOption(ObjectOption::rotation);
        const std::uint16_t rotation = rotationSet ? m_state->format->rotation : object->getObjectFormat().rotation;
        const TwipsSize size = object->getSize();
        narrowest = std::min(narrowest, rotation == 90 || rotation == 270 ? size.height : size.width);
    }
    // Without objects the loop leaves the largest integer, which must not get out as a width.
    return m_objects.empty() ? 0 : narrowest;
}

// Sets up the state for a field inside a text object, which must be the sheet's only object. The
// element has no object format or border of its own, so the baseline is made of default ones and
// growing is not allowed.
bool VObjectPropertySheet::createFieldElementState(CSRichTextFieldEntry& element)
{
    RDFieldDefinition* field = element.getField();
    if (!field || m_objects.size() != 1)
        return false;
    m_workingFormat = std::make_unique<RDReportObjectFormat>();
    m_workingBorder = std::make_unique<RDAdornmentType>();
    m_state = VFormatObjectState::createForSelection(*m_workingFormat, *m_workingBorder, element.getFontColour(),
                                                     FormatObjectKind::field, false);
    if (!m_state)
        return false;
    m_state->kindName.clear();
    m_state->fieldFormat = std::make_unique<RDFieldFormat>(element.getFieldFormat());
    m_state->valueType = static_cast<std::int32_t>(toCanonicalValueType(field->getValueType()));
    m_state->valueLength = field->getLength();
    m_state->horizontalPageNumber = showsHorizontalPageNumber(field);
    // The text object owns the formulas, while the field shown is the element's, not one taken
    // from the object.
    setFormulaContext({.fields = fieldManager(), .owner = m_objects.front(), .shownField = field});
    return true;
}

bool VObjectPropertySheet::addCommonAndBorderPages()
{
    return addCommonPage() && addBorderPage();
}

// The page keeps a plain pointer to the state, so the state must not be replaced once pages have
// been initialised.
bool VObjectPropertySheet::addCommonPage()
{
    m_commonPage = std::make_unique<VCommonFormatPage>(*this);
    m_commonPage->setReportObject(firstObject());
    addFormatPage(*m_commonPage, FormatStartPage::common);
    return m_commonPage->init(m_state.get(), fieldManager());
}

bool VObjectPropertySheet::addBorderPage()
{
    m_borderPage = std::make_unique<VBorderFormatPage>(*this);
    m_borderPage->setReportObject(firstObject());
    addFormatPage(*m_borderPage, FormatStartPage::border);
    return m_borderPage->init(m_state.get(), fieldManager());
}

// Compares the state with the baseline and returns ok with a null command when there is no
// difference. A changed link counts as a change even if format and border are the same.
Status VObjectPropertySheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!m_state || !m_document)
        return Status::ok;
    const VFormatObjectState& state = *m_state;
    std::unique_ptr<CSCommand> rename;
    RDReportObject& first = *m_objects.front();
    // An empty name or the unchanged one makes no rename.
    if (!isMultiple() && !state.objectName.empty() && state.objectName != first.getName())
        rename = std::make_unique<RDRenameObjectCommand>(*m_document, first, state.objectName);
    const bool formatChanged = changesFormat(*m_workingFormat, *state.format);
    const bool borderChanged = changesFormat(*m_workingBorder, *state.border);
    const RDReportPartLink* link = state.linkChanged ? state.reportPartLink.get() : nullptr;
    if (!rename && !formatChanged && !borderChanged && !link)
        return Status::ok;
    // Each object takes only the options that are set: those that the selection agreed on, and those given here.
    if (isMultiple()) {
        command = std::make_unique<RDFormatObjectsCommand>(*m_document, m_objects, *state.format, *state.border, link);
        return Status::ok;
    }
    auto format = std::make_unique<RDFormatObjectCommand>(*m_document, first, *state.format, *state.border, link);
    // The rename becomes part of the format command, so the caller gets a single command even when
    // only the name changed.
    if (rename)
        format->add(std::move(rename));
    command = std::move(format);
    return Status::ok;
}

// Stores the pointers without taking ownership; the sheet must keep the state alive for as long as
// the page uses it. This base version cannot fail.
bool VFormatEditorPage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    m_state = state;
    m_fieldManager = fields;
    return true;
}

void VFormatEditorPage::showFormulaButton(int buttonId, bool set)
{
    showFormulaButton(buttonId, set ? FormulaPresence::present : FormulaPresence::absent);
}

void VFormatEditorPage::showFormulaButton(int buttonId, FormulaPresence presence)
{
    // A page whose window does not exist yet, or one without this button, is passed over.
    HWND button = GetDlgItem(handle(), buttonId);
    if (!button)
        return;
    const auto pageFont = reinterpret_cast<HFONT>(SendMessageW(handle(), WM_GETFONT, 0, 0));
    // A set formula shows in bold, and one that the objects formatted together do not share in italics.
    const auto variant = [&](FontHandle& made, bool bold) {
        // Each variant is made once and kept in a member, because WM_SETFONT does not hand over
        // ownership: the font must live as long as the button shows it.
        if (!made) {
            LOGFONTW font{};
            GetObjectW(pageFont, sizeof font, &font);
            if (bold)
                font.lfWeight = FW_BOLD;
            else
                font.lfItalic = TRUE;
            made.reset(CreateFontIndirectW(&font));
        }
        return made.get();
    };
    HFONT shown = pageFont;
    if (presence == FormulaPresence::present)
        shown = variant(m_boldFont, true);
    else if (presence == FormulaPresence::mixed)
        shown = variant(m_italicFont, false);
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(shown), TRUE);
}

// Replaces the caller's pointer with whatever the workshop gives back. The result true says that
// the workshop was called, not that the formula changed; false means there was no field manager to
// call it with.
bool VFormatEditorPage::editFormula(FormatPropertyId property, RDFormulaFieldDefinition*& formula)
{
    const VObjectPropertySheet::FormulaContext& context = m_sheet.formulaContext();
    if (!context.fields)
        return false;
    VFormulaEditorRequest request(formula, context.fields, handle(), true, false);
    request.format = {getFormatPropertyTemplate(property), property, context.shownField};
    request.formulaOwner = context.owner;
    request.skipFormattingFolder = context.multiple;
    // The page keeps the use that the workshop counted for it until it edits another formula or goes.
    formula = editConditionFormulaInWorkshop(request, m_editedFormula);
    return true;
}

VFormatFontPage::VFormatFontPage(VObjectPropertySheet& sheet) : VFormatEditorPage(sheet, formatFontTemplate) {}

// Writes to the sheet's shared font state and redraws, but does not call onChange; only the user's
// own actions report a change.
void VFormatFontPage::setColour(COLORREF colour)
{
    m_sheet.fontState().colour = colour;
    showState();
}

void VFormatFontPage::setUnderline(bool on)
{
    m_sheet.fontState().setUnderline(on);
    showState();
}

// Values set before the window existed are already in the shared font state, so the controls are
// filled from there.
BOOL VFormatFontPage::onInitDialog()
{
    VFormatEditorPage::onInitDialog();
    const FormatFontState& state = m_sheet.fontState();
    SetDlgItemTextW(
        handle(), fontDescription,
        formatMessageText(fontDescriptionText, std::wstring(state.font.lfFaceName), std::to_wstring(state.points))
            .c_str());
    EnableWindow(GetDlgItem(handle(), fontUnderlineCheck), isEditAllowed());
    EnableWindow(GetDlgItem(handle(), fontColourButton), isEditAllowed());
    showState();
    return TRUE;
}

void VFormatFontPage::showState()
{
    // Without a window there is nothing to draw, and the state is shown later by onInitDialog.
    if (!handle())
        return;
    check(handle(), fontUnderlineCheck, m_sheet.fontState().underline());
    // The new brush replaces the old one, and the swatch must then be invalidated, or it would
    // keep showing the old colour until its next repaint.
    m_swatch.reset(CreateSolidBrush(m_sheet.fontState().colour));
    InvalidateRect(GetDlgItem(handle(), fontColourSwatch), nullptr, TRUE);
}

void VFormatFontPage::chooseColour()
{
    // CC_RGBINIT makes the dialog open on the current colour; after Cancel the state is untouched
    // and onChange is not called.
    CSColourDialog colours(m_sheet.fontState().colour, CC_RGBINIT, handle());
    if (!userAccepted(colours.doModal(), handle()))
        return;
    setColour(colours.colour());
    if (m_sheet.fontState().onChange)
        m_sheet.fontState().onChange();
}

bool VFormatFontPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(handle(), fontColourSwatch) &&
        m_swatch) {
        // Windows paints the swatch with the returned brush but does not take it over, so m_swatch
        // goes on owning it.
        result = reinterpret_cast<LRESULT>(m_swatch.get());
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            if (id == fontColourButton && code == BN_CLICKED) {
                chooseColour();
            } else if (id == fontUnderlineCheck && code == BN_CLICKED) {
                // Takes the state from the check box itself, so the shared font state follows what
                // the user sees.
                m_sheet.fontState().setUnderline(isChecked(handle(), fontUnderlineCheck));
                if (m_sheet.fontState().onChange)
                    m_sheet.fontState().onChange();
            }
        }))
        return true;
    // Whatever is neither the swatch's painting nor a handled control command goes to the base
    // page.
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
