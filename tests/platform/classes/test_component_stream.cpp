// Component streaming: every kind of published value written only when it differs from its
// default and read back, collections and nested objects, children created by class name under
// their parent, the loading bracket, and damaged or foreign data refused with EReadError.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Collection.h"
#include "platform/classes/ComponentStream.h"
#include "platform/classes/Streams.h"
#include "platform/classes/StringList.h"

namespace {

// The listed names follow the order of the enum's values.
enum TStreamShade { shLight, shDark, shPale };
KAROMIL_ENUM_TYPE(TStreamShade, "shLight", "shDark", "shPale")
using TStreamShades = TSet<TStreamShade>;
KAROMIL_SET_TYPE(TStreamShades, TStreamShade)

class TStreamPen : public TPersistent {
    // Nested in the box through its Pen property; its defaults equal its initial values, so an
    // untouched pen adds nothing to the data.
    KAROMIL_CLASS(TStreamPen, TPersistent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(Width).Default(1);
        KAROMIL_PROP_MEMBER(Shade).Default(shLight);
    })
public:
    int32_t Width = 1;
    TStreamShade Shade = shLight;
};

class TStreamItem : public TCollectionItem {
    KAROMIL_CLASS(TStreamItem, TCollectionItem)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(Title);
        KAROMIL_PROP_MEMBER(Size).Default(10);
    })
public:
    using TCollectionItem::TCollectionItem;
    std::string Title;
    int32_t Size = 10;
};

class TStreamPart;

class TStreamBox : public TComponent {
    KAROMIL_CLASS(TStreamBox, TComponent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(Count).Default(3);
        KAROMIL_PROP_MEMBER(Always);
        KAROMIL_PROP_MEMBER(Enabled).Default(1);
        KAROMIL_PROP_MEMBER(Shade).Default(shLight);
        KAROMIL_PROP_MEMBER(Shades).Default(0);
        KAROMIL_PROP_MEMBER(Text);
        KAROMIL_PROP_MEMBER(Letter).Default(0);
        KAROMIL_PROP_MEMBER(Big).Default(0);
        p.Prop("Pen", &Self::GetPen, &Self::SetPen);
        p.Prop("Items", &Self::GetItems, &Self::SetItems);
        KAROMIL_PROP_MEMBER(Partner);
        KAROMIL_PROP_MEMBER(Hidden).Stored(false);
        KAROMIL_EVENT(OnChange, "TNotifyEvent");
    })
public:
    // Owns its pen and its collection of TStreamItem for its whole life; the Pen and Items setters
    // copy into these objects instead of taking the pointer.
    explicit TStreamBox(TComponent* owner)
        : TComponent(owner), FPen(std::make_unique<TStreamPen>()),
          FItems(std::make_unique<TCollection>(TStreamItem::StaticClass())) {}
    // Each initial value equals its published Default, except Always, which has no default and so
    // is always written.
    int32_t Count = 3;
    int32_t Always = 0;
    bool Enabled = true;
    TStreamShade Shade = shLight;
    TStreamShades Shades;
    std::string Text;
    char32_t Letter = 0;
    int64_t Big = 0;
    // Written as a reference and resolved by name when read.
    TComponent* Partner = nullptr;
    // Marked not stored, so it never reaches the data.
    int32_t Hidden = 0;
    std::function<void(TObject*)> OnChange;
    // Filled by TStreamPart::SetParentComponent and pruned by the part's destructor; the parts are
    // not owned here.
    std::vector<TStreamPart*> Parts;
    std::vector<std::string> Log;  // each Loaded, and whether it closed the loading bracket

    TStreamPen* GetPen() const { return FPen.get(); }
    // Copies the fields into the box's own pen, so the caller keeps its object.
    void SetPen(TStreamPen* value) {
        FPen->Width = value->Width;
        FPen->Shade = value->Shade;
    }
    TCollection* GetItems() const { return FItems.get(); }
    void SetItems(TCollection* value) { FItems->Assign(value); }
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;
    // Records whether csLoading is still set after the base Loaded, so a test can see one call
    // made once loading has ended.
    void Loaded() override {
        TComponent::Loaded();
        Log.push_back(GetComponentState().Contains(csLoading) ? "still loading" : "loaded");
    }

private:
    std::unique_ptr<TStreamPen> FPen;
    std::unique_ptr<TCollection> FItems;
};

// Stored as a child of its box.
class TStreamPart : public TComponent {
    KAROMIL_CLASS(TStreamPart, TComponent)
    KAROMIL_PUBLISHED({ KAROMIL_PROP_MEMBER(Weight).Default(0); })
public:
    using TComponent::TComponent;
    // Leaves its box's list so that the box never holds a freed part.
    ~TStreamPart() override {
        if (Box) std::erase(Box->Parts, this);
    }
    int32_t Weight = 0;
    TStreamBox* Box = nullptr;
    bool HasParent() const override { return true; }
    TComponent* GetParentComponent() const override { return Box; }
    // A parent that is not a TStreamBox leaves the part with no box.
    void SetParentComponent(TComponent* parent) override {
        Box = dynamic_cast<TStreamBox*>(parent);
        if (Box) Box->Parts.push_back(this);
    }
};

// Reports only parts owned by root, so the writer stores as children just the parts of the form
// being written.
void TStreamBox::GetChildren(const TGetChildProc& proc, TComponent* root) {
    for (TStreamPart* part : Parts)
        if (part->GetOwner() == root) proc(part);
}

}  // namespace

KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TStreamPen, TPersistent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TStreamItem, TCollectionItem)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TStreamBox, TComponent)
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TStreamPart, TComponent)

namespace {

class ComponentStream : public ::testing::Test {
protected:
    // Registers the classes so a reader can create them by class name; Box1 is owned by Form1, the
    // root passed to every write.
    void SetUp() override {
        RegisterClasses({TStreamBox::StaticClass(), TStreamPart::StaticClass()});
        Form = std::make_unique<TComponent>(nullptr);
        Form->SetName("Form1");
        Box = new TStreamBox(Form.get());
        Box->SetName("Box1");
    }
    void TearDown() override {
        // Frees Form1 and everything it owns before the classes are unregistered.
        Form.reset();
        UnRegisterClass(TStreamBox::StaticClass());
        UnRegisterClass(TStreamPart::StaticClass());
    }
    std::string Write(TComponent* c) {
        TMemoryStream stream;
        TWriter writer(&stream);
        WriteComponent(writer, c, Form.get());
        return std::string(static_cast<const char*>(stream.Memory()), size_t(stream.Size()));
    }
    static bool Holds(const std::string& data, const std::string& name) {
        // Assumes a name is stored as one length byte followed by its bytes; for example, Always
        // is searched for as the byte 6 and then its six letters.
        return data.find(char(name.size()) + name) != std::string::npos;
    }
    // Reads data into a new box of a second form.
    TStreamBox* Read(const std::string& data) {
        TMemoryStream stream;
        stream.WriteBuffer(data.data(), int64_t(data.size()));
        stream.SetPosition(0);
        TReader reader(&stream);
        // The new box belongs to Form2, so references and owners resolve there, apart from the
        // form that was written.
        auto* box = new TStreamBox(&Form2);
        ReadComponent(reader, box, &Form2);
        return box;
    }
    std::unique_ptr<TComponent> Form;
    TStreamBox* Box = nullptr;
    // A second root that receives read components and is destroyed with the fixture.
    TComponent Form2{nullptr};
};

TEST_F(ComponentStream, DefaultsAreNotWritten) {
    const std::string data = Write(Box);
    EXPECT_TRUE(Holds(data, "Always")) << "no default: always written";
    // Every property listed here holds its default, is marked not stored or is unset.
    for (const char* name : {"Count", "Enabled", "Shade", "Shades", "Text", "Letter", "Big", "Pen.Width", "Pen.Shade",
             "Partner", "Hidden", "OnChange"})
        EXPECT_FALSE(Holds(data, name)) << name;
    EXPECT_TRUE(Holds(data, "Items")) << "a collection is written even when empty";
}

TEST_F(ComponentStream, EveryKindOfValueComesBack) {
    auto* partner = new TComponent(Form.get());
    partner->SetName("Partner1");
    // The values go past narrow ranges: -70000 needs more than 16 bits, 2^40 needs more than 32,
    // and the text and the letter are outside ASCII.
    Box->Count = -70000;
    Box->Always = 5;
    Box->Enabled = false;
    Box->Shade = shPale;
    Box->Shades = TStreamShades{shDark, shPale};
    Box->Text = "Žluťoučký kůň";
    Box->Letter = U'ř';
    Box->Big = int64_t(1) << 40;
    Box->GetPen()->Width = 3;
    Box->Partner = partner;
    Box->Hidden = 9;
    auto* item = static_cast<TStreamItem*>(Box->GetItems()->Add());
    item->Title = "první";
    static_cast<TStreamItem*>(Box->GetItems()->Add())->Size = 12;
    auto* part = new TStreamPart(Form.get());
    part->SetName("Part1");
    part->Weight = 4;
    // The part is owned by Form1 and parented to Box, so GetChildren writes it as Box's child.
    part->SetParentComponent(Box);
    const std::string data = Write(Box);

    // A component of Form2 with the partner's name, which the read reference must resolve to.
    auto* other = new TComponent(&Form2);
    other->SetName("Partner1");
    TStreamBox* box = Read(data);
    EXPECT_EQ(box->GetName(), "Box1");
    EXPECT_EQ(box->Count, -70000);
    EXPECT_EQ(box->Always, 5);
    EXPECT_FALSE(box->Enabled);
    EXPECT_EQ(box->Shade, shPale);
    EXPECT_EQ(box->Shades, (TStreamShades{shDark, shPale}));
    EXPECT_EQ(box->Text, "Žluťoučký kůň");
    EXPECT_EQ(box->Letter, U'ř');
    EXPECT_EQ(box->Big, int64_t(1) << 40);
    EXPECT_EQ(box->GetPen()->Width, 3);
    // Pen.Shade was left at its default and keeps it.
    EXPECT_EQ(box->GetPen()->Shade, shLight);
    EXPECT_EQ(box->Partner, other) << "a reference is found by name among the reader's components";
    EXPECT_EQ(box->Hidden, 0) << "not stored";
    ASSERT_EQ(box->GetItems()->Count(), 2);
    EXPECT_EQ(static_cast<TStreamItem*>(box->GetItems()->Items(0))->Title, "první");
    // The first item's Size was not written, so it is read back as its default of 10.
    EXPECT_EQ(static_cast<TStreamItem*>(box->GetItems()->Items(0))->Size, 10);
    EXPECT_EQ(static_cast<TStreamItem*>(box->GetItems()->Items(1))->Size, 12);
    ASSERT_EQ(box->Parts.size(), 1u);
    EXPECT_EQ(box->Parts[0]->GetOwner(), &Form2);
    EXPECT_EQ(box->Parts[0]->GetName(), "Part1");
    EXPECT_EQ(box->Parts[0]->Weight, 4);
    // One Loaded call, made after loading had ended.
    EXPECT_EQ(box->Log, (std::vector<std::string>{"loaded"}));
    EXPECT_FALSE(box->Parts[0]->GetComponentState().Contains(csLoading));
}

TEST_F(ComponentStream, AStoredChildComesBackAsANewComponentOfItsClass) {
    auto* part = new TStreamPart(Form.get());
    part->SetName("Part7");
    part->Weight = 9;
    const std::string data = Write(part);
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), int64_t(data.size()));
    stream.SetPosition(0);
    TReader reader(&stream);
    auto* box = new TStreamBox(&Form2);
    // Creates a component of the stored class, owned by Form2 and attached to box as its parent.
    auto* read = dynamic_cast<TStreamPart*>(ReadNewComponent(reader, &Form2, box));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetOwner(), &Form2);
    EXPECT_EQ(read->GetName(), "Part7");
    EXPECT_EQ(read->Weight, 9);
    EXPECT_EQ(box->Parts, (std::vector<TStreamPart*>{read})) << "attached to its parent";
    EXPECT_FALSE(read->GetComponentState().Contains(csLoading));
}

TEST_F(ComponentStream, ACollectionReplacesTheItemsItHad) {
    static_cast<TStreamItem*>(Box->GetItems()->Add())->Title = "a";
    const std::string data = Write(Box);
    auto* box = new TStreamBox(&Form2);
    // These two existing items must be replaced, not kept alongside the one that is read.
    box->GetItems()->Add();
    box->GetItems()->Add();
    TMemoryStream stream;
    stream.WriteBuffer(data.data(), int64_t(data.size()));
    stream.SetPosition(0);
    TReader reader(&stream);
    ReadComponent(reader, box, &Form2);
    ASSERT_EQ(box->GetItems()->Count(), 1);
    EXPECT_EQ(static_cast<TStreamItem*>(box->GetItems()->Items(0))->Title, "a");
}

TEST_F(ComponentStream, DamagedOrForeignDataIsRefused) {
    auto* part = new TStreamPart(Form.get());
    part->SetParentComponent(Box);
    Box->Text = "abc";
    const std::string good = Write(Box);
    // Every cut of the data is an error, never a read past its end, and leaves no component in
    // its loading bracket.
    for (size_t n = 0; n < good.size(); ++n) {
        TComponent form(nullptr);
        TMemoryStream stream;
        stream.WriteBuffer(good.data(), int64_t(n));
        stream.SetPosition(0);
        TReader reader(&stream);
        // Each box belongs to its own form, which frees it at the end of the pass.
        auto* box = new TStreamBox(&form);
        EXPECT_THROW(ReadComponent(reader, box, &form), EReadError) << n;
        for (int i = 0; i < form.GetComponentCount(); ++i)
            EXPECT_FALSE(form.GetComponent(i)->GetComponentState().Contains(csLoading)) << n;
    }
    struct Case {
        const char* what;
        std::string from, to;
    };
    // Each case swaps a name for one of the same length at its first occurrence, so only that name
    // is wrong.
    const Case cases[] = {
        {"another class", "TStreamBox", "TStreamBux"},
        {"an unknown child class", "TStreamPart", "TStreamPaxt"},
        {"an unknown property", "Always", "Alwayz"},
    };
    for (const Case& c : cases) {
        std::string data = good;
        const size_t at = data.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        data.replace(at, c.from.size(), c.to);
        TComponent form(nullptr);
        TMemoryStream stream;
        stream.WriteBuffer(data.data(), int64_t(data.size()));
        stream.SetPosition(0);
        TReader reader(&stream);
        EXPECT_THROW(ReadComponent(reader, new TStreamBox(&form), &form), EReadError) << c.what;
    }
}

}  // namespace

namespace {
// Floating-point values and string lists, as column kinds publish them.
class TStreamScale : public TComponent {
    KAROMIL_CLASS(TStreamScale, TComponent)
    KAROMIL_PUBLISHED({
        KAROMIL_PROP_MEMBER(Step);
        KAROMIL_PROP_MEMBER(Low).Stored(&Self::IsLowStored);
        p.Prop("Lines", &Self::GetLines, &Self::SetLines);
        p.Prop("Fixed", &Self::GetFixed);
    })
public:
    using TComponent::TComponent;
    double Step = 1.0;
    double Low = 0;
    // Low is written only when it is not zero.
    bool IsLowStored() const { return Low != 0; }
    TStringList* GetLines() { return &FLines; }
    // Counts calls so the test sees whether the reader used the setter.
    void SetLines(TStrings* value) {
        ++LinesSet;
        FLines.Assign(value);
    }
    // Has no setter, so its lines come back only through the list the getter returns.
    TStringList* GetFixed() { return &FFixed; }
    int LinesSet = 0;

private:
    TStringList FLines, FFixed;
};
}  // namespace
KAROMIL_IMPLEMENT_PUBLISHED_CLASS(TStreamScale, TComponent)

TEST_F(ComponentStream, FloatsAndStringListsComeBack) {
    auto* a = new TStreamScale(Form.get());
    a->SetName("Scale1");
    a->Step = -0.1;
    a->GetLines()->Add("první");
    a->GetLines()->Add("");
    a->GetFixed()->Add("pevný");
    const std::string data = Write(a);
    // Low is still 0 here, so IsLowStored keeps it out.
    EXPECT_FALSE(Holds(data, "Low")) << "its stored rule says no";
    a->Low = 2.5;
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        WriteComponent(writer, a, Form.get());
    }
    stream.SetPosition(0);
    TReader reader(&stream);
    auto* b = new TStreamScale(&Form2);
    // A stale line that the read must replace.
    b->GetLines()->Add("stale");
    ReadComponent(reader, b, &Form2);
    // Compared exactly: the double must come back unchanged.
    EXPECT_EQ(b->Step, -0.1);
    EXPECT_EQ(b->Low, 2.5);
    ASSERT_EQ(b->GetLines()->Count(), 2);
    EXPECT_EQ(b->GetLines()->Get(0), "první");
    // The empty line survives the round trip.
    EXPECT_EQ(b->GetLines()->Get(1), "");
    EXPECT_EQ(b->LinesSet, 1) << "a list with a setter goes through it";
    ASSERT_EQ(b->GetFixed()->Count(), 1);
    EXPECT_EQ(b->GetFixed()->Get(0), "pevný");
}
