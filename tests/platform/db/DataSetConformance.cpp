// The conformance suite (see DataSetConformance.h).

#include "tests/platform/db/DataSetConformance.h"

#include "platform/classes/Streams.h"
#include "platform/db/DBConsts.h"
#include "platform/db/Fields.h"

// --- the recording link -----------------------------------------------------------------------

TRecordingLink::TRecordingLink(TDataSource* source, int bufferCount, bool visual) : Log(&FOwnLog) {
    // The visual flag and the buffer count are set before SetDataSource attaches the link. Log
    // first points at the link's own FOwnLog; Build and some tests point it at a shared vector so
    // that several links' notices interleave.
    VisualControl = visual;
    SetBufferCount(bufferCount);
    SetDataSource(source);
}

TRecordingLink::~TRecordingLink() {
    // Once Log is null, Write does nothing, so a notice raised while detaching below writes
    // nowhere.
    Log = nullptr;  // the log may already be gone
    SetDataSource(nullptr);
}

// Take joins the lines with ", " and empties the log. For example {"Changed", "Scrolled(1)"} gives
// "Changed, Scrolled(1)", and an empty log gives "".
std::string TRecordingLink::Take() {
    std::string s;
    for (const std::string& l : *Log) s += (s.empty() ? "" : ", ") + l;
    Log->clear();
    return s;
}

// A named link prefixes its lines, as in "writer:UpdateData". With Log null the line is dropped.
void TRecordingLink::Write(const std::string& line) {
    if (Log) Log->push_back(Name.empty() ? line : Name + ":" + line);
}
void TRecordingLink::ActiveChanged() { Write(Active() ? "Active(1)" : "Active(0)"); }
// CheckBrowse is logged only when RecordCheckBrowse is set, so by default it never appears in the
// expected strings.
void TRecordingLink::CheckBrowseMode() {
    if (RecordCheckBrowse) Write("CheckBrowse");
}
void TRecordingLink::DataSetChanged() { Write("Changed"); }
void TRecordingLink::DataSetScrolled(int d) { Write("Scrolled(" + std::to_string(d) + ")"); }
void TRecordingLink::EditingChanged() { Write(Editing() ? "Editing(1)" : "Editing(0)"); }
void TRecordingLink::LayoutChanged() { Write("Layout"); }
// A null field, as Edit sends, is logged as "Record(nil)".
void TRecordingLink::RecordChanged(TField* f) { Write("Record(" + (f ? f->FieldName() : std::string("nil")) + ")"); }
void TRecordingLink::UpdateData() { Write("UpdateData"); }

// Each hook captures the log pointer and the event name, so the vector must outlive the dataset's
// events. Given the fixture's Log, dataset events and link notices land in one sequence, such as
// "BeforeOpen, Active(1), AfterOpen".
void RecordDataSetEvents(TDataSet* ds, std::vector<std::string>* log) {
    auto hook = [log](const char* name) { return [log, name](TDataSet*) { log->push_back(name); }; };
    ds->BeforeOpen = hook("BeforeOpen");
    ds->AfterOpen = hook("AfterOpen");
    ds->BeforeClose = hook("BeforeClose");
    ds->AfterClose = hook("AfterClose");
    ds->BeforeInsert = hook("BeforeInsert");
    ds->AfterInsert = hook("AfterInsert");
    ds->BeforeEdit = hook("BeforeEdit");
    ds->AfterEdit = hook("AfterEdit");
    ds->BeforePost = hook("BeforePost");
    ds->AfterPost = hook("AfterPost");
    ds->BeforeCancel = hook("BeforeCancel");
    ds->AfterCancel = hook("AfterCancel");
    ds->BeforeDelete = hook("BeforeDelete");
    ds->AfterDelete = hook("AfterDelete");
    ds->BeforeScroll = hook("BeforeScroll");
    ds->AfterScroll = hook("AfterScroll");
}

// Link is reset before Owner is replaced, so the old link leaves its source while that source
// still exists. Source is created with Owner as its owner and is not deleted here. The log is
// cleared after Open, so each test starts from an empty log.
void DataSetConformance::Build(int rows, int bufferCount) {
    Link.reset();
    Owner = std::make_unique<TComponent>(nullptr);
    DS = GetParam().Make(Owner.get(), rows);
    Source = new TDataSource(Owner.get());
    Source->SetDataSet(DS);
    Link = std::make_unique<TRecordingLink>(Source, bufferCount);
    Link->Log = &Log;
    DS->Open();
    Log.clear();
}

int DataSetConformance::Id() const { return DS->FieldByName("ID")->GetAsInteger(); }

namespace {
// Operation names share a six-character prefix that is cut before std::stoi. "MoveBy-3" gives
// MoveBy(-3), "RecNo=2" gives SetRecNo(2) and "Locate4" locates ID 4. FAIL in this void helper
// only returns from Apply, and the test continues.
void Apply(TDataSet* ds, const std::string& op) {
    if (op == "First") ds->First();
    else if (op == "Last") ds->Last();
    else if (op == "Next") ds->Next();
    else if (op == "Prior") ds->Prior();
    else if (op.rfind("MoveBy", 0) == 0) ds->MoveBy(std::stoi(op.substr(6)));
    else if (op.rfind("RecNo=", 0) == 0) ds->SetRecNo(std::stoi(op.substr(6)));
    else if (op.rfind("Locate", 0) == 0) ds->Locate("ID", Variant(std::stoi(op.substr(6))), {});
    else FAIL() << "unknown operation " << op;
}
}  // namespace

// --- opening and closing ----------------------------------------------------------------------

TEST_P(DataSetConformance, OpenActivatesLinksAndStandsOnTheFirstRecord) {
    // The dataset is closed before the hooks are attached, so the log holds exactly one Open's
    // sequence.
    DS->Close();
    RecordDataSetEvents(DS, &Log);
    Log.clear();
    DS->Open();
    EXPECT_EQ(Take(), "BeforeOpen, Active(1), AfterOpen, AfterScroll");
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_TRUE(DS->Bof());
    EXPECT_FALSE(DS->Eof());
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(DS->RecordCount(), 5);
    DS->Next();
    DS->Open();  // already open: nothing happens, the row stays
    EXPECT_EQ(Id(), 2);
}

// The field link finds Jmeno by name. After Close the default fields are gone, so the link's field
// and FindField both become null.
TEST_P(DataSetConformance, CloseDeactivatesLinksAndDropsDefaultFields) {
    RecordDataSetEvents(DS, &Log);
    TField* f = DS->FieldByName("Jmeno");
    TFieldDataLink fl;
    fl.SetDataSource(Source);
    fl.SetFieldName("Jmeno");
    EXPECT_EQ(fl.Field(), f);
    DS->Close();
    EXPECT_EQ(Take(), "BeforeClose, Active(0), AfterClose");
    EXPECT_EQ(fl.Field(), nullptr);
    EXPECT_EQ(DS->FindField("Jmeno"), nullptr);
    EXPECT_TRUE(DS->Bof() && DS->Eof());
    EXPECT_THROW(DS->Next(), EDatabaseError);
}

// Closing during an edit reports Active(0) before Editing(0). The value was never posted, so the
// reopened record still reads "Žák 1".
TEST_P(DataSetConformance, CloseDiscardsAnEdit) {
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Změněno");
    Log.clear();
    DS->Close();
    EXPECT_EQ(Take(), "Active(0), Editing(0)");
    DS->Open();
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Žák 1");
    EXPECT_EQ(DS->State(), dsBrowse);
}

TEST_P(DataSetConformance, EmptyDatasetIsAtBothEnds) {
    Build(0);
    EXPECT_TRUE(DS->Bof());
    EXPECT_TRUE(DS->Eof());
    EXPECT_TRUE(DS->IsEmpty());
    EXPECT_EQ(DS->RecordCount(), 0);
    DS->Next();
    DS->Prior();
    DS->First();
    EXPECT_TRUE(DS->Bof() && DS->Eof());
    EXPECT_EQ(Take(), "Changed");  // only First's: the moves had nowhere to go
    EXPECT_TRUE(DS->FieldByName("ID")->IsNull());
    // An empty dataset has no current record, so its bookmark is the empty string.
    EXPECT_EQ(DS->GetBookmark(), "");
}

// --- navigation -------------------------------------------------------------------------------

struct NavCase {
    // These are the expected ID, Bof and Eof after the operation, and the notices it produced (""
    // means none).
    const char* Op;
    int Id;
    bool Bof, Eof;
    const char* Notified;
};

// The steps run one after another from record 1, so each one starts where the last one ended.
// Inserting a row would change every later expectation. For example MoveBy10 from record 1 stops
// at record 5 after 4 moves and reports Scrolled(4).
TEST_P(DataSetConformance, NavigationTable) {
    // One row after another from the first of five records, through a one-row link.
    const NavCase steps[] = {
        {"Next", 2, false, false, "Scrolled(1)"},
        {"Next", 3, false, false, "Scrolled(1)"},
        {"Prior", 2, false, false, "Scrolled(-1)"},
        {"Prior", 1, false, false, "Scrolled(-1)"},
        {"Prior", 1, true, false, "Scrolled(0)"},  // stops at once: still told
        {"Prior", 1, true, false, ""},  // flag already set: nothing
        {"MoveBy2", 3, false, false, "Scrolled(2)"},
        {"Last", 5, false, true, "Changed"},
        {"Next", 5, false, true, ""},
        {"Prior", 4, false, false, "Scrolled(-1)"},
        {"Next", 5, false, false, "Scrolled(1)"},
        {"Next", 5, false, true, "Scrolled(0)"},  // on the last record: EOF, no move
        {"First", 1, true, false, "Changed"},
        {"MoveBy10", 5, false, true, "Scrolled(4)"},  // the end stops it after 4
        {"MoveBy-3", 2, false, false, "Scrolled(-3)"},
        {"MoveBy0", 2, false, false, ""},
        {"Locate4", 4, false, false, "Changed"},
        {"Locate9", 4, false, false, ""},  // not found: no move, no notice
        {"RecNo=2", 2, false, false, "Changed"},
    };
    for (const NavCase& c : steps) {
        SCOPED_TRACE(c.Op);
        Apply(DS, c.Op);
        EXPECT_EQ(Id(), c.Id);
        EXPECT_EQ(DS->Bof(), c.Bof);
        EXPECT_EQ(DS->Eof(), c.Eof);
        EXPECT_EQ(Take(), c.Notified);
    }
}

// MoveBy returns the distance actually moved. From record 1, +3 reaches 4; +5 moves only 1, to 5;
// +1 moves 0; -10 moves -4, back to 1; -1 moves 0.
TEST_P(DataSetConformance, MoveByAnswersTheDistanceMoved) {
    EXPECT_EQ(DS->MoveBy(3), 3);
    EXPECT_EQ(DS->MoveBy(5), 1);
    EXPECT_EQ(DS->MoveBy(1), 0);
    EXPECT_EQ(DS->MoveBy(-10), -4);
    EXPECT_EQ(DS->MoveBy(-1), 0);
}

// RecNo counts from 1, so two moves from the first record give 3.
TEST_P(DataSetConformance, RecNoFollowsTheCursor) {
    EXPECT_EQ(DS->RecNo(), 1);
    DS->MoveBy(2);
    EXPECT_EQ(DS->RecNo(), 3);
    DS->Last();
    EXPECT_EQ(DS->RecNo(), 5);
    DS->SetRecNo(2);
    EXPECT_EQ(Id(), 2);
}

// With 10 records and a five-row window, MoveBy(4) places the current record on the window's last
// row (0-based 4). Next then shifts the rows by one while the active row stays 4. Prior stays
// inside the window, so it scrolls by 0 and the active row becomes 3.
TEST_P(DataSetConformance, ScrollDistanceOfAWideLink) {
    Build(10, 5);
    DS->MoveBy(4);  // the link's last row
    EXPECT_EQ(Link->ActiveRecord(), 4);
    Log.clear();
    DS->Next();  // past the window: the rows move by one
    EXPECT_EQ(Take(), "Scrolled(1)");
    EXPECT_EQ(Link->ActiveRecord(), 4);
    DS->Prior();  // inside the window
    EXPECT_EQ(Take(), "Scrolled(0)");
    EXPECT_EQ(Link->ActiveRecord(), 3);
    EXPECT_EQ(Link->RecordCount(), 5);
}

// The wide link writes to its own log, so Take sees only the one-row link. That link is still told
// the full distance of each move, and 1 + 7 - 2 ends on ID 6.
TEST_P(DataSetConformance, ScrollDistanceOfAOneRowLinkBesideAWideOne) {
    Build(10, 1);
    TRecordingLink wide(Source, 5);
    DS->First();
    Log.clear();
    DS->MoveBy(7);
    EXPECT_EQ(Take(), "Scrolled(7)");
    DS->MoveBy(-2);
    EXPECT_EQ(Take(), "Scrolled(-2)");
    EXPECT_EQ(Id(), 6);
}

// Locate is called before the skip check, so the dataset moves in either case. A centring dataset
// puts ID 6 on row (5 - 1) / 2 = 2. ID 10 has no records after it, so it ends on row 4.
TEST_P(DataSetConformance, ResyncCentresTheActiveRecord) {
    Build(10, 5);
    DS->Locate("ID", Variant(6), {});
    if (!GetParam().LocateCentres) GTEST_SKIP() << "this dataset keeps the window where it is";
    EXPECT_EQ(DS->ActiveRecord(), 2);  // (5 - 1) div 2
    EXPECT_EQ(Link->RecordCount(), 5);
    DS->Locate("ID", Variant(10), {});
    EXPECT_EQ(Id(), 10);
    EXPECT_EQ(DS->ActiveRecord(), 4);  // too few records after it to centre
}

// After MoveBy(2) the window holds IDs 1 to 5 with ID 3 on row 2. SetActiveRecord points the
// fields at each buffered row without a notice. The saved row is restored afterwards, otherwise
// Id() would read the last row. Row 5 is outside the window and throws EListError.
TEST_P(DataSetConformance, LinkRowsPointTheFieldsAtBufferedRecords) {
    Build(10, 5);
    DS->MoveBy(2);
    Log.clear();
    int saved = Link->ActiveRecord();
    std::vector<int> ids;
    for (int r = 0; r < Link->RecordCount(); ++r) {
        Link->SetActiveRecord(r);
        ids.push_back(Id());
    }
    Link->SetActiveRecord(saved);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Id(), 3);
    EXPECT_THROW(Link->SetActiveRecord(5), EListError);
    EXPECT_EQ(Take(), "");
}

// Growing the window from 1 row to 4 fills it at once and keeps the current record, without any
// notice. Which rows surround ID 6 depends on the dataset, so the test only checks that ID 6 is
// among them. Shrinking back keeps ID 6.
TEST_P(DataSetConformance, GrowingTheLinkFillsTheWindowAtOnce) {
    Build(10, 1);
    DS->MoveBy(5);
    Log.clear();
    Link->SetBufferCount(4);
    EXPECT_EQ(Link->RecordCount(), 4);
    EXPECT_EQ(Id(), 6);
    EXPECT_EQ(Take(), "");
    std::vector<int> ids;
    int saved = Link->ActiveRecord();
    for (int r = 0; r < Link->RecordCount(); ++r) {
        Link->SetActiveRecord(r);
        ids.push_back(Id());
    }
    Link->SetActiveRecord(saved);
    EXPECT_NE(std::find(ids.begin(), ids.end(), 6), ids.end());
    Link->SetBufferCount(1);
    EXPECT_EQ(Id(), 6);
    EXPECT_EQ(Link->RecordCount(), 1);
}

// --- editing ----------------------------------------------------------------------------------

TEST_P(DataSetConformance, EditAndPostInOrder) {
    // Edit sends BeforeEdit, Editing(1), Record(nil) and AfterEdit, and Modified is still false.
    // Setting a field sends Record(Jmeno) and sets Modified. Post asks the links for their data
    // before BeforePost, then ends editing and stays on ID 2. Leaving the record and coming back
    // reads the posted value.
    RecordDataSetEvents(DS, &Log);
    DS->Next();
    Log.clear();
    DS->Edit();
    EXPECT_EQ(Take(), "BeforeEdit, Editing(1), Record(nil), AfterEdit");
    EXPECT_FALSE(DS->Modified());
    DS->FieldByName("Jmeno")->SetAsString("Nové jméno");
    EXPECT_EQ(Take(), "Record(Jmeno)");
    EXPECT_TRUE(DS->Modified());
    DS->Post();
    EXPECT_EQ(Take(), "UpdateData, BeforePost, Editing(0), Changed, AfterPost");
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(Id(), 2);
    EXPECT_FALSE(DS->Bof());
    EXPECT_FALSE(DS->Eof());
    DS->First();
    DS->Next();
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Nové jméno");
}

// Cancel sends Changed between Editing(0) and AfterCancel, and restores the first record's stored
// Body of 1.5.
TEST_P(DataSetConformance, CancelRestoresTheRecord) {
    RecordDataSetEvents(DS, &Log);
    DS->Edit();
    DS->FieldByName("Body")->SetAsFloat(99);
    Log.clear();
    DS->Cancel();
    EXPECT_EQ(Take(), "BeforeCancel, Editing(0), Changed, AfterCancel");
    EXPECT_DOUBLE_EQ(DS->FieldByName("Body")->GetAsFloat(), 1.5);
}

// Insert also fires the scroll events, and OnNewRecord runs after Editing(1). Its value is
// reported as Record(Body) but does not set Modified. Cancel returns to ID 3. Append posts ID 6 as
// the sixth record, which Last then reaches.
TEST_P(DataSetConformance, InsertAndAppendInOrder) {
    RecordDataSetEvents(DS, &Log);
    DS->OnNewRecord = [&](TDataSet* ds) {
        Log.push_back("OnNewRecord");
        ds->FieldByName("Body")->SetAsFloat(1);
    };
    DS->MoveBy(2);
    Log.clear();
    DS->Insert();
    EXPECT_EQ(
        Take(), "BeforeInsert, BeforeScroll, Editing(1), OnNewRecord, Record(Body), Changed, AfterInsert, AfterScroll");
    EXPECT_FALSE(DS->Modified());  // what OnNewRecord set does not count
    EXPECT_TRUE(DS->FieldByName("ID")->IsNull());
    DS->Cancel();
    EXPECT_EQ(Id(), 3);  // back where the insert began
    Log.clear();
    DS->Append();
    EXPECT_EQ(DS->State(), dsInsert);
    EXPECT_FALSE(DS->Bof());
    EXPECT_TRUE(DS->Eof());  // Append leaves EOF set: callers tell it from Insert so
    DS->FieldByName("ID")->SetAsInteger(6);
    DS->Post();
    EXPECT_EQ(Id(), 6);
    EXPECT_EQ(DS->RecordCount(), 6);
    DS->Last();
    EXPECT_EQ(Id(), 6);
}

// Where the new record lands depends on the dataset. Only an InsertInPlace dataset is checked for
// the former current record, ID 3, right after it.
TEST_P(DataSetConformance, InsertPlacesTheRecordBeforeTheCurrentOne) {
    DS->MoveBy(2);
    DS->Insert();
    DS->FieldByName("ID")->SetAsInteger(100);
    DS->Post();
    EXPECT_EQ(Id(), 100);
    if (!GetParam().InsertInPlace) GTEST_SKIP() << "this dataset puts new records at the end";
    DS->Next();
    EXPECT_EQ(Id(), 3);
}

// Edit on an empty dataset starts an insert, and posting it leaves one current record with neither
// end flag set.
TEST_P(DataSetConformance, EditOnAnEmptyDatasetInserts) {
    Build(0);
    DS->Edit();
    EXPECT_EQ(DS->State(), dsInsert);
    DS->FieldByName("ID")->SetAsInteger(1);
    DS->Post();
    EXPECT_EQ(DS->RecordCount(), 1);
    EXPECT_FALSE(DS->Bof() || DS->Eof());
}

// Deleting ID 2 moves to its successor, ID 3. Deleting the last record moves to its predecessor.
// Deleting the only record leaves the dataset empty. One more Delete then throws, and the message
// must equal SDataSetEmpty.
TEST_P(DataSetConformance, DeleteInOrderAndAtTheEnds) {
    RecordDataSetEvents(DS, &Log);
    DS->Next();
    Log.clear();
    DS->Delete();
    EXPECT_EQ(Take(), "BeforeDelete, BeforeScroll, Changed, AfterDelete, AfterScroll");
    EXPECT_EQ(Id(), 3);
    EXPECT_EQ(DS->RecordCount(), 4);
    DS->Last();
    DS->Delete();
    EXPECT_EQ(Id(), 4);  // the last one gone: its predecessor
    EXPECT_FALSE(DS->Eof());
    Build(1);
    DS->Delete();
    EXPECT_TRUE(DS->IsEmpty());
    EXPECT_TRUE(DS->Bof() && DS->Eof());
    try {
        DS->Delete();
        FAIL();
    } catch (EDatabaseError& e) {
        EXPECT_EQ(e.Message(), DBConsts::SDataSetEmpty);
    }
}

// Deleting while inserting cancels the insert, so the record count stays 5.
TEST_P(DataSetConformance, DeleteOfAnInsertCancels) {
    DS->Insert();
    DS->Delete();
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_EQ(DS->RecordCount(), 5);
}

// Outside an edit, not even the Before hooks fire.
TEST_P(DataSetConformance, PostAndCancelOutsideEditingDoNothing) {
    RecordDataSetEvents(DS, &Log);
    DS->Post();
    DS->Cancel();
    EXPECT_EQ(Take(), "");
}

TEST_P(DataSetConformance, WritingInBrowseModeIsRefused) {
    EXPECT_THROW(DS->FieldByName("Jmeno")->SetAsString("x"), EDatabaseError);
}

// CheckBrowseMode cancels an unmodified edit. A modified edit is posted by Next before it moves,
// so coming back shows "Jiný".
TEST_P(DataSetConformance, CheckBrowseModePostsOrCancels) {
    DS->Edit();
    DS->CheckBrowseMode();  // nothing changed: cancelled
    EXPECT_EQ(DS->State(), dsBrowse);
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Jiný");
    DS->Next();  // navigation posts first
    DS->Prior();
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Jiný");
}

TEST_P(DataSetConformance, LocateWhileEditingPostsFirst) {
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Upraveno");
    Log.clear();
    EXPECT_TRUE(DS->Locate("ID", Variant(4), {}));
    // CheckBrowseMode asks for pending data, then Post asks again; the post's change
    // arrives first, Locate's own second.
    EXPECT_EQ(Take(), "UpdateData, UpdateData, Editing(0), Changed, Changed");
    EXPECT_EQ(Id(), 4);
    DS->Edit();
    DS->FieldByName("Jmeno")->SetAsString("Znovu");
    Log.clear();
    EXPECT_FALSE(DS->Locate("ID", Variant(99), {}));
    // A failed Locate still posts the pending edit but sends no second Changed. The cursor stays
    // on ID 4 with "Znovu" stored.
    EXPECT_EQ(Take(), "UpdateData, UpdateData, Editing(0), Changed");
    EXPECT_EQ(Id(), 4);
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Znovu");
}

// The writer's UpdateData sets Jmeno during Post. The other link hears Record(Jmeno) and the
// writer does not. The expected string puts the link from Build, named other, before the writer.
TEST_P(DataSetConformance, FieldChangeIsNotEchoedToTheUpdatingLink) {
    // A link writing its pending text in UpdateData does not hear its own change.
    struct Writer : TRecordingLink {
        using TRecordingLink::TRecordingLink;
        void UpdateData() override {
            TRecordingLink::UpdateData();
            DataSet()->FieldByName("Jmeno")->SetAsString("Z ovládacího prvku");
        }
    } writer(Source);
    writer.Name = "writer";
    Link->Name = "other";
    writer.Log = &Log;
    DS->Edit();
    Log.clear();
    DS->Post();
    EXPECT_EQ(Take(),
        "other:UpdateData, writer:UpdateData, other:Record(Jmeno), other:Editing(0), "
        "writer:Editing(0), other:Changed, writer:Changed");
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), "Z ovládacího prvku");
}

// --- controls ---------------------------------------------------------------------------------

TEST_P(DataSetConformance, DisableControlsNestsAndEndsWithOneChange) {
    // Two disables need two enables. The first enable reports nothing and controls stay disabled.
    // The second reports a single Changed that covers both Next and Last.
    DS->DisableControls();
    DS->DisableControls();
    DS->Next();
    DS->Last();
    DS->EnableControls();
    EXPECT_EQ(Take(), "");
    EXPECT_TRUE(DS->ControlsDisabled());
    DS->EnableControls();
    EXPECT_EQ(Take(), "Changed");
    EXPECT_FALSE(DS->ControlsDisabled());
    EXPECT_EQ(Id(), 5);
}

// A held Edit is reported at enable as Editing(1) before Changed. A Close is told at once even
// while controls are held.
TEST_P(DataSetConformance, DisableControlsReportsAStateChangeFirst) {
    DS->DisableControls();
    DS->Edit();
    DS->EnableControls();
    EXPECT_EQ(Take(), "Editing(1), Changed");
    DS->Cancel();
    Log.clear();
    DS->DisableControls();
    DS->Close();
    EXPECT_EQ(Take(), "Active(0)");  // a close is told at once
    DS->EnableControls();
    EXPECT_EQ(Take(), "");  // nothing more for an inactive dataset
}

TEST_P(DataSetConformance, AReopenUnderHeldControlsIsToldOnceEvenWhenALinkHoldsThemToo) {
    // A grid answering the open reads every record inside a bracket of its own; the outer
    // bracket's end must not then report a second change (the grid would read them all again).
    struct Reader : TRecordingLink {
        using TRecordingLink::TRecordingLink;
        // Deactivation returns early, so only the open walks every record, and it does so inside
        // its own Disable/Enable pair.
        void ActiveChanged() override {
            TRecordingLink::ActiveChanged();
            if (!Active()) return;
            DataSet()->DisableControls();
            DataSet()->First();
            while (!DataSet()->Eof()) DataSet()->Next();
            DataSet()->First();
            DataSet()->EnableControls();
        }
    } reader(Source);
    reader.Log = &Log;
    Log.clear();
    DS->DisableControls();
    DS->Close();
    DS->Open();
    DS->FieldByName("Jmeno")->SetDisplayLabel("Jméno žáka");  // a layout change while held
    DS->EnableControls();
    // The close at once; the open at the end, then only the reader's own bracket's change:
    // no layout change for the label given while closed to the links, no second change.
    EXPECT_EQ(Take(), "Active(0), Active(0), Active(1), Active(1), Changed, Changed");
    // The reader's nested bracket and the test's own are balanced, so controls end enabled.
    EXPECT_FALSE(DS->ControlsDisabled());
}

// The link from Build writes to the fixture's Log, not to seq. The non-visual link hears the
// scroll before the visual one, although both were created on the same line.
TEST_P(DataSetConformance, NonVisualLinksHearFirst) {
    std::vector<std::string> seq;
    TRecordingLink visual(Source, 1, true), hidden(Source, 1, false);
    visual.Name = "visual";
    hidden.Name = "hidden";
    visual.Log = &seq;
    hidden.Log = &seq;
    DS->Next();
    EXPECT_EQ(seq, (std::vector<std::string>{"hidden:Scrolled(1)", "visual:Scrolled(1)"}));
}

// --- bookmarks --------------------------------------------------------------------------------

TEST_P(DataSetConformance, BookmarksGoBackAndCompare) {
    // b4 marks ID 4. CompareBookmarks must give 0 for equal bookmarks and opposite signs for
    // swapped arguments, and an empty bookmark sorts after any real one. Setting the Bookmark
    // property must move the cursor just as GotoBookmark does.
    DS->MoveBy(3);
    TBookmark b4 = DS->GetBookmark();
    DS->First();
    TBookmark b1 = DS->GetBookmark();
    EXPECT_FALSE(b4.empty());
    EXPECT_TRUE(DS->BookmarkValid(b4));
    Log.clear();
    DS->GotoBookmark(b4);
    EXPECT_EQ(Id(), 4);
    EXPECT_FALSE(DS->Bof() || DS->Eof());
    EXPECT_EQ(Take(), "Changed");
    EXPECT_EQ(DS->CompareBookmarks(b4, b4), 0);
    EXPECT_EQ(DS->CompareBookmarks(b1, b4), -DS->CompareBookmarks(b4, b1));
    EXPECT_NE(DS->CompareBookmarks(b1, b4), 0);
    EXPECT_EQ(DS->CompareBookmarks("", b1), 1);  // none sorts after every bookmark
    EXPECT_EQ(DS->CompareBookmarks(b1, ""), -1);
    EXPECT_EQ(DS->CompareBookmarks("", ""), 0);
    DS->SetBookmark(b1);
    EXPECT_EQ(Id(), 1);
    EXPECT_EQ(DS->Bookmark(), b1);
}

// After the delete, the bookmark fails BookmarkValid, and GotoBookmark throws without leaving
// browse mode. An empty bookmark and an arbitrary four-byte string are also invalid.
TEST_P(DataSetConformance, BookmarkOfADeletedRecordIsDetected) {
    DS->MoveBy(2);
    TBookmark gone = DS->GetBookmark();
    DS->Delete();
    EXPECT_FALSE(DS->BookmarkValid(gone));
    EXPECT_THROW(DS->GotoBookmark(gone), EDatabaseError);
    EXPECT_EQ(DS->State(), dsBrowse);
    EXPECT_FALSE(DS->BookmarkValid(""));
    EXPECT_FALSE(DS->BookmarkValid(std::string("\xff\xff\xff\x7f", 4)));
}

TEST_P(DataSetConformance, NoBookmarkOnAnInsert) {
    DS->Insert();
    EXPECT_EQ(DS->GetBookmark(), "");
    EXPECT_FALSE(DS->BookmarkAvailable());
}

// --- searching --------------------------------------------------------------------------------

TEST_P(DataSetConformance, LocateOptionsTable) {
    // Each Locate starts from the last record. Id 0 means not found, and the cursor must then stay
    // on ID 5. Several fields are joined with ";" and take a VarArrayOf key. "4,5" matches Body
    // 4.5, the decimal comma also used in FieldValuesAndNulls. A partial key stops at the first
    // match, ID 1.
    struct Case {
        const char* Fields;
        Variant Keys;
        TLocateOptions Options;
        int Id;  // 0: not found
    };
    const Case cases[] = {
        {"ID", Variant(3), {}, 3},
        {"Jmeno", Variant("Žák 4"), {}, 4},
        {"Jmeno", Variant("žák 4"), {}, GetParam().CaseSensitiveLocate ? 0 : 4},
        {"Jmeno", Variant("ŽÁK 4"), {loCaseInsensitive}, 4},
        {"Jmeno", Variant("Žák"), {}, 0},
        {"Jmeno", Variant("Žák"), {loPartialKey}, 1},
        {"Jmeno", Variant("žá"), {loPartialKey, loCaseInsensitive}, 1},
        {"ID;Body", VarArrayOf({Variant(2), Variant(3.0)}), {}, 2},
        {"ID;Body", VarArrayOf({Variant(2), Variant(4.5)}), {}, 0},
        {"Body", Variant("4,5"), {}, 3},
        {"ID", Variant::Null(), {}, 0},
    };
    for (const Case& c : cases) {
        // For the trace, array keys are labelled "array" instead of being passed to VarToStr.
        SCOPED_TRACE(std::string(c.Fields) + " " + VarToStr(c.Keys.IsArray() ? Variant("array") : c.Keys));
        DS->Last();
        bool found = DS->Locate(c.Fields, c.Keys, c.Options);
        EXPECT_EQ(found, c.Id != 0);
        EXPECT_EQ(Id(), c.Id ? c.Id : 5);
    }
    EXPECT_THROW(DS->Locate("Neni", Variant(1), {}), EDatabaseError);
    // One key for two fields throws, as an unknown field does.
    EXPECT_THROW(DS->Locate("ID;Body", Variant(1), {}), EDatabaseError);
}

// Lookup returns the value without moving, an array for several result fields and Null on a miss.
// Only Next's Scrolled(1) appears in the log, and the cursor stays on ID 2.
TEST_P(DataSetConformance, LookupDoesNotMove) {
    DS->Next();
    EXPECT_EQ(VarToStr(DS->Lookup("ID", Variant(4), "Jmeno")), "Žák 4");
    Variant both = DS->Lookup("Jmeno", Variant("Žák 3"), "ID;Body");
    ASSERT_TRUE(both.IsArray());
    EXPECT_EQ(both.GetElement({0}).AsInteger(), 3);
    EXPECT_DOUBLE_EQ(both.GetElement({1}).AsDouble(), 4.5);
    EXPECT_TRUE(DS->Lookup("ID", Variant(42), "Jmeno").IsNull());
    EXPECT_EQ(Id(), 2);
    EXPECT_EQ(Take(), "Scrolled(1)");
}

// --- fields -----------------------------------------------------------------------------------

TEST_P(DataSetConformance, FieldsAreFoundByNameIgnoringCase) {
    // Field names match regardless of case. FieldByName throws with the message text checked below
    // where FindField returns null. GetFieldList accepts spaces after ";" and keeps the order
    // given.
    EXPECT_EQ(DS->FindField("jmeno"), DS->FieldByName("JMENO"));
    EXPECT_EQ(DS->FindField("Neni"), nullptr);
    try {
        DS->FieldByName("Neni");
        FAIL();
    } catch (EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Pole 'Neni' nebylo nalezeno.");
    }
    EXPECT_EQ(DS->FieldCount(), 5);
    EXPECT_EQ(DS->FieldByName("Body")->Index(), 2);
    EXPECT_EQ(DS->FieldByName("ID")->DataType(), ftInteger);
    EXPECT_TRUE(DS->FieldByName("Poznamka")->IsBlob());
    std::vector<TField*> list;
    DS->GetFieldList(list, "Jmeno; ID");
    EXPECT_EQ(list, (std::vector<TField*>{DS->FieldByName("Jmeno"), DS->FieldByName("ID")}));
}

// A cleared field reads as Null, 0 and "". Float text uses a decimal comma, so 2.25 reads "2,25".
// Text longer than the field's Size is cut, 30 characters becoming 20. Dates read day.month.year.
TEST_P(DataSetConformance, FieldValuesAndNulls) {
    TField* body = DS->FieldByName("Body");
    DS->Edit();
    body->Clear();
    EXPECT_TRUE(body->IsNull());
    EXPECT_TRUE(body->GetAsVariant().IsNull());
    EXPECT_EQ(body->GetAsFloat(), 0.0);
    EXPECT_EQ(body->GetAsString(), "");
    body->SetAsVariant(Variant(2.25));
    EXPECT_EQ(body->GetAsString(), "2,25");
    DS->FieldByName("Jmeno")->SetAsString(std::string(30, 'x'));
    EXPECT_EQ(DS->FieldByName("Jmeno")->GetAsString(), std::string(20, 'x'));  // cut to Size
    DS->Post();
    EXPECT_DOUBLE_EQ(body->GetAsFloat(), 2.25);
    EXPECT_EQ(DS->FieldByName("Datum")->GetAsString(), "2.9.2024");
}

// The display text is "(MEMO)" while the memo has content and "(Memo)" once it is Null. Saving to
// a stream writes the raw text, and loading from one replaces it.
TEST_P(DataSetConformance, MemoThroughBlobStreams) {
    auto* memo = static_cast<TBlobField*>(DS->FieldByName("Poznamka"));
    EXPECT_EQ(memo->GetAsString(), "Poznámka 1");
    EXPECT_EQ(memo->DisplayText(), "(MEMO)");
    TStringStream out;
    memo->SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "Poznámka 1");
    DS->Edit();
    TStringStream in("dlouhý text");
    memo->LoadFromStream(&in);
    DS->Post();
    EXPECT_EQ(memo->GetAsString(), "dlouhý text");
    DS->Edit();
    memo->Clear();
    DS->Post();
    EXPECT_TRUE(memo->IsNull());
    EXPECT_EQ(memo->DisplayText(), "(Memo)");
}
