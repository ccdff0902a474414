// The pages of the Custom Style sheet of dates and times (VDateTimeCustomStyleSheet.h): Date edits every option of the
// date format, Time every option of the time format, and Date and Time the order of the two and the separator between
// them. Each writes a change into the sheet's field format at once and keeps each option's bit.
#pragma once

#include "fields/ValueType.h"
#include "ui/style-pages/SeparatorBoxes.h"
#include "ui/style-pages/VCustomStylePage.h"

namespace zentyr::ui {

class VCustomDatePage final : public VCustomStylePage
{
public:
    explicit VCustomDatePage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    RDFormatOptionsBase* editedKind() override;
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void loadValues();
    void showCalendars();
    void showOrder();
    void showWeekdayEnabling();
    void writeValues();
    void becomeCustom();
    void chooseDateType();
    void chooseOrder(int order);

    SeparatorBoxes m_separators;
    bool m_filling = false;
};

class VCustomTimePage final : public VCustomStylePage
{
public:
    explicit VCustomTimePage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    RDFormatOptionsBase* editedKind() override;
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void showAmPmEnabling();
    void writeValues();

    SeparatorBoxes m_texts;
    bool m_filling = false;
};

class VCustomDateTimePage final : public VCustomStylePage
{
public:
    explicit VCustomDateTimePage(VObjectPropertySheet& sheet);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    RDFormatOptionsBase* editedKind() override;
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    SeparatorBoxes m_separator;
    bool m_filling = false;
};

/// Fills a drop list with consecutive strings of the string table; a missing string ends it.
void fillListFromStrings(HWND page, int id, StringId first, int count);

} // namespace zentyr::ui
