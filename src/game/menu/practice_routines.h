// The developers' practice routines: small exercises over random arrays and matrices that write their
// data and one figure to the log. They have no part in the game; the menu runs the last pair at start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace hb {

class Random;

namespace practice {

using Lines = std::function<void(const std::string&)>;
using Matrix = std::vector<std::vector<int>>;

// Uniform whole numbers in [lo, hi).
std::vector<int> randomValues(Random& random, int count, int lo, int hi);
Matrix randomMatrix(Random& random, int rows, int columns, int lo, int hi);

// "Current matrix :", then a line a row with each value followed by a tab.
void printMatrix(const Matrix& m, const Lines& out);
// Larger values first, by exchanging each position's value with every later one that is larger.
void sortDescending(std::vector<int>& values);

// Each routine over its data, writing what the menu's routine of the same name writes.
void diagonalNegativeMinusPositive(const Matrix& m, const Lines& out);       // 12A
void diagonalPositiveEvenCount(const Matrix& m, const Lines& out);           // 12B
void negativeValues(const std::vector<int>& b, const Lines& out);            // 8A
void oddMultiplesOfThree(const std::vector<int>& y, const Lines& out);       // 8B
void largestOddUpToThirty(const std::vector<int>& b, const Lines& out);      // 9A
void largestNotMultipleOfFour(const std::vector<int>& b, const Lines& out);  // 9B
void columnEvenSumsProduct(const Matrix& m, const Lines& out);               // 10A
void columnPositiveSumsProduct(const Matrix& m, const Lines& out);           // 10B
void secondColumnNegativeMinusPositive(const Matrix& m, const Lines& out);   // 11A
void thirdRowPositiveEvenCount(const Matrix& m, const Lines& out);           // 11B

}  // namespace practice

class PracticeRoutines : public Component {
    HB_COMPONENT(PracticeRoutines)
  public:
    void start() override;

    void Practichka8A();
    void Practichka8B();
    void Practichka9A();
    void Practichka9B();
    void Practichka10A();
    void Practichka10B();
    void Practichka11A();
    void Practichka11B();
    void Practichka12A();
    void Practichka12B();

  private:
    practice::Lines log();
};

}  // namespace hb
