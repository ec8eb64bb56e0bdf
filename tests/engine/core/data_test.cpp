/*
 * Checks how YAML values convert and how faults are reported with file and line, then how a signal
 * behaves when its listeners change during a raise. The file test writes its own inputs to a
 * temporary folder and spoils them step by step, so its order matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/data.h"
#include "engine/core/signal.h"

namespace hb {
namespace {

TEST(Data, ScalarsConvertOrFailWithTheirLine) {
    Data d = Data::parse("a: 3\nb: 2.5\nc: yes\nd: [1, 2, 3]\ne: '#00ff00'\nf: x3\n", "t.yaml");
    EXPECT_EQ(d.at("a").asInt(), 3);
    EXPECT_FLOAT_EQ(d.at("b").asFloat(), 2.5f);
    EXPECT_TRUE(d.at("c").asBool());
    EXPECT_EQ(d.at("d").asVec3(), Vec3(1, 2, 3));
    EXPECT_EQ(d.at("e").asColor(), Color(0, 1, 0));
    try {
        d.at("f").asInt();
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), "t.yaml");
        EXPECT_EQ(e.line(), 6);
    }
    // A missing key throws, and so does a list of three read as a Vec2: nothing is cut down to
    // fit.
    EXPECT_THROW(d.at("missing"), DataError);
    EXPECT_THROW(d.at("d").asVec2(), DataError);
}

TEST(Data, FilesReadSideBySideComeInTheirOrderAndTheFirstFaultIsTold) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() /
                   ("hb-data-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(dir);
    std::vector<std::string> paths;
    for (int i = 0; i < 9; ++i) {
        paths.push_back((dir / ("f" + std::to_string(i) + ".yaml")).string());
        std::ofstream(paths.back()) << "n: " << i << "\n";
    }
    std::vector<Data> read = Data::parseFiles(paths);
    ASSERT_EQ(read.size(), paths.size());
    for (int i = 0; i < 9; ++i) EXPECT_EQ(read[static_cast<size_t>(i)].at("n").asInt(), i);

    // The later file is spoiled first, yet the fault told must be that of f3, the first in the
    // order of the paths.
    std::ofstream(paths[7]) << "a: 1\na: 2\n";
    std::ofstream(paths[3]) << "b: [1, 2\n";
    try {
        Data::parseFiles(paths);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), paths[3]);
    }
    // A file that cannot be read counts as a fault in the same order, so the missing f3 still
    // comes before the repeated key in f7.
    fs::remove(paths[3]);
    try {
        Data::parseFiles(paths);
        FAIL();
    } catch (const DataError& e) {
        EXPECT_EQ(e.file(), paths[3]);
    }
    fs::remove_all(dir);
}

TEST(Signal, UnsubscribingInsideARaiseIsSafe) {
    Signal<int> s;
    int a = 0, b = 0;
    // Declared before the first listener, whose lambda captures it by reference, and filled
    // afterwards.
    Subscription second;
    Subscription first = s.subscribe([&](int v) {
        a += v;
        second.reset();
    });
    second = s.subscribe([&](int v) { b += v; });
    s.raise(1);  // the second listener was copied into this raise and is skipped once unsubscribed
    s.raise(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 0);
    first.reset();
    s.raise(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(s.listeners(), 0u);
}

}  // namespace
}  // namespace hb
