// Ten small exercises kept in the menu scene: each fills an array or a matrix with random whole
// numbers, writes it to the log and writes one figure computed from it. Only the last two run, when
// the component starts. The figures are pure functions of the data, so each can be checked alone;
// sums and products are whole 64-bit numbers, since a product of five column sums outgrows 32 bits.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace hb {

class Random;

namespace practice {

using Matrix = std::vector<std::vector<int>>;
using Lines = std::function<void(const std::string&)>;

// Whole numbers from lo up to hi - 1.
std::vector<int> randomValues(Random& random, int count, int lo, int hi);
Matrix randomMatrix(Random& random, int rows, int columns, int lo, int hi);
void printMatrix(const Matrix& m, const Lines& out);

// The sum of the negative elements of the main diagonal minus the sum of its positive ones.
int64_t diagonalNegativeMinusPositive(const Matrix& m);
// The positive even elements of the main diagonal.
int diagonalPositiveEvenCount(const Matrix& m);
// The descending order of the ninth exercises: each position takes every later value that is larger.
void sortDescending(std::vector<int>& values);
// Sum or product of the first three of the values sorted in descending order; none with 2 or fewer.
std::optional<int64_t> sumOfThreeLargest(std::vector<int> values);
std::optional<int64_t> productOfThreeLargest(std::vector<int> values);
// For each column the sum of the elements that `take` keeps; the columns whose sum is not zero.
std::vector<int64_t> columnSums(const Matrix& m, const std::function<bool(int)>& take);
// The product of the sums, 1 for none.
int64_t productOf(const std::vector<int64_t>& sums);
// Over one column: the sum of its negative elements minus the sum of its positive ones.
int64_t columnNegativeMinusPositive(const Matrix& m, size_t column);
int rowPositiveEvenCount(const Matrix& m, size_t row);

void Practichka8A(Random& random, const Lines& out);
void Practichka8B(Random& random, const Lines& out);
void Practichka9A(Random& random, const Lines& out);
void Practichka9B(Random& random, const Lines& out);
void Practichka10A(Random& random, const Lines& out);
void Practichka10B(Random& random, const Lines& out);
void Practichka11A(Random& random, const Lines& out);
void Practichka11B(Random& random, const Lines& out);
void Practichka12A(Random& random, const Lines& out);
void Practichka12B(Random& random, const Lines& out);

}  // namespace practice

class PracticeRoutines : public Component {
    HB_COMPONENT(PracticeRoutines)
  public:
    void start() override;
};

}  // namespace hb
