/*
 * Exercises the services that touch the player's device: stored settings, passwords, language,
 * dates, word masking, links and pictures. Tests that need files or the log work in a folder of
 * their own and collect log lines, so they can also check that nothing, or exactly one thing, was
 * reported. Outside programs are replaced by functions handed in: the keyring is a set of
 * callbacks and the link launcher records its arguments. The store tests open a second store on
 * the same folder to see what really reached the disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/clock.h"
#include "engine/device/bad_word_filter.h"
#include "engine/device/credential_store.h"
#include "engine/device/date_text.h"
#include "engine/device/key_value_store.h"
#include "engine/device/link_opener.h"
#include "engine/device/localization.h"
#include "engine/device/picture_downloader.h"
#include "engine/scene/world.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// The folder name joins the process id and the test name, so tests running side by side do not
// share one. It is emptied before the test as well as after, because a run that was killed leaves
// its files behind.
struct Profile : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("hb-device-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Log log{"test"};
    VirtualClock clock;
    std::vector<std::string> lines;
    void SetUp() override {
        fs::remove_all(dir);
        log.setSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string read(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(Profile, StoreKeepsTypedEntriesAcrossARestart) {
    {
        KeyValueStore store(dir.string(), log, clock);
        store.setInt("n", -7);
        store.setFloat("f", 0.15f);
        store.setBool("b", true);
        store.setString("s", "Привет \"quoted\"");
        store.setInt("gone", 1);
        store.remove("gone");
    }
    KeyValueStore store(dir.string(), log, clock);
    EXPECT_EQ(store.getInt("n"), -7);
    // Compared exactly, not nearly: the float must come back from the text with the same value.
    EXPECT_EQ(store.getFloat("f"), 0.15f);
    EXPECT_EQ(store.getBool("b"), true);
    EXPECT_EQ(store.getString("s"), "Привет \"quoted\"");
    EXPECT_FALSE(store.has("gone"));
    // Another type under the same key reads as absent, not as a converted value.
    EXPECT_FALSE(store.getString("n"));
    EXPECT_TRUE(lines.empty());
}

TEST_F(Profile, DamagedStoreIsSetAsideNotOverwritten) {
    fs::create_directories(dir);
    // JSON cut off in the middle of its second entry. The first entry is whole, but the store must
    // still start empty and not load a part.
    const std::string damaged = "{\"entries\": {\"a\": {\"i\": 1}, \"b\": ";
    std::ofstream(dir / KeyValueStore::kFileName) << damaged;
    KeyValueStore store(dir.string(), log, clock);
    EXPECT_EQ(store.size(), 0u);
    // The name carries the clock's seconds. The virtual clock does not run on by itself, so the
    // test can work out the same name.
    fs::path aside = dir / ("store.json.damaged-" + std::to_string(clock.unixSeconds()));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(read(aside), damaged);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("kept as"), std::string::npos);
    store.setInt("a", 2);  // the new file does not touch the damaged one
    EXPECT_EQ(read(aside), damaged);
}

TEST_F(Profile, AKillDuringWritesLeavesAWholeStore) {
    fs::create_directories(dir);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child writes without end and never leaves the loop, so it does not go on to run the
    // remaining tests or TearDown(). The 50 keys are rewritten with 2000 characters at a time,
    // which makes it likely that the kill lands during a write.
    if (child == 0) {
        Log quiet;
        KeyValueStore store(dir.string(), quiet, clock);
        for (int i = 0;; ++i) store.setString("k" + std::to_string(i % 50), std::string(2000, 'a' + i % 26));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    // Waits until the child is gone, so no other process is writing when the store is opened
    // again.
    waitpid(child, nullptr, 0);
    KeyValueStore store(dir.string(), log, clock);
    EXPECT_GT(store.size(), 0u);
    // The streamed text is evaluated just when the check fails, so lines[0] is not read while the
    // list is empty.
    EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST_F(Profile, StuckKeyringTimesOutAndForgetsOnce) {
    KeyringCredentialStore::Backend stuck;
    // Sleeps far longer than the 100 ms the store is given. The callbacks copy this lambda, so a
    // call still sleeping when the test ends holds no captured reference to its locals.
    auto hang = [] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return true;
    };
    stuck.store = [hang](const std::string&, const std::string&) { return hang(); };
    stuck.lookup = [hang](const std::string&, std::optional<std::string>&) { return hang(); };
    stuck.clear = [hang](const std::string&) { return hang(); };
    KeyringCredentialStore store(log, stuck, std::chrono::milliseconds(100));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(store.save("pass", "secret-123"));
    EXPECT_FALSE(store.save("pass", "secret-123"));  // no second wait: the keyring is given up
    EXPECT_FALSE(store.load("pass"));
    // Three full waits on the backend would take 15 s. Staying below 1 s shows that the time-out
    // cuts the call short.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    int told = 0;
    for (auto& l : lines)
        told += l.find("the password is not remembered on this device") != std::string::npos;
    EXPECT_EQ(told, 1);
    for (auto& l : lines) EXPECT_EQ(l.find("secret-123"), std::string::npos);
}

TEST_F(Profile, WorkingKeyringKeepsSecrets) {
    auto kept = std::make_shared<std::map<std::string, std::string>>();
    KeyringCredentialStore::Backend b;
    b.store = [kept](const std::string& n, const std::string& s) { return (*kept)[n] = s, true; };
    b.lookup = [kept](const std::string& n, std::optional<std::string>& out) {
        // A missing name still returns true with the output left empty: the keyring answered and
        // has no such entry. That is why available() holds at the end although the last load()
        // found nothing.
        if (kept->contains(n)) out = kept->at(n);
        return true;
    };
    b.clear = [kept](const std::string& n) { return kept->erase(n), true; };
    KeyringCredentialStore store(log, b);
    EXPECT_TRUE(store.save("pass", "pw"));
    EXPECT_EQ(store.load("pass"), "pw");
    store.remove("pass");
    EXPECT_FALSE(store.load("pass"));
    EXPECT_TRUE(store.available());
}

TEST(Localization, AuthoredLanguagesAndFallbacks) {
    Log log;
    Localization texts(std::string(HB_SOURCE_DIR) + "/data/locale", log);
    for (const char* code : {"en", "ru", "tr-TR"}) EXPECT_TRUE(texts.hasLanguage(code)) << code;
    texts.setLanguage("ru");
    EXPECT_EQ(texts.text("PLAY"), "ИГРАТЬ");
    // A text without a translation is shown as its own key.
    EXPECT_EQ(texts.text("No such key"), "No such key");
    texts.setLanguage("tr-TR");
    EXPECT_EQ(texts.text("LOADING DATA"), "VERİLER YÜKLENİYOR");
    // An unknown language falls back to English, not to the Turkish set just before.
    texts.setLanguage("xx");
    EXPECT_EQ(texts.language(), "en");
    // The sum is 13:05 UTC on 1 January 2027, and the text shows that same hour.
    EXPECT_EQ(texts.showDate(1798761600 + 3600 * 13 + 60 * 5), "01/01/2027 13:05");
}

TEST(Localization, CountsTakeTheFormOfTheirNumber) {
    Log log;
    Localization texts(std::string(HB_SOURCE_DIR) + "/data/locale", log);
    // Russian picks its form by the last digits: 1 and 21 share one form, 3 and 24 another, 5 a
    // third. Numbers ending in 11 or 12 break the last-digit rule and take the third form, which
    // is why 111 goes with 5 and not with 21. Turkish keeps one form throughout.
    const struct {
        const char* language;
        int64_t n;
        const char* shown;
    } cases[] = {
        {"en", 0, "0 players"},   {"en", 1, "1 player"},    {"en", 2, "2 players"},
        {"en", 21, "21 players"}, {"ru", 1, "1 игрок"},     {"ru", 3, "3 игрока"},
        {"ru", 5, "5 игроков"},   {"ru", 11, "11 игроков"}, {"ru", 12, "12 игроков"},
        {"ru", 21, "21 игрок"},   {"ru", 24, "24 игрока"},  {"ru", 111, "111 игроков"},
        {"tr-TR", 1, "1 oyuncu"}, {"tr-TR", 7, "7 oyuncu"},
    };
    for (const auto& c : cases) {
        texts.setLanguage(c.language);
        EXPECT_EQ(texts.count(c.n, "players"), c.shown) << c.language << " " << c.n;
    }
}

TEST(Dates, StoredDatesReadBackUnderAnyLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale() call may overwrite the string that the pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "tr_TR.UTF-8");  // absent locales leave "C": the test still holds
    // Covers the epoch itself, a leap day, the start of a year and the last second of 2099, which
    // no longer fits in 32 signed bits.
    for (int64_t t :
         {int64_t{0}, int64_t{951782400} /* 2000-02-29 */, int64_t{1798761600}, int64_t{4102444799}}) {
        std::string text = isoDate(t);
        EXPECT_EQ(parseIsoDate(text), t) << text;
    }
    // The locale belongs to the whole process, so it is put back before other tests run.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(isoDate(951782400), "2000-02-29T00:00:00Z");
    // Rejected are empty text, a day and a month that do not exist, the form shown to players, and
    // an offset in place of the Z.
    for (const char* bad : {"", "2027-02-30T00:00:00Z", "2027-13-01T00:00:00Z", "01/01/2027 10:00",
                            "2027-01-01T10:00:00+03:00"})
        EXPECT_FALSE(parseIsoDate(bad)) << bad;
}

TEST(BadWords, MasksWholeWordsInAnyCase) {
    // A star at the end lets a word match as a beginning; without it the whole word must match, so
    // "ass" leaves "class" alone. Masks count letters and not bytes: "GÖT" is four bytes in UTF-8
    // and gets three stars.
    BadWordFilter filter({"shit*", "сука", "хуй*", "göt", "ass"});
    const std::pair<const char*, const char*> cases[] = {
        {"this is SHIT", "this is ****"},
        {"Shitty day", "****** day"},
        {"class assignment", "class assignment"},  // inside longer words nothing is masked
        {"ты СУКА!", "ты ****!"},
        {"ХУЙНЯ", "*****"},
        {"GÖT", "***"},
        {"fine text", "fine text"},
        {"\xff\xfe broken", "\xff\xfe broken"},  // malformed bytes pass through
    };
    for (auto [in, out] : cases) EXPECT_EQ(filter.mask(in), out) << in;
    EXPECT_TRUE(filter.contains("Ass"));
    EXPECT_FALSE(filter.contains("passage"));
    Log log;
    EXPECT_TRUE(
        BadWordFilter::fromFile(std::string(HB_SOURCE_DIR) + "/data/bad_words.yaml", log).contains("Блять"));
}

TEST(Links, OnlyPlainWebLinksReachTheOpener) {
    Log log;
    log.setQuiet(true);
    std::vector<std::vector<std::string>> started;
    // Stands in for starting a program: it records the arguments and reports success, so no
    // browser opens.
    LinkOpener opener(log, [&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    EXPECT_TRUE(opener.open("https://example.org/a?b=c&d=$(rm -rf ~)"));
    for (const char* bad :
         {"", "-h", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a\nb"})
        EXPECT_FALSE(opener.open(bad)) << bad;
    // One start for all the calls above: a refused link must not reach the launcher at all.
    ASSERT_EQ(started.size(), 1u);
    // The link is one argument of the program, never a shell command.
    EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", "https://example.org/a?b=c&d=$(rm -rf ~)"}));
}

TEST_F(Profile, PicturesAnswerOnTheMainThreadAndNeverFromFiles) {
    fs::create_directories(dir);
    // A real file, so its refusal below cannot be put down to the file being absent.
    std::ofstream(dir / "p.png", std::ios::binary) << "PNGDATA";
    World world("w", clock, 1);
    PictureDownloader downloader(world);
    std::vector<Download> got;
    auto main = std::this_thread::get_id();
    for (const auto& url : {"file://" + (dir / "p.png").string(), "file://" + (dir / "none.png").string()})
        downloader.fetch(url, [&](const Download& d) {
            EXPECT_EQ(std::this_thread::get_id(), main);
            got.push_back(d);
        });
    // Answers are handed over while the world runs a frame, so frames must go on for them to
    // arrive. The real sleep gives background work time to finish; the loop ends at two answers or
    // after about 2 s.
    for (int i = 0; i < 200 && got.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        world.frame(0.01);
    }
    ASSERT_EQ(got.size(), 2u);
    // Addresses come from other players: a local file is never read, whether it exists or not.
    for (const auto& d : got) {
        EXPECT_FALSE(d.ok) << d.url;
        EXPECT_TRUE(d.bytes.empty()) << d.url;
        EXPECT_FALSE(d.error.empty()) << d.url;
    }
    // Refused downloads must be counted off as well, or the number pending would never return to
    // zero.
    EXPECT_EQ(downloader.pending(), 0);
}

}  // namespace
}  // namespace hb
