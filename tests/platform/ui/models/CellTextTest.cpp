#include "platform/ui/models/CellText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Text number i of length Size, different for every i.
std::string Sample(size_t i, size_t Size)
{
    std::string text = std::to_string(i) + ":";
    text.resize(Size, static_cast<char>('a' + i % 26));
    return text;
}

}  // namespace

TEST(CellText, ArenaTextsOfEveryLengthOutliveTheArenaAndSurviveMovesCopiesAndReassignment)
{
    // 15 inline, 16 the first packed length, 4096 the last, 4097 a block of its own; 1,000 texts of 4,000
    // bytes fill more than one chunk.
    std::vector<size_t> sizes = {0, 15, 16, 19, 4096, 4097};
    sizes.insert(sizes.end(), 1000, 4000);
    std::vector<TCellText> cells(sizes.size());
    {
        TCellArena arena;
        for (size_t i = 0; i < sizes.size(); ++i) cells[i].Assign(Sample(i, sizes[i]), arena);
    }
    for (size_t i = 0; i < sizes.size(); ++i) ASSERT_EQ(cells[i].View(), Sample(i, sizes[i])) << i;

    std::vector<TCellText> moved(std::make_move_iterator(cells.begin()), std::make_move_iterator(cells.end()));
    const TCellText copy = moved[3];
    moved[3] = TCellText("short");
    moved[4].Assign(moved[4].View().substr(1));  // a text taken from the cell's own chunk
    moved[5] = std::move(moved[6]);
    cells.clear();
    EXPECT_EQ(copy.View(), Sample(3, 19));
    EXPECT_EQ(moved[3].View(), "short");
    EXPECT_EQ(moved[4].View(), Sample(4, 4096).substr(1));
    EXPECT_EQ(moved[5].View(), Sample(6, 4000));
    EXPECT_TRUE(moved[6].Empty());
    for (size_t i = 7; i < sizes.size(); ++i) ASSERT_EQ(moved[i].View(), Sample(i, sizes[i])) << i;
}
