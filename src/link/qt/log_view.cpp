#include "link/qt/log_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kalven6 {

namespace {

// One plain line per row: the style's item drawing lays each line out for wrapping and eliding,
// which cost most of a live station's time when every new IN line repaints the visible lines.
class LogLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) p->fillRect(option.rect, option.palette.highlight());
    p->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p->drawText(option.rect.adjusted(3, 0, 0, 0),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
  }
};

}  // namespace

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
  setItemDelegate(new LogLineDelegate(this));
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
