/*
 * Turns the text of watch's options into WatchSettings and hands back a function that runs the
 * command with them. Declare binds the options to text members, CLI11 fills these while parsing,
 * and Read then checks them in turn, so Read only makes sense after Declare and a parse. The first
 * bad value ends Read with its message, and no search starts until the returned function is
 * called.
 */
#include <CLI/CLI.hpp>

#include "tools/pelinor-cli/commands/shared_options.h"
#include "tools/pelinor-cli/commands/watch_command.h"

namespace pelinor::cli {

namespace {

constexpr const char* kExamples = R"(Examples:
  pelinor-cli watch
  pelinor-cli watch --interval 2 --json
  pelinor-cli watch --missed 3 --all-interfaces)";

class WatchOptions final : public CommandDeclaration {
 public:
  const char* Name() const override { return "watch"; }
  const char* Summary() const override {
    return "Search again and again until Ctrl+C, one line per board that appeared, changed or "
           "stopped answering (e.g. pelinor-cli watch --interval 2)";
  }
  std::string Footer() const override {
    return HelpParagraphs({kExamples, kConflictsHelp, kExitStatusHelp});
  }

  void Declare(CLI::App& command) override {
    command
        .add_option("--interval", interval_,
                    "Seconds from one search to the next, 1 to 86400, default 5 (e.g. "
                    "--interval 2)")
        ->type_name("SECONDS");
    command
        .add_option("--missed", missed_,
                    "Searches without an answer after which a board is gone, default 2 (e.g. "
                    "--missed 3)")
        ->type_name("N");
    command.add_flag("--json", json_,
                     "JSON Lines: one object per event, with its time stamp (e.g. --json)");
    shared_.Declare(command);
  }

  ReadCommand Read(const CLI::App&, CliEnvironment& env) override {
    WatchSettings settings;
    const auto seconds = ReadSecondsOption("--interval", interval_);
    // An interval of 0.5 is refused here: the lower limit is a full second, not just anything
    // above zero.
    if (!seconds || *seconds < 1) {
      return ReadCommand::Fail("--interval \"" + interval_ +
                               "\": expected a number of seconds from 1 to 86400, e.g. 5");
    }
    settings.intervalSeconds = *seconds;
    const auto missed = ReadCountOption("--missed", missed_);
    if (!missed || *missed < 1) {
      return ReadCommand::Fail("--missed \"" + missed_ +
                               "\": expected a whole number from 1 up, e.g. 2");
    }
    settings.missed = *missed;
    auto common = shared_.Read(env);
    if (!common) return ReadCommand::Fail(common.Error());
    settings.common = std::move(*common);
    settings.json = json_;
    // The lambda holds its own copy of settings, because this local is gone by the time the
    // command runs, and it works in the environment passed to it then.
    return ReadCommand::Ok(
        [settings](CliEnvironment& run) { return RunWatchCommand(settings, run); });
  }

 private:
  SharedOptions shared_;
  // Kept as text so that an error can quote the value; the defaults pass through the same checks.
  std::string interval_ = "5", missed_ = "2";
  bool json_ = false;
};

}  // namespace

std::unique_ptr<CommandDeclaration> WatchDeclaration() {
  return std::make_unique<WatchOptions>();
}

}  // namespace pelinor::cli
