/*
 * Turns YAML text into a tree of Data nodes, then hands out typed values from it. parseFile reads
 * a file into parse, where yaml-cpp builds its own tree and DataBuilder copies it node by node, so
 * nothing of the library stays in the result. Each node carries its file and line, and the
 * accessors check kind and text when called, throwing through fail with that origin. A Null node
 * passes as an empty list or map and takes its kind from the first set or push.
 */
#include "engine/core/data.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <exception>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace hb {

struct DataBuilder {
    static Data build(const YAML::Node& node, const std::string& file) {
        Data d;
        d.file_ = file;
        // yaml-cpp counts lines from zero, messages from one.
        d.line_ = node.Mark().line + 1;
        switch (node.Type()) {
            case YAML::NodeType::Scalar:
                d.kind_ = Data::Kind::Scalar;
                d.text_ = node.Scalar();
                break;
            case YAML::NodeType::Sequence:
                d.kind_ = Data::Kind::List;
                for (const auto& item : node) d.list_.push_back(build(item, file));
                break;
            case YAML::NodeType::Map: {
                d.kind_ = Data::Kind::Map;
                std::set<std::string> seen;
                for (const auto& kv : node) {
                    std::string key = kv.first.Scalar();
                    // The set lives for one map only, so the same key may appear again in a nested
                    // or neighbouring map.
                    if (!seen.insert(key).second)
                        throw DataError(file, kv.first.Mark().line + 1, "duplicate key '" + key + "'");
                    d.keys_.emplace_back(key, build(kv.second, file));
                }
                break;
            }
            // A key with nothing after it ends up here, which is why items and entries accept Null
            // as empty.
            default:
                d.kind_ = Data::Kind::Null;
        }
        return d;
    }
};

Data Data::scalar(std::string text, std::string file, int line) {
    Data d;
    d.kind_ = Kind::Scalar;
    d.text_ = std::move(text);
    d.file_ = std::move(file);
    d.line_ = line;
    return d;
}

Data Data::makeMap(std::string file, int line) {
    Data d;
    d.kind_ = Kind::Map;
    d.file_ = std::move(file);
    d.line_ = line;
    return d;
}

Data Data::makeList(std::string file, int line) {
    Data d = makeMap(std::move(file), line);
    d.kind_ = Kind::List;
    return d;
}

Data Data::parse(std::string_view text, const std::string& file) {
    try {
        YAML::Node root = YAML::Load(std::string(text));
        // A DataError for a duplicate key is no YAML::Exception, so it passes the catch below with
        // its own line.
        return DataBuilder::build(root, file);
    } catch (const YAML::Exception& e) {
        throw DataError(file, e.mark.line + 1, e.msg);
    }
}

Data Data::parseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path, 0, "cannot open the file");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path);
}

std::vector<Data> Data::parseFiles(const std::vector<std::string>& paths) {
    std::vector<Data> out(paths.size());
    std::vector<std::exception_ptr> errors(paths.size());
    std::atomic<size_t> next{0};
    // Every worker claims the next index from the shared counter, so each path is parsed once and
    // each slot of out and errors has a single writer; no lock is needed.
    auto work = [&] {
        for (size_t i = next++; i < paths.size(); i = next++) {
            try {
                out[i] = parseFile(paths[i]);
            } catch (...) {
                // An exception that left a thread's function would end the process, so it is
                // stored until all threads have joined.
                errors[i] = std::current_exception();
            }
        }
    };
    constexpr size_t kMostThreads = 4;
    // The calling thread counts as one: ten files on eight cores give 4, so three threads start
    // and the caller works too. hardware_concurrency may return 0, hence the max; no paths start
    // no thread.
    size_t helpers =
        std::min({paths.size(), kMostThreads, size_t{std::max(1u, std::thread::hardware_concurrency())}});
    std::vector<std::thread> threads;
    for (size_t t = 1; t < helpers; ++t) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);
    return out;
}

const std::string& Data::text() const {
    if (kind_ != Kind::Scalar) fail("expected a single value");
    return text_;
}

int Data::asInt() const {
    const std::string& t = text();
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up: "12px" stops at the p and fails, as do "1.5", an empty text
    // and a number too large for int.
    if (ec != std::errc() || p != t.data() + t.size()) fail("expected a whole number, found '" + t + "'");
    return v;
}

float Data::asFloat() const {
    const std::string& t = text();
    float v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || p != t.data() + t.size()) fail("expected a number, found '" + t + "'");
    return v;
}

bool Data::asBool() const {
    const std::string& t = text();
    if (t == "true" || t == "yes" || t == "on") return true;
    if (t == "false" || t == "no" || t == "off") return false;
    fail("expected true or false, found '" + t + "'");
}

Vec2 Data::asVec2() const {
    if (kind_ != Kind::List || list_.size() != 2) fail("expected [x, y]");
    return {list_[0].asFloat(), list_[1].asFloat()};
}

Vec3 Data::asVec3() const {
    // A single number fills all three components, so 2 reads as [2, 2, 2].
    if (kind_ == Kind::Scalar) {
        float v = asFloat();
        return {v, v, v};
    }
    if (kind_ != Kind::List || list_.size() != 3) fail("expected [x, y, z]");
    return {list_[0].asFloat(), list_[1].asFloat(), list_[2].asFloat()};
}

Color Data::asColor() const {
    // List components are taken as plain floats without a range check, and alpha defaults to 1.
    // Any other node must be a scalar with a hex colour.
    if (kind_ == Kind::List && (list_.size() == 3 || list_.size() == 4)) {
        return {list_[0].asFloat(), list_[1].asFloat(), list_[2].asFloat(),
                list_.size() == 4 ? list_[3].asFloat() : 1};
    }
    bool ok = false;
    Color c = Color::fromHex(text(), &ok);
    if (!ok) fail("expected a colour as #rrggbb, found '" + text_ + "'");
    return c;
}

const std::vector<Data>& Data::items() const {
    // The result is a reference, so the empty list must outlive the call.
    static const std::vector<Data> kNone;
    if (kind_ == Kind::Null) return kNone;
    if (kind_ != Kind::List) fail("expected a list");
    return list_;
}

const std::vector<std::pair<std::string, Data>>& Data::entries() const {
    static const std::vector<std::pair<std::string, Data>> kNone;
    if (kind_ == Kind::Null) return kNone;
    if (kind_ != Kind::Map) fail("expected a map of keys");
    return keys_;
}

// Searches in file order and gives null for any node that is not a map. The pointer leads into
// keys_, so adding a key with set may invalidate it.
const Data* Data::find(std::string_view key) const {
    if (kind_ != Kind::Map) return nullptr;
    for (const auto& [k, v] : keys_)
        if (k == key) return &v;
    return nullptr;
}

const Data& Data::at(std::string_view key) const {
    const Data* d = find(key);
    if (!d) fail("missing key '" + std::string(key) + "'");
    return *d;
}

void Data::requireKeys(std::initializer_list<std::string_view> known) const {
    // entries lets Null through and refuses a scalar or list, so an empty section passes.
    for (const auto& [k, v] : entries()) {
        bool found = false;
        for (auto name : known) found |= (k == name);
        // Names the value's own origin rather than the map's, since set can bring in values from
        // another file.
        if (!found) throw DataError(v.file_, v.line_, "unknown key '" + k + "'");
    }
}

void Data::set(const std::string& key, Data value) {
    if (kind_ == Kind::Null) kind_ = Kind::Map;
    for (auto& [k, v] : keys_) {
        if (k == key) {
            // A replaced value keeps its key's place in the order; a new key goes to the end.
            v = std::move(value);
            return;
        }
    }
    keys_.emplace_back(key, std::move(value));
}

void Data::push(Data value) {
    if (kind_ == Kind::Null) kind_ = Kind::List;
    list_.push_back(std::move(value));
}

}  // namespace hb
