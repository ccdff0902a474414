/*
 * Copies a condition formula's text for a record to own, and keeps a missing formula apart from a
 * failed copy.
 */
#include "export/engine/ExportFormulaTexts.h"

#include "export/engine/ExportRecordHeap.h"
#include "fields/RDFormulaFieldDefinition.h"
#include "formats/ConditionFormulas.h"

namespace zentyr {

const wchar_t* copyConditionFormulaText(const ConditionFormulas& conditions, FormatPropertyId property, bool& ok)
{
    const RDFormulaFieldDefinition* formula = conditions.get(property);
    if (!formula)
        return nullptr;
    const wchar_t* text = exportHeap::copyText(formula->getText());
    // Only ever cleared here, so one flag can gather the failures of several calls.
    ok = ok && text;
    return text;
}

} // namespace zentyr
