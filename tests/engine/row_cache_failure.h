// SPDX-License-Identifier: MIT
#pragma once
// Makes the model's row caches (taken with nothrow new[]) fail to allocate while an instance lives,
// as they would when memory runs out.

namespace ondamere::test {

class RowCacheFailure {
 public:
  RowCacheFailure();
  ~RowCacheFailure();
  RowCacheFailure(const RowCacheFailure&) = delete;
  RowCacheFailure& operator=(const RowCacheFailure&) = delete;
};

}  // namespace ondamere::test
