// A parsed data file: maps, lists and scalars, each remembering its file and line, so that any
// consumer can refuse a value with a message that points at it. Parsing refuses duplicate keys.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_error.h"
#include "engine/core/math.h"

namespace hb {

class Data {
  public:
    enum class Kind { Null, Scalar, List, Map };

    Data() = default;
    static Data scalar(std::string text, std::string file = {}, int line = 0);

    // Parses YAML text; throws DataError naming `file` and the line on a syntax error or a duplicate key.
    static Data parse(std::string_view text, const std::string& file);
    static Data parseFile(const std::string& path);
    // Several files at once, side by side on a few threads; the results are in the order of `paths`.
    // When some fail, throws the error of the first of them in that order.
    static std::vector<Data> parseFiles(const std::vector<std::string>& paths);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isScalar() const { return kind_ == Kind::Scalar; }
    bool isList() const { return kind_ == Kind::List; }
    bool isMap() const { return kind_ == Kind::Map; }
    const std::string& file() const { return file_; }
    int line() const { return line_; }

    // Scalars. Each throws DataError when the text is not of that type.
    const std::string& text() const;
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    Vec2 asVec2() const;
    Vec3 asVec3() const;
    Color asColor() const;

    // Lists.
    const std::vector<Data>& items() const;
    size_t size() const { return kind_ == Kind::List ? list_.size() : kind_ == Kind::Map ? keys_.size() : 0; }

    // Maps keep their keys in file order.
    const std::vector<std::pair<std::string, Data>>& entries() const;
    const Data* find(std::string_view key) const;
    const Data& at(std::string_view key) const;  // throws DataError when absent
    bool has(std::string_view key) const { return find(key) != nullptr; }
    // Fails with the file and line of the first key that is not in `known`.
    void requireKeys(std::initializer_list<std::string_view> known) const;

    // Editing, for includes and per-instance overrides: values of `over` replace or extend these.
    void set(const std::string& key, Data value);
    void push(Data value);
    static Data makeMap(std::string file = {}, int line = 0);
    // Where this node is said to come from, in the messages about it.
    void setOrigin(std::string file, int line) {
        file_ = std::move(file);
        line_ = line;
    }
    static Data makeList(std::string file = {}, int line = 0);

    [[noreturn]] void fail(const std::string& what) const { throw DataError(file_, line_, what); }

  private:
    Kind kind_ = Kind::Null;
    std::string text_;
    std::vector<Data> list_;
    std::vector<std::pair<std::string, Data>> keys_;
    std::string file_;
    int line_ = 0;
    friend struct DataBuilder;
};

}  // namespace hb
