/*
 * Lets the user pick a predefined style for the value type of the edited object and writes it into
 * the sheet's field format. init points the page at the four formats inside that field format and
 * copies them, so it must succeed before the other methods use the pointers. fillList then chooses
 * the styles that suit the type and records which style each list entry stands for; findEntry and
 * applyEntry translate through that record in opposite directions.
 */
#include "ui/style-pages/VDateTimeFieldFormatStylePage.h"

#include "ui/format-dialogs/VFormatObjectState.h"
#include "ui/style-pages/StyleFormatMasks.h"
#include "ui/style-pages/StylePageIds.h"
#include "ui/style-pages/StylePagesMessages.h"
#include "ui/style-pages/VDateTimeCustomStyleSheet.h"

#include <algorithm>

namespace zentyr::ui {

VDateTimeFieldFormatStylePage::VDateTimeFieldFormatStylePage(VObjectPropertySheet& sheet)
    : VValueStylePage(sheet, dateTimeStyleTemplate)
{}

bool VDateTimeFieldFormatStylePage::init(VFormatObjectState* state, RDFieldManager* fields)
{
    VFormatEditorPage::init(state, fields);
    // On this early return the four format pointers stay null, so a page whose init returned false
    // has nothing to edit.
    if (!m_state || !m_state->fieldFormat)
        return false;
    RDFieldFormat& format = *m_state->fieldFormat;
    m_type = static_cast<ValueType>(m_state->valueType);
    m_common = &format.common();
    m_dateTime = &format.dateTime();
    m_date = &format.date();
    m_time = &format.time();
    // Follows the pointer assignments because saveCopies reads through all four of them.
    saveCopies();
    noteFormulasAtStart();
    switch (m_type) {
    case ValueType::date: setTitle(loadString(StyleText::dateTab)); break;
    case ValueType::time: setTitle(loadString(StyleText::timeTab)); break;
    case ValueType::dateTime: setTitle(loadString(StyleText::dateTimeTab)); break;
    default: setTitle(L" "); break;
    }
    return true;
}

BOOL VDateTimeFieldFormatStylePage::onInitDialog()
{
    switch (m_type) {
    case ValueType::date: SetWindowTextW(handle(), loadString(StyleText::dateTitle).c_str()); break;
    case ValueType::time: SetWindowTextW(handle(), loadString(StyleText::timeTitle).c_str()); break;
    case ValueType::dateTime: SetWindowTextW(handle(), loadString(StyleText::dateTimeTitle).c_str()); break;
    default: SetWindowTextW(handle(), L""); break;
    }
    return VValueStylePage::onInitDialog();
}

int VDateTimeFieldFormatStylePage::fillList()
{
    HWND list = GetDlgItem(handle(), styleList);
    m_entryStyles.clear();
    bool systemTimeListed = false;
    for (int style = 0; style < m_styles.size(); ++style) {
        const DateTimeStyleType type = m_styles.getValueType(style);
        const bool isSystem = type == DateTimeStyleType::anyDateOrTime;
        std::wstring text = m_styles.getText(style);
        switch (m_type) {
        // Every system style sets the same time options, so a second entry would look no
        // different. The first one is kept, which is also the one that findStyle returns for a
        // time.
        case ValueType::time:
            // Times have one system default, the long one.
            if (isSystem && systemTimeListed)
                continue;
            if (!isSystem && type != DateTimeStyleType::time)
                continue;
            if (isSystem) {
                systemTimeListed = true;
                text = loadString(StyleText::systemDefaultTime);
            }
            break;
        case ValueType::date:
            if (!isSystem && type != DateTimeStyleType::date)
                continue;
            break;
        case ValueType::dateTime: break;
        default: continue;
        }
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Keeps m_entryStyles in step with the list box: entry n of the box is style
        // m_entryStyles[n]. For a date, styles of the types anyDateOrTime, time and date give {0,
        // 2}. This needs a list box that does not sort its strings.
        m_entryStyles.push_back(style);
    }
    return static_cast<int>(m_entryStyles.size());
}

EditedDateTimeFormats VDateTimeFieldFormatStylePage::allFormats() const
{
    return {m_common, m_dateTime, m_date, m_time};
}

// A format that the value type does not use is passed as null, which findStyle leaves out of the
// comparison. Time options left in the field format therefore cannot stop a date from matching its
// style.
EditedDateTimeFormats VDateTimeFieldFormatStylePage::shownFormats() const
{
    switch (m_type) {
    case ValueType::date: return {m_common, nullptr, m_date, nullptr};
    case ValueType::time: return {m_common, nullptr, nullptr, m_time};
    default: return allFormats();
    }
}

int VDateTimeFieldFormatStylePage::findEntry() const
{
    if (!isDateOrTimeType(m_type))
        return customStyleIndex;
    const int style = m_styles.findStyle(shownFormats());
    // A negative answer is a marker and not a style index, so it goes to the caller without a
    // look-up.
    if (style < 0)
        return style;
    const auto found = std::ranges::find(m_entryStyles, style);
    return found == m_entryStyles.end() ? customStyleIndex : static_cast<int>(found - m_entryStyles.begin());
}

void VDateTimeFieldFormatStylePage::applyEntry(int entry)
{
    const int style = m_entryStyles.at(static_cast<std::size_t>(entry));
    const DateTimeStyleKind kind = m_styles.getKind(style);
    // A style of its own is copied from the list, while a system style is worked out afresh from
    // the current defaults. Both paths get all four formats, whatever the value type, because the
    // apply functions do nothing when one is missing.
    if (kind == DateTimeStyleKind::own)
        m_styles.applyStyle(style, allFormats());
    else
        VDateTimeStyleList::applySystemDefaultStyle(kind, allFormats());
}

void VDateTimeFieldFormatStylePage::saveCopies()
{
    m_savedCommon = *m_common;
    m_savedDateTime = *m_dateTime;
    m_savedDate = *m_date;
    m_savedTime = *m_time;
}

// Writes into the formats themselves and leaves the pointers alone, so whatever else refers to the
// field format sees the old values again.
void VDateTimeFieldFormatStylePage::restoreCopies()
{
    *m_common = m_savedCommon;
    *m_dateTime = m_savedDateTime;
    *m_date = m_savedDate;
    *m_time = m_savedTime;
}

bool VDateTimeFieldFormatStylePage::formatsHaveFormulas() const
{
    return hasConditionFormulas(*m_dateTime) || hasConditionFormulas(*m_date) || hasConditionFormulas(*m_time);
}

void VDateTimeFieldFormatStylePage::runCustomSheet()
{
    // The answer of run is not needed: the custom sheet edits the same formats in place and has
    // already undone its changes if it was cancelled.
    VDateTimeCustomStyleSheet sheet(handle(), m_sheet, *m_state, m_fieldManager, m_type, m_fieldDefinition);
    sheet.run();
}

} // namespace zentyr::ui
