// Damaged report files, opened, run and exported: each must give a report or an error.

#include "tests/harness/GuardPages.h"
#include "tests/harness/TempFolder.h"
#include "tests/stress/Mutator.h"
#include "tests/stress/ReportRun.h"
#include "tests/stress/Rounds.h"
#include "tests/stress/DesignerSeeds.h"
#include "tests/stress/LegacySeeds.h"
#include "tests/stress/ModelTextSeeds.h"
#include "tests/stress/QueryFileSeeds.h"
#include "tests/stress/SeedReports.h"
#include "tests/stress/Watchdog.h"

#include <algorithm>
#include <cstdio>

namespace zentyr::stress {
namespace {

// A sound case takes some 40 ms; the checked build with guard pages is slow, and the machine may be busy.
constexpr unsigned caseTimeLimitSeconds = 20;
// Past this, blocks would no longer be guarded: the script starts the program afresh.
constexpr double mostArenaUsed = 0.8;
// Every fourth case is imported as a subreport rather than opened, so that a damaged file is read as a subdocument
// too, with its own subreports nested in it.
constexpr std::uint64_t importEvery = 4;

/// Each case's numbers depend on the seed and the case alone (SplitMix64).
Random caseRandom(std::uint64_t seed, std::uint64_t index)
{
    std::uint64_t mixed = seed ^ (index * 0x9E3779B97F4A7C15ull);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    return Random(mixed ^ (mixed >> 31));
}

/// A seed whose saved records are zeroed, as a save that was cut off may leave them, must say that it is damaged when
/// it is run, and not that memory ran out. False, after saying why, if it does not.
bool zeroedRecordsReadAsDamage(ReportHost& host, const Seed& seed, const std::wstring& file, const std::wstring& output,
                               bool printed)
{
    ReportImage image = seed.image;
    bool zeroed = false;
    for (ImageEntry& entry : image.entries()) {
        if (!entry.isStorage && entry.path.starts_with(L"SavedRecordsStream")) {
            std::ranges::fill(entry.bytes, 0);
            zeroed = true;
        }
    }
    if (!zeroed)
        return true;
    if (!image.write(file)) {
        std::printf("The seed report %ls could not be written with its saved records zeroed.\n", seed.name.c_str());
        return false;
    }
    const RunOutcome outcome = host.openAndExport(file, ReportHost::exportFormats[0], output);
    DeleteFileW(output.c_str());
    DeleteFileW(file.c_str());
    if (printed)
        std::printf("%ls with its saved records zeroed: %ls\n", seed.name.c_str(),
                    outcome == RunOutcome::report ? L"report" : host.lastError().c_str());
    if (outcome == RunOutcome::error && host.lastError().find(L"Memory full.") == std::wstring::npos)
        return true;
    std::printf("The seed report %ls with its saved records zeroed gives %ls\n", seed.name.c_str(),
                outcome == RunOutcome::report ? L"a report" : host.lastError().c_str());
    return false;
}

} // namespace

int runMutatedFiles(std::uint64_t seed, std::uint64_t first, std::uint64_t count,
                    const std::vector<std::wstring>& seedFiles, const KeptFiles& kept)
{
    const test::TempFolder folder;
    std::vector<std::wstring> files = seedFiles;
    files.push_back(folder.file(L"grouped_sales.rpt"));
    files.push_back(folder.file(L"objects.rpt"));
    files.push_back(folder.file(L"olap_grid.rpt"));
    const std::wstring olderFormSeed = folder.file(L"version4.rpt");
    files.push_back(olderFormSeed);
    files.push_back(folder.file(L"version5.rpt"));
    files.push_back(folder.file(L"version3.rpt"));
    files.push_back(folder.file(L"version6.rpt"));
    files.push_back(folder.file(L"version1.rpt"));
    std::vector<Seed> seeds(files.size());
    {
        // The same sound seeds are made and read in every program of a round, and guarded they took over a third of a
        // 32-bit program's arena, which then ran out before its first case: they are not guarded.
        const test::GuardPages::Pause unguarded;
        if (!makeGroupedSalesReport(files[files.size() - 8]) || !makeObjectsReport(files[files.size() - 7]) ||
            !makeOlapGridReport(files[files.size() - 6]) || !makeVersion4Report(files[files.size() - 5]) ||
            !makeVersion5Report(files[files.size() - 4]) || !makeEarlyReport(files[files.size() - 3], 3, 0) ||
            !makeVersion6Report(files[files.size() - 2]) || !makeEarlyReport(files.back(), 1, 5)) {
            std::printf("The seed reports could not be made.\n");
            return 1;
        }
        for (std::size_t each = 0; each < seeds.size(); ++each) {
            if (!seeds[each].load(files[each])) {
                std::printf("The seed report %ls cannot be read.\n", files[each].c_str());
                return 1;
            }
        }
    }

    ReportHost host;
    const std::wstring output = folder.file(L"case.out");
    // A seed that does not open would make every case an error. One that opens but cannot be run here (one that
    // asks for parameter values, say) still shows how damage is met while a report is read.
    for (const Seed& each : seeds) {
        const std::wstring& file = files[&each - seeds.data()];
        if (!host.open(file)) {
            std::printf("The seed report %ls does not open: %ls\n", each.name.c_str(), host.lastError().c_str());
            return 1;
        }
        if (host.openAndExport(file, ReportHost::exportFormats[0], output) != RunOutcome::report && !kept.first.empty())
            std::printf("The seed report %ls opens but is not exported: %ls\n", each.name.c_str(),
                        host.lastError().c_str());
        if (host.importAndExport(file, ReportHost::exportFormats[0], output) != RunOutcome::report &&
            !kept.first.empty())
            std::printf("The seed report %ls is not imported and exported as a subreport: %ls\n", each.name.c_str(),
                        host.lastError().c_str());
    }
    const std::wstring mutant = folder.file(L"case.rpt");
    for (const Seed& each : seeds)
        if (!zeroedRecordsReadAsDamage(host, each, mutant, output, !kept.first.empty()))
            return 1;
    // The files that the database layer reads on its own when an older report names one: the query file, and the
    // database section of a report whose query file is gone but for the copy that it holds; and the text of a report
    // object that the repository keeps, which a report object linked to it takes on. Made unguarded as the seed
    // reports are, and read guarded as they are opened.
    struct RecordSeed
    {
        const wchar_t* name;
        const wchar_t* mutantName;
        bool (*make)(const std::wstring&);
        bool (*reads)(const std::wstring&);
        std::string (*damage)(Bytes&, Random&);
        Bytes bytes;
    };
    RecordSeed recordSeeds[] = {
        {L"sales.qry", L"case.qry", makeQueryFileSeed, readsQueryFile, Mutator::damageRecordFile, {}},
        {L"section.tlv", L"case.tlv", makeReferredSectionSeed, readsReferredSection, Mutator::damageRecordFile, {}},
        {L"object.zrm", L"case.zrm", makeModelTextSeed, readsModelText, damageModelText, {}}};
    for (RecordSeed& each : recordSeeds) {
        const std::wstring file = folder.file(each.name);
        {
            const test::GuardPages::Pause unguarded;
            if (each.make(file))
                each.bytes = readWholeFile(file);
        }
        if (each.bytes.empty() || !each.reads(file)) {
            std::printf("The seed %ls could not be made or does not read.\n", each.name);
            return 1;
        }
    }
    // The designer files of a data report, made as the query file is, each damaged in turn beside the sound others.
    const std::wstring designerFolder = folder.file(L"designer");
    std::vector<Bytes> designerSeeds;
    {
        const test::GuardPages::Pause unguarded;
        if (CreateDirectoryW(designerFolder.c_str(), nullptr) && makeDesignerSeeds(designerFolder))
            for (const wchar_t* name : designerSeedFiles)
                designerSeeds.push_back(readWholeFile(designerFolder + L"\\" + name));
    }
    if (designerSeeds.size() != std::size(designerSeedFiles) || !importsDesignerFiles(designerFolder)) {
        std::printf("The seed designer files could not be made or do not import.\n");
        return 1;
    }
    std::uint64_t reports = 0;
    std::uint64_t errors = 0;
    std::uint64_t index = first;
    for (; index < first + count; ++index) {
        if (test::GuardPages::arenaUsedFraction() > mostArenaUsed)
            break;
        Random random = caseRandom(seed, index);
        const std::size_t pick = random() % (seeds.size() + std::size(recordSeeds) + 1);
        if (pick == seeds.size() + std::size(recordSeeds)) {
            const std::size_t which = random() % designerSeeds.size();
            Bytes damaged = designerSeeds[which];
            const std::string description = designerSeedIsText[which] ? Mutator::damageTextFile(damaged, random)
                                                                      : Mutator::damageBinaryFile(damaged, random);
            const std::wstring target = designerFolder + L"\\" + designerSeedFiles[which];
            if (!writeWholeFile(target, damaged)) {
                std::printf("Case %llu could not be written.\n", static_cast<unsigned long long>(index));
                return 1;
            }
            if (!kept.first.empty() && index == first)
                CopyFileW(target.c_str(), kept.first.c_str(), FALSE);
            if (!kept.last.empty())
                CopyFileW(target.c_str(), kept.last.c_str(), FALSE);
            char where[128];
            std::snprintf(where, sizeof where, "case %llu of seed %llu (%ls): ", static_cast<unsigned long long>(index),
                          static_cast<unsigned long long>(seed), designerSeedFiles[which]);
            beginCase(where + description, caseTimeLimitSeconds);
            const bool imported = importsDesignerFiles(designerFolder);
            endCase();
            ++(imported ? reports : errors);
            if (!kept.first.empty())
                std::printf("%s%s: %s\n", where, description.c_str(), imported ? "imported" : "refused");
            if (!writeWholeFile(target, designerSeeds[which])) {
                std::printf("Case %llu could not be undone.\n", static_cast<unsigned long long>(index));
                return 1;
            }
            continue;
        }
        if (pick >= seeds.size()) {
            const RecordSeed& from = recordSeeds[pick - seeds.size()];
            Bytes damaged = from.bytes;
            const std::string description = from.damage(damaged, random);
            const std::wstring recordMutant = folder.file(from.mutantName);
            if (!writeWholeFile(recordMutant, damaged)) {
                std::printf("Case %llu could not be written.\n", static_cast<unsigned long long>(index));
                return 1;
            }
            if (!kept.first.empty() && index == first)
                CopyFileW(recordMutant.c_str(), kept.first.c_str(), FALSE);
            if (!kept.last.empty())
                CopyFileW(recordMutant.c_str(), kept.last.c_str(), FALSE);
            char where[96];
            std::snprintf(where, sizeof where, "case %llu of seed %llu (%ls): ", static_cast<unsigned long long>(index),
                          static_cast<unsigned long long>(seed), from.name);
            beginCase(where + description, caseTimeLimitSeconds);
            const bool read = from.reads(recordMutant);
            endCase();
            ++(read ? reports : errors);
            if (!kept.first.empty())
                std::printf("%s%s: %s\n", where, description.c_str(), read ? "read" : "refused");
            DeleteFileW(recordMutant.c_str());
            continue;
        }
        const Seed& from = seeds[pick];
        std::string description;
        if (!Mutator::writeMutant(from, random, mutant, description)) {
            std::printf("Case %llu could not be written: %s\n", static_cast<unsigned long long>(index),
                        description.c_str());
            return 1;
        }
        if (!kept.first.empty() && index == first)
            CopyFileW(mutant.c_str(), kept.first.c_str(), FALSE);
        if (!kept.last.empty())
            CopyFileW(mutant.c_str(), kept.last.c_str(), FALSE);
        const int format = ReportHost::exportFormats[random() % std::size(ReportHost::exportFormats)];
        const bool imports = index % importEvery == importEvery - 1;
        char where[96];
        std::snprintf(where, sizeof where,
                      "case %llu of seed %llu (%s, format %d%s): ", static_cast<unsigned long long>(index),
                      static_cast<unsigned long long>(seed), printable(from.name).c_str(), format,
                      imports ? ", imported as a subreport" : "");
        beginCase(where + description, caseTimeLimitSeconds);
        const RunOutcome outcome =
            imports ? host.importAndExport(mutant, format, output) : host.openAndExport(mutant, format, output);
        endCase();
        ++(outcome == RunOutcome::report ? reports : errors);
        if (!kept.first.empty())
            std::printf("%s%s: %ls\n", where, description.c_str(),
                        outcome == RunOutcome::report ? L"report" : host.lastError().c_str());
        DeleteFileW(output.c_str());
        DeleteFileW(mutant.c_str());
    }
    std::printf("ran %llu cases: %llu reports, %llu errors\n", static_cast<unsigned long long>(reports + errors),
                static_cast<unsigned long long>(reports), static_cast<unsigned long long>(errors));
    if (index < first + count)
        std::printf("next %llu\n", static_cast<unsigned long long>(index));
    return 0;
}

int printLayouts(const std::wstring& report)
{
    Seed seed;
    if (!seed.load(report))
        return 1;
    for (const Seed::StreamLayout& stream : seed.recordStreams) {
        std::printf("%s%s\n", printable(seed.image.entries()[stream.entry].path).c_str(),
                    stream.packed ? ", packed" : "");
        for (const LaidOutRecord& record : stream.layout.records()) {
            int depth = 0;
            for (int parent = record.parent; parent >= 0; parent = stream.layout.records()[parent].parent)
                ++depth;
            std::printf("%*srecord %u at %u, body %u to %u\n", 2 + 2 * depth, "", record.tag, record.start,
                        record.bodyStart, record.bodyEnd);
        }
    }
    return 0;
}

} // namespace zentyr::stress
