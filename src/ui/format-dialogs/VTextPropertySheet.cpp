/*
 * Carries one text or a selection of texts from opening values to a finished command. The
 * constructor merges the objects' values into m_opened, createObjectState builds the state that
 * the pages edit, addPages gives the opening values to the Font and Paragraph pages, and
 * makeCommand compares what the pages hold with m_opened. m_opened therefore has to stay as it was
 * read until makeCommand has run. A subclass alters the sheet through textKind, showsParagraph and
 * showsParagraphAlignment.
 */
#include "ui/format-dialogs/VTextPropertySheet.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectCommandMessages.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "document/RDReportDocument.h"
#include "model/NewObjectOptions.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/FontManager.h"
#include "support/commands/CSCommandGroup.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/FormatSelection.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/VFontFormatPage.h"
#include "ui/format-pages/VParagraphFormatPage.h"

namespace zentyr::ui {
namespace {

/// The sample's font: the default text font, with what the objects share over it.
LogicalFont* sampleFontOf(FontManager& fonts, const CSCharFormat& shared)
{
    // Without a default font the sample starts from an empty CSCharFormat, so a null here is not
    // an error.
    const LogicalFont* base = getNewObjectDefaultFont(fonts, NewObjectFontKind::text);
    CSCharFormat sample = base ? base->getCharFormat() : CSCharFormat{};
    // The mask is filled before the merge, so that the base's items count as given even where the
    // objects share nothing.
    sample.mask = CSCharFormat::completeMask;
    sample.mergeFrom(shared);
    return fonts.getFontForCharFormat(sample);
}

} // namespace

// The base gets a copy of the vector, not a moved one: m_opened is initialised after the base and
// still reads the parameter, which a move would have left empty.
VTextPropertySheet::VTextPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> objects, HWND parent,
                                       FormatStartPage start)
    : VObjectPropertySheet(document, objects, mergeFormats(objects).format, mergeFormats(objects).border,
                           allowCanGrow(objects), parent, start),
      m_opened(mergeTextValues(objects))
{}

// Defined here because the header only forward-declares the two page classes, and unique_ptr needs
// their complete types to delete them.
VTextPropertySheet::~VTextPropertySheet() = default;

// An override that returns textsAndFields has two effects here: the state is built as for a
// selection even over one object, and makeCommand lets the texts follow the object format's
// alignment.
FormatObjectKind VTextPropertySheet::textKind() const
{
    return FormatObjectKind::text;
}

bool VTextPropertySheet::createObjectState()
{
    FontManager* fonts = fontManager();
    LogicalFont* font = fonts ? sampleFontOf(*fonts, m_opened.charFormat) : nullptr;
    if (!font)
        return false;
    // Texts of different colours leave the optional empty; the button text colour then stands in
    // for the state's font colour only, as m_opened.colour stays empty.
    const RDFontColour fontColour(font, m_opened.colour.value_or(GetSysColor(COLOR_BTNTEXT)));
    // A single text gives its state from the object itself, while a selection, or another kind,
    // starts from the merged working format and border.
    if (!isMultiple() && textKind() == FormatObjectKind::text) {
        m_state = VFormatObjectState::createForObject(*firstObject(), fontColour);
    } else {
        m_state = VFormatObjectState::createForSelection(*m_workingFormat, *m_workingBorder, fontColour, textKind(),
                                                         m_canGrowAllowed);
    }
    if (!m_state)
        return false;
    // A copy, so that edits to the state's options leave m_opened.options as the basis for the
    // comparison in makeCommand.
    m_state->textOptions = std::make_unique<RDTextObjectOptions>(m_opened.options);
    return true;
}

bool VTextPropertySheet::addPages()
{
    if (!addCommonAndBorderPages())
        return false;
    m_fontPage = std::make_unique<VFontFormatPage>(*this);
    m_fontPage->setReportObject(firstObject());
    addFormatPage(*m_fontPage, FormatStartPage::font);
    // The page takes plain values, so an empty optional becomes mixedColour or mixedSpacing;
    // makeCommand reads these same markers as "left alone".
    const FontPageValues font{m_opened.colour.value_or(mixedColour), m_opened.charFormat,
                              m_opened.spacing.value_or(mixedSpacing)};
    // The formulas of a text's font are its characters' own: the page offers none.
    m_fontPage->initFont(m_state.get(), nullptr, fontManager(), printerDc(), font);
    // On this path m_paragraphPage stays null, which is why makeCommand tests it before use.
    if (!showsParagraph())
        return addHyperlinkPage();
    m_paragraphPage = std::make_unique<VParagraphFormatPage>(*this);
    m_paragraphPage->setReportObject(firstObject());
    addFormatPage(*m_paragraphPage, FormatStartPage::paragraph);
    const ParagraphPageSetup setup{.indentsAllowed = true,
                                   .alignmentShown = showsParagraphAlignment(),
                                   .interpretationShown = false,
                                   .readingOrderShown = true,
                                   .availableWidth = minObjectWidth()};
    m_paragraphPage->initParagraph(m_state.get(), nullptr, setup, {m_opened.paragraph, -1}, nullptr);
    return addHyperlinkPage();
}

// An empty command with Status::ok means that there is nothing to do, so the caller has to test
// the pointer as well as the status.
Status VTextPropertySheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!m_state || !m_document)
        return Status::ok;
    const VFormatObjectState& state = *m_state;
    RDReportObject& first = *firstObject();
    std::unique_ptr<CSCommand> rename;
    // Names belong to one object, so a selection is not renamed, and an emptied name box keeps the
    // old name.
    if (!isMultiple() && !state.objectName.empty() && state.objectName != first.getName())
        rename = std::make_unique<RDRenameObjectCommand>(*m_document, first, state.objectName);

    // The text options that the user changed, alone: a field would otherwise take the texts' shared ones.
    RDTextObjectOptions options = *state.textOptions;
    // The values stay as edited and only the mask is rebuilt: if the user changed just the maximum
    // number of lines, the mask ends as maxNumberOfLinesBit alone.
    options.mask = 0;
    for (const std::uint16_t bit :
         {RDTextObjectOptions::maxNumberOfLinesBit, RDTextObjectOptions::suppressIfDuplicatedBit,
          RDTextObjectOptions::suppressBlankLinesBit})
        if (m_opened.options.differs(bit, *state.textOptions))
            options.mask |= bit;
    bool changed = changesFormat(*m_workingFormat, *state.format) || changesFormat(*m_workingBorder, *state.border) ||
                   options.mask != 0;

    // Only what the user changed goes to the objects: the items that they share and that were left alone would
    // otherwise be written over each one's own runs and paragraphs.
    CSCharFormat charFormat;
    std::uint32_t colour = noColourGiven;
    std::optional<Twips> spacing;
    if (m_fontPage->wasInitialised()) {
        const FontPageValues& font = m_fontPage->values();
        charFormat = font.charFormat;
        charFormat.mask = changedCharItems(m_opened.charFormat, font.charFormat);
        changed = changed || charFormat.mask != 0;
        // An empty optional differs from any held value, so over mixed colours picking black (0)
        // counts as a change, while a colour equal to the shared opening one does not.
        if (font.colour != mixedColour && std::optional<COLORREF>(font.colour) != m_opened.colour) {
            colour = font.colour;
            changed = true;
        }
        if (font.spacing != mixedSpacing && std::optional<std::int32_t>(font.spacing) != m_opened.spacing) {
            spacing = font.spacing;
            changed = true;
        }
    }
    RDParagraphFormat paragraph = RDParagraphFormat::none();
    paragraph.mask = 0;
    if (m_paragraphPage && m_paragraphPage->wasInitialised()) {
        paragraph = m_paragraphPage->values().format;
        paragraph.mask = changedParagraphGroups(m_opened.paragraph, paragraph);
        changed = changed || paragraph.mask != 0;
    }
    // Beside fields, the texts' alignment follows the object format's, once the user gives it one: an alignment that
    // was left as it was changes neither the texts' paragraphs nor the fields (whose default puts numbers right).
    const bool alignmentGiven = state.format->hasOption(ObjectOption::horizontalAlignment) &&
                                (!m_workingFormat->hasOption(ObjectOption::horizontalAlignment) ||
                                 m_workingFormat->horizontalAlignment != state.format->horizontalAlignment);
    // The bit is added after the Paragraph page's mask was set, so the object format's alignment
    // wins over one chosen on that page.
    if (textKind() == FormatObjectKind::textsAndFields && alignmentGiven) {
        paragraph.mask |= RDParagraphFormat::alignmentBit;
        const HorizontalAlignment alignment = state.format->horizontalAlignment;
        // Paragraphs get one of four alignments; any other value, such as the default, becomes
        // left.
        paragraph.alignment = alignment == HorizontalAlignment::centred || alignment == HorizontalAlignment::right ||
                                      alignment == HorizontalAlignment::justified
                                  ? alignment
                                  : HorizontalAlignment::left;
    }
    // The link stays owned by the state; the command is given a plain pointer.
    const RDReportPartLink* link = state.linkChanged ? state.reportPartLink.get() : nullptr;
    if (!changed && !rename && !link)
        return Status::ok;
    auto text = std::make_unique<RDFormatTextObjectsCommand>(
        *m_document, m_objects, *state.format, options, *state.border, paragraph, charFormat, colour, spacing, link);
    if (!rename) {
        command = std::move(text);
        return Status::ok;
    }
    // One command leaves the sheet, so a rename travels in a group with the format command. For a
    // rename alone that format command still goes along, with empty masks and no colour or
    // spacing.
    auto group = std::make_unique<CSCommandGroup>(static_cast<CSDoc*>(m_document), ObjectCommandText::formatObject);
    group->add(std::move(text));
    group->add(std::move(rename));
    command = std::move(group);
    return Status::ok;
}

} // namespace zentyr::ui
