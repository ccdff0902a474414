// The Custom Style sheet of dates and times, which the Date and Time page's "Customize" button opens: Date for a date,
// Time for a time, and Date and Time, Date and Time for a date-time, each editing the page's formats in place. Cancel
// gives the date-time, date and time formats back as they were.
#pragma once

#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "ui/style-pages/VCustomDateTimePages.h"

namespace zentyr::ui {

class VDateTimeCustomStyleSheet final : public VObjectPropertySheet
{
public:
    VDateTimeCustomStyleSheet(HWND parent, VObjectPropertySheet& owner, VFormatObjectState& state,
                              RDFieldManager* fields, ValueType type, RDFieldDefinition* shownField);

    /// IDOK, or IDCANCEL after the formats were given back.
    INT_PTR run();

protected:
    /// The sheet is captioned "Custom Style".
    void onInitDialog() override;

private:
    VCustomDatePage m_datePage;
    VCustomDateTimePage m_dateTimePage;
    VCustomTimePage m_timePage;
    VFormatObjectState& m_state;
    RDDateTimeFieldFormat m_originalDateTime;
    RDDateFieldFormat m_originalDate;
    RDTimeFieldFormat m_originalTime;
};

} // namespace zentyr::ui
