// A value that a highlighting item compares with: a small typed object that compares itself, and writes itself as
// display text and as a formula literal. Its item owns it.
//
// Seven kinds (HighlightingValueKinds.h), one for each value type that a condition can name (strings, currency
// amounts, numbers, dates, date-times, times, Booleans). Numbers and currency amounts are held in hundredths, as field
// values are; a number made from an integer type keeps a whole-number flag, shows no decimals and has the integer's
// value type.
//
// Stored forms: the records 344 to 350 (each with an empty record 343 inside, then its data), and a kind word followed
// by the data when the designer copies an item through an archive.
#pragma once

#include "fields/ValueType.h"
#include "support/objects/CSSortableObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zentyr {

class CSArchive;
class CSRecordStream;

/// The record tags of the kinds, which are also the kind words of the archive form.
enum class HighlightingValueKind : std::uint16_t {
    base = 343,
    string = 344,
    currency = 345,
    number = 346,
    date = 347,
    dateTime = 348,
    time = 349,
    boolean = 350,
};

class HighlightingValue : public CSSortableObject
{
    DECLARE_CLASS(HighlightingValue, CSSortableObject)

public:
    /// Of the kind for `type`, or null for a type that has none. `data` points to a value of that type, or is null
    /// for the kind's default. Integers are multiplied by 100; a number or currency amount too, unless it is given in
    /// hundredths already. `caseSensitive` is that of a string.
    static std::unique_ptr<HighlightingValue> createValue(ValueType type, const void* data = nullptr,
                                                          bool caseSensitive = false, bool inHundredths = false);

    /// Turns the value in `slot` into one of `type` where its kind allows that (an integer type gives a whole
    /// number). False, and the value left as it is, where it does not.
    static bool convertValue(ValueType type, std::unique_ptr<HighlightingValue>& slot);

    /// Reads the next value record, passing over records of other tags.
    static Status readValue(CSRecordStream& stream, std::unique_ptr<HighlightingValue>& value);
    static Status readValueFromArchive(CSArchive& archive, std::unique_ptr<HighlightingValue>& value);

    virtual HighlightingValueKind kind() const = 0;
    virtual ValueType valueType() const = 0;
    /// Its own type, and the types that convertValue turns it into.
    virtual bool canConvertTo(ValueType type) const;
    bool isNumeric() const
    {
        return kind() == HighlightingValueKind::number || kind() == HighlightingValueKind::currency;
    }
    virtual std::unique_ptr<HighlightingValue> clone() const = 0;

    /// Another value of the same kind that compares equal, or this one.
    bool isEqual(const CSObject& other) const override;
    /// Numbers and currency amounts compare with each other; values of other kinds only with their own kind.
    bool isLessThan(const CSSortableObject& other) const override;
    /// Negative, zero or positive against a value that compares with this one; none against any other.
    std::optional<int> compare(const HighlightingValue& other) const;

    /// As the user reads it, with every significant decimal.
    virtual std::wstring displayText() const;
    /// As a formula spells it in ZentyrScript: dates and times by their conversion functions, currency amounts as
    /// plain numbers.
    virtual std::wstring formulaLiteralText() const;

    Status writeValueRecords(CSRecordStream& stream) const;
    Status storeToArchive(CSArchive& archive) const;

protected:
    /// Negative, zero or positive against a value that the kind compares with.
    virtual int compareWith(const HighlightingValue& other) const = 0;
    /// The value as a field value, for the value texts.
    struct FieldValueBytes
    {
        ValueType type;
        const void* bytes;
    };
    /// Of valueType(), but for a whole number too large for it.
    virtual FieldValueBytes valueBytes() const { return {valueType(), rawBytes()}; }
    virtual const void* rawBytes() const = 0;

    virtual Status writeData(CSRecordStream& stream) const = 0;
    virtual Status readData(CSRecordStream& stream) = 0;
    virtual Status storeData(CSArchive& archive) const = 0;
    virtual Status loadData(CSArchive& archive) = 0;

private:
    bool comparesWith(const HighlightingValue& other) const;
};

} // namespace zentyr
