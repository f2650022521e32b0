/*
 * Tests components that own other components, free them when destroyed, keep names unique within
 * an owner and tell one another about insertions and removals. TWatcher is the probe. It logs each
 * notification and its own destruction into a shared vector. It also holds one Target, which it
 * registers with FreeNotification and drops when told of its removal. The tests compare the log
 * against the order of events they expect, or check that no reference is left pointing at a freed
 * component.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"

namespace {

// Records what it hears and clears its reference when the referenced component goes away.
class TWatcher : public TComponent {
    KAROMIL_CLASS(TWatcher, TComponent)
public:
    explicit TWatcher(TComponent* owner, std::vector<std::string>* log = nullptr) : TComponent(owner), FLog(log) {}
    // "*" marks a reference that was still set: it would dangle if the target were gone.
    ~TWatcher() override {
        // Logs before the base destructor runs, so a watcher's own entry comes before those of the
        // components it owns.
        if (FLog) FLog->push_back("~" + GetName() + (Target ? "*" : ""));
    }

    TComponent* Target = nullptr;
    // Unregisters from the old target before switching, so the watcher is linked to at most one
    // target at a time.
    void SetTarget(TComponent* t) {
        if (Target) Target->RemoveFreeNotification(this);
        Target = t;
        if (t) t->FreeNotification(this);
    }
    int LoadedCalls = 0;
    // Counts calls so a test can check that Loaded ran once.
    void Loaded() override {
        TComponent::Loaded();
        ++LoadedCalls;
    }

protected:
    void Notification(TComponent* c, TOperation op) override {
        // The base runs first. The log entry is this watcher's name, then a minus for a removal or
        // a plus for an insertion, then the other component's name.
        TComponent::Notification(c, op);
        if (FLog) FLog->push_back(GetName() + (op == opRemove ? " -" : " +") + c->GetName());
        if (op == opRemove && c == Target) Target = nullptr;
    }

private:
    // Not owned; null turns logging off.
    std::vector<std::string>* FLog;
};

}  // namespace

KAROMIL_IMPLEMENT_CLASS(TWatcher, TComponent)

// --- ownership ---------------------------------------------------------------------------------

TEST(ComponentOwnership, OwnerFreesOwnedLastFirst) {
    std::vector<std::string> log;
    {
        TWatcher root(nullptr, &log);
        root.SetName("Root");
        auto* a = new TWatcher(&root, &log);
        a->SetName("A");
        auto* b = new TWatcher(&root, &log);
        b->SetName("B");
        auto* a1 = new TWatcher(a, &log);
        a1->SetName("A1");
        ASSERT_EQ(root.GetComponentCount(), 2);
        EXPECT_EQ(root.GetComponent(1), b);
        EXPECT_EQ(a1->GetOwner(), a);
        EXPECT_EQ(b->GetComponentIndex(), 1);
        log.clear();
    }
    // Root logs in its own destructor, then its owned components go from last to first: B before
    // A, and A frees A1 after logging itself. No entry carries the star and no notification
    // entries appear.
    const std::vector<std::string> expected = {"~Root", "~B", "~A", "~A1"};
    EXPECT_EQ(log, expected);
}

TEST(ComponentOwnership, SiblingReferenceIsClearedWhenTheOwnerFreesBoth) {
    std::vector<std::string> log;
    {
        TComponent form(nullptr);
        auto* watcher = new TWatcher(&form, &log);
        watcher->SetName("W");
        // Its name is empty, so the log shows the signs with nothing after them.
        auto* label = new TComponent(&form);  // freed before the watcher (last first)
        watcher->SetTarget(label);
    }
    // The label's arrival and departure reach the watcher; it dies with no dangling target.
    EXPECT_EQ(log, (std::vector<std::string>{"W +", "W -", "~W"}));
}

TEST(ComponentOwnership, DeletingAnOwnedComponentLeavesTheOwnerConsistent) {
    TComponent root(nullptr);
    auto* a = new TComponent(&root);
    auto* b = new TComponent(&root);
    delete a;
    // Deleting an owned component removes it from its owner's list and the indexes close up; 1 and
    // -1 are then out of range.
    ASSERT_EQ(root.GetComponentCount(), 1);
    EXPECT_EQ(root.GetComponent(0), b);
    EXPECT_THROW(root.GetComponent(1), EListError);
    EXPECT_THROW(root.GetComponent(-1), EListError);
}

TEST(ComponentOwnership, InsertMovesFromThePreviousOwner) {
    TComponent first(nullptr), second(nullptr);
    auto* c = new TComponent(&first);
    c->SetName("Moving");
    second.InsertComponent(c);
    EXPECT_EQ(first.GetComponentCount(), 0);
    // Lookups by name ignore case.
    EXPECT_EQ(second.FindComponent("moving"), c);
    EXPECT_EQ(c->GetOwner(), &second);

    // RemoveComponent leaves c unowned, so the test must delete it.
    second.RemoveComponent(c);
    EXPECT_EQ(c->GetOwner(), nullptr);
    EXPECT_EQ(second.GetComponentCount(), 0);
    delete c;
}

TEST(ComponentOwnership, ComponentIndexReorders) {
    TComponent root(nullptr);
    auto* a = new TComponent(&root);
    auto* b = new TComponent(&root);
    auto* c = new TComponent(&root);
    // From a,b,c: moving c to 0 gives c,a,b, and an index past the end puts a last, giving c,b,a.
    c->SetComponentIndex(0);
    EXPECT_EQ(root.GetComponent(0), c);
    EXPECT_EQ(root.GetComponent(1), a);
    a->SetComponentIndex(99);  // clamped to the end
    EXPECT_EQ(root.GetComponent(2), a);
    EXPECT_EQ(b->GetComponentIndex(), 1);
}

// --- names -------------------------------------------------------------------------------------

TEST(ComponentName, IdentifierRule) {
    struct Case {
        const char* name;
        bool valid;
    };
    // Valid names start with an ASCII letter or an underscore and go on with letters, digits or
    // underscores; a space, hyphen, dot, leading digit or non-ASCII letter is refused.
    const Case cases[] = {
        {"Button1", true},
        {"_x", true},
        {"QVys", true},
        {"a_b_9", true},
        {"1abc", false},
        {"my name", false},
        {"a-b", false},
        {"Jméno", false},
        {"a.b", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidIdent(c.name), c.valid) << c.name;
        // Each case uses a new unowned component, so no name can clash with another.
        TComponent comp(nullptr);
        if (c.valid) {
            comp.SetName(c.name);
            EXPECT_EQ(comp.GetName(), c.name);
        } else {
            try {
                comp.SetName(c.name);
                ADD_FAILURE() << c.name;
            } catch (const EComponentError& e) {
                // The message quotes the rejected name.
                EXPECT_EQ(std::string(e.what()), "„" + std::string(c.name) + "“ není platný název komponenty.");
            }
        }
    }
}

TEST(ComponentName, UniqueInOwnerIgnoringCase) {
    TComponent root(nullptr);
    auto* a = new TComponent(&root);
    auto* b = new TComponent(&root);
    a->SetName("Edit1");
    try {
        b->SetName("EDIT1");
        FAIL();
    } catch (const EComponentError& e) {
        EXPECT_STREQ(e.what(), "Komponenta s názvem EDIT1 již existuje.");
    }
    // A refused name leaves the old one, here empty, in place.
    EXPECT_EQ(b->GetName(), "");
    a->SetName("EDIT1");  // a new spelling of its own name is fine
    EXPECT_EQ(root.FindComponent("edit1"), a);
    a->SetName("");  // empty names never clash
    b->SetName("");
    EXPECT_EQ(root.FindComponent(""), nullptr);

    TComponent unowned(nullptr), twin(nullptr);
    unowned.SetName("Same");
    twin.SetName("Same");  // different owners (none): allowed
}

TEST(ComponentName, TakingOverAComponentChecksItsName) {
    TComponent first(nullptr), second(nullptr);
    auto* mine = new TComponent(&second);
    mine->SetName("Table");
    auto* theirs = new TComponent(&first);
    theirs->SetName("table");
    // theirs would clash with mine when case is ignored, so taking it over throws and leaves it
    // with its first owner and second's list unchanged.
    EXPECT_THROW(second.InsertComponent(theirs), EComponentError);
    EXPECT_EQ(theirs->GetOwner(), &first);
    EXPECT_EQ(second.GetComponentCount(), 1);
}

// --- notifications -----------------------------------------------------------------------------

TEST(ComponentNotification, FreeNotificationAcrossOwners) {
    auto dataModule = std::make_unique<TComponent>(nullptr);
    auto form = std::make_unique<TComponent>(nullptr);
    auto* table = new TComponent(dataModule.get());
    auto* grid = new TWatcher(form.get());
    grid->SetTarget(table);
    // Registering a free notification sets csFreeNotification on the target.
    EXPECT_TRUE(table->GetComponentState().Contains(csFreeNotification));

    // The table's owner is another root, yet its destruction still reaches the grid through the
    // link and clears Target.
    dataModule.reset();  // frees the table
    EXPECT_EQ(grid->Target, nullptr);
}

TEST(ComponentNotification, WatcherDestroyedFirstLeavesNoDanglingLink) {
    auto form = std::make_unique<TComponent>(nullptr);
    TComponent table(nullptr);
    auto* grid = new TWatcher(form.get());
    grid->SetTarget(&table);
    form.reset();  // the grid goes; the table must forget it
    // The flag is clear again, showing that the table holds no link to the destroyed grid.
    EXPECT_FALSE(table.GetComponentState().Contains(csFreeNotification));
}  // table destroyed here: must not call the freed grid (ASan would report it)

TEST(ComponentNotification, RemoveFreeNotificationStopsTheMessage) {
    TComponent table(nullptr);
    {
        auto* other = new TComponent(nullptr);
        TWatcher grid(nullptr);
        grid.SetTarget(other);
        // Setting null unregisters from the old target before other is deleted.
        grid.SetTarget(nullptr);
        delete other;
        EXPECT_EQ(grid.Target, nullptr);
    }
}

TEST(ComponentNotification, RemovalFromTheOwnerIsAnnounced) {
    TComponent form(nullptr);
    auto* label = new TComponent(&form);
    auto* watcher = new TWatcher(&form);
    watcher->SetTarget(label);
    // Removing the label from the form is announced, so the watcher drops its target.
    form.RemoveComponent(label);
    EXPECT_EQ(watcher->Target, nullptr);
    watcher->SetTarget(label);
    delete label;  // unowned now: only the direct link can tell the watcher
    EXPECT_EQ(watcher->Target, nullptr);
}

TEST(ComponentNotification, InsertIsAnnouncedToSiblings) {
    std::vector<std::string> log;
    TComponent form(nullptr);
    auto* first = new TWatcher(&form, &log);
    first->SetName("First");
    log.clear();
    auto* second = new TComponent(nullptr);
    second->SetName("Second");
    form.InsertComponent(second);
    EXPECT_EQ(log, std::vector<std::string>{"First +Second"});
}

TEST(ComponentNotification, SuspendedInsertsReachOnlyTheOwner) {
    std::vector<std::string> log;
    TWatcher form(nullptr, &log);
    form.SetName("Form");
    auto* first = new TWatcher(&form, &log);
    first->SetName("First");
    log.clear();
    // While notices are suspended, an insertion is told only to the owner; after resuming, each
    // sibling hears of it before the owner does.
    form.SuspendInsertNotices();
    auto* second = new TComponent(nullptr);
    second->SetName("Second");
    form.InsertComponent(second);
    form.ResumeInsertNotices();
    EXPECT_EQ(log, std::vector<std::string>{"Form +Second"});
    auto* third = new TComponent(nullptr);
    third->SetName("Third");
    form.InsertComponent(third);
    EXPECT_EQ(log, (std::vector<std::string>{"Form +Second", "First +Third", "Form +Third"}));
}

// Letting go of many at once tells the owner and those that stay about each one, and leaves
// the released ones unowned, so that their destruction announces nothing more.
TEST(ComponentNotification, ReleasedComponentsAreAnnouncedToWhatStays) {
    std::vector<std::string> log;
    TComponent form(nullptr);
    auto* stays = new TWatcher(&form, &log);
    stays->SetName("Stays");
    std::vector<TComponent*> going;
    for (const char* name : {"A", "B", "C"}) {
        going.push_back(new TComponent(&form));
        going.back()->SetName(name);
    }
    stays->SetTarget(going[1]);
    TComponent elsewhere(nullptr);
    going.push_back(&elsewhere);  // not owned here: left alone
    log.clear();
    // A, B and C are each announced to Stays in order, while elsewhere has another owner and is
    // skipped. The notice for B also clears Stays' target.
    form.ReleaseComponents(going);
    EXPECT_EQ(log, (std::vector<std::string>{"Stays -A", "Stays -B", "Stays -C"}));
    EXPECT_EQ(stays->Target, nullptr);
    EXPECT_EQ(form.GetComponentCount(), 1);
    EXPECT_EQ(form.FindComponent("b"), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(going[size_t(i)]->GetOwner(), nullptr);
        delete going[size_t(i)];
    }
    // Deleting the released components added nothing to the log.
    EXPECT_EQ(log.size(), 3u);
}

// FindComponent answers through an index of names; renames, removals and a component taken
// over by another owner keep it true.
TEST(ComponentName, FindFollowsRenamesAndRemovals) {
    TComponent form(nullptr), other(nullptr);
    auto* a = new TComponent(&form);
    a->SetName("Edit1");
    EXPECT_EQ(form.FindComponent("EDIT1"), a);
    a->SetName("Edit2");
    EXPECT_EQ(form.FindComponent("Edit1"), nullptr);
    EXPECT_EQ(form.FindComponent("edit2"), a);
    other.InsertComponent(a);
    EXPECT_EQ(form.FindComponent("Edit2"), nullptr);
    EXPECT_EQ(other.FindComponent("Edit2"), a);
    auto* b = new TComponent(&form);
    b->SetName("Edit2");  // the name is free again here
    delete b;
    EXPECT_EQ(form.FindComponent("Edit2"), nullptr);
    // Fills the name index with a thousand more entries. X999 is found by a lowercase lookup and
    // X500 clashes, and the component whose rename fails stays owned by form and is freed with it.
    for (int i = 0; i < 1000; ++i) (new TComponent(&form))->SetName("X" + std::to_string(i));
    EXPECT_EQ(form.FindComponent("x999")->GetName(), "X999");
    EXPECT_THROW((new TComponent(&form))->SetName("X500"), EComponentError);
}

// --- state -------------------------------------------------------------------------------------

TEST(ComponentState, LoadingBracketAndDesigning) {
    TComponent form(nullptr);
    auto* w = new TWatcher(&form);
    // Loading sets both csLoading and csReading, and Loaded clears every state flag.
    w->BeginLoading();
    EXPECT_TRUE(w->GetComponentState().Contains(csLoading));
    EXPECT_TRUE(w->GetComponentState().Contains(csReading));
    w->Loaded();
    EXPECT_TRUE(w->GetComponentState().Empty());
    EXPECT_EQ(w->LoadedCalls, 1);

    // Design state spreads to owned components, including ones created later, and is taken back
    // when turned off.
    form.SetDesigning(true);
    EXPECT_TRUE(w->GetComponentState().Contains(csDesigning));
    auto* late = new TComponent(&form);  // joins in design state
    EXPECT_TRUE(late->GetComponentState().Contains(csDesigning));
    form.SetDesigning(false);
    EXPECT_FALSE(late->GetComponentState().Contains(csDesigning));

    // Updating and Updated set and clear csUpdating.
    w->Updating();
    EXPECT_TRUE(w->GetComponentState().Contains(csUpdating));
    w->Updated();
    EXPECT_FALSE(w->GetComponentState().Contains(csUpdating));
}

TEST(ComponentState, DestroyingIsSeenByOwnedComponents) {
    struct TProbe : TComponent {
        bool* sawDestroying;
        TProbe(TComponent* o, bool* flag) : TComponent(o), sawDestroying(flag) {}
        // The owner's destruction has marked the probe csDestroying by the time the probe's own
        // destructor runs.
        ~TProbe() override { *sawDestroying = GetComponentState().Contains(csDestroying); }
    };
    bool saw = false;
    {
        TComponent owner(nullptr);
        new TProbe(&owner, &saw);
    }
    EXPECT_TRUE(saw);
}
