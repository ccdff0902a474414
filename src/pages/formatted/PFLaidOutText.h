// What the formatted objects that show paragraphs (text objects and string fields) share: laying the paragraphs out
// on the report printer's context, the texts of the lines placed on a page, and the plain text of the paragraphs.
#pragma once

#include "formats/HorizontalAlignment.h"
#include "formats/field/RDStringFieldFormat.h"
#include "model/objects/text/RDTextLayout.h"
#include "pages/generator/PFPageStartState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zentyr {

class CSDrawContext;
class CSRecordStream;
class DSCachedDataValue;
class RDFieldDefinition;
class EpfPageWriter;
class LogicalFont;
class PFFormattedReportObject;
struct PFSplitRequest;
class RDFontColour;
class RDReportDefinition;

/// Lays `content` out at `width`. `singleLine` fills the one line that the object has room for. "Not supported." when
/// neither the context nor the one it refers to has a device to measure on.
Status layOutParagraphs(RDParagraphList& content, CSDrawContext& context, Twips width, bool singleLine,
                        const RDReportDefinition* report, RefPtr<RDTextLayout>& layout);

/// A string value as a string field shows it: one paragraph in `format`'s indents and spacing (the defaults without
/// one) and `alignment` (by value type counts as left), its text in `run`'s font and colour.
Status paragraphsOfValueText(RDReportDefinition* report, std::wstring_view text,
                             const RDStringFieldFormatInstance* format, HorizontalAlignment alignment,
                             const RDFontColour& run, RefPtr<RDParagraphList>& paragraphs);

/// The characters of `count` lines from `start` on, one string a line; tabs stay tabs.
std::vector<std::wstring> lineTexts(const RDTextLayout& layout, LinePosition start, std::size_t count);

/// The number of the line after `count` lines from `start` on, as a position.
LinePosition positionAfter(const RDTextLayout& layout, LinePosition start, std::size_t count);

} // namespace zentyr

namespace zentyr {

/// The lines from `start` that fit `room` at the end of a page. None fit unless `force`, which places one.
LineFit fitAtPageEnd(const RDTextLayout& layout, LinePosition start, Twips room, bool force);

} // namespace zentyr

namespace zentyr {

/// Searches the plain text of `content` from `position` in the search's direction, as an object's findText does, and
/// moves that to the match.
bool findInParagraphs(const RDParagraphList* content, std::wstring_view text, std::int32_t& position, bool forward,
                      bool matchCase, bool wholeWord);
/// Registers the font and colour of every element that shows something.
void registerElementFonts(EpfPageWriter& writer, const RDParagraphList& content);

/// The paragraphs of a rich text or HTML value, made by the rich text converter for `report`; HTML text starts in
/// `baseFont`. Null for a plain value, and for one that cannot be converted: the caller then shows the value as the
/// text it is, and the failure is forgotten.
RefPtr<RDParagraphList> convertInterpretedText(RDReportDefinition* report, TextInterpretation interpretation,
                                               std::wstring_view text, LogicalFont* baseFont);
/// Puts converted paragraphs where an embedded value goes: the runs of the first join the last paragraph of `list`,
/// the others follow it with their own formats. `converted` is left empty.
void mergeConvertedParagraphs(RDParagraphList& list, RDParagraphList& converted);

/// The number of a horizontal page as a value of `field`'s type, which the fields and texts that show horizontal page
/// numbers format as they format the field; none for a field whose type holds no number.
RefPtr<DSCachedDataValue> horizontalPageValue(RDFieldDefinition& field, std::uint32_t page);

/// While it lives, records begun on `stream` carry their strings without length prefixes, as field and text records
/// do whatever the rest of the page does; the page's own form comes back with its end.
class PFUnprefixedStrings
{
public:
    explicit PFUnprefixedStrings(CSRecordStream& stream);
    ~PFUnprefixedStrings();
    PFUnprefixedStrings(const PFUnprefixedStrings&) = delete;
    PFUnprefixedStrings& operator=(const PFUnprefixedStrings&) = delete;

private:
    CSRecordStream& m_stream;
    bool m_prefixed;
};

} // namespace zentyr

namespace zentyr {

/// Where a text shown as laid-out lines is cut at the end of a page.
struct PFTextCut
{
    enum class Kind {
        none,     ///< nothing of it fits
        byOffset, ///< its lines end above the cut: only the rest of its box goes on
        atLine,   ///< the next page goes on with a line
    };
    Kind kind = Kind::none;
    Twips height = 0;          ///< what this page shows of the box, with the insets around its lines
    LinePosition next{};       ///< the line with which the next page starts
    Twips offset = 0;          ///< how much of the object the pages up to this one show
    std::size_t lineCount = 0; ///< lines on this page, for a cut at a line
};

/// Where `object`, which shows the lines of `layout` from `start` on, is cut at the limit of `request`. Text objects
/// and string fields are cut alike: by offset when they go on from a page that showed all their lines or when their
/// lines end above the cut, else after the lines that fit (one at least when forced at the top of a page).
PFTextCut cutLaidOutText(const PFFormattedReportObject& object, const RDTextLayout* layout, LinePosition start,
                         const PFSplitRequest& request);

/// What a text object or string field keeps of itself on the page where it is split.
struct PFTextSplit
{
    /// False when nothing of it fits: it then keeps its height and moves on whole.
    bool fits = false;
    Twips height = 0;
    /// The lines that it shows on this page, for a cut at a line; for another cut it keeps its count.
    std::optional<std::uint32_t> lineCount;
};

/// Makes the object's state for the next page: the line with which it goes on, how much of it the pages up to this one
/// show, and its flag (1: it goes on with a line, or a hidden one is laid out anew; 0: only the rest of its box goes
/// on).
using PFTextStateMaker = std::function<void(LinePosition next, Twips offset, std::uint16_t flag)>;

/// Splits a text object or a string field, which shows the lines of `layout` from `start` on, at the limit of
/// `request`. A hidden one ends at the limit, and the next page goes on with the rest of its box; a shown one is cut
/// where cutLaidOutText says. When the request takes a next state and `keepsState` (a rotated object keeps none),
/// `makeState` makes the object's state there, and the object is marked to go on on the next page.
PFTextSplit splitLaidOutText(PFFormattedReportObject& object, const RDTextLayout* layout, LinePosition start,
                             const PFSplitRequest& request, bool keepsState, const PFTextStateMaker& makeState);

/// The split of an object that shows `text` from `start` on and keeps its state on the next page as a `State`, which
/// shares the text: it takes the height and the line count that the split leaves it, and answers whether it fits.
template <class State>
bool splitSharedText(PFFormattedReportObject& object, const PFSharedText& text, LinePosition start,
                     const PFSplitRequest& request, bool keepsState, Twips& height, std::uint32_t& lineCount)
{
    const PFTextSplit split =
        splitLaidOutText(object, text.layout.get(), start, request, keepsState,
                         [&](LinePosition next, Twips offset, std::uint16_t flag) {
                             auto state = std::make_unique<State>(&object.getReportObject(), next, offset, text);
                             state->setFlag(flag);
                             request.nextState->setObjectState(std::move(state));
                         });
    if (!split.fits)
        return false;
    height = split.height;
    if (split.lineCount)
        lineCount = *split.lineCount;
    return true;
}

} // namespace zentyr
