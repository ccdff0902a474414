// The character format of the selection of a text being edited in place, as the host's font toolbar reads and changes
// it. Each change, but that of the font type, is applied to the selection at once; the values are read once, when the
// description is made, and are not followed afterwards: the host asks for a new description.
#pragma once

#include "interfaces/ZentyrReports.h"
#include "support/com/CSDualWrapperObject.h"
#include "support/strings/CSCharFormat.h"

#include <memory>

namespace zentyr {

/// The text that is being edited in place: it gives the format of its selection, and applies the attributes that a
/// format's mask marks to it.
class CharFormatTarget
{
public:
    virtual CSCharFormat getSelectionFormat() const = 0;
    virtual void applySelectionFormat(const CSCharFormat& format) = 0;

protected:
    ~CharFormatTarget() = default;
};

class CMCSFontDescription final : public Dual<CSDualWrapperObject, ICSFontDescription>
{
    DECLARE_CLASS(CMCSFontDescription, CSDualWrapperObject)

public:
    /// `owner` is the report document, which the description keeps alive; `target` must outlive the description.
    CMCSFontDescription(ObjectDocument* owner, CharFormatTarget& target);

    STDMETHODIMP get_faceName(BSTR* name) override;
    STDMETHODIMP put_faceName(BSTR name) override;
    STDMETHODIMP get_Mask(LONG* mask) override;
    STDMETHODIMP put_Mask(LONG mask) override;
    STDMETHODIMP get_FontType(LONG* type) override;
    STDMETHODIMP put_FontType(LONG type) override;
    STDMETHODIMP get_Effects(LONG* effects) override;
    STDMETHODIMP put_Effects(LONG effects) override;
    STDMETHODIMP get_Weight(LONG* weight) override;
    STDMETHODIMP put_Weight(LONG weight) override;
    STDMETHODIMP get_Size(LONG* size) override;
    STDMETHODIMP put_Size(LONG size) override;
    STDMETHODIMP get_PitchAndFamily(BYTE* pitchAndFamily) override;
    STDMETHODIMP put_PitchAndFamily(BYTE pitchAndFamily) override;

private:
    /// E_POINTER when the owner has no report definition.
    template <class Out, class Value>
    HRESULT give(Out* result, const Value& value) const noexcept;
    /// Stores the value and, with `applies`, hands the whole description to the selection.
    template <class Value>
    HRESULT take(Value& field, Value value, bool applies) noexcept;
    bool hasDefinition() const;

    CharFormatTarget& m_target;
    std::wstring m_faceName;
    BYTE m_pitchAndFamily = 0;
    std::int32_t m_fontType = 0;
    std::int32_t m_size = 0;
    std::int32_t m_effects = 0;
    std::int32_t m_weight = 0;
    std::int32_t m_mask = 0;
};

} // namespace zentyr
