// Bench of the backend: purchases a second, durable (each acknowledged purchase is committed with
// a full sync), from several clients over loopback against one server.
#pragma once

#include <string>

namespace hb {

struct BackendBenchOptions {
    std::string contentFolder;
    int clients = 16;
    double seconds = 5;
};

// Prints "purchases_per_s: N" and a line of detail; returns the process exit code.
int runBackendBench(const BackendBenchOptions& options);

}  // namespace hb
