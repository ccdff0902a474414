/*
 * Wraps a platform font object so that the size a caller reads back is the one that was given, not
 * the one the platform rounded. The factory joins two interfaces of one platform object with that
 * size in a single wrapper. From then on the size is answered from the wrapper, whether the call
 * comes through the font interface or through a script's dispatch call, while the other properties
 * are forwarded. A new size also goes on to the platform object, so the two have to change
 * together, and a clone is wrapped again with the same size.
 */
#include "pages/fonts/ExactOleFont.h"

#include "framework/ComObject.h"
#include "framework/Variant.h"

#include <olectl.h>

#include <utility>

namespace zentyr {
namespace {

class ExactOleFont final : public ComObject<IFont, IFontDisp>
{
public:
    // Both pointers must belong to one platform object, and `size` should be the size which that
    // object was made with. Neither is checked, and the size is not put into the platform object
    // here.
    ExactOleFont(ComPtr<IFont> font, ComPtr<IFontDisp> dispatch, CY size)
        : m_font(std::move(font)), m_dispatch(std::move(dispatch)), m_size(size)
    {}

    /// Interfaces other than the font's own, such as its connection points, are the platform object's.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** result) override
    {
        // IDispatch has to be in this list: a script that got the platform's own dispatch
        // interface would bypass Invoke below and read the rounded size.
        if (interfaceId == IID_IUnknown || interfaceId == IID_IFont || interfaceId == IID_IFontDisp ||
            interfaceId == IID_IDispatch)
            return ComObject::QueryInterface(interfaceId, result);
        return m_font->QueryInterface(interfaceId, result);
    }

    HRESULT STDMETHODCALLTYPE get_Size(CY* size) override
    {
        if (!size)
            return E_POINTER;
        *size = m_size;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE put_Size(CY size) override
    {
        // Kept before the platform's object tells its sinks.
        const CY previous = std::exchange(m_size, size);
        // The platform object may call its sinks during this call, and a sink that asks for the
        // size then gets `m_size`. If the platform refuses the size, the previous one is put back,
        // so that both objects still agree.
        const HRESULT result = m_font->put_Size(size);
        if (FAILED(result))
            m_size = previous;
        return result;
    }

    HRESULT STDMETHODCALLTYPE get_Name(BSTR* name) override { return m_font->get_Name(name); }
    HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override { return m_font->put_Name(name); }
    HRESULT STDMETHODCALLTYPE get_Bold(BOOL* bold) override { return m_font->get_Bold(bold); }
    HRESULT STDMETHODCALLTYPE put_Bold(BOOL bold) override { return m_font->put_Bold(bold); }
    HRESULT STDMETHODCALLTYPE get_Italic(BOOL* italic) override { return m_font->get_Italic(italic); }
    HRESULT STDMETHODCALLTYPE put_Italic(BOOL italic) override { return m_font->put_Italic(italic); }
    HRESULT STDMETHODCALLTYPE get_Underline(BOOL* underline) override { return m_font->get_Underline(underline); }
    HRESULT STDMETHODCALLTYPE put_Underline(BOOL underline) override { return m_font->put_Underline(underline); }
    HRESULT STDMETHODCALLTYPE get_Strikethrough(BOOL* strikeOut) override
    {
        return m_font->get_Strikethrough(strikeOut);
    }
    HRESULT STDMETHODCALLTYPE put_Strikethrough(BOOL strikeOut) override
    {
        return m_font->put_Strikethrough(strikeOut);
    }
    HRESULT STDMETHODCALLTYPE get_Weight(SHORT* weight) override { return m_font->get_Weight(weight); }
    HRESULT STDMETHODCALLTYPE put_Weight(SHORT weight) override { return m_font->put_Weight(weight); }
    HRESULT STDMETHODCALLTYPE get_Charset(SHORT* charSet) override { return m_font->get_Charset(charSet); }
    HRESULT STDMETHODCALLTYPE put_Charset(SHORT charSet) override { return m_font->put_Charset(charSet); }
    HRESULT STDMETHODCALLTYPE get_hFont(HFONT* font) override { return m_font->get_hFont(font); }
    HRESULT STDMETHODCALLTYPE SetRatio(LONG logical, LONG himetric) override
    {
        return m_font->SetRatio(logical, himetric);
    }
    HRESULT STDMETHODCALLTYPE QueryTextMetrics(TEXTMETRICOLE* metrics) override
    {
        return m_font->QueryTextMetrics(metrics);
    }
    HRESULT STDMETHODCALLTYPE AddRefHfont(HFONT font) override { return m_font->AddRefHfont(font); }
    HRESULT STDMETHODCALLTYPE ReleaseHfont(HFONT font) override { return m_font->ReleaseHfont(font); }
    HRESULT STDMETHODCALLTYPE SetHdc(HDC dc) override { return m_font->SetHdc(dc); }

    HRESULT STDMETHODCALLTYPE Clone(IFont** copy) override
    {
        // Making the wrapper can throw std::bad_alloc, and no exception may pass through a COM
        // method to its caller, hence comBoundary.
        return comBoundary([&]() -> HRESULT {
            if (!copy)
                return E_POINTER;
            *copy = nullptr;
            ComPtr<IFont> platformCopy;
            RETURN_IF_FAILED(m_font->Clone(platformCopy.put()));
            *copy = makeExactOleFont(std::move(platformCopy), m_size).detach();
            return S_OK;
        });
    }

    /// By the values, as another font may be the platform's or one of these.
    HRESULT STDMETHODCALLTYPE IsEqual(IFont* other) override
    {
        // Equal fonts give S_OK and different ones S_FALSE. Both are success codes, so a caller
        // must compare with S_OK and not use SUCCEEDED.
        if (!other)
            return E_POINTER;
        Bstr name, otherName;
        CY size{}, otherSize{};
        BOOL flags[4]{}, otherFlags[4]{};
        SHORT weight = 0, otherWeight = 0, charSet = 0, otherCharSet = 0;
        const auto read = [](IFont& font, Bstr& name, CY& size, BOOL* flags, SHORT& weight, SHORT& charSet) {
            return SUCCEEDED(font.get_Name(name.put())) && SUCCEEDED(font.get_Size(&size)) &&
                   SUCCEEDED(font.get_Bold(&flags[0])) && SUCCEEDED(font.get_Italic(&flags[1])) &&
                   SUCCEEDED(font.get_Underline(&flags[2])) && SUCCEEDED(font.get_Strikethrough(&flags[3])) &&
                   SUCCEEDED(font.get_Weight(&weight)) && SUCCEEDED(font.get_Charset(&charSet));
        };
        // Reading `*this` goes through get_Size and so yields the exact size. A CY counts
        // ten-thousandths: a wrapper of 12 points holds 120000, and a bare platform font that
        // answers 11.25 holds 112500, so the two compare as different.
        if (!read(*this, name, size, flags, weight, charSet) ||
            !read(*other, otherName, otherSize, otherFlags, otherWeight, otherCharSet))
            return E_FAIL;
        // A BOOL may be true as 1 or as -1, so the flags are compared as truth values and not as
        // numbers.
        const auto isTrue = [](BOOL value) { return value != FALSE; };
        bool equal = name.str() == otherName.str() && size.int64 == otherSize.int64 && weight == otherWeight &&
                     charSet == otherCharSet;
        for (int index = 0; index < 4; ++index)
            equal = equal && isTrue(flags[index]) == isTrue(otherFlags[index]);
        return equal ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_dispatch->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return m_dispatch->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID interfaceId, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return m_dispatch->GetIDsOfNames(interfaceId, names, count, locale, ids);
    }

    /// A script reaches the size through here; every other property goes to the platform's object.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID interfaceId, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override
    {
        // Only the size is handled below. Another member id goes on with its arguments untouched,
        // and the platform object's result and error details come back as they are.
        if (member != DISPID_FONT_SIZE)
            return m_dispatch->Invoke(member, interfaceId, locale, flags, parameters, result, exception, argumentError);
        return comBoundary([&]() -> HRESULT {
            // A put is looked for before a get, so a call that carries both flags sets the size.
            if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
                if (!parameters || parameters->cArgs != 1)
                    return DISP_E_BADPARAMCOUNT;
                // The argument may come in another type, such as an integer or a double, and is
                // converted first. A script's 12.5 becomes a CY whose int64 is 125000.
                Variant size(parameters->rgvarg[0]);
                if (FAILED(size.changeType(VT_CY))) {
                    if (argumentError)
                        *argumentError = 0;
                    return DISP_E_TYPEMISMATCH;
                }
                // Through put_Size, so that the platform object and its sinks learn of the change
                // and a refusal restores the old size.
                return put_Size(size.cyVal);
            }
            // The flag is tested as a bit because script hosts often send DISPATCH_METHOD together
            // with DISPATCH_PROPERTYGET. A pure method call on the size is refused.
            if (!(flags & DISPATCH_PROPERTYGET))
                return DISP_E_MEMBERNOTFOUND;
            if (parameters && parameters->cArgs != 0)
                return DISP_E_BADPARAMCOUNT;
            // A caller that wants no value may pass no `result`; the get still succeeds.
            if (result)
                *result = Variant(m_size).detach();
            return S_OK;
        });
    }

private:
    ComPtr<IFont> m_font;
    // Another interface of the object in `m_font`, queried once by the factory and held for the
    // dispatch calls.
    ComPtr<IFontDisp> m_dispatch;
    // Authoritative for the size; the platform object may report a different one for the same
    // font.
    CY m_size;
};

} // namespace

ComPtr<IFont> makeExactOleFont(ComPtr<IFont> platformFont, CY size)
{
    // Gives null for a null font and for one without IFontDisp, so the wrapper's methods can use
    // both pointers without testing them.
    if (!platformFont)
        return nullptr;
    ComPtr<IFontDisp> dispatch;
    // The query has to come before the return statement, which moves `platformFont` away.
    if (FAILED(platformFont->QueryInterface(IID_IFontDisp, dispatch.putVoid())))
        return nullptr;
    return makeComObject<ExactOleFont>(std::move(platformFont), std::move(dispatch), size);
}

} // namespace zentyr
