/*
 * Fills a report's options from the user's database and view options, or moves them to and from
 * one record of the definition. Writing and reading pass through the same two item lists, so both
 * keep one order: first the items that every record has, then those that an older record may lack.
 * Reading sets fallbacks for the later items between the two steps.
 */
#include "model/RDReportOptions.h"

#include "support/options/DatabaseOptions.h"
#include "support/options/ReportViewOptions.h"
#include "support/streams/CSRecordStream.h"

namespace zentyr {
namespace {

/// The last record of a definition, so the search for it ends with the definition.
constexpr RecordType optionsRecord{.tag = 352, .version = 0x0700, .stopTag = 103};

/// The user's options count the zooms from the other end.
PreviewZoom zoomOfOption(std::int16_t option)
{
    // Swaps the two ends and leaves the rest: option 0 becomes fullSize (2), 2 becomes fitPage
    // (0), and 1 stays fitWidth. A value outside the enumeration passes through unchanged.
    switch (const auto zoom = static_cast<PreviewZoom>(option)) {
    case PreviewZoom::fitPage: return PreviewZoom::fullSize;
    case PreviewZoom::fullSize: return PreviewZoom::fitPage;
    default: return zoom;
    }
}

/// Calls `transfer` with the items that every version of the record has. One of them is there twice.
template <class Options, class Transfer>
Status withRequiredItems(Options& options, Transfer transfer)
{
    // The order of the arguments is the layout of the record, so moving, adding or dropping one
    // shifts whatever follows it in existing files.
    return transfer(asWord(options.useIndexForSpeed), asCompact(options.convertDateTimeType),
                    asWord(options.convertNullFieldToDefault), asWord(options.morePrintEngineErrorMessages),
                    asWord(options.morePrintEngineErrorMessages), asWord(options.previewPagesStartWith),
                    asWord(options.caseSensitiveSQLData), options.optionsWord7, asWord(options.createGroupTree),
                    options.optionsWord9, asWord(options.performQueriesAsynchronously),
                    asWord(options.selectDistinctRecords), asWord(options.selectDistinctDataForBrowsing),
                    asWord(options.verifyOnFirstRefresh));
}

// A record from before these items ends ahead of them; the options then keep what readRecords gave
// them beforehand.
template <class Options, class Transfer>
Status withLaterItems(Options& options, Transfer transfer)
{
    return transfer(ifMore(asWord(options.convertOtherNullsToDefault),
                           asWord(options.verifyStoredProceduresOnFirstRefresh), options.optionsWord16,
                           asWord(options.respectKeepGroupTogetherOnFirstPage)));
}

} // namespace

// Options without a counterpart here, such as selectDistinctRecords and the three kept words,
// retain their present values.
void RDReportOptions::resetFromOptionGroups()
{
    const DatabaseOptions& database = getDatabaseOptions();
    useIndexForSpeed = database.useIndexesForSpeed;
    convertDateTimeType = DateTimeConversion::keep;
    convertNullFieldToDefault = database.convertDatabaseNullToDefault;
    convertOtherNullsToDefault = database.convertOtherNullsToDefault;
    caseSensitiveSQLData = database.caseSensitiveSqlData;
    performQueriesAsynchronously = database.doAsyncQuery;
    selectDistinctDataForBrowsing = database.browseDistinct;
    verifyOnFirstRefresh = database.verifyOnFirstRefresh;
    verifyStoredProceduresOnFirstRefresh = database.verifyStoredProceduresOnFirstRefresh;

    const ReportViewOptions& view = getReportViewOptions();
    previewPagesStartWith = zoomOfOption(view.previewPagesStartWith);
    createGroupTree = view.createGroupTree;
}

Status RDReportOptions::writeRecords(CSRecordStream& stream) const
{
    const auto write = [&](const auto&... items) { return stream.write(items...); };
    RETURN_IF_ERROR(stream.beginRecord(optionsRecord));
    RETURN_IF_ERROR(withRequiredItems(*this, write));
    RETURN_IF_ERROR(withLaterItems(*this, write));
    return stream.endRecord();
}

Status RDReportOptions::readRecords(CSRecordStream& stream)
{
    // Takes the items by reference, so that a plain word such as optionsWord7 is filled in place
    // and not in a copy.
    const auto read = [&](auto&&... items) { return stream.read(items...); };
    RETURN_IF_ERROR(stream.openRecord(optionsRecord));
    RETURN_IF_ERROR(withRequiredItems(*this, read));

    // What a report from before the later items did.
    convertOtherNullsToDefault = false;
    // Needs the value just read, so it stands after the required items; it also stands before the
    // later ones, whose stored value must win.
    verifyStoredProceduresOnFirstRefresh = verifyOnFirstRefresh;
    optionsWord16 = 0;
    RETURN_IF_ERROR(withLaterItems(*this, read));
    return stream.closeRecord();
}

} // namespace zentyr
