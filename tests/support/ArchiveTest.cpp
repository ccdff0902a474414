/*
 * Pins down the bytes that an archive writes and checks that loading them restores the same
 * values, strings and object graphs. Most tests store into memory, compare the bytes with hex text
 * and load them back; others feed in hand-written or shortened bytes and expect a particular
 * error. Node gives the graphs a reference and an owned child, and Stranger is a class without
 * data of its own. Objects and classes share one numbering in the order they are first met,
 * starting at 1, which the hex texts rely on.
 */
#include "support/errors/ErrorChain.h"
#include "support/objects/CSObject.h"
#include "support/streams/StreamMessages.h"
#include "tests/harness/StatusChecks.h"
#include "tests/harness/StreamFixtures.h"

namespace zentyr::test {
namespace {

/// Refers to one node and owns another.
class Node : public CSObject
{
    DECLARE_PERSISTENT_CLASS(Node, CSObject)

    Status serialize(CSArchive& archive) override
    {
        RETURN_IF_ERROR(archive.transfer(value));
        // The link goes before the child, so an object can be met through a reference before the
        // node that owns it claims it. Reading must keep the same order as writing.
        RETURN_IF_ERROR(archive.isStoring() ? archive.writeObject(link) : archive.readObject(link));
        return archive.isStoring() ? archive.writeObject(child.get()) : archive.readObject(child);
    }

    std::uint8_t value = 0;
    Node* link = nullptr;
    std::unique_ptr<Node> child;
};

class Stranger : public CSObject
{
    DECLARE_PERSISTENT_CLASS(Stranger, CSObject)
};

// Returns only the status; whatever was loaded is destroyed with the local owner.
Status loadNode(std::span<const std::byte> bytes)
{
    std::unique_ptr<Node> node;
    return loadArchive(bytes, [&](CSArchive& archive) { return archive.readObject(node); });
}

TEST(Archive, StoresValuesLittleEndian)
{
    const auto bytes = storedArchive([](CSArchive& archive) {
        // Only the low 16 bits are stored: 70000 is 0x11170, so 0x1170 is written as 70 11 and
        // read back as 4464.
        RETURN_IF_ERROR(archive.writeInt(70000));
        RETURN_IF_ERROR(archive.write(asShort(-1), std::uint32_t{0x01020304}, 1.5, POINT{1, -2}, L""));
        // A null string is stored as the flag 1 alone, and a real one as the flag 0 followed by
        // its text. Loading the flag 1 leaves the target alone, so the first string read below is
        // still "kept".
        RETURN_IF_ERROR(archive.writeBSTR(nullptr));
        return archive.writeBSTR(Bstr(L"A").get());
    });
    EXPECT_TRUE(hasBytes(bytes, "7011 FFFF 04030201 000000000000F83F 01000000FEFFFFFF FFFEFF00 0100 0000FFFEFF014100"));

    int ints[2] = {};
    std::uint32_t number = 0;
    double real = 0;
    POINT point{};
    std::wstring text = L"old";
    Bstr kept(L"kept");
    Bstr replaced;
    const auto load = [&](CSArchive& archive) {
        RETURN_IF_ERROR(archive.read(asShort(ints[0]), asShort(ints[1]), number, real, point, text));
        RETURN_IF_ERROR(archive.readBSTR(kept));
        return archive.readBSTR(replaced);
    };
    ASSERT_OK(loadArchive(bytes, load));
    EXPECT_EQ(std::tuple(ints[0], ints[1], number, real, point.y, text, kept.str(), replaced.str()),
              std::tuple(4464, -1, 0x01020304u, 1.5, -2, L"", L"kept", L"A"));
    expectTruncationsFail(bytes, [&](auto beginning) { return loadArchive(beginning, load); });
}

// Each length form gives up its top values as escapes. One byte serves up to 254, and FF leads to
// a 16-bit length. That serves up to 65533, because FFFE is the mark of wide text and FFFF leads
// to a 32-bit length; so 65534 already takes the longest form.
TEST(Archive, EscapesStringLengths)
{
    std::wstring loaded;
    const auto load = [&](CSArchive& archive) { return archive.read(loaded); };
    for (const auto& [length, head] : {std::pair{254u, "FFFEFF FE"},
                                       {255u, "FFFEFF FF FF00"},
                                       {65533u, "FFFEFF FF FDFF"},
                                       {65534u, "FFFEFF FF FFFF FEFF0000"}}) {
        const std::wstring text(length, L'\u20AC');
        const auto bytes = storedArchive([&](CSArchive& archive) { return archive.write(text); });
        EXPECT_TRUE(hasBytes(std::span(bytes).first(bytes.size() - 2 * length), head));
        ASSERT_OK(loadArchive(bytes, load));
        EXPECT_TRUE(loaded == text);
    }

    // Without the wide mark the text is read as single-byte characters. The next line claims
    // 0x80000000 characters but holds one, and its failure must leave the text loaded here.
    ASSERT_OK(loadArchive(fromHex("04 'caf' E9"), load));
    EXPECT_EQ(loadArchive(fromHex("FFFEFF FF FFFF 00000080 4100"), load), ArchiveError::endOfFile);
    EXPECT_EQ(loaded, L"caf\u00E9");
}

TEST(Archive, SharesItsFileAfterAFlush)
{
    CSMemFile file;
    CSArchive storing(file, ArchiveMode::store);
    std::uint8_t value = 0;
    EXPECT_EQ(storing.read(value), ArchiveError::writeOnly);
    ASSERT_OK(storing.writeByte(1));
    // Without the flush the 1 would still be in the archive's buffer when the 2 is written
    // straight to the file, and would land behind it.
    ASSERT_OK(storing.flush());
    ASSERT_OK(file.write("\x02", 1));
    ASSERT_OK(storing.writeByte(3));
    ASSERT_OK(storing.close());
    EXPECT_TRUE(hasBytes(file.bytes(), "01 02 03"));

    ASSERT_OK(file.seekToBegin());
    ASSERT_OK(CSArchive(file, ArchiveMode::load).read(value));
    // The loading archive was a temporary and is already gone. The file stands just behind the one
    // byte that was read, not at its end, so another reader can go on from there.
    EXPECT_EQ(file.getPosition(), 1u);
    EXPECT_EQ(CSArchive(file, ArchiveMode::load).write(value), ArchiveError::readOnly);
}

TEST(Archive, RestoresAGraphWhoseObjectsAreMetBeforeTheirOwners)
{
    Node root;
    root.value = 0xAA;
    root.child = std::make_unique<Node>();
    root.child->value = 0xBB;
    root.child->link = &root;
    root.link = root.child.get();
    const auto bytes = storedArchive([&](CSArchive& archive) { return archive.writeObject(&root); });
    // The class takes number 1 and the root number 2. The root's link brings in the child as
    // number 3, with 0x8001 naming class 1 again; the child's link is 2 and its own child is null.
    // The closing 3 is the root's child, already loaded and now given its owner.
    EXPECT_TRUE(hasBytes(bytes, "FFFF 0000 0400 'Node' AA  0180 BB 0200 0000  0300"));

    std::unique_ptr<Node> loaded;
    ASSERT_OK(loadArchive(bytes, [&](CSArchive& archive) { return archive.readObject(loaded); }));
    ASSERT_TRUE(loaded->child);
    EXPECT_EQ(loaded->child->value, 0xBB);
    EXPECT_EQ(loaded->link, loaded->child.get());
    EXPECT_EQ(loaded->child->link, loaded.get());
    expectTruncationsFail(bytes, loadNode);
}

TEST(Archive, RefersToLateObjectsWithLongNumbers)
{
    // With the class as 1, the objects are numbered 2 to 0x8001. The last number does not fit in
    // 15 bits, and the top bit marks a class, so the reference is written as the escape 0x7FFF and
    // then 32 bits.
    std::vector<Stranger> objects(0x8000);
    const auto bytes = storedArchive([&](CSArchive& archive) {
        for (Stranger& object : objects)
            RETURN_IF_ERROR(archive.writeObject(&object));
        return archive.writeObject(&objects.back());
    });
    EXPECT_TRUE(hasBytes(std::span(bytes).last(6), "FF7F 01800000"));
    EXPECT_OK(loadArchive(bytes, [&](CSArchive& archive) {
        std::vector<CSObject*> loaded(objects.size() + 1);
        for (CSObject*& object : loaded)
            RETURN_IF_ERROR(archive.readObject(object, &Stranger::classRecord));
        EXPECT_EQ(loaded.back(), loaded.rbegin()[1]);
        // Raw pointers take no ownership, so the archive still holds every object. The repeated
        // reference adds none: 0x8001 reads give 0x8000 objects.
        EXPECT_EQ(archive.takeUnadoptedObjects().size(), objects.size());
        return Status::ok;
    }));
}

TEST(Archive, RefusesGraphsThatCannotBeRight)
{
    // Class 1 and object 2 with the value 0; what a case appends is read as the link and then the
    // child of object 2.
    const std::string node = "FFFF 0000 0400 'Node' 00";
    std::string endless = node;
    // Each step is one more node, read as the link of the node before it, so loading would nest
    // 100000 deep. It must end in an error before the stack runs out.
    for (int i = 0; i < 100000; ++i)
        endless += "0180 00";

    // In the case of two owners, object 3 comes in as the link and takes the new object 4 as its
    // child; the root then names 4 as its own child too.
    const std::pair<std::string, Status> cases[] = {
        {"0100", ArchiveError::badIndex},
        {"0080", ArchiveError::badIndex},
        {node + "0100", ArchiveError::badIndex},                               // A class for an object.
        {node + "0280", ArchiveError::badIndex},                               // An object for a class.
        {node + "0000 0200", ArchiveError::badIndex},                          // Its own child.
        {node + "0180 00 0000 0200  0300", ArchiveError::badIndex},            // Each the other's child.
        {node + "0180 00 0000 0180 0000000000  0400", ArchiveError::badIndex}, // Two owners.
        {"FFFF 0000 0400 'None'", ArchiveError::badClass},
        {"FFFF 0000 0800 'Stranger'", ArchiveError::badClass},
        {"FFFF 0100 0400 'Node'", ArchiveError::badSchema},
        {endless, ArchiveError::generic},
    };
    for (const auto& [hex, expected] : cases)
        EXPECT_EQ(loadNode(fromHex(hex)), expected) << hex.substr(0, 80);
}

TEST(Archive, KeepsSideArchivesInStreamsOfTheirOwn)
{
    MemoryStreamDocument document;
    CSOleStreamFile file;
    ASSERT_OK(file.createStream(*document.storage, L"Contents"));
    CSArchive storing(file, ArchiveMode::store, document);
    // Asking twice for 0x500 must give the same side archive: its two 16-bit numbers make the 4
    // bytes found below in the stream named with 1280, which is 0x500 in decimal.
    for (const std::uint16_t id : {0x500, 0x501, 0x500}) {
        ASSERT_TRUE(storing.getSlipArchive(id));
        ASSERT_OK(storing.getSlipArchive(id)->write(id));
    }
    // A side archive has no side archives of its own.
    EXPECT_FALSE(storing.getSlipArchive(0x500)->getSlipArchive(0x502));
    ASSERT_OK(storing.close());
    std::unique_ptr<CSOleStreamFile> side;
    ASSERT_OK(openStorageStream(*document.storage, L"Contents SS 1280l", side));
    EXPECT_EQ(side->getLength(), 4u);
    side.reset();

    // 0x500 is in the storage but not in this list, 0x502 is in the list but not in the storage,
    // and 0x501 is in both. Only the last gives an archive.
    document.slipStreamIds = {0x501, 0x502};
    CSArchive loading(file, ArchiveMode::load, document);
    EXPECT_FALSE(loading.getSlipArchive(0x500));
    // A side stream that the document names but the file lacks is none, and leaves the error chain as it was: the
    // caller decides whether that is damage, and a missing stream must not become the reason for a later failure.
    clearCurrentError();
    EXPECT_FALSE(loading.getSlipArchive(0x502));
    EXPECT_FALSE(getCurrentError());
    static_cast<void>(reportError(StreamError::invalidData));
    const CSErrorRef earlier = getCurrentError();
    EXPECT_FALSE(loading.getSlipArchive(0x502));
    EXPECT_EQ(getCurrentError(), earlier);
    clearCurrentError();
    ASSERT_TRUE(loading.getSlipArchive(0x501));
    EXPECT_OK(loading.getSlipArchive(0x501)->readLegacyVersion(0x501));
}

} // namespace
} // namespace zentyr::test
