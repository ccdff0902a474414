// "ZentyrTest.Probe": shows a script what the framework's dispatch made of its arguments.

#include "framework/ClassFactory.h"
#include "framework/ClassRegistration.h"
#include "framework/Dispatch.h"
#include "framework/Enumerator.h"
#include "framework/ErrorInfo.h"

#include "Probe.h"

using namespace zentyr;

namespace {

// The methods take by-value, by-reference and output parameters of many types, so that a script
// can see how each one fares on its way through dispatch and back.
class ProbeObject final : public ComObject<Dispatch<IProbe>, SupportsErrorInfo<IProbe>>
{
public:
    // Doubles the caller's own variable: 21 becomes 42 in the script only if dispatch passed a
    // reference and the changed value went back.
    STDMETHODIMP Twice(LONG* number) override
    {
        *number *= 2;
        return S_OK;
    }

    // Gives the VARTYPE as it arrived, without converting the value.
    STDMETHODIMP TypeGiven(VARIANT value, LONG* type) override
    {
        *type = value.vt;
        return S_OK;
    }

    // Sets an output of each kind in one call; a seed of 4 gives the number 5. The text and the
    // variant are detached, so the caller owns them and frees them.
    STDMETHODIMP Fill(short seed, short* number, BSTR* text, VARIANT_BOOL* flag, double* real, ProbeColour* colour,
                      IProbe** self, VARIANT* any) override
    {
        *number = static_cast<short>(seed + 1);
        *text = Bstr(L"text").detach();
        *flag = VARIANT_TRUE;
        *real = 1.5;
        *colour = probeGreen;
        *any = Variant(L"any").detach();
        return ComPtr<IProbe>(this).copyTo(self);
    }

    // Sets the number before it fails, with HRESULT 0x80040300, so that a caller can tell whether
    // an output survives a failed call.
    STDMETHODIMP Refuse(VARIANT_BOOL withMessage, LONG* number) override
    {
        *number = -1;
        // Without the message the caller has only the HRESULT to go by.
        if (withMessage)
            setErrorInfo({__uuidof(IProbe), L"Refused.", L"Probe"});
        return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x300);
    }

    STDMETHODIMP get_Kept(VARIANT* value) override { return m_kept.copyTo(value); }

    // Copied as it comes: a reference would be kept as a reference.
    STDMETHODIMP put_Kept(VARIANT value) override { return VariantCopy(&m_kept, &value); }

    STDMETHODIMP get__NewEnum(IUnknown** enumerator) override
    {
        // The two items differ in type, a text and then a number, so an enumeration shows both
        // order and type.
        return makeComObject<VariantEnumerator>(std::vector{Variant(L"a"), Variant(2)}).copyTo(enumerator);
    }

private:
    Variant m_kept;
};

} // namespace

STDAPI DllGetClassObject(REFCLSID classId, REFIID interfaceId, void** result)
{
    const CreatableClass classes[] = {{__uuidof(Probe), createComObject<ProbeObject>}};
    return getClassObject(classes, classId, interfaceId, result);
}

STDAPI DllRegisterServer()
{
    return registerComClass({L"ZentyrTest", L"Probe", L"1"}, GUID_NULL, __uuidof(Probe)) ? S_OK : E_FAIL;
}
