// What the page translator writes of a group tree, from records encoded by hand.
#include "companions/export/html/HtmlGroupTreeWriter.h"
#include "tests/harness/EpfTestPages.h"
#include "tests/harness/UnixShell.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace zentyr::test {
namespace {

// The tests build a group tree record by record, write it as HTML once for each opened path, and
// check which groups unfold. The two tags are cast from plain numbers, and every record but the
// closing marker carries one of them.
constexpr auto treeTag = static_cast<EpfTag>(400);
constexpr auto groupTag = static_cast<EpfTag>(401);

/// A tree of two regions, the first with two customers and the second with one.
std::vector<std::byte> regionsTree()
{
    PageBytes tree;
    tree.record(treeTag, {P::cW(2), P::dword(3), P::cL(2)}, 1);
    const auto group = [&](std::string_view name, std::initializer_list<std::int32_t> path, std::int32_t children) {
        // Each group record holds its path's length, its name, the path's numbers and its count of
        // children. Bob's is 2, "Bob", 0, 1, 0.
        Fields fields{P::cW(static_cast<std::uint16_t>(path.size())), P::text(name)};
        for (const std::int32_t number : path)
            fields.push_back(P::cL(number));
        fields.push_back(P::cL(children));
        tree.record(groupTag, fields, 4);
    };
    // Both regions precede all customers, so a customer's parent is known from its path, not from
    // the record before it.
    group("East", {0}, 2);
    group("North", {1}, 1);
    group("Ann", {0, 0}, 0);
    group("Bob", {0, 1}, 0);
    group("Cy", {1, 0}, 0);
    tree.marker(static_cast<EpfTag>(0));
    const auto* bytes = reinterpret_cast<const std::byte*>(tree.bytes.data());
    // Copies the bytes out, since the pointer reaches into a local that ends with this function.
    return {bytes, bytes + tree.bytes.size()};
}

TEST(HtmlGroupTreeWriter, FoldsAwayTheChildrenOfEveryGroupOffTheOpenedBranch)
{
    const std::vector<std::byte> tree = regionsTree();
    const struct
    {
        std::string openPath;
        // "1-0" is Cy's path, so North opens as its parent; "7" matches no group and opens
        // nothing, yet the write must still succeed.
        bool eastOpen, northOpen;
    } cases[] = {{"", false, false}, {"0", true, false}, {"1-0", false, true}, {"7", false, false}};
    for (const auto& expected : cases) {
        std::string document;
        HtmlGroupTreeWriter writer({.openPath = expected.openPath});
        ASSERT_TRUE(writer.write(tree, document)) << std::string(writer.errorText().begin(), writer.errorText().end());
        EXPECT_EQ(judgeHtml(document), "well-formed") << document;
        const auto opens = [&](const std::string& name) {
            const std::size_t at = document.find("<summary>" + name);
            EXPECT_NE(at, std::string::npos) << name << "\n" << document;
            const std::string opened = "<details open=\"open\">";
            // A failed EXPECT_NE doesn't stop the lambda, so a missing name is ruled out again
            // here; the size check keeps the unsigned subtraction from wrapping.
            return at != std::string::npos && at >= opened.size() &&
                   document.compare(at - opened.size(), opened.size(), opened) == 0;
        };
        EXPECT_EQ(opens("East"), expected.eastOpen) << expected.openPath;
        EXPECT_EQ(opens("North"), expected.northOpen) << expected.openPath;
        // Customers have no children, so they appear as plain list items, even under a folded
        // region.
        for (const char* customer : {"<li>Ann</li>", "<li>Bob</li>", "<li>Cy</li>"})
            EXPECT_NE(document.find(customer), std::string::npos) << "every group is in the document";
    }
}

} // namespace
} // namespace zentyr::test
