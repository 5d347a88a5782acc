/*
 * Puts the doctor command on the command line: its help texts, its options, and the step from
 * parsed values to DoctorSettings. Declare binds the options to members before the parse, and Read
 * picks the values up after it. Read runs no search itself but returns a function that does so
 * when it is called.
 */
#include <CLI/CLI.hpp>

#include "tools/pelinor-cli/commands/doctor_command.h"
#include "tools/pelinor-cli/commands/shared_options.h"

namespace pelinor::cli {

namespace {

// A raw string: its line breaks and indentation are part of the help text.
constexpr const char* kExamples = R"(Examples:
  pelinor-cli doctor
  pelinor-cli doctor --json
  pelinor-cli doctor --seconds 3 --port 19999)";

constexpr const char* kHowHelp =
    R"(doctor changes nothing on this host or on a board and needs no privileges.
It searches with 255.255.255.255, as a search without options does, then on
each interface that is up and can broadcast (only those --interface names,
when it is given) and at each --to, one search after another from one local
port, so that each answer is that of its own search; each lasts --seconds
(default 1). It reads the route of 255.255.255.255 and the firewall, and
ends with a verdict: which option finds the boards, the command that brings
a board outside this host's networks in, why nothing answered.)";

constexpr const char* kExitHelp =
    R"(Exit status: 0 when any board answered any search; 1 when none did, or no
UDP socket could be opened; 2 a usage error or a bad value (nothing is sent).)";

class DoctorOptions final : public CommandDeclaration {
 public:
  const char* Name() const override { return "doctor"; }
  const char* Summary() const override {
    return "Look at this host's network as a search uses it: every interface, a search on "
           "each, the firewall; say what finds the boards, or why none answers (e.g. "
           "pelinor-cli doctor)";
  }
  std::string Footer() const override { return HelpParagraphs({kExamples, kHowHelp, kExitHelp}); }

  void Declare(CLI::App& command) override {
    // The parser writes to json_ through a reference, so this object must outlive the parse.
    command.add_flag("--json", json_,
                     "Instead of the lines to read, all of it as one JSON document (e.g. --json)");
    shared_.Declare(command);
  }

  ReadCommand Read(const CLI::App&, CliEnvironment& env) override {
    DoctorSettings settings;
    auto common = shared_.Read(env);
    // A bad shared value ends here, before there is anything to run.
    if (!common) return ReadCommand::Fail(common.Error());
    settings.common = std::move(*common);
    settings.json = json_;
    // Captures settings by copy, since the local is gone by the time the function runs.
    return ReadCommand::Ok(
        [settings](CliEnvironment& run) { return RunDoctorCommand(settings, run); });
  }

 private:
  // Gives the shared options doctor's own search time of one second as the default.
  SharedOptions shared_{kDoctorSearchSeconds};
  bool json_ = false;
};

}  // namespace

std::unique_ptr<CommandDeclaration> DoctorDeclaration() {
  return std::make_unique<DoctorOptions>();
}

}  // namespace pelinor::cli
