#include "link/qt/log_view.h"

#include <QFontDatabase>

namespace kalven6 {

QVariant LogListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= store_.size())
    return {};
  return QString::fromStdString(store_.line(size_t(index.row())));
}

bool LogListModel::refresh() {
  if (shown_ == store_.revision()) return false;
  beginResetModel();
  shown_ = store_.revision();
  endResetModel();
  return true;
}

LogView::LogView(const LogStore& store, QWidget* parent) : QListView(parent), model_(store) {
  setModel(&model_);
  setUniformItemSizes(true);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void LogView::refresh() {
  if (!model_.refresh() || model_.rowCount() == 0) return;
  scrollTo(model_.index(model_.rowCount() - 1), QAbstractItemView::PositionAtTop);
}

}  // namespace kalven6
