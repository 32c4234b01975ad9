#pragma once
// How many threads a program's parallel work may use.

namespace platform {

// TALVEN_THREADS when it is a whole number from 1 to kMostWorkerThreads, else the machine's
// core count (1 when the system does not tell).
int WorkerThreads();

inline constexpr int kMostWorkerThreads = 256;

}  // namespace platform
