// hubbub-playtest FILE [--seed N] [--shots DIR] [--size WxH] [--language en|ru|tr] [--lag MS] [--loss
// PERCENT]
// hubbub-playtest --soak MINUTES [--seed N] [--lag MS] [--loss PERCENT] [--clients N] [--honest]
// [--keep-going]
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "playtest.h"

// Turns the command line into options for a Runner, then either soaks random play or runs one
// script, and reports the first failure on standard output. Options are completed before a Runner
// is built, because its constructor takes them by value and prepares the data folder and server
// from them. The exit code is 0 for success, 1 for a failed run or a script that does not load,
// and 2 for a bad size or a missing script; CLI11 picks its own code when parsing stops early.
int main(int argc, char** argv) {
    CLI::App cli{"Plays the game from a script"};
    std::string file, size = "1280x720";
    hb::playtest::Options o;
    double soakMinutes = 0;
    hb::playtest::SoakOptions soak;
    bool honest = false;
    cli.add_option("file", file, "the script");
    cli.add_option("--soak", soakMinutes,
                   "instead of a script: clients play every mode at random for this many simulated minutes");
    cli.add_option("--clients", soak.clients, "honest clients of the soak")->check(CLI::Range(2, 20));
    cli.add_flag("--honest", honest, "a soak without the hostile client");
    cli.add_flag("--keep-going", soak.keepGoing,
                 "a soak tells each stuck round and disagreement and goes on; it fails at the end");
    cli.add_option("--seed", o.seed, "the run's seed");
    cli.add_option("--shots", o.shotsDir, "where `shot` writes its pictures");
    cli.add_option("--size", size, "the screen size, WxH");
    cli.add_option("--language", o.language, "the system language: en, ru or tr")
        ->check(CLI::IsMember({"en", "ru", "tr"}));
    cli.add_option("--lag", o.lagMs, "delay of each direction in milliseconds");
    cli.add_option("--loss", o.lossPercent, "percent of unreliable messages dropped");
    cli.add_option("--data", o.dataRoot, "the game's data folder");
    cli.add_option("--extra-data", o.extraData,
                   "a folder of scenes and templates added to the game's for the run");
    CLI11_PARSE(cli, argc, argv);
    // Both numbers must convert, so "1280x" is refused, as is a side under 64.
    if (std::sscanf(size.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 64 || o.height < 64) {
        std::fprintf(stderr, "--size is WIDTHxHEIGHT, such as 1280x720\n");
        return 2;
    }
    // A data folder in the working directory wins. Otherwise build/bin/hubbub-playtest drops its
    // last two path parts and tries build/data.
    if (o.dataRoot == "data" && !std::filesystem::is_directory("data")) {
        auto beside = std::filesystem::weakly_canonical(argv[0]).parent_path().parent_path() / "data";
        if (std::filesystem::is_directory(beside)) o.dataRoot = beside.string();
    }
    // Pictures are drawn off screen; no display or sound card is needed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The final 0 keeps a value already set in the environment, so a caller can still choose
    // another driver.
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // A soak takes precedence: a script file given as well is not read.
    if (soakMinutes > 0) {
        soak.minutes = soakMinutes;
        soak.hostile = !honest;
        hb::playtest::Runner runner(o);
        auto failure = runner.soak(soak);
        if (!failure) return 0;
        std::printf("%s\n", failure->what.c_str());
        return 1;
    }
    if (file.empty()) {
        std::fprintf(stderr, "a script file, or --soak MINUTES\n");
        return 2;
    }
    hb::playtest::Script script;
    try {
        script = hb::playtest::loadScript(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // A script's own scenes and templates sit beside it, in data/.
    if (o.extraData.empty()) {
        // For tests/round.txt this is tests/data, taken only if it holds scenes or templates; an
        // explicit --extra-data skips the search.
        auto beside = std::filesystem::path(file).parent_path() / "data";
        if (std::filesystem::is_directory(beside / "scenes") ||
            std::filesystem::is_directory(beside / "templates"))
            o.extraData = beside.string();
    }
    hb::playtest::Runner runner(o);
    auto failure = runner.run(script);
    if (!failure) return 0;
    // The texts come from the live client, so they are read before the runner is destroyed. A name
    // without a running client gives an empty list.
    if (!failure->client.empty()) {
        std::printf("%s sees:\n", failure->client.c_str());
        for (const auto& t : runner.visibleTexts(failure->client)) std::printf("  \"%s\"\n", t.c_str());
    }
    std::printf("%s\n", failure->what.c_str());
    return 1;
}
