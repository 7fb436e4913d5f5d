// SPDX-License-Identifier: MIT
// The run's settings file is the command's own: a file or FIFO that the environment names is
// neither read nor written, and "Last Used" comes from the user's store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

TEST_F(Command, TheEnvironmentNamesNoRunSettingsFile) {
  const test::Picture p = test::testPicture(40, 30, 3);
  const std::string in = picture(p, "in.png"), out = dir.file("out.png");
  const Record64 whirlpool = builtin("WHIRLPOOL"), pond = builtin("POND");
  const std::string whirl = dir.file("whirl.rec"), fifo = dir.file("fifo");
  std::ofstream(whirl, std::ios::binary).write(reinterpret_cast<const char*>(whirlpool.data()), whirlpool.size());
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // an open of it would wait for a writer forever
  for (const std::string& named : {whirl, fifo}) {
    SCOPED_TRACE(named);
    const std::string environment = "ONDAMERE_RUN_SETTINGS=" + quoted(named);
    setLastUsed(pond);
    Outcome listed = run({"presets", "list"}, environment);
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_NE(listed.out.find("Last Used"), std::string::npos) << listed.out;
    Outcome applied = run({"apply", "--preset", "Last Used", in, out}, environment);
    ASSERT_EQ(applied.code, 0) << applied.err;
    EXPECT_EQ(readPicture(out).pixels, test::engineRender(pond, p));
    EXPECT_EQ(lastUsed(), pond);
    EXPECT_EQ(slurp(whirl), std::string(whirlpool.begin(), whirlpool.end()));
  }
}

}  // namespace
}  // namespace ondamere::cli
