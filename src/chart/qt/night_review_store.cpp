/*
 * Keeps the night review's thresholds, position names and overview switch in QSettings, one key
 * per value. Each function opens its own ReviewStore, whose constructor enters the group, so the
 * keys used here are relative to it. Loading starts from default settings and replaces a threshold
 * only by a stored value that passes its check, while saving writes what it is given unchecked.
 */
#include "chart/qt/night_review_store.h"

#include <QSettings>
#include <cmath>

namespace kalven6 {

namespace {

// Settings keys of the positions, in BodyPosition order.
constexpr std::array<const char*, kPositionCount> kPositionKeys = {
    "positionPlusX",  "positionMinusX", "positionPlusY",
    "positionMinusY", "positionPlusZ",  "positionMinusZ"};
constexpr double kMaxAngleDeg = 90.0;
constexpr int64_t kMaxDurationS = 24 * 3600;

// The station's settings, within the night review's group.
class ReviewStore : public QSettings {
 public:
  ReviewStore() : QSettings(QStringLiteral("kalven6"), QStringLiteral("kalven6-station")) {
    beginGroup(QStringLiteral("nightReview"));
  }
};

}  // namespace

NightReviewSettings LoadNightReviewSettings() {
  ReviewStore store;
  NightReviewSettings s;
  // A missing key reads as -1 and fails the test below, as does text that is no number, which
  // converts to 0.
  const double angle = store.value(QStringLiteral("inactivityAngleDeg"), -1.0).toDouble();
  if (angle > 0.0 && angle <= kMaxAngleDeg) s.inactivity.maxAngleChangeDeg = angle;
  const qint64 duration = store.value(QStringLiteral("inactivityMinS"), -1).toLongLong();
  if (duration > 0 && duration <= kMaxDurationS) s.inactivity.minDurationS = duration;
  for (size_t p = 0; p < kPositionKeys.size(); ++p)
    s.positionNames[p] = store.value(QLatin1String(kPositionKeys[p])).toString().toStdString();
  // No value, or none that reads as a finite number: the automatic threshold.
  bool read = false;
  // Text such as "inf" converts successfully too, so `read` alone does not prove a usable
  // threshold.
  const double rem = store.value(QStringLiteral("remThreshold")).toDouble(&read);
  if (read && std::isfinite(rem)) s.remThreshold = rem;
  return s;
}

void SaveNightReviewSettings(const NightReviewSettings& settings) {
  ReviewStore store;
  store.setValue(QStringLiteral("inactivityAngleDeg"), settings.inactivity.maxAngleChangeDeg);
  store.setValue(QStringLiteral("inactivityMinS"), qint64(settings.inactivity.minDurationS));
  for (size_t p = 0; p < kPositionKeys.size(); ++p)
    store.setValue(QLatin1String(kPositionKeys[p]),
                   QString::fromStdString(settings.positionNames[p]));
  // The automatic threshold is stored as the absence of the key; without the removal an earlier
  // value would come back at the next load.
  if (settings.remThreshold)
    store.setValue(QStringLiteral("remThreshold"), *settings.remThreshold);
  else
    store.remove(QStringLiteral("remThreshold"));
}

bool LoadOverviewShown() {
  return ReviewStore().value(QStringLiteral("overviewShown"), true).toBool();
}

void SaveOverviewShown(bool shown) {
  ReviewStore().setValue(QStringLiteral("overviewShown"), shown);
}

}  // namespace kalven6
