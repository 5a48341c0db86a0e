// kalven6-nights IN... --out DIR [-j N] [--rem-threshold X] [--rest-degrees D] [--rest-minutes M]
//                [--positions +X,-X,+Y,-Y,+Z,-Z] [--report] [--force] [--language ru|en]
//                [--wearer REGEX]
// kalven6-nights IN... --out DIR --one-night INDEX [options as above]
// kalven6-nights IN... --list
// kalven6-nights --collect DIR [--wearer REGEX] [--language ru|en] [scoring options]
// A study of many nights: each night of the inputs (captures, chart files or folders of them,
// shell/study_nights.h) into the folder DIR: a capture night's chart file, every night's epochs
// and, with --report, its night report; then DIR/nights.csv, one row per night
// (shell/study_rows.h). Nights are done in parallel, at most -j (the number of cores) at a time,
// each by a process of this tool of its own (--one-night INDEX: the INDEX-th night, from 0, in the
// order --list shows), so a cluster can do them as tasks and gather them with --collect. A night
// whose source and options are unchanged and whose outputs are there is not done again (--force
// does it). A night that cannot be done is named on stderr with its reason; the others are still
// done, and the exit status is 1. Usage errors exit with 2.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "base/replacing_file.h"
#include "chart/night_review_settings.h"
#include "kalven6-nights/station_settings.h"
#include "kalven6-nights/study_pdfs.h"
#include "shell/study_night.h"
#include "shell/study_nights.h"
#include "shell/study_rows.h"

extern char** environ;

namespace {

using namespace kalven6;

int Usage() {
  std::fputs(
      "usage: kalven6-nights IN... --out DIR [-j N] [--rem-threshold X] [--rest-degrees D] "
      "[--rest-minutes M] [--positions +X,-X,+Y,-Y,+Z,-Z] [--report] [--force] "
      "[--language ru|en] [--wearer REGEX]\n"
      "       kalven6-nights IN... --out DIR --one-night INDEX [options]\n"
      "       kalven6-nights IN... --list\n"
      "       kalven6-nights --collect DIR [--wearer REGEX] [--language ru|en] [scoring options]\n",
      stderr);
  return 2;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "kalven6-nights: %s\n", message.c_str());
  return 1;
}

// An option's value refused: said in words, and the usage error's status.
int Refuse(const std::string& message) {
  Fail(message);
  return 2;
}

// What a study's gathering draws with.
struct SheetOptions {
  NightSummaryOptions summary;
  std::optional<std::regex> wearer;
  std::string language = "ru";
  bool force = false;
};

// nights.csv from the row files of `dir`, and study.pdf when the rows changed (or it is missing,
// or forced). The exit status.
int Collect(const std::string& dir, const SheetOptions& options) {
  const StudyRowsResult rows = CollectStudyRows(dir);
  if (!rows.file.ok) return Fail(rows.file.message.text());
  std::printf("%s\n", rows.file.message.text().c_str());
#ifdef KALVEN6_TOOL_PAINTS
  const std::string pdf = (std::filesystem::path(dir) / "study.pdf").string();
  std::error_code error;
  if (!rows.written && !options.force && std::filesystem::exists(pdf, error)) return 0;
  const StudySheet sheet = ReadStudySheet(rows.nights, options.summary, options.wearer);
  for (const CaptionMessage& refused : sheet.refused) Fail(refused.text());
  const ChartFileResult written = WriteStudyPdf(sheet, pdf, options.language);
  if (!written.ok) return Fail(written.message.text());
  std::printf("%s\n", written.message.text().c_str());
  if (!sheet.refused.empty()) return 1;
#else
  (void)options;
#endif
  return 0;
}

std::optional<double> ParseNumber(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<long> ParseCount(const std::string& text) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || end != text.c_str() + text.size() || value < 0) return std::nullopt;
  return value;
}

std::string Seconds(double s) {
  char text[32];
  if (s < 90)
    std::snprintf(text, sizeof text, "%.0f s", s);
  else
    std::snprintf(text, sizeof text, "%.0f min", s / 60.0);
  return text;
}

// The night reports' painter (none without Qt, where --report is refused).
StudyReportWriter ReportWriter([[maybe_unused]] const StudyOptions& options,
                               [[maybe_unused]] const std::string& language) {
#ifdef KALVEN6_TOOL_PAINTS
  return [&](const SeriesStore& store, const std::string& source, const std::string& path) {
    return WriteStudyReportPdf(store, options.summary, source, path, language);
  };
#else
  return {};
#endif
}

// One night in this process (--one-night): 0 when done or unchanged, 1 when it failed.
int OneNight(const StudyNight& night, size_t index, size_t count, const std::string& dir,
             const StudyOptions& options, const std::string& language) {
  const StudyNightResult result =
      DoStudyNight(night, dir, options, ReportWriter(options, language));
  if (result.outcome == StudyOutcome::Failed)
    return Fail(night.name + ": " + result.failure->text());
  if (result.outcome == StudyOutcome::Unchanged)
    std::fprintf(stderr, "night %zu of %zu: %s unchanged, not done again\n", index + 1, count,
                 night.name.c_str());
  return 0;
}

// Starts `args` with `--one-night index` added: the child's process id, or -1 with the reason.
pid_t StartNight(const std::vector<std::string>& args, size_t index, int& error) {
  std::vector<std::string> all = args;
  all.push_back("--one-night");
  all.push_back(std::to_string(index));
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  error = posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ);
  return error == 0 ? pid : -1;
}

// Every night that is not unchanged, each by a child process, at most `jobs` at a time; then the
// rows gathered. The exit status.
int RunStudy(const std::vector<StudyNight>& nights, const std::vector<std::string>& args,
             const std::string& dir, const StudyOptions& options, const SheetOptions& sheet,
             long jobs) {
  std::vector<size_t> todo;
  for (size_t i = 0; i < nights.size(); ++i)
    if (!StudyNightUnchanged(nights[i], dir, options)) todo.push_back(i);
  const size_t kept = nights.size() - todo.size();
  if (todo.empty())
    std::fprintf(stderr, "kalven6-nights: all %zu nights unchanged, nothing to do\n", kept);
  else if (kept > 0)
    std::fprintf(stderr, "kalven6-nights: %zu of %zu nights unchanged, not done again\n", kept,
                 nights.size());
  using Clock = std::chrono::steady_clock;
  const Clock::time_point began = Clock::now();
  std::map<pid_t, size_t> running;
  size_t next = 0;
  size_t finished = 0;
  bool failed = false;
  while (next < todo.size() || !running.empty()) {
    while (next < todo.size() && long(running.size()) < jobs) {
      const size_t index = todo[next++];
      std::fprintf(stderr, "night %zu of %zu: %s\n", index + 1, nights.size(),
                   nights[index].name.c_str());
      int error = 0;
      const pid_t pid = StartNight(args, index, error);
      if (pid < 0) {
        failed = true;
        Fail(nights[index].name + ": cannot start a process: " + std::strerror(error));
        continue;
      }
      running[pid] = index;
    }
    if (running.empty()) break;
    int status = 0;
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) break;
    if (running.erase(pid) == 0) continue;
    ++finished;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    const double spent = std::chrono::duration<double>(Clock::now() - began).count();
    const size_t left = todo.size() - finished;
    if (left > 0)
      std::fprintf(stderr, "%zu of %zu nights done, about %s left\n", finished, todo.size(),
                   Seconds(spent / double(finished) * double(left)).c_str());
  }
  const int collected = Collect(dir, sheet);
  return failed ? 1 : collected;
}

}  // namespace

int main(int argc, char** argv) {
  // Killed while writing, a tool leaves no half-made output beside its target.
  kalven6::RemoveNewFilesOnStopSignals();
  std::vector<std::string> args(argv, argv + argc);
  std::vector<std::string> inputs;
  std::string dir;
  std::string collect;
  std::optional<long> oneNight;
  bool list = false;
  long jobs = long(std::max(1u, std::thread::hardware_concurrency()));
  std::string language = "ru";
  std::optional<std::regex> wearer;
  StudyOptions options;
#ifdef KALVEN6_TOOL_PAINTS
  // As kalven6-chartfile names them, so a night's row is its --summary row.
  options.summary.positionNames = StationPositionNames();
#endif
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--out" && more) {
      dir = argv[++i];
    } else if (arg == "--collect" && more) {
      collect = argv[++i];
    } else if (arg == "--one-night" && more) {
      oneNight = ParseCount(argv[++i]);
      if (!oneNight) return Usage();
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "-j" && more) {
      const std::optional<long> n = ParseCount(argv[++i]);
      if (!n || *n < 1) return Usage();
      jobs = *n;
    } else if (arg == "--rem-threshold" && more) {
      options.summary.remThreshold = ParseNumber(argv[++i]);
      if (!options.summary.remThreshold)
        return Refuse(std::string("--rem-threshold ") + argv[i] + ": not a number");
    } else if (arg == "--rest-degrees" && more) {
      const std::optional<double> degrees = ParseNumber(argv[++i]);
      if (!degrees || *degrees <= 0.0 || *degrees > 180.0)
        return Refuse(std::string("--rest-degrees ") + argv[i] +
                      ": not an angle above 0 and up to 180");
      options.summary.rest.maxAngleChangeDeg = *degrees;
    } else if (arg == "--rest-minutes" && more) {
      const std::optional<double> minutes = ParseNumber(argv[++i]);
      if (!minutes || *minutes <= 0.0 || *minutes > 24.0 * 60.0)
        return Refuse(std::string("--rest-minutes ") + argv[i] +
                      ": not a duration above 0 and up to 1440");
      options.summary.rest.minDurationS = int64_t(std::llround(*minutes * 60.0));
    } else if (arg == "--positions" && more) {
      const std::optional<PositionNames> names = ParsePositionNames(argv[++i]);
      if (!names)
        return Refuse(std::string("--positions ") + argv[i] +
                      ": six names separated by commas, for +X,-X,+Y,-Y,+Z,-Z");
      options.summary.positionNames = *names;
    } else if (arg == "--wearer" && more) {
      try {
        wearer.emplace(argv[++i]);
      } catch (const std::regex_error& error) {
        return Refuse(std::string("--wearer ") + argv[i] + ": " + error.what());
      }
    } else if (arg == "--report") {
      options.report = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--language" && more) {
      language = argv[++i];
      if (language != "ru" && language != "en")
        return Refuse("--language " + language + ": ru or en");
    } else if (arg[0] == '-') {
      return Usage();
    } else {
      inputs.push_back(arg);
    }
  }
  const SheetOptions sheet{options.summary, wearer, language, options.force};
  if (!collect.empty()) {
    if (!inputs.empty() || !dir.empty() || oneNight || list) return Usage();
    return Collect(collect, sheet);
  }
  if (inputs.empty() || (dir.empty() && !list)) return Usage();
#ifndef KALVEN6_TOOL_PAINTS
  if (options.report) return Refuse("--report: this build has no Qt to draw the PDF with");
#endif
  const std::vector<StudyNight> nights = FindStudyNights(inputs);
  if (list) {
    for (size_t i = 0; i < nights.size(); ++i) {
      std::printf("%zu %s", i, nights[i].name.c_str());
      for (const std::string& source : nights[i].sources()) std::printf(" %s", source.c_str());
      std::printf("\n");
    }
    return 0;
  }
  if (oneNight && size_t(*oneNight) >= nights.size())
    return Refuse("--one-night " + std::to_string(*oneNight) + ": the inputs hold " +
                  std::to_string(nights.size()) + " nights (0 to " +
                  std::to_string(long(nights.size()) - 1) + ")");
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) return Fail(dir + ": " + error.message());
  if (oneNight)
    return OneNight(nights[size_t(*oneNight)], size_t(*oneNight), nights.size(), dir, options,
                    language);
  return RunStudy(nights, args, dir, options, sheet, jobs);
}
