// CSRichTextCtrl is the rich edit control in which formatted text is edited and converted: a CSRichEditCtrl with a
// table of the fields embedded in its text.
//
// A field shows in the control as "{" + key + name + "}", where the key is the field's entry in the table and is
// hidden text. Keys are decimal numbers, 1 for the first field registered; they are never reused while the control
// lives. Destroying the control destroys its entries, which gives up their uses of the fields.
#pragma once

#include "framework/CSRichEditCtrl.h"
#include "framework/ComPtr.h"
#include "pages/text/rich/CSRichTextFieldEntry.h"

#include <tom.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSRichTextCtrl : public CSRichEditCtrl
{
public:
    CSRichTextCtrl();
    ~CSRichTextCtrl() override;

    /// Keeps copies of the formats. The key of the new entry; empty when it cannot be made.
    std::wstring registerField(RDFieldDefinition& field, const RDFieldFormat& fieldFormat,
                               const RDFontColour& fontColour);
    /// Null for a key that names no entry.
    CSRichTextFieldEntry* findField(std::wstring_view key) const;
    /// The first entry, in the order of registration, whose range starts at or before `position` and ends after it.
    CSRichTextFieldEntry* findFieldAt(long position) const;
    std::size_t getFieldCount() const { return m_fields.size(); }

    /// The control's text object model; null when it has none.
    ComPtr<ITextDocument> getTextDocument() const;

private:
    std::vector<std::unique_ptr<CSRichTextFieldEntry>> m_fields; ///< The entry of key k at k - 1.
};

} // namespace zentyr
