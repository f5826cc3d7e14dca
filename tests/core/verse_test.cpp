/*
 * Checks the list operations of VerseArray against expected results and the zeroing of grown
 * VerseIndexArray entries. A case is a list of names, an operation and the names expected after
 * it: Make turns the names into verses through V, the operation changes the list, and Names turns
 * it back into names for the comparison. The text of a verse follows from its reference, so Names
 * also notices when the two fields no longer belong together.
 */
#include "core/verse.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A verse named by its reference; its text is derived so that both fields are checked.
Verse V(const std::string& name)
{
    // An empty name gives an empty verse without the " text" suffix. Names applies the same rule,
    // so "" in an expected list stands for a verse with both fields empty.
    return name.empty() ? Verse{} : Verse{name.c_str(), (name + " text").c_str()};
}

VerseArray Make(const std::vector<std::string>& names)
{
    VerseArray list;
    for (const auto& name : names)
        list.Add(V(name));
    return list;
}

std::vector<std::string> Names(const VerseArray& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i) {
        const Verse& v = list[i];
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a vector cannot do.
        EXPECT_EQ(v.text, v.reference.IsEmpty() ? CString() : v.reference + " text") << "at " << i;
        names.push_back(v.reference.str());
    }
    return names;
}

struct ArrayCase {
    const char* name;
    std::vector<std::string> before;
    // Returns void, so an operation may hold ASSERT checks of its own, as RemoveOnlyThenAdd does.
    std::function<void(VerseArray&)> op;
    std::vector<std::string> after;
};

// The names become parts of test names, so they must be unique and hold only letters and digits.
// Positions past the end leave empty verses between: inserting two copies at 3 into a list of one
// fills 1 and 2 with empty verses and puts the copies at 3 and 4. The OwnElement cases pass a
// reference into the list that is being changed; the value it had before the call must arrive.
const ArrayCase kArrayCases[] = {
    {"SetSizeOnEmptyGivesEmptyVerses", {}, [](VerseArray& l) { l.SetSize(3); }, {"", "", ""}},
    {"SetSizeShrinks", {"a", "b", "c"}, [](VerseArray& l) { l.SetSize(1); }, {"a"}},
    {"SetSizeZeroEmpties", {"a", "b"}, [](VerseArray& l) { l.SetSize(0); }, {}},
    {"InsertAtEndAppends", {"a", "b"}, [](VerseArray& l) { l.InsertAt(l.GetSize(), V("v")); }, {"a", "b", "v"}},
    {"InsertAtZeroOnEmpty", {}, [](VerseArray& l) { l.InsertAt(0, V("v")); }, {"v"}},
    {"InsertAtMiddleMovesUp", {"a", "b", "c"}, [](VerseArray& l) { l.InsertAt(1, V("v")); }, {"a", "v", "b", "c"}},
    {"InsertAtCountCopies", {"a", "b"}, [](VerseArray& l) { l.InsertAt(1, V("v"), 2); }, {"a", "v", "v", "b"}},
    {"InsertAtPastEndFillsGap", {"a"}, [](VerseArray& l) { l.InsertAt(3, V("v"), 2); }, {"a", "", "", "v", "v"}},
    {"InsertAtOwnElement", {"a", "b", "c"}, [](VerseArray& l) { l.InsertAt(0, l[2]); }, {"c", "a", "b", "c"}},
    {"RemoveAtLast", {"a", "b", "c"}, [](VerseArray& l) { l.RemoveAt(2); }, {"a", "b"}},
    {"RemoveAtFirstMovesDown", {"a", "b", "c"}, [](VerseArray& l) { l.RemoveAt(0); }, {"b", "c"}},
    {"RemoveAtCount", {"a", "b", "c", "d"}, [](VerseArray& l) { l.RemoveAt(1, 2); }, {"a", "d"}},
    {"RemoveAtIndexesKeepsTheRestInOrder", {"a", "b", "c", "d", "e"}, [](VerseArray& l) { l.RemoveAt(std::vector<int>{0, 2, 3}); }, {"b", "e"}},
    {"RemoveAtIndexesAllAndNone", {"a", "b"}, [](VerseArray& l) { l.RemoveAt(std::vector<int>{}); l.RemoveAt(std::vector<int>{0, 1}); }, {}},
    {"RemoveOnlyThenAdd", {"a"}, [](VerseArray& l) { l.RemoveAt(0); ASSERT_EQ(l.GetSize(), 0); EXPECT_EQ(l.Add(V("v")), 0); }, {"v"}},
    {"SetAtGrowInPlace", {"a", "b", "c"}, [](VerseArray& l) { l.SetAtGrow(1, V("v")); }, {"a", "v", "c"}},
    {"SetAtGrowAtEndAppends", {"a", "b"}, [](VerseArray& l) { l.SetAtGrow(2, V("v")); }, {"a", "b", "v"}},
    {"SetAtGrowPastEndFillsGap", {"a"}, [](VerseArray& l) { l.SetAtGrow(3, V("v")); }, {"a", "", "", "v"}},
    {"SetAtGrowOwnElementAtEnd", {"a", "b"}, [](VerseArray& l) { l.SetAtGrow(l.GetSize(), l[0]); }, {"a", "b", "a"}},
    {"RemoveAllOnEmpty", {}, [](VerseArray& l) { l.RemoveAll(); }, {}},
    {"AddReturnsIndex", {"a", "b"}, [](VerseArray& l) { EXPECT_EQ(l.Add(V("v")), 2); }, {"a", "b", "v"}},
};

// GoogleTest finds this by the argument's namespace, so it must stay beside ArrayCase.
void PrintTo(const ArrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class VerseArrayCase : public testing::TestWithParam<ArrayCase> {};

TEST_P(VerseArrayCase, GivesExpectedList)
{
    const ArrayCase& c = GetParam();
    VerseArray list = Make(c.before);
    c.op(list);
    EXPECT_EQ(Names(list), c.after);
}

INSTANTIATE_TEST_SUITE_P(Operations, VerseArrayCase, testing::ValuesIn(kArrayCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VerseArray, OwnsCopies)
{
    VerseArray list;
    Verse verse = V("a");
    list.Add(verse);
    list.InsertAt(0, verse);
    // Changing the source after both calls shows whether the list shares anything with it.
    verse.reference = "changed";
    verse.text = "changed";
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "a"}));
}

TEST(VerseIndexArray, GrownEntriesAreZero)
{
    VerseIndexArray entries;
    entries.SetSize(2);
    entries[0] = {1, 2, 3};
    entries[1] = {4, 5, 6};
    entries.SetSize(1);
    // Entry 1 held {4, 5, 6} before the list shrank. Growing again must give zeros there and not
    // the old values, while entry 0 keeps its offset of 3.
    entries.SetSize(3);
    EXPECT_EQ(entries[0].offset, 3u);
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(entries[i].referenceLength, 0u);
        EXPECT_EQ(entries[i].textLength, 0u);
        EXPECT_EQ(entries[i].offset, 0u);
    }
}

} // namespace
