// SPDX-License-Identifier: MIT
#pragma once
// Where the time of a final pass goes, for the benchmarks (bench/final_pass_bench.cpp): the pass
// stamps these times when given one, and nothing at all otherwise.
#include <chrono>
#include <cstdint>
#include <vector>

namespace ondamere {

struct PassTrace {
  using Clock = std::chrono::steady_clock;
  using Time = Clock::time_point;
  Time begin;       // runFinalPass entered
  Time prepared;    // prepareModel done
  Time tonesBuilt;  // the tone table's rows built ahead
  Time firstSweep;  // the first sweep done (row copies under a mask, the table's state)
  Time bandsReady;  // BandShading constructed and prepared (start rows, mask history, row states)
  Time started;     // the workers asked to start
  Time shaded;      // every band shaded and every worker back
  Time end;         // runFinalPass returns
  // One entry per run of rows a worker shaded from one start state.
  struct Run {
    int worker;
    std::int32_t rows;
    Time begin, restored, end;  // restored == begin when the run continued the worker's last one
  };
  std::vector<Run> runs;  // filled by the workers, each into entries of its own
  std::vector<Time> workerStart;
};

}  // namespace ondamere
