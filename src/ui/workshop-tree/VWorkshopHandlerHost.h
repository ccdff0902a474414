// What the node handlers of the workshop's tree ask of the workshop around them: its window, the editor pane's state
// and its consent to close the formula it shows, and the refresh of a folder with the selection of a path. The
// workshop frame implements it and gives itself to each handler.
#pragma once

#include "formula/FormatPropertyId.h"
#include "ui/workshop-tree/VFormulaWorkshopTree.h"

#include <windows.h>

#include <string>
#include <vector>

namespace zentyr {
class CSObject;
class RDFieldDefinition;
} // namespace zentyr

namespace zentyr::ui {

class VCustomFunctionWorkshop;

/// How the editor pane opens the formula that a command made.
enum class WorkshopEditorStart : std::int16_t {
    textEditor = 1,
    expert = 2,
};

/// Why a handler asks the editor pane to close its formula; the pane decides what each means.
enum class EditorCloseReason : std::int32_t {
    beforeCreating = 0,
    beforeDeleting = 1,
};

class VWorkshopHandlerHost
{
public:
    virtual HWND window() const = 0;
    /// Whether the workshop shows the properties of the selected item (command 43101 is checked).
    virtual bool showsProperties() const = 0;

    // The editor pane
    virtual bool isEditorReadOnly() const = 0;
    virtual bool editorShowsExpert() const = 0;
    /// The formula that the pane shows; null for none.
    virtual RDFieldDefinition* editorFormula() const = 0;
    /// False when the pane keeps its formula open (the user refused, or saving failed).
    virtual bool closeEditor(EditorCloseReason reason) = 0;
    /// The tree changed under the open formula.
    virtual void afterTreeChange() = 0;

    // The frame
    /// Refreshes the folder of the category, keeping what was open, and selects the path's item.
    virtual void refreshCategory(WorkshopCategory category, const std::vector<std::wstring>& path) = 0;
    virtual void setEditorStart(WorkshopEditorStart start) = 0;
    /// The editor takes the focus once the selection made next arrives.
    virtual void focusEditorOnNextSelection() = 0;
    virtual void updateCaption() = 0;
    /// What the custom-function commands ask of the workshop.
    virtual VCustomFunctionWorkshop* customFunctionWorkshop() = 0;
    /// Asks which property of the owner a new formatting formula is to format, past those that `existing` names;
    /// false when the user cancelled. `expert` says whether the formula opens in the formula expert.
    virtual bool chooseNewFormattingProperty(CSObject& owner, const std::vector<std::wstring>& existing,
                                             FormatPropertyId& property, bool& expert) = 0;

protected:
    ~VWorkshopHandlerHost() = default;
};

} // namespace zentyr::ui
