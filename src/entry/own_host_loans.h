// SPDX-License-Identifier: MIT
#pragma once
// What our own host lends the module (own_host.h): the script host, the headless script and the
// run's settings file, attached to the platform while the continue call runs; a record of
// another host attaches none of them.
namespace ondamere::host {

struct FilterRecord;

class OwnHostLoans {
 public:
  explicit OwnHostLoans(const FilterRecord& record);
  ~OwnHostLoans();
  OwnHostLoans(const OwnHostLoans&) = delete;
  OwnHostLoans& operator=(const OwnHostLoans&) = delete;
};

}  // namespace ondamere::host
