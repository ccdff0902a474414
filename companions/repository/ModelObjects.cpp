/*
 * Keeps report objects as numbered slots of variant values and turns a whole tree of them into
 * text and back. The property macros bind a getter and a setter to a slot, and INode opens the
 * same slots and the items of collections to the Writer and Reader, which need no knowledge of
 * single properties. Saving runs from saveModelText into a recursive Writer; loading runs from
 * loadModelText into a Reader that finds the class id in the class table, creates an empty object
 * and fills its slots. Class ids, slot numbers and slot counts are thus part of the text format,
 * and changing them breaks or misplaces what was saved before.
 */
#include "companions/repository/ModelObjects.h"

#include "framework/WithoutTypeInformation.h"
#include "framework/Bstr.h"
#include "framework/ComObject.h"
#include "interfaces/RepositoryObjects.h"

#include <bit>
#include <cstdint>
#include <cwchar>
#include <limits>
#include <map>
#include <type_traits>
#include <variant>
#include <vector>

namespace zentyr::repository::model {

/// A property that was never given is empty and reads as zero, an empty text or no object.
using Value = std::variant<std::monostate, LONG, double, LONGLONG, std::wstring, ComPtr<IUnknown>>;

/// What the serializer sees of an object of the model: its class, its properties in their order and, for a
/// collection, its items by index.
struct INode : IUnknown
{
    // These are plain C++ methods that pass references into the object, so the references last
    // only as long as it does. The Reader fills values and items through them directly and so
    // passes by the checks of the put methods.
    virtual const CLSID& classId() const = 0;
    virtual std::vector<Value>& values() = 0;
    virtual std::map<LONG, ComPtr<IUnknown>>& items() = 0;
};

} // namespace zentyr::repository::model

// Gives INode the id that __uuidof returns for it. The declaration has to stand at global scope,
// which is why the namespaces close before it and open again after it.
__CRT_UUID_DECL(zentyr::repository::model::INode, 0x8C1F4E27, 0x2B6A, 0x4D93, 0xA1, 0x5E, 0x3F, 0x70, 0xC2, 0x9B, 0x46,
                0x0D)

namespace zentyr::repository {

namespace {

using model::INode;
using model::Value;

// The property's type T decides which kind of value is looked for. A slot that holds another kind
// reads like one that was never given, so a getter of LONG over a slot with a text answers 0 and
// S_OK.
template <class T>
HRESULT getValue(const Value& held, T* out)
{
    if (!out)
        return E_POINTER;
    if constexpr (std::is_same_v<T, BSTR>) {
        const auto* text = std::get_if<std::wstring>(&held);
        return returnBstr(text ? std::wstring_view(*text) : std::wstring_view(), out);
    } else if constexpr (std::is_pointer_v<T>) {
        using Interface = std::remove_pointer_t<T>;
        *out = nullptr;
        // A slot without an object is no error: the caller gets S_OK and a null pointer and has to
        // test the pointer.
        const auto* object = std::get_if<ComPtr<IUnknown>>(&held);
        if (!object || !*object)
            return S_OK;
        // Slots hold objects as IUnknown, so the property's own interface is asked for here. The
        // getter fails if the object that was put does not offer it.
        return (*object)->QueryInterface(__uuidof(Interface), reinterpret_cast<void**>(out));
    } else if constexpr (std::is_same_v<T, double>) {
        const auto* number = std::get_if<double>(&held);
        *out = number ? *number : 0.0;
    } else if constexpr (std::is_same_v<T, CY>) {
        // A CY is a 64-bit integer scaled by 10,000, and that integer is kept as it is: a font
        // size of 10.5 is held as 105000.
        const auto* number = std::get_if<LONGLONG>(&held);
        out->int64 = number ? *number : 0;
    } else {
        // Serves LONG and VARIANT_BOOL alike. VARIANT_TRUE is widened to -1 when put, and the cast
        // narrows it to the same -1 here.
        const auto* number = std::get_if<LONG>(&held);
        *out = static_cast<T>(number ? *number : 0);
    }
    return S_OK;
}

// Assigning to the variant replaces both the value and its kind. A null object is stored as an
// empty ComPtr, which differs from a slot never given: both read as null, but they are written as
// "z" and "n".
template <class T>
HRESULT putValue(Value& held, T value)
{
    return comBoundary([&] {
        if constexpr (std::is_same_v<T, BSTR>)
            held = std::wstring(bstrView(value));
        else if constexpr (std::is_pointer_v<T>)
            held = ComPtr<IUnknown>(value);
        else if constexpr (std::is_same_v<T, double>)
            held = value;
        else if constexpr (std::is_same_v<T, CY>)
            held = static_cast<LONGLONG>(value.int64);
        else
            held = static_cast<LONG>(value);
        return S_OK;
    });
}

/// What the serializer sees of an object.
template <const CLSID& ownClass, std::size_t count, class Primary, class... Others>
class ModelObject : public WithoutTypeInformation<ComObject<Primary, Others..., INode>>
{
public:
    // The id comes from the template argument, so it is fixed by the type and is the one written
    // into the text. It must be the id under which the class stands in the table below, or loading
    // would not find it.
    const CLSID& classId() const override { return ownClass; }
    std::vector<Value>& values() override { return m_values; }
    std::map<LONG, ComPtr<IUnknown>>& items() override { return m_items; }

protected:
    // The index is not checked here, so the numbers given to the property macros must stay below
    // the class's count.
    template <class T>
    HRESULT get(std::size_t index, T* out) const
    {
        return getValue(m_values[index], out);
    }
    template <class T>
    HRESULT put(std::size_t index, T value)
    {
        return putValue(m_values[index], value);
    }

    // Has its full size from the start and must keep it: the Reader refuses a text whose count of
    // values differs from this size.
    std::vector<Value> m_values = std::vector<Value>(count);
    // Being ordered by index, the map gives the Writer its items in ascending order and get_Count
    // the highest index at its end.
    std::map<LONG, ComPtr<IUnknown>> m_items;
};

/// The four methods that most of the model's interfaces begin with, none of which a caller needs.
template <const CLSID& ownClass, std::size_t count, class Primary, class... Others>
class ItemObject : public ModelObject<ownClass, count, Primary, Others...>
{
public:
    // As with the format objects, these occupy places in the method table ahead of the properties.
    STDMETHOD(reserved0)() override { return E_NOTIMPL; }
    STDMETHOD(reserved1)() override { return E_NOTIMPL; }
    STDMETHOD(reserved2)() override { return E_NOTIMPL; }
    STDMETHOD(reserved3)() override { return E_NOTIMPL; }
};

/// A collection: what is put at an index stays there; an index at which nothing was put holds no object.
template <const CLSID& ownClass, class Interface>
class ListObject final : public ItemObject<ownClass, 0, Interface>
{
public:
    // Collections have a fifth such place before their own methods.
    STDMETHOD(reserved4)() override { return E_NOTIMPL; }
    STDMETHOD(get_Item)(LONG index, IUnknown** item) override
    {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        if (index < 0)
            return E_INVALIDARG;
        const auto found = this->m_items.find(index);
        // The temporary ComPtr takes a reference of its own, and detach passes that one to the
        // caller; the collection's reference stays in the map.
        if (found != this->m_items.end())
            *item = ComPtr<IUnknown>(found->second).detach();
        return S_OK;
    }
    STDMETHOD(put_Item)(LONG index, IUnknown* item) override
    {
        if (index < 0)
            return E_INVALIDARG;
        return comBoundary([&] {
            // Putting null removes the entry, so the map never holds an empty object. The Reader
            // relies on the same rule and rejects an item without an object.
            if (item)
                this->m_items[index] = ComPtr<IUnknown>(item);
            else
                this->m_items.erase(index);
            return S_OK;
        });
    }
    // Answers one more than the highest index, not the number of objects. With objects at 0 and 4
    // the count is 5, and items 1 to 3 read as null; removing the one at 4 brings the count down
    // to 1.
    STDMETHOD(get_Count)(LONG* itemCount) override
    {
        if (!itemCount)
            return E_POINTER;
        *itemCount = this->m_items.empty() ? 0 : this->m_items.rbegin()->first + 1;
        return S_OK;
    }
    // Appends after the highest index and fills no gaps: with objects at 0 and 4, the new one goes
    // to 5. Null is refused, since putting it would store nothing.
    STDMETHOD(Add)(IUnknown* item) override
    {
        if (!item)
            return E_INVALIDARG;
        LONG next = 0;
        RETURN_IF_FAILED(get_Count(&next));
        if (next == std::numeric_limits<LONG>::max())
            return E_OUTOFMEMORY;
        return put_Item(next, item);
    }
};

// The index is the property's slot and also its place in the saved text. Two properties with the
// same index would overwrite each other without any compile error. A new property needs an unused
// index and a higher count in the class's template arguments.
#define MODEL_PROPERTY(Type, Name, index)                                                                              \
    STDMETHOD(get_##Name)(Type * value) override                                                                       \
    {                                                                                                                  \
        return this->get(index, value);                                                                                \
    }                                                                                                                  \
    STDMETHOD(put_##Name)(Type value) override                                                                         \
    {                                                                                                                  \
        return this->put(index, value);                                                                                \
    }

// The count 2 covers slots 0 and 1. A formula with the text "x" and no syntax is written after its
// class id as "2 s1:x n 0 } ": two values, no items.
class Formula final : public ItemObject<ExternalClass::formula, 2, IExternalFormula>
{
public:
    MODEL_PROPERTY(BSTR, Text, 0)
    MODEL_PROPERTY(LONG, Syntax, 1)
};

class Border final : public ItemObject<ExternalClass::border, 9, IExternalBorder>
{
public:
    MODEL_PROPERTY(LONG, LeftLineStyle, 0)
    MODEL_PROPERTY(LONG, RightLineStyle, 1)
    MODEL_PROPERTY(LONG, TopLineStyle, 2)
    MODEL_PROPERTY(LONG, BottomLineStyle, 3)
    MODEL_PROPERTY(VARIANT_BOOL, DropShadow, 4)
    MODEL_PROPERTY(LONG, BackColour, 5)
    MODEL_PROPERTY(LONG, BorderColour, 6)
    MODEL_PROPERTY(VARIANT_BOOL, TightHorizontal, 7)
    MODEL_PROPERTY(IExternalConditions*, Conditions, 8)
};

// Derives from ModelObject directly, because its interface does not begin with the four reserved
// methods that ItemObject overrides.
class ObjectFormat final : public ModelObject<ExternalClass::objectFormat, 11, IExternalObjectFormat>
{
public:
    MODEL_PROPERTY(VARIANT_BOOL, Suppress, 0)
    MODEL_PROPERTY(VARIANT_BOOL, KeepTogether, 1)
    MODEL_PROPERTY(VARIANT_BOOL, SplitBorder, 2)
    MODEL_PROPERTY(LONG, HorizontalAlignment, 3)
    MODEL_PROPERTY(VARIANT_BOOL, CanGrow, 4)
    MODEL_PROPERTY(BSTR, ToolTipText, 5)
    MODEL_PROPERTY(BSTR, CssClass, 6)
    MODEL_PROPERTY(LONG, HyperlinkType, 7)
    MODEL_PROPERTY(BSTR, HyperlinkText, 8)
    MODEL_PROPERTY(LONG, Rotation, 9)
    MODEL_PROPERTY(IExternalConditions*, Conditions, 10)
};

// Bold and Weight are separate slots, and neither is worked out from the other.
class Font final : public ItemObject<ExternalClass::font, 8, IExternalFont>
{
public:
    MODEL_PROPERTY(BSTR, Name, 0)
    MODEL_PROPERTY(CY, Size, 1)
    MODEL_PROPERTY(VARIANT_BOOL, Bold, 2)
    MODEL_PROPERTY(VARIANT_BOOL, Italic, 3)
    MODEL_PROPERTY(VARIANT_BOOL, Underline, 4)
    MODEL_PROPERTY(VARIANT_BOOL, StrikeOut, 5)
    MODEL_PROPERTY(LONG, Weight, 6)
    MODEL_PROPERTY(LONG, CharSet, 7)
};

class FontColour final : public ItemObject<ExternalClass::fontColour, 2, IExternalFontColour>
{
public:
    MODEL_PROPERTY(IExternalFont*, Font, 0)
    MODEL_PROPERTY(LONG, Colour, 1)
};

class TextElement final : public ItemObject<ExternalClass::textElement, 9, IExternalTextElement>
{
public:
    // The reserved numbers are slots like any other: they are kept, saved and loaded, and they
    // move Text to slot 7.
    MODEL_PROPERTY(IExternalFontColour*, FontColour, 0)
    MODEL_PROPERTY(LONG, Reserved6, 1)
    MODEL_PROPERTY(LONG, Reserved8, 2)
    MODEL_PROPERTY(LONG, Reserved10, 3)
    MODEL_PROPERTY(LONG, Reserved12, 4)
    MODEL_PROPERTY(LONG, Reserved14, 5)
    MODEL_PROPERTY(LONG, Reserved16, 6)
    MODEL_PROPERTY(BSTR, Text, 7)
    MODEL_PROPERTY(LONG, CharacterSpacing, 8)

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        // IExternalElement is a base of the text element's interface rather than one of the
        // template arguments, so it is answered here before the base class is asked about the
        // rest.
        if (interfaceId == __uuidof(IExternalElement))
            return static_cast<IExternalElement*>(this);
        return ItemObject::findInterface(interfaceId);
    }
};

class TabStop final : public ItemObject<ExternalClass::tabStop, 2, IExternalTabStop>
{
public:
    MODEL_PROPERTY(LONG, Position, 0)
    MODEL_PROPERTY(LONG, Alignment, 1)
};

// Also fits the ParagraphFormat property of the string format in FormatObjects.cpp, which takes
// the same interface.
class ParagraphFormat final : public ItemObject<ExternalClass::paragraphFormat, 5, IExternalParagraphFormat>
{
public:
    MODEL_PROPERTY(LONG, FirstLineIndent, 0)
    MODEL_PROPERTY(LONG, LeftIndent, 1)
    MODEL_PROPERTY(LONG, RightIndent, 2)
    MODEL_PROPERTY(LONG, LineSpacingType, 3)
    MODEL_PROPERTY(double, LineSpacing, 4)
};

// A new paragraph has no format and no lists. The caller creates the collections and puts them
// here before adding elements or tab stops.
class Paragraph final : public ItemObject<ExternalClass::paragraph, 5, IExternalParagraph>
{
public:
    MODEL_PROPERTY(IExternalParagraphFormat*, Format, 0)
    MODEL_PROPERTY(IExternalElements*, Elements, 1)
    MODEL_PROPERTY(IExternalTabStops*, TabStops, 2)
    MODEL_PROPERTY(LONG, Alignment, 3)
    MODEL_PROPERTY(LONG, ReadingOrder, 4)
};

class TextFormat final : public ItemObject<ExternalClass::textFormat, 2, IExternalTextFormat>
{
public:
    MODEL_PROPERTY(VARIANT_BOOL, SuppressIfDuplicated, 0)
    MODEL_PROPERTY(VARIANT_BOOL, SuppressBlankLines, 1)
};

class Cropping final : public ItemObject<ExternalClass::cropping, 4, IExternalCropping>
{
public:
    MODEL_PROPERTY(LONG, Left, 0)
    MODEL_PROPERTY(LONG, Top, 1)
    MODEL_PROPERTY(LONG, Right, 2)
    MODEL_PROPERTY(LONG, Bottom, 3)
};

/// The places of the properties that every report object of the model has.
enum ReportObjectValue : std::size_t {
    // Left must stay 0 and the order unchanged, since these are slots in the saved text. The last
    // name is no slot but their number, 6, and so the first slot free for a class's own
    // properties.
    leftValue,
    topValue,
    widthValue,
    heightValue,
    borderValue,
    formatValue,
    reportObjectValues
};

// Left and Top have setters alone; their values can't be read back through these methods but are
// still saved with the object.
#define REPORT_OBJECT_PROPERTIES                                                                                       \
    STDMETHOD(put_Left)(LONG value) override                                                                           \
    {                                                                                                                  \
        return this->put(leftValue, value);                                                                            \
    }                                                                                                                  \
    STDMETHOD(put_Top)(LONG value) override                                                                            \
    {                                                                                                                  \
        return this->put(topValue, value);                                                                             \
    }                                                                                                                  \
    MODEL_PROPERTY(LONG, Width, widthValue)                                                                            \
    MODEL_PROPERTY(LONG, Height, heightValue)                                                                          \
    MODEL_PROPERTY(IExternalBorder*, Border, borderValue)                                                              \
    MODEL_PROPERTY(IExternalObjectFormat*, Format, formatValue)

// Six common slots and three of its own make nine; Paragraphs is slot 6 and TextFormat slot 8.
class TextObject final : public ItemObject<ExternalClass::textObject, reportObjectValues + 3, IExternalTextObject>
{
public:
    REPORT_OBJECT_PROPERTIES
    MODEL_PROPERTY(IExternalParagraphs*, Paragraphs, reportObjectValues)
    MODEL_PROPERTY(LONG, MaxNumberOfLines, reportObjectValues + 1)
    MODEL_PROPERTY(IExternalTextFormat*, TextFormat, reportObjectValues + 2)

protected:
    IUnknown* findInterface(REFIID interfaceId) override
    {
        if (interfaceId == __uuidof(IExternalReportObject))
            return static_cast<IExternalReportObject*>(this);
        return ItemObject::findInterface(interfaceId);
    }
};

/// A picture: a report object, its crops and natural size, and the bytes of its bitmap.
class PictureObject final : public ItemObject<ExternalClass::pictureObject, reportObjectValues + 5,
                                              IExternalReportObject, IExternalPicture, IExternalOlePicture>
{
public:
    // Width and Height occur twice, as LONG from the report object and as double from the picture.
    // The parameter types keep them apart as overloads, and the slots do too: Width is slot 2 as
    // LONG and slot 7 as double.
    REPORT_OBJECT_PROPERTIES
    MODEL_PROPERTY(IExternalCropping*, Cropping, reportObjectValues)
    MODEL_PROPERTY(double, Width, reportObjectValues + 1)
    MODEL_PROPERTY(double, Height, reportObjectValues + 2)
    MODEL_PROPERTY(LONG, PictureKind, reportObjectValues + 3)
    MODEL_PROPERTY(IStream*, Data, reportObjectValues + 4)
};

#undef REPORT_OBJECT_PROPERTIES
#undef MODEL_PROPERTY

class Serializer final : public ComObject<IExternalSerializer>
{
public:
    STDMETHOD(SaveToText)(IUnknown* object, BSTR* text) override
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        if (!object)
            return E_INVALIDARG;
        std::wstring saved;
        // Saves into a separate string first, so after a failure the caller's text is still null.
        RETURN_IF_FAILED(saveModelText(object, saved));
        return returnBstr(saved, text);
    }
};

// Has the signature that the class table expects, so it can stand there beside createComObject.
// TRUE makes the stream free its memory with its last reference.
HRESULT createMemoryStream(REFIID interfaceId, void** result)
{
    ComPtr<IStream> stream;
    RETURN_IF_FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()));
    return stream->QueryInterface(interfaceId, result);
}

// Besides serving the module's entry points, this table is where the Reader looks up class ids. A
// class left out of it could still be saved but no longer loaded.
constexpr CreatableClass classes[] = {
    {ExternalClass::conditions, createComObject<ListObject<ExternalClass::conditions, IExternalConditions>>},
    {ExternalClass::elements, createComObject<ListObject<ExternalClass::elements, IExternalElements>>},
    {ExternalClass::tabStops, createComObject<ListObject<ExternalClass::tabStops, IExternalTabStops>>},
    {ExternalClass::paragraphs, createComObject<ListObject<ExternalClass::paragraphs, IExternalParagraphs>>},
    {ExternalClass::formula, createComObject<Formula>},
    {ExternalClass::border, createComObject<Border>},
    {ExternalClass::objectFormat, createComObject<ObjectFormat>},
    {ExternalClass::font, createComObject<Font>},
    {ExternalClass::fontColour, createComObject<FontColour>},
    {ExternalClass::textElement, createComObject<TextElement>},
    {ExternalClass::tabStop, createComObject<TabStop>},
    {ExternalClass::paragraphFormat, createComObject<ParagraphFormat>},
    {ExternalClass::paragraph, createComObject<Paragraph>},
    {ExternalClass::textFormat, createComObject<TextFormat>},
    {ExternalClass::cropping, createComObject<Cropping>},
    {ExternalClass::textObject, createComObject<TextObject>},
    {ExternalClass::pictureObject, createComObject<PictureObject>},
    {ExternalClass::memoryStream, createMemoryStream},
    {ExternalClass::serializer, createComObject<Serializer>},
};

// Same order as the classes above; registration pairs them by index.
constexpr const wchar_t* classNames[] = {
    L"Zentyr Repository Conditions",    L"Zentyr Repository Elements",    L"Zentyr Repository Tab Stops",
    L"Zentyr Repository Paragraphs",    L"Zentyr Repository Formula",     L"Zentyr Repository Border",
    L"Zentyr Repository Object Format", L"Zentyr Repository Font",        L"Zentyr Repository Font Colour",
    L"Zentyr Repository Text Element",  L"Zentyr Repository Tab Stop",    L"Zentyr Repository Paragraph Format",
    L"Zentyr Repository Paragraph",     L"Zentyr Repository Text Format", L"Zentyr Repository Cropping",
    L"Zentyr Repository Text Object",   L"Zentyr Repository Picture",     L"Zentyr Repository Memory Stream",
    L"Zentyr Repository Serializer",
};
static_assert(std::size(classNames) == std::size(classes));

// The text of an object: a mark and version, then the object. An object is "{", its class id, the count of its
// values, each value, the count of its items, each item's index and value, and "}". A value is one letter and what
// follows it: "n" never given, "l" a 32-bit number, "c" a 64-bit number, "d" a double's 64 bits in hexadecimal,
// "s" a count, ":" and that many characters, "z" no object, "o" an object, "b" a count, ":" and that many bytes of a
// stream, two hexadecimal digits each. Every number and value ends with a space.

constexpr std::wstring_view textMark = L"ZRM1 ";
/// Deeper than any object of the model goes.
constexpr int deepest = 32;

// Appends to one growing text while it walks the tree, so a Writer serves a single save. After a
// failure the text is left incomplete and must be dropped.
class Writer
{
public:
    HRESULT object(IUnknown* unknown, int depth)
    {
        // The root has depth 0 and a nested object or item one more than its holder, so 32 still
        // passes and 33 fails. This also ends the walk when an object holds itself, directly or
        // through others.
        if (depth > deepest)
            return E_INVALIDARG;
        ComPtr<INode> node;
        // An object without INode can be written solely as a stream; the format objects of
        // FormatObjects.cpp, for instance, do not implement INode.
        if (FAILED(unknown->QueryInterface(__uuidof(INode), reinterpret_cast<void**>(node.put()))))
            return stream(unknown);
        // A class id in braces takes 38 characters and its end mark one more, so 40 is enough.
        wchar_t classText[40]{};
        if (!StringFromGUID2(node->classId(), classText, static_cast<int>(std::size(classText))))
            return E_UNEXPECTED;
        text += L"o{";
        text += classText;
        text += L' ';
        number(static_cast<LONGLONG>(node->values().size()));
        for (const Value& each : node->values())
            RETURN_IF_FAILED(value(each, depth));
        number(static_cast<LONGLONG>(node->items().size()));
        // The index goes with the item, so gaps survive without being written: objects at 0 and 4
        // give a count of 2.
        for (const auto& [index, item] : node->items()) {
            number(index);
            RETURN_IF_FAILED(value(Value(item), depth));
        }
        text += L"} ";
        return S_OK;
    }

    std::wstring text{textMark};

private:
    void number(LONGLONG value)
    {
        text += std::to_wstring(value);
        text += L' ';
    }

    HRESULT value(const Value& held, int depth)
    {
        if (std::holds_alternative<std::monostate>(held)) {
            text += L"n ";
        } else if (const auto* number32 = std::get_if<LONG>(&held)) {
            text += L'l';
            number(*number32);
        } else if (const auto* number64 = std::get_if<LONGLONG>(&held)) {
            text += L'c';
            number(*number64);
        } else if (const auto* real = std::get_if<double>(&held)) {
            // The bits are written instead of a decimal number, so the value returns exactly,
            // without rounding: 1.5 becomes "d3ff8000000000000 ".
            wchar_t bits[20]{};
            std::swprintf(bits, std::size(bits), L"%016llx",
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(*real)));
            text += L'd';
            text += bits;
            text += L' ';
        } else if (const auto* words = std::get_if<std::wstring>(&held)) {
            // The length stands in front, so the text needs no escaping and may hold spaces,
            // colons and braces: "a b" becomes "s3:a b ".
            text += L's';
            text += std::to_wstring(words->size());
            text += L':';
            text += *words;
            text += L' ';
        } else if (const auto& object = std::get<ComPtr<IUnknown>>(held); !object) {
            text += L"z ";
        } else {
            // Objects are written out wherever they are held. One that is shared by two holders
            // appears twice and is loaded as two separate objects.
            return this->object(object.get(), depth + 1);
        }
        return S_OK;
    }

    /// A stream that is not the model's own: its bytes from the start, and it is left where it was.
    HRESULT stream(IUnknown* unknown)
    {
        ComPtr<IStream> bytes;
        if (FAILED(unknown->QueryInterface(IID_IStream, reinterpret_cast<void**>(bytes.put()))))
            return E_INVALIDARG;
        STATSTG about{};
        // STATFLAG_NONAME leaves the stream's name out, which the caller would otherwise have to
        // free.
        RETURN_IF_FAILED(bytes->Stat(&about, STATFLAG_NONAME));
        // The limit is 256 MiB. It is checked before memory is taken for the bytes, which need
        // twice as many characters in the text.
        if (about.cbSize.QuadPart > 0x10000000)
            return E_OUTOFMEMORY;
        std::vector<std::uint8_t> held(static_cast<std::size_t>(about.cbSize.QuadPart));
        LARGE_INTEGER here{};
        ULARGE_INTEGER was{};
        // Moving by 0 from the current place changes nothing but reports the position, which is
        // kept for the way back.
        RETURN_IF_FAILED(bytes->Seek(here, STREAM_SEEK_CUR, &was));
        RETURN_IF_FAILED(bytes->Seek(here, STREAM_SEEK_SET, nullptr));
        ULONG read = 0;
        const HRESULT result = bytes->Read(held.data(), static_cast<ULONG>(held.size()), &read);
        // The position is restored before the result of the read is looked at, so a failed read
        // leaves the stream where it was too.
        here.QuadPart = static_cast<LONGLONG>(was.QuadPart);
        bytes->Seek(here, STREAM_SEEK_SET, nullptr);
        RETURN_IF_FAILED(result);
        // A stream may deliver fewer bytes than it announced; the count written next must match
        // the bytes that really follow.
        held.resize(read);
        text += L'b';
        text += std::to_wstring(held.size());
        text += L':';
        constexpr wchar_t digits[] = L"0123456789abcdef";
        for (const std::uint8_t byte : held) {
            // High half first, so the byte 0x4F becomes "4f".
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
        text += L' ';
        return S_OK;
    }
};

/// Reads what the writer wrote; anything else fails, and no count is believed beyond the characters left.
class Reader
{
public:
    // Keeps a view and no copy, so the text must outlive the Reader.
    explicit Reader(std::wstring_view text) : m_text(text) {}

    HRESULT objectValue(ComPtr<IUnknown>& object, int depth)
    {
        // Depth is counted as in the Writer, so whatever was saved within its limit can be loaded.
        // The limit also bounds the recursion that a text can cause.
        if (depth > deepest || !letter(L'o') || !letter(L'{'))
            return E_FAIL;
        const std::size_t classEnd = m_text.find(L' ', m_at);
        // The id must fit in the 38 characters of a class id in braces, so an overlong one is
        // refused before it is copied.
        if (classEnd == std::wstring_view::npos || classEnd - m_at > 38)
            return E_FAIL;
        std::wstring classText(m_text.substr(m_at, classEnd - m_at));
        m_at = classEnd + 1;
        CLSID classId{};
        if (FAILED(CLSIDFromString(classText.c_str(), &classId)))
            return E_FAIL;
        const CreatableClass* made = nullptr;
        // Creation goes through this module's own table and not through the registry, so a text
        // can name no other class and the classes need not be registered.
        for (const CreatableClass& each : classes) {
            if (IsEqualCLSID(each.classId, classId))
                made = &each;
        }
        ComPtr<INode> node;
        // The stream and the serializer are in the table too, but neither offers INode, so an
        // object of theirs is refused here.
        if (!made || FAILED(made->create(__uuidof(INode), reinterpret_cast<void**>(node.put()))))
            return E_FAIL;

        LONGLONG count = 0;
        // The new object already has its slots, and the text has to bring exactly as many values.
        if (!number(count) || count != static_cast<LONGLONG>(node->values().size()))
            return E_FAIL;
        for (Value& each : node->values())
            RETURN_IF_FAILED(value(each, depth));
        // An item takes at least one character, so a count above what is left cannot be right and
        // is refused before the loop starts.
        if (!number(count) || count < 0 || static_cast<std::size_t>(count) > left())
            return E_FAIL;
        for (LONGLONG item = 0; item < count; ++item) {
            LONGLONG index = 0;
            Value held;
            if (!number(index) || index < 0 || index > std::numeric_limits<LONG>::max())
                return E_FAIL;
            RETURN_IF_FAILED(value(held, depth));
            auto* itemObject = std::get_if<ComPtr<IUnknown>>(&held);
            // Keeps the collection's rules: an item must be an object and not null, and emplace
            // reports an index that occurred before.
            if (!itemObject || !*itemObject || !node->items().emplace(static_cast<LONG>(index), *itemObject).second)
                return E_FAIL;
        }
        if (!letter(L'}') || !letter(L' '))
            return E_FAIL;
        // The result is set once the closing brace was found; a failure on the way leaves the
        // caller's pointer alone, and the half-filled node is released.
        object = node.as<IUnknown>();
        return S_OK;
    }

    // On a match the comma expression moves past the five characters of the mark and yields true;
    // otherwise the position stays.
    bool mark() { return m_text.starts_with(textMark) && (m_at = textMark.size(), true); }
    bool atEnd() const { return m_at == m_text.size(); }

private:
    std::size_t left() const { return m_text.size() - m_at; }

    // Moves on only when the character matches, so a caller can also use it to test for something
    // optional, such as a minus sign.
    bool letter(wchar_t expected)
    {
        if (m_at >= m_text.size() || m_text[m_at] != expected)
            return false;
        ++m_at;
        return true;
    }

    /// A decimal number and the character after it, which is `end`.
    bool number(LONGLONG& value, wchar_t end = L' ')
    {
        const bool negative = letter(L'-');
        const std::size_t first = m_at;
        unsigned long long magnitude = 0;
        // Stops after 19 digits, which still fit in 64 unsigned bits. A 20th digit stays unread,
        // and the check for the end character then fails.
        while (m_at < m_text.size() && m_text[m_at] >= L'0' && m_text[m_at] <= L'9' && m_at - first < 19)
            magnitude = magnitude * 10 + static_cast<unsigned>(m_text[m_at++] - L'0');
        if (m_at == first || !letter(end))
            return false;
        value = negative ? -static_cast<LONGLONG>(magnitude) : static_cast<LONGLONG>(magnitude);
        return true;
    }

    HRESULT value(Value& held, int depth)
    {
        if (m_at >= m_text.size())
            return E_FAIL;
        LONGLONG number64 = 0;
        switch (m_text[m_at]) {
        case L'n':
            ++m_at;
            held = std::monostate();
            return letter(L' ') ? S_OK : E_FAIL;
        case L'l':
            ++m_at;
            // The number is read as 64 bits, so one outside the range of LONG is refused instead
            // of being cut short: "l2147483648 " fails.
            if (!number(number64) || number64 < std::numeric_limits<LONG>::min() ||
                number64 > std::numeric_limits<LONG>::max())
                return E_FAIL;
            held = static_cast<LONG>(number64);
            return S_OK;
        case L'c':
            ++m_at;
            if (!number(number64))
                return E_FAIL;
            held = number64;
            return S_OK;
        case L'd': {
            ++m_at;
            std::uint64_t bits = 0;
            if (!hex(bits, 16) || !letter(L' '))
                return E_FAIL;
            held = std::bit_cast<double>(bits);
            return S_OK;
        }
        case L's':
            ++m_at;
            // Equality fails as well, because the closing space must still follow: in "s3:abc"
            // three characters are left for a count of 3, which is one too few.
            if (!number(number64, L':') || number64 < 0 || static_cast<std::size_t>(number64) >= left())
                return E_FAIL;
            held = std::wstring(m_text.substr(m_at, static_cast<std::size_t>(number64)));
            m_at += static_cast<std::size_t>(number64);
            return letter(L' ') ? S_OK : E_FAIL;
        case L'z':
            ++m_at;
            // Stores an empty object and not an empty slot, so that saving again gives "z" once
            // more.
            held = ComPtr<IUnknown>();
            return letter(L' ') ? S_OK : E_FAIL;
        case L'o': {
            ComPtr<IUnknown> object;
            // The letter is not skipped here, unlike in the other cases, because objectValue
            // checks for it itself.
            RETURN_IF_FAILED(objectValue(object, depth + 1));
            held = std::move(object);
            return S_OK;
        }
        case L'b': ++m_at; return stream(held);
        default: return E_FAIL;
        }
    }

    // Accepts lowercase digits alone, the form the Writer uses. Each digit shifts the value by
    // four bits: "4f" gives 4 and then 0x4f.
    bool hex(std::uint64_t& value, std::size_t digits)
    {
        if (left() < digits)
            return false;
        value = 0;
        for (std::size_t each = 0; each < digits; ++each) {
            const wchar_t digit = m_text[m_at++];
            unsigned nibble = 0;
            if (digit >= L'0' && digit <= L'9')
                nibble = static_cast<unsigned>(digit - L'0');
            else if (digit >= L'a' && digit <= L'f')
                nibble = static_cast<unsigned>(digit - L'a' + 10);
            else
                return false;
            value = value << 4 | nibble;
        }
        return true;
    }

    HRESULT stream(Value& held)
    {
        LONGLONG count = 0;
        // Two digits stand for a byte, so a count above half of what is left is refused before
        // memory is taken for it.
        if (!number(count, L':') || count < 0 || static_cast<std::size_t>(count) > left() / 2)
            return E_FAIL;
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
        for (std::uint8_t& byte : bytes) {
            std::uint64_t pair = 0;
            if (!hex(pair, 2))
                return E_FAIL;
            byte = static_cast<std::uint8_t>(pair);
        }
        if (!letter(L' '))
            return E_FAIL;
        ComPtr<IStream> made;
        RETURN_IF_FAILED(createMemoryStream(IID_IStream, reinterpret_cast<void**>(made.put())));
        ULONG written = 0;
        RETURN_IF_FAILED(made->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written));
        const LARGE_INTEGER start{};
        // Writing leaves the position at the end, where whoever reads the loaded stream next would
        // get no bytes.
        RETURN_IF_FAILED(made->Seek(start, STREAM_SEEK_SET, nullptr));
        held = ComPtr<IUnknown>(made);
        return S_OK;
    }

    std::wstring_view m_text;
    std::size_t m_at = 0;
};

} // namespace

std::span<const CreatableClass> modelClasses()
{
    return classes;
}

std::span<const wchar_t* const> modelClassNames()
{
    return classNames;
}

// The exception barrier matters here: the function is noexcept, so a failed allocation that
// escaped would end the process.
HRESULT saveModelText(IUnknown* object, std::wstring& text) noexcept
{
    if (!object)
        return E_INVALIDARG;
    return comBoundary([&] {
        ComPtr<INode> node;
        // The root has to be an object of the model. The Writer by itself would accept a bare
        // stream, but loading expects an object at the top and could not read that text back.
        if (FAILED(object->QueryInterface(__uuidof(INode), reinterpret_cast<void**>(node.put()))))
            return E_INVALIDARG;
        Writer writer;
        RETURN_IF_FAILED(writer.object(object, 0));
        // The caller's text changes only after the whole tree was written.
        text = std::move(writer.text);
        return S_OK;
    });
}

HRESULT loadModelText(std::wstring_view text, ComPtr<IUnknown>& object) noexcept
{
    return comBoundary([&] {
        Reader reader(text);
        ComPtr<IUnknown> made;
        if (!reader.mark())
            return E_FAIL;
        RETURN_IF_FAILED(reader.objectValue(made, 0));
        // Characters after the object make the load fail, and the caller's object is replaced only
        // once this check has passed.
        if (!reader.atEnd())
            return E_FAIL;
        object = std::move(made);
        return S_OK;
    });
}

} // namespace zentyr::repository
