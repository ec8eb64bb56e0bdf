#include "game/menu/practice_routines.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/world.h"

namespace hb {

namespace practice {

namespace {

// The values, each followed by ", ", after a heading.
std::string listed(std::string heading, const std::vector<int>& values) {
    for (int v : values) heading += fmt::format("{}, ", v);
    return heading;
}

// The three largest of a selection, or "Array not formed" when it holds two or fewer.
template <typename Keep, typename Figure>
void largestThree(const std::vector<int>& b, Keep keep, const std::string& figureText, Figure figure,
                  const Lines& out) {
    out(listed("B values : ", b));
    std::vector<int> y;
    for (int v : b)
        if (keep(v)) y.push_back(v);
    out(listed("Y values : ", y));
    if (y.size() <= 2) {
        out("Array not formed");
        return;
    }
    sortDescending(y);
    out(listed("New Y values : ", y));
    out(figureText + std::to_string(figure(y[0], y[1], y[2])));
}

// The product of the columns' sums of the chosen elements, leaving out the sums that are 0.
template <typename Keep>
void columnSumsProduct(const Matrix& m, Keep keep, const std::string& figureText, const Lines& out) {
    printMatrix(m, out);
    size_t columns = m.empty() ? 0 : m.front().size();
    std::vector<int64_t> sums;
    for (size_t c = 0; c < columns; ++c) {
        int64_t sum = 0;
        for (const auto& row : m)
            if (c < row.size() && keep(row[c])) sum += row[c];
        if (sum != 0) sums.push_back(sum);
    }
    std::string line = "Sumi stolbcov matrici : ";
    int64_t product = 1;
    for (int64_t s : sums) {
        line += fmt::format("{}, ", s);
        product *= s;
    }
    out(line);
    out(figureText + std::to_string(product));
}

bool positiveEven(int v) {
    return v > 0 && v % 2 == 0;
}

}  // namespace

std::vector<int> randomValues(Random& random, int count, int lo, int hi) {
    std::vector<int> v(static_cast<size_t>(count));
    for (int& x : v) x = random.range(lo, hi - 1);
    return v;
}

Matrix randomMatrix(Random& random, int rows, int columns, int lo, int hi) {
    Matrix m(static_cast<size_t>(rows));
    for (auto& row : m) row = randomValues(random, columns, lo, hi);
    return m;
}

void printMatrix(const Matrix& m, const Lines& out) {
    out("Current matrix :");
    for (const auto& row : m) {
        std::string line;
        for (int v : row) line += fmt::format("{}\t", v);
        out(line);
    }
}

void sortDescending(std::vector<int>& values) {
    for (size_t i = 0; i + 1 < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[j] > values[i]) std::swap(values[i], values[j]);
}

void diagonalNegativeMinusPositive(const Matrix& m, const Lines& out) {
    printMatrix(m, out);
    int64_t negative = 0, positive = 0;
    for (size_t i = 0; i < m.size() && i < m[i].size(); ++i) (m[i][i] < 0 ? negative : positive) += m[i][i];
    out("Raznost sum otricatelnih i pologitelnih elementov glavnoi diagonali = " +
        std::to_string(negative - positive));
}

void diagonalPositiveEvenCount(const Matrix& m, const Lines& out) {
    printMatrix(m, out);
    int count = 0;
    for (size_t i = 0; i < m.size() && i < m[i].size(); ++i) count += positiveEven(m[i][i]);
    out("Kolichestvo pologitelnih chetnih chisel glavnoi diagonali = " + std::to_string(count));
}

void negativeValues(const std::vector<int>& b, const Lines& out) {
    out(listed("B values : ", b));
    std::vector<int> y;
    for (int v : b)
        if (v < 0) y.push_back(v);
    out(fmt::format("Kol-vo otrecatelnih chisel = {0}", y.size()));
    for (size_t i = 0; i < y.size(); ++i) out(fmt::format("Znachenie Y[{0}] = {1}", i, y[i]));
}

void oddMultiplesOfThree(const std::vector<int>& y, const Lines& out) {
    out(listed("Y values : ", y));
    std::vector<int> c;
    for (int v : y)
        if (v % 2 != 0 && v % 3 == 0) c.push_back(v);
    out(fmt::format("Kol-vo nechetnih chisel kratnih 3-m = {0}", c.size()));
    for (size_t i = 0; i < c.size(); ++i) out(fmt::format("Znachenie C[{0}] = {1}", i, c[i]));
}

void largestOddUpToThirty(const std::vector<int>& b, const Lines& out) {
    largestThree(
        b, [](int v) { return v >= 1 && v <= 30 && v % 2 != 0; },
        "Summa 3 naibolshih nechetnih, legashih v intervale [1,30] = ",
        [](int a, int b2, int c) { return int64_t{a} + b2 + c; }, out);
}

void largestNotMultipleOfFour(const std::vector<int>& b, const Lines& out) {
    largestThree(
        b, [](int v) { return v % 4 != 0; }, "Proizvedenie 3 naibolshih nekratnih 4-m = ",
        [](int a, int b2, int c) { return int64_t{a} * b2 * c; }, out);
}

void columnEvenSumsProduct(const Matrix& m, const Lines& out) {
    columnSumsProduct(
        m, [](int v) { return v % 2 == 0; }, "Proizvedenie sum chetnih elementov stolbcov = ", out);
}

void columnPositiveSumsProduct(const Matrix& m, const Lines& out) {
    columnSumsProduct(
        m, [](int v) { return v > 0; }, "Proizvedenie sum pologitelnih elementov stolbcov = ", out);
}

void secondColumnNegativeMinusPositive(const Matrix& m, const Lines& out) {
    printMatrix(m, out);
    int64_t negative = 0, positive = 0;
    for (const auto& row : m)
        if (row.size() > 1) (row[1] < 0 ? negative : positive) += row[1];
    out("Raznost sum otricatelnih i pologitelnih elementov stolbcov = " +
        std::to_string(negative - positive));
}

void thirdRowPositiveEvenCount(const Matrix& m, const Lines& out) {
    printMatrix(m, out);
    int count = 0;
    if (m.size() > 2)
        for (int v : m[2]) count += positiveEven(v);
    out("Kolichestvo pologitelnih chetnih chisel 3-i stroki = " + std::to_string(count));
}

}  // namespace practice

HB_DEFINE_COMPONENT(PracticeRoutines, "PracticeRoutines") {}

void PracticeRoutines::start() {
    Practichka12A();
    Practichka12B();
}

practice::Lines PracticeRoutines::log() {
    return [this](const std::string& line) { world().log().info("{}", line); };
}

void PracticeRoutines::Practichka8A() {
    log()("8 practichka A :");
    practice::negativeValues(practice::randomValues(world().random(), 10, -20, 20), log());
}

void PracticeRoutines::Practichka8B() {
    log()("8 practichka B :");
    practice::oddMultiplesOfThree(practice::randomValues(world().random(), 15, -20, 20), log());
}

void PracticeRoutines::Practichka9A() {
    log()("9 practichka A :");
    practice::largestOddUpToThirty(practice::randomValues(world().random(), 40, -10, 50), log());
}

void PracticeRoutines::Practichka9B() {
    log()("9 practichka B :");
    practice::largestNotMultipleOfFour(practice::randomValues(world().random(), 40, -10, 50), log());
}

void PracticeRoutines::Practichka10A() {
    log()("10 practichka A :");
    practice::columnEvenSumsProduct(practice::randomMatrix(world().random(), 10, 5, 1, 15), log());
}

void PracticeRoutines::Practichka10B() {
    log()("10 practichka B :");
    practice::columnPositiveSumsProduct(practice::randomMatrix(world().random(), 10, 5, -10, 15), log());
}

void PracticeRoutines::Practichka11A() {
    log()("11 practichka A :");
    practice::secondColumnNegativeMinusPositive(practice::randomMatrix(world().random(), 10, 2, -15, 15),
                                                log());
}

void PracticeRoutines::Practichka11B() {
    log()("11 practichka B :");
    practice::thirdRowPositiveEvenCount(practice::randomMatrix(world().random(), 3, 10, -15, 15), log());
}

void PracticeRoutines::Practichka12A() {
    log()("12 practichka A :");
    practice::diagonalNegativeMinusPositive(practice::randomMatrix(world().random(), 5, 5, -15, 15), log());
}

void PracticeRoutines::Practichka12B() {
    log()("12 practichka B :");
    practice::diagonalPositiveEvenCount(practice::randomMatrix(world().random(), 5, 5, -15, 15), log());
}

}  // namespace hb
