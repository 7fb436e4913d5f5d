// SPDX-License-Identifier: MIT
#pragma once
// What our own host lends the module (own_host.h): the script host, the headless script and the
// run's settings file, attached to the platform while the continue call runs; a record of
// another host attaches none of them.
#include <string>

namespace ondamere::host {

struct FilterRecord;

// The preset box's text of the stored preset our own host says the run starts from; empty for none.
std::string chosenPresetOf(const FilterRecord& record);

class OwnHostLoans {
 public:
  explicit OwnHostLoans(const FilterRecord& record);
  ~OwnHostLoans();
  OwnHostLoans(const OwnHostLoans&) = delete;
  OwnHostLoans& operator=(const OwnHostLoans&) = delete;
};

}  // namespace ondamere::host
