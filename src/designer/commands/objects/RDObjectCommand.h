// The base of every command on one report object, and the before and after states that such a command carries.
//
// A command outlives its object: a Clear destroys it, and the Clear's undo makes a new one. So an object command keeps
// the object's locator, never a pointer, and asks for the object each time it runs; a command that makes its object
// anew calls `relocate` with the new one. It also keeps a copy of the object's report-part hyperlink record, so that an
// undo can put that back.
#pragma once

#include "designer/ReportCommand.h"
#include "designer/commands/objects/MemorySnapshots.h"
#include "support/drawing/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace zentyr {

class RDFieldManager;
class RDFormatOptionsBase;
class RDReportPartLink;

class RDObjectCommand : public ReportCommand
{
    DECLARE_CLASS(RDObjectCommand, ReportCommand)

public:
    ~RDObjectCommand() override;

    /// The object that the locator names now, or null.
    RDReportObject* getObject() const;
    /// The section at the locator's place in the report's order, or null when there is none.
    RDSection* getSection() const;
    /// The locator names this object from now on.
    virtual bool relocate(const RDReportObject& object);
    const RDObjectLocator& getLocator() const { return m_locator; }

protected:
    RDObjectCommand(RDReportDocument& document, StringId nameId, const RDReportObject& object);

    /// Puts a hyperlink record back on the object. Null drops the object's record, unless its format's hyperlink is
    /// of a kind that keeps one.
    void restoreHyperlinkRecord(const RDReportPartLink* record);
    /// For an undo: the object gets back the record that it had when the command was made, and none when it had none,
    /// whatever the kind of its hyperlink.
    void restoreOwnHyperlinkRecord();
    const RDReportPartLink* getHyperlinkRecord() const { return m_hyperlinkRecord.get(); }

    /// Tells the views that the object stood in `rect` of `section` before.
    void sendOldRect(RDSection& section, const TwipsRect& rect) const;

private:
    RDObjectLocator m_locator;
    std::unique_ptr<RDReportPartLink> m_hyperlinkRecord;
};

/// The before and after states of one format of an object, as bytes, rebuilt as a fresh copy on each request.
///
/// A restored state brings its formatting formulas as new ones, which the object's format takes after all the others.
/// A command that applies a state calls `keepFormulaPlaces` with the format that it replaces and
/// `restoreFormulaPlaces` with the one that it gave, so that an undo finds the formulas at their places again.
class RDObjectSnapshotPair
{
public:
    explicit RDObjectSnapshotPair(RDReportDocument& document);
    RDObjectSnapshotPair(const RDObjectSnapshotPair&) = delete;
    RDObjectSnapshotPair& operator=(const RDObjectSnapshotPair&) = delete;
    virtual ~RDObjectSnapshotPair() = default;

    /// Right after construction; a prepare that settles the after state captures both again before either is applied.
    virtual void capture(const RDFormatOptionsBase& before, const RDFormatOptionsBase& after);
    /// A new object equal to the one captured, or null when none can be made.
    virtual std::unique_ptr<RDFormatOptionsBase> restoreBefore();
    virtual std::unique_ptr<RDFormatOptionsBase> restoreAfter();

    /// Before a state is applied. The first application of the after state keeps the places of the replaced format's
    /// formulas, which the before state takes back.
    void keepFormulaPlaces(const RDFormatOptionsBase& current, bool after);
    /// Once the object holds the state: its formulas go back to the places that they had in it. After the first
    /// application of the after state, keeps the places that it gave them, for the redo.
    void restoreFormulaPlaces(const RDFormatOptionsBase& applied, bool after);

    template <class Format>
    std::unique_ptr<Format> restore(bool after)
    {
        std::unique_ptr<RDFormatOptionsBase> object = after ? restoreAfter() : restoreBefore();
        if (auto* format = dynamic_cast<Format*>(object.get())) {
            object.release();
            return std::unique_ptr<Format>(format);
        }
        return nullptr;
    }

private:
    std::unique_ptr<RDFormatOptionsBase> restoreFrom(const HeapSnapshot& snapshot) const;

    HeapSnapshot m_before;
    HeapSnapshot m_after;
    RDFieldManager* m_fieldManager;
    std::optional<std::vector<std::uint16_t>> m_beforePlaces;
    std::optional<std::vector<std::uint16_t>> m_afterPlaces;
};

} // namespace zentyr
