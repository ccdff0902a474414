// "Edit Text": gives a text object a new content. The command always holds, as bytes, the content that is not shown,
// so that each do, undo and redo exchanges the two. A text object that can grow is made as high as the new content
// lays out, by a "Resize Object" that the command owns and runs with it.
//
// "Insert Object" with a content makes a text object that can grow, places it, and edits its text in; it cannot be
// undone, and leaves the history as it was.
//
//     auto content = makeRef<RDParagraphList>();
//     RETURN_IF_ERROR(content->read(archive, section));
//     RETURN_IF_ERROR(document.doCommand(std::make_unique<RDEditTextCommand>(document, text, content)));
#pragma once

#include "designer/commands/objects/MemorySnapshots.h"
#include "designer/commands/objects/RDInsertObjectCommand.h"
#include "designer/commands/objects/RDObjectCommand.h"
#include "support/objects/RefPtr.h"

#include <memory>

namespace zentyr {

class RDParagraphList;
class RDResizeObjectCommand;
class RDTextObject;

class RDEditTextCommand final : public RDObjectCommand
{
    DECLARE_CLASS(RDEditTextCommand, RDObjectCommand)

public:
    RDEditTextCommand(RDReportDocument& document, const RDReportObject& textObject, RefPtr<RDParagraphList> content);
    ~RDEditTextCommand() override;

    bool canUndo() const override { return true; }
    /// Measures the new content for an object that can grow, and prepares its resize when the height changes.
    Status prepare() override;
    Status execute() override;
    Status undo() override;
    Status redo() override;

    /// Whether a resize goes with the edit.
    bool resizes() const { return m_resize != nullptr; }

private:
    RDTextObject* getText() const;
    Status prepareResize(RDTextObject& text);
    /// Exchanges the object's content for `content`, keeping the one it had.
    Status swapContent(RDTextObject& text, RDParagraphList& content);
    /// The content that is not shown, read back for the object's section.
    Status swapInSnapshot();

    RefPtr<RDParagraphList> m_newContent;
    GlobalSnapshot m_snapshot;
    std::unique_ptr<RDResizeObjectCommand> m_resize;
};

/// "Insert Object" of a text object with a ready content, which the caller keeps alive while the command runs.
class RDInsertTextContentCommand final : public RDInsertObjectCommand
{
    DECLARE_CLASS(RDInsertTextContentCommand, RDInsertObjectCommand)

public:
    RDInsertTextContentCommand(RDReportDocument& document, RDParagraphList& content, const RDSection& section,
                               const TwipsRect& rect);

    bool canUndo() const override { return false; }
    bool cannotBeUndone() const override { return false; }
    Status prepare() override { return Status::ok; }
    Status execute() override;

protected:
    Status createObject(std::unique_ptr<RDReportObject>& object) override;

private:
    RDParagraphList& m_content;
};

} // namespace zentyr
