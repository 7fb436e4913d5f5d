// SPDX-License-Identifier: MIT
// Nothing lost under faults: runs that fail, are signalled, killed or cut off by a closed pipe
// change neither the user's store nor OUT, and leave no temporaries behind.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

#include <chrono>

#include "host/engine_reference.h"
#include "tools/command_runner.h"
#include "tools/process_control.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

class Faults : public Command {
 protected:
  Faults() { fs::create_directory(temporary); }
  std::vector<std::uint8_t> storeBytes() const {
    std::ifstream in(settings.file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The names in the output folder and the temporary folder that the runs left.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const std::string& name : test::TempDir::namesIn(dir.path()))
      if (name.find(".ondamere-") != std::string::npos) names.push_back(name);
    for (const std::string& name : test::TempDir::namesIn(temporary)) names.push_back(name);
    return names;
  }
  const fs::path temporary = dir.path() / "tmp";
  test::EnvOverride tmpdir{"TMPDIR", temporary.c_str()};
};

// With runs at the same time, some failing after the filter (OUT in a missing folder), "Last
// Used" ends as the succeeding runs' setting, never the failing ones'.
TEST_F(Faults, ConcurrentRunsEndWithTheSettingOfASuccess) {
  const std::string in = picture(test::testPicture(96, 64, 3), "in.png");
  const Record64 pond = builtin("POND");
  for (int each : {1, 2, 4}) {
    for (int round = 0; round < 3; ++round) {
      setLastUsed(builtin("ALIGHTING"));
      std::vector<pid_t> runs;
      for (int i = 0; i < 2 * each; ++i) {
        const bool fails = i % 2 == 1;
        const std::string out = fails ? dir.file("missing/o.png") : dir.file("ok" + std::to_string(i) + ".png");
        runs.push_back(startCommand({"apply", "--preset", fails ? "Whirlpool" : "Pond", in, out}, dir.file("err")));
      }
      for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(finish(runs[i]), i % 2 ? 4 : 0);
      EXPECT_EQ(lastUsed(), pond) << each << " + " << each << ", round " << round;
    }
  }
  EXPECT_TRUE(leftovers().empty());
}

// Writing into a pipe whose reader has gone: status 4, one line, nothing stored.
TEST_F(Faults, AClosedPipeIsAFailedWriteAndStoresNothing) {
  const std::string in = picture(test::testPicture(300, 200, 3), "in.png");
  setLastUsed(builtin("ALIGHTING"));
  const auto before = storeBytes();
  int pipeEnds[2];
  ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);  // the child keeps only the end it writes
  const pid_t run = startCommand({"apply", "--preset", "Pond", "--png-level", "0", in, "-"}, dir.file("err"), pipeEnds[1]);
  ::close(pipeEnds[1]);
  char head[8];
  EXPECT_EQ(::read(pipeEnds[0], head, sizeof head), 8);
  ::close(pipeEnds[0]);
  EXPECT_EQ(finish(run), 4);
  EXPECT_EQ(slurp(dir.file("err")), "ondamere: cannot write standard output: Broken pipe\n");
  EXPECT_EQ(storeBytes(), before);
  EXPECT_TRUE(leftovers().empty());
}

// Signals in the middle of a run, a few rounds each at different moments. A handled signal ends
// the run with 128 + its number and removes every temporary; a kill leaves them to the next run,
// which removes those an hour old. The store and OUT never change.
TEST_F(Faults, SignalsAndKillsChangeNothing) {
  const std::string in = picture(test::testPicture(1600, 1200, 3), "in.png");
  struct Case {
    const char* command;
    std::vector<int> signals;
  };
  const Case cases[] = {
      {"apply", {SIGHUP}}, {"apply", {SIGTERM}}, {"apply", {SIGINT, SIGINT}}, {"apply", {SIGKILL}},
      {"animate", {SIGINT, SIGINT}}, {"animate", {SIGHUP}}, {"animate", {SIGKILL}},
  };
  setLastUsed(builtin("ALIGHTING"));
  const auto before = storeBytes();
  for (const Case& c : cases) {
    for (int delay : {60, 200, 400}) {
      SCOPED_TRACE(std::string(c.command) + " signal " + std::to_string(c.signals.front()) + " after " +
                   std::to_string(delay) + " ms");
      const std::string out = dir.file(std::string(c.command) == "apply" ? "out.png" : "out.webp");
      std::vector<std::string> words{c.command, "--preset", "Pond", "--threads", "1", in, out};
      if (std::string(c.command) == "animate") words.insert(words.begin() + 1, {"--frames", "6"});
      const pid_t child = startCommand(words, dir.file("err"));
      pause(delay);
      for (int signal : c.signals) {
        ::kill(child, signal);
        pause(30);
      }
      const int status = finish(child);
      if (status == 0) {  // finished first
        fs::remove(out);
        setLastUsed(builtin("ALIGHTING"));
        continue;
      }
      EXPECT_EQ(storeBytes(), before);
      EXPECT_FALSE(fs::exists(out));
      if (c.signals.front() == SIGKILL) {
        EXPECT_EQ(status, -SIGKILL);
        // What a kill left, made older than an hour, goes with the next run beside it.
        for (const std::string& name : leftovers()) {
          const fs::path path = fs::exists(temporary / name) ? temporary / name : dir.path() / name;
          fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(2));
        }
        words.erase(words.end() - 4, words.end() - 2);  // all cores
        ASSERT_EQ(run(words).code, 0);
        fs::remove(out);
        setLastUsed(builtin("ALIGHTING"));
        EXPECT_EQ(storeBytes(), before);
      } else if (status > 0) {
        EXPECT_EQ(status, 128 + c.signals.front()) << slurp(dir.file("err"));
      }  // else ended by the signal before its handler was in place
      EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
    }
  }
}

// A file over the size limit (`ulimit -f`) is a failed write: status 4, one line, nothing left or
// stored (the signal it raises once ended the process).
TEST_F(Faults, AFileOverTheSizeLimitIsAFailedWrite) {
  const std::string in = picture(test::testPicture(320, 240, 3), "in.png");
  setLastUsed(builtin("ALIGHTING"));
  const auto before = storeBytes();
  for (const std::string out : {"out.png", "out.webp", "out.mp4", "out.webm"}) {
    SCOPED_TRACE(out);
    std::vector<std::string> words{"apply", "--preset", "Pond", "--png-level", "0", in, dir.file(out)};
    if (out != "out.png") words = {"animate", "--preset", "Pond", "--frames", "2", in, dir.file(out)};
    const Outcome r = run(words, "ulimit -f 8;");
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_EQ(r.err, "ondamere: cannot write " + dir.file(out) + ": File too large\n");
    EXPECT_EQ(storeBytes(), before);
    EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
  }
}

// A signal while IN is still arriving, on standard input or from a FIFO, ends the run with
// 128 + its number (it was status 3, "Interrupted system call", or a wait for ever).
TEST_F(Faults, ASignalWhileInIsArrivingIsAnInterruption) {
  const std::string fifo = dir.file("in.fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  setLastUsed(builtin("ALIGHTING"));
  const auto before = storeBytes();
  for (const bool standardInput : {true, false})
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(standardInput ? "standard input" : "FIFO") + ", signal " + std::to_string(signal));
      int ends[2] = {-1, -1};
      if (standardInput) ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
      else ends[0] = ends[1] = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // a writer that never ends
      const pid_t child = startCommand({"apply", "--preset", "Pond", standardInput ? "-" : fifo, dir.file("out.png")},
                                       dir.file("err"), -1, standardInput ? ends[0] : -1);
      if (standardInput) ::close(ends[0]);
      ASSERT_EQ(::write(ends[1], "\x89PNG\r\n\x1a\n", 8), 8);  // a PNG's start, and then nothing
      int waiting = 1;
      while (waiting > 0 && ::ioctl(ends[1], FIONREAD, &waiting) == 0) pause(2);  // read: the handler is in place
      // A signal between two reads is only noted; the next one breaks the wait.
      const auto running = [child] {
        siginfo_t info{};
        return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
      };
      for (int sent = 0; sent < 50 && running(); ++sent) {
        ::kill(child, signal);
        pause(100);
      }
      ::close(ends[1]);
      EXPECT_EQ(finish(child), 128 + signal);
      EXPECT_EQ(slurp(dir.file("err")), "ondamere: interrupted; nothing written\n");
      EXPECT_EQ(storeBytes(), before);
      EXPECT_TRUE(leftovers().empty()) << ::testing::PrintToString(leftovers());
    }
}

}  // namespace
}  // namespace ondamere::cli
