// The two pages of the Custom Style sheet of numbers (VNumberCustomStyleSheet.h). Number edits every option of the
// number or currency format but its currency symbol, which Currency Symbol edits. Each writes a change into the
// sheet's field format at once, so that the sample follows, and keeps each option's bit: an option that the
// selection disagrees on stays so until the user gives it a value.
#pragma once

#include "fields/ValueType.h"
#include "ui/style-pages/VCustomStylePage.h"

#include <string>

namespace zentyr {
class RDFieldDefinition;
class RDNumericFieldFormat;
} // namespace zentyr

namespace zentyr::ui {

/// A total shown as a share of another is a plain number: the pages offer it neither a currency symbol nor the
/// accounting format.
bool isShareOfTotal(const RDFieldDefinition* shown);

/// What both pages share: the number kind of the value type.
class VCustomNumberStylePage : public VCustomStylePage
{
public:
    VCustomNumberStylePage(VObjectPropertySheet& sheet, unsigned templateId, ValueType type,
                           std::span<const FormatBinding> numberRows, std::span<const FormatBinding> currencyRows);

    bool init(VFormatObjectState* state, RDFieldManager* fields) override;

protected:
    RDFormatOptionsBase* editedKind() override;

    ValueType m_type;
    RDNumericFieldFormat* m_format = nullptr;
};

class VCustomNumberPage final : public VCustomNumberStylePage
{
public:
    VCustomNumberPage(VObjectPropertySheet& sheet, ValueType type);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    Status doDataExchange(DataExchange& exchange) override;
    void onControl(int id, int code) override;

private:
    void fillLists();
    void showSymbols();
    void writeSymbols();
    void takeZeroText(const std::wstring& text);
    void chooseAccounting();

    std::wstring m_loadedDecimalSymbol;
    std::wstring m_loadedThousandSymbol;
    bool m_filling = false;
};

class VCustomCurrencyPage final : public VCustomNumberStylePage
{
public:
    VCustomCurrencyPage(VObjectPropertySheet& sheet, ValueType type);

protected:
    BOOL onInitDialog() override;
    bool onSetActive() override;
    void onControl(int id, int code) override;

private:
    void loadValues();
    void applyEnablingRules();
    /// Shows each position with the symbol of the edit, or with its first characters while it is being typed.
    void fillPositions(bool typing = false);
    void writeValues();
    /// 0 off, 1 on, 2 undetermined.
    int enableValue() const;
    /// The id of the chosen one of Fixed and Floating, 0 for neither.
    int chosenPlace() const;

    /// The radio button of Fixed or Floating that is chosen, 0 for none, as last loaded or written.
    int m_placeChoice = 0;
    std::wstring m_loadedSymbol;
    bool m_filling = false;
};

} // namespace zentyr::ui
