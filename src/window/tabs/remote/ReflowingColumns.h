#pragma once

#include <QWidget>

#include <vector>

class QFrame;
class QGridLayout;

// Columns side by side, parted by vertical dividers, that move onto further lines when the width
// offered cannot hold them all side by side, so that a narrow window shows every column rather than
// cutting the last ones off. Lines keep the column order; a divider stands only between two columns
// of one line. Main thread.
class ReflowingColumns : public QWidget {
  Q_OBJECT

 public:
  // `spacing` on either side of a divider and between lines; each column sits in its cell by
  // `alignment`, each divider `dividerHeight` high.
  ReflowingColumns(int spacing, int dividerHeight, Qt::Alignment alignment, QWidget* parent = nullptr);

  void addColumn(QWidget* column);
  // Lays the columns out in as few lines as `width` allows, one column a line at the least.
  void fitWidth(int width);
  int columnsPerLine() const { return perLine_; }

 private:
  // The width the columns need with `perLine` of them on each line.
  int widthFor(int perLine) const;
  void place(int perLine);

  int spacing_;
  int dividerHeight_;
  Qt::Alignment alignment_;
  QGridLayout* grid_;
  std::vector<QWidget*> columns_;
  std::vector<QFrame*> dividers_;
  int perLine_ = 0;
};
