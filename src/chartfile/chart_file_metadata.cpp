#include "chartfile/chart_file_metadata.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chartfile/chart_file_format.h"

namespace kalven6 {

namespace {

constexpr std::array<const char*, 3> kKindNames = {"line", "area", "area-stairs"};
constexpr std::array<const char*, 3> kLabelNames = {"none", "time-of-day", "number"};
constexpr double kMaxIndex = 2147483647.0;  // sample indices are 32-bit

std::string ColourText(uint8_t r, uint8_t g, uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  return text;
}

JsonValue Axis(const AxisRange& range, bool automatic) {
  return JsonValue::Object{{"min", range.min}, {"max", range.max}, {"automatic", automatic}};
}

// Typed reads of object members; each failure leaves the reason in `error`.
class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  const JsonValue* member(const JsonValue& object, const char* key, const std::string& where) {
    const JsonValue* v = object.find(key);
    if (!v) fail(where + ": \"" + key + "\" is missing");
    return v;
  }
  std::optional<double> number(const JsonValue& object, const char* key, const std::string& where) {
    const JsonValue* v = member(object, key, where);
    if (!v) return std::nullopt;
    if (!v->asNumber() || !std::isfinite(*v->asNumber()))
      return fail(where + ": \"" + key + "\" is not a number");
    return *v->asNumber();
  }
  std::optional<double> whole(const JsonValue& object, const char* key, const std::string& where,
                              double max) {
    const std::optional<double> d = number(object, key, where);
    if (!d) return std::nullopt;
    if (*d < 0 || *d > max || std::floor(*d) != *d)
      return fail(where + ": \"" + key + "\" is out of range");
    return d;
  }
  const std::string* string(const JsonValue& object, const char* key, const std::string& where) {
    const JsonValue* v = member(object, key, where);
    if (v && !v->asString()) fail(where + ": \"" + key + "\" is not a text");
    return v ? v->asString() : nullptr;
  }
  std::optional<bool> flag(const JsonValue& object, const char* key, const std::string& where) {
    const JsonValue* v = member(object, key, where);
    if (!v) return std::nullopt;
    if (!v->asBool()) return fail(where + ": \"" + key + "\" is not true or false");
    return *v->asBool();
  }
  template <size_t N>
  std::optional<int> oneOf(const JsonValue& object, const char* key, const std::string& where,
                           const std::array<const char*, N>& names) {
    const std::string* s = string(object, key, where);
    if (!s) return std::nullopt;
    for (size_t i = 0; i < N; ++i)
      if (*s == names[i]) return int(i);
    return fail(where + ": unknown " + key + " \"" + *s + "\"");
  }
  std::optional<AxisRange> axis(const JsonValue& metadata, const char* key) {
    const JsonValue* a = member(metadata, key, "metadata");
    if (!a) return std::nullopt;
    const std::string where = std::string("metadata: ") + key;
    const std::optional<double> lo = number(*a, "min", where);
    const std::optional<double> hi = lo ? number(*a, "max", where) : std::nullopt;
    if (!hi || !flag(*a, "automatic", where)) return std::nullopt;
    if (*lo > *hi) return fail(where + ": minimum above maximum");
    return AxisRange{*lo, *hi};
  }

  std::nullopt_t fail(const std::string& what) {
    if (error_.empty()) error_ = what;
    return std::nullopt;
  }

 private:
  std::string& error_;
};

std::optional<std::array<uint8_t, 3>> ParseColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<uint8_t, 3> rgb{};
  for (int k = 0; k < 3; ++k) {
    const char* from = text.data() + 1 + 2 * k;
    const std::from_chars_result r = std::from_chars(from, from + 2, rgb[k], 16);
    if (r.ptr != from + 2) return std::nullopt;
  }
  return rgb;
}

}  // namespace

JsonValue ChartMetadata(const Chart& chart) {
  JsonValue::Array series;
  for (int p = 0; p < kSeriesCount; ++p) {
    const SeriesDef& def = kSeriesTable[p];
    const SeriesStyle& style = chart.style(p);
    const ChartSeries& s = chart.series(p);
    series.push_back(JsonValue::Object{
        {"name", def.name},
        {"title", style.title},
        {"kind", kKindNames[size_t(def.kind)]},
        {"colour", ColourText(style.r, style.g, style.b)},
        {"transparency", int(def.transparencyPercent)},
        {"width", int(style.lineWidth)},
        {"visible", bool(chart.visible[p])},
        {"points", uint64_t(s.count())},
        {"labels", kLabelNames[size_t(s.labelKind())]},
    });
  }
  JsonValue::Array gaps;
  for (const ChartGap& gap : chart.gaps)
    gaps.push_back(JsonValue::Object{{"sample", gap.sample}, {"text", gap.text}});
  return JsonValue::Object{
      {"format", "KALVEN6 chart"},
      {"version", int(kChartFileVersion)},
      {"station", kStationVersionText},
      {"compression", "zstd"},
      {"values", "float64 little-endian byte planes"},
      {"labelEncoding", "zigzag delta LEB128"},
      {"series", std::move(series)},
      {"bottomAxis", Axis(chart.bottom, chart.paging.on)},
      {"leftAxis", Axis(chart.left, false)},
      {"cursor",
       JsonValue::Object{
           {"x", chart.cursor.XValue}, {"y", chart.cursor.YValue}, {"series", "Series1"}}},
      {"gaps", std::move(gaps)},
  };
}

std::optional<ParsedMetadata> ParseChartMetadata(const JsonValue& metadata, LoadedChart& loaded,
                                                 std::string& error) {
  Reader read(error);
  if (!metadata.asObject()) return read.fail("metadata: not an object");
  ParsedMetadata parsed;
  const std::string* station = read.string(metadata, "station", "metadata");
  if (!station) return std::nullopt;
  parsed.station = *station;

  const JsonValue* list = read.member(metadata, "series", "metadata");
  if (!list) return std::nullopt;
  if (!list->asArray() || list->asArray()->size() != kSeriesCount)
    return read.fail("metadata: the series set is not the sixteen series of the chart");
  std::array<bool, kSeriesCount> seen{};
  for (const JsonValue& entry : *list->asArray()) {
    const std::string where = "metadata: series " + std::to_string(parsed.series.size() + 1);
    const std::string* name = read.string(entry, "name", where);
    if (!name) return std::nullopt;
    int position = -1;
    for (int p = 0; p < kSeriesCount; ++p)
      if (*name == kSeriesTable[p].name) position = p;
    if (position < 0) return read.fail(where + ": unknown series \"" + *name + "\"");
    if (seen[position]) return read.fail(where + ": series \"" + *name + "\" is listed twice");
    seen[position] = true;
    const std::string where2 = "metadata: " + *name;
    const std::string* title = read.string(entry, "title", where2);
    const std::string* colour = title ? read.string(entry, "colour", where2) : nullptr;
    if (!colour) return std::nullopt;
    const std::optional<std::array<uint8_t, 3>> rgb = ParseColour(*colour);
    if (!rgb) return read.fail(where2 + ": colour \"" + *colour + "\" is not #RRGGBB");
    const std::optional<double> width = read.whole(entry, "width", where2, 255);
    const std::optional<bool> visible = width ? read.flag(entry, "visible", where2) : std::nullopt;
    const std::optional<double> points =
        visible ? read.whole(entry, "points", where2, double(kMaxChartFilePoints)) : std::nullopt;
    const std::optional<int> labels =
        points ? read.oneOf(entry, "labels", where2, kLabelNames) : std::nullopt;
    if (!labels || !read.oneOf(entry, "kind", where2, kKindNames)) return std::nullopt;

    LoadedSeries& s = loaded.series[position];
    s.style = {*title, (*rgb)[0], (*rgb)[1], (*rgb)[2], uint8_t(*width)};
    s.visible = *visible;
    parsed.series.push_back({position, size_t(*points), LabelKind(*labels)});
  }

  const std::optional<AxisRange> bottom = read.axis(metadata, "bottomAxis");
  const std::optional<AxisRange> left = bottom ? read.axis(metadata, "leftAxis") : std::nullopt;
  const JsonValue* cursor = left ? read.member(metadata, "cursor", "metadata") : nullptr;
  if (!cursor) return std::nullopt;
  const std::optional<double> x = read.number(*cursor, "x", "metadata: cursor");
  const std::optional<double> y = x ? read.number(*cursor, "y", "metadata: cursor") : std::nullopt;
  const JsonValue* gaps = y ? read.member(metadata, "gaps", "metadata") : nullptr;
  if (!gaps) return std::nullopt;
  if (!gaps->asArray()) return read.fail("metadata: \"gaps\" is not a list");
  for (const JsonValue& gap : *gaps->asArray()) {
    const std::optional<double> sample = read.whole(gap, "sample", "metadata: gap", kMaxIndex);
    const std::string* text = sample ? read.string(gap, "text", "metadata: gap") : nullptr;
    if (!text) return std::nullopt;
    loaded.gaps.push_back({int64_t(*sample), *text});
  }
  loaded.bottom = *bottom;
  loaded.left = *left;
  loaded.cursorX = *x;
  loaded.cursorY = *y;
  return parsed;
}

}  // namespace kalven6
