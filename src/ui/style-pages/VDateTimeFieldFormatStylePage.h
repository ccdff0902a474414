// The Date and Time page of the Format Editor, for objects that show dates, times or date-times: the predefined
// styles that suit the value type (VDateTimeStyleList.h), "Custom Style" and the sample. It edits the common,
// date-time, date and time kinds of the sheet's field format in place.
#pragma once

#include "formats/field/RDCommonFieldFormat.h"
#include "formats/field/RDDateFieldFormat.h"
#include "formats/field/RDDateTimeFieldFormat.h"
#include "formats/field/RDTimeFieldFormat.h"
#include "ui/style-pages/VDateTimeStyleList.h"
#include "ui/style-pages/VValueStylePage.h"

#include <vector>

namespace zentyr::ui {

class VDateTimeFieldFormatStylePage final : public VValueStylePage
{
public:
    explicit VDateTimeFieldFormatStylePage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    BOOL onInitDialog() override;
    int fillList() override;
    int findEntry() const override;
    void applyEntry(int entry) override;
    void saveCopies() override;
    void restoreCopies() override;
    bool formatsHaveFormulas() const override;
    void runCustomSheet() override;

private:
    /// The formats that the value type uses, for finding its style.
    EditedDateTimeFormats shownFormats() const;
    EditedDateTimeFormats allFormats() const;

    VDateTimeStyleList m_styles;
    ValueType m_type = ValueType::date;
    /// The style of each entry of the list.
    std::vector<int> m_entryStyles;
    RDCommonFieldFormat* m_common = nullptr;
    RDDateTimeFieldFormat* m_dateTime = nullptr;
    RDDateFieldFormat* m_date = nullptr;
    RDTimeFieldFormat* m_time = nullptr;
    RDCommonFieldFormat m_savedCommon;
    RDDateTimeFieldFormat m_savedDateTime;
    RDDateFieldFormat m_savedDate;
    RDTimeFieldFormat m_savedTime;
};

} // namespace zentyr::ui
