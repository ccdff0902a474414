#include "ui/format-dialogs/VTextFormatSheet.h"

#include "framework/ResourceStrings.h"
#include "model/NewObjectOptions.h"
#include "model/objects/text/RDTextObject.h"
#include "pages/fonts/FontManager.h"
#include "pages/text/rich/CSRichTextEditor.h"
#include "ui/format-dialogs/FormatDialogMessages.h"
#include "ui/format-dialogs/TextSelectionValues.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/VFontFormatPage.h"
#include "ui/format-pages/VParagraphFormatPage.h"
#include "ui/format-pages/VTabsFormatPage.h"

namespace zentyr::ui {

VTextFormatSheet::VTextFormatSheet(TextFormatRequest& request)
    : VObjectPropertySheet(loadString(textFormatCaption), request.owner),
      m_request(request),
      m_charFormat(request.editor.getFontDesc().value_or(CSCharFormat{})),
      m_colour(request.editor.getSelectionColour()),
      m_paragraph(request.editor.getParagraphFormat()),
      m_tabStops(request.editor.getTabStops())
{
    m_objects = {&request.text};
}

VTextFormatSheet::~VTextFormatSheet() = default;

bool VTextFormatSheet::prepare()
{
    FontManager* fonts = fontManager();
    const LogicalFont* base = fonts ? getNewObjectDefaultFont(*fonts, NewObjectFontKind::text) : nullptr;
    CSCharFormat sample = base ? base->getCharFormat() : CSCharFormat{};
    sample.mask = CSCharFormat::completeMask;
    sample.mergeFrom(m_charFormat);
    LogicalFont* font = fonts ? fonts->getFontForCharFormat(sample) : nullptr;
    if (!font)
        return false;
    const RDFontColour fontColour(font, m_colour == CSRichTextEditor::mixedColour ? RGB(0, 0, 0) : m_colour);
    m_state = VFormatObjectState::createForObject(m_request.text, fontColour);
    if (!m_state)
        return false;
    // Plain text has no formulas of its own: the pages offer none.
    m_fontPage = std::make_unique<VFontFormatPage>(*this);
    m_fontPage->initFont(
        m_state.get(), nullptr, fonts, printerDc(),
        {m_colour == CSRichTextEditor::mixedColour ? mixedColour : m_colour, m_charFormat, mixedSpacing});
    m_paragraphPage = std::make_unique<VParagraphFormatPage>(*this);
    const RDReportObjectFormat& format = m_request.text.getObjectFormat();
    const ParagraphPageSetup setup{.indentsAllowed = true,
                                   .alignmentShown = true,
                                   .interpretationShown = false,
                                   .readingOrderShown = true,
                                   .availableWidth =
                                       format.rotation != 0 ? m_request.text.getHeight() : m_request.text.getWidth()};
    m_paragraphPage->initParagraph(m_state.get(), nullptr, setup, {m_paragraph, -1}, nullptr);
    m_tabsPage = std::make_unique<VTabsFormatPage>();
    m_tabsPage->setTabStops(m_tabStops);
    addPage(*m_fontPage);
    addPage(*m_paragraphPage);
    addPage(*m_tabsPage);
    if (m_request.startPage == TextFormatPage::paragraph)
        m_startPageTemplateId = m_paragraphPage->pageTemplateId();
    return true;
}

bool VTextFormatSheet::apply()
{
    CSRichTextEditor& editor = m_request.editor;
    bool changed = false;
    if (m_fontPage->wasInitialised()) {
        const FontPageValues& font = m_fontPage->values();
        CSCharFormat charFormat = font.charFormat;
        charFormat.mask = changedCharItems(m_charFormat, font.charFormat);
        const COLORREF colour =
            font.colour != mixedColour && font.colour != m_colour ? font.colour : CSRichTextEditor::mixedColour;
        if (charFormat.mask != 0 || colour != CSRichTextEditor::mixedColour) {
            editor.setCharFormat(charFormat, colour, CSRichTextEditor::mixedStyle);
            changed = true;
        }
    }
    RDParagraphFormat paragraph = m_paragraph;
    paragraph.mask = 0;
    if (m_paragraphPage->wasInitialised()) {
        paragraph = m_paragraphPage->values().format;
        paragraph.mask = changedParagraphGroups(m_paragraph, paragraph);
    }
    const std::vector<RDTabStop> tabStops = m_tabsPage->tabStops();
    const bool tabsChanged = m_tabsPage->wasInitialised() && tabStops != m_tabStops;
    if (paragraph.mask != 0 || tabsChanged) {
        editor.setParagraphFormat(paragraph, tabsChanged ? &tabStops : nullptr);
        changed = true;
    }
    return changed;
}

Status VTextFormatSheet::run()
{
    if (!prepare())
        return Status::ok;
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
