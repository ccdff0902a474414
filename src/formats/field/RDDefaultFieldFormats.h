// The formats that new fields start from: one for each type of value, which the user chooses and the registry keeps,
// over those of the regional settings. The process has one, for one thread; it is not read again while it lives.
//
//     getDefaultFieldFormats().applyToFieldFormat(format, field.getValueType());
#pragma once

#include "formats/field/RDFieldFormat.h"
#include "formats/field/RegionalSettings.h"

namespace zentyr {

class RDDefaultFieldFormats
{
public:
    /// Reads the locale and then the registry.
    explicit RDDefaultFieldFormats(LCID locale = GetUserDefaultLCID());

    const RegionalSettings& regional() const { return m_regional; }

    /// Null for BLOBs and pictures, for which the operations below do nothing.
    const RDFieldFormat* getFormatForValueType(ValueType type) const;

    // These four change options, and leave condition formulas where they are.

    /// Copies the default's common options, and the kinds that the type uses.
    void copyToFieldFormat(RDFieldFormat& format, ValueType type) const;
    /// Sets a new field's format up: the same, and then the regional settings if the default follows them.
    void applyToFieldFormat(RDFieldFormat& format, ValueType type) const;
    /// Makes the format follow the regional settings, but for the options on which they are silent.
    void initialiseFieldFormat(RDFieldFormat& format, ValueType type) const;
    /// Carries the look of a number, date or time over to a related type. For any other change of type it gives
    /// Status::notSupported, which it does not report.
    Status adaptToValueTypeChange(RDFieldFormat& format, ValueType oldType, ValueType newType) const;
    /// The currency step of following the regional settings: where `shown`, the options of a value of that type that
    /// is not an amount of money, has a currency symbol, `target` takes the symbol, its type and its position that
    /// the regional settings give amounts. Setting a symbol on such a value takes them at once, so that it prints as
    /// it will once the report is read again.
    void initialiseCurrencySymbol(RDNumericFieldFormatInstance& target, const RDNumericFieldFormatInstance& shown,
                                  ValueType type) const;

    /// Changes a default; call reapplySystemDefaults after the last.
    void setFromFieldFormat(const RDFieldFormat& format, ValueType type);
    void reapplySystemDefaults();

    void loadFromRegistry();
    void storeToRegistry() const;

private:
    RDFieldFormat* findFormat(ValueType type);
    void initialiseNumeric(RDNumericFieldFormat& target, ValueType type) const;

    RegionalSettings m_regional;
    RDFieldFormat m_number;
    RDFieldFormat m_integer; ///< Not stored: the number format without decimals.
    RDFieldFormat m_currency;
    RDFieldFormat m_boolean;
    RDFieldFormat m_dateTime;
    RDFieldFormat m_date;
    RDFieldFormat m_time;
    RDFieldFormat m_text;
};

/// Copies the options of the kinds that the type uses. For an integer type the copy has no decimals.
void copyKindOptions(const RDFieldFormatInstance& source, RDFieldFormat& target, ValueType type);

/// Made on first use.
RDDefaultFieldFormats& getDefaultFieldFormats();
/// Makes them anew, for a locale.
RDDefaultFieldFormats& loadDefaultFieldFormats(LCID locale);
/// Both do nothing unless they have been made.
void saveDefaultFieldFormats();
void freeDefaultFieldFormats();

} // namespace zentyr
