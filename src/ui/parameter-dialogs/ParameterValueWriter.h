// Writes what the Enter Parameter Values dialog shows of a parameter into its value set: a discrete value (the
// default value of the entry it was picked from, else its text's value), a range (stored from its one bound to
// itself when it is open), or every line of the values list. It refuses a text that is no value of the type, and a
// range whose start lies above its end; the dialog answers the refusal.
#pragma once

#include "ui/parameter-dialogs/ParameterValuesList.h"

#include <optional>
#include <string>

namespace zentyr {
class DSPromptingVarValue;
}

namespace zentyr::ui {

class ParameterValuePositions;

enum class WriteRefusal { none, notValue, startAboveEnd };

struct WriteResult
{
    WriteRefusal refusal = WriteRefusal::none;
    /// The value position at fault.
    int position = 0;

    bool written() const { return refusal == WriteRefusal::none; }
};

class ParameterValueWriter
{
public:
    /// Into `set`, whose parameter is the one shown; `positions` hold the picks of the discrete position.
    ParameterValueWriter(DSPromptingVarValue& set, const ParameterValuePositions& positions, bool ignoreCase);

    WriteResult writeDiscrete(const std::wstring& text, const std::optional<CPromptValueData>& picked);
    WriteResult writeRange(const ParameterValueItem& range);
    /// Replaces the values by the lines; an empty list is refused at `firstPosition`.
    WriteResult writeList(const ParameterValuesList& list, int firstPosition);

private:
    DSPromptingVarValue& m_set;
    const ParameterValuePositions& m_positions;
    bool m_ignoreCase;
};

} // namespace zentyr::ui
