/*
 * Copies the character format of a text selection into fields, then lets a host read and change it
 * one property at a time. The getters pass through give and the setters through take, which share
 * the automation frame and the check for a report definition. A setter that applies its value
 * sends the whole stored format back to the target together with the stored mask, which marks the
 * attributes that the selection is to take on.
 */
#include "automation/text/CMCSFontDescription.h"

#include "document/RDReportDocument.h"

namespace zentyr {

CMCSFontDescription::CMCSFontDescription(ObjectDocument* owner, CharFormatTarget& target)
    : Dual(owner), m_target(target)
{
    // The font type is not copied from the selection: m_fontType stays 0 until the host puts one.
    const CSCharFormat format = target.getSelectionFormat();
    m_faceName = format.faceName;
    m_pitchAndFamily = static_cast<BYTE>(format.pitchAndFamily);
    m_size = format.size;
    m_effects = static_cast<std::int32_t>(format.effects);
    m_weight = format.weight;
    m_mask = static_cast<std::int32_t>(format.mask);
}

// Asked again on each property call. A missing document, or one that is no report document, counts
// as having no definition.
bool CMCSFontDescription::hasDefinition() const
{
    const auto* document = dynamic_cast<const RDReportDocument*>(getDocument());
    return document && document->getReportDefinition();
}

template <class Out, class Value>
HRESULT CMCSFontDescription::give(Out* result, const Value& value) const noexcept
{
    return call(result, [&]() -> HRESULT { return hasDefinition() ? returnValue(value, result) : E_POINTER; });
}

template <class Value>
HRESULT CMCSFontDescription::take(Value& field, Value value, bool applies) noexcept
{
    return call([&]() -> HRESULT {
        if (!hasDefinition())
            return E_POINTER;
        // Stored before the format is built, so that the new value is part of it: after a put of
        // 240 as the size, .size is 240 beside the face, effects and weight stored earlier.
        field = std::move(value);
        if (applies) {
            m_target.applySelectionFormat({.mask = static_cast<std::uint32_t>(m_mask),
                                           .faceName = m_faceName,
                                           .pitchAndFamily = m_pitchAndFamily,
                                           .size = m_size,
                                           .effects = static_cast<std::uint32_t>(m_effects),
                                           .weight = m_weight});
        }
        return S_OK;
    });
}

HRESULT CMCSFontDescription::get_faceName(BSTR* name)
{
    return give(name, std::wstring_view(m_faceName));
}

HRESULT CMCSFontDescription::put_faceName(BSTR name)
{
    // A null BSTR stands for the empty string.
    return take(m_faceName, std::wstring(name ? name : L""), true);
}

HRESULT CMCSFontDescription::get_Mask(LONG* mask)
{
    return give(mask, m_mask);
}

HRESULT CMCSFontDescription::put_Mask(LONG mask)
{
    // The braces turn the LONG into the field's own type, since take deduces one Value from both
    // arguments. Putting a mask also sends the stored values again, now under the new mask.
    return take(m_mask, std::int32_t{mask}, true);
}

HRESULT CMCSFontDescription::get_FontType(LONG* type)
{
    return give(type, m_fontType);
}

HRESULT CMCSFontDescription::put_FontType(LONG type)
{
    // Kept for the host alone.
    return take(m_fontType, std::int32_t{type}, false);
}

HRESULT CMCSFontDescription::get_Effects(LONG* effects)
{
    return give(effects, m_effects);
}

HRESULT CMCSFontDescription::put_Effects(LONG effects)
{
    return take(m_effects, std::int32_t{effects}, true);
}

HRESULT CMCSFontDescription::get_Weight(LONG* weight)
{
    return give(weight, m_weight);
}

HRESULT CMCSFontDescription::put_Weight(LONG weight)
{
    return take(m_weight, std::int32_t{weight}, true);
}

HRESULT CMCSFontDescription::get_Size(LONG* size)
{
    return give(size, m_size);
}

HRESULT CMCSFontDescription::put_Size(LONG size)
{
    return take(m_size, std::int32_t{size}, true);
}

HRESULT CMCSFontDescription::get_PitchAndFamily(BYTE* pitchAndFamily)
{
    return give(pitchAndFamily, m_pitchAndFamily);
}

HRESULT CMCSFontDescription::put_PitchAndFamily(BYTE pitchAndFamily)
{
    return take(m_pitchAndFamily, pitchAndFamily, true);
}

} // namespace zentyr
