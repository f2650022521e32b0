/*
 * Exercises a collection whose items are built from the collection's item class: adding and
 * inserting, per-collection IDs, moving items by index and between collections, range errors,
 * update notifications and copying by Assign. TBand gives items a caption and exposes the
 * protected Changed call. TFailingBand can throw from its constructor after its base part is
 * built. TBands logs each Update call so tests can compare the notifications they caused. Each
 * test builds its own collections, and the helpers read IDs in index order or add a captioned
 * band.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/classes/Collection.h"
#include "platform/rtl/Exceptions.h"

namespace {

class TBand : public TCollectionItem {
    KAROMIL_CLASS(TBand, TCollectionItem)
public:
    explicit TBand(TCollection* collection = nullptr) : TCollectionItem(collection) {}
    // Copies only the caption when the source is another band or derived from one; any other
    // source goes to the base Assign, which decides whether to accept it.
    void Assign(TPersistent* source) override {
        if (auto* band = dynamic_cast<TBand*>(source)) {
            Caption = band->Caption;
            return;
        }
        TCollectionItem::Assign(source);
    }
    // Exposes the protected Changed: false reports only this item, so the Update log gets its ID,
    // while true reports the whole collection and logs -1.
    void Touch(bool allItems) { Changed(allItems); }
    std::string Caption;
};

class TFailingBand : public TBand {
    KAROMIL_CLASS(TFailingBand, TBand)
public:
    // Shared by every TFailingBand; a test that sets it must set it back to false so that later
    // Adds succeed.
    static inline bool Fail = false;
    explicit TFailingBand(TCollection* collection = nullptr) : TBand(collection) {
        // Throws only after the TBand base, and so TCollectionItem, has been constructed with the
        // collection.
        if (Fail) throw EInvalidOperation("no band today");
    }
};

// Records Update calls: the item's ID, or -1 for "everything".
class TBands : public TCollection {
    KAROMIL_CLASS(TBands, TCollection)
public:
    explicit TBands(TClass itemClass = TBand::StaticClass(), TPersistent* owner = nullptr)
        : TCollection(itemClass, owner) {}
    std::vector<int> Updates;

protected:
    void Update(TCollectionItem* item) override { Updates.push_back(item ? item->ID() : -1); }
};

// Lists IDs in index order, so the tests compare both which items exist and where they sit.
std::vector<int> IDs(const TCollection& c) {
    std::vector<int> out;
    for (int i = 0; i < c.Count(); ++i) out.push_back(c.Items(i)->ID());
    return out;
}

TBand* AddBand(TCollection& c, const std::string& caption = {}) {
    // The cast relies on the collection's item class being TBand or derived from it.
    auto* band = static_cast<TBand*>(c.Add());
    band->Caption = caption;
    return band;
}

}  // namespace

KAROMIL_IMPLEMENT_CLASS(TBand, TCollectionItem)
KAROMIL_IMPLEMENT_CLASS(TFailingBand, TBand)
KAROMIL_IMPLEMENT_CLASS(TBands, TCollection)

TEST(Collection, ClassNamesAreVisibleToScripts) {
    TCollection plain;
    EXPECT_EQ(plain.ClassName(), "TCollection");
    // A collection built without an item class makes plain TCollectionItem items.
    EXPECT_EQ(plain.ItemClass(), TCollectionItem::StaticClass());
    TCollectionItem* item = plain.Add();
    EXPECT_EQ(item->ClassName(), "TCollectionItem");
}

TEST(Collection, AddBuildsItemsOfItemClass) {
    TBands bands;
    TCollectionItem* item = bands.Add();
    EXPECT_EQ(item->ClassType(), TBand::StaticClass());
    EXPECT_EQ(item->Collection(), &bands);
    // An item's owner is its collection.
    EXPECT_EQ(item->GetOwner(), &bands);
    EXPECT_EQ(item->Index(), 0);
}

TEST(Collection, IdsAreUniquePerCollectionAndNeverReused) {
    TBands bands, other;
    for (int i = 0; i < 3; ++i) bands.Add();
    EXPECT_EQ(IDs(bands), (std::vector<int>{0, 1, 2}));
    // Deleting the item with ID 2 does not free the number: the next Add gets 3, and after Clear
    // removes IDs 0, 1 and 3 the next Add gets 4.
    bands.Delete(2);
    bands.Add();
    EXPECT_EQ(IDs(bands), (std::vector<int>{0, 1, 3}));
    bands.Clear();
    bands.Add();
    EXPECT_EQ(IDs(bands), (std::vector<int>{4}));
    EXPECT_EQ(other.Add()->ID(), 0);  // each collection counts for itself

    EXPECT_EQ(bands.FindItemID(4), bands.Items(0));
    // ID 0 was cleared away and -1 was never given out, so both lookups find nothing.
    EXPECT_EQ(bands.FindItemID(0), nullptr);
    EXPECT_EQ(bands.FindItemID(-1), nullptr);
}

TEST(Collection, IndexSetterMovesItem) {
    struct Case {
        int from, to;
        std::vector<int> expected;  // IDs in order
    };
    // Each case takes the item out and reinserts it at the new index: moving 0 to 3 in 0,1,2,3
    // gives 1,2,3,0, and moving an item to its own index changes nothing.
    const Case cases[] = {
        {0, 3, {1, 2, 3, 0}},
        {3, 0, {3, 0, 1, 2}},
        {1, 2, {0, 2, 1, 3}},
        {2, 2, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        TBands bands;
        for (int i = 0; i < 4; ++i) bands.Add();
        TCollectionItem* item = bands.Items(c.from);
        item->SetIndex(c.to);
        EXPECT_EQ(IDs(bands), c.expected);
        EXPECT_EQ(item->Index(), c.to);
    }
}

TEST(Collection, OutOfRangeIndexesRaiseListError) {
    TBands bands;
    bands.Add();
    bands.Add();
    // Valid item indexes are 0 and 1 here; Insert also accepts 2, the count, but not 3. Each call
    // must throw EListError with the bad index in its message.
    const std::pair<std::function<void()>, const char*> ops[] = {
        {[&] { bands.Items(2); }, "Index seznamu je mimo rozsah (2)."},
        {[&] { bands.Delete(-1); }, "Index seznamu je mimo rozsah (-1)."},
        {[&] { bands.Items(0)->SetIndex(2); }, "Index seznamu je mimo rozsah (2)."},
        {[&] { bands.Insert(3); }, "Index seznamu je mimo rozsah (3)."},
    };
    for (const auto& [op, message] : ops) {
        try {
            op();
            ADD_FAILURE() << message;
        } catch (const EListError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // No failed call added or removed an item.
    EXPECT_EQ(IDs(bands), (std::vector<int>{0, 1}));
}

TEST(Collection, InsertPlacesNewItem) {
    TBands bands;
    bands.Add();
    bands.Add();
    // The new item takes the next ID, 2, and sits at index 1, pushing ID 1 back to index 2.
    TCollectionItem* item = bands.Insert(1);
    EXPECT_EQ(IDs(bands), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(item->Index(), 1);
    // An index equal to the count appends.
    bands.Insert(3);
    EXPECT_EQ(IDs(bands), (std::vector<int>{0, 2, 1, 3}));
}

TEST(Collection, UpdateNotifications) {
    struct Case {
        const char* name;
        std::function<void(TBands&)> op;
        std::vector<int> updates;
    };
    // Every case starts from two items, IDs 0 and 1, with the log cleared. -1 marks an Update with
    // no item, while Touch(false) logs the touched item's ID. A batch logs a single -1 at its
    // outermost EndUpdate, even when it did nothing; an EndUpdate with no BeginUpdate and a Clear
    // of an empty collection log nothing.
    const Case cases[] = {
        {"Add", [](TBands& b) { b.Add(); }, {-1}},
        {"Delete", [](TBands& b) { b.Delete(0); }, {-1}},
        {"item changed", [](TBands& b) { static_cast<TBand*>(b.Items(1))->Touch(false); }, {1}},
        {"item changed all", [](TBands& b) { static_cast<TBand*>(b.Items(1))->Touch(true); }, {-1}},
        {"move", [](TBands& b) { b.Items(0)->SetIndex(1); }, {-1}},
        {"Clear", [](TBands& b) { b.Clear(); }, {-1}},
        {"Insert", [](TBands& b) { b.Insert(0); }, {-1}},
        {"delete item", [](TBands& b) { delete b.Items(0); }, {-1}},
        {"batch",
            [](TBands& b) {
                b.BeginUpdate();
                b.Add();
                static_cast<TBand*>(b.Items(0))->Touch(false);
                b.Delete(1);
                b.EndUpdate();
            },
            {-1}},
        {"nested batch",
            [](TBands& b) {
                b.BeginUpdate();
                b.BeginUpdate();
                b.Add();
                b.EndUpdate();
                b.Add();
                b.EndUpdate();
            },
            {-1}},
        {"empty batch",
            [](TBands& b) {
                b.BeginUpdate();
                b.EndUpdate();
            },
            {-1}},
        {"extra EndUpdate", [](TBands& b) { b.EndUpdate(); }, {}},
        {"Clear of empty",
            [](TBands& b) {
                b.Clear();
                b.Updates.clear();
                b.Clear();
            },
            {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBands bands;
        bands.Add();
        bands.Add();
        bands.Updates.clear();
        c.op(bands);
        EXPECT_EQ(bands.Updates, c.updates);
    }
}

TEST(Collection, RaisingItemConstructorLeavesCollectionUnchanged) {
    // Both Add and Insert must throw without keeping an item or sending an Update.
    TBands bands(TFailingBand::StaticClass());
    bands.Add();
    bands.Updates.clear();
    TFailingBand::Fail = true;
    EXPECT_THROW(bands.Add(), EInvalidOperation);
    EXPECT_THROW(bands.Insert(0), EInvalidOperation);
    EXPECT_EQ(bands.Count(), 1);
    EXPECT_TRUE(bands.Updates.empty());
    // An item built directly joins in its base part; when it fails it leaves again.
    EXPECT_THROW(new TFailingBand(&bands), EInvalidOperation);
    EXPECT_EQ(bands.Count(), 1);
    TFailingBand::Fail = false;
    // IDs so far: 0 from the first Add and 1 from the direct construction, so the next Add gets 2.
    EXPECT_EQ(bands.Add()->ID(), 2);  // only the directly built item took an ID
}

TEST(Collection, ItemsMoveBetweenCollections) {
    TBands a, b;
    a.Add();
    TBand* band = new TBand(&a);
    b.Add();
    // Moving into b takes an ID from b's counter, which already gave out 0, and appends the item.
    band->SetCollection(&b);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(b.Count(), 2);
    EXPECT_EQ(band->ID(), 1);  // b's counter
    EXPECT_EQ(band->Index(), 1);
    // With no collection the item is unowned, has index -1 and must be deleted by the caller.
    band->SetCollection(nullptr);
    EXPECT_EQ(band->Index(), -1);
    EXPECT_EQ(b.Count(), 1);
    delete band;

    TCollection plain;
    TCollectionItem* stranger = plain.Add();
    // a's item class is TBand, so a plain item is refused and stays where it was.
    EXPECT_THROW(stranger->SetCollection(&a), EListError);  // not a TBand
    EXPECT_EQ(stranger->Collection(), &plain);
}

TEST(Collection, AssignCopiesItemsThroughItemAssign) {
    TBands source, dest;
    AddBand(source, "Hlavička");
    AddBand(source, "Data");
    AddBand(dest, "stará");
    dest.Updates.clear();
    // Assign replaces dest's items with new ones, each copied by TBand::Assign, and sends one -1
    // update for the whole replacement. dest's old item took ID 0, so the copies get 1 and 2.
    dest.Assign(&source);
    ASSERT_EQ(dest.Count(), 2);
    EXPECT_EQ(static_cast<TBand*>(dest.Items(0))->Caption, "Hlavička");
    EXPECT_EQ(static_cast<TBand*>(dest.Items(1))->Caption, "Data");
    EXPECT_EQ(IDs(dest), (std::vector<int>{1, 2}));  // new items, new IDs
    EXPECT_EQ(dest.Updates, (std::vector<int>{-1}));

    dest.Assign(&dest);  // clearing first would lose everything
    EXPECT_EQ(dest.Count(), 2);

    TPersistent other;
    // A source that is not a collection raises EConvertError.
    EXPECT_THROW(dest.Assign(&other), EConvertError);
}

TEST(Collection, OwnerAndNamePath) {
    TPersistent owner;
    TBands bands(TBand::StaticClass(), &owner);
    EXPECT_EQ(bands.GetOwner(), &owner);
    bands.Add();
    TCollectionItem* second = bands.Add();
    // An item's name path is its collection's path followed by its index in brackets.
    EXPECT_EQ(second->GetNamePath(), bands.GetNamePath() + "[1]");
}
