/*
 * Checks that updating links marks the ones that fail, clears the mark when they recover, and
 * tells the user about a failure. CSLinkUpdateInfo is tried on a single MovableLink, whose answer
 * the test sets directly. CSLinkUpdateDialog is run over whole lists of items, with LinkedObject
 * and CountedEmbedding behind them counting the calls that reach them. A ScriptedUser stands in
 * for the person at the screen: it records messages and progress, and can cancel a run.
 */
#include "support/pictures/CSLinkUpdate.h"
#include "support/pictures/CSOleItem.h"
#include "tests/harness/MemoryItemContainer.h"
#include "tests/harness/ScriptedUser.h"
#include "tests/support/pictures/LinkedObjects.h"

#include <gtest/gtest.h>

namespace zentyr::test {
namespace {

/// A link whose source can be taken away and given back.
class MovableLink final : public CSOleItem
{
public:
    using CSOleItem::CSOleItem;

    bool updateLink() override
    {
        ++updates;
        if (sourceFailure == S_OK)
            return true;
        // A failing update reports through the item's last error, which is where the caller finds
        // the cause behind a plain false.
        setLastError(sourceFailure);
        return false;
    }

    HRESULT sourceFailure = S_OK;
    int updates = 0;
};

TEST(CSLinkUpdateInfo, ALinkWhoseSourceIsGoneIsMarkedWithItsErrorShownOnceAndClearedWhenItUpdates)
{
    MemoryItemContainer container;
    MovableLink link(container);
    CSOleItem* const items[] = {&link};
    CSLinkUpdateInfo info(items, 1);
    ScriptedUser user;

    link.sourceFailure = E_OUTOFMEMORY;
    EXPECT_EQ(info.updateLink(link), E_OUTOFMEMORY);
    EXPECT_TRUE(link.isLinkUnavailable());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].text, L"");

    link.sourceFailure = S_OK;
    EXPECT_EQ(info.updateLink(link), S_OK);
    EXPECT_FALSE(link.isLinkUnavailable());
    // Still the one message from the failed attempt: a successful update adds none.
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(link.updates, 2);
}

TEST(CSLinkUpdateInfo, AnUpdateRefusedWithoutACauseIsStillAFailure)
{
    MemoryItemContainer container;
    MovableLink link(container);
    // S_FALSE is a success code, so updateLink() returns false while the last error names no
    // failure. The result must then be E_FAIL, or the caller would take the refusal for success.
    link.sourceFailure = S_FALSE;
    CSOleItem* const items[] = {&link};
    ScriptedUser user;
    EXPECT_EQ(CSLinkUpdateInfo(items, 0).updateLink(link), E_FAIL);
    EXPECT_TRUE(link.isLinkUnavailable());
}

TEST(CSOleItem, AnEmptyItemsLinkDoesNotUpdateAndSaysWhy)
{
    MemoryItemContainer container;
    CSOleItem item(container);
    EXPECT_FALSE(item.updateLink());
    EXPECT_EQ(item.getLastError(), OLE_E_BLANK);
}

TEST(CSLinkUpdateDialog, ADocumentWithoutLinksUpdatesNothingAndShowsNoProgress)
{
    MemoryItemContainer container;
    MovableLink embedded(container); // an empty item is neither a link nor an embedding
    CSOleItem* const items[] = {&embedded};
    ScriptedUser user;
    // Embeddings are asked for as well, so the item is passed over because it is empty and not
    // because of the options.
    CSLinkUpdateDialog dialog(items, 0, true, true);
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(embedded.updates, 0);
    EXPECT_TRUE(user.progress.empty());
}

TEST(CSLinkUpdateDialog, UpdatesEachLinkRebindingOneThatChangedClassAndMarksOneWhoseSourceIsGone)
{
    MemoryItemContainer container;
    CSOleItem gone(container), moved(container), present(container), embedded(container);
    const auto goneObject = makeComObject<LinkedObject>(LinkedObject::Source::gone);
    const auto movedObject = makeComObject<LinkedObject>(LinkedObject::Source::otherClass);
    const auto presentObject = makeComObject<LinkedObject>(LinkedObject::Source::present);
    const auto embeddedObject = makeComObject<CountedEmbedding>();
    attach(gone, *goneObject);
    attach(moved, *movedObject);
    attach(present, *presentObject);
    attach(embedded, *embeddedObject);
    ASSERT_EQ(moved.getType(), OleItemType::link);
    ASSERT_EQ(embedded.getType(), OleItemType::embedded);
    moved.setLinkUnavailable(true); // unavailable the last time

    CSOleItem* const items[] = {&gone, &embedded, &moved, &present};
    ScriptedUser user;
    CSLinkUpdateDialog dialog(items, 0);
    EXPECT_EQ(dialog.doModal(), IDOK);

    EXPECT_TRUE(gone.isLinkUnavailable());
    EXPECT_EQ(gone.getLastError(), LinkedObject::goneFailure);
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_FALSE(moved.isLinkUnavailable());
    // The first update answers OLE_E_CLASSDIFF, the dialog binds with the option that accepts
    // another class, and the second update succeeds, hence two updates. The link is unbound
    // afterwards, which clears bound but not the record of the option.
    EXPECT_TRUE(movedObject->boundEvenIfClassDiffers);
    EXPECT_FALSE(movedObject->bound);
    EXPECT_EQ(movedObject->updates, 2);
    EXPECT_FALSE(present.isLinkUnavailable());
    EXPECT_EQ(embeddedObject->updates, 0);
    EXPECT_EQ(dialog.updatedCount(), 2u);
    EXPECT_EQ(dialog.failedCount(), 1u);
    ASSERT_EQ(user.progress.size(), 1u);
    EXPECT_EQ(user.progress[0].title, L"Update Links");
    EXPECT_EQ(user.progress[0].positions.size(), 4u) << "an empty meter of the whole range, then one step a link";
    EXPECT_FALSE(user.progress[0].open);

    // Embeddings too, when asked; a cancelled run stops before the next item.
    EXPECT_EQ(CSLinkUpdateDialog(items, 0, false, true).doModal(), IDOK);
    EXPECT_EQ(embeddedObject->updates, 1);
    user.willCancelProgressAfter(2); // the empty meter, then the first link
    // The cancel comes once the first link, the one whose source is gone, has been counted, so the
    // moved link is never reached.
    EXPECT_EQ(CSLinkUpdateDialog(items, 0).doModal(), IDCANCEL);
    EXPECT_EQ(movedObject->updates, 2);
    for (CSOleItem* item : items)
        item->release();
}

} // namespace
} // namespace zentyr::test
