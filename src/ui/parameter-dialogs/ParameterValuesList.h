// The values list of the Enter Parameter Values dialog: its lines, and beside each the item that it stands for (a
// discrete value with the default value it was picked from, or a range with its bounds and flags). The dialog owns
// one over its list box; the items live as long as their lines.
#pragma once

#include "parameters/CPromptValueData.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zentyr::ui {

struct ParameterValueItem
{
    bool isRange = false;
    /// The entry of the combo box that a discrete value was picked from.
    std::optional<CPromptValueData> picked;
    /// The discrete value, or the bounds of a range; empty for an absent bound.
    std::wstring startText, endText;
    bool includeStart = true, includeEnd = true, noLowerBound = false, noUpperBound = false;

    bool sameRange(const ParameterValueItem& other) const
    {
        return isRange && other.isRange && startText == other.startText && endText == other.endText &&
               includeStart == other.includeStart && includeEnd == other.includeEnd &&
               noLowerBound == other.noLowerBound && noUpperBound == other.noUpperBound;
    }
};

class ParameterValuesList
{
public:
    void attach(HWND list) { m_list = list; }

    void clear();
    /// Adds the line at the end, selects it and gives its index.
    int add(const std::wstring& line, ParameterValueItem item);
    /// The index of the line with exactly this text, or -1.
    int find(const std::wstring& line) const;
    /// The index of an equal range, or -1.
    int findRange(const ParameterValueItem& range) const;
    /// Removes the line and selects the one before it (or the first).
    void remove(int index);

    void select(int index);
    /// -1 without a selection.
    int selection() const;
    std::wstring lineText(int index) const;
    const std::vector<ParameterValueItem>& items() const { return m_items; }
    bool empty() const { return m_items.empty(); }

private:
    HWND m_list = nullptr;
    std::vector<ParameterValueItem> m_items;
};

} // namespace zentyr::ui
