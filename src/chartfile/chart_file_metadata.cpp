/*
 * Turns a chart's series settings, axes, cursor, gaps, segments and marks into one JSON text, and
 * reads such a text back into a LoadedChart, stopping at the first fault with a caption that says
 * where it lies. Reading starts in ParseChartMetadata: WatchingBuilder parses the text into a
 * document, ParseFields walks it through Reader's typed lookups, and RecordingTimeFault then
 * judges gaps and segments against the longest series. Writer and reader share the name tables and
 * fixed texts, so these must change with both in mind. A refused text can leave the LoadedChart
 * partly filled, so the caller has to drop it.
 */
#include "chartfile/chart_file_metadata.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "chart/recording_span.h"
#include "chartfile/chart_file_format.h"
#include "chartfile/mark_text.h"

namespace kalven6 {

namespace {

// Written in a fixed member order; read into a map, so even an object of a great many members
// is read in n log n.
using Json = nlohmann::ordered_json;
using Document = nlohmann::json;

// Indexed by def.kind when writing, so the names must stay in the order of that enum.
constexpr std::array<const char*, 3> kKindNames = {"line", "area", "area-stairs"};
// The writer picks a name by size_t(labelKind()) and the reader casts the found index back to
// LabelKind, so the order must follow the enum; swapping two names would make existing files load
// with the wrong label kind.
constexpr std::array<const char*, 3> kLabelNames = {"none", "time-of-day", "number"};
constexpr double kMaxIndex = 2147483647.0;  // sample indices are 32-bit
constexpr const char* kNotAList = KALVEN6_CAPTION("Caption", "не список");

// The texts that say how the file is laid out: a reader refuses any other, since it would
// misread the blocks.
struct FixedText {
  const char* key;
  const char* text;
};
// ChartMetadataText takes these texts by position (0 to 3) while Reader::layout looks them up by
// key. Moving an entry without changing the writer would put a text under the wrong key, and the
// reader would refuse the new files.
constexpr std::array<FixedText, 4> kFixedTexts = {{
    {"format", "KALVEN6 chart"},
    {"compression", "zstd"},
    {"values", "float64 little-endian byte planes"},
    {"labelEncoding", "zigzag delta LEB128"},
}};

std::string ColourText(uint8_t r, uint8_t g, uint8_t b) {
  // Room for '#', six digits and the closing NUL. Each uint8_t prints as exactly two digits, so
  // 255, 128, 0 gives "#FF8000", the form ParseColour takes back.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  return text;
}

// Reader::axis requires all three members, so none may be left out, although it drops the value of
// "automatic" after checking that it is a boolean.
Json Axis(const AxisRange& range, bool automatic) {
  return {{"min", range.min}, {"max", range.max}, {"automatic", automatic}};
}

// Characters of a UTF-8 text (every byte that does not continue a character starts one).
size_t Characters(const std::string& s) {
  // A continuation byte has the top bits 10. The Cyrillic letter D1 82 counts once: D1 & C0 is C0,
  // while 82 & C0 is 80 and is skipped.
  return size_t(
      std::count_if(s.begin(), s.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// "метаданные: ", where every fault of the metadata begins.
CaptionMessage InMetadata() {
  return KALVEN6_CAPTION("Caption", "метаданные: ");
}
// A member's name as its faults begin: "\"title\" ".
CaptionMessage Member(const std::string& key) {
  return CaptionMessage::Plain("\"" + key + "\" ");
}
// A place in the metadata named by its keys ("bottomAxis", "Series5"): "bottomAxis: ".
CaptionMessage Place(const std::string& name) {
  return CaptionMessage::Plain(name + ": ");
}

// Typed reads of object members; each failure leaves the reason in `error`, after `where` (the
// place in the metadata, ending in ": ").
class Reader {
 public:
  // The message is held by reference and should be empty at the start, since fail() keeps a reason
  // that is already there.
  explicit Reader(CaptionMessage& error) : error_(error) {}

  const Document* member(const Document& object, const char* key, const CaptionMessage& where) {
    // A value that is no object is treated like an object without the key, so callers may pass any
    // list item without testing its type first.
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end()) {
      fail(where + Member(key) + KALVEN6_CAPTION("Caption", "отсутствует"));
      return nullptr;
    }
    // The pointer leads into the document and is good only as long as the document lives;
    // ParseFields keeps it until it returns.
    return &*it;
  }
  std::optional<double> number(const Document& object, const char* key,
                               const CaptionMessage& where) {
    const Document* v = member(object, key, where);
    if (!v) return std::nullopt;
    // Integers are numbers too and are converted, so 5 and 5.0 read the same.
    if (!v->is_number() || !std::isfinite(v->get<double>()))
      return fail(where + Member(key) + KALVEN6_CAPTION("Caption", "не число"));
    return v->get<double>();
  }
  std::optional<double> whole(const Document& object, const char* key, const CaptionMessage& where,
                              double max) {
    const std::optional<double> d = number(object, key, where);
    if (!d) return std::nullopt;
    // Zero and `max` itself pass; with a max of 255, the values -1, 256 and 12.5 are all refused.
    // Callers rely on this when they cast the result to a narrower integer.
    if (*d < 0 || *d > max || std::floor(*d) != *d)
      return fail(where + Member(key) + KALVEN6_CAPTION("Caption", "вне допустимых пределов"));
    return d;
  }
  const std::string* string(const Document& object, const char* key, const CaptionMessage& where) {
    const Document* v = member(object, key, where);
    if (!v) return nullptr;
    if (!v->is_string()) {
      fail(where + Member(key) + KALVEN6_CAPTION("Caption", "не текст"));
      return nullptr;
    }
    // A reference into the document rather than a copy, so the returned pointer outlives this
    // call.
    const std::string& s = v->get_ref<const std::string&>();
    if (s.find('\0') != std::string::npos) {
      fail(where + Member(key) + kHoldsNul);
      return nullptr;
    }
    // The limit counts characters, not bytes: 256 Cyrillic letters take 512 bytes and still pass.
    if (Characters(s) > kMaxChartFileTextCharacters) {
      fail(where + Member(key) +
           CaptionMessage(kLongerThan, {std::to_string(kMaxChartFileTextCharacters)}));
      return nullptr;
    }
    return &s;
  }
  std::optional<bool> flag(const Document& object, const char* key, const CaptionMessage& where) {
    const Document* v = member(object, key, where);
    if (!v) return std::nullopt;
    if (!v->is_boolean())
      return fail(where + Member(key) + KALVEN6_CAPTION("Caption", "не true и не false"));
    return v->get<bool>();
  }
  template <size_t N>
  std::optional<int> oneOf(const Document& object, const char* key, const CaptionMessage& where,
                           const std::array<const char*, N>& names) {
    const std::string* s = string(object, key, where);
    if (!s) return std::nullopt;
    // The result is the position in `names`, which the caller may cast to the matching enum. The
    // comparison is exact, so case matters.
    for (size_t i = 0; i < N; ++i)
      if (*s == names[i]) return int(i);
    return fail(where + Unknown(key, *s));
  }
  std::optional<AxisRange> axis(const Document& metadata, const char* key) {
    const Document* a = member(metadata, key, InMetadata());
    if (!a) return std::nullopt;
    const CaptionMessage where = InMetadata() + Place(key);
    const std::optional<double> lo = number(*a, "min", where);
    // Each read runs only if the one before it succeeded, so testing `hi` covers both ends. The
    // flag is checked for its type and its value is not kept.
    const std::optional<double> hi = lo ? number(*a, "max", where) : std::nullopt;
    if (!hi || !flag(*a, "automatic", where)) return std::nullopt;
    // Equal ends pass; only a reversed range is refused.
    if (*lo > *hi) return fail(where + KALVEN6_CAPTION("Caption", "минимум больше максимума"));
    return AxisRange{*lo, *hi};
  }
  // The format, version, compression and encodings: only what this station writes.
  bool layout(const Document& metadata) {
    for (const FixedText& fixed : kFixedTexts) {
      const std::string* s = string(metadata, fixed.key, InMetadata());
      // string() has already given its reason when it returns null, so a reason is added here only
      // for a text that was read and differs.
      if (s && *s != fixed.text) fail(InMetadata() + Unknown(fixed.key, *s));
      if (!s || *s != fixed.text) return false;
    }
    const std::optional<double> version = number(metadata, "version", InMetadata());
    if (version && *version != double(kChartFileVersion)) {
      char text[32];
      // Shows 2 as "2" and 1.5 as "1.5", without the trailing zeros a fixed format would add.
      std::snprintf(text, sizeof text, "%g", *version);
      fail(InMetadata() +
           CaptionMessage(KALVEN6_CAPTION("Caption", "неизвестная версия %1"), {text}));
    }
    return version && *version == double(kChartFileVersion);
  }

  // Returning nullopt lets a method with an optional result report and leave in one statement; the
  // methods that return pointers call it and then return nullptr themselves.
  std::nullopt_t fail(const CaptionMessage& what) {
    // The first reason wins, so a caller that fails after a deeper read failed cannot overwrite
    // the more exact message.
    if (error_.empty()) error_ = what;
    return std::nullopt;
  }

 private:
  // "неизвестное значение format \"KALVEN7 chart\"".
  static CaptionMessage Unknown(const std::string& key, const std::string& value) {
    return {KALVEN6_CAPTION("Caption", "неизвестное значение %1 \"%2\""), {key, value}};
  }

  CaptionMessage& error_;
};

// The recording's length in samples: its longest series'.
size_t Longest(const std::vector<StoredSeries>& series) {
  // Stays 0 when the series hold no points, and then any mark is refused, since a mark's sample is
  // at least 0.
  size_t longest = 0;
  for (const StoredSeries& s : series) longest = std::max(longest, s.points);
  return longest;
}

std::optional<std::array<uint8_t, 3>> ParseColour(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<uint8_t, 3> rgb{};
  for (int k = 0; k < 3; ++k) {
    const char* from = text.data() + 1 + 2 * k;
    // Both characters must be consumed: "1G" stops after the 1 and is refused, as is a sign or a
    // space. Lower case digits are accepted, so "#ff8000" gives 255, 128, 0. Two hexadecimal
    // digits reach at most 255, so the byte cannot overflow.
    const std::from_chars_result r = std::from_chars(from, from + 2, rgb[k], 16);
    if (r.ptr != from + 2) return std::nullopt;
  }
  return rgb;
}

// Builds the document as the library's own builder does, in one pass over the text, and keeps
// where it stands (the members and list items it is inside), so a fault names its field. The
// builder is the library's; this only watches the events go by.
class WatchingBuilder {
 public:
  // The false turns off the library builder's exceptions; faults come back as a false result. The
  // builder writes into `root`, which therefore has to outlive this object.
  explicit WatchingBuilder(Document& root) : dom_(root, false) {}

  bool null() { return value() && dom_.null(); }
  bool boolean(bool v) { return value() && dom_.boolean(v); }
  bool number_integer(Document::number_integer_t v) { return value() && dom_.number_integer(v); }
  bool number_unsigned(Document::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
  bool number_float(Document::number_float_t v, const std::string& s) {
    return value() && dom_.number_float(v, s);
  }
  bool string(std::string& v) { return value() && dom_.string(v); }
  bool binary(Document::binary_t& v) { return value() && dom_.binary(v); }
  bool start_object(std::size_t n) {
    // Counted before the push, so that the new object is an item of the list around it and not of
    // itself. start_array keeps the same order, and field() depends on it.
    value();
    open_.push_back({false, 0, {}});
    return dom_.start_object(n);
  }
  bool key(std::string& k) {
    // Stays set until the member's value begins. A fault found while it is set therefore lies in
    // the value of this member.
    afterKey_ = true;
    // A key arrives only inside an object, so the innermost open entry exists and is that object.
    open_.back().key = k;
    // Kept apart from open_ because it must survive the closing of its object: it names the last
    // good member when a fault comes in a later key or list item.
    lastKey_ = k;
    return dom_.key(k);
  }
  bool end_object() {
    close();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    value();
    open_.push_back({true, 0, {}});
    return dom_.start_array(n);
  }
  bool end_array() {
    close();
    return dom_.end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string& token, const Exception& e) {
    // The library's text starts with a bracketed id such as "[json.exception.parse_error.101]";
    // the last branch cuts everything up to the first space to leave only the reason.
    const std::string what = e.what();
    // Bad bytes in a member's value find afterKey_ set and name that member. In a member name or a
    // list item the flag is clear, so the message names the last key read, or no key if there was
    // none yet.
    if (what.find("UTF-8") != std::string::npos)
      error_ = InMetadata() +
               (afterKey_ ? Member(lastKey_) + kNotUtf8
                : lastKey_.empty()
                    ? CaptionMessage(KALVEN6_CAPTION("Caption", "текст не в кодировке UTF-8"))
                    : CaptionMessage(
                          KALVEN6_CAPTION("Caption", "текст после \"%1\" не в кодировке UTF-8"),
                          {lastKey_}));
    else if (e.id == kNumberOverflow)
      error_ =
          InMetadata() + field() +
          CaptionMessage(KALVEN6_CAPTION("Caption", "%1 — за пределами диапазона числа"), {token});
    else
      // The library's own reason, as it gives it.
      error_ = {KALVEN6_CAPTION("Caption", "метаданные — не JSON: %1"),
                {what.substr(what.find(' ') + 1)}};
    // A false result ends the parsing, and sax_parse hands it on to ParseText.
    return false;
  }

  const CaptionMessage& error() const { return error_; }

 private:
  // The library's id of a number too large for a double ("1e999").
  static constexpr int kNumberOverflow = 406;

  struct Open {
    bool list;
    size_t items;     // values begun in it
    std::string key;  // of the member being read (objects)
  };

  // Runs ahead of each value handed to the builder. It returns true only so that the callers can
  // chain it with &&.
  bool value() {
    afterKey_ = false;
    if (!open_.empty()) ++open_.back().items;
    return true;
  }
  void close() {
    afterKey_ = false;
    // The item was already counted when it began, so closing it changes nothing in the enclosing
    // list.
    open_.pop_back();
  }
  // Where the value being read lies: "gaps[4].lostMs: " (the innermost list's value not yet begun).
  CaptionMessage field() const {
    std::string path;
    for (size_t k = 0; k < open_.size(); ++k) {
      const Open& o = open_[k];
      if (o.list) {
        path.push_back('[');
        // Outer lists have already counted the item that is open, hence the minus one; the
        // innermost has not counted the faulty value. In {"gaps": [{}, {"lostMs": 1e999}]} the
        // list has counted 2 items, which gives index 1 and the path "gaps[1].lostMs". In [7,
        // 1e999] the count is 1, which is already the right index.
        path.append(std::to_string(k + 1 == open_.size() ? o.items : o.items - 1));
        path.push_back(']');
      } else {
        if (!path.empty()) path.push_back('.');
        path.append(o.key);
      }
    }
    return path.empty() ? CaptionMessage(KALVEN6_CAPTION("Caption", "документ: ")) : Place(path);
  }

  nlohmann::detail::json_sax_dom_parser<Document> dom_;
  std::vector<Open> open_;
  std::string lastKey_;
  bool afterKey_ = false;
  CaptionMessage error_;
};

// The JSON document of `text`; nullopt with `error` saying what is wrong and where: for text
// that is no UTF-8, in which member (or after which, for a member name or a list item), for a
// number beyond a double's range, its field.
std::optional<Document> ParseText(std::string_view text, CaptionMessage& error) {
  // Declared before the builder, which fills it by reference.
  Document document;
  WatchingBuilder builder(document);
  // Anything but white space after the document counts as a fault too. When an object repeats a
  // key, the later value replaces the earlier one.
  if (Document::sax_parse(text.begin(), text.end(), &builder)) return document;
  error = builder.error();
  return std::nullopt;
}

}  // namespace

std::string ChartMetadataText(const SeriesStore& store, const ViewSnapshot& view) {
  Json series = Json::array();
  // The list follows kSeriesTable, and a data block refers to its series by the index in this
  // list, so the blocks have to be written in the same order.
  for (int p = 0; p < kSeriesCount; ++p) {
    const SeriesDef& def = kSeriesTable[p];
    const SeriesStyle& style = store.style(p);
    const ChartSeries& s = store.series(p);
    series.push_back({
        {"name", def.name},
        {"title", style.title},
        {"kind", kKindNames[size_t(def.kind)]},
        {"colour", ColourText(style.r, style.g, style.b)},
        {"transparency", int(def.transparencyPercent)},
        {"width", int(style.lineWidth)},
        {"visible", bool(view.visible[p])},
        {"points", uint64_t(s.count())},
        {"labels", kLabelNames[size_t(s.labelKind())]},
    });
  }
  Json gaps = Json::array();
  // The three members match what ParseFields reads back into a ChartGap.
  for (const ChartGap& gap : store.gaps())
    gaps.push_back({{"sample", gap.sample}, {"text", gap.text}, {"lostMs", gap.lostMs}});
  Json segments = Json::array();
  for (const RecordingSegment& segment : store.segments()) {
    Json entry = {{"firstSample", segment.firstSample}};
    // A segment without a known start is written without the three time members, and the reader
    // leaves its start unset.
    if (segment.start) {
      entry["startUtcMs"] = segment.start->utcMs;
      entry["utcOffsetS"] = segment.start->utcOffsetS;
      // A readable form of the same instant. ParseFields does not look at it and restores the
      // start from "startUtcMs" and "utcOffsetS".
      entry["start"] = FormatLocalInstant(*segment.start);
    }
    if (!segment.zone.empty()) entry["zone"] = segment.zone;
    segments.push_back(std::move(entry));
  }
  // A mark past the last point marks nothing, and a reader refuses it.
  size_t longest = 0;
  // Taken over the point counts of the store, the same measure Longest() applies to the counts in
  // the file, so writer and reader agree on which marks fit.
  for (int p = 0; p < kSeriesCount; ++p) longest = std::max(longest, store.series(p).count());
  Json marks = Json::array();
  // With a longest series of 100 points, marks at samples 0 to 99 are kept and one at 100 is
  // dropped.
  for (const ChartMark& mark : store.marks())
    if (mark.sample >= 0 && uint64_t(mark.sample) < longest)
      marks.push_back({{"sample", mark.sample}, {"text", mark.text}});
  // The keys of the fixed texts are spelled out here and must match those in kFixedTexts. The left
  // axis is stored with its automatic flag false, as the view is only asked for the bottom one.
  const Json metadata = {
      {"format", kFixedTexts[0].text},
      {"version", kChartFileVersion},
      {"station", kStationVersionText},
      {"compression", kFixedTexts[1].text},
      {"values", kFixedTexts[2].text},
      {"labelEncoding", kFixedTexts[3].text},
      {"series", std::move(series)},
      {"bottomAxis", Axis(view.bottom, view.bottomAutomatic)},
      {"leftAxis", Axis(view.left, false)},
      {"cursor", {{"x", view.cursorX}, {"y", view.cursorY}, {"series", "Series1"}}},
      {"gaps", std::move(gaps)},
      {"segments", std::move(segments)},
      {"marks", std::move(marks)},
  };
  // A title is UTF-8 from the window; should one not be, it is stored with U+FFFD in its place
  // rather than making the file unreadable.
  return metadata.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {

// The metadata's fields, each checked on its own; the time line as a whole is left to the caller.
std::optional<ParsedMetadata> ParseFields(std::string_view text, LoadedChart& loaded,
                                          CaptionMessage& error) {
  // Passes `error` on, so `read` and ParseText report into the same message; each failure returns
  // at once, which leaves a single reason.
  Reader read(error);
  // Must stay alive to the end of the function, because the strings and members read below are
  // pointers into it.
  const std::optional<Document> json = ParseText(text, error);
  if (!json) return std::nullopt;
  const Document& metadata = *json;
  if (!metadata.is_object())
    return read.fail(InMetadata() + KALVEN6_CAPTION("Caption", "не объект"));
  // Checked ahead of the other fields so that a text of another version is refused for its version
  // and not for some field that it lacks or spells differently.
  if (!read.layout(metadata)) return std::nullopt;
  ParsedMetadata parsed;
  const std::string* station = read.string(metadata, "station", InMetadata());
  if (!station) return std::nullopt;
  parsed.station = *station;

  const Document* list = read.member(metadata, "series", InMetadata());
  if (!list) return std::nullopt;
  // Together with the two tests on names below this proves that the set is complete: as many
  // entries as the table has, none unknown and none twice, leaves no series out.
  if (!list->is_array() || list->size() != kSeriesCount)
    return read.fail(InMetadata() +
                     KALVEN6_CAPTION("Caption", "набор серий — не шестнадцать серий графика"));
  std::array<bool, kSeriesCount> seen{};
  for (const Document& entry : *list) {
    // Counts from 1 and serves only until the name is known; after that the faults name the series
    // itself.
    const CaptionMessage where =
        InMetadata() + CaptionMessage(KALVEN6_CAPTION("Caption", "серия %1: "),
                                      {std::to_string(parsed.series.size() + 1)});
    const std::string* name = read.string(entry, "name", where);
    if (!name) return std::nullopt;
    int position = -1;
    for (int p = 0; p < kSeriesCount; ++p)
      if (*name == kSeriesTable[p].name) position = p;
    if (position < 0)
      return read.fail(
          where + CaptionMessage(KALVEN6_CAPTION("Caption", "неизвестная серия \"%1\""), {*name}));
    if (seen[position])
      return read.fail(
          where +
          CaptionMessage(KALVEN6_CAPTION("Caption", "серия \"%1\" указана дважды"), {*name}));
    seen[position] = true;
    const CaptionMessage where2 = InMetadata() + Place(*name);
    const std::string* title = read.string(entry, "title", where2);
    // The reads form a chain in which each one runs only if the previous succeeded, so one test at
    // the end covers them all and the reason belongs to the first that failed.
    const std::string* colour = title ? read.string(entry, "colour", where2) : nullptr;
    if (!colour) return std::nullopt;
    const std::optional<std::array<uint8_t, 3>> rgb = ParseColour(*colour);
    if (!rgb)
      return read.fail(
          where2 +
          CaptionMessage(KALVEN6_CAPTION("Caption", "цвет \"%1\" не в виде #RRGGBB"), {*colour}));
    // The limit of 255 is what makes the later cast to uint8_t exact.
    const std::optional<double> width = read.whole(entry, "width", where2, 255);
    const std::optional<bool> visible = width ? read.flag(entry, "visible", where2) : std::nullopt;
    const std::optional<double> points =
        visible ? read.whole(entry, "points", where2, double(kMaxChartFilePoints)) : std::nullopt;
    const std::optional<int> labels =
        points ? read.oneOf(entry, "labels", where2, kLabelNames) : std::nullopt;
    // The kind only has to be a known name. It is not stored, since the writer takes it from
    // kSeriesTable.
    if (!labels || !read.oneOf(entry, "kind", where2, kKindNames)) return std::nullopt;

    // Settings go to the table position of the name, so the file may list the series in another
    // order than the table.
    LoadedSeries& s = loaded.series[position];
    s.style = {*title, (*rgb)[0], (*rgb)[1], (*rgb)[2], uint8_t(*width)};
    s.visible = *visible;
    // Kept in file order, because the data blocks follow this order and carry its indices.
    parsed.series.push_back({position, size_t(*points), LabelKind(*labels)});
  }

  const std::optional<AxisRange> bottom = read.axis(metadata, "bottomAxis");
  if (bottom && (std::fabs(bottom->min) > kMaxIndex || std::fabs(bottom->max) > kMaxIndex))
    return read.fail(InMetadata() + Place("bottomAxis") +
                     KALVEN6_CAPTION("Caption", "за пределами отсчётов, которые вмещает график"));
  const std::optional<AxisRange> left = bottom ? read.axis(metadata, "leftAxis") : std::nullopt;
  const Document* cursor = left ? read.member(metadata, "cursor", InMetadata()) : nullptr;
  // Also catches a failed axis: a missing `bottom` leaves `left` empty, and that leaves `cursor`
  // null, with the reason already set.
  if (!cursor) return std::nullopt;
  const CaptionMessage inCursor = InMetadata() + Place("cursor");
  const std::optional<double> x = read.number(*cursor, "x", inCursor);
  if (x && std::fabs(*x) > kMaxIndex)
    return read.fail(
        inCursor + Member("x") +
        KALVEN6_CAPTION("Caption", "выходит за пределы отсчётов, которые вмещает график"));
  const std::optional<double> y = x ? read.number(*cursor, "y", inCursor) : std::nullopt;
  const Document* gaps = y ? read.member(metadata, "gaps", InMetadata()) : nullptr;
  // A failed x or y ends here in the same way, through a null `gaps`.
  if (!gaps) return std::nullopt;
  if (!gaps->is_array()) return read.fail(InMetadata() + Member("gaps") + kNotAList);
  const CaptionMessage inGap = InMetadata() + KALVEN6_CAPTION("Caption", "пропуск: ");
  for (const Document& gap : *gaps) {
    const std::optional<double> sample = read.whole(gap, "sample", inGap, kMaxIndex);
    const std::string* text = sample ? read.string(gap, "text", inGap) : nullptr;
    if (!text) return std::nullopt;
    // Charts saved before gaps carried their time hold no "lostMs".
    std::optional<double> lostMs = 0.0;
    if (gap.contains("lostMs"))
      lostMs = read.whole(gap, "lostMs", inGap, double(kMaxRecordingSpanMs));
    if (!lostMs) return std::nullopt;
    loaded.gaps.push_back({int64_t(*sample), *text, int64_t(*lostMs)});
  }
  // Charts saved before segments were kept do not say when they were recorded.
  if (metadata.contains("segments")) {
    const Document& segments = metadata.at("segments");
    if (!segments.is_array()) return read.fail(InMetadata() + Member("segments") + kNotAList);
    for (const Document& entry : segments) {
      const CaptionMessage where = InMetadata() + KALVEN6_CAPTION("Caption", "сегмент: ");
      const std::optional<double> first = read.whole(entry, "firstSample", where, kMaxIndex);
      if (!first) return std::nullopt;
      // First samples must rise strictly: 0, 500, 900 passes, while 0, 500, 500 is refused.
      if (!loaded.segments.empty() && double(loaded.segments.back().firstSample) >= *first)
        return read.fail(where + KALVEN6_CAPTION("Caption", "сегменты не по порядку"));
      RecordingSegment segment{int64_t(*first), std::nullopt};
      // The start is optional, but once it is given the offset is required with it.
      if (entry.contains("startUtcMs")) {
        const std::optional<double> utc = read.number(entry, "startUtcMs", where);
        const std::optional<double> offset =
            utc ? read.number(entry, "utcOffsetS", where) : std::nullopt;
        if (!offset) return std::nullopt;
        // whole() does not fit here, since both numbers may be negative. The limits are applied to
        // the absolute value, and fractions are refused before the casts.
        if (std::fabs(*utc) > double(kLatestInstantMs) || std::floor(*utc) != *utc ||
            std::fabs(*offset) > kMaxUtcOffsetS || std::floor(*offset) != *offset)
          return read.fail(where + KALVEN6_CAPTION("Caption", "начало вне допустимых пределов"));
        segment.start = LocalInstant{int64_t(*utc), int32_t(*offset)};
      }
      // Charts saved before zones were kept hold none, and keep their fixed offsets.
      if (entry.contains("zone")) {
        const std::string* zone = read.string(entry, "zone", where);
        if (!zone) return std::nullopt;
        segment.zone = *zone;
      }
      loaded.segments.push_back(segment);
    }
  }
  // Charts saved before marks were kept hold none.
  if (metadata.contains("marks")) {
    // Needs the point counts, so the marks can be read only after the series list.
    const size_t longest = Longest(parsed.series);
    const Document& marks = metadata.at("marks");
    if (!marks.is_array()) return read.fail(InMetadata() + Member("marks") + kNotAList);
    for (const Document& entry : marks) {
      const CaptionMessage where =
          InMetadata() + CaptionMessage(KALVEN6_CAPTION("Caption", "отметка %1: "),
                                        {std::to_string(loaded.marks.size() + 1)});
      const std::optional<double> sample = read.whole(entry, "sample", where, kMaxIndex);
      if (!sample) return std::nullopt;
      // Samples count from 0, so with 100 points the last valid one is 99 and 100 is refused.
      if (*sample >= double(longest))
        return read.fail(
            where +
            CaptionMessage(
                KALVEN6_CAPTION("Caption", "\"sample\" %1 — за концом записи из %2 отсчётов"),
                {std::to_string(int64_t(*sample)), std::to_string(longest)}));
      const std::string* text = read.string(entry, "text", where);
      if (!text) return std::nullopt;
      // Adds the rules for mark texts to the checks on NUL and length that string() has made; the
      // fault it returns completes the message.
      if (const std::optional<CaptionMessage> fault = MarkTextFault(*text))
        return read.fail(where + Member("text") + *fault);
      loaded.marks.push_back({int64_t(*sample), *text});
    }
  }
  // Reached only when the earlier returns have ruled out an empty axis or cursor value, so these
  // can be dereferenced.
  loaded.bottom = *bottom;
  loaded.left = *left;
  loaded.cursorX = *x;
  loaded.cursorY = *y;
  return parsed;
}

}  // namespace

std::optional<ParsedMetadata> ParseChartMetadata(std::string_view text, LoadedChart& loaded,
                                                 CaptionMessage& error) {
  // Gaps, segments and marks are appended to `loaded`, so it should come in fresh; entries from an
  // earlier parse would remain and disturb the order checks.
  std::optional<ParsedMetadata> parsed = ParseFields(text, loaded, error);
  if (!parsed) return std::nullopt;
  // Runs last because it weighs gaps and segments against each other and the recording's length,
  // which are complete only once the fields have been read.
  if (std::optional<CaptionMessage> timeFault =
          RecordingTimeFault(loaded.gaps, loaded.segments, int64_t(Longest(parsed->series)))) {
    error = InMetadata() + *timeFault;
    return std::nullopt;
  }
  return parsed;
}

}  // namespace kalven6
