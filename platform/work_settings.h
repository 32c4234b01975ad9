#pragma once
// How a program spreads its work over threads and reads its large files, as the environment sets
// it.

namespace platform {

inline constexpr int kMostWorkerThreads = 256;

// TALVEN_THREADS when it is a whole number from 1 to kMostWorkerThreads, else the machine's
// core count (1 when the system does not tell).
int WorkerThreads();

// Whether TALVEN_MAP is 1: a file read in order is then read through a memory map rather than
// copied into buffers. Which is faster depends on the machine: a mapping costs page-table work
// for every page it touches, which on some virtual machines costs more than the copy.
bool MappedReads();

}  // namespace platform
