// How the tiers above follow a document. An observer stays its owner's, who removes it before destroying it.
#pragma once

#include "model/ViewHint.h"
#include "support/Status.h"
#include "support/changes/CSChangeData.h"

#include <cstdint>

namespace zentyr {

class CSDoc;
class DSRecordWindow;
class RDSection;
struct FieldMappingEvent;

/// What an observer's onFormatSection would do for a section, while nothing that formatHandlersRevision follows
/// changes: nothing at all, only formatWithoutHandlers on the section (answering false), or something that only the
/// call itself can tell.
enum class FormatSectionAnswer : std::uint8_t { nothing, lockOnly, ask };

/// Moves whenever an observer is added to or removed from any document, or a section's Format handlers or automation
/// object come or go: an answer of answerForFormatSection holds until it moves. Never 0.
std::uint64_t formatHandlersRevision() noexcept;
/// Called after what an observer's answerForFormatSection depends on has changed.
void noteFormatHandlersChanged() noexcept;

class DocumentObserver
{
public:
    /// `change` may be null, and lives for this call only. True keeps the hint from the observers that come after.
    virtual bool onDocumentChanged(ViewHint /*hint*/, CSChangeData* /*change*/) { return false; }

    /// True if the observer has told the user, or has decided not to.
    virtual bool onDocumentError(Status /*status*/) { return false; }

    // The first observer of a main document keeps what it shows in step with the saved data. False fails the save or
    // the load.
    virtual bool storeViewState() { return true; }
    virtual bool loadViewState() { return true; }

    /// Brackets the reading of fresh records that a save sometimes needs.
    virtual void onRefreshingForSave(bool /*begins*/) {}

    /// The report's FieldMapping event, which lets the host match fields that the database no longer has. True when
    /// the observer raised it.
    virtual bool onFieldMapping(FieldMappingEvent& /*event*/) { return false; }

    // The report's page events while pages are formatted. Setting `cancel` of NoData makes a report without records
    // produce no page at all.
    virtual void onNoData(bool& /*cancel*/) {}
    virtual void onBeforeFormatPage(std::uint32_t /*pageNumber*/) {}
    virtual void onAfterFormatPage(std::uint32_t /*pageNumber*/) {}

    /// A section is about to be formatted at the record that `window` stands at: the host may change it and its
    /// objects for this formatting only (its Format event). True when a handler ran, so that what was worked out of the
    /// section and its objects before must be worked out again. The section is locked for the run afterwards.
    virtual bool onFormatSection(RDSection& /*section*/, DSRecordWindow& /*window*/) { return false; }
    /// What onFormatSection would do for `section` until formatHandlersRevision moves. An observer that does not know
    /// is asked at each formatting.
    virtual FormatSectionAnswer answerForFormatSection(const RDSection& /*section*/) const
    {
        return FormatSectionAnswer::ask;
    }

protected:
    ~DocumentObserver() = default;
};

/// Comes with ViewHint::subdocumentChanged: what a subdocument has told its own observers.
class CSSubdocumentChange final : public CSChangeData
{
    DECLARE_CLASS(CSSubdocumentChange, CSChangeData)

public:
    CSSubdocumentChange(CSDoc& subdocument, ViewHint hint, CSChangeData* change)
        : subdocument(subdocument), hint(hint), change(change)
    {}

    CSDoc& subdocument;
    const ViewHint hint;
    CSChangeData* const change;
};

} // namespace zentyr
