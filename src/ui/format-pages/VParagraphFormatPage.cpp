/*
 * Carries paragraph settings from an RDParagraphFormat to the page's controls and back, with the
 * format's mask telling which groups have a value. initParagraph must come before the dialog is
 * created; onInitDialog then turns the format into members in the user's unit, where -1 stands for
 * a blank choice. doDataExchange moves those members to or from the controls and, when saving,
 * writes them to m_values with their mask bits. takeParagraphValues finally copies the groups that
 * are set into a string format. Formulas take another path: editFormula writes them to the given
 * format at once, without waiting for a save.
 */
#include "ui/format-pages/VParagraphFormatPage.h"

#include "formats/field/RDStringFieldFormat.h"
#include "framework/ResourceStrings.h"
#include "support/strings/Strings.h"
#include "ui/UiMessages.h"
#include "ui/dialogs/ControlState.h"
#include "ui/dialogs/MeasurementExchange.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-pages/FormatPageIds.h"
#include "ui/format-pages/FormatPageMessages.h"

#include <algorithm>
#include <cmath>

namespace zentyr::ui {
namespace {

// Ties each formula button to the property whose formula it edits; m_formulas looks the buttons up
// here by their control id.
constexpr FormatBinding paragraphFormulaRows[] = {
    {paragraphInterpretationFormula,
     ControlKind::formulaButton,
     FormatPart::fieldString,
     {},
     FormatPropertyId::textInterpretation},
    {paragraphReadingFormula,
     ControlKind::formulaButton,
     FormatPart::fieldString,
     {},
     FormatPropertyId::textReadingOrder},
};

/// The alignments of the list, in its order.
constexpr HorizontalAlignment listedAlignments[] = {HorizontalAlignment::left, HorizontalAlignment::right,
                                                    HorizontalAlignment::centred, HorizontalAlignment::justified};
// An index in the alignment list is also an index into listedAlignments, so the two arrays must
// keep the same order and length.
constexpr StringId alignmentNames[] = {FormatPageText::paragraphLeft, FormatPageText::paragraphRight,
                                       FormatPageText::paragraphCentred, FormatPageText::paragraphJustified};
// The position is the spacing kind used throughout the page: 0 for a multiple, 1 for exact points.
constexpr StringId spacingNames[] = {FormatPageText::spacingMultiple, FormatPageText::spacingExact};
// The position is stored as textInterpretation and later cast to TextInterpretation, so the order
// here must follow that enumeration.
constexpr StringId interpretationNames[] = {FormatPageText::interpretationNone, FormatPageText::interpretationRtf,
                                            FormatPageText::interpretationHtml};

/// A multiple of the font's spacing is a 16.16 fixed-point number.
constexpr double spacingOne = 65536;
// Both limits apply to the number as typed, whether it is a multiple or a count of points.
constexpr double smallestSpacing = 0.06;
constexpr double largestSpacing = 132;
// The indents must leave at least this much of the available width, in the user's unit, for the
// text.
constexpr double oneHundredth = 0.01;

// Used for loaded values as well as for limits, so that a limit has no more decimals than the
// numbers compared with it. For example, 700 twips at 1440 to the inch are 0.4861, which becomes
// 0.49.
double roundedToHundredths(double value)
{
    return std::round(value * 100) / 100;
}

// Only the space character is ignored, and the control's text is left as it is.
bool isBlank(HWND page, int id)
{
    std::wstring text = itemText(page, id);
    std::erase_if(text, [](wchar_t character) { return character == L' '; });
    return text.empty();
}

void fillList(HWND page, int id, std::span<const StringId> names)
{
    // Emptying the list first keeps the indexes equal to the positions in `names`, even if the
    // list already had entries.
    SendDlgItemMessageW(page, id, CB_RESETCONTENT, 0, 0);
    for (const StringId name : names)
        addComboText(page, id, name);
}

/// Moves the controls up by `distance` pixels.
void moveUp(HWND page, std::initializer_list<int> ids, int distance)
{
    for (const int id : ids) {
        HWND control = GetDlgItem(page, id);
        RECT place{};
        GetWindowRect(control, &place);
        // GetWindowRect gives screen coordinates, while SetWindowPos places a child within its
        // parent's client area. The rectangle is mapped as two points.
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(control, nullptr, place.left, place.top - distance, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
}

// The top edge in the page's client coordinates, the same ones that moveUp works in.
int topOf(HWND page, int id)
{
    RECT place{};
    GetWindowRect(GetDlgItem(page, id), &place);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&place), 2);
    return place.top;
}

} // namespace

VParagraphFormatPage::VParagraphFormatPage(VObjectPropertySheet& sheet)
    : VFormatEditorPage(sheet, paragraphFormatTemplate), m_formulas(paragraphFormulaRows)
{}

// Setup and values are copied, but `formulas` is kept as a pointer, so the format must live as
// long as the page uses it.
void VParagraphFormatPage::initParagraph(VFormatObjectState* state, RDFieldManager* fields,
                                         const ParagraphPageSetup& setup, const ParagraphPageValues& values,
                                         RDFormatOptionsBase* formulas)
{
    VFormatEditorPage::init(state, fields);
    m_setup = setup;
    m_values = values;
    m_formulaFormat = formulas;
}

// Fits the page to its setup: groups that are not wanted are hidden, and a group below moves up
// into the gap.
void VParagraphFormatPage::arrangeGroups()
{
    HWND page = handle();
    const auto hide = [&](std::initializer_list<int> ids) {
        for (const int id : ids)
            show(page, id, false);
    };
    // Without indents the line spacing and the reading order are disabled too. These controls stay
    // visible, unlike the hidden groups below.
    if (!m_setup.indentsAllowed)
        for (const int id : {paragraphFirstLineEdit, paragraphLeftEdit, paragraphRightEdit, paragraphSpacingEdit,
                             paragraphSpacingCombo, paragraphLeftToRightRadio, paragraphRightToLeftRadio})
            enable(page, id, false);
    const std::initializer_list<int> alignment = {paragraphAlignmentGroup, paragraphAlignmentLabel,
                                                  paragraphAlignmentCombo};
    const std::initializer_list<int> interpretation = {paragraphInterpretationGroup, paragraphInterpretationLabel,
                                                       paragraphInterpretationCombo, paragraphInterpretationFormula};
    // The tops are measured before anything moves, because the distances below are those of the
    // template's layout.
    const int alignmentTop = topOf(page, paragraphAlignmentGroup);
    const int interpretationTop = topOf(page, paragraphInterpretationGroup);
    const int readingToAlignment = alignmentTop - topOf(page, paragraphReadingGroup);
    if (!m_setup.readingOrderShown) {
        hide({paragraphReadingGroup, paragraphLeftToRightRadio, paragraphRightToLeftRadio, paragraphReadingFormula});
        moveUp(page, alignment, readingToAlignment);
    }
    if (!m_setup.alignmentShown)
        hide(alignment);
    if (!m_setup.interpretationShown) {
        hide(interpretation);
    } else if (!m_setup.alignmentShown) {
        // With tops of 100 for reading order, 150 for alignment and 200 for interpretation, a
        // hidden alignment moves interpretation up by 50 to 150. If the reading order is hidden as
        // well, another 50 is added and it lands at 100.
        moveUp(page, interpretation,
               interpretationTop - alignmentTop + (m_setup.readingOrderShown ? 0 : readingToAlignment));
    }
    // Editing a formula needs both the fields and a format to store it in, so without either one
    // the buttons go.
    if (!m_fieldManager || !m_formulaFormat)
        hide({paragraphInterpretationFormula, paragraphReadingFormula});
}

void VParagraphFormatPage::loadValues()
{
    const RDParagraphFormat& format = m_values.format;
    const double unit = twipsPerUnit(getMeasurementUnits());
    // Without the bit the three members keep their former values, and exchangeIndents shows empty
    // edits instead of them.
    if (format.mask & RDParagraphFormat::indentsBit) {
        m_firstLine = roundedToHundredths(format.firstLineIndent / unit);
        m_left = roundedToHundredths(format.leftIndent / unit);
        m_right = roundedToHundredths(format.rightIndent / unit);
    }
    m_alignment = -1;
    if (format.mask & RDParagraphFormat::alignmentBit) {
        const auto found = std::ranges::find(listedAlignments, format.alignment);
        // An alignment that the list does not offer is shown as the first entry, left.
        m_alignment = found == std::end(listedAlignments) ? 0 : static_cast<int>(found - std::begin(listedAlignments));
    }
    m_readingOrder = !(format.mask & RDParagraphFormat::readingOrderBit) ? -1
                     : format.readingOrder == ReadingOrder::rightToLeft  ? 1
                                                                         : 0;
    m_spacingKind = -1;
    m_spacingValue = -1;
    if (format.mask & RDParagraphFormat::lineSpacingBit) {
        // The cast relies on LineSpacingType numbering multiple as 0 and exact as 1, as
        // spacingNames does. Any other type is set back to -1 below and shows as blank. A stored
        // multiple of 98304 gives 98304 / 65536 = 1.5.
        m_spacingKind = static_cast<int>(format.lineSpacingType);
        if (format.lineSpacingType == LineSpacingType::multiple)
            m_spacingValue = roundedToHundredths(format.lineSpacing / spacingOne);
        else if (format.lineSpacingType == LineSpacingType::exact)
            m_spacingValue = roundedToHundredths(format.lineSpacing / static_cast<double>(twipsPerPoint));
        else
            m_spacingKind = -1;
    }
}

// A kind that is neither 0 nor 1, such as the -1 of an empty choice, gets the third label.
void VParagraphFormatPage::showSpacingUnit(int kind)
{
    setItemText(handle(), paragraphSpacingUnit,
                loadString(kind == 0   ? FormatPageText::spacingTimesNormal
                           : kind == 1 ? FormatPageText::spacingPoints
                                       : FormatPageText::spacingCustom));
}

BOOL VParagraphFormatPage::onInitDialog()
{
    HWND page = handle();
    // The lists are filled and the members loaded before the base class's onInitDialog runs, so
    // that an exchange started there finds both ready.
    fillList(page, paragraphSpacingCombo, spacingNames);
    fillList(page, paragraphAlignmentCombo, alignmentNames);
    fillList(page, paragraphInterpretationCombo, interpretationNames);
    // Only inches need new labels; for other units the text of the template stays.
    if (getMeasurementUnits() == MeasurementUnit::inches)
        for (const int id : {paragraphFirstLineUnit, paragraphLeftUnit, paragraphRightUnit})
            setItemText(page, id, loadString(inchesLabel));
    loadValues();
    VFormatEditorPage::onInitDialog();
    arrangeGroups();
    showSpacingUnit(m_spacingKind);
    showFormulaButtons();
    // Until this is set, values() still holds what initParagraph was given.
    m_initialised = true;
    return TRUE;
}

// Treats the three indents as one group under a single mask bit: they are blank only when all
// three are. In saving, the edits decide that; in showing, the mask does.
Status VParagraphFormatPage::exchangeIndents(DataExchange& exchange)
{
    HWND page = handle();
    const bool blank = exchange.saving() ? isBlank(page, paragraphFirstLineEdit) && isBlank(page, paragraphLeftEdit) &&
                                               isBlank(page, paragraphRightEdit)
                                         : !(m_values.format.mask & RDParagraphFormat::indentsBit);
    if (blank) {
        for (const int id : {paragraphFirstLineEdit, paragraphLeftEdit, paragraphRightEdit})
            if (!exchange.saving())
                setItemText(page, id, L"");
        if (exchange.saving())
            m_values.format.mask &= ~RDParagraphFormat::indentsBit;
        return Status::ok;
    }
    const double unit = twipsPerUnit(getMeasurementUnits());
    // The order of the edits matters, as each limit uses the indents read before it. With a width
    // of 6.5 and 1 for both left and right, left may reach 6.49, right 5.49, and the first line
    // may run from -1 to 4.49. Limits that would fall below 0 are raised to 0, so that a range
    // never ends before it starts.
    const double width = roundedToHundredths(m_setup.availableWidth / unit);
    RETURN_IF_ERROR(ddxDouble(exchange, paragraphLeftEdit, m_left, false));
    if (exchange.saving())
        RETURN_IF_ERROR(ddvNumberRange(exchange, m_left, 0, roundedToHundredths(std::max(width - oneHundredth, 0.0))));
    RETURN_IF_ERROR(ddxDouble(exchange, paragraphRightEdit, m_right, false));
    if (exchange.saving())
        RETURN_IF_ERROR(
            ddvNumberRange(exchange, m_right, 0, roundedToHundredths(std::max(width - m_left - oneHundredth, 0.0))));
    RETURN_IF_ERROR(ddxDouble(exchange, paragraphFirstLineEdit, m_firstLine, false));
    if (!exchange.saving())
        return Status::ok;
    // A negative first line hangs out to the left of the paragraph, but no further than the left
    // indent reaches.
    RETURN_IF_ERROR(ddvNumberRange(exchange, m_firstLine, -m_left,
                                   roundedToHundredths(std::max(width - m_left - m_right - oneHundredth, 0.0))));
    RDParagraphFormat& format = m_values.format;
    // The format changes only after all three numbers have passed, so a refused entry leaves the
    // previous indents in it. The casts drop fractions of a twip: 1.25 inches at 1440 twips are
    // 1800.
    format.mask |= RDParagraphFormat::indentsBit;
    format.firstLineIndent = static_cast<Twips>(unit * m_firstLine);
    format.leftIndent = static_cast<Twips>(unit * m_left);
    format.rightIndent = static_cast<Twips>(unit * m_right);
    return Status::ok;
}

Status VParagraphFormatPage::exchangeSpacing(DataExchange& exchange)
{
    HWND page = handle();
    // The kind is exchanged first because everything after it, in both directions, depends on
    // whether one is chosen.
    RETURN_IF_ERROR(exchangeChoice(exchange, paragraphSpacingCombo, m_spacingKind));
    RDParagraphFormat& format = m_values.format;
    if (!exchange.saving()) {
        if (m_spacingKind < 0) {
            setItemText(page, paragraphSpacingEdit, L"");
            return Status::ok;
        }
        return ddxDouble(exchange, paragraphSpacingEdit, m_spacingValue, false);
    }
    // Only a missing number together with a missing kind counts as blank. A number without a kind
    // is refused below, as it could mean a multiple or points.
    if (isBlank(page, paragraphSpacingEdit) && m_spacingKind < 0) {
        format.mask &= ~RDParagraphFormat::lineSpacingBit;
        return Status::ok;
    }
    if (m_spacingKind < 0) {
        exchange.prepareControl(paragraphSpacingCombo);
        return exchange.failWith(FormatPageText::chooseLineSpacing);
    }
    RETURN_IF_ERROR(ddxDouble(exchange, paragraphSpacingEdit, m_spacingValue, false));
    RETURN_IF_ERROR(ddvNumberRange(exchange, m_spacingValue, smallestSpacing, largestSpacing));
    format.mask |= RDParagraphFormat::lineSpacingBit;
    if (m_spacingKind == 0) {
        format.lineSpacingType = LineSpacingType::multiple;
        // Stored as 16.16 fixed point: 1.5 becomes 1.5 * 65536 = 98304.
        format.lineSpacing = static_cast<std::int32_t>(m_spacingValue * spacingOne);
    } else {
        // Exact spacing keeps whole points.
        format.lineSpacingType = LineSpacingType::exact;
        // The truncation comes before the change to twips, so 12.75 points are kept as 12 points.
        format.lineSpacing = static_cast<std::int32_t>(std::trunc(m_spacingValue)) * twipsPerPoint;
    }
    return Status::ok;
}

// Stops at the first exchange that fails; the reading order and alignment in the format are then
// left as they were. The text interpretation has no mask bit and goes straight into m_values, with
// -1 for blank.
Status VParagraphFormatPage::doDataExchange(DataExchange& exchange)
{
    // Spaces around a number are not part of it: the edits are trimmed in place before they are read.
    if (exchange.saving())
        for (const int id : {paragraphSpacingEdit, paragraphFirstLineEdit, paragraphLeftEdit, paragraphRightEdit}) {
            const std::wstring text = itemText(handle(), id);
            if (const std::wstring_view trimmed = trim(text); trimmed.size() != text.size())
                setItemText(handle(), id, std::wstring(trimmed));
        }
    RETURN_IF_ERROR(exchangeIndents(exchange));
    RETURN_IF_ERROR(exchangeSpacing(exchange));
    RETURN_IF_ERROR(exchangeRadio(exchange, paragraphLeftToRightRadio, m_readingOrder));
    RETURN_IF_ERROR(exchangeChoice(exchange, paragraphAlignmentCombo, m_alignment));
    RETURN_IF_ERROR(exchangeChoice(exchange, paragraphInterpretationCombo, m_values.textInterpretation));
    if (!exchange.saving())
        return Status::ok;
    RDParagraphFormat& format = m_values.format;
    // The index is that of the radio button within its group: 0 for left to right, 1 for right to
    // left, -1 when neither is set.
    if (m_readingOrder < 0) {
        format.mask &= ~RDParagraphFormat::readingOrderBit;
    } else {
        format.mask |= RDParagraphFormat::readingOrderBit;
        format.readingOrder = m_readingOrder == 1 ? ReadingOrder::rightToLeft : ReadingOrder::leftToRight;
    }
    // A hidden alignment is taken out of the mask even if the format came with one. This test also
    // keeps -1 from being used as an index below.
    if (m_alignment < 0 || !m_setup.alignmentShown) {
        format.mask &= ~RDParagraphFormat::alignmentBit;
    } else {
        format.mask |= RDParagraphFormat::alignmentBit;
        format.alignment = listedAlignments[m_alignment];
    }
    return Status::ok;
}

// Runs once when the dialog starts and again after an edit, so that each button shows whether its
// property now has a formula.
void VParagraphFormatPage::showFormulaButtons()
{
    if (!m_state || !m_formulaFormat)
        return;
    for (const int id : {paragraphInterpretationFormula, paragraphReadingFormula})
        showFormulaButton(id, m_formulas.presenceOf(*m_state, id));
}

void VParagraphFormatPage::editFormula(int buttonId)
{
    if (!m_formulaFormat)
        return;
    const FormatPropertyId property = m_formulas.conditionOf(buttonId);
    RDFormulaFieldDefinition* formula = m_formulaFormat->getConditionFormula(property);
    // The class name is needed, because this class's editFormula(int) hides the base class's
    // function of that name. When it returns false, the format is not touched.
    if (!VFormatEditorPage::editFormula(property, formula))
        return;
    m_formulaFormat->setConditionFormula(formula, property);
    // The formula is stored first, then its option is marked as changed in the format.
    m_formulaFormat->markOption(FormatControls::formulaBit(*m_formulaFormat, property));
    showFormulaButtons();
}

bool VParagraphFormatPage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (dispatchControlCommand(message, wParam, lParam, result, [&](int id, int code) {
            // The list already reports the new choice when this notification comes, so the unit
            // label follows it at once. A button that m_formulas does not know gives
            // FormatPropertyId::none and is passed over.
            if (id == paragraphSpacingCombo && code == CBN_SELCHANGE)
                showSpacingUnit(comboIndex(handle(), paragraphSpacingCombo));
            else if (m_formulas.conditionOf(id) != FormatPropertyId::none && code == BN_CLICKED)
                editFormula(id);
        }))
        return true;
    return VFormatEditorPage::handleMessage(message, wParam, lParam, result);
}

void takeParagraphValues(RDStringFieldFormat& string, const ParagraphPageValues& values, bool clearBlank)
{
    using String = RDStringFieldFormatInstance;
    // Has three outcomes: a group that is set gets its option bit, a blank one loses it when
    // clearBlank is true, and otherwise the bit stays as the format had it. The stored value of a
    // blank group is not changed in any case.
    const auto setBit = [&string, clearBlank](const OptionAccess& access, bool set) {
        if (!set && !clearBlank)
            return;
        const OptionBits bit = FormatControls::optionBit(string, access);
        string.setOptionMask(set ? string.getOptionMask() | bit : string.getOptionMask() & ~bit);
    };
    const RDParagraphFormat& paragraph = values.format;
    const bool indents = (paragraph.mask & RDParagraphFormat::indentsBit) != 0;
    // The paragraph mask has one bit for the three indents, and here too they go together, under
    // the option of firstLineIndent.
    setBit(option<&String::firstLineIndent>, indents);
    if (indents) {
        string.firstLineIndent = paragraph.firstLineIndent;
        string.leftIndent = paragraph.leftIndent;
        string.rightIndent = paragraph.rightIndent;
    }
    const bool spacing = (paragraph.mask & RDParagraphFormat::lineSpacingBit) != 0;
    // The option of lineSpacing stands for its type as well, so the two are copied together.
    setBit(option<&String::lineSpacing>, spacing);
    if (spacing) {
        string.lineSpacingType = paragraph.lineSpacingType;
        string.lineSpacing = paragraph.lineSpacing;
    }
    const bool reading = (paragraph.mask & RDParagraphFormat::readingOrderBit) != 0;
    setBit(option<&String::readingOrder>, reading);
    if (reading)
        string.readingOrder = paragraph.readingOrder;
    setBit(option<&String::textInterpretation>, values.textInterpretation >= 0);
    if (values.textInterpretation >= 0)
        string.textInterpretation = static_cast<TextInterpretation>(values.textInterpretation);
}

} // namespace zentyr::ui
