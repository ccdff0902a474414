/*
 * Edits the default format of a value type with no report behind it, on a state record that stands
 * apart from the caller's defaults. showSheet calls prepare, which finds a font through the
 * default printer, fills the state and adds the pages, and then runs the sheet. The caller's three
 * formats are written only by applyDefaults, which belongs after an accepted sheet.
 */
#include "ui/format-dialogs/VDefaultFieldFormatSheet.h"

#include "formats/field/RDFieldFormat.h"
#include "model/NewObjectOptions.h"
#include "pages/fonts/FontManager.h"
#include "pages/printers/Printer.h"
#include "support/errors/ErrorChain.h"
#include "ui/UiMessages.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/format-dialogs/ValueFormatPages.h"

namespace zentyr::ui {
namespace {

/// The characters of the string sample of a default format.
constexpr std::int32_t sampleLength = 10;

} // namespace

// The three formats are kept as references, so they must outlive the sheet.
VDefaultFieldFormatSheet::VDefaultFieldFormatSheet(HWND parent, ValueType type, RDReportObjectFormat& format,
                                                   RDAdornmentType& border, RDFieldFormat& fieldFormat)
    : VObjectPropertySheet(parent),
      m_type(toCanonicalValueType(type)),
      m_format(format),
      m_border(border),
      m_fieldFormat(fieldFormat)
{}

VDefaultFieldFormatSheet::~VDefaultFieldFormatSheet() = default;

bool VDefaultFieldFormatSheet::prepare()
{
    // The default font is looked up through a font manager that works on a printer; a machine
    // without a default printer therefore ends here, with no sheet.
    m_printer = Printer::createDefaultPrinter();
    if (!m_printer)
        return false;
    m_fonts = std::make_unique<FontManager>(m_printer.get());
    LogicalFont* font = getNewObjectDefaultFont(*m_fonts, NewObjectFontKind::field);
    if (!font)
        return false;
    m_workingFormat = std::make_unique<RDReportObjectFormat>(m_format);
    m_workingBorder = std::make_unique<RDAdornmentType>(m_border);
    m_state = VFormatObjectState::createForSelection(m_format, m_border, RDFontColour(font, RGB(0, 0, 0)),
                                                     FormatObjectKind::field, true);
    // With no name to fall back on, the sample box shows a formatted value or no text at all.
    m_state->kindName.clear();
    // The pages work on a copy, so leaving the sheet without OK does not alter the caller's field
    // format.
    m_state->fieldFormat = std::make_unique<RDFieldFormat>(m_fieldFormat);
    m_state->valueType = static_cast<std::int32_t>(m_type);
    m_state->valueLength = sampleLength;
    // Common, the value page, Border, Hyperlink.
    if (!addCommonPage())
        return false;
    m_valuePage = makeValueFormatPage(*this, m_type);
    // A type without a value page still gets the other pages.
    if (m_valuePage) {
        addFormatPage(*m_valuePage, FormatStartPage::valueFormat);
        m_valuePage->init(m_state.get(), nullptr);
    }
    return addBorderPage() && addHyperlinkPage(m_type == ValueType::string);
}

// Failing to prepare is not an error: the status is ok and `accepted` stays false. Callers must
// therefore look at both.
Status VDefaultFieldFormatSheet::showSheet(bool& accepted)
{
    accepted = false;
    if (!prepare())
        return Status::ok;
    const INT_PTR result = doModal();
    // -1 means that the window could not be created, which is kept apart from a cancel.
    if (result == -1)
        return reportError(windowNotCreated);
    accepted = result == IDOK;
    return Status::ok;
}

// Does not check whether OK was pressed; the caller has to do that first.
void VDefaultFieldFormatSheet::applyDefaults()
{
    // No state means that preparation stopped early. Once there is one, its field format has been
    // set as well.
    if (!m_state)
        return;
    m_format.copyChangedFrom(*m_state->format);
    m_border.copyChangedFrom(*m_state->border);
    m_fieldFormat.copyChangedFrom(*m_state->fieldFormat);
}

} // namespace zentyr::ui
