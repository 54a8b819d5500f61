/*
 * Checks a macro list that is loaded from a stored record, edited by name and written back.
 * CtlCreate copies the record's counted entries, the list then tracks a current index, and
 * GetMacroKeyInfoList fills a record supplied by the caller. The tests observe the list mostly
 * through that written record. Throughout, a macro's stored index must equal its position, and -1
 * means that no macro is current.
 */
#include "core/keys/nx_macro_class.h"

#include "core/records/range_error.h"
#include "core/records/wide_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace tzgm {
namespace {

// A stored list of the given names, each macro marked by its loop count so copies can be told
// apart.
std::unique_ptr<TMACROKEYINFOLIST> storedList(std::initializer_list<QString> names) {
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    // Clears the whole record, including entries past the count, so that nothing undefined is read
    // or compared later.
    std::memset(list.get(), 0, sizeof *list);
    Word i = 0;
    for (const auto& name : names) {
        setWideText(list->MacroInfos[i].szMacroName, name);
        // The counts run 100, 101, 102, so an entry shows which stored macro it came from even
        // when names repeat.
        list->MacroInfos[i].nLoopCount = static_cast<Word>(100 + i);
        list->MacroInfos[i].nMacroIndex = i;
        ++i;
    }
    list->nMacroInfoCount = i;
    return list;
}

// The target starts zeroed, so whatever is found in it was written by the list.
std::unique_ptr<TMACROKEYINFOLIST> writtenBack(const TnxMacroClass& macros) {
    auto out = std::make_unique<TMACROKEYINFOLIST>();
    std::memset(out.get(), 0, sizeof *out);
    macros.GetMacroKeyInfoList(*out);
    return out;
}

TEST(TnxMacroClass, CtlCreateCopiesTheStoredMacrosInOrder) {
    auto stored = storedList({"one", "two", "three"});
    auto macros = TnxMacroClass::CtlCreate(*stored);
    EXPECT_EQ(macros.MacroListCount(), 3);
    EXPECT_EQ(macros.MacroListIndex(), 0);
    // Changed after the list was made; the written record must still show 100 + 1 = 101.
    stored->MacroInfos[1].nLoopCount = 7; // the list holds copies
    auto out = writtenBack(macros);
    EXPECT_EQ(out->nMacroInfoCount, 3);
    EXPECT_EQ(out->MacroInfos[1].nLoopCount, 101);
    EXPECT_EQ(wideText(out->MacroInfos[2].szMacroName), QStringLiteral("three"));

    // An empty record leaves nothing to select, so the current index is -1 where a filled one
    // starts at 0.
    auto empty = TnxMacroClass::CtlCreate(*storedList({}));
    EXPECT_EQ(empty.MacroListCount(), 0);
    EXPECT_EQ(empty.MacroListIndex(), -1);
}

// The count in the record is checked against the number of entries it can hold before any are
// copied. One above the capacity raises, and exactly the capacity is accepted.
TEST(TnxMacroClass, CtlCreateRejectsACountBeyondTheRecord) {
    auto stored = storedList({"a"});
    stored->nMacroInfoCount = kMacroListCapacity + 1;
    EXPECT_THROW(TnxMacroClass::CtlCreate(*stored), RangeError);
    stored->nMacroInfoCount = kMacroListCapacity;
    EXPECT_EQ(TnxMacroClass::CtlCreate(*stored).MacroListCount(), kMacroListCapacity);
}

TEST(TnxMacroClass, NamesMatchExactlyAndTheFirstWins) {
    // This name fills the field to its last character and leaves no room for a terminator, so
    // reading it back must stop at the field length.
    const QString fifty(kMacroNameLength, QChar(u'n'));
    auto macros = TnxMacroClass::CtlCreate(*storedList({"Fire", "fire", "Fire", fifty}));
    const struct {
        QString name;
        int index;
    } cases[] = {
        {"Fire", 0},          // two macros of one name: the lower position
        {"fire", 1},          // case matters
        {"FIRE", -1},         //
        {"Fir", -1},          // no prefix match
        {"Fire ", -1},        //
        {"", -1},             // an empty name is not a missing one
        {fifty, 3},           // a full field without terminator is the whole name
        {fifty + "x", -1},    // a longer text is another name
        {fifty.left(49), -1}, //
    };
    // Both methods are asked for each name, since MacroExists must agree with the index being 0 or
    // higher.
    for (const auto& c : cases) {
        EXPECT_EQ(macros.IndexOfMacroName(c.name), c.index) << c.name.toStdString();
        EXPECT_EQ(macros.MacroExists(c.name), c.index >= 0) << c.name.toStdString();
    }
}

// Each new macro goes to the end of the list and becomes the current one, with no keys and a loop
// count of 0.
TEST(TnxMacroClass, CreateNewMacroAppendsAnEmptyCurrentMacro) {
    TnxMacroClass macros;
    EXPECT_EQ(macros.MacroListIndex(), -1);
    macros.CreateNewMacro("first");
    EXPECT_EQ(macros.MacroListIndex(), 0);
    // A name of 60 characters is longer than the field and is cut to the field length without an
    // error. The macro can then be found under the cut name.
    macros.CreateNewMacro(QString(60, QChar(u'L')));
    EXPECT_EQ(macros.MacroListIndex(), 1);
    EXPECT_TRUE(macros.MacroExists(QString(kMacroNameLength, QChar(u'L'))));

    auto out = writtenBack(macros);
    ASSERT_EQ(out->nMacroInfoCount, 2);
    EXPECT_EQ(out->MacroInfos[0].nMacroIndex, 0);
    EXPECT_EQ(out->MacroInfos[1].nMacroIndex, 1);
    EXPECT_EQ(wideText(out->MacroInfos[0].szMacroName), QStringLiteral("first"));
    EXPECT_EQ(out->MacroInfos[0].MacroListCount, 0);
    EXPECT_EQ(out->MacroInfos[0].nLoopCount, 0);
}

// Macro "c" moves from position 2 to 1, and its stored index must follow.
TEST(TnxMacroClass, DeleteMacroRenumbersTheRest) {
    auto macros = TnxMacroClass::CtlCreate(*storedList({"a", "b", "c"}));
    macros.DeleteMacro("b");
    auto out = writtenBack(macros);
    ASSERT_EQ(out->nMacroInfoCount, 2);
    EXPECT_EQ(wideText(out->MacroInfos[1].szMacroName), QStringLiteral("c"));
    EXPECT_EQ(out->MacroInfos[0].nMacroIndex, 0);
    EXPECT_EQ(out->MacroInfos[1].nMacroIndex, 1);

    // Deleting an unknown name changes nothing and raises nothing.
    macros.DeleteMacro("missing");
    EXPECT_EQ(macros.MacroListCount(), 2);
}

// The current index is only adjusted when it would point past the end. With 2 current, removing
// "c" leaves two macros and the index drops to 1. With 1 current, removing "a" keeps 1, which now
// means "c" instead of "b".
TEST(TnxMacroClass, DeleteMacroKeepsTheCurrentIndexInsideTheList) {
    const struct {
        int current;
        const char* deleted;
        int expectedCurrent;
    } cases[] = {
        {2, "c", 1},  // the current last macro goes: the new last one is current
        {0, "c", 0},  // an index still inside stays
        {1, "a", 1},  //
        {-1, "a", -1} // no current macro stays none
    };
    for (const auto& c : cases) {
        auto macros = TnxMacroClass::CtlCreate(*storedList({"a", "b", "c"}));
        macros.setMacroListIndex(c.current);
        macros.DeleteMacro(c.deleted);
        EXPECT_EQ(macros.MacroListIndex(), c.expectedCurrent) << c.current << c.deleted;
    }
    // Removing the only macro takes the same path down to -1, the value for no current macro.
    auto single = TnxMacroClass::CtlCreate(*storedList({"only"}));
    single.DeleteMacro("only");
    EXPECT_EQ(single.MacroListCount(), 0);
    EXPECT_EQ(single.MacroListIndex(), -1);
}

// Only the counted entries are written. The old "y" is still there behind a count of 1, so a
// reader of the record has to go by the count.
TEST(TnxMacroClass, GetMacroKeyInfoListKeepsEntriesPastTheCount) {
    auto target = storedList({"x", "y", "z"});
    TnxMacroClass::CtlCreate(*storedList({"only"})).GetMacroKeyInfoList(*target);
    EXPECT_EQ(target->nMacroInfoCount, 1);
    EXPECT_EQ(wideText(target->MacroInfos[0].szMacroName), QStringLiteral("only"));
    EXPECT_EQ(wideText(target->MacroInfos[1].szMacroName), QStringLiteral("y"));
}

TEST(TnxMacroClass, GetMacroKeyInfoListLeavesTheRecordWhenTheListDoesNotFit) {
    TnxMacroClass macros;
    // The bound is inclusive and makes one macro more than the record holds. Adding does not
    // enforce the capacity; writing back does.
    for (int i = 0; i <= kMacroListCapacity; ++i) {
        macros.CreateNewMacro(QString::number(i));
    }
    auto target = storedList({"kept"});
    // A copy of the full record, so the comparison below also catches a change to the count or to
    // a single entry made before the exception.
    auto before = std::make_unique<TMACROKEYINFOLIST>(*target);
    EXPECT_THROW(macros.GetMacroKeyInfoList(*target), RangeError);
    EXPECT_EQ(std::memcmp(target.get(), before.get(), sizeof *target), 0);

    // Removing one macro brings the list to exactly the capacity, which must fit, with the last
    // entry numbered capacity - 1.
    macros.DeleteMacro("0");
    macros.GetMacroKeyInfoList(*target);
    EXPECT_EQ(target->nMacroInfoCount, kMacroListCapacity);
    EXPECT_EQ(target->MacroInfos[kMacroListCapacity - 1].nMacroIndex, kMacroListCapacity - 1);
}

} // namespace
} // namespace tzgm
