// Playtest scripts: one command a line, `#` starts a comment, texts with blanks in double quotes.
#pragma once

#include <string>
#include <vector>

namespace hb::playtest {

struct Command {
    int line = 0;
    std::string actor;  // the client's name; empty for `wait` and `alias`
    std::string verb;
    std::vector<std::string> args;
};

struct Script {
    std::string file;
    std::vector<Command> commands;
};

// Throws std::runtime_error with "FILE:LINE: ..." on an unclosed quote or an unknown verb.
Script parseScript(const std::string& text, const std::string& file);
Script loadScript(const std::string& path);

// Splits a line into words; quoted words keep their blanks. Returns false on an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& out);

}  // namespace hb::playtest
