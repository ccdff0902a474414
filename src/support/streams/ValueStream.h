// ValueStream gives the archive and the record stream their `write` and `read`, which transfer any number of items in
// order and stop at the first failure:
//
//     stream.write(m_name, m_width, asWord(m_visible), asCompact(m_kind), listOf<std::uint16_t>(m_stops));
//     stream.read(m_name, m_width, asWord(m_visible), asCompact(m_kind), listOf<std::uint16_t>(m_stops));
//
// An item is one of:
//   - an 8-, 16- or 32-bit integer or a double, stored at its own width (so is an int: 32 bits);
//   - a text;
//   - a point, size or rectangle (ours or the platform's), stored member by member;
//   - a std::array or C array of items, with no count;
//   - a std::span of std::byte, with no count;
//   - a function without arguments that returns a Status, called in its turn;
//   - one of the forms of StoredItems.h: asByte, asWord, asShort, asDWord, asLong, asCompact, asCompactLong, unused,
//     ifMore, listOf.
// A bool or an enum is not an item until it names its width.
#pragma once

#include "support/Status.h"
#include "support/streams/StoredItems.h"
#include "support/streams/StreamMessages.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zentyr {

class StreamDocument;

namespace detail {

/// Records and gives StreamError::invalidData.
Status reportInvalidData();

// clang-format off
template <class T> concept PointLike = requires(T point) { point.x; point.y; };
template <class T> concept SizeLike = requires(T size) { size.cx; size.cy; };
template <class T> concept ExtentLike = requires(T size) { +size.width; +size.height; };
template <class T> concept RectLike = requires(T rect) { rect.left; rect.top; rect.right; rect.bottom; };
template <class T> concept Geometry = PointLike<T> || SizeLike<T> || ExtentLike<T> || RectLike<T>;
template <class T> concept Step = requires(T& step) { { step() } -> std::same_as<Status>; };

template <class T> constexpr bool isArray = std::is_bounded_array_v<T>;
template <class T, std::size_t size> constexpr bool isArray<std::array<T, size>> = true;
template <class T> concept ItemArray = isArray<std::remove_cvref_t<T>> && !std::convertible_to<T&, std::wstring_view>;

template <class Wire> constexpr std::uint64_t largestCount = std::numeric_limits<Wire>::max();
template <> inline constexpr std::uint64_t largestCount<Compact16> = 0x7FFF;
template <> inline constexpr std::uint64_t largestCount<Compact32> = 0x7FFFFFFF;
// clang-format on

/// Calls a function with the members of a point, size or rectangle, in their stored order.
template <class Shape, class Function>
Status withMembers(Shape& shape, Function function)
{
    if constexpr (RectLike<Shape>)
        return function(shape.left, shape.top, shape.right, shape.bottom);
    else if constexpr (PointLike<Shape>)
        return function(shape.x, shape.y);
    else if constexpr (ExtentLike<Shape>)
        return function(shape.width, shape.height);
    else
        return function(shape.cx, shape.cy);
}

} // namespace detail

/// `Stream` supplies writeValue, readValue, writeString, readString, writeBytes, readBytes and mostBytesLeft.
template <class Stream>
class ValueStream
{
public:
    ValueStream(const ValueStream&) = delete;
    ValueStream& operator=(const ValueStream&) = delete;

    template <class... Items>
    Status write(const Items&... items)
    {
        Status status = Status::ok;
        static_cast<void>((succeeded(status = writeItem(items)) && ...));
        return status;
    }

    template <class... Items>
    Status read(Items&&... items)
    {
        Status status = Status::ok;
        static_cast<void>((succeeded(status = readItem(items)) && ...));
        return status;
    }

    /// A count that does not fit its stored type is Status::notSupported, rather than a file that cannot be read.
    template <class Wire>
    Status writeCount(std::size_t count)
    {
        if (count > detail::largestCount<Wire>)
            return Status::notSupported;
        return self().writeValue(static_cast<Wire>(count));
    }

    /// Reads a count of things that each take at least `bytesEach` bytes, and checks it.
    template <class Wire>
    Status readCount(std::size_t& count, std::size_t bytesEach = 1)
    {
        Wire stored{};
        RETURN_IF_ERROR(self().readValue(stored));
        RETURN_IF_ERROR(checkCount(static_cast<std::int64_t>(stored), bytesEach));
        count = static_cast<std::size_t>(stored);
        return Status::ok;
    }

    /// StreamError::invalidData if the count is negative, or more than the rest of the stream could hold.
    Status checkCount(std::int64_t count, std::size_t bytesEach = 1)
    {
        if (count < 0 || (bytesEach != 0 && static_cast<std::uint64_t>(count) > self().mostBytesLeft() / bytesEach))
            return detail::reportInvalidData();
        return Status::ok;
    }

    /// The document being stored or loaded, if there is one.
    StreamDocument* getDocument() const { return m_document; }
    void setDocument(StreamDocument* document) { m_document = document; }

    /// The document as its own class, or null.
    template <class Document>
    Document* documentAs() const
    {
        return dynamic_cast<Document*>(m_document);
    }

protected:
    ValueStream() = default;
    ~ValueStream() = default;

private:
    Stream& self() { return static_cast<Stream&>(*this); }

    // clang-format off
    template <FixedWidthNumber Number> Status writeItem(Number number) { return self().writeValue(number); }
    template <FixedWidthNumber Number> Status readItem(Number& number) { return self().readValue(number); }

    template <detail::Step Function> Status writeItem(const Function& step) { return step(); }
    template <detail::Step Function> Status readItem(Function& step) { return step(); }

    template <class Wire> Status writeItem(const UnusedItem<Wire>& item) { return writeUnused(item.value); }
    template <class Wire> Status readItem(const UnusedItem<Wire>&) { return readUnused(Wire{}); }
    // clang-format on

    Status writeItem(std::wstring_view text) { return self().writeString(text); }
    Status writeItem(const wchar_t* text) { return self().writeString(text); }
    Status readItem(std::wstring& text) { return self().readString(text); }

    // A text that may be missing, which only the record stream can store.
    template <std::same_as<std::wstring> Text>
    Status writeItem(const std::optional<Text>& text)
    {
        return text ? self().writeString(*text) : self().writeMissingString();
    }

    template <std::same_as<std::wstring> Text>
    Status readItem(std::optional<Text>& text)
    {
        return self().readString(text);
    }

    // A template, so that a container is not taken for its bytes and stored without its count.
    template <class Byte, std::size_t extent>
        requires std::same_as<const Byte, const std::byte>
    Status writeItem(std::span<Byte, extent> bytes)
    {
        return self().writeBytes(bytes.data(), bytes.size());
    }

    template <std::size_t extent>
    Status readItem(std::span<std::byte, extent> bytes)
    {
        return self().readBytes(bytes.data(), bytes.size());
    }

    template <detail::Geometry Shape>
    Status writeItem(const Shape& shape)
    {
        return detail::withMembers(shape, [&](const auto&... members) { return write(members...); });
    }

    template <detail::Geometry Shape>
    Status readItem(Shape& shape)
    {
        return detail::withMembers(shape, [&](auto&... members) { return read(members...); });
    }

    template <detail::ItemArray Array>
    Status writeItem(const Array& array)
    {
        for (const auto& element : array)
            RETURN_IF_ERROR(write(element));
        return Status::ok;
    }

    template <detail::ItemArray Array>
    Status readItem(Array& array)
    {
        for (auto& element : array)
            RETURN_IF_ERROR(read(element));
        return Status::ok;
    }

    template <class Wire, class T>
    Status writeItem(const StoredAs<Wire, T>& item)
    {
        if constexpr (detail::Geometry<T>) {
            return detail::withMembers(item.value, [&](const auto&... members) {
                return write(StoredAs<Wire, decltype(members)>{members}...);
            });
        } else {
            return self().writeValue(static_cast<Wire>(static_cast<std::int64_t>(item.value)));
        }
    }

    template <class Wire, class T>
    Status readItem(const StoredAs<Wire, T&>& item)
    {
        if constexpr (detail::Geometry<T>) {
            return detail::withMembers(item.value, [&](auto&... members) {
                return read(StoredAs<Wire, decltype(members)>{members, item.lowest, item.highest}...);
            });
        } else {
            Wire stored{};
            RETURN_IF_ERROR(self().readValue(stored));
            const auto number = static_cast<std::int64_t>(stored);
            if (number < item.lowest || number > item.highest)
                return detail::reportInvalidData();
            item.value = static_cast<T>(number);
            return Status::ok;
        }
    }

    template <class... Items>
    Status writeItem(const TrailingItems<Items...>& trailing)
    {
        return std::apply([&](const auto&... items) { return write(items...); }, trailing.items);
    }

    template <class... Items>
    Status readItem(const TrailingItems<Items...>& trailing)
    {
        const auto readIfMore = [&](auto& item) { return self().moreInRecord() ? read(item) : Status::ok; };
        return std::apply([&](auto&... items) { return read([&] { return readIfMore(items); }...); }, trailing.items);
    }

    template <class Count, class Container, class Element>
    Status writeItem(const ListItem<Count, Container, Element>& list)
    {
        RETURN_IF_ERROR(writeCount<Count>(list.container.size()));
        for (auto& element : list.container) {
            if constexpr (std::same_as<decltype(list.element(element)), Status>)
                RETURN_IF_ERROR(list.element(element));
            else
                RETURN_IF_ERROR(write(list.element(element)));
        }
        return Status::ok;
    }

    template <class Count, class Container, class Element>
    Status readItem(const ListItem<Count, Container, Element>& list)
    {
        std::size_t count = 0;
        RETURN_IF_ERROR(readCount<Count>(count));
        list.container.clear();
        // Grown as the elements arrive, so that a false count costs no memory.
        for (std::size_t i = 0; i < count; ++i) {
            typename Container::value_type element{};
            if constexpr (std::same_as<decltype(list.element(element)), Status>)
                RETURN_IF_ERROR(list.element(element));
            else
                RETURN_IF_ERROR(read(list.element(element)));
            list.container.push_back(std::move(element));
        }
        return Status::ok;
    }

    template <class Wire>
    Status writeUnused(const Wire& value)
    {
        if constexpr (std::is_enum_v<Wire>)
            return self().writeValue(value);
        else
            return write(value);
    }

    template <class Wire>
    Status readUnused(Wire dropped)
    {
        if constexpr (std::is_enum_v<Wire>)
            return self().readValue(dropped);
        else
            return read(dropped);
    }

    StreamDocument* m_document = nullptr;
};

} // namespace zentyr
