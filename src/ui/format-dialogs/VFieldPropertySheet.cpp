/*
 * Runs the Format Editor over one field or several and turns what the user changed into one
 * command. The constructor reduces the fields to what they have in common and keeps that as a
 * baseline; createObjectState fills the working state, and addPages builds the pages over it.
 * After OK, makeCommand first pulls the Font and Paragraph pages' values into the state, then
 * compares the state with the baseline. What the fields disagree on is held as an unset option bit
 * or an empty value, so that the command can leave it alone unless the user gave a value.
 */
#include "ui/format-dialogs/VFieldPropertySheet.h"

#include "designer/commands/format/FontCommands.h"
#include "designer/commands/format/FormatObjectGroups.h"
#include "designer/commands/objects/ObjectPropertyCommands.h"
#include "document/RDReportDocument.h"
#include "fields/RDFieldDefinition.h"
#include "formats/field/RDStringFieldFormat.h"
#include "model/objects/RDReportObject.h"
#include "pages/fonts/FontManager.h"
#include "ui/format-dialogs/FormatControls.h"
#include "ui/format-dialogs/FormatSelection.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/ValueFormatPages.h"
#include "ui/format-pages/VFontFormatPage.h"
#include "ui/format-pages/VParagraphFormatPage.h"

#include <algorithm>

namespace zentyr::ui {
namespace {

using String = RDStringFieldFormatInstance;

// Compares canonical types, so fields whose stored types differ but share a canonical type still
// count as alike. A field without a definition takes part as unknown, and an empty list gives
// unknown too.
ValueType canonicalTypeOf(std::span<RDReportObject* const> fields)
{
    std::optional<ValueType> shared;
    for (const RDReportObject* field : fields) {
        const RDFieldDefinition* definition = field->getFieldDefinition();
        const ValueType type = toCanonicalValueType(definition ? definition->getValueType() : ValueType::unknown);
        // The first mismatch settles it: number, number, string ends at the third field with
        // unknown.
        if (shared && *shared != type)
            return ValueType::unknown;
        shared = type;
    }
    return shared.value_or(ValueType::unknown);
}

OptionBits stringBit(const RDStringFieldFormat& string, const OptionAccess& access)
{
    return FormatControls::optionBit(string, access);
}

// Changes this option's bit alone, not the option's value: whoever sets the bit must write the
// value as well. With mask 0b0110 and bit 0b0010, clearing leaves 0b0100.
void setStringBit(RDStringFieldFormat& string, const OptionAccess& access, bool set)
{
    const OptionBits bit = stringBit(string, access);
    string.setOptionMask(set ? string.getOptionMask() | bit : string.getOptionMask() & ~bit);
}

// Starts from an empty mask and adds a group of values only when the string format has its option
// set, so that a group the fields disagree on reaches the page as not given.
RDParagraphFormat paragraphOf(const RDStringFieldFormat& string)
{
    RDParagraphFormat paragraph = RDParagraphFormat::none();
    const auto has = [&](const OptionAccess& access) { return string.hasOption(stringBit(string, access)); };
    // The bit of the first-line indent speaks for all three indents here; the left and right ones
    // are copied along with it.
    if (has(option<&String::firstLineIndent>)) {
        paragraph.mask |= RDParagraphFormat::indentsBit;
        paragraph.firstLineIndent = string.firstLineIndent;
        paragraph.leftIndent = string.leftIndent;
        paragraph.rightIndent = string.rightIndent;
    }
    if (has(option<&String::lineSpacing>)) {
        paragraph.mask |= RDParagraphFormat::lineSpacingBit;
        paragraph.lineSpacingType = string.lineSpacingType;
        paragraph.lineSpacing = string.lineSpacing;
    }
    if (has(option<&String::readingOrder>)) {
        paragraph.mask |= RDParagraphFormat::readingOrderBit;
        paragraph.readingOrder = string.readingOrder;
    }
    return paragraph;
}

} // namespace

// The base class gets a copy of the fields, not the moved vector, because canonicalTypeOf and the
// loop below still read it. The members filled here are the baseline that makeCommand later
// compares with.
VFieldPropertySheet::VFieldPropertySheet(RDReportDocument& document, std::vector<RDReportObject*> fields, HWND parent,
                                         FormatStartPage start)
    : VObjectPropertySheet(document, fields, mergeFormats(fields).format, mergeFormats(fields).border,
                           allowCanGrow(fields), parent, start),
      m_valueType(canonicalTypeOf(fields))
{
    bool first = true;
    for (const RDReportObject* field : fields) {
        const RDFieldFormat* format = field->getFieldFormatOptions();
        const RDFontColour* fontColour = field->getFontColour();
        // A field without a font is not skipped: it takes part with a default character format.
        const CSCharFormat charFormat = field->getFont() ? field->getFont()->getCharFormat() : CSCharFormat{};
        if (first) {
            if (format)
                m_fieldFormat = *format;
            if (fontColour) {
                m_fontColour = *fontColour;
                m_colour = fontColour->colour;
            }
            m_charFormat = charFormat;
            first = false;
            continue;
        }
        if (format)
            m_fieldFormat.keepCommonOptions(*format);
        if (fontColour) {
            m_fontColour.keepCommonOptions(*fontColour);
            // Once emptied, the colour stays empty, since an empty optional differs from every
            // colour: with red, blue, red the second field resets it and the third does not bring
            // red back.
            if (m_colour != fontColour->colour)
                m_colour.reset();
        }
        m_charFormat.intersectWith(charFormat);
    }
}

// Defined here, where the page classes are complete; the header only declares them, and unique_ptr
// needs the full types to delete them.
VFieldPropertySheet::~VFieldPropertySheet() = default;

bool VFieldPropertySheet::createObjectState()
{
    if (!isMultiple()) {
        m_state = VFormatObjectState::createForFieldObject(*firstObject());
        // The state starts as a copy of the baseline, so that only the user's edits can make the
        // two differ.
        m_state->format = std::make_unique<RDReportObjectFormat>(*m_workingFormat);
        m_state->border = std::make_unique<RDAdornmentType>(*m_workingBorder);
    } else {
        // The merged font and colour go into the state; the field format must be added by hand,
        // because createForSelection leaves it null.
        m_state = VFormatObjectState::createForSelection(*m_workingFormat, *m_workingBorder, m_fontColour,
                                                         FormatObjectKind::field, m_canGrowAllowed);
        m_state->fieldFormat = std::make_unique<RDFieldFormat>(m_fieldFormat);
        // The length of the string sample comes from the first field alone, even when the others
        // are longer or shorter.
        const RDFieldDefinition* field = firstObject()->getFieldDefinition();
        m_state->valueLength = field ? field->getLength() : 0;
        m_state->kindName.clear();
    }
    // For a single field createForFieldObject leaves these null when the object has none.
    // Returning false makes run end without showing the sheet.
    if (!m_state || !m_state->fieldFormat || !m_state->fontColour)
        return false;
    // Replaces the field's own type, stored by createForFieldObject, with the canonical one by
    // which addValuePage picks the page.
    m_state->valueType =
        static_cast<std::int32_t>(m_valueType == ValueType::unknown ? ValueType::unknown : m_valueType);
    return true;
}

// Makes either the Paragraph page or a value page, never both, and initialises it even when it is
// not added, so that displayStringChanged can add it later without further setup.
void VFieldPropertySheet::addValuePage()
{
    RDFieldManager* fields = firstObject()->getFieldManager();
    // A field that shows a display string has no page of its value's format; the page is made all the same, for when
    // the formula goes.
    const bool shownByDisplayString =
        !isMultiple() && m_state->format->conditions().getCompiled(FormatPropertyId::displayString) != nullptr;
    if (m_valueType == ValueType::string) {
        m_paragraphPage = std::make_unique<VParagraphFormatPage>(*this);
        m_paragraphPage->setReportObject(firstObject());
        m_paragraphPage->setFieldDefinition(firstObject()->getFieldDefinition());
        if (!shownByDisplayString)
            addFormatPage(*m_paragraphPage, FormatStartPage::paragraph);
        RDStringFieldFormat& string = m_state->fieldFormat->string();
        const OptionBits interpretationBit = stringBit(string, option<&String::textInterpretation>);
        // An interpretation that the fields do not share is passed as -1, which matches none of
        // its values.
        const ParagraphPageValues values{paragraphOf(string), string.hasOption(interpretationBit)
                                                                  ? static_cast<int>(string.textInterpretation)
                                                                  : -1};
        // The narrowest object sets the available width, so that the indents are measured against
        // the tightest field of the selection.
        const ParagraphPageSetup setup{.indentsAllowed = true,
                                       .alignmentShown = false,
                                       .interpretationShown = true,
                                       .readingOrderShown = true,
                                       .availableWidth = minObjectWidth()};
        m_paragraphPage->initParagraph(m_state.get(), fields, setup, values, &string);
        return;
    }
    // No page comes back for a type without one; valueFormatPage then returns null and
    // displayStringChanged has nothing to move.
    m_valuePage = makeValueFormatPage(*this, m_valueType);
    if (!m_valuePage)
        return;
    m_valuePage->setReportObject(firstObject());
    m_valuePage->setFieldDefinition(firstObject()->getFieldDefinition());
    if (!shownByDisplayString)
        addFormatPage(*m_valuePage, FormatStartPage::valueFormat);
    m_valuePage->init(m_state.get(), fields);
}

// Works because at most one of the two pages exists.
CSPropertyPage* VFieldPropertySheet::valueFormatPage() const
{
    if (m_valuePage)
        return m_valuePage.get();
    return m_paragraphPage.get();
}

void VFieldPropertySheet::displayStringChanged(bool present)
{
    CSPropertyPage* page = valueFormatPage();
    // Goes on only when there is something to do: a page in the sheet while the formula is
    // present, or a page outside it once the formula is gone. A repeated call with the same value
    // therefore changes nothing.
    if (!page || (pageIndex(*page) >= 0) != present)
        return;
    if (present) {
        removePage(*page);
        return;
    }
    // The page is added behind the Hyperlink page, which then has to be moved to the end again.
    addPage(*page);
    moveHyperlinkPageLast();
}

// The order of the calls is the order of the tabs: common, border, font, value format, hyperlink.
bool VFieldPropertySheet::addPages()
{
    if (!addCommonAndBorderPages())
        return false;
    m_fontPage = std::make_unique<VFontFormatPage>(*this);
    m_fontPage->setReportObject(firstObject());
    m_fontPage->setFieldDefinition(firstObject()->getFieldDefinition());
    addFormatPage(*m_fontPage, FormatStartPage::font);
    const RDStringFieldFormat& string = m_fieldFormat.string();
    const bool spacingShared = m_fieldFormat.string().hasOption(stringBit(string, option<&String::characterSpacing>));
    // Colour and spacing that the fields do not share go in as mixedColour and mixedSpacing;
    // takeStringPages and makeCommand test for the same markers on the way back.
    m_fontPage->initFont(
        m_state.get(), firstObject()->getFieldManager(), fontManager(), printerDc(),
        {m_colour.value_or(mixedColour), m_charFormat, spacingShared ? string.characterSpacing : mixedSpacing});
    addValuePage();
    return addHyperlinkPage(m_valueType == ValueType::string);
}

// Skips a page that was never initialised, so that the string format keeps what it had. It must
// run before makeCommand compares the formats, or changes made on these pages would go unnoticed.
void VFieldPropertySheet::takeStringPages()
{
    RDStringFieldFormat& string = m_state->fieldFormat->string();
    if (m_fontPage->wasInitialised()) {
        const std::int32_t spacing = m_fontPage->values().spacing;
        // Spacing that is still mixed clears the bit, which leaves each field its own spacing.
        setStringBit(string, option<&String::characterSpacing>, spacing != mixedSpacing);
        if (spacing != mixedSpacing)
            string.characterSpacing = spacing;
    }
    if (!m_paragraphPage || !m_paragraphPage->wasInitialised())
        return;
    takeParagraphValues(string, m_paragraphPage->values(), true);
}

// Leaves the command null and returns ok when nothing changed, so a caller has to look at the
// command as well as the status.
Status VFieldPropertySheet::makeCommand(std::unique_ptr<CSCommand>& command)
{
    command.reset();
    if (!m_state || !m_document)
        return Status::ok;
    VFormatObjectState& state = *m_state;
    takeStringPages();
    RDReportObject& first = *firstObject();
    std::unique_ptr<CSCommand> rename;
    // An emptied name box is ignored, and the object keeps its name.
    if (!isMultiple() && !state.objectName.empty() && state.objectName != first.getName())
        rename = std::make_unique<RDRenameObjectCommand>(*m_document, first, state.objectName);

    bool changed = changesFormat(*m_workingFormat, *state.format) || changesFormat(*m_workingBorder, *state.border) ||
                   m_fieldFormat.isChangedByOther(*state.fieldFormat) ||
                   m_fontColour.isChangedByOther(*state.fontColour);
    const FontPageValues& font = m_fontPage->values();
    // The font counts as changed when the page sets an attribute that the fields did not share, or
    // gives a shared one another value. With a baseline mask of 0b01 and a page mask of 0b11, the
    // extra bit 0b10 is enough.
    const bool fontChanged = m_fontPage->wasInitialised() && ((font.charFormat.mask & ~m_charFormat.mask) != 0 ||
                                                              m_charFormat.isChangedBy(font.charFormat));
    // When the fields had different colours m_colour is empty, so any real colour chosen counts as
    // a change, even one that some of the fields already have.
    const bool colourChanged =
        m_fontPage->wasInitialised() && font.colour != mixedColour && std::optional<COLORREF>(font.colour) != m_colour;
    changed = changed || fontChanged || colourChanged;
    const RDReportPartLink* link = state.linkChanged ? state.reportPartLink.get() : nullptr;
    if (!changed && !rename && !link)
        return Status::ok;

    // The formulas of the font travel in the delta; its own font and colour are what the sample showed.
    RDFontColour fontDelta(*state.fontColour);
    if (isMultiple()) {
        // A selection gets the character format and colour as they are, not a finished font,
        // because every field has its own font to apply them to. Unchanged parts go in as an empty
        // format and noColourGiven.
        command = std::make_unique<RDFormatFieldObjectsCommand>(
            *m_document, m_objects, *state.format, *state.border, *state.fieldFormat, fontDelta,
            fontChanged ? font.charFormat : CSCharFormat{}, colourChanged ? font.colour : noColourGiven, link);
        return Status::ok;
    }
    const RDFontColour* own = first.getFontColour();
    FontManager* fonts = fontManager();
    // A single field's new font is its own font with the page's attributes merged in; without a
    // font change its own font is used again.
    LogicalFont* merged = own && own->getFont() && fonts && fontChanged
                              ? fonts->mergeCharFormat(font.charFormat, *own->getFont())
                              : (own ? own->getFont() : nullptr);
    fontDelta.setFont(merged);
    fontDelta.colour = colourChanged ? font.colour : (own ? own->colour : fontDelta.colour);
    auto format = std::make_unique<RDFormatFieldObjectCommand>(*m_document, first, *state.format, *state.border,
                                                               *state.fieldFormat, fontDelta, link);
    // The rename travels inside the format command, so a changed name alone still produces a
    // format command.
    if (rename)
        format->add(std::move(rename));
    command = std::move(format);
    return Status::ok;
}

} // namespace zentyr::ui
