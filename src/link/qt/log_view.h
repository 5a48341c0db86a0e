// A list view over a LogStore. It refreshes at the window's display pace, not once per line, and
// keeps the newest line in view as each writer asks.
#pragma once

#include <QAbstractListModel>
#include <QListView>

#include "link/log_store.h"

namespace kalven6 {

class LogListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit LogListModel(const LogStore& store, QObject* parent = nullptr)
      : QAbstractListModel(parent), store_(store) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(store_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override;
  // Re-reads the store if it changed; true when it did.
  bool refresh();

 private:
  const LogStore& store_;
  uint64_t shown_ = ~uint64_t(0);
};

class LogView : public QListView {
  Q_OBJECT
 public:
  LogView(const LogStore& store, QWidget* parent = nullptr);
  void refresh();
  LogListModel& model() { return model_; }

 private:
  LogListModel model_;
};

}  // namespace kalven6
