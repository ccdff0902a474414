/*
 * Edits the time format: unit lists and the AM/PM order through rows, the AM, PM and separator
 * texts through m_texts, and the clock base through two radio buttons handled by hand. A change is
 * first taken from its control into m_controls or m_texts, and writeValues then writes everything
 * into the field format and redraws the sample. Changing a list or text also clears the system
 * default check, and setting that check resets the whole field format and loads the page again.
 */
#include "formats/field/RDDefaultFieldFormats.h"
#include "formats/field/RDFieldFormat.h"
#include "ui/dialogs/ControlState.h"
#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VCustomDateTimePages.h"

namespace zentyr::ui {
namespace {

using Time = RDTimeFieldFormatInstance;
using Property = FormatPropertyId;
constexpr FormatPart part = FormatPart::fieldTime;

constexpr FormatBinding timeRows[] = {
    {timeSystemDefaultCheck, ControlKind::check, FormatPart::fieldCommon,
     option<&RDCommonFieldFormatInstance::useSystemDefaults>},
    {timeBaseFormula, ControlKind::formulaButton, part, {}, Property::timeBase},
    {timeAmFormula, ControlKind::formulaButton, part, {}, Property::amString},
    {timePmFormula, ControlKind::formulaButton, part, {}, Property::pmString},
    {timeAmPmList, ControlKind::choice, part, option<&Time::amPmType>},
    {timeAmPmFormula, ControlKind::formulaButton, part, {}, Property::amPmType},
    {timeHourList, ControlKind::choice, part, option<&Time::hourType>},
    {timeHourFormula, ControlKind::formulaButton, part, {}, Property::hourType},
    {timeMinuteList, ControlKind::choice, part, option<&Time::minuteType>},
    {timeMinuteFormula, ControlKind::formulaButton, part, {}, Property::minuteType},
    {timeSecondList, ControlKind::choice, part, option<&Time::secondType>},
    {timeSecondFormula, ControlKind::formulaButton, part, {}, Property::secondType},
    {timeHourSeparatorFormula, ControlKind::formulaButton, part, {}, Property::hourMinuteSeparator},
    {timeMinuteSeparatorFormula, ControlKind::formulaButton, part, {}, Property::minuteSecondSeparator},
};

constexpr SeparatorBox textBoxes[] = {
    {timeAmBox, option<&Time::amString>},
    {timePmBox, option<&Time::pmString>},
    {timeHourSeparatorBox, option<&Time::hourMinuteSeparator>},
    {timeMinuteSeparatorBox, option<&Time::minuteSecondSeparator>},
};

// Two radio buttons share this one option, so it has no row and is read and written directly.
constexpr OptionAccess timeBaseOption = option<&Time::timeBase>;

constexpr int amPmControls[] = {timeAmPmList,  timeAmBox,       timePmBox,     timeAmLabel,  timePmLabel,
                                timeAmPmLabel, timeAmPmFormula, timeAmFormula, timePmFormula};
constexpr int unitLists[] = {timeHourList, timeMinuteList, timeSecondList};
/// "05", "5" and "None".
constexpr int unitEntries = 3;

} // namespace

VCustomTimePage::VCustomTimePage(VObjectPropertySheet& sheet)
    : VCustomDateTimeKindPage(sheet, customTimeTemplate, timeRows), m_texts(textBoxes)
{}

void VCustomTimePage::loadValues()
{
    m_texts.load(m_state->fieldFormat->time());
}

RDFormatOptionsBase* VCustomTimePage::editedKind()
{
    return &m_state->fieldFormat->time();
}

Status VCustomTimePage::doDataExchange(DataExchange& exchange)
{
    if (!exchange.saving()) {
        m_filling = true;
        for (const int id : unitLists)
            fillListFromStrings(handle(), id, StyleText::unitLeadingZero, unitEntries);
        fillListFromStrings(handle(), timeAmPmList, StyleText::amPmBefore, 2);
        m_controls.load(*m_state);
    }
    RETURN_IF_ERROR(m_controls.exchange(exchange));
    if (!exchange.saving()) {
        m_controls.showCheckStyles(handle());
        m_texts.show(handle());
        const Time& time = m_state->fieldFormat->time();
        // Without its bit the base leaves both buttons unchecked. writeValues reads that state
        // back as undetermined, so writing some other option does not settle the base by accident.
        const bool known = time.hasOption(optionBitOf(time, timeBaseOption));
        check(handle(), timeTwelveRadio, known && time.timeBase == TimeBase::twelveHour);
        check(handle(), timeTwentyFourRadio, known && time.timeBase == TimeBase::twentyFourHour);
        m_filling = false;
    }
    return Status::ok;
}

void VCustomTimePage::showEnabling()
{
    const Time& time = m_state->fieldFormat->time();
    // An undetermined base counts as not twelve-hour, so the AM and PM controls are disabled for
    // it as well.
    const bool twelve = time.hasOption(optionBitOf(time, timeBaseOption)) && time.timeBase == TimeBase::twelveHour;
    for (const int id : amPmControls)
        enable(handle(), id, twelve);
}

void VCustomTimePage::writeValues()
{
    // Stores all rows, not just the changed one, so a caller must first take each control it
    // changed into m_controls or m_texts.
    m_controls.store(*m_state);
    RDTimeFieldFormat& time = m_state->fieldFormat->time();
    m_texts.write(time);
    if (isChecked(handle(), timeTwelveRadio) || isChecked(handle(), timeTwentyFourRadio))
        setDeterminedOption(
            time, timeBaseOption,
            toOptionValue(isChecked(handle(), timeTwelveRadio) ? TimeBase::twelveHour : TimeBase::twentyFourHour));
    else
        time.setOptionMask(time.getOptionMask() & ~optionBitOf(time, timeBaseOption));
    redrawSample();
}

void VCustomTimePage::onControl(int id, int code)
{
    if (m_filling)
        return;
    HWND page = handle();
    if ((id == timeTwelveRadio || id == timeTwentyFourRadio) && code == BN_CLICKED) {
        const Time& time = m_state->fieldFormat->time();
        const TimeBase chosen = id == timeTwelveRadio ? TimeBase::twelveHour : TimeBase::twentyFourHour;
        // A base that the objects disagree on changes whichever is chosen.
        const bool changes = !time.hasOption(optionBitOf(time, timeBaseOption)) || chosen != time.timeBase;
        // Only a real change of the base ends the defaults. With a determined twelve-hour base, a
        // click on the twelve-hour button leaves the check set, and a click on the other one
        // clears it.
        if (isChecked(page, timeSystemDefaultCheck) && changes)
            check(page, timeSystemDefaultCheck, false);
        // Setting a check from code raises no BN_CLICKED, so the new state has to be taken by hand
        // before writeValues stores the rows.
        m_controls.takeControl(page, timeSystemDefaultCheck);
        writeValues();
        // Reads the base from the format, so it must follow writeValues.
        showEnabling();
    } else if (id == timeSystemDefaultCheck && code == BN_CLICKED) {
        m_controls.takeControl(page, id);
        if (isChecked(page, id)) {
            // The whole field format follows the defaults again.
            RDFieldFormat& format = *m_state->fieldFormat;
            getDefaultFieldFormats().initialiseFieldFormat(format, static_cast<ValueType>(m_state->valueType));
            RDTimeFieldFormat& time = format.time();
            // Marks each time option as determined, so that the defaults are shown and stored even
            // where the selection disagreed before.
            for (const OptionRow& row : time.getTable().options)
                time.markOption(row.bit);
            // The texts are loaded before updateData shows them. Without this, writeValues below
            // would put the old texts back over the defaults.
            m_texts.load(time);
            updateData(false);
            showEnabling();
        }
        // Runs for both states of the check. After a reset the controls already hold the defaults,
        // so this writes the same values back; after clearing the check, the other options keep
        // their values.
        writeValues();
    } else if (m_texts.take(page, id, code == CBN_SELCHANGE)) {
        // The box is one of the text boxes, but a notification such as a change of focus is no
        // edit and must not end the defaults.
        if (code != CBN_EDITCHANGE && code != CBN_SELCHANGE)
            return;
        check(page, timeSystemDefaultCheck, false);
        m_controls.takeControl(page, timeSystemDefaultCheck);
        writeValues();
    } else if ((id == timeHourList || id == timeMinuteList || id == timeSecondList || id == timeAmPmList) &&
               code == CBN_SELCHANGE) {
        // Both the cleared check and the list are taken before the write, since writeValues stores
        // what m_controls holds and not what the window shows.
        check(page, timeSystemDefaultCheck, false);
        m_controls.takeControl(page, timeSystemDefaultCheck);
        m_controls.takeControl(page, id);
        writeValues();
    }
}

} // namespace zentyr::ui
