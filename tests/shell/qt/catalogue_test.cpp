// The translation catalogues: every text of the station is Russian in the sources (the station's
// own English captions aside), and every catalogue translates every text, none left unfinished.
// A text written in English in the code, or a new text not yet translated, fails here.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "support/qt/station_english.h"

namespace kalven6 {
namespace {

struct Entry {
  QString context;
  QString source;
  QString translation;
  QString type;  // "unfinished", "vanished", "obsolete" or empty
};

std::vector<Entry> ReadCatalogue(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  QXmlStreamReader xml(&file);
  std::vector<Entry> entries;
  QString context;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    if (xml.name() == u"name") context = xml.readElementText();
    if (xml.name() == u"message") entries.push_back({context, {}, {}, {}});
    if (xml.name() == u"source") entries.back().source = xml.readElementText();
    if (xml.name() == u"translation") {
      entries.back().type = xml.attributes().value(QStringLiteral("type")).toString();
      entries.back().translation = xml.readElementText();
    }
  }
  EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
  return entries;
}

QStringList Catalogues() {
  const QDir dir(QStringLiteral(KALVEN6_TESTS_DIR "/../translations"));
  QStringList paths;
  for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files))
    paths << dir.filePath(name);
  return paths;
}

std::string Where(const QString& path, const Entry& e) {
  return (QDir(path).dirName() + QStringLiteral(" ") + e.context + QStringLiteral(": \"") +
          e.source + u'"')
      .toStdString();
}

TEST(Catalogue, EveryTextIsRussianInTheSources) {
  const QStringList paths = Catalogues();
  ASSERT_FALSE(paths.isEmpty());
  for (const QString& path : paths) {
    const std::vector<Entry> entries = ReadCatalogue(path);
    EXPECT_FALSE(entries.empty()) << path.toStdString();
    for (const Entry& e : entries)
      EXPECT_FALSE(testing::IsEnglishOnly(e.source) &&
                   !testing::StationEnglishCaptions().contains(e.source))
          << Where(path, e) << " is English; write it in Russian and translate it";
  }
}

TEST(Catalogue, EveryTextIsTranslated) {
  for (const QString& path : Catalogues())
    for (const Entry& e : ReadCatalogue(path))
      EXPECT_TRUE(e.type.isEmpty() && !e.translation.isEmpty())
          << Where(path, e) << " is " << (e.type.isEmpty() ? "empty" : e.type.toStdString());
}

}  // namespace
}  // namespace kalven6
