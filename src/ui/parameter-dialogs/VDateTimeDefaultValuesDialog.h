// Set Default Values of a date, time or date-time parameter: the values and the limits of the range are picked.
#pragma once

#include "ui/parameter-dialogs/VDefaultValueListDialog.h"
#include "ui/parameter-dialogs/ParameterPickers.h"
#include <vector>

namespace zentyr::ui {

/// Date, time and date-time parameters: the value and the start and end of the allowed range are picked.
class VDateTimeDefaultValuesDialog final : public VDefaultValueListDialog
{
public:
    VDateTimeDefaultValuesDialog(HWND parent, ValueType type);

    /// In and out: the limit flag and the date, time and date-time limits; after OK every limit is -1 while the range
    /// is not limited.
    ParameterLimits limits;

protected:
    BOOL onInitDialog() override;
    void onCommand(int id, int code) override;
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void disableWhenNotEditable() override;
    bool showsEntry(const CPromptValueData& entry) const override;
    bool masksOrLimits() const override;
    bool validateOptions() override;
    void addEntered() override;
    bool addOffered(int row) override;
    bool keepsValue(const CPromptValueData& entry) override;
    void offer(const CPromptValueData& entry) override;
    int valueControl() const override;
    void fillBrowseValues(VFieldValueList& values) override;

private:
    void layOutPickers();
    void showLimits();
    void enableLimits();
    /// The limits as the pickers show them.
    ParameterLimits readLimits() const;
    /// The moment of a value: a time on the day that times are shown on, a date at midnight.
    DateTime momentOf(const CPromptValueData& entry) const;
    bool validateValue(const DateTime& value, bool withMessages);
    bool addValue(const DateTime& value, bool withMessages);
    void onPickerChange(int id);

    ParameterPickers m_pickers;
    /// The moment of each offered value, row by row.
    std::vector<DateTime> m_offered;
};

} // namespace zentyr::ui
