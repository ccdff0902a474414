// One named change to a report. Its maker hands it to the document's CommandHistory, which owns it from then on.
//
// `prepare` runs once on the unchanged report and `execute` once after it; then `undo` and `redo` alternate. Other
// commands destroy and re-create objects meanwhile, so a command never keeps a pointer to a report object between
// calls: it keeps an RDObjectLocator, a name or an index, and looks the object up each time.
#pragma once

#include "support/objects/CSObject.h"

#include <string>

namespace zentyr {

class CSDoc;

class CSCommand : public CSObject
{
    DECLARE_CLASS(CSCommand, CSObject)

public:
    CSCommand(const CSCommand&) = delete;
    CSCommand& operator=(const CSCommand&) = delete;

    CSDoc* getDocument() const { return m_document; }

    /// As the Undo and Redo menu entries show it.
    virtual std::wstring getName() const;

    /// Whether the command may stay in the history once it is done. One that may not empties the history.
    virtual bool canUndo() const { return false; }
    virtual bool cannotBeUndone() const { return !canUndo(); }

    /// Captures the state before the change, and changes nothing.
    virtual Status prepare() { return Status::ok; }
    virtual Status execute() = 0;
    virtual Status undo();
    virtual Status redo() { return execute(); }

protected:
    explicit CSCommand(CSDoc* document, StringId nameId = StringId::none) : m_document(document), m_nameId(nameId) {}

    void setNameId(StringId nameId) { m_nameId = nameId; }

private:
    CSDoc* m_document;
    StringId m_nameId;
};

} // namespace zentyr
