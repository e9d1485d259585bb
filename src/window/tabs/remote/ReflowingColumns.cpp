#include "window/tabs/remote/ReflowingColumns.h"

#include <QFrame>
#include <QGridLayout>

#include <algorithm>

ReflowingColumns::ReflowingColumns(int spacing, int dividerHeight, Qt::Alignment alignment, QWidget* parent)
    : QWidget(parent),
      spacing_(spacing),
      dividerHeight_(dividerHeight),
      alignment_(alignment),
      grid_(new QGridLayout(this)) {
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(spacing);
  grid_->setVerticalSpacing(spacing);
}

void ReflowingColumns::addColumn(QWidget* column) {
  column->setParent(this);
  if (!columns_.empty()) {
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(dividerHeight_);
    dividers_.push_back(line);
  }
  columns_.push_back(column);
  place(static_cast<int>(columns_.size()));
}

int ReflowingColumns::widthFor(int perLine) const {
  const int dividerWidth = dividers_.empty() ? 0 : dividers_.front()->sizeHint().width();
  // The grid's cells line up across lines: a cell is as wide as its widest column.
  std::vector<int> cells(static_cast<std::size_t>(perLine), 0);
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    int& cell = cells[index % static_cast<std::size_t>(perLine)];
    cell = std::max(cell, columns_[index]->sizeHint().width());
  }
  int width = 0;
  for (const int cell : cells) width += cell;
  return width + (perLine - 1) * (dividerWidth + 2 * spacing_);
}

void ReflowingColumns::fitWidth(int width) {
  const int count = static_cast<int>(columns_.size());
  int perLine = count;
  while (perLine > 1 && widthFor(perLine) > width) --perLine;
  if (perLine != perLine_) place(perLine);
}

void ReflowingColumns::place(int perLine) {
  perLine_ = perLine;
  for (QWidget* column : columns_) grid_->removeWidget(column);
  for (QFrame* divider : dividers_) grid_->removeWidget(divider);
  for (std::size_t index = 0; index < columns_.size(); ++index) {
    const int line = static_cast<int>(index) / perLine;
    const int place = static_cast<int>(index) % perLine;
    grid_->addWidget(columns_[index], line, 2 * place, alignment_);
    if (index == 0) continue;
    QFrame* divider = dividers_[index - 1];
    // The divider before a column that opens a line has no left neighbour: it is not shown.
    const bool between = place != 0;
    divider->setVisible(between);
    if (between) {
      grid_->addWidget(divider, line, 2 * place - 1, (alignment_ & Qt::AlignVertical_Mask) | Qt::AlignHCenter);
    }
  }
}
