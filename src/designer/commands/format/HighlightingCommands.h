// "Highlighting" replaces the highlighting items of one field object; the font list commands set the face, the size or
// one style of every field and text object in a list, for a toolbar's change of a multiple selection. The list commands
// cannot be undone: running one empties the history, without asking.
#pragma once

#include "designer/commands/objects/RDObjectCommand.h"
#include "designer/layout/SelectionFonts.h"

#include <string>
#include <vector>

namespace zentyr {

class HighlightingItem;

class RDHighlightingCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDHighlightingCommand, RDObjectCommand)

public:
    RDHighlightingCommand(RDReportDocument& document, const RDReportObject& fieldObject,
                          std::vector<std::unique_ptr<HighlightingItem>> newItems);
    ~RDHighlightingCommand() override;

    bool canUndo() const override { return true; }
    /// Keeps clones of the object's items.
    Status prepare() override;
    Status execute() override { return apply(m_newItems); }
    Status undo() override { return apply(m_oldItems); }

private:
    Status apply(const std::vector<std::unique_ptr<HighlightingItem>>& items);

    std::vector<std::unique_ptr<HighlightingItem>> m_newItems;
    std::vector<std::unique_ptr<HighlightingItem>> m_oldItems;
};

class RDObjectListFontCommand : public ReportCommand
{
    DECLARE_CLASS(RDObjectListFontCommand, ReportCommand)

public:
    bool canUndo() const override { return false; }
    bool cannotBeUndone() const override { return false; }
    Status execute() override;

protected:
    RDObjectListFontCommand(RDReportDocument& document, std::vector<RDReportObject*> objects);

    /// Changes the font of one object, when it is a field or a text; false when no font can be made for it.
    virtual bool applyTo(RDReportObject& object) = 0;

private:
    std::vector<RDReportObject*> m_objects;
};

class RDObjectListFontNameCommand final : public RDObjectListFontCommand
{
    DECLARE_CLASS(RDObjectListFontNameCommand, RDObjectListFontCommand)

public:
    RDObjectListFontNameCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                std::wstring fontName);

private:
    bool applyTo(RDReportObject& object) override;

    std::wstring m_fontName;
};

class RDObjectListFontSizeCommand final : public RDObjectListFontCommand
{
    DECLARE_CLASS(RDObjectListFontSizeCommand, RDObjectListFontCommand)

public:
    RDObjectListFontSizeCommand(RDReportDocument& document, std::vector<RDReportObject*> objects, std::int16_t points);

private:
    bool applyTo(RDReportObject& object) override;

    std::int16_t m_points;
};

class RDObjectListFontStyleCommand final : public RDObjectListFontCommand
{
    DECLARE_CLASS(RDObjectListFontStyleCommand, RDObjectListFontCommand)

public:
    RDObjectListFontStyleCommand(RDReportDocument& document, std::vector<RDReportObject*> objects,
                                 FontStyleChange style, bool turnOn);

private:
    bool applyTo(RDReportObject& object) override;

    FontStyleChange m_style;
    bool m_turnOn;
};

} // namespace zentyr
