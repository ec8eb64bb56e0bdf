// The error raised for a faulty data file: it always names the file and the line.
#pragma once

#include <stdexcept>
#include <string>

namespace hb {

class DataError : public std::runtime_error {
  public:
    DataError(std::string file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what),
          file_(std::move(file)),
          line_(line) {}
    const std::string& file() const { return file_; }
    int line() const { return line_; }

  private:
    std::string file_;
    int line_;
};

}  // namespace hb
