// The formulas that are generated from a field object's highlighting rules, for its border or for its font and colour.
//
// The format owns this. The formulas run after the format's own, so their DefaultAttribute is what those left. They are
// neither stored nor copied with the format: the object generates them again, and lends them to its run-time copies.
#pragma once

#include "fields/FieldUse.h"
#include "formats/GeneratedFormulaText.h"
#include "support/Status.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zentyr {

class FieldCollector;

/// The values of both are stored in report files.
enum class HighlightBorder : std::int32_t {
    unchanged,
    none,
    singleBox,
    doubleBox,
    singleUnderline,
    doubleUnderline,
    singleOverline,
    doubleOverline,
    singleBoxDoubleUnderline,
};

enum class HighlightFontStyle : std::int32_t { unchanged, regular, italic, bold, boldItalic };

/// One highlighting item, as far as the formats care.
struct HighlightingRule
{
    std::wstring condition; ///< From buildConditionText.
    HighlightBorder border = HighlightBorder::unchanged;
    COLORREF backColour = defaultColourFlag;
    COLORREF fontColour = defaultColourFlag;
    HighlightFontStyle fontStyle = HighlightFontStyle::unchanged;
};

/// What the formulas are generated from and for. Of several rules that hold, the first decides.
struct HighlightingSource
{
    RDFieldManager& fields;
    std::span<const HighlightingRule> rules;
    CSObject* owner = nullptr;
    RDFieldDefinition* shownField = nullptr;
};

class HighlightingFormulas
{
public:
    /// The formula text of what a rule gives a property; empty when it leaves the property alone.
    using ValueText = std::function<std::wstring(const HighlightingRule&)>;

    HighlightingFormulas() = default;
    HighlightingFormulas(const HighlightingFormulas&) {}
    HighlightingFormulas& operator=(const HighlightingFormulas&) { return *this; }

    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    /// The same formulas as `other`, each with a use of its own: for a run-time copy of a format, which goes on with
    /// the highlighting of the object's design format.
    void share(const HighlightingFormulas& other);

    /// Adds the property's formula and compiles it, unless no rule gives the property a value.
    Status generate(const HighlightingSource& source, FormatPropertyId property, FormulaResultKind resultKind,
                    const ValueText& valueText);

    /// Null unless the property has a formula with code.
    RDFormulaFieldDefinition* getCompiled(FormatPropertyId property) const;

    /// Compiles those that have lost their code, and gives the last failure.
    Status recompile() const;
    void collectFields(FieldCollector& collector) const;

private:
    struct Entry
    {
        FormatPropertyId property;
        FieldUse formula;
    };

    std::vector<Entry> m_entries;
};

/// The ValueText of a colour.
std::wstring highlightingColourText(COLORREF colour);

} // namespace zentyr
