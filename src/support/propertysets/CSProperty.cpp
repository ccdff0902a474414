/*
 * Checks, converts and serialises one property value. copyValue is the core: it walks a value from
 * a reader to a writer by the layout table and fails on a count that the bytes do not bear out.
 * The setters run held form through it without conversion; writeToStream and readFromStream make
 * the same walk with ANSI conversion for the types that need it. The getters can therefore rely on
 * a stored value being whole and of a known type.
 */
#include "support/propertysets/CSProperty.h"

#include "support/propertysets/PropertyStream.h"
#include "support/strings/Strings.h"

#include <algorithm>

namespace zentyr {

namespace {

using Bytes = CSProperty::Bytes;
using Count = std::uint32_t;

constexpr std::size_t valueAlignment = 4;

/// How one element of a type is laid out.
enum class Form {
    fixed,        ///< `unitSize` bytes.
    counted,      ///< A count, and that many units.
    storedAsAnsi, ///< Counted UTF-16 in memory, counted ANSI in the stream.
    neverStored,  ///< Counted UTF-16 in memory.
};

struct TypeLayout
{
    CSProperty::Type type;
    Form form;
    std::size_t unitSize;

    // The form is tested because VT_I2 and VT_BOOL also have units of two bytes.
    bool isWideText() const { return form != Form::fixed && unitSize == sizeof(wchar_t); }
};

/// The code after VT_VERSIONED_STREAM has no name in the platform's headers.
constexpr CSProperty::Type lastTextType = VT_VERSIONED_STREAM + 1;

constexpr TypeLayout layouts[] = {
    {VT_EMPTY, Form::fixed, 0},
    {VT_VARIANT, Form::fixed, 0},
    {VT_I2, Form::fixed, 2},
    {VT_BOOL, Form::fixed, 2},
    {VT_I4, Form::fixed, 4},
    {VT_R4, Form::fixed, 4},
    {VT_R8, Form::fixed, 8},
    {VT_CY, Form::fixed, 8},
    {VT_DATE, Form::fixed, 8},
    {VT_I8, Form::fixed, 8},
    {VT_FILETIME, Form::fixed, 8},
    {VT_CLSID, Form::fixed, 16},
    {VT_LPSTR, Form::counted, 1},
    {VT_LPWSTR, Form::counted, 2},
    {VT_BLOB, Form::counted, 1},
    {VT_BLOB_OBJECT, Form::counted, 1},
    {VT_CF, Form::counted, 1},
    {VT_BSTR, Form::storedAsAnsi, 2},
    {VT_STREAM, Form::storedAsAnsi, 2},
    {VT_STORAGE, Form::storedAsAnsi, 2},
    {VT_STREAMED_OBJECT, Form::storedAsAnsi, 2},
    {VT_STORED_OBJECT, Form::storedAsAnsi, 2},
    {VT_VERSIONED_STREAM, Form::neverStored, 2},
    {lastTextType, Form::neverStored, 2},
};

bool isVector(CSProperty::Type type)
{
    return (type & VT_VECTOR) != 0;
}

/// Null for a type that is not supported.
const TypeLayout* elementLayout(CSProperty::Type type)
{
    // The vector flag is masked off, so VT_VECTOR | VT_I4 finds the layout of VT_I4.
    const auto* found = std::ranges::find(layouts, type & ~CSProperty::Type{VT_VECTOR}, &TypeLayout::type);
    return found == std::end(layouts) ? nullptr : found;
}

/// The characters up to the terminator. They are copied, because the bytes may lie at any address.
template <class String>
String textOf(Bytes bytes)
{
    using Character = typename String::value_type;
    // The division drops an odd last byte: 5 bytes give 2 wide characters.
    String text(bytes.size() / sizeof(Character), Character{});
    std::copy_n(bytes.begin(), text.size() * sizeof(Character), reinterpret_cast<std::uint8_t*>(text.data()));
    // Without a terminator, find gives npos and the minimum keeps the whole text.
    text.resize(std::min(text.size(), text.find(Character{})));
    return text;
}

template <class Character>
void writeCountedText(PropertyWriter& writer, std::basic_string_view<Character> text)
{
    // The count is in characters and includes the terminator: a wide "ab" gives 3, then 6 bytes.
    writer.write(static_cast<Count>(text.size() + 1));
    writer.writeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size() * sizeof(Character)});
    writer.write(Character{});
}

enum class Conversion { none, toAnsi, fromAnsi };

bool copyCountedElement(PropertyReader& source, PropertyWriter& target, std::size_t unitSize, Conversion conversion)
{
    Count count = 0;
    if (!source.read(count))
        return false;
    // An ANSI source counts bytes, whatever the unit in memory. The product has 64 bits, because
    // 0x80000000 units of 2 would wrap to 0 in 32 and a false count would pass.
    const auto data = source.readBytes(std::uint64_t{count} * (conversion == Conversion::fromAnsi ? 1 : unitSize));
    if (!data)
        return false;

    switch (conversion) {
    case Conversion::none:
        target.write(count);
        target.writeBytes(*data);
        break;
    // The count is written anew, since the converted text can have another length and ends at the
    // first terminator.
    case Conversion::toAnsi: writeCountedText<char>(target, toMultiByte(textOf<std::wstring>(*data))); break;
    case Conversion::fromAnsi: writeCountedText<wchar_t>(target, toWide(textOf<std::string>(*data))); break;
    }
    return true;
}

/// Copies one whole value, checking every count. `conversion` applies to the types that are stored as ANSI; anything
/// but `none` also means that one side is the stream.
bool copyValue(PropertyReader& source, PropertyWriter& target, CSProperty::Type type, Conversion conversion)
{
    const TypeLayout* layout = elementLayout(type);
    if (!layout || (layout->form == Form::neverStored && conversion != Conversion::none))
        return false;

    Count elements = 1;
    if (isVector(type)) {
        if (!source.read(elements))
            return false;
        target.write(elements);
    }
    if (layout->form == Form::fixed) {
        const auto data = source.readBytes(std::uint64_t{elements} * layout->unitSize);
        if (data)
            target.writeBytes(*data);
        return data.has_value();
    }
    // The other counted types look the same on both sides; VT_LPWSTR, for one, stays UTF-16 in the
    // stream.
    if (layout->form != Form::storedAsAnsi)
        conversion = Conversion::none;
    for (Count i = 0; i < elements; ++i) {
        if (!copyCountedElement(source, target, layout->unitSize, conversion))
            return false;
    }
    return true;
}

} // namespace

bool CSProperty::setValue(Type type, Bytes heldForm)
{
    PropertyReader source(heldForm);
    PropertyWriter checked;
    // These types carry no data, so the bytes given are ignored and the value stays empty.
    const bool takesNoValue = type == VT_EMPTY || type == VT_VARIANT;
    // The copy must use up the bytes exactly: VT_I4 with 5 bytes stops at position 4 and fails.
    const bool isValid =
        takesNoValue || (copyValue(source, checked, type, Conversion::none) && source.position() == heldForm.size());
    // The type is kept even on failure. The old value is replaced after the copy is complete, so
    // the bytes given may lie in this very property.
    m_type = type;
    if (isValid)
        m_value = checked.bytes();
    else
        freeValue();
    return isValid;
}

bool CSProperty::setValue(std::wstring_view text, Type type)
{
    PropertyWriter held;
    // For other types nothing is built, so setValue fails for want of bytes or, for VT_EMPTY,
    // succeeds with no value.
    if (const TypeLayout* layout = elementLayout(type); layout && layout->isWideText() && !isVector(type))
        writeCountedText(held, text);
    return setValue(type, held.bytes());
}

bool CSProperty::setValue(std::string_view narrowText)
{
    PropertyWriter held;
    writeCountedText(held, narrowText);
    return setValue(VT_LPSTR, held.bytes());
}

bool CSProperty::setBytes(Type type, Bytes data)
{
    PropertyWriter held;
    held.write(static_cast<Count>(data.size()));
    held.writeBytes(data);
    return setValue(type, held.bytes());
}

Bytes CSProperty::getValue() const
{
    if (!hasValue() || isVector(m_type))
        return {};
    // The layout is not null here, because a value is stored after copyValue has found its layout.
    // VT_LPSTR "ab" is held as the count 3 and 3 bytes; those 3 bytes are returned.
    return heldForm().subspan(elementLayout(m_type)->form == Form::fixed ? 0 : sizeof(Count));
}

std::optional<std::wstring> CSProperty::wideText() const
{
    if (!hasValue() || isVector(m_type) || !elementLayout(m_type)->isWideText())
        return std::nullopt;
    return textOf<std::wstring>(getValue());
}

std::optional<std::string> CSProperty::narrowText() const
{
    if (!hasValue() || m_type != VT_LPSTR)
        return std::nullopt;
    return textOf<std::string>(getValue());
}

bool CSProperty::writeToStream(PropertyWriter& writer) const
{
    writer.write(m_type);
    // Taken after the type, so the padding depends on the value alone: VT_LPSTR "ab" takes 4 + 3
    // bytes and gets one zero.
    const std::uint32_t start = writer.position();
    PropertyReader held(m_value);
    // The type is already written by now, so after a failure the writer holds an incomplete
    // property.
    if (!copyValue(held, writer, m_type, Conversion::toAnsi))
        return false;
    while ((writer.position() - start) % valueAlignment != 0)
        writer.writeZeros(1);
    return true;
}

bool CSProperty::readFromStream(PropertyReader& reader)
{
    freeValue();
    PropertyWriter held;
    // Padding after the value is not skipped; the section finds the next property by its offset.
    if (!reader.read(m_type) || !copyValue(reader, held, m_type, Conversion::fromAnsi))
        return false;
    m_value = held.bytes();
    return true;
}

} // namespace zentyr
