// The frame of the system's explorer-style open and save dialog, subclassed so that the designer's file dialog sees
// the commands of the frame's toolbar, its OK button and the dialog's own check box first: it can take them over,
// refuse them, or follow up what the system did. One per file dialog, which owns it.
#pragma once

#include "ui/window/Window.h"

namespace zentyr::ui {

class CSFileDialog;

/// The commands of the system dialog's toolbar.
namespace FileDialogCommand {
constexpr int upOneLevel = 0xA001;
constexpr int newFolder = 0xA002;
constexpr int listView = 0xA003;
constexpr int detailsView = 0xA004;
constexpr int firstToolbarCommand = 0xA001;
constexpr int lastToolbarCommand = 0xA00B;
constexpr int propertiesPane = 10000;
constexpr int previewPane = 10001;
} // namespace FileDialogCommand

class CSFileDialogFrame : public Window
{
public:
    explicit CSFileDialogFrame(CSFileDialog& owner) : m_owner(owner) {}

protected:
    bool handleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool onCommand(int command, LRESULT& result);

    CSFileDialog& m_owner;
};

} // namespace zentyr::ui
