// The seven kinds of highlighting value (HighlightingValue.h), each with its data and the items in which it stores
// them: a kind's record and its archive form hold the same items.
#pragma once

#include "formats/highlighting/HighlightingValue.h"
#include "support/streams/CSArchive.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {

/// What each kind has of its own but is written the same way everywhere: the copy, and its data in both stored forms.
/// A kind gives `save` and `load` for either stream.
template <class Kind, class Base>
class HighlightingValueOf : public Base
{
public:
    using Base::Base;

    std::unique_ptr<HighlightingValue> clone() const override { return std::make_unique<Kind>(self()); }

protected:
    Status writeData(CSRecordStream& stream) const override { return self().save(stream); }
    Status readData(CSRecordStream& stream) override { return mutableSelf().load(stream); }
    Status storeData(CSArchive& archive) const override { return self().save(archive); }
    Status loadData(CSArchive& archive) override { return mutableSelf().load(archive); }

private:
    const Kind& self() const { return static_cast<const Kind&>(*this); }
    Kind& mutableSelf() { return static_cast<Kind&>(*this); }
};

/// A text. Its case-sensitive flag is not stored, and a value read back compares without regard to case.
class HighlightingStringValue final : public HighlightingValueOf<HighlightingStringValue, HighlightingValue>
{
public:
    explicit HighlightingStringValue(std::wstring text = {}, bool caseSensitive = false)
        : m_text(std::move(text)), m_caseSensitive(caseSensitive)
    {}

    const std::wstring& text() const { return m_text; }
    bool isCaseSensitive() const { return m_caseSensitive; }

    HighlightingValueKind kind() const override { return HighlightingValueKind::string; }
    ValueType valueType() const override { return ValueType::string; }
    std::wstring displayText() const override { return m_text; }
    /// Quoted, each quote doubled, and line breaks joined in as chr(13) and chr(10).
    std::wstring formulaLiteralText() const override;

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(m_text);
    }
    template <class In>
    Status load(In& in)
    {
        m_caseSensitive = false;
        return in.read(m_text);
    }

protected:
    int compareWith(const HighlightingValue& other) const override;
    const void* rawBytes() const override { return m_text.c_str(); }

private:
    std::wstring m_text;
    bool m_caseSensitive;
};

/// The part of numbers and currency amounts that is the same: a double in hundredths.
class HighlightingHundredthsValue : public HighlightingValue
{
public:
    explicit HighlightingHundredthsValue(double hundredths = 0) : m_hundredths(hundredths) {}

    double hundredths() const { return m_hundredths; }

protected:
    int compareWith(const HighlightingValue& other) const override;

    double m_hundredths;
};

class HighlightingCurrencyValue final
    : public HighlightingValueOf<HighlightingCurrencyValue, HighlightingHundredthsValue>
{
public:
    using HighlightingValueOf::HighlightingValueOf;

    HighlightingValueKind kind() const override { return HighlightingValueKind::currency; }
    ValueType valueType() const override { return ValueType::currency; }
    bool canConvertTo(ValueType type) const override { return isNumericType(type); }
    std::wstring formulaLiteralText() const override;

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(m_hundredths);
    }
    template <class In>
    Status load(In& in)
    {
        return in.read(m_hundredths);
    }

protected:
    const void* rawBytes() const override { return &m_hundredths; }
};

class HighlightingNumberValue final : public HighlightingValueOf<HighlightingNumberValue, HighlightingHundredthsValue>
{
public:
    explicit HighlightingNumberValue(double hundredths = 0, bool wholeNumber = false)
        : HighlightingValueOf(hundredths), m_wholeNumber(wholeNumber)
    {}

    bool isWholeNumber() const { return m_wholeNumber; }
    void setWholeNumber(bool whole) { m_wholeNumber = whole; }

    HighlightingValueKind kind() const override { return HighlightingValueKind::number; }
    ValueType valueType() const override { return m_wholeNumber ? ValueType::int32 : ValueType::number; }
    bool canConvertTo(ValueType type) const override { return isNumericType(type); }
    /// A whole number past every integer type still shows and is written without decimals.
    std::wstring displayText() const override;
    std::wstring formulaLiteralText() const override;

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(asWord(m_wholeNumber), m_hundredths);
    }
    template <class In>
    Status load(In& in)
    {
        return in.read(asWord(m_wholeNumber), m_hundredths);
    }

protected:
    /// A whole number as the integer that it is cut to: of its own type, or a larger one where it does not fit.
    FieldValueBytes valueBytes() const override;
    const void* rawBytes() const override { return &m_hundredths; }

private:
    /// True for a whole number that no integer type holds, which valueBytes gives as a number.
    bool isWholePastIntegers() const;

    bool m_wholeNumber;
    /// Of the integer types, or a number in hundredths, by valueBytes.
    mutable union {
        std::int32_t signedWhole;
        std::uint32_t unsignedWhole;
        double hundredths;
    } m_whole{};
};

/// The part of dates, times and Booleans that is the same: one 32-bit word, compared as a signed number.
class HighlightingWordValue : public HighlightingValue
{
public:
    explicit HighlightingWordValue(std::int32_t word = 0) : m_word(word) {}

    std::int32_t word() const { return m_word; }

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(m_word);
    }
    template <class In>
    Status load(In& in)
    {
        return in.read(m_word);
    }

protected:
    int compareWith(const HighlightingValue& other) const override;
    const void* rawBytes() const override { return &m_word; }

    std::int32_t m_word;
};

class HighlightingDateValue final : public HighlightingValueOf<HighlightingDateValue, HighlightingWordValue>
{
public:
    /// -1 is no date.
    explicit HighlightingDateValue(std::int32_t day = -1) : HighlightingValueOf(day) {}

    HighlightingValueKind kind() const override { return HighlightingValueKind::date; }
    ValueType valueType() const override { return ValueType::date; }
    bool canConvertTo(ValueType type) const override { return type == ValueType::date || type == ValueType::dateTime; }
};

class HighlightingTimeValue final : public HighlightingValueOf<HighlightingTimeValue, HighlightingWordValue>
{
public:
    using HighlightingValueOf::HighlightingValueOf;

    HighlightingValueKind kind() const override { return HighlightingValueKind::time; }
    ValueType valueType() const override { return ValueType::time; }
};

/// Stored as a 16-bit flag.
class HighlightingBooleanValue final : public HighlightingValueOf<HighlightingBooleanValue, HighlightingWordValue>
{
public:
    explicit HighlightingBooleanValue(bool value = false) : HighlightingValueOf(value ? 1 : 0) {}

    bool value() const { return m_word != 0; }

    HighlightingValueKind kind() const override { return HighlightingValueKind::boolean; }
    ValueType valueType() const override { return ValueType::boolean; }

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(asWord(value()));
    }
    template <class In>
    Status load(In& in)
    {
        bool flag = false;
        RETURN_IF_ERROR(in.read(asWord(flag)));
        m_word = flag ? 1 : 0;
        return Status::ok;
    }

protected:
    /// False before true.
    int compareWith(const HighlightingValue& other) const override;
    /// Booleans are 16-bit values.
    const void* rawBytes() const override;

private:
    mutable std::uint16_t m_flag = 0;
};

class HighlightingDateTimeValue final : public HighlightingValueOf<HighlightingDateTimeValue, HighlightingValue>
{
public:
    explicit HighlightingDateTimeValue(std::int32_t day = -1, std::int32_t seconds = 0) : m_value{day, seconds} {}

    std::int32_t day() const { return m_value[0]; }
    std::int32_t seconds() const { return m_value[1]; }

    HighlightingValueKind kind() const override { return HighlightingValueKind::dateTime; }
    ValueType valueType() const override { return ValueType::dateTime; }
    bool canConvertTo(ValueType type) const override { return type == ValueType::dateTime || type == ValueType::date; }

    template <class Out>
    Status save(Out& out) const
    {
        return out.write(m_value[0], m_value[1]);
    }
    template <class In>
    Status load(In& in)
    {
        return in.read(m_value[0], m_value[1]);
    }

protected:
    /// By day, then by time.
    int compareWith(const HighlightingValue& other) const override;
    const void* rawBytes() const override { return m_value; }

private:
    std::int32_t m_value[2];
};

} // namespace zentyr
