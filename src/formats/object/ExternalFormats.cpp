// Exchanges borders, object formats and fonts with the repository's object model.
#include "fields/RDFieldManager.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/object/ExternalProperties.h"
#include "formats/object/RDAdornmentType.h"
#include "formats/object/RDFontColour.h"
#include "formats/object/RDReportObjectFormat.h"
#include "pages/fonts/FontManager.h"
#include "support/drawing/RotationRecord.h"
#include "support/system/Platform.h"

namespace zentyr {

namespace {

using Property = FormatPropertyId;
using Result = FormulaResultKind;

/// A condition formula and its place in the model's collection.
struct ExternalCondition
{
    // The collection's own numbering, which need not follow the order of the rows.
    LONG index;
    Property property;
    // What the formula must yield; importFormula passes it on when it creates the field.
    Result resultKind;
};

// Export and import share this table, so a changed index moves a formula in both directions. The
// index counts, not the row: dropShadow is in the last row but is item 4.
constexpr ExternalCondition borderConditions[] = {
    {0, Property::leftLineStyle, Result::lineStyle},    {1, Property::rightLineStyle, Result::lineStyle},
    {2, Property::topLineStyle, Result::lineStyle},     {3, Property::bottomLineStyle, Result::lineStyle},
    {6, Property::foreColor, Result::foregroundColour}, {5, Property::backColor, Result::foregroundColour},
    {4, Property::dropShadow, Result::boolean},
};

// The alignment formula yields an alignment. As a flag it could never compile.
constexpr ExternalCondition objectConditions[] = {
    {2, Property::splitAdornment, Result::boolean},
    {0, Property::objectVisibility, Result::boolean},
    {3, Property::horAlignment, Result::horizontalAlignment},
    {1, Property::keepObjectTogether, Result::boolean},
    {4, Property::expand, Result::boolean},
    {5, Property::toolTipText, Result::string},
    {7, Property::hyperlinkText, Result::string},
};

// Any syntax other than zentyrScript is exported as the basic one.
HRESULT exportFormula(const RDFormulaFieldDefinition& formula, IExternalConditions& collection, LONG index)
{
    ComPtr<IExternalFormula> external;
    RETURN_IF_FAILED(external.createInstance(ExternalClass::formula, externalClassContext));
    RETURN_IF_FAILED(external->put_Text(Bstr(formula.getText()).get()));
    const bool isScript = formula.getSyntax() == FormulaSyntax::zentyrScript;
    RETURN_IF_FAILED(external->put_Syntax(isScript ? externalScriptSyntax : externalBasicSyntax));
    return collection.put_Item(index, external.get());
}

// Writes the formulas that the format has. A property without one is passed over, and nothing is
// cleared at its place in the collection.
template <class External>
HRESULT exportConditions(const RDFormatOptionsBase& format, std::span<const ExternalCondition> rows, IUnknown* target)
{
    ComPtr<External> external;
    RETURN_IF_FAILED(queryExternal(target, external));
    for (const ExternalCondition& row : rows) {
        const RDFormulaFieldDefinition* formula = format.getConditionFormula(row.property);
        if (!formula || formula->getText().empty())
            continue;

        ComPtr<IExternalConditions> collection;
        // A collection that the object already has is filled, not replaced. A new one is made at
        // the first formula to be written, so an object without formulas gets none.
        RETURN_IF_FAILED(external->get_Conditions(collection.put()));
        if (!collection) {
            RETURN_IF_FAILED(collection.createInstance(ExternalClass::conditions, externalClassContext));
            RETURN_IF_FAILED(external->put_Conditions(collection.get()));
        }
        RETURN_IF_FAILED(exportFormula(*formula, *collection, row.index));
    }
    return S_OK;
}

// A place that holds no formula, or one with empty text, counts as success and leaves the format's
// own condition as it was.
HRESULT importFormula(RDFormatOptionsBase& format, const ExternalCondition& row, IExternalConditions& collection,
                      RDFieldManager& fields)
{
    ComPtr<IUnknown> item;
    RETURN_IF_FAILED(collection.get_Item(row.index, item.put()));
    const auto external = item.as<IExternalFormula>();
    if (!external)
        return S_OK;

    std::wstring text;
    RETURN_IF_FAILED(getExternal(external, &IExternalFormula::get_Text, text));
    if (text.empty())
        return S_OK;
    // Any value other than the basic one is read as zentyrScript.
    LONG syntax = externalScriptSyntax;
    RETURN_IF_FAILED(external->get_Syntax(&syntax));

    // The field is created after all reads from the model have succeeded, so a failed read leaves
    // no empty formula behind. The field manager creates it, and the format is given a pointer to
    // it.
    RDFormulaFieldDefinition& formula = fields.addFormulaField(
        L"", {.kind = FormulaKind::formatting, .resultKind = row.resultKind, .property = row.property});
    formula.setText(std::move(text),
                    syntax == externalBasicSyntax ? FormulaSyntax::dedudOvovoz : FormulaSyntax::zentyrScript);
    format.setConditionFormula(&formula, row.property);
    return S_OK;
}

// withoutFields is the result when the object has a collection of conditions but there is no field
// manager to create formulas in. An object without a collection succeeds either way.
template <class External>
HRESULT importConditions(RDFormatOptionsBase& format, std::span<const ExternalCondition> rows, IUnknown* source,
                         RDFieldManager* fields, HRESULT withoutFields)
{
    ComPtr<External> external;
    RETURN_IF_FAILED(queryExternal(source, external));
    ComPtr<IExternalConditions> collection;
    RETURN_IF_FAILED(external->get_Conditions(collection.put()));
    if (!collection)
        return S_OK;
    if (!fields)
        return withoutFields;

    // Stops at the first failure; the formulas imported before it stay.
    for (const ExternalCondition& row : rows)
        RETURN_IF_FAILED(importFormula(format, row, *collection, *fields));
    return S_OK;
}

// Ties a style member to its getter and putter, so that one loop serves all four edges in each
// direction.
struct ExternalEdge
{
    LineStyle RDAdornmentTypeInstance::* style;
    ExternalGetter<IExternalBorder, LONG> get;
    HRESULT (STDMETHODCALLTYPE IExternalBorder::*put)(LONG);
};

using Border = RDAdornmentTypeInstance;
// The three entries of a row must name the same edge, or a style would change sides on its way
// through the model.
constexpr ExternalEdge edges[] = {
    {&Border::leftLineStyle, &IExternalBorder::get_LeftLineStyle, &IExternalBorder::put_LeftLineStyle},
    {&Border::rightLineStyle, &IExternalBorder::get_RightLineStyle, &IExternalBorder::put_RightLineStyle},
    {&Border::topLineStyle, &IExternalBorder::get_TopLineStyle, &IExternalBorder::put_TopLineStyle},
    {&Border::bottomLineStyle, &IExternalBorder::get_BottomLineStyle, &IExternalBorder::put_BottomLineStyle},
};

// The model knows three directions. Any angle other than the two vertical ones is exported as
// upright and so does not survive a round trip.
ExternalRotation toExternalRotation(std::uint16_t degrees)
{
    if (degrees == RotationRecord::upwards)
        return externalUpwards;
    return degrees == RotationRecord::downwards ? externalDownwards : externalUpright;
}

// An unknown value is read as 0 degrees and is no error.
std::uint16_t fromExternalRotation(LONG rotation)
{
    if (rotation == externalUpwards)
        return RotationRecord::upwards;
    return rotation == externalDownwards ? RotationRecord::downwards : 0;
}

// On failure the format may be partly filled, as the face name is written directly into it. The
// caller must then drop it.
HRESULT readExternalFont(const ComPtr<IExternalFont>& font, CSCharFormat& format)
{
    // A CY is an integer in ten-thousandths: 12 points arrive as 120000 and become 240 twips.
    CY size{};
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    RETURN_IF_FAILED(getExternal(font, &IExternalFont::get_Name, format.faceName));
    RETURN_IF_FAILED(font->get_Size(&size));
    RETURN_IF_FAILED(getExternal(font, &IExternalFont::get_Italic, italic));
    RETURN_IF_FAILED(getExternal(font, &IExternalFont::get_Underline, underline));
    RETURN_IF_FAILED(getExternal(font, &IExternalFont::get_StrikeOut, strikeOut));
    RETURN_IF_FAILED(getExternal(font, &IExternalFont::get_Weight, format.weight));

    // Marks all attributes as given, so that the imported font describes itself in full before the
    // caller merges in what it keeps.
    format.mask = CSCharFormat::completeMask;
    format.size = currencyPointsToTwips(size);
    format.effects = toCharEffects({.italic = italic, .underline = underline, .strikeOut = strikeOut});
    return S_OK;
}

} // namespace

// Stops at the first property that the model refuses; those written before it stay changed. The
// import below works in the same way on this border.
HRESULT RDAdornmentTypeInstance::exportToExternal(IUnknown* border) const
{
    ComPtr<IExternalBorder> external;
    RETURN_IF_FAILED(queryExternal(border, external));
    for (const ExternalEdge& edge : edges)
        RETURN_IF_FAILED((external.get()->*edge.put)(withinExternalRange(static_cast<LONG>(this->*edge.style))));
    RETURN_IF_FAILED(external->put_TightHorizontal(toExternalFlag(tightHorizontal)));
    RETURN_IF_FAILED(external->put_DropShadow(toExternalFlag(dropShadow)));
    RETURN_IF_FAILED(external->put_BorderColour(static_cast<LONG>(borderColour)));
    return external->put_BackColour(static_cast<LONG>(backColour));
}

HRESULT RDAdornmentTypeInstance::importFromExternal(IUnknown* border)
{
    ComPtr<IExternalBorder> external;
    RETURN_IF_FAILED(queryExternal(border, external));
    for (const ExternalEdge& edge : edges) {
        // The number from the model goes directly into the member and is then brought into range,
        // because it need not be a valid style.
        RETURN_IF_FAILED(getExternal(external, edge.get, this->*edge.style));
        this->*edge.style = withinExternalRange(this->*edge.style);
    }
    RETURN_IF_FAILED(getExternal(external, &IExternalBorder::get_TightHorizontal, tightHorizontal));
    RETURN_IF_FAILED(getExternal(external, &IExternalBorder::get_DropShadow, dropShadow));
    RETURN_IF_FAILED(getExternal(external, &IExternalBorder::get_BorderColour, borderColour));
    return getExternal(external, &IExternalBorder::get_BackColour, backColour);
}

// Writes the fixed values first, then the formulas that can override them.
HRESULT RDAdornmentType::exportToExternal(IUnknown* border) const
{
    if (!border)
        return E_POINTER;
    RETURN_IF_FAILED(RDAdornmentTypeInstance::exportToExternal(border));
    return exportConditions<IExternalBorder>(*this, borderConditions, border);
}

HRESULT RDAdornmentType::importFromExternalWithFormulas(IUnknown* border, RDFieldManager* fields)
{
    if (!border)
        return E_POINTER;
    RETURN_IF_FAILED(importFromExternal(border));
    // Without a field manager the formulas are left out and the import still succeeds. The object
    // format's import fails in that case.
    return importConditions<IExternalBorder>(*this, borderConditions, border, fields, S_OK);
}

HRESULT RDReportObjectFormatInstance::exportToExternal(IUnknown* objectFormat) const
{
    ComPtr<IExternalObjectFormat> external;
    RETURN_IF_FAILED(queryExternal(objectFormat, external, E_OUTOFMEMORY));
    // Not every kind of object takes every alignment.
    if (FAILED(external->put_HorizontalAlignment(toExternalAlignment(horizontalAlignment))))
        RETURN_IF_FAILED(external->put_HorizontalAlignment(toExternalAlignment(HorizontalAlignment::byValueType)));
    RETURN_IF_FAILED(external->put_ToolTipText(Bstr(toolTipText).get()));
    // The model stores the opposite: a visible object has Suppress false. The import turns it
    // round again.
    RETURN_IF_FAILED(external->put_Suppress(toExternalFlag(!visible)));
    RETURN_IF_FAILED(external->put_KeepTogether(toExternalFlag(keepTogether)));
    RETURN_IF_FAILED(external->put_SplitBorder(toExternalFlag(splitBorder)));
    RETURN_IF_FAILED(external->put_CanGrow(toExternalFlag(canGrow)));
    RETURN_IF_FAILED(external->put_CssClass(Bstr(cssClass).get()));
    RETURN_IF_FAILED(external->put_HyperlinkText(Bstr(hyperlinkText).get()));
    RETURN_IF_FAILED(external->put_HyperlinkType(static_cast<LONG>(hyperlinkType)));
    return external->put_Rotation(toExternalRotation(rotation));
}

// Members are set as they are read, so a failure leaves those read before it changed.
HRESULT RDReportObjectFormatInstance::importFromExternal(IUnknown* objectFormat)
{
    using External = IExternalObjectFormat;
    ComPtr<External> external;
    RETURN_IF_FAILED(queryExternal(objectFormat, external, E_OUTOFMEMORY));

    RETURN_IF_FAILED(getExternal(external, &External::get_HorizontalAlignment, horizontalAlignment));
    horizontalAlignment = withinExternalRange(horizontalAlignment);
    RETURN_IF_FAILED(getExternal(external, &External::get_ToolTipText, toolTipText));
    RETURN_IF_FAILED(getExternal(external, &External::get_CanGrow, canGrow));
    RETURN_IF_FAILED(getExternal(external, &External::get_KeepTogether, keepTogether));
    // Read into a local of its own because the flag must be inverted before it reaches the member.
    VARIANT_BOOL suppress = VARIANT_FALSE;
    RETURN_IF_FAILED(external->get_Suppress(&suppress));
    visible = suppress == VARIANT_FALSE;
    RETURN_IF_FAILED(getExternal(external, &External::get_SplitBorder, splitBorder));
    RETURN_IF_FAILED(getExternal(external, &External::get_CssClass, cssClass));

    // An empty link in the model does not clear the present one: the member is overwritten only by
    // a text that is not empty.
    std::wstring target;
    RETURN_IF_FAILED(getExternal(external, &External::get_HyperlinkText, target));
    if (!target.empty())
        hyperlinkText = std::move(target);
    // Goes through a local because the type is set by setHyperlinkType and not by writing the
    // member.
    HyperlinkType type = HyperlinkType::none;
    RETURN_IF_FAILED(getExternal(external, &External::get_HyperlinkType, type));
    setHyperlinkType(type);

    LONG turn = externalUpright;
    RETURN_IF_FAILED(external->get_Rotation(&turn));
    rotation = fromExternalRotation(turn);
    return S_OK;
}

HRESULT RDReportObjectFormat::exportToExternal(IUnknown* objectFormat) const
{
    RETURN_IF_FAILED(RDReportObjectFormatInstance::exportToExternal(objectFormat));
    return exportConditions<IExternalObjectFormat>(*this, objectConditions, objectFormat);
}

HRESULT RDReportObjectFormat::importFromExternalWithFormulas(IUnknown* objectFormat, RDFieldManager* fields)
{
    RETURN_IF_FAILED(importFromExternal(objectFormat));
    // Formulas without a field manager give E_POINTER, but the fixed values have been imported by
    // then.
    return importConditions<IExternalObjectFormat>(*this, objectConditions, objectFormat, fields, E_POINTER);
}

HRESULT RDFontColourInstance::exportToExternal(IUnknown* target) const
{
    ComPtr<IExternalFontColour> external;
    RETURN_IF_FAILED(queryExternal(target, external));
    // Checked before the first write, so a missing font leaves the model's object as it was.
    if (!m_font)
        return E_FAIL;

    ComPtr<IExternalFont> font;
    RETURN_IF_FAILED(font.createInstance(ExternalClass::font, externalClassContext));
    // The new font is handed over before its properties are written below, so a later failure
    // leaves the object with a font that is partly filled.
    RETURN_IF_FAILED(external->put_Font(font.get()));
    RETURN_IF_FAILED(external->put_Colour(static_cast<LONG>(colour)));

    const FontStyle& style = m_font->style();
    RETURN_IF_FAILED(font->put_Name(Bstr(m_font->getFaceName()).get()));
    // The reverse of the import's conversion: 240 twips become 12 points, held as 120000.
    RETURN_IF_FAILED(font->put_Size(twipsToCurrencyPoints(style.size)));
    RETURN_IF_FAILED(font->put_Italic(toExternalFlag(style.italic)));
    RETURN_IF_FAILED(font->put_Underline(toExternalFlag(style.underline)));
    RETURN_IF_FAILED(font->put_StrikeOut(toExternalFlag(style.strikeOut)));
    RETURN_IF_FAILED(font->put_Weight(style.weight));
    // The character set is not taken from the font, and the import does not read it.
    return font->put_CharSet(DEFAULT_CHARSET);
}

// Takes over the model's font except for the attributes in keepMask, which stay as they are now,
// and its colour unless keepColour is set.
HRESULT RDFontColourInstance::importFromExternal(IUnknown* target, FontManager* fonts, std::uint32_t keepMask,
                                                 bool keepColour)
{
    ComPtr<IExternalFontColour> external;
    // Without a font manager the query gets a null target. It must then fail, because the code
    // below uses both external and fonts unchecked.
    RETURN_IF_FAILED(queryExternal(fonts ? target : nullptr, external));
    ComPtr<IExternalFont> font;
    RETURN_IF_FAILED(external->get_Font(font.put()));
    if (!font)
        return E_FAIL;

    CSCharFormat format;
    RETURN_IF_FAILED(readExternalFont(font, format));
    // The present format is cut down to the attributes to be kept and laid over the imported one.
    // With the size alone in keepMask, the result has the imported face and the present size; with
    // a mask of 0 it is the imported font unchanged.
    CSCharFormat kept = getCharFormat();
    kept.mask &= keepMask;
    format.mergeFrom(kept);

    // Until here the present font is untouched, so every failure above leaves it in place.
    LogicalFont* imported = fonts->getFontForCharFormat(format);
    if (!imported)
        return E_FAIL;
    setFont(imported);
    // The colour is read last. A failure here is returned with the new font already set.
    return keepColour ? S_OK : getExternal(external, &IExternalFontColour::get_Colour, colour);
}

} // namespace zentyr
