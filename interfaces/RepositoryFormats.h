// The formats and paragraphs of the repository component's object model, which is outside this project.
//
// Only the order of the methods is fixed. Those named `reserved` hold the places of methods that the server never
// calls.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace zentyr {

// clang-format off

/// The four methods that most of the model's interfaces begin with.
struct IExternalItem : IDispatch
{
    // These four follow IDispatch's seven methods, so they hold vtable slots 7 to 10, counted from
    // 0, and the first method of a derived interface lands in slot 11. Removing or adding one
    // would shift every later slot, and calls would reach the wrong method.
    STDMETHOD(reserved0)() = 0;
    STDMETHOD(reserved1)() = 0;
    STDMETHOD(reserved2)() = 0;
    STDMETHOD(reserved3)() = 0;
};

/// The shape of all the model's collections. Indexes count from 0.
struct IExternalList : IExternalItem
{
    // Holds slot 11, which puts get_Item in slot 12 and Add in slot 15.
    STDMETHOD(reserved4)() = 0;
    // The item comes back as a bare IUnknown, so the caller queries it for the interface it needs,
    // such as IExternalTextElement, and releases both pointers.
    STDMETHOD(get_Item)(LONG index, IUnknown** item) = 0;
    STDMETHOD(put_Item)(LONG index, IUnknown* item) = 0;
    STDMETHOD(get_Count)(LONG* count) = 0;
    STDMETHOD(Add)(IUnknown* item) = 0;
};

/// Each condition has a fixed index, at which there may be nothing.
struct IExternalConditions : IExternalList {};
// The collections add no methods to IExternalList. They are separate types so that each can carry
// its own interface id.
struct IExternalElements : IExternalList {};
struct IExternalTabStops : IExternalList {};

// Declares a getter and then a setter, which take two adjacent slots, so the order of the uses
// below is the binary layout. A property inserted midway moves all later ones by two. By COM's
// rules the caller frees a BSTR and releases an interface pointer that a getter hands out. The
// last semicolon is left to the place of use.
#define ZENTYR_EXTERNAL_PROPERTY(Type, Name) \
    STDMETHOD(get_##Name)(Type* value) = 0; \
    STDMETHOD(put_##Name)(Type value) = 0

// Unscoped and based on LONG, so a value passes to a LONG property without a cast.
enum ExternalSyntax : LONG { externalScriptSyntax = 1, externalBasicSyntax = 2 };

struct IExternalFormula : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(BSTR, Text);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Syntax);
};

// Eight properties of two slots each precede Conditions, so its getter is in slot 11 + 16 = 27.
struct IExternalBorder : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, LeftLineStyle);
    ZENTYR_EXTERNAL_PROPERTY(LONG, RightLineStyle);
    ZENTYR_EXTERNAL_PROPERTY(LONG, TopLineStyle);
    ZENTYR_EXTERNAL_PROPERTY(LONG, BottomLineStyle);
    // VARIANT_TRUE is -1, so a setter should be given VARIANT_TRUE or VARIANT_FALSE and not a C++
    // bool, whose true becomes 1.
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, DropShadow);
    ZENTYR_EXTERNAL_PROPERTY(LONG, BackColour);
    ZENTYR_EXTERNAL_PROPERTY(LONG, BorderColour);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, TightHorizontal);
    ZENTYR_EXTERNAL_PROPERTY(IExternalConditions*, Conditions);
};

enum ExternalRotation : LONG { externalUpright = 0, externalUpwards = 1, externalDownwards = 2 };

// Derives from IDispatch directly, without the four reserved methods, so Suppress starts in slot 7
// and not 11. Changing the base to IExternalItem would move every property by four slots.
struct IExternalObjectFormat : IDispatch
{
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, Suppress);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, KeepTogether);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, SplitBorder);
    ZENTYR_EXTERNAL_PROPERTY(LONG, HorizontalAlignment);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, CanGrow);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, ToolTipText);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, CssClass);
    ZENTYR_EXTERNAL_PROPERTY(LONG, HyperlinkType);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, HyperlinkText);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Rotation);
    ZENTYR_EXTERNAL_PROPERTY(IExternalConditions*, Conditions);
};

struct IExternalFont : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(BSTR, Name);
    // A CY is a 64-bit integer scaled by 10,000, so 10.5 points is held as 105000.
    ZENTYR_EXTERNAL_PROPERTY(CY, Size); ///< In points.
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, Bold);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, Italic);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, Underline);
    ZENTYR_EXTERNAL_PROPERTY(VARIANT_BOOL, StrikeOut);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Weight);
    ZENTYR_EXTERNAL_PROPERTY(LONG, CharSet);
};

// Stands between an element and its font: the font's name is reached through FontColour, then
// Font, then Name.
struct IExternalFontColour : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(IExternalFont*, Font);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Colour);
};

struct IExternalElement : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(IExternalFontColour*, FontColour);
};

// The numbers in the reserved names count methods after IDispatch. IExternalItem has 0 to 3 and
// FontColour 4 and 5, so Reserved6 takes 6 and 7, and the names go up in twos. Text then has 18
// and 19, which are vtable slots 25 and 26.
struct IExternalTextElement : IExternalElement
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved6);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved8);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved10);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved12);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved14);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Reserved16);
    ZENTYR_EXTERNAL_PROPERTY(BSTR, Text);
    ZENTYR_EXTERNAL_PROPERTY(LONG, CharacterSpacing);
};

struct IExternalTabStop : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, Position);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Alignment);
};

struct IExternalParagraphFormat : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(LONG, FirstLineIndent);
    ZENTYR_EXTERNAL_PROPERTY(LONG, LeftIndent);
    ZENTYR_EXTERNAL_PROPERTY(LONG, RightIndent);
    ZENTYR_EXTERNAL_PROPERTY(LONG, LineSpacingType);
    // The one double among LONGs; the type is part of the call's signature and must stay as it is.
    ZENTYR_EXTERNAL_PROPERTY(double, LineSpacing);
};

// Its text is not held here directly: it is read by taking Elements, fetching each item by index
// and asking it for IExternalTextElement.
struct IExternalParagraph : IExternalItem
{
    ZENTYR_EXTERNAL_PROPERTY(IExternalParagraphFormat*, Format);
    ZENTYR_EXTERNAL_PROPERTY(IExternalElements*, Elements);
    ZENTYR_EXTERNAL_PROPERTY(IExternalTabStops*, TabStops);
    ZENTYR_EXTERNAL_PROPERTY(LONG, Alignment);
    ZENTYR_EXTERNAL_PROPERTY(LONG, ReadingOrder);
};

#undef ZENTYR_EXTERNAL_PROPERTY

/// The model's classes may run in another process.
inline constexpr DWORD externalClassContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER;

namespace ExternalClass {
// These are class ids, for creating objects, and differ from the interface ids at the end.
// RepositoryObjects.h opens the same namespace again and adds further classes, the paragraph's
// among them.
constexpr CLSID conditions{0xA026B567, 0xF965, 0x407C, {0xB8, 0xF7, 0xDD, 0x10, 0xD6, 0x3B, 0x3F, 0x54}};
constexpr CLSID formula{0x22FEFFA3, 0xCFE4, 0x4663, {0xBC, 0x65, 0x6F, 0x2A, 0xD8, 0x49, 0x19, 0x75}};
constexpr CLSID font{0x6AE50920, 0x4355, 0x4E3C, {0xA3, 0x1E, 0x38, 0xBA, 0x47, 0x02, 0xA5, 0x3A}};
constexpr CLSID fontColour{0xA0D75465, 0x9C39, 0x451A, {0x95, 0xC8, 0x48, 0x89, 0x34, 0xA9, 0x82, 0xB2}};
constexpr CLSID elements{0x9B3A9FCE, 0x3777, 0x4BCC, {0x86, 0xC1, 0xF5, 0xD7, 0xC0, 0xAE, 0xA9, 0xBE}};
constexpr CLSID textElement{0x764BA87A, 0x90BE, 0x4C69, {0xA5, 0xB7, 0x5B, 0x52, 0x76, 0xC2, 0x04, 0x57}};
constexpr CLSID tabStops{0x91C39133, 0xABCE, 0x42DF, {0xBE, 0xA0, 0x2F, 0x6A, 0x0D, 0x1B, 0x2D, 0xFA}};
constexpr CLSID tabStop{0x159AFCEB, 0xEB39, 0x48D2, {0x93, 0xC3, 0xD1, 0x85, 0x09, 0xEA, 0x91, 0xFE}};
constexpr CLSID paragraphFormat{0x5B9B639C, 0x012F, 0x462F, {0x9F, 0x1E, 0x83, 0x4E, 0x92, 0x67, 0x36, 0xC6}};
} // namespace ExternalClass

} // namespace zentyr

// Ties each interface to its id, so that __uuidof works on the type. The declarations specialise a
// global template and so stand outside the namespace. IExternalItem and IExternalList get no id
// here, so an object is queried for one of the derived interfaces.
__CRT_UUID_DECL(zentyr::IExternalConditions,
                0x6D020F3B, 0x7DD8, 0x419A, 0x82, 0x59, 0xAD, 0x6D, 0x66, 0x16, 0x53, 0xF8)
__CRT_UUID_DECL(zentyr::IExternalFormula,
                0x1A13103E, 0x65B8, 0x4171, 0xBD, 0xEA, 0x30, 0x2A, 0x8C, 0x6B, 0x5C, 0x39)
__CRT_UUID_DECL(zentyr::IExternalBorder,
                0x2F80791E, 0x4B65, 0x4B25, 0xB5, 0x79, 0xED, 0x6F, 0x8F, 0x99, 0x7C, 0xA3)
__CRT_UUID_DECL(zentyr::IExternalObjectFormat,
                0xDEF298F3, 0x461B, 0x4A71, 0xAE, 0x2F, 0x2F, 0x0C, 0x79, 0x3D, 0x24, 0x26)
__CRT_UUID_DECL(zentyr::IExternalFont,
                0x0FCE54EE, 0xB077, 0x4DDD, 0x8B, 0xDD, 0x28, 0x17, 0xF1, 0xCD, 0xFD, 0xFA)
__CRT_UUID_DECL(zentyr::IExternalFontColour,
                0x5CD3C767, 0x45DE, 0x11D3, 0x93, 0x33, 0x00, 0xA0, 0xC9, 0xB8, 0x2A, 0x37)
__CRT_UUID_DECL(zentyr::IExternalElements,
                0xAE65E6DD, 0xE297, 0x4769, 0xAF, 0xE7, 0x50, 0xF6, 0x8D, 0xAC, 0xA4, 0x30)
__CRT_UUID_DECL(zentyr::IExternalElement,
                0xE7BE0E9F, 0x6F9F, 0x430D, 0x81, 0x53, 0x30, 0xE1, 0x00, 0x4B, 0x82, 0x00)
__CRT_UUID_DECL(zentyr::IExternalTextElement,
                0xB822848C, 0x55F4, 0x47A8, 0xA3, 0xF1, 0x92, 0x95, 0x94, 0x72, 0x5C, 0xD8)
__CRT_UUID_DECL(zentyr::IExternalTabStops,
                0xED554AB8, 0x88F1, 0x40D1, 0x92, 0xAF, 0x32, 0xAD, 0x54, 0xC1, 0xDF, 0x42)
__CRT_UUID_DECL(zentyr::IExternalTabStop,
                0x58D22FB1, 0xB626, 0x4A5D, 0x95, 0x1F, 0xC6, 0xD6, 0xD5, 0xAF, 0x26, 0xBE)
__CRT_UUID_DECL(zentyr::IExternalParagraphFormat,
                0xF1B5CC5F, 0x1D63, 0x45D0, 0x95, 0xF3, 0x5C, 0x19, 0x76, 0xB2, 0x1F, 0x84)
__CRT_UUID_DECL(zentyr::IExternalParagraph,
                0x74D3802B, 0x8D87, 0x4AD1, 0xA8, 0xA7, 0xDB, 0x33, 0xBB, 0x82, 0xA5, 0x63)
// clang-format on
