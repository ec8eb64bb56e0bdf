// The practice routines' figures over chosen data, and the pair that the menu runs at start.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "game/menu/practice_routines.h"

namespace hb::practice {
namespace {

std::vector<std::string> run(const std::function<void(const Lines&)>& routine) {
    std::vector<std::string> lines;
    routine([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

Matrix withDiagonal(std::vector<int> d) {
    Matrix m(d.size(), std::vector<int>(d.size(), 7));
    for (size_t i = 0; i < d.size(); ++i) m[i][i] = d[i];
    return m;
}

TEST(PracticeRoutines, FiguresOverChosenData) {
    // Ten rows of 14 in four columns and odd 1s in the third: the third column's sum of 0 is left out
    // of the list and the product.
    Matrix tall(10, {14, 14, 1, 14, 14});
    struct Case {
        const char* name;
        std::function<void(const Lines&)> routine;
        std::string last;
    };
    const Case cases[] = {
        {"12A",
         [](const Lines& o) {
             diagonalNegativeMinusPositive(withDiagonal({-3, 4, -5, 6, 0}), o);
         },
         "Raznost sum otricatelnih i pologitelnih elementov glavnoi diagonali = -18"},
        {"12B",
         [](const Lines& o) {
             diagonalPositiveEvenCount(withDiagonal({2, 4, -2, 3, 0}), o);
         },
         "Kolichestvo pologitelnih chetnih chisel glavnoi diagonali = 2"},
        {"9A",
         [](const Lines& o) {
             largestOddUpToThirty({1, 29, 31, 30, 15, 7, -3}, o);
         },
         "Summa 3 naibolshih nechetnih, legashih v intervale [1,30] = 51"},
        {"9A with two",
         [](const Lines& o) {
             largestOddUpToThirty({1, 29, 31, 30, 32, -3}, o);
         },
         "Array not formed"},
        {"9B",
         [](const Lines& o) {
             largestNotMultipleOfFour({4, 49, 8, 45, 47, 1}, o);
         },
         "Proizvedenie 3 naibolshih nekratnih 4-m = 103635"},
        {"9B with two",
         [](const Lines& o) {
             largestNotMultipleOfFour({4, 49, 8, 45}, o);
         },
         "Array not formed"},
        {"10A", [&](const Lines& o) { columnEvenSumsProduct(tall, o); },
         "Proizvedenie sum chetnih elementov stolbcov = 384160000"},
        {"10A all odd",
         [](const Lines& o) {
             columnEvenSumsProduct(Matrix(10, {1, 3, 5, 7, 9}), o);
         },
         "Proizvedenie sum chetnih elementov stolbcov = 1"},
        {"10B",
         [](const Lines& o) {
             columnPositiveSumsProduct(Matrix(10, {14, -3, 14, 14, 14}), o);
         },
         "Proizvedenie sum pologitelnih elementov stolbcov = 384160000"},
        {"11A",
         [](const Lines& o) {
             secondColumnNegativeMinusPositive({{9, -4}, {9, 3}, {-9, -1}}, o);
         },
         "Raznost sum otricatelnih i pologitelnih elementov stolbcov = -8"},
        {"11B",
         [](const Lines& o) {
             thirdRowPositiveEvenCount({{2, 2}, {2, 2}, {2, -2, 3, 8, 0}}, o);
         },
         "Kolichestvo pologitelnih chetnih chisel 3-i stroki = 2"},
    };
    for (const Case& c : cases) {
        auto lines = run(c.routine);
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), c.last) << c.name;
    }
    // Five columns' sums of 140 multiply to more than 32 bits hold.
    EXPECT_EQ(run([&](const Lines& o) {
                  columnEvenSumsProduct(Matrix(10, {14, 14, 14, 14, 14}), o);
              }).back(),
              "Proizvedenie sum chetnih elementov stolbcov = 53782400000");
    EXPECT_EQ(run([&](const Lines& o) { columnEvenSumsProduct(tall, o); }).rbegin()[1],
              "Sumi stolbcov matrici : 140, 140, 140, 140, ");
}

TEST(PracticeRoutines, ListsAndTheExchangeSort) {
    auto lines = run([](const Lines& o) { negativeValues({3, -1, 0, -7}, o); });
    EXPECT_EQ(lines, (std::vector<std::string>{"B values : 3, -1, 0, -7, ", "Kol-vo otrecatelnih chisel = 2",
                                               "Znachenie Y[0] = -1", "Znachenie Y[1] = -7"}));
    lines = run([](const Lines& o) { oddMultiplesOfThree({9, 6, -3, 2, 15}, o); });
    EXPECT_EQ(lines.back(), "Znachenie C[2] = 15");
    EXPECT_EQ(lines[1], "Kol-vo nechetnih chisel kratnih 3-m = 3");
    lines = run([](const Lines& o) { largestOddUpToThirty({3, 21, 9, 1, 40}, o); });
    EXPECT_EQ(lines[2], "New Y values : 21, 9, 3, 1, ");
    std::vector<int> v{2, 9, 2, -4, 9, 0};
    sortDescending(v);
    EXPECT_EQ(v, (std::vector<int>{9, 9, 2, 2, 0, -4}));
}

TEST(PracticeRoutines, TheMenuRunsTheLastPairAtStart) {
    VirtualClock clock;
    World world{"menu", clock, 3};
    std::vector<std::string> lines;
    world.log().setSink([&](LogLevel level, std::string_view line) {
        // The log marks each line with its level and the client's name: "[info] menu: ...".
        if (level == LogLevel::Info) lines.emplace_back(line.substr(line.find(": ") + 2));
    });
    world.createObject("Routines").add<PracticeRoutines>();
    world.frame(0.02);
    // Each: its title, the matrix's heading and five rows of five tab-ended values, its figure.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "12 practichka A :");
    EXPECT_EQ(lines[1], "Current matrix :");
    for (int row = 2; row < 7; ++row) {
        EXPECT_EQ(std::count(lines[row].begin(), lines[row].end(), '\t'), 5) << lines[row];
        EXPECT_EQ(lines[row].back(), '\t');
    }
    EXPECT_EQ(lines[8], "12 practichka B :");
    EXPECT_EQ(lines[15].rfind("Kolichestvo pologitelnih chetnih chisel glavnoi diagonali = ", 0), 0u);
}

}  // namespace
}  // namespace hb::practice
