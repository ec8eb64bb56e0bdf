/*
 * Turns script text into a list of commands, checking only their form. Loading reads the whole
 * file and passes it to the parser, which splits each line into words and sorts them into actor,
 * verb and arguments. Arguments stay plain text, and their number and meaning are not checked
 * here. The first bad line throws, so no partial script is returned.
 */
#include "script.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace hb::playtest {

namespace {

// Verbs that follow a client's name.
const std::set<std::string> kActorVerbs = {
    "start",  "quit",  "pause", "resume", "drop",     "reconnect", "login",     "host",
    "join",   "leave", "tap",   "type",   "hold",     "stick",     "look",      "approach",
    "grant",  "see",   "miss",  "expect", "shot",     "texts",     "wear",      "speak",
    "refuse", "press", "write", "drag",   "typecode", "seed",      "scrolltime"};

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // A `#` counts only where a word would begin: `a#b` stays one word, and a quoted one is
        // text.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        // Quotes open only at a word's start and have no escapes; `""` gives an empty word, and
        // `"a"b` gives two.
        if (line[i] == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            word = line.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(word);
    }
    return true;
}

Script parseScript(const std::string& text, const std::string& file) {
    Script script{file, {}};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    std::vector<std::string> words;
    // Captures by reference, so the message carries the line number reached at the time of the
    // call.
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(file + ":" + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!splitWords(line, words)) fail("a quote is not closed");
        if (words.empty()) continue;
        Command c;
        c.line = number;
        // These verbs stand first, without a client, so no client can go by these names.
        if (words[0] == "wait" || words[0] == "alias" || words[0] == "days") {
            c.verb = words[0];
            c.args.assign(words.begin() + 1, words.end());
        } else {
            if (words.size() < 2) fail("expected NAME VERB ...");
            c.actor = words[0];
            c.verb = words[1];
            if (!kActorVerbs.contains(c.verb)) fail("unknown command '" + c.verb + "'");
            c.args.assign(words.begin() + 2, words.end());
        }
        script.commands.push_back(std::move(c));
    }
    return script;
}

Script loadScript(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the script");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseScript(ss.str(), path);
}

}  // namespace hb::playtest
