// The pages of the Custom Style sheet of dates and times (VDateTimeCustomStyleSheet.h): Date edits every option of the
// date format, Time every option of the time format, and Date and Time the order of the two and the separator between
// them. Each writes a change into the sheet's field format at once and keeps each option's bit.
#pragma once

#include "fields/ValueType.h"
#include "ui/style-pages/SeparatorBoxes.h"
#include "ui/style-pages/VCustomStylePage.h"

namespace zentyr::ui {

/// What the three pages share: each edits one kind of the sheet's field format, reads what it keeps beside its rows
/// when the sheet starts and each time the page comes to the front, and then enables the controls that apply.
class VCustomDateTimeKindPage : public VCustomStylePage
{
public:
    using VCustomStylePage::VCustomStylePage;

    bool init(VFormatObjectState* state, RDFieldManager* fields) final;

protected:
    BOOL onInitDialog() final;
    bool onSetActive() final;

    bool m_filling = false;

private:
    /// Reads the options of the kind that the page shows in controls of its own.
    virtual void loadValues() = 0;
    /// Enables the controls that the options in force apply to.
    virtual void showEnabling() {}
};

class VCustomDatePage final : public VCustomDateTimeKindPage
{
public:
    explicit VCustomDatePage(VObjectPropertySheet& sheet);

protected:
    RDFormatOptionsBase* editedKind() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void loadValues() override;
    void showEnabling() override;
    void showCalendars();
    void showOrder();
    void writeValues();
    void becomeCustom();
    void chooseDateType();
    void chooseOrder(int order);

    SeparatorBoxes m_separators;
};

class VCustomTimePage final : public VCustomDateTimeKindPage
{
public:
    explicit VCustomTimePage(VObjectPropertySheet& sheet);

protected:
    RDFormatOptionsBase* editedKind() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void loadValues() override;
    /// The AM and PM controls apply to a twelve-hour clock alone.
    void showEnabling() override;
    void writeValues();

    SeparatorBoxes m_texts;
};

class VCustomDateTimePage final : public VCustomDateTimeKindPage
{
public:
    explicit VCustomDateTimePage(VObjectPropertySheet& sheet);

protected:
    RDFormatOptionsBase* editedKind() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void loadValues() override;

    SeparatorBoxes m_separator;
};

/// Fills a drop list with consecutive strings of the string table; a missing string ends it.
void fillListFromStrings(HWND page, int id, StringId first, int count);

} // namespace zentyr::ui
