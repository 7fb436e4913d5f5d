// SPDX-License-Identifier: MIT
#pragma once
// The final pass over the host's buffers: a first sweep that builds the tone table (and copies
// every row when a mask leaves pixels unshaded), then the shading sweep, with the host's abort
// test and progress report on every 32nd row (before the row in the first sweep, before every
// pixel of it in the shading sweep).
//
// With more than one thread the shading sweep runs on workers, band by band, while the host's
// thread makes exactly the calls of the sequential pass, in the same order and with the same
// arguments, once every row up to the checkpoint row is shaded. Output bytes are identical to the
// sequential pass (see final_pass.cpp for why), and after an abort the buffer holds what the
// sequential pass would have left at that call. The tone table's rows are built on the workers too.
// No job of the pool outlives the call.
#include <cstdint>

#include "engine/pass_trace.h"
#include "engine/worker_pool.h"
#include "host/host_types.h"
#include "model/pixel_shading.h"

namespace ondamere {

struct HostCalls {
  host::TestAbortProc abortProc = nullptr;
  host::ProgressProc progressProc = nullptr;
};

// Prepares the model from frame (params, buffers, size, strides) and renders. Returns 0, -108 when
// the model cannot prepare, -128 when the host aborts. With a trace, stamps where the time goes.
std::int16_t runFinalPass(model::RippleModel& model, model::PassFrame& frame, const HostCalls& host,
                          WorkerPool& pool, int threads, PassTrace* trace = nullptr);
// The same with threads of its own for the one pass.
std::int16_t runFinalPass(model::RippleModel& model, model::PassFrame& frame, const HostCalls& host, int threads,
                          PassTrace* trace = nullptr);

}  // namespace ondamere
