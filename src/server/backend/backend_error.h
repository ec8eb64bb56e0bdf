// The failure of one backend call: thrown by an operation, turned into an error answer by the
// service. Any open transaction is rolled back as the exception leaves its scope.
#pragma once

#include <stdexcept>
#include <string>

#include "protocol/backend/backend_errors.h"

namespace hb {

class ApiError : public std::runtime_error {
  public:
    ApiError(BackendError code, const std::string& message) : std::runtime_error(message), code_(code) {}
    BackendError code() const { return code_; }

  private:
    BackendError code_;
};

}  // namespace hb
