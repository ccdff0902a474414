// A text that sorted lists order as the user reads them: by the user's locale, ignoring case. Equal texts keep the
// order in which they were inserted.
//
//     std::vector<SortableString> names;
//     insertSorted(names, SortableString(L"beta"));
#pragma once

#include "support/objects/CSSortableObject.h"

#include <string>
#include <vector>

namespace zentyr::ui {

class SortableString final : public CSSortableObject
{
    DECLARE_CLASS(SortableString, CSSortableObject)

public:
    explicit SortableString(std::wstring text = {}) : m_text(std::move(text)) {}

    const std::wstring& text() const { return m_text; }
    bool isEqual(const CSObject& other) const override;
    bool isLessThan(const CSSortableObject& other) const override;

private:
    std::wstring m_text;
};

/// Inserts by bisection, after every entry that the new one does not sort before.
void insertSorted(std::vector<SortableString>& entries, SortableString entry);
/// Bisects for an entry equal to the key and gives it with its index; null when none is, with the index where the key
/// would be inserted.
const SortableString* findSorted(const std::vector<SortableString>& entries, const SortableString& key,
                                 std::size_t& index);

} // namespace zentyr::ui
