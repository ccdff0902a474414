// What the custom-function commands ask of the formula workshop around them: its frame, and the editor pane where a
// custom function is open. The workshop implements it and gives itself to the commands; a formula expert, which has
// no workshop, gives none, and the commands then keep to the tree.
#pragma once

#include <memory>
#include <string_view>

namespace zentyr {
class RDCustomFunctionFieldDefinition;
}

namespace zentyr::ui {

class VCustomFunctionWorkshop
{
public:
    virtual ~VCustomFunctionWorkshop() = default;

    // The editor pane. Each question may offer to save the open function first; false is a refusal.

    /// Closes the open editor, asking first only when `ask` is set.
    virtual bool closeEditor(bool ask) = 0;
    virtual bool mayRenameOpenFunction() = 0;
    virtual bool mayExportOpenFunction() = 0;
    /// The open function's name has changed: the pane reads it again.
    virtual void rereadFunctionName() = 0;
    /// The open function now is, or is no longer, tied to a repository.
    virtual void lockOpenFunctionAsConnected() = 0;
    virtual void unlockOpenFunction() = 0;
    /// Shows the properties of a function of the report for editing.
    virtual void showInWorkshop(RDCustomFunctionFieldDefinition& function) = 0;
    /// Shows the properties of a function read from a repository, read-only; the pane keeps the copy.
    virtual void showInWorkshop(std::unique_ptr<RDCustomFunctionFieldDefinition> repositoryFunction) = 0;

    // The frame

    /// The editor takes the focus once the selection made next arrives.
    virtual void focusEditorOnNextSelection() = 0;
    /// Selects the item of the path, the root's text first.
    virtual void selectPath(std::wstring_view root, std::wstring_view name) = 0;
    virtual void refreshReportFunctions() = 0;
    virtual void refreshRepositoryFunctions() = 0;
    virtual void updateCaption() = 0;
};

} // namespace zentyr::ui
