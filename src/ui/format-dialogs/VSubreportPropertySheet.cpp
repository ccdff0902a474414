/*
 * Edits one subreport object through copies: a table of bindings carries the plain settings
 * between object and controls, and the two caption formulas are cloned beside it. The subreport
 * page and the Font page share the sheet's font state, so a click on the on-demand check changes
 * the caption's colour and underline there and the sample follows. On OK the sheet compares the
 * page's values, the underline and the colour with what it started from, and builds a command only
 * if something differs.
 */
#include "ui/format-dialogs/VSubreportPropertySheet.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/format/RDFormatSubreportObjectCommand.h"
#include "document/RDReportDocument.h"
#include "model/RDReportDefinition.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/objects/subreport/RDSubreportObject.h"
#include "pages/fonts/LogicalFont.h"
#include "support/commands/CSCommandGroup.h"
#include "support/drawing/Geometry.h"
#include "support/user/DesktopUser.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/FormatDialogIds.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

/// An on-demand subreport's caption looks like a link: blue and underlined.
constexpr COLORREF onDemandColour = RGB(0, 0, 255);
// Asked for whenever the on-demand check is cleared, whatever colour the caption had before it was
// set.
constexpr COLORREF plainColour = RGB(0, 0, 0);

using Caption = SubreportPageValues::Caption;

// The clone belongs to the caption, so the formula editor never works on the object's own formula.
// Text and syntax are kept beside it because captionDiffers compares those; a null formula leaves
// the caption as constructed.
Caption copyOf(const RDFormulaFieldDefinition* formula)
{
    Caption caption;
    if (!formula)
        return caption;
    caption.formula.reset(RDFormulaFieldDefinition::clone(formula));
    caption.text = formula->getText();
    caption.syntax = formula->getSyntax();
    return caption;
}

// A missing formula counts as empty text with the default syntax. If the object's formula reads
// "A" and the user removes it, the caption's text is empty, "" differs from "A", and the result is
// true.
bool captionDiffers(const Caption& caption, const RDFormulaFieldDefinition* formula)
{
    const std::wstring text = formula ? formula->getText() : std::wstring();
    const FormulaSyntax syntax = formula ? formula->getSyntax() : FormulaSyntax{};
    return caption.text != text || caption.syntax != syntax;
}

// Lends the pointer, null without a formula; the caption stays the owner. The cast holds because
// copyOf and editCaption store nothing but formula field definitions.
const RDFormulaFieldDefinition* formulaOf(const Caption& caption)
{
    return static_cast<const RDFormulaFieldDefinition*>(caption.formula.get());
}

std::wstring subreportName(const RDSubreportObject& object)
{
    const RDReportDocument* subreport = object.getSubreportDocument();
    return subreport ? subreport->getReportName() : std::wstring();
}

// The setting lives in the source reference of the subreport's document, not in the object, so an
// object without a document reads as false.
bool reimportsOnOpening(const RDSubreportObject& object)
{
    RDReportDocument* subreport = object.getSubreportDocument();
    return subreport && subreport->sourceRef().reimportsOnOpening();
}

// Without a subreport document there is nowhere to keep the setting, and the call does nothing.
void setReimportsOnOpening(RDSubreportObject& object, bool reimports)
{
    if (RDReportDocument* subreport = object.getSubreportDocument())
        subreport->sourceRef().setReimportsOnOpening(reimports);
}

using Subreport = RDSubreportObject;
/// The name goes to the subreport through the format command alone, and counts as changed once edited.
constexpr ControlBinding<Subreport> subreportRows[] = {
    {subreportNameEdit,
     ControlKind::text,
     bound<Subreport, &subreportName>,
     {},
     FormatPropertyId::none,
     ChangeTest::edited},
    {subreportOnDemandCheck, ControlKind::check, bound<Subreport, &Subreport::isOnDemand, &Subreport::setOnDemand>},
    {subreportCaptionFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::onDemandSubreport},
    {subreportTabCaptionFormula, ControlKind::formulaButton, {}, {}, FormatPropertyId::subreportTabText},
    {subreportReimportCheck, ControlKind::check, bound<Subreport, &reimportsOnOpening, &setReimportsOnOpening>},
    {subreportSuppressBlankCheck, ControlKind::check,
     bound<Subreport, &Subreport::isSuppressBlankSubreport, &Subreport::setSuppressBlankSubreport>},
};

} // namespace

SubreportPageValues::SubreportPageValues() : controls(subreportRows) {}

SubreportPageValues SubreportPageValues::of(const RDSubreportObject& object)
{
    SubreportPageValues values;
    values.controls.load(object);
    values.onDemandCaption = copyOf(object.getOnDemandCaptionFormula());
    values.previewTabCaption = copyOf(object.getPreviewTabCaptionFormula());
    return values;
}

// The name is judged by nameChanged, which doDataExchange sets, so the answer is current only
// after the page's data was exchanged.
bool SubreportPageValues::differFrom(const RDSubreportObject& object) const
{
    return nameChanged || controls.differFrom(object) ||
           captionDiffers(onDemandCaption, object.getOnDemandCaptionFormula()) ||
           captionDiffers(previewTabCaption, object.getPreviewTabCaptionFormula());
}

// The captions are handed over as pointers into these values, which must outlive the use of the
// result. The re-import check is inverted on the way: a set box gives noReimport false.
SubreportFormatChange SubreportPageValues::change() const
{
    return {.onDemand = controls.flag(subreportOnDemandCheck),
            .noReimport = !controls.flag(subreportReimportCheck),
            .onDemandCaption = formulaOf(onDemandCaption),
            .previewTabCaption = formulaOf(previewTabCaption),
            .suppressBlank = controls.flag(subreportSuppressBlankCheck),
            .name = controls.text(subreportNameEdit)};
}

// Expects one of the two formula buttons: an id that is not bound to the on-demand caption yields
// the preview tab's caption.
SubreportPageValues::Caption& SubreportPageValues::captionOf(int buttonId)
{
    return controls.conditionOf(buttonId) == FormatPropertyId::onDemandSubreport ? onDemandCaption : previewTabCaption;
}

VSubreportFormatPage::VSubreportFormatPage(VObjectPropertySheet& sheet, RDSubreportObject& object,
                                           VFormatFontPage& fontPage)
    : VFormatEditorPage(sheet, subreportFormatTemplate),
      m_object(object),
      m_fontPage(fontPage),
      m_values(SubreportPageValues::of(object))
{}

VSubreportFormatPage::~VSubreportFormatPage() = default;

// Writes only settings whose row has a setter. The name row has none and the caption rows bind no
// value, so name and captions reach the object through the command instead.
void VSubreportFormatPage::applyTo(RDSubreportObject& object) const
{
    m_values.controls.applyTo(object);
}

Status VSubreportFormatPage::doDataExchange(DataExchange& exchange)
{
    RETURN_IF_ERROR(m_values.controls.exchange(exchange));
    m_values.nameChanged = m_values.controls.wasEdited(subreportNameEdit);
    return Status::ok;
}

BOOL VSubreportFormatPage::onInitDialog()
{
    VFormatEditorPage::onInitDialog();
    HWND page = handle();
    // Only a subreport imported from a file or the repository can be read again.
    RDReportDocument* subreport = m_object.getSubreportDocument();
    enable(page, subreportReimportCheck, subreport && subreport->sourceRef().hasLocation() && isEditAllowed());
    // The on-demand caption's label and button are left out here because they also depend on the
    // check box; showOnDemand sets them.
    for (const int id : {subreportNameEdit, subreportOnDemandCheck, subreportSuppressBlankCheck,
                         subreportTabCaptionLabel, subreportTabCaptionFormula})
        enable(page, id, isEditAllowed());
    showFormulaButton(subreportCaptionFormula, m_values.onDemandCaption.formula.get() != nullptr);
    showFormulaButton(subreportTabCaptionFormula, m_values.previewTabCaption.formula.get() != nullptr);
    showOnDemand();
    // There is one callback slot, and this page takes it, so that a change made on the Font page
    // redraws the sample here.
    m_sheet.fontState().onChange = [this] { showSample(); };
    showSample();
    return TRUE;
}

// Reads the check box on screen, so the box must already show its value when this is called.
void VSubreportFormatPage::showOnDemand()
{
    const bool on = isChecked(handle(), subreportOnDemandCheck) && isEditAllowed();
    enable(handle(), subreportCaptionLabel, on);
    enable(handle(), subreportCaptionFormula, on);
}

void VSubreportFormatPage::editCaption(int buttonId)
{
    const FormatPropertyId property = m_values.controls.conditionOf(buttonId);
    Caption& caption = m_values.captionOf(buttonId);
    auto* formula = static_cast<RDFormulaFieldDefinition*>(caption.formula.get());
    if (!editFormula(property, formula))
        return;
    // Ownership moves only when the editor gave back another pointer, null included. Resetting a
    // smart pointer to the object it already holds would destroy the formula just edited.
    if (formula != caption.formula.get())
        caption.formula.reset(formula);
    // Read again even when the pointer is the same, since the editor may have changed the formula
    // in place and captionDiffers looks only at these two.
    caption.text = formula ? formula->getText() : std::wstring();
    caption.syntax = formula ? formula->getSyntax() : FormulaSyntax{};
    showFormulaButton(buttonId, formula != nullptr);
    showSample();
}

void VSubreportFormatPage::showSample()
{
    HWND sample = GetDlgItem(handle(), subreportSample);
    if (!sample)
        return;
    RECT place{};
    GetClientRect(sample, &place);
    // The caption's font at the height that the sample has room for, at most its own.
    const int room = (place.bottom - place.top) * 2 / 3;
    const HDC screen = GetDC(nullptr);
    // Points become pixels at the screen's resolution: 10 points at 96 dpi give 13. In a sample 30
    // pixels high the room is 20, so 13 is used, while 24 points give 32 and are held to 20. The
    // lower bound of 1 covers a sample without height.
    const int own = MulDiv(m_sheet.fontState().points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    m_sampleFont = m_sheet.fontState().makeFont(std::max(1, std::min(room, own > 0 ? own : room)));
    // The control uses the font handle without copying it, so the font is kept in a member for as
    // long as the sample shows it.
    SendMessageW(sample, WM_SETFONT, reinterpret_cast<WPARAM>(m_sampleFont.get()), FALSE);
    // The buffer takes 255 characters and the terminator; a longer name is cut in the sample only.
    wchar_t name[256]{};
    GetDlgItemTextW(handle(), subreportNameEdit, name, 256);
    SetWindowTextW(sample, name);
    InvalidateRect(sample, nullptr, TRUE);
}

bool VSubreportFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A static control asks its parent for its colours, with the control in lParam and its device
    // context in wParam. The brush returned is a system one, which nobody has to delete.
    if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(handle(), subreportSample)) {
        const auto dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, m_sheet.fontState().colour);
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        return true;
    }
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            // Comes before the branches so that the bindings hear of every command, including
            // those of controls that need no further action here.
            m_values.controls.noteCommand(id, code);
            if (id == subreportNameEdit && code == EN_CHANGE) {
                showSample();
            } else if (id == subreportOnDemandCheck && code == BN_CLICKED) {
                const bool on = isChecked(handle(), subreportOnDemandCheck);
                showOnDemand();
                // Replaces a colour and underline chosen earlier: setting the check asks for blue
                // and underlined, clearing it for black and not underlined.
                m_fontPage.setColour(on ? onDemandColour : plainColour);
                m_fontPage.setUnderline(on);
                showSample();
            } else if (m_values.controls.conditionOf(id) != FormatPropertyId::none && code == BN_CLICKED) {
                editCaption(id);
            }
        }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

VSubreportPropertySheet::VSubreportPropertySheet(RDReportDocument& document, RDSubreportObject& object, HWND parent)
    : VObjectPropertySheet(parent), m_document(document), m_object(object)
{
    setFormulaContext({document.getReportDefinition()->getFieldManager(), &object});
    // Without a font colour or a font, the state keeps its defaults of 10 points and black.
    if (const RDFontColour* font = object.getFontColour()) {
        m_font.colour = font->colour;
        if (LogicalFont* logical = font->getFont()) {
            logical->getLogFont(m_font.font, false);
            // The character format's size is in twips, 20 to the point: 200 gives 10 points. Part
            // points are dropped, and the result is at least 1.
            m_font.points = std::max(1, static_cast<int>(logical->getCharFormat().size / twipsPerPoint));
        }
    }
    // Taken after the object's font is loaded and before a page can change it; makeCommand
    // measures underline and colour against these two.
    m_originalFont = m_font.font;
    m_originalColour = m_font.colour;
    // The Font page is made first because the subreport page keeps a reference to it, though the
    // subreport page is the first one shown.
    m_fontPage = std::make_unique<VFormatFontPage>(*this);
    m_subreportPage = std::make_unique<VSubreportFormatPage>(*this, object, *m_fontPage);
    addPage(*m_subreportPage);
    addPage(*m_fontPage);
}

VSubreportPropertySheet::~VSubreportPropertySheet() = default;

Status VSubreportPropertySheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    // Compared as on or off, since any nonzero lfUnderline means underlined.
    const bool underlineChanged = (m_font.font.lfUnderline != 0) != (m_originalFont.lfUnderline != 0);
    const bool colourChanged = m_font.colour != m_originalColour;
    const SubreportPageValues& values = m_subreportPage->values();
    if (!values.differFrom(m_object) && !underlineChanged && !colourChanged)
        return Status::ok;

    RDReportObjectFormat format;
    // This sheet has no Common or Border page, so the format, the border and the font formulas go
    // to the command with no option marked.
    format.setOptionMask(0);
    RDAdornmentType border;
    border.setOptionMask(0);
    RDFontColour formulas;
    formulas.setOptionMask(0);
    CSCharFormat charFormat;
    if (underlineChanged) {
        // The mask names the attribute to change and the effects its new value: switching the
        // underline off gives the mask its bit and leaves the effects 0.
        charFormat.mask = CSCharFormat::underlineBit;
        charFormat.effects = m_font.underline() ? CSCharFormat::underlineBit : 0;
    }
    // Points into the captions that the page still owns, so the command is built while the page
    // lives.
    const SubreportFormatChange change = values.change();
    auto group = std::make_unique<CSCommandGroup>(&m_document, ObjectCommandText::formatObject);
    group->add(
        std::make_unique<RDFormatSubreportObjectCommand>(m_document, m_object, format, border, change, charFormat,
                                                         colourChanged ? m_font.colour : noColourGiven, formulas));
    command = std::move(group);
    return Status::ok;
}

// The command is cleared first, so the caller finds null after an error, after Cancel and when
// nothing changed. An object whose document is no RDReportDocument is reported as not supported
// before a sheet is made.
Status runSubreportFormatSheet(HWND parent, RDSubreportObject& object, std::unique_ptr<CSCommand>& command)
{
    command.reset();
    auto* document = dynamic_cast<RDReportDocument*>(object.getDocument());
    if (!document)
        return reportError(Status::notSupported);
    VSubreportPropertySheet sheet(*document, object, parent);
    RETURN_IF_ERROR(sheet.run());
    command = sheet.takeCommand();
    return Status::ok;
}

} // namespace zentyr::ui
