/*
 * Builds the text parts of a BDF+ file: the fixed-width header and the annotation lists for the
 * records' last signal. EncodeBdfHeader passes its fields through Field to get exact widths, and
 * writes each signal property for all the signals before the next property, with the annotation
 * signal's value last. BdfOnsetText supplies the decimal seconds for the record duration and for
 * both kinds of TAL.
 */
#include "chartfile/bdf_plus_format.h"

#include <cmath>

namespace kalven6 {

namespace {

constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// A header field: printable ASCII, cut or padded with spaces to `width`.
void Field(std::string& out, const std::string& text, size_t width) {
  // Cuts and replaces by bytes, so a UTF-8 character outside ASCII becomes one underscore per
  // byte.
  std::string f = text.substr(0, width);
  for (char& c : f)
    if (c < 32 || c > 126) c = '_';
  f.resize(width, ' ');
  out += f;
}

std::string Two(int v) {
  return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10);
}

std::string Whole(double v) {
  return std::to_string(int64_t(std::llround(v)));
}

// A subfield of the recording field: no spaces inside.
std::string Word(std::string text) {
  for (char& c : text)
    if (c == ' ') c = '_';
  // An empty subfield would put two spaces together and shift the ones after it; EDF+ writes an
  // unknown one as X.
  return text.empty() ? "X" : text;
}

}  // namespace

std::string BdfOnsetText(int64_t units) {
  std::string text = units < 0 ? "-" : "+";
  const int64_t a = units < 0 ? -units : units;
  text += std::to_string(a / kBdfUnitsPerSecond);
  if (int64_t fraction = a % kBdfUnitsPerSecond; fraction != 0) {
    // 120625000 units leave a fraction of 625000, padded to 0625000 and stripped to 0625, hence
    // "+12.0625". The fraction is not zero here, so stripping stops at a digit.
    std::string digits = std::to_string(fraction);
    digits.insert(0, 7 - digits.size(), '0');
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

std::string TimeKeepingTal(int64_t onsetUnits) {
  std::string tal = BdfOnsetText(onsetUnits);
  tal += "\x14\x14";
  // Pushed as a character because appending a "\0" literal would add nothing.
  tal.push_back('\0');
  return tal;
}

std::string AnnotationTal(int64_t onsetUnits, int64_t durationUnits, const std::string& text) {
  std::string tal = BdfOnsetText(onsetUnits);
  if (durationUnits > 0) {
    const std::string duration = BdfOnsetText(durationUnits);
    tal.push_back('\x15');
    // Copies from index 1, since a TAL's duration has no sign: "+0.5" becomes "0.5".
    tal.append(duration, 1);
  }
  tal += "\x14";
  tal += text;
  tal += "\x14";
  tal.push_back('\0');
  return tal;
}

std::string EncodeBdfHeader(const BdfHeader& h) {
  // Counts the annotation signal too. The fixed part takes 256 bytes and so does each signal, so
  // 16 data signals make 256 * 18 = 4608 bytes.
  const size_t signals = h.signals.size() + 1;
  std::string out;
  out.reserve(256 * (signals + 1));
  // Two literals, because B is a hex digit and would be read as part of the \xFF escape.
  out +=
      "\xFF"
      "BIOSEMI";
  Field(out, "X X X X", 80);
  Field(out,
        "Startdate " + Two(h.day) + "-" + kMonths[(h.month - 1) % 12] + "-" +
            std::to_string(h.year) + " X X " + Word(h.equipment) + " " + h.recordingAdditional,
        80);
  Field(out, Two(h.day) + "." + Two(h.month) + "." + Two(h.year % 100), 8);
  const int64_t s = h.startSecondOfDay;
  Field(out, Two(int(s / 3600)) + "." + Two(int(s / 60 % 60)) + "." + Two(int(s % 60)), 8);
  Field(out, std::to_string(256 * (signals + 1)), 8);
  Field(out, h.continuous ? "BDF+C" : "BDF+D", 44);
  Field(out, std::to_string(h.records), 8);
  std::string duration = BdfOnsetText(h.recordUnits).substr(1);
  Field(out, duration, 8);
  Field(out, std::to_string(signals), 4);
  // The widths from here on add up to 256 per signal. Both helpers must be called in pairs with
  // equal widths, or every later field shifts.
  const auto each = [&](auto text, size_t width) {
    for (const BdfSignalHeader& sig : h.signals) Field(out, text(sig), width);
  };
  const auto annotations = [&](const std::string& text, size_t width) { Field(out, text, width); };
  each([](const BdfSignalHeader& sig) { return sig.label; }, 16);
  annotations("BDF Annotations", 16);
  each([](const BdfSignalHeader& sig) { return sig.transducer; }, 80);
  annotations("", 80);
  each([](const BdfSignalHeader& sig) { return sig.dimension; }, 8);
  annotations("", 8);
  each([](const BdfSignalHeader& sig) { return Whole(sig.physicalMin); }, 8);
  annotations(std::to_string(kBdfDigitalMin), 8);
  each([](const BdfSignalHeader& sig) { return Whole(sig.physicalMax); }, 8);
  annotations(std::to_string(kBdfDigitalMax), 8);
  each([](const BdfSignalHeader&) { return std::to_string(kBdfDigitalMin); }, 8);
  annotations(std::to_string(kBdfDigitalMin), 8);
  each([](const BdfSignalHeader&) { return std::to_string(kBdfDigitalMax); }, 8);
  annotations(std::to_string(kBdfDigitalMax), 8);
  each([](const BdfSignalHeader& sig) { return sig.prefilter; }, 80);
  annotations("", 80);
  each([](const BdfSignalHeader& sig) { return std::to_string(sig.samplesPerRecord); }, 8);
  // The annotation signal is measured in 3-byte samples like the others: 60 bytes are 20 samples.
  annotations(std::to_string(h.annotationBytes / 3), 8);
  each([](const BdfSignalHeader&) { return std::string(); }, 32);
  annotations("", 32);
  return out;
}

}  // namespace kalven6
