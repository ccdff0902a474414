// What the owner of a formatting formula (a format, an object, a section) may say of the workshop's Formatting
// Formulas folder: that its formulas are shown as the current formula instead. An owner that does not implement it
// keeps its formulas in the folder.
#pragma once

namespace zentyr {
class CSObject;
}

namespace zentyr::ui {

class FormattingFolderExclusion
{
public:
    virtual ~FormattingFolderExclusion() = default;
    virtual bool excludesFromFormattingFolder() const = 0;
};

/// Whether the owner keeps its formulas out of the folder; false for an owner without an answer, and for none.
inline bool isExcludedFromFormattingFolder(const CSObject* owner)
{
    const auto* exclusion = dynamic_cast<const FormattingFolderExclusion*>(owner);
    return exclusion && exclusion->excludesFromFormattingFolder();
}

} // namespace zentyr::ui
