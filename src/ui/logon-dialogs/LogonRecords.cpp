/*
 * Reads and writes the values of a driver's logon records and derives the control and the label
 * that show them. Lookups walk the bags that children() gives, and the typed readers share one
 * check of the declared type and of the variant that really arrives. When a value reader fails, it
 * leaves the caller's output as it was. The label functions share the caller's set of used
 * mnemonics, so one set has to serve all labels that must not clash.
 */
#include "ui/logon-dialogs/LogonRecords.h"

#include "framework/Bstr.h"
#include "framework/Variant.h"

#include <cwctype>

namespace zentyr::ui {
namespace {

/// A search of nested bags goes no deeper than the engine nests them.
constexpr int deepestBag = 8;

// Tries the names of this bag before going into its items. Depth starts at 0 and a bag at depth 8
// is still searched, so a deep search covers at most nine levels.
HRESULT findIn(IQEProperties* bag, std::wstring_view key, ComPtr<IQEProperty>& info, bool deep, int depth)
{
    if (!bag)
        return E_INVALIDARG;
    if (IQEProperty* found = bag->find(key)) {
        info = found;
        return S_OK;
    }
    HRESULT result = DISP_E_BADINDEX;
    if (!deep || depth >= deepestBag)
        return result;
    for (std::size_t index = 0;; ++index) {
        IQEProperty* item = bag->at(index);
        if (!item)
            return result;
        // An item without a bag fails with E_INVALIDARG and the loop moves on to the next. The
        // code answered in the end is that of the last item tried, so callers should test for
        // failure and not for DISP_E_BADINDEX.
        result = findIn(item->children(), key, info, deep, depth + 1);
        if (SUCCEEDED(result))
            return result;
    }
}

HRESULT readValue(IQEProperty* record, Variant& value)
{
    if (!record)
        return E_INVALIDARG;
    return record->getValue(value);
}

/// The value of a record of value type `type`, which must come as a `variantType`.
HRESULT readTyped(IQEProperty* record, QEValueType type, VARTYPE variantType, Variant& value)
{
    if (!record || record->valueType() != type)
        return E_INVALIDARG;
    if (const HRESULT result = readValue(record, value); FAILED(result))
        return result;
    return value.type() == variantType ? S_OK : E_INVALIDARG;
}

} // namespace

HRESULT findPropertyInfo(IQEProperty* record, std::wstring_view key, ComPtr<IQEProperty>& info, bool deep)
{
    info = nullptr;
    return record ? findIn(record->children(), key, info, deep, 0) : E_INVALIDARG;
}

HRESULT getBoolValue(IQEProperty* record, VARIANT_BOOL& value)
{
    Variant read;
    if (const HRESULT result = readTyped(record, LogonValueType::boolean, VT_BOOL, read); FAILED(result))
        return result;
    value = read.boolVal;
    return S_OK;
}

HRESULT getLongValue(IQEProperty* record, std::uint32_t& value)
{
    Variant read;
    if (const HRESULT result = readTyped(record, LogonValueType::unsignedNumber, VT_UI4, read); FAILED(result))
        return result;
    value = read.ulVal;
    return S_OK;
}

HRESULT getTextValue(IQEProperty* record, std::wstring& text)
{
    Variant read;
    if (const HRESULT result = readValue(record, read); FAILED(result))
        return result;
    if (read.type() != VT_BSTR)
        if (const HRESULT result = read.changeType(VT_BSTR); FAILED(result))
            return result;
    text = bstrView(read.bstrVal);
    return S_OK;
}

HRESULT getTextListValue(IQEProperty* record, std::vector<std::wstring>& texts)
{
    Variant read;
    if (const HRESULT result = readTyped(record, LogonValueType::textList, VT_ARRAY | VT_VARIANT, read); FAILED(result))
        return result;
    // The declared type of a list is that of an ordinary string, so only the variant type, checked
    // above, tells a list from a single text.
    if (!read.parray || SafeArrayGetDim(read.parray) != 1)
        return E_INVALIDARG;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(read.parray, 1, &lower)) || FAILED(SafeArrayGetUBound(read.parray, 1, &upper)))
        return E_INVALIDARG;
    // The array may start at any lower bound. An empty one has its upper bound below its lower, so
    // nothing is appended and the answer is still S_OK.
    for (LONG index = lower; index <= upper; ++index) {
        Variant element;
        if (SUCCEEDED(SafeArrayGetElement(read.parray, &index, static_cast<VARIANT*>(&element))) &&
            element.type() == VT_BSTR)
            texts.emplace_back(bstrView(element.bstrVal));
    }
    return S_OK;
}

HRESULT setTextValue(IQEProperty* record, std::wstring_view text)
{
    return record ? record->setValue(Variant(text)) : E_INVALIDARG;
}

HRESULT setBoolValue(IQEProperty* record, VARIANT_BOOL value)
{
    if (!record || record->valueType() != LogonValueType::boolean)
        return E_INVALIDARG;
    // VARIANT_BOOL is a short, so the comparison hands Variant a real bool, and any non-zero value
    // counts as true.
    return record->setValue(Variant(value != VARIANT_FALSE));
}

LogonControlKind getUiControlType(IQEProperty* record)
{
    ComPtr<IQEProperty> kind;
    std::uint32_t code = 0;
    // A code of 0 counts as not given and falls through to the default. Any other code is cast
    // unchecked, so a caller can meet a kind that has no enumerator.
    if (SUCCEEDED(findPropertyInfo(record, LogonInfo::uiControlType, kind, false)) &&
        SUCCEEDED(getLongValue(kind.get(), code)) && code != 0)
        return static_cast<LogonControlKind>(code);
    const bool isBoolean = record && record->valueType() == LogonValueType::boolean;
    return isBoolean ? LogonControlKind::checkBox : LogonControlKind::edit;
}

std::wstring displayName(IQEProperty* record)
{
    if (!record)
        return {};
    const std::wstring_view caption = record->localizedName();
    return std::wstring(caption.empty() ? std::wstring_view(record->name()) : caption);
}

wchar_t assignMnemonic(std::wstring& text, std::set<wchar_t>& used)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const wchar_t character = text[at];
        if (character >= 0x80 || !std::iswalnum(character))
            continue;
        const auto upper = static_cast<wchar_t>(std::towupper(character));
        // The insertion fails for a form already taken: with U used, "User" becomes "U&ser" and S
        // is answered.
        if (used.insert(upper).second) {
            text.insert(at, 1, L'&');
            return upper;
        }
    }
    return L'\0';
}

std::wstring makeLogonLabel(IQEProperty* record, std::set<wchar_t>& used)
{
    if (!record)
        return {};
    const bool fromCaption = *record->localizedName() != L'\0';
    std::wstring text = displayName(record);
    // The name is tried only if the caption was the text searched, as otherwise it has just
    // failed. A caption without a free character and the name "User" give the caption followed by
    // "(&U):".
    if (!assignMnemonic(text, used) && fromCaption) {
        std::wstring name = record->name();
        if (const wchar_t mnemonic = assignMnemonic(name, used))
            text.append(L"(&").append(1, mnemonic).append(L")");
    }
    if (!text.empty())
        text.append(L":");
    return text;
}

} // namespace zentyr::ui
