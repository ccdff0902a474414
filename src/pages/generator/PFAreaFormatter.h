// Formats one area of a page, section by section, for the window's record: the section's Format event and options,
// the page breaks it asks for before and after, the page header before the first section that prints, the room left
// on the page, and where the next page starts when the area fills this one. An area kept together that did not start
// at the top of its page moves whole to the next one. The page generator owns one; its page body hands it each area
// in turn, and a page break held back for a section that does not print waits here for the next that does.
#pragma once

#include "support/Status.h"
#include "support/objects/RefPtr.h"

#include <cstddef>

namespace zentyr {

class PFFormattedPage;
class PFFormattedSection;
class PFKeptGroup;
class PFPageAreas;
class PFPageStarts;
class PFPageStartState;
class PFSectionConditions;
class RDArea;
class RDSection;
struct PFPagePass;

class PFAreaFormatter
{
public:
    PFAreaFormatter(PFPagePass& pass, const PFSectionConditions& conditions, PFPageAreas& pageAreas,
                    PFKeptGroup& keptGroup, PFPageStarts& starts);
    ~PFAreaFormatter();

    /// A page begins: no page break is held back.
    void beginPage() { m_heldState = nullptr; }
    /// Formats the sections of `area` that go on `page`: from the one that the page starts inside (`continued`), and
    /// for a repeated header (`repeat`) up to `stopIndex` (0: all).
    Status format(PFPageStartState& state, const RDSection* continued, const RDArea& area, PFFormattedPage& page,
                  bool repeat, std::size_t stopIndex);

private:
    struct Run;
    struct Step;
    /// What a section leaves the run of its area to do: go on with the next section, stop with this one, or return,
    /// as the section started the next page.
    enum class Next { section, stop, pageStarted };

    /// The area's options, and the sections that the run takes.
    Status begin(Run& run, std::size_t stopIndex);
    Status formatSection(Run& run, std::size_t index, Next& next);
    /// The section's Format event and options, whether it prints and breaks the page before it, and where the next
    /// page starts if it starts at the section.
    Status evaluate(Run& run, Step& current, bool& breakBefore);
    /// A pending page break that the section takes starts the next page at it, when it prints on a page that shows
    /// sections already.
    Status takePendingBreak(Run& run, const Step& current, Next& next);
    /// The page header before the first section that prints; stops on a full page or a cancel, and passes over a
    /// section that does not print.
    Status makeRoom(Run& run, const Step& current, Next& next);
    /// Formats the section in the room that the page has left; `instance` stays empty for a section that shows
    /// nothing and is not split.
    Status layOut(Run& run, const Step& current, RefPtr<PFFormattedSection>& instance, Next& next);
    /// Adds the instance to the page, or starts the next page at the section when it does not fit.
    Status place(Run& run, const Step& current, PFFormattedSection& instance, Next& next);
    /// A page that the area filled: an area kept together that did not start at the top moves whole to the next page
    /// (`movedWhole`); otherwise the next page starts where the area stopped.
    Status endFullPage(Run& run, bool& movedWhole);
    /// What the end of the area (`reachedEnd`) or of its run on this page leaves: the area's own breaks, a placeholder
    /// for an area that showed nothing, the ends of its level, the next column.
    void end(Run& run, bool reachedEnd);
    /// A section of no height that stands for an area that showed nothing: never drawn or written, it keeps the
    /// record and the group that the page passed there.
    void addPlaceholder(const RDSection& first, PFFormattedPage& page) const;
    /// Marks the area's last instance on the page as closing its level at a group end or the end of the data, and
    /// the first instance of a header area (not repeated) as opening it at a group start.
    void markLevelEnds(const RDArea& area, bool repeat, PFFormattedSection* first, PFFormattedSection* last) const;

    PFPagePass& m_pass;
    const PFSectionConditions& m_conditions;
    PFPageAreas& m_pageAreas;
    PFKeptGroup& m_keptGroup;
    PFPageStarts& m_starts;
    /// Where the next page starts when a pending page break waits for a section that prints.
    RefPtr<PFPageStartState> m_heldState;
};

} // namespace zentyr
