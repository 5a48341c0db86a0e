/*
 * Sorts the input files into nights. Inputs are expanded to a flat file list, then each file
 * either starts a night or joins the one its capture header points to. Names are given in a last
 * pass, after each night's captures are in recording order, because the name comes from the
 * earliest capture.
 */
#include "shell/study_nights.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "base/night_clock.h"
#include "link/capture_file.h"

namespace kalven6 {

namespace {

namespace fs = std::filesystem;

bool IsChartName(const fs::path& path) {
  return path.extension() == ".tee";
}

bool IsCaptureName(const fs::path& path) {
  return path.extension() == ".bin" || path.extension() == ".cap";
}

// The files an input names: itself, or a folder's charts and captures sorted by name.
void AddInput(const std::string& input, std::vector<std::string>& files) {
  std::error_code error;
  // A path that does not exist lands here as well and stays in the list, so it shows up as a
  // failed night instead of vanishing.
  if (!fs::is_directory(input, error)) {
    files.push_back(input);
    return;
  }
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(input, error)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file(error) && (IsChartName(path) || IsCaptureName(path)))
      found.push_back(path.string());
  }
  // Directory iteration has no set order; sorting gives each process the same night indices.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
}

using RunKey = std::tuple<std::string, int64_t, std::string, std::string>;

}  // namespace

std::vector<std::string> StudyNight::sources() const {
  return chart.empty() ? captures : std::vector<std::string>{chart};
}

std::vector<StudyNight> FindStudyNights(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) AddInput(input, files);
  std::vector<StudyNight> nights;
  std::map<RunKey, size_t> runs;  // a recording run's night, by folder, night, writer and port
  std::set<std::string> seen;
  std::map<std::string, int64_t> startOf;  // a capture's start, for the recording order
  for (const std::string& file : files) {
    std::error_code error;
    // Resolves different spellings of one file, so "a.cap" and "./a.cap" count once. If that
    // fails, the path as given is compared.
    const fs::path same = fs::weakly_canonical(file, error);
    if (!seen.insert(error ? file : same.string()).second) continue;
    StudyNight night;
    if (IsChartName(file)) {
      night.chart = file;
      nights.push_back(std::move(night));
      continue;
    }
    night.captures = {file};
    CaptureInput capture;
    night.refused = OpenCapture(file, capture);
    if (!night.refused && capture.header) {
      const CaptureHeader& header = *capture.header;
      const RunKey key{fs::path(file).parent_path().string(), NightDay(header.start), header.writer,
                       header.port};
      // nights.size() is the index this night gets if it is pushed below. With starts at 23:00 and
      // 02:00 the same night, the second capture finds the key taken and joins the first.
      const auto [run, added] = runs.emplace(key, nights.size());
      if (!added) {
        StudyNight& joined = nights[run->second];
        joined.captures.push_back(file);
        startOf[file] = header.start.utcMs;
        // joined.start is set: `runs` only points to nights that reach the assignment below.
        if (header.start.utcMs < joined.start->utcMs) joined.start = header.start;
        continue;
      }
      night.start = header.start;
      startOf[file] = header.start.utcMs;
      night.station = header.port;
      night.writer = header.writer;
    }
    nights.push_back(std::move(night));
  }
  std::set<std::string> names;
  for (StudyNight& night : nights) {
    // Equal starts keep their input order. Captures without a header have no entry in startOf, but
    // they are alone in their night and need no comparing.
    std::stable_sort(
        night.captures.begin(), night.captures.end(),
        [&](const std::string& a, const std::string& b) { return startOf[a] < startOf[b]; });
    const std::string stem = fs::path(night.sources().front()).stem().string();
    night.name = stem;
    // With "a.cap" and "a.tee" the second becomes "a-2"; if that is taken too, it tries "a-3".
    for (int n = 2; !names.insert(night.name).second; ++n)
      night.name = stem + "-" + std::to_string(n);
  }
  return nights;
}

}  // namespace kalven6
