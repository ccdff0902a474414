/*
 * Lets an automation host read and change the text, font, colour and paragraph layout of an
 * RDTextObject. Reads go straight to the object through read or call. Writes run as callbacks of
 * setProperty, through changeText or, where the rule differs, directly. A validate callback often
 * converts the host's value into a local that the apply callback then uses, so validation has to
 * run first. A font change can also start in the OLE font object that the proxy holds; it then
 * reaches the text through fontObjectChanged, without setProperty.
 */
#include "automation/objects/RDTextObjectProxy.h"

#include "automation/AutomationMessages.h"
#include "support/com/EnumArgument.h"
#include "automation/arguments/LineSpacingArgument.h"
#include "document/RDReportDocument.h"
#include "formats/ConditionFormulaTypes.h"
#include "formats/object/RDReportObjectFormat.h"
#include "model/RDReportDefinition.h"
#include "model/changes/ObjectChanges.h"
#include "pages/fonts/FontManager.h"
#include "pages/fonts/LogicalFont.h"
#include "support/com/VariantArguments.h"

#include <olectl.h>

#include <cmath>

namespace zentyr {
namespace {

// The setters pass these ids to setProperty in their rule, to say which member is being changed.
enum TextMember : DISPID {
    textColorId = 117,
    fontId = 118,
    horAlignmentId = 120,
    suppressIfDuplicatedId = 123,
    maxNumberOfLinesId = 156,
    setTextId = 236,
    characterSpacingId = 499,
    setLineSpacingId = 503,
    // The base of a run of ids: putIndent adds the numeric value of the IndentKind, so a kind of
    // value 1 is reported as 505. The numbering of the kinds must therefore match the ids of the
    // indent members.
    firstIndentId = 504,
};

/// What a text offers of the object-format formulas: not the alignment of a paragraph, nor the class of a page.
constexpr ConditionFormulaType refusedConditionTypes[] = {static_cast<ConditionFormulaType>(63),
                                                          static_cast<ConditionFormulaType>(66),
                                                          static_cast<ConditionFormulaType>(68)};

// Accepts a formula type as a number or as a name and refuses the three types above with
// E_INVALIDARG. Other numbers pass, even ones that the enumeration lacks, and go on to the base:
// 63 is refused here, 64 is not. A name that cannot be resolved returns the lookup's own error,
// and a variant of another kind gives DISP_E_TYPEMISMATCH.
HRESULT checkConditionType(const VARIANT& given)
{
    ConditionFormulaType type{};
    if (isIntegerVariant(given))
        type = static_cast<ConditionFormulaType>(getIntegerFromVariant(given));
    else if (isStringVariant(given))
        RETURN_IF_FAILED(conditionFormulaTypeFromName(getStringFromVariant(given), type));
    else
        return DISP_E_TYPEMISMATCH;
    return std::ranges::find(refusedConditionTypes, type) != std::end(refusedConditionTypes) ? E_INVALIDARG : S_OK;
}

// The change record lives on the stack and is passed by address, so it is valid only until
// updateViews returns.
void announceFormat(RDTextObject& text)
{
    RDObjectFormatChange record(text, false);
    text.getReportDefinition()->updateViews(ViewHint::objectFormat, &record);
}

} // namespace

RDTextObjectProxy::RDTextObjectProxy(RDTextObject& text) : RDTextualObjectProxy(text) {}

IUnknown* RDTextObjectProxy::findInterface(REFIID interfaceId)
{
    // The editing interfaces are asked first, so they win if the base answers the same id.
    if (IUnknown* found = m_editing.findInterface(interfaceId))
        return found;
    return RDTextualObjectProxy::findInterface(interfaceId);
}

// Runs as the callback of m_font when the held font object reports a change. It goes round
// setProperty, so it has to announce the change and mark the report as modified itself.
HRESULT RDTextObjectProxy::fontObjectChanged() const
{
    // The font object can outlive the text it was handed out for, so the target is checked before
    // anything is read from it.
    RDTextObject* text = target();
    if (!text || !m_font.get())
        return E_POINTER;
    ComPtr<IFont> oleFont;
    RETURN_IF_FAILED(m_font.get()->QueryInterface(IID_IFont, oleFont.putVoid()));
    FontManager* fonts = text->getReportDefinition()->getFontManager();
    LogicalFont* logical = fonts ? fonts->getFontForOleFont(*oleFont) : nullptr;
    if (!logical)
        return E_OUTOFMEMORY;
    // A font that the text refuses ends the call here, before any view is told and before the
    // report is marked.
    const HRESULT set = AutomationResult(text->setFont(*logical)).toHResult(__uuidof(ITextObject));
    if (FAILED(set))
        return set;
    announceFormat(*text);
    text->getReportDefinition()->setModified();
    return S_OK;
}

HRESULT RDTextObjectProxy::changeText(DISPID member, EditPermission permission, EditGate gate,
                                      const std::function<AutomationResult()>& validate,
                                      const std::function<AutomationResult()>& apply) const noexcept
{
    // The history, the views and the modified mark hear of it even while the section is being formatted.
    const SetterRule rule{member, permission, gate, HistoryEntry::afterChange, WhileFormatting::recorded};
    // The callbacks hold references to the arguments and to this proxy, so they may run only
    // during this call. No isUnchanged is given, so writing the present value again is not singled
    // out here.
    return setProperty(rule, {.validate = validate, .apply = apply, .announce = [&] { announceFormat(*target()); }});
}

HRESULT RDTextObjectProxy::get_ConditionFormula(VARIANT formulaType, BSTR* text)
{
    if (const HRESULT checked = checkConditionType(formulaType); FAILED(checked)) {
        return call(text, [&] { return checked; });
    }
    return RDReportObjectProxy::get_ConditionFormula(formulaType, text);
}

HRESULT RDTextObjectProxy::put_ConditionFormula(VARIANT formulaType, BSTR text)
{
    // A proxy whose object is gone answers E_POINTER even when the formula type is wrong as well;
    // the type's error is given only for a live object.
    if (const HRESULT checked = checkConditionType(formulaType); FAILED(checked))
        return call([&] { return target() ? checked : E_POINTER; });
    return RDReportObjectProxy::put_ConditionFormula(formulaType, text);
}

// Colour and font

HRESULT RDTextObjectProxy::get_TextColor(OLE_COLOR* colour)
{
    // A text that reports no colour reads as black.
    return read(colour, [](RDTextObject& text) { return text.getTextColour().value_or(RGB(0, 0, 0)); });
}

HRESULT RDTextObjectProxy::put_TextColor(OLE_COLOR colour)
{
    // Filled by the validate step and read by the apply step. OleTranslateColor turns a system
    // colour such as 0x80000005, the window background, into the RGB value it has now, so the text
    // keeps that value when the system colours change later.
    COLORREF translated = 0;
    return changeText(
        textColorId, EditPermission::designOrFormatting, EditGate::afterChecks,
        [&]() -> AutomationResult { return OleTranslateColor(colour, nullptr, &translated); },
        [&]() -> AutomationResult {
            target()->setTextColour(translated);
            return S_OK;
        });
}

HRESULT RDTextObjectProxy::get_Font(IFontDisp** font)
{
    return call(font, [&]() -> HRESULT {
        // The callback below dereferences the target, so a missing one has to be caught first.
        if (!target())
            return E_POINTER;
        return m_font.provide([&] { return target()->getFont(); }, font);
    });
}

HRESULT RDTextObjectProxy::putref_Font(IFontDisp* font)
{
    // Set by the validate step, which thereby also proves that the host's object is an OLE font;
    // the apply step dereferences it unchecked.
    ComPtr<IFont> oleFont;
    return changeText(
        fontId, EditPermission::designOrFormatting, EditGate::afterChecks,
        [&]() -> AutomationResult {
            if (!font)
                return E_POINTER;
            return font->QueryInterface(IID_IFont, oleFont.putVoid());
        },
        [&]() -> AutomationResult {
            FontManager* fonts = target()->getReportDefinition()->getFontManager();
            LogicalFont* logical = fonts ? fonts->getFontForOleFont(*oleFont) : nullptr;
            if (!logical)
                return E_OUTOFMEMORY;
            // The logical font is found before the new font object is attached, so a failed lookup
            // leaves the proxy with its former font object.
            RETURN_IF_FAILED(m_font.attach(font));
            return target()->setFont(*logical);
        });
}

// The text and its paragraphs

HRESULT RDTextObjectProxy::get_Text(BSTR* text)
{
    return read(text, [](RDTextObject& object) { return object.getText(); });
}

HRESULT RDTextObjectProxy::SetText(BSTR text)
{
    return changeText(setTextId, EditPermission::designOrFormatting, EditGate::none, {}, [&]() -> AutomationResult {
        // Removing from the end keeps the remaining indexes valid: with three elements the calls
        // are for 2, 1 and 0. The count is unsigned, so the loop tests it before subtracting.
        RDTextObject& object = *target();
        // The fields that the text showed go first, the last of them first.
        for (std::size_t count = object.getFieldElementCount(); count > 0; --count)
            object.removeFieldElement(count - 1);
        // By COM convention a null BSTR is an empty string, so it clears the text.
        return object.setText(text ? text : L"");
    });
}

HRESULT RDTextObjectProxy::get_HorAlignment(ZTAlignment* alignment)
{
    return read(alignment,
                [](RDTextObject& text) { return text.getHorAlignment().value_or(HorizontalAlignment::left); });
}

HRESULT RDTextObjectProxy::put_HorAlignment(ZTAlignment given)
{
    // Held as an integer, since the host can pass a number that no enumerator has. The validate
    // step may rewrite it, and the apply step casts the rewritten value.
    std::int32_t alignment = enumArgument(given);
    return changeText(
        horAlignmentId, EditPermission::designOrFormatting, EditGate::afterChecks,
        [&]() -> AutomationResult {
            // A text has no alignment by value type: it lies to the left.
            if (alignment == static_cast<std::int32_t>(HorizontalAlignment::byValueType))
                alignment = static_cast<std::int32_t>(HorizontalAlignment::left);
            // The test takes the values from left to justified to be contiguous; an alignment
            // added outside that range would be refused.
            const bool known = alignment >= static_cast<std::int32_t>(HorizontalAlignment::left) &&
                               alignment <= static_cast<std::int32_t>(HorizontalAlignment::justified);
            return known ? S_OK : AutomationResult(AutomationText::invalidAlignmentType);
        },
        [&]() -> AutomationResult { return target()->setHorAlignment(static_cast<HorizontalAlignment>(alignment)); });
}

HRESULT RDTextObjectProxy::get_SuppressIfDuplicated(VARIANT_BOOL* suppress)
{
    return read(suppress, &RDTextObject::getSuppressIfDuplicated);
}

HRESULT RDTextObjectProxy::put_SuppressIfDuplicated(VARIANT_BOOL suppress)
{
    // Any value but zero counts as true, so a host that passes 1 gets the same result as one that
    // passes VARIANT_TRUE, which is -1.
    const bool wanted = suppress != VARIANT_FALSE;
    // The rule differs from that of changeText only in what happens while the section is being
    // formatted, and the setter can tell an unchanged value, so it calls setProperty itself.
    constexpr SetterRule rule{suppressIfDuplicatedId, EditPermission::designOrFormatting, EditGate::afterChecks,
                              HistoryEntry::afterChange, WhileFormatting::historyOnly};
    return setProperty(rule, {
                                 .isUnchanged = [&] { return target()->getSuppressIfDuplicated() == wanted; },
                                 .apply = [&]() -> AutomationResult {
                                     target()->setSuppressIfDuplicated(wanted);
                                     return S_OK;
                                 },
                                 .announce = [&] { announceFormat(*target()); },
                             });
}

HRESULT RDTextObjectProxy::get_MaxNumberOfLines(short* lines)
{
    return read(lines, &RDTextObject::getMaxNumberOfLines);
}

HRESULT RDTextObjectProxy::put_MaxNumberOfLines(short lines)
{
    constexpr SetterRule rule{maxNumberOfLinesId, EditPermission::designOrFormatting, EditGate::afterChecks,
                              HistoryEntry::afterChange, WhileFormatting::unrecorded};
    // Negative counts have to be refused before the cast, which would turn -1 into 65535. The
    // values from 0 to 32767 pass through it unchanged.
    return setProperty(rule, {
                                 .validate = [&]() -> AutomationResult { return lines < 0 ? E_INVALIDARG : S_OK; },
                                 .apply = [&]() -> AutomationResult {
                                     target()->setMaxNumberOfLines(static_cast<std::uint16_t>(lines));
                                     return S_OK;
                                 },
                                 .announce = [&] { announceFormat(*target()); },
                             });
}

HRESULT RDTextObjectProxy::get_CharacterSpacing(LONG* spacing)
{
    return read(spacing, [](RDTextObject& text) { return text.getCharacterSpacing().value_or(0); });
}

HRESULT RDTextObjectProxy::put_CharacterSpacing(LONG spacing)
{
    // There is no validate step: the value goes to the object as given, and the object's result is
    // the answer. Unlike colour and font, this member asks for the design permission.
    return changeText(characterSpacingId, EditPermission::design, EditGate::afterChecks, {},
                      [&]() -> AutomationResult { return target()->setCharacterSpacing(spacing); });
}

HRESULT RDTextObjectProxy::get_LineSpacing(double* spacing)
{
    return read(spacing, [](RDTextObject& text) {
        // An exact spacing is returned as stored, while another type is returned as a number of
        // lines. A stored value of one and a half times singleLineSpacing reads as 1.5; converting
        // to double first keeps the fraction. A host needs get_LineSpacingType to know which of
        // the two it got.
        const LineSpacing stored = text.getLineSpacing().value_or(LineSpacing{});
        return stored.type == LineSpacingType::exact ? double(stored.value) : double(stored.value) / singleLineSpacing;
    });
}

HRESULT RDTextObjectProxy::get_LineSpacingType(ZTLineSpacingType* type)
{
    return read(type, [](RDTextObject& text) { return text.getLineSpacing().value_or(LineSpacing{}).type; });
}

HRESULT RDTextObjectProxy::SetLineSpacing(double spacing, ZTLineSpacingType given)
{
    const std::int32_t type = enumArgument(given);
    // The validate step converts the number and type into this value, and the apply step stores
    // it, so nothing reaches the text if the conversion fails.
    LineSpacing wanted;
    return changeText(
        setLineSpacingId, EditPermission::design, EditGate::none,
        [&]() -> AutomationResult { return lineSpacingFromHost(spacing, type, wanted); },
        [&]() -> AutomationResult { return target()->setLineSpacing(wanted); });
}

HRESULT RDTextObjectProxy::getIndent(IndentKind kind, LONG* indent) const noexcept
{
    return read(indent, [&](RDTextObject& text) { return text.getIndent(kind).value_or(0); });
}

HRESULT RDTextObjectProxy::putIndent(IndentKind kind, LONG indent) const noexcept
{
    return changeText(
        firstIndentId + static_cast<DISPID>(kind), EditPermission::design, EditGate::afterChecks,
        [&]() -> AutomationResult {
            const RDTextObject& text = *target();
            // A turned text is indented along its height.
            const Twips room = text.getObjectFormat().rotation != 0 ? text.getHeight() : text.getWidth();
            return indent < 0 || indent > room ? E_INVALIDARG : S_OK;
        },
        [&]() -> AutomationResult { return target()->setIndent(kind, indent); });
}

HRESULT RDTextObjectProxy::get_FieldElements(IDispatch** elements)
{
    return call(elements, [] { return E_NOTIMPL; });
}

} // namespace zentyr
