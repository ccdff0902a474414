/*
 * Works out which format properties can take a formula for one object, section or area, and lets
 * the user pick one from a list box. The target is first reduced to a set of Capability bits, and
 * formattingCandidates turns those bits into an ordered list of properties. The dialog fills its
 * list from that result, leaving out properties without a display name and those whose name is
 * already taken. Each row carries its property as item data, which onOK reads back into m_property
 * and m_resultKind, so these two count only after the dialog has ended with IDOK.
 */
#include "ui/workshop/VNewFormattingFormulaDialog.h"

#include "fields/RDFieldDefinition.h"
#include "model/areas/RDArea.h"
#include "model/areas/RDSection.h"
#include "model/objects/RDReportObject.h"
#include "ui/workshop/WorkshopIds.h"

#include <algorithm>
#include <span>

namespace zentyr::ui {
namespace {

using P = FormatPropertyId;

/// What the target admits, from its kind and the value type of the field that it shows.
enum Capability : std::uint32_t {
    sectionProperties = 0x1,
    objectProperties = 0x2,
    subreportProperties = 0x4,
    numberProperties = 0x8,
    timeProperties = 0x10,
    dateProperties = 0x20,
    stringProperties = 0x40,
    dateTimeProperties = 0x80,
    currencyProperties = 0x100,
    fieldProperties = 0x200,
    booleanProperties = 0x400,
    areaProperties = 0x1000,
    noNewPageAfter = 0x2000,
    noNewPageBefore = 0x4000,
};

// The tests are independent, so one type can set several bits. A dateTime passes the time, date
// and dateTime tests, which give 0x10 | 0x20 | 0x80 = 0xb0, and so gets the rows of all three
// groups.
std::uint32_t valueTypeCapabilities(ValueType type)
{
    const auto code = static_cast<std::int32_t>(type);
    std::uint32_t bits = 0;
    // This relies on the order of the enumerators: codes 0 to 7 count as numeric, so a type
    // inserted among them would change which types get the number and currency rows.
    if (code >= 0 && code <= 7)
        bits |= numberProperties | currencyProperties;
    if (type == ValueType::time || type == ValueType::dateTime)
        bits |= timeProperties;
    if (type == ValueType::date || type == ValueType::dateTime)
        bits |= dateProperties;
    if (type == ValueType::string || type == ValueType::transientMemo || type == ValueType::persistentMemo)
        bits |= stringProperties;
    if (type == ValueType::dateTime)
        bits |= dateTimeProperties;
    if (type == ValueType::boolean)
        bits |= booleanProperties;
    return bits;
}

/// The only section of the report header or footer cannot start a page before or after the report.
std::uint32_t onlyReportSection(const RDSection& section)
{
    // A section without an area, outside the report's own pair or with sibling sections has no
    // limit: with two sections in the report header the count is 2 and neither bit is set.
    const RDArea* area = section.getArea();
    if (!area || area->getAreaPairKind() != AreaPairKind::report || area->getSectionCount() != 1)
        return 0;
    return area->isHeader() ? noNewPageBefore : noNewPageAfter;
}

// At least one pointer of the target must be set, which formattingCandidates checks first, since
// the last part uses the object untested. An area wins over a section, and a section over an
// object. The only section of the report header gives 0x1 | 0x4000 = 0x4001.
std::uint32_t capabilitiesOf(const FormattingTarget& target)
{
    if (target.area)
        return areaProperties;
    if (target.section)
        return sectionProperties | onlyReportSection(*target.section);
    std::uint32_t bits = objectProperties;
    if (target.object->isSubreport())
        bits |= subreportProperties;
    // Value type bits come only from a field, so a later test that finds one also proves that the
    // object has a field definition.
    if (const RDFieldDefinition* field = target.object->getFieldDefinition())
        bits |= fieldProperties | valueTypeCapabilities(field->getValueType());
    return bits;
}

constexpr P numberRows[] = {P::allowFieldClipping,    P::roundingType,   P::decimalSymbol,
                            P::nDecimalPlaces,        P::negativeType,   P::suppressIfZero,
                            P::thousandSymbol,        P::useLeadingZero, P::useReverseSignForDisplay,
                            P::useThousandsSeparators};
constexpr P timeRows[] = {
    P::amPmType,   P::amString,   P::pmString, P::hourMinuteSeparator, P::hourType, P::minuteSecondSeparator,
    P::minuteType, P::secondType, P::timeBase};
constexpr P dateRows[] = {P::dayOfWeekEnclosure,
                          P::dateFirstSeparator,
                          P::dateOrder,
                          P::dateSecondSeparator,
                          P::dateThirdSeparator,
                          P::dateWindowsDefaultType,
                          P::dateZeroSeparator,
                          P::dayOfWeekPosition,
                          P::dayOfWeekSeparator,
                          P::dayOfWeekType,
                          P::calendarType,
                          P::monthType,
                          P::dayType,
                          P::eraType,
                          P::yearType};
constexpr P dateTimeRows[] = {P::dateTimeOrder, P::dateTimeSeparatorString};
constexpr P currencyRows[] = {P::currencyPositionType, P::currencySymbol, P::currencySymbolType,
                              P::useOneCurrencySymbolPerPage};
constexpr P subreportRows[] = {P::onDemandSubreport, P::subreportTabText};

// The span accepts both the constant tables and a braced list. Such a temporary list lives until
// the call is over, and its values are copied before that.
void addAll(std::vector<P>& list, std::span<const P> rows)
{
    list.insert(list.end(), rows.begin(), rows.end());
}

// The order of the statements is the order of the rows, so a condition is tested again wherever
// its property is to appear. A text object gets no font rows and no tightHorizontal; a subreport
// gets no fontName or hyperlinkText, but still fontColor.
void addObjectProperties(std::vector<P>& list, const RDReportObject& object)
{
    const bool subreport = object.isSubreport();
    const bool textLike = object.isText();
    const bool showsField = object.getFieldDefinition() != nullptr;
    if (!subreport && !textLike)
        addAll(list,
               std::initializer_list<P>{P::fontName, P::fontSize, P::fontStyle, P::fontStrikeout, P::fontUnderline});
    if (!textLike)
        list.push_back(P::fontColor);
    if (!subreport)
        list.push_back(P::hyperlinkText);
    addAll(list, std::initializer_list<P>{P::objectVisibility, P::foreColor, P::backColor, P::bottomLineStyle,
                                          P::rightLineStyle, P::topLineStyle, P::leftLineStyle, P::splitAdornment,
                                          P::dropShadow});
    if (object.canGrowApplies())
        list.push_back(P::expand);
    if (showsField || subreport)
        list.push_back(P::horAlignment);
    if (!object.isGrid())
        list.push_back(P::keepObjectTogether);
    if (!textLike)
        list.push_back(P::tightHorizontal);
    list.push_back(P::toolTipText);
    if (showsField)
        list.push_back(P::displayString);
}

// Areas and sections share the first table. The options decide on each row, and the page bits can
// take away a row that the options allow: the only section of the report header loses
// newPageBefore but may keep newPageAfter.
void addSectionProperties(std::vector<P>& list, const RDSectionOptions& options, std::uint32_t bits)
{
    const std::pair<P, bool> shared[] = {
        {P::keepAreaOrSectionTogether, options.canEditKeepTogether()},
        {P::printAtBottomOfPage, options.canEditPrintAtBottomOfPage()},
        {P::resetPageNAfter, options.canEditResetPageNumberAfter()},
        {P::sectionVisibility, options.canEditSuppress()},
        {P::newPageBefore, options.canEditNewPageBefore() && !(bits & noNewPageBefore)},
        {P::newPageAfter, options.canEditNewPageAfter() && !(bits & noNewPageAfter)},
    };
    for (const auto& [property, applies] : shared)
        if (applies)
            list.push_back(property);
    // An area ends here, because its bits lack sectionProperties.
    if (!(bits & sectionProperties))
        return;
    const std::pair<P, bool> sectionOnly[] = {
        {P::sectionBackColor, options.canEditSectionOption()},
        {P::suppressBlankSection, options.canEditSuppressIfBlank()},
        {P::underlaySection, options.canEditUnderlaySection()},
    };
    for (const auto& [property, applies] : sectionOnly)
        if (applies)
            list.push_back(property);
}

} // namespace

// The order of the blocks is the order of the result. A dateTime field gives the object rows, then
// suppressIfDuplicate, then the time, date and dateTime rows. A target with no pointer set gives
// an empty list.
std::vector<FormatPropertyId> formattingCandidates(const FormattingTarget& target)
{
    std::vector<P> list;
    if (!target.area && !target.section && !target.object)
        return list;
    const std::uint32_t bits = capabilitiesOf(target);
    if (bits & objectProperties)
        addObjectProperties(list, *target.object);
    if ((bits & fieldProperties) && target.object->getFieldDefinition())
        list.push_back(P::suppressIfDuplicate);
    if (bits & stringProperties) {
        // The field needs no null test, as stringProperties is set only from a field's value type.
        // A transientMemo gets textReadingOrder without textInterpretation.
        const ValueType type = target.object->getFieldDefinition()->getValueType();
        if ((type == ValueType::string || type == ValueType::persistentMemo) && !target.object->isText())
            list.push_back(P::textInterpretation);
        list.push_back(P::textReadingOrder);
    }
    if (bits & numberProperties)
        addAll(list, numberRows);
    if (bits & booleanProperties)
        list.push_back(P::booleanOutputType);
    if (bits & timeProperties)
        addAll(list, timeRows);
    if (bits & dateProperties)
        addAll(list, dateRows);
    if (bits & dateTimeProperties)
        addAll(list, dateTimeRows);
    if (bits & currencyProperties)
        addAll(list, currencyRows);
    if (bits & (sectionProperties | areaProperties))
        addSectionProperties(list, target.section ? target.section->getSectionOptions() : target.area->getOptions(),
                             bits);
    if (bits & subreportProperties)
        addAll(list, subreportRows);
    return list;
}

VNewFormattingFormulaDialog::VNewFormattingFormulaDialog(HWND parent, FormattingTarget target,
                                                         std::vector<std::wstring> existingNames)
    : CSResizeDialog(newFormattingFormulaListTemplate, parent),
      m_target(target),
      m_existingNames(std::move(existingNames))
{}

BOOL VNewFormattingFormulaDialog::onInitDialog()
{
    CSResizeDialog::onInitDialog();
    HWND list = GetDlgItem(handle(), newFormattingFormulaList);
    for (const FormatPropertyId property : formattingCandidates(m_target)) {
        const std::wstring name = getFormatPropertyDisplayName(property);
        // Whole display names are compared, so existingNames must spell them exactly as
        // getFormatPropertyDisplayName does.
        if (name.empty() || std::ranges::find(m_existingNames, name) != m_existingNames.end())
            continue;
        // The item data goes to the index that the list box returned, so name and property stay
        // paired even if the control sorts its rows.
        const auto at = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(property));
    }
    // On an empty list this selects nothing, and enableOK then disables OK. That call is needed
    // because LB_SETCURSEL sends no LBN_SELCHANGE.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    ShowWindow(GetDlgItem(handle(), newFormattingFormulaUseExpert), SW_HIDE);
    enableOK();
    SetFocus(list);
    // FALSE tells Windows that the focus is already set; TRUE would move it to the default
    // control.
    return FALSE;
}

void VNewFormattingFormulaDialog::enableOK() const
{
    const bool chosen = SendDlgItemMessageW(handle(), newFormattingFormulaList, LB_GETCURSEL, 0, 0) != LB_ERR;
    EnableWindow(GetDlgItem(handle(), IDOK), chosen);
}

// A double click on a row comes here too. With no row selected the property becomes none and the
// dialog ends with IDCANCEL, so a caller that gets IDOK has a real property.
void VNewFormattingFormulaDialog::onOK()
{
    HWND list = GetDlgItem(handle(), newFormattingFormulaList);
    const LRESULT chosen = SendMessageW(list, LB_GETCURSEL, 0, 0);
    m_property = chosen == LB_ERR ? FormatPropertyId::none
                                  : static_cast<FormatPropertyId>(SendMessageW(list, LB_GETITEMDATA, chosen, 0));
    m_resultKind = getFormatPropertyTemplate(m_property);
    endDialog(m_property != FormatPropertyId::none ? IDOK : IDCANCEL);
}

bool VNewFormattingFormulaDialog::handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && LOWORD(wParam) == newFormattingFormulaList) {
        if (HIWORD(wParam) == LBN_DBLCLK)
            onOK();
        else if (HIWORD(wParam) == LBN_SELCHANGE)
            enableOK();
        // Other notifications of the list are consumed as well, and do not reach the base class.
        return true;
    }
    return CSResizeDialog::handleMessage(message, wParam, lParam, result);
}

} // namespace zentyr::ui
