// The bytes of a BDF+ file (24-bit EDF+): the header of its signals and the time-stamped
// annotation lists (TALs) of its annotation signal. Records carry their own onsets, so a file
// whose records follow each other without a break is "BDF+C" and any other "BDF+D"; the first
// record's onset holds the start's fraction of a second, as EDF+ keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kalven6 {

// Times in a BDF+ file are kept in units of 100 ns.
inline constexpr int64_t kBdfUnitsPerSecond = 10'000'000;
inline constexpr int kBdfDigitalMin = -8388608;  // 24-bit samples
inline constexpr int kBdfDigitalMax = 8388607;
// The years a BDF+ header can hold (its start date is "dd.mm.yy").
inline constexpr int kBdfFirstYear = 1985;
inline constexpr int kBdfLastYear = 2084;

struct BdfSignalHeader {
  std::string label;       // at most 16 characters
  std::string transducer;  // at most 80
  std::string dimension;   // at most 8
  std::string prefilter;   // at most 80
  double physicalMin = 0;  // whole numbers of at most 8 characters
  double physicalMax = 1;
  int samplesPerRecord = 1;
};

struct BdfHeader {
  int year = kBdfFirstYear, month = 1, day = 1;  // of the start
  int64_t startSecondOfDay = 0;                  // whole seconds; the fraction is in the onsets
  std::string equipment;                         // one word
  std::string recordingAdditional;
  bool continuous = true;
  int64_t records = 0;
  int64_t recordUnits = kBdfUnitsPerSecond;  // a record's duration in 100 ns
  std::vector<BdfSignalHeader> signals;      // the data signals; the annotation signal follows
  int annotationBytes = 3;                   // a multiple of 3
};

// The header's 256 × (signals + 2) bytes.
std::string EncodeBdfHeader(const BdfHeader& header);

// "+12.0625", from 100 ns units (no trailing zeros).
std::string BdfOnsetText(int64_t units);
// The record's time-keeping TAL, "+onset\x14\x14\0".
std::string TimeKeepingTal(int64_t onsetUnits);
// An annotation's TAL, "+onset[\x15duration]\x14text\x14\0" (no duration when it is 0).
std::string AnnotationTal(int64_t onsetUnits, int64_t durationUnits, const std::string& text);

// A sample as BDF keeps it: three bytes, least significant first, two's complement.
inline void AppendBdfSample(std::string& out, int value) {
  const uint32_t v = uint32_t(value);
  out.push_back(char(v & 0xFF));
  out.push_back(char((v >> 8) & 0xFF));
  out.push_back(char((v >> 16) & 0xFF));
}

}  // namespace kalven6
