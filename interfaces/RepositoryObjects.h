// The report objects of the repository component's object model, which is outside this project. RepositoryFormats.h has
// what they are made of. Only the order of the methods is fixed.
#pragma once

#include "interfaces/RepositoryFormats.h"

#include <type_traits>

namespace zentyr {

// clang-format off

/// `Base`, and then the places of so many methods that the server never calls.
template <class Base, int count>
struct AfterReserved : AfterReserved<Base, count - 1>
{
    using AfterReserved<Base, count - 1>::reserved;
    STDMETHOD(reserved)(std::integral_constant<int, count>*) { return E_NOTIMPL; }
};

template <class Base>
struct AfterReserved<Base, 0> : Base
{
    void reserved() = delete;
};

/// Lengths are in twips.
struct IExternalReportObject : IExternalItem
{
    STDMETHOD(put_Left)(LONG left) = 0;
    STDMETHOD(put_Top)(LONG top) = 0;
    STDMETHOD(get_Width)(LONG* width) = 0;
    STDMETHOD(put_Width)(LONG width) = 0;
    STDMETHOD(get_Height)(LONG* height) = 0;
    STDMETHOD(put_Height)(LONG height) = 0;
    STDMETHOD(get_Border)(IExternalBorder** border) = 0;
    STDMETHOD(put_Border)(IExternalBorder* border) = 0;
    STDMETHOD(get_Format)(IExternalObjectFormat** format) = 0;
    STDMETHOD(put_Format)(IExternalObjectFormat* format) = 0;
};

struct IExternalParagraphs : IExternalList {};

struct IExternalTextFormat : IExternalItem
{
    STDMETHOD(get_SuppressIfDuplicated)(VARIANT_BOOL* suppress) = 0;
    STDMETHOD(put_SuppressIfDuplicated)(VARIANT_BOOL suppress) = 0;
    STDMETHOD(get_SuppressBlankLines)(VARIANT_BOOL* suppress) = 0;
    STDMETHOD(put_SuppressBlankLines)(VARIANT_BOOL suppress) = 0;
};

/// Its own methods are numbers 47 to 55.
struct IExternalTextObject : AfterReserved<IExternalReportObject, 26>
{
    STDMETHOD(get_Paragraphs)(IExternalParagraphs** paragraphs) = 0;
    STDMETHOD(put_Paragraphs)(IExternalParagraphs* paragraphs) = 0;
    STDMETHOD(get_MaxNumberOfLines)(LONG* count) = 0;
    STDMETHOD(put_MaxNumberOfLines)(LONG count) = 0;
    STDMETHOD(reserved51)() { return E_NOTIMPL; }
    STDMETHOD(reserved52)() { return E_NOTIMPL; }
    STDMETHOD(reserved53)() { return E_NOTIMPL; }
    STDMETHOD(get_TextFormat)(IExternalTextFormat** format) = 0;
    STDMETHOD(put_TextFormat)(IExternalTextFormat* format) = 0;
};

/// The four crops of a picture in twips; a negative crop adds room on its side. Its own properties are its third to
/// sixth.
struct IExternalCropping : AfterReserved<IExternalItem, 4>
{
    STDMETHOD(get_Left)(LONG* value) = 0;
    STDMETHOD(put_Left)(LONG value) = 0;
    STDMETHOD(get_Top)(LONG* value) = 0;
    STDMETHOD(put_Top)(LONG value) = 0;
    STDMETHOD(get_Right)(LONG* value) = 0;
    STDMETHOD(put_Right)(LONG value) = 0;
    STDMETHOD(get_Bottom)(LONG* value) = 0;
    STDMETHOD(put_Bottom)(LONG value) = 0;
};

/// What a picture object adds to a report object: its cropping and its natural size, in twips.
struct IExternalPicture : IExternalItem
{
    STDMETHOD(get_Cropping)(IExternalCropping** value) = 0;
    STDMETHOD(put_Cropping)(IExternalCropping* value) = 0;
    STDMETHOD(get_Width)(double* value) = 0;
    STDMETHOD(put_Width)(double value) = 0;
    STDMETHOD(get_Height)(double* value) = 0;
    STDMETHOD(put_Height)(double value) = 0;
};

/// The picture of a static OLE object: its kind, and a stream of its bytes.
struct IExternalOlePicture : IExternalItem
{
    /// The one kind there is: the bytes of a packed device-independent bitmap.
    static constexpr LONG bitmapKind = 1;

    STDMETHOD(get_PictureKind)(LONG* value) = 0;
    STDMETHOD(put_PictureKind)(LONG value) = 0;
    STDMETHOD(get_Data)(IStream** value) = 0;
    STDMETHOD(put_Data)(IStream* value) = 0;
};

/// The repository itself.
struct IExternalRepository : IUnknown
{
    STDMETHOD(Fetch)(BSTR objectId, IUnknown** object) = 0;
};

/// Turns an object of the model into the text that the repository stores.
struct IExternalSerializer : IUnknown
{
    STDMETHOD(SaveToText)(IUnknown* object, BSTR* text) = 0;
};

namespace ExternalClass {
constexpr CLSID border{0xAD91F68A, 0xBF9C, 0x40C5, {0xB6, 0x7F, 0xAE, 0xFD, 0x34, 0xC6, 0xF7, 0x16}};
constexpr CLSID objectFormat{0xBF9A1501, 0xC69F, 0x46FC, {0x83, 0x4E, 0xDD, 0x33, 0xCF, 0xC7, 0xF3, 0xCE}};
constexpr CLSID textObject{0xD4455D6D, 0xA39F, 0x44EE, {0xA5, 0x4D, 0x04, 0xFF, 0x30, 0x2E, 0x79, 0xE1}};
constexpr CLSID textFormat{0xE6E2426F, 0x293D, 0x4ED6, {0xB1, 0x77, 0xF1, 0xCC, 0xC4, 0xF0, 0x7C, 0x65}};
constexpr CLSID paragraphs{0x193F0845, 0xBF39, 0x4C15, {0x87, 0x69, 0x0E, 0x88, 0x45, 0x67, 0xBA, 0x07}};
constexpr CLSID paragraph{0xE8147548, 0x4F15, 0x4B74, {0xB6, 0x70, 0x00, 0xF5, 0x30, 0x2F, 0x41, 0x01}};
constexpr CLSID cropping{0x5B7E2C14, 0x3A9D, 0x4F61, {0x8C, 0x02, 0x71, 0xE4, 0xA9, 0x3D, 0x5F, 0x28}};
constexpr CLSID pictureObject{0x9D31A6F0, 0x64B2, 0x4C8E, {0xA7, 0x15, 0x2E, 0x90, 0xC3, 0x4B, 0x71, 0xD6}};
/// A stream over memory, which the repository keeps a picture's bytes in.
constexpr CLSID memoryStream{0x0E6F4B83, 0xD29C, 0x47A5, {0x9B, 0x3E, 0x58, 0x1C, 0x07, 0xF2, 0xA4, 0x69}};
constexpr CLSID serializer{0x328A07AE, 0xF703, 0x48DC, {0x8E, 0x81, 0x96, 0x40, 0xC4, 0x5E, 0xF8, 0xE3}};
} // namespace ExternalClass

} // namespace zentyr

__CRT_UUID_DECL(zentyr::IExternalReportObject,
                0x06D826E1, 0x570F, 0x4FBE, 0xBE, 0x05, 0x8E, 0xE6, 0xD0, 0x88, 0x0C, 0x8D)
__CRT_UUID_DECL(zentyr::IExternalParagraphs,
                0xC95B0EF0, 0xA5EE, 0x46CE, 0x98, 0x4E, 0xCC, 0x4B, 0x72, 0xD2, 0x01, 0x1A)
__CRT_UUID_DECL(zentyr::IExternalTextFormat,
                0x13F0B2BF, 0x8BE9, 0x4CF9, 0x9C, 0xDB, 0x26, 0x25, 0x9B, 0x17, 0x49, 0x3E)
__CRT_UUID_DECL(zentyr::IExternalTextObject,
                0x5C613A55, 0xC950, 0x49EC, 0xA1, 0xA1, 0x89, 0xBC, 0xD9, 0x92, 0xD8, 0x7F)
__CRT_UUID_DECL(zentyr::IExternalCropping,
                0x7A42C9E1, 0x1F5D, 0x4B38, 0x96, 0x0C, 0x3D, 0xE8, 0x52, 0xA7, 0x14, 0xB9)
__CRT_UUID_DECL(zentyr::IExternalPicture,
                0xC18D5F27, 0x8E43, 0x4A9B, 0xB2, 0x61, 0x0F, 0x7C, 0x95, 0xD3, 0x28, 0xE4)
__CRT_UUID_DECL(zentyr::IExternalOlePicture,
                0x3F96B0D2, 0x5C17, 0x4E84, 0x8A, 0xD9, 0x64, 0x2B, 0xE1, 0x07, 0x9C, 0x53)
__CRT_UUID_DECL(zentyr::IExternalRepository,
                0x6E2725C1, 0xDF43, 0x44C3, 0xBD, 0xBF, 0xD0, 0x1C, 0x63, 0x73, 0x29, 0x6E)
__CRT_UUID_DECL(zentyr::IExternalSerializer,
                0xF0289A4F, 0x8164, 0x4984, 0x9B, 0x8A, 0xB4, 0xEA, 0xFE, 0x2A, 0x5E, 0xB6)
// clang-format on
