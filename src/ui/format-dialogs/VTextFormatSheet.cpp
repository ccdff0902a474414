/*
 * Runs the Font, Paragraph and Tabs pages over the selection of a rich text editor and writes back
 * what differs. The constructor takes a snapshot of the selection, prepare() builds the pages from
 * it, and apply() compares the pages with the same snapshot after OK. A selected embedded field
 * follows its own path: its font, colour, formulas and field format are edited in m_state and
 * reach the editor through applyToElement(), while its spacing, paragraph and tab changes go
 * through the editor's ordinary setters.
 */
#include "ui/format-dialogs/VTextFormatSheet.h"

#include "fields/RDFieldDefinition.h"
#include "formats/field/RDFieldFormat.h"
#include "formats/field/RDStringFieldFormat.h"
#include "framework/ResourceStrings.h"
#include "model/NewObjectOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/rich/CSRichTextEditor.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"
#include "ui/format-dialogs/FormatDialogMessages.h"
#include "ui/format-dialogs/TextSelectionValues.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/VFontFormatPage.h"
#include "ui/format-pages/VParagraphFormatPage.h"
#include "ui/format-pages/VTabsFormatPage.h"

#include <algorithm>
#include <array>

namespace zentyr::ui {

// These values are the baseline for every later comparison, so they must stay as read here until
// apply() has run. Without a font description the baseline is a default CSCharFormat.
VTextFormatSheet::VTextFormatSheet(TextFormatRequest& request)
    : VObjectPropertySheet(loadString(textFormatCaption), request.owner),
      m_request(request),
      m_charFormat(request.editor.getFontDesc().value_or(CSCharFormat{})),
      m_colour(request.editor.getSelectionColour()),
      m_spacing(request.editor.getSelectionSpacing()),
      m_paragraph(request.editor.getParagraphFormat()),
      m_tabStops(request.editor.getTabStops())
{
    m_objects = {&request.text};
}

VTextFormatSheet::~VTextFormatSheet() = default;

namespace {

/// The condition formulas of a font and colour that the Font page edits.
constexpr std::array fontFormulas = {FormatPropertyId::fontColor,     FormatPropertyId::fontSize,
                                     FormatPropertyId::fontStrikeout, FormatPropertyId::fontUnderline,
                                     FormatPropertyId::fontStyle,     FormatPropertyId::fontName};

bool formulasDiffer(const RDFontColour& opened, const RDFontColour& edited)
{
    // Font and colour values are left out because takeFontChanges() compares those itself; one
    // differing formula is enough.
    return std::ranges::any_of(fontFormulas, [&](FormatPropertyId property) {
        return !formulasEqual(opened.conditions().get(property), edited.conditions().get(property));
    });
}

} // namespace

bool VTextFormatSheet::prepare()
{
    FontManager* fonts = fontManager();
    CSRichTextFieldEntry* element = m_request.editor.getSelectedField();
    // A null field sends the selection down the plain text path, even if the editor returned an
    // element.
    RDFieldDefinition* field = element ? element->getField() : nullptr;
    // Plain text has no formulas of its own: the pages offer none. An embedded field offers its font's, and a string
    // field those of its text interpretation and reading order.
    RDFieldManager* fields = nullptr;
    if (field) {
        if (!createFieldElementState(*element))
            return false;
        // Set only once the state exists, because apply() and takeFontChanges() read m_state
        // whenever m_element is set.
        m_element = element;
        m_isStringField = isTextType(field->getValueType());
        fields = fieldManager();
    } else {
        const LogicalFont* base = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
        // A selection may lack some items, for example a size when its characters differ. The
        // sample starts from a complete default format and takes over the items that the selection
        // does have, so that a real font can be found for it.
        CSCharFormat sample = base ? base->getCharFormat() : CSCharFormat{};
        sample.mask = CSCharFormat::completeMask;
        sample.mergeFrom(m_charFormat);
        LogicalFont* font = fonts ? fonts->getFontForCharFormat(sample) : nullptr;
        if (!font)
            return false;
        // The state needs a real colour, so a mixed one becomes black here; the Font page is still
        // told below that the colour is mixed.
        const RDFontColour fontColour(font, m_colour == CSRichTextEditor::mixedColour ? RGB(0, 0, 0) : m_colour);
        m_state = VFormatObjectState::createForObject(m_request.text, fontColour);
        if (!m_state)
            return false;
    }
    m_fontPage = std::make_unique<VFontFormatPage>(*this);
    m_fontPage->setReportObject(&m_request.text);
    m_fontPage->setFieldDefinition(field);
    // The editor and the pages have separate constants for mixed values, so colour and spacing are
    // translated on the way in.
    m_fontPage->initFont(m_state.get(), fields, fonts, printerDc(),
                         {m_colour == CSRichTextEditor::mixedColour ? mixedColour : m_colour, m_charFormat,
                          m_spacing == CSRichTextEditor::mixedSpacing ? mixedSpacing : m_spacing});
    m_paragraphPage = std::make_unique<VParagraphFormatPage>(*this);
    m_paragraphPage->setReportObject(&m_request.text);
    m_paragraphPage->setFieldDefinition(field);
    const RDReportObjectFormat& format = m_request.text.getObjectFormat();
    // Any nonzero rotation makes the object's height the width available to its lines: an object
    // 3000 wide and 600 high offers 600.
    const ParagraphPageSetup setup{.indentsAllowed = true,
                                   .alignmentShown = true,
                                   .interpretationShown = m_isStringField,
                                   .readingOrderShown = true,
                                   .availableWidth =
                                       format.rotation != 0 ? m_request.text.getHeight() : m_request.text.getWidth()};
    // Points into m_state, so edits made through the page land in the field format that apply()
    // later compares with the element's.
    RDStringFieldFormat* string = m_isStringField ? &m_state->fieldFormat->string() : nullptr;
    const bool interpretationSet =
        string &&
        string->hasOption(FormatControls::optionBit(*string, option<&RDStringFieldFormatInstance::textInterpretation>));
    // An interpretation of -1 stands for none set, which is also what apply() starts from when the
    // page was never opened.
    m_paragraphPage->initParagraph(m_state.get(), fields, setup,
                                   {m_paragraph, interpretationSet ? static_cast<int>(string->textInterpretation) : -1},
                                   string);
    m_tabsPage = std::make_unique<VTabsFormatPage>();
    m_tabsPage->setTabStops(m_tabStops);
    addPage(*m_fontPage);
    addPage(*m_paragraphPage);
    addPage(*m_tabsPage);
    if (m_request.startPage == TextFormatPage::paragraph)
        m_startPageTemplateId = m_paragraphPage->pageTemplateId();
    return true;
}

bool VTextFormatSheet::takeFontChanges(CSCharFormat& charFormat, COLORREF& colour, std::int32_t& spacing) const
{
    // The outputs are reset first, so a Font page that was never shown leaves the caller with
    // "nothing changed" values.
    colour = CSRichTextEditor::mixedColour;
    spacing = CSRichTextEditor::mixedSpacing;
    charFormat = {};
    if (!m_fontPage->wasInitialised())
        return false;
    const FontPageValues& font = m_fontPage->values();
    charFormat = font.charFormat;
    // Only items that differ from the snapshot stay in the mask: if just the size was edited, the
    // other items of a mixed selection are not overwritten.
    charFormat.mask = changedCharItems(m_charFormat, font.charFormat);
    if (font.colour != mixedColour && font.colour != m_colour)
        colour = font.colour;
    if (font.spacing != mixedSpacing && font.spacing != m_spacing)
        spacing = font.spacing;
    // For an embedded field an edited formula alone returns true, with an empty mask and mixed
    // colour and spacing.
    return charFormat.mask != 0 || colour != CSRichTextEditor::mixedColour ||
           spacing != CSRichTextEditor::mixedSpacing ||
           (m_element && formulasDiffer(m_element->getFontColour(), *m_state->fontColour));
}

void VTextFormatSheet::applyToElement(const CSCharFormat& charFormat, COLORREF colour, bool fontChanged)
{
    const RDFontColour& opened = m_element->getFontColour();
    // The element's own font, with what the Font page changed of it, and the formulas as the page left them.
    RDFontColour fontColour = *m_state->fontColour;
    // Merging the changed items over the element's full format keeps the rest: a 10-point bold
    // font whose size alone becomes 12 stays bold.
    CSCharFormat wanted = opened.getCharFormat();
    wanted.mergeFrom(charFormat);
    FontManager* fonts = fontManager();
    // If no font is found, or the Font page changed nothing, the element keeps the font it had.
    LogicalFont* font = fonts && fontChanged ? fonts->getFontForCharFormat(wanted) : nullptr;
    fontColour.setFont(font ? font : opened.getFont());
    fontColour.colour = colour != CSRichTextEditor::mixedColour ? colour : opened.colour;
    static_cast<void>(m_request.editor.formatSelectedField(*m_state->fieldFormat, fontColour));
}

bool VTextFormatSheet::apply()
{
    CSRichTextEditor& editor = m_request.editor;
    CSCharFormat charFormat;
    COLORREF colour = CSRichTextEditor::mixedColour;
    std::int32_t spacing = CSRichTextEditor::mixedSpacing;
    const bool fontChanged = takeFontChanges(charFormat, colour, spacing);
    bool changed = false;
    // An embedded field takes its font and colour with its element, below.
    if (fontChanged && (!m_element || spacing != CSRichTextEditor::mixedSpacing)) {
        // With an embedded field only the spacing is real here; the empty format and mixed colour
        // keep the rest for applyToElement().
        editor.setCharFormat(m_element ? CSCharFormat{} : charFormat,
                             m_element ? CSRichTextEditor::mixedColour : colour, CSRichTextEditor::mixedStyle, spacing);
        changed = true;
    }
    RDParagraphFormat paragraph = m_paragraph;
    // A zero mask means no paragraph change, which holds if the Paragraph page was never shown.
    paragraph.mask = 0;
    int interpretation = -1;
    if (m_paragraphPage->wasInitialised()) {
        const ParagraphPageValues& values = m_paragraphPage->values();
        paragraph = values.format;
        paragraph.mask = changedParagraphGroups(m_paragraph, paragraph);
        interpretation = values.textInterpretation;
    }
    bool elementChanged = fontChanged;
    // The page's values must be in the state's string format before it is compared with the
    // element's, or a changed interpretation would go unnoticed.
    if (m_isStringField) {
        // The page's formula buttons edited the string format's formulas in place.
        takeParagraphValues(m_state->fieldFormat->string(), {paragraph, interpretation}, false);
        elementChanged = elementChanged || m_element->getFieldFormat().isChangedByOther(*m_state->fieldFormat);
    }
    const std::vector<RDTabStop> tabStops = m_tabsPage->tabStops();
    const bool tabsChanged = m_tabsPage->wasInitialised() && tabStops != m_tabStops;
    if (paragraph.mask != 0 || tabsChanged) {
        // The tab stops are passed as a whole list, or as null when they did not change; a tab
        // change alone goes in with a zero paragraph mask.
        editor.setParagraphFormat(paragraph, tabsChanged ? &tabStops : nullptr);
        changed = true;
    }
    if (m_element && elementChanged) {
        // fontChanged is passed on separately because a string field can get here through its
        // field format alone, and then needs no font lookup.
        applyToElement(charFormat, colour, fontChanged);
        changed = true;
    }
    return changed;
}

Status VTextFormatSheet::run()
{
    // A failed preparation ends quietly with ok and no sheet shown.
    if (!prepare())
        return Status::ok;
    // Cancel leaves here, before apply() can touch the editor.
    RETURN_IF_ERROR(modalAnswer(doModal()));
    apply();
    return Status::ok;
}

Status runTextFormatSheet(TextFormatRequest& request)
{
    VTextFormatSheet sheet(request);
    return sheet.run();
}

} // namespace zentyr::ui
