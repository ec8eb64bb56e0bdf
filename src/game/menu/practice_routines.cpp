/*
 * Runs small array and matrix exercises on random numbers and writes their data and results as
 * lines of text. Each exercise draws its input with `randomValues` or `randomMatrix`, prints it,
 * and passes it to a function that computes the figure. The `ninth` and `tenth` helpers hold the
 * steps that an A and B pair shares, with the choice of elements passed in as `take`. Output goes
 * through the `Lines` callback, so the exercises themselves know nothing of the log; `start`
 * supplies one that writes there.
 */
#include "game/menu/practice_routines.h"

#include <fmt/format.h>

#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace hb {

HB_DEFINE_COMPONENT(PracticeRoutines, "PracticeRoutines") {}

void PracticeRoutines::start() {
    // The line is passed as an argument and not as the format string, so braces in it stay plain
    // text. The callback holds `this` but is used only within this call.
    practice::Lines out = [this](const std::string& line) { world().log().info("{}", line); };
    practice::Practichka12A(world().random(), out);
    practice::Practichka12B(world().random(), out);
}

namespace practice {

namespace {
// Every value is followed by a comma and a space, the last one too.
std::string joined(const std::string& head, const std::vector<int>& values) {
    std::string line = head;
    for (int v : values) line += std::to_string(v) + ", ";
    return line;
}
// Also right for negative values: -3 % 2 is -1 in C++, which is not 0, so -3 counts as odd.
bool even(int v) {
    return v % 2 == 0;
}
}  // namespace

// `count` must not be negative, as the cast would turn it into a huge size, and `hi` must be
// greater than `lo`.
std::vector<int> randomValues(Random& random, int count, int lo, int hi) {
    std::vector<int> v(static_cast<size_t>(count));
    // The upper bound is lowered by one because `range` includes both ends: for 1 and 15 the
    // values run from 1 to 14.
    for (int& x : v) x = random.range(lo, hi - 1);
    return v;
}

Matrix randomMatrix(Random& random, int rows, int columns, int lo, int hi) {
    Matrix m;
    for (int r = 0; r < rows; ++r) m.push_back(randomValues(random, columns, lo, hi));
    return m;
}

void printMatrix(const Matrix& m, const Lines& out) {
    out("Current matrix :");
    for (const auto& row : m) {
        std::string line;
        for (int v : row) line += std::to_string(v) + "\t";
        out(line);
    }
}

int64_t diagonalNegativeMinusPositive(const Matrix& m) {
    int64_t negative = 0, positive = 0;
    // Stops at the shorter side, so a matrix that is not square, or is empty, is never read out of
    // bounds.
    for (size_t i = 0; i < m.size() && i < m[i].size(); ++i) {
        if (m[i][i] < 0) negative += m[i][i];
        if (m[i][i] > 0) positive += m[i][i];
    }
    // The negative sum is at most 0, so the two parts add up in size: a diagonal of -3, 5, -2
    // gives -5 - 5 = -10.
    return negative - positive;
}

int diagonalPositiveEvenCount(const Matrix& m) {
    int n = 0;
    for (size_t i = 0; i < m.size() && i < m[i].size(); ++i)
        if (m[i][i] > 0 && even(m[i][i])) ++n;
    return n;
}

// Sorts in place by swapping: 3, 9, 5 becomes 9, 3, 5 after the first position and 9, 5, 3 after
// the second. Writing `i + 1 < size()` matters for an empty list, where `size() - 1` would wrap
// round to a huge number.
void sortDescending(std::vector<int>& values) {
    for (size_t i = 0; i + 1 < values.size(); ++i)
        for (size_t j = i + 1; j < values.size(); ++j)
            if (values[j] > values[i]) std::swap(values[i], values[j]);
}

// Takes a copy, so the caller's list keeps its order. For 1, 7, 3, 5 the result is 7 + 5 + 3 = 15.
std::optional<int64_t> sumOfThreeLargest(std::vector<int> values) {
    if (values.size() <= 2) return std::nullopt;
    sortDescending(values);
    return int64_t{values[0]} + values[1] + values[2];
}

std::optional<int64_t> productOfThreeLargest(std::vector<int> values) {
    if (values.size() <= 2) return std::nullopt;
    sortDescending(values);
    // Widening the first factor makes both multiplications 64-bit. Negative values count as they
    // are, so with fewer than three positive ones the product can be negative or zero.
    return int64_t{values[0]} * values[1] * values[2];
}

std::vector<int64_t> columnSums(const Matrix& m, const std::function<bool(int)>& take) {
    // The first row sets the number of columns; shorter rows add nothing to the columns they lack.
    size_t columns = m.empty() ? 0 : m[0].size();
    std::vector<int64_t> sums;
    for (size_t c = 0; c < columns; ++c) {
        int64_t sum = 0;
        for (const auto& row : m)
            if (c < row.size() && take(row[c])) sum += row[c];
        // Leaving out a zero sum keeps one column without chosen elements from turning the whole
        // product into 0. It also means that a position in the result need not be the column's
        // number: sums of 4, 0, 6 come back as 4, 6.
        if (sum != 0) sums.push_back(sum);
    }
    return sums;
}

int64_t productOf(const std::vector<int64_t>& sums) {
    int64_t product = 1;
    for (int64_t s : sums) product *= s;
    return product;
}

int64_t columnNegativeMinusPositive(const Matrix& m, size_t column) {
    int64_t negative = 0, positive = 0;
    for (const auto& row : m) {
        // A row too short for this column is passed over, and a column beyond all rows gives 0.
        if (column >= row.size()) continue;
        if (row[column] < 0) negative += row[column];
        if (row[column] > 0) positive += row[column];
    }
    return negative - positive;
}

int rowPositiveEvenCount(const Matrix& m, size_t row) {
    if (row >= m.size()) return 0;
    int n = 0;
    for (int v : m[row])
        if (v > 0 && even(v)) ++n;
    return n;
}

void Practichka8A(Random& random, const Lines& out) {
    out("8 practichka A :");
    std::vector<int> b = randomValues(random, 10, -20, 20);
    out(joined("B values : ", b));
    std::vector<int> y;
    for (int v : b)
        if (v < 0) y.push_back(v);
    out(fmt::format("Kol-vo otrecatelnih chisel = {0}", y.size()));
    for (size_t i = 0; i < y.size(); ++i) out(fmt::format("Znachenie Y[{0}] = {1}", i, y[i]));
}

void Practichka8B(Random& random, const Lines& out) {
    out("8 practichka B :");
    std::vector<int> y = randomValues(random, 15, -20, 20);
    out(joined("Y values : ", y));
    std::vector<int> c;
    // Keeps odd multiples of 3 of either sign, such as -9 and 15, but not 0 or 6.
    for (int v : y)
        if (!even(v) && v % 3 == 0) c.push_back(v);
    out(fmt::format("Kol-vo nechetnih chisel kratnih 3-m = {0}", c.size()));
    for (size_t i = 0; i < c.size(); ++i) out(fmt::format("Znachenie C[{0}] = {1}", i, c[i]));
}

namespace {
// The two ninth exercises: a selection of 40 values, sorted, and a figure of its three largest.
void ninth(Random& random, const Lines& out, const std::function<bool(int)>& take, bool product,
           const std::string& caption) {
    std::vector<int> b = randomValues(random, 40, -10, 50);
    out(joined("B values : ", b));
    std::vector<int> y;
    for (int v : b)
        if (take(v)) y.push_back(v);
    out(joined("Y values : ", y));
    // Both functions sort their own copy, so `y` is still in drawn order here and needs the
    // separate sort below before it is printed again.
    std::optional<int64_t> figure = product ? productOfThreeLargest(y) : sumOfThreeLargest(y);
    // Fewer than three chosen values give no figure, and the exercise ends with this message.
    if (!figure) {
        out("Array not formed");
        return;
    }
    sortDescending(y);
    out(joined("New Y values : ", y));
    out(caption + std::to_string(*figure));
}

void tenth(Random& random, const Lines& out, int lo, const std::function<bool(int)>& take,
           const std::string& caption) {
    // Ten rows of five columns with values from `lo` to 14. With `lo` at 1 a column's even sum can
    // reach 10 * 14 = 140, and 140 to the fifth power is about 54 thousand million, hence the
    // 64-bit product.
    Matrix m = randomMatrix(random, 10, 5, lo, 15);
    printMatrix(m, out);
    std::vector<int64_t> sums = columnSums(m, take);
    std::string line = "Sumi stolbcov matrici : ";
    for (int64_t s : sums) line += std::to_string(s) + ", ";
    out(line);
    out(caption + std::to_string(productOf(sums)));
}
}  // namespace

void Practichka9A(Random& random, const Lines& out) {
    out("9 practichka A :");
    ninth(
        random, out, [](int v) { return v >= 1 && v <= 30 && !even(v); }, false,
        "Summa 3 naibolshih nechetnih, legashih v intervale [1,30] = ");
}

void Practichka9B(Random& random, const Lines& out) {
    out("9 practichka B :");
    ninth(
        random, out, [](int v) { return v % 4 != 0; }, true, "Proizvedenie 3 naibolshih nekratnih 4-m = ");
}

void Practichka10A(Random& random, const Lines& out) {
    out("10 practichka A :");
    tenth(random, out, 1, even, "Proizvedenie sum chetnih elementov stolbcov = ");
}

void Practichka10B(Random& random, const Lines& out) {
    out("10 practichka B :");
    tenth(
        random, out, -10, [](int v) { return v > 0; }, "Proizvedenie sum pologitelnih elementov stolbcov = ");
}

void Practichka11A(Random& random, const Lines& out) {
    out("11 practichka A :");
    Matrix m = randomMatrix(random, 10, 2, -15, 15);
    printMatrix(m, out);
    // The figure covers the second column only.
    out("Raznost sum otricatelnih i pologitelnih elementov stolbcov = " +
        std::to_string(columnNegativeMinusPositive(m, 1)));
}

void Practichka11B(Random& random, const Lines& out) {
    out("11 practichka B :");
    Matrix m = randomMatrix(random, 3, 10, -15, 15);
    printMatrix(m, out);
    // Rows count from 0, so index 2 is the third and last row of this matrix.
    out("Kolichestvo pologitelnih chetnih chisel 3-i stroki = " + std::to_string(rowPositiveEvenCount(m, 2)));
}

void Practichka12A(Random& random, const Lines& out) {
    out("12 practichka A :");
    Matrix m = randomMatrix(random, 5, 5, -15, 15);
    printMatrix(m, out);
    out("Raznost sum otricatelnih i pologitelnih elementov glavnoi diagonali = " +
        std::to_string(diagonalNegativeMinusPositive(m)));
}

void Practichka12B(Random& random, const Lines& out) {
    out("12 practichka B :");
    Matrix m = randomMatrix(random, 5, 5, -15, 15);
    printMatrix(m, out);
    out("Kolichestvo pologitelnih chetnih chisel glavnoi diagonali = " +
        std::to_string(diagonalPositiveEvenCount(m)));
}

}  // namespace practice
}  // namespace hb
