/*
 * Edits the date part of the sheet's field format: the system date type, the order and form of the
 * elements, the separators, the weekday, the era and the calendar. Lists with a table row pass
 * through m_controls and separators through m_separators, while the order and the calendar are
 * shown and stored by the page's own code. onControl routes each change: picking the long or short
 * system date replaces the whole format with the defaults, while another edit of the date's form
 * first calls becomeCustom. Changes end in writeValues, which stores what the helpers hold and
 * redraws the sample.
 */
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "support/dates/Calendars.h"
#include "support/strings/StringTable.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VCustomDateTimePages.h"

#include <array>

namespace zentyr::ui {
namespace {

using Date = RDDateFieldFormatInstance;
using Property = FormatPropertyId;
constexpr FormatPart part = FormatPart::fieldDate;

// The order and the calendar have only formula rows here. The order is spread over radio buttons,
// and the calendar list holds its values as item data, so neither fits a choice row that goes by
// list index.
constexpr FormatBinding dateRows[] = {
    {dateTypeList, ControlKind::choice, part, option<&Date::windowsDefaultType>},
    {dateTypeFormula, ControlKind::formulaButton, part, {}, Property::dateWindowsDefaultType},
    {dateOrderFormula, ControlKind::formulaButton, part, {}, Property::dateOrder},
    {dateYearList, ControlKind::choice, part, option<&Date::yearType>},
    {dateYearFormula, ControlKind::formulaButton, part, {}, Property::yearType},
    {dateMonthList, ControlKind::choice, part, option<&Date::monthType>},
    {dateMonthFormula, ControlKind::formulaButton, part, {}, Property::monthType},
    {dateDayList, ControlKind::choice, part, option<&Date::dayType>},
    {dateDayFormula, ControlKind::formulaButton, part, {}, Property::dayType},
    {dateFirstFormula, ControlKind::formulaButton, part, {}, Property::dateFirstSeparator},
    {dateSecondFormula, ControlKind::formulaButton, part, {}, Property::dateSecondSeparator},
    {dateSuffixFormula, ControlKind::formulaButton, part, {}, Property::dateThirdSeparator},
    {dateWeekdayList, ControlKind::choice, part, option<&Date::dayOfWeekType>},
    {dateWeekdayFormula, ControlKind::formulaButton, part, {}, Property::dayOfWeekType},
    {dateWeekdayPositionList, ControlKind::choice, part, option<&Date::dayOfWeekPosition>},
    {dateWeekdayPositionFormula, ControlKind::formulaButton, part, {}, Property::dayOfWeekPosition},
    {dateEnclosureList, ControlKind::choice, part, option<&Date::dayOfWeekEnclosure>},
    {dateEnclosureFormula, ControlKind::formulaButton, part, {}, Property::dayOfWeekEnclosure},
    {dateWeekdaySeparatorFormula, ControlKind::formulaButton, part, {}, Property::dayOfWeekSeparator},
    {dateCalendarFormula, ControlKind::formulaButton, part, {}, Property::calendarType},
    {datePrefixFormula, ControlKind::formulaButton, part, {}, Property::dateZeroSeparator},
    {dateEraList, ControlKind::choice, part, option<&Date::eraType>},
    {dateEraFormula, ControlKind::formulaButton, part, {}, Property::eraType},
};

constexpr SeparatorBox separatorBoxes[] = {
    {dateWeekdaySeparatorBox, option<&Date::dayOfWeekSeparator>},
    {datePrefixBox, option<&Date::prefixSeparator>},
    {dateFirstBox, option<&Date::firstSeparator>},
    {dateSecondBox, option<&Date::secondSeparator>},
    {dateSuffixBox, option<&Date::suffixSeparator>},
};

// Names a list filled with count texts starting at first. Their order matters, because code such
// as chooseDateType and showEnabling compares the list index directly with the option's enum
// value.
struct FixedList
{
    int id;
    StringId first;
    int count;
};

constexpr FixedList fixedLists[] = {
    {dateTypeList, StyleText::windowsDefaultLong, 3}, {dateMonthList, StyleText::monthNumeric, 5},
    {dateDayList, StyleText::dayNumeric, 3},          {dateYearList, StyleText::yearShort, 3},
    {dateEraList, StyleText::formShort, 3},           {dateWeekdayList, StyleText::formShort, 3},
    {dateEnclosureList, StyleText::enclosureNone, 5}, {dateWeekdayPositionList, StyleText::weekdayLeading, 2},
};

/// The order radio buttons, by the order that each stands for.
constexpr int orderRadios[] = {dateOrderYmdRadio, dateOrderDmyRadio, dateOrderMdyRadio};

// The values also index the array in which chooseOrder keeps one separator for each element.
enum class DatePart { year, month, day };
/// The elements of each order, first to last.
constexpr std::array<DatePart, 3> orderParts[] = {
    {DatePart::year, DatePart::month, DatePart::day},
    {DatePart::day, DatePart::month, DatePart::year},
    {DatePart::month, DatePart::day, DatePart::year},
};
/// The boxes of the separators after the first, the second and the last element.
constexpr int followingSeparators[] = {dateFirstBox, dateSecondBox, dateSuffixBox};

constexpr OptionAccess orderOption = option<&Date::dateOrder>;
constexpr OptionAccess calendarOption = option<&Date::calendarType>;
constexpr OptionAccess windowsTypeOption = option<&Date::windowsDefaultType>;
constexpr OptionAccess useSystemDefaults = option<&RDCommonFieldFormatInstance::useSystemDefaults>;

// Used to name a calendar that is not supported. Entries are in the order of CalendarType counted
// from 1, so the type with value 3 takes index 2, calendarJapanese.
constexpr StringId calendarNames[] = {
    StyleText::calendarGregorian,
    StyleText::calendarGregorianEnglish,
    StyleText::calendarJapanese,
    StyleText::calendarTaiwanese,
    StyleText::calendarKorean,
    StyleText::calendarHijri,
    StyleText::calendarThai,
    StyleText::calendarHebrew,
    StyleText::calendarMiddleEastFrench,
    StyleText::calendarArabic,
    StyleText::calendarTransliteratedEnglish,
    StyleText::calendarTransliteratedFrench,
};

/// Japanese users see the separators follow the order.
constexpr LANGID japanese = LANG_JAPANESE;

} // namespace

VCustomDatePage::VCustomDatePage(VObjectPropertySheet& sheet)
    : VCustomDateTimeKindPage(sheet, customDateTemplate, dateRows), m_separators(separatorBoxes)
{}

// Points into the sheet's state, so edits through it change the shared format directly and the
// caller does not own it.
RDFormatOptionsBase* VCustomDatePage::editedKind()
{
    return &m_state->fieldFormat->date();
}

void VCustomDatePage::loadValues()
{
    RDDateFieldFormat& date = m_state->fieldFormat->date();
    m_separators.load(date);
    // For a user whose primary language is Japanese, a known long system date turns the link flag
    // on; in other cases the flag stays as the format has it.
    const bool typeKnown = date.hasOption(optionBitOf(date, windowsTypeOption));
    if (typeKnown && date.windowsDefaultType == WindowsDateType::longDate &&
        PRIMARYLANGID(GetUserDefaultLangID()) == japanese)
        date.editorFlag = true;
}

Status VCustomDatePage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.saving()) {
        m_filling = true;
        // The lists need their entries before the exchange below can select one.
        for (const FixedList& list : fixedLists)
            fillListFromStrings(handle(), list.id, list.first, list.count);
        m_controls.load(*m_state);
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    // When saving, the exchange only reads into m_controls; the format itself is written by
    // writeValues as each change is made.
    if (!exchange.saving()) {
        m_separators.show(handle());
        showCalendars();
        showOrder();
        check(handle(), dateLinkCheck, m_state->fieldFormat->date().editorFlag);
        m_filling = false;
    }
    return Status::ok;
}

void VCustomDatePage::showCalendars()
{
    const RDDateFieldFormat& date = m_state->fieldFormat->date();
    HWND list = GetDlgItem(handle(), dateCalendarList);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const bool known = date.hasOption(optionBitOf(date, calendarOption));
    const auto add = [list](const std::wstring& name, CalendarType type) {
        const auto at = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(type));
        return at;
    };
    // A calendar type of 0 wraps to the largest size_t here and fails the range test, so no name
    // is looked up for it. A known but unsupported calendar gets an entry of its own, marked as
    // not available, so that it can still be shown as selected and is kept on saving.
    const auto index = static_cast<std::size_t>(date.calendarType) - 1;
    if (known && !isCalendarSupported(date.calendarType) && index < std::size(calendarNames))
        add(formatMessageText(StyleText::calendarNotAvailable, loadString(calendarNames[index])), date.calendarType);
    for (const OfferedCalendar& calendar : getOfferedCalendars())
        if (calendar.type <= CalendarType::last)
            add(calendar.name, calendar.type);
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    // The selection is found by item data, because the list's index says nothing about the
    // calendar type. An undetermined calendar leaves nothing selected.
    for (LRESULT at = 0; at < count; ++at)
        if (known &&
            SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(at), 0) == static_cast<LRESULT>(date.calendarType))
            SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void VCustomDatePage::showOrder()
{
    const RDDateFieldFormat& date = m_state->fieldFormat->date();
    const bool known = date.hasOption(optionBitOf(date, orderOption));
    // With an undetermined order none of the three buttons is checked.
    for (std::size_t order = 0; order < std::size(orderRadios); ++order)
        check(handle(), orderRadios[order], known && static_cast<std::size_t>(date.dateOrder) == order);
}

void VCustomDatePage::showEnabling()
{
    // An undetermined weekday type gives CB_ERR, which does not equal none, so the dependent
    // controls stay enabled.
    const auto chosen = SendDlgItemMessageW(handle(), dateWeekdayList, CB_GETCURSEL, 0, 0);
    const bool shown = chosen != static_cast<LRESULT>(DayOfWeekType::none);
    for (const int id : {dateWeekdaySeparatorBox, dateEnclosureList, dateWeekdayPositionList})
        enable(handle(), id, shown);
    for (const int id : {dateWeekdaySeparatorFormula, dateEnclosureFormula, dateWeekdayPositionFormula})
        enable(handle(), id, shown && m_fieldManager);
}

void VCustomDatePage::writeValues()
{
    RDDateFieldFormat& date = m_state->fieldFormat->date();
    // This stores what m_controls last took, not what the lists show now, so a changed list needs
    // takeControl first. The order is not read here either: chooseOrder sets it in the date before
    // calling.
    m_controls.store(*m_state);
    HWND list = GetDlgItem(handle(), dateCalendarList);
    const auto chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
    // Without a selection the format's calendar and its bit are left alone.
    if (chosen != CB_ERR)
        setDeterminedOption(date, calendarOption,
                            toOptionValue(static_cast<CalendarType>(
                                SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(chosen), 0))));
    m_separators.write(date);
    date.editorFlag = isChecked(handle(), dateLinkCheck);
    redrawSample();
}

void VCustomDatePage::becomeCustom()
{
    leaveSystemDefaults();
    // Selecting by message sends no CBN_SELCHANGE, so the new type has to be taken into m_controls
    // explicitly; the writeValues that follows in each caller then stores it.
    SendDlgItemMessageW(handle(), dateTypeList, CB_SETCURSEL, static_cast<WPARAM>(WindowsDateType::none), 0);
    m_controls.takeControl(handle(), dateTypeList);
}

void VCustomDatePage::chooseDateType()
{
    m_controls.takeControl(handle(), dateTypeList);
    const auto chosen = SendDlgItemMessageW(handle(), dateTypeList, CB_GETCURSEL, 0, 0);
    const bool system = chosen == static_cast<LRESULT>(WindowsDateType::longDate) ||
                        chosen == static_cast<LRESULT>(WindowsDateType::shortDate);
    setDeterminedOption(*m_common, useSystemDefaults, toOptionValue(system));
    if (system) {
        // The whole field format follows the defaults again, with the system's long or short date.
        RDFieldFormat& format = *m_state->fieldFormat;
        const RDDefaultFieldFormats& defaults = getDefaultFieldFormats();
        defaults.initialiseFieldFormat(format, static_cast<ValueType>(m_state->valueType));
        const auto type = static_cast<WindowsDateType>(chosen);
        RDDateFieldFormat& date = format.date();
        // The type is set after the copy so that the chosen one stands whatever the copied options
        // hold.
        date.assignOptions(defaults.regional().getWindowsDate(type));
        date.windowsDefaultType = type;
        // Every option of the date now has a definite value, so each bit is marked; an unmarked
        // one would show as undetermined.
        for (const OptionRow& row : date.getTable().options)
            date.markOption(row.bit);
        // The separators and m_controls must be refreshed from the new format before writeValues
        // runs, or it would store their old contents over the defaults.
        loadValues();
        updateData(false);
        showEnabling();
    }
    writeValues();
}

void VCustomDatePage::chooseOrder(int order)
{
    RDDateFieldFormat& date = m_state->fieldFormat->date();
    const bool known = date.hasOption(optionBitOf(date, orderOption));
    const int before = known ? static_cast<int>(date.dateOrder) : -1;
    // Clicking the order already in force changes nothing, so the date does not become custom.
    if (order == before)
        return;
    becomeCustom();
    // With an undetermined former order, -1, there is no telling which element a separator
    // followed, so they stay in place. Otherwise they move with their elements: if year, month and
    // day are followed by "y", "m" and "d", going from order 0 to order 1 gives "d", "m" and "y"
    // in the first, second and suffix boxes. The prefix box is not touched.
    if (isChecked(handle(), dateLinkCheck) && before >= 0) {
        // Each element keeps the separator that followed it.
        std::array<std::wstring, 3> following;
        for (std::size_t at = 0; at < 3; ++at)
            following[static_cast<std::size_t>(orderParts[before][at])] = m_separators.text(followingSeparators[at]);
        for (std::size_t at = 0; at < 3; ++at)
            m_separators.setText(followingSeparators[at], following[static_cast<std::size_t>(orderParts[order][at])]);
        m_separators.show(handle());
    }
    setDeterminedOption(date, orderOption, toOptionValue(static_cast<DateOrder>(order)));
    writeValues();
}

void VCustomDatePage::onControl(int id, int code)
{
    if (m_filling)
        return;
    HWND page = handle();
    for (std::size_t order = 0; order < std::size(orderRadios); ++order)
        if (id == orderRadios[order] && code == BN_CLICKED) {
            chooseOrder(static_cast<int>(order));
            return;
        }
    if (id == dateTypeList && code == CBN_SELCHANGE) {
        chooseDateType();
    } else if (id == dateLinkCheck && code == BN_CLICKED) {
        // Changing the link alone makes the date custom only if it still follows the system
        // defaults.
        if (m_common->useSystemDefaults)
            becomeCustom();
        // The flag says that an entry was picked from the list; at CBN_SELCHANGE the edit part of
        // a combo box still holds the old text.
        writeValues();
    } else if (m_separators.take(page, id, code == CBN_SELCHANGE)) {
        // Other notifications of a separator box, such as a focus change, end here and leave the
        // format as it is.
        if (code != CBN_EDITCHANGE && code != CBN_SELCHANGE)
            return;
        becomeCustom();
        writeValues();
    } else if (code == CBN_SELCHANGE) {
        // becomeCustom comes before the list is taken, and writeValues last, so that the type none
        // and the new choice are stored together. The calendar list arrives here too; writeValues
        // reads its selection from the window.
        becomeCustom();
        m_controls.takeControl(page, id);
        if (id == dateWeekdayList || id == dateWeekdayPositionList)
            showEnabling();
        writeValues();
    }
}

} // namespace zentyr::ui
